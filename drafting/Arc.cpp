/*
 * Implements a circular arc held in two forms at once: four vertices that joints and files use,
 * and a radius with two angles in degrees that drawing and snapping use. FitThroughPoints derives
 * the second form from the first, and FollowNodes runs it after joints have moved the vertices.
 * Setting an angle or radius does not move the vertices, so whoever does that must place them too.
 * The snaps work from the circle and hand the point found to SetSnappedJoint. Reading and writing
 * mirror each other field by field.
 */
#include "drafting/Arc.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/ArcGeometry.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/GpdFile.h"
#include "model/LineType.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ZelFile.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

#include <cmath>

namespace {

// Runs during static initialisation. The GPD creator is registered only if the class registration
// returned true.
const bool registered = RegisterObjectClass({OBJ_ARC, "CArc", &CArc::ReadFromFile}) &&
                        RegisterGpdCreator("ARC", &CArc::CreateFromGpd);

constexpr int kVertices = 4;
constexpr int kJoints = 3;   // the centre has no joint

// Vertices i and j (j the later one) at the same place, by j's tolerance.
bool SamePlace(const CDrawObject& object, int i, int j)
{
    // The tolerance scales from the later vertex's coordinate, and x and y are tested separately,
    // so the test is a small box and not a distance.
    return std::fabs(object.X(i) - object.X(j)) <= Tol(object.X(j)) &&
           std::fabs(object.Y(i) - object.Y(j)) <= Tol(object.Y(j));
}

}  // namespace

CArc::CArc(CDrawWnd* window) : CPrimitiveObject(window, kVertices)
{
    SetType(OBJ_ARC);
    LoadDefaults();
    AddNodeSlots(kJoints);
}

CArc::CArc(ZEL_FILE& file, CDrawWnd* window) : CPrimitiveObject(window, kVertices)
{
    SetType(OBJ_ARC);
    // Set before anything is read, so that an arc whose base record fails still has a line type.
    m_lineType = FindLineType("CONTINUOUS");
    if (!ReadBase(file))
        return;
    // The order of these reads must stay that of the binary half of Write.
    file.ReadCoordinate(m_radius);
    file.ReadDouble(m_startAngle);
    file.ReadDouble(m_endAngle);
    m_lineType = ReadLineType(file);
    file.ReadInt(m_lineThickness);
    if (GetVertexCount() != kVertices)
        file.SetDamaged();
    // Brings the slots to one for each jointed vertex; added ones hold id 0.
    m_nodeIds.resize(kJoints, 0);
}

std::unique_ptr<CDrawObject> CArc::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                int32_t /*typeCode*/)
{
    return ReadObjectRecord<CArc>(file, window);
}

CDrawObject* CArc::CreateFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    return CreateFromBlock<CArc>(file, window);
}

void CArc::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    SetVertexCountTo(kVertices);
    file.GetCoordinate("RADIUS", m_radius);
    file.GetDouble("STARTANGLE", m_startAngle, 0.0);
    file.GetDouble("ENDANGLE", m_endAngle, 0.0);
    // The line type is stored by name in both formats and looked up again on reading.
    m_lineType = file.GetLineType("LINETYPE");
    // The common keys read the same key into the common thickness as well.
    m_lineThickness = 0;
    file.GetInt("THICKNESS", m_lineThickness);
}

bool CArc::FitThroughPoints()
{
    // Tested before any field is written, so a false return leaves the previous circle whole.
    if (SamePlace(*this, 0, 1) || SamePlace(*this, 0, 2) || SamePlace(*this, 1, 2))
        return false;
    const POINT2D start{X(0), Y(0)};
    const POINT2D end{X(1), Y(1)};
    const POINT2D middle{X(2), Y(2)};
    LINE2D chord;
    if (chord.FromPoints(start, middle) != 0 || chord.Normalize() != 0)
        return false;
    // With the chord normalised, Evaluate gives the end point's distance from the line through
    // start and middle, so kEps is a length here.
    if (std::fabs(chord.Evaluate(end)) <= kEps)
        return false;
    ARC_RECORD circle;
    // The middle vertex goes in second although it is vertex 2. Points (0,0), (2,2), (4,0) in this
    // order give centre (2,0) and radius 2.
    if (CircleThroughThreePoints(start, middle, end, circle) != 0)
        return false;
    SetVertexXY(3, circle.cx, circle.cy);
    m_radius = circle.radius;
    m_startAngle = circle.start * kRadToDeg;
    m_endAngle = circle.end * kRadToDeg;
    return true;
}

CNode* CArc::ConnectVertexToNode(int i)
{
    return ConnectVertexToJoint(*this, i);
}

// Angles beyond 360 need no reduction, as sine and cosine repeat. With centre (2,1) and radius 5,
// 90 degrees gives (2,6).
POINT2D CArc::PointAtAngle(double degrees) const
{
    const double a = degrees * kDegToRad;
    return {X(3) + m_radius * std::cos(a), Y(3) + m_radius * std::sin(a)};
}

void CArc::Draw()
{
    // An arc without sweep would draw as a full circle on some devices.
    if (std::fabs(m_endAngle - m_startAngle) <= Tol(m_startAngle))
        return;
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    device->SetPen(m_colour, 0, m_lineThickness);
    device->SetLinetype(m_lineType);
    device->DrawArc(X(3), Y(3), m_radius, m_startAngle, m_endAngle);
}

