#pragma once
// The hatch swatch of the settings pages: a button filled with one of the 8 x 8 hatch
// patterns (25000 to 25061), its black pixels in the foreground colour and its white ones
// in the background colour, inside a black frame. The page sets the three values and
// repaints it; a click reaches the page as the button's command.

#include <QAbstractButton>

class CDlgItemHost;

class CPatternButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CPatternButton(QWidget* parent = nullptr);

    // Attaches the swatch to a dialog item and sets the default pattern 25001.
    bool SubclassDlgItem(int id, CDlgItemHost* parent);

    // Set by the owning page; call update() after changing them.
    unsigned m_patternId = 25001;
    int m_foreColor = 0;  // colour index of the pattern's dark pixels
    int m_backColor = 7;  // colour index of its light pixels

    QSize sizeHint() const override { return QSize(48, 22); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
