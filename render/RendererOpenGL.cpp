// CRenderer's OpenGL view: the scene drawn with OpenGL 1.1 and GLU into whatever context is
// current, so the same code serves a window's live redraws, an off-screen frame and tests.
#include "render/Renderer.h"

#include "geometry/PlaneGeometry.h"
#include "geometry/RingAreaVector.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "render/GLPolygonTessellator.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr size_t kGlShading = 516;
constexpr size_t kGlTextureExponent = 532;
constexpr size_t kGlFastCamera = 540;
constexpr size_t kGlNear = 544;
constexpr size_t kGlFar = 552;

enum : int32_t { WIREFRAME = 0, HIDDEN_LINE = 1, SOLID = 2 };

// The plane of the polygon by Newell's sum (robust for any planar outline), its normal
// turned towards the world origin.
void ComputeFacingPlane(RENDER_POLYGON& polygon)
{
    const auto& v = polygon.vertices;
    const size_t n = v.size();
    const POINT3D area = RingAreaVector(v, n);
    double a = area.x, b = area.y, c = area.z, cx = 0.0, cy = 0.0, cz = 0.0;
    for (size_t i = 0; i < n; ++i) {
        cx += v[i].x;
        cy += v[i].y;
        cz += v[i].z;
    }
    const double length = std::sqrt(a * a + b * b + c * c);
    if (length <= 1e-12 || n == 0) {
        polygon.plane = {0.0, 0.0, 1.0, 0.0};
        return;
    }
    a /= length;
    b /= length;
    c /= length;
    double d = -(a * cx + b * cy + c * cz) / double(n);
    if (d < 0.0) {
        a = -a;
        b = -b;
        c = -c;
        d = -d;
    }
    polygon.plane = {a, b, c, d};
    const double ax = std::fabs(a), ay = std::fabs(b), az = std::fabs(c);
    polygon.dominantAxis = uint8_t(ax >= ay && ax >= az ? 0 : (ay >= az ? 1 : 2));
}

// Whether the outline, seen along its dominant axis, turns one way only.
bool IsConvexOutline(const RENDER_POLYGON& polygon)
{
    // Most outlines are small: those are projected on the stack, not in a heap block each.
    constexpr size_t kOnStack = 16;
    const size_t n = polygon.vertices.size();
    POINT2D small[kOnStack];
    std::vector<POINT2D> large(n > kOnStack ? n : 0);
    POINT2D* projected = n > kOnStack ? large.data() : small;
    for (size_t i = 0; i < n; ++i) {
        const POINT3D& p = polygon.vertices[i];
        switch (polygon.dominantAxis) {
        case 0: projected[i] = {p.y, p.z}; break;
        case 1: projected[i] = {p.x, p.z}; break;
        default: projected[i] = {p.x, p.y}; break;
        }
    }
    int kind = 0;
    return ClassifyPolygonConvexity(projected, int(n), kind) == 0 && kind == 2;
}

struct TESS_CONTEXT {
    const CRenderer* renderer;
    const RENDER_POLYGON* polygon;
    const RENDER_TEXTURE* texture;
};

void GLTexCoord(const TESS_CONTEXT& context, const POINT3D& p)
{
    const RENDER_TEXTURE* texture = context.texture;
    if (!texture)
        return;
    const RENDER_TEXTURE_AXES& axes = context.polygon->TextureAxes();
    const POINT3D d{p.x - axes.origin.x, p.y - axes.origin.y, p.z - axes.origin.z};
    const double u = d.x * axes.u.x + d.y * axes.u.y + d.z * axes.u.z;
    const double v = d.x * axes.v.x + d.y * axes.v.y + d.z * axes.v.z;
    glTexCoord2d(u / (texture->width * texture->aspect), v / texture->height);
}

void TexCoordHook(const POINT3D& point, const void* context)
{
    GLTexCoord(*static_cast<const TESS_CONTEXT*>(context), point);
}

} // namespace

