/*
 * Fills list boxes and combo boxes with file names and selects a list entry by name.
 */
#include "widgets/FileLists.h"

#include "utilities/FileRoutines.h"

#include <QComboBox>
#include <QListWidget>

void FillListWithFiles(QListWidget* list, const std::string& pattern, bool cutExtension)
{
    // Names are added after those already in the list; nothing is cleared.
    for (const std::string& name : ListProgramFolderFiles(pattern, cutExtension))
        list->addItem(QString::fromStdString(name));
}

void SelectListFile(QListWidget* list, const char* name, bool cutExtension)
{
    if (!name)
        return;
    std::string wanted = name;
    if (cutExtension) {
        // Only the last dot counts: "a.b.txt" becomes "a.b".
        const size_t dot = wanted.rfind('.');
        if (dot != std::string::npos)
            wanted.erase(dot);
    }
    const std::string upper = FileNameUpper(wanted);
    for (int i = 0; i < list->count(); ++i) {
        // An entry matches when it begins with the wanted name, and the first such entry wins.
        // Without a match the selection stays.
        if (FileNameUpper(list->item(i)->text().toStdString()).starts_with(upper)) {
            list->setCurrentRow(i);
            return;
        }
    }
}

void FillComboWithFiles(QComboBox* combo, const std::string& pattern)
{
    // Extensions are kept here.
    for (const std::string& name : ListProgramFolderFiles(pattern, false))
        combo->addItem(QString::fromStdString(name));
}
