/*
 * Forwards each request to the function last installed in g_runner; the setter returns the
 * replaced one for later restoring.
 */
#include "editing/ObjectInfoDialog.h"

namespace {

ObjectInfoDialogRunner g_runner = nullptr;

}  // namespace

ObjectInfoDialogRunner SetObjectInfoDialogRunner(ObjectInfoDialogRunner runner)
{
    ObjectInfoDialogRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

int RunObjectInfoDialog(const CDrawObject& object)
{
    return g_runner ? g_runner(object) : 2;
}
