/*
 * Drives the placing of a dimension from the first prompt to the finished object, as a small state
 * machine on m_pointCount. Start picks the variant and creates the dimension, or for the outside
 * one leaves that to ObjectsSelected. At 0, clicks start an inside line or add points to a free
 * dimension; at 1 and 3 vertex 0 is fixed and the band follows the cursor; at 2 the next click
 * fixes vertex 0. Finish measures and either hands the object to the drawing with an undo step or
 * drops it.
 */
#include "drafting/DimensionCommand.h"

#include "drafting/Dimension.h"
#include "geometry/Intersections.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

DimensionSettingsDialog g_settingsDialog = nullptr;

// Registration runs while this constant is initialised, which ties the four command ids to their
// names before any command object exists.
const bool registered = RegisterCommandClass<CDimensionCommand>(
    "CDimensionCommand", {{CDimensionCommand::ID_DIMENSION_INSIDE, "DIMENSION INSIDE"},
                          {CDimensionCommand::ID_DIMENSION_OUTSIDE, "DIMENSION OUTSIDE"},
                          {CDimensionCommand::ID_DIMENSION_FREE, "DIMENSION FREE"},
                          {CDimensionCommand::ID_DIMENSION_SETTINGS, "DIMENSION SETTINGS"}});

bool IsWallKind(const CDrawObject& object)
{
    return object.GetType() == OBJ_WALL || object.GetType() == OBJ_ARCH_SLAB_EDGE;
}

constexpr uint32_t kCtrlC = 3;
constexpr uint32_t kEscape = 27;

} // namespace

DimensionSettingsDialog SetDimensionSettingsDialog(DimensionSettingsDialog dialog)
{
    return std::exchange(g_settingsDialog, dialog);
}

// False when no dialog is installed, as well as when the dialog itself returns false.
bool RunDimensionSettingsDialog(CDrawWnd* window)
{
    return g_settingsDialog && g_settingsDialog(window);
}

CDimensionCommand::CDimensionCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_DIMENSION;
    m_contextToolbarId = TOOLBAR_DIMENSION;
    m_objectSnapsAllowed = true;
    m_coordinateLocksApply = true;
    m_localUndoAvailable = true;
}

CDimensionCommand::~CDimensionCommand() = default;

// Off while the points of a free dimension are clicked, so that ortho and the coordinate locks do
// not apply to them; on again for the dimension line.
void CDimensionCommand::SetDrawingAids(bool on)
{
    m_orthoApplies = on;
    m_coordinateLocksApply = on;
}

void CDimensionCommand::Start()
{
    std::string option = GetOptionWord(1);
    m_dimension.reset();
    m_pointCount = 0;
    m_rubberBandHidden = true;
    m_jointTrackingAllowed = false;
    SetDrawingAids(true);
    // SETTINGS is no variant of its own: after the dialog, whatever it returned, option is
    // rewritten and the tests below run the free or the outside branch. The command id changes
    // with it, so that repeating the last command places a dimension and does not open the dialog
    // again.
    if (option == "SETTINGS") {
        RunDimensionSettingsDialog(m_window);
        const bool plain = m_window->GetStory() == nullptr;
        m_commandId = plain ? ID_DIMENSION_FREE : ID_DIMENSION_OUTSIDE;
        m_window->SetLastRepeatableCommand(m_commandId);
        option = plain ? "FREE" : "OUTSIDE";
    }
    if (option == "FREE") {
        StartFree();
    } else if (option == "OUTSIDE") {
        // Outside dimensions measure walls; a plain drawing has none.
        if (m_window->GetStory() == nullptr) {
            m_done = true;
            return;
        }
        // m_dimension stays null until ObjectsSelected creates it, and FirstPoint, Update and
        // NextPoint do nothing while it is null.
        m_objectKind = OBJ_OUTSIDE_DIMENSION;
        Prompt(IDS_SELECT_OBJECTS);
        BeginSelection({OBJ_WALL, OBJ_COLUMN, OBJ_ARCH_SLAB_EDGE});
    } else if (option == "INSIDE") {
        m_objectKind = OBJ_INSIDE_DIMENSION;
        Prompt(IDS_INSIDE_LINE);
        m_dimension = std::make_unique<CDimension>(m_window, OBJ_INSIDE_DIMENSION);
        m_dimension->AssignNewId();
    }
}

