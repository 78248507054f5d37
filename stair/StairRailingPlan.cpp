/*
 * Draws a railing in plan by walking its lines in order and handing each visible one to the
 * drawing function for its kind. Each function gets the cut lines shared with the neighbours,
 * offsets the line's course by half the width to both sides, draws the sides through the section
 * break helpers and passes the finished band on for closing and registering. The pair of break
 * flags is read and updated by each line drawn, so the lines must be drawn in railing order.
 */
#include "stair/StairRailingPlan.h"

#include "geometry/ArcGeometry.h"
#include "geometry/Intersections.h"
#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/StairGeometry.h"
#include "stair/StairPlanDrawing.h"
#include "stair/StairRailing.h"
#include "stair/StairSecondaryNode.h"
#include "stair/UstairFile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
// The railings' colour index in plan.
constexpr int32_t kRailingColour = 4;
// Points along each side of an arc band's outline.
constexpr int kArcOutlinePoints = 30;

// An index outside the railing gives null, so callers may ask for index - 1 and index + 1 without
// a check; GetEndCutLines takes null as having no neighbour.
const CStairRailingLine* LineAt(const CStairRailing& railing, int index)
{
    return index >= 0 && size_t(index) < railing.Lines().size() ? railing.Lines()[size_t(index)].get()
                                                                  : nullptr;
}

// The first node and the last (a straight line's second node).
bool EndPoints(CStairDefinition& definition, const CStairRailingLine& line, POINT2D& first, POINT2D& last)
{
    const auto& ids = line.GetNodeIds();
    if (ids.size() < 2)
        return false;
    // The ids are looked up in the definition, and a missing node makes the caller draw nothing
    // for the line.
    CStairSecondaryNode* a = definition.FindSecondaryNodeById(ids.front());
    CStairSecondaryNode* b =
        definition.FindSecondaryNodeById(line.GetKind() == STAIR_SEGMENT_LINEAR ? ids[1] : ids.back());
    if (!a || !b)
        return false;
    first = POINT2D{a->GetX(), a->GetY()};
    last = POINT2D{b->GetX(), b->GetY()};
    return true;
}

// The closing lines across the band where the railing ends, then the band's outline.
void CloseBand(CStairDefinition& definition, const CStairRailing& railing, int index,
               const POINT2D sideStart[2], const POINT2D sideEnd[2], std::vector<POINT2D> outline)
{
    // Joints between lines get no closing line. In a railing of one line index 0 is both first and
    // last, so both ends are closed.
    if (index == 0)
        definition.AddPlanLineDirect(sideStart[0].x, sideStart[0].y, sideStart[1].x, sideStart[1].y,
                                     kRailingColour, "CONTINUOUS");
    if (size_t(index) + 1 == railing.Lines().size())
        definition.AddPlanLineDirect(sideEnd[0].x, sideEnd[0].y, sideEnd[1].x, sideEnd[1].y,
                                     kRailingColour, "CONTINUOUS");
    definition.AddPlanPolygon(std::move(outline));
}

} // namespace

void DrawLinearRailing2D(CStairDefinition& definition, const CStairRailing& railing, int index,
                         bool afterBreak[2], double width, const CStairArea& area)
{
    const CStairRailingLine* line = LineAt(railing, index);
    POINT2D p1, p2;
    if (!line || !EndPoints(definition, *line, p1, p2))
        return;
    LINE2D startLine, endLine;
    // The neighbours are taken by position whether visible or not, so a line keeps its mitre
    // beside a hidden one.
    line->GetEndCutLines(LineAt(railing, index - 1), LineAt(railing, index + 1), p1, p2, startLine, endLine);
    SEGMENT2D sides[2];
    OffsetStripSides(startLine, endLine, p1, p2, width, sides[0], sides[1]);
    // Each side has its own flag, since a slanting break can cross the two sides at different
    // places. The flag returned is the state in which the same side of the next line begins.
    for (int k = 0; k < 2; ++k)
        afterBreak[k] = AddPlanSegmentAtBreak(area, afterBreak[k], sides[k].start, sides[k].end, kRailingColour,
                                              area.GetRailingStyle(), area.GetRailingStyleAfterBreak(), false,
                                              nullptr);
    const POINT2D starts[2] = {sides[0].start, sides[1].start};
    const POINT2D ends[2] = {sides[0].end, sides[1].end};
    // The outline runs along one side and back along the other; taking both sides in the same
    // direction would make the polygon cross itself.
    CloseBand(definition, railing, index, starts, ends, {sides[0].start, sides[0].end, sides[1].end, sides[1].start});
}

