#pragma once
// The small pictures of the settings dialogs, drawn by tools/make_dimension_pictures.py into
// the program's resources as ":/dimension/<picture>.png".

#include <initializer_list>
#include <utility>

class CDlgItemHost;

// For each (control id, picture id): a static shows the picture in place of its text (kept as
// its tool tip), a radio button or check box shows it as its icon beside the text. A picture
// or control that does not exist is skipped.
void ShowDialogPictures(CDlgItemHost& host, std::initializer_list<std::pair<int, int>> pictures);
