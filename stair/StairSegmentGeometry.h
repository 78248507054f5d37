#pragma once
// The plan geometry of one segment of a contour, line of travel or railing line, from the
// positions of its nodes: straight (the first two nodes), a circular arc through the first
// three, or an interpolating B-spline through all of them measured along its sample polygon.
// A segment whose nodes do not make its kind (too few, collinear arc nodes, a failed spline)
// has no geometry: length 0, no points, no crossings. A spline is sampled when the geometry is
// made, so one geometry answers many questions at the cost of one interpolation.

#include "geometry/ArcGeometry.h"
#include "geometry/Curves.h"
#include "geometry/Records.h"

#include <cstdint>
#include <memory>
#include <vector>

class CStairSegmentGeometry {
public:
    // A spline is built from at most this many nodes.
    static constexpr int kMaxSplineNodes = 80;

    CStairSegmentGeometry(int32_t kind, int32_t degree, int32_t samples, std::vector<POINT2D> nodes);

    bool HasGeometry() const;
    // The circle through the first three nodes, angles in degrees, and whether it was built
    // from the third node back to the first; false without one.
    bool GetArc(ARC_RECORD& arc, bool& reversed) const;
    // The interpolating spline through the nodes; none with fewer than three nodes or when the
    // interpolation fails.
    std::unique_ptr<BSPLINE> BuildSpline() const;
    double GetLength() const;
    // The point at the distance along the segment; false without geometry.
    bool PointAt(double s, POINT2D& point) const;
    // The walking direction (degrees) at the distance; 0 without geometry.
    double DirectionAt(double s) const;
    // Straight: P1 (and P0 after it with withStart); arc: 21 points from P0 to P2; spline: its
    // samples. Arcs and splines add nothing when straightOnly.
    void AppendPoints(std::vector<POINT2D>& points, bool withStart, bool straightOnly) const;
    // The points a plan shows: the two ends, the arc's 21 points or the samples.
    std::vector<POINT2D> PlanPoints() const;
    // The distance from the point to the segment's curve (a spline's sample polygon); 1.7e200
    // without geometry.
    double DistanceTo(const POINT2D& point) const;
    // The crossings of the line with the segment. wholeCircle widens an arc to the full circle
    // but a sliver; extendFirst / extendLast lengthen a spline's first / last chord by extension.
    void Crossings(const LINE2D& line, bool wholeCircle, bool extendFirst, bool extendLast,
                   double extension, std::vector<POINT2D>& out) const;

private:
    int32_t m_kind;
    int32_t m_degree;
    int32_t m_samples;
    std::vector<POINT2D> m_nodes;
    // A spline's sample polygon (samples + 1 points), taken once; empty without a spline.
    std::vector<POINT2D> m_samplePoints;
};

// Keeps the crossing that lies ahead of the from point along the direction (the cosine of the
// angle at least -1e-7) when it is strictly nearer than the best so far.
void KeepNearestCrossing(const POINT2D& crossing, const POINT2D& from, const POINT2D& direction,
                         bool& found, POINT2D& best, double& bestDistance);
