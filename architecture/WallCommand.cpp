/*
 * Places walls from picked points, as a single wall, a chain or a rectangle of four. Start chooses
 * the mode, FirstPoint creates the walls at the base point, Update drags them with the cursor, and
 * NextPoint checks each further pick until it can call CommitWall or CommitRectangle. m_pointCount
 * holds the stage reached. Until a commit the command owns its walls; the commit passes them to
 * the window, records undo and splits the walls that were snapped to. The band is drawn by
 * inversion, so it has to be erased before anything that shapes it changes.
 */
#include "architecture/WallCommand.h"

#include "architecture/Wall.h"
#include "architecture/WallDialogs.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CWallCommand>(
    "CWallCommand", {{CWallCommand::ID_MULTI, "WALL MULTI"},
                     {CWallCommand::ID_RECTANGLE, "WALL RECTANGLE"},
                     {CWallCommand::ID_SETTINGS, "WALL SETTINGS"}});

constexpr uint32_t kCtrlC = 3, kEsc = 27, kSpace = 32;

// The tolerance grows with b: it is kEps for b = 0 and 101 times kEps for b = 100.
bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= (std::fabs(b) + 1.0) * kEps; }

// The alignment state the space bar starts from: the record's delta tested in the order of
// the settings sheet's choices.
int32_t InitialAlignmentState()
{
    const CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
    const double t = r.GetDouble(WallField::Thickness);
    const double d = r.GetDouble(WallField::Delta);
    // A thickness of 30 with delta 0 gives 1, with 30 gives 2, with 15 gives 3, and any other
    // delta gives 0. Zero is tested first, so a wall without thickness and delta starts at 1.
    if (std::fabs(d) <= kEps)
        return 1;
    if (NearlyEqual(d, t))
        return 2;
    if (NearlyEqual(d, t * 0.5))
        return 3;
    return 0;
}

// An end inside a column is free of joins there.
void SetTrimFlags(CWall& wall)
{
    // An offset between the end and its node, on either axis, is taken as the sign of a column.
    // The flags are only set here, not cleared.
    const POINT2D d0 = wall.GetEndOffset(0), d1 = wall.GetEndOffset(1);
    if (std::fabs(d0.x) > kEps || std::fabs(d0.y) > kEps)
        wall.SetFlags2(OBJF2_LTRIM, true);
    if (std::fabs(d1.x) > kEps || std::fabs(d1.y) > kEps)
        wall.SetFlags2(OBJF2_RTRIM, true);
}

}  // namespace

CWallCommand::CWallCommand(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_WALL;
    m_objectKind = OBJ_WALL;
    m_contextToolbarId = TOOLBAR_WALL;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_localUndoAvailable = true;
}

// Walls still held were never in the drawing; they go with the command.
CWallCommand::~CWallCommand() = default;

void CWallCommand::Start()
{
    std::string option = GetOptionWord(1);
    // After the sheet the command carries on as a chain, and the chain is also what a repeat will
    // start. The alignment state is read further down, so it follows the defaults as they stand
    // once the sheet has run.
    if (option == "SETTINGS") {
        RunWallSettingsSheet(m_window);
        m_commandId = ID_MULTI;
        m_window->SetLastRepeatableCommand(ID_MULTI);
        option = "MULTI";
    }
    m_wall.reset();
    for (auto& wall : m_walls)
        wall.reset();
    m_points.clear();
    m_alignmentState = InitialAlignmentState();
    // Any other option leaves both flags false: one wall is placed and the command is done.
    m_multi = option == "MULTI";
    m_rectangle = option == "RECTANGLE";
    Prompt(m_rectangle ? IDS_RECT_FIRST_POINT : IDS_FIRST_POINT);
}

// Both vertices start on the base point, so the wall has no length until Update or NextPoint moves
// vertex 1.
std::unique_ptr<CWall> CWallCommand::NewWall() const
{
    auto wall = std::make_unique<CWall>(m_window, OBJ_WALL);
    wall->AssignNewId();
    wall->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    wall->SetVertexXY(1, m_basePoint.x, m_basePoint.y);
    return wall;
}

void CWallCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    // No band has been drawn for the new walls yet. Cancel looks at this flag, since inverting a
    // band that is not on the screen would draw it instead of removing it.
    m_rubberBandHidden = true;
    m_pointCount = 1;
    if (!m_rectangle) {
        m_wall = NewWall();
        FindColumnNodeAtVertex(*m_wall, 0);
        m_wall->AttachEndToNode(0);
        // Each chain point remembers whether the step that led to it left undo records. CloseStep
        // set that flag for the wall just committed; it is stored here and then cleared for the
        // next step.
        m_points.push_back({m_basePoint, m_lastStepRecorded});
        m_lastStepRecorded = false;
    } else {
        for (auto& wall : m_walls)
            wall = NewWall();
    }
    Prompt(IDS_SECOND_POINT);
}

