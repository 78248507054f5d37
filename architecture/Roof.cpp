/*
 * Keeps a roof as a ring of edges, each with the line the user entered, a slope and a working
 * line, and generates the sloping faces from them. Recalculate is the centre: it moves the entered
 * lines out by the eave offset, copies the result into the object's vertices, has CRoofSkeleton
 * build a face for each edge and notes the input it used. Reading, cloning and the text import
 * only fill the edges and then run it, so faces are not stored. Regenerate compares the noted
 * input with the present one and skips the work when nothing changed.
 */
#include "architecture/Roof.h"

#include "geometry/PlaneGeometry.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/PlaceNumbers.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/ZelFile.h"

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<CDrawObject> ReadRoof(ZEL_FILE& file, CDrawWnd* window, int32_t typeCode)
{
    return CRoof::ReadFromFile(file, window, typeCode);
}

// Initialising this constant makes the class known to both readers: by type code for the binary
// file and by the word ROOF for the text file.
const bool registered = RegisterObjectClass({OBJ_ROOF, "CRoof", &ReadRoof}) &&
                        RegisterGpdCreator("ROOF", &CRoof::CreateFromGpd);

// The placeholder texture a new roof starts from before the defaults name one.
constexpr const char* kPlaceholderTexture = "zz.bmp";

// "EDGELINE" + index + point (1 start, 2 end) + axis.
std::string LineKey(const char* key, int index, int point, char axis)
{
    // For example key EDGELINE, index 12, point 1 and axis X give EDGELINE121X. The point must be
    // a single digit, as it is added to the character 0.
    return std::string(key) + std::to_string(index) + char('0' + point) + axis;
}

void WriteLineKeys(GPD_FILE& text, const char* key, int index, const SEGMENT2D& line)
{
    text.WriteDouble(LineKey(key, index, 1, 'X'), line.start.x);
    text.WriteDouble(LineKey(key, index, 1, 'Y'), line.start.y);
    text.WriteDouble(LineKey(key, index, 2, 'X'), line.end.x);
    text.WriteDouble(LineKey(key, index, 2, 'Y'), line.end.y);
}

SEGMENT2D ReadLineKeys(const GPD_FILE& text, const char* key, int index)
{
    SEGMENT2D line;
    text.GetCoordinate(LineKey(key, index, 1, 'X'), line.start.x);
    text.GetCoordinate(LineKey(key, index, 1, 'Y'), line.start.y);
    text.GetCoordinate(LineKey(key, index, 2, 'X'), line.end.x);
    text.GetCoordinate(LineKey(key, index, 2, 'Y'), line.end.y);
    return line;
}

SEGMENT2D PlanOf(const ROOF_FACE_LINE& line)
{
    SEGMENT2D s;
    s.Set(line.start.x, line.start.y, line.end.x, line.end.y);
    return s;
}

// Compared exactly, without a tolerance: the noted lines are plain copies, so untouched input
// matches and even the smallest edit counts as a change.
bool SameSegment(const SEGMENT2D& a, const SEGMENT2D& b)
{
    return a.start.x == b.start.x && a.start.y == b.start.y && a.end.x == b.end.x &&
           a.end.y == b.end.y;
}

}  // namespace

CRoof::CRoof(CDrawWnd* window) : CDrawObject(window, 1)
{
    m_roofTexture = kPlaceholderTexture;
    m_gutterTexture = kPlaceholderTexture;
    SetType(OBJ_ROOF);
    LoadDefaults();
    m_excludedMode = 1;
}

