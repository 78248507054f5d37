#pragma once
// The stair commands' dialogs, installed from stair/dialogs/. With nothing installed a
// dialog answers Cancel.

#include <memory>
#include <string>

class CDrawWnd;
class CStairDefinition;

// The template chooser: the definition of the chosen template, read and generated; null when
// the user cancelled.
using StairTemplateChooser = std::unique_ptr<CStairDefinition> (*)(CDrawWnd* window);
StairTemplateChooser SetStairTemplateChooser(StairTemplateChooser chooser);
std::unique_ptr<CStairDefinition> RunStairTemplateChooser(CDrawWnd* window);

// The file a stair's definition is saved to as a template; false when cancelled.
using StairSaveFileDialog = bool (*)(std::string& path);
StairSaveFileDialog SetStairSaveFileDialog(StairSaveFileDialog dialog);
bool RunStairSaveFileDialog(std::string& path);

// The stair editor sheet over the definition, which it edits in place; true on OK.
using StairEditSheetRunner = bool (*)(CDrawWnd* window, CStairDefinition* definition);
StairEditSheetRunner SetStairEditSheetRunner(StairEditSheetRunner runner);
bool RunStairEditSheet(CDrawWnd* window, CStairDefinition* definition);
