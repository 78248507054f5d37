/*
 * Computes boxes, lines and planes from points, scales lines and planes to unit length, and
 * supplies small helpers for vectors, integer matrices, buffers and zeroed records. The
 * constructions do not normalise their result, so a line needs Normalize before Evaluate gives a
 * distance. The line and plane operations that can refuse check before they write, except
 * PLANE3D::FromPointVectors and so the last step of PLANE3D::FromPoints.
 */
#include "geometry/Records.h"

#include "geometry/Tolerance.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <new>

void SEGMENT2D::GetBox(BOX2D& box) const
{
    box.xmin = TolerantMin(start.x, end.x);
    box.ymin = TolerantMin(start.y, end.y);
    box.xmax = TolerantMax(start.x, end.x);
    box.ymax = TolerantMax(start.y, end.y);
}

void SEGMENT3D::GetBox(BOX3D& box) const
{
    auto axis = [](double s, double e, double& lo, double& hi) {
        // A start above the end by no more than Tol(e) still counts as the minimum, so lo may come
        // out slightly larger than hi.
        if (s <= e + Tol(e)) {
            lo = s;
            hi = e;
        } else {
            lo = e;
            hi = s;
        }
    };
    axis(start.x, end.x, box.xmin, box.xmax);
    axis(start.y, end.y, box.ymin, box.ymax);
    axis(start.z, end.z, box.zmin, box.zmax);
}

// Evaluate is positive to the left of the way from p0 to p1: (0, 1) and (2, 1) give a = 0, b = 2,
// c = -2, and (0, 2) evaluates to 2.
int LINE2D::FromPoints(const POINT2D& p0, const POINT2D& p1)
{
    if (std::fabs(p1.x - p0.x) <= kEps && std::fabs(p1.y - p0.y) <= kEps)
        return GEO_POINTS_COINCIDE;
    a = -(p1.y - p0.y);
    b = p1.x - p0.x;
    c = p0.x * p1.y - p0.y * p1.x;
    return GEO_OK;
}

// The sign is opposite to that of FromPoints: direction (2, 0) through (0, 1) gives b = -2, c = 2,
// positive on the right.
void LINE2D::FromPointDirection(const POINT2D& direction, const POINT2D& point)
{
    a = direction.y;
    b = -direction.x;
    c = point.y * direction.x - point.x * direction.y;
}

int LINE2D::Normalize()
{
    const double s = a * a + b * b;
    // The limit is on the squared length, so two points 1e-4 apart pass FromPoints but are refused
    // here (s = 1e-8).
    if (s <= kEps)
        return GEO_DEGENERATE_LINE;
    double f = 1.0 / std::sqrt(s);
    // Negating the factor flips all three coefficients: (0, -2, 2) has s = 4, f turns from 0.5 to
    // -0.5, and the line becomes y - 1 = 0.
    if (c > kEps)
        f = -f;
    // A line through the origin is oriented so that b is positive.
    if (std::fabs(c) <= kEps && b < -kEps)
        f = -f;
    a *= f;
    b *= f;
    c *= f;
    return GEO_OK;
}

int PARAMLINE2D::FromPoints(const POINT2D& p0, const POINT2D& p1)
{
    if (std::fabs(p1.x - p0.x) <= kEps && std::fabs(p1.y - p0.y) <= kEps)
        return GEO_POINTS_COINCIDE;
    x = p0.x;
    y = p0.y;
    dx = p1.x - p0.x;
    dy = p1.y - p0.y;
    return GEO_OK;
}

int PARAMLINE2D::NormalizeDirection()
{
    const double s = dx * dx + dy * dy;
    if (s <= kEps)
        return GEO_ZERO_DIRECTION;
    const double r = std::sqrt(s);
    dx /= r;
    dy /= r;
    return GEO_OK;
}

int LINE3D::FromPoints(const POINT3D& p0, const POINT3D& p1)
{
    const double ddx = p1.x - p0.x, ddy = p1.y - p0.y, ddz = p1.z - p0.z;
    if (std::fabs(ddx) <= kEps && std::fabs(ddy) <= kEps && std::fabs(ddz) <= kEps)
        return GEO_POINTS_COINCIDE;
    x = p0.x;
    y = p0.y;
    z = p0.z;
    dx = ddx;
    dy = ddy;
    dz = ddz;
    return GEO_OK;
}

int LINE3D::NormalizeDirection()
{
    const double s = dx * dx + dy * dy + dz * dz;
    if (s <= kEps)
        return GEO_ZERO_DIRECTION;
    // Leaving a nearly unit direction alone keeps repeated calls from altering it by rounding.
    if (std::fabs(s - 1.0) <= kTol1)
        return GEO_OK;
    const double r = std::sqrt(s);
    dx /= r;
    dy /= r;
    dz /= r;
    return GEO_OK;
}

int PLANE3D::Normalize()
{
    const double s = a * a + b * b + c * c;
    if (s <= kEps)
        return GEO_ZERO_NORMAL;
    if (std::fabs(s - 1.0) <= kTol1)
        return GEO_OK;
    const double r = std::sqrt(s);
    a /= r;
    b /= r;
    c /= r;
    // d shares the normal's factor; otherwise the plane would shift.
    d /= r;
    return GEO_OK;
}