void CWallCommand::Update()
{
    EraseBand();
    if (!m_rectangle) {
        if (m_wall)
            m_wall->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    } else if (m_pointCount == 1) {
        if (m_walls[0]) {
            m_walls[0]->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
            m_walls[0]->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
        }
    } else {
        SetRectangleDepth();
    }
    ShowBand();
}

// The rectangle on the cursor's side of the first side, as deep as the cursor is far from it.
void CWallCommand::SetRectangleDepth()
{
    // The four walls are created and dropped together, so the first one answers for all of them.
    if (!m_walls[0])
        return;
    const POINT2D& p0 = m_basePoint;
    const POINT2D& p1 = m_secondPoint;
    const POINT2D& c = m_cursorPoint;
    LINE2D carrier;
    double t = 0.0;
    // The normalised line gives the cursor's perpendicular distance. If the two points define no
    // line, the depth stays 0.
    if (carrier.FromPoints(p0, p1) == 0 && carrier.Normalize() == 0)
        t = std::fabs(carrier.Evaluate(c));
    double lx[4], ly[4], rx[4], ry[4];
    MakeStripCorners(lx, ly, p0.x, p0.y, p1.x, p1.y, t, t);
    MakeStripCorners(rx, ry, p0.x, p0.y, p1.x, p1.y, t, 0.0);
    const double dR = Distance2D(c, p1);
    const double dL = Distance2D(c, {lx[3], ly[3]});
    // The cursor counts as left when it is nearer to corner 3 of the left strip than to p1 by more
    // than the tolerance. A tie goes to the right.
    const bool left = dR - (std::fabs(dR) + 1.0) * kEps > dL;
    const double* x = left ? lx : rx;
    const double* y = left ? ly : ry;
    // Wall 0 runs from strip corner 1 to 2, wall 1 from 2 to 3, wall 2 from 3 to 0 and wall 3 from
    // 0 to 1. m_corners[i] is thus the start of wall i and the end of the wall before it, which
    // CommitRectangle relies on when it assigns nodes.
    const int from[4] = {1, 2, 3, 0};
    const int to[4] = {2, 3, 0, 1};
    for (int i = 0; i < 4; ++i) {
        m_walls[size_t(i)]->SetVertexXY(0, x[from[i]], y[from[i]]);
        m_walls[size_t(i)]->SetVertexXY(1, x[to[i]], y[to[i]]);
        m_corners[size_t(i)] = {x[from[i]], y[from[i]]};
    }
}

