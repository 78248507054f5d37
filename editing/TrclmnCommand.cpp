/*
 * Works as a small state machine on m_pointCount: at 1 the next click picks an edge of m_column,
 * at 2 it picks the target line, and a column already selected at the start skips the first click.
 * MoveEdge then builds the new outline on a copy of the edges by cutting both neighbouring edges
 * with the target, so a refusal leaves the section as it was. The outline goes either to
 * ResizeRectangle, which edits the column in place, or to ReplaceByPolygon, which swaps the column
 * for a new one and clears m_column. Both push their own undo group.
 */
#include "editing/TrclmnCommand.h"

#include "architecture/Wall.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "utilities/MessageBoxes.h"

#include <cmath>
#include <cstdio>

namespace {

// Initialising this constant is what registers the command; the constructor's cast to void only
// counts as a use of it.
const bool registered =
    RegisterCommandClass<CTrclmnCommand>("CTrclmnCommand", {{CTrclmnCommand::ID_TRCLMN, "TRCLMN"}});

// This is a true distance only while (a, b) has unit length, as no division by their norm is made
// here.
double LineDistance(const LINE2D& line, const POINT2D& p)
{
    return std::fabs(line.a * p.x + line.b * p.y + line.c);
}

double Length(const POINT2D& a, const POINT2D& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The tolerance applies to x and y separately, so the points may be up to kEps apart on both axes
// at once.
bool SamePoint(const POINT2D& a, const POINT2D& b)
{
    return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps;
}

// Every pair of neighbouring edges meets at a right angle.
bool IsRectangle(const std::vector<SEGMENT2D>& edges)
{
    if (edges.size() != 4)
        return false;
    // The index wraps, so the last pass compares edge 3 with edge 0. A zero-length edge has no
    // direction and rules the rectangle out before an angle is taken.
    for (size_t i = 0; i < 4; ++i) {
        const SEGMENT2D& a = edges[i];
        const SEGMENT2D& b = edges[(i + 1) % 4];
        if (SamePoint(a.start, a.end) || SamePoint(b.start, b.end))
            return false;
        const double angleA = LineAngle(a.start.x, a.start.y, a.end.x, a.end.y);
        const double angleB = LineAngle(b.start.x, b.start.y, b.end.x, b.end.y);
        if (std::fabs(AngleDifference(angleA, angleB) - 90.0) > 9.1e-6)
            return false;
    }
    return true;
}

}  // namespace

CTrclmnCommand::CTrclmnCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECTION;
    m_objectSnapsAllowed = false;
}

// Both ways of choosing a column, the earlier selection in Start and the click in FirstPoint, end
// here, so the edge pick begins from the same state. Setting m_pointCount to 1 is what makes
// NextPoint read the next click as the edge.
void CTrclmnCommand::TakeColumn(CColumn* column)
{
    m_column = column;
    // The band runs from the column's joint until the edge is picked, then from that pick.
    m_basePoint = column->GetOrigin();
    m_rubberBandHidden = true;
    m_pointCount = 1;
    m_cursorId = CURSOR_EDGE;
    SetCursor();
    ShowStatusMessageId(IDS_PICK_EDGE);
}

void CTrclmnCommand::Start()
{
    ClearSelection();
    for (CDrawObject* object : GetSelectedObjects())
        if (object->GetType() == OBJ_COLUMN) {
            // A column chosen before the command is taken as it is.
            TakeColumn(static_cast<CColumn*>(object));
            return;
        }
    ShowStatusMessageId(IDS_PICK_COLUMN);
}

void CTrclmnCommand::FirstPoint()
{
    CDrawObject* object = m_window->HitTestTypes(&m_cursorPoint, {OBJ_COLUMN});
    if (!object)
        return;
    auto* column = static_cast<CColumn*>(object);
    if (column->IsWallLike()) {
        MessageBoxRes(IDS_NOT_POSSIBLE, MB_ICONINFORMATION);
        return;
    }
    column->Select();
    TakeColumn(column);
}

