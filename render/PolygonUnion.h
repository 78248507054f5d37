#pragma once
// CPolygonUnion: the outline of two overlapping or touching section polygons (x, z). Each
// edge is cut where it meets the other polygon; the pieces outside the other polygon, and
// one copy of a boundary both share with their insides on the same side, are chained. The
// union holds when they make exactly one outline; polygons that only meet at a point, lie
// apart or would leave a hole stay separate.

#include "geometry/Records.h"

#include <vector>

struct SECTION_POLYGON;

class CPolygonUnion {
public:
    CPolygonUnion(const std::vector<POINT2D>& first, const std::vector<POINT2D>& second);
    // True with the one outline of the two.
    bool Run(std::vector<POINT2D>& outline);

private:
    struct Piece {
        POINT2D start;
        POINT2D end;
        bool used = false;
    };
    // The pieces of the polygon's edges outside the other one; on a shared boundary only the
    // first polygon's piece, and only when both insides lie on the same side.
    void CollectOutside(const std::vector<POINT2D>& polygon, const std::vector<POINT2D>& other,
                        bool isFirst);
    int Chain(std::vector<std::vector<POINT2D>>& outlines);

    std::vector<POINT2D> m_first;
    std::vector<POINT2D> m_second;
    std::vector<Piece> m_pieces;
};

// Replaces the first polygon's points by the union of the two; false (unchanged) when they
// do not make one outline.
bool UnitePolygons(std::vector<POINT2D>& first, const std::vector<POINT2D>& second);
// Appends a copy of the polygon to the list; a concrete polygon first absorbs every listed
// concrete polygon it unites with (those leave the list), so touching members make one
// hatched outline. Walls, roofs and unhatched polygons are appended as they are.
void MergeSectionPolygon(std::vector<SECTION_POLYGON>& list, const SECTION_POLYGON& polygon);
