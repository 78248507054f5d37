/*
 * Holds the installed settings dialog function; installing returns the previous one, and running
 * without one answers false.
 */
#include "architecture/LibraryDialogs.h"

#include <utility>

namespace {
LibrarySettingsDlgRunner g_runner = nullptr;
} // namespace

LibrarySettingsDlgRunner SetLibrarySettingsDlgRunner(LibrarySettingsDlgRunner runner)
{
    return std::exchange(g_runner, runner);
}

bool RunLibrarySettingsDlg(CDrawWnd* window)
{
    return g_runner && g_runner(window);
}