void CDimensionCommand::StartFree()
{
    m_objectKind = OBJ_FREE_DIMENSION;
    Prompt(IDS_GIVE_POINTS);
    m_jointTrackingAllowed = true;
    SetDrawingAids(false);
    m_dimension = std::make_unique<CDimension>(m_window, OBJ_FREE_DIMENSION);
    m_dimension->AssignNewId();
}

void CDimensionCommand::FirstPoint()
{
    if (m_dimension && m_dimension->IsInside()) {
        // Both vertices start on the click; Update then moves vertex 1 alone.
        m_dimension->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
        m_dimension->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
        m_basePoint = m_cursorPoint;
        m_rubberBandHidden = false;
        m_pointCount = 1;
        return;
    }
    if (!m_dimension || !m_dimension->IsFree())
        return;
    Prompt(IDS_RIGHT_BUTTON);
    // m_pointCount stays 0 here, so the command remains in the point-giving state until
    // OnRightButton sets it to 2.
    m_dimension->AddDetailPoint(m_cursorPoint.x, m_cursorPoint.y);
    m_dimension->MarkLastPoint(m_dimension->GetColour());
}

void CDimensionCommand::Update()
{
    if (!m_dimension || (m_pointCount != 1 && m_pointCount != 3))
        return;
    // The band is drawn in inverting mode, where drawing the same line twice removes it, so the
    // old band has to go while vertex 1 still holds its old position.
    EraseBand();
    m_dimension->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    ShowBand();
}

void CDimensionCommand::NextPoint()
{
    if (!m_dimension)
        return;
    const POINT2D point = m_cursorPoint;
    if (m_dimension->IsInside()) {
        Finish(point);
        return;
    }
    if (m_dimension->IsOutside() && m_pointCount == 2) {
        m_basePoint = point;
        m_dimension->SetVertexXY(0, point.x, point.y);
        m_dimension->SetVertexXY(1, point.x, point.y);
        m_pointCount = 3;
        // With offset placement one click is enough, because PlaceFromReferenceWall takes the
        // direction of the line from the wall.
        if (m_dimension->IsOffsetPlacement()) {
            Finish(point);
            return;
        }
        Prompt(IDS_GIVE_LINE);
        m_rubberBandHidden = false;
        return;
    }
    if (m_pointCount == 2) {
        SetDrawingAids(true);
        m_dimension->SetVertexXY(0, point.x, point.y);
        m_dimension->SetVertexXY(1, point.x, point.y);
        // A single point leaves nothing to measure. Cancel destroys the dimension, so nothing may
        // touch m_dimension after that call.
        if (m_dimension->DetailPoints().size() < 2) {
            Cancel();
            return;
        }
        m_basePoint = point;
        m_pointCount = 3;
        return;
    }
    if (m_pointCount == 3)
        Finish(point);
}

void CDimensionCommand::Finish(const POINT2D& point)
{
    SetDrawingAids(true);
    // Taken from the click itself, and before DeselectPicked empties m_selection, which the search
    // reads.
    if (m_dimension->IsOutside() && m_dimension->IsOffsetPlacement())
        m_referenceWall = NearestSelectedWall(point);
    EraseBand();
    m_dimension->SetVertexXY(1, point.x, point.y);
    m_dimension->OrientForReading();
    if (m_dimension->IsInside())
        FinishInside();
    else if (m_dimension->IsOutside())
        FinishOutside();
    // A free dimension needs no parents and is let through. An inside line that met no wall, or an
    // outside dimension whose placement failed, has none and ends here.
    if (!m_dimension->IsFree() && m_dimension->GetParentCount() == 0) {
        // Nothing measured: no object and no undo step.
        DeselectPicked();
        m_dimension.reset();
        m_pointCount = 0;
        m_done = true;
        m_window->Invalidate();
        return;
    }
    if (m_dimension->IsChainOn(CDimension::CHAIN_DETAIL) || !m_dimension->IsOutside()) {
        m_dimension->SetChainEnds(CDimension::CHAIN_DETAIL);
        m_dimension->SortChain(CDimension::CHAIN_DETAIL);
    }
    if (m_dimension->IsOutside() && m_dimension->IsChainOn(CDimension::CHAIN_AXIS)) {
        m_dimension->SetChainEnds(CDimension::CHAIN_AXIS);
        m_dimension->SortChain(CDimension::CHAIN_AXIS);
    }
    DeselectPicked();
    if (m_dimension->IsFree())
        m_dimension->EraseMarks();
    // The move leaves m_dimension null, so the marks are erased before it and the undo step is
    // recorded through the returned pointer.
    CDrawObject* added = AddToDrawing(std::move(m_dimension), true);
    PushCreation(added);
    m_pointCount = 0;
    m_done = true;
    // Crosses wiped in the background colour leave traces on what lay under them.
    m_window->Invalidate();
}

