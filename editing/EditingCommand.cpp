/*
 * Supplies the steps that editing commands share for dragging objects and adding new ones.
 * HideSelected records the starting state in m_movedFrom and m_placesBefore, and the derived
 * command then changes the objects live. A drag ends through MayCommitDrag, CommitDragged and
 * FinishMovingStep, or goes back through PutBackPlaces and ShowAgainAfterCancel. The band is drawn
 * by inversion, with m_rubberBandHidden telling whether it is on the screen.
 */
#include "editing/EditingCommand.h"

#include "architecture/OpeningFit.h"
#include "editing/UndoGroupBuilder.h"
#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/OutputDevice.h"
#include "model/ProjectHost.h"
#include "model/RegenerationSteps.h"
#include "platform/StatusBar.h"

#include <cmath>
#include <unordered_set>

namespace {

// The raster operation that inverts the screen under the pen.
constexpr int kInvertScreen = 6;

// Written out, such a coordinate would make the project unreadable.
bool Fits(double v)
{
    // The limit itself still passes, on either side of zero; infinities and NaN do not.
    return std::isfinite(v) && std::fabs(v) <= kModelCoordinateLimit;
}

}  // namespace

CEditingCommand::CEditingCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
}

void CEditingCommand::TakeSelection(int promptId, bool takeOver, std::initializer_list<int32_t> typeCodes)
{
    // An empty window selection falls through to the prompt even when takeOver is set.
    if (takeOver && m_window->CountSelected() > 0) {
        ClearSelection();
        ObjectsSelected();
        return;
    }
    ShowStatusMessageId(promptId);
    BeginSelection(typeCodes);
}

void CEditingCommand::PutBackPlaces()
{
    CObjectPlaces places;
    places.Set(m_placesBefore, {});
    for (CDrawObject* object : GetSelectedObjects())
        places.Put(*object, true);
}

void CEditingCommand::EndDragWithoutStep()
{
    // The places go back first, since the regeneration that follows joins the objects where they
    // then stand.
    PutBackPlaces();
    ShowAgainAfterCancel();
    m_done = true;
}

void CEditingCommand::CommitDragged(CIdArray& ids)
{
    const std::vector<CDrawObject*>& objects = GetSelectedObjects();
    // The whole set is updated before the first object is drawn, so none is shown against a
    // neighbour not yet brought up to date.
    UpdateInPlaceTogether(objects);
    for (CDrawObject* object : objects) {
        object->SetFlags(OBJF_HIDDEN, false);
        object->Draw();
        ids.Add(object->GetId());
    }
}

std::vector<OBJECT_PLACE> CEditingCommand::SaveDraggedPlaces()
{
    std::vector<CDrawObject*> objects = GetSelectedObjects();
    std::unordered_set<const CDrawObject*> seen(objects.begin(), objects.end());
    // The bound n is fixed before the list grows, so only direct children of the selected objects
    // are added. A wall selected together with its door lists the door once, because seen already
    // holds it.
    for (size_t i = 0, n = objects.size(); i < n; ++i)
        for (int c = 0; c < objects[i]->GetChildCount(); ++c)
            if (CDrawObject* child = objects[i]->GetChild(c); child && seen.insert(child).second)
                objects.push_back(child);
    return SaveObjectPlaces(objects);
}

void CEditingCommand::HideSelected()
{
    m_movedFrom = CLocalRegeneration();
    // Saved before anything is hidden or moved, as these places serve both the undo record and a
    // cancelled drag.
    m_placesBefore = SaveDraggedPlaces();
    for (CDrawObject* object : GetSelectedObjects()) {
        m_movedFrom.Note(*object);
        object->Deselect(true);
        object->Erase();
        object->SetFlags(OBJF_HIDDEN, true);
        // A joint shared by two selected objects is saved twice, with the same position, because
        // nothing has moved yet.
        for (int i = 0; i < object->GetNodeCount(); ++i)
            if (CNode* node = m_window->FindNodeById(object->GetNodeId(i)))
                node->SavePosition();
    }
}

void CEditingCommand::ShowAgainAfterCancel()
{
    ShowAgainAfterCancel(GetSelectedObjects());
}

void CEditingCommand::ShowAgainAfterCancel(const std::vector<CDrawObject*>& objects)
{
    // Back in their places, the objects are built again with what stands at their joints, as
    // the step's own regeneration would: built alone, a member would keep its bare ends, not
    // mitred nor cut at the columns there, until the next regeneration.
    CLocalRegeneration around = m_movedFrom;
    m_movedFrom = CLocalRegeneration();
    for (CDrawObject* object : objects) {
        object->SetFlags(OBJF_HIDDEN, false);
        around.Note(*object);
    }
    // Every object is visible and noted by now, and drawing waits until the regeneration has
    // settled the geometry.
    around.RegenerateAround(*m_window);
    for (CDrawObject* object : objects)
        object->Draw();
    RequestViewRefresh();
}

