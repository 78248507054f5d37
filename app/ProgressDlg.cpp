/*
 * Shows how far a long operation has come and lets the user ask to stop it. The operation gets the
 * dialog from OpenProgress and gives its total to SetRange; Step and SetPos then change the
 * position, and MoveBar decides whether the bar follows. Until a total is set the bar stays still.
 * Each OpenProgress is paired with a CloseProgress, which CProgressScope does by itself.
 */
#include "app/ProgressDlg.h"

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "platform/StringTable.h"
#include "utilities/MessageBoxes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace {

const DLG_ITEM kItems[] = {
    {CProgressDlg::IDC_PROGRESS, DlgKind::Progress, nullptr, 0, 0, nullptr, 420, 18, DLGF_OWNROW},
    {CProgressDlg::IDC_LINE0, DlgKind::Static, "", 0, 0, nullptr, 420, 0, DLGF_OWNROW},
    {CProgressDlg::IDC_LINE1, DlgKind::Static, "", 0, 0, nullptr, 420, 0, DLGF_OWNROW},
    {CProgressDlg::IDC_LINE2, DlgKind::Static, "", 0, 0, nullptr, 420, 0, DLGF_OWNROW},
};

} // namespace

CProgressDlg::CProgressDlg(int lineCount, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_lineCount(lineCount < 0 ? 0 : lineCount > 3 ? 3 : lineCount)
{
    setWindowTitle(QStringLiteral(" "));
    // Modeless and without a close button: the operation ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    m_bar = Item<QProgressBar>(IDC_PROGRESS);
    m_lines[0] = Item<QLabel>(IDC_LINE0);
    m_lines[1] = Item<QLabel>(IDC_LINE1);
    m_lines[2] = Item<QLabel>(IDC_LINE2);
    // The three labels exist whatever the line count; those beyond it are only hidden.
    for (int i = 0; i < 3; ++i)
        if (m_lines[i])
            m_lines[i]->setVisible(i < m_lineCount);
    if (m_bar) {
        // A range of 0 to 0 would turn the bar into Qt's busy indicator; 0 to 1 shows it empty
        // until SetRange is called.
        m_bar->setRange(0, 1);
        m_bar->setValue(0);
        m_bar->setTextVisible(false);
    }
}

bool CProgressDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    m_position = 0.0;
    if (m_bar)
        m_bar->setValue(0);
    const QPoint topLeft = pos();
    resize(width(), HeightForLines(m_lineCount));
    move(topLeft);
    return true;
}

void CProgressDlg::PaintNow(QWidget* widget)
{
    // repaint() draws at once, without waiting for the event loop, which a running operation may
    // not return to for a while.
    if (widget && widget->isVisible())
        widget->repaint();
}

void CProgressDlg::SetLine(const std::string& text, int line)
{
    if (line < 0 || line > 2)
        return;
    for (int i = line; i < 3; ++i) {
        if (!m_lines[i])
            continue;
        m_lines[i]->setText(i == line ? QString::fromStdString(text) : QString());
        PaintNow(m_lines[i]);
    }
}

void CProgressDlg::SetLineId(int stringId, int line)
{
    SetLine(ResText(stringId), line);
}

std::string CProgressDlg::LineText(int line) const
{
    if (line < 0 || line > 2 || !m_lines[line])
        return {};
    return m_lines[line]->text().toStdString();
}

void CProgressDlg::SetRange(double total)
{
    if (!(total > 0.0))
        total = 1.0;
    // The tolerance grows with the stored total: about 0.0001 at 1000. Setting the same total
    // again leaves the range alone but still resets the position below.
    if (std::fabs(total - m_total) > (std::fabs(m_total) + 1.0) * 1e-7) {
        m_total = total;
        ++m_rangeSets;
        if (m_bar)
            m_bar->setRange(0, int(std::min<double>(std::trunc(total), kMaxBarRange)));
    }
    m_position = 0.0;
    m_lastPercentage = 0.0;
    m_barPosition = 0;
    if (m_bar)
        m_bar->setValue(0);
}

void CProgressDlg::MoveBar()
{
    if (!(m_total > 0.0))
        return;
    const double percentage = m_position / m_total * 100.0;
    // With a total of 200, single steps add half a point: the fourth reaches exactly 2.0 and is
    // skipped, the fifth gives 2.5 and moves the bar. The absolute difference lets SetPos move it
    // backwards too.
    if (std::fabs(percentage - m_lastPercentage) <= 2.0)
        return;
    m_lastPercentage = percentage;
    m_barPosition = int(m_position);
    ++m_barMoves;
    if (m_bar) {
        // Totals beyond the control's 16 bits are scaled into its range.
        const double scaled = m_total > kMaxBarRange ? m_position * kMaxBarRange / m_total : m_position;
        // For a total of 131070, position 65535 becomes 32767 on the bar. Clamping keeps a
        // position below zero or past the total within the range.
        m_bar->setValue(int(std::clamp(scaled, 0.0, double(m_bar->maximum()))));
    }
}

int CProgressDlg::Step(double n)
{
    m_position += n;
    MoveBar();
    return int(m_position);
}

void CProgressDlg::SetPos(double position)
{
    m_position = position;
    MoveBar();
}

void CProgressDlg::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Esc only marks the request, which the operation polls.
    if (event->key() == Qt::Key_Escape) {
        m_escapePressed = true;
        event->accept();
        return;
    }
    CZelDialog::keyPressEvent(event);
}

bool CProgressDlg::CancelRequested()
{
    if (!m_escapePressed)
        return false;
    // Cleared before asking, so that a refusal does not bring the question back at the next poll;
    // several presses in between lead to one question.
    m_escapePressed = false;
    // Asked over this dialog: it may stand above a modal dialog, where a question owned by
    // the frame would open under them.
    return MessageBoxResFor(this, IDS_CANCEL_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

CProgressDlg* OpenProgress(int lineCount)
{
    if (!HasApp() || !TheApp().MainFrame())
        return nullptr;
    return TheApp().MainFrame()->BeginProgress(lineCount);
}

void CloseProgress()
{
    // The same test as in OpenProgress, so a scope that got no dialog also ends without effect.
    if (HasApp() && TheApp().MainFrame())
        TheApp().MainFrame()->EndProgress();
}
