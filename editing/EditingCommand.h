#pragma once
// CEditingCommand: the road that the editing commands share. It takes the selection (the
// window's own, or selection mode), hides the objects a drag changes live, draws the rubber
// band inverted, commits a changed object in the fixed update order, brings a new object
// into the drawing, refuses a point that would put a coordinate beyond the model limit, and
// closes a step that moved objects. The undo step itself is a CUndoGroupBuilder.

#include "model/Command.h"
#include "model/LocalRegeneration.h"
#include "model/UndoRecords.h"

#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <utility>

class CUndoGroupBuilder;

class CEditingCommand : public CCommand {
public:
    enum : int {
        IDS_BASE_POINT = 20490,
        IDS_AXES_OVERLAP = 20340,
        IDS_BEYOND_LIMIT = 20341,
    };

    CEditingCommand(CDrawWnd* window, const std::string& name);

    // The shared band: a line from the base point to the second point and every selected
    // object's own band, inverted, so that drawing it twice erases it.
    void DrawRubberBand() override;

    // Every vertex of the objects is a finite number within the model limit.
    static bool WithinModelLimit(const std::vector<CDrawObject*>& objects);
    static bool WithinModelLimit(const POINT2D& point);

protected:
    // With takeOver and a selection in the window the command takes it and ObjectsSelected
    // runs at once; else the prompt and selection mode for the type codes (none: every kind).
    void TakeSelection(int promptId, bool takeOver, std::initializer_list<int32_t> typeCodes = {});
    // Deselects the selected objects with redraw, erases them and hides them (the repaint
    // passes over them; the rubber band shows them), keeping their joints' positions and
    // noting where they stood for the step's regeneration.
    void HideSelected();
    // Undoes the live change of a cancelled drag (the derived command's own) and shows the
    // objects again without moving their joints, joined there again as before the drag.
    void ShowAgainAfterCancel();
    // The same for the objects given (a drag of its own, not of the selection).
    void ShowAgainAfterCancel(const std::vector<CDrawObject*>& objects);
    // A cursor point that a live change may follow (a drag that took a point beyond the limit
    // could not be taken back exactly).
    bool MayFollowCursor() const { return WithinModelLimit(m_cursorPoint); }
    // The checks every commit of a drag passes: the axes among the dragged objects stay
    // sound, and no coordinate leaves the model limit. A refusal is shown on the prompt line.
    bool MayCommitDrag();
    // A new object joins the drawing: a new id, the object set, its joints, its geometry, one
    // creation record in the group. Returns the object, now owned by the window.
    CDrawObject* AddNewObject(std::unique_ptr<CDrawObject> object, CUndoGroupBuilder& group);
    // After a step that moved objects: the drawing regenerated (around where the hidden
    // objects stood and stand now, else whole), the extents updated, the free joints removed,
    // the views refreshed at idle, the command done. `reached` sees the joints the
    // regeneration may join again before it changes anything.
    void FinishMovingStep(const CLocalRegeneration::JointsReached& reached = {});
    // The same for a move or turn with its record (null: no step) pushed: the record gets
    // the places of the moved objects after the step. The trim marks the joins changed go
    // with the step's last record, as for every step (CDrawWnd::NoteTrimMarks).
    template <class RECORD>
    void FinishMovingStep(RECORD* record)
    {
        FinishMovingStep();
        if (record)
            record->SetPlaces(std::move(m_placesBefore), SaveDraggedPlaces());
    }
    // After a step that pushed its records since the history stood at undoBefore: a step that
    // left a door or window outside its wall is taken back whole and the user told (false).
    bool KeepOpeningsInWalls(int32_t undoBefore, const std::vector<int32_t>& touchedIds);
    // After a step given up with nothing changed: the drawing regenerated around the objects it
    // had picked (those left out are null), as a whole regeneration would leave them.
    void RegenerateAroundPicked(std::initializer_list<const CDrawObject*> picked);
    // A drag given up: the hidden objects back where they stood, bit for bit (turning or
    // moving them back by the drag's total may be off by a rounding far from the origin).
    void PutBackPlaces();
    // A drag that ends where it began (a drop on its base point, a turn back to its first
    // direction) is no step, and ends as a drag given up does: the objects back bit for bit
    // and joined again as they were. The live increments that came to nothing may still have
    // moved them by a rounding; committed there, an end would leave the joint it stood on.
    void EndDragWithoutStep();
    // Ends a drag of the selected objects: they are brought up to date at their places
    // together (UpdateInPlaceTogether), shown again, and their ids added to ids.
    void CommitDragged(CIdArray& ids);
    // The places a move or turn keeps for its undo: the selected objects' and those of the
    // objects that follow them (openings in their walls), which the step moves too.
    std::vector<OBJECT_PLACE> SaveDraggedPlaces();
    // The rubber band off the screen when it is on.
    void EraseBand();
    // The rubber band on the screen.
    void ShowBand();
    // Asks the main frame to refresh the other views at idle.
    static void RequestViewRefresh();
    // The own band after the shared line (every selected object's by default).
    virtual void DrawObjectBands();

    // Where the objects hidden for a drag stood, with their joints (empty: none hidden); a
    // step that changes objects in place notes them here too, before and after, and a step
    // that copies them its copies and the sources it takes away.
    CLocalRegeneration m_movedFrom;
    // Where the objects hidden for a drag stood, bit for bit, for the step's undo record.
    std::vector<OBJECT_PLACE> m_placesBefore;
};
