#pragma once
// The section face model: the building as plain planar faces in groups (one group per solid
// of an object) plus loose 3D lines, from which sections and elevations are cut. Every object
// class adds its own solids through CDrawObject::AddSectionFaces and the operations here; what
// happens to the faces afterwards (section coordinates, cutting, hidden lines) belongs to the
// section generator.
//
// Coordinates are world units, z upwards. Faces and holes belong to their group once added;
// a face that was never added is freed with its owning pointer.

#include "geometry/ObjectPool.h"
#include "geometry/Records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawObject;
class CDrawWnd;
class CFaceModel;
struct FACE_GROUP;
struct FACE_POLYGON;
struct SECTION_LINE;

// Byte offsets of the object-kind switches in a section line's settings (1 on). Doors and
// windows have no switch: they are cut with every section.
namespace SectionSwitch {
constexpr size_t Walls = 191;
constexpr size_t Columns = 199;
constexpr size_t Beams = 207;
constexpr size_t ArchitecturalSlabs = 215;
constexpr size_t Slabs = 223;
constexpr size_t RaftSlabs = 231;
constexpr size_t Foundations = 239;
constexpr size_t Roofs = 247;
constexpr size_t AllStories = 271;
constexpr size_t OnlySelected = 591;
constexpr size_t LibraryObjects = 623;
} // namespace SectionSwitch

// Hatch kinds and joint classes of a group.
enum : int32_t {
    FACE_STYLE_NONE = 15,       // no hatch; no joint class
    FACE_STYLE_CONCRETE = 10,   // columns, beams, slabs, foundations, stairs
    FACE_STYLE_WALL = 20,
    FACE_STYLE_ROOF = 21,
};

// A hole in a face. Every edge of a hole is visible.
struct FACE_OUTLINE {
    std::vector<POINT3D> points;
    std::vector<POINT2D> projected;   // filled by the generator
    FACE_POLYGON* owner = nullptr;

    int PointCount() const { return int(points.size()); }
};

// One planar face, closed from the last vertex back to the first. A section of a large plan
// makes faces by the million and frees them together: the face and its vertex and edge arrays
// come from the object pool, whose regions are kept for the next section instead of being
// faulted in afresh each time.
struct FACE_POLYGON {
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    // 0 until added; -1: left out of further work (degenerate, or replaced by its pieces).
    int32_t id = 0;
    std::vector<POINT3D, PoolAllocator<POINT3D>> vertices;
    // Byte i belongs to the edge from vertex i to vertex i + 1 (the last to vertex 0); 0 hides it.
    std::vector<uint8_t, PoolAllocator<uint8_t>> edgeVisible;
    std::vector<POINT2D> projected;     // filled by the generator
    // Further lines lying on the face (door and window frames); their z already lifted.
    std::vector<SEGMENT3D> lines;
    PLANE3D plane{};
    std::vector<std::unique_ptr<FACE_OUTLINE>> holes;
    uint8_t edgeOn = 0;
    uint8_t dominantAxis = 3;
    // +1 when the vertices run counter-clockwise seen from the side the plane's normal points
    // to, -1 when clockwise, 0 until first asked (the section's edge merging asks).
    mutable int8_t winding = 0;
    // 0: cut like any face but leaves no cut segments (door and window parts).
    uint8_t makesSection = 1;
    FACE_GROUP* group = nullptr;

    int VertexCount() const { return int(vertices.size()); }
    // A vertex whose edge is visible.
    void AppendVertex(const POINT3D& point);
    // Takes the hole; with a model its points are raised by the model's lift.
    void AddHole(std::unique_ptr<FACE_OUTLINE> outline, const CFaceModel* model);
};

// A closed section outline chained from a group's cut segments.
struct SECTION_POLYGON {
    std::vector<POINT2D> points;
    int32_t hatchKind = FACE_STYLE_NONE;
};

// The faces of one solid. Groups, like faces, are made one per solid by the hundred thousand
// and freed together: they and their face lists come from the object pool too.
struct FACE_GROUP {
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    static constexpr size_t kMaxTextureChars = 63;

    std::vector<std::unique_ptr<FACE_POLYGON>, PoolAllocator<std::unique_ptr<FACE_POLYGON>>> faces;
    std::vector<SEGMENT3D> cutSegments;            // filled by the generator
    std::vector<SECTION_POLYGON> sectionPolygons;  // filled by the generator
    int32_t hatchKind = FACE_STYLE_NONE;
    // Edges shared by coplanar faces of groups of one class other than 15 are not drawn.
    int32_t jointClass = FACE_STYLE_NONE;
    BOX2D box{1.7e200, 1.7e200, -1.7e200, -1.7e200};
    std::string texture;

    int FaceCount() const { return int(faces.size()); }
    // Cut to 63 characters.
    void SetTexture(const std::string& name);
};

// A face with room for n vertices (all at the origin, all edges visible); n = 0 grows with
// AppendVertex.
std::unique_ptr<FACE_POLYGON> NewFacePolygon(int n);
// A hole outline of n points.
std::unique_ptr<FACE_OUTLINE> NewFaceOutline(int n);

