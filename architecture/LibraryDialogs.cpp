#include "architecture/LibraryDialogs.h"

namespace {
LibrarySettingsDlgRunner g_runner = nullptr;
} // namespace

void SetLibrarySettingsDlgRunner(LibrarySettingsDlgRunner runner)
{
    g_runner = runner;
}

bool RunLibrarySettingsDlg(CDrawWnd* window)
{
    return g_runner && g_runner(window);
}
