// The wall's solid for the renderer and the section face model: two faces along the trimmed
// outline, the two end faces, top and bottom (sloped by the level offsets), with the openings
// of its doors and windows cut by the doors and windows themselves.
#include "architecture/DoorWindow.h"
#include "architecture/Wall.h"
#include "model/TypeCodes.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"

#include <cmath>

namespace {

// One offset beyond 1e-7, up or down, is enough for a false answer. Four equal non-zero offsets
// therefore count as not flat too, and such a wall gets its top and bottom as triangles, which are
// right for it as well.
bool LevelsFlat(const CWall& wall)
{
    for (int i = 0; i < 4; ++i)
        if (std::fabs(wall.GetLevelOffset(i)) > 1e-7)
            return false;
    return true;
}

// The doors and windows of the wall that open it, in child order.
template <class F>
void ForEachOpening(const CWall& wall, F open)
{
    for (int c = 0; c < wall.GetChildCount(); ++c) {
        // The cast gives null for a child of another class, and the type is tested as well, so a
        // subclass object with a different type code is passed over. An opening that lies beyond
        // the wall's end has nothing to cut.
        const auto* door = dynamic_cast<const CDoorWindow*>(wall.GetChild(c));
        if (door && door->GetType() == OBJ_DOOR_WINDOW && !door->LiesBeyondWallEnd())
            open(*door);
    }
}

// The corners c0 and c1 are at one end of the wall and share the heights b0 (bottom) and t0 (top);
// c3 and c4 are at the other end with b1 and t1. The long sides run c0 to c3 and c1 to c4.
struct WALL_SOLID {
    POINT2D c0, c1, c3, c4;
    double b0, t0, b1, t1;
};

// Offsets 0 and 2 shift the bottom at the two ends, 1 and 3 the top. A height of 3 with offsets 0,
// 0, 0, 0.5 gives b0 = 0, t0 = 3, b1 = 0, t1 = 3.5, a top that rises by 0.5. The elevation is not
// included; the callers hand it to RaiseLift.
WALL_SOLID SolidOf(const CWall& wall)
{
    WALL_SOLID s;
    wall.GetCornerPoint(0, &s.c0);
    wall.GetCornerPoint(1, &s.c1);
    wall.GetCornerPoint(3, &s.c3);
    wall.GetCornerPoint(4, &s.c4);
    const double h = wall.GetHeight();
    s.b0 = wall.GetLevelOffset(0);
    s.t0 = h + wall.GetLevelOffset(1);
    s.b1 = wall.GetLevelOffset(2);
    s.t1 = h + wall.GetLevelOffset(3);
    return s;
}

} // namespace

void CWall::AddRenderMesh(CRenderer* scene)
{
    if (!scene || (scene->IsSelectedOnly() && !IsSelected()) || m_type == OBJ_ARCH_SLAB_EDGE)
        return;
    const WALL_SOLID s = SolidOf(*this);
    // Walls stand a hair above the slabs so that the two never fight for a pixel.
    scene->RaiseLift(m_elevation + 0.0004);
    RENDER_GROUP* group = scene->BeginGroup();
    // Without thickness the two faces would coincide, so one quad between the wall's own vertices
    // stands for it, and the group is marked as not closed. This branch returns before any opening
    // is cut.
    if (std::fabs(m_thickness) <= 1e-7) {
        scene->AddSlopedQuad(m_texture, {X(0), Y(0)}, {X(1), Y(1)}, s.b0, s.t0, s.b1, s.t1,
                             m_colour);
        group->closed = 0;
        return;
    }
    m_leftFace = {s.c0, s.c3};
    m_rightFace = {s.c1, s.c4};
    const int32_t colour = HasPlaster() ? m_plasterColour : m_colour;
    // The two long faces are kept by pointer because the doors and windows cut their openings into
    // these very polygons. The end faces are never cut, so their results are dropped.
    RENDER_POLYGON* left = scene->AddSlopedQuad(m_texture, s.c0, s.c3, s.b0, s.t0, s.b1, s.t1, colour);
    RENDER_POLYGON* right = scene->AddSlopedQuad(m_texture, s.c1, s.c4, s.b0, s.t0, s.b1, s.t1, colour);
    scene->AddVerticalQuad(m_texture, s.c4, s.c3, s.b1, s.t1, colour);
    scene->AddVerticalQuad(m_texture, s.c1, s.c0, s.b0, s.t0, colour);
    ForEachOpening(*this, [&](const CDoorWindow& door) {
        door.AddOpeningToWallMesh(left, right, m_texture, colour, scene);
    });
    const int32_t kind = scene->GetKind();
    auto add = [&](std::initializer_list<POINT3D> points) {
        auto polygon = NewRenderPolygon(int(points.size()));
        polygon->vertices.assign(points.begin(), points.end());
        polygon->SetColourIndex(colour);
        scene->AddPolygon(std::move(polygon), m_texture, true);
    };
    // A single four-cornered polygon is used only for a flat wall in these two kinds of renderer.
    // With unequal end heights and trimmed ends that are not parallel, the four corners need not
    // lie in one plane, whereas a triangle always does.
    if ((kind == CRenderer::KIND_RAY_TRACE || kind == CRenderer::KIND_OPENGL) && LevelsFlat(*this)) {
        add({{s.c0.x, s.c0.y, s.b0}, {s.c3.x, s.c3.y, s.b1}, {s.c4.x, s.c4.y, s.b1}, {s.c1.x, s.c1.y, s.b0}});
        add({{s.c0.x, s.c0.y, s.t0}, {s.c3.x, s.c3.y, s.t1}, {s.c4.x, s.c4.y, s.t1}, {s.c1.x, s.c1.y, s.t0}});
    } else {
        // Both triangles of the top share the diagonal from c1 to c3 and together cover the
        // outline c0, c3, c4, c1. The bottom is divided along the same diagonal.
        add({{s.c0.x, s.c0.y, s.t0}, {s.c3.x, s.c3.y, s.t1}, {s.c1.x, s.c1.y, s.t0}});
        add({{s.c1.x, s.c1.y, s.t0}, {s.c4.x, s.c4.y, s.t1}, {s.c3.x, s.c3.y, s.t1}});
        add({{s.c0.x, s.c0.y, s.b0}, {s.c3.x, s.c3.y, s.b1}, {s.c1.x, s.c1.y, s.b0}});
        add({{s.c1.x, s.c1.y, s.b0}, {s.c4.x, s.c4.y, s.b1}, {s.c3.x, s.c3.y, s.b1}});
    }
}

