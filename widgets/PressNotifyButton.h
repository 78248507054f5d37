#pragma once
// A push button that also tells its dialog when the left button goes down on it (code 400)
// and comes up again (401), so that something can go on for as long as it is held.

#include <QPushButton>

enum : int {
    BN_PRESSED_DOWN = 400,
    BN_RELEASED_UP = 401,
};

class CPressNotifyButton : public QPushButton {
    Q_OBJECT
public:
    explicit CPressNotifyButton(QWidget* parent = nullptr);
};
