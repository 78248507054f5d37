#pragma once
// The block file dialogs as "COPY FILE" and "PASTE FILE" reach them: the save dialog (with the
// overwrite question) and the open dialog with the drawing preview live in app/ and install
// themselves here. Without them nothing opens and the answer is Cancel.

#include <string>

// open: the open dialog, else the save dialog. True on OK with the chosen path.
using BlockFileDialogRunner = bool (*)(bool open, std::string& path);
BlockFileDialogRunner SetBlockFileDialogRunner(BlockFileDialogRunner runner);
bool RunBlockFileDialog(bool open, std::string& path);
