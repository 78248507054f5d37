/*
 * Holds one replaceable sheet runner; setting it returns the previous one, and requests answer
 * false while it is null.
 */
#include "structure/SlabDialogs.h"

#include <utility>

namespace {
SlabSettingsSheetRunner g_sheet = nullptr;
}  // namespace

SlabSettingsSheetRunner SetSlabSettingsSheetRunner(SlabSettingsSheetRunner runner) { return std::exchange(g_sheet, runner); }

bool RunSlabSettingsSheet(CDrawWnd* window, int32_t kind, CSlab* slab)
{
    return g_sheet && g_sheet(window, kind, slab);
}
