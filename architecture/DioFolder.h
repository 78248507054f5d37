#pragma once
// Where door/window types are found. A type is named by its path relative to a DIO folder
// ("KAPI/TEKKANAT.DIO"); the name is looked up case-insensitively first in the user's own DIO
// folder, where saved and edited types go, then in the DIO folder shipped beside the
// program. A name never leads out of these folders.

#include <string>

// $XDG_DATA_HOME/tessaro/DIO, or ~/.local/share/tessaro/DIO.
std::string GetUserDioFolder();
// The "DIO" folder of the program folder.
std::string GetShippedDioFolder();
// A relative path of plain names: no leading separator, no empty, "." or ".." part, no NUL.
// "\" counts as a separator.
bool IsValidDioTypeName(const std::string& name);
// The file of the named type, or "" when the name is not valid or no folder has it.
std::string FindDioTypeFile(const std::string& name);
