/*
 * Keeps one replaceable function pointer per dialog: a Run function calls its pointer if one is
 * set and otherwise returns false, and a Set function returns the previous pointer so a caller can
 * restore it.
 */
#include "structure/ColumnDialogs.h"

#include <utility>

namespace {
ColumnSettingsSheetRunner g_sheet = nullptr;
PolygonColumnDialogRunner g_polygon = nullptr;
}  // namespace

ColumnSettingsSheetRunner SetColumnSettingsSheetRunner(ColumnSettingsSheetRunner runner) { return std::exchange(g_sheet, runner); }
bool RunColumnSettingsSheet(CDrawWnd* window, CColumn* column) { return g_sheet && g_sheet(window, column); }
PolygonColumnDialogRunner SetPolygonColumnDialogRunner(PolygonColumnDialogRunner runner) { return std::exchange(g_polygon, runner); }
bool RunPolygonColumnDialog(CDrawWnd* window, CColumn* column) { return g_polygon && g_polygon(window, column); }