// Reads the fields in the order Write puts them. A constructor cannot return a failure, so it
// leaves early and ReadFromFile asks the file for its error.
CRoof::CRoof(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 2)
{
    SetType(OBJ_ROOF);
    m_excludedMode = 1;
    if (!ReadBase(file))
        return;
    file.ReadString(m_roofTexture, kTextureField);
    file.ReadString(m_gutterTexture, kTextureField);
    file.ReadCoordinate(m_eaveOffset);
    file.ReadByte(m_gutterFlag);
    file.ReadCoordinate(m_gutterHeight);
    file.ReadCoordinate(m_gutterWidth);
    file.ReadInt(m_gutterColour);
    int32_t count = 0;
    if (!file.ReadInt(count))
        return;
    // All or nothing: a count the stream cannot hold is a damaged file.
    if (count < 0 || size_t(count) > file.BytesLeft() / kEdgeRecordSize) {
        // The count is checked by dividing the bytes left, not by multiplying the count, which
        // could overflow; the reserve below is thus bounded by the size of the stream.
        file.SetDamaged();
        return;
    }
    m_edges.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        SEGMENT2D working;
        SEGMENT2D entered;
        double slope = 0.0;
        file.ReadSegment2D(working);
        file.ReadDouble(slope);
        // The entered line is the roof's outline; the working line is made again from it.
        file.ReadCoordinate(entered.start.x);
        file.ReadCoordinate(entered.start.y);
        file.ReadCoordinate(entered.end.x);
        file.ReadCoordinate(entered.end.y);
        // AddEdge first sets the entered line equal to the working one; the assignment then puts
        // the stored outline in its place.
        AddEdge(working.start.x, working.start.y, working.end.x, working.end.y, slope).enteredLine =
            entered;
    }
    // After a failed read the edges may hold partial values, so no faces are generated from them.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return;
    Recalculate();
}

CRoof::~CRoof() = default;

std::unique_ptr<CDrawObject> CRoof::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                 int32_t /*typeCode*/)
{
    auto roof = std::make_unique<CRoof>(file, window);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return roof;
}

CDrawObject* CRoof::CreateFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    auto roof = std::make_unique<CRoof>(window);
    roof->ReadKeywords(file);
    CRoof* result = roof.get();
    // The object list takes ownership here; the plain pointer was taken before the release so that
    // it can still be returned.
    window->GetObjects().Add(roof.release());
    return result;
}

void CRoof::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    file.GetCoordinate("OFFSET", m_eaveOffset);
    file.GetByte("GUTTER", m_gutterFlag, 0);
    file.GetCoordinate("GUTTERHEIGHT", m_gutterHeight);
    file.GetCoordinate("GUTTERTHICK", m_gutterWidth);
    file.GetInt("GUTTERCOLOR", m_gutterColour);
    int32_t count = 0;
    file.GetCount("EDGECOUNT", count);
    // The edges of the text replace those present instead of being added to them.
    m_edges.clear();
    m_edges.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const SEGMENT2D working = ReadLineKeys(file, "EDGELINE", i);
        double slope = 0.0;
        file.GetIndexedDouble("EDGEANGLE", i, slope);
        AddEdge(working.start.x, working.start.y, working.end.x, working.end.y, slope).enteredLine =
            ReadLineKeys(file, "EDGEORIGLINE", i);
    }
    Rejoin();
}

// Appends an edge tied to this roof. Edges are held by pointer, so the returned reference stays
// good while the list grows, until the edge itself is removed. The entered line starts as a copy
// of the working line; callers with a separate outline overwrite it.
CRoofEdge& CRoof::AddEdge(double x0, double y0, double x1, double y1, double slope)
{
    auto edge = std::make_unique<CRoofEdge>(this);
    edge->workingLine.start.Set(x0, y0, 0.0);
    edge->workingLine.end.Set(x1, y1, 0.0);
    edge->workingLine.visible = 1;
    edge->enteredLine.Set(x0, y0, x1, y1);
    edge->slope = slope;
    m_edges.push_back(std::move(edge));
    return *m_edges.back();
}

int CRoof::IndexOfEdge(const CRoofEdge& edge) const
{
    for (size_t i = 0; i < m_edges.size(); ++i)
        if (m_edges[i].get() == &edge)
            return static_cast<int>(i);
    return -1;
}

void CRoof::RemoveLastEdge()
{
    if (!m_edges.empty())
        m_edges.pop_back();
}

// Both the order and the ends must turn for the ring to stay connected: A-B, B-C, C-A becomes A-C,
// C-B, B-A. Each slope stays with its edge. The faces are not rebuilt here.
void CRoof::ReverseOutline()
{
    std::reverse(m_edges.begin(), m_edges.end());
    for (auto& edge : m_edges) {
        std::swap(edge->workingLine.start, edge->workingLine.end);
        std::swap(edge->enteredLine.start, edge->enteredLine.end);
    }
}

