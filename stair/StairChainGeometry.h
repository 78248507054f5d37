#pragma once
// The geometry of a chain of segments (a contour or a line of travel) taken once from the
// nodes' positions: its segments with their lengths, walked by distance. The step rules place
// every riser on one chain, so each spline is built and sampled once, not at every riser.

#include "stair/StairSegmentGeometry.h"

#include <vector>

class CStairChainGeometry {
public:
    explicit CStairChainGeometry(std::vector<CStairSegmentGeometry> segments);

    double GetLength() const { return m_length; }
    const std::vector<CStairSegmentGeometry>& Segments() const { return m_segments; }
    // The segment on which the distance lies (the first whose end is within 1e-7 of it or
    // beyond) and the distance left on it; -1 beyond the end.
    int SegmentAt(double s, double& rest) const;
    // The point at the distance; false beyond the end or without geometry there.
    bool PointAtDistance(double s, POINT2D& point) const;
    // The walking direction at the distance; 0 beyond the end.
    double DirectionAtDistance(double s) const;

private:
    std::vector<CStairSegmentGeometry> m_segments;
    std::vector<double> m_lengths;
    double m_length = 0.0;
};
