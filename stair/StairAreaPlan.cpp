// A stair area's plan: finish and step lines of a flight, its side pieces, contours, lines of
// travel and step numbers; the break lines where the plan's section cut passes; the line types
// before and after the cut, following the breaks of the areas before it.
#include "stair/StairArea.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/TextItem.h"
#include "stair/StairContour.h"
#include "stair/StairDefinition.h"
#include "stair/StairLot.h"
#include "stair/StairPlanDrawing.h"
#include "stair/StairRailing.h"
#include "stair/StairSegment.h"

#include <cmath>
#include <set>
#include <string>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

// Line types of the definition (numbered from 1 as on the line types page).
enum : int {
    kContourBefore = 1,
    kFirstFinish = 2,
    kSecondFinish = 3,
    kContourAfter = 4,
    kFirstBreak = 5,
    kSecondBreak = 6,
    kLotBefore = 7,
    kLotAfter = 8,
    kRailingBefore = 9,
    kRailingAfter = 10,
};

// Angles are in degrees, counted from the x axis; a negative distance goes backwards. From (0, 0)
// at 90 degrees a distance of 2 leads to (0, 2).
POINT2D Along(const POINT2D& p, double angleDegrees, double distance)
{
    const double a = angleDegrees * kDegreesToRadians;
    return {p.x + distance * std::cos(a), p.y + distance * std::sin(a)};
}

} // namespace

bool CStairArea::BreakApplies() const
{
    return m_hasBreak != 0 && m_owner->DrawsSectionLine();
}

void CStairArea::SetBreakValues(double ratio, double angle, double delta, double extension, bool arrow)
{
    m_breakRatio = ratio;
    m_breakAngle = angle;
    m_breakDelta = delta;
    m_breakExtension = extension;
    m_breakArrow = arrow ? 1 : 0;
}

void CStairArea::SetDrawRisers(bool first, bool last)
{
    m_drawFirstRiser = first ? 1 : 0;
    m_drawLastRiser = last ? 1 : 0;
}

void CStairArea::SetNumbering(int32_t location, bool global, double angle, double offsetX, double offsetY)
{
    m_numberLocation = location;
    m_numberGlobal = global ? 1 : 0;
    m_numberAngle = angle;
    m_numberOffsetX = offsetX;
    m_numberOffsetY = offsetY;
}

// The result runs from the nearest predecessor back and leaves this area out. This area is in the
// visited set from the start, so a circle that leads back to it ends there too.
std::vector<const CStairArea*> CStairArea::PreviousAreas() const
{
    std::vector<const CStairArea*> chain;
    // PREV names may lead round in a circle: an area met before ends the walk.
    std::set<const CStairArea*> visited{this};
    const CStairArea* area = m_owner->FindAreaByName(m_previous);
    while (area && visited.insert(area).second) {
        chain.push_back(area);
        area = m_owner->FindAreaByName(area->m_previous);
    }
    return chain;
}

// Each earlier area with a break changes the side of the cut, so only the parity counts: after one
// break this area starts beyond the cut, after two it is back before it.
bool CStairArea::StartsAfterCut() const
{
    int k = 0;
    for (const CStairArea* area : PreviousAreas())
        k += area->HasBreak() ? 1 : 0;
    return k % 2 == 1;
}

// Callers pass numbers that start at 1 while GetLineType counts from 0, hence the - 1. When no
// section line is drawn, the breaks of earlier areas have no effect and the type before the cut is
// used.
const std::string& CStairArea::StyleBefore(int before, int after) const
{
    if (!m_owner->DrawsSectionLine())
        return m_owner->GetLineType(before - 1);
    return m_owner->GetLineType((StartsAfterCut() ? after : before) - 1);
}

// The != works as an exclusive or: the area's own break flips the side on which it started. With
// no earlier break and one of its own the result is the after type; with one earlier break and one
// of its own it is the before type again.
const std::string& CStairArea::StyleAfter(int before, int after) const
{
    return m_owner->GetLineType((StartsAfterCut() != HasBreak() ? after : before) - 1);
}

