/*
 * Paints a button filled with one entry of the colour table and lets the user pick another from a
 * modal grid. A left press runs the whole choice inside mousePressEvent: the popup looks up the
 * current index in its grid, follows the mouse from cell to cell, and its Color() is copied back
 * only after IDOK. Colours travel as table indexes and become QColor in IndexColor at painting
 * time. Drawing and hit-testing rely on the same cell geometry, 22 wide and 20 high from an offset
 * of 2, so the two must change together.
 */
#include "widgets/ColorButton.h"

#include "widgets/DialogKitHost.h"
#include "widgets/TextInputDlg.h"
#include "utilities/NumberText.h"
#include "platform/PaintRoutines.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

enum : int { IDS_NEW_PEN_THICKNESS = 21520 };

// The grid's cell rectangles, as the popup draws them.
void DrawCell(QPainter& p, int row, int column, bool current)
{
    const int color = CColorPopupDlg::kGrid[row][column];
    p.setBrush(IndexColor(color));
    if (current) {
        p.setPen(QPen(IndexColor(7), 2));
        DrawGdiRectangle(p, 3 + 22 * column, 3 + 20 * row, 24 + 22 * column, 22 + 20 * row);
    } else {
        p.setPen(QPen(Qt::black, 1));
        DrawGdiRectangle(p, 2 + 22 * column, 2 + 20 * row, 24 + 22 * column, 22 + 20 * row);
    }
}

} // namespace

QColor IndexColor(int index)
{
    CDialogKitHost* host = DialogKitHost();
    if (!host)
        return Qt::black;
    const uint32_t ref = host->GetColorRef(index);
    // Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(ref & 0xFF), int(ref >> 8 & 0xFF), int(ref >> 16 & 0xFF));
}

CColorButton::CColorButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CColorButton::SetColor(int index)
{
    m_color = index;
    update();
}

int CColorButton::GetColor(int* index) const
{
    if (index)
        *index = m_color;
    return m_color;
}

bool CColorButton::SubclassDlgItem(CDlgItemHost* dialog, int id)
{
    return SubclassDlgItemHelper(this, dialog, id);
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A left press is not passed to QAbstractButton, so isDown() stays false for it; m_popupOpen
    // keeps the pressed look while the popup runs.
    const bool pressed = isDown() || m_popupOpen;
    const QRect r = rect();
    Draw3DFrame(p, r, pressed, true);
    const int shift = pressed ? 1 : 0;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(IndexColor(m_color));
    DrawGdiRectangle(p, r.left() + 3 + shift, r.top() + 3 + shift, r.left() + r.width() - 3 + shift,
                     r.top() + r.height() - 3 + shift);
}

void CColorButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Tested before m_popupEnabled, so Shift also works on a swatch whose popup is switched off.
    if (event->modifiers() & Qt::ShiftModifier) {
        AskPenThickness();
        return;
    }
    if (!rect().contains(event->position().toPoint()))
        return;
    if (!m_popupEnabled) {
        // The dialog opens its own chooser on the command after the button's id.
        if (CDlgItemHost* host = CDlgItemHost::HostOf(this))
            host->PostCommand(objectName().toInt() + 1, BN_CLICKED);
        return;
    }
    m_popupOpen = true;
    update();
    CColorPopupDlg popup(this, m_color);
    if (RunModal(popup) == IDOK)
        m_color = popup.Color();
    m_popupOpen = false;
    update();
}

void CColorButton::AskPenThickness()
{
    CDialogKitHost* host = DialogKitHost();
    std::string text = FormatNumber(host ? host->GetPenThickness(m_color) : 0.5, "%f");
    CTextInputDlg dialog(IDS_NEW_PEN_THICKNESS, text, 19, parentWidget());
    if (RunModal(dialog) != IDOK)
        return;
    const double mm = AtofText(text);
    // Zero and negative entries are dropped. The value is stored under the colour index, not the
    // button, so swatches showing the same index share it.
    if (mm > 1e-7 && host)
        host->SetPenThickness(m_color, mm);
}

