/*
 * Places a library item on the plan and draws, edits, renders, saves and reloads it. Mesh
 * coordinates are relative to the insertion point, so code that shows or measures the item adds
 * vertex 0 to x and y, while the elevation is kept apart. BuildFrom makes the mesh from a library
 * file for a new object and for LoadDefaults; Clone, MirrorMeshFrom and ScaleMeshFrom start from
 * another object's mesh, and ReadRecord takes it from the project. The mesh can be null, so
 * methods test it before use. ReadRecord and Write must keep the same field order.
 */
#include "architecture/LibraryObject.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/ColorPalette.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFields.h"
#include "model/OutputDevice.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"

#include <cmath>

namespace {

// The item's plan outline at the insertion point (hatches of a slab leave it out).
bool PlanOutline(const CDrawObject& object, std::vector<POINT2D>* outline)
{
    // The cast holds because this function is registered below for the type code of CLibraryObject
    // alone.
    const auto& library = static_cast<const CLibraryObject&>(object);
    const LIBRARY_FILE* mesh = library.GetMesh();
    // On false the caller's vector is left as it was, so its contents count only after a true
    // result.
    if (!mesh || mesh->noOutline || mesh->outline.empty() || library.GetVertexCount() < 1)
        return false;
    outline->clear();
    outline->reserve(mesh->outline.size());
    for (const POINT2D& p : mesh->outline)
        outline->push_back({p.x + library.X(0), p.y + library.Y(0)});
    return true;
}

// Must stay above the registration: objects of one source file are initialised in order of
// definition, and the registration passes on the address of this table.
const OBJECT_FIELDS kFields = [] {
    OBJECT_FIELDS fields;
    fields.planOutline = &PlanOutline;
    return fields;
}();

// The variable exists for its initialiser, which runs at program start and tells the object
// factory how to read this type.
const bool registered = [] {
    OBJECT_CLASS_REGISTRATION registration;
    registration.typeCode = OBJ_LIBRARY_OBJECT;
    registration.className = "CLibraryObject";
    registration.readFromFile = &CLibraryObject::ReadFromFile;
    registration.fields = &kFields;
    return RegisterObjectClass(registration);
}();

// The texture a new object carries before the defaults name one.
constexpr const char* kPlaceholderTexture = "zz.bmp";
// Meshes not taller than this are flat symbols: plan only.
constexpr double kFlatHeight = 1e-7;

// One flag for the whole program, not one per window; AddRenderMesh reads it at each call.
bool quick3DRedraw = false;

// Bytes of one face, line, circle, arc and outline point in the project record.
constexpr size_t kFaceBytes = 4 * (3 * 8 + 4);
// Two points of three doubles, 48 bytes; an arc takes the same, with a centre, a radius and two
// angles.
constexpr size_t kLineBytes = 6 * 8;
constexpr size_t kCircleBytes = 4 * 8;
constexpr size_t kArcBytes = 6 * 8;
constexpr size_t kPointBytes = 2 * 8;

// A count read from the record that the bytes left can hold; else the stream is damaged.
bool ReadCount(ZEL_FILE& file, size_t recordBytes, int32_t& count)
{
    // The count is checked before the caller resizes a vector with it, so a damaged number can't
    // ask for a huge allocation. Dividing the bytes left avoids the overflow that multiplying the
    // count could bring: with 1000 bytes left and 48 per line, 20 lines pass and 21 damage the
    // stream.
    if (!file.ReadInt(count))
        return false;
    if (count < 0 || size_t(count) > file.BytesLeft() / recordBytes) {
        file.SetDamaged();
        return false;
    }
    return true;
}

} // namespace

void SetQuick3DRedraw(bool on)
{
    quick3DRedraw = on;
}

bool IsQuick3DRedraw()
{
    return quick3DRedraw;
}

// The other constructors and Clone all start here. It reads no settings and makes no mesh, so
// whoever calls it has to supply one.
CLibraryObject::CLibraryObject(CDrawWnd* window, int vertices, bool) : CDrawObject(window, vertices)
{
    SetType(OBJ_LIBRARY_OBJECT);
    m_drawPriority = 2;
    m_texture = kPlaceholderTexture;
}