void RENDER_BITMAP::Resize(int32_t w, int32_t h)
{
    width = std::max(w, 0);
    height = std::max(h, 0);
    stride = (width * 3 + 3) & ~3;
    pixels.assign(size_t(stride) * size_t(height), 0);
}

std::unique_ptr<RENDER_TEXTURE> PrepareGLTexture(const RENDER_TEXTURE& texture, int exponent)
{
    auto prepared = std::make_unique<RENDER_TEXTURE>();
    prepared->name = texture.name;
    prepared->path = texture.path;
    prepared->width = texture.width;
    prepared->height = texture.height;
    prepared->seeThrough = texture.seeThrough;
    prepared->is24Bit = 1;
    const int32_t w = texture.pixelWidth;
    const int32_t h = texture.pixelHeight;
    if (texture.failed || w <= 0 || h <= 0 || texture.pixels.empty()) {
        prepared->failed = 1;
        return prepared;
    }
    // 24-bit rows padded to four bytes, as unpack alignment 4 reads them.
    const int32_t stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> pixels(size_t(stride) * size_t(h), 0);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* source = &texture.pixels[size_t(y) * size_t(texture.stride)];
        uint8_t* target = &pixels[size_t(y) * size_t(stride)];
        for (int32_t x = 0; x < w; ++x) {
            if (texture.is24Bit) {
                std::copy_n(source + x * 3, 3, target + x * 3);
            } else {
                const size_t entry = size_t(source[x]) * 4;
                for (int k = 0; k < 3; ++k)
                    target[x * 3 + k] = entry + 3 < texture.palette.size() ? texture.palette[entry + size_t(k)] : 0;
            }
        }
    }
    const bool squarePowerOfTwo = w == h && (w & (w - 1)) == 0;
    if (squarePowerOfTwo) {
        prepared->pixelWidth = w;
        prepared->pixelHeight = h;
        prepared->stride = stride;
        prepared->rows = h;
        prepared->pixels = std::move(pixels);
        return prepared;
    }
    const int32_t limit = 1 << std::clamp(exponent, 3, 12);
    int32_t n = 1;
    while (n * 2 <= std::min(w, h))
        n *= 2;
    n = std::min(n, limit);
    const int32_t newStride = (n * 3 + 3) & ~3;
    std::vector<uint8_t> scaled(size_t(newStride) * size_t(n), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Three bytes per texel: the order of blue and red does not matter to the scaling.
    if (gluScaleImage(GL_RGB, w, h, GL_UNSIGNED_BYTE, pixels.data(), n, n, GL_UNSIGNED_BYTE, scaled.data()) != 0) {
        prepared->failed = 1;
        return prepared;
    }
    prepared->pixelWidth = n;
    prepared->pixelHeight = n;
    prepared->stride = newStride;
    prepared->rows = n;
    prepared->pixels = std::move(scaled);
    prepared->aspect = double(w) / double(h);
    return prepared;
}

