// CDrawWnd: the undo history. Records 0 .. current - 1 are done, current .. top - 1 undone;
// Undo and Redo walk it a group (one user step) at a time.

#include "model/DrawWnd.h"
#include "model/RegenerationHold.h"

#include "model/UndoRecord.h"
#include "platform/StatusBar.h"
#include "platform/WaitCursor.h"

#include <algorithm>
#include <new>

void CDrawWnd::PushUndo(std::unique_ptr<CUndoRecord> record)
{
    if (!record)
        return;
    // A record pushed over an undone step would lose that step's objects: the step goes.
    if (m_undoCurrent < int32_t(m_undo.size()))
        DiscardRedo();
    record->SetWindow(this);
    record->SetSerial(m_nextSerial++);
    try {
        m_undo.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        // The history is dropped; the change goes on without a record.
        ClearUndo();
        m_emptyStateSerial = m_nextSerial++;
        return;
    }
    ++m_undoCurrent;
    ++m_changeCounter;
}

void CDrawWnd::DiscardRedo()
{
    if (m_undoCurrent == 0) {
        m_undo.clear();
        m_undo.shrink_to_fit();
        m_changeCounter = 0;
        return;
    }
    // Records are deleted from the top down, the latest first.
    while (int32_t(m_undo.size()) > m_undoCurrent)
        m_undo.pop_back();
}

int32_t CDrawWnd::NumberUndoGroup(int32_t n)
{
    if (n < 1)
        return 1;
    const int32_t count = std::min(n, m_undoCurrent);
    for (int32_t i = 0; i < count; ++i)
        m_undo[size_t(m_undoCurrent - count + i)]->SetGroupIndex(i);
    return n + 1;
}

void CDrawWnd::Undo()
{
    if (m_undoCurrent == 0 || m_undo.empty()) {
        ShowStatusMessageId(IDS_NOTHING_TO_UNDO);
        return;
    }
    CWaitCursor wait;
    // Only the step undone last can be redone.
    while (int32_t(m_undo.size()) > m_undoCurrent)
        m_undo.pop_back();
    {
        // The records of the step regenerate the window once, after the last of them.
        CRegenerationHold hold(*this);
        for (;;) {
            --m_undoCurrent;
            CUndoRecord& record = *m_undo[size_t(m_undoCurrent)];
            record.Undo();
            --m_changeCounter;
            if (m_undoCurrent == 0 || record.GetGroupIndex() == 0)
                break;
        }
    }
    UpdateExtents();
}

void CDrawWnd::Redo()
{
    if (m_undo.empty()) {
        ShowStatusMessageId(IDS_NOTHING_TO_REDO);
        return;
    }
    if (m_undoCurrent == int32_t(m_undo.size())) {
        ShowStatusMessageId(IDS_LAST_NOT_UNDO);
        return;
    }
    {
        CRegenerationHold hold(*this);
        for (;;) {
            m_undo[size_t(m_undoCurrent)]->Redo();
            ++m_undoCurrent;
            ++m_changeCounter;
            if (m_undoCurrent == int32_t(m_undo.size()) ||
                m_undo[size_t(m_undoCurrent)]->GetGroupIndex() == 0)
                break;
        }
    }
    UpdateExtents();
}

void CDrawWnd::ClearUndo()
{
    const bool saved = !HasUnsavedChanges();
    while (!m_undo.empty())
        m_undo.pop_back();
    m_undo.shrink_to_fit();
    m_undoCurrent = 0;
    m_changeCounter = 0;
    // The drawing is as it was; only the way back is gone.
    m_emptyStateSerial = m_nextSerial++;
    if (saved)
        m_savedStateSerial = m_emptyStateSerial;
}

bool CDrawWnd::HasUnsavedChanges() const
{
    const uint64_t state =
        m_undoCurrent > 0 ? m_undo[size_t(m_undoCurrent - 1)]->GetSerial() : m_emptyStateSerial;
    return state != m_savedStateSerial;
}

void CDrawWnd::MarkSaved()
{
    m_savedChangeCounter = m_changeCounter;
    m_savedStateSerial =
        m_undoCurrent > 0 ? m_undo[size_t(m_undoCurrent - 1)]->GetSerial() : m_emptyStateSerial;
}

const CUndoRecord* CDrawWnd::GetUndoRecord(int32_t i) const
{
    return i >= 0 && i < int32_t(m_undo.size()) ? m_undo[size_t(i)].get() : nullptr;
}
