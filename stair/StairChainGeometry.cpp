/*
 * Walks a chain of segments by distance: the constructor stores the lengths and their sum, and the
 * queries for point and direction both go through SegmentAt, which takes off lengths until the
 * rest fits on a segment.
 */
#include "stair/StairChainGeometry.h"

CStairChainGeometry::CStairChainGeometry(std::vector<CStairSegmentGeometry> segments)
    : m_segments(std::move(segments))
{
    m_lengths.reserve(m_segments.size());
    for (const CStairSegmentGeometry& segment : m_segments) {
        m_lengths.push_back(segment.GetLength());
        m_length += m_lengths.back();
    }
}

int CStairChainGeometry::SegmentAt(double s, double& rest) const
{
    for (size_t i = 0; i < m_segments.size(); ++i) {
        // With lengths of 100 and 50 a distance of 120 gives segment 1 and a rest of 20.
        if (s - m_lengths[i] <= 1e-7) {
            rest = s;
            return int(i);
        }
        s -= m_lengths[i];
    }
    return -1;
}

bool CStairChainGeometry::PointAtDistance(double s, POINT2D& point) const
{
    double rest = 0.0;
    const int i = SegmentAt(s, rest);
    return i >= 0 && m_segments[size_t(i)].PointAt(rest, point);
}

double CStairChainGeometry::DirectionAtDistance(double s) const
{
    double rest = 0.0;
    const int i = SegmentAt(s, rest);
    return i >= 0 ? m_segments[size_t(i)].DirectionAt(rest) : 0.0;
}
