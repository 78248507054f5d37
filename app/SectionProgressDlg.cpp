/*
 * Shows a section run in a two-line progress dialog. Without a dialog the phases do nothing and
 * Step returns true, so the run goes on.
 */
#include "app/SectionProgressDlg.h"

#include "platform/MessagePump.h"

CSectionProgressDlg::CSectionProgressDlg() : m_dialog(2)
{
    if (m_dialog.get())
        m_dialog->SetLineId(IDS_SECTION_RUNNING, 0);
}

void CSectionProgressDlg::BeginPhase(int textId, int range)
{
    if (!m_dialog.get())
        return;
    m_dialog->SetLineId(textId, 1);
    m_dialog->SetRange(range);
}

bool CSectionProgressDlg::Step()
{
    if (!m_dialog.get())
        return true;
    m_dialog->Step(1);
    // Pumped before the question below, so that an Esc pressed during this step already counts.
    PumpMessages();
    return !m_dialog->CancelRequested();
}

std::unique_ptr<CSectionProgress> MakeSectionProgressDlg()
{
    return std::make_unique<CSectionProgressDlg>();
}