void CDimensionCommand::OnKey(uint32_t ch)
{
    if (ch == kEscape || ch == kCtrlC) {
        Cancel();
        m_done = true;
        return;
    }
    CPlacingCommand::OnKey(ch);
}

void CDimensionCommand::Cancel()
{
    if (m_dimension) {
        if (m_pointCount != 0)
            EraseBand();
        // The marks are found through the detail points, so they must be erased before the
        // dimension is reset.
        if (m_dimension->IsFree()) {
            m_dimension->EraseMarks();
            m_window->Invalidate();
        }
    }
    DeselectPicked();
    m_dimension.reset();
    m_pointCount = 0;
    m_done = true;
}

void CDimensionCommand::DeselectPicked()
{
    m_window->BeginDeviceDraw();
    for (CDrawObject* object : GetSelectedObjects())
        object->Deselect(true);
    // m_selection may name objects that have left the current selection, so they are looked up by
    // id, and an id that is no longer found is skipped.
    for (int32_t id : m_selection)
        if (CDrawObject* object = m_window->FindObjectById(id))
            object->Deselect(true);
    m_window->EndDeviceDraw();
    m_selection.clear();
}

bool CDimensionCommand::OnRightButton()
{
    // The button is taken over only to end the point list of a free dimension: at least one point
    // given and no line begun. In other states the base class handles it.
    if (!m_dimension || !m_dimension->IsFree() || m_pointCount != 0 ||
        m_dimension->DetailPoints().empty())
        return CPlacingCommand::OnRightButton();
    Prompt(IDS_GIVE_LINE);
    m_pointCount = 2;
    m_rubberBandHidden = true;
    return true;
}

void CDimensionCommand::DrawRubberBand()
{
    if (!m_dimension)
        return;
    WithDrawingMode(kRopInvert, [this](COutputDevice&) { m_dimension->DrawRubberBand(); });
}

void CDimensionCommand::LocalUndo()
{
    if (!m_dimension || !m_dimension->IsFree())
        return;
    // Undo works in two stages: the first one after the right button goes back to giving points
    // and keeps them all, and those that follow drop one point each.
    if (m_pointCount > 0) {
        // Back to giving points; the line is asked for again after the right button.
        EraseBand();
        m_pointCount = 0;
        Prompt(IDS_RIGHT_BUTTON);
        return;
    }
    if (m_dimension->DetailPoints().empty())
        return;
    // The cross is painted over before the drop, because MarkLastPoint reads the last entry of the
    // list.
    m_dimension->MarkLastPoint(m_window->GetBackgroundColour());
    m_dimension->DropLastDetailPoint();
}

void CDimensionCommand::ObjectsSelected()
{
    m_selection.clear();
    for (const CDrawObject* object : GetSelectedObjects())
        if (IsWallKind(*object) || object->GetType() == OBJ_COLUMN)
            m_selection.push_back(object->GetId());
    if (m_selection.empty()) {
        m_done = true;
        return;
    }
    Prompt(IDS_GIVE_DIRECTION);
    m_pointCount = 2;
    m_rubberBandHidden = true;
    m_dimension = std::make_unique<CDimension>(m_window, OBJ_OUTSIDE_DIMENSION);
    m_dimension->AssignNewId();
}

