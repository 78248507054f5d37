/*
 * Keeps the installed sheet runner in one process-wide pointer; installing returns the previous
 * runner, so a caller can restore it.
 */
#include "structure/StripFoundationDialogs.h"

#include <utility>

namespace {
StripFoundationSheetRunner g_sheet = nullptr;
}  // namespace

StripFoundationSheetRunner SetStripFoundationSheetRunner(StripFoundationSheetRunner runner) { return std::exchange(g_sheet, runner); }

bool RunStripFoundationSheet(CDrawWnd* window, CStripFoundation* foundation)
{
    return g_sheet && g_sheet(window, foundation);
}
