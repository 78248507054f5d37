/*
 * Holds one replaceable function pointer and forwards to it; while it is null the answer is false
 * and path stays untouched.
 */
#include "editing/BlockFileDialog.h"

namespace {

BlockFileDialogRunner g_runner = nullptr;

}  // namespace

BlockFileDialogRunner SetBlockFileDialogRunner(BlockFileDialogRunner runner)
{
    BlockFileDialogRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

bool RunBlockFileDialog(bool open, std::string& path)
{
    return g_runner && g_runner(open, path);
}
