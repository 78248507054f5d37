/*
 * Collects the faces and loose lines that a story's objects contribute to a section, and provides
 * the builders and the plane computation for them. CollectStory picks the objects and calls each
 * one's AddSectionFaces with this model. Faces go into the current group, which is opened on
 * demand, get a number and are raised by the current lift. Groups and faces are held through
 * unique_ptr, so the raw pointers handed out stay valid while the lists grow.
 */
#include "render/FaceModel.h"

#include "geometry/Geometry3D.h"

#include "geometry/ItemList.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/ObjectFields.h"
#include "model/Project.h"
#include "model/TypeCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Ribs beyond this many on one side can only come from values no slab has; the walk stops.
constexpr int kMaxRibsPerSide = 100000;

} // namespace

// Keeps vertices and edgeVisible equally long; entry i of the latter describes the edge leaving
// vertex i.
void FACE_POLYGON::AppendVertex(const POINT3D& point)
{
    vertices.push_back(point);
    edgeVisible.push_back(1);
}

void FACE_POLYGON::AddHole(std::unique_ptr<FACE_OUTLINE> outline, const CFaceModel* model)
{
    if (!outline)
        return;
    if (model)
        LiftPoints(outline->points, model->GetLift());
    // The hole points back to its face, so the face must keep its address while it has holes.
    outline->owner = this;
    holes.push_back(std::move(outline));
}

void FACE_GROUP::SetTexture(const std::string& name)
{
    texture = name.substr(0, kMaxTextureChars);
}

// The corners start at the origin and all edges visible, for the caller to fill in. A negative n
// counts as zero.
std::unique_ptr<FACE_POLYGON> NewFacePolygon(int n)
{
    auto face = std::make_unique<FACE_POLYGON>();
    const size_t count = size_t(std::max(n, 0));
    face->vertices.assign(count, POINT3D{0.0, 0.0, 0.0});
    face->edgeVisible.assign(count, 1);
    return face;
}

std::unique_ptr<FACE_OUTLINE> NewFaceOutline(int n)
{
    auto outline = std::make_unique<FACE_OUTLINE>();
    outline->points.assign(size_t(std::max(n, 0)), POINT3D{0.0, 0.0, 0.0});
    return outline;
}

// Only the pointer is kept, so the section line must outlive the model. Null is allowed and means
// a model without a line.
CFaceModel::CFaceModel(const SECTION_LINE* sectionLine) : m_sectionLine(sectionLine) {}

CFaceModel::~CFaceModel() = default;

bool CFaceModel::IsSwitchOn(size_t offset) const
{
    // A switch that was not stored counts as on, as does every switch when there is no section
    // line.
    if (!m_sectionLine || offset >= m_sectionLine->settings.size())
        return true;
    return m_sectionLine->settings[offset] != 0;
}

bool CFaceModel::GetSectionSegment(SEGMENT2D& segment) const
{
    if (!m_sectionLine || m_sectionLine->points.size() < 2)
        return false;
    // Only the first two points are used, even for a stepped line.
    segment = {m_sectionLine->points[0], m_sectionLine->points[1]};
    return true;
}

// Signed distance from the line through the first two points, positive to the left of its
// direction. For a line from (0, 0) to (10, 0) the point (3, 4) gives 4; for one from (0, 0) to
// (0, 10) it gives -3.
double CFaceModel::SectionDepth(const POINT2D& point) const
{
    SEGMENT2D line;
    if (!GetSectionSegment(line))
        return 0.0;
    const double a = std::atan2(line.end.y - line.start.y, line.end.x - line.start.x);
    const double dx = point.x - line.start.x, dy = point.y - line.start.y;
    return -std::sin(a) * dx + std::cos(a) * dy;
}

FACE_GROUP* CFaceModel::BeginGroup()
{
    m_groups.push_back(std::make_unique<FACE_GROUP>());
    m_currentGroup = m_groups.back().get();
    return m_currentGroup;
}

void CFaceModel::AssignId(FACE_POLYGON& face)
{
    // Only id 0 asks for a number; an id set by the caller, including -1, is left alone.
    if (face.id == 0)
        face.id = ++m_nextFaceId;
}