void CRenderer::RenderOpenGL(bool rebuild, const CProject* project, int width, int height)
{
    const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    m_glDisplayMode = settings.GetInt(RenderField::GlDisplayMode);
    m_glTextureMode = settings.GetInt(RenderField::GlTextureMode);
    m_glShading = settings.GetInt(kGlShading);
    m_glTextureExponent = std::clamp(settings.GetInt(kGlTextureExponent), 3, 12);
    m_glFastCamera = settings.GetInt(kGlFastCamera) ? 1 : 0;
    m_glNear = settings.GetDouble(kGlNear);
    m_glFar = settings.GetDouble(kGlFar);
    m_glTextures = m_glDisplayMode == SOLID && m_glTextureMode != 0;
    if (rebuild && project)
        BuildScene(*project);
    if (rebuild || !m_glScenePrepared) {
        for (const auto& story : m_stories)
            for (const auto& group : story->groups)
                for (const auto& polygon : group->polygons)
                    if (polygon->id > 0) {
                        ComputeFacingPlane(*polygon);
                        // Without this a face showed one row of its texture drawn out
                        // across it, and its columns repeated by its first edge's length.
                        if (polygon->texture && !polygon->texture->failed)
                            polygon->SquareTextureAxes();
                    }
        m_glScenePrepared = true;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    SetupGLProjection(width, height);
    SetupGLState();
    if (m_glDisplayMode == SOLID) {
        glEnable(GL_LIGHTING);
        GLint available = 8;
        glGetIntegerv(GL_MAX_LIGHTS, &available);
        const int count = std::min(int(m_lights.size()), int(available));
        for (int i = 0; i < count; ++i)
            SetupGLLight(i, *m_lights[size_t(i)]);
    }
    SetupGLTextures();
    DrawGLScene();
    if (!m_swapBuffers)
        CopyGLToBitmap(width, height);
}

void CRenderer::SetupGLProjection(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Kept as the program has always had it: maps depth 0..1 onto the clip range, so that
    // what is nearer than about twice the near distance is clipped.
    glOrtho(-1.0, 1.0, -1.0, 1.0, 0.0, -1.0);
    gluPerspective(45.0, double(width) / double(height), m_glNear, m_glFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(m_eye.x, m_eye.y, m_eye.z, m_eye.x + m_viewDirection.x, m_eye.y + m_viewDirection.y,
              m_eye.z + m_viewDirection.z, m_cameraUp.x, m_cameraUp.y, m_cameraUp.z);
}

void CRenderer::SetupGLState()
{
    // What a fresh context starts with: the caller may keep its context between drawings.
    for (GLenum capability : {GLenum(GL_LIGHTING), GLenum(GL_FOG), GLenum(GL_BLEND), GLenum(GL_LINE_SMOOTH),
                              GLenum(GL_POLYGON_OFFSET_FILL), GLenum(GL_COLOR_MATERIAL), GLenum(GL_TEXTURE_2D)})
        glDisable(capability);
    GLint lights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    for (GLint i = 0; i < lights; ++i)
        glDisable(GLenum(GL_LIGHT0 + i));
    // The current colour of a fresh context before the material is set up: enabling the
    // colour material below takes it up, and a kept context ends a drawing on the last
    // polygon's colour, which lit a textured drawing differently from its first time.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glLineWidth(1.0f);
    glDepthFunc(GL_LEQUAL);
    if (m_glDisplayMode == WIREFRAME)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    const bool fastLive = m_liveCamera && m_glFastCamera;
    glShadeModel(m_glShading == 1 && !fastLive ? GL_SMOOTH : GL_FLAT);
    if (m_glDisplayMode != SOLID && m_glShading == 1) {
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glLineWidth(1.5f);
    }
    if (m_glDisplayMode == SOLID) {
        const GLfloat ambient[] = {0.55f, 0.55f, 0.55f, 1.0f};
        const GLfloat specular[] = {0.3f, 0.3f, 0.3f, 1.0f};
        const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
        const GLfloat modelAmbient[] = {0.65f, 0.65f, 0.65f, 1.0f};
        const GLfloat night[] = {0.2f, 0.2f, 0.2f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_night ? night : ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100.0f);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, m_night ? night : modelAmbient);
        const GLfloat none[] = {0.0f, 0.0f, 0.0f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
        glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 0.0f);
        glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    }
    // The current colour of a fresh context. The material takes up a colour only when it
    // changes, so black goes first: the first polygon's colour then reaches the material
    // whatever colour an earlier drawing ended on.
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    if (m_fog && !m_liveCamera) {
        const GLfloat colour[] = {GLfloat(m_fogColour[0] / 256.0), GLfloat(m_fogColour[1] / 256.0),
                                  GLfloat(m_fogColour[2] / 256.0), 1.0f};
        glFogf(GL_FOG_START, GLfloat(m_fogNear));
        glFogf(GL_FOG_END, GLfloat(m_fogFar));
        glFogf(GL_FOG_DENSITY, 0.1f);
        glFogfv(GL_FOG_COLOR, colour);
        glClearColor(colour[0], colour[1], colour[2], 1.0f);
        glHint(GL_FOG_HINT, GL_NICEST);
        glEnable(GL_FOG);
    }
}

void CRenderer::SetupGLLight(int index, const RENDER_LIGHT& light)
{
    const GLenum id = GLenum(GL_LIGHT0 + index);
    // A light without intensity gives nothing, as in the ray tracer, and stays off.
    if (!(light.nearRange > 0.0))
        return;
    // Every parameter is set, those the light does not use to what a fresh context holds:
    // the context is kept between drawings and a light of an earlier one may have had a cone.
    const GLfloat position[] = {GLfloat(light.position.x), GLfloat(light.position.y), GLfloat(light.position.z), 1.0f};
    const GLfloat ambient[] = {GLfloat(light.colour[0] / 9.0), GLfloat(light.colour[1] / 9.0),
                               GLfloat(light.colour[2] / 9.0), 1.0f};
    const GLfloat diffuse[] = {GLfloat(light.colour[0]), GLfloat(light.colour[1]), GLfloat(light.colour[2]), 1.0f};
    const GLfloat specular = index == 0 ? 1.0f : 0.0f;
    const GLfloat speculars[] = {specular, specular, specular, 1.0f};
    glLightfv(id, GL_POSITION, position);
    glLightfv(id, GL_AMBIENT, ambient);
    glLightfv(id, GL_DIFFUSE, diffuse);
    glLightfv(id, GL_SPECULAR, speculars);
    glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(id, GL_LINEAR_ATTENUATION, GLfloat(0.9 / light.nearRange));
    glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
    const bool aimed = light.kind == RENDER_LIGHT::DIRECTED || light.kind == RENDER_LIGHT::CONE;
    const GLfloat direction[] = {aimed ? GLfloat(light.direction[0]) : 0.0f, aimed ? GLfloat(light.direction[1]) : 0.0f,
                                 aimed ? GLfloat(light.direction[2]) : -1.0f};
    glLightfv(id, GL_SPOT_DIRECTION, direction);
    glLightf(id, GL_SPOT_EXPONENT, aimed ? GLfloat(std::clamp(light.exponent, 0.0, 128.0)) : 0.0f);
    double cutoff = 180.0;
    if (light.kind == RENDER_LIGHT::CONE)
        cutoff = std::clamp(std::acos(std::clamp(light.coneCosine, -1.0, 1.0)) * 180.0 / std::numbers::pi, 0.0, 90.0);
    glLightf(id, GL_SPOT_CUTOFF, GLfloat(cutoff));
    glEnable(id);
}

void CRenderer::SetupGLTextures()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const auto& texture : m_textures) {
        if (!texture || texture->failed || GLTexture(texture.get()))
            continue;
        m_glPrepared.emplace_back(texture.get(), PrepareGLTexture(*texture, m_glTextureExponent));
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const GLint filter = m_glTextureMode == 1 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    if (m_glDisplayMode == SOLID)
        glEnable(GL_TEXTURE_2D);
    if ((m_liveCamera && m_glFastCamera) || m_glTextureMode == 0)
        glDisable(GL_TEXTURE_2D);
}

