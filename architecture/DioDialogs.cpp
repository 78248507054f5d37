/*
 * Holds one process-wide runner pointer; installing another hands back the previous one, so it can
 * be restored.
 */
#include "architecture/DioDialogs.h"

#include <utility>

namespace {
DioSettingsSheetRunner g_runner = nullptr;
} // namespace

DioSettingsSheetRunner SetDioSettingsSheetRunner(DioSettingsSheetRunner runner)
{
    return std::exchange(g_runner, runner);
}

bool RunDioSettingsSheet(CDrawWnd* window)
{
    return g_runner && g_runner(window);
}