const std::string& CStairArea::GetContourStyle() const
{
    return StyleBefore(kContourBefore, kContourAfter);
}

const std::string& CStairArea::GetLotStyle() const
{
    return StyleBefore(kLotBefore, kLotAfter);
}

const std::string& CStairArea::GetRailingStyle() const
{
    return StyleBefore(kRailingBefore, kRailingAfter);
}

const std::string& CStairArea::GetContourStyleAfterBreak() const
{
    return StyleAfter(kContourBefore, kContourAfter);
}

const std::string& CStairArea::GetLotStyleAfterBreak() const
{
    return StyleAfter(kLotBefore, kLotAfter);
}

const std::string& CStairArea::GetRailingStyleAfterBreak() const
{
    return StyleAfter(kRailingBefore, kRailingAfter);
}

// Contours that are not marked inside are passed over, so a segment that begins one of those gives
// false.
bool CStairArea::IsContourFirstSegment(const CStairSegment& segment) const
{
    for (const CStairContour* contour : Contours())
        if (contour->IsInside() && contour->IsFirstSegment(segment))
            return true;
    return false;
}

bool CStairArea::IsContourLastSegment(const CStairSegment& segment) const
{
    for (const CStairContour* contour : Contours())
        if (contour->IsInside() && contour->IsLastSegment(segment))
            return true;
    return false;
}

bool CStairArea::IsContourEndSegment(const CStairSegment& segment) const
{
    return IsContourFirstSegment(segment) || IsContourLastSegment(segment);
}

// The outer ends start as copies of the points on the line of travel, because ExtendRiserLine
// leaves its output alone when it finds no crossing. Such a riser then ends at the line of travel
// instead of at an undefined point.
void CStairArea::ComputeRiserLines(std::vector<POINT2D>& inner, std::vector<POINT2D>& lot,
                                   std::vector<POINT2D>& outer, std::vector<double>& ratios)
{
    ComputeStepPoints(inner, lot, ratios);
    outer = lot;
    for (size_t i = 0; i < inner.size(); ++i)
        ExtendRiserLine(inner[i], lot[i], outer[i], 1);
}

// Draws line i of the n + 1 lines of a flight, numbered 0 to n. The first and the last have their
// own switches; the lines between are always drawn, either in full or as two pieces that start at
// the ends.
void CStairArea::AddRiserPlanLine(int32_t i, const POINT2D& inner, const POINT2D& outer, double ratio,
                                  const std::string& before, const std::string& after, int32_t method,
                                  double par1, double par2)
{
    const int32_t n = GetRiserCount();
    if (i == 0 && !m_drawFirstRiser)
        return;
    if (i == n) {
        if (!m_drawLastRiser)
            return;
        // Even with its switch on, the last line is left out when the flight has a top tread and
        // is followed by a landing or by no area.
        const CStairArea* next = m_owner->FindAreaByName(m_next);
        if (HasTopTread() && (!next || next->IsLanding()))
            return;
    }
    // A line exactly at the break's ratio still counts as before the cut.
    const bool afterCut = ratio > m_breakRatio;
    if (method == STAIR_FINISH_FULL) {
        AddStepLineAtBreak(*this, afterCut, inner, outer, before, after);
        return;
    }
    // The pieces are measured from both ends inwards: par1 from the inner end, par2 from the
    // outer, as lengths or as fractions of the line. A line from x = 0 to x = 1000 with the
    // fractions 0.1 and 0.2 gives pieces from 0 to 100 and from 1000 to 800.
    const double dx = outer.x - inner.x, dy = outer.y - inner.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    double fromInner = 0.0, fromOuter = 0.0;
    if (method == STAIR_FINISH_CONSTANT) {
        fromInner = par1;
        fromOuter = par2;
    } else if (method == STAIR_FINISH_RATIO) {
        fromInner = par1 * length;
        fromOuter = par2 * length;
    }
    // A line without length gets a zero direction, which avoids the division by zero; both pieces
    // then shrink to their end points.
    const double ux = length > 0.0 ? dx / length : 0.0, uy = length > 0.0 ? dy / length : 0.0;
    AddStepLineAtBreak(*this, afterCut, inner, {inner.x + ux * fromInner, inner.y + uy * fromInner},
                       before, after);
    AddStepLineAtBreak(*this, afterCut, outer, {outer.x - ux * fromOuter, outer.y - uy * fromOuter},
                       before, after);
}