// When the library can't be found, the object keeps the member defaults: scales of 1, angle 0, the
// placeholder texture and no mesh.
CLibraryObject::CLibraryObject(CDrawWnd* window) : CLibraryObject(window, 1, true)
{
    const CProject* project = CurrentProject();
    m_excludedMode = project && project->GetWorkingMode() == 1 ? 0 : 1;
    // Comes after the working mode test on purpose: in a plain 2D window the value 2 replaces
    // whichever of 0 and 1 was chosen.
    if (window && window->GetWindowKind() == CDrawWnd::KIND_PLAIN_2D)
        m_excludedMode = 2;
    const CRawRecord record = TheSettings().Record(LIBRARY_DEFAULTS);
    const LIBRARY_FILE* source =
        GetLibraryFile(record.GetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize),
                       record.GetText(LibraryField::Catalogue, LibraryField::CatalogueSize));
    if (!source) {
        m_libraryMissing = 1;
        return;
    }
    // The mode, scales and angle have to be set before BuildFrom, which reads them from the
    // members. Colour, elevation and texture play no part in the mesh and can follow it.
    m_closedObject = record.GetByte(LibraryField::ClosedObject);
    m_insertionMode = record.GetInt(LibraryField::InsertionMode);
    m_scaleX = record.GetDouble(LibraryField::ScaleX);
    m_scaleY = record.GetDouble(LibraryField::ScaleY);
    m_scaleZ = record.GetDouble(LibraryField::ScaleZ);
    m_angle = record.GetDouble(LibraryField::Angle);
    BuildFrom(*source);
    m_colour = record.GetInt(LibraryField::Colour);
    m_elevation = record.GetDouble(LibraryField::Elevation);
    m_texture = record.GetText(LibraryField::Texture, LibraryField::TextureSize);
}

CLibraryObject::CLibraryObject(ZEL_FILE& file, CDrawWnd* window) : CLibraryObject(window, 1, true)
{
    // If the base part fails, the record after it isn't read and the object stays without a mesh.
    if (!ReadBase(file))
        return;
    ReadRecord(file);
}

CLibraryObject::~CLibraryObject() = default;

std::unique_ptr<CDrawObject> CLibraryObject::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                          int32_t /*typeCode*/)
{
    return ReadObjectRecord<CLibraryObject>(file, window);
}

void CLibraryObject::SetScales(double sx, double sy, double sz)
{
    m_scaleX = sx;
    m_scaleY = sy;
    m_scaleZ = sz;
}

// Tests each point where it will lie on the plan, that is with the insertion point and elevation
// added. An object without a mesh or vertex has nothing to exceed the limit and passes.
bool CLibraryObject::FitsModelLimit() const
{
    if (!m_mesh || GetVertexCount() < 1)
        return true;
    // !(v <= limit) also refuses NaN.
    const auto fits = [](double offset, double value, double radius = 0.0) {
        return std::fabs(offset + value) + std::fabs(radius) <= kModelCoordinateLimit;
    };
    // The radius widens x and y but not z, because circles and arcs lie flat in the plan. A circle
    // centred at 5 with radius 10, on an item inserted at x = 100, is tested as 105 + 10 = 115.
    const double x0 = X(0), y0 = Y(0), z0 = m_elevation;
    const auto pointFits = [&](const POINT3D& p, double radius = 0.0) {
        return fits(x0, p.x, radius) && fits(y0, p.y, radius) && fits(z0, p.z);
    };
    const LIBRARY_FILE& mesh = *m_mesh;
    for (const FACE3D& f : mesh.faces)
        for (const POINT3D& c : f.corners)
            if (!pointFits(c))
                return false;
    for (const SEGMENT3D& l : mesh.lines)
        if (!pointFits(l.start) || !pointFits(l.end))
            return false;
    for (const LIBRARY_CIRCLE& c : mesh.circles)
        if (!pointFits(c.centre, c.radius))
            return false;
    for (const LIBRARY_ARC& a : mesh.arcs)
        if (!pointFits(a.centre, a.radius))
            return false;
    for (const POINT2D& p : mesh.outline)
        if (!fits(x0, p.x) || !fits(y0, p.y))
            return false;
    // The sizes are tested only for being finite; the model limit is applied to the points above.
    for (double size : {mesh.width, mesh.depth, mesh.height, mesh.base})
        if (!std::isfinite(size))
            return false;
    return true;
}

