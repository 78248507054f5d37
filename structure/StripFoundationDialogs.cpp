#include "structure/StripFoundationDialogs.h"

namespace {
StripFoundationSheetRunner g_sheet = nullptr;
}  // namespace

void SetStripFoundationSheetRunner(StripFoundationSheetRunner runner) { g_sheet = runner; }

bool RunStripFoundationSheet(CDrawWnd* window, CStripFoundation* foundation)
{
    return g_sheet && g_sheet(window, foundation);
}
