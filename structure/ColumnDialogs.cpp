#include "structure/ColumnDialogs.h"

namespace {
ColumnSettingsSheetRunner g_sheet = nullptr;
PolygonColumnDialogRunner g_polygon = nullptr;
}  // namespace

void SetColumnSettingsSheetRunner(ColumnSettingsSheetRunner runner) { g_sheet = runner; }
bool RunColumnSettingsSheet(CDrawWnd* window, CColumn* column) { return g_sheet && g_sheet(window, column); }
void SetPolygonColumnDialogRunner(PolygonColumnDialogRunner runner) { g_polygon = runner; }
bool RunPolygonColumnDialog(CDrawWnd* window, CColumn* column) { return g_polygon && g_polygon(window, column); }