class CFaceModel {
public:
    // A model for a cut along the section line (its settings hold the kind switches); without
    // a line every kind is taken, from every story.
    explicit CFaceModel(const SECTION_LINE* sectionLine = nullptr);
    ~CFaceModel();
    CFaceModel(const CFaceModel&) = delete;
    CFaceModel& operator=(const CFaceModel&) = delete;

    // Height added to z by the operations with lifting: the collector sets it to the story's
    // elevation and restores it after each object; an object adds its own elevation.
    double GetLift() const { return m_lift; }
    void SetLift(double lift) { m_lift = lift; }
    void RaiseLift(double dz) { m_lift += dz; }

    const SECTION_LINE* GetSectionLine() const { return m_sectionLine; }
    // The switch byte at the offset of the section line's settings is on (true without a line).
    bool IsSwitchOn(size_t offset) const;
    // The window a section was started from: with the all-stories switch off only its
    // objects are collected.
    void SetSourceWindow(const CDrawWnd* window) { m_sourceWindow = window; }
    // The first leg of the section line; false without a line of two points.
    bool GetSectionSegment(SEGMENT2D& segment) const;
    // A plan point's coordinate across the section line (the point turned by minus the
    // line's angle about its first point); 0 without a line.
    double SectionDepth(const POINT2D& point) const;

    // ---- building ----
    // A new empty group (hatch kind and joint class 15, empty box, no texture), made current.
    FACE_GROUP* BeginGroup();
    FACE_GROUP* GetCurrentGroup() const { return m_currentGroup; }
    // Gives the face the next id when its id is 0, adds the lift to its z with lift, and
    // appends it to the current group (a group is begun when there is none).
    FACE_POLYGON* AddFace(std::unique_ptr<FACE_POLYGON> face, bool lift);
    // The same into the given group, without lifting; the current group stays.
    FACE_POLYGON* AddFaceToGroup(std::unique_ptr<FACE_POLYGON> face, FACE_GROUP* group);
    // (a, zLow), (b, zLow), (b, zHigh), (a, zHigh), lifted. Id 0 takes the next id; another
    // id is kept, so that several faces make one surface.
    FACE_POLYGON* AddVerticalQuad(const POINT2D& a, const POINT2D& b, double zLow, double zHigh,
                                  int32_t id = 0);
    // (a, zA1), (b, zB1), (b, zB2), (a, zA2), lifted.
    FACE_POLYGON* AddSlopedQuad(const POINT2D& a, const POINT2D& b, double zA1, double zA2,
                                double zB1, double zB2, int32_t id = 0);
    // For each piece a bar of the width centred on it, from z = -depth up to 0: four sides,
    // the top and the bottom face, lifted.
    void AddBars(const std::vector<SEGMENT2D>& pieces, double width, double depth);
    // The ribs of a ribbed slab inside the object's outline, parallel to its rib reference
    // line of the direction (0 or 1): on both sides of the line, the first firstOffset +
    // width / 2 from it, then every spacing + width, as far as the outline reaches. Nothing
    // when the class has no reference line, or the spacing and width make no step.
    void AddGridBars(const CDrawObject& object, int direction, double firstOffset,
                     double spacing, double width, double depth);
    // A loose line, both ends raised by the lift.
    void AddLine3D(const SEGMENT3D& segment);

    // Offers the window's objects (one story, the lift set to its elevation by the caller):
    // the drawing regenerated, then every object that is selected when only selected ones
    // count, on a layer that is on and of a kind the window shows, its faces added with the
    // lift kept and restored around it. Nothing for a window other than the source window
    // when the all-stories switch is off.
    void CollectStory(CDrawWnd* window);

    // ---- results ----
    const std::vector<std::unique_ptr<FACE_GROUP>>& Groups() const { return m_groups; }
    int GroupCount() const { return int(m_groups.size()); }
    const std::vector<SEGMENT3D>& ExtraLines() const { return m_extraLines; }
    int32_t GetNextFaceId() const { return m_nextFaceId; }

protected:
    // The section generator rewrites the faces and lines in place.
    std::vector<SEGMENT3D>& MutableExtraLines() { return m_extraLines; }

private:
    void AssignId(FACE_POLYGON& face);

    std::vector<std::unique_ptr<FACE_GROUP>> m_groups;
    FACE_GROUP* m_currentGroup = nullptr;
    double m_lift = 0.0;
    int32_t m_nextFaceId = 0;
    const SECTION_LINE* m_sectionLine = nullptr;
    const CDrawWnd* m_sourceWindow = nullptr;
    std::vector<SEGMENT3D> m_extraLines;
};

// The face's plane (unit normal) and dominant axis from vertices 0, 1 and the further vertex
// that gives the largest coefficients; nothing for fewer than 3 vertices. A face whose
// vertices span no plane gets id -1 and takes no further part.
void ComputeFacePlane(FACE_POLYGON& face);
