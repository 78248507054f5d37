#include "stair/StairDialogs.h"

#include "stair/StairDefinition.h"

#include <utility>

namespace {

StairTemplateChooser g_chooser = nullptr;
StairSaveFileDialog g_saveFile = nullptr;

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
