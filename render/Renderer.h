#pragma once
// CRenderer: the 3D renderer of one picture. It collects the building into a scene of flat
// polygons, story by story (every object adds its own solids through
// CDrawObject::AddRenderMesh and the operations here), or from a section face model; one of
// its renderers (ray tracer, OpenGL view, perspective line drawing) then turns the scene into
// a picture.
//
// Coordinates are world units, z upwards. Polygons belong to their group once added; a group
// belongs to its story list, the lists to the renderer.

#include "geometry/ObjectPool.h"
#include "geometry/Records.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDrawWnd;
class CFaceModel;
class CProject;

// Byte offsets of the fields of the render settings record that the scene reads.
namespace RenderField {
constexpr size_t Night = 87;             // byte: no sun
constexpr size_t SunAzimuth = 104;       // double, degrees counter-clockwise from +x
constexpr size_t SunElevation = 112;     // double, degrees above the horizon
constexpr size_t SelectedOnly = 495;     // byte: only selected objects add polygons
} // namespace RenderField

// A surface texture as the renderer uses it; loaded by the installed texture loader.
struct RENDER_TEXTURE {
    std::string name;        // the file name the objects gave
    std::string path;        // where it was loaded from
    bool seeThrough = false; // texels of palette index 3 let light and view pass
};

// Loads the texture of a file name from the program's textures folder for a renderer of the
// kind; null when it cannot be had. None is installed until the textures are built: every
// polygon is then drawn in its colour.
using RenderTextureLoader = std::unique_ptr<RENDER_TEXTURE> (*)(const std::string& name,
                                                               int32_t kind);
void SetRenderTextureLoader(RenderTextureLoader loader);

// A hole of a render polygon.
struct RENDER_OUTLINE {
    std::vector<POINT3D> points;
    std::vector<POINT2D> projected;            // filled before rendering
    double box[4] = {0.0, 0.0, 0.0, 0.0};      // min x, max x, min y, max y of the projection

    int PointCount() const { return int(points.size()); }
};

// One planar polygon of the scene. A render of a large plan makes polygons by the million and
// frees them together: the polygon and its vertex array come from the object pool, whose
// regions are kept for the next render instead of being faulted in afresh each time, and the
// polygon holds only what every polygon needs (a renderer keeps its per-polygon work, such as
// projected points or the sides its lights are on, in arrays of its own, indexed by id).
struct RENDER_POLYGON {
    static constexpr size_t kMaxHoles = 255;
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    // 0 until added; -1: left out of rendering (degenerate, or a removed duplicate).
    int32_t id = 0;
    std::vector<POINT3D, PoolAllocator<POINT3D>> vertices;
    const RENDER_TEXTURE* texture = nullptr;
    // The texture name the polygon was added with (kept also when no texture could be had);
    // the text is the renderer's, one copy per distinct name.
    std::string_view textureName;
    PLANE3D plane{};
    POINT3D textureOrigin{1.0, 0.0, 0.0};
    POINT3D uAxis{1.0, 0.0, 0.0};
    POINT3D vAxis{0.0, 1.0, 0.0};
    uint8_t dominantAxis = 3;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t materialFlag = 0;
    std::vector<std::unique_ptr<RENDER_OUTLINE>> holes;
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    // Made by AddVerticalQuad: a vertical rectangle.
    uint8_t verticalQuad = 0;
    // The object set the texture origin and u axis itself.
    uint8_t textureAxesGiven = 0;
    uint8_t seeThrough = 0;

    int VertexCount() const { return int(vertices.size()); }
    // The colour of a colour index of the palette.
    void SetColourIndex(int32_t colour);
    // Takes the hole as it is (no lift: the object lifts hole points itself). A polygon holds
    // at most 255 holes; further ones are dropped.
    void AddHole(std::unique_ptr<RENDER_OUTLINE> outline);
};

// One solid or one surface of an object. A scene has one group per object, so groups and
// their polygon lists come from the pool as the polygons do: on the heap they would be
// handed back to the system with every scene and faulted in afresh with the next one.
struct RENDER_GROUP {
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    template <class T>
    using List = std::vector<T, PoolAllocator<T>>;
    List<RENDER_POLYGON*> visible;                     // filled by back-face removal
    List<std::unique_ptr<RENDER_POLYGON>> polygons;    // every polygon added, in order
    List<RENDER_POLYGON*> kept;
    BOX3D box{1.7e200, 1.7e200, 1.7e200, -1.7e200, -1.7e200, -1.7e200};
    // 1: a closed solid (back faces may be removed); 0 for open surfaces.
    uint8_t closed = 1;

    int PolygonCount() const { return int(polygons.size()); }
};

// One story's part of the scene.
struct RENDER_STORY {
    std::vector<std::unique_ptr<RENDER_GROUP>> groups;
    BOX3D box{1.7e200, 1.7e200, 1.7e200, -1.7e200, -1.7e200, -1.7e200};
};

// A light of the scene.
struct RENDER_LIGHT {
    enum : int32_t { POINT = 0, DIRECTED = 1, CONE = 2 };
    int32_t id = 0;
    int32_t kind = POINT;
    POINT3D position{0.0, 0.0, 0.0};
    double nearRange = 0.0;
    double farRange = 0.0;
    double colour[3] = {0.0, 0.0, 0.0};
    double direction[3] = {0.0, 0.0, 0.0};
    double exponent = 0.0;
    double coneCosine = 0.0;
};

