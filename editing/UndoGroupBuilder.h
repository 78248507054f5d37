#pragma once
// CUndoGroupBuilder: the undo step of an editing command that pushes several records. The
// redo tail goes before the first record; a caption opens and closes the step when the
// command has one; Finish numbers exactly the records pushed, so that one UNDO takes the
// whole step back. The redo tail and the opening caption go only with the first record, so
// that a step that changes nothing pushes nothing.

#include <cstdint>
#include <memory>

class CDrawWnd;
class CDrawObject;
class CUndoRecord;

class CUndoGroupBuilder {
public:
    // captionId 0: no captions.
    CUndoGroupBuilder(CDrawWnd& window, int32_t captionId);
    CUndoGroupBuilder(const CUndoGroupBuilder&) = delete;
    CUndoGroupBuilder& operator=(const CUndoGroupBuilder&) = delete;
    // Finishes the group when the command did not.
    ~CUndoGroupBuilder();

    // Opens the step now (redo tail, caption): for commands whose step stands even when it
    // changes nothing.
    void Open() { Begin(); }
    void Push(std::unique_ptr<CUndoRecord> record);
    // A creation record for an object that is in the drawing.
    void PushCreated(CDrawObject* object, bool redraw);
    // Closes the group; returns the number of records it holds (0: nothing was pushed).
    int32_t Finish();
    // Records pushed so far, captions included.
    int32_t Count() const { return m_count; }
    // Records pushed besides the captions.
    int32_t ChangeCount() const { return m_changes; }

private:
    void Begin();

    CDrawWnd& m_window;
    int32_t m_captionId;
    int32_t m_count = 0;
    int32_t m_changes = 0;
    bool m_finished = false;
};
