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

// Both as far, but for the last bits of a number.
bool AsFar(double a, double b) { return std::fabs(a - b) <= (std::fmax(a, b) + 1.0) * 1e-7; }

}  // namespace

int OUTLINE_LIST::AxisEndAt(const POINT2D& first, const POINT2D& second, const POINT2D& joint, bool backwards)
{
    const double d0 = Distance(first, joint);
    const double d1 = Distance(second, joint);
    if (AsFar(d0, d1))
        return -1;
    return (d1 < d0) != backwards ? 1 : 0;
}

OUTLINE_SEGMENT* OUTLINE_LIST::EndAtJoint(int32_t edge, const POINT2D& joint, int preferred, bool& atEnd)
{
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
        const double d0 = Distance(built.start, joint);
        const double d1 = Distance(built.end, joint);
        bool end = d1 < d0;
        if (AsFar(d0, d1))
            end = preferred >= 0 ? preferred == 1
                                 : Distance(piece.segment.end, joint) < Distance(piece.segment.start, joint);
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
