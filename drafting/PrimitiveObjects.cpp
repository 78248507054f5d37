/*
 * Keeps the colour, line type and thickness that new drafting objects start from in the program's
 * settings record, and ties object vertices to joints. A line type is held as a pointer but stored
 * by name, so StoreDefaults and LoadDefaults translate between the two. Joint slot i belongs to
 * vertex i: ConnectVertexToJoint fills the slot, and attaching or detaching then works on the
 * joint found there. The segment snaps first move the caller's point and then, on request, make
 * the joint there the window's snapped one.
 */
#include "drafting/PrimitiveObjects.h"

#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/SettingsRanges.h"
#include "model/LineType.h"
#include "model/Node.h"
#include "model/Settings.h"
#include "model/DrawWnd.h"
#include "model/SettingsFields.h"

PRIMITIVE_DEFAULTS GetPrimitiveDefaults()
{
    const CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
    PRIMITIVE_DEFAULTS defaults;
    defaults.colour = record.GetInt(DraftingField::DraftColour);
    defaults.lineTypeName =
        record.GetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize);
    defaults.lineThickness = record.GetInt(DraftingField::DraftThirdValue);
    return defaults;
}

void SetPrimitiveDefaults(const PRIMITIVE_DEFAULTS& defaults)
{
    CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
    record.SetInt(DraftingField::DraftColour, defaults.colour);
    record.SetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize,
                   defaults.lineTypeName);
    record.SetInt(DraftingField::DraftThirdValue,
                  HeldSettingsInt(DRAFTING_DEFAULTS, DraftingField::DraftThirdValue, defaults.lineThickness));
}

void SetPrimitiveColourAndThickness(int32_t colour, int32_t lineThickness)
{
    // The stored line-type name stays as it is.
    CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
    record.SetInt(DraftingField::DraftColour, colour);
    record.SetInt(DraftingField::DraftThirdValue,
                  HeldSettingsInt(DRAFTING_DEFAULTS, DraftingField::DraftThirdValue, lineThickness));
}

std::string LineTypeName(const LINETYPE* lineType)
{
    return lineType ? lineType->name : std::string("CONTINUOUS");
}

CNode* ConnectVertexToJoint(CDrawObject& object, int i)
{
    CDrawWnd* window = object.GetWindow();
    if (!window || i < 0 || i >= object.GetVertexCount())
        return nullptr;
    // Slots are added up to and including i: with 2 slots and i = 3, 3 + 1 - 2 = 2 are added.
    if (i >= object.GetNodeCount())
        object.AddNodeSlots(i + 1 - object.GetNodeCount());
    CNode* node = window->JointForEnd(object, i, object.X(i), object.Y(i));
    object.SetNodeId(i, node->GetId());
    return node;
}

void DetachFromJoints(CDrawObject& object)
{
    // Slots without an existing joint are skipped; the ids in the slots are not cleared here.
    for (int i = 0; i < object.GetNodeCount(); ++i)
        if (CNode* node = object.GetNode(i))
            node->Detach(object);
}

void AttachAtVertices(CDrawObject& object, int count)
{
    // A count above the number of vertices is cut to it, so no slot is made without a vertex.
    for (int i = 0; i < count && i < object.GetVertexCount(); ++i)
        if (CNode* node = ConnectVertexToJoint(object, i))
            node->Attach(object);
}

void SetSnappedJoint(CDrawObject& object, const POINT2D& point, bool createNode)
{
    CDrawWnd* window = object.GetWindow();
    // FindOrCreateNode can add a joint to the drawing, so a caller that wants the point alone
    // passes createNode as false.
    if (createNode && window)
        window->SetSnappedNode(window->FindOrCreateNode(point.x, point.y));
}

void SnapSegmentMidpoint(CDrawObject& object, POINT2D* point, bool createNode)
{
    point->Set((object.X(0) + object.X(1)) / 2.0, (object.Y(0) + object.Y(1)) / 2.0);
    SetSnappedJoint(object, *point, createNode);
}

void SnapSegmentEndpoint(CDrawObject& object, POINT2D* point, bool createNode)
{
    const POINT2D start{object.X(0), object.Y(0)};
    const POINT2D end{object.X(1), object.Y(1)};
    // Both distances are taken before the point is overwritten. Vertex 0 must be nearer by more
    // than Tol(d1): with d1 = 9 that is 0.000001, and a smaller lead counts as a tie.
    const double d0 = Distance2D(*point, start);
    const double d1 = Distance2D(*point, end);
    *point = d0 < d1 - Tol(d1) ? start : end;
    SetSnappedJoint(object, *point, createNode);
}

void SnapSegmentNearest(CDrawObject& object, POINT2D* point, bool createNode)
{
    // Beyond either end the point on the extension there.
    SEGMENT2D segment;
    segment.Set(object.X(0), object.Y(0), object.X(1), object.Y(1));
    *point = FootOnCarrier(segment, *point);
    SetSnappedJoint(object, *point, createNode);
}

void CPrimitiveObject::SetLineType(const LINETYPE* lineType)
{
    m_lineType = lineType ? lineType : FindLineType("CONTINUOUS");
}

void CPrimitiveObject::Disconnect()
{
    DetachFromJoints(*this);
}

void CPrimitiveObject::StoreDefaults()
{
    SetPrimitiveDefaults({m_colour, LineTypeName(m_lineType), m_lineThickness});
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several lines, arcs, circles, curves and freehand lines.
const bool primitiveFieldsRegistered = RegisterSettingsFields(
    DRAFTING_DEFAULTS, {{DraftingField::DraftColour, 4},
                        {DraftingField::DraftLineType, DraftingField::DraftLineTypeSize},
                        {DraftingField::DraftThirdValue, 4}});

}  // namespace

void CPrimitiveObject::LoadDefaults()
{
    const PRIMITIVE_DEFAULTS defaults = GetPrimitiveDefaults();
    m_colour = defaults.colour;
    m_lineThickness = defaults.lineThickness;
    m_lineType = FindLineType(defaults.lineTypeName);
}

void CPrimitiveObject::CopyPrimitiveTo(CPrimitiveObject& copy) const
{
    CopyBaseTo(copy);
    copy.m_lineType = m_lineType;
    copy.m_lineThickness = m_lineThickness;
}

void CPrimitiveObject::SetVertexCountTo(int n)
{
    // From 5 vertices to 3, two are removed and the second call adds 0; from 2 to 3, nothing is
    // removed and one is added.
    if (GetVertexCount() > n)
        RemoveVertices(GetVertexCount() - n);
    AddVertices(n - GetVertexCount());
}

void CPrimitiveObject::AttachToJoints(int count, bool recompute)
{
    for (int i = 0; i < count; ++i) {
        // Unlike AttachAtVertices this makes no joint: a slot whose joint is gone is passed over.
        if (CNode* node = GetNode(i)) {
            node->Attach(*this);
            if (recompute)
                node->RecomputeJoints();
        }
    }
}

CDrawObject* CPrimitiveObject::AddToWindow(std::unique_ptr<CPrimitiveObject> object)
{
    // The raw pointer stays usable after the release. ConnectRestored runs once the object is in
    // the window's list, and the object must have a window.
    CPrimitiveObject* result = object.get();
    result->GetWindow()->GetObjects().Add(object.release());
    result->ConnectRestored();
    return result;
}