// The order matters. Moving the reference point to the origin first makes scaling and rotating
// leave it in place; scaling before rotating applies the three factors along the item's own axes,
// not the plan's. The work is done on a fresh copy, so the source stays unscaled for the next
// object that uses it.
void CLibraryObject::BuildFrom(const LIBRARY_FILE& source)
{
    m_mesh = std::make_unique<LIBRARY_FILE>();
    source.CopyTo(*m_mesh);
    m_mesh->MoveReferenceToOrigin(m_insertionMode, 0.0);
    m_mesh->Scale(m_scaleX, m_scaleY, m_scaleZ);
    m_mesh->Rotate(m_angle);
    m_libraryMissing = 0;
}

// ---- drawing ------------------------------------------------------------------------------

void CLibraryObject::DrawMesh(COutputDevice& device, bool facesFirst) const
{
    // Callers have already made sure that the mesh and vertex 0 exist; nothing is tested here.
    // What is drawn later lies on top, so facesFirst decides whether the lines or the faces end up
    // above.
    const double x0 = X(0), y0 = Y(0);
    if (facesFirst)
        for (const FACE3D& f : m_mesh->faces)
            device.DrawFace(&f, x0, y0);
    for (const LIBRARY_ARC& a : m_mesh->arcs)
        device.DrawSolidArc(a.centre.x + x0, a.centre.y + y0, a.radius, a.startAngle, a.endAngle);
    for (const LIBRARY_CIRCLE& c : m_mesh->circles)
        device.DrawSolidCircle(c.centre.x + x0, c.centre.y + y0, c.radius);
    for (const SEGMENT3D& l : m_mesh->lines)
        device.DrawSolidLine(l.start.x + x0, l.start.y + y0, l.end.x + x0, l.end.y + y0);
    if (!facesFirst)
        for (const FACE3D& f : m_mesh->faces)
            device.DrawFace(&f, x0, y0);
}

void CLibraryObject::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !m_mesh || GetVertexCount() < 1)
        return;
    // The pen is set here and not in DrawMesh, because DrawRubberBand shares DrawMesh and has to
    // keep the pen its caller chose.
    device->SetPen(m_colour, 0, 1);
    DrawMesh(*device, false);
}

void CLibraryObject::Rotate(double angle, const POINT2D* centre)
{
    // The insertion point turns about the centre, and the item turns with it.
    CDrawObject::Rotate(angle, centre);
    // The mesh turns in its own coordinates, whose origin is the insertion point, so the centre
    // isn't needed again. The angle is added without wrapping: 350 and then 20 gives 370. Without
    // a mesh the angle stays unchanged.
    if (m_mesh) {
        m_mesh->Rotate(angle);
        m_angle += angle;
    }
}

// Appends the base numbers, the angle and then the mesh plan. RestorePlace takes them back in
// exactly this order, so a value added here must be added there at the same position.
void CLibraryObject::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    numbers.push_back(m_angle);
    if (m_mesh)
        m_mesh->SavePlan(numbers);
}

void CLibraryObject::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    // The base call moves the index past its own numbers, and each later step goes on from there.
    // The mesh must be present or absent just as it was when the numbers were saved, or the index
    // no longer fits what follows.
    CDrawObject::RestorePlace(numbers, at);
    if (at >= numbers.size())
        return;
    m_angle = numbers[at++];
    if (m_mesh)
        m_mesh->RestorePlan(numbers, at);
}

void CLibraryObject::DrawRubberBand()
{
    // With the flag set the band already counts as drawn, and the call does nothing.
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || !m_mesh || GetVertexCount() < 1)
        return;
    const std::vector<POINT2D>& outline = m_mesh->outline;
    if (!m_mesh->noOutline && !outline.empty()) {
        const double x0 = X(0), y0 = Y(0);
        // The modulo closes the outline: with four points, the last pass joins point 3 to point 0.
        // The outline stands in for the whole mesh, which is drawn only when there is no outline
        // to use.
        for (size_t i = 0; i < outline.size(); ++i) {
            const POINT2D& a = outline[i];
            const POINT2D& b = outline[(i + 1) % outline.size()];
            device->DrawSolidLine(a.x + x0, a.y + y0, b.x + x0, b.y + y0);
        }
        return;
    }
    DrawMesh(*device, true);
}

