/*
 * Launches a program detached through a local QProcess, which may be destroyed on return because a
 * detached child does not belong to it; the strings are taken as UTF-8.
 */
#include "platform/ProcessStart.h"

#include <QProcess>
#include <QStringList>

bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder)
{
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process.setArguments(list);
    process.setWorkingDirectory(QString::fromStdString(workingFolder));
    return process.startDetached();
}
