/*
 * Chooses between one process-wide override string and Qt's generic cache location, which applies
 * while the override is empty.
 */
#include "platform/CacheFolder.h"

#include <QStandardPaths>

#include <utility>

namespace {
std::string& OverrideFolder()
{
    static std::string folder;
    return folder;
}
} // namespace

std::string UserCacheFolder()
{
    if (!OverrideFolder().empty())
        return OverrideFolder();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return (folder + "/Tessaro").toStdString();
}

std::string SetUserCacheFolder(const std::string& folder)
{
    // Passing the returned value back in restores the earlier state.
    return std::exchange(OverrideFolder(), folder);
}
