#pragma once
// The column sizes edit: the sides of the selected rectangular columns and the radius of the
// selected circular columns change in one step, given in centimetres as new values ("70"),
// increments ("+5") or decrements ("-5"), or the two sides swap; on the window's own story
// or on every story at the same joint positions, one undo step per story. The drawing
// window runs it for its command 11640, between a Begin and an End of its output device.

#include <string>

class CDrawWnd;

// What the sizes dialog gives: the three texts and the two switches.
struct COLUMN_SIZE_INPUT {
    static constexpr size_t kMaxTextChars = 255;
    std::string longSide = "+0";
    std::string shortSide = "+0";
    std::string radius = "+0";
    bool swap = false;
    bool allStories = false;
};

// The sizes dialog: fills the input and returns true on OK. The dialog lives in
// structure/dialogs/ and installs itself.
using ColumnSizeDialog = bool (*)(CDrawWnd* window, COLUMN_SIZE_INPUT* input);
ColumnSizeDialog SetColumnSizeDialog(ColumnSizeDialog dialog);

// A size text: "+" makes an increment, then "-" a decrement, else the value is the new size;
// the rest is read as a number (0 for none) and taken from centimetres to metres.
struct COLUMN_SIZE_CHANGE {
    enum Mode { ABSOLUTE, INCREMENT, DECREMENT };
    Mode mode = ABSOLUTE;
    double value = 0.0;

    // The new size of a side (or radius) that is `old` now.
    double Apply(double old) const;
};
COLUMN_SIZE_CHANGE ParseColumnSizeText(const std::string& text);

// The whole edit on the window's selection (messages 57832, 23530, 23540; the dialog; the
// changes and their undo groups).
void EditColumnSizes(CDrawWnd* window);
