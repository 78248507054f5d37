#pragma once
// Small routines between the program and its windows: clipping a painter to a window's
// client area, the context menus built at run time, the selected text of a list box, and a
// line added to a multi-line text control.

#include <string>

class QListWidget;
class QMenu;
class QPainter;
class QWidget;

// Painting through the painter stays inside the window's client rectangle.
void ClipDCToClient(const QWidget* window, QPainter* painter);
// Empties the menu so that the caller appends its own entries (the context menus of the
// status bar, the drawing lists and the commands).
void LoadEmptyPopupMenu(QMenu& menu);
// Appends an entry with the string-table text (at most 255 characters); choosing it gives the
// command id (the action's data).
void AppendMenuString(QMenu& menu, int commandId, int stringId);
// The text of the selected entry, and its length; an empty text and 0 without a selection.
int GetListBoxText(const QListWidget* list, std::string& text);
// Appends the text as a new line (no line feed before the first line) to a plain-text edit,
// a text edit or a line edit; the old text is read up to 1023 characters.
void AppendLineToWindowText(QWidget* window, const std::string& text);
