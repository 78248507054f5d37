// CCommand: fields, the base operations, clicks, keys, the right button and the selection.
// Snap tracking, picking and the intersection snap are in CommandSnap.cpp; the status text
// and the context menu in CommandMenu.cpp.

#include "model/Command.h"

#include "geometry/PlaneGeometry.h"
#include "geometry/Prefetch.h"
#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "model/MainFrameServices.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdarg>
#include <cmath>

namespace {

// The drawing mode that inverts the screen under the pen.
constexpr int kR2Not = 6;

// How many objects a window selection queues before toggling them (see WindowSelect).
constexpr size_t kToggleQueue = 16;

// Stores the rectangle, normalised, as the plot window of the settings.
void StorePlotWindow(const POINT2D& a, const POINT2D& b)
{
    // This is the tolerant "less than" written out, with the first point as reference. The four
    // doubles are minimum x, minimum y, maximum x and maximum y: for a = (5, 1) and b = (2, 4) xUp
    // is false and yUp true, which stores 2, 1, 5, 4.
    const bool xUp = b.x > a.x + (std::fabs(a.x) + 1.0) * 1e-7;
    const bool yUp = b.y > a.y + (std::fabs(a.y) + 1.0) * 1e-7;
    CRawRecord view = TheSettings().Record(VIEW_SETTINGS);
    view.SetDouble(ViewField::PlotWindow + 0, xUp ? a.x : b.x);
    view.SetDouble(ViewField::PlotWindow + 8, yUp ? a.y : b.y);
    view.SetDouble(ViewField::PlotWindow + 16, xUp ? b.x : a.x);
    view.SetDouble(ViewField::PlotWindow + 24, yUp ? b.y : a.y);
}

} // namespace

// The name is cut to kMaxNameChars bytes. GetOptionWord splits this stored name by default, so
// words beyond the cut are not found there.
CCommand::CCommand(CDrawWnd* window, const std::string& name)
    : m_name(name.substr(0, std::min(name.size(), kMaxNameChars))), m_window(window)
{
}

CCommand::~CCommand() = default;

// ---------------------------------------------------------------------------------------------
// Base operations

void CCommand::SetCursor()
{
    m_window->SetCursorId(m_cursorId);
}

void CCommand::NextPoint()
{
    // A band is on the screen only while it is not hidden and a point has been given. Drawing it
    // once more erases it, so this comes before the count is cleared.
    if (!m_rubberBandHidden && m_pointCount != 0)
        DrawRubberBand();
    m_pointCount = 0;
    if (m_window->IsPlotWindowPick())
        StorePlotWindow(m_basePoint, m_cursorPoint);
}

void CCommand::OnKey(uint32_t ch)
{
    switch (ch) {
    case 3:
    case 27:
        // Cancel sets m_done for every command, so the flag is corrected after the call and not
        // before it.
        Cancel();
        // The idle command never ends.
        m_done = !IsIdle();
        return;
    case 13: {
        if (!IsIdle())
            return;
        const int32_t last = m_window->GetLastRepeatableCommand();
        // Enter repeats the last repeatable command, but only from the idle command. Nothing is
        // posted when that command is this one or while a transparent command is active.
        if (last != m_commandId && !m_window->GetTransparentCommand())
            m_window->PostCommand(last);
        return;
    }
    default:
        break;
    }
    // std::toupper is defined only for values that fit an unsigned char (and EOF), so larger codes
    // leave here first.
    if (ch > 0xFF)
        return;
    // The coordinate bar's focus keys.
    const int upper = std::toupper(int(ch & 0xFF));
    COORDINATE_INPUT& input = m_window->GetCoordinateInput();
    int box = -1;
    switch (upper) {
    case 'X': box = COORDINATE_INPUT::X; break;
    case 'Y': box = COORDINATE_INPUT::Y; break;
    case 'L': box = COORDINATE_INPUT::LENGTH; break;
    case 'A': box = COORDINATE_INPUT::ANGLE; break;
    case 'G':
        // Y takes the new state of X instead of being flipped itself, so the two agree afterwards
        // even if they differed before.
        input.localX = input.localX ? 0 : 1;
        input.localY = input.localX;
        MainFrameServices().RefreshCoordinateBoxes();
        return;
    default:
        return;
    }
    const bool locked = input.locks[size_t(box)] != 0;
    if (input.angleLockState >= 2 && !locked)
        return;
    // X and Y are emptied even when locked, while a locked length or angle keeps its value. The
    // focus moves to the box in either case.
    if (box == COORDINATE_INPUT::X || box == COORDINATE_INPUT::Y || !locked)
        MainFrameServices().ClearCoordinateBox(box);
    MainFrameServices().FocusCoordinateBox(box);
}

