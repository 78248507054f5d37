/*
 * Finds where drafting lines, circles and arcs cross, for snapping and for extending. Both
 * functions choose a routine by the two type codes, turn the objects into segment, line or arc
 * records and collect up to two crossings in a local buffer. IntersectObjects reports crossings of
 * the objects as drawn, while IntersectObjectsForExtend looks along the object's full line or
 * circle and keeps those outside the part drawn. Neither clears the caller's list, so results of
 * several calls can gather in it.
 */
#include "drafting/ObjectIntersections.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "geometry/ArcGeometry.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/Command.h"
#include "model/TypeCodes.h"

namespace {

// The commands' intersection snap finds the crossings of these objects.
const bool intersectorInstalled = [] {
    SetObjectIntersector(&IntersectObjects);
    return true;
}();

// The arc or circle of an object as an arc record in degrees; a circle is the arc from 0 to
// fullTurn. False for any other object.
bool ArcOf(const CDrawObject& object, double fullTurn, ARC_RECORD& arc)
{
    // The type code and the actual class must both match; otherwise the result is false and the
    // record stays as it was. For an arc fullTurn has no effect, since its own angles are used.
    if (object.GetType() == OBJ_ARC) {
        if (const auto* a = dynamic_cast<const CArc*>(&object)) {
            const POINT2D c = a->GetCentre();
            FillArcRecord(ARC_DEGREES, &arc, c.x, c.y, a->GetRadius(), a->GetStartAngle(), a->GetEndAngle());
            return true;
        }
    } else if (object.GetType() == OBJ_CIRCLE) {
        if (const auto* c = dynamic_cast<const CCircle*>(&object)) {
            FillArcRecord(ARC_DEGREES, &arc, c->X(0), c->Y(0), c->GetRadius(), 0.0, fullTurn);
            return true;
        }
    }
    return false;
}

void Append(std::vector<POINT2D>& list, const POINT2D* points, int count)
{
    for (int i = 0; i < count; ++i)
        AppendPointUnique(points[i], list, true);
}

}  // namespace

void IntersectObjects(const CDrawObject& object1, const CDrawObject& object2, std::vector<POINT2D>& list)
{
    const int32_t t1 = object1.GetType(), t2 = object2.GetType();
    // Two places are enough, since a line and a circle, or two different circles, cross at most
    // twice. A pair of types not handled below leaves the count at 0 and the list unchanged.
    POINT2D points[2];
    int count = 0;
    SEGMENT2D s1, s2;
    ARC_RECORD a1, a2;
    if (t1 == OBJ_LINE && t2 == OBJ_LINE) {
        if (object1.GetSegment(&s1) && object2.GetSegment(&s2) && IntersectSegments(s1, s2, points[0]))
            count = 1;
    } else if ((t1 == OBJ_LINE && t2 == OBJ_CIRCLE) || (t1 == OBJ_CIRCLE && t2 == OBJ_LINE)) {
        const CDrawObject& line = t1 == OBJ_LINE ? object1 : object2;
        const CDrawObject& circle = t1 == OBJ_LINE ? object2 : object1;
        if (line.GetSegment(&s1) && ArcOf(circle, 0.0, a1))
            IntersectCircleSegment(a1, s1, points[0], points[1], count);
    } else if ((t1 == OBJ_LINE && t2 == OBJ_ARC) || (t1 == OBJ_ARC && t2 == OBJ_LINE)) {
        const CDrawObject& line = t1 == OBJ_LINE ? object1 : object2;
        const CDrawObject& arc = t1 == OBJ_LINE ? object2 : object1;
        if (line.GetSegment(&s1) && ArcOf(arc, 0.0, a1))
            IntersectArcSegment(a1, s1, points[0], points[1], count);
    } else if (t1 == OBJ_ARC && t2 == OBJ_ARC) {
        if (ArcOf(object1, 0.0, a1) && ArcOf(object2, 0.0, a2))
            IntersectArcs(a1, a2, points[0], points[1], count);
    } else if ((t1 == OBJ_CIRCLE && t2 == OBJ_ARC) || (t1 == OBJ_ARC && t2 == OBJ_CIRCLE)) {
        const CDrawObject& arc = t1 == OBJ_ARC ? object1 : object2;
        const CDrawObject& circle = t1 == OBJ_ARC ? object2 : object1;
        // The circle goes through the arc routine here, so it needs a real sweep instead of the 0
        // to 0 passed to the circle routines. As 0 and 360 are the same direction, an end of
        // 359.9999 keeps the two ends apart.
        if (ArcOf(arc, 0.0, a1) && ArcOf(circle, 359.9999, a2))
            IntersectArcs(a1, a2, points[0], points[1], count);
    } else if (t1 == OBJ_CIRCLE && t2 == OBJ_CIRCLE) {
        if (ArcOf(object1, 0.0, a1) && ArcOf(object2, 0.0, a2))
            IntersectCircles(a1, a2, points[0], points[1], count);
    }
    Append(list, points, count);
}