const RENDER_TEXTURE* CRenderer::GLTexture(const RENDER_TEXTURE* texture) const
{
    if (!texture)
        return nullptr;
    for (const auto& [source, prepared] : m_glPrepared)
        if (source == texture)
            return prepared && !prepared->failed ? prepared.get() : nullptr;
    return nullptr;
}

void CRenderer::DrawGLScene()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_glDisplayMode == HIDDEN_LINE) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(0.6f, 0.0f);
        glShadeModel(GL_SMOOTH);
    }
    CGLPolygonTessellator tessellator;
    const bool textured = m_glDisplayMode == SOLID && m_glTextureMode != 0 && !(m_liveCamera && m_glFastCamera);
    auto drawWhere = [&](auto&& wanted) {
        for (const auto& story : m_stories)
            for (const auto& group : story->groups)
                for (const auto& polygon : group->polygons)
                    if (polygon->id > 0 && polygon->vertices.size() >= 3 && wanted(*polygon))
                        DrawGLPolygon(*polygon, tessellator);
    };
    if (!textured) {
        drawWhere([](const RENDER_POLYGON&) { return true; });
    } else {
        // One texture upload per texture, then the polygons that carry it; last those without.
        for (const auto& [source, prepared] : m_glPrepared) {
            if (!prepared || prepared->failed)
                continue;
            glEnable(GL_TEXTURE_2D);
            // What a fresh context starts with: a context kept between redraws would tint
            // the texels with the last untextured polygon's colour.
            glColor3ub(255, 255, 255);
            glTexImage2D(GL_TEXTURE_2D, 0, 3, prepared->pixelWidth, prepared->pixelHeight, 0, GL_BGR_EXT,
                         GL_UNSIGNED_BYTE, prepared->pixels.data());
            const RENDER_TEXTURE* wantedSource = source;
            drawWhere([wantedSource](const RENDER_POLYGON& p) { return p.texture == wantedSource; });
        }
        glDisable(GL_TEXTURE_2D);
        drawWhere([this](const RENDER_POLYGON& p) { return !GLTexture(p.texture); });
    }
    glFlush();
}

