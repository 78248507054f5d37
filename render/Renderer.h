#pragma once
// CRenderer: the 3D renderer of one picture. It collects the building into a scene of flat
// polygons, story by story (every object adds its own solids through
// CDrawObject::AddRenderMesh and the operations here), or from a section face model; one of
// its renderers (ray tracer, OpenGL view, perspective line drawing) then turns the scene into
// a picture.
//
// Coordinates are world units, z upwards. Polygons belong to their group once added; a group
// belongs to its story list, the lists to the renderer.

#include "geometry/Matrix4.h"
#include "geometry/ObjectPool.h"
#include "geometry/Records.h"
#include "render/RenderTexture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDrawWnd;
class CGLPolygonTessellator;
class CFaceModel;
class CProject;
class CRayBvh;
class CRayTraceSink;
class CRayTraceWork;
struct RAY_CONTEXT;
struct RAY_ITEM;
struct RAY_PRIMARY_HIT;

// Byte offsets of the fields of the render settings record that the renderers read.
namespace RenderField {
constexpr size_t EyeX = 0;               // doubles: the eye in world units
constexpr size_t EyeY = 8;
constexpr size_t EyeZ = 16;
constexpr size_t AngleY = 24;            // doubles, degrees: the view's turn about y (tilt),
constexpr size_t AngleX = 32;            // about x (upward) and about z (direction - 90)
constexpr size_t AngleZ = 40;
constexpr size_t Shadows = 55;           // bytes: switches
constexpr size_t ApproxShadows = 63;
constexpr size_t Fog = 71;
constexpr size_t AntiAlias = 79;
constexpr size_t Night = 87;             // byte: no sun
constexpr size_t FogMin = 88;            // doubles: fog distances from the eye, metres
constexpr size_t FogMax = 96;
constexpr size_t SunAzimuth = 104;       // double, degrees counter-clockwise from +x
constexpr size_t SunElevation = 112;     // double, degrees above the horizon
constexpr size_t ResolutionX = 124;      // int32s: the picture in pixels
constexpr size_t ResolutionY = 132;
constexpr size_t FogColour = 140;        // int32 colour index
constexpr size_t GroundTexture = 144;    // text of 36 bytes
constexpr size_t GroundTextureSize = 36;
constexpr size_t CameraIndex = 180;      // int32: the chosen camera of the sheet's list
constexpr size_t AnimationFrames = 188;  // int32s: the camera animation's frame count,
constexpr size_t AnimationStart = 196;   // first frame rendered (from 1)
constexpr size_t AnimationFps = 204;     // and frames per second
constexpr size_t FastRender = 215;       // byte
constexpr size_t Brightness = 216;       // double, 0 normal
constexpr size_t SkyPath = 224;          // text of 263 bytes
constexpr size_t SkyPathSize = 263;
constexpr size_t SkyBitmap = 487;        // byte: 1 sky bitmap, 0 plain blue sky
constexpr size_t SelectedOnly = 495;     // byte: only selected objects add polygons
constexpr size_t GroundLevel = 496;      // double, world z
constexpr size_t GlTextureMode = 508;    // int32: 0 no textures, 1 nearest, 2 linear
constexpr size_t GlDisplayMode = 524;    // int32: 0 wireframe, 1 hidden line, 2 solid
} // namespace RenderField

// Loads the texture of a file name for a renderer of the kind; null when it cannot be had.
// By default the defined texture of the program's "TEXTURES" folder; tests install their
// own. Returns the loader it replaces (null for the default).
using RenderTextureLoader = std::unique_ptr<RENDER_TEXTURE> (*)(const std::string& name,
                                                               int32_t kind);
RenderTextureLoader SetRenderTextureLoader(RenderTextureLoader loader);

class CRenderer;
// Makes the picture window of a ray tracer's picture and returns what shows its rows (owned
// by the window; null: the picture is made in memory only). Installed by the application;
// returns the maker it replaces.
using RayTraceWindowMaker = CRayTraceSink* (*)(CRenderer& renderer);
RayTraceWindowMaker SetRayTraceWindowMaker(RayTraceWindowMaker maker);

// What the scene build reports while it runs (a progress dialog of the application).
class CRenderProgress {
public:
    virtual ~CRenderProgress() = default;
    virtual void SetText(int stringId) = 0;
    virtual void SetRange(double total) = 0;
    virtual void SetPosition(double position) = 0;
};

// Where a textured polygon's texture lies: its origin and the directions of its rows and
// columns. Only textured polygons (and faces that set their axes) have one.
struct RENDER_TEXTURE_AXES {
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    POINT3D origin{1.0, 0.0, 0.0};
    POINT3D u{1.0, 0.0, 0.0};
    POINT3D v{0.0, 1.0, 0.0};
};

