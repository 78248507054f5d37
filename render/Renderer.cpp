/*
 * Builds the scene a picture is made from, with its camera, lights and textures. The constructor
 * reads the settings and adds the sun; BuildScene then walks the project's stories and lets each
 * shown object add its mesh, while BuildSceneFromFaces takes the polygons from a finished face
 * model. AddPolygon puts a polygon into the current group, lifts it and finds its texture. The
 * current story, the current group and the lift are members shared by these steps, so whoever adds
 * polygons must have set them for the right story and object.
 */
#include "render/Renderer.h"

#include "geometry/Geometry3D.h"

#include "geometry/ColorPalette.h"
#include "geometry/ObjectPool.h"
#include "geometry/PoolPager.h"
#include "geometry/RingAreaVector.h"
#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/SettingsRanges.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "render/FaceModel.h"
#include "render/RayTraceWork.h"
#include "render/TextureCache.h"
#include "render/TextureDefinitions.h"
#include "utilities/FileRoutines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Null means that FindTexture falls back on LoadDefinedTexture. One loader serves all renderers.
RenderTextureLoader g_textureLoader = nullptr;

constexpr double kDegree = std::numbers::pi / 180.0;

// Stories of this many objects or more have their scene's pool pages populated ahead.
constexpr int kPagedFrom = 2048;
// How many objects go in between two looks at the pool's next region.
constexpr int kPagingStep = 64;

// The defined texture of the program's folder; null when it cannot be read.
std::unique_ptr<RENDER_TEXTURE> LoadDefinedTexture(const std::string& name, int32_t)
{
    auto texture = std::make_unique<RENDER_TEXTURE>(name, "TEXTURES", GetProgramFolder());
    if (texture->failed)
        return nullptr;
    return texture;
}

POINT3D Normalised(const POINT3D& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector this short comes back unchanged, which avoids dividing by almost zero; the result
    // is then not of unit length.
    if (length <= 1e-12)
        return v;
    return {v.x / length, v.y / length, v.z / length};
}

} // namespace

RenderTextureLoader SetRenderTextureLoader(RenderTextureLoader loader)
{
    // The old loader is returned so that a caller can put it back afterwards.
    const RenderTextureLoader previous = g_textureLoader;
    g_textureLoader = loader;
    return previous;
}

const RENDER_TEXTURE_AXES& RENDER_POLYGON::TextureAxes() const
{
    // One shared default serves the polygons without axes of their own, so reading never
    // allocates; EditTextureAxes is the call that creates them.
    static const RENDER_TEXTURE_AXES none;
    return textureAxes ? *textureAxes : none;
}

RENDER_TEXTURE_AXES& RENDER_POLYGON::EditTextureAxes()
{
    if (!textureAxes)
        textureAxes = std::make_unique<RENDER_TEXTURE_AXES>();
    return *textureAxes;
}

void RENDER_POLYGON::SquareTextureAxes()
{
    // Only the direction of u is taken from the polygon: it is scaled to length 1, and v is made
    // from it by a quarter turn about the normal.
    RENDER_TEXTURE_AXES& axes = EditTextureAxes();
    POINT3D& u = axes.u;
    const double length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    if (length > 0.0)
        u = {u.x / length, u.y / length, u.z / length};
    // Turned about the normal the points run around, not about the plane: the renderers turn
    // their planes by rules of their own (the OpenGL view towards the world origin), and a
    // wall's texture stood upside down in one renderer and upright in the other.
    POINT3D n = RingAreaVector(vertices, vertices.size());
    const double nLength = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (nLength > 0.0)
        n = {n.x / nLength, n.y / nLength, n.z / nLength};
    RotatePoint3D(3, SEGMENT3D{{0.0, 0.0, 0.0}, {1000.0 * n.x, 1000.0 * n.y, 1000.0 * n.z}}, 90.0, u, axes.v);
}

void RENDER_POLYGON::SetColourIndex(int32_t colour)
{
    ColorIndexToRGB(colour, red, green, blue);
}

