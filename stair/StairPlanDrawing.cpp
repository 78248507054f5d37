// The stair plan's drawing operations: dashes, the section break and the railings' masking.
#include "stair/StairPlanDrawing.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/LineType.h"
#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/StairPlanElements.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr char kContinuous[] = "CONTINUOUS";
constexpr char kNull[] = "NULL";
// A dot of the pattern shows as a piece this long.
constexpr double kDotLength = 0.015;
// A segment the pattern would cut into more pieces than this is drawn solid.
constexpr double kMaxDashPieces = 100000.0;

double PatternLength(const LINETYPE& type)
{
    double sum = 0.0;
    for (const double e : type.elements)
        sum += std::fabs(e);
    return sum;
}

// The pattern's phase along a polyline: the element and how much of it is used.
struct DASH_WALK {
    const std::vector<double>& elements;
    size_t index = 0;
    double used = 0.0;

    void Segment(CStairDefinition& definition, const POINT2D& a, const POINT2D& b, int32_t colour,
                 bool masking)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        double rest = std::fabs(elements[index]) - used;
        if (rest > length) {
            if (elements[index] >= 0.0)
                definition.AddPlanLineOpt(a.x, a.y, b.x, b.y, colour, kContinuous, masking);
            used += length;
            return;
        }
        if (length <= 0.0)
            return;
        const double ux = dx / length, uy = dy / length;
        POINT2D at = a;
        double left = length;
        while (left > 0.0) {
            double step = rest;
            bool finished = true;
            if (step > left) {
                step = left;
                finished = false;
            }
            const double drawn = step <= 1e-7 ? kDotLength : step;
            const POINT2D to{at.x + ux * drawn, at.y + uy * drawn};
            if (elements[index] >= 0.0)
                definition.AddPlanLineOpt(at.x, at.y, to.x, to.y, colour, kContinuous, masking);
            at = to;
            left -= step;
            if (finished) {
                used = 0.0;
                index = (index + 1) % elements.size();
                rest = std::fabs(elements[index]);
            } else {
                used = step;
            }
        }
    }
};

void AddPiece(CStairDefinition& definition, const POINT2D& a, const POINT2D& b, int32_t colour,
              const std::string& lineType, bool masking)
{
    const POINT2D points[2] = {a, b};
    AddPlanPolyline(definition, points, 2, colour, lineType, masking);
}

// The piece less what lies in the band between the area's break lines, where nothing is
// drawn: a piece walked the other way (a mirrored stair's railing, a winder's step line) or a
// line after the cut that turns back across it would otherwise run through the band.
void AddPieceOutsideBand(const CStairArea& area, const POINT2D& a, const POINT2D& b, int32_t colour,
                         const std::string& lineType, bool masking)
{
    const std::array<POINT2D, 4>& p = area.GetBreakPoints();
    const POINT2D band[4] = {p[0], p[1], p[3], p[2]};
    double twiceArea = 0.0;
    for (int i = 0; i < 4; ++i)
        twiceArea += band[i].x * band[(i + 1) % 4].y - band[(i + 1) % 4].x * band[i].y;
    SEGMENT2D piece{a, b}, second;
    // A band of no area (break lines that found no contour) covers nothing.
    const int pieces = std::fabs(twiceArea) > 1e-12 ? ClipSegmentByPolygon(band, 4, piece, second) : 1;
    if (pieces >= 1)
        AddPiece(area.Owner(), piece.start, piece.end, colour, lineType, masking);
    if (pieces == 2)
        AddPiece(area.Owner(), second.start, second.end, colour, lineType, masking);
}

SEGMENT2D BreakLine(const CStairArea& area, int line)
{
    const std::array<POINT2D, 4>& p = area.GetBreakPoints();
    return SEGMENT2D{p[size_t(2 * line)], p[size_t(2 * line + 1)]};
}

bool Cross(const POINT2D& p1, const POINT2D& p2, const SEGMENT2D& line, POINT2D& at)
{
    return IntersectSegments(SEGMENT2D{p1, p2}, line, at) != 0;
}

} // namespace