// bestId 0 means that no wall has been taken yet, so the first one sets best whatever its
// distance. A later wall must be nearer by more than the tolerance: of two walls both 3.0 away the
// earlier stays. Columns are passed over, so a selection of columns alone gives 0.
int32_t CDimensionCommand::NearestSelectedWall(const POINT2D& point) const
{
    double best = 0.0;
    int32_t bestId = 0;
    for (int32_t id : m_selection) {
        CDrawObject* object = m_window->FindObjectById(id);
        if (!object || !IsWallKind(*object))
            continue;
        const double d = object->DistanceTo(point.x, point.y, false);
        if (bestId == 0 || d < best - Tol(best)) {
            best = d;
            bestId = id;
        }
    }
    return bestId;
}

void CDimensionCommand::FinishInside()
{
    CDimension& d = *m_dimension;
    SEGMENT2D line;
    line.Set(d.X(0), d.Y(0), d.X(1), d.Y(1));
    // A wall's kept box holds its body with plaster, so only walls whose boxes meet the
    // line's box are read. The box is widened by far more than the crossing test's tolerance
    // beyond the ends of the line and of a body side.
    const double margin =
        1e-6 * (1.0 + std::hypot(line.end.x - line.start.x, line.end.y - line.start.y) +
                std::max({std::fabs(line.start.x), std::fabs(line.start.y),
                          std::fabs(line.end.x), std::fabs(line.end.y)}));
    CBoxFilter nearLine;
    // Two boxes meet when each one's maximum reaches the other's minimum on both axes. For a line
    // from x = 2 to 6, a wall from 5 to 9 passes in x, while one from 7 to 9 does not.
    nearLine.AtLeast(CBoxFilter::XMAX, std::min(line.start.x, line.end.x) - margin)
        .AtMost(CBoxFilter::XMIN, std::max(line.start.x, line.end.x) + margin)
        .AtLeast(CBoxFilter::YMAX, std::min(line.start.y, line.end.y) - margin)
        .AtMost(CBoxFilter::YMIN, std::max(line.start.y, line.end.y) + margin);
    for (CDrawObject* wall : m_window->GetObjects().Passing(nearLine)) {
        if (!IsWallKind(*wall))
            continue;
        POINT2D c[4];
        CDimension::WallBodyCorners(*wall, true, c);
        bool crossed = false;
        for (int k = 0; k < 4; ++k) {
            SEGMENT2D side;
            // The remainder closes the outline: side 3 runs from corner 3 back to corner 0. A wall
            // can be crossed on several sides, so it becomes a parent once, after the loop.
            side.Set(c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y);
            POINT2D p;
            if (IntersectSegments(line, side, p)) {
                d.AddDetailPoint(p.x, p.y);
                crossed = true;
            }
        }
        if (crossed)
            d.AddParent(*wall, true);
    }
}

void CDimensionCommand::FinishOutside()
{
    CDimension& d = *m_dimension;
    // Returning before any parent is added leaves the parent count at 0, and Finish then drops the
    // dimension.
    if (d.IsOffsetPlacement() && !PlaceFromReferenceWall())
        return;
    // The selection becomes the parent list; the outside chains then sort it into columns
    // and walls and measure them.
    for (int32_t id : m_selection)
        if (CDrawObject* object = m_window->FindObjectById(id))
            d.AddParent(*object, true);
    d.ComputeOutsideChains(true);
}

bool CDimensionCommand::PlaceFromReferenceWall()
{
    CDimension& d = *m_dimension;
    CDrawObject* reference = m_window->FindObjectById(m_referenceWall);
    if (!reference)
        return false;
    d.SetReferenceWall(m_referenceWall);
    const double b = reference->GetPlanAngle();
    d.SetPlanAngle(b);
    // One click left both vertices on the same point, so the line gets its direction here: at a
    // wall angle of 90 degrees vertex 1 goes to (x, y + 2).
    d.SetVertexXY(1, d.X(0) + 2.0 * std::cos(b * kDegToRad), d.Y(0) + 2.0 * std::sin(b * kDegToRad));
    SEGMENT2D face;
    if (!d.GetWallFaceSegment(*reference, &face))
        return false;
    // The start of the face is in the detail list only while the side is computed; it is removed
    // again so that it is not measured.
    d.AddDetailPoint(face.start.x, face.start.y);
    d.ComputeSide();
    d.SetReferenceFace(d.GetSide() == 1 ? 3 : 1);
    d.RemoveDetailPoint(face.start.x, face.start.y);
    d.PlaceAtOffset();
    return true;
}
