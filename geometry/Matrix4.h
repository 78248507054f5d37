#pragma once
// The 4x4 transformation matrix of the 3D code. Points are row vectors:
// (x, y, z, 1) x M, the translation in the fourth row, no division by w. Every operation that
// adds a transformation multiplies on the right (M := M x R), so transformations act on
// points in the order in which they were added. All rotations are right-handed.
//
// Two sets work on the same matrix: the members (door and window geometry) and the free
// routines (view set-up, renderers, sections).

#include "geometry/Records.h"

class CMatrix4 {
public:
    double m[4][4];

    CMatrix4() { SetIdentity(); }

    CMatrix4& SetIdentity();
    void LoadIdentity() { SetIdentity(); }
    static void LoadIdentity(CMatrix4& matrix) { matrix.SetIdentity(); }

    // Factors <= 1e-7 (negative ones too) count as 1: mirroring has its own operations.
    void Scale(double sx, double sy, double sz);
    void RotateYRadians(double a);
    void RotateYDegrees(double a);
    void RotateZDegrees(double a);
    // About the directed axis from axis.start to axis.end; an axis shorter than 1e-7 leaves
    // the matrix unchanged.
    void RotateAxisRadians(double a, const SEGMENT3D& axis);
    void RotateAxisDegrees(double a, const SEGMENT3D& axis);
    void Translate(double dx, double dy, double dz);
    void MirrorX();
    void MirrorY();
    // M := M x other.
    void Multiply(const CMatrix4& other);
    void TransformPoint(const POINT3D& p, POINT3D& result) const;
    void TransformPointInPlace(POINT3D& p) const;

    // By cofactor expansion along the first row.
    static double Determinant(const CMatrix4& matrix);
    // The transposed matrix of cofactors.
    static void Adjugate(const CMatrix4& matrix, CMatrix4& result);
    // 1 for |determinant| <= 1e-7 (result then holds the adjugate), else 0.
    static int Invert(const CMatrix4& matrix, CMatrix4& result);
};

// M := M x R.
void MultiplyMatrix4(const CMatrix4& r, CMatrix4& m);
// C := A x B (C may be A or B).
void MultiplyMatrix4To(const CMatrix4& a, const CMatrix4& b, CMatrix4& c);
// Mode 1 negates y, 2 z, any other x.
void MirrorMatrix4(int mode, CMatrix4& m);
// Mode 0 about x, 1 about y, 2 about z, 3 about the directed axis through the two points,
// any other about x; degrees. 57 for a mode-3 axis shorter than 1e-7 (M unchanged).
int RotateMatrix4(int mode, const SEGMENT3D& axis, double angle, CMatrix4& m);
void TranslateMatrix4(CMatrix4& m, double dx, double dy, double dz);
// M := M x S, S scaling by the factors about the centre; a factor <= 1e-7 counts as 1.
// Returns 0.
int ScaleMatrixAboutPoint(const POINT3D& centre, CMatrix4& m, double sx, double sy, double sz);
void TransformPoint3D(const CMatrix4& m, const POINT3D& p, POINT3D& result);
// (point - eye) x M = r; result (r.x / r.z, r.y / r.z, r.z). A point in the plane of the eye
// (|r.z| <= 1e-7) cannot be projected: 1, result untouched.
int ProjectPerspective(const POINT3D& point, const POINT3D& eye, const CMatrix4& m, POINT3D& result);
// A copy for |angle| <= 1e-7. Mode 1 about y, 2 about z (radians), 3 about the axis through
// two points (degrees), any other about x (radians).
void RotatePoint3D(int mode, const SEGMENT3D& axis, double angle, const POINT3D& p, POINT3D& result);
// toPlane maps the plane through the three points to z = 0 with p0 at the origin;
// fromPlane maps back.
void MakePlaneFrame(const POINT3D& p0, const POINT3D& p1, const POINT3D& p2, CMatrix4& toPlane,
                    CMatrix4& fromPlane);
