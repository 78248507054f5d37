// A stair definition's plan: the element lists, their regeneration and the placement of the
// finished plan by the definition's offset and angle.
#include "stair/StairDefinition.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "stair/StairArea.h"
#include "stair/StairPlanElements.h"
#include "stair/StairPlanDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The plan keeps its angles in degrees; sin, cos and MakeArcPoints take radians.
constexpr double kDegreesToRadians = 0.01745329252;

// Null for a solid line.
const LINETYPE* PlanLineType(const std::string& name)
{
    return name == "CONTINUOUS" ? nullptr : FindLineType(name);
}

// True when no value is infinite or NaN. The Add methods use it to drop an element that has no
// place in the plan, without an error.
bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

void Include(BOX2D& box, double x, double y)
{
    box.xmin = std::min(box.xmin, x);
    box.ymin = std::min(box.ymin, y);
    box.xmax = std::max(box.xmax, x);
    box.ymax = std::max(box.ymax, y);
}

} // namespace

// A line takes one of two ways into the plan: with IsRegenerating true it is listed whole,
// otherwise it is handed to MaskPlanLine. The line type NULL means no line, and is tested before
// either.
void CStairDefinition::AddPlanLine(const SEGMENT2D& segment, const std::string& lineType, int32_t colour)
{
    if (lineType == "NULL")
        return;
    if (IsRegenerating())
        AddPlanLineDirect(segment.start.x, segment.start.y, segment.end.x, segment.end.y, colour, lineType);
    else
        MaskPlanLine(*this, lineType, segment, colour);
}

void CStairDefinition::AddPlanLineDirect(double x1, double y1, double x2, double y2, int32_t colour,
                                         const std::string& lineType)
{
    if (lineType == "NULL" || !Finite({x1, y1, x2, y2}))
        return;
    m_planLines.push_back({x1, y1, x2, y2, PlanLineType(lineType), colour});
}

// With masking false the line bypasses AddPlanLine and is listed whole, whatever IsRegenerating
// answers.
void CStairDefinition::AddPlanLineOpt(double x1, double y1, double x2, double y2, int32_t colour,
                                      const std::string& lineType, bool masking)
{
    if (masking)
        AddPlanLine(SEGMENT2D{{x1, y1}, {x2, y2}}, lineType, colour);
    else
        AddPlanLineDirect(x1, y1, x2, y2, colour, lineType);
}

// start and end are in degrees: RotatePlanBy adds its angle to them as it is, and GetPlanExtents
// converts them.
void CStairDefinition::AddPlanArc(double cx, double cy, double radius, double start, double end,
                                  int32_t colour, const std::string& lineType)
{
    if (lineType == "NULL" || !Finite({cx, cy, radius, start, end}))
        return;
    STAIR_PLAN_ARC arc;
    arc.cx = cx;
    arc.cy = cy;
    arc.radius = radius;
    arc.start = start;
    arc.end = end;
    arc.lineType = PlanLineType(lineType);
    arc.colour = colour;
    m_planArcs.push_back(arc);
}

void CStairDefinition::AddPlanCircle(double cx, double cy, double radius, int32_t colour,
                                     const std::string& lineType)
{
    if (lineType == "NULL" || !Finite({cx, cy, radius}))
        return;
    m_planCircles.push_back({cx, cy, radius, PlanLineType(lineType), colour});
}

void CStairDefinition::AddPlanText(const TEXT_ITEM& item, bool fixedAngle)
{
    if (!Finite({item.x, item.y, item.angle, item.height}))
        return;
    STAIR_PLAN_TEXT text;
    text.item = item;
    // The characters are copied into text.text and the borrowed pointer is dropped, so the plan
    // does not depend on the caller's buffer staying alive.
    text.item.text = nullptr;
    // A negative length means the text runs to its NUL. Otherwise the length is an upper limit: 2
    // takes AB from ABCD, and 9 takes just the two characters of AB. Afterwards the length is set
    // to -1, as the copy ends itself.
    if (item.text)
        text.text = item.length < 0 ? std::string(item.text) : std::string(item.text, strnlen(item.text, size_t(item.length)));
    text.item.length = -1;
    text.fixedAngle = fixedAngle ? 1 : 0;
    m_planTexts.push_back(std::move(text));
}

void CStairDefinition::AddPlanPolygon(std::vector<POINT2D> points)
{
    // The box is worked out before the points are moved away. Both vectors grow together, so a
    // polygon and its box share an index.
    m_planPolygonBoxes.push_back(BoxOfPoints(points));
    m_planPolygons.push_back(std::move(points));
}

// Clears the drawn elements but not the polygons and their boxes, which Regenerate2D clears
// itself.
void CStairDefinition::FreePlan()
{
    m_planLines.clear();
    m_planArcs.clear();
    m_planCircles.clear();
    m_planTexts.clear();
}

CStairArea* CStairDefinition::FindAreaByIndex(int32_t index) const
{
    for (const auto& area : m_areas)
        if (area->GetIndex() == index)
            return area.get();
    return nullptr;
}

