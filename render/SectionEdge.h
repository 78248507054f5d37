#pragma once
// One projected line piece of a section drawing (x along the section line, z up), with the
// 3D edge it came from so that its depth is known at any point along it. Pieces are merged
// where they coincide, split where a nearer piece passes in front and dropped where a face or
// a hatched cut area covers them.

#include "geometry/ObjectPool.h"
#include "geometry/Records.h"

#include <cstdint>
#include <memory>
#include <vector>

struct FACE_POLYGON;

enum : uint8_t {
    EDGE_HORIZONTAL = 0,
    EDGE_VERTICAL = 1,
    EDGE_SLOPED = 2,
};

// One face meeting at a merged edge: the face (none for holes and loose lines), the unit
// direction from the edge into the face, in section coordinates, and the piece's own visible
// flag as its face gave it.
struct EDGE_SHARER {
    const FACE_POLYGON* face = nullptr;
    float inward[3] = {0.0f, 0.0f, 0.0f};
    uint8_t visible = 1;
};

struct SECTION_EDGE {
    // A section of a large plan makes pieces by the million and frees them together.
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    // The face whose outline the piece belongs to; none for holes, lines on faces, extra
    // lines, the ground line and cut edges.
    const FACE_POLYGON* owner = nullptr;
    SEGMENT2D segment;
    POINT2D unsplitStart;
    double unsplitLength = 0.0;
    // The edge before any splitting, in section coordinates: its y values give the depth.
    SEGMENT3D unsplit;
    int32_t colour = 5;
    // xmin, zmin, xmax, zmax, widened by 1e-5 of the box's own size so rejection stays safe.
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t visible = 1;
    uint8_t orientation = EDGE_SLOPED;
    uint8_t merged = 0;
    // Once merged: every piece that stood for this edge, this one included, so that the edge's
    // visibility is decided over all faces meeting at it, not only the last two.
    std::vector<EDGE_SHARER> sharers;

    // The depth (section y) at a point of the piece, along the unsplit edge.
    double DepthAt(const POINT2D& point) const;
    // The box of the current segment, the orientation stays.
    void UpdateBox();
    // The segment from (x0, z0) to (x1, z1), not yet split: what DepthAt measures along.
    void Place(double x0, double z0, double x1, double z1);
};

// A piece from (x0, z0) to (x1, z1): colour 5, visible, its orientation and box; its unsplit
// form is the same segment at depth 0.
std::unique_ptr<SECTION_EDGE> NewSectionEdge(double x0, double z0, double x1, double z1);
