#include "structure/SlabDialogs.h"

namespace {
SlabSettingsSheetRunner g_sheet = nullptr;
}  // namespace

void SetSlabSettingsSheetRunner(SlabSettingsSheetRunner runner) { g_sheet = runner; }

bool RunSlabSettingsSheet(CDrawWnd* window, int32_t kind, CSlab* slab)
{
    return g_sheet && g_sheet(window, kind, slab);
}
