// A line of travel in plan: its segments split at the section break, the start circle and
// the arrowheads.
#include "stair/StairLot.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/StairPlanDrawing.h"
#include "stair/UstairFile.h"

#include <cmath>

namespace {

// The arrowhead's sides open at this angle from the walking direction.
constexpr double kArrowAngle = 2.5307274154;
constexpr double kDegreesToRadians = 0.017453292519943295;

} // namespace

// Draws the segments in chain order, then the markers. Each segment takes its styles from its own
// area, while the markers use the area of the whole line of travel. The order matters, because the
// break state found on one segment decides the style of the next.
void CStairLot::DrawPlan(const SEGMENT2D* clip, bool arrowAtBreak) const
{
    const int32_t colour = m_owner->GetColour(4);
    // Turns true once a segment has passed the section break, and is handed to each following
    // segment so that it starts in the after-break style.
    bool afterBreak = false;
    bool drawn = false;
    for (const auto& segment : m_segments) {
        const CStairArea* area = m_owner->FindAreaByIndex(segment->GetAreaId());
        const CStairSegmentGeometry geometry = segment->Geometry();
        // A segment without an area has no line styles, and one without geometry has no points;
        // skipping them also protects the front, back and index accesses below.
        if (!area || !geometry.HasGeometry())
            continue;
        drawn = true;
        const std::string& before = area->GetLotStyle();
        const std::string& after = area->GetLotStyleAfterBreak();
        std::vector<POINT2D> points = geometry.PlanPoints();
        switch (segment->GetKind()) {
        case STAIR_SEGMENT_ARC: {
            ARC_RECORD arc;
            bool reversed = false;
            geometry.GetArc(arc, reversed);
            afterBreak = AddPlanArcAtBreak(*area, arc, afterBreak, points.front(), points.back(), colour,
                                           before, after);
            break;
        }
        case STAIR_SEGMENT_NURBS:
            if (clip) {
                for (size_t i = 0; i + 1 < points.size(); ++i) {
                    POINT2D at;
                    if (IntersectSegments(SEGMENT2D{points[i], points[i + 1]}, *clip, at) != 0) {
                        // Keeps the points up to the start of the crossed side and ends at the
                        // crossing. If the side from point 3 to point 4 is hit, points 0 to 3
                        // remain and the crossing becomes the fifth.
                        points.resize(i + 1);
                        points.push_back(at);
                        break;
                    }
                }
            }
            afterBreak = AddPlanPolylineAtBreak(*area, points.data(), int(points.size()), afterBreak,
                                                colour, before, after, true);
            break;
        default: {
            // The straight case reads two plan points by index, so it relies on the geometry check
            // above.
            POINT2D end = points[1];
            POINT2D at;
            if (clip && IntersectSegments(SEGMENT2D{points[0], points[1]}, *clip, at) != 0)
                end = at;
            POINT2D crossing;
            const bool passed = AddPlanSegmentAtBreak(*area, afterBreak, points[0], end, colour, before,
                                                      after, true, &crossing);
            // The arrowhead belongs to the one segment on which the state changes, so this test
            // has to come before afterBreak is updated. It points along the segment as clipped.
            if (!afterBreak && passed && arrowAtBreak)
                DrawArrowHead(crossing, LineAngle(points[0].x, points[0].y, end.x, end.y));
            afterBreak = passed;
            break;
        }
        }
    }
    // A line of travel with nothing to show has no start or end to mark.
    if (!drawn)
        return;
    if (HasBegin())
        DrawStartMarker();
    if (HasEnd()) {
        double t = 1.0;
        const int32_t method = m_owner->GetConstructionMethod();
        const double length = GetLength();
        // Outside method 3 the tip is drawn back from the end by D1 + D2, plus one tread if the
        // area has a top tread. With D1 + D2 = 5, a tread of 25 and a length of 300, t becomes 1 -
        // 30 / 300 = 0.9. The length test keeps the division away from zero.
        if (method != 3 && length > 1e-7) {
            double setBack = m_owner->GetD1() + m_owner->GetD2();
            const CStairArea* area = m_owner->FindAreaByIndex(m_areaId);
            if (area && area->HasTopTread())
                setBack += area->GetTread();
            t -= setBack / length;
        }
        DrawEndArrow(t);
    }
}

void CStairLot::DrawStartMarker() const
{
    const CStairChainGeometry geometry = Geometry();
    POINT2D p;
    if (!geometry.PointAtDistance(0.0, p))
        return;
    const double r = m_owner->GetD1() + m_owner->GetD2();
    // Turning the walking direction by 180 degrees puts the circle behind the start. Walking along
    // x from (0,0) with D1 + D2 = 5, the centre is (-5,0). This distance is independent of the
    // circle's radius, which comes from the begin expression.
    const double a = (geometry.DirectionAtDistance(0.0) + 180.0) * kDegreesToRadians;
    POINT2D centre{p.x + r * std::cos(a), p.y + r * std::sin(a)};
    // Method 3 has no such offset: the circle sits on the start point itself, and the joining line
    // below shrinks to a point.
    if (m_owner->GetConstructionMethod() == 3)
        centre = p;
    const int32_t colour = m_owner->GetColour(4);
    m_owner->AddPlanCircle(centre.x, centre.y, GetBeginValue(), colour, "CONTINUOUS");
    if (const CStairArea* area = m_owner->FindAreaByIndex(m_areaId))
        m_owner->AddPlanLine(SEGMENT2D{p, centre}, area->GetLotStyle(), colour);
}

// When no point exists at t, nothing is drawn. Otherwise tip and direction are taken at the same
// t, so the arrow follows a bend in the chain.
void CStairLot::DrawEndArrow(double t) const
{
    POINT2D tip;
    if (!PointAtRatio(t, tip))
        return;
    DrawArrowHead(tip, DirectionAtRatio(t));
}

void CStairLot::DrawArrowHead(const POINT2D& tip, double direction) const
{
    const double length = GetEndValue();
    // The head is first laid out for walking along x with its tip at the origin. The angle is in
    // radians, about 145 degrees, so dx is negative and both sides trail behind the tip: a length
    // of 10 gives about (-8.19, 5.74) and (-8.19, -5.74).
    const double dx = length * std::cos(kArrowAngle), dy = length * std::sin(kArrowAngle);
    const int32_t colour = m_owner->GetColour(4);
    for (const double side : {dy, -dy}) {
        POINT2D point{dx, side};
        // Turns the side's end into the walking direction, given in degrees, and carries it to the
        // tip.
        RotateMovePoint(point, tip.x, tip.y, direction);
        m_owner->AddPlanLine(SEGMENT2D{tip, point}, "CONTINUOUS", colour);
    }
}