void CTrclmnCommand::Update()
{
    // A visible band is drawn once more at its old end to take it off, so this has to come before
    // m_secondPoint changes.
    DrawRubberBandIf(!m_rubberBandHidden);
    m_secondPoint = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CTrclmnCommand::NextPoint()
{
    if (!m_column)
        return;
    if (m_pointCount == 1) {
        const std::vector<SEGMENT2D> edges = m_column->GetClosedEdges();
        // The strict comparison below keeps the first edge on a tie, for example when the click
        // lies exactly on a shared corner.
        double best = kHuge;
        for (size_t i = 0; i < edges.size(); ++i) {
            const double d = DistancePointSegment(m_cursorPoint, edges[i]);
            if (d < best) {
                best = d;
                m_edge = int32_t(i);
            }
        }
        DrawRubberBandIf(!m_rubberBandHidden);
        m_rubberBandHidden = true;
        m_basePoint = m_cursorPoint;
        ShowStatusMessageId(IDS_PICK_TARGET);
        m_cursorId = CURSOR_TARGET;
        SetCursor();
        m_pointCount = 2;
        return;
    }
    // A click that hits no usable target leaves m_pointCount at 2, so the user can simply click
    // again.
    LINE2D target;
    if (!TargetLine(m_cursorPoint, &target))
        return;
    DrawRubberBandIf(!m_rubberBandHidden);
    m_rubberBandHidden = true;
    // The result is not used: the command ends whether the edge moved or was refused.
    MoveEdge(target);
    m_window->RemoveFreeNodes();
    m_pointCount = 0;
    m_done = true;
}

bool CTrclmnCommand::TargetLine(const POINT2D& point, LINE2D* line) const
{
    CDrawObject* object = m_window->HitTestTypes(&point, {OBJ_AXIS, OBJ_BEAM, OBJ_WALL});
    if (!object)
        return false;
    if (object->GetType() == OBJ_AXIS)
        return object->GetLine(line);
    if (object->GetType() == OBJ_BEAM) {
        // The sides are compared as endless lines, so the choice also holds beyond the beam's
        // ends. On a tie the right side is taken.
        const auto* beam = static_cast<const CBeam*>(object);
        LINE2D left, right;
        beam->GetLeftSideLine(&left);
        beam->GetRightSideLine(&right);
        *line = LineDistance(left, point) < LineDistance(right, point) ? left : right;
        return true;
    }
    const auto* wall = static_cast<const CWall*>(object);
    POINT2D c[5];
    for (int i = 0; i < 5; ++i)
        wall->GetCornerPoint(i, &c[i]);
    // Corners 0 and 3 bound one side and corners 1 and 4 the other. Here the distance is to the
    // segment itself, not to its endless line.
    SEGMENT2D first{c[0], c[3]};
    SEGMENT2D second{c[1], c[4]};
    const SEGMENT2D& side =
        DistancePointSegment(point, first) < DistancePointSegment(point, second) ? first : second;
    // SegmentLine reports success as 0, which is turned into true here.
    return SegmentLine(side, *line) == 0;
}

// Needs m_column to be set. The column is deselected but stays in m_column.
void CTrclmnCommand::Refuse()
{
    MessageBoxRes(IDS_NOT_POSSIBLE, MB_ICONINFORMATION);
    m_column->Deselect(true);
}

bool CTrclmnCommand::MoveEdge(const LINE2D& target)
{
    std::vector<SEGMENT2D> edges = m_column->GetClosedEdges();
    const size_t n = edges.size();
    if (n < 3 || m_edge < 0 || size_t(m_edge) >= n) {
        Refuse();
        return false;
    }
    const size_t k = size_t(m_edge);
    // With at least three edges, prev, next and edge k are three different elements, so writing
    // through these references cannot overwrite one another.
    SEGMENT2D& prev = edges[(k + n - 1) % n];
    SEGMENT2D& next = edges[(k + 1) % n];
    LINE2D prevLine, nextLine;
    prevLine.FromPoints(prev.start, prev.end);
    nextLine.FromPoints(next.start, next.end);
    POINT2D xp, xn, x;
    bool hasXp = IntersectLines(prevLine, target, xp) == 1;
    bool hasXn = IntersectLines(nextLine, target, xn) == 1;
    const bool hasX = IntersectLines(prevLine, nextLine, x) == 1;
    // The target is parallel to a neighbour, but the neighbours meet each other: both ends go to
    // that meeting point and the edge gets zero length. ReplaceByPolygon drops such an edge, so a
    // trapezoid can become a triangle. In a rectangle the neighbours are parallel, so this case
    // does not arise and a target parallel to them is refused below.
    if (hasX && (!hasXp || !hasXn)) {
        xp = xn = x;
        hasXp = hasXn = true;
    } else if (hasX) {
        // The neighbours meet before the target: the edge shrinks to their meeting point.
        const POINT2D p = prev.end;
        const POINT2D q = next.start;
        if (Length(p, x) < Length(xp, p) && Length(xp, x) < Length(xp, p))
            xp = x;
        if (Length(q, x) < Length(xn, q) && Length(xn, x) < Length(xn, q))
            xn = x;
    }
    if (!hasXp || !hasXn) {
        Refuse();
        return false;
    }
    // Kept before prev.end is overwritten, because the distance moved is measured from this
    // corner.
    const POINT2D oldStart = prev.end;
    prev.end = xp;
    edges[k].start = xp;
    edges[k].end = xn;
    next.start = xn;
    // An outline that crosses itself is refused while the column is still untouched.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            POINT2D crossing;
            if (IntersectSegmentsApart(edges[i], edges[j], crossing) == 1) {
                Refuse();
                return false;
            }
        }
    if (m_column->GetColumnType() == CColumn::TYPE_RECTANGULAR && IsRectangle(edges)) {
        // Outward is away from the section's middle, across the old edge.
        const std::vector<SEGMENT2D> old = m_column->GetClosedEdges();
        POINT2D middle{0.0, 0.0};
        for (const SEGMENT2D& e : old)
            middle = {middle.x + e.start.x / double(n), middle.y + e.start.y / double(n)};
        const SEGMENT2D& picked = old[k];
        // The normal may point either way and is turned when it faces the middle. For an edge from
        // (0,0) to (4,0) with the middle at (2,1), (0,1) becomes (0,-1); a target at y = -0.5 then
        // gives moved = 0.5, and one at y = 0.5 gives -0.5.
        double nx = -(picked.end.y - picked.start.y), ny = picked.end.x - picked.start.x;
        const double length = std::hypot(nx, ny);
        nx /= length, ny /= length;
        const double mx = (picked.start.x + picked.end.x) / 2.0 - middle.x;
        const double my = (picked.start.y + picked.end.y) / 2.0 - middle.y;
        if (nx * mx + ny * my < 0.0)
            nx = -nx, ny = -ny;
        return ResizeRectangle((xp.x - oldStart.x) * nx + (xp.y - oldStart.y) * ny);
    }
    return ReplaceByPolygon(edges);
}