void CCommand::Cancel()
{
    // The band is erased while m_pointCount and m_windowSelectionState still tell that there is
    // one; the lines below clear both.
    if (!m_rubberBandHidden && (m_pointCount != 0 || m_windowSelectionState != 0))
        DrawRubberBand();
    m_pointCount = 0;
    m_windowSelectionState = 0;
    m_done = true;
}

void CCommand::Resume()
{
    SetCursor();
    ShowControlBar();
}

void CCommand::DrawRubberBand()
{
    DrawSelectionRect();
}

// Shows the rectangle between m_basePoint and m_secondPoint, and erases it when called again with
// the same points. Callers therefore have to erase before they change either point, and
// m_rubberBandHidden tells them whether there is anything to erase. A crossing selection gets a
// focus rectangle in client pixels, the others a solid outline in world coordinates.
void CCommand::DrawSelectionRect()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    if (m_window->IsCrossingSelection() && m_selectionMode) {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        m_window->WorldToClient(m_basePoint.x, m_basePoint.y, &x1, &y1);
        m_window->WorldToClient(m_secondPoint.x, m_secondPoint.y, &x2, &y2);
        const int32_t ix1 = int32_t(x1), iy1 = int32_t(y1), ix2 = int32_t(x2), iy2 = int32_t(y2);
        // The user may drag in any direction, so the corners are sorted: client points (300, 80)
        // and (120, 200) give left 120, top 80, right 300, bottom 200.
        DEVICE_RECT rect;
        rect.left = std::min(ix1, ix2);
        rect.right = std::max(ix1, ix2);
        rect.top = std::min(iy1, iy2);
        rect.bottom = std::max(iy1, iy2);
        device->DrawFocusRect(&rect);
        return;
    }
    // Inverting the screen under the pen: drawing the same figure again erases it.
    const int previous = device->SetROP2(kR2Not);
    const POINT2D& a = m_basePoint;
    const POINT2D& b = m_secondPoint;
    device->DrawSolidLine(a.x, a.y, b.x, a.y);
    device->DrawSolidLine(b.x, a.y, b.x, b.y);
    device->DrawSolidLine(b.x, b.y, a.x, b.y);
    device->DrawSolidLine(a.x, b.y, a.x, a.y);
    // Without the old mode back, whatever is drawn next on this device would also invert the
    // screen.
    device->SetROP2(previous);
}

// Draws the figure that the current state calls for. Because the drawing inverts, it fits only
// when the figure is not on the screen at that moment; otherwise it would erase it.
void CCommand::Redraw()
{
    if (!m_selectionMode) {
        if (!m_rubberBandHidden && (m_pointCount != 0 || m_bandBeforeFirstPoint))
            DrawRubberBand();
    } else if (!m_rubberBandHidden && m_windowSelectionState != 0) {
        DrawSelectionRect();
    }
}

void CCommand::ShowControlBar()
{
    if (m_contextToolbarId != 0 && MainFrameServices().HasControlBar(m_contextToolbarId))
        MainFrameServices().ShowControlBar(m_contextToolbarId, true);
}

void CCommand::OnBarCommand(int32_t commandId, int32_t /*code*/)
{
    if (commandId == ID_PRIMITIVE_SETTINGS)
        MainFrameServices().RunPrimitiveSettings(*m_window);
}

