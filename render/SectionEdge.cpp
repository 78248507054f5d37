/*
 * Builds the pieces of a section drawing and keeps their depth measurable. Place fixes the start
 * and length that DepthAt measures from, so a piece whose segment is later shortened still gets
 * depths along the whole edge.
 */
#include "render/SectionEdge.h"

#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>

double SECTION_EDGE::DepthAt(const POINT2D& point) const
{
    // An edge seen end-on projects to a point, so its start depth is used and the division by zero
    // avoided.
    if (unsplitLength <= kEps)
        return unsplit.start.y;
    const double along = std::hypot(point.x - unsplitStart.x, point.y - unsplitStart.y);
    // With depths 0 and 100 over a length of 200, a point 50 along lies at 25.
    return unsplit.start.y + (unsplit.end.y - unsplit.start.y) * along / unsplitLength;
}

void SECTION_EDGE::UpdateBox()
{
    const double x0 = std::min(segment.start.x, segment.end.x);
    const double x1 = std::max(segment.start.x, segment.end.x);
    const double z0 = std::min(segment.start.y, segment.end.y);
    const double z1 = std::max(segment.start.y, segment.end.y);
    const double wx = (x1 - x0) * 1e-5, wz = (z1 - z0) * 1e-5;
    // Rounded outwards as floats, so that the box never shrinks below the segment.
    box[0] = std::nextafter(float(x0 - wx), -HUGE_VALF);
    box[1] = std::nextafter(float(z0 - wz), -HUGE_VALF);
    box[2] = std::nextafter(float(x1 + wx), HUGE_VALF);
    box[3] = std::nextafter(float(z1 + wz), HUGE_VALF);
}

void SECTION_EDGE::Place(double x0, double z0, double x1, double z1)
{
    segment = {{x0, z0}, {x1, z1}};
    unsplitStart = {x0, z0};
    unsplitLength = std::hypot(x1 - x0, z1 - z0);
}

std::unique_ptr<SECTION_EDGE> NewSectionEdge(double x0, double z0, double x1, double z1)
{
    auto edge = std::make_unique<SECTION_EDGE>();
    edge->Place(x0, z0, x1, z1);
    edge->unsplit = {{x0, 0.0, z0}, {x1, 0.0, z1}};
    // Tested first, so a piece of no length counts as horizontal.
    if (std::fabs(z0 - z1) <= Tol(z1))
        edge->orientation = EDGE_HORIZONTAL;
    else if (std::fabs(x0 - x1) <= Tol(x1))
        edge->orientation = EDGE_VERTICAL;
    else
        edge->orientation = EDGE_SLOPED;
    edge->UpdateBox();
    return edge;
}
