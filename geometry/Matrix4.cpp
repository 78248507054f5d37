/*
 * Builds and composes 4x4 transforms for row vectors: a point stands on the left of the matrix,
 * translation sits in the fourth row, and a product a * b applies a first. The rotation, scale,
 * mirror and translation operations fill a small matrix and append it on the right of the target,
 * so successive calls take effect in call order. Matrix products end in MultiplyMatrix4To and
 * point transforms in CMatrix4::TransformPoint. The building blocks set only entries that differ
 * from the identity and count on a new CMatrix4 starting as one.
 */
#include "geometry/Matrix4.h"

#include "geometry/Geometry3D.h"
#include "geometry/Tolerance.h"

#include <cmath>

namespace {

// A rotation by a in the plane of axes i and j: the row of i takes cos and sin, that of j
// -sin and cos.
CMatrix4 AxisRotation(int i, int j, double a)
{
    CMatrix4 r;
    const double c = std::cos(a), s = std::sin(a);
    r.m[i][i] = c;
    r.m[i][j] = s;
    r.m[j][i] = -s;
    r.m[j][j] = c;
    return r;
}

CMatrix4 RotationX(double a) { return AxisRotation(1, 2, a); }
// The axes go in as 2, 0 to keep the cyclic order x, y, z, which gives the three turns the same
// sense: a quarter turn takes +y to +z about x, +z to +x about y and +x to +y about z.
CMatrix4 RotationY(double a) { return AxisRotation(2, 0, a); }
CMatrix4 RotationZ(double a) { return AxisRotation(0, 1, a); }

CMatrix4 Translation(double dx, double dy, double dz)
{
    CMatrix4 r;
    r.m[3][0] = dx;
    r.m[3][1] = dy;
    r.m[3][2] = dz;
    return r;
}

// The rotation about a directed axis, composed step by step: the axis is moved to the
// origin, turned into the x-z plane and onto +z, the rotation is made about z, and the steps
// are undone. An axis along x (either direction) is rotated about x directly.
bool RotateAboutAxis(CMatrix4& m, const SEGMENT3D& axis, double radians)
{
    const double dx = axis.end.x - axis.start.x;
    const double dy = axis.end.y - axis.start.y;
    const double dz = axis.end.z - axis.start.z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Tested before the first Multiply, so a failed call leaves m as it was, and the divisions by
    // len stay away from zero.
    if (len <= kEps)
        return false;
    const double a = dx / len, b = dy / len, c = dz / len;
    // The length of the unit axis's part in the y-z plane; a * a + e * e is 1, so e and a serve as
    // cosine and sine in r2.
    const double e = std::sqrt(b * b + c * c);
    m.Multiply(Translation(-axis.start.x, -axis.start.y, -axis.start.z));
    if (e <= kEps) {
        m.Multiply(RotationX(radians));
    } else {
        // Turns about x, taking the direction (a, b, c) to (a, 0, e): y becomes b*c/e - c*b/e = 0
        // and z becomes (b*b + c*c)/e = e.
        CMatrix4 r1;
        r1.m[1][1] = c / e;
        r1.m[1][2] = b / e;
        r1.m[2][1] = -b / e;
        r1.m[2][2] = c / e;
        // Turns about y, taking (a, 0, e) to (0, 0, 1): x becomes a*e - e*a = 0 and z becomes a*a
        // + e*e = 1.
        CMatrix4 r2;
        r2.m[0][0] = e;
        r2.m[0][2] = a;
        r2.m[2][0] = -a;
        r2.m[2][2] = e;
        // The inverse of a rotation is its transpose, so swapping the two off-diagonal entries
        // undoes each turn. The inverses are applied in reverse order, r2t before r1t.
        CMatrix4 r1t = r1, r2t = r2;
        r1t.m[1][2] = r1.m[2][1];
        r1t.m[2][1] = r1.m[1][2];
        r2t.m[0][2] = r2.m[2][0];
        r2t.m[2][0] = r2.m[0][2];
        m.Multiply(r1);
        m.Multiply(r2);
        m.Multiply(RotationZ(radians));
        m.Multiply(r2t);
        m.Multiply(r1t);
    }
    m.Multiply(Translation(axis.start.x, axis.start.y, axis.start.z));
    return true;
}

double Det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// The cofactor of element (row, column).
double Cofactor(const CMatrix4& x, int row, int column)
{
    double minor[9];
    int k = 0;
    for (int r = 0; r < 4; ++r) {
        if (r == row)
            continue;
        for (int c = 0; c < 4; ++c) {
            if (c != column)
                minor[k++] = x.m[r][c];
        }
    }
    const double det = Det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6],
                            minor[7], minor[8]);
    // Signs alternate like a chessboard: (0, 0) keeps its sign, (0, 1) is negated.
    return (row + column) % 2 == 0 ? det : -det;
}

}  // namespace