// ---------------------------------------------------------------------------------------------
// What the window calls

void CCommand::OnMouseMove(double x, double y)
{
    m_cursorPoint = {x, y};
    if (!m_selectionMode) {
        if (m_pointCount != 0 || m_bandBeforeFirstPoint)
            Update();
        m_window->SetSnappedNode(nullptr);
        return;
    }
    if (m_windowSelectionState == 1) {
        // After the first corner m_rubberBandHidden is still true, so the first move has nothing
        // to erase and only draws. Each later move erases the old rectangle before m_secondPoint
        // changes.
        if (!m_rubberBandHidden)
            DrawSelectionRect();
        m_secondPoint = m_cursorPoint;
        DrawSelectionRect();
        m_rubberBandHidden = false;
    }
}

// Takes a click through its stages: pick an object, snap the point, then hand it to FirstPoint or
// to Update and NextPoint. The caller gets the snapped position back in *point. In selection mode
// the click goes to WindowSelect instead and *point stays as it was.
void CCommand::OnPointGiven(POINT2D* point)
{
    m_cursorPoint = *point;
    if (m_selectionMode) {
        WindowSelect();
        return;
    }
    const bool snaps = m_objectSnapsAllowed && !m_onTrackedObjectPoint;
    const bool snapsOnObject = snaps && (m_window->IsSnapOn(CDrawWnd::SNAP_MIDPOINT) ||
                                         m_window->IsSnapOn(CDrawWnd::SNAP_NEAREST) ||
                                         m_window->IsSnapOn(CDrawWnd::SNAP_ENDPOINT));
    // SnapAtClick needs m_pickedObject for the midpoint, nearest and endpoint snaps, so the pick
    // comes first. The intersection snap makes its own hit test and is not in this condition.
    // Without a pick the pointer is cleared, so that no object of an earlier click is used.
    if (PicksAtClick() || snapsOnObject)
        PickObject();
    else
        m_pickedObject = nullptr;
    if (snaps)
        SnapAtClick();
    if (m_pointCount == 0) {
        FirstPoint();
    } else {
        Update();
        NextPoint();
    }
    m_window->ResetCoordinateLocks();
    // The snapped node is dropped only now, so that RememberSnap and the point handlers above can
    // still ask the window for it.
    m_window->SetSnappedNode(nullptr);
    *point = m_cursorPoint;
}

// m_snappedObjects and m_snapJoints run in parallel: equal indexes belong together, and the joint
// may be null. An object snapped to again keeps the joint of its first snap.
void CCommand::RememberSnap(CDrawObject* object)
{
    if (std::find(m_snappedObjects.begin(), m_snappedObjects.end(), object) != m_snappedObjects.end())
        return;
    m_snappedObjects.push_back(object);
    m_snapJoints.push_back(m_window->GetSnappedNode());
}