void DrawArcRailing2D(CStairDefinition& definition, const CStairRailing& railing, int index,
                      bool afterBreak[2], double width, const CStairArea& area)
{
    const CStairRailingLine* line = LineAt(railing, index);
    POINT2D first, last;
    ARC_RECORD arc;
    bool reversed = false;
    if (!line || !EndPoints(definition, *line, first, last) || !line->GetArc(arc, reversed))
        return;
    LINE2D startLine, endLine;
    line->GetEndCutLines(LineAt(railing, index - 1), LineAt(railing, index + 1), first, last, startLine, endLine);
    // The arc runs counter-clockwise from its start angle; a clockwise line starts at its end.
    const LINE2D& arcStartLine = reversed ? endLine : startLine;
    const LINE2D& arcEndLine = reversed ? startLine : endLine;
    const auto pointAt = [&](double angle) {
        return POINT2D{arc.cx + arc.radius * std::cos(angle * kDegreesToRadians),
                       arc.cy + arc.radius * std::sin(angle * kDegreesToRadians)};
    };
    // These are the ends in the arc's own counter-clockwise order, whereas first and last are in
    // walking order. The offsetting below works in arc order, so it pairs them with the cut lines
    // swapped above.
    const POINT2D arcStart = pointAt(arc.start), arcEnd = pointAt(arc.end);
    ARC_RECORD sides[2];
    POINT2D sideFrom[2], sideTo[2];
    std::vector<POINT2D> outline;
    outline.reserve(2 * kArcOutlinePoints);
    for (int k = 0; k < 2; ++k) {
        // Side 0 is the outer one and side 1 the inner: a width of 10 around a radius of 100 puts
        // them at 105 and 95.
        const double d = k == 0 ? width / 2.0 : -width / 2.0;
        // Moved outwards for a positive d: the normal of the clockwise tangent.
        OffsetArcSide(arc, d, arc.start - 90.0, arc.end - 90.0, arcStart, arcEnd, arcStartLine, arcEndLine,
                      sides[k], sideFrom[k], sideTo[k]);
        // The break is met in walking order: a clockwise line (a mirrored one, say) is walked
        // from the arc's end to its start.
        afterBreak[k] = AddPlanArcAtBreak(area, sides[k], afterBreak[k], reversed ? sideTo[k] : sideFrom[k],
                                          reversed ? sideFrom[k] : sideTo[k], kRailingColour,
                                          area.GetRailingStyle(), area.GetRailingStyleAfterBreak());
        // The end angle is lifted above the start so that the points follow the arc
        // counter-clockwise: 350 to 20 becomes 350 to 380, a sweep of 30 degrees. Equal angles
        // become a full turn.
        double end = sides[k].end;
        while (end <= sides[k].start)
            end += 360.0;
        POINT2D points[kArcOutlinePoints];
        MakeArcPoints(kArcOutlinePoints, points, sides[k].cx, sides[k].cy, sides[k].radius,
                      sides[k].start * kDegreesToRadians, end * kDegreesToRadians);
        // The outer points go in forwards and the inner ones backwards, which makes one ring of 60
        // points.
        if (k == 0)
            outline.insert(outline.end(), points, points + kArcOutlinePoints);
        else
            outline.insert(outline.end(), std::rbegin(points), std::rend(points));
    }
    // Back to walking order, because CloseBand matches the start with the railing's first line and
    // the end with its last.
    const POINT2D* starts = reversed ? sideTo : sideFrom;
    const POINT2D* ends = reversed ? sideFrom : sideTo;
    CloseBand(definition, railing, index, starts, ends, std::move(outline));
}

void DrawNurbsRailing2D(CStairDefinition& definition, const CStairRailing& railing, int index,
                        bool afterBreak[2], double width, const CStairArea& area)
{
    const CStairRailingLine* line = LineAt(railing, index);
    if (!line)
        return;
    // A line that yields no spline, or has no samples, draws nothing and leaves the flags as they
    // were.
    const std::unique_ptr<BSPLINE> spline = line->BuildSpline();
    const int s = line->GetSamples();
    if (!spline || s < 1)
        return;
    const std::vector<POINT2D> points = SampleNurbs(*spline, s);
    if (points.size() < 2)
        return;
    LINE2D startLine, endLine;
    // The cuts pass through the first and last sampled points, the ends of the polyline being
    // offset, so no node lookup is needed here.
    line->GetEndCutLines(LineAt(railing, index - 1), LineAt(railing, index + 1), points.front(), points.back(),
                         startLine, endLine);
    std::vector<POINT2D> sides[2];
    for (int k = 0; k < 2; ++k) {
        OffsetPolylineEnds(points, k == 0 ? width / 2.0 : -width / 2.0, startLine, endLine, sides[k]);
        afterBreak[k] = AddPlanPolylineAtBreak(area, sides[k].data(), int(sides[k].size()), afterBreak[k],
                                               kRailingColour, area.GetRailingStyle(),
                                               area.GetRailingStyleAfterBreak(), false);
    }
    const POINT2D starts[2] = {sides[0].front(), sides[1].front()};
    const POINT2D ends[2] = {sides[0].back(), sides[1].back()};
    // Side 0 is copied because sides is still needed in its drawn order; side 1 is then added from
    // its end back to its start.
    std::vector<POINT2D> outline = sides[0];
    outline.insert(outline.end(), sides[1].rbegin(), sides[1].rend());
    CloseBand(definition, railing, index, starts, ends, std::move(outline));
}

void CStairRailing::DrawPlan(const CStairArea& area) const
{
    // Both sides begin before the break on each call, and the array is then shared by all lines of
    // this railing.
    bool afterBreak[2] = {false, false};
    const double width = GetThickness();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const CStairRailingLine& line = *m_lines[i];
        // A hidden line is passed over without touching the flags, so the next visible line goes
        // on from the state the last drawn one left.
        if (!line.IsVisible())
            continue;
        switch (line.GetKind()) {
        case STAIR_SEGMENT_LINEAR:
            DrawLinearRailing2D(*m_owner, *this, int(i), afterBreak, width, area);
            break;
        case STAIR_SEGMENT_ARC:
            DrawArcRailing2D(*m_owner, *this, int(i), afterBreak, width, area);
            break;
        case STAIR_SEGMENT_NURBS:
            DrawNurbsRailing2D(*m_owner, *this, int(i), afterBreak, width, area);
            break;
        default:
            break;
        }
    }
}
