#pragma once
// The font button of the settings dialogs: it holds a font and shows the font's face name
// written in that font, scaled to fit the button; a click opens the font settings dialog
// to change it. The owner copies its font into m_font before showing the button and reads
// it back when the dialog is accepted.

#include "platform/LogFont.h"

#include <QAbstractButton>

#include <functional>

class CDlgItemHost;

class CPushButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CPushButton(QWidget* parent = nullptr);

    // Set while the left button is down on the control.
    bool m_bPressed = false;
    // The font the button shows and edits; public to the owner.
    LOGFONT m_font{};

    bool SubclassDlgItem(CDlgItemHost* dialog, int id);

    // How the face name fits a button of h x w pixels when it measures textWidth pixels in a
    // font of height h - 3: the font height to use and the baseline y of the bottom-aligned text.
    struct FIT {
        int height;
        int y;
    };
    static FIT FitFaceName(int h, int w, int textWidth);

    // The font settings dialog that a click opens: it edits the font and returns true on OK.
    // The drafting subsystem installs it; without one a click changes nothing. Returns the one
    // it replaces, so that a stand-in can be taken out again.
    using FontDialog = std::function<bool(QWidget* owner, LOGFONT& font)>;
    static FontDialog SetFontDialog(FontDialog dialog);

    QSize sizeHint() const override { return QSize(120, 24); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
