#pragma once
// The dialogs of a drawing window that the commands open, installed by their files in app/:
// the drawing aids and the drawing limits. Without one
// installed the command does nothing and reports Cancel.

class CDrawWnd;

using DrawWndDialog = bool (*)(CDrawWnd& window);
DrawWndDialog SetDrawingAidsDialog(DrawWndDialog dialog);
DrawWndDialog SetDrawingLimitsDialog(DrawWndDialog dialog);
// Run the installed dialog for the window; true on OK.
bool ShowDrawingAidsDialog(CDrawWnd& window);
bool ShowDrawingLimitsDialog(CDrawWnd& window);
