// The step rules of a stair area: how many steps, how high, how long, and where the riser
// lines lie, with the winder treads balanced along the inner contour.
#include "stair/StairArea.h"

#include "geometry/PlanRoutines.h"
#include "platform/ModalDriver.h"
#include "stair/StairContour.h"
#include "stair/StairDefinition.h"
#include "stair/StairGeometry.h"
#include "stair/StairLot.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

// A step count taken from a number: whole and within the flight's bounds before it becomes an
// integer, so no value of a file reaches an allocation unchecked.
int32_t BoundedCount(double value, int32_t minimum)
{
    // A value that is not finite becomes 0 and is then raised to the minimum. This must come
    // before the cast, since clamp passes NaN through and converting it to an integer is
    // undefined.
    if (!std::isfinite(value))
        value = 0.0;
    value = std::clamp(value, double(minimum), double(CStairArea::kMaxRisers));
    return static_cast<int32_t>(value);
}

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double RoundHalfAway(double v)
{
    return v > 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
}

} // namespace

// The first value that is set decides: the count, then the rise, then the tread, and 3 if there is
// none. A total rise of 2800 with a rise of 175 gives 16, or 15 without a top tread, where the
// last rise leads onto the next level. The caller must make sure that there is a first line of
// travel. The result is unbounded and may not be finite.
double CStairArea::RequestedRiserCount() const
{
    if (std::fabs(m_riserCount) > 1e-7)
        return std::isfinite(m_riserCount) ? std::trunc(m_riserCount) : 0.0;
    double v = 0.0;
    if (std::fabs(m_rise) > 1e-7) {
        v = GetTotalRise() / m_rise;
        if (m_owner->GetConstructionMethod() != 3 && !HasTopTread())
            v -= 1.0;
    } else if (std::fabs(m_tread) > 1e-7) {
        v = FirstLot()->GetLength() / m_tread;
    } else {
        return 3.0;
    }
    return std::isfinite(v) ? RoundHalfAway(v) : v;
}

int32_t CStairArea::GetRiserCount() const
{
    if (IsLanding())
        return 0;
    // Treads are laid out along the line of travel: without one there are none.
    if (!FirstLot())
        return 0;
    // The unbalanced treads at both ends need their place and at least one must remain between
    // them: 2 at the beginning and 3 at the end make the minimum 6.
    const int32_t minimum = std::max(m_skewBegin, 0) + std::max(m_skewEnd, 0) + 1;
    return BoundedCount(RequestedRiserCount(), minimum);
}

// Tests the requested count, because GetRiserCount is already bounded and could not exceed the
// limit. The negated <= is deliberate: comparisons with NaN are false, so a plain > would let it
// pass.
bool CStairArea::HasTooManyRisers() const
{
    // Also true for a count that is not a number (a rise of almost nothing).
    return !IsLanding() && FirstLot() && !(RequestedRiserCount() <= double(kMaxRisers));
}

// A rise that is set wins. Otherwise the height is shared out, over one rise more than the risers
// when there is no top tread: 3000 with 15 risers gives 3000 / 16 = 187.5. Except under method 2,
// D3 is added for a first riser and taken off for a last one, so with both it cancels out.
double CStairArea::GetRise() const
{
    if (IsLanding())
        return 0.0;
    if (std::fabs(m_rise) > 1e-7)
        return m_rise;
    int32_t d = GetRiserCount();
    if (m_owner->GetConstructionMethod() != 3 && !HasTopTread())
        ++d;
    if (d <= 0)
        return 0.0;
    double h = GetTotalRise();
    if (m_owner->GetConstructionMethod() != 2) {
        if (m_firstRiser)
            h += m_owner->GetD3();
        if (m_lastRiser)
            h -= m_owner->GetD3();
    }
    return h / d;
}

double CStairArea::GetTread() const
{
    if (IsLanding())
        return 0.0;
    if (std::fabs(m_tread) > 1e-7)
        return m_tread;
    const CStairLot* lot = FirstLot();
    const int32_t n = GetRiserCount();
    return lot && n > 0 ? lot->GetLength() / n : 0.0;
}