void CLibraryObject::DrawGrips()
{
    if (!m_window)
        return;
    // The markers go round the corners of the bounding box, so for a rotated item they need not
    // touch the item itself.
    m_window->DrawPointMarker(GetBox().xmin, GetBox().ymin);
    m_window->DrawPointMarker(GetBox().xmax, GetBox().ymin);
    m_window->DrawPointMarker(GetBox().xmax, GetBox().ymax);
    m_window->DrawPointMarker(GetBox().xmin, GetBox().ymax);
}

// ---- copies, links, defaults --------------------------------------------------------------

std::unique_ptr<CDrawObject> CLibraryObject::Clone() const
{
    // Uses the private constructor, which std::make_unique can't reach. It also avoids reading the
    // settings and loading the default library file only to replace the result.
    auto copy = std::unique_ptr<CLibraryObject>(new CLibraryObject(m_window, 1, true));
    CopyBaseTo(*copy);
    copy->m_texture = m_texture;
    // The source's own mesh, not one rebuilt from the library file: a rebuild would lose
    // mirroring and scaling done after placement, and undo copies must be exact.
    if (m_mesh) {
        copy->m_mesh = std::make_unique<LIBRARY_FILE>();
        m_mesh->CopyTo(*copy->m_mesh);
    }
    // These values only describe the copied mesh and aren't applied to it again; calling BuildFrom
    // here would start over from a library file.
    copy->SetScales(m_scaleX, m_scaleY, m_scaleZ);
    copy->m_angle = m_angle;
    copy->m_insertionMode = m_insertionMode;
    copy->m_closedObject = m_closedObject;
    copy->m_libraryMissing = m_libraryMissing;
    return copy;
}

// Changes the mesh alone: the angle and scales keep their values, so they don't record the
// mirroring, and a later BuildFrom would drop it.
void CLibraryObject::MirrorMeshFrom(const CLibraryObject& source, double axisAngle)
{
    if (!source.m_mesh)
        return;
    if (!m_mesh)
        m_mesh = std::make_unique<LIBRARY_FILE>();
    // Always from the source, so a mirror line that follows the pointer adds up nothing.
    source.m_mesh->Mirror(*m_mesh, axisAngle);
}

void CLibraryObject::ScaleMeshFrom(const CLibraryObject& source, double factor)
{
    if (!source.m_mesh)
        return;
    if (!m_mesh)
        m_mesh = std::make_unique<LIBRARY_FILE>();
    // Copying afresh before each scaling keeps the factor relative to the source: a call with 2
    // followed by one with 3 gives three times the source size, not six.
    source.m_mesh->CopyTo(*m_mesh);
    m_mesh->Scale(factor, factor, factor);
}

// Takes this object out of the child list of each parent it has; empty parent entries are skipped.
void CLibraryObject::Disconnect()
{
    for (int i = 0; i < GetParentCount(); ++i)
        if (CDrawObject* parent = GetParent(i))
            parent->RemoveChild(*this);
}

void CLibraryObject::ConnectRestored()
{
    // Only the first parent gets the object back as a child; with no parent, or an empty first
    // entry, nothing happens.
    if (CDrawObject* parent = GetParentCount() > 0 ? GetParent(0) : nullptr)
        parent->AddChild(*this);
}

