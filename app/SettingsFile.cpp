/*
 * Reads and writes the settings as one fixed sequence: header, start folder, settings blocks,
 * pens, layer table. The order stands twice, in the read chain and in the write block, and the two
 * must match step for step, because the reader finds an item by its position alone.
 */
#include "app/SettingsFile.h"

#include "model/SafeFileSave.h"
#include "model/ZelFile.h"
#include "utilities/FileRoutines.h"

#include <filesystem>

// Reader and writer share this text, so changing it also changes which existing files are
// accepted.
const char* const kSettingsFileHeader =
    "ZEL BUILDING DESIGNER SETTINGS FILE\r\nVer 3 SubVer 37\r\nCopyright Korvana\r\n";

namespace {

// Folders hold at most 259 characters and the terminating zero.
constexpr size_t kFolderField = 260;

bool HoldsProgramData(const std::string& folder)
{
    // The error_code form of exists returns false on a failed lookup where the plain form would
    // throw.
    std::error_code error;
    namespace fs = std::filesystem;
    return !folder.empty() && fs::exists(fs::path(folder) / "DIO", error) &&
           fs::exists(fs::path(folder) / "STAIR", error);
}

} // namespace

SettingsReadResult ReadSettingsFile(const std::string& path, SETTINGS_FILE_CONTENT& content)
{
    if (!FileExists(path))
        return SettingsReadResult::Missing;
    ZEL_FILE file(path, ZEL_FILE::MODE_READ, kSettingsFileHeader, false);
    if (!file.IsOpen() || file.GetError() != ZEL_FILE::ERR_NONE)
        return SettingsReadResult::WrongHeader;
    SETTINGS_FILE_CONTENT read;
    bool ok = file.ReadString(read.startFolder, kFolderField) && read.settings.Read(file) &&
              read.extra.Read(file) && read.options.Read(file) &&
              read.settings.SizesInRange();
    // No count is stored: the array's size is part of the file layout.
    for (size_t i = 0; ok && i < read.pens.size(); ++i)
        ok = file.ReadDouble(read.pens[i]);
    if (ok) {
        read.layers = CLayerTable::Read(file);
        ok = read.layers != nullptr && file.BytesLeft() == 0;
    }
    if (!ok)
        return SettingsReadResult::Damaged;
    // The caller's record is touched only here, so a failed read leaves the settings it held.
    content = std::move(read);
    return SettingsReadResult::Read;
}

bool WriteSettingsFile(const std::string& path, const SETTINGS_FILE_CONTENT& content)
{
    CSafeFileSave save(path);
    if (!save.IsOpen())
        return false;
    bool written = false;
    {
        ZEL_FILE file(save.GetTempPath(), ZEL_FILE::MODE_WRITE, kSettingsFileHeader, false);
        if (file.IsOpen()) {
            try {
                file.WriteString(content.startFolder, kFolderField);
                content.settings.Write(file);
                content.extra.Write(file);
                content.options.Write(file);
                for (double pen : content.pens)
                    file.WriteDouble(pen);
                // The reader expects a layer table in every file, so a default one is written when
                // the content has none.
                if (content.layers)
                    content.layers->Write(file);
                else
                    CLayerTable().Write(file);
                // Only a successful Close counts as written; a write that throws leaves the flag
                // false and the temporary file is abandoned.
                written = file.Close();
            } catch (ZEL_FILE*) {
                file.Close();
            }
        }
    }
    if (!written) {
        save.Abandon();
        return false;
    }
    return save.Commit();
}

std::string FindProgramFolder(const std::string& currentFolder, const std::string& programFileFolder)
{
    if (HoldsProgramData(currentFolder))
        return currentFolder;
    if (HoldsProgramData(programFileFolder))
        return programFileFolder;
    return currentFolder;
}