// Returns m tread lengths for the inner contour, symmetrical about the middle. In the constant and
// linear cases they add up to rest. If rest is greater than m * t, the linear delta turns negative
// and the treads widen towards the middle.
std::vector<double> CStairArea::BalancedTreads(int32_t m, double t, double rest) const
{
    std::vector<double> steps;
    if (m <= 0)
        return steps;
    steps.reserve(size_t(m));
    int32_t method = m_skewMethod;
    // No narrowest tread to grade from: the series would divide by zero.
    if (method == STAIR_SKEW_NONLINEAR && m_minTread <= 1e-7)
        method = STAIR_SKEW_LINEAR;
    if (method == STAIR_SKEW_CONSTANT) {
        steps.assign(size_t(m), rest / m);
    } else if (method == STAIR_SKEW_NONLINEAR) {
        if (m % 2 == 0) {
            const std::vector<double> half = NonlinearTreadSeries(m / 2, rest / 2.0, m_minTread);
            steps.insert(steps.end(), half.begin(), half.end());
            steps.insert(steps.end(), half.rbegin(), half.rend());
        } else {
            // The middle tread belongs to both halves: m_minTread is added to rest before halving,
            // and the mirrored part starts at k - 2 so that the middle is placed once. For m = 5,
            // k is 3 and the entries 0, 1, 2, 1, 0 follow each other.
            const int32_t k = (m + 1) / 2;
            const std::vector<double> half = NonlinearTreadSeries(k, (rest + m_minTread) / 2.0, m_minTread);
            steps.insert(steps.end(), half.begin(), half.end());
            for (int32_t i = k - 2; i >= 0; --i)
                steps.push_back(half[size_t(i)]);
        }
    } else if (m % 2 == 0) {
        const int32_t h = m / 2;
        // With m = 4, t = 250 and rest = 700, delta is 300 / 6 = 50 and the treads are 200, 150,
        // 150, 200.
        const double delta = (2.0 * h * t - rest) / (double(h) * (h + 1));
        for (int32_t i = 1; i <= h; ++i)
            steps.push_back(t - i * delta);
        for (int32_t i = h; i >= 1; --i)
            steps.push_back(t - i * delta);
    } else {
        const int32_t k = (m + 1) / 2;
        // With m = 3, t = 250 and rest = 550, delta is 4 * 200 / 16 = 50 and the treads are 200,
        // 150, 200.
        const double delta = 4.0 * (m * t - rest) / (double(m + 1) * (m + 1));
        for (int32_t i = 1; i <= k; ++i)
            steps.push_back(t - i * delta);
        for (int32_t i = k - 1; i >= 1; --i)
            steps.push_back(t - i * delta);
    }
    return steps;
}

// Fills n + 1 points, one for each riser line including both ends. It also sets m_innerSide, which
// OffsetRiserLine and the step numbers read, so it has to run before them.
void CStairArea::ComputeStepPoints(std::vector<POINT2D>& inner, std::vector<POINT2D>& lotPoints,
                                   std::vector<double>& ratios)
{
    const int32_t n = GetRiserCount();
    inner.assign(size_t(n) + 1, POINT2D{});
    lotPoints.assign(size_t(n) + 1, POINT2D{});
    ratios.assign(size_t(n) + 1, 0.0);
    const CStairLot* lot = FirstLot();
    if (n <= 0 || !lot)
        return;
    // Each chain's geometry is taken once for all the risers.
    const CStairChainGeometry walk = lot->Geometry();
    for (int32_t i = 0; i <= n; ++i) {
        ratios[size_t(i)] = double(i) / n;
        walk.PointAtDistance(ratios[size_t(i)] * walk.GetLength(), lotPoints[size_t(i)]);
    }

    if (const CStairContour* contour = FindInnerContour()) {
        const CStairChainGeometry side = contour->Geometry();
        const double t = std::fabs(m_tread) > 1e-7 ? m_tread : walk.GetLength() / n;
        const int32_t b = m_skewBegin, e = m_skewEnd;
        const int32_t m = n - b - e;
        // The treads at both ends keep the full length t on the inner contour too, and the middle
        // ones share what is left: a contour of 2000 with 2 + 2 treads of 250 leaves 1000.
        const double rest = side.GetLength() - (b + e) * t;
        const std::vector<double> middle = BalancedTreads(m, t, rest);
        double s = 0.0;
        side.PointAtDistance(0.0, inner[0]);
        for (int32_t i = 0; i < n; ++i) {
            if (i < b || i >= n - e || middle.empty())
                s += t;
            else
                s += middle[size_t(i - b)];
            side.PointAtDistance(s, inner[size_t(i) + 1]);
        }
    }

    if (n >= 2) {
        // w is the direction from inner to walking point turned left by 90 degrees. It agrees with
        // the first step u when the inner side is on the walker's left, which gives 0. With a
        // single riser the former value is kept.
        const double a = (LineAngle(inner[0].x, inner[0].y, lotPoints[0].x, lotPoints[0].y) + 90.0) *
                         kDegreesToRadians;
        POINT2D w{std::cos(a), std::sin(a)};
        POINT2D u{lotPoints[1].x - lotPoints[0].x, lotPoints[1].y - lotPoints[0].y};
        m_innerSide = UnitDot(u, w) >= 0.0 ? 0 : 1;
    }
}

