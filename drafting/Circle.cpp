/*
 * Draws, snaps, joins and stores a full circle. Drawing and snapping use only the centre and
 * m_radius; vertex 1 places the rim joint and gives the radius in FollowNodes. A circle comes from
 * the drawing command, a binary record or a text block, and Write produces both stored forms.
 */
#include "drafting/Circle.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/GpdFile.h"
#include "model/LineType.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ZelFile.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

namespace {

// The initialiser runs for its side effects at start-up; the text creator is registered only when
// the type registration returned true.
const bool registered = RegisterObjectClass({OBJ_CIRCLE, "CCircle", &CCircle::ReadFromFile}) &&
                        RegisterGpdCreator("CIRCLE", &CCircle::CreateFromGpd);

constexpr int kVertices = 2;

}  // namespace

CCircle::CCircle(CDrawWnd* window) : CPrimitiveObject(window, kVertices)
{
    SetType(OBJ_CIRCLE);
    LoadDefaults();
    AddNodeSlots(kVertices);
}

CCircle::CCircle(ZEL_FILE& file, CDrawWnd* window) : CPrimitiveObject(window, kVertices)
{
    SetType(OBJ_CIRCLE);
    // Set before anything is read, so a record that fails in ReadBase still leaves a line type on
    // the circle.
    m_lineType = FindLineType("CONTINUOUS");
    if (!ReadBase(file))
        return;
    file.ReadCoordinate(m_radius);
    m_lineType = ReadLineType(file);
    file.ReadInt(m_lineThickness);
    // Any vertex count but two marks the stream as damaged. The slot list is brought to two in
    // either case, with 0 for a slot the record did not fill.
    if (GetVertexCount() != kVertices)
        file.SetDamaged();
    m_nodeIds.resize(kVertices, 0);
}

std::unique_ptr<CDrawObject> CCircle::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                   int32_t /*typeCode*/)
{
    return ReadObjectRecord<CCircle>(file, window);
}

CDrawObject* CCircle::CreateFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    return CreateFromBlock<CCircle>(file, window);
}

void CCircle::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    SetVertexCountTo(kVertices);
    file.GetCoordinate("RADIUS", m_radius);
    m_lineType = file.GetLineType("LINETYPE");
    // The common keys read the same key into the common thickness as well.
    m_lineThickness = 0;
    file.GetInt("THICKNESS", m_lineThickness);
}

CNode* CCircle::ConnectVertexToNode(int i)
{
    return ConnectVertexToJoint(*this, i);
}

void CCircle::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    device->SetPen(m_colour, 0, m_lineThickness);
    device->SetLinetype(m_lineType);
    device->DrawCircle(X(0), Y(0), m_radius);
}

void CCircle::DrawRubberBand()
{
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    if (COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr)
        device->DrawSolidCircle(X(0), Y(0), m_radius);
}

void CCircle::DrawGrips()
{
    if (!m_window)
        return;
    m_window->DrawPointMarker(X(0) + m_radius, Y(0));
    m_window->DrawPointMarker(X(0) - m_radius, Y(0));
    m_window->DrawPointMarker(X(0), Y(0) + m_radius);
    m_window->DrawPointMarker(X(0), Y(0) - m_radius);
}

std::unique_ptr<CDrawObject> CCircle::Clone() const
{
    auto copy = std::make_unique<CCircle>(m_window);
    CopyPrimitiveTo(*copy);
    copy->m_radius = m_radius;
    return copy;
}

void CCircle::FollowNodes()
{
    if (CNode* centre = GetNode(0))
        SetVertexXY(0, centre->GetX(), centre->GetY());
    // With a joint in slot 1 the radius is measured anew on every call, also when only the centre
    // joint moved: centre (0, 0) and rim (3, 4) give 5, and a centre moved to (3, 0) gives 4.
    // Without that joint m_radius stays.
    if (CNode* rim = GetNode(1)) {
        SetVertexXY(1, rim->GetX(), rim->GetY());
        m_radius = Distance2D({X(0), Y(0)}, {X(1), Y(1)});
    }
}

bool CCircle::SnapNearest(POINT2D* point, bool createNode)
{
    // The point is scaled along the ray from the centre onto the rim: with centre (0, 0), radius 5
    // and point (6, 8), d is 10 and the result is (3, 4).
    const POINT2D centre{X(0), Y(0)};
    const double d = Distance2D(*point, centre);
    // From the centre every direction is as near: take the point at angle 0.
    if (d <= kEps)
        point->Set(centre.x + m_radius, centre.y);
    else
        point->Set(centre.x + (point->x - centre.x) * m_radius / d,
                   centre.y + (point->y - centre.y) * m_radius / d);
    SetSnappedJoint(*this, *point, createNode);
    return true;
}

void CCircle::ConnectRestored()
{
    ConnectNew();
}

void CCircle::ConnectToNodes()
{
    ConnectNew();
}

void CCircle::ConnectNew()
{
    AttachAtVertices(*this, kVertices);
}

void CCircle::Reconnect()
{
    // The old joints are let go first, so that none stays attached after the vertices have moved
    // away from it.
    DetachFromJoints(*this);
    AttachAtVertices(*this, kVertices);
}

void CCircle::Rejoin()
{
    AttachToJoints(kVertices, true);
}

void CCircle::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    const std::string lineTypeName = LineTypeName(m_lineType);
    if (file) {
        // The binary fields carry no names, so their order must match the reading constructor:
        // base, radius, line type name, thickness.
        WriteBase(*file);
        file->WriteDouble(m_radius);
        file->WriteString(lineTypeName);
        file->WriteInt(m_lineThickness);
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteDouble("RADIUS", m_radius);
        text->WriteString("LINETYPE", lineTypeName);
        text->WriteInt("THICKNESS", m_lineThickness);
        text->EndObjectBlock(*this);
    }
}