// Applies at most one snap, in the order midpoint, intersection, nearest, endpoint, to
// m_cursorPoint. When a snap fails, the point stays where it was clicked and the command goes on
// with it.
void CCommand::SnapAtClick()
{
    CDrawWnd& window = *m_window;
    // Midpoint and nearest: the object remembers the joint found or made there.
    auto snapWithJoint = [&](bool (CDrawObject::*snap)(POINT2D*, bool), int failure,
                             bool remember) {
        POINT2D p = m_cursorPoint;
        if (!m_pickedObject || !(m_pickedObject->*snap)(&p, true)) {
            ShowStatusMessageId(failure);
            return;
        }
        if (remember)
            RememberSnap(m_pickedObject);
        const CNode* joint = window.GetSnappedNode();
        // The joint's own coordinates win over the computed point, so the new point meets the
        // joint exactly.
        m_cursorPoint = joint ? POINT2D{joint->GetX(), joint->GetY()} : p;
        window.MoveCursorTo(m_cursorPoint.x, m_cursorPoint.y);
    };
    if (window.IsSnapOn(CDrawWnd::SNAP_MIDPOINT)) {
        snapWithJoint(&CDrawObject::SnapMidpoint, IDS_NO_MIDPOINT, true);
    } else if (window.IsSnapOn(CDrawWnd::SNAP_INTERSECTION)) {
        // The crossing may lie a little farther off than a plain pick reaches.
        const double tolerance = window.GetPickTolerance();
        // The wider reach holds for this one hit test: a tolerance of 2 becomes 10 and is put back
        // before the crossing is looked for. If no object is hit, the point stays and no message
        // appears.
        window.SetPickTolerance(tolerance * 5.0);
        CDrawObject* object = window.HitTest(&m_cursorPoint);
        window.SetPickTolerance(tolerance);
        if (object && !SnapToIntersection(object, &m_cursorPoint))
            ShowStatusMessageId(IDS_NO_INTERSECTION);
    } else if (window.IsSnapOn(CDrawWnd::SNAP_NEAREST)) {
        snapWithJoint(&CDrawObject::SnapNearest, IDS_NO_NEAREST, true);
    } else if (window.IsSnapOn(CDrawWnd::SNAP_ENDPOINT)) {
        snapWithJoint(&CDrawObject::SnapEndpoint, IDS_NO_ENDPOINT, false);
    }
}

// Outside the idle command, a right click in selection mode ends the selection and reports it
// through ObjectsSelected. The idle command only drops a rectangle in progress, and not even that
// on a context click. What does not end a selection goes on to OnRightButton.
bool CCommand::OnRightClick(bool contextFlag)
{
    if (!(contextFlag && IsIdle()) && m_selectionMode) {
        if (!m_rubberBandHidden && m_windowSelectionState != 0)
            DrawSelectionRect();
        m_windowSelectionState = 0;
        if (!IsIdle()) {
            m_selectionMode = false;
            m_cursorId = m_savedCursorId;
            SetCursor();
            // ClearSelection fills the list again through ToggleSelect, which still has to apply
            // the accepted types. That is why the type count is reset after it and the list is
            // handed over last.
            ClearSelection();
            m_acceptedTypeCount = 0;
            ObjectsSelected();
            return true;
        }
    }
    if (!contextFlag)
        m_window->ResetCoordinateLocks();
    return OnRightButton();
}

void CCommand::HideControlBar()
{
    CDrawWnd& window = *m_window;
    // Cancel may have to erase a rubber band, so it runs between BeginDeviceDraw and
    // EndDeviceDraw.
    window.BeginDeviceDraw();
    if (!m_done && !m_selectionMode)
        Cancel();
    window.ResetCoordinateLocks();
    window.UpdateExtents();
    window.SetLastMousePosition(0, 0);
    window.SetCursorId(CURSOR_DEFAULT);
    window.EndDeviceDraw();
    m_selectionMode = false;
    if (m_contextToolbarId != 0 && MainFrameServices().HasControlBar(m_contextToolbarId))
        MainFrameServices().ShowControlBar(m_contextToolbarId, false);
}

void CCommand::RedrawSelectionRect()
{
    if (m_selectionMode && !m_rubberBandHidden && m_windowSelectionState != 0)
        DrawSelectionRect();
}

// Gives up only the rectangle in progress. Selection mode and the objects already selected stay,
// and the next click starts again as a first click.
void CCommand::AbandonWindowSelection()
{
    if (!m_selectionMode)
        return;
    if (!m_rubberBandHidden && m_windowSelectionState != 0)
        DrawSelectionRect();
    m_windowSelectionState = 0;
}

void CCommand::ShowActiveLayer()
{
    const std::string name =
        m_window->GetLayerTable().GetDefaultLayerName(m_window->IsSketchMode(), m_objectKind);
    MainFrameServices().SelectActiveLayerName(name);
}

void CCommand::SetActiveLayer(const std::string& name)
{
    if (!name.empty())
        m_window->GetLayerTable().SetDefaultLayerByName(m_window->IsSketchMode(), m_objectKind, name);
}

