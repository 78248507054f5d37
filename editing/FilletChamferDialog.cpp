/*
 * Keeps one replaceable dialog runner and hands each request to it, answering false while none is
 * installed.
 */
#include "editing/FilletChamferDialog.h"

namespace {

FilletChamferDialogRunner g_runner = nullptr;

}  // namespace

FilletChamferDialogRunner SetFilletChamferDialogRunner(FilletChamferDialogRunner runner)
{
    FilletChamferDialogRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

bool RunFilletChamferDialog(CDrawWnd* window)
{
    return g_runner && g_runner(window);
}
