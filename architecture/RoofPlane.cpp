/*
 * Implements a sloped roof surface whose vertex list carries both the plan polygon and, as its
 * last two entries, the reference line. m_referenceLine is a copy of those two vertices and is
 * what the height calculation reads, so code that loads or moves vertices has to refresh it
 * afterwards. Heights are never stored: each 3D request derives them from the line and the slope,
 * builds a closed set of faces, and hands these to the renderer or the section model with the
 * elevation applied as a lift. Binary records, text blocks and the settings defaults each carry
 * the plane's own fields next to those of the base object.
 */
#include "architecture/RoofPlane.h"

#include "architecture/Roof.h"
#include "drafting/PrimitiveObjects.h"
#include "geometry/ColorPalette.h"
#include "geometry/Geometry3D.h"
#include "geometry/PlanRoutines.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/ZelFile.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"

#include <vector>

namespace {

// Runs during static initialisation. The && means the text block creator is registered only when
// the class registration returned true.
const bool registered = RegisterObjectClass({OBJ_ROOF_PLANE, "CRoofPlane", &CRoofPlane::ReadFromFile}) &&
                        RegisterGpdCreator("ROOFPLANE", &CRoofPlane::CreateFromGpd);

// The placeholder texture a new plane starts from before the defaults name one.
constexpr const char* kPlaceholderTexture = "cati1.bmp";

// The polygon and the reference line's two ends.
constexpr int kReferenceVertices = 2;

}  // namespace

CRoofPlane::CRoofPlane(CDrawWnd* window) : CDrawObject(window, 1)
{
    m_texture = kPlaceholderTexture;
    SetType(OBJ_ROOF_PLANE);
    // Called from a constructor, this runs CRoofPlane's own LoadDefaults, even for an object of a
    // derived class.
    LoadDefaults();
    m_excludedMode = 1;
}

CRoofPlane::CRoofPlane(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 2)
{
    SetType(OBJ_ROOF_PLANE);
    m_excludedMode = 1;
    if (!ReadBase(file))
        return;
    // The order and widths here must mirror Write: texture, reference flag, slope.
    file.ReadString(m_texture, kTextureField);
    file.ReadByte(m_showReference);
    file.ReadDouble(m_slope);
    // Every operation reads the reference line from the last two vertices.
    if (GetVertexCount() < kReferenceVertices)
        file.SetDamaged();
    // Does nothing when the record had fewer than two vertices, so a damaged record does not index
    // below zero.
    RefreshReferenceLine();
}

std::unique_ptr<CDrawObject> CRoofPlane::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                      int32_t /*typeCode*/)
{
    return ReadObjectRecord<CRoofPlane>(file, window);
}

// The window's object list takes over the plane through release(); on the early return the
// unique_ptr still owns it and destroys it.
CDrawObject* CRoofPlane::CreateFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    auto plane = std::make_unique<CRoofPlane>(window);
    plane->ReadKeywords(file);
    if (plane->GetVertexCount() < kReferenceVertices) {
        file.MarkDamaged();
        return nullptr;
    }
    CRoofPlane* result = plane.get();
    window->GetObjects().Add(plane.release());
    return result;
}

void CRoofPlane::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    // Zero values are not written, so a missing slope is a flat plane.
    file.GetDouble("SLOPE", m_slope, 0.0);
    if (GetVertexCount() < kReferenceVertices)
        return;
    // Joining has to wait until the base class has read the vertices, since the slots are matched
    // to the vertex count.
    Rejoin();
    RefreshReferenceLine();
}

void CRoofPlane::RefreshReferenceLine()
{
    const int n = GetVertexCount();
    if (n < kReferenceVertices)
        return;
    m_referenceLine.Set(X(n - 2), Y(n - 2), X(n - 1), Y(n - 1));
}

// Call this once, after SetReferenceLine and after the last polygon vertex: whatever stands in the
// last two places is taken as the reference line. A four-cornered plan ends up with 6 vertices,
// and GetPolygonCount gives 4.
void CRoofPlane::FinishVertices()
{
    AppendVertex(m_referenceLine.start.x, m_referenceLine.start.y, 0.0);
    AppendVertex(m_referenceLine.end.x, m_referenceLine.end.y, 0.0);
    Rejoin();
}

