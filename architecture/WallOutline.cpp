// The plan geometry of a wall: its body and plaster, the mitres at shared joints, the corner
// points, the hatch polygons, the plan drawing and the split at a joint.

#include "architecture/Wall.h"

#include "architecture/DoorWindow.h"
#include "geometry/Intersections.h"
#include "geometry/NanKeepingWiden.h"
#include "geometry/PlanRoutines.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/ObjectFields.h"
#include "model/OutputDevice.h"
#include "model/Project.h"
#include "model/RegenerationHold.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "structure/MemberEnds.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace {

constexpr int IDS_SPLIT_SLAB_REFUSED = 24150;
constexpr int32_t kSolid = 0;
constexpr int32_t kNullPen = 5;
constexpr double kDegToRad = 0.01745329252;

OUTLINE_SEGMENT Piece(const POINT2D& a, const POINT2D& b, int32_t edge)
{
    OUTLINE_SEGMENT piece;
    piece.segment = {a, b};
    piece.edge = edge;
    piece.visible = 1;
    return piece;
}

double Distance(const POINT2D& a, const POINT2D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool NearlyZero(const POINT2D& offset)
{
    return std::fabs(offset.x) <= 1e-7 && std::fabs(offset.y) <= 1e-7;
}

bool Coincide(const POINT2D& a, const POINT2D& b)
{
    return std::fabs(a.x - b.x) <= (std::fabs(b.x) + 1.0) * 1e-7 &&
           std::fabs(a.y - b.y) <= (std::fabs(b.y) + 1.0) * 1e-7;
}

LINE2D LineThrough(const POINT2D& a, const POINT2D& b)
{
    LINE2D line;
    line.FromPoints(a, b);
    line.Normalize();
    return line;
}

// The crossing of the line with the polygon side from point i to point j, on the segment or,
// failing that, on its line.
bool CrossSide(const LINE2D& line, const POINT2D* points, int i, int j, POINT2D& at)
{
    if (IntersectLineSegment(line, SEGMENT2D{points[i], points[j]}, at))
        return true;
    return IntersectLines(line, LineThrough(points[i], points[j]), at) != 0;
}

} // namespace

