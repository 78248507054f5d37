#pragma once
// The dialogs of a drawing window that the commands open, installed by the application
// layer (which owns the dialog kit): the drawing aids and the drawing limits. Without one
// installed the command does nothing and reports Cancel.

class CDrawWnd;

using DrawWndDialog = bool (*)(CDrawWnd& window);
void SetDrawingAidsDialog(DrawWndDialog dialog);
void SetDrawingLimitsDialog(DrawWndDialog dialog);
// Run the installed dialog for the window; true on OK.
bool ShowDrawingAidsDialog(CDrawWnd& window);
bool ShowDrawingLimitsDialog(CDrawWnd& window);
