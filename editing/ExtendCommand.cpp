#include "editing/ExtendCommand.h"

#include "drafting/Arc.h"
#include "drafting/ObjectIntersections.h"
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
    RegisterCommandClass<CExtendCommand>("CExtendCommand", {{CExtendCommand::ID_EXTEND, "EXTEND"}});


POINT2D PointAtAngle(const POINT2D& centre, double radius, double degrees)
{
    return {centre.x + radius * std::cos(degrees * kDegToRad), centre.y + radius * std::sin(degrees * kDegToRad)};
}

}  // namespace

CExtendCommand::CExtendCommand(CDrawWnd* window, const std::string& name)
    : CBoundaryCommand(window, name, CAPTION_EXTEND, IDS_SELECT_BOUNDARIES, IDS_PICK_OBJECT)
{
    (void)registered;
}

void CExtendCommand::FirstPoint()
{
    if (!IsPicking())
        return;
    CDrawObject* object = m_window->HitTestTypes(&m_cursorPoint, {8, 9});
    if (!object)
        return;
    const bool extended = object->GetType() == OBJ_LINE ? ExtendLine(object)
                                                        : ExtendArc(object, m_cursorPoint.x, m_cursorPoint.y);
    if (!extended)
        ShowStatusMessageId(IDS_NO_CROSSING);
}

bool CExtendCommand::ExtendLine(CDrawObject* line)
{
    SEGMENT2D segment;
    if (!IsPicking() || line->GetType() != OBJ_LINE || !line->GetSegment(&segment))
        return false;
    std::vector<POINT2D> points{segment.start, segment.end};
    // Line boundaries count as infinite lines, so every boundary is asked.
    Candidates(nullptr, line, m_candidates);
    for (CDrawObject* boundary : m_candidates)
        IntersectObjectsForExtend(*line, *boundary, points);
    if (points.size() == 2)
        return false;
    SortPointsAlongLine(points.data(), int(points.size()));
    POINT2D middle = segment.start;
    line->SnapMidpoint(&middle, false);
    int lo = -1;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        SEGMENT2D pair;
        pair.Set(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
        if (IsPointInSegmentBox(pair, middle))
            lo = int(i);
    }
    if (lo < 0)
        return false;
    int hi = lo + 1;
    const int last = int(points.size()) - 1;
    if (lo > 0)
        --lo;
    else if (hi == last)
        return false;
    if (hi < last)
        ++hi;
    const int32_t colour = line->GetColour();
    const std::string lineType = CReplacementStep::LineTypeOf(*line);
    RemoveReplaced(line);
    Step().AddLine(colour, lineType, points[size_t(lo)], points[size_t(hi)]);
    return true;
}

bool CExtendCommand::ExtendArc(CDrawObject* object, double x, double y)
{
    auto* arc = dynamic_cast<CArc*>(object);
    if (!IsPicking() || !arc)
        return false;
    const POINT2D centre = arc->GetCentre();
    const double radius = arc->GetRadius();
    // Boundaries that can meet the arc's whole circle.
    BOX2D circleBox;
    circleBox.Set(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
    Candidates(&circleBox, arc, m_candidates);
    std::vector<POINT2D> crossings;
    for (CDrawObject* boundary : m_candidates)
        IntersectObjectsForExtend(*arc, *boundary, crossings);
    if (crossings.empty())
        return false;
    const double a0 = arc->GetStartAngle(), a1 = arc->GetEndAngle();
    const POINT2D start = PointAtAngle(centre, radius, a0), end = PointAtAngle(centre, radius, a1);
    const double pick = LineAngle(centre.x, centre.y, x, y);
    const bool atStart = AngleDifference(pick, a0) <= AngleDifference(pick, a1);
    const POINT2D& moved = atStart ? start : end;
    const POINT2D& kept = atStart ? end : start;
    const double a = LineAngle(centre.x, centre.y, moved.x, moved.y);
    const double b = LineAngle(centre.x, centre.y, kept.x, kept.y);
    // Of the crossings on the moved end's side, the first reached going outward from it: the
    // shortest turn clockwise from the start, counter-clockwise from the end. The first in the
    // array wins a tie.
    bool found = false;
    double chosen = 0.0, best = 0.0;
    for (const POINT2D& p : crossings) {
        const double c = LineAngle(centre.x, centre.y, p.x, p.y);
        if (AngleDifference(c, a) > AngleDifference(c, b))
            continue;
        double turn = atStart ? a - c : c - a;
        while (turn < 0.0)
            turn += 360.0;
        while (turn >= 360.0)
            turn -= 360.0;
        if (!found || turn < best) {
            found = true;
            best = turn;
            chosen = c;
        }
    }
    if (!found)
        return false;
    const int32_t colour = arc->GetColour();
    const std::string lineType = CReplacementStep::LineTypeOf(*arc);
    RemoveReplaced(arc);
    if (atStart)
        Step().AddArc(colour, lineType, centre, radius, chosen, a1);
    else
        Step().AddArc(colour, lineType, centre, radius, a0, chosen);
    return true;
}
