// A contour's plan lines, each segment split at the section break of its area.
#include "stair/StairContour.h"

#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/StairPlanDrawing.h"
#include "stair/UstairFile.h"

// Draws the contour's segments in list order, picking the arc, polyline or straight adder by
// segment kind. Each adder gets both of the area's contour styles and returns the break flag,
// which is carried into the next segment.
void CStairContour::DrawPlan() const
{
    if (!IsDrawn())
        return;
    const int32_t colour = m_owner->GetColour(1);
    bool afterBreak = false;
    for (const auto& segment : m_segments) {
        // Runs before the skip below, so a segment without an area or geometry still passes
        // through the break rule, although no adder updates the flag for it.
        afterBreak = StartBreakFlag(m_breakRule, afterBreak);
        const CStairArea* area = m_owner->FindAreaByIndex(segment->GetAreaId());
        const CStairSegmentGeometry geometry = segment->Geometry();
        if (!area || !geometry.HasGeometry())
            continue;
        const std::string& before = area->GetContourStyle();
        const std::string& after = area->GetContourStyleAfterBreak();
        const std::vector<POINT2D> points = geometry.PlanPoints();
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
            afterBreak = AddPlanPolylineAtBreak(*area, points.data(), int(points.size()), afterBreak,
                                                colour, before, after, true);
            break;
        // A straight segment uses just the first two points, so the geometry must supply at least
        // two.
        default:
            afterBreak = AddPlanSegmentAtBreak(*area, afterBreak, points[0], points[1], colour, before,
                                               after, true, nullptr);
            break;
        }
    }
}