// A hole of a render polygon.
struct RENDER_OUTLINE {
    std::vector<POINT3D> points;
    std::vector<POINT2D> projected;            // filled before rendering
    double box[4] = {0.0, 0.0, 0.0, 0.0};      // min x, max x, min y, max y of the projection

    int PointCount() const { return int(points.size()); }
};

// The holes of a render polygon, read as a list. Most polygons have none: the list is made
// with the first hole, so that a polygon without holes carries one pointer, not a vector.
class CRenderHoles {
public:
    using List = std::vector<std::unique_ptr<RENDER_OUTLINE>>;

    bool empty() const { return !m_list || m_list->empty(); }
    size_t size() const { return m_list ? m_list->size() : 0; }
    List::const_iterator begin() const { return Items().begin(); }
    List::const_iterator end() const { return Items().end(); }
    const std::unique_ptr<RENDER_OUTLINE>& operator[](size_t i) const { return (*m_list)[i]; }
    const std::unique_ptr<RENDER_OUTLINE>& back() const { return m_list->back(); }
    void push_back(std::unique_ptr<RENDER_OUTLINE> outline)
    {
        if (!m_list)
            m_list = std::make_unique<List>();
        m_list->push_back(std::move(outline));
    }

private:
    const List& Items() const
    {
        static const List none;
        return m_list ? *m_list : none;
    }

    std::unique_ptr<List> m_list;
};

// One planar polygon of the scene. A render of a large plan makes polygons by the million and
// frees them together: the polygon and its vertex array come from the object pool, whose
// regions are kept for the next render instead of being faulted in afresh each time, and the
// polygon holds only what every polygon needs (a renderer keeps its per-polygon work, such as
// projected points, boxes or the sides its lights are on, in arrays of its own, indexed by
// id), with what only textured or holed polygons need kept aside. A scene of plain polygons
// then takes a third less memory, all of it fresh pages the system must clear.
struct RENDER_POLYGON {
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    std::vector<POINT3D, PoolAllocator<POINT3D>> vertices;
    const RENDER_TEXTURE* texture = nullptr;
    // The texture name the polygon was added with (kept also when no texture could be had);
    // the text is the renderer's, one copy per distinct name.
    std::string_view textureName;
    PLANE3D plane{};
    CRenderHoles holes;
    std::unique_ptr<RENDER_TEXTURE_AXES> textureAxes;
    // 0 until added; -1: left out of rendering (degenerate, or a removed duplicate).
    int32_t id = 0;
    // The ray tracer's index of its work record for the polygon (-1 before the preparation).
    int32_t traceIndex = -1;
    uint8_t dominantAxis = 3;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t materialFlag = 0;
    // Made by AddVerticalQuad: a vertical rectangle.
    uint8_t verticalQuad = 0;
    // The object set the texture origin and u axis itself.
    uint8_t textureAxesGiven = 0;
    uint8_t seeThrough = 0;

    int VertexCount() const { return int(vertices.size()); }
    // The texture's axes; the defaults for a polygon that has none.
    const RENDER_TEXTURE_AXES& TextureAxes() const;
    // The texture's axes to set, made on first use.
    RENDER_TEXTURE_AXES& EditTextureAxes();
    // Called before a textured polygon is drawn, once its plane is known: both renderers need
    // the same square pair of axes so a texture lies the same way in each (u made unit, v at a
    // right angle to it, turned about the normal the points run around).
    void SquareTextureAxes();
    // The colour of a colour index of the palette.
    void SetColourIndex(int32_t colour);
    // Takes the hole as it is (no lift: the object lifts hole points itself).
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

// A picture the OpenGL view or the line drawing made: 24-bit blue, green, red pixels, rows
// bottom first, each padded to four bytes.
struct RENDER_BITMAP {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    std::vector<uint8_t> pixels;

