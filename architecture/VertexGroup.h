#pragma once
// CVertexGroup: one planar face of a door or window (a ring of 3D points with per-edge
// visibility, a normal, a colour, a texture and four flags) that owns its holes as child
// groups. Types generate them, mesh elements store whole trees of them in ".DIO" files,
// and the door hands them to the renderer and the section model. A group without points is
// a separator between groups of faces.

#include "geometry/Matrix4.h"
#include "geometry/Records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZEL_FILE;

class CVertexGroup {
public:
    // Trees read from files nest at most this deep (a root counts as level 1).
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kTextureSize = 64;

    std::string texture;             // "" = none
    std::vector<POINT3D> points;     // ring order
    std::vector<uint8_t> visible;    // one per point: 1 = the edge ending at this point is drawn
    POINT3D normal{1.0, 0.0, 0.0};
    int32_t colour = 5;
    int32_t groupNumber = 0;
    uint8_t planLines = 1;
    uint8_t show3D = 1;              // rendered and counted in 3D extents
    uint8_t materialFlag = 0;        // the renderer's per-polygon flag
    uint8_t sectionFlag = 1;         // enters the section face model
    std::vector<std::unique_ptr<CVertexGroup>> children;   // the holes

    CVertexGroup() = default;
    CVertexGroup(const CVertexGroup&) = delete;
    CVertexGroup& operator=(const CVertexGroup&) = delete;

    // Reads one record and its children, depth first. Null on damaged data (the stream is
    // then damaged): a visibility count other than the point count, a child count the
    // stream cannot hold, or nesting deeper than kMaxDepth.
    static std::unique_ptr<CVertexGroup> Read(ZEL_FILE& file);
    // Points, visibility bytes (counted by the point count), normal, colour, children.
    // Texture, group number and flags are not stored.
    void Write(ZEL_FILE& file) const;

    int GetPointCount() const { return static_cast<int>(points.size()); }
    // n more points at the origin, their edges visible.
    void AddPoints(int n);
    void AddChild(std::unique_ptr<CVertexGroup> group);
    // The normal of the plane through points 0, 1 and the first later point off their
    // line; unchanged when there is none.
    void ComputeNormal();
    // Every point of this group (not its children); nothing for a null matrix.
    void Transform(const CMatrix4* matrix);
    std::unique_ptr<CVertexGroup> Clone() const;
    // Frees points, visibility and the whole tree of children.
    void FreeTree();

private:
    static std::unique_ptr<CVertexGroup> ReadLevel(ZEL_FILE& file, int depth);
};