void RENDER_POLYGON::AddHole(std::unique_ptr<RENDER_OUTLINE> outline)
{
    // A null outline is dropped here because IsInHole follows the entries of holes without testing
    // them.
    if (outline)
        holes.push_back(std::move(outline));
}

std::unique_ptr<RENDER_POLYGON> NewRenderPolygon(int n)
{
    auto polygon = std::make_unique<RENDER_POLYGON>();
    // The count is raised to 0 before the cast, since a negative one would become a huge size_t.
    polygon->vertices.assign(size_t(std::max(n, 0)), POINT3D{0.0, 0.0, 0.0});
    return polygon;
}

std::unique_ptr<RENDER_OUTLINE> NewRenderOutline(int n)
{
    auto outline = std::make_unique<RENDER_OUTLINE>();
    outline->points.assign(size_t(std::max(n, 0)), POINT3D{0.0, 0.0, 0.0});
    return outline;
}

std::unique_ptr<RENDER_STORY> NewRenderStory()
{
    return std::make_unique<RENDER_STORY>();
}

void RemoveDuplicateVertices(RENDER_POLYGON& polygon)
{
    auto& v = polygon.vertices;
    std::remove_reference_t<decltype(v)> kept;
    kept.reserve(v.size());
    // Each point is compared with the ones after it, so the last of several equal points stays: A,
    // B, C, A becomes B, C, A. The ring keeps its order but may start at another corner.
    for (size_t i = 0; i < v.size(); ++i) {
        bool repeated = false;
        for (size_t j = i + 1; j < v.size() && !repeated; ++j)
            repeated = PointsEqual3D(v[j], v[i]);
        if (!repeated)
            kept.push_back(v[i]);
    }
    v.swap(kept);
}

CRenderer::CRenderer(int32_t kind, const std::string& title) : m_kind(kind), m_title(title)
{
    const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    if (kind == KIND_RAY_TRACE && settings.GetByte(RenderField::SkyBitmap))
        m_skyBitmap = std::make_unique<RENDER_TEXTURE>(
            settings.GetText(RenderField::SkyPath, RenderField::SkyPathSize));
    m_selectedOnly = settings.GetByte(RenderField::SelectedOnly) ? 1 : 0;
    m_night = settings.GetByte(RenderField::Night) ? 1 : 0;
    m_fastRender = settings.GetByte(RenderField::FastRender) ? 1 : 0;
    // Both settings must agree, or FindTexture gives the OpenGL view no textures at all.
    m_glTextures = settings.GetInt(RenderField::GlTextureMode) != 0 &&
                   settings.GetInt(RenderField::GlDisplayMode) == 2;
    m_sunAzimuth = settings.GetDouble(RenderField::SunAzimuth);
    m_sunElevation = settings.GetDouble(RenderField::SunElevation);
    // The night flag and the sun's angles must be read by now: AddSun uses all three, and
    // ApplySettings takes the ambient light and the fog colour from the night flag.
    AddSun();
    ApplySettings();
    if (kind == KIND_RAY_TRACE)
        m_groundTexture = FindTexture(settings.GetText(RenderField::GroundTexture, RenderField::GroundTextureSize));
}

