#include "drafting/Line.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/GpdFile.h"
#include "model/LineType.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ZelFile.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/ExtentsDevice.h"
#include "model/ObjectFields.h"
#include "model/OutputDevice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <typeinfo>

namespace {

// A line draws one segment between its two vertices: its drawn box is theirs, entered in
// the order Draw hands them to the device. Another class taking the line's type code may
// draw more.
bool LineDrawnBox(const CDrawObject& object, BOX2D* box)
{
    if (typeid(object) != typeid(CLine) || object.GetVertexCount() < 2)
        return false;
    EXTENTS_BOX extents;
    extents.Enter(object.X(0), object.Y(0));
    extents.Enter(object.X(1), object.Y(1));
    extents.Get(box);
    return true;
}

const OBJECT_FIELDS kLineFields = [] {
    OBJECT_FIELDS fields;
    fields.drawnBox = &LineDrawnBox;
    return fields;
}();

const bool registered =
    RegisterObjectClass({OBJ_LINE, "CLine", &CLine::ReadFromFile, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, &kLineFields}) &&
    RegisterGpdCreator("LINE", &CLine::CreateFromGpd);

constexpr int kVertices = 2;

// A line is final after Regenerate (its box is taken then, the later passes skip it): it must
// keep having no steps of its own there.
static_assert(std::is_same_v<decltype(&CLine::FollowParents), void (CDrawObject::*)()>);
static_assert(std::is_same_v<decltype(&CLine::FinishGeometry), void (CDrawObject::*)()>);

}  // namespace

CLine::CLine(CDrawWnd* window) : CPrimitiveObject(window, kVertices)
{
    SetType(OBJ_LINE);
    LoadDefaults();
    AddNodeSlots(kVertices);
    m_drawPriority = 2;
}

CLine::CLine(ZEL_FILE& file, CDrawWnd* window) : CPrimitiveObject(window, kVertices)
{
    // The record gives every field SetType would default, the layer and the line type among
    // them; a record that fails to read is discarded.
    m_type = OBJ_LINE;
    if (!ReadBase(file))
        return;
    m_lineType = ReadLineType(file);
    file.ReadInt(m_lineThickness);
    // Every operation of a line reads two vertices; any other count is not a line record.
    if (GetVertexCount() != kVertices)
        file.SetDamaged();
    m_nodeIds.resize(kVertices, 0);
}

std::unique_ptr<CDrawObject> CLine::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                 int32_t /*typeCode*/)
{
    return ReadObjectRecord<CLine>(file, window);
}

CDrawObject* CLine::CreateFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    return CreateFromBlock<CLine>(file, window);
}

void CLine::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    SetVertexCountTo(kVertices);
    m_lineType = file.GetLineType("LINETYPE");
    m_lineThickness = 0;
    file.GetInt("LINETHICKNESS", m_lineThickness);
}

CNode* CLine::ConnectVertexToNode(int i)
{
    return ConnectVertexToJoint(*this, i);
}

void CLine::UseCurrentLineType()
{
    const VIEW_RECORD& view = ApplicationDrawTables().GetView();
    const int slot = view.currentLineType;
    const LINETYPE* current =
        slot >= 0 && slot < VIEW_RECORD::kLineTypeSlots ? view.lineTypes[size_t(slot)] : nullptr;
    SetLineType(current ? FindLineType(current->name) : nullptr);
}

void CLine::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    device->SetPen(m_colour, 0, m_lineThickness);
    device->SetLinetype(m_lineType);
    device->DrawLine(X(0), Y(0), X(1), Y(1));
}

void CLine::DrawRubberBand()
{
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    if (COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr)
        device->DrawSolidLine(X(0), Y(0), X(1), Y(1));
}

void CLine::DrawGrips()
{
    if (!m_window)
        return;
    m_window->DrawPointMarker(X(0), Y(0));
    m_window->DrawPointMarker(X(1), Y(1));
    m_window->DrawPointMarker((X(0) + X(1)) * 0.5, (Y(0) + Y(1)) * 0.5);
}

std::unique_ptr<CDrawObject> CLine::Clone() const
{
    auto copy = std::make_unique<CLine>(m_window);
    CopyPrimitiveTo(*copy);
    return copy;
}

void CLine::FollowNodes()
{
    CNode* start = GetNode(0);
    CNode* end = GetNode(1);
    if (!start || !end)
        return;
    SetVertexXY(0, start->GetX(), start->GetY());
    SetVertexXY(1, end->GetX(), end->GetY());
    // A regeneration finds nearly every line as it left it: while neither the ends nor the
    // angle were written since the angle was last made from them, it stands as it is.
    if (m_angleFollowsVertices)
        return;
    // Written only when it changes (bit for bit), like the vertices.
    const double angle = LineAngle(X(0), Y(0), X(1), Y(1));
    if (std::bit_cast<uint64_t>(angle) != std::bit_cast<uint64_t>(m_planAngle))
        m_planAngle = angle;
    m_angleFollowsVertices = true;
}

bool CLine::SnapMidpoint(POINT2D* point, bool createNode)
{
    SnapSegmentMidpoint(*this, point, createNode);
    return true;
}

bool CLine::SnapEndpoint(POINT2D* point, bool createNode)
{
    SnapSegmentEndpoint(*this, point, createNode);
    return true;
}

bool CLine::SnapNearest(POINT2D* point, bool createNode)
{
    SnapSegmentNearest(*this, point, createNode);
    return true;
}

void CLine::ConnectRestored()
{
    AttachAtVertices(*this, kVertices);
}

void CLine::ConnectToNodes()
{
    ConnectRestored();
}

void CLine::ConnectNew()
{
    AttachAtVertices(*this, GetNodeCount());
}

void CLine::Reconnect()
{
    DetachFromJoints(*this);
    AttachAtVertices(*this, kVertices);
}

void CLine::Rejoin()
{
    AttachToJoints(kVertices, false);
    m_planAngle = LineAngle(X(0), Y(0), X(1), Y(1));
}

bool CLine::GetSegment(SEGMENT2D* segment) const
{
    segment->Set(X(0), Y(0), X(1), Y(1));
    return true;
}

bool CLine::GetLine(LINE2D* line) const
{
    LINE2D result;
    if (result.FromPoints({X(0), Y(0)}, {X(1), Y(1)}) != 0)
        return false;
    result.Normalize();
    *line = result;
    return true;
}

void CLine::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    const std::string lineTypeName = LineTypeName(m_lineType);
    if (file) {
        WriteBase(*file);
        file->WriteString(lineTypeName);
        file->WriteInt(m_lineThickness);
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteString("LINETYPE", lineTypeName);
        text->WriteInt("LINETHICKNESS", m_lineThickness);
        text->EndObjectBlock(*this);
    }
}