    void Resize(int32_t w, int32_t h);
    // Blue, green, red at (x, y), y counted from the bottom.
    const uint8_t* Pixel(int32_t x, int32_t y) const { return &pixels[size_t(y) * size_t(stride) + size_t(x) * 3]; }
    uint8_t* Pixel(int32_t x, int32_t y) { return &pixels[size_t(y) * size_t(stride) + size_t(x) * 3]; }
};

// The texture as OpenGL takes it: 24-bit pixels (an 8-bit one through its palette), resampled
// to the largest power-of-two square not above its smaller side nor 2^exponent unless it is
// one already; aspect becomes old width / old height when resampled. Failed when resampling
// fails. Needs a current OpenGL context.
std::unique_ptr<RENDER_TEXTURE> PrepareGLTexture(const RENDER_TEXTURE& texture, int exponent);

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
    // The renderer for one picture: the selected-only and night switches, the sun, the camera
    // and the image from the program's render settings; polygon ids from 1, light ids from 0;
    // the ray tracer also takes the sky bitmap and the ground texture.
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
    // Adds a light to the scene's lights.
    bool AddLight(std::unique_ptr<RENDER_LIGHT> light);
    // The camera and image set-up from the render settings; run again before a picture
    // window renders at a new size.
    void ApplySettings();

    // ---- the OpenGL view and the perspective line drawing ----
    // Draws the scene into the OpenGL context current on the caller's surface (a widget's,
    // an off-screen framebuffer's) at the size given; with rebuild the scene of the project
    // is built first. A later call draws the kept scene again with the current camera. The
    // frame is read back into the picture unless the caller swaps buffers itself.
    void RenderOpenGL(bool rebuild, const CProject* project, int width, int height);
    // Set while the camera is being moved or an animation previewed.
    void SetLiveCamera(bool on) { m_liveCamera = on; }
    bool IsLiveCamera() const { return m_liveCamera; }
    // 1: the caller shows the frame (no read-back).
    void SetSwapBuffers(bool on) { m_swapBuffers = on ? 1 : 0; }
    void SetupGLProjection(int width, int height);
    void SetupGLState();
    void SetupGLLight(int index, const RENDER_LIGHT& light);
    void SetupGLTextures();
    void DrawGLScene();
    void DrawGLPolygon(RENDER_POLYGON& polygon, CGLPolygonTessellator& tessellator);
    // The back buffer of the given size into the picture.
    void CopyGLToBitmap(int width, int height);
    // The OpenGL copy of a texture the polygon's texture was prepared into; null when failed.
    const RENDER_TEXTURE* GLTexture(const RENDER_TEXTURE* texture) const;
    int32_t GetGLDisplayMode() const { return m_glDisplayMode; }
    int32_t GetGLTextureMode() const { return m_glTextureMode; }
    // The perspective line drawing of the kept scene (with rebuild built from the project
    // first) into the picture at the renderer's image size, on a background colour.
    void DrawPerspective(bool rebuild, const CProject* project, uint32_t background);
    void DrawPerspectiveLines(uint32_t background);
    // The line drawing of a section's face model (its faces black, so on a dark background
    // they show inverted).
    void DrawFacesPerspective(const CFaceModel& model, uint32_t background);
    // The screen segment of a 3D segment seen by the camera; false when nothing of it shows.
    bool ProjectSegment(const SEGMENT3D& segment, int& x1, int& y1, int& x2, int& y2) const;
    // The last picture drawn by the OpenGL view or the line drawing.
    const RENDER_BITMAP& ViewPicture() const { return m_viewPicture; }

    // ---- results ----
    const std::vector<std::unique_ptr<RENDER_STORY>>& Stories() const { return m_stories; }
    RENDER_STORY* GetCurrentStory() const { return m_currentStory; }
    const std::vector<std::unique_ptr<RENDER_LIGHT>>& Lights() const { return m_lights; }
    int32_t GetNextPolygonId() const { return m_nextPolygonId; }
    int32_t NextLightId() { return m_nextLightId++; }
    const std::vector<std::shared_ptr<const RENDER_TEXTURE>>& Textures() const { return m_textures; }
    const RENDER_TEXTURE* GetSkyBitmap() const { return m_skyBitmap.get(); }
    const RENDER_TEXTURE* GetGroundTexture() const { return m_groundTexture; }