// Twice the signed area by the shoelace sum: positive for a counterclockwise outline, negative for
// a clockwise one, 0 without edges. The unit square walked counterclockwise gives 0 + 1 + 1 + 0 =
// 2.
double CRoof::OutlineDoubleArea() const
{
    double area = 0.0;
    for (const auto& edge : m_edges) {
        const POINT2D& a = edge->enteredLine.start;
        const POINT2D& b = edge->enteredLine.end;
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// ---- generation ---------------------------------------------------------------------------

void CRoof::PrepareEdges()
{
    const int n = GetEdgeCount();
    if (std::fabs(m_eaveOffset) <= kEps) {
        // Without an offset the eaves lie on the outline itself, so the entered lines are copied
        // over unchanged.
        for (auto& edge : m_edges) {
            edge->workingLine.start.Set(edge->enteredLine.start.x, edge->enteredLine.start.y, 0.0);
            edge->workingLine.end.Set(edge->enteredLine.end.x, edge->enteredLine.end.y, 0.0);
        }
        return;
    }
    // The outline walked backwards, so that the left of every segment is the outside.
    std::vector<SEGMENT2D> ring(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // With four edges, ring[0] is edge 3 with its ends swapped. A bottom edge from (0, 0) to
        // (10, 0) is walked from (10, 0) to (0, 0), which has the outside, below it, on its left.
        const SEGMENT2D& entered = m_edges[size_t(n - 1 - k)]->enteredLine;
        ring[size_t(k)].start = entered.end;
        ring[size_t(k)].end = entered.start;
    }
    OffsetEdges(ring.data(), n, m_eaveOffset);
    for (int i = 0; i < n; ++i) {
        // The same index rule leads back, edge 3 taking ring[0], and the ends are swapped again so
        // that the working line runs the way of the entered one.
        const SEGMENT2D& moved = ring[size_t(n - 1 - i)];
        m_edges[size_t(i)]->workingLine.start.Set(moved.end.x, moved.end.y, 0.0);
        m_edges[size_t(i)]->workingLine.end.Set(moved.start.x, moved.start.y, 0.0);
    }
}

// The object's vertices are the starts of the working lines, so this must follow PrepareEdges;
// otherwise they would show the eaves of the previous offset.
void CRoof::SyncVertices()
{
    RemoveVertices(GetVertexCount());
    for (const auto& edge : m_edges)
        AppendVertex(edge->workingLine.start.x, edge->workingLine.start.y, edge->workingLine.start.z);
}

void CRoof::Recalculate()
{
    // The working lines come first: the vertices, the edge planes and the skeleton's input are all
    // taken from them.
    PrepareEdges();
    SyncVertices();
    const int n = GetEdgeCount();
    std::vector<SEGMENT2D> eaves(static_cast<size_t>(n));
    std::vector<double> slopes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        CRoofEdge& edge = *m_edges[size_t(i)];
        edge.PreparePlane();
        eaves[size_t(i)] = PlanOf(edge.workingLine);
        slopes[size_t(i)] = edge.slope;
    }
    std::vector<CRoofSkeleton::FACE> steps;
    const std::vector<CRoofSkeleton::FACE> faces = CRoofSkeleton::Build(eaves, slopes, &steps);
    // Faces come back in the order of the eaves handed in, so face i belongs to edge i.
    for (int i = 0; i < n; ++i)
        m_edges[size_t(i)]->TakeFace(faces[size_t(i)], i);
    m_stepFaces.clear();
    for (CRoofSkeleton::FACE& step : steps)
        m_stepFaces.push_back(std::move(step.points));

    // Only true input is noted: entered lines, slopes and offset. The working lines follow from
    // these and need no comparison.
    m_generatedFrom.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_generatedFrom[size_t(i)] = {m_edges[size_t(i)]->enteredLine, m_edges[size_t(i)]->slope};
    m_generatedOffset = m_eaveOffset;
    m_generated = true;
}

bool CRoof::FacesAreCurrent() const
{
    // The sizes are compared first, so the loop below can index both lists with the same i.
    if (!m_generated || m_generatedFrom.size() != m_edges.size() ||
        m_generatedOffset != m_eaveOffset)
        return false;
    for (size_t i = 0; i < m_edges.size(); ++i) {
        if (!SameSegment(m_generatedFrom[i].entered, m_edges[i]->enteredLine) ||
            m_generatedFrom[i].slope != m_edges[i]->slope)
            return false;
    }
    return true;
}

// ---- operations ---------------------------------------------------------------------------

void CRoof::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    device->SetPen(m_colour, 0, 1);
    // The lines are drawn with whatever pen is set, so the pen has to be chosen before this call.
    DrawRubberBand();
}

