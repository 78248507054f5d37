/*
 * Opens the INI profile at the override path or, when that is empty, at the user's default; the
 * path is worked out anew on each call, so a change affects only profiles opened afterwards.
 */
#include "platform/Profile.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
std::string& OverridePath()
{
    static std::string path;
    return path;
}
} // namespace

std::string ProfileFilePath()
{
    if (!OverridePath().empty())
        return OverridePath();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + "/Tessaro/Tessaro.ini").toStdString();
}

void SetProfileFilePath(const std::string& path)
{
    OverridePath() = path;
}

std::unique_ptr<QSettings> OpenProfile()
{
    return std::make_unique<QSettings>(QString::fromStdString(ProfileFilePath()), QSettings::IniFormat);
}