// The popup's size follows from this grid: 9 * 22 + 4 = 202 wide, 12 * 20 + 4 = 244 high.
// PopupPosition repeats these as literals, with one pixel added to the width.
const int CColorPopupDlg::kGrid[kRows][kColumns] = {
    {1, 2, 3, 4, 5, 6, 7, 8, 9},
    {18, 48, 78, 108, 138, 168, 198, 228, 178},
    {16, 46, 76, 106, 136, 166, 196, 226, 176},
    {14, 44, 74, 104, 134, 164, 194, 224, 174},
    {12, 42, 72, 102, 132, 162, 192, 222, 172},
    {10, 40, 70, 100, 130, 160, 190, 220, 170},
    {11, 41, 71, 101, 131, 161, 191, 221, 171},
    {13, 43, 73, 103, 133, 163, 193, 223, 173},
    {15, 45, 75, 105, 135, 165, 195, 225, 175},
    {17, 47, 77, 107, 137, 167, 197, 227, 177},
    {19, 49, 79, 109, 139, 169, 199, 229, 179},
    {500, 235, 234, 233, 232, 230, 28, 26, 7},
};

CColorPopupDlg::CColorPopupDlg(QWidget* owner, int color)
    : CZelDialog(owner, IDD), m_pOwner(owner), m_color(color)
{
    // A Qt popup also gets mouse events from outside its rectangle, which mouseMoveEvent relies
    // on.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
}

void CColorPopupDlg::FindCell(int color, int& row, int& column)
{
    row = 0;
    column = 0;
    // The loops run on after a match: 7 stands in row 0, column 6 and in row 11, column 8, and the
    // latter is returned.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (kGrid[r][c] == color) {
                row = r;
                column = c;
            }
}

QPoint CColorPopupDlg::PopupPosition(const QRect& button, const QSize& screen)
{
    // Example on a 1024 x 768 screen: a button at (900, 600), 48 wide, has right = 948; 948 + 203
    // passes 1024, so x = 697, and 600 + 244 passes 768, so y = 356.
    const int right = button.left() + button.width();
    int x = right + 1;
    if (right + 203 > screen.width())
        x = button.left() - 203;
    int y = button.top();
    if (button.top() + 244 > screen.height())
        y = button.top() - 244;
    return QPoint(x, y);
}

void CColorPopupDlg::CellAt(const QPoint& point, int& row, int& column)
{
    // Clamping matters inside the popup too: at x = 201, 199 / 22 is 9, one past the last column,
    // and becomes 8.
    row = std::clamp((point.y() - 2) / 20, 0, kRows - 1);
    column = std::clamp((point.x() - 2) / 22, 0, kColumns - 1);
}

bool CColorPopupDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    FindCell(m_color, m_row, m_column);
    m_startRow = m_row;
    m_startColumn = m_column;
    // A colour missing from the grid, such as 20, was placed at row 0, column 0; taking over that
    // cell's colour, 1, keeps m_color and the marked cell in step.
    if (kGrid[m_row][m_column] != m_color)
        m_color = kGrid[m_row][m_column];
    QRect button = m_pOwner ? QRect(m_pOwner->mapToGlobal(QPoint(0, 0)), m_pOwner->size()) : QRect();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->geometry().size() : QSize(1024, 768);
    setFixedSize(kWidth, kHeight);
    move(PopupPosition(button, area));
    return true;
}

void CColorPopupDlg::paintEvent(QPaintEvent*)
{
    // Drawn off screen and copied in one go, so the grid never flickers.
    QPixmap picture(size());
    picture.fill(Qt::white);
    {
        // The inner block ends this painter before the finished picture is drawn on the widget.
        QPainter p(&picture);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        DrawGdiRectangle(p, 0, 0, width(), height());
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                DrawCell(p, r, c, false);
        // Drawn last, so that the neighbouring cells do not cover its thicker frame.
        DrawCell(p, m_row, m_column, true);
    }
    QPainter(this).drawPixmap(0, 0, picture);
}

void CColorPopupDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    int row, column;
    CellAt(point, row, column);
    // CellAt would hold an outside point at the nearest edge cell; going back to the start cell
    // instead means that letting go out there keeps the starting colour.
    if (!rect().contains(point)) {
        row = m_startRow;
        column = m_startColumn;
    }
    if (row == m_row && column == m_column)
        return;
    m_row = row;
    m_column = column;
    update();
}

void CColorPopupDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Takes the cell marked by the last move, not the release point.
    m_color = kGrid[m_row][m_column];
    EndDialog(IDOK);
}

void CColorPopupDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter ends with the colour as it was given (or the top-left colour); Esc cancels.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EndDialog(IDOK);
        return;
    }
    CZelDialog::keyPressEvent(event);
}