void CRoof::DrawRubberBand()
{
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    // A hip shared by two faces is drawn by both.
    for (const auto& edge : m_edges)
        for (const ROOF_FACE_LINE& line : edge->faceLines)
            if (line.visible != 0)
                device->DrawSolidLine(line.start.x, line.start.y, line.end.x, line.end.y);
}

void CRoof::DrawGrips()
{
    if (!m_window)
        return;
    // In a closed ring each corner is the start of one edge, so the starts alone mark them all.
    // With an offset the markers stand on the moved eaves, not on the entered outline.
    for (const auto& edge : m_edges)
        m_window->DrawPointMarker(edge->workingLine.start.x, edge->workingLine.start.y);
}

// The new roof starts with the stored defaults, which are then overwritten field by field; a field
// added to the class must be copied here as well. Edges are made anew through AddEdge so that they
// belong to the copy, and Rejoin generates its faces.
std::unique_ptr<CDrawObject> CRoof::Clone() const
{
    auto copy = std::make_unique<CRoof>(m_window);
    CopyBaseTo(*copy);
    copy->m_roofTexture = m_roofTexture;
    copy->m_gutterTexture = m_gutterTexture;
    copy->m_eaveOffset = m_eaveOffset;
    copy->m_gutterFlag = m_gutterFlag;
    copy->m_gutterHeight = m_gutterHeight;
    copy->m_gutterWidth = m_gutterWidth;
    copy->m_gutterColour = m_gutterColour;
    for (const auto& edge : m_edges) {
        const ROOF_FACE_LINE& w = edge->workingLine;
        copy->AddEdge(w.start.x, w.start.y, w.end.x, w.end.y, edge->slope).enteredLine =
            edge->enteredLine;
    }
    copy->Rejoin();
    return copy;
}

void CRoof::Move(double dx, double dy, bool flag)
{
    CDrawObject::Move(dx, dy, flag);
    // The points come by reference, so the roof is changed in place.
    ForEachPlanPoint([dx, dy](double& x, double& y) {
        x += dx;
        y += dy;
    });
}

void CRoof::Rotate(double angle, const POINT2D* centre)
{
    CDrawObject::Rotate(angle, centre);
    ForEachPlanPoint([angle, centre](double& x, double& y) {
        // The result goes into a separate point because both old coordinates are needed for each
        // new one. The centre is dereferenced and must not be null.
        POINT2D turned;
        RotatePoint2D(*centre, {x, y}, angle, turned);
        x = turned.x;
        y = turned.y;
    });
}

void CRoof::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    // The cast is needed because ForEachPlanPoint is not const; the callback takes its coordinates
    // as const and only reads them.
    const_cast<CRoof*>(this)->ForEachPlanPoint(
        [&numbers](const double& x, const double& y) { PutPlacePoint(numbers, x, y); });
}

void CRoof::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    // Must walk in the same order as SavePlace, base first and then the plan points, because the
    // numbers carry no labels and only the running position tells them apart.
    CDrawObject::RestorePlace(numbers, at);
    ForEachPlanPoint([&numbers, &at](double& x, double& y) { TakePlacePoint(numbers, at, x, y); });
}

void CRoof::Regenerate()
{
    // The update runs Rejoin first: faces generated from the same input stay as they are.
    if (FacesAreCurrent())
        return;
    Rejoin();
}

// Generates without asking whether the faces are current; that check is made in Regenerate alone.
void CRoof::Rejoin()
{
    Recalculate();
}