void CRenderer::DrawGLPolygon(RENDER_POLYGON& polygon, CGLPolygonTessellator& tessellator)
{
    // Dark polygons would vanish on the dark background.
    if (polygon.red < 5 && polygon.green < 5 && polygon.blue < 5)
        polygon.red = polygon.green = polygon.blue = 255;
    if (m_glDisplayMode != SOLID) {
        glColor3ub(polygon.red, polygon.green, polygon.blue);
        glBegin(GL_LINE_LOOP);
        for (const POINT3D& p : polygon.vertices)
            glVertex3d(p.x, p.y, p.z);
        glEnd();
        if (m_glDisplayMode == WIREFRAME)
            return;
    }
    glNormal3d(polygon.plane.a, polygon.plane.b, polygon.plane.c);
    const bool fastLive = m_liveCamera && m_glFastCamera;
    const RENDER_TEXTURE* texture =
        m_glDisplayMode == SOLID && m_glTextureMode != 0 && !fastLive ? GLTexture(polygon.texture) : nullptr;
    if (m_glDisplayMode == HIDDEN_LINE)
        glColor3ub(0, 0, 0);
    else if (!texture)
        glColor3ub(polygon.red, polygon.green, polygon.blue);
    const TESS_CONTEXT context{this, &polygon, texture};
    if (polygon.holes.empty() && (polygon.verticalQuad || IsConvexOutline(polygon))) {
        polygon.verticalQuad = 1;
        glBegin(GL_TRIANGLE_FAN);
        for (const POINT3D& p : polygon.vertices) {
            GLTexCoord(context, p);
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
        return;
    }
    std::vector<const std::vector<POINT3D>*> holes;
    holes.reserve(polygon.holes.size());
    for (const auto& hole : polygon.holes)
        holes.push_back(&hole->points);
    tessellator.Fill(polygon.vertices.data(), polygon.vertices.size(), holes, &TexCoordHook, &context);
}

void CRenderer::CopyGLToBitmap(int width, int height)
{
    // Every byte is read back, in the picture's own order: a picture of the same size is
    // neither cleared first nor turned over afterwards.
    if (m_viewPicture.width != width || m_viewPicture.height != height)
        m_viewPicture.Resize(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGR_EXT, GL_UNSIGNED_BYTE, m_viewPicture.pixels.data());
}