CMatrix4& CMatrix4::SetIdentity()
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
    }
    return *this;
}

void CMatrix4::Scale(double sx, double sy, double sz)
{
    CMatrix4 r;
    // A factor at or below kEps, negative ones included, counts as 1, so Scale(2, 0, -3) stretches
    // x only.
    r.m[0][0] = sx <= kEps ? 1.0 : sx;
    r.m[1][1] = sy <= kEps ? 1.0 : sy;
    r.m[2][2] = sz <= kEps ? 1.0 : sz;
    Multiply(r);
}

void CMatrix4::RotateYRadians(double a)
{
    Multiply(RotationY(a));
}

void CMatrix4::RotateYDegrees(double a)
{
    Multiply(RotationY(a * kDegToRad));
}

void CMatrix4::RotateZDegrees(double a)
{
    Multiply(RotationZ(a * kDegToRad));
}

void CMatrix4::RotateAxisRadians(double a, const SEGMENT3D& axis)
{
    // A zero-length axis leaves the matrix unchanged without a report; RotateMatrix4 in mode 3
    // returns GEO_ZERO_AXIS for it.
    RotateAboutAxis(*this, axis, a);
}

void CMatrix4::RotateAxisDegrees(double a, const SEGMENT3D& axis)
{
    RotateAxisRadians(a * kDegToRad, axis);
}

void CMatrix4::Translate(double dx, double dy, double dz)
{
    Multiply(Translation(dx, dy, dz));
}

void CMatrix4::MirrorX()
{
    CMatrix4 r;
    r.m[0][0] = -1.0;
    Multiply(r);
}

void CMatrix4::MirrorY()
{
    CMatrix4 r;
    r.m[1][1] = -1.0;
    Multiply(r);
}

void CMatrix4::Multiply(const CMatrix4& other)
{
    MultiplyMatrix4To(*this, other, *this);
}

void CMatrix4::TransformPoint(const POINT3D& p, POINT3D& result) const
{
    // Copied first because p and result may be the same object, as in TransformPointInPlace. The
    // fourth column is not read and nothing is divided by w, so the matrix is taken to be affine.
    const double x = p.x, y = p.y, z = p.z;
    result.x = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    result.y = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    result.z = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
}

void CMatrix4::TransformPointInPlace(POINT3D& p) const
{
    TransformPoint(p, p);
}

double CMatrix4::Determinant(const CMatrix4& x)
{
    double det = 0.0;
    for (int c = 0; c < 4; ++c)
        det += x.m[0][c] * Cofactor(x, 0, c);
    return det;
}

void CMatrix4::Adjugate(const CMatrix4& x, CMatrix4& result)
{
    // The cofactor of (r, c) lands in (c, r), the transposition an inverse needs. Building it in a
    // local matrix lets result be x itself.
    CMatrix4 adj;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            adj.m[c][r] = Cofactor(x, r, c);
    }
    result = adj;
}

int CMatrix4::Invert(const CMatrix4& x, CMatrix4& result)
{
    // Must come before Adjugate, which overwrites x when both arguments are the same matrix. When
    // 1 is returned, result already holds the undivided adjugate rather than its former value.
    const double det = Determinant(x);
    Adjugate(x, result);
    if (std::fabs(det) <= kEps)
        return 1;
    for (auto& row : result.m) {
        for (double& v : row)
            v /= det;
    }
    return 0;
}

void MultiplyMatrix4(const CMatrix4& r, CMatrix4& m)
{
    // The target is the left factor: m becomes m * r, so r acts after what m already does.
    MultiplyMatrix4To(m, r, m);
}

void MultiplyMatrix4To(const CMatrix4& a, const CMatrix4& b, CMatrix4& c)
{
    // Built in a local matrix because c may also be a or b; writing straight into it would spoil
    // elements still to be read.
    CMatrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            out.m[r][k] = a.m[r][0] * b.m[0][k] + a.m[r][1] * b.m[1][k] + a.m[r][2] * b.m[2][k] +
                          a.m[r][3] * b.m[3][k];
        }
    }
    c = out;
}

void MirrorMatrix4(int mode, CMatrix4& m)
{
    CMatrix4 r;
    // Mode 1 negates y, mode 2 negates z, and other values negate x.
    const int axis = mode == 1 ? 1 : mode == 2 ? 2 : 0;
    r.m[axis][axis] = -1.0;
    m.Multiply(r);
}

