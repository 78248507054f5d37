#pragma once
// Where stair templates (".twr") are found and which one was chosen last. A template is named
// by its path relative to a STAIR folder: the user's own (where saved templates go) is looked
// at first, then the one shipped beside the program. A name never leads out of these folders.

#include <memory>
#include <string>

class CStairDefinition;

// $XDG_DATA_HOME/tessaro/STAIR (or ~/.local/share/tessaro/STAIR); "" without a home.
std::string GetUserStairFolder();
// The "STAIR" folder of the program folder.
std::string GetShippedStairFolder();
// The name of a file inside either STAIR folder (relative, "/" separated); "" for a path
// outside both.
std::string StairTemplateNameOfPath(const std::string& path);
// The file of a template name, or "" when the name is not valid or no folder has it.
std::string FindStairTemplateFile(const std::string& name);

// The last chosen template's name, kept in the stair defaults.
std::string GetLastStairTemplate();
void SetLastStairTemplate(const std::string& name);

// The template read and its plan generated with the regenerating flag set (a quick preview
// for placing); null when the read failed (its message already shown).
std::unique_ptr<CStairDefinition> LoadStairTemplate(const std::string& path);