void CLibraryObject::StoreDefaults()
{
    CRawRecord record = TheSettings().Record(LIBRARY_DEFAULTS);
    record.SetDouble(LibraryField::ScaleX, m_scaleX);
    record.SetDouble(LibraryField::ScaleY, m_scaleY);
    record.SetDouble(LibraryField::ScaleZ, m_scaleZ);
    record.SetDouble(LibraryField::Angle, m_angle);
    record.SetDouble(LibraryField::Elevation, m_elevation);
    record.SetInt(LibraryField::InsertionMode, m_insertionMode);
    record.SetInt(LibraryField::Colour, m_colour);
    record.SetByte(LibraryField::ClosedObject, m_closedObject);
    // Without a mesh there are no names to store, so the library and catalogue already in the
    // defaults remain while the other fields are replaced.
    if (m_mesh) {
        record.SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, m_mesh->fileName);
        record.SetText(LibraryField::Catalogue, LibraryField::CatalogueSize, m_mesh->catalogueName);
    }
    record.SetText(LibraryField::Texture, LibraryField::TextureSize, m_texture);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several library objects.
const bool libraryFieldsRegistered = [] {
    namespace F = LibraryField;
    // Each pair is an offset in the record and a size in bytes: 8 for a double, 4 for an int32, 1
    // for a byte and the full field for a text. A field added to StoreDefaults and LoadDefaults
    // needs an entry here too.
    return RegisterSettingsFields(
        LIBRARY_DEFAULTS,
        {{F::ScaleX, 8}, {F::ScaleY, 8}, {F::ScaleZ, 8}, {F::Angle, 8}, {F::Elevation, 8},
         {F::InsertionMode, 4}, {F::Colour, 4}, {F::ClosedObject, 1},
         {F::LibraryFile, F::LibraryFileSize}, {F::Catalogue, F::CatalogueSize},
         {F::Texture, F::TextureSize}});
}();

}  // namespace

// Replaces the whole item except its place on the plan. The mesh is rebuilt from the library file,
// so mirroring or scaling done after placement is lost.
void CLibraryObject::LoadDefaults()
{
    const CRawRecord record = TheSettings().Record(LIBRARY_DEFAULTS);
    const LIBRARY_FILE* source =
        GetLibraryFile(record.GetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize),
                       record.GetText(LibraryField::Catalogue, LibraryField::CatalogueSize));
    // Leaves before the first member is touched, so an item whose default library can't be found
    // stays exactly as it was.
    if (!source)
        return;
    m_insertionMode = record.GetInt(LibraryField::InsertionMode);
    m_scaleX = record.GetDouble(LibraryField::ScaleX);
    m_scaleY = record.GetDouble(LibraryField::ScaleY);
    m_scaleZ = record.GetDouble(LibraryField::ScaleZ);
    m_closedObject = record.GetByte(LibraryField::ClosedObject);
    m_angle = record.GetDouble(LibraryField::Angle);
    BuildFrom(*source);
    m_colour = record.GetInt(LibraryField::Colour);
    m_elevation = record.GetDouble(LibraryField::Elevation);
    m_texture = record.GetText(LibraryField::Texture, LibraryField::TextureSize);
}

// ---- 3D -----------------------------------------------------------------------------------

void CLibraryObject::AddRenderMesh(CRenderer* scene)
{
    if (!scene || !m_mesh || GetVertexCount() < 1 || (scene->IsSelectedOnly() && !IsSelected()))
        return;
    // Tested before BeginGroup, so a flat symbol leaves no empty group in the scene. With base 0
    // and height 0 the difference is 0 and the item is skipped.
    if (m_mesh->height - m_mesh->base <= kFlatHeight)
        return;
    RENDER_GROUP* group = scene->BeginGroup();
    group->closed = m_closedObject;
    // The elevation reaches the scene only through this lift. Mesh heights are passed on without
    // it below; adding it there as well would raise the item twice.
    scene->RaiseLift(m_elevation);
    // The quick form has just the four sides of the bounding box, without top or bottom. For base
    // 0.5 and height 2, each side runs from 0.5 up to 2.
    if (quick3DRedraw) {
        const POINT2D corners[4] = {{GetBox().xmin, GetBox().ymin}, {GetBox().xmax, GetBox().ymin},
                                    {GetBox().xmax, GetBox().ymax}, {GetBox().xmin, GetBox().ymax}};
        for (int i = 0; i < 4; ++i)
            scene->AddVerticalQuad(m_texture, corners[i], corners[(i + 1) % 4], m_mesh->base,
                                   m_mesh->base + (m_mesh->height - m_mesh->base), m_colour);
        return;
    }
    // All faces of an item share one colour, so the index is converted once, ahead of the loop.
    uint8_t red = 0, green = 0, blue = 0;
    ColorIndexToRGB(m_colour, red, green, blue);
    const double x0 = X(0), y0 = Y(0);
    for (const FACE3D& f : m_mesh->faces) {
        auto polygon = NewRenderPolygon(4);
        for (size_t k = 0; k < 4; ++k)
            polygon->vertices[k] = {f.corners[k].x + x0, f.corners[k].y + y0, f.corners[k].z};
        polygon->red = red;
        polygon->green = green;
        polygon->blue = blue;
        // The polygon is handed over to the scene and must not be used after this call.
        scene->AddPolygon(std::move(polygon), m_texture, true);
    }
}