// Rebuilds the plan from the areas. The old plan is cleared first, so a read error or an unsound
// evaluation leaves an empty plan. The offset is applied before the rotation, which turns about
// the origin: with the offset (10, 0) and the angle 180, the plan's own origin lands at (-10, 0).
// The polygons are not moved and keep the coordinates they were built in.
void CStairDefinition::Regenerate2D(bool reset)
{
    FreePlan();
    m_planPolygons.clear();
    m_planPolygonBoxes.clear();
    if (HasReadError() || !IsEvaluationSound(reset))
        return;
    // The railings' outlines are registered first, so that they hide the areas' lines.
    for (const auto& area : m_areas)
        area->BuildBreakAndRailingPlan();
    for (const auto& area : m_areas)
        area->BuildPlan();
    TranslatePlan();
    RotatePlan();
}

void CStairDefinition::TranslatePlan()
{
    TranslatePlanBy(m_offsetX, m_offsetY);
}

void CStairDefinition::RotatePlan()
{
    RotatePlanBy(m_angle);
}

void CStairDefinition::TranslatePlanBy(double x, double y)
{
    if (std::fabs(x) <= 1e-7 && std::fabs(y) <= 1e-7)
        return;
    for (STAIR_PLAN_LINE& line : m_planLines) {
        line.x1 += x;
        line.y1 += y;
        line.x2 += x;
        line.y2 += y;
    }
    for (STAIR_PLAN_ARC& arc : m_planArcs) {
        arc.cx += x;
        arc.cy += y;
    }
    for (STAIR_PLAN_CIRCLE& circle : m_planCircles) {
        circle.cx += x;
        circle.cy += y;
    }
    for (STAIR_PLAN_TEXT& text : m_planTexts) {
        text.item.x += x;
        text.item.y += y;
    }
}

// Turns the plan about the origin by an angle in degrees. Arcs need their end angles turned as
// well as their centre; these are not brought back under 360, so 350 turned by 30 becomes 380. A
// text with fixedAngle moves with the plan but keeps its own direction.
void CStairDefinition::RotatePlanBy(double angle)
{
    if (std::fabs(angle) <= 1e-7)
        return;
    const double a = angle * kDegreesToRadians;
    const double s = std::sin(a), c = std::cos(a);
    auto turn = [&](double& x, double& y) {
        POINT2D out;
        RotateVectorSinCos(POINT2D{x, y}, out, s, c);
        x = out.x;
        y = out.y;
    };
    for (STAIR_PLAN_LINE& line : m_planLines) {
        turn(line.x1, line.y1);
        turn(line.x2, line.y2);
    }
    for (STAIR_PLAN_ARC& arc : m_planArcs) {
        turn(arc.cx, arc.cy);
        arc.start += angle;
        arc.end += angle;
    }
    for (STAIR_PLAN_CIRCLE& circle : m_planCircles)
        turn(circle.cx, circle.cy);
    for (STAIR_PLAN_TEXT& text : m_planTexts) {
        turn(text.item.x, text.item.y);
        if (!text.fixedAngle)
            text.item.angle += angle;
    }
}

// Turns the finished plan back by the old angle and on by the new one, so no regeneration is
// needed: from 30 to 45 it turns by -30, then by 45. m_angle must match what the plan was last
// turned by.
void CStairDefinition::SetAngle(double angle)
{
    RotatePlanBy(-m_angle);
    m_angle = angle;
    RotatePlanBy(m_angle);
}

void CStairDefinition::SetOffset(double x, double y)
{
    TranslatePlanBy(-m_offsetX, -m_offsetY);
    m_offsetX = x;
    m_offsetY = y;
    TranslatePlanBy(m_offsetX, m_offsetY);
}

void CStairDefinition::GetPlanExtents(BOX2D& box) const
{
    // The box starts inside out, so the first point sets all four sides: (3, 4) gives 3, 4, 3, 4.
    // An empty plan leaves xmin above xmax, which callers have to expect.
    box.Set(1.7e200, 1.7e200, -1.7e200, -1.7e200);
    for (const STAIR_PLAN_LINE& line : m_planLines) {
        Include(box, line.x1, line.y1);
        Include(box, line.x2, line.y2);
    }
    POINT2D points[100];
    for (const STAIR_PLAN_ARC& arc : m_planArcs) {
        // An arc counts through 100 points along it, not through its exact extremes.
        MakeArcPoints(100, points, arc.cx, arc.cy, arc.radius, arc.start * kDegreesToRadians,
                      arc.end * kDegreesToRadians);
        for (const POINT2D& p : points)
            Include(box, p.x, p.y);
    }
    for (const STAIR_PLAN_CIRCLE& circle : m_planCircles) {
        // Two opposite corners are enough for a circle: radius 2 at (5, 5) adds (3, 3) and (7, 7).
        Include(box, circle.cx - circle.radius, circle.cy - circle.radius);
        Include(box, circle.cx + circle.radius, circle.cy + circle.radius);
    }
    for (const STAIR_PLAN_TEXT& text : m_planTexts) {
        POINT2D corners[4];
        TextItemCorners(text.Item(), corners);
        for (const POINT2D& p : corners)
            Include(box, p.x, p.y);
    }
}
