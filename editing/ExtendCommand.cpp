#include "editing/ExtendCommand.h"

#include "editing/ExtendSearch.h"

#include "drafting/Arc.h"
#include "drafting/ObjectIntersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <cmath>

namespace {

// From this many boundaries a line's extension asks only those it can reach first.
constexpr size_t kSearchFrom = 32;

const bool registered =
    RegisterCommandClass<CExtendCommand>("CExtendCommand", {{CExtendCommand::ID_EXTEND, "EXTEND"}});


POINT2D PointAtAngle(const POINT2D& centre, double radius, double degrees)
{
    POINT2D p;
    PointOnCircle(0, centre, radius, degrees, p);
    return p;
}

}  // namespace

CExtendCommand::CExtendCommand(CDrawWnd* window, const std::string& name)
    : CBoundaryCommand(window, name, CAPTION_EXTEND, IDS_SELECT_BOUNDARIES, IDS_PICK_OBJECT)
{
    (void)registered;
}

CExtendCommand::~CExtendCommand() = default;

void CExtendCommand::ObjectsSelected()
{
    CBoundaryCommand::ObjectsSelected();
    if (IsPicking() && BoundarySlots().size() >= kSearchFrom)
        m_search = std::make_unique<CExtendSearch>(BoundarySlots());
}

void CExtendCommand::LineCandidates(const CDrawObject& line)
{
    const std::vector<CDrawObject*>& slots = BoundarySlots();
    if (!m_search || !m_search->IsUseful()) {
        Candidates(nullptr, &line, m_candidates);
        return;
    }
    m_search->Candidates(slots, line, m_positions);
    m_candidates.clear();
    for (int32_t position : m_positions)
        if (CDrawObject* boundary = slots[size_t(position)]; boundary && boundary != &line)
            m_candidates.push_back(boundary);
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
    // The crossings sorted along the line with the line's ends: the new line runs from the
    // nearest crossing before the lower end (or that end) to the nearest beyond the upper
    // one. Every crossing lies off the line, so the nearest on each side is all that counts,
    // and it is kept as the boundaries are walked instead of sorting them all.
    const bool steep = std::fabs(segment.end.y - segment.start.y) >= std::fabs(segment.end.x - segment.start.x);
    const auto key = [steep](const POINT2D& p) { return steep ? p.y : p.x; };
    const bool startLow = key(segment.start) <= key(segment.end);
    const POINT2D low = startLow ? segment.start : segment.end;
    const POINT2D high = startLow ? segment.end : segment.start;
    bool hasBelow = false, hasAbove = false;
    POINT2D below{}, above{};
    // Line boundaries count as infinite lines: a box search would miss them.
    LineCandidates(*line);
    std::vector<POINT2D> crossings;
    for (CDrawObject* boundary : m_candidates) {
        crossings.clear();
        IntersectObjectsForExtend(*line, *boundary, crossings);
        for (const POINT2D& p : crossings) {
            if (key(p) < key(low)) {
                if (!hasBelow || key(p) > key(below))
                    below = p;
                hasBelow = true;
            } else if (key(p) > key(high)) {
                if (!hasAbove || key(p) < key(above))
                    above = p;
                hasAbove = true;
            }
        }
    }
    if (!hasBelow && !hasAbove)
        return false;
    const int32_t colour = line->GetColour();
    const std::string lineType = CReplacementStep::LineTypeOf(*line);
    RemoveReplaced(line);
    Step().AddLine(colour, lineType, hasBelow ? below : low, hasAbove ? above : high);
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