void CRenderer::ApplySettings()
{
    // Sets only view and picture values and leaves stories, lights and textures alone. The night
    // flag and the sun's angles are not read again here.
    const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    // A size of 0 would make the pixel size infinite: it counts as a negative one.
    m_imageWidth = settings.GetInt(RenderField::ResolutionX);
    m_imageHeight = settings.GetInt(RenderField::ResolutionY);
    if (m_imageWidth <= 0)
        m_imageWidth = 10;
    if (m_imageHeight <= 0)
        m_imageHeight = 10;
    // The sheet and the settings readers refuse larger sides; this only holds callers that
    // write the record themselves to the same bound.
    m_imageWidth = std::min(m_imageWidth, kMaxPictureSide);
    m_imageHeight = std::min(m_imageHeight, kMaxPictureSide);
    m_halfWidth = m_imageWidth / 2;
    m_halfHeight = m_imageHeight / 2;
    m_eye = {settings.GetDouble(RenderField::EyeX), settings.GetDouble(RenderField::EyeY),
             settings.GetDouble(RenderField::EyeZ)};
    m_groundLevel = settings.GetDouble(RenderField::GroundLevel);
    // The scene is measured from the eye, which is the origin: with the eye at 1.7 and the ground
    // at 0 this is -1.7.
    m_groundBelowEye = m_groundLevel - m_eye.z;
    m_viewAngles[0] = settings.GetDouble(RenderField::AngleX);
    m_viewAngles[1] = settings.GetDouble(RenderField::AngleY);
    m_viewAngles[2] = settings.GetDouble(RenderField::AngleZ);
    m_ambient = m_night ? 0.15 : 0.3;
    m_brightness = settings.GetDouble(RenderField::Brightness);
    m_shadows = settings.GetByte(RenderField::Shadows) ? 1 : 0;
    m_approxShadows = settings.GetByte(RenderField::ApproxShadows) ? 1 : 0;
    m_fog = settings.GetByte(RenderField::Fog) ? 1 : 0;
    m_fogNear = settings.GetDouble(RenderField::FogMin);
    m_fogFar = settings.GetDouble(RenderField::FogMax);
    // Fog needs two positive distances with the far one clearly beyond the near one; 10 and 10
    // switch it off. The negated comparison also catches values that are not numbers.
    if (m_fogNear <= 1e-7 || m_fogFar <= 1e-7 || !(m_fogFar > m_fogNear + (std::fabs(m_fogNear) + 1.0) * 1e-7))
        m_fog = 0;
    uint8_t red = 0, green = 0, blue = 0;
    ColorIndexToRGB(settings.GetInt(RenderField::FogColour), red, green, blue);
    const double fogScale = m_night ? 0.1 : 1.0;
    m_fogColour[0] = red * fogScale;
    m_fogColour[1] = green * fogScale;
    m_fogColour[2] = blue * fogScale;
    m_antiAlias = settings.GetByte(RenderField::AntiAlias) ? 1 : 0;
    // The image plane is at least 0.4 wide and 0.3 high.
    m_pixelSize = 0.3 / m_imageHeight;
    // The larger of the two pixel sizes wins, so that both minimum sides are reached. A picture of
    // 1000 by 500 has 0.0006 by height and 0.0004 by width; 0.0006 makes the plane 0.6 wide and
    // 0.3 high.
    const double byWidth = 0.4 / m_imageWidth;
    if (byWidth > m_pixelSize + (std::fabs(m_pixelSize) + 1.0) * 1e-7)
        m_pixelSize = byWidth;
    // The three turns add up in one matrix, so it has to start as the identity, and their order
    // matters because turns about different axes cannot be swapped. The inverse is taken only
    // after the last one.
    m_viewMatrix.SetIdentity();
    RotateMatrix4(0, SEGMENT3D{{-100.0, 0.0, 0.0}, {100.0, 0.0, 0.0}}, m_viewAngles[0], m_viewMatrix);
    RotateMatrix4(1, SEGMENT3D{{0.0, -100.0, 0.0}, {0.0, 100.0, 0.0}}, m_viewAngles[1], m_viewMatrix);
    RotateMatrix4(2, SEGMENT3D{{0.0, 0.0, -100.0}, {0.0, 0.0, 100.0}}, m_viewAngles[2], m_viewMatrix);
    CMatrix4::Invert(m_viewMatrix, m_inverseViewMatrix);
    const double g = m_groundBelowEye;
    m_groundPlane.FromPoints({0.0, 0.0, g}, {100.0, 0.0, g}, {100.0, 100.0, g});
    m_groundPlane.Normalize();
    m_groundPlaneNegD = -m_groundPlane.d;
    m_groundNormal = {0.0, 0.0, m_eye.z <= 0.0 ? -1.0 : 1.0};
    POINT3D turned;
    // With all angles 0 the view runs along positive y with z up; 0.4 is the distance from the eye
    // to the image plane.
    m_viewMatrix.TransformPoint({0.0, 0.4, 0.0}, turned);
    m_viewDirection = Normalised(turned);
    m_viewMatrix.TransformPoint({0.0, 0.0, 1.0}, turned);
    m_cameraUp = Normalised(turned);
    POINT3D p0, p1, p2;
    // Three points of the plane y = 0.4, turned with the view, fix the image plane.
    m_viewMatrix.TransformPoint({0.0, 0.4, 0.0}, p0);
    m_viewMatrix.TransformPoint({0.0, 0.4, 1.0}, p1);
    m_viewMatrix.TransformPoint({1.0, 0.4, 0.0}, p2);
    m_imagePlane.FromPoints(p0, p1, p2);
    m_imagePlane.Normalize();
    m_groundU = {1.0, 0.0, 0.0};
    m_groundV = {0.0, 1.0, 0.0};
    // The box starts inside out, minima huge and maxima hugely negative, so that the first point
    // it is extended by replaces every bound.
    m_sceneBox = {1.7e200, 1.7e200, 1.7e200, -1.7e200, -1.7e200, -1.7e200};
}

