#pragma once
// The global settings file ("tessaro.set" in the program folder, or any file of the
// load and save settings commands): the start folder, the three settings blocks, the pen
// thickness table and the layer table. A file is read into a content record first and taken
// over only when it was read whole; it is written through a temporary file renamed over the
// old one.

#include "model/LayerTable.h"
#include "model/Settings.h"

#include <array>
#include <memory>
#include <string>

constexpr const char* kSettingsFileName = "tessaro.set";
extern const char* const kSettingsFileHeader;

struct SETTINGS_FILE_CONTENT {
    std::string startFolder;
    CSettings settings;
    CSettingsExtra extra;
    GENERAL_OPTIONS options;
    std::array<double, 501> pens{};
    std::unique_ptr<CLayerTable> layers;
};

enum class SettingsReadResult {
    Read,        // the whole file was read
    Missing,     // no such file, or it cannot be opened
    WrongHeader, // another kind of file or another version
    Damaged,     // it ends early, holds impossible data or bytes after the layer table
};

// Reads the file into the content; the content is complete only with Read.
SettingsReadResult ReadSettingsFile(const std::string& path, SETTINGS_FILE_CONTENT& content);
// Writes the content; false (the previous file kept as it was) when the file cannot be written.
bool WriteSettingsFile(const std::string& path, const SETTINGS_FILE_CONTENT& content);

// The program folder: the current folder when it holds both "DIO" and "STAIR", else the
// program file's folder when that holds both, else the current folder.
std::string FindProgramFolder(const std::string& currentFolder, const std::string& programFileFolder);