bool IsWallEndFree(const CDrawObject& wall, int end)
{
    const CNode* node = wall.GetNode(end);
    if (!node)
        return true;
    if (node->GetList(NODE_LIST_WALLS).size() > 1 || node->GetColumnCount() > 0)
        return false;
    const CDrawWnd* window = node->GetWindow();
    if (!window)
        return true;
    for (const int32_t id : node->GetList(NODE_LIST_BEAMS))
        if (const CDrawObject* member = window->FindObjectById(id);
            member && GetMemberSubtype(*member) == OBJ_PANEL)
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Body and plaster

const STRIP_AXIS& CWall::Axis() const
{
    const double ends[4] = {X(0), Y(0), X(1), Y(1)};
    if (std::memcmp(ends, m_axisEnds, sizeof ends) != 0) {
        m_axis = MakeStripAxis(ends[0], ends[1], ends[2], ends[3]);
        std::memcpy(m_axisEnds, ends, sizeof ends);
    }
    return m_axis;
}

void CWall::BodyCorners(POINT2D corners[4], double width, double delta) const
{
    MakeStripCornerPoints(corners, Axis(), X(0), Y(0), width, delta);
}

void CWall::PlasteredBodyCorners(POINT2D corners[4]) const
{
    double width = m_thickness;
    double delta = m_delta;
    if (HasPlaster()) {
        width += 2.0 * m_plasterThickness;
        delta += m_plasterThickness;
    }
    BodyCorners(corners, width, delta);
}

void CWall::BuildOutline()
{
    if (HasPlaster())
        BuildPlasterOutline();
    POINT2D c[4];
    BodyCorners(c, m_thickness, m_delta);
    if (m_type != OBJ_ARCH_SLAB_EDGE)
        m_outline.push_back(Piece(c[1], c[0], 0));
    m_outline.push_back(Piece(c[1], c[2], 1));
    if (m_type != OBJ_ARCH_SLAB_EDGE)
        m_outline.push_back(Piece(c[2], c[3], 2));
    m_outline.push_back(Piece(c[0], c[3], 3));
    m_leftFace = {c[0], c[3]};
    m_rightFace = {c[1], c[2]};
}

void CWall::BuildPlasterOutline()
{
    if (!HasPlaster())
        return;
    const double p = m_plasterThickness;
    const bool freeStart = IsWallEndFree(*this, 0);
    const bool freeEnd = IsWallEndFree(*this, 1);
    POINT2D c[4];
    BodyCorners(c, m_thickness, m_delta);
    const STRIP_AXIS& axis = Axis();
    const POINT2D u{axis.ux, axis.uy};
    const POINT2D n{-u.y, u.x};

    POINT2D r[4];
    MakeStripCornerPoints(r, c[1].x, c[1].y, c[2].x, c[2].y, p, 0.0);
    if (!freeStart)
        m_plaster.push_back(Piece(r[0], r[1], 0));
    if (!freeEnd)
        m_plaster.push_back(Piece(r[2], r[3], 2));
    POINT2D from = r[1];
    POINT2D to = r[2];
    if (freeStart)
        ExtendSegment(from, to, p, 1);
    if (freeEnd)
        ExtendSegment(from, to, p, 2);
    m_plaster.push_back(Piece(from, to, 1));

    POINT2D l[4];
    MakeStripCornerPoints(l, c[0].x, c[0].y, c[3].x, c[3].y, p, p);
    if (!freeStart)
        m_plaster.push_back(Piece(l[0], l[1], 0));
    if (!freeEnd)
        m_plaster.push_back(Piece(l[2], l[3], 2));
    from = l[3];
    to = l[0];
    if (freeEnd)
        ExtendSegment(from, to, p, 1);
    if (freeStart)
        ExtendSegment(from, to, p, 2);
    m_plaster.push_back(Piece(from, to, 3));

    if (freeStart)
        m_plaster.push_back(Piece({c[0].x - p * u.x + p * n.x, c[0].y - p * u.y + p * n.y},
                                  {c[1].x - p * u.x - p * n.x, c[1].y - p * u.y - p * n.y}, -1));
    if (freeEnd)
        m_plaster.push_back(Piece({c[2].x + p * u.x - p * n.x, c[2].y + p * u.y - p * n.y},
                                  {c[3].x + p * u.x + p * n.x, c[3].y + p * u.y + p * n.y}, -1));
}

std::vector<POINT2D> CWall::GetPlasterStripCorners(int side) const
{
    POINT2D c[4];
    BodyCorners(c, m_thickness, m_delta);
    POINT2D strip[4];
    if (side == 1)
        MakeStripCornerPoints(strip, c[1].x, c[1].y, c[2].x, c[2].y, m_plasterThickness, 0.0);
    else
        MakeStripCornerPoints(strip, c[0].x, c[0].y, c[3].x, c[3].y, m_plasterThickness,
                              m_plasterThickness);
    return {strip[0], strip[1], strip[2], strip[3]};
}

LINE2D CWall::GetSideLine(int edge, bool plaster) const
{
    POINT2D c[4];
    if (plaster)
        BodyCorners(c, m_thickness + 2.0 * m_plasterThickness, m_delta + m_plasterThickness);
    else
        BodyCorners(c, m_thickness, m_delta);
    switch (edge) {
    case 0:
        return LineThrough(c[0], c[1]);
    case 1:
        return LineThrough(c[1], c[2]);
    case 2:
        return LineThrough(c[2], c[3]);
    default:
        return LineThrough(c[0], c[3]);
    }
}

// ---------------------------------------------------------------------------------------------
// Joins

void CWall::JoinAtNode(CWall& other, int32_t e, int32_t f, CNode& node, bool plaster)
{
    if (plaster && !HasPlaster())
        return;
    OUTLINE_LIST& list = plaster ? m_plaster : m_outline;
    const bool endJoint = GetNodeCount() > 1 && GetNodeId(1) == node.GetId();
    POINT2D crossing;
    if (IntersectLines(GetSideLine(e, plaster), other.GetSideLine(f, plaster), crossing)) {
        const POINT2D here{node.GetX(), node.GetY()};
        // The body's sides and the plaster's right side run from the end at vertex 0 to the
        // end at vertex 1, the plaster's left side the other way.
        SEGMENT2D axis;
        if (GetVertexCount() >= 2)
            axis.Set(X(0), Y(0), X(1), Y(1));
        bool atEnd = false;
        OUTLINE_SEGMENT* atJoint =
                list.EndAtJoint(e, here, GetVertexCount() >= 2 ? &axis : nullptr, plaster && e == 3, atEnd);
        if (!atJoint)
            return;
        SEGMENT2D& s = atJoint->segment;
        // A crossing beyond the face's far end would turn the face inside out: the end is
        // left free of joins instead.
        const int position = ClassifyPointOnSegment(s.start, s.end, crossing);
        if ((atEnd && position == 3) || (!atEnd && position == 4)) {
            SetFlags2(endJoint ? OBJF2_RTRIM : OBJF2_LTRIM, true);
            return;
        }
        list.NoteCarrier(*atJoint);
        (atEnd ? s.end : s.start) = crossing;
        if (!plaster && (e == 1 || e == 3)) {
            SEGMENT2D& face = e == 3 ? m_leftFace : m_rightFace;
            (atEnd ? face.end : face.start) = crossing;
        }
    }
    if (&other == this)
        return;
    const int32_t endEdge = endJoint ? 2 : 0;
    list.EraseIf([endEdge](const OUTLINE_SEGMENT& piece) { return piece.edge == endEdge; });
}

void CWall::GetCornerPoint(int i, POINT2D* point) const
{
    switch (i) {
    case 2:
        *point = {X(0), Y(0)};
        return;
    case 5:
        *point = {X(1), Y(1)};
        return;
    case 0:
        *point = m_leftFace.start;
        break;
    case 1:
        *point = m_rightFace.start;
        break;
    case 3:
        *point = m_leftFace.end;
        break;
    case 4:
        *point = m_rightFace.end;
        break;
    default:
        return;
    }
    struct Quarter {
        int32_t edge;
        double from;
        double to;
    };
    const double t = m_planAngle;
    const Quarter q = i == 0   ? Quarter{3, t + 90.0, t + 180.0}
                      : i == 1 ? Quarter{1, t + 180.0, t + 270.0}
                      : i == 3 ? Quarter{3, t, t + 90.0}
                               : Quarter{1, t + 270.0, t};
    double from = q.from;
    double to = q.to;
    NormalizeAngle(from);
    NormalizeAngle(to);
    const POINT2D mid{(X(0) + X(1)) / 2.0, (Y(0) + Y(1)) / 2.0};
    double best = -1.7e200;
    for (const OUTLINE_SEGMENT& piece : m_outline) {
        if (piece.edge != q.edge)
            continue;
        for (const POINT2D& candidate : {piece.segment.start, piece.segment.end}) {
            if (!IsAngleInArc(from, to, LineAngle(mid.x, mid.y, candidate.x, candidate.y)))
                continue;
            const double d = Distance(mid, candidate);
            if (d >= best - (std::fabs(best) + 1.0) * 1e-7) {
                best = d;
                *point = candidate;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hatch polygons

void CWall::FinishGeometry()
{
    BuildHatchPolygons();
}

void CWall::BuildHatchPolygons()
{
    if (std::fabs(m_thickness) <= 1e-7)
        return;
    m_hatch.clear();
    if (GetDrawnHatchPattern() == kNoHatch)
        return;
    auto jointOr = [this](int end, const POINT2D& otherwise) {
        if (!NearlyZero(m_endOffset[end]))
            return otherwise;
        if (const CNode* node = GetNode(end))
            return POINT2D{node->GetX(), node->GetY()};
        return POINT2D{X(end), Y(end)};
    };
    WALL_FILL_POLYGON polygon;
    polygon.points[0] = m_leftFace.end;
    polygon.points[1] = m_leftFace.start;
    polygon.points[2] = jointOr(0, m_leftFace.start);
    polygon.points[3] = m_rightFace.start;
    polygon.points[4] = m_rightFace.end;
    polygon.points[5] = jointOr(1, m_rightFace.end);
    m_hatch.push_back(polygon);

    // Each door or window leaves its opening out: the polygon that holds it keeps the part
    // before the opening and a new one takes the part after it.
    const double a = m_planAngle * kDegToRad - 1.5707963268;
    const POINT2D across{std::cos(a), std::sin(a)};
    for (int c = 0; c < GetChildCount(); ++c) {
        const CDrawObject* child = GetChild(c);
        if (!child || child->GetType() != OBJ_DOOR_WINDOW || child->GetVertexCount() < 2)
            continue;
        POINT2D v0{child->X(0), child->Y(0)};
        POINT2D v1{child->X(1), child->Y(1)};
        // An opening wider than the wall leaves out only what lies on the wall.
        if (const auto* door = dynamic_cast<const CDoorWindow*>(child);
            door && !door->GetEndsInsideWall(v0, v1))
            continue;
        const LINE2D first = LineThrough(v0, {v0.x + 2.0 * across.x, v0.y + 2.0 * across.y});
        const LINE2D second = LineThrough(v1, {v1.x + 2.0 * across.x, v1.y + 2.0 * across.y});
        const size_t count = m_hatch.size();
        for (size_t k = 0; k < count; ++k) {
            WALL_FILL_POLYGON& piece = m_hatch[k];
            WALL_FILL_POLYGON after = piece;
            POINT2D at;
            if (!IntersectLineSegment(first, SEGMENT2D{piece.points[0], piece.points[1]}, at))
                continue;
            POINT2D right;
            CrossSide(first, piece.points, 3, 4, right);
            piece.points[0] = at;
            piece.points[4] = right;
            piece.points[5] = right;
            if (!IntersectLineSegment(second, SEGMENT2D{after.points[0], after.points[1]}, at))
                continue;
            CrossSide(second, after.points, 3, 4, right);
            after.points[1] = at;
            after.points[2] = right;
            after.points[3] = right;
            if (!Coincide(after.points[4], after.points[2]))
                m_hatch.push_back(after);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CWall::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    // A click inside the untrimmed body hits the wall.
    FillBand(0.0, 0.0);
    // Then no line of the hatch, plaster or outline can bring the pick nearer (the wall draws
    // no opening): a click on a wall reads none of them.
    if (device->IsMeasureSettled())
        return;
    DrawHatch();
    DrawPlaster();
    device->SetPen(m_colour, kSolid, 1);
    for (const OUTLINE_SEGMENT& piece : m_outline)
        if (piece.visible)
            device->DrawSolidLine(piece.segment.start.x, piece.segment.start.y,
                                  piece.segment.end.x, piece.segment.end.y);
}

void CWall::DrawHatch()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !device->WantsDetails() || !m_window->GetStructureDisplay().wallHatch)
        return;
    const int32_t pattern = GetDrawnHatchPattern();
    if (pattern == kNoHatch || std::fabs(m_thickness) <= 1e-7)
        return;
    const CProject* project = CurrentProject();
    if (project && project->GetWorkingMode() == CProject::MODE_FORMWORK)
        return;
    if (device->GetKind() != DEVICE_FLATTEN_2D)
        device->SetPen(m_window->GetBackgroundColour(), kNullPen, 1);
    for (const WALL_FILL_POLYGON& polygon : m_hatch)
        device->FillPatternPolygon(polygon.points, 6, pattern, m_hatchBackground, m_hatchColour);
}

void CWall::DrawPlaster()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !m_window->GetStructureDisplay().wallPlaster || !HasPlaster() ||
        std::fabs(m_plasterThickness) <= 1e-7)
        return;
    device->SetPen(m_plasterColour, kSolid, 1);
    for (const OUTLINE_SEGMENT& piece : m_plaster)
        device->DrawSolidLine(piece.segment.start.x, piece.segment.start.y, piece.segment.end.x,
                              piece.segment.end.y);
}

void CWall::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    if (m_type == OBJ_ARCH_SLAB_EDGE) {
        device->DrawSolidLine(X(0), Y(0), X(1), Y(1));
        return;
    }
    POINT2D c[4];
    BodyCorners(c, m_thickness, m_delta);
    for (int i = 0; i < 4; ++i)
        device->DrawSolidLine(c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y);
}

void CWall::DrawGrips()
{
    POINT2D c[4];
    BodyCorners(c, m_thickness, m_delta);
    double x[4];
    double y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = c[i].x;
        y[i] = c[i].y;
    }
    DrawPolygonGrips(x, y, 4);
}

void CWall::Erase()
{
    if (!m_window)
        return;
    const int32_t background = m_window->GetBackgroundColour();
    int32_t* colours[] = {&m_colour, &m_plasterColour, &m_hatchColour, &m_hatchBackground};
    int32_t saved[4];
    for (int i = 0; i < 4; ++i) {
        saved[i] = *colours[i];
        *colours[i] = background;
    }
    Draw();
    for (int i = 0; i < 4; ++i)
        *colours[i] = saved[i];
}

// ---------------------------------------------------------------------------------------------
// Updates

void CWall::Regenerate()
{
    // The body, its corner points and its openings go by the direction the ends have now: a
    // turn of the wall reaches the plan angle only when the joints are followed.
    if (X(0) != X(1) || Y(0) != Y(1))
        m_planAngle = Axis().angle;
    m_outline.clear();
    m_plaster.clear();
    BuildOutline();
    // A new thickness, offset or plaster may move the body out of the kept box where the
    // drawn box stays the same. The kept box holds the drawn box and the vertices, so a body
    // inside those needs no write (regeneration keeps the set's cache lines clean).
    POINT2D c[4];
    PlasteredBodyCorners(c);
    const BOX2D drawn = CDrawObject::GetSetBox();
    for (const POINT2D& p : c)
        if (!(p.x >= drawn.xmin && p.x <= drawn.xmax && p.y >= drawn.ymin && p.y <= drawn.ymax)) {
            UpdateSetBox();
            break;
        }
}

BOX2D CWall::GetSetBox() const
{
    BOX2D box = CDrawObject::GetSetBox();
    POINT2D c[4];
    PlasteredBodyCorners(c);
    for (const POINT2D& p : c)
        WidenKeepingNaN(box, p.x, p.y);
    return box;
}

void CWall::Rejoin()
{
    // Rebuilt, not appended to: Rejoin may run on a wall that already has its outline.
    m_outline.clear();
    m_plaster.clear();
    BuildOutline();
    for (int i = 0; i < 2; ++i) {
        // A joint that is gone is made again where the end lies.
        CNode* node = GetNode(i);
        if (!node) {
            AttachEndToNode(i);
            node = GetNode(i);
        }
        if (node) {
            node->Attach(*this);
            node->RecomputeJoints();
        }
    }
}

void CWall::UpdateInPlace()
{
    if (!m_window)
        return;
    // Under a regeneration hold (a step of many splits) the update waits for the hold's end,
    // which brings every wall so noted up to date once.
    CLocalRegeneration around;
    around.Note(*this);
    if (PutOffLocalRegeneration(*m_window, around))
        return;
    // The walls whose outlines depend on this one: itself and those at its joints; then the
    // joints of all of them, which are mitred and cut at columns again.
    std::vector<CWall*> walls{this};
    for (int i = 0; i < 2; ++i)
        if (const CNode* node = GetNode(i))
            for (const int32_t id : node->GetList(NODE_LIST_WALLS))
                if (auto* wall = dynamic_cast<CWall*>(m_window->FindObjectById(id));
                    wall && std::find(walls.begin(), walls.end(), wall) == walls.end())
                    walls.push_back(wall);
    std::vector<CNode*> nodes;
    for (CWall* wall : walls)
        for (int i = 0; i < 2; ++i)
            if (CNode* node = wall->GetNode(i);
                node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
                nodes.push_back(node);
    for (CWall* wall : walls) {
        wall->FollowNodes();
        wall->Regenerate();
    }
    for (CNode* node : nodes) {
        node->SortLists();
        node->RecomputeJoints();
    }
    // Column plaster is cut by the walls again from its own outline.
    for (CNode* node : nodes)
        for (const int32_t id : node->GetList(NODE_LIST_COLUMNS))
            if (CDrawObject* column = m_window->FindObjectById(id))
                column->Regenerate();
    for (CNode* node : nodes)
        node->TrimOutlinesAtColumns();
    for (CWall* wall : walls) {
        wall->FollowParents();
        // Doors and windows cut their openings into the rebuilt outline.
        for (int c = 0; c < wall->GetChildCount(); ++c)
            if (CDrawObject* child = wall->GetChild(c); child && child->GetType() == OBJ_DOOR_WINDOW)
                child->FollowParents();
        wall->FinishGeometry();
        wall->UpdateExtents();
    }
}

double CWall::GetAxisLength() const
{
    return std::hypot(X(1) - X(0), Y(1) - Y(0));
}

double CWall::DistanceAlongAxis(const POINT2D& point) const
{
    const double length = GetAxisLength();
    if (length <= 0.0)
        return 0.0;
    return ((point.x - X(0)) * (X(1) - X(0)) + (point.y - Y(0)) * (Y(1) - Y(0))) / length;
}

bool CWall::SplitWouldCutOpening(const POINT2D& point) const
{
    const double at = DistanceAlongAxis(point);
    for (int c = 0; c < GetChildCount(); ++c) {
        const auto* door = dynamic_cast<const CDoorWindow*>(GetChild(c));
        double from = 0.0, to = 0.0, length = 0.0;
        if (!door || !door->GetSpanOnWall(from, to, length))
            continue;
        const double tolerance = 1e-7 * (1.0 + length);
        if (from < at - tolerance && to > at + tolerance)
            return true;
    }
    return false;
}

CDrawObject* CWall::SplitAtNode(CNode* node, bool recordUndo)
{
    if (!node || !m_window)
        return nullptr;
    if (!HasNoLinkedSlab(*this)) {
        MessageBoxRes(IDS_SPLIT_SLAB_REFUSED, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    if (NodeIsMemberEnd(*this, *node))
        return nullptr;

    // Each opening goes to the part that holds its centre; one the joint would cut refuses the
    // split before anything changes.
    if (SplitWouldCutOpening({node->GetX(), node->GetY()})) {
        MessageBoxRes(CDoorWindow::IDS_SPLIT_THROUGH_OPENING, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    const double at = DistanceAlongAxis({node->GetX(), node->GetY()});
    std::vector<CDoorWindow*> doors, beyond;
    for (int c = 0; c < GetChildCount(); ++c) {
        auto* door = dynamic_cast<CDoorWindow*>(GetChild(c));
        double from = 0.0, to = 0.0, wallLength = 0.0;
        if (!door || !door->GetSpanOnWall(from, to, wallLength))
            continue;
        doors.push_back(door);
        if ((from + to) / 2.0 > at)
            beyond.push_back(door);
    }
    if (recordUndo && !doors.empty() && GetVertexCount() >= 2 && GetNodeCount() >= 2) {
        // The openings change hosts and are measured again; the wall's child list changes
        // with them. Pushed before the end edit, so that it is taken back last.
        std::vector<std::unique_ptr<CDrawObject>> copies;
        copies.push_back(Clone());
        for (const CDoorWindow* door : doors)
            copies.push_back(door->Clone());
        m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    }

    auto* part = static_cast<CWall*>(SplitMemberAtNode(*this, *node, Clone(), recordUndo, nullptr));
    if (!part)
        return nullptr;
    for (CDoorWindow* door : beyond) {
        // The host stays parent 0.
        std::vector<CDrawObject*> others;
        for (int i = 1; i < door->GetParentCount(); ++i)
            if (CDrawObject* other = door->GetParent(i))
                others.push_back(other);
        RemoveChild(*door);
        door->ClearParents();
        door->AddParent(*part, true);
        for (CDrawObject* other : others)
            door->AddParent(*other, false);
    }
    // Measured again on its wall from the place it has in the plan.
    for (CDoorWindow* door : doors)
        door->Reanchor();

    // Both parts end as a full regeneration would leave them, mitred at all their joints.
    UpdateInPlace();
    part->UpdateInPlace();
    return part;
}