    // ---- the camera and image (ApplySettings) ----
    int32_t GetImageWidth() const { return m_imageWidth; }
    int32_t GetImageHeight() const { return m_imageHeight; }
    int32_t GetHalfWidth() const { return m_halfWidth; }
    int32_t GetHalfHeight() const { return m_halfHeight; }
    double GetPixelSize() const { return m_pixelSize; }
    const POINT3D& GetEye() const { return m_eye; }
    // About x, about y, about z, degrees.
    const double* GetViewAngles() const { return m_viewAngles; }
    const CMatrix4& GetViewMatrix() const { return m_viewMatrix; }
    const CMatrix4& GetInverseViewMatrix() const { return m_inverseViewMatrix; }
    const POINT3D& GetViewDirection() const { return m_viewDirection; }
    const POINT3D& GetCameraUp() const { return m_cameraUp; }
    const PLANE3D& GetImagePlane() const { return m_imagePlane; }
    double GetAmbient() const { return m_ambient; }
    double GetBrightness() const { return m_brightness; }
    double GetGroundLevel() const { return m_groundLevel; }
    double GetGroundBelowEye() const { return m_groundBelowEye; }
    const PLANE3D& GetGroundPlane() const { return m_groundPlane; }
    double GetGroundPlaneNegD() const { return m_groundPlaneNegD; }
    const POINT3D& GetGroundNormal() const { return m_groundNormal; }
    const POINT3D& GetGroundU() const { return m_groundU; }
    const POINT3D& GetGroundV() const { return m_groundV; }
    bool HasShadows() const { return m_shadows != 0; }
    bool HasApproxShadows() const { return m_approxShadows != 0; }
    bool HasFog() const { return m_fog != 0; }
    bool HasAntiAlias() const { return m_antiAlias != 0; }
    bool IsFastRender() const { return m_fastRender != 0; }
    double GetFogNear() const { return m_fogNear; }
    double GetFogFar() const { return m_fogFar; }
    const double* GetFogColour() const { return m_fogColour; }
    const BOX3D& GetSceneBox() const { return m_sceneBox; }

    // ---- the ray tracer ----
    // Attached while the scene is built (not owned; null for none).
    void SetProgress(CRenderProgress* progress) { m_progress = progress; }
    // Prepares the scene and computes the picture row by row on every core; rows reach the
    // picture window's sink in order. False when the user stopped it.
    bool RayTrace();
    // The ray-traced picture of a section's face model (its faces black, lit and shadowed).
    bool RayTraceFaces(const CFaceModel& model);
    // The line drawing or OpenGL picture becomes the picture, shown whole in a picture window
    // (asked of the installed maker as a ray tracer's picture is).
    void ShowViewPictureInWindow();
    // The picture is done and the renderer goes: its window keeps what it shows.
    void EndPictureWindow();
    // The preparation passes in their order, once (the scene is rewritten: a scene is
    // traced once); RayTrace runs them unless they ran.
    void PrepareRayTrace();
    void TranslateToEye();
    void ComputeBoxes();
    void ComputePlanes();
    void ProjectPolygons();
    void ProjectHoles();
    void ComputeProjectedBoxes();
    void OrientNormals();
    void RemoveBackFaces();
    void RemoveDuplicateFaces();
    void ComputeTextureAxes();
    // The index the accelerated search uses; built last.
    void BuildRayIndex();
    // Asks the installed maker for a picture window once.
    void EnsurePictureWindow();
    // The colour of the primary ray from the eye along the direction, left in the context's
    // colour.
    void TraceRay(const POINT3D& direction, RAY_CONTEXT& ray) const;
    // A context with room for every light.
    RAY_CONTEXT NewRayContext() const;
    // The facing normal of a polygon after the preparation.
    const POINT3D& GetFacingNormal(const RENDER_POLYGON& polygon) const;

    // ---- shading ----
    void ShadeHit(const RENDER_POLYGON& polygon, const POINT3D& point, RAY_CONTEXT& ray) const;
    void ShadeBackground(const POINT3D& direction, RAY_CONTEXT& ray) const;
    void ShadeSky(const POINT3D& direction, RAY_CONTEXT& ray) const;
    void Illuminate(int32_t polygonId, const POINT3D& point, const POINT3D& normal, RAY_CONTEXT& ray) const;
    void AddLight(size_t light, int32_t polygonId, const POINT3D& point, const POINT3D& normal,
                  RAY_CONTEXT& ray) const;
    bool IsInShadow(size_t light, int32_t polygonId, double distance, const POINT3D& direction,
                    RAY_CONTEXT& ray) const;
    void FinishColour(RAY_CONTEXT& ray) const;

    // The reference mode runs the plain loops over every group (no index); the pictures are
    // the same, byte for byte.
    void SetReferenceMode(bool on) { m_referenceMode = on; }
    bool IsReferenceMode() const { return m_referenceMode; }
    // Tracing threads (0: one per core).
    void SetThreadCount(int count) { m_threadCount = count; }
    bool IsCancelled() const { return m_cancelled != 0; }
    // The picture: H rows from the top of W pixels, red, green, blue bytes.
    const std::vector<uint8_t>& GetPicture() const { return m_picture; }
    CRayTraceSink* GetPictureSink() const { return m_sink; }
    // The window that shows the rows (not owned), in place of one the window maker makes.
    void SetPictureSink(CRayTraceSink* sink)
    {
        m_sink = sink;
        m_sinkAsked = true;
    }

protected:
    int32_t m_kind = KIND_RAY_TRACE;
    std::string m_title;
    // The renderer's copy of a texture name (names compared exactly).
    std::string_view InternTextureName(const std::string& name);

