#pragma once
// A scroll area as large as what it holds, up to what the screen leaves: a dialog built round
// it opens at its full size on a large screen and scrolls its body on a small one, so that its
// buttons stay in sight.

#include <QScrollArea>

class CScreenFitScrollArea : public QScrollArea {
public:
    // reserved: the height the dialog needs beside the area (its buttons, margins, title bar).
    CScreenFitScrollArea(int reserved, QWidget* parent);
    QSize sizeHint() const override;

private:
    int m_reserved;
};
