#pragma once
// The program's registry profile: an INI file under the user's configuration folder, with the
// sections and value names the program has always used. Tests point it at a folder of their own.

#include <memory>
#include <string>

class QSettings;

// The profile file in use.
std::string ProfileFilePath();
// Uses another profile file (tests); an empty path returns to the user's own.
void SetProfileFilePath(const std::string& path);
// Opens the profile; values written through it reach the file when it is closed or synced.
std::unique_ptr<QSettings> OpenProfile();
