#include "architecture/DioDialogs.h"

namespace {
DioSettingsSheetRunner g_runner = nullptr;
} // namespace

void SetDioSettingsSheetRunner(DioSettingsSheetRunner runner)
{
    g_runner = runner;
}

bool RunDioSettingsSheet(CDrawWnd* window)
{
    return g_runner && g_runner(window);
}