void IntersectObjectsForExtend(const CDrawObject& object, const CDrawObject& boundary,
                               std::vector<POINT2D>& list)
{
    const int32_t ta = object.GetType(), tb = boundary.GetType();
    POINT2D points[2];
    int count = 0;
    if (ta == OBJ_LINE) {
        SEGMENT2D segment;
        if (!object.GetSegment(&segment))
            return;
        LINE2D line;
        ARC_RECORD b;
        if (tb == OBJ_LINE) {
            LINE2D other;
            // Both objects count as unbounded lines here, so the crossing may lie beyond the
            // boundary's ends as well. A line from (0,0) to (4,0) and a boundary on x = 6 meet at
            // (6,0), which is kept below; with a boundary on x = 2 the point (2,0) lies on the
            // segment and is dropped.
            if (object.GetLine(&line) && boundary.GetLine(&other) && IntersectLines(line, other, points[0]))
                count = 1;
        } else if (tb == OBJ_CIRCLE) {
            PARAMLINE2D param;
            if (ArcOf(boundary, 0.0, b) && param.FromPoints(segment.start, segment.end) == GEO_OK) {
                param.NormalizeDirection();
                IntersectCircleLine(b, param, points[0], points[1], count);
            }
        } else if (tb == OBJ_ARC) {
            if (object.GetLine(&line) && ArcOf(boundary, 0.0, b))
                IntersectArcLine(b, line, points[0], points[1], count);
        }
        // Only crossings beyond the line's own segment extend it.
        for (int i = 0; i < count; ++i) {
            // The box test is enough because the points already lie on the segment's line, and
            // such a point inside the segment's box is on the segment itself.
            if (!IsPointInSegmentBox(segment, points[i]))
                AppendPointUnique(points[i], list, true);
        }
        return;
    }
    if (ta != OBJ_ARC)
        return;
    ARC_RECORD a, b;
    if (!ArcOf(object, 0.0, a))
        return;
    if (tb == OBJ_LINE) {
        SEGMENT2D segment;
        // The circle routine is used so that crossings outside the arc's sweep are found too. The
        // boundary counts only as its drawn segment here, unlike in the line case above.
        if (boundary.GetSegment(&segment))
            IntersectCircleSegment(a, segment, points[0], points[1], count);
    } else if (tb == OBJ_CIRCLE) {
        if (ArcOf(boundary, 0.0, b))
            IntersectCircles(a, b, points[0], points[1], count);
    } else if (tb == OBJ_ARC) {
        // The sweep is opened on a copy, because the filter below still needs the arc's own start
        // and end in a.
        ARC_RECORD whole = a;
        whole.start = 0.0;
        whole.end = 359.99;
        if (ArcOf(boundary, 0.0, b))
            IntersectArcs(whole, b, points[0], points[1], count);
    }
    // Only crossings off the arc's own sweep extend it.
    for (int i = 0; i < count; ++i) {
        // For an arc from 0 to 90 degrees about (0,0) with radius 5, the crossing (0,-5) lies at
        // 270 and is kept, while (3,4) lies at about 53 and is dropped.
        const double angle = LineAngle(a.cx, a.cy, points[i].x, points[i].y);
        if (!IsAngleInArc(a.start, a.end, angle))
            AppendPointUnique(points[i], list, true);
    }
}
