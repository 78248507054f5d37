#pragma once
// CSectionPolygonBuilder: chains one group's cut segments into closed section outlines
// (x along the section, z up), each with the group's hatch kind.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

struct FACE_GROUP;

class CSectionPolygonBuilder {
public:
    explicit CSectionPolygonBuilder(FACE_GROUP& group);
    // Fills the group's section polygons.
    void Run();

private:
    struct Node {
        POINT3D start;
        POINT3D end;
        bool used = false;
    };
    // A segment whose ends each meet the ends of two or more others is left out: it runs
    // inside a body, between other cuts.
    bool SegmentIsFree(size_t index) const;
    // The next unchained segment with an end at the point; its other end, or false.
    bool TakeNext(const POINT3D& point, POINT3D& next);

    FACE_GROUP& m_group;
    std::vector<Node> m_nodes;
};