void CWallCommand::NextPoint()
{
    const POINT2D point = m_cursorPoint;
    if (IsSamePoint(point, m_basePoint) || IsSamePoint(point, m_secondPoint)) {
        Prompt(IDS_SAME_POINTS);
        return;
    }
    if (!m_rectangle) {
        if (!m_wall)
            return;
        EraseBand();
        m_secondPoint = point;
        m_wall->SetVertexXY(1, point.x, point.y);
        const int32_t columnNode = FindColumnNodeAtVertex(*m_wall, 1);
        // Both ends in the same column would tie the wall to one node twice. Nothing is committed;
        // the wall stays held, its end offset is cleared and another point can be picked.
        if (columnNode != 0 && columnNode == m_wall->GetNodeId(0)) {
            Prompt(IDS_SAME_JOINT);
            m_wall->SetEndOffset(1, {0.0, 0.0});
            return;
        }
        CommitWall(point);
        if (m_multi) {
            // CommitWall has marked the command as done, even for a duplicate, so that is taken
            // back here. The next wall starts from the cursor point rather than from a vertex of
            // the placed wall, whose direction may have been normalised.
            m_pointCount = 0;
            TrackSnap(true);
            m_done = false;
            FirstPoint();
        }
        return;
    }
    if (m_pointCount == 1) {
        EraseBand();
        m_secondPoint = point;
        if (m_walls[0]) {
            m_walls[0]->SetVertexXY(1, point.x, point.y);
            m_walls[0]->NormalizeDirection();
        }
        m_pointCount = 2;
        double a = LineAngle(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
        // A first side that points backwards is turned round: from (10, 0) to (0, 0) the angle is
        // 180, and after the swap the side runs from (0, 0) to (10, 0) at angle 0.
        if (a > 90.0000091 && a < 269.9999729)
            std::swap(m_basePoint, m_secondPoint);
        a = LineAngle(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
        if (a > 270.0000271 || std::fabs(a) <= kEps) {
            for (int i : {1, 3}) {
                CWall& wall = *m_walls[size_t(i)];
                // Walls 1 and 3 get their delta counted from the opposite face: thickness 30 and
                // delta 10 become 20. The requested delta must change too, because the band and
                // the commit copy it over the actual one.
                const double delta = wall.GetThickness() - wall.GetDelta();
                wall.SetDelta(delta);
                wall.SetRequestedDelta(delta);
            }
        }
        ShowBand();
        Prompt(IDS_RECT_THIRD_POINT);
        return;
    }
    // The third point: a rectangle of no depth would make walls of no length.
    LINE2D carrier;
    if (carrier.FromPoints(m_basePoint, m_secondPoint) == 0 && carrier.Normalize() == 0 &&
        std::fabs(carrier.Evaluate(point)) <= kEps) {
        Prompt(IDS_SAME_POINTS);
        return;
    }
    EraseBand();
    CommitRectangle();
}

// Runs once the window has accepted the wall. The trim flags come before Rejoin so that an end
// inside a column is already marked, and drawing comes last, when geometry and extents are
// settled.
void CWallCommand::BringUpToDate(CWall& wall)
{
    SetTrimFlags(wall);
    wall.Rejoin();
    wall.Regenerate();
    wall.FollowParents();
    wall.FinishGeometry();
    wall.UpdateExtents();
    wall.Draw();
}

void CWallCommand::CloseStep(int32_t firstRecord)
{
    // Counts the records pushed since the step began: from 10 to 13 makes 3, which are numbered as
    // one group so that a single undo takes back the whole step. One record needs no group.
    const int32_t pushed = m_window->GetUndoCurrent() - firstRecord;
    if (pushed > 1)
        m_window->NumberUndoGroup(pushed);
    m_lastStepRecorded = pushed > 0;
}

void CWallCommand::SplitSnappedWalls()
{
    // The loop runs over copies, so changes to the member lists during a split cannot disturb it.
    const std::vector<CDrawObject*> objects = m_snappedObjects;
    const std::vector<CNode*> joints = m_snapJoints;
    for (size_t i = 0; i < objects.size() && i < joints.size(); ++i) {
        CDrawObject* object = objects[i];
        if (!object || !joints[i] || object->GetType() != OBJ_WALL)
            continue;
        // A wall split earlier in this step may have gone meanwhile (undo records find by id).
        if (m_window->FindObjectById(object->GetId()) != object)
            continue;
        if (CDrawObject* part = object->SplitAtNode(joints[i], true)) {
            m_window->PushUndo(std::make_unique<CCreateUndoRecord>(part, true));
            part->Draw();
        }
    }
    ClearSnapList();
}

void CWallCommand::CommitWall(const POINT2D& point)
{
    (void)point;
    CWall* wall = m_wall.get();
    wall->AttachEndToNode(1);
    wall->SetDelta(wall->GetRequestedDelta());
    wall->NormalizeDirection();
    m_window->DiscardRedo();
    // Read after the redo records are discarded and before the first push, so that CloseStep
    // counts exactly this step's records.
    const int32_t firstRecord = m_window->GetUndoCurrent();
    if (AddObjectUnlessDuplicate(wall, *m_window)) {
        // The same wall is there already: nothing is added, the chain goes on from the point.
        Cancel();
        m_lastStepRecorded = false;
        return;
    }
    // The window holds the wall from here on, so the pointer gives it up without deleting it. In
    // the duplicate case above it is still ours, and Cancel deletes it.
    m_wall.release();
    BringUpToDate(*wall);
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(wall, true));
    if (m_multi) {
        // The next wall of the chain keeps the alignment chosen with the space bar.
        TheSettings().Record(WALL_DEFAULTS).SetDouble(WallField::Delta, wall->GetDelta());
    }
    SplitSnappedWalls();
    // The new wall joins its neighbours at once, as a full regeneration would leave it.
    if (m_window->FindObjectById(wall->GetId()) == wall)
        wall->UpdateInPlace();
    CloseStep(firstRecord);
    m_done = true;
    RequestPictureRefresh();
    m_pointCount = 0;
    m_window->Invalidate();
}

void CWallCommand::CommitRectangle()
{
    // Neighbouring walls share the node at their common corner, so all four nodes are found or
    // made before any wall is placed.
    for (size_t i = 0; i < 4; ++i)
        m_cornerNodes[i] = m_window->FindOrCreateNode(m_corners[i].x, m_corners[i].y);
    m_window->DiscardRedo();
    const int32_t firstRecord = m_window->GetUndoCurrent();
    SplitSnappedWalls();
    m_done = true;
    RequestPictureRefresh();
    m_pointCount = 0;
    std::vector<CWall*> added;
    for (size_t i = 0; i < 4; ++i) {
        std::unique_ptr<CWall> wall = std::move(m_walls[i]);
        if (!wall)
            continue;
        wall->SetDelta(wall->GetRequestedDelta());
        // Wall i goes from corner node i to i + 1, and the remainder brings wall 3 back to node 0.
        // The ids are set while the wall still runs in corner order, before its direction is
        // normalised.
        wall->SetNodeId(0, m_cornerNodes[i]->GetId());
        wall->SetNodeId(1, m_cornerNodes[(i + 1) % 4]->GetId());
        wall->NormalizeDirection();
        if (AddObjectUnlessDuplicate(wall.get(), *m_window))
            continue;   // the duplicate goes with the unique_ptr
        CWall* placed = wall.release();
        BringUpToDate(*placed);
        m_window->PushUndo(std::make_unique<CCreateUndoRecord>(placed, true));
        added.push_back(placed);
    }
    // Updating waits until all the walls are in, so that each one meets its neighbours at the
    // corners.
    for (CWall* wall : added)
        wall->UpdateInPlace();
    CloseStep(firstRecord);
    // The node pointers are cleared before free nodes are removed, so none is left pointing at a
    // deleted node.
    m_cornerNodes.fill(nullptr);
    m_window->RemoveFreeNodes();
    m_window->Invalidate();
}

void CWallCommand::OnKey(uint32_t ch)
{
    if (ch == kEsc || ch == kCtrlC) {
        Cancel();
        m_done = true;
        return;
    }
    if (ch == kSpace) {
        if (m_rectangle || m_pointCount < 1 || !m_wall)
            return;
        EraseBand();
        const double t = m_wall->GetThickness();
        // For a thickness of 30 the requested delta goes 0, 15, 30 and back to 0, through the
        // states 1, 3, 2, 1. State 0 holds a delta of the user's own and only mirrors it, 10 to 20
        // and back, without joining the cycle.
        switch (m_alignmentState) {
        case 0:
            m_wall->SetRequestedDelta(t - m_wall->GetRequestedDelta());
            Prompt(IDS_USER_DEFINED);
            break;
        case 1:
            m_wall->SetRequestedDelta(t / 2.0);
            Prompt(IDS_CENTRED);
            m_alignmentState = 3;
            break;
        case 2:
            m_wall->SetRequestedDelta(0.0);
            Prompt(IDS_UPPER_FACE);
            m_alignmentState = 1;
            break;
        default:
            m_wall->SetRequestedDelta(t);
            Prompt(IDS_LOWER_FACE);
            m_alignmentState = 2;
            break;
        }
        ShowBand();
        return;
    }
    CPlacingCommand::OnKey(ch);
}

// Also called by CommitWall for a duplicate. The list of chain points is left alone, so LocalUndo
// can still step back through it afterwards.
void CWallCommand::Cancel()
{
    if (!m_rubberBandHidden && m_pointCount >= 1)
        EraseBand();
    m_rubberBandHidden = true;
    m_wall.reset();
    for (auto& wall : m_walls)
        wall.reset();
    m_window->RemoveFreeNodes();
    m_pointCount = 0;
    m_done = true;
}

void CWallCommand::DrawRubberBand()
{
    // Drawing the same band a second time removes it. The requested delta is applied on each
    // drawing, which is why OnKey erases the band before it changes that delta.
    WithDrawingMode(kRopInvert, [this](COutputDevice&) {
        if (m_rectangle) {
            for (auto& wall : m_walls) {
                if (wall) {
                    wall->ApplyRequestedDelta();
                    wall->DrawRubberBand();
                }
            }
        } else if (m_wall) {
            m_wall->ApplyRequestedDelta();
            m_wall->DrawRubberBand();
        }
    });
}

void CWallCommand::LocalUndo()
{
    // The first point of a chain cannot be taken back. With points A, B and C, the wall from B to
    // C is undone, C is dropped and the held wall starts again from B.
    if (m_points.size() < 2 || !m_wall)
        return;
    EraseBand();
    // Only a step this chain made is taken back; a point reached by a duplicate wall made none.
    if (m_points.back().stepRecorded)
        m_window->Undo();
    m_window->RemoveFreeNodes();
    m_points.pop_back();
    m_basePoint = m_points.back().point;
    m_lastStepRecorded = false;
    m_wall->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    // The old offset belonged to the point just dropped, so it is cleared before a column is
    // looked for at the new start.
    m_wall->SetEndOffset(0, {0.0, 0.0});
    FindColumnNodeAtVertex(*m_wall, 0);
    m_wall->AttachEndToNode(0);
    ShowBand();
}
