#pragma once
// The user's own cache folder of the program: files the program writes for other programs
// to read (the report command file), where the program folder may be read-only.

#include <string>

// The folder (not created here); tests point it elsewhere.
std::string UserCacheFolder();
// Uses another folder (tests); an empty path returns to the user's own. Returns the previous
// override.
std::string SetUserCacheFolder(const std::string& folder);
