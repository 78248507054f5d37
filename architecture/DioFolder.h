#pragma once
// Where door/window types are found. A type is named by its path relative to a DIO folder
// ("KAPI/TEKKANAT.DIO"); the name is looked up case-insensitively first in the user's own DIO
// folder, where saved and edited types go, then in the DIO folder shipped beside the
// program. A name never leads out of these folders.

#include <string>

// The user's own copy of a data folder ("DIO", "STAIR"): $XDG_DATA_HOME/tessaro/<folder>, or
// ~/.local/share/tessaro/<folder>; "" without a home.
std::string GetUserDataFolder(const std::string& folder);
// The data folder shipped in the program folder.
std::string GetShippedDataFolder(const std::string& folder);
// The file of the relative name (case-insensitively) in the user's folder, else in the shipped
// one; "" when the name is not valid (IsValidDioTypeName) or neither folder has it.
std::string FindDataFile(const std::string& folder, const std::string& name);

// $XDG_DATA_HOME/tessaro/DIO, or ~/.local/share/tessaro/DIO.
std::string GetUserDioFolder();
// The "DIO" folder of the program folder.
std::string GetShippedDioFolder();
// A relative path of plain names: no leading separator, no empty, "." or ".." part, no NUL.
// "\" counts as a separator.
bool IsValidDioTypeName(const std::string& name);
// The file of the named type, or "" when the name is not valid or no folder has it.
std::string FindDioTypeFile(const std::string& name);
