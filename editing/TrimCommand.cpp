/*
 * Trims by replacement: the crossings with the cutters are gathered and sorted along the object,
 * the piece under the pick is found between two neighbouring points, the object is removed and
 * what remains is added as new objects through Step(). A click on an object does this at once,
 * while a click on empty ground sets m_pointCount to 1 and opens a fence that NextPoint closes.
 * Both ways go through TrimObject, which picks the routine by type. Lines and arcs count their own
 * ends as points; a circle has none and needs two crossings.
 */
#include "editing/TrimCommand.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/ObjectIntersections.h"
#include "geometry/ArcGeometry.h"
#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <cmath>

namespace {

const bool registered =
    RegisterCommandClass<CTrimCommand>("CTrimCommand", {{CTrimCommand::ID_TRIM, "TRIM"}});


POINT2D PointAtAngle(const POINT2D& centre, double radius, double degrees)
{
    POINT2D p;
    PointOnCircle(0, centre, radius, degrees, p);
    return p;
}

double AngleFrom(const POINT2D& centre, const POINT2D& p)
{
    return LineAngle(centre.x, centre.y, p.x, p.y);
}

// The pair (i, (i + 1) mod n) of points sorted by angle whose counter-clockwise arc holds the
// angle; the last pair that does (the piece after a crossing the pick lies on); -1 for none.
int PieceAtAngle(const POINT2D& centre, const std::vector<POINT2D>& points, double angle)
{
    int found = -1;
    const int n = int(points.size());
    for (int i = 0; i < n; ++i) {
        const int next = (i + 1) % n;
        if (IsAngleInArc(AngleFrom(centre, points[size_t(i)]), AngleFrom(centre, points[size_t(next)]), angle))
            found = i;
    }
    return found;
}

}  // namespace

CTrimCommand::CTrimCommand(CDrawWnd* window, const std::string& name)
    : CBoundaryCommand(window, name, CAPTION_TRIM, IDS_SELECT_CUTTERS, IDS_PICK_OBJECT)
{
    (void)registered;
}

void CTrimCommand::FirstPoint()
{
    // Clicks count as trims only once the choice of cutters is over.
    if (!IsPicking())
        return;
    m_basePoint = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    CDrawObject* object = m_window->HitTestTypes(&m_cursorPoint, {8, 10, 9});
    if (!object) {
        // Nothing was hit, so this point stays as the fence's start and the band follows the
        // cursor from here.
        m_pointCount = 1;
        ShowBand();
        return;
    }
    if (!TrimObject(object, m_cursorPoint))
        ShowStatusMessageId(IDS_NO_CROSSING);
}

void CTrimCommand::Update()
{
    if (m_pointCount == 0)
        return;
    // The band has to go while m_secondPoint still holds the end it was drawn with; NextPoint
    // keeps the same order.
    EraseBand();
    m_secondPoint = m_cursorPoint;
    ShowBand();
}

void CTrimCommand::NextPoint()
{
    EraseBand();
    m_pointCount = 0;
    m_secondPoint = m_cursorPoint;
    TrimAlongFence();
}

bool CTrimCommand::TrimObject(CDrawObject* object, const POINT2D& pick)
{
    switch (object->GetType()) {
    case OBJ_LINE:
        return TrimLine(object, pick.x, pick.y);
    case OBJ_ARC:
        return TrimArc(object, pick.x, pick.y);
    case OBJ_CIRCLE:
        return TrimCircle(object, pick.x, pick.y);
    default:
        return false;
    }
}

// Appends to points and clears nothing, so the ends a caller has put in beforehand stay.
// m_candidates is a shared work list, valid only until the next call.
void CTrimCommand::GatherCrossings(const CDrawObject& object, std::vector<POINT2D>& points)
{
    const BOX2D box = object.GetBox();
    Candidates(&box, &object, m_candidates);
    for (CDrawObject* cutter : m_candidates)
        IntersectObjects(object, *cutter, points);
}

bool CTrimCommand::TrimLine(CDrawObject* line, double x, double y)
{
    SEGMENT2D segment;
    if (!IsPicking() || !line->GetSegment(&segment))
        return false;
    // With the two ends in the list from the start, a size of 2 after gathering means that no
    // cutter crosses the line.
    std::vector<POINT2D> points{segment.start, segment.end};
    GatherCrossings(*line, points);
    if (points.size() == 2)
        return false;
    SortPointsAlongLine(points.data(), int(points.size()));
    // The outer ends are read after sorting, because the sort decides which end of the segment
    // comes first.
    const POINT2D first = points.front(), last = points.back();
    // The click is seldom exactly on the line, so it is projected before being compared with the
    // pieces. Where it falls on a shared point, the later piece wins.
    POINT2D pick{x, y};
    ProjectPointOnLine(pick, segment);
    int piece = -1;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        SEGMENT2D pair;
        pair.Set(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
        if (IsPointInSegmentBox(pair, pick))
            piece = int(i);
    }
    if (piece < 0)
        return false;
    // For a line from 0 to 10 crossed at 3 and 7, a pick at 5 removes 3 to 7 and leaves 0 to 3 and
    // 10 to 7. A pick at 9 removes 7 to 10, and as that piece reaches the end only 0 to 7 is
    // added.
    const POINT2D from = points[size_t(piece)], to = points[size_t(piece) + 1];
    const CDrawObject& looks = *line;
    // Colour and line type are read before RemoveReplaced, after which the object is no longer
    // used.
    const int32_t colour = looks.GetColour();
    const std::string lineType = CReplacementStep::LineTypeOf(looks);
    RemoveReplaced(line);
    if (!PointsEqual2D(from, first))
        Step().AddLine(colour, lineType, first, from);
    if (!PointsEqual2D(to, last))
        Step().AddLine(colour, lineType, last, to);
    return true;
}

