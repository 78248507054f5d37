/*
 * Keeps one function pointer each for the template chooser, the save dialog and the edit sheet;
 * the setters swap in a new pointer and return the previous one, so it can be put back, and the
 * runners test for null before they call.
 */
#include "stair/StairDialogs.h"

#include "stair/StairDefinition.h"

#include <utility>

namespace {

StairTemplateChooser g_chooser = nullptr;
StairSaveFileDialog g_saveFile = nullptr;
StairEditSheetRunner g_editSheet = nullptr;

} // namespace

StairTemplateChooser SetStairTemplateChooser(StairTemplateChooser chooser)
{
    return std::exchange(g_chooser, chooser);
}

std::unique_ptr<CStairDefinition> RunStairTemplateChooser(CDrawWnd* window)
{
    return g_chooser ? g_chooser(window) : nullptr;
}

StairSaveFileDialog SetStairSaveFileDialog(StairSaveFileDialog dialog)
{
    return std::exchange(g_saveFile, dialog);
}

bool RunStairSaveFileDialog(std::string& path)
{
    return g_saveFile && g_saveFile(path);
}

StairEditSheetRunner SetStairEditSheetRunner(StairEditSheetRunner runner)
{
    return std::exchange(g_editSheet, runner);
}

bool RunStairEditSheet(CDrawWnd* window, CStairDefinition* definition)
{
    return g_editSheet && g_editSheet(window, definition);
}