void CStairArea::BuildBreakAndRailingPlan()
{
    BuildBreakLines();
    for (const int32_t id : m_railings)
        if (const CStairRailing* railing = m_owner->FindRailingById(id))
            railing->DrawPlan(*this);
}

// Draws two parallel lines, the first through the point at m_breakRatio on the first line of
// travel, the second m_breakDelta away. Each is cut at the nearest contour on either side and then
// lengthened by m_breakExtension. Without a line of travel the area's break flag is cleared, and
// it stays cleared until something sets it again.
void CStairArea::BuildBreakLines()
{
    if (!m_hasBreak || !m_owner->DrawsSectionLine())
        return;
    const CStairLot* lot = FirstLot();
    if (!lot) {
        m_hasBreak = 0;
        return;
    }
    // The small margins let a ratio of 0 or 1 pass despite rounding. A ratio outside them is
    // replaced in the area itself, so later comparisons of riser ratios with it use 0.4 as well.
    if (m_breakRatio < -1e-7 || m_breakRatio > 1.0000002)
        m_breakRatio = 0.4;
    POINT2D p;
    if (!lot->PointAtRatio(m_breakRatio, p))
        return;
    // A break angle of 0 gives lines square to the walking direction. If the walk goes at 0
    // degrees, the lines run at -90 and the second lies m_breakDelta further along at 0 degrees; a
    // break angle of 30 turns both the lines and that shift by 30.
    const double a = lot->DirectionAtRatio(m_breakRatio) + m_breakAngle - 90.0;
    const POINT2D forward = Along({0.0, 0.0}, a, 1.0);
    const POINT2D backward{-forward.x, -forward.y};
    const POINT2D through[2] = {p, Along(p, a + 90.0, m_breakDelta)};
    const std::vector<const CStairContour*> contours = Contours();
    for (int k = 0; k < 2; ++k) {
        LINE2D line;
        line.FromPoints(through[k], {through[k].x + forward.x, through[k].y + forward.y});
        // The nearest contour on each side; the line's own point where a side has none.
        POINT2D ends[2] = {through[k], through[k]};
        const POINT2D* directions[2] = {&backward, &forward};
        for (int side = 0; side < 2; ++side) {
            // The search starts afresh for each side, otherwise the best distance of the backward
            // side would shut out crossings on the forward one.
            bool found = false;
            double best = 0.0;
            for (const CStairContour* contour : contours) {
                POINT2D crossing;
                if (contour->NearestCrossing(line, through[k], *directions[side], crossing))
                    KeepNearestCrossing(crossing, through[k], *directions[side], found, ends[side], best);
            }
        }
        // Entries 0 and 1 hold the first line, 2 and 3 the second, with the backward end before
        // the forward one. They are the ends at the contours, stored before the extension is
        // added.
        m_breakPoints[size_t(2 * k)] = ends[0];
        m_breakPoints[size_t(2 * k + 1)] = ends[1];
        const double angle = LineAngle(ends[0].x, ends[0].y, ends[1].x, ends[1].y);
        const POINT2D from = Along(ends[0], angle, -m_breakExtension);
        const POINT2D to = Along(ends[1], angle, m_breakExtension);
        m_owner->AddPlanLineDirect(from.x, from.y, to.x, to.y, m_owner->GetColour(2),
                                   m_owner->GetLineType((k == 0 ? kFirstBreak : kSecondBreak) - 1));
    }
    if (m_breakArrow)
        lot->DrawEndArrow(m_breakRatio);
}

