#pragma once
// CHiddenPointGrid: the points the hide phase asks about (the midpoints of the pieces left,
// each with the depth a face must lie nearer than), in a grid over the drawing. One pass over
// the model's faces marks every point some face hides: a face seen face-on holds the point
// in its outline (not a hole) and lies nearer than the point's limit there. The faces are
// read once, in model order, and only the few points in each face's box are tried, so a deep
// plan costs a pass over its faces and no index of them.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CFaceModel;
struct FACE_GROUP;
struct FACE_POLYGON;

class CHiddenPointGrid {
public:
    // A limit that is not a number hides nothing.
    CHiddenPointGrid(std::vector<POINT2D> points, std::vector<double> limits);

    // Marks the points a live face of the model hides: the model's faces after projection,
    // with the groups' boxes computed.
    void MarkHidden(const CFaceModel& model);
    bool IsHidden(size_t point) const { return m_hidden[point] != 0; }

private:
    bool FaceHides(const FACE_POLYGON& face, const BOX2D& box, const BOX2D& groupBox,
                   size_t point) const;
    void TryPoint(const FACE_POLYGON& face, const BOX2D& box, const BOX2D& groupBox,
                  double& nearest, size_t point);
    bool CellRange(const BOX2D& box, int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1) const;

    std::vector<POINT2D> m_points;
    std::vector<double> m_limits;
    std::vector<uint8_t> m_hidden;
    // Points with a coordinate not finite, tried against every face.
    std::vector<int32_t> m_odd;
    double m_xmin = 0.0, m_ymin = 0.0, m_cellWidth = 1.0, m_cellHeight = 1.0;
    int32_t m_columns = 0, m_rows = 0;
    // Cell c's points are m_entries[m_starts[c] .. m_starts[c + 1]).
    std::vector<int32_t> m_starts;
    std::vector<int32_t> m_entries;
};