// A kind of 0 accepts every object. The comparison uses the effective type, unlike the filter in
// ToggleSelect, which looks at GetType.
bool CCommand::AcceptsObjectKind(const CDrawObject& object) const
{
    return m_objectKind == 0 || GetEffectiveType(object) == m_objectKind;
}

// ---------------------------------------------------------------------------------------------
// Selection

void CCommand::BeginSelection(std::initializer_list<int32_t> typeCodes)
{
    BeginSelection(typeCodes.begin(), int(typeCodes.size()));
}

// Starts selection mode with a copy of the type codes, so the caller's array need not outlive the
// call; a count of 0 accepts all types. The codes have to be stored before ClearSelection, which
// passes the objects already selected through this filter.
void CCommand::BeginSelection(const int32_t* typeCodes, int count)
{
    // More codes than the list holds are dropped; no command asks for that many.
    m_acceptedTypeCount = std::clamp(count, 0, int(kMaxAcceptedTypes));
    for (int i = 0; i < m_acceptedTypeCount; ++i)
        m_acceptedTypes[size_t(i)] = typeCodes[i];
    m_selectionMode = true;
    m_windowSelectionState = 0;
    ClearSelection();
    m_savedCursorId = m_cursorId;
    m_cursorId = CURSOR_SELECTION;
    SetCursor();
}

// Empties the command's list and then fills it anew from what the window has selected. Each object
// is deselected and offered to ToggleSelect, so one on a locked layer or of an unaccepted type
// drops out, and the others end up selected and listed.
void CCommand::ClearSelection()
{
    m_selected.clear();
    m_selectedMembers.Clear();
    m_selectedStale = false;
    m_window->RebuildSelection();
    // The ids are copied: ToggleSelect may rebuild nothing, but Deselect changes the counts.
    const std::vector<int32_t> ids = m_window->GetSelectedObjectIds();
    for (int32_t id : ids) {
        CDrawObject* object = m_window->FindObjectById(id);
        if (!object)
            continue;
        object->Deselect(false);
        ToggleSelect(object, false);
    }
}

bool CCommand::IsKeyHeld(int key) const
{
    return MainFrameServices().IsKeyDown(key);
}

// m_selectedMembers says who is selected; m_selected only keeps the order and may hold outdated or
// double entries while m_selectedStale is set. Read the list through GetSelectedObjects, which
// cleans it first.
void CCommand::TakeIntoList(CDrawObject* object)
{
    // An object taken again moves to the end: its earlier entry goes when the list is cleaned.
    if (!m_selectedMembers.Insert(object))
        m_selectedStale = true;
    m_selected.push_back(object);
}

// The entry in m_selected stays behind until the next cleaning, which spares a search through the
// list for every object dropped.
void CCommand::DropFromList(CDrawObject* object)
{
    if (m_selectedMembers.Erase(object))
        m_selectedStale = true;
}

const std::vector<CDrawObject*>& CCommand::GetSelectedObjects() const
{
    if (m_selectedStale) {
        // Of each member the last entry stays, in list order.
        CPointerSet kept;
        kept.Reserve(m_selectedMembers.Size());
        // Walking backwards meets the last entry of each object first. Taking A and B, dropping A
        // and taking it again leaves A, B, A: the last A and the B are kept, the first A goes, and
        // the result is B, A. The kept entries gather at the back of the vector, so the part to
        // erase is the front.
        auto from = std::remove_if(m_selected.rbegin(), m_selected.rend(), [&](CDrawObject* object) {
            return !m_selectedMembers.Contains(object) || !kept.Insert(object);
        });
        m_selected.erase(m_selected.begin(), from.base());
        m_selectedStale = false;
    }
    return m_selected;
}

