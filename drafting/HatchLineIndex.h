#pragma once
// CHatchLineIndex: the edges of a hatch region sorted into bands across one fill direction,
// so that cutting one of a family of parallel lines looks only at the edges that can reach
// it. Gives exactly the pieces ClipLineToRegion gives (HatchRegion.h) for every line of the
// family; the work over a whole family is the edges plus the crossings.

#include "drafting/HatchRegion.h"

#include <cstdint>
#include <vector>

class CHatchLineIndex {
public:
    // The family's lines are a*x + b*y + c = 0 for the direction's normalised (a, b) and any
    // c; bandWidth: about the spacing of the lines.
    CHatchLineIndex(const HATCH_REGION& region, double a, double b, double bandWidth);

    // As ClipLineToRegion for the line (a, b, c) of the family.
    void ClipLine(const LINE2D& line, std::vector<SEGMENT2D>& out);

private:
    struct EDGE {
        SEGMENT2D segment;
        int32_t ring;   // 0 the outer polygon, 1 on the holes
    };

    std::vector<EDGE> m_edges;
    double m_a = 0.0, m_b = 0.0;
    double m_low = 0.0, m_width = 1.0;
    int m_bands = 0;
    std::vector<int32_t> m_bandStart, m_bandEdges;
    std::vector<POINT2D> m_points;
};