// For a landing, or under construction method 3, only contours and lines of travel are drawn.
// Otherwise one set of riser lines is computed and moved step by step: second finish lines where
// they were computed, first finish lines after a move by d2, step lines after the last move. The
// moves add up, so the order of these blocks matters.
void CStairArea::BuildPlan()
{
    const int32_t n = IsLanding() || m_owner->GetConstructionMethod() == 3 ? 0 : GetRiserCount();
    std::vector<const CStairLot*> lots;
    for (const int32_t id : m_lots)
        if (const CStairLot* lot = m_owner->FindLotById(id))
            lots.push_back(lot);
    if (n <= 0) {
        for (const CStairContour* contour : Contours())
            contour->DrawPlan();
        for (size_t i = 0; i < lots.size(); ++i)
            lots[i]->DrawPlan(nullptr, i > 0);
        return;
    }

    std::vector<POINT2D> inner, lot, outer;
    std::vector<double> ratios;
    ComputeRiserLines(inner, lot, outer, ratios);
    // The ends of the first riser are kept before any move, since the side pieces further down run
    // from them to the moved ones.
    const POINT2D innerStart = inner[0], outerStart = outer[0];
    SEGMENT2D clip{inner[size_t(n)], outer[size_t(n)]};
    const double lotLength = lots.empty() ? 0.0 : lots.front()->GetLength();
    const double d1 = m_owner->GetD1(), d2 = m_owner->GetD2();

    // Moves every riser line towards the start of the flight, its ratio with it.
    auto moveAll = [&](double distance) {
        for (size_t i = 0; i < inner.size(); ++i) {
            POINT2D p, q, r;
            OffsetRiserLine(inner[i], lot[i], outer[i], p, q, r, distance);
            inner[i] = p;
            lot[i] = q;
            outer[i] = r;
            // The ratio has to follow the line, because it decides on which side of the cut the
            // line falls. A move of 30 on a line of travel of 3000 lowers it by 0.01.
            if (lotLength > 0.0)
                ratios[i] -= distance / lotLength;
        }
    };
    auto addAll = [&](const std::string& before, const std::string& after, const STAIR_FINISH_LINE& finish) {
        for (int32_t i = 0; i <= n; ++i)
            AddRiserPlanLine(i, inner[size_t(i)], outer[size_t(i)], ratios[size_t(i)], before, after,
                             finish.method, finish.par1, finish.par2);
    };
    if (std::fabs(d2) > 1e-7) {
        const std::string& type = m_owner->GetLineType(kSecondFinish - 1);
        addAll(type, type, m_owner->GetFinishLine(1));
    }
    if (std::fabs(d1) > 1e-7) {
        moveAll(d2);
        const std::string& type = m_owner->GetLineType(kFirstFinish - 1);
        addAll(type, type, m_owner->GetFinishLine(0));
    }
    // With d1 = 30 and d2 = 20 the second finish lies at 0, the first at 20 and the step lines at
    // 50. With d2 alone the step lines lie at 20, as the move by d2 above was skipped.
    const double d = std::fabs(d1) > 1e-7 ? d1 : std::fabs(d2) > 1e-7 ? d2 : d1;
    moveAll(d);
    addAll(GetContourStyle(), GetContourStyleAfterBreak(), STAIR_FINISH_LINE{STAIR_FINISH_FULL, 0.0, 0.0});
    // At the end of a chain the lines of travel are clipped at the moved riser line, one line
    // earlier if there is a top tread. The index stays valid because n is at least 1 here.
    if (!m_owner->FindAreaByName(m_next)) {
        const size_t last = size_t(HasTopTread() ? n - 1 : n);
        clip = SEGMENT2D{inner[last], outer[last]};
    }

    // The first area of a chain gets pieces that join the original start line to the moved one at
    // both ends. Ends that coincide get none.
    if (!m_owner->FindAreaByName(m_previous)) {
        const int32_t colour = m_owner->GetColour(0);
        if (!PointsEqual2D(innerStart, inner[0]))
            m_owner->AddPlanLine(SEGMENT2D{innerStart, inner[0]}, GetContourStyle(), colour);
        if (!PointsEqual2D(outerStart, outer[0]))
            m_owner->AddPlanLine(SEGMENT2D{outerStart, outer[0]}, GetContourStyle(), colour);
    }

    for (const CStairContour* contour : Contours())
        contour->DrawPlan();
    for (size_t i = 0; i < lots.size(); ++i)
        lots[i]->DrawPlan(&clip, i > 0);
    BuildStepNumbers();
}

