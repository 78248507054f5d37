/*
 * Measures point-to-line distances, cuts lines and segments with planes, and converts between
 * Cartesian and spherical coordinates. Planes are read as a*x + b*y + c*z + d = 0. One tolerance,
 * kEps, decides when a slope or a coordinate counts as zero. The functions share no state and can
 * be called in any order.
 */
#include "geometry/Geometry3D.h"

#include "geometry/Tolerance.h"

#include <cmath>

double DistancePointLine3D(int mode, const POINT3D& point, const SEGMENT3D& twoPoints,
                           const LINE3D& line)
{
    LINE3D l = line;
    // A zero direction marks coinciding points: NormalizeDirection then fails below and the plain
    // distance to the start is returned.
    if (mode != 1 && l.FromPoints(twoPoints.start, twoPoints.end) != GEO_OK) {
        l.x = twoPoints.start.x;
        l.y = twoPoints.start.y;
        l.z = twoPoints.start.z;
        l.dx = l.dy = l.dz = 0.0;
    }
    const double ex = point.x - l.x, ey = point.y - l.y, ez = point.z - l.z;
    if (l.NormalizeDirection() != GEO_OK)
        return std::sqrt(ex * ex + ey * ey + ez * ez);
    // With a unit direction the length of this cross product is the perpendicular distance: e =
    // (3, 4, 0) and d = (1, 0, 0) leave only cz = -4, so 4.
    const double cx = ey * l.dz - ez * l.dy;
    const double cy = ez * l.dx - ex * l.dz;
    const double cz = ex * l.dy - ey * l.dx;
    return std::sqrt(cx * cx + cy * cy + cz * cz);
}

int IntersectLineWithPlane(const LINE3D& line, const PLANE3D& plane, POINT3D& point)
{
    // The direction is not normalised, so its length weighs in the kEps test. A line lying in the
    // plane gives 0 too.
    const double k = plane.a * line.dx + plane.b * line.dy + plane.c * line.dz;
    if (std::fabs(k) <= kEps)
        return 0;
    const double t = -(plane.a * line.x + plane.b * line.y + plane.c * line.z + plane.d) / k;
    point.Set(line.x + t * line.dx, line.y + t * line.dy, line.z + t * line.dz);
    return 1;
}

int IntersectSegmentWithPlane(const SEGMENT3D& segment, const PLANE3D& plane, POINT3D& point)
{
    const POINT3D& s = segment.start;
    const POINT3D& e = segment.end;
    const double side = plane.a * s.x + plane.b * s.y + plane.c * s.z + plane.d;
    LINE3D line;
    if (line.FromPoints(s, e) != GEO_OK) {
        if (std::fabs(side) > kEps)
            return 0;
        point = s;
        return 1;
    }
    const double k = plane.a * line.dx + plane.b * line.dy + plane.c * line.dz;
    if (std::fabs(k) <= kEps)
        return 0;
    const double t = -side / k;
    point.Set(s.x + t * line.dx, s.y + t * line.dy, s.z + t * line.dz);
    // The crossing is already on the segment's line, so a range check per axis places it between
    // the ends.
    return IsWithinRange(point.x, s.x, e.x) && IsWithinRange(point.y, s.y, e.y) &&
                   IsWithinRange(point.z, s.z, e.z)
               ? 1
               : 0;
}

int SphericalToCartesian(const POINT3D& spherical, POINT3D& point)
{
    const double r = spherical.x;
    double azimuth = spherical.y;
    const double polar = spherical.z;
    // Tested before the angles, so a tiny or negative radius succeeds whatever the angles hold.
    if (r <= kEps) {
        point.Set(0, 0, 0);
        return GEO_OK;
    }
    if (polar < -kEps || azimuth < -kEps)
        return GEO_NEGATIVE_ANGLE;
    // NaN passes the comparisons above, and an infinite azimuth would become NaN in fmod.
    if (!std::isfinite(azimuth) || !std::isfinite(polar))
        return GEO_INVALID_ARGUMENT;
    if (azimuth > 1e6 * kTwoPi)
        azimuth = std::fmod(azimuth, kTwoPi);
    while (azimuth > kRadTwoPiHigh)
        azimuth -= kTwoPi;
    if (polar > kRadPiHigh)
        return GEO_POLAR_ABOVE_PI;
    point.Set(r * std::sin(polar) * std::cos(azimuth), r * std::sin(polar) * std::sin(azimuth),
              r * std::cos(polar));
    return GEO_OK;
}

void CartesianToSpherical(const POINT3D& v, POINT3D& spherical)
{
    const double x = v.x, y = v.y, z = v.z;
    const bool noX = std::fabs(x) <= kEps, noY = std::fabs(y) <= kEps, noZ = std::fabs(z) <= kEps;
    auto azimuth = [&]() {
        if (noX)
            return y < -kEps ? kThreeHalfPi : kHalfPi;
        if (noY)
            return x < -kEps ? kPi : 0.0;
        const double a = std::atan2(y, x);
        // atan2 answers in -pi..pi; negative angles move up a turn, so x = 1, y = -1 gives 7 pi /
        // 4.
        return a < -kEps ? a + kTwoPi : a;
    };
    if (noX && noY && noZ) {
        spherical.Set(0, 0, 0);
    } else if (noZ) {
        // In the x-y plane.
        const double r = noX ? std::fabs(y) : noY ? std::fabs(x) : std::sqrt(x * x + y * y + z * z);
        spherical.Set(r, azimuth(), kHalfPi);
    } else if (noX && noY) {
        // Along z.
        if (z < -kEps)
            spherical.Set(-z, 0, kPi);
        else
            spherical.Set(z, 0, 0);
    } else {
        const double r = std::sqrt(x * x + y * y + z * z);
        const double polar = r <= kEps ? 0.0 : std::acos(z / r);
        spherical.Set(r, azimuth(), polar);
    }
}

void CrossProductOfNormals(const double a[5], const double b[5], double result[5])
{
    // The three products are taken before anything is written, so result may be a or b itself. Its
    // elements 0 and 1 keep their values.
    const double x = a[3] * b[4] - a[4] * b[3];
    const double y = a[4] * b[2] - a[2] * b[4];
    const double z = a[2] * b[3] - a[3] * b[2];
    result[2] = x;
    result[3] = y;
    result[4] = z;
}