void CLibraryObject::AddSectionFaces(CFaceModel* model)
{
    if (!model || !m_mesh || GetVertexCount() < 1 || !model->IsSwitchOn(SectionSwitch::LibraryObjects))
        return;
    // The same flatness test as in AddRenderMesh, so a plan symbol is left out of both 3D models.
    if (m_mesh->height - m_mesh->base <= kFlatHeight)
        return;
    FACE_GROUP* group = model->BeginGroup();
    group->SetTexture(m_texture);
    model->RaiseLift(m_elevation);
    const double x0 = X(0), y0 = Y(0);
    for (const FACE3D& f : m_mesh->faces) {
        // Starts with no vertices, since the loop appends them; a starting count of 4 would put
        // the corners behind four unset ones. The edge flags are set afterwards, once the vertices
        // are there: a mask of 5 has bits 0 and 2 set and hides the edges 0-1 and 2-3.
        auto face = NewFacePolygon(0);
        for (const POINT3D& c : f.corners)
            face->AppendVertex({c.x + x0, c.y + y0, c.z});
        // Mask bit k hides the edge from corner k to the next, as in plan.
        for (size_t k = 0; k < 4; ++k)
            if (f.edgeMask & (1 << k))
                face->edgeVisible[k] = 0;
        model->AddFace(std::move(face), true);
    }
}

// ---- files --------------------------------------------------------------------------------

void CLibraryObject::ReadRecord(ZEL_FILE& file)
{
    // The mesh is filled in a local object and adopted only on the last lines. A read that fails
    // halfway leaves the object without a mesh instead of with a partial one, although members
    // such as colour and scales may already have been set.
    auto mesh = std::make_unique<LIBRARY_FILE>();
    int32_t count = 0;
    if (!file.ReadInt(mesh->recordCount) || !ReadCount(file, kFaceBytes, count))
        return;
    // The vector and the separate count are set together, here and for the lines, circles and arcs
    // below, so that they agree.
    mesh->faces.resize(size_t(count));
    mesh->faceCount = count;
    // The record repeats the edge mask after each of the four corners, and the last one read stays
    // in the face. That makes 4 * (24 + 4) = 112 bytes, the size ReadCount was given.
    for (FACE3D& f : mesh->faces)
        for (POINT3D& c : f.corners)
            if (!file.ReadPoint3D(c) || !file.ReadInt(f.edgeMask))
                return;
    if (!ReadCount(file, kLineBytes, count))
        return;
    mesh->lines.resize(size_t(count));
    mesh->lineCount = count;
    // Reads both end points as one block of 48 bytes, the same six doubles that Write puts out as
    // two points.
    for (SEGMENT3D& l : mesh->lines)
        if (!file.ReadRecord48(l))
            return;
    if (!ReadCount(file, kCircleBytes, count))
        return;
    mesh->circles.resize(size_t(count));
    mesh->circleCount = count;
    for (LIBRARY_CIRCLE& c : mesh->circles)
        if (!file.ReadPoint3D(c.centre) || !file.ReadDouble(c.radius))
            return;
    if (!ReadCount(file, kArcBytes, count))
        return;
    mesh->arcs.resize(size_t(count));
    mesh->arcCount = count;
    for (LIBRARY_ARC& a : mesh->arcs)
        if (!file.ReadPoint3D(a.centre) || !file.ReadDouble(a.radius) || !file.ReadDouble(a.startAngle) ||
            !file.ReadDouble(a.endAngle))
            return;
    for (double* v : {&mesh->width, &mesh->depth, &mesh->height, &mesh->extra1, &mesh->extra2, &mesh->base})
        if (!file.ReadDouble(*v))
            return;
    int32_t colour = 0;
    if (!file.ReadInt(colour))
        return;
    m_colour = colour;
    for (double* v : {&m_scaleX, &m_scaleY, &m_scaleZ, &m_angle})
        if (!file.ReadDouble(*v))
            return;
    if (!file.ReadInt(m_insertionMode) || !file.ReadString(mesh->fileName, LIBRARY_FILE::kNameField) ||
        !file.ReadString(mesh->catalogueName, LIBRARY_FILE::kNameField) || !file.ReadByte(m_closedObject) ||
        !file.ReadString(m_texture, kTextureField))
        return;
    // The count and the flag are present in either case, but points follow only when the flag is
    // 0. So the count is compared with the bytes left only then, while a negative one always
    // damages the stream.
    int32_t points = 0;
    if (!file.ReadInt(points) || !file.ReadByte(mesh->noOutline))
        return;
    if (points < 0) {
        file.SetDamaged();
        return;
    }
    if (mesh->noOutline == 0) {
        if (size_t(points) > file.BytesLeft() / kPointBytes) {
            file.SetDamaged();
            return;
        }
        mesh->outline.resize(size_t(points));
        for (POINT2D& p : mesh->outline)
            if (!file.ReadDouble(p.x) || !file.ReadDouble(p.y))
                return;
    }
    m_mesh = std::move(mesh);
    m_libraryMissing = 0;
}

