/*
 * Drives the progress dialog for an array run, and lets the run continue uncancelled when there is
 * no dialog.
 */
#include "app/ArrayProgressDlg.h"

#include "platform/MessagePump.h"

CArrayProgressDlg::CArrayProgressDlg() : m_dialog(1)
{
    if (m_dialog.get())
        m_dialog->SetLineId(CArrayDuplication::IDS_COPYING, 0);
}

void CArrayProgressDlg::Begin(int32_t copies)
{
    if (m_dialog.get())
        m_dialog->SetRange(copies);
}

bool CArrayProgressDlg::Step()
{
    if (!m_dialog.get())
        return true;
    m_dialog->Step(1);
    // Events are delivered before the cancel flag is read, so an Esc counts at this copy.
    PumpMessages();
    return !m_dialog->CancelRequested();
}

std::unique_ptr<CArrayProgress> MakeArrayProgressDlg()
{
    return std::make_unique<CArrayProgressDlg>();
}