FACE_POLYGON* CFaceModel::AddFace(std::unique_ptr<FACE_POLYGON> face, bool lift)
{
    if (!face)
        return nullptr;
    if (!m_currentGroup)
        BeginGroup();
    AssignId(*face);
    if (lift)
        LiftPoints(face->vertices, m_lift);
    face->group = m_currentGroup;
    m_currentGroup->faces.push_back(std::move(face));
    return m_currentGroup->faces.back().get();
}

// Unlike AddFace, it applies no lift and leaves the current group as it is.
FACE_POLYGON* CFaceModel::AddFaceToGroup(std::unique_ptr<FACE_POLYGON> face, FACE_GROUP* group)
{
    if (!face || !group)
        return nullptr;
    AssignId(*face);
    face->group = group;
    group->faces.push_back(std::move(face));
    return group->faces.back().get();
}

FACE_POLYGON* CFaceModel::AddVerticalQuad(const POINT2D& a, const POINT2D& b, double zLow,
                                          double zHigh, int32_t id)
{
    return AddSlopedQuad(a, b, zLow, zHigh, zLow, zHigh, id);
}

// zA1 and zA2 are the heights at a, zB1 and zB2 those at b. The corners run along the first
// heights and back along the second, so the outline does not cross itself when both ends have them
// in the same order.
FACE_POLYGON* CFaceModel::AddSlopedQuad(const POINT2D& a, const POINT2D& b, double zA1,
                                        double zA2, double zB1, double zB2, int32_t id)
{
    auto face = NewFacePolygon(4);
    face->vertices[0] = {a.x, a.y, zA1};
    face->vertices[1] = {b.x, b.y, zB1};
    face->vertices[2] = {b.x, b.y, zB2};
    face->vertices[3] = {a.x, a.y, zA2};
    face->id = id;
    return AddFace(std::move(face), true);
}

void CFaceModel::AddBars(const std::vector<SEGMENT2D>& pieces, double width, double depth)
{
    // Each piece becomes a closed box of six faces from z = 0 down to -depth: four sides, a top
    // and a bottom.
    for (const SEGMENT2D& piece : pieces) {
        POINT2D corners[4];
        MakeStripCornerPoints(corners, piece.start.x, piece.start.y, piece.end.x, piece.end.y,
                              width, width / 2.0);
        for (int i = 0; i < 4; ++i)
            AddVerticalQuad(corners[i], corners[(i + 1) % 4], -depth, 0.0);
        for (double z : {0.0, -depth}) {
            auto face = NewFacePolygon(4);
            for (int i = 0; i < 4; ++i)
                face->vertices[size_t(i)] = {corners[i].x, corners[i].y, z};
            AddFace(std::move(face), true);
        }
    }
}

void CFaceModel::AddGridBars(const CDrawObject& object, int direction, double firstOffset,
                             double spacing, double width, double depth)
{
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    SEGMENT2D reference;
    if (!fields || !fields->ribReferenceLine ||
        !fields->ribReferenceLine(object, direction, &reference))
        return;
    LINE2D line;
    if (line.FromPoints(reference.start, reference.end) != 0 || line.Normalize() != 0)
        return;
    const std::vector<POINT2D> outline = object.GetVertexPoints();
    if (outline.size() < 3)
        return;
    // How far the outline reaches on either side of the reference line.
    double lowest = 1.7e200;
    double highest = -1.7e200;
    for (const POINT2D& p : outline) {
        lowest = std::min(lowest, line.Evaluate(p));
        highest = std::max(highest, line.Evaluate(p));
    }
    const double step = spacing + width;
    // Written as negated comparisons so that values that are not numbers are refused too.
    if (!(step > 1e-7) || !(width > 0.0))
        return;
    // Offsets are measured to a rib's centre line. With firstOffset 0.25, width 0.1 and spacing
    // 0.5 the centres lie at 0.3, 0.9, 1.5 and so on, and at the negative values on the other
    // side.
    const double first = firstOffset + width / 2.0;
    for (const double side : {1.0, -1.0}) {
        for (int k = 0; k < kMaxRibsPerSide; ++k) {
            const double offset = side * (first + k * step);
            if (offset > highest || offset < lowest)
                break;
            LINE2D moved = line;
            moved.c -= offset;   // points at signed distance offset from the reference line
            CItemList list;
            AddLinePiecesInPolygon(moved, outline.data(), int(outline.size()), &list);
            std::vector<SEGMENT2D> pieces;
            for (CItemList::Node* node = list.head; node; node = node->next) {
                // The segment is copied before its memory is freed, and clearing the pointer
                // leaves the list without a dangling one.
                pieces.push_back(*static_cast<SEGMENT2D*>(node->data));
                std::free(node->data);
                node->data = nullptr;
            }
            AddBars(pieces, width, depth);
        }
    }
}

