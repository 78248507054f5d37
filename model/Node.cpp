#include "model/Node.h"

#include "geometry/Intersections.h"
#include "geometry/ObjectSet.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PointerSet.h"
#include "model/LayerTable.h"
#include "model/ObjectFactory.h"
#include "model/Project.h"
#include "model/ZelFile.h"
#include "model/ZelRecord.h"
#include "model/DrawWnd.h"
#include "model/FixedJoints.h"
#include "model/OutputDevice.h"
#include "model/SelectedObjectIds.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

// The window's joint set, keyed by joint id; it deletes its joints.
int32_t ObjectSetKey(const CNode& node)
{
    return node.GetId();
}

CNodeSet::CNodeSet() : CTypedObjectSet<CNode>(1000) {}

CNodeSet::~CNodeSet() = default;

int CNodeSet::Add(CNode* node)
{
    const int count = CTypedObjectSet<CNode>::Add(node);
    if (node->IsSelected())
        CSelectedObjectIds::NoteJoint(*this, node->GetId());
    return count;
}

// Two joints per line: every 16 bytes here are 3 MB of a 100k-line plan.
static_assert(sizeof(CNode) <= 128, "a joint fits two cache lines");

namespace {

// A joint's place at zero is +0 whichever end made it: the ends meeting there may hold -0
// (a turn or a mirror leaves it) or +0, and the one that happens to make the joint again
// after an undo must not change how the joint saves.
double NoSignedZero(double v)
{
    return v + 0.0;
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

// The direction of a member at the joint: from its far end towards the joint (a member
// without vertices counts as pointing up).
double DirectionAtJoint(const CDrawObject& member, int32_t nodeId, double x, double y)
{
    const int count = member.GetVertexCount();
    if (count == 0)
        return 90.0;
    const int far = std::min(IsSecondNodeOf(member, nodeId) ? 0 : 1, count - 1);
    return LineAngle(member.X(far), member.Y(far), x, y);
}

// The list position before which a member of direction a and the given id goes: before the
// first listed member pointing beyond a by more than the tolerance, or pointing the same way
// within it with a greater id, else at the end. Members pointing the same way (a wall and its
// copy over it) thus stand in id order whatever order they came in, so an undo that brings
// one of them back gives the list as it was.
template <class It, class Direction, class Id>
It DirectionOrderPosition(It first, It last, double a, int32_t id, Direction direction, Id idOf)
{
    const double tolerance = (std::fabs(a) + 1.0) * 1e-7;
    for (It it = first; it != last; ++it) {
        const double listed = direction(*it);
        if (listed > a + tolerance || (listed >= a - tolerance && idOf(*it) > id))
            return it;
    }
    return last;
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

namespace {
uint64_t g_positionStamp = 0;
}  // namespace

uint64_t CNode::PositionStamp()
{
    return g_positionStamp;
}

uint64_t CNode::s_listStamp = 0;
uint64_t CNode::s_endMarkStamp = 0;

uint64_t CNode::EndMarkStamp()
{
    return s_endMarkStamp;
}

uint64_t CNode::ListStamp()
{
    return s_listStamp;
}

namespace {
uint64_t g_selectionStamp = 0;
// Joints are made and dropped off the main thread too (records, scenes).
std::atomic<int64_t> g_selectedJoints{0};

// Counts a joint whose flags were written whole (read or copied) selected.
void CountSelected(int32_t flags)
{
    if (flags & NODEF_SELECTED)
        g_selectedJoints.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

uint64_t CNode::SelectionStamp()
{
    return g_selectionStamp;
}

int64_t CountSelectedJoints()
{
    return g_selectedJoints.load(std::memory_order_relaxed);
}

namespace {
// The fixed joints of each window. Only joints with defining objects come here (axis
// crossings, few), and joints are made and dropped off the main thread too. Never freed:
// joints of windows that outlive this file's statics still leave it at exit.
struct FIXED_JOINTS {
    std::mutex mutex;
    std::vector<std::pair<const CDrawWnd*, std::unordered_set<CNode*>>> byWindow;
};

FIXED_JOINTS& Fixed()
{
    static FIXED_JOINTS* fixed = new FIXED_JOINTS;
    return *fixed;
}

bool IsFixed(int32_t a, int32_t b)
{
    return a != 0 || b != 0;
}

void NoteFixed(const CDrawWnd* window, CNode* node, bool fixed)
{
    if (!window)
        return;
    FIXED_JOINTS& all = Fixed();
    std::lock_guard<std::mutex> lock(all.mutex);
    auto it = std::find_if(all.byWindow.begin(), all.byWindow.end(),
                           [window](const auto& entry) { return entry.first == window; });
    if (fixed) {
        if (it == all.byWindow.end())
            it = all.byWindow.insert(all.byWindow.end(), {window, {}});
        it->second.insert(node);
    } else if (it != all.byWindow.end()) {
        it->second.erase(node);
        if (it->second.empty())
            all.byWindow.erase(it);
    }
}

// The joint's defining objects change from (a0, b0) to (a1, b1).
void NoteDefiningChange(const CDrawWnd* window, CNode* node, int32_t a0, int32_t b0, int32_t a1, int32_t b1)
{
    if (IsFixed(a0, b0) != IsFixed(a1, b1))
        NoteFixed(window, node, IsFixed(a1, b1));
}
}  // namespace

std::vector<CNode*> FixedJointsOf(const CDrawWnd& window)
{
    FIXED_JOINTS& all = Fixed();
    std::lock_guard<std::mutex> lock(all.mutex);
    for (const auto& [noted, joints] : all.byWindow)
        if (noted == &window)
            return std::vector<CNode*>(joints.begin(), joints.end());
    return {};
}

void CNode::NoteListChange()
{
    ++s_listStamp;
    if (m_window)
        m_window->NoteJointChanged(m_id);
}

void CNode::SetWindow(CDrawWnd* window)
{
    // Whether the joint is used is asked of its window.
    if (m_window)
        m_window->NoteJointChanged(m_id);
    if (IsFixed(m_objectA, m_objectB) && window != m_window) {
        NoteFixed(m_window, this, false);
        NoteFixed(window, this, true);
    }
    if (m_window && window != m_window)
        m_window->NoteJointLeftWindow();
    m_window = window;
    if (m_window)
        m_window->NoteJointChanged(m_id);
}

CNode::CNode(CDrawWnd* window, double x, double y, const CDrawObject* a, const CDrawObject* b)
    : m_objectA(a ? a->GetId() : 0), m_objectB(b ? b->GetId() : 0), m_window(window), m_x(NoSignedZero(x)),
      m_y(NoSignedZero(y))
{
    // A joint read or copied fills its lists after it is made. Its place needs no new position
    // stamp: a joint made is in no joint set yet, and joining one changes the set.
    ++s_listStamp;
    NoteDefiningChange(m_window, this, 0, 0, m_objectA, m_objectB);
}

CNode::~CNode()
{
    if (IsSelected())
        g_selectedJoints.fetch_sub(1, std::memory_order_relaxed);
    NoteDefiningChange(m_window, this, m_objectA, m_objectB, 0, 0);
}

std::unique_ptr<CNode> CNode::Read(ZEL_FILE& file, CDrawWnd* window)
{
    auto node = std::make_unique<CNode>(window, 0.0, 0.0);
    // The fields in file order, read from the stream or from a record decoded from its
    // window (both readers have the same names).
    const auto readFields = [&node](auto& in) {
        in.ReadInt(node->m_objectA);
        in.ReadInt(node->m_objectB);
        in.ReadCoordinate(node->m_x);
        in.ReadCoordinate(node->m_y);
        node->m_x = NoSignedZero(node->m_x);
        node->m_y = NoSignedZero(node->m_y);
        in.ReadInt(node->m_id);
        in.ReadInt(node->m_flags);
        for (NODE_LIST& list : node->m_lists)
            in.ReadIntArray(list);
    };
    // Nearly every joint lies whole in the window: it is decoded in one go. Any other (or
    // an unsound one) is read field by field, which fills every field afresh.
    {
        ZEL_RECORD record(file);
        readFields(record);
        if (record.Commit()) {
            ++g_positionStamp;
            if (window)
                window->NoteOwnJointMoved();
            CountSelected(node->m_flags);
            NoteDefiningChange(window, node.get(), 0, 0, node->m_objectA, node->m_objectB);
            return node;
        }
    }
    readFields(file);
    ++g_positionStamp;
    if (window)
        window->NoteOwnJointMoved();
    CountSelected(node->m_flags);
    NoteDefiningChange(window, node.get(), 0, 0, node->m_objectA, node->m_objectB);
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
    NoteDefiningChange(m_window, copy.get(), 0, 0, m_objectA, m_objectB);
    copy->m_flags = m_flags;
    CountSelected(copy->m_flags);
    copy->m_savedPosition = m_savedPosition;
    copy->m_lists = m_lists;
    return copy;
}

void CNode::Clear()
{
    NoteListChange();
    for (NODE_LIST& list : m_lists)
        list.clear();
    m_savedPosition.x = std::bit_cast<double>(kNoSavedPosition);
}

void CNode::AssignNewId()
{
    if (CProject* project = CurrentProject())
        m_id = project->TakeNextNodeId();
}

void CNode::SetPosition(double x, double y)
{
    // A joint put back where it stands (every crossing joint at each regeneration) leaves
    // the position indexes valid.
    if (x == m_x && y == m_y)
        return;
    m_x = NoSignedZero(x);
    m_y = NoSignedZero(y);
    ++g_positionStamp;
    if (m_window)
        m_window->NoteOwnJointMoved();
}

void CNode::SetFlags(int32_t mask, bool on)
{
    const int32_t flags = on ? (m_flags | mask) : (m_flags & ~mask);
    if ((flags ^ m_flags) & NODEF_SELECTED) {
        ++g_selectionStamp;
        g_selectedJoints.fetch_add((flags & NODEF_SELECTED) ? 1 : -1, std::memory_order_relaxed);
        // Noted in its window's list (a copy held by a record only adds an id the list
        // drops when next read).
        if ((flags & NODEF_SELECTED) && m_window)
            CSelectedObjectIds::NoteJoint(m_window->GetNodes(), m_id);
    }
    m_flags = flags;
}

void CNode::SetDefiningObjects(int32_t a, int32_t b)
{
    NoteListChange();
    NoteDefiningChange(m_window, this, m_objectA, m_objectB, a, b);
    m_objectA = a;
    m_objectB = b;
}

void CNode::SavePosition()
{
    m_savedPosition = POINT2D{m_x, m_y};
}

void CNode::RestorePosition()
{
    if (!HasSavedPosition())
        return;
    const POINT2D saved = m_savedPosition;
    m_savedPosition.x = std::bit_cast<double>(kNoSavedPosition);
    if (m_window)
        m_window->MoveNode(this, saved.x, saved.y);
    else
        SetPosition(saved.x, saved.y);
}

// ---------------------------------------------------------------------------------------------
// Lists

void CNode::Attach(const CDrawObject& object)
{
    const int listIndex = GetNodeListOfTypeCode(object.GetType());
    NODE_LIST& list = m_lists[size_t(listIndex)];
    const int32_t id = object.GetId();
    if (std::find(list.begin(), list.end(), id) != list.end())
        return;
    NoteListChange();
    if (!IsOrderedNodeList(listIndex) || !m_window) {
        // In id order, not in the order the objects came: an undo that brings an object back
        // to its joint then gives the list, and the saved file, exactly as they were.
        list.insert(std::find_if(list.begin(), list.end(), [id](int32_t listed) { return listed > id; }), id);
        return;
    }
    InsertInDirectionOrder(list, object);
}

void CNode::InsertInDirectionOrder(NODE_LIST& list, const CDrawObject& object) const
{
    // An id that no longer resolves is passed over.
    const auto position = DirectionOrderPosition(
        list.begin(), list.end(), DirectionAtJoint(object, m_id, m_x, m_y), object.GetId(),
        [this](int32_t id) {
            const CDrawObject* listed = m_window->FindObjectById(id);
            return listed ? DirectionAtJoint(*listed, m_id, m_x, m_y) : -1.7e200;
        },
        [](int32_t id) { return id; });
    list.insert(position, object.GetId());
}

void CNode::Detach(const CDrawObject& object)
{
    NODE_LIST& list = m_lists[size_t(GetNodeListOfTypeCode(object.GetType()))];
    const auto it = std::find(list.begin(), list.end(), object.GetId());
    if (it != list.end()) {
        NoteListChange();
        list.erase(it);
    }
}

void CNode::SortLists()
{
    if (!m_window)
        return;
    // A regeneration visits every joint: those without ordered members are not written to,
    // and a list whose order stands (most of them, regeneration after regeneration) is left
    // as it is, so that passes which noted joints by their lists can still rely on the note.
    for (int listIndex : {NODE_LIST_WALLS, NODE_LIST_BEAMS, NODE_LIST_STRIP_FOUNDATIONS}) {
        NODE_LIST& list = m_lists[size_t(listIndex)];
        if (list.empty())
            continue;
        // Made again in the old order, as Attach would: ids that no longer resolve dropped,
        // an id listed twice once, an id of another kind moved to its own list. Each member
        // is looked up and its direction worked out once (an insertion compares it with
        // every member before it).
        struct Ordered {
            int32_t id;
            double direction;
        };
        CSmallArray<Ordered, 8> sorted;
        for (int32_t id : list) {
            const CDrawObject* object = m_window->FindObjectById(id);
            if (!object)
                continue;
            if (GetNodeListOfTypeCode(object->GetType()) != listIndex) {
                Attach(*object);
            } else if (std::none_of(sorted.begin(), sorted.end(),
                                    [id](const Ordered& o) { return o.id == id; })) {
                const double a = DirectionAtJoint(*object, m_id, m_x, m_y);
                sorted.insert(DirectionOrderPosition(sorted.begin(), sorted.end(), a, id,
                                                     [](const Ordered& o) { return o.direction; },
                                                     [](const Ordered& o) { return o.id; }),
                              Ordered{id, a});
            }
        }
        if (!std::equal(sorted.begin(), sorted.end(), list.begin(), list.end(),
                        [](const Ordered& o, int32_t id) { return o.id == id; })) {
            NoteListChange();
            list.clear();
            for (const Ordered& o : sorted)
                list.push_back(o.id);
        }
    }
}

void CNode::RemoveDanglingIds()
{
    if (!m_window)
        return;
    for (NODE_LIST& list : m_lists)
        if (list.EraseIf([this](int32_t id) { return !m_window->FindObjectById(id); }) > 0)
            NoteListChange();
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
    for (int listIndex : kListsWithoutAxes)
        for (int32_t id : m_lists[size_t(listIndex)])
            if (m_window->FindObjectById(id))
                return false;
    // Two axes that no longer cross fix no place: a joint they made with nothing else on it
    // goes, as it would not be there had they never crossed (a step that turned them apart,
    // or the undo of one that turned them together, leaves it otherwise).
    const CDrawObject* a = m_window->FindObjectById(m_objectA);
    const CDrawObject* b = m_window->FindObjectById(m_objectB);
    POINT2D crossing;
    return !a || !b || !CrossingOf(*a, *b, crossing);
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

namespace {

// The pass joining joints now, if any.
CNode::CJoinPass* g_joinPass = nullptr;

}  // namespace

CNode::CJoinPass::CJoinPass(const CPointerSet* reach) : m_reach(reach), m_outer(g_joinPass)
{
    g_joinPass = this;
}

CNode::CJoinPass::~CJoinPass()
{
    g_joinPass = m_outer;
}

bool CNode::CJoinPass::Ahead(const CNode& node) const
{
    if (!m_at || !node.m_window || node.m_window != m_at->m_window || (m_reach && !m_reach->Contains(&node)))
        return false;
    const CNodeSet& set = node.m_window->GetNodes();
    return set.OrderOf(&node) > set.OrderOf(m_at);
}

void CNode::RecomputeJoints(const CPointerSet* kept)
{
    std::vector<CNode*> freed;
    if (!m_window || !JoinPairs(&freed, kept))
        return;
    // A join may free a member's end at its other joint (its side there trimmed away), where
    // the neighbours were mitred against it: that joint is built again too, unless the pass
    // has yet to come to it. Everything at these joints is rebuilt and joined once more, over
    // and over while a join frees another end (marks are only ever set, so this ends): the
    // outlines are then those of a pass that found every mark made.
    const CJoinPass* pass = g_joinPass;
    std::vector<CNode*> joints{this};
    std::vector<CDrawObject*> members;
    std::unordered_set<const CDrawObject*> seen;
    bool marked = true;
    for (size_t taken = 0; marked;) {
        for (CNode* node : freed)
            if (node && std::find(joints.begin(), joints.end(), node) == joints.end() && !(pass && pass->Ahead(*node)))
                joints.push_back(node);
        freed.clear();
        for (; taken < joints.size(); ++taken)
            for (int list : {NODE_LIST_WALLS, NODE_LIST_BEAMS, NODE_LIST_STRIP_FOUNDATIONS})
                for (int32_t id : joints[taken]->m_lists[size_t(list)])
                    if (CDrawObject* member = m_window->FindObjectById(id); member && seen.insert(member).second)
                        members.push_back(member);
        for (CDrawObject* member : members)
            member->Regenerate();
        marked = false;
        for (CNode* node : joints) {
            // The joint may not have been joined yet (it lies beyond the pass): its lists are
            // put in order first, as the pass does before it joins a joint.
            if (node != this)
                node->SortLists();
            marked = node->JoinPairs(&freed) || marked;
        }
    }
    // The rebuilt members' other joints are joined again, but for those the pass has yet to
    // come to. Such a joint's lists are put in order first: a step may have turned a member
    // there past another, and joined in a stale order, neighbours would meet that do not face
    // each other (past a panel between them, say).
    std::vector<CNode*> others;
    for (CDrawObject* member : members)
        for (int n = 0; n < member->GetNodeCount(); ++n)
            if (CNode* other = member->GetNode(n);
                other && std::find(joints.begin(), joints.end(), other) == joints.end() &&
                std::find(others.begin(), others.end(), other) == others.end() && !(pass && pass->Ahead(*other)))
                others.push_back(other);
    for (CNode* other : others) {
        other->SortLists();
        other->RecomputeJoints();
    }
}

namespace {

// The end marks of a pair, a's in the low byte and b's in the next.
uint32_t PairMarks(const CDrawObject& a, const CDrawObject& b)
{
    constexpr uint32_t kMarks = OBJF2_LTRIM | OBJF2_RTRIM;
    return (a.GetFlags2() & kMarks) | ((b.GetFlags2() & kMarks) << 8);
}

// Joins one pair of neighbours at the joint, each side only when asked (a member left as it
// stands keeps its outlines while its neighbour is joined against it).
void JoinPair(CNode& joint, CDrawObject& a, CDrawObject& b, int outlines, bool joinA, bool joinB)
{
    int32_t edgeA = 0;
    int32_t edgeB = 0;
    GetJoinEdges(a, b, joint.GetId(), &edgeA, &edgeB);
    const OBJECT_CLASS_REGISTRATION* classA = FindObjectClass(a.GetType());
    const OBJECT_CLASS_REGISTRATION* classB = FindObjectClass(b.GetType());
    for (int outline = 0; outline < outlines; ++outline) {
        if (joinA && classA && classA->joinAtNode)
            classA->joinAtNode(a, b, edgeA, edgeB, joint, outline);
        if (joinB && classB && classB->joinAtNode)
            classB->joinAtNode(b, a, edgeB, edgeA, joint, outline);
    }
}

}  // namespace

bool CNode::JoinOnly(const CPointerSet& only)
{
    bool marked = false;
    if (!m_window)
        return false;
    for (const auto [list, outlines] : {std::pair{NODE_LIST_WALLS, 2}, std::pair{NODE_LIST_BEAMS, 1},
                                        std::pair{NODE_LIST_STRIP_FOUNDATIONS, 2}}) {
        const NODE_LIST& ids = m_lists[size_t(list)];
        const size_t n = ids.size();
        for (size_t i = 0; i < n; ++i) {
            CDrawObject* a = m_window->FindObjectById(ids[i]);
            CDrawObject* b = m_window->FindObjectById(ids[(i + 1) % n]);
            if (!a || !b || (!only.Contains(a) && !only.Contains(b)) || EndIsFree(*a, m_id) || EndIsFree(*b, m_id))
                continue;
            const uint32_t marksBefore = PairMarks(*a, *b);
            JoinPair(*this, *a, *b, outlines, only.Contains(a), only.Contains(b));
            marked = PairMarks(*a, *b) != marksBefore || marked;
        }
    }
    return marked;
}

bool CNode::JoinPairs(std::vector<CNode*>* freed, const CPointerSet* kept)
{
    constexpr uint32_t kMarks = OBJF2_LTRIM | OBJF2_RTRIM;
    bool marked = false;
    struct Pass {
        int list;
        int outlines;   // walls and strip foundations have two outlines, beams one
    };
    for (const Pass pass : {Pass{NODE_LIST_WALLS, 2}, Pass{NODE_LIST_BEAMS, 1},
                            Pass{NODE_LIST_STRIP_FOUNDATIONS, 2}}) {
        if (m_lists[size_t(pass.list)].empty())
            continue;
        // Each member looked up once (joining changes outlines, never the set or the list);
        // null for an id that no longer resolves.
        CSmallArray<CDrawObject*, 8> members;
        for (int32_t id : m_lists[size_t(pass.list)])
            members.push_back(m_window->FindObjectById(id));
        const size_t n = members.size();
        for (size_t i = 0; i < n; ++i) {
            CDrawObject* a = members[i];
            CDrawObject* b = members[(i + 1) % n];
            if (!a || !b || EndIsFree(*a, m_id) || EndIsFree(*b, m_id))
                continue;
            const bool joinA = !kept || !kept->Contains(a);
            const bool joinB = !kept || !kept->Contains(b);
            if (!joinA && !joinB)
                continue;
            const uint32_t marksBefore = PairMarks(*a, *b);
            JoinPair(*this, *a, *b, pass.outlines, joinA, joinB);
            const uint32_t marksAfter = PairMarks(*a, *b);
            if (marksAfter != marksBefore) {
                marked = true;
                ++s_endMarkStamp;
                // The joints of the ends just freed.
                const uint32_t set = marksAfter & ~marksBefore;
                for (const auto& [object, bits] : {std::pair{a, set & kMarks}, std::pair{b, (set >> 8) & kMarks}}) {
                    if (freed && (bits & OBJF2_LTRIM))
                        freed->push_back(object->GetNode(0));
                    if (freed && (bits & OBJF2_RTRIM))
                        freed->push_back(object->GetNode(1));
                }
            }
        }
        // Every wall here now has its neighbours mitred against it as it stands: each keeps
        // its ends for a later step to learn whether its neighbours here still meet it so.
        // Each also keeps the walls it was joined between, but only where nothing else stands
        // here (a column cuts the walls after they are joined; id 0 names no neighbour). A
        // member kept as it stands keeps what it knows: it was joined between the same
        // neighbours at the same ends.
        if (pass.list == NODE_LIST_WALLS) {
            const NODE_LIST& ids = m_lists[size_t(pass.list)];
            bool wallsAlone = true;
            for (int list = 0; list < NODE_LIST_COUNT; ++list)
                wallsAlone = wallsAlone && (list == NODE_LIST_WALLS || m_lists[size_t(list)].empty());
            for (size_t i = 0; i < n; ++i)
                if (CDrawObject* member = members[i]; member && !(kept && kept->Contains(member)))
                    if (const OBJECT_CLASS_REGISTRATION* kind = FindObjectClass(member->GetType()); kind && kind->noteJoinedAt)
                        kind->noteJoinedAt(*member, *this, wallsAlone ? ids[(i + n - 1) % n] : 0,
                                           wallsAlone ? ids[(i + 1) % n] : 0);
        }
    }
    return marked;
}

void CNode::MoveToCrossing()
{
    // Most joints have nothing to change here: they are only read, so that a regeneration
    // of a large drawing does not write every joint back to memory.
    if (!m_lists[NODE_LIST_AXES].empty()) {
        // The axes list is no use of the joint (IsUnused): only the stamp grows.
        ++s_listStamp;
        m_lists[NODE_LIST_AXES].clear();
    }
    // Id 0 names no object: a joint fixed by none is done without reading further (the
    // window pointer lies in the joint's second cache line).
    if ((m_objectA == 0 && m_objectB == 0) || !m_window)
        return;
    CDrawObject* a = m_window->FindObjectById(m_objectA);
    CDrawObject* b = m_window->FindObjectById(m_objectB);
    if ((!a && m_objectA != 0) || (!b && m_objectB != 0))
        NoteListChange();
    const int32_t oldA = m_objectA, oldB = m_objectB;
    if (!a && m_objectA != 0)
        m_objectA = 0;
    if (!b && m_objectB != 0)
        m_objectB = 0;
    NoteDefiningChange(m_window, this, oldA, oldB, m_objectA, m_objectB);
    if (!a || !b)
        return;
    POINT2D crossing;
    if (CrossingOf(*a, *b, crossing))
        m_window->MoveNode(this, crossing.x, crossing.y);
}

bool CNode::CrossingOf(const CDrawObject& a, const CDrawObject& b, POINT2D& crossing)
{
    const bool aFirst = a.GetId() <= b.GetId();
    const CDrawObject& first = aFirst ? a : b;
    const CDrawObject& second = aFirst ? b : a;
    SEGMENT2D s1;
    SEGMENT2D s2;
    return first.GetSegment(&s1) && second.GetSegment(&s2) && IntersectSegments(s1, s2, crossing);
}

namespace {

// Moves the end of the segment nearer to the point p (the second end when both are as near)
// to the crossing c.
void MoveNearerEnd(SEGMENT2D& segment, const POINT2D& p, const POINT2D& c)
{
    const double d0 = std::hypot(segment.start.x - p.x, segment.start.y - p.y);
    const double d1 = std::hypot(segment.end.x - p.x, segment.end.y - p.y);
    if (d0 < d1)
        segment.start = c;
    else
        segment.end = c;
}

int OppositeEdge(int32_t edge)
{
    return edge < 3 ? 3 : 1;
}

}  // namespace

void CNode::TrimOutlinesAtColumns(const CPointerSet* only)
{
    // Only columns and panels (in the beams list) cut anything.
    if (!m_window || !HasCuttingMembers())
        return;
    auto objectsOf = [this](int list, const CPointerSet* among) {
        std::vector<CDrawObject*> objects;
        for (int32_t id : m_lists[size_t(list)])
            if (CDrawObject* object = m_window->FindObjectById(id); object && (!among || among->Contains(object)))
                objects.push_back(object);
        return objects;
    };
    const std::vector<CDrawObject*> walls = objectsOf(NODE_LIST_WALLS, only);
    const std::vector<CDrawObject*> beams = objectsOf(NODE_LIST_BEAMS, only);
    const std::vector<CDrawObject*> strips = objectsOf(NODE_LIST_STRIP_FOUNDATIONS, only);
    const POINT2D here{m_x, m_y};

    for (CDrawObject* column : objectsOf(NODE_LIST_COLUMNS, nullptr)) {
        if (!column->IsLayerOn())
            continue;
        const OBJECT_CLASS_REGISTRATION* columnClass = FindObjectClass(column->GetType());
        // 1. The column's plaster against the walls standing on it.
        if (column->HasFlags2(OBJF2_PLASTER) &&
            m_window->GetKindFilter()[KIND_FILTER_COLUMN_PLASTER] && columnClass &&
            columnClass->plasterOutline) {
            OUTLINE_LIST* plaster = columnClass->plasterOutline(*column);
            const std::vector<POINT2D> plasterPolygon =
                columnClass->plasterPolygon ? columnClass->plasterPolygon(*column)
                                            : std::vector<POINT2D>();
            for (CDrawObject* wall : walls) {
                if (wall->GetThickness() < 9.989999e-5 || wall->GetVertexCount() < 2)
                    continue;
                const OBJECT_CLASS_REGISTRATION* wallClass = FindObjectClass(wall->GetType());
                if (wall->HasFlags2(OBJF2_PLASTER)) {
                    if (!only && wallClass && wallClass->plasterSide) {
                        for (int side : {1, 2}) {
                            const std::vector<POINT2D> polygon = wallClass->plasterSide(*wall, side);
                            column->ClipOutlineByPolygon(polygon.data(), int(polygon.size()),
                                                         plaster, true);
                        }
                    }
                    wall->ClipOutlineByPolygon(plasterPolygon.data(), int(plasterPolygon.size()),
                                               GetOutlineList(*wall, 1), true);
                }
                if (only)
                    continue;
                POINT2D strip[4];
                MakeStripCornerPoints(strip, wall->X(0), wall->Y(0), wall->X(1), wall->Y(1),
                                      wall->GetThickness(), wall->GetDelta());
                column->ClipOutlineByPolygon(strip, 4, plaster, true);
            }
        }
        // 2., 3. The members' outlines cut at the cross-section.
        const std::vector<POINT2D> section = column->GetVertexPoints();
        const int n = int(section.size());
        for (CDrawObject* beam : beams)
            beam->ClipOutlineByPolygon(section.data(), n, GetOutlineList(*beam, 0), true);
        for (const std::vector<CDrawObject*>* members : {&walls, &strips}) {
            for (CDrawObject* member : *members) {
                member->ClipOutlineByPolygon(section.data(), n, GetOutlineList(*member, 0), true);
                member->ClipOutlineByPolygon(section.data(), n, GetOutlineList(*member, 1), true);
            }
        }
        // 4. Members whose ends are free of mitring meet at the crossing of their sides.
        for (const std::vector<CDrawObject*>* members : {&beams, &walls, &strips}) {
            for (size_t i = 0; i < members->size(); ++i) {
                for (size_t j = i + 1; j < members->size(); ++j) {
                    CDrawObject* p = (*members)[i];
                    CDrawObject* q = (*members)[j];
                    if (p == q || CanJoinAtNode(*p, *q, *this))
                        continue;
                    int32_t ep = 0;
                    int32_t eq = 0;
                    GetJoinEdges(*p, *q, m_id, &ep, &eq);
                    for (int outline : {0, 1}) {
                        OUTLINE_LIST* lp = GetOutlineList(*p, outline);
                        OUTLINE_LIST* lq = GetOutlineList(*q, outline);
                        if (!lp || !lq)
                            continue;
                        for (int round = 0; round < 2; ++round) {
                            const int32_t edgeP = round == 0 ? ep : OppositeEdge(ep);
                            const int32_t edgeQ = round == 0 ? eq : OppositeEdge(eq);
                            for (OUTLINE_SEGMENT& sp : *lp) {
                                if (sp.edge != edgeP)
                                    continue;
                                for (OUTLINE_SEGMENT& sq : *lq) {
                                    POINT2D crossing;
                                    if (sq.edge != edgeQ ||
                                        !IntersectSegments(sp.segment, sq.segment, crossing))
                                        continue;
                                    MoveNearerEnd(sp.segment, here, crossing);
                                    MoveNearerEnd(sq.segment, here, crossing);
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // Panels cut the beams that run through them.
    for (CDrawObject* panel : only ? objectsOf(NODE_LIST_BEAMS, nullptr) : beams) {
        if (GetEffectiveType(*panel) != OBJ_PANEL || panel->GetVertexCount() < 2)
            continue;
        POINT2D strip[4];
        MakeStripCornerPoints(strip, panel->X(0), panel->Y(0), panel->X(1), panel->Y(1),
                              panel->GetThickness(), panel->GetDelta());
        for (CDrawObject* beam : beams)
            if (GetEffectiveType(*beam) == OBJ_BEAM)
                beam->ClipOutlineByPolygon(strip, 4, GetOutlineList(*beam, 0), true);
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