void CRoof::StoreDefaults()
{
    CRawRecord record = TheSettings().Record(ROOF_DEFAULTS);
    record.SetDouble(RoofField::Elevation, m_elevation);
    // Thickness and the gutter sizes are kept in the record times 100, so 0.25 is stored as 25 and
    // LoadDefaults divides it back. Elevation and eave offset go in unscaled.
    record.SetDouble(RoofField::Thickness, m_thickness * 100.0);
    record.SetInt(RoofField::Colour, m_colour);
    record.SetDouble(RoofField::EaveOffset, m_eaveOffset);
    record.SetByte(RoofField::GutterFlag, m_gutterFlag);
    record.SetDouble(RoofField::GutterHeight, m_gutterHeight * 100.0);
    record.SetDouble(RoofField::GutterWidth, m_gutterWidth * 100.0);
    record.SetInt(RoofField::GutterColour, m_gutterColour);
    record.SetText(RoofField::RoofTexture, RoofField::TextureSize, m_roofTexture);
    record.SetText(RoofField::GutterTexture, RoofField::TextureSize, m_gutterTexture);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several roofs.
const bool roofFieldsRegistered = [] {
    namespace F = RoofField;
    // Each entry is a field's place and its size in bytes: 8 for a double, 4 for an int, 1 for a
    // byte. A field added to StoreDefaults and LoadDefaults belongs here too.
    return RegisterSettingsFields(
        ROOF_DEFAULTS,
        {{F::Elevation, 8}, {F::Thickness, 8}, {F::Colour, 4}, {F::EaveOffset, 8}, {F::GutterFlag, 1},
         {F::GutterHeight, 8}, {F::GutterWidth, 8}, {F::GutterColour, 4},
         {F::RoofTexture, F::TextureSize}, {F::GutterTexture, F::TextureSize}});
}();

}  // namespace

void CRoof::LoadDefaults()
{
    const CRawRecord record = TheSettings().Record(ROOF_DEFAULTS);
    m_elevation = record.GetDouble(RoofField::Elevation);
    m_thickness = record.GetDouble(RoofField::Thickness) / 100.0;
    m_colour = record.GetInt(RoofField::Colour);
    m_eaveOffset = record.GetDouble(RoofField::EaveOffset);
    m_gutterFlag = record.GetByte(RoofField::GutterFlag);
    m_gutterHeight = record.GetDouble(RoofField::GutterHeight) / 100.0;
    m_gutterWidth = record.GetDouble(RoofField::GutterWidth) / 100.0;
    m_gutterColour = record.GetInt(RoofField::GutterColour);
    m_roofTexture = record.GetText(RoofField::RoofTexture, RoofField::TextureSize);
    m_gutterTexture = record.GetText(RoofField::GutterTexture, RoofField::TextureSize);
}

// Writes to either target or to both; a null one is skipped.
void CRoof::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    if (file) {
        WriteBase(*file);
        file->WriteString(m_roofTexture, kTextureField);
        file->WriteString(m_gutterTexture, kTextureField);
        file->WriteDouble(m_eaveOffset);
        file->WriteByte(m_gutterFlag);
        file->WriteDouble(m_gutterHeight);
        file->WriteDouble(m_gutterWidth);
        file->WriteInt(m_gutterColour);
        file->WriteInt(GetEdgeCount());
        // The order within an edge is fixed by the reading constructor: working line, slope,
        // entered line. The working line is written although that constructor makes it again from
        // the entered one.
        for (const auto& edge : m_edges) {
            file->WriteSegment2D(PlanOf(edge->workingLine));
            file->WriteDouble(edge->slope);
            file->WriteSegment2D(edge->enteredLine);
        }
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteDouble("OFFSET", m_eaveOffset);
        text->WriteInt("GUTTER", m_gutterFlag);
        text->WriteDouble("GUTTERHEIGHT", m_gutterHeight);
        text->WriteDouble("GUTTERTHICK", m_gutterWidth);
        text->WriteInt("GUTTERCOLOR", m_gutterColour);
        // The count lets ReadKeywords know how many numbered keys to ask for, from 0 to count - 1.
        text->WriteInt("EDGECOUNT", GetEdgeCount());
        for (int i = 0; i < GetEdgeCount(); ++i) {
            const CRoofEdge& edge = *m_edges[size_t(i)];
            WriteLineKeys(*text, "EDGELINE", i, PlanOf(edge.workingLine));
            text->WriteIndexedDouble("EDGEANGLE", i, edge.slope);
            WriteLineKeys(*text, "EDGEORIGLINE", i, edge.enteredLine);
        }
        text->EndObjectBlock(*this);
    }
}