// Returns whether the object was accepted, not whether it is now selected. False (no object, a
// layer that is not editable, an unaccepted type) lets WindowSelect start a rectangle. With Ctrl
// held a selected object stays selected, and a newly selected one does not bring its chain along.
bool CCommand::ToggleSelect(CDrawObject* object, bool withChains)
{
    if (!object || !object->IsLayerEditable())
        return false;
    if (m_acceptedTypeCount != 0) {
        const auto end = m_acceptedTypes.begin() + m_acceptedTypeCount;
        if (std::find(m_acceptedTypes.begin(), end, object->GetType()) == end)
            return false;
    }
    const bool ctrl = IsKeyHeld(CMainFrameServices::KEY_CONTROL);
    if (object->IsSelected()) {
        if (ctrl)
            return true;
        object->Deselect(true);
        DropFromList(object);
        if (withChains)
            SelectChains(object, false);
        return true;
    }
    object->Select();
    TakeIntoList(object);
    if (withChains && !ctrl)
        SelectChains(object, true);
    return true;
}

void CCommand::SelectChains(CDrawObject* object, bool select)
{
    if (object->GetType() == OBJ_STRIP_FOUNDATION)
        SelectFootingChain(object, select);
    else if (object->GetType() == OBJ_BEAM)
        FollowChain(object, select, &GetContinuationAtVertex);
}

void CCommand::SelectFootingChain(CDrawObject* object, bool select)
{
    if (object)
        FollowChain(object, select, &GetFootingContinuationAtVertex);
}

// Walks from the object's end 0 and then from its end 1, selecting or deselecting each member that
// next returns. The object itself is left to the caller.
void CCommand::FollowChain(CDrawObject* object, bool select,
                           CDrawObject* (*next)(int end, const CDrawObject& member))
{
    for (int end = 0; end < 2; ++end) {
        // A closed ring of members would lead back to the start: the walk stops there.
        CDrawObject* member = next(end, *object);
        size_t steps = 0;
        // Comparing with the start does not catch a ring that the start is not part of, so the
        // step count ends such a walk after one step more than there are objects. Members met
        // twice do no harm to the list, since cleaning keeps one entry of each.
        while (member && member != object && steps++ <= size_t(m_window->GetObjects().GetCount())) {
            if (select) {
                member->Select();
                TakeIntoList(member);
            } else {
                member->Deselect(true);
                DropFromList(member);
            }
            member = next(end, *member);
        }
    }
}

