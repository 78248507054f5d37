#include "model/Node.h"

#include "geometry/ObjectSet.h"
#include "model/LayerTable.h"
#include "model/ObjectFactory.h"
#include "model/Project.h"
#include "model/ZelFile.h"
#include "view/DrawWnd.h"
#include "view/OutputDevice.h"

#include <algorithm>
#include <cmath>

// The window's joint set, keyed by joint id; it deletes its joints.
int32_t ObjectSetKey(const CNode& node)
{
    return node.GetId();
}

CNodeSet::CNodeSet() : CTypedObjectSet<CNode>(1000) {}

CNodeSet::~CNodeSet() = default;

namespace {

// Direction in [0, 360) of the line from (x0, y0) to (x1, y1); 90 for a zero-length line.
// The quadrant is chosen with the tolerance of the end point.
double DirectionAngle(double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double base =
        std::fabs(dx) <= 1e-7 ? 90.0 : std::atan(std::fabs(dy) / std::fabs(dx)) * 57.2957795131;
    const bool right = x0 <= x1 + (std::fabs(x1) + 1.0) * 1e-7;
    const bool up = y0 <= y1 + (std::fabs(y1) + 1.0) * 1e-7;
    if (right)
        return up ? base : 360.0 - base;
    return up ? 180.0 - base : 180.0 + base;
}

bool IsFirstNodeOf(const CDrawObject& object, int32_t nodeId)
{
    return object.GetNodeCount() > 0 && object.GetNodeId(0) == nodeId;
}

bool IsSecondNodeOf(const CDrawObject& object, int32_t nodeId)
{
    return object.GetNodeCount() > 1 && object.GetNodeId(1) == nodeId;
}

// The end of this object at the joint is free of mitring.
bool EndIsFree(const CDrawObject& object, int32_t nodeId)
{
    return (IsFirstNodeOf(object, nodeId) && object.HasFlags2(OBJF2_LTRIM)) ||
           (IsSecondNodeOf(object, nodeId) && object.HasFlags2(OBJF2_RTRIM));
}

bool IsLockedForEditing(const CDrawObject& object)
{
    const CProject* project = CurrentProject();
    if (project && object.GetExcludedMode() == project->GetWorkingMode())
        return true;
    if (!object.IsLayerEditable())
        return true;
    const CDrawWnd* window = object.GetWindow();
    return window && !IsObjectKindShown(window->GetKindFilter(), object);
}

// Lists walked by the operations on attached objects: all but the axes.
constexpr int kListsWithoutAxes[5] = {NODE_LIST_WALLS, NODE_LIST_STRIP_FOUNDATIONS,
                                      NODE_LIST_BEAMS, NODE_LIST_COLUMNS, NODE_LIST_OTHERS};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction, files, copies

CNode::CNode(CDrawWnd* window, double x, double y, const CDrawObject* a, const CDrawObject* b)
    : m_objectA(a ? a->GetId() : 0), m_objectB(b ? b->GetId() : 0), m_window(window), m_x(x),
      m_y(y)
{
}

CNode::~CNode() = default;

std::unique_ptr<CNode> CNode::Read(ZEL_FILE& file, CDrawWnd* window)
{
    auto node = std::make_unique<CNode>(window, 0.0, 0.0);
    file.ReadInt(node->m_objectA);
    file.ReadInt(node->m_objectB);
    file.ReadDouble(node->m_x);
    file.ReadDouble(node->m_y);
    file.ReadInt(node->m_id);
    file.ReadInt(node->m_flags);
    for (NODE_LIST& list : node->m_lists)
        file.ReadIntArray(list);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return node;
}

void CNode::Write(ZEL_FILE& file) const
{
    file.WriteInt(m_objectA);
    file.WriteInt(m_objectB);
    file.WriteDouble(m_x);
    file.WriteDouble(m_y);
    file.WriteInt(m_id);
    file.WriteInt(m_flags);
    for (const NODE_LIST& list : m_lists)
        file.WriteIntArray(list);
}

std::unique_ptr<CNode> CNode::Clone() const
{
    auto copy = std::make_unique<CNode>(m_window, m_x, m_y);
    copy->m_id = m_id;
    copy->m_objectA = m_objectA;
    copy->m_objectB = m_objectB;
    copy->m_flags = m_flags;
    copy->m_savedPosition = m_savedPosition;
    copy->m_lists = m_lists;
    return copy;
}

void CNode::Clear()
{
    for (NODE_LIST& list : m_lists)
        list.clear();
    m_savedPosition.reset();
}

void CNode::AssignNewId()
{
    if (CProject* project = CurrentProject())
        m_id = project->TakeNextNodeId();
}

void CNode::SetPosition(double x, double y)
{
    m_x = x;
    m_y = y;
}

void CNode::SetFlags(int32_t mask, bool on)
{
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
}

void CNode::SetDefiningObjects(int32_t a, int32_t b)
{
    m_objectA = a;
    m_objectB = b;
}

void CNode::SavePosition()
{
    m_savedPosition = POINT2D{m_x, m_y};
}

void CNode::RestorePosition()
{
    if (!m_savedPosition)
        return;
    m_x = m_savedPosition->x;
    m_y = m_savedPosition->y;
    m_savedPosition.reset();
}

// ---------------------------------------------------------------------------------------------
// Lists

NODE_LIST& CNode::GetList(int i)
{
    return m_lists[size_t(i >= 0 && i < NODE_LIST_COUNT ? i : NODE_LIST_WALLS)];
}

const NODE_LIST& CNode::GetList(int i) const
{
    return m_lists[size_t(i >= 0 && i < NODE_LIST_COUNT ? i : NODE_LIST_WALLS)];
}

void CNode::Attach(const CDrawObject& object)
{
    const int listIndex = GetNodeListOfTypeCode(object.GetType());
    NODE_LIST& list = m_lists[size_t(listIndex)];
    const int32_t id = object.GetId();
    if (std::find(list.begin(), list.end(), id) != list.end())
        return;
    if (!IsOrderedNodeList(listIndex) || !m_window) {
        list.push_back(id);
        return;
    }
    // Direction of an object at the joint: from its far end towards the joint.
    auto direction = [this](const CDrawObject& member) {
        const int count = member.GetVertexCount();
        if (count == 0)
            return 90.0;
        const int far = std::min(IsSecondNodeOf(member, m_id) ? 0 : 1, count - 1);
        return DirectionAngle(member.X(far), member.Y(far), m_x, m_y);
    };
    const double a = direction(object);
    const double limit = a + (std::fabs(a) + 1.0) * 1e-7;
    auto position = list.end();
    for (auto it = list.begin(); it != list.end(); ++it) {
        const CDrawObject* listed = m_window->FindObjectById(*it);
        if (listed && direction(*listed) > limit) {
            position = it;
            break;
        }
    }
    list.insert(position, id);
}

void CNode::Detach(const CDrawObject& object)
{
    NODE_LIST& list = m_lists[size_t(GetNodeListOfTypeCode(object.GetType()))];
    const auto it = std::find(list.begin(), list.end(), object.GetId());
    if (it != list.end())
        list.erase(it);
}

void CNode::SortLists()
{
    if (!m_window)
        return;
    for (int listIndex : {NODE_LIST_WALLS, NODE_LIST_BEAMS, NODE_LIST_STRIP_FOUNDATIONS}) {
        NODE_LIST old;
        old.swap(m_lists[size_t(listIndex)]);
        for (int32_t id : old)
            if (const CDrawObject* object = m_window->FindObjectById(id))
                Attach(*object);
    }
}

void CNode::RemoveDanglingIds()
{
    if (!m_window)
        return;
    for (NODE_LIST& list : m_lists)
        std::erase_if(list, [this](int32_t id) { return !m_window->FindObjectById(id); });
}

// ---------------------------------------------------------------------------------------------
// Queries

double CNode::DistanceTo(double x, double y) const
{
    if (!IsActive())
        return 1.7e200;
    return std::hypot(x - m_x, y - m_y);
}

CDrawObject* CNode::GetFirstColumn() const
{
    const NODE_LIST& columns = m_lists[NODE_LIST_COLUMNS];
    return columns.empty() || !m_window ? nullptr : m_window->FindObjectById(columns.front());
}

bool CNode::IsUnused() const
{
    if (!m_window)
        return true;
    if (m_window->FindObjectById(m_objectA) && m_window->FindObjectById(m_objectB))
        return false;
    for (int listIndex : kListsWithoutAxes)
        for (int32_t id : m_lists[size_t(listIndex)])
            if (m_window->FindObjectById(id))
                return false;
    return true;
}

bool CNode::HasVisibleObject() const
{
    if (!m_window)
        return false;
    for (const NODE_LIST& list : m_lists)
        for (int32_t id : list)
            if (const CDrawObject* object = m_window->FindObjectById(id))
                if (object->IsDisplayable())
                    return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CNode::DrawSymbol()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    double px = 0.0;
    double py = 0.0;
    m_window->WorldToClient(m_x, m_y, &px, &py);
    int32_t width = 0;
    int32_t height = 0;
    m_window->GetClientSize(&width, &height);
    if (px < 0.0 || py < 0.0 || px >= width || py >= height)
        return;
    const int32_t s = m_window->GetMarkerSize() * (IsSelected() ? 2 : 1);
    const auto x = int32_t(px);
    const auto y = int32_t(py);
    const DEVICE_POINT square[5] = {{x - s, y - s}, {x + s, y - s}, {x + s, y + s},
                                    {x - s, y + s}, {x - s, y - s}};
    device->Polyline(square, 5);
}

void CNode::Draw()
{
    if (IsPrinting() || !IsActive() || !m_window || !m_window->GetOutputDevice())
        return;
    if (!HasVisibleObject())
        return;
    const int32_t colour =
        IsSelected() ? m_window->GetSelectionColour() : m_window->GetMarkerColour();
    m_window->GetOutputDevice()->SetPen(colour, 0, 1);
    DrawSymbol();
}

void CNode::Erase()
{
    if (!m_window)
        return;
    const int32_t selection = m_window->GetSelectionColour();
    const int32_t marker = m_window->GetMarkerColour();
    m_window->SetSelectionColour(m_window->GetBackgroundColour());
    m_window->SetMarkerColour(m_window->GetBackgroundColour());
    Draw();
    m_window->SetSelectionColour(selection);
    m_window->SetMarkerColour(marker);
}

void CNode::Select()
{
    Erase();
    SetFlags(NODEF_SELECTED, true);
    Draw();
}

void CNode::Deselect()
{
    Erase();
    SetFlags(NODEF_SELECTED, false);
    Draw();
}

// ---------------------------------------------------------------------------------------------
// Attached objects

template <class Action>
void CNode::ForEachAttached(const int (&lists)[5], Action action)
{
    if (!m_window)
        return;
    for (int listIndex : lists) {
        // A copy: the action may make objects attach or detach.
        const NODE_LIST ids = m_lists[size_t(listIndex)];
        for (int32_t id : ids)
            if (CDrawObject* object = m_window->FindObjectById(id))
                action(*object);
    }
}

void CNode::DrawAttachedRubberBands()
{
    ForEachAttached(kListsWithoutAxes, [](CDrawObject& object) {
        // An object at two dragged joints draws its band once per drag.
        if (object.HasFlags(OBJF_RUBBER_BAND_DRAWN))
            return;
        object.DrawRubberBand();
        object.SetFlags(OBJF_RUBBER_BAND_DRAWN, true);
    });
}

void CNode::EraseAttachedObjects()
{
    ForEachAttached(kListsWithoutAxes, [](CDrawObject& object) { object.Erase(); });
}

void CNode::MoveAttachedObjects()
{
    ForEachAttached(kListsWithoutAxes, [](CDrawObject& object) { object.FollowNodes(); });
}

void CNode::SetAttachedHidden(bool hidden)
{
    constexpr int kAllLists[5] = {NODE_LIST_WALLS, NODE_LIST_COLUMNS, NODE_LIST_BEAMS,
                                  NODE_LIST_OTHERS, NODE_LIST_STRIP_FOUNDATIONS};
    ForEachAttached(kAllLists, [hidden](CDrawObject& object) {
        object.SetFlags(OBJF_HIDDEN, hidden);
    });
    if (!m_window)
        return;
    for (int32_t id : m_lists[NODE_LIST_AXES])
        if (CDrawObject* object = m_window->FindObjectById(id))
            object->SetFlags(OBJF_HIDDEN, hidden);
}

// ---------------------------------------------------------------------------------------------
// Joining

void CNode::RecomputeJoints()
{
    if (!m_window)
        return;
    struct Pass {
        int list;
        int outlines;   // walls and strip foundations have two outlines, beams one
    };
    for (const Pass pass : {Pass{NODE_LIST_WALLS, 2}, Pass{NODE_LIST_BEAMS, 1},
                            Pass{NODE_LIST_STRIP_FOUNDATIONS, 2}}) {
        const NODE_LIST ids = m_lists[size_t(pass.list)];
        const size_t n = ids.size();
        for (size_t i = 0; i < n; ++i) {
            CDrawObject* a = m_window->FindObjectById(ids[i]);
            CDrawObject* b = m_window->FindObjectById(ids[(i + 1) % n]);
            if (!a || !b || EndIsFree(*a, m_id) || EndIsFree(*b, m_id))
                continue;
            int32_t edgeA = 0;
            int32_t edgeB = 0;
            GetJoinEdges(*a, *b, m_id, &edgeA, &edgeB);
            const OBJECT_CLASS_REGISTRATION* classA = FindObjectClass(a->GetType());
            const OBJECT_CLASS_REGISTRATION* classB = FindObjectClass(b->GetType());
            for (int outline = 0; outline < pass.outlines; ++outline) {
                if (classA && classA->joinAtNode)
                    classA->joinAtNode(*a, *b, edgeA, edgeB, *this, outline);
                if (classB && classB->joinAtNode)
                    classB->joinAtNode(*b, *a, edgeB, edgeA, *this, outline);
            }
        }
    }
}

CNode* CNode::SplitOffLockedObjects()
{
    if (!m_window)
        return nullptr;
    std::vector<CDrawObject*> locked;
    for (const NODE_LIST& list : m_lists) {
        for (int32_t id : list) {
            CDrawObject* object = m_window->FindObjectById(id);
            if (!object || !IsLockedForEditing(*object))
                continue;
            const std::vector<int32_t>& refs = object->GetNodeIds();
            if (std::find(refs.begin(), refs.end(), m_id) != refs.end())
                locked.push_back(object);
        }
    }
    if (locked.empty())
        return nullptr;
    CNode* split = m_window->CreateNode(m_x, m_y);
    for (CDrawObject* object : locked) {
        for (int i = 0; i < object->GetNodeCount(); ++i)
            if (object->GetNodeId(i) == m_id)
                object->SetNodeId(i, split->GetId());
        Detach(*object);
        split->Attach(*object);
    }
    return split;
}

bool CanJoinAtNode(const CDrawObject& a, const CDrawObject& b, const CNode& node)
{
    return !EndIsFree(a, node.GetId()) && !EndIsFree(b, node.GetId());
}

void GetJoinEdges(const CDrawObject& a, const CDrawObject& b, int32_t nodeId, int32_t* edgeA,
                  int32_t* edgeB)
{
    *edgeA = IsFirstNodeOf(a, nodeId) ? 3 : 1;
    *edgeB = IsFirstNodeOf(b, nodeId) ? 1 : 3;
}

OUTLINE_LIST* GetOutlineList(CDrawObject& object, int which)
{
    if (which == 0)
        return &object.GetOutline();
    if (which != 1)
        return nullptr;
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(object.GetType());
    return registration && registration->secondOutline ? registration->secondOutline(object)
                                                       : nullptr;
}