void CLibraryObject::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Without a mesh nothing at all is written, not even the base part, since ReadRecord would
    // expect a full mesh behind it.
    if (!file || !m_mesh)
        return;
    WriteBase(*file);
    const LIBRARY_FILE& m = *m_mesh;
    file->WriteInt(m.recordCount);
    // Counts are taken from the vectors and not from the stored count members, so the number
    // written always matches the entries that follow.
    file->WriteInt(int32_t(m.faces.size()));
    for (const FACE3D& f : m.faces)
        for (const POINT3D& c : f.corners) {
            file->WritePoint3D(c);
            file->WriteInt(f.edgeMask);
        }
    file->WriteInt(int32_t(m.lines.size()));
    for (const SEGMENT3D& l : m.lines) {
        file->WritePoint3D(l.start);
        file->WritePoint3D(l.end);
    }
    file->WriteInt(int32_t(m.circles.size()));
    for (const LIBRARY_CIRCLE& c : m.circles) {
        file->WritePoint3D(c.centre);
        file->WriteDouble(c.radius);
    }
    file->WriteInt(int32_t(m.arcs.size()));
    for (const LIBRARY_ARC& a : m.arcs) {
        file->WritePoint3D(a.centre);
        file->WriteDouble(a.radius);
        file->WriteDouble(a.startAngle);
        file->WriteDouble(a.endAngle);
    }
    // The six sizes, and the scales and angle below, carry no labels in the record; their order is
    // all that ties them to the matching lists in ReadRecord.
    for (double v : {m.width, m.depth, m.height, m.extra1, m.extra2, m.base})
        file->WriteDouble(v);
    file->WriteInt(m_colour);
    for (double v : {m_scaleX, m_scaleY, m_scaleZ, m_angle})
        file->WriteDouble(v);
    file->WriteInt(m_insertionMode);
    file->WriteString(m.fileName, LIBRARY_FILE::kNameField);
    file->WriteString(m.catalogueName, LIBRARY_FILE::kNameField);
    file->WriteByte(m_closedObject);
    file->WriteString(m_texture, kTextureField);
    // The count is written even when the flag suppresses the points, because ReadRecord expects
    // both values before it decides whether points follow.
    file->WriteInt(int32_t(m.outline.size()));
    file->WriteByte(m.noOutline);
    if (m.noOutline == 0)
        for (const POINT2D& p : m.outline) {
            file->WriteDouble(p.x);
            file->WriteDouble(p.y);
        }
}