bool CTrimCommand::TrimArc(CDrawObject* object, double x, double y)
{
    auto* arc = dynamic_cast<CArc*>(object);
    if (!IsPicking() || !arc)
        return false;
    const POINT2D centre = arc->GetCentre();
    const double radius = arc->GetRadius();
    // The ends are computed as points so that they can be sorted together with the crossings and
    // compared with the piece found.
    const POINT2D start = PointAtAngle(centre, radius, arc->GetStartAngle());
    const POINT2D end = PointAtAngle(centre, radius, arc->GetEndAngle());
    std::vector<POINT2D> points{start, end};
    GatherCrossings(*arc, points);
    if (points.size() == 2)
        return false;
    SortPointsByAngle(centre, points.data(), int(points.size()));
    const int piece = PieceAtAngle(centre, points, LineAngle(centre.x, centre.y, x, y));
    if (piece < 0)
        return false;
    const POINT2D from = points[size_t(piece)];
    // The wrap matters for arcs that pass through 0 degrees: one from 350 to 60 crossed at 20
    // sorts as 20, 60, 350, and its first piece is the pair 350 to 20.
    const POINT2D to = points[size_t(piece + 1) % points.size()];
    const int32_t colour = arc->GetColour();
    const std::string lineType = CReplacementStep::LineTypeOf(*arc);
    RemoveReplaced(arc);
    // For an arc from 30 to 120 crossed at 80, a pick at 50 gives the piece 30 to 80. It begins at
    // the arc's start, so only 80 to 120 is added.
    if (!PointsEqual2D(from, start))
        Step().AddArc(colour, lineType, centre, radius, AngleFrom(centre, start), AngleFrom(centre, from));
    if (!PointsEqual2D(to, end))
        Step().AddArc(colour, lineType, centre, radius, AngleFrom(centre, to), AngleFrom(centre, end));
    return true;
}

bool CTrimCommand::TrimCircle(CDrawObject* object, double x, double y)
{
    auto* circle = dynamic_cast<CCircle*>(object);
    if (!IsPicking() || !circle)
        return false;
    std::vector<POINT2D> points;
    GatherCrossings(*circle, points);
    // A single crossing, such as a point of contact, does not divide a circle into two pieces.
    if (points.size() < 2)
        return false;
    const POINT2D centre{circle->X(0), circle->Y(0)};
    SortPointsByAngle(centre, points.data(), int(points.size()));
    const int piece = PieceAtAngle(centre, points, LineAngle(centre.x, centre.y, x, y));
    if (piece < 0)
        return false;
    // With crossings at 40 and 130 and a pick at 90, the piece 40 to 130 goes and a 270 degree arc
    // from 130 round to 40 takes the circle's place.
    const POINT2D from = points[size_t(piece)];
    const POINT2D to = points[size_t(piece + 1) % points.size()];
    const int32_t colour = circle->GetColour();
    const std::string lineType = CReplacementStep::LineTypeOf(*circle);
    const double radius = circle->GetRadius();
    RemoveReplaced(circle);
    // The rest of the circle, counter-clockwise from the piece's end round to its start.
    Step().AddArc(colour, lineType, centre, radius, AngleFrom(centre, to), AngleFrom(centre, from));
    return true;
}

void CTrimCommand::TrimAlongFence()
{
    SEGMENT2D fence;
    fence.Set(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
    // Passes objects whose box overlaps the fence's box. This is only a coarse choice; the exact
    // crossing is tested for each object below.
    CBoxFilter filter;
    filter.AtLeast(CBoxFilter::XMAX, std::min(fence.start.x, fence.end.x))
        .AtMost(CBoxFilter::XMIN, std::max(fence.start.x, fence.end.x))
        .AtLeast(CBoxFilter::YMAX, std::min(fence.start.y, fence.end.y))
        .AtMost(CBoxFilter::YMIN, std::max(fence.start.y, fence.end.y));
    // Listed first, so that the pieces made on the way are not visited.
    std::vector<CDrawObject*> listed;
    for (CDrawObject* object : m_window->GetObjects().Passing(filter)) {
        const int32_t type = object->GetType();
        if (type == OBJ_LINE || type == OBJ_ARC || type == OBJ_CIRCLE)
            listed.push_back(object);
    }
    // Each listed object is trimmed at most once, at p. Where the fence crosses a circle or arc
    // twice, the second point q is not used. A trim that fails here shows no message, unlike a
    // single click.
    for (CDrawObject* object : listed) {
        POINT2D p, q;
        int count = 0;
        bool crossed = false;
        if (object->GetType() == OBJ_LINE) {
            SEGMENT2D segment;
            crossed = object->GetSegment(&segment) && IntersectSegments(segment, fence, p);
        } else if (object->GetType() == OBJ_CIRCLE) {
            auto* circle = static_cast<CCircle*>(object);
            ARC_RECORD record;
            FillArcRecord(ARC_DEGREES, &record, circle->X(0), circle->Y(0), circle->GetRadius(), 0.0, 0.0);
            crossed = IntersectCircleSegment(record, fence, p, q, count) && count > 0;
        } else if (auto* arc = dynamic_cast<CArc*>(object)) {
            const POINT2D c = arc->GetCentre();
            ARC_RECORD record;
            FillArcRecord(ARC_DEGREES, &record, c.x, c.y, arc->GetRadius(), arc->GetStartAngle(),
                          arc->GetEndAngle());
            crossed = IntersectArcSegment(record, fence, p, q, count) && count > 0;
        }
        if (crossed)
            TrimObject(object, p);
    }
}