bool CTrclmnCommand::ResizeRectangle(double moved)
{
    CColumn& column = *m_column;
    // Edges 0 and 2 change the Y length, 1 and 3 the X length. With a Y length of 40 and moved =
    // -15 the new length is 25; for edge 0 DeltaY drops by 15 as well, for edge 2 it stays.
    const bool alongY = m_edge == 0 || m_edge == 2;
    const double size = (alongY ? column.GetYLength() : column.GetXLength()) + moved;
    // An edge moved past the opposite one would leave a section of no or negative size.
    if (size <= kEps) {
        Refuse();
        return false;
    }
    // Cloned before the first setter, so that the undo record holds the former size and delta.
    std::unique_ptr<CDrawObject> copy = column.Clone();
    if (alongY)
        column.SetYLength(size);
    else
        column.SetXLength(size);
    if (m_edge == 0)
        column.SetDeltaY(column.GetDeltaY() + moved);
    else if (m_edge == 3)
        column.SetDeltaX(column.GetDeltaX() + moved);
    column.Deselect(true);
    column.Erase();
    column.Rejoin();
    column.Regenerate();
    column.UpdateExtents();
    column.Draw();
    std::vector<std::unique_ptr<CDrawObject>> copies;
    copies.push_back(std::move(copy));
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_TRIM_COLUMN));
    m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_TRIM_COLUMN));
    m_window->NumberUndoGroup(3);
    // The column stays at its joint: what it cuts there is cut again.
    CLocalRegeneration around;
    around.Note(column);
    around.RegenerateAround(*m_window);
    return true;
}