// Works on freshly computed riser lines, not on the moved ones of BuildPlan, so the numbers do not
// shift with d1 and d2.
void CStairArea::BuildStepNumbers()
{
    if (IsLanding())
        return;
    const int32_t n = GetRiserCount();
    if (n <= 0)
        return;
    std::vector<POINT2D> inner, lot, outer;
    std::vector<double> ratios;
    ComputeRiserLines(inner, lot, outer, ratios);
    // One more point is extrapolated past the end, as the loop below looks one point ahead and may
    // reach index n. After 200 and 300 it lies at 400.
    for (std::vector<POINT2D>* points : {&inner, &lot, &outer}) {
        const POINT2D& last = (*points)[size_t(n)];
        const POINT2D& before = (*points)[size_t(n) - 1];
        points->push_back({2.0 * last.x - before.x, 2.0 * last.y - before.y});
    }

    // Numbering goes on from the earlier flights. A flight without a top tread has one step more
    // than risers: after one of 8 risers c is 9 and this flight begins with 10. Landings take no
    // number.
    int32_t c = 0;
    for (const CStairArea* area : PreviousAreas())
        if (!area->IsLanding())
            c += area->GetRiserCount() + (area->HasTopTread() ? 0 : 1);
    const int32_t k = n + (HasTopTread() ? 0 : 1);
    const int32_t limit = m_owner->GetStepNumberLimit();
    const double height = m_fontHeight;
    for (int32_t i = 0; i < k; ++i) {
        const int32_t number = c + 1 + i;
        // The limit itself is not drawn: with 100 the last number is 99.
        if (number >= limit)
            break;
        const size_t at = size_t(i);
        // An m_innerSide of 0 means that the inner ends lie on the walker's left, so left and
        // right are swapped for the value 1.
        const std::vector<POINT2D>* side = &lot;
        if (m_numberLocation == STAIR_NUMBER_LEFT)
            side = m_innerSide == 0 ? &inner : &outer;
        else if (m_numberLocation == STAIR_NUMBER_RIGHT)
            side = m_innerSide == 0 ? &outer : &inner;
        const POINT2D base = (*side)[at];
        const POINT2D& ahead = (*side)[at + 1];
        const double a = LineAngle(base.x, base.y, ahead.x, ahead.y);
        // The text runs along the riser from the walker's left to right. From inner to outer is
        // that direction when the inner side is on the left, otherwise it needs the half turn.
        double t = LineAngle(inner[at].x, inner[at].y, outer[at].x, outer[at].y) + (m_innerSide == 1 ? 180.0 : 0.0);
        if (m_numberGlobal)
            t = 0.0;
        t += m_numberAngle;

        // The sign changes on the right so that a positive offset leads inwards from either side.
        const double ox = m_numberLocation == STAIR_NUMBER_RIGHT ? -m_numberOffsetX : m_numberOffsetX;
        POINT2D point = Along(base, a - 90.0, ox);
        LINE2D line;
        POINT2D crossing;
        // On a slanted riser the sideways shift leaves the line, so the point is slid along the
        // walking direction back onto it. Without a crossing it stays where it is.
        if (line.FromPoints(point, Along(point, a, 100.0)) == 0 &&
            IntersectLineSegment(line, SEGMENT2D{inner[at], outer[at]}, crossing) != 0)
            point = crossing;
        point = Along(point, a, m_numberOffsetY);
        // The text stands on its baseline; going down by half its height centres it on the point.
        point = Along(point, t - 90.0, height / 2.0);

        const std::string text = std::to_string(number);
        TEXT_ITEM item;
        InitTextItem(item);
        item.x = point.x;
        item.y = point.y;
        item.font = m_font;
        item.height = height;
        item.colour = m_owner->GetColour(5);
        item.angle = t;
        item.hAlign = TEXT_ALIGN_CENTRE;
        item.vAlign = TEXT_ALIGN_BASELINE;
        item.text = text.c_str();
        m_owner->AddPlanText(item, m_numberGlobal != 0);
    }
}
