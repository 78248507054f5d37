#pragma once
// The one way the program shows its dialogs and sheets modally: run them, then give the
// keyboard back to the active drawing window.

// Gives the keyboard focus to the main frame's active drawing window when there is one.
void FocusActiveDrawingWindow();

// Runs any dialog or sheet that has DoModal, then gives the keyboard back to the active
// drawing window. Returns the dialog's result (IDOK, IDCANCEL or the dialog's own code).
template <class Dialog>
int RunModal(Dialog& dialog)
{
    const int result = dialog.DoModal();
    FocusActiveDrawingWindow();
    return result;
}