// Handles both clicks of a window selection. The first toggles the object under it, or becomes a
// corner if none is accepted; the second closes the rectangle and toggles what it catches. For a
// plot window no object is tested: the rectangle goes to the settings and the plot command is
// posted.
void CCommand::WindowSelect()
{
    CDrawWnd& window = *m_window;
    if (m_windowSelectionState == 0) {
        m_basePoint = m_cursorPoint;
        if (window.IsPlotWindowPick() || !ToggleSelect(window.HitTest(&m_cursorPoint), true)) {
            m_windowSelectionState = 1;
            m_rubberBandHidden = true;
        }
        return;
    }
    // The erase needs the old m_secondPoint, so it comes before the new corner is stored and the
    // corners are sorted.
    if (!m_rubberBandHidden)
        DrawSelectionRect();
    m_rubberBandHidden = true;
    m_secondPoint = m_cursorPoint;
    // Afterwards m_basePoint is the minimum corner and m_secondPoint the maximum one, as the
    // filter and the inside test below require: (8, 2) and (3, 6) become (3, 2) and (8, 6).
    if (m_secondPoint.x < m_basePoint.x)
        std::swap(m_secondPoint.x, m_basePoint.x);
    if (m_secondPoint.y < m_basePoint.y)
        std::swap(m_secondPoint.y, m_basePoint.y);
    if (window.IsPlotWindowPick()) {
        StorePlotWindow(m_basePoint, m_secondPoint);
        m_windowSelectionState = 0;
        window.PostCommand(ID_PLOT);
        return;
    }
    const SEGMENT2D sides[4] = {{m_basePoint, {m_secondPoint.x, m_basePoint.y}},
                                {{m_secondPoint.x, m_basePoint.y}, m_secondPoint},
                                {m_secondPoint, {m_basePoint.x, m_secondPoint.y}},
                                {{m_basePoint.x, m_secondPoint.y}, m_basePoint}};
    const bool crossing = window.IsCrossingSelection();
    // Without crossing only boxes inside the rectangle count, so the set's kept boxes rule
    // out those that do not reach it (a kept box also holds the vertices, so it may stick out
    // of the rectangle where the box does not); a crossing test draws every object (its box
    // may not cover its drawing).
    CBoxFilter filter;
    if (!crossing)
        filter.AtMost(CBoxFilter::XMIN, m_secondPoint.x)
            .AtMost(CBoxFilter::YMIN, m_secondPoint.y)
            .AtLeast(CBoxFilter::XMAX, m_basePoint.x)
            .AtLeast(CBoxFilter::YMAX, m_basePoint.y);
    // Without crossing the objects to toggle wait in a short queue: each one's member slot
    // and the object's later lines are asked for when it is queued and read a queue's
    // length later, so that a selection of a quarter of a million objects does not wait for
    // each random probe of the member table in turn. Toggling changes no box and no set, so
    // the walk goes on as before, and the toggles keep the walk's order. A crossing test
    // draws through the window, so there each object is toggled before the next is tested.
    std::array<CDrawObject*, kToggleQueue> queue{};
    size_t queued = 0;
    auto take = [&](CDrawObject* object) {
        if (crossing) {
            ToggleSelect(object, false);
            return;
        }
        m_selectedMembers.Prefetch(object);
        FetchBytes<128, 320>(object);
        CDrawObject*& slot = queue[queued++ % kToggleQueue];
        // The queue is a ring. The 17th object comes to slot 0, where the first one has waited for
        // 16 turns; that one is toggled and its slot is reused.
        if (queued > kToggleQueue)
            ToggleSelect(slot, false);
        slot = object;
    };
    for (CDrawObject* object : window.GetObjects().Passing(filter)) {
        const BOX2D& box = object->GetBox();
        // The comparison is strict, so a box that touches the border is not inside. The filter
        // only narrows the walk; this test decides.
        const bool inside = box.xmin > m_basePoint.x && box.ymin > m_basePoint.y &&
                            box.xmax < m_secondPoint.x && box.ymax < m_secondPoint.y;
        if (inside || (crossing && object->HitsRegion(sides)))
            take(object);
    }
    // Toggles what still waits, oldest first. After 20 objects the first 4 are done, so i runs
    // from 4 to 19 over slots 4 to 15 and then 0 to 3; after 5 objects it runs from 0 to 4.
    for (size_t i = queued > kToggleQueue ? queued - kToggleQueue : 0; i < queued; ++i)
        ToggleSelect(queue[i % kToggleQueue], false);
    m_windowSelectionState = 0;
}

void CCommand::ClearSnapList()
{
    m_snappedObjects.clear();
    m_snapJoints.clear();
}

// Counts words from 0, separated by single blanks: in "A B C" word 1 is "B" and word 3 is empty.
// Two blanks in a row enclose an empty word that counts too. A null text means the command's name.
std::string CCommand::GetOptionWord(int n, const char* text) const
{
    const std::string source = text ? std::string(text) : m_name;
    if (n < 0)
        return {};
    size_t start = 0;
    for (int word = 0; word < n; ++word) {
        const size_t blank = source.find(' ', start);
        if (blank == std::string::npos)
            return {};
        start = blank + 1;
    }
    const size_t blank = source.find(' ', start);
    return source.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
}

// Returns the distance to the nearest segment end and stores that end in *out. An empty list gives
// 1.7e200 and leaves *out untouched, so check the result before using the point. Of equally near
// ends the first in list order wins.
double NearestSegmentEnd(const POINT2D& point, POINT2D* out, const OUTLINE_LIST& list)
{
    double best = 1.7e200;
    for (const OUTLINE_SEGMENT& piece : list) {
        for (const POINT2D* end : {&piece.segment.start, &piece.segment.end}) {
            const double d = Distance2D(point, *end);
            if (d < best) {
                best = d;
                *out = *end;
            }
        }
    }
    return best;
}