void CWall::AddSectionFaces(CFaceModel* model)
{
    if (!model || !model->IsSwitchOn(SectionSwitch::Walls) || m_type == OBJ_ARCH_SLAB_EDGE)
        return;
    const WALL_SOLID s = SolidOf(*this);
    // The section model gets the plain elevation, without the small extra lift of the render mesh.
    model->RaiseLift(m_elevation);
    FACE_GROUP* group = model->BeginGroup();
    group->SetTexture(m_texture);
    group->hatchKind = FACE_STYLE_WALL;
    group->jointClass = FACE_STYLE_CONCRETE;
    m_leftFace = {s.c0, s.c3};
    m_rightFace = {s.c1, s.c4};
    FACE_POLYGON* left = model->AddSlopedQuad(s.c0, s.c3, s.b0, s.t0, s.b1, s.t1);
    FACE_POLYGON* right = model->AddSlopedQuad(s.c1, s.c4, s.b0, s.t0, s.b1, s.t1);
    ForEachOpening(*this, [&](const CDoorWindow& door) {
        door.AddOpeningToWallFaces(left, right, model);
    });
    model->AddVerticalQuad(s.c4, s.c3, s.b1, s.t1);
    model->AddVerticalQuad(s.c1, s.c0, s.b0, s.t0);
    auto add = [&](std::initializer_list<POINT3D> points) {
        auto face = NewFacePolygon(int(points.size()));
        face->vertices.assign(points.begin(), points.end());
        model->AddFace(std::move(face), true);
    };
    // Flat levels alone decide here between one polygon and two triangles; the kind of renderer
    // plays no part.
    if (LevelsFlat(*this)) {
        add({{s.c0.x, s.c0.y, s.b0}, {s.c3.x, s.c3.y, s.b1}, {s.c4.x, s.c4.y, s.b1}, {s.c1.x, s.c1.y, s.b0}});
        add({{s.c0.x, s.c0.y, s.t0}, {s.c3.x, s.c3.y, s.t1}, {s.c4.x, s.c4.y, s.t1}, {s.c1.x, s.c1.y, s.t0}});
    } else {
        add({{s.c0.x, s.c0.y, s.t0}, {s.c3.x, s.c3.y, s.t1}, {s.c1.x, s.c1.y, s.t0}});
        add({{s.c1.x, s.c1.y, s.t0}, {s.c4.x, s.c4.y, s.t1}, {s.c3.x, s.c3.y, s.t1}});
        add({{s.c0.x, s.c0.y, s.b0}, {s.c3.x, s.c3.y, s.b1}, {s.c1.x, s.c1.y, s.b0}});
        add({{s.c1.x, s.c1.y, s.b0}, {s.c4.x, s.c4.y, s.b1}, {s.c3.x, s.c3.y, s.b1}});
    }
}
