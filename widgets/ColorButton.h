#pragma once
// The colour swatch of the settings dialogs: it shows one colour index (0 to 500) of the
// application's colour table as a framed swatch. Pressing it opens the colour popup beside
// it (press, drag over the grid, release on the colour); with Shift held it asks for the
// printing pen thickness of its colour instead. With the popup switched off, a press only
// posts the command (its id + 1) to the dialog, which opens a chooser of its own.

#include "widgets/ZelDialog.h"

#include <QAbstractButton>
#include <QColor>

class CDlgItemHost;

// The colour-table colour of an index (clamped to 0..500).
QColor IndexColor(int index);

class CColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    void SetColor(int index);
    // Writes the index through the pointer (when given) and returns it.
    int GetColor(int* index = nullptr) const;
    void SetPopup(bool enabled) { m_popupEnabled = enabled; }
    bool IsPopupEnabled() const { return m_popupEnabled; }
    bool IsPopupOpen() const { return m_popupOpen; }

    // Attaches the swatch to a dialog item.
    bool SubclassDlgItem(CDlgItemHost* dialog, int id);

    QSize sizeHint() const override { return QSize(48, 22); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void AskPenThickness();

    int m_color = 7;
    bool m_popupEnabled = true;
    bool m_popupOpen = false;
};

// The grid of 108 colours that opens beside a colour button.
class CColorPopupDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 10100, kRows = 12, kColumns = 9, kWidth = 202, kHeight = 244 };
    static const int kGrid[kRows][kColumns];

    // owner: the colour button it opens beside; color: the colour to start from.
    CColorPopupDlg(QWidget* owner, int color);

    int Color() const { return m_color; }
    int CurrentRow() const { return m_row; }
    int CurrentColumn() const { return m_column; }
    int StartRow() const { return m_startRow; }
    int StartColumn() const { return m_startColumn; }

    bool OnInitDialog() override;

    // The cell of a colour: the last cell that holds it, or row 0, column 0 when none does.
    static void FindCell(int color, int& row, int& column);
    // The popup's top-left corner beside a button (its rectangle in screen coordinates):
    // right of it, or left when it would leave the screen; level with its top, or above it.
    static QPoint PopupPosition(const QRect& button, const QSize& screen);
    // The cell under a point of the popup, clamped into the grid.
    static void CellAt(const QPoint& point, int& row, int& column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_pOwner;
    int m_color;
    int m_row = 0;
    int m_column = 0;
    int m_startRow = 0;
    int m_startColumn = 0;
};
