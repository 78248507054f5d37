/*
 * Keeps one replaceable function pointer through which the dialog is reached; the setter hands
 * back the previous one so that it can be restored.
 */
#include "editing/FindObjectDialog.h"

namespace {

FindObjectDialogRunner g_runner = nullptr;

}  // namespace

FindObjectDialogRunner SetFindObjectDialogRunner(FindObjectDialogRunner runner)
{
    FindObjectDialogRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

void RunFindObjectDialog(CDrawWnd& window)
{
    if (g_runner)
        g_runner(window);
}
