#pragma once
// CCameraFlight: the frames of a camera animation along a camera path. Frame i stands at point
// i of the path sampled with the frame count asked for; its angles start at the first key's
// and turn towards each next key by equal steps over the frames of that key's segment, the
// segment's share of the frames going by its share of the path's length between the keys.

#include "geometry/Records.h"

#include <vector>

class CCameraPath;
class CRawRecord;

class CCameraFlight {
public:
    // frames: the frame count asked for; start: the first frame rendered, counted from 1. Both
    // below 1 count as 1; a start at or beyond the count becomes the count less one.
    CCameraFlight(const CCameraPath& path, int frames, int start);

    // Fewer than two keys: there are no frames.
    bool IsEmpty() const { return m_points.empty(); }
    // The frames of the sampled path.
    int FrameCount() const { return int(m_points.size()); }
    // The first frame rendered (0-based).
    int FirstRendered() const { return m_start - 1; }
    const POINT3D& Point(int frame) const { return m_points[size_t(frame)]; }
    double UpAngle() const { return m_angles[0]; }
    double Tilt() const { return m_angles[1]; }
    double Direction() const { return m_angles[2]; }

    // Turns the angles on after a frame. False once the keys ran out (a segment beyond the
    // last key was asked for), which the caller reports.
    bool Step();
    // Frame i's camera into a render settings record; the path's z is above the story at
    // the elevation given. The angles are not normalised.
    void StoreFrame(CRawRecord& record, int frame, double elevation) const;

private:
    double SegmentFrames() const;
    void TakeSteps();

    const CCameraPath& m_path;
    std::vector<POINT3D> m_points;
    int m_start = 1;
    double m_length = 0.0;
    int m_segment = 0;
    int m_segmentFrame = 0;
    double m_angles[3] = {0.0, 0.0, 0.0};
    double m_steps[3] = {0.0, 0.0, 0.0};
};
