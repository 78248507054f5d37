#pragma once
// The pictures of the commands on toolbars and in menus: small pictograms drawn in code of
// what each command makes or does. Commands of one family share a picture with a small mark
// that tells them apart (a gear for the settings of a kind, a plus, a corner, a number).

#include <QIcon>

// Draws the pictogram of a command; a null icon for a command without one.
QIcon DrawCommandPictogram(unsigned command);
// Gives every command of the menu and the toolbars its pictogram in the shared image list.
void LoadCommandPictograms();
