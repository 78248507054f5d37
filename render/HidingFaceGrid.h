#pragma once
// CHidingFaceGrid: the live faces of a section run seen face-on, in a grid over the drawing,
// each cell's faces nearest first. It answers the hiding test of a piece's midpoint: a face
// holds the point and lies nearer than the piece there. The walk through a cell stops at the
// first face that cannot come nearer than the piece, so a piece in front of a deep plan meets
// only the few faces before it instead of every face behind it.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CFaceModel;
struct FACE_POLYGON;

class CHidingFaceGrid {
public:
    // The model's faces after projection, with the groups' boxes computed.
    explicit CHidingFaceGrid(const CFaceModel& model);

    int32_t FaceCount() const { return int32_t(m_faces.size()); }
    // The faces every query reads (outside the cells' budget or without a finite box).
    int32_t LargeCount() const { return int32_t(m_large.size()); }
    // A face whose group's box meets the point's tolerance box and whose own widened box,
    // outline (not a hole) and plane hold the point lies nearer than the limit there.
    bool Hides(const POINT2D& point, double limit) const;

private:
    struct FACE {
        const FACE_POLYGON* face;
        BOX2D box;
        BOX2D groupBox;
        // No point of the face's widened box lies nearer on its plane than this.
        double nearest;
    };

    bool FaceHides(const FACE& face, const POINT2D& point, const BOX2D& around,
                   double limit) const;
    bool WalkHides(const int32_t* begin, const int32_t* end, const POINT2D& point,
                   const BOX2D& around, double limit) const;
    bool CellRange(const BOX2D& box, int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1) const;

    std::vector<FACE> m_faces;
    std::vector<int32_t> m_large;
    double m_xmin = 0.0, m_ymin = 0.0, m_cellWidth = 1.0, m_cellHeight = 1.0;
    int32_t m_columns = 0, m_rows = 0;
    // Cell c's faces are m_entries[m_starts[c] .. m_starts[c + 1]), nearest first.
    std::vector<int32_t> m_starts;
    std::vector<int32_t> m_entries;
};