bool CRoofPlane::ComputeHeights(double* z) const
{
    const int m = GetPolygonCount();
    if (m <= 0)
        return false;
    const POINT2D& s = m_referenceLine.start;
    const POINT2D& e = m_referenceLine.end;
    int first = -1;
    for (int i = 0; i < m && first < 0; ++i)
        if (!ArePointsCollinear(s, e, {X(i), Y(i)}))
            first = i;
    if (first < 0)
        return false;
    SEGMENT3D line;
    line.Set(s.x, s.y, 0.0, e.x, e.y, 0.0);
    const double d = DistancePointLine3D(0, {X(first), Y(first), 0.0}, line, LINE3D{});
    const double h = d * m_slope * 0.01;
    PLANE3D plane;
    if (plane.FromPoints(line.start, line.end, {X(first), Y(first), h}) != 0 || plane.c == 0.0)
        return false;
    for (int j = 0; j < m; ++j)
        z[j] = (-plane.d - plane.a * X(j) - plane.b * Y(j)) / plane.c;
    return true;
}

// ---- operations ---------------------------------------------------------------------------

void CRoofPlane::Disconnect()
{
    DetachFromJoints(*this);
}

void CRoofPlane::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    device->SetPen(m_colour, 0, 1);
    DrawRubberBand();
}

void CRoofPlane::DrawRubberBand()
{
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const int m = GetPolygonCount();
    for (int i = 0; i < m; ++i) {
        // Wraps round to close the polygon: with 4 vertices, i = 3 joins back to 0. With no
        // polygon vertices the loop body, and so the modulo, is never reached.
        const int next = (i + 1) % m;
        device->DrawSolidLine(X(i), Y(i), X(next), Y(next));
    }
    if (m_showReference && GetVertexCount() >= kReferenceVertices) {
        const int n = GetVertexCount();
        device->DrawSolidLine(X(n - 1), Y(n - 1), X(n - 2), Y(n - 2));
    }
}

void CRoofPlane::DrawGrips()
{
    if (!m_window)
        return;
    m_window->DrawPointMarker(GetBox().xmin, GetBox().ymin);
    m_window->DrawPointMarker(GetBox().xmax, GetBox().ymin);
    m_window->DrawPointMarker(GetBox().xmax, GetBox().ymax);
    m_window->DrawPointMarker(GetBox().xmin, GetBox().ymax);
}

std::unique_ptr<CDrawObject> CRoofPlane::Clone() const
{
    auto copy = std::make_unique<CRoofPlane>(m_window);
    CopyBaseTo(*copy);
    copy->m_texture = m_texture;
    copy->m_showReference = m_showReference;
    copy->m_slope = m_slope;
    // The line is not copied but read again from the copy's own last two vertices, so CopyBaseTo
    // has to come first.
    copy->RefreshReferenceLine();
    return copy;
}

// A slot without a node leaves its vertex where it is. The refresh matters because ComputeHeights
// uses the stored line, which would otherwise stay at the old joint positions.
void CRoofPlane::FollowNodes()
{
    for (int i = 0; i < GetNodeCount() && i < GetVertexCount(); ++i)
        if (CNode* node = GetNode(i))
            SetVertexXY(i, node->GetX(), node->GetY());
    RefreshReferenceLine();
}

void CRoofPlane::ConnectRestored()
{
    Rejoin();
}

void CRoofPlane::ConnectToNodes()
{
    Rejoin();
}

void CRoofPlane::ConnectNew()
{
    // Works with the slots already present, whereas Rejoin goes by the vertex count.
    AttachAtVertices(*this, GetNodeCount());
}

void CRoofPlane::Reconnect()
{
    DetachFromJoints(*this);
    AttachAtVertices(*this, GetNodeCount());
}

void CRoofPlane::Rejoin()
{
    // One slot per vertex, whatever the record held.
    const int n = GetVertexCount();
    // Only surplus slots are cut, from the end: 7 slots for 6 vertices keep the first 6.
    if (GetNodeCount() > n)
        m_nodeIds.resize(size_t(n), 0);
    AttachAtVertices(*this, n);
}

void CRoofPlane::StoreDefaults()
{
    CRawRecord record = TheSettings().Record(ROOF_PLANE_DEFAULTS);
    record.SetDouble(RoofPlaneField::Elevation, m_elevation);
    // Metres in the object, centimetres in the record: 0.2 is stored as 20, and LoadDefaults
    // divides by 100 again.
    record.SetDouble(RoofPlaneField::Thickness, m_thickness * 100.0);
    record.SetInt(RoofPlaneField::Colour, m_colour);
    record.SetByte(RoofPlaneField::ShowReference, m_showReference);
    record.SetDouble(RoofPlaneField::Slope, m_slope);
    record.SetText(RoofPlaneField::Texture, RoofPlaneField::TextureSize, m_texture);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several roof planes.
const bool roofPlaneFieldsRegistered = [] {
    namespace F = RoofPlaneField;
    // Each pair is a field's offset and its size in bytes, which must agree with the type
    // StoreDefaults writes there: 8 for a double, 4 for the colour, 1 for the flag. A new default
    // field needs an entry here as well as in both methods.
    return RegisterSettingsFields(
        ROOF_PLANE_DEFAULTS, {{F::Elevation, 8}, {F::Thickness, 8}, {F::Colour, 4}, {F::ShowReference, 1},
                              {F::Slope, 8}, {F::Texture, F::TextureSize}});
}();

}  // namespace

