#pragma once
// The plain value records in which points, segments, boxes, lines and planes travel between
// the geometry routines, the drawing objects and the files. Coordinates are doubles in drawing
// units, y upwards. In binary files each record is its doubles in field order, little-endian,
// without padding (the stream writes them field by field).
//
// The member operations return the result codes of geometry/Tolerance.h (0 success); a
// refused construction or normalisation leaves the record unchanged.

#include <cstdint>
#include <cstddef>
#include <memory>
#include <vector>

struct BOX2D;
struct BOX3D;

struct POINT2D {
    double x = 0.0;
    double y = 0.0;

    void Set(double nx, double ny) { x = nx; y = ny; }
};

struct POINT3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    void Set(double nx, double ny, double nz) { x = nx; y = ny; z = nz; }
};

struct SEGMENT2D {
    POINT2D start;
    POINT2D end;

    void Set(double x0, double y0, double x1, double y1)
    {
        start.Set(x0, y0);
        end.Set(x1, y1);
    }
    // Tolerant box of the two end points (TolerantMin/TolerantMax per axis).
    void GetBox(BOX2D& box) const;
};

// A segment followed by one 32-bit value (door and window plan edges keep their colour there).
struct TAGGED_SEGMENT2D {
    SEGMENT2D segment;
    int32_t tag = 0;

    TAGGED_SEGMENT2D& SetTagged(double x0, double y0, double x1, double y1, int32_t value)
    {
        segment.Set(x0, y0, x1, y1);
        tag = value;
        return *this;
    }
};

struct SEGMENT3D {
    POINT3D start;
    POINT3D end;

    void Set(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        start.Set(x0, y0, z0);
        end.Set(x1, y1, z1);
    }
    // Per axis the start value is the minimum when start <= end within tolerance.
    void GetBox(BOX3D& box) const;
};

// An empty box has every minimum at kHuge and every maximum at -kHuge (see Tolerance.h), so
// that the first point added sets both.
struct BOX2D {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;

    void Set(double nxmin, double nymin, double nxmax, double nymax)
    {
        xmin = nxmin; ymin = nymin; xmax = nxmax; ymax = nymax;
    }
    // One range per axis.
    void SetRanges(double nxmin, double nxmax, double nymin, double nymax)
    {
        xmin = nxmin; ymin = nymin; xmax = nxmax; ymax = nymax;
    }
};

struct BOX3D {
    double xmin = 0.0;
    double ymin = 0.0;
    double zmin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    double zmax = 0.0;

    void SetRanges(double nxmin, double nxmax, double nymin, double nymax, double nzmin, double nzmax)
    {
        xmin = nxmin; ymin = nymin; zmin = nzmin;
        xmax = nxmax; ymax = nymax; zmax = nzmax;
    }
};

// Implicit line a*x + b*y + c = 0. Normalised: a^2 + b^2 = 1 and c <= 0, so that Evaluate is
// the signed distance, positive on the side away from the origin.
struct LINE2D {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;

    // 2 when the points coincide (every coordinate difference within 1e-7).
    int FromPoints(const POINT2D& p0, const POINT2D& p1);
    // The line through the point along the direction (dx, dy); no check.
    void FromPointDirection(const POINT2D& direction, const POINT2D& point);
    // 3 when a^2 + b^2 <= 1e-7.
    int Normalize();
    double Evaluate(const POINT2D& p) const { return a * p.x + b * p.y + c; }
};

// A point (x, y) on the line and its direction (dx, dy).
struct PARAMLINE2D {
    double x = 0.0;
    double y = 0.0;
    double dx = 0.0;
    double dy = 0.0;

    // 2 when the points coincide.
    int FromPoints(const POINT2D& p0, const POINT2D& p1);
    // 4 when the direction's squared length is at most 1e-7.
    int NormalizeDirection();
};

// Origin (x, y, z) and direction (dx, dy, dz).
struct LINE3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;

    // 2 when the points coincide.
    int FromPoints(const POINT3D& p0, const POINT3D& p1);
    // 4 for a zero direction; a squared length within 2e-7 of 1 is left as it is.
    int NormalizeDirection();
};

// Plane a*x + b*y + c*z + d = 0; normalised when a^2 + b^2 + c^2 = 1.
struct PLANE3D {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;

    // 25 for a zero normal; a squared length within 2e-7 of 1 is left as it is.
    int Normalize();
    // Normal u x v through the point, not normalised; written in every case, 25 when zero.
    int FromPointVectors(const POINT3D& point, const POINT3D& u, const POINT3D& v);
    // 24 when two of the points coincide, else FromPointVectors(p1, p1 - p0, p2 - p0).
    int FromPoints(const POINT3D& p0, const POINT3D& p1, const POINT3D& p2);
};

static_assert(sizeof(POINT2D) == 16 && sizeof(POINT3D) == 24);
static_assert(sizeof(SEGMENT2D) == 32 && sizeof(SEGMENT3D) == 48);
static_assert(sizeof(BOX2D) == 32 && sizeof(BOX3D) == 48);

// A numeric vector addressed from 0. All elements start at 0.0; error is 1 when the
// elements could not be allocated (count then 0 usable elements).
struct DVECTOR {
    std::vector<double> data;
    int32_t count = 0;
    uint8_t error = 0;
    uint8_t fill = 0;

    DVECTOR(int32_t n, bool fillFlag);
    double* At(int i) { return &data[static_cast<size_t>(i)]; }
    const double* At(int i) const { return &data[static_cast<size_t>(i)]; }
    // Copies all count elements into other's data.
    void CopyTo(DVECTOR& other) const;
};

// A view of rows x columns doubles stored row after row, addressed from 1.
struct DMATRIX {
    double* data = nullptr;
    int32_t columns = 0;

    double* At(int row, int column) const
    {
        return data + static_cast<ptrdiff_t>(row - 1) * columns + (column - 1);
    }
};

// Integer matrices: plain blocks of rows x columns 32-bit values.
void ZeroIntMatrix(int32_t* data, int rows, int columns);
void CopyIntMatrix(const int32_t* source, int32_t* destination, int rows, int columns);

inline double SquaredLength2D(double x, double y) { return x * x + y * y; }
// Sets count bytes to value; nothing for count <= 0.
void FillBytes(void* address, int count, int value);
// A buffer of size bytes holding an empty string; null when memory is exhausted.
std::unique_ptr<char[]> AllocEmptyString(size_t size);
// Copies the four doubles at the source, in order, into the four outputs.
void UnpackFourDoubles(double& first, double& second, double& third, double& fourth, const double* source);

// Records for the lists of the geometry and window code, allocated with std::malloc (zeroed)
// so that DrainList frees them; null when memory runs out.
POINT3D* NewPoint3D();
SEGMENT2D* NewSegment2D();
// Two 32-bit values, both 0.
int32_t* NewZeroedPair();
