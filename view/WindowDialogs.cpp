#include "view/WindowDialogs.h"

namespace {
DrawWndDialog g_aids = nullptr;
DrawWndDialog g_limits = nullptr;
} // namespace

void SetDrawingAidsDialog(DrawWndDialog dialog)
{
    g_aids = dialog;
}

void SetDrawingLimitsDialog(DrawWndDialog dialog)
{
    g_limits = dialog;
}

bool ShowDrawingAidsDialog(CDrawWnd& window)
{
    return g_aids && g_aids(window);
}

bool ShowDrawingLimitsDialog(CDrawWnd& window)
{
    return g_limits && g_limits(window);
}
