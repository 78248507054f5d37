/*
 * Holds one replaceable function pointer and forwards to it; while it is null the answer is false
 * and layerName stays as the caller passed it.
 */
#include "editing/ChangeLayerDialog.h"

namespace {

ChangeLayerDialogRunner g_runner = nullptr;

}  // namespace

ChangeLayerDialogRunner SetChangeLayerDialogRunner(ChangeLayerDialogRunner runner)
{
    ChangeLayerDialogRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

bool RunChangeLayerDialog(CDrawWnd* window, const std::vector<CDrawObject*>& objects,
                          std::string& layerName)
{
    return g_runner && g_runner(window, objects, layerName);
}