bool CTrclmnCommand::ReplaceByPolygon(const std::vector<SEGMENT2D>& edges)
{
    CColumn& old = *m_column;
    const POINT2D origin = old.GetOrigin();
    // The corners are stored relative to the origin but keep the drawing's directions, which is
    // why the new column gets a plan angle of 0.
    std::vector<POINT2D> points;
    for (const SEGMENT2D& e : edges)
        if (!SamePoint(e.start, e.end))
            points.push_back({e.start.x - origin.x, e.start.y - origin.y});
    if (points.size() < 3) {
        old.Deselect(true);
        return false;
    }
    NormalizePolygon(1, points.data(), int(points.size()));
    auto* column = new CColumn(m_window);
    column->AssignNewId();
    m_window->SetNamingCounter(COUNTER_COLUMN, m_window->GetNamingCounter(COUNTER_COLUMN) + 1);
    column->SetOrigin(origin);
    column->SetPlanAngle(0.0);
    // The node at the origin is made sure of before the column is connected.
    m_window->FindOrCreateNode(origin.x, origin.y);
    m_window->GetObjects().Add(column);
    column->ConnectNew();
    column->SetPolygonSection(std::move(points), false);
    column->Rejoin();
    column->Regenerate();
    column->FollowParents();
    column->FinishGeometry();
    column->UpdateExtents();
    column->Draw();

    CLocalRegeneration around;
    around.Note(*column);
    // What hangs from the old column (its footing) hangs from the new one: kept as it was
    // for the undo, then handed over.
    std::vector<std::unique_ptr<CDrawObject>> childrenBefore;
    // The children are listed first and handed over in a second loop, so the walk by index is
    // finished before any parent link changes. Dimensions are not handed over.
    std::vector<CDrawObject*> children;
    for (int i = 0; i < old.GetChildCount(); ++i)
        if (CDrawObject* child = old.GetChild(i); child && !IsDimension(*child)) {
            childrenBefore.push_back(child->Clone());
            children.push_back(child);
        }
    for (CDrawObject* child : children) {
        child->RemoveParent(old);
        child->AddParent(*column, true);
        child->FinishGeometry();
        child->UpdateExtents();
        around.Note(*child);
    }
    old.Deselect(true);
    old.Erase();
    around.Note(old);
    old.Disconnect();
    std::vector<std::unique_ptr<CDrawObject>> removed;
    // Once the set has released the old column, this pointer owns it and passes it on to the
    // delete record. The command must not touch it afterwards, hence the null below.
    if (m_window->GetObjects().Remove(&old))
        removed.emplace_back(&old);
    m_column = nullptr;
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_TRIM_COLUMN));
    m_window->PushUndo(std::make_unique<CDeleteUndoRecord>(std::move(removed), false));
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(column, true));
    const bool handedOver = !childrenBefore.empty();
    if (handedOver)
        m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(childrenBefore)));
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_TRIM_COLUMN));
    // Two captions, the deletion and the creation make 4 records; the edit record for handed-over
    // children makes 5. The number must match the pushes above.
    m_window->NumberUndoGroup(handedOver ? 5 : 4);
    m_window->UpdateExtents();
    around.RegenerateAround(*m_window);
    return true;
}

void CTrclmnCommand::Cancel()
{
    DrawRubberBandIf(!m_rubberBandHidden);
    m_rubberBandHidden = true;
    // m_column is null before a column is taken and after a replacement.
    if (m_column && m_column->IsSelected())
        m_column->Deselect(true);
    m_pointCount = 0;
    m_done = true;
}