CRenderer::~CRenderer() = default;

void CRenderer::BuildScene(const CProject& project)
{
    if (m_progress) {
        m_progress->SetText(21980);
        m_progress->SetRange(project.GetStoryCount());
    }
    for (int32_t i = 0; i < project.GetStoryCount(); ++i) {
        if (m_progress)
            m_progress->SetPosition(i + 1);
        const CStory* story = project.GetStory(i);
        if (!story)
            continue;
        // Stories wholly at or below level 0 are never rendered.
        if (!(story->GetElevation() + story->GetHeight() > 1e-7))
            continue;
        m_lift = story->GetElevation();
        // Only a story with a window gets an entry, so positions in m_stories need not match the
        // project's story numbers.
        if (CDrawWnd* window = story->GetWindow()) {
            m_stories.push_back(NewRenderStory());
            m_currentStory = m_stories.back().get();
            AddStoryObjects(window);
        }
    }
    // Without this a polygon added later would join the last object's group.
    m_currentGroup = nullptr;
}

void CRenderer::AddStoryObjects(CDrawWnd* window)
{
    if (!window)
        return;
    // The scene of a large plan is the most fresh memory a first view takes, and where page
    // faults are dear their zeroing costs more than the building: a thread of its own
    // populates the pool's next region while the objects are added, the estimate of what is
    // still to come taken from what the objects so far took. The pager lives on, so that the
    // building never waits for a region it is populating.
    static CPoolPager scenePager;
    const int count = window->GetObjects().GetCount();
    CPoolPager* pager = count >= kPagedFrom ? &scenePager : nullptr;
    // The pool may already hold other objects; only the growth from here on counts in the
    // estimate.
    const size_t startBytes = ObjectPool::LiveBytes();
    int done = 0;
    for (CDrawObject* object : window->GetObjects()) {
        // With no current group, AddPolygon opens a new one at the object's first polygon, so
        // objects do not share groups and one without polygons leaves none behind.
        m_currentGroup = nullptr;
        // An object may change the lift while it adds its mesh; the saved value is put back for
        // the next one.
        const double lift = m_lift;
        if (object->IsLayerOn() && IsObjectKindShown(window->GetKindFilter(), *object))
            object->AddRenderMesh(this);
        m_lift = lift;
        m_currentGroup = nullptr;
        if (pager && ++done % kPagingStep == 0 && done < count) {
            const size_t now = ObjectPool::LiveBytes();
            const size_t made = now > startBytes ? now - startBytes : 0;
            // Bytes per object so far times the objects to come: 640000 bytes for the first 64 of
            // 2112 objects give 10000 each, so 20480000 are asked for. A pool that has shrunk
            // counts as 0.
            pager->PrepareAhead(made / size_t(done) * size_t(count - done));
        }
    }
}

