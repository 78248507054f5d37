#pragma once
// Fields of particular object classes that shared routines read or write without knowing the
// classes: the member kind and height of beams and strip foundations, the end offsets of
// members, the kind of slabs, the insertion point and wall-like test of columns, the
// parameter fields of walls that the wall-parameter undo keeps, the position of cameras. A
// class that has such fields registers an OBJECT_FIELDS table with its class
// (OBJECT_CLASS_REGISTRATION::fields); a class without one has none of them.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CDrawObject;
class CDrawWnd;

// The wall fields that a parameter edit changes besides thickness, delta and colour.
struct WALL_PARAMETERS {
    double values[2] = {0.0, 0.0};
    int32_t ints[3] = {0, 0, 0};
};

// Where a camera stands and looks, without its plan angle.
struct CAMERA_POSITION {
    POINT3D point{0.0, 0.0, 0.0};
    double first = 0.0;
    double third = 0.0;
};

struct OBJECT_FIELDS {
    // Beams: "SUBTYPE" (17 a panel).
    int32_t (*subtype)(const CDrawObject& object) = nullptr;
    // Beams and strip foundations: "HEIGHT".
    double (*height)(const CDrawObject& object) = nullptr;
    // Walls, beam-like members, strip foundations and their edges: the offset of end 0 or 1
    // from its joint ("DELTAX0", "DELTAY0", "DELTAX1", "DELTAY1").
    void (*getVertexDelta)(const CDrawObject& object, int end, double* dx, double* dy) = nullptr;
    void (*setVertexDelta)(CDrawObject& object, int end, double dx, double dy) = nullptr;
    // Slabs: the kind (0 room, 1 slab, 2 raft slab) and the sub-kind (1, 2: layer kinds 38, 39).
    int32_t (*slabKind)(const CDrawObject& object) = nullptr;
    int32_t (*slabSubKind)(const CDrawObject& object) = nullptr;
    // Slabs: the construction (0 plain, 1 ribbed, 2 waffle).
    int32_t (*slabConstruction)(const CDrawObject& object) = nullptr;
    // Columns: the insertion point, and whether the section is as long as a wall.
    POINT2D (*insertionPoint)(const CDrawObject& object) = nullptr;
    bool (*isWallLike)(const CDrawObject& object) = nullptr;
    // Ribbed slabs: the rib reference line of a direction (0 or 1); false when there is none.
    bool (*ribReferenceLine)(const CDrawObject& slab, int direction, SEGMENT2D* line) = nullptr;
    // Kinds whose drawing is a few of their points: the box an extents device would collect
    // from the object's drawing, worked out without drawing it; false where only drawing
    // tells (a class derived from the kind's own, say).
    bool (*drawnBox)(const CDrawObject& object, BOX2D* box) = nullptr;
    // Strip foundations: rebuilds the outline pieces from the axis segment.
    void (*regenerateOutline)(CDrawObject& object) = nullptr;
    // Walls: the fields of a parameter edit.
    void (*getWallParameters)(const CDrawObject& wall, WALL_PARAMETERS* parameters) = nullptr;
    void (*setWallParameters)(CDrawObject& wall, const WALL_PARAMETERS& parameters) = nullptr;
    // Walls, beams, strip foundations and their slab edges: corner point 0-5 of the trimmed
    // body (0 start of the left face, 1 start of the right face, 2 axis start, 3 end of the
    // left face, 4 end of the right face, 5 axis end).
    POINT2D (*cornerPoint)(const CDrawObject& member, int index) = nullptr;
    // Lights and cameras: the position that a camera move changes.
    void (*getCameraPosition)(const CDrawObject& camera, CAMERA_POSITION* position) = nullptr;
    void (*setCameraPosition)(CDrawObject& camera, const CAMERA_POSITION& position) = nullptr;
    // Library objects: the item's plan outline at the object's insertion point; false when
    // the item has none.
    bool (*planOutline)(const CDrawObject& object, std::vector<POINT2D>* outline) = nullptr;
    // Blocks: hands a new owning window on to the objects the block holds.
    void (*setOwner)(CDrawObject& object, CDrawWnd* window) = nullptr;
};

// The fields table of the object's class; null when it has none.
const OBJECT_FIELDS* GetObjectFields(const CDrawObject& object);

// Each of these reads the registered field, with a neutral value when the class has none.
int32_t GetMemberSubtype(const CDrawObject& object);   // 0
double GetMemberHeight(const CDrawObject& object);     // 0.0
int32_t GetSlabKind(const CDrawObject& object);        // 0
int32_t GetSlabSubKind(const CDrawObject& object);     // 0
int32_t GetSlabConstruction(const CDrawObject& object);   // 0
// Vertex 0 when the class registers no insertion point.
POINT2D GetInsertionPoint(const CDrawObject& object);
