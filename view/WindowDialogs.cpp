/*
 * Holds one function pointer per dialog, both null until set; each setter returns the pointer it
 * replaces, so the caller can put it back later.
 */
#include "view/WindowDialogs.h"

#include <utility>

namespace {
DrawWndDialog g_aids = nullptr;
DrawWndDialog g_limits = nullptr;
} // namespace

DrawWndDialog SetDrawingAidsDialog(DrawWndDialog dialog)
{
    return std::exchange(g_aids, dialog);
}

DrawWndDialog SetDrawingLimitsDialog(DrawWndDialog dialog)
{
    return std::exchange(g_limits, dialog);
}

bool ShowDrawingAidsDialog(CDrawWnd& window)
{
    return g_aids && g_aids(window);
}

bool ShowDrawingLimitsDialog(CDrawWnd& window)
{
    return g_limits && g_limits(window);
}