void CRenderer::BuildSceneFromFaces(const CFaceModel& model)
{
    m_stories.push_back(NewRenderStory());
    m_currentStory = m_stories.back().get();
    m_lift = 0.0;
    for (const auto& group : model.Groups()) {
        BeginGroup()->closed = 0;
        for (const auto& face : group->faces) {
            if (face->id == -1)
                continue;
            auto polygon = NewRenderPolygon(0);
            // The points are copied, since the model is const and AddPolygon may move or remove
            // points of its polygon.
            polygon->vertices.assign(face->vertices.begin(), face->vertices.end());
            AddPolygon(std::move(polygon), group->texture, true);
        }
    }
    m_currentGroup = nullptr;
}

RENDER_GROUP* CRenderer::BeginGroup()
{
    // Makes a story when none has been started, so polygons can also be added without one of the
    // build methods.
    if (!m_currentStory) {
        m_stories.push_back(NewRenderStory());
        m_currentStory = m_stories.back().get();
    }
    m_currentStory->groups.push_back(std::make_unique<RENDER_GROUP>());
    m_currentGroup = m_currentStory->groups.back().get();
    return m_currentGroup;
}

RENDER_POLYGON* CRenderer::AddPolygon(std::unique_ptr<RENDER_POLYGON> polygon,
                                      const std::string& texture, bool lift)
{
    if (!polygon)
        return nullptr;
    if (!m_currentGroup)
        BeginGroup();
    // An id of 0 means not numbered yet; an id the caller has set is kept and uses up no number.
    if (polygon->id == 0)
        polygon->id = m_nextPolygonId++;
    if (lift)
        LiftPoints(polygon->vertices, m_lift);
    if (m_kind == KIND_RAY_TRACE)
        RemoveDuplicateVertices(*polygon);
    // Taken before the move empties the pointer. The group owns the polygon from here on, and the
    // address holds while its list grows.
    RENDER_POLYGON* added = polygon.get();
    m_currentGroup->polygons.push_back(std::move(polygon));
    added->textureName = InternTextureName(texture);
    if (!texture.empty())
        added->texture = FindTexture(texture);
    if (!added->textureAxesGiven && added->texture) {
        const auto& v = added->vertices;
        // The default axes start at the first point and run to the first point that differs from
        // it: (0,0,0), (0,0,0), (4,0,0) give u = (4,0,0). The search begins at the second point,
        // or at the end of an empty list, where adding 1 would be invalid. Here u is not scaled
        // and v is not set; SquareTextureAxes does both.
        auto distinct = std::find_if(v.begin() + (v.empty() ? 0 : 1), v.end(),
                                     [&v](const POINT3D& p) { return !PointsEqual3D(p, v[0]); });
        if (distinct == v.end()) {
            // No direction can be found when all points coincide. The polygon still stays in its
            // group and is returned, marked by id -1 and without a texture.
            added->id = -1;
            added->texture = nullptr;
        } else {
            RENDER_TEXTURE_AXES& axes = added->EditTextureAxes();
            axes.origin = v[0];
            axes.u = {distinct->x - v[0].x, distinct->y - v[0].y, distinct->z - v[0].z};
        }
    }
    if (added->texture && added->texture->seeThrough)
        added->seeThrough = 1;
    return added;
}

RENDER_POLYGON* CRenderer::AddVerticalQuad(const std::string& texture, const POINT2D& a,
                                           const POINT2D& b, double zLow, double zHigh,
                                           int32_t colour)
{
    RENDER_POLYGON* polygon = AddSlopedQuad(texture, a, b, zLow, zHigh, zLow, zHigh, colour);
    // The mark lets IsInsidePolygon accept a point on the box test alone, which holds because both
    // ends share the same low and high z.
    if (polygon)
        polygon->verticalQuad = 1;
    return polygon;
}

