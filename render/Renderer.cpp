#include "render/Renderer.h"

#include "geometry/Geometry3D.h"

#include "geometry/ColorPalette.h"
#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "render/FaceModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

RenderTextureLoader g_textureLoader = nullptr;

constexpr double kDegree = std::numbers::pi / 180.0;

} // namespace

void SetRenderTextureLoader(RenderTextureLoader loader)
{
    g_textureLoader = loader;
}

void RENDER_POLYGON::SetColourIndex(int32_t colour)
{
    ColorIndexToRGB(colour, red, green, blue);
}

void RENDER_POLYGON::AddHole(std::unique_ptr<RENDER_OUTLINE> outline)
{
    if (outline && holes.size() < kMaxHoles)
        holes.push_back(std::move(outline));
}

std::unique_ptr<RENDER_POLYGON> NewRenderPolygon(int n)
{
    auto polygon = std::make_unique<RENDER_POLYGON>();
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
    m_selectedOnly = settings.GetByte(RenderField::SelectedOnly) ? 1 : 0;
    m_night = settings.GetByte(RenderField::Night) ? 1 : 0;
    m_sunAzimuth = settings.GetDouble(RenderField::SunAzimuth);
    m_sunElevation = settings.GetDouble(RenderField::SunElevation);
    AddSun();
}

CRenderer::~CRenderer() = default;

void CRenderer::BuildScene(const CProject& project)
{
    for (int32_t i = 0; i < project.GetStoryCount(); ++i) {
        const CStory* story = project.GetStory(i);
        if (!story)
            continue;
        // Stories wholly at or below level 0 are never rendered.
        if (!(story->GetElevation() + story->GetHeight() > 1e-7))
            continue;
        m_lift = story->GetElevation();
        if (CDrawWnd* window = story->GetWindow()) {
            m_stories.push_back(NewRenderStory());
            m_currentStory = m_stories.back().get();
            AddStoryObjects(window);
        }
    }
    m_currentGroup = nullptr;
}

void CRenderer::AddStoryObjects(CDrawWnd* window)
{
    if (!window)
        return;
    for (CDrawObject* object : window->GetObjects()) {
        m_currentGroup = nullptr;
        const double lift = m_lift;
        if (object->IsLayerOn() && IsObjectKindShown(window->GetKindFilter(), *object))
            object->AddRenderMesh(this);
        m_lift = lift;
        m_currentGroup = nullptr;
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
            polygon->vertices.assign(face->vertices.begin(), face->vertices.end());
            AddPolygon(std::move(polygon), group->texture, true);
        }
    }
    m_currentGroup = nullptr;
}

RENDER_GROUP* CRenderer::BeginGroup()
{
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
    if (polygon->id == 0)
        polygon->id = m_nextPolygonId++;
    if (lift)
        LiftPoints(polygon->vertices, m_lift);
    if (m_kind == KIND_RAY_TRACE)
        RemoveDuplicateVertices(*polygon);
    RENDER_POLYGON* added = polygon.get();
    m_currentGroup->polygons.push_back(std::move(polygon));
    added->textureName = InternTextureName(texture);
    if (!texture.empty())
        added->texture = FindTexture(texture);
    if (!added->textureAxesGiven && added->texture) {
        const auto& v = added->vertices;
        auto distinct = std::find_if(v.begin() + (v.empty() ? 0 : 1), v.end(),
                                     [&v](const POINT3D& p) { return !PointsEqual3D(p, v[0]); });
        if (distinct == v.end()) {
            added->id = -1;
            added->texture = nullptr;
        } else {
            added->textureOrigin = v[0];
            added->uAxis = {distinct->x - v[0].x, distinct->y - v[0].y, distinct->z - v[0].z};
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
    if (polygon)
        polygon->verticalQuad = 1;
    return polygon;
}

RENDER_POLYGON* CRenderer::AddSlopedQuad(const std::string& texture, const POINT2D& a,
                                         const POINT2D& b, double zA1, double zA2, double zB1,
                                         double zB2, int32_t colour)
{
    auto polygon = NewRenderPolygon(4);
    polygon->vertices[0] = {a.x, a.y, zA1};
    polygon->vertices[1] = {b.x, b.y, zB1};
    polygon->vertices[2] = {b.x, b.y, zB2};
    polygon->vertices[3] = {a.x, a.y, zA2};
    polygon->SetColourIndex(colour);
    return AddPolygon(std::move(polygon), texture, true);
}

std::string_view CRenderer::InternTextureName(const std::string& name)
{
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
    if (name.empty() || m_kind == KIND_PERSPECTIVE)
        return nullptr;
    for (const auto& texture : m_textures)
        if (texture->name == name)
            return texture.get();
    if (!g_textureLoader)
        return nullptr;
    std::unique_ptr<RENDER_TEXTURE> loaded = g_textureLoader(name, m_kind);
    if (!loaded)
        return nullptr;
    loaded->name = name;
    m_textures.push_back(std::move(loaded));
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
    const double elevation = (openGl ? -m_sunElevation : m_sunElevation) * kDegree;
    const double azimuth = m_sunAzimuth * kDegree;
    sun->position = {d * std::cos(elevation) * std::cos(azimuth),
                     d * std::cos(elevation) * std::sin(azimuth), d * std::sin(elevation)};
    if (m_lights.size() < kMaxLights) {
        sun->id = NextLightId();
        m_lights.push_back(std::move(sun));
    }
}

bool CRenderer::AddLight(std::unique_ptr<RENDER_LIGHT> light)
{
    if (!light || m_lights.size() >= kMaxLights)
        return false;
    m_lights.push_back(std::move(light));
    return true;
}
