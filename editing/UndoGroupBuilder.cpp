/*
 * Counts the records as they go to the window and numbers them as one group at the end. The window
 * is held by reference and must outlive the builder.
 */
#include "editing/UndoGroupBuilder.h"

#include "model/DrawWnd.h"
#include "model/UndoRecords.h"

CUndoGroupBuilder::CUndoGroupBuilder(CDrawWnd& window, int32_t captionId)
    : m_window(window), m_captionId(captionId)
{
}

CUndoGroupBuilder::~CUndoGroupBuilder()
{
    Finish();
}

void CUndoGroupBuilder::Begin()
{
    if (m_count != 0)
        return;
    m_window.DiscardRedo();
    if (m_captionId != 0) {
        m_window.PushUndo(std::make_unique<CCaptionUndoRecord>(m_captionId));
        ++m_count;
    }
}

void CUndoGroupBuilder::Push(std::unique_ptr<CUndoRecord> record)
{
    // Null records, and those arriving after Finish, are dropped.
    if (!record || m_finished)
        return;
    Begin();
    m_window.PushUndo(std::move(record));
    ++m_count;
    ++m_changes;
}

void CUndoGroupBuilder::PushCreated(CDrawObject* object, bool redraw)
{
    Push(std::make_unique<CCreateUndoRecord>(object, redraw));
}

int32_t CUndoGroupBuilder::Finish()
{
    // The destructor calls this again, so a finished group only returns its count.
    if (m_finished)
        return m_count;
    m_finished = true;
    if (m_count == 0)
        return 0;
    if (m_captionId != 0) {
        m_window.PushUndo(std::make_unique<CCaptionUndoRecord>(m_captionId));
        ++m_count;
    }
    // Two changes between captions are numbered as 4.
    if (m_count > 1)
        m_window.NumberUndoGroup(m_count);
    return m_count;
}