void CFaceModel::AddLine3D(const SEGMENT3D& segment)
{
    SEGMENT3D lifted = segment;
    lifted.start.z += m_lift;
    lifted.end.z += m_lift;
    m_extraLines.push_back(lifted);
}

void CFaceModel::CollectStory(CDrawWnd* window)
{
    if (!window)
        return;
    if (!IsSwitchOn(SectionSwitch::AllStories) && m_sourceWindow && window != m_sourceWindow)
        return;
    window->Regenerate();
    // The line is tested first because IsSwitchOn returns true without one, which would leave only
    // selected objects.
    const bool onlySelected = m_sectionLine && IsSwitchOn(SectionSwitch::OnlySelected);
    for (CDrawObject* object : window->GetObjects()) {
        if (onlySelected && !object->IsSelected())
            continue;
        if (!object->IsLayerOn() || !IsObjectKindShown(window->GetKindFilter(), *object))
            continue;
        // An object may change the lift while adding its faces; restoring it keeps the change from
        // reaching the next object.
        const double lift = m_lift;
        object->AddSectionFaces(this);
        m_lift = lift;
    }
}

// Tries the triangles formed by the first edge and each later corner and keeps the one with the
// largest sum of squares, so corners in line with that edge do not decide the plane. The normal's
// direction follows the order of the vertices. With fewer than three corners the face is left
// untouched.
void ComputeFacePlane(FACE_POLYGON& face)
{
    const int n = face.VertexCount();
    if (n < 3)
        return;
    const POINT3D& p0 = face.vertices[0];
    const POINT3D& p1 = face.vertices[1];
    PLANE3D best{};
    double bestSum = -1.0;
    for (int k = 2; k < n; ++k) {
        const POINT3D& pk = face.vertices[size_t(k)];
        const double ux = p1.x - p0.x, uy = p1.y - p0.y, uz = p1.z - p0.z;
        const double vx = pk.x - p0.x, vy = pk.y - p0.y, vz = pk.z - p0.z;
        PLANE3D plane;
        plane.a = uy * vz - uz * vy;
        plane.b = uz * vx - ux * vz;
        plane.c = ux * vy - uy * vx;
        plane.d = -(plane.a * p0.x + plane.b * p0.y + plane.c * p0.z);
        const double sum = plane.a * plane.a + plane.b * plane.b + plane.c * plane.c +
                           plane.d * plane.d;
        if (sum > bestSum) {
            bestSum = sum;
            best = plane;
        }
    }
    // Small faces are scaled up so that the limit below does not reject them. Edges of 0.01 at
    // right angles in the plane z = 0 give c = 1e-4 and a sum of 1e-8; scaled, they are 1e4 and
    // 1e8. The sum is a square, hence its factor 1e16.
    if (bestSum < 1e-6) {
        best.a *= 1e8;
        best.b *= 1e8;
        best.c *= 1e8;
        best.d *= 1e8;
        bestSum *= 1e16;
    }
    const double length = std::sqrt(best.a * best.a + best.b * best.b + best.c * best.c);
    if (std::fabs(bestSum) <= 1e-7 || length <= 1e-7) {
        // A face without a usable normal is marked with id -1, which CFaceCutter::Run passes over.
        face.id = -1;
        return;
    }
    // Dividing d as well makes the plane equation give true distances.
    face.plane = {best.a / length, best.b / length, best.c / length, best.d / length};
    const double a = std::fabs(face.plane.a), b = std::fabs(face.plane.b),
                 c = std::fabs(face.plane.c);
    // The margin keeps rounding from choosing between equal components; ties go to the earlier
    // axis. For (0.6, 0, 0.8) the result is 2, for a = b = 0.707 it is 0. Dropping the largest
    // component's coordinate keeps the projected outline from collapsing to a line.
    const auto exceeds = [](double u, double v) { return u > v + (v + 1.0) * 1e-7; };
    uint8_t axis = 0;
    if (exceeds(b, a))
        axis = exceeds(c, b) ? 2 : 1;
    else if (exceeds(c, a))
        axis = exceeds(b, c) ? 1 : 2;
    face.dominantAxis = axis;
}
