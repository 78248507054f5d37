#include "geometry/OutlineSegment.h"

#include <cmath>
#include <limits>

namespace {

// Only compared here, never stored: a plain square root does, at a fraction of hypot's cost
// (joins of a whole regeneration call this several times a side).
double Distance(const POINT2D& a, const POINT2D& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The larger, or the one that is a number; what std::fmax gives, without the call to the
// library a strict build makes for it (a whole regeneration asks this for every join).
double Larger(double a, double b)
{
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return a < b ? b : a;
}

// Both as far, but for the last bits of a number.
bool AsFar(double a, double b) { return std::fabs(a - b) <= (Larger(a, b) + 1.0) * 1e-7; }

}  // namespace

int OUTLINE_LIST::AxisEndAt(const POINT2D& first, const POINT2D& second, const POINT2D& joint, bool backwards)
{
    const double d0 = Distance(first, joint);
    const double d1 = Distance(second, joint);
    if (AsFar(d0, d1))
        return -1;
    return (d1 < d0) != backwards ? 1 : 0;
}

OUTLINE_SEGMENT* OUTLINE_LIST::EndAtJoint(int32_t edge, const POINT2D& joint, const SEGMENT2D* axis,
                                         bool backwards, bool& atEnd)
{
    // The axis is asked only for a tie, which few joins meet: once, when the first comes.
    int preferred = -2;
    auto endOf = [&](const OUTLINE_SEGMENT& piece, const SEGMENT2D& built) {
        const double d0 = Distance(built.start, joint);
        const double d1 = Distance(built.end, joint);
        if (!AsFar(d0, d1))
            return d1 < d0;
        if (preferred == -2)
            preferred = axis ? AxisEndAt(axis->start, axis->end, joint, backwards) : -1;
        return preferred >= 0 ? preferred == 1
                              : Distance(piece.segment.end, joint) < Distance(piece.segment.start, joint);
    };
    // Most sides are one piece: it is the one, whatever its reach.
    OUTLINE_SEGMENT* only = nullptr;
    for (OUTLINE_SEGMENT& piece : *this) {
        if (piece.edge != edge)
            continue;
        if (only) {
            only = nullptr;
            break;
        }
        only = &piece;
    }
    if (only) {
        atEnd = endOf(*only, CarrierOf(*only));
        return only;
    }
    OUTLINE_SEGMENT* chosen = nullptr;
    // Pieces with a line are measured by how far their end reaches along it towards the
    // joint; a piece built as a point (it has no line) only when the side has nothing else,
    // by its distance.
    bool chosenHasLine = false;
    double best = -std::numeric_limits<double>::infinity();
    for (OUTLINE_SEGMENT& piece : *this) {
        if (piece.edge != edge)
            continue;
        const SEGMENT2D& built = CarrierOf(piece);
        const bool end = endOf(piece, built);
        const POINT2D& p = end ? piece.segment.end : piece.segment.start;
        const double length = Distance(built.start, built.end);
        const bool hasLine = length > 0.0;
        double reach = -Distance(p, joint);
        if (hasLine) {
            const double sign = end ? 1.0 : -1.0;
            const double ux = sign * (built.end.x - built.start.x) / length;
            const double uy = sign * (built.end.y - built.start.y) / length;
            reach = (p.x - joint.x) * ux + (p.y - joint.y) * uy;
        } else if (chosenHasLine) {
            continue;
        }
        if (!chosen || (hasLine && !chosenHasLine) || reach > best) {
            chosen = &piece;
            chosenHasLine = hasLine;
            best = reach;
            atEnd = end;
        }
    }
    return chosen;
}
