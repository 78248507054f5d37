#pragma once
// CHatchEdgeIndex: the edges of a hatch region in a uniform grid, so that cutting one short
// pattern segment looks only at the edges near it, and telling whether a point lies in the
// region walks only the edges of its grid row. Cells that no edge touches lie wholly inside
// or wholly outside; their answer is computed once, when first asked. Gives the pieces
// ClipSegmentToRegion gives (HatchRegion.h), in linear time over a whole pattern grid.

#include "drafting/HatchRegion.h"

#include <cstdint>
#include <vector>

class CHatchEdgeIndex {
public:
    // cellHint: the length of the segments that will be cut (a cell is never smaller); the
    // grid has at most a few cells per edge.
    CHatchEdgeIndex(const HATCH_REGION& region, double cellHint);

    // As ClipSegmentToRegion.
    void ClipSegment(const SEGMENT2D& segment, std::vector<SEGMENT2D>& out);
    // As HATCH_REGION::Contains, for points off the boundary.
    bool Contains(const POINT2D& point);

    int CellCountX() const { return m_nx; }
    int CellCountY() const { return m_ny; }

private:
    struct EDGE {
        SEGMENT2D segment;
        int32_t ring = 0;   // 0 the outer polygon, 1.. the holes
    };

    int CellX(double x) const;
    int CellY(double y) const;
    bool InsideAt(const POINT2D& point);

    std::vector<EDGE> m_edges;
    int m_rings = 0;
    bool m_usable = false;
    double m_x0 = 0.0, m_y0 = 0.0, m_cell = 1.0;
    int m_nx = 0, m_ny = 0;
    // Edges per cell and per row, as offsets into one array each.
    std::vector<int32_t> m_cellStart, m_cellEdges;
    std::vector<int32_t> m_rowStart;
    // The row tables hold what the ray test reads of each edge, next to each other, twice:
    // by their right end from the right (for rays towards +x) and by their left end from the
    // left (for rays towards -x); a test casts the ray that meets fewer edges.
    struct ROW_EDGE {
        double low, high;     // the edge's y range: it meets y when low <= y < high
        double x, y, slope;   // a point of it and dx/dy
        double left, right;   // its x range
        int32_t ring;
    };
    std::vector<ROW_EDGE> m_rightward, m_leftward;
    // Per cell without edges: -1 not known yet, 0 outside, 1 inside.
    std::vector<int8_t> m_cellState;
    // Scratch of one query.
    std::vector<uint32_t> m_stamp;
    uint32_t m_currentStamp = 0;
    std::vector<uint8_t> m_parity;
    std::vector<int32_t> m_touched;
    std::vector<POINT2D> m_points;
};