void CRoofPlane::LoadDefaults()
{
    const CRawRecord record = TheSettings().Record(ROOF_PLANE_DEFAULTS);
    m_elevation = record.GetDouble(RoofPlaneField::Elevation);
    m_thickness = record.GetDouble(RoofPlaneField::Thickness) / 100.0;
    m_colour = record.GetInt(RoofPlaneField::Colour);
    m_showReference = record.GetByte(RoofPlaneField::ShowReference);
    m_slope = record.GetDouble(RoofPlaneField::Slope);
    m_texture = record.GetText(RoofPlaneField::Texture, RoofPlaneField::TextureSize);
}

// Either target may be null, and each is written independently of the other.
void CRoofPlane::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    if (file) {
        WriteBase(*file);
        file->WriteString(m_texture, kTextureField);
        file->WriteByte(m_showReference);
        file->WriteDouble(m_slope);
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteDouble("SLOPE", m_slope);
        text->EndObjectBlock(*this);
    }
}

// ---- 3D -----------------------------------------------------------------------------------

std::vector<std::vector<POINT3D>> CRoofPlane::SolidFaces() const
{
    const int m = GetPolygonCount();
    // With fewer than two vertices the count is negative, and casting it unclamped to size_t would
    // ask for an enormous array. ComputeHeights then rejects the empty polygon before touching z.
    std::vector<double> z(static_cast<size_t>(m > 0 ? m : 0));
    if (!ComputeHeights(z.data()))
        return {};
    std::vector<std::vector<POINT3D>> faces;
    faces.reserve(static_cast<size_t>(m) + 2);
    // k = 0 gives the underside and k = 1 the top. The thickness is added straight up, not at
    // right angles to the slope.
    for (int k = 0; k < 2; ++k) {
        std::vector<POINT3D> face;
        face.reserve(static_cast<size_t>(m));
        for (int j = 0; j < m; ++j)
            face.push_back({X(j), Y(j), z[size_t(j)] + k * m_thickness});
        faces.push_back(std::move(face));
    }
    // One upright quad per polygon edge, the last one wrapping to vertex 0; a four-cornered plan
    // gives 2 + 4 = 6 faces.
    for (int j = 0; j < m; ++j) {
        const int j1 = (j + 1) % m;
        faces.push_back({{X(j), Y(j), z[size_t(j)]},
                         {X(j), Y(j), z[size_t(j)] + m_thickness},
                         {X(j1), Y(j1), z[size_t(j1)] + m_thickness},
                         {X(j1), Y(j1), z[size_t(j1)]}});
    }
    return faces;
}

void CRoofPlane::AddRenderMesh(CRenderer* scene)
{
    if (!scene || (scene->IsSelectedOnly() && !IsSelected()))
        return;
    std::vector<std::vector<POINT3D>> faces = SolidFaces();
    if (faces.empty())
        return;
    // The face heights are relative to the reference line's level, so the elevation enters only
    // through this lift.
    scene->RaiseLift(m_elevation);
    scene->BeginGroup();
    for (std::vector<POINT3D>& vertices : faces) {
        auto polygon = NewRenderPolygon(0);
        polygon->vertices.assign(vertices.begin(), vertices.end());
        ColorIndexToRGB(m_colour, polygon->red, polygon->green, polygon->blue);
        scene->AddPolygon(std::move(polygon), m_texture, true);
    }
    // A roof plane is an open surface for the ray tracer, as a roof is.
    if (RENDER_GROUP* group = scene->GetCurrentGroup())
        group->closed = 0;
}

void CRoofPlane::AddSectionFaces(CFaceModel* model)
{
    if (!model || !model->IsSwitchOn(SectionSwitch::Roofs))
        return;
    const std::vector<std::vector<POINT3D>> faces = SolidFaces();
    if (faces.empty())
        return;
    // As in AddRenderMesh, the elevation is applied here and not in the vertices.
    model->RaiseLift(m_elevation);
    FACE_GROUP* group = model->BeginGroup();
    group->SetTexture(m_texture);
    group->hatchKind = CRoof::kSectionGroupKind;
    for (const std::vector<POINT3D>& vertices : faces) {
        auto face = NewFacePolygon(0);
        for (const POINT3D& p : vertices)
            face->AppendVertex(p);
        model->AddFace(std::move(face), true);
    }
}