int RotateMatrix4(int mode, const SEGMENT3D& axis, double angle, CMatrix4& m)
{
    // The angle is in degrees; axis is read only in mode 3.
    const double a = angle * kDegToRad;
    switch (mode) {
    case 1: m.Multiply(RotationY(a)); return GEO_OK;
    case 2: m.Multiply(RotationZ(a)); return GEO_OK;
    case 3: return RotateAboutAxis(m, axis, a) ? GEO_OK : GEO_ZERO_AXIS;
    default: m.Multiply(RotationX(a)); return GEO_OK;
    }
}

void TranslateMatrix4(CMatrix4& m, double dx, double dy, double dz)
{
    m.Multiply(Translation(dx, dy, dz));
}

void TransformPoint3D(const CMatrix4& m, const POINT3D& p, POINT3D& result)
{
    m.TransformPoint(p, result);
}

int ProjectPerspective(const POINT3D& point, const POINT3D& eye, const CMatrix4& m, POINT3D& result)
{
    POINT3D r;
    TransformPoint3D(m, {point.x - eye.x, point.y - eye.y, point.z - eye.z}, r);
    // Only a depth near zero is refused, leaving result alone; a negative depth is projected too.
    if (std::fabs(r.z) <= kEps)
        return 1;
    // z keeps the undivided depth: r = (4, 2, 2) gives (2, 1, 2).
    result.Set(r.x / r.z, r.y / r.z, r.z);
    return 0;
}

void RotatePoint3D(int mode, const SEGMENT3D& axis, double angle, const POINT3D& p, POINT3D& result)
{
    if (std::fabs(angle) <= kEps) {
        result = p;
        return;
    }
    CMatrix4 m;
    switch (mode) {
    case 1: m = RotationY(angle); break;
    case 2: m = RotationZ(angle); break;
    // m is still the identity here, so when a zero-length axis is refused, p comes back unchanged.
    case 3: RotateMatrix4(3, axis, angle, m); break;
    default: m = RotationX(angle); break;
    }
    m.TransformPoint(p, result);
}

void MakePlaneFrame(const POINT3D& p0, const POINT3D& p1, const POINT3D& p2, CMatrix4& toPlane,
                    CMatrix4& fromPlane)
{
    const double ux = p1.x - p0.x, uy = p1.y - p0.y, uz = p1.z - p0.z;
    const double vx = p2.x - p0.x, vy = p2.y - p0.y, vz = p2.z - p0.z;
    // The cross product of the edges from p0 to p1 and to p2, so swapping p1 and p2 reverses the
    // normal.
    const POINT3D normal{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    POINT3D spherical;
    CartesianToSpherical(normal, spherical);
    const double azimuth = spherical.y * kRadToDeg;
    const double polar = spherical.z * kRadToDeg;
    const SEGMENT3D none;
    toPlane.SetIdentity();
    TranslateMatrix4(toPlane, -p0.x, -p0.y, -p0.z);
    // Turning by -azimuth about z brings the normal into the x-z plane, and -polar about y then
    // lays it on +z. As p0 has already moved to the origin, the plane becomes z = 0.
    RotateMatrix4(2, none, -azimuth, toPlane);
    RotateMatrix4(1, none, -polar, toPlane);
    fromPlane.SetIdentity();
    // The inverse takes the same steps in reverse order with opposite signs, so the move back to
    // p0 comes last.
    RotateMatrix4(1, none, polar, fromPlane);
    RotateMatrix4(2, none, azimuth, fromPlane);
    TranslateMatrix4(fromPlane, p0.x, p0.y, p0.z);
}

int ScaleMatrixAboutPoint(const POINT3D& centre, CMatrix4& m, double sx, double sy, double sz)
{
    // Zero, negative or tiny factors would flatten or mirror the view.
    const auto factor = [](double f) { return f <= 1e-7 ? 1.0 : f; };
    sx = factor(sx);
    sy = factor(sy);
    sz = factor(sz);
    CMatrix4 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    s.m[2][2] = sz;
    // This offset keeps centre fixed. With centre.x 10 and sx 2 it is -10, so x = 10 maps to 20 -
    // 10 = 10 and x = 12 to 14. A factor replaced by 1 gives no offset.
    s.m[3][0] = (1.0 - sx) * centre.x;
    s.m[3][1] = (1.0 - sy) * centre.y;
    s.m[3][2] = (1.0 - sz) * centre.z;
    MultiplyMatrix4(s, m);
    return 0;
}
