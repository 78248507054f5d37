/*
 * Edits a footing with the shared FOOTING_DEFAULTS record as the exchange area between the object
 * and the sheet. Whatever the edit may disturb is captured before the sheet opens: the record and
 * counter, a clone for undo, and the surroundings for regeneration. Undo records and regeneration
 * follow only after OK and with a window.
 */
#include "structure/SingleFootingEdit.h"

#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/SavedRecord.h"
#include "model/Settings.h"
#include "model/UndoRecords.h"
#include "structure/SbsmnCommand.h"
#include "structure/SingleFooting.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The defaults record and the footing counter as they were before the sheet ran.
class CKeptFootingDefaults {
public:
    explicit CKeptFootingDefaults(CDrawWnd* window) : m_window(window), m_record(FOOTING_DEFAULTS)
    {
        // Without a window the counter stays 0, and PutBack skips it by the same test.
        if (m_window)
            m_counter = m_window->GetNamingCounter(COUNTER_SINGLE_FOUNDATION);
    }
    void PutBack() const
    {
        m_record.PutBack();
        if (m_window)
            m_window->SetNamingCounter(COUNTER_SINGLE_FOUNDATION, m_counter);
    }

private:
    CDrawWnd* m_window;
    CSavedRecord m_record;
    int32_t m_counter = 0;
};

// Restores the object-edit switch however the edit ends.
class CObjectEditingScope {
public:
    CObjectEditingScope() : m_was(IsObjectEditing()) { SetObjectEditing(true); }
    ~CObjectEditingScope() { SetObjectEditing(m_was); }
    CObjectEditingScope(const CObjectEditingScope&) = delete;
    CObjectEditingScope& operator=(const CObjectEditingScope&) = delete;

private:
    bool m_was;
};

} // namespace

bool EditSingleFooting(CSingleFooting& footing, bool restoreDefaults)
{
    CDrawWnd* window = footing.GetWindow();
    const CKeptFootingDefaults kept(window);
    // Cloned before anything changes, because this copy becomes the state that undo holds.
    std::unique_ptr<CDrawObject> before = footing.Clone();
    CLocalRegeneration around;
    around.Note(footing);

    bool accepted = false;
    {
        CObjectEditingScope editing;
        footing.StoreDefaults();
        std::string name = footing.GetName();
        const SEGMENT2D& box = footing.GetColumnBoxSegment();
        FOOTING_SHEET_REQUEST request;
        request.window = window;
        request.name = &name;
        request.placement = footing.GetPlacement();
        request.position = footing.GetPosition();
        request.boxWidth = box.end.x - box.start.x;
        request.boxDepth = box.end.y - box.start.y;
        accepted = RunFootingSettingsSheet(request);
        if (accepted) {
            // The order matters: the geometry is rebuilt from the loaded fields, and the extents
            // are taken from the rebuilt geometry.
            footing.LoadDefaults();
            footing.SetName(name);
            footing.FinishGeometry();
            footing.UpdateExtents();
        }
    }
    // Needed after a cancel too, since StoreDefaults has already written this footing over the
    // record.
    if (restoreDefaults)
        kept.PutBack();
    if (!accepted || !window)
        return accepted;

    std::vector<std::unique_ptr<CDrawObject>> copies;
    copies.push_back(std::move(before));
    window->DiscardRedo();
    window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_OBJECT_EDIT));
    window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_OBJECT_EDIT));
    // The 3 counts the records just pushed: caption, edit, caption.
    window->NumberUndoGroup(3);
    // Noted again after the edit, so that the old and the new surroundings both count.
    around.Note(footing);
    around.RegenerateAround(*window);
    return true;
}
