#pragma once
// CCameraPath: a camera flight over a story's plan (type 30). It holds the camera keys in the
// order they were picked (position and three angles) and the smooth path sampled through
// their positions, along which the animation moves the camera. The plan shows the path and a
// dot at each key; printing leaves it out. Binary record only (no GPD2 block).

#include "model/DrawObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class GPD_FILE;
class ZEL_FILE;

// One camera of the flight; z is the height above the story, the angles in degrees.
struct CAMERA_KEY {
    double upAngle = 0.0;
    double tilt = 0.0;
    double direction = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;
};

class CCameraPath : public CDrawObject {
public:
    enum : int { IDS_CAMERA_PATH_NAME = 10030 };
    // Samples asked for per key when the path is finished.
    static constexpr int kSamplesPerKey = 5;

    explicit CCameraPath(CDrawWnd* window);
    // Reads the record that follows the type code; a damaged record leaves the stream damaged.
    CCameraPath(ZEL_FILE& file, CDrawWnd* window);
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window, int32_t typeCode);

    void AddKey(double x, double y, double z, double upAngle, double direction, double tilt);
    const std::vector<CAMERA_KEY>& Keys() const { return m_keys; }
    const std::vector<POINT3D>& PathPoints() const { return m_points; }
    void SetPathPoints(std::vector<POINT3D> points) { m_points = std::move(points); }

    // The uniform cubic B-spline through the key positions, starting exactly at the first key
    // and ending exactly at the last: count asked for on entry (raised to a multiple of the key
    // count), the number of points on return. Fewer than two keys give none.
    std::vector<POINT3D> Interpolate(int& count) const;

    // Nothing while printing; else the path and a dot at each key in the object's colour.
    void Draw() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    std::vector<CAMERA_KEY> m_keys;
    std::vector<POINT3D> m_points;
};

// The signed turn d in degrees (of the size of AngleDifference) that brings b onto a:
// b + d is a after normalising. When neither turn fits, "Angle Error" is shown and 0 given.
double SignedAngleDifference(double a, double b);