RENDER_POLYGON* CRenderer::AddSlopedQuad(const std::string& texture, const POINT2D& a,
                                         const POINT2D& b, double zA1, double zA2, double zB1,
                                         double zB2, int32_t colour)
{
    // Written once: a scene of a large plan is mostly such quads.
    auto polygon = NewRenderPolygon(0);
    // Runs along the bottom from a to b and back along the top, so the default texture direction
    // follows the lower edge. For a (0,0), b (4,0) and heights 0 to 3 the points are (0,0,0),
    // (4,0,0), (4,0,3), (0,0,3).
    polygon->vertices = {{a.x, a.y, zA1}, {b.x, b.y, zB1}, {b.x, b.y, zB2}, {a.x, a.y, zA2}};
    polygon->SetColourIndex(colour);
    return AddPolygon(std::move(polygon), texture, true);
}

std::string_view CRenderer::InternTextureName(const std::string& name)
{
    // The views handed out point into strings held one by one through pointers, so they stay valid
    // when the list of names grows. They must not outlive the renderer.
    if (name.empty())
        return {};
    // Objects add their polygons one after the other with one name: try the last one first.
    if (m_lastTextureName < m_textureNames.size() && *m_textureNames[m_lastTextureName] == name)
        return *m_textureNames[m_lastTextureName];
    for (size_t i = 0; i < m_textureNames.size(); ++i)
        if (*m_textureNames[i] == name) {
            m_lastTextureName = i;
            return *m_textureNames[i];
        }
    m_lastTextureName = m_textureNames.size();
    m_textureNames.push_back(std::make_unique<std::string>(name));
    return *m_textureNames.back();
}

const RENDER_TEXTURE* CRenderer::FindTexture(const std::string& name)
{
    if (name.empty() || m_kind == KIND_PERSPECTIVE || (m_kind == KIND_OPENGL && !m_glTextures))
        return nullptr;
    for (const auto& texture : m_textures)
        if (texture->name == name)
            return texture.get();
    const std::string path = TextureKeyPath(name);
    if (path.empty())
        return nullptr;
    std::shared_ptr<const RENDER_TEXTURE> texture;
    // Only the OpenGL view shares textures through the cache; the ray tracer keeps to its own
    // list.
    if (m_kind == KIND_OPENGL)
        texture = TheTextureCache().Find(path);
    if (!texture) {
        std::unique_ptr<RENDER_TEXTURE> loaded = (g_textureLoader ? g_textureLoader : &LoadDefinedTexture)(name, m_kind);
        // Nothing is stored for a name that fails, so the next polygon with that name asks the
        // loader again.
        if (!loaded)
            return nullptr;
        // The search at the top compares this name, so it must be the one asked for, whatever the
        // loader has put there.
        loaded->name = name;
        texture = std::move(loaded);
        // The cache's answer replaces the loaded texture, so the list below holds the one the
        // cache returned.
        if (m_kind == KIND_OPENGL)
            texture = TheTextureCache().Add(path, std::move(texture));
    }
    m_textures.push_back(std::move(texture));
    return m_textures.back().get();
}

void CRenderer::AddSun()
{
    if (m_night)
        return;
    auto sun = std::make_unique<RENDER_LIGHT>();
    sun->kind = RENDER_LIGHT::POINT;
    sun->nearRange = 1e10;
    sun->farRange = 2e10;
    sun->colour[0] = sun->colour[1] = sun->colour[2] = 0.9;
    const bool openGl = m_kind == KIND_OPENGL;
    const double d = openGl ? 200.0 : 10000.0;
    // The OpenGL view turns the elevation's sign and puts the sun nearer. Azimuth 90 and elevation
    // 30 give about (0, 8660, 5000) for the other kinds and (0, 173, -100) for OpenGL.
    const double elevation = (openGl ? -m_sunElevation : m_sunElevation) * kDegree;
    const double azimuth = m_sunAzimuth * kDegree;
    sun->position = {d * std::cos(elevation) * std::cos(azimuth),
                     d * std::cos(elevation) * std::sin(azimuth), d * std::sin(elevation)};
    sun->id = NextLightId();
    m_lights.push_back(std::move(sun));
}

bool CRenderer::AddLight(std::unique_ptr<RENDER_LIGHT> light)
{
    if (!light)
        return false;
    // The renderer owns the light from here on. Unlike AddSun this gives it no id, so the light
    // keeps the one it came with.
    m_lights.push_back(std::move(light));
    return true;
}