// Sets neither pen nor drawing mode: the caller chooses both, as the arc command does with
// inversion.
void CArc::DrawRubberBand()
{
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    if (COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr)
        device->DrawSolidArc(X(3), Y(3), m_radius, m_startAngle, m_endAngle);
}

void CArc::DrawGrips()
{
    if (!m_window)
        return;
    for (int i = 0; i < kJoints; ++i)
        m_window->DrawPointMarker(X(i), Y(i));
}

std::unique_ptr<CDrawObject> CArc::Clone() const
{
    auto copy = std::make_unique<CArc>(m_window);
    CopyPrimitiveTo(*copy);
    // A field added to this class must be copied here as well; CopyPrimitiveTo takes a primitive
    // and does not know these three.
    copy->m_radius = m_radius;
    copy->m_startAngle = m_startAngle;
    copy->m_endAngle = m_endAngle;
    return copy;
}

void CArc::FollowNodes()
{
    // A vertex whose slot yields no node stays where it is.
    for (int i = 0; i < kJoints; ++i)
        if (CNode* node = GetNode(i))
            SetVertexXY(i, node->GetX(), node->GetY());
    // If the joints now coincide or lie in line, the fit changes nothing and the last good circle
    // remains.
    FitThroughPoints();
}

bool CArc::SnapMidpoint(POINT2D* point, bool createNode)
{
    // An end angle below the start means the arc passes 0 degrees, so a full turn is added before
    // halving: 350 to 10 gives 360, not 180. The tolerance keeps nearly equal angles out of that
    // case.
    const double middle = m_startAngle - Tol(m_startAngle) <= m_endAngle
                              ? (m_startAngle + m_endAngle) / 2.0
                              : (m_startAngle + m_endAngle + 360.0) / 2.0;
    *point = PointAtAngle(middle);
    SetSnappedJoint(*this, *point, createNode);
    return true;
}

// On entry the point is the cursor, on return the chosen end. The start wins only when nearer by
// more than the tolerance, so a tie goes to the end.
bool CArc::SnapEndpoint(POINT2D* point, bool createNode)
{
    // From the circle, not from the vertices.
    const POINT2D start = PointAtAngle(m_startAngle);
    const POINT2D end = PointAtAngle(m_endAngle);
    const double ds = Distance2D(*point, start);
    const double de = Distance2D(*point, end);
    *point = ds < de - Tol(de) ? start : end;
    SetSnappedJoint(*this, *point, createNode);
    return true;
}

bool CArc::SnapNearest(POINT2D* point, bool createNode)
{
    const POINT2D centre = GetCentre();
    const double d = Distance2D(*point, centre);
    // Every point of the arc is equally near to its centre: take the middle of the arc.
    if (d <= kEps)
        return SnapMidpoint(point, createNode);
    // Moves the cursor along its ray from the centre onto the circle: centre (0,0), radius 5 and
    // cursor (6,8) have d = 10 and give (3,4). When that direction lies outside the sweep, the
    // caller's point is left as it was.
    const POINT2D q{centre.x + (point->x - centre.x) * m_radius / d,
                    centre.y + (point->y - centre.y) * m_radius / d};
    // The direction of the cursor is that of q, also when the radius is 0.
    if (!IsAngleBetween(m_startAngle, m_endAngle, LineAngle(centre.x, centre.y, point->x, point->y)))
        return false;
    *point = q;
    SetSnappedJoint(*this, *point, createNode);
    return true;
}

void CArc::Rotate(double angle, const POINT2D* centre)
{
    CDrawObject::Rotate(angle, centre);
    // The angles are measured from the x axis, so they must turn by the same degrees as the
    // vertices. Neither is brought back below 360.
    m_startAngle += angle;
    m_endAngle += angle;
}

// The base class's numbers come first, then the two angles; RestorePlace must take them in this
// order. The radius is not stored.
void CArc::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    numbers.insert(numbers.end(), {m_startAngle, m_endAngle});
}

void CArc::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    CDrawObject::RestorePlace(numbers, at);
    // With too few numbers left, the angles and the read position stay unchanged.
    if (at + 2 > numbers.size())
        return;
    m_startAngle = numbers[at];
    m_endAngle = numbers[at + 1];
    // Moves past this object's numbers, so that the next reader starts at its own.
    at += 2;
}

void CArc::ConnectRestored()
{
    ConnectNew();
}

void CArc::ConnectToNodes()
{
    ConnectNew();
}

void CArc::ConnectNew()
{
    AttachAtVertices(*this, kJoints);
}

// Unlike ConnectNew, lets go of the old joints first, so the arc does not stay attached where its
// vertices no longer are.
void CArc::Reconnect()
{
    DetachFromJoints(*this);
    AttachAtVertices(*this, kJoints);
}

void CArc::Rejoin()
{
    AttachToJoints(kJoints, true);
}

// Either target may be null, and both may be given in one call. A new field has to go into both
// halves and into both readers.
void CArc::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    const std::string lineTypeName = LineTypeName(m_lineType);
    if (file) {
        WriteBase(*file);
        file->WriteDouble(m_radius);
        file->WriteDouble(m_startAngle);
        file->WriteDouble(m_endAngle);
        file->WriteString(lineTypeName);
        file->WriteInt(m_lineThickness);
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteDouble("RADIUS", m_radius);
        text->WriteDouble("STARTANGLE", m_startAngle);
        text->WriteDouble("ENDANGLE", m_endAngle);
        text->WriteString("LINETYPE", lineTypeName);
        text->WriteInt("THICKNESS", m_lineThickness);
        text->EndObjectBlock(*this);
    }
}
