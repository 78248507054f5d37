// The roof in 3D: every face as a closed polygon at the eave level and again raised by the
// slab thickness, the fascia along every eave, and for renders the gutter round the outline.

#include "architecture/Roof.h"

#include "geometry/ColorPalette.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A face at most this near vertical gets no raised copy.
constexpr double kVerticalSlopeTolerance = 9.1e-6;

// The slope is in degrees here. Lifting an upright face moves it within its own plane, so the copy
// would largely cover the face itself; with a thickness not above kEps the copy would coincide
// with the face.
bool HasRaisedCopy(const CRoof& roof, const CRoofEdge& edge)
{
    return roof.GetThickness() > kEps && std::fabs(edge.slope - 90.0) > kVerticalSlopeTolerance;
}

POINT2D Plan(const POINT3D& p)
{
    return {p.x, p.y};
}

// The eave lines with their ends swapped, moved to the left of that direction (outwards for
// a counter-clockwise outline) and rejoined at the corners.
std::vector<SEGMENT2D> GutterRing(const CRoof& roof, double distance)
{
    // Edge k stays at index k, so rings made with different distances can be paired entry by
    // entry. On a counter-clockwise outline an eave from (0, 0) to (10, 0) has the roof above it;
    // swapped it runs towards -x, whose left is -y, and a distance of 0.01 puts it at y = -0.01.
    const int n = roof.GetEdgeCount();
    std::vector<SEGMENT2D> ring(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const ROOF_FACE_LINE& w = roof.GetEdge(k).workingLine;
        ring[size_t(k)].Set(w.end.x, w.end.y, w.start.x, w.start.y);
    }
    OffsetEdges(ring.data(), n, distance);
    return ring;
}

}  // namespace

// Face heights count from the eave at z = 0; the elevation comes in only through the lift, which
// therefore has to be raised before anything is added. The group is begun first too, because the
// closed flag at the end is set on the scene's current group.
void CRoof::AddRenderMesh(CRenderer* scene)
{
    if (!scene || (scene->IsSelectedOnly() && !IsSelected()))
        return;
    scene->RaiseLift(m_elevation);
    scene->BeginGroup();
    AddGutterMesh(scene);
    for (const auto& edge : m_edges) {
        const ROOF_FACE_LINE& w = edge->workingLine;
        // The fascia stands on the eave from 0 to the thickness and so fills the gap between the
        // lower face's eave and that of its raised copy.
        scene->AddVerticalQuad(m_roofTexture, Plan(w.start), Plan(w.end), 0.0, m_thickness, m_colour);
        edge->AddRenderFace(scene);
    }
    AddStepMesh(scene);
    // A roof is an open surface: the ray tracer keeps every polygon.
    if (RENDER_GROUP* group = scene->GetCurrentGroup())
        group->closed = 0;
}

void CRoof::AddGutterMesh(CRenderer* scene)
{
    if (!m_gutterFlag || !scene)
        return;
    const std::vector<SEGMENT2D> inner = GutterRing(*this, kGutterGap);
    const std::vector<SEGMENT2D> outer = GutterRing(*this, m_gutterWidth + kGutterGap);
    // With a thickness of 0.2, a gutter height of 0.12 and a width of 0.15, the walls stand 0.01
    // and 0.16 outside the eaves and reach from 0.07 up to 0.19.
    const double bottom = m_thickness - m_gutterHeight - kGutterGap;
    const double top = m_thickness - kGutterGap;
    for (size_t k = 0; k < inner.size(); ++k) {
        const SEGMENT2D& in = inner[k];
        const SEGMENT2D& out = outer[k];
        scene->AddVerticalQuad(m_gutterTexture, in.start, in.end, bottom, top, m_gutterColour);
        scene->AddVerticalQuad(m_gutterTexture, out.start, out.end, bottom, top, m_gutterColour);
        auto floor = NewRenderPolygon(0);
        // Out along the inner wall and back along the outer one: taking the outer ends in the
        // other order would make the quad cross itself.
        floor->vertices = {{in.start.x, in.start.y, bottom}, {in.end.x, in.end.y, bottom},
                           {out.end.x, out.end.y, bottom}, {out.start.x, out.start.y, bottom}};
        ColorIndexToRGB(m_gutterColour, floor->red, floor->green, floor->blue);
        scene->AddPolygon(std::move(floor), m_gutterTexture, true);
    }
}

void CRoof::AddStepMesh(CRenderer* scene)
{
    if (!scene)
        return;
    // Copy 0 is the step as generated, copy 1 the same step higher by the thickness. A roof
    // without thickness gets one copy, as the second would lie on the first.
    const bool raised = m_thickness > kEps;
    for (const std::vector<POINT3D>& step : m_stepFaces)
        for (int copy = 0; copy < (raised ? 2 : 1); ++copy) {
            auto face = NewRenderPolygon(0);
            face->vertices.assign(step.begin(), step.end());
            for (POINT3D& p : face->vertices)
                p.z += copy * m_thickness;
            ColorIndexToRGB(m_colour, face->red, face->green, face->blue);
            scene->AddPolygon(std::move(face), m_roofTexture, true);
        }
}