// A polygon with room for n vertices (at the origin; colour black; no texture).
std::unique_ptr<RENDER_POLYGON> NewRenderPolygon(int n);
// A hole outline of n points.
std::unique_ptr<RENDER_OUTLINE> NewRenderOutline(int n);
std::unique_ptr<RENDER_STORY> NewRenderStory();
// The ray tracer's clean-up: a vertex is dropped when a later vertex equals it, so of every
// run of equal vertices the last stays (a closing repeat of vertex 0 removes vertex 0).
void RemoveDuplicateVertices(RENDER_POLYGON& polygon);

class CRenderer {
public:
    enum : int32_t { KIND_RAY_TRACE = 0, KIND_PERSPECTIVE = 1, KIND_OPENGL = 2 };
    static constexpr size_t kMaxLights = 255;

    // The renderer for one picture: the selected-only and night switches and the sun from the
    // program's render settings; polygon ids from 1, light ids from 0.
    CRenderer(int32_t kind, const std::string& title);
    virtual ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    int32_t GetKind() const { return m_kind; }
    const std::string& GetTitle() const { return m_title; }
    bool IsSelectedOnly() const { return m_selectedOnly != 0; }
    void SetSelectedOnly(bool on) { m_selectedOnly = on ? 1 : 0; }
    bool IsNight() const { return m_night != 0; }
    // Height added to z by the operations with lifting.
    double GetLift() const { return m_lift; }
    void SetLift(double lift) { m_lift = lift; }
    void RaiseLift(double dz) { m_lift += dz; }
    // Where hole outlines stand above the polygon they open (the objects read it).
    double GetHoleOffset() const { return m_holeOffset; }
    void SetHoleOffset(double offset) { m_holeOffset = offset; }

    // ---- the scene ----
    // Every story of the project whose top lies above level 0, top story first, the lift at
    // its elevation, its window's objects offered.
    void BuildScene(const CProject& project);
    // Offers every object of the window on a layer that is on and of a kind it shows; the
    // lift is restored and the current group cleared around each one.
    void AddStoryObjects(CDrawWnd* window);
    // One story list of the model's groups (open surfaces), every face but the left-out ones
    // as a black polygon with its group's texture.
    void BuildSceneFromFaces(const CFaceModel& model);

    // A new empty group of the current story list (a list is begun when there is none),
    // made current.
    RENDER_GROUP* BeginGroup();
    RENDER_GROUP* GetCurrentGroup() const { return m_currentGroup; }
    void ClearCurrentGroup() { m_currentGroup = nullptr; }
    // Adds the polygon to the current group (a group is begun when there is none): the next
    // id when it has none, the lift with lift, duplicate vertices removed for the ray tracer,
    // the texture of the name (may be empty), texture axes from the first two distinct
    // vertices unless given; a textured polygon whose vertices all coincide gets id -1.
    RENDER_POLYGON* AddPolygon(std::unique_ptr<RENDER_POLYGON> polygon,
                               const std::string& texture, bool lift);
    // (a, zLow), (b, zLow), (b, zHigh), (a, zHigh) in the colour, lifted.
    RENDER_POLYGON* AddVerticalQuad(const std::string& texture, const POINT2D& a,
                                    const POINT2D& b, double zLow, double zHigh,
                                    int32_t colour);
    // (a, zA1), (b, zB1), (b, zB2), (a, zA2) in the colour, lifted.
    RENDER_POLYGON* AddSlopedQuad(const std::string& texture, const POINT2D& a,
                                  const POINT2D& b, double zA1, double zA2, double zB1,
                                  double zB2, int32_t colour);
    // The renderer's texture of the file name, loaded once (names compared exactly); null
    // for an empty name, for the line drawing, or when it cannot be had.
    const RENDER_TEXTURE* FindTexture(const std::string& name);
    // The sun as a point light, unless it is night.
    void AddSun();
    // Adds a light; false when the table is full.
    bool AddLight(std::unique_ptr<RENDER_LIGHT> light);

    // ---- results ----
    const std::vector<std::unique_ptr<RENDER_STORY>>& Stories() const { return m_stories; }
    RENDER_STORY* GetCurrentStory() const { return m_currentStory; }
    const std::vector<std::unique_ptr<RENDER_LIGHT>>& Lights() const { return m_lights; }
    int32_t GetNextPolygonId() const { return m_nextPolygonId; }
    int32_t NextLightId() { return m_nextLightId++; }

protected:
    int32_t m_kind = KIND_RAY_TRACE;
    std::string m_title;
    // The renderer's copy of a texture name (names compared exactly).
    std::string_view InternTextureName(const std::string& name);

    std::vector<std::unique_ptr<RENDER_TEXTURE>> m_textures;
    std::vector<std::unique_ptr<std::string>> m_textureNames;
    size_t m_lastTextureName = 0;
    std::vector<std::unique_ptr<RENDER_LIGHT>> m_lights;
    int32_t m_nextLightId = 0;
    std::vector<std::unique_ptr<RENDER_STORY>> m_stories;
    RENDER_STORY* m_currentStory = nullptr;
    RENDER_GROUP* m_currentGroup = nullptr;
    double m_lift = 0.0;
    int32_t m_nextPolygonId = 1;
    uint8_t m_selectedOnly = 0;
    uint8_t m_night = 0;
    double m_holeOffset = 0.0;
    double m_sunAzimuth = 300.0;
    double m_sunElevation = 45.0;
};
