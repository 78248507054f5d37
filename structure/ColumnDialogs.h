#pragma once
// The column dialogs as the structure commands reach them: the column settings sheet and the
// polygon column dialog live in structure/dialogs/ and install themselves here. Without them nothing opens
// and the answer is Cancel.

class CColumn;
class CDrawWnd;

// The sheet for the defaults (no column) or for one column; true on OK.
using ColumnSettingsSheetRunner = bool (*)(CDrawWnd* window, CColumn* column);
ColumnSettingsSheetRunner SetColumnSettingsSheetRunner(ColumnSettingsSheetRunner runner);
bool RunColumnSettingsSheet(CDrawWnd* window, CColumn* column);

// The polygon column dialog without a column (the section files and the current section) or
// for a polygon column's own section; true on OK.
using PolygonColumnDialogRunner = bool (*)(CDrawWnd* window, CColumn* column);
PolygonColumnDialogRunner SetPolygonColumnDialogRunner(PolygonColumnDialogRunner runner);
bool RunPolygonColumnDialog(CDrawWnd* window, CColumn* column);