void CRoof::AddStepSectionFaces(CFaceModel* model)
{
    const bool raised = m_thickness > kEps;
    for (const std::vector<POINT3D>& step : m_stepFaces)
        for (int copy = 0; copy < (raised ? 2 : 1); ++copy) {
            auto face = NewFacePolygon(0);
            for (const POINT3D& p : step)
                face->AppendVertex({p.x, p.y, p.z + copy * m_thickness});
            model->AddFace(std::move(face), true);
        }
}

// Works from the face lines left by the last generation. A face whose lines don't close is left
// out without a message, while its fascia is still drawn by the caller.
void CRoofEdge::AddRenderFace(CRenderer* scene)
{
    if (!scene || !roof || faceLines.size() < 3)
        return;
    std::vector<POINT3D> outline;
    if (!WalkOutline(outline))
        return;
    auto face = NewRenderPolygon(0);
    face->vertices.assign(outline.begin(), outline.end());
    ColorIndexToRGB(roof->GetColour(), face->red, face->green, face->blue);
    // The texture runs along the eave.
    const POINT3D& s = faceLines[0].start;
    const POINT3D& e = faceLines[0].end;
    face->textureAxesGiven = 1;
    RENDER_TEXTURE_AXES& axes = face->EditTextureAxes();
    // The origin takes the scene's lift explicitly because the eave point is measured from the
    // roof's own zero level. u is the eave's direction in plan, at its full length and not as a
    // unit vector.
    axes.origin = {s.x, s.y, s.z + scene->GetLift()};
    axes.u = {e.x - s.x, e.y - s.y, 0.0};
    const RENDER_POLYGON* added = scene->AddPolygon(std::move(face), roof->GetRoofTexture(), true);
    // The outline has been moved into the scene by now, so the copy can only be made from the
    // returned polygon; when none is returned there is no copy either.
    if (!added || !HasRaisedCopy(*roof, *this))
        return;
    auto raised = NewRenderPolygon(0);
    // These are the vertices as the scene holds them, not the walked outline, and the copy is
    // added with false where the first face had true. The two belong together: change one and the
    // other must follow.
    raised->vertices = added->vertices;
    for (POINT3D& p : raised->vertices)
        p.z += roof->GetThickness();
    raised->red = added->red;
    raised->green = added->green;
    raised->blue = added->blue;
    raised->textureAxesGiven = added->textureAxesGiven;
    RENDER_TEXTURE_AXES& raisedAxes = raised->EditTextureAxes();
    // Origin and direction are carried over as they are; only the vertices rise by the thickness.
    raisedAxes.origin = added->TextureAxes().origin;
    raisedAxes.u = added->TextureAxes().u;
    scene->AddPolygon(std::move(raised), roof->GetRoofTexture(), false);
}

// The section counterpart of AddRenderMesh, with the same faces, fascia and steps but no gutter.
// It depends on the roofs switch of the model and not on the selection.
void CRoof::AddSectionFaces(CFaceModel* model)
{
    if (!model || !model->IsSwitchOn(SectionSwitch::Roofs))
        return;
    model->RaiseLift(m_elevation);
    FACE_GROUP* group = model->BeginGroup();
    group->SetTexture(m_roofTexture);
    group->hatchKind = kSectionGroupKind;
    for (const auto& edge : m_edges) {
        edge->AddSectionFace(model);
        const ROOF_FACE_LINE& w = edge->workingLine;
        model->AddVerticalQuad(Plan(w.start), Plan(w.end), 0.0, m_thickness, 0);
    }
    AddStepSectionFaces(model);
}

void CRoofEdge::AddSectionFace(CFaceModel* model)
{
    if (!model || !roof || faceLines.size() < 3)
        return;
    std::vector<POINT3D> outline;
    // The same walk and the same test for a raised copy as in AddRenderFace, so renders and
    // sections agree on which faces exist. A change to one belongs in the other.
    if (!WalkOutline(outline))
        return;
    auto face = NewFacePolygon(0);
    for (const POINT3D& p : outline)
        face->AppendVertex(p);
    const FACE_POLYGON* added = model->AddFace(std::move(face), true);
    if (!added || !HasRaisedCopy(*roof, *this))
        return;
    auto raised = NewFacePolygon(0);
    for (const POINT3D& p : added->vertices)
        raised->AppendVertex({p.x, p.y, p.z + roof->GetThickness()});
    model->AddFace(std::move(raised), false);
}