// Picks the shortest contour marked inside, the first one if lengths are equal. If none is marked
// it falls back on the first contour of all, and it returns null when the area has no contours.
const CStairContour* CStairArea::FindInnerContour() const
{
    const std::vector<const CStairContour*> contours = Contours();
    const CStairContour* inner = nullptr;
    double shortest = 0.0;
    for (const CStairContour* contour : contours) {
        if (!contour->IsInside())
            continue;
        const double length = contour->GetLength();
        if (!inner || length < shortest) {
            inner = contour;
            shortest = length;
        }
    }
    if (inner)
        return inner;
    // Regeneration asks often; the user hears of it once per definition.
    if (m_owner->TakeInnerContourWarning()) {
        std::string text;
        FormatResString(text, IDS_STAIR_NO_INNER_CONTOUR, m_name.c_str());
        MessageBoxText(text, MB_ICONINFORMATION);
    }
    return contours.empty() ? nullptr : contours.front();
}

// Looks from a towards b for the nearest crossing. Flag 1 tries the inside contours other than the
// inner one, any other flag just the inner one. Without a crossing out is untouched, so callers
// give it a usable value first.
void CStairArea::ExtendRiserLine(const POINT2D& a, const POINT2D& b, POINT2D& out, int flag) const
{
    LINE2D line;
    if (line.FromPoints(a, b) != 0)
        return;
    const CStairContour* inner = FindInnerContour();
    const POINT2D direction{b.x - a.x, b.y - a.y};
    bool found = false;
    double best = 0.0;
    for (const CStairContour* contour : Contours()) {
        if (!contour->IsInside() || (flag == 1) == (contour == inner))
            continue;
        POINT2D crossing;
        if (contour->NearestCrossing(line, a, direction, crossing))
            KeepNearestCrossing(crossing, a, direction, found, out, best);
    }
}

// A positive distance moves the line square to itself, towards the start of the flight. The ends
// then no longer lie on the contours: the outer one is found again first, and the inner one is
// then searched from that new outer end.
void CStairArea::OffsetRiserLine(const POINT2D& p, const POINT2D& q, const POINT2D& r,
                                 POINT2D& outP, POINT2D& outQ, POINT2D& outR, double distance) const
{
    const double angle = (LineAngle(p.x, p.y, r.x, r.y) + (m_innerSide == 0 ? -90.0 : 90.0)) *
                         kDegreesToRadians;
    const double dx = distance * std::cos(angle), dy = distance * std::sin(angle);
    outP.Set(p.x + dx, p.y + dy);
    outQ.Set(q.x + dx, q.y + dy);
    outR.Set(r.x + dx, r.y + dy);
    ExtendRiserLine(outP, outQ, outR, 1);
    ExtendRiserLine(outR, outQ, outP, 0);
}