bool CEditingCommand::WithinModelLimit(const std::vector<CDrawObject*>& objects)
{
    for (const CDrawObject* object : objects)
        for (int i = 0; i < object->GetVertexCount(); ++i)
            if (!Fits(object->X(i)) || !Fits(object->Y(i)))
                return false;
    return true;
}

bool CEditingCommand::WithinModelLimit(const POINT2D& point)
{
    return Fits(point.x) && Fits(point.y);
}

bool CEditingCommand::MayCommitDrag()
{
    const std::vector<CDrawObject*>& objects = GetSelectedObjects();
    // The cursor is checked as well as the vertices: a live change that refused the last point
    // leaves the objects within the limit although the cursor is beyond it.
    if (!MayFollowCursor() || !WithinModelLimit(objects)) {
        ShowStatusMessageId(IDS_BEYOND_LIMIT);
        return false;
    }
    // The dragged objects left the window's selection at the first point.
    if (!CheckAxesAfterEdit(*m_window, objects)) {
        ShowStatusMessageId(IDS_AXES_OVERLAP);
        return false;
    }
    return true;
}

CDrawObject* CEditingCommand::AddNewObject(std::unique_ptr<CDrawObject> object, CUndoGroupBuilder& group)
{
    // The new id comes before the object set sees the object, so it is not added under the id it
    // arrived with.
    object->AssignNewId();
    CDrawObject* added = object.release();
    m_window->GetObjects().Add(added);
    // Joints come before geometry, and the extents and the drawing follow last because they depend
    // on the finished shape.
    added->ConnectNew();
    added->Regenerate();
    added->FollowParents();
    added->FinishGeometry();
    added->UpdateExtents();
    added->Draw();
    group.PushCreated(added, false);
    return added;
}

void CEditingCommand::FinishMovingStep(const CLocalRegeneration::JointsReached& reached)
{
    // The joints the objects left and the joints they came to are joined again, as the
    // step's undo record does; with nothing noted, the whole window is regenerated.
    CLocalRegeneration around = m_movedFrom;
    // Read before the selected objects are noted, since afterwards the notes would no longer show
    // that no starting place was recorded.
    const bool whole = around.IsEmpty();
    for (const CDrawObject* object : GetSelectedObjects())
        around.Note(*object);
    // Emptied so that a later step does not regenerate around places from this one.
    m_movedFrom = CLocalRegeneration();
    if (whole)
        around.NoteEverything();
    around.RegenerateAround(*m_window, reached);
    m_window->UpdateExtents();
    m_window->RemoveFreeNodes();
    RequestViewRefresh();
    m_done = true;
}

bool CEditingCommand::KeepOpeningsInWalls(int32_t undoBefore, const std::vector<int32_t>& touchedIds)
{
    // The history has not advanced, so there is no step to take back: with undoBefore at 12, a
    // current position of 12 returns true at once and 13 goes on to the check.
    if (m_window->GetUndoCurrent() <= undoBefore)
        return true;
    return ::KeepOpeningsInWalls(*m_window, touchedIds);
}

void CEditingCommand::RegenerateAroundPicked(std::initializer_list<const CDrawObject*> picked)
{
    CLocalRegeneration around;
    for (const CDrawObject* object : picked)
        if (object)
            around.Note(*object);
    around.RegenerateAround(*m_window);
}

void CEditingCommand::RequestViewRefresh()
{
    ProjectHost().RequestIdleRefresh();
}

void CEditingCommand::EraseBand()
{
    // Drawing the band a second time removes it, so the points and objects must be as they were
    // when it was shown. Calling this again with the band already off draws nothing.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
}

void CEditingCommand::ShowBand()
{
    // This inverts unconditionally, so a band already on the screen must be erased first or it
    // would vanish while marked as shown.
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CEditingCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    // Without an output device, or while objects are still being picked, the base command does the
    // drawing.
    if (!device || m_selectionMode) {
        CCommand::DrawRubberBand();
        return;
    }
    const int previous = device->SetROP2(kInvertScreen);
    device->DrawSolidLine(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
    DrawObjectBands();
    // The former mode is restored, or later ordinary drawing on this device would invert as well.
    device->SetROP2(previous);
}

void CEditingCommand::DrawObjectBands()
{
    for (CDrawObject* object : GetSelectedObjects())
        object->DrawRubberBand();
}
