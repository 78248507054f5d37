/*
 * Lets the user change pen widths in millimetres by clicking colour swatches. A click travels from
 * the grid through ColorAt to a colour index, and the width typed for it lands in the dialog's
 * m_table, which paintEvent reads for the numbers. OnInitDialog must run first: until it hands the
 * dialog to the grid, the grid paints only its background and ignores clicks. Saving and loading
 * act on m_table alone, and only OnOK passes it to the application.
 */
#include "app/PenThicknessDlg.h"

#include "app/DesignerApp.h"
#include "widgets/TextInputDlg.h"
#include "widgets/ZelFileDlg.h"
#include "platform/FontMapping.h"
#include "platform/LogFont.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "utilities/MessageBoxes.h"
#include "utilities/NumberText.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

const DLG_ITEM kItems[] = {
    {CPenThicknessDlg::IDC_GRID, DlgKind::Custom, nullptr, 0, 0, nullptr, 540, 360, DLGF_OWNROW},
    {CPenThicknessDlg::IDC_SAVE, DlgKind::Button, "&Kaydet"},
    {CPenThicknessDlg::IDC_LOAD, DlgKind::Button, "&Yükle"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

constexpr const char* kKlmExtension = "KLM";
// One set serves both file dialogs: the overwrite prompt matters when saving, the must-exist check
// when loading.
constexpr unsigned kKlmFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST;

} // namespace

// Each number indexes both the application's colours and the pen table without a range check, so
// it must be valid in both. Colour 7 stands in two cells, which therefore show and edit the same
// width.
const int CPenGrid::kCellColors[kRows][kColumns] = {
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
    {0, 235, 234, 233, 232, 230, 28, 26, 7},
};

std::string PenThicknessText(double mm)
{
    char text[64];
    // Six decimals are printed, so a width below 0.0000005 mm shows as zero.
    std::snprintf(text, sizeof text, "%f", mm);
    std::string tidy = text;
    TrimNumberText(tidy);
    return tidy;
}

CPenGrid::CPenGrid(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(540, 360);
}

// Splits the point into a cell and a place within it. At 540 by 360 a cell is 60 by 30 and its
// swatch 30 by 24, starting 3 pixels down: point (70, 35) is in column 1, row 1, 10 across and 2
// into the swatch, giving 48; (100, 35) falls on the number and gives -1.
int CPenGrid::ColorAt(const QSize& client, const QPoint& point)
{
    const int cw = std::abs(client.width()) / kColumns;
    const int ch = std::abs(client.height()) / kRows;
    // A grid under 9 by 12 pixels would divide by zero below, and a slightly negative coordinate
    // would round to cell 0.
    if (cw <= 0 || ch <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const int sh = ch * 4 / 5;
    const int column = point.x() / cw;
    const int row = point.y() / ch;
    // Rounding the cell size down leaves a strip at the right and bottom: at width 545, x 542
    // gives column 9.
    if (column >= kColumns || row >= kRows)
        return -1;
    const int inY = point.y() % ch - (ch - sh) / 2;
    if (point.x() % cw >= cw / 2 || inY < 0 || inY >= sh)
        return -1;
    return kCellColors[row][column];
}

void CPenGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int cw = width() / kColumns;
    const int ch = height() / kRows;
    if (cw <= 0 || ch <= 0 || !m_dialog)
        return;
    // The same arithmetic as in ColorAt; change both together, or clicks miss the painted
    // swatches.
    const int sh = ch * 4 / 5;
    const int margin = (ch - sh) / 2;
    LOGFONT font;
    InitDefaultLogFont(font);
    font.SetFaceName("MS Sans Serif");
    font.height = ch / 2;
    painter.setFont(LogFontToQFont(font));
    painter.setPen(palette().windowText().color());
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            const int index = kCellColors[row][column];
            const uint32_t ref = TheApp().GetColorRef(index);
            // A colour reference holds red in its lowest byte, then green, then blue.
            painter.fillRect(QRect(column * cw, row * ch + margin, cw / 2, sh),
                             QColor(int(ref & 0xFF), int(ref >> 8 & 0xFF), int(ref >> 16 & 0xFF)));
            const QRect number(column * cw + cw / 2, row * ch, cw - cw / 2, ch);
            painter.drawText(number, Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromStdString(" " + PenThicknessText(m_dialog->WorkingCopy()[size_t(index)])));
        }
    }
}

void CPenGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
}

void CPenGrid::OnLButtonDown(const QPoint& point)
{
    const int index = ColorAt(size(), point);
    if (index < 0 || !m_dialog)
        return;
    double& entry = m_dialog->WorkingCopy()[size_t(index)];
    std::string text = PenThicknessText(entry);
    CTextInputDlg input(21520, text, 19, this);
    if (RunModal(input) != IDOK)
        return;
    const double mm = std::atof(text.c_str());
    // atof gives 0 for text that does not start with a number, so such input, zero and negative
    // widths leave the old entry.
    if (mm > 1e-7) {
        entry = mm;
        update();
    }
}

CPenThicknessDlg::CPenThicknessDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Kalem Kalınlıkları (mm)"));
    m_grid = new CPenGrid(this);
    SubclassDlgItemHelper(m_grid, this, IDC_GRID);
}

bool CPenThicknessDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    m_grid->SetDialog(this);
    m_table = TheApp().PenThicknessTable();
    m_grid->update();
    return true;
}

void CPenThicknessDlg::OnOK()
{
    TheApp().PenThicknessTable() = m_table;
    CZelDialog::OnOK();
}

bool CPenThicknessDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    if (id == IDC_SAVE) {
        OnSave();
        return true;
    }
    if (id == IDC_LOAD) {
        OnLoad();
        return true;
    }
    return false;
}

void CPenThicknessDlg::OnSave()
{
    CZelFileDlg dialog(false, kKlmExtension, "", kKlmFlags, ResText(23460), this);
    dialog.SetTitle(ResText(23470));
    if (dialog.DoModal() != IDOK)
        return;
    if (!WritePenThicknessFile(dialog.GetPathName(), m_table))
        MessageBoxRes(20140, MB_ICONINFORMATION);
}

void CPenThicknessDlg::OnLoad()
{
    // The file is read straight into the working copy, so Cancel also discards a loaded table.
    CZelFileDlg dialog(true, kKlmExtension, "", kKlmFlags, ResText(23460), this);
    dialog.SetTitle(ResText(23480));
    if (dialog.DoModal() != IDOK)
        return;
    // A file that cannot be read or is no pen thickness file is reported; a short one fills
    // what it holds.
    if (ReadPenThicknessFile(dialog.GetPathName(), m_table) != PenFileResult::Read)
        MessageBoxRes(20140, MB_ICONINFORMATION);
    // Redrawn even after a reported failure, so that the numbers match whatever the table now
    // holds.
    m_grid->update();
}