    // Textures held by the application's cache are shared with it; the others are the renderer's.
    std::vector<std::shared_ptr<const RENDER_TEXTURE>> m_textures;
    std::unique_ptr<RENDER_TEXTURE> m_skyBitmap;
    const RENDER_TEXTURE* m_groundTexture = nullptr;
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
    uint8_t m_fastRender = 0;
    bool m_glTextures = true;    // OpenGL: textures on and solid display
    double m_sunAzimuth = 300.0;
    double m_sunElevation = 45.0;

    int32_t m_imageWidth = 640;
    int32_t m_imageHeight = 480;
    int32_t m_halfWidth = 320;
    int32_t m_halfHeight = 240;
    double m_pixelSize = 0.0;
    POINT3D m_eye{0.0, 0.0, 0.0};
    double m_viewAngles[3] = {0.0, 0.0, 0.0};
    CMatrix4 m_viewMatrix;
    CMatrix4 m_inverseViewMatrix;
    POINT3D m_viewDirection{0.0, 1.0, 0.0};
    POINT3D m_cameraUp{0.0, 0.0, 1.0};
    PLANE3D m_imagePlane{};
    double m_ambient = 0.3;
    double m_brightness = 0.0;
    double m_groundLevel = 0.0;
    double m_groundBelowEye = 0.0;
    PLANE3D m_groundPlane{};
    double m_groundPlaneNegD = 0.0;
    POINT3D m_groundNormal{0.0, 0.0, 1.0};
    POINT3D m_groundU{1.0, 0.0, 0.0};
    POINT3D m_groundV{0.0, 1.0, 0.0};
    uint8_t m_shadows = 0;
    uint8_t m_approxShadows = 0;
    uint8_t m_fog = 0;
    uint8_t m_antiAlias = 0;
    double m_fogNear = 0.0;
    double m_fogFar = 0.0;
    double m_fogColour[3] = {0.0, 0.0, 0.0};
    BOX3D m_sceneBox{1.7e200, 1.7e200, 1.7e200, -1.7e200, -1.7e200, -1.7e200};

    // The OpenGL view: settings copied when it starts drawing, the textures prepared for it
    // (kept with the scene), whether the scene's normals are ready.
    int32_t m_glDisplayMode = 2;
    int32_t m_glTextureMode = 2;
    int32_t m_glShading = 0;
    int32_t m_glTextureExponent = 7;
    uint8_t m_glFastCamera = 1;
    double m_glNear = 0.2;
    double m_glFar = 200.0;
    uint8_t m_swapBuffers = 0;
    bool m_liveCamera = false;
    bool m_glScenePrepared = false;
    std::vector<std::pair<const RENDER_TEXTURE*, std::unique_ptr<RENDER_TEXTURE>>> m_glPrepared;
    RENDER_BITMAP m_viewPicture;
    // The ray tracer's work records and picture.
    CRenderProgress* m_progress = nullptr;
    std::unique_ptr<CRayTraceWork> m_work;
    CRayTraceSink* m_sink = nullptr;
    bool m_sinkAsked = false;
    bool m_referenceMode = false;
    bool m_prepared = false;
    int m_threadCount = 0;
    uint8_t m_cancelled = 0;
    std::vector<uint8_t> m_picture;

private:
    void EnsureWork();
    void TraceRow(int32_t y, double* row) const;
    void TraceRayReference(const POINT3D& direction, RAY_CONTEXT& ray) const;
    void TraceRayIndexed(const POINT3D& direction, RAY_CONTEXT& ray) const;
    // The colour of a primary ray from what it met: the panes' tint, and the hit's or the
    // background's shading.
    void ShadePrimaryRay(const POINT3D& direction, const RAY_PRIMARY_HIT& found, RAY_CONTEXT& ray) const;
    bool BlocksLight(const RENDER_POLYGON& blocker, size_t light, double distance,
                     const POINT3D& direction) const;
    bool BlocksLight(const RAY_ITEM& blocker, double lightSide, size_t light, double distance,
                     const POINT3D& direction) const;
    bool GroupFacesLine(int32_t group, const POINT3D& from, const POINT3D& direction) const;
    // index: the group's own index of its enabled polygons (a large group), or null.
    bool IsFrontFacing(const RENDER_GROUP& group, RENDER_POLYGON& polygon, const CRayBvh* index,
                       const std::vector<RENDER_POLYGON*>& indexed) const;
};