void AddPlanPolyline(CStairDefinition& definition, const POINT2D* points, int count, int32_t colour,
                     const std::string& lineType, bool masking)
{
    if (lineType == kNull || count < 2)
        return;
    const LINETYPE* type = lineType == kContinuous ? nullptr : FindLineType(lineType);
    const double pattern = type ? PatternLength(*type) : 0.0;
    // Dots only (or no pattern at all) would never advance: solid instead.
    if (!type || definition.IsRegenerating() || pattern <= 1e-7) {
        for (int i = 0; i + 1 < count; ++i)
            definition.AddPlanLineOpt(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                                      colour, kContinuous, masking);
        return;
    }
    DASH_WALK walk{type->elements};
    const double pieces = double(type->elements.size()) / pattern;
    for (int i = 0; i + 1 < count; ++i) {
        const POINT2D& a = points[i];
        const POINT2D& b = points[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // Also false for a length that is not finite.
        if (!(length * pieces <= kMaxDashPieces)) {
            definition.AddPlanLineOpt(a.x, a.y, b.x, b.y, colour, kContinuous, masking);
            continue;
        }
        walk.Segment(definition, a, b, colour, masking);
    }
}

bool AddPlanSegmentAtBreak(const CStairArea& area, bool afterBreak, const POINT2D& p1,
                           const POINT2D& p2, int32_t colour, const std::string& before,
                           const std::string& after, bool masking, POINT2D* crossing)
{
    CStairDefinition& definition = area.Owner();
    if (!area.BreakApplies()) {
        AddPiece(definition, p1, p2, colour, before, masking);
        return afterBreak;
    }
    if (afterBreak) {
        AddPieceOutsideBand(area, p1, p2, colour, after, masking);
        return afterBreak;
    }
    POINT2D first, second;
    const bool crossesFirst = Cross(p1, p2, BreakLine(area, 0), first);
    const bool crossesSecond = Cross(p1, p2, BreakLine(area, 1), second);
    if (!crossesFirst && !crossesSecond) {
        AddPieceOutsideBand(area, p1, p2, colour, before, masking);
        return false;
    }
    if (crossesFirst && crossesSecond) {
        AddPieceOutsideBand(area, p1, first, colour, before, masking);
        AddPieceOutsideBand(area, second, p2, colour, after, masking);
    } else {
        // One crossing: the piece before it is left out, whichever line it is on.
        const POINT2D& at = crossesFirst ? first : second;
        AddPieceOutsideBand(area, at, p2, colour, after, masking);
    }
    if (crossing)
        *crossing = crossesFirst ? first : second;
    return true;
}

bool AddPlanArcAtBreak(const CStairArea& area, const ARC_RECORD& arc, bool afterBreak,
                       const POINT2D& start, const POINT2D& end, int32_t colour,
                       const std::string& before, const std::string& after)
{
    CStairDefinition& definition = area.Owner();
    if (!area.BreakApplies()) {
        definition.AddPlanArc(arc.cx, arc.cy, arc.radius, arc.start, arc.end, colour, before);
        return afterBreak;
    }
    const double endDirection = LineAngle(arc.cx, arc.cy, end.x, end.y);
    // The crossing of the arc with a break line; of two, the one farther round from the end.
    auto crossing = [&](int line, double& direction) {
        POINT2D p, q;
        int count = 0;
        IntersectArcSegment(arc, BreakLine(area, line), p, q, count);
        if (count == 0)
            return false;
        double dp = LineAngle(arc.cx, arc.cy, p.x, p.y);
        if (count == 2) {
            const double dq = LineAngle(arc.cx, arc.cy, q.x, q.y);
            if (AngleDifference(dq, endDirection) >= AngleDifference(dp, endDirection))
                dp = dq;
        }
        direction = dp;
        return true;
    };
    double first = 0.0, second = 0.0;
    const bool crossesFirst = crossing(0, first);
    const bool crossesSecond = crossing(1, second);

    const double startDirection = LineAngle(arc.cx, arc.cy, start.x, start.y);
    // An arc stored from its end point round to its start point keeps that sweep. The angles
    // are compared round the circle, so that 359.9999999 and 0 count as the same direction.
    const bool exchanged =
        AngleDifference(arc.start, startDirection) > (std::fabs(startDirection) + 1.0) * 1e-7;
    auto add = [&](double from, double to, const std::string& lineType) {
        if (exchanged)
            definition.AddPlanArc(arc.cx, arc.cy, arc.radius, to, from, colour, lineType);
        else
            definition.AddPlanArc(arc.cx, arc.cy, arc.radius, from, to, colour, lineType);
    };
    if (!crossesFirst && !crossesSecond) {
        add(startDirection, endDirection, afterBreak ? after : before);
        return afterBreak;
    }
    if (!crossesFirst) {
        add(second, endDirection, after);
        return afterBreak;
    }
    add(startDirection, first, before);
    if (crossesSecond)
        add(second, endDirection, after);
    return !afterBreak;
}

bool AddPlanPolylineAtBreak(const CStairArea& area, const POINT2D* points, int count,
                            bool afterBreak, int32_t colour, const std::string& before,
                            const std::string& after, bool masking)
{
    CStairDefinition& definition = area.Owner();
    if (!area.BreakApplies()) {
        AddPlanPolyline(definition, points, count, colour, before, masking);
        return afterBreak;
    }
    if (count < 1)
        return true;
    const SEGMENT2D first = BreakLine(area, 0), second = BreakLine(area, 1);
    std::vector<POINT2D> leading{points[0]};
    for (int i = 0; i + 1 < count; ++i) {
        POINT2D at;
        if (Cross(points[i], points[i + 1], first, at)) {
            leading.push_back(at);
            break;
        }
        leading.push_back(points[i + 1]);
    }
    AddPlanPolyline(definition, leading.data(), int(leading.size()), colour,
                    afterBreak ? after : before, masking);
    for (int i = 0; i + 1 < count; ++i) {
        POINT2D at;
        if (Cross(points[i], points[i + 1], second, at)) {
            std::vector<POINT2D> trailing{at};
            trailing.insert(trailing.end(), points + i + 1, points + count);
            AddPlanPolyline(definition, trailing.data(), int(trailing.size()), colour, after, masking);
            break;
        }
    }
    return true;
}

void AddStepLineAtBreak(const CStairArea& area, bool afterBreak, const POINT2D& p1,
                        const POINT2D& p2, const std::string& before, const std::string& after)
{
    CStairDefinition& definition = area.Owner();
    const int32_t colour = definition.GetColour(0);
    if (!area.BreakApplies()) {
        AddPiece(definition, p1, p2, colour, before, true);
        return;
    }
    const std::array<POINT2D, 4>& b = area.GetBreakPoints();
    const POINT2D band[4] = {b[0], b[1], b[3], b[2]};
    uint8_t code1 = 0, code2 = 0;
    ClassifyPointInPolygon(p1, band, 4, &code1);
    ClassifyPointInPolygon(p2, band, 4, &code2);
    if ((code1 == 1 || code1 == 2) && (code2 == 1 || code2 == 2))
        return;
    const SEGMENT2D first = BreakLine(area, 0), second = BreakLine(area, 1);
    POINT2D x1, x2;
    const bool crossesFirst = Cross(p1, p2, first, x1);
    const bool crossesSecond = Cross(p1, p2, second, x2);
    if (!crossesFirst && !crossesSecond) {
        AddPieceOutsideBand(area, p1, p2, colour, afterBreak ? after : before, true);
        return;
    }
    const POINT2D centre{(b[0].x + b[1].x + b[2].x + b[3].x) / 4.0,
                         (b[0].y + b[1].y + b[2].y + b[3].y) / 4.0};
    for (const POINT2D* end : {&p1, &p2}) {
        POINT2D unused;
        if (crossesFirst && Cross(centre, *end, first, unused))
            AddPieceOutsideBand(area, x1, *end, colour, before, true);
        if (crossesSecond && Cross(centre, *end, second, unused))
            AddPieceOutsideBand(area, x2, *end, colour, after, true);
    }
}

namespace {

// The box grown by the tolerance of a point on its edge.
bool NearBox(const BOX2D& box, double xmin, double ymin, double xmax, double ymax)
{
    return xmax >= box.xmin - kEps && xmin <= box.xmax + kEps && ymax >= box.ymin - kEps &&
           ymin <= box.ymax + kEps;
}

} // namespace

void MaskPlanLine(CStairDefinition& definition, const std::string& lineType, const SEGMENT2D& segment,
                  int32_t colour)
{
    const std::vector<std::vector<POINT2D>>& polygons = definition.PlanPolygons();
    const std::vector<BOX2D>& boxes = definition.PlanPolygonBoxes();
    // Every crossing with an outline edge, found on the whole segment and ordered along it: the
    // pieces run between consecutive crossings of this fixed list, so their count is bounded by
    // the edges met, whatever the coordinates.
    const double dx = segment.end.x - segment.start.x, dy = segment.end.y - segment.start.y;
    const double squared = dx * dx + dy * dy;
    std::vector<std::pair<double, POINT2D>> cuts;
    if (std::isfinite(squared) && squared > 0.0) {
        const double xmin = std::min(segment.start.x, segment.end.x), xmax = std::max(segment.start.x, segment.end.x);
        const double ymin = std::min(segment.start.y, segment.end.y), ymax = std::max(segment.start.y, segment.end.y);
        for (size_t k = 0; k < polygons.size(); ++k) {
            if (!NearBox(boxes[k], xmin, ymin, xmax, ymax))
                continue;
            const std::vector<POINT2D>& polygon = polygons[k];
            const size_t n = polygon.size();
            for (size_t e = 0; e < n; ++e) {
                POINT2D at;
                if (IntersectSegments(segment, SEGMENT2D{polygon[e], polygon[(e + 1) % n]}, at) == 0)
                    continue;
                const double t = ((at.x - segment.start.x) * dx + (at.y - segment.start.y) * dy) / squared;
                if (std::isfinite(t))
                    cuts.emplace_back(t, at);
            }
        }
        std::sort(cuts.begin(), cuts.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    POINT2D from = segment.start;
    const auto piece = [&](const POINT2D& to) {
        // A cut at an end, or twice at one point, would only leave a piece of no length; an
        // uncut line stays as it is, however short.
        if (!cuts.empty() && PointsEqual2D(from, to))
            return;
        // A piece along an outline's edge (a contour under a railing's end) is hidden as one
        // inside it: the ray test alone answers either way there, and a mirrored plan would
        // not hide what the plain one hides.
        const POINT2D middle{(from.x + to.x) / 2.0, (from.y + to.y) / 2.0};
        bool hidden = false;
        for (size_t k = 0; k < polygons.size() && !hidden; ++k)
            hidden = NearBox(boxes[k], middle.x, middle.y, middle.x, middle.y) &&
                     ClassifyPointInPolygon(middle, polygons[k].data(), int(polygons[k].size()));
        if (!hidden)
            definition.AddPlanLineDirect(from.x, from.y, to.x, to.y, colour, lineType);
        from = to;
    };
    for (const auto& cut : cuts)
        if (!PointsEqual2D(cut.second, segment.end))
            piece(cut.second);
    piece(segment.end);
}