// The order of u and v picks the side of the normal: (1, 0, 0) and (0, 1, 0) through (0, 0, 5)
// give c = 1, d = -5; swapped, both signs turn.
int PLANE3D::FromPointVectors(const POINT3D& point, const POINT3D& u, const POINT3D& v)
{
    a = u.y * v.z - u.z * v.y;
    b = u.z * v.x - u.x * v.z;
    c = u.x * v.y - u.y * v.x;
    d = -(a * point.x + b * point.y + c * point.z);
    if (std::fabs(a) <= kEps && std::fabs(b) <= kEps && std::fabs(c) <= kEps)
        return GEO_ZERO_NORMAL;
    return GEO_OK;
}

int PLANE3D::FromPoints(const POINT3D& p0, const POINT3D& p1, const POINT3D& p2)
{
    auto same = [](const POINT3D& p, const POINT3D& q) {
        return std::fabs(p.x - q.x) <= kEps && std::fabs(p.y - q.y) <= kEps &&
               std::fabs(p.z - q.z) <= kEps;
    };
    if (same(p1, p0) || same(p2, p0) || same(p2, p1))
        return GEO_PLANE_POINTS_COINCIDE;
    const POINT3D u{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const POINT3D v{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
    // Three distinct points on one line pass the check above and come back from here as
    // GEO_ZERO_NORMAL, with the plane already overwritten.
    return FromPointVectors(p1, u, v);
}

// After a negative n or a failed allocation the vector is empty, so error must be checked before
// At is used.
DVECTOR::DVECTOR(int32_t n, bool fillFlag) : fill(fillFlag ? 1 : 0)
{
    if (n < 0) {
        error = 1;
        return;
    }
    try {
        data.assign(static_cast<size_t>(n), 0.0);
        count = n;
    } catch (const std::bad_alloc&) {
        error = 1;
    }
}

void DVECTOR::CopyTo(DVECTOR& other) const
{
    // The shorter vector sets the length; other is not resized and keeps its further elements.
    const size_t n = std::min(data.size(), other.data.size());
    std::copy_n(data.begin(), n, other.data.begin());
}

void ZeroIntMatrix(int32_t* data, int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return;
    // Each factor is widened before multiplying: 50000 x 50000 would already overflow an int.
    std::memset(data, 0, sizeof(int32_t) * static_cast<size_t>(rows) * static_cast<size_t>(columns));
}

void CopyIntMatrix(const int32_t* source, int32_t* destination, int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return;
    // memmove allows the two blocks to overlap.
    std::memmove(destination, source,
                 sizeof(int32_t) * static_cast<size_t>(rows) * static_cast<size_t>(columns));
}

void FillBytes(void* address, int count, int value)
{
    if (count <= 0)
        return;
    // Only the low byte of value is stored, so 256 writes zeros.
    std::memset(address, value, static_cast<size_t>(count));
}

std::unique_ptr<char[]> AllocEmptyString(size_t size)
{
    // Size 0 still gets one byte, for the terminator. Bytes after the first stay uninitialised.
    std::unique_ptr<char[]> text(new (std::nothrow) char[size == 0 ? 1 : size]);
    if (text)
        text[0] = '\0';
    return text;
}

// Tests the box, not the segment: for (0, 0) to (4, 4) the point (4, 0) is accepted. The ends may
// come in either order.
bool IsPointInSegmentBox(const SEGMENT2D& s, const POINT2D& p)
{
    const double lx = TolerantMin(s.start.x, s.end.x);
    const double ly = TolerantMin(s.start.y, s.end.y);
    const double ux = TolerantMax(s.start.x, s.end.x);
    const double uy = TolerantMax(s.start.y, s.end.y);
    return lx - Tol(lx) <= p.x && p.x <= ux + Tol(ux) && ly - Tol(ly) <= p.y && p.y <= uy + Tol(uy);
}

// Needs start at the lower left and end at the upper right: (4, 4) to (0, 0) refuses (2, 2).
bool IsPointInOrderedBox(const SEGMENT2D& s, const POINT2D& p)
{
    if (PointsEqual2D(s.start, s.end))
        return PointsEqual2D(p, s.start);
    return p.x <= s.end.x + Tol(s.end.x) && p.y <= s.end.y + Tol(s.end.y) &&
           s.start.x - Tol(s.start.x) <= p.x && s.start.y - Tol(s.start.y) <= p.y;
}

void UnpackFourDoubles(double& first, double& second, double& third, double& fourth, const double* source)
{
    first = source[0];
    second = source[1];
    third = source[2];
    fourth = source[3];
}

// Memory from calloc goes back through std::free, not delete.
POINT3D* NewPoint3D()
{
    return static_cast<POINT3D*>(std::calloc(1, sizeof(POINT3D)));
}

SEGMENT2D* NewSegment2D()
{
    return static_cast<SEGMENT2D*>(std::calloc(1, sizeof(SEGMENT2D)));
}

int32_t* NewZeroedPair()
{
    return static_cast<int32_t*>(std::calloc(2, sizeof(int32_t)));
}
