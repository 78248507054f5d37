#include "model/LocalRegeneration.h"

#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/FixedJoints.h"
#include "model/LevelCarriers.h"
#include "model/Node.h"
#include "model/ObjectFields.h"
#include "model/RegenerationHold.h"
#include "model/RegenerationSteps.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// A step that reaches most of the plan regenerates the whole window, which then costs no
// more; below this many objects it always goes the local road.
constexpr size_t kAlwaysLocal = 4096;

bool ReachesMostOfPlan(size_t reached, const CDrawWnd& window)
{
    return reached > kAlwaysLocal && reached > size_t(window.GetObjects().GetCount()) / 4 * 3;
}

// Kinds whose regeneration reads only their own joints and parents, and which nothing else
// follows except through their joints and children. Roofs read only themselves, roof planes
// only the places of their joints.
bool IsLocalKind(const CDrawObject& object)
{
    switch (GetEffectiveType(object)) {
    case OBJ_WALL:
    case OBJ_COLUMN:
    case OBJ_BEAM:
    case OBJ_LINE:
    case OBJ_ARC:      // arcs and circles read only the places of their joints
    case OBJ_CIRCLE:
    case OBJ_DOOR_WINDOW:
    case OBJ_STRIP_FOUNDATION:
    case OBJ_ROOF:
    case OBJ_ROOF_PLANE:
    case OBJ_CURVE:    // curves read only the places of their joints
    // A level mark reads the level under its point: it finishes last, and a step over what
    // lies under a mark brings the mark along (LevelMarksIn). Nothing reads a mark.
    case OBJ_LEVEL_MARK:
    // A stair builds its plan from its own definition, placed by its point; nothing reads it.
    case OBJ_STAIR:
    // Read only themselves, and nothing looks for them: a text, a label, a section level mark,
    // a freehand line, a picture, a bar (its labels along its own segments).
    case OBJ_TEXT:
    case OBJ_REINFORCEMENT:
    case OBJ_LABEL:
    case OBJ_SECTION_LEVEL_MARK:
    case OBJ_FREEHAND_LINE:
    case OBJ_BITMAP:
    // A hole is a child of its slab, which it notes; a hatch reads only its slab (its parent)
    // and the slab's holes, which come along as the slab's children.
    case OBJ_SLAB_HOLE:
    case OBJ_HATCH:
    // Single footings and tie beams: a footing reads its column (its parent) and the tie beams
    // and panels at the column's joint, and cuts the lower tie beams there; a tie beam is cut
    // by the footings and strips at its ends. Everything at a joint holding a column or a strip
    // comes along, and a column brings its footings as children.
    case OBJ_SINGLE_FOOTING:
    case OBJ_TIE_BEAM:
    // A panel reads only its joints. It cuts the beams at them again where they were not
    // regenerated, which leaves them as they were; a footing or strip it cuts stands at a
    // column's or strip's joint, all of which comes along. A load reads only itself.
    case OBJ_PANEL:
    case OBJ_LOAD:
    // Slab edges are walls, beams or strips of their own types: their slabs follow as children.
    case OBJ_ARCH_SLAB_EDGE:
    case OBJ_STRUCT_SLAB_EDGE:
    case OBJ_RAFT_SLAB_EDGE:
    // Lights, cameras and camera paths read only themselves and nothing looks for them; a
    // light asks the pictures to render again, a camera its own view.
    case OBJ_LIGHT:
    case OBJ_CAMERA_PATH:
    // A block reads only its own records and the objects it owns, and nothing looks for it. A
    // library object reads only its own mesh; a slab's hatches leave its outline out, so it
    // notes its slab as its parent and the hatches come along as the slab's children.
    case OBJ_BLOCK:
    case OBJ_LIBRARY_OBJECT:
        return true;
    default:
        return IsFollower(object);
    }
}

void AddId(std::vector<int32_t>& ids, std::unordered_set<int32_t>& known, int32_t id)
{
    if (id != 0 && known.insert(id).second)
        ids.push_back(id);
}

// The first step of a full regeneration for the joints at crossings: each moves to the
// crossing of the two axes that fix it and lets go of its axes, which every axis then takes
// again as it finds its crossings. The joints looked at are the window's fixed joints (a few,
// also those whose axes no longer meet), those of the step and those of every axis. False,
// and nothing done, when a member of a kind the local road does not rebuild stands at one,
// or a fixed joint is not found in the set by its id.
// The axes in set order and the joints that moved are handed back.
bool MoveCrossingJoints(CDrawWnd& window, const std::vector<CNode*>& joints,
                        std::vector<CDrawObject*>& axes, std::vector<CNode*>& moved)
{
    axes = window.GetObjectsOfType(OBJ_AXIS);
    std::vector<CNode*> crossing;
    std::unordered_set<const CNode*> seen;
    auto add = [&](CNode* node) {
        if (node && node->HasCrossingWork() && seen.insert(node).second)
            crossing.push_back(node);
    };
    for (CNode* node : joints)
        add(node);
    for (const CDrawObject* axis : axes)
        for (int n = 0; n < axis->GetNodeCount(); ++n)
            add(axis->GetNode(n));
    // In id order, so that the step does the same every time. A fixed joint its id does not
    // find is a copy kept by an undo record or shares its id with another joint: which, only
    // a walk of the set would tell.
    std::vector<CNode*> fixed = FixedJointsOf(window);
    for (const CNode* node : fixed)
        if (window.FindNodeById(node->GetId()) != node)
            return false;
    std::sort(fixed.begin(), fixed.end(), [](const CNode* a, const CNode* b) { return a->GetId() < b->GetId(); });
    for (CNode* node : fixed)
        add(node);
    if (ReachesMostOfPlan(crossing.size(), window))
        return false;
    for (const CNode* node : crossing)
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t id : node->GetList(list))
                if (const CDrawObject* object = window.FindObjectById(id);
                    object && object->GetType() != OBJ_AXIS && !IsLocalKind(*object))
                    return false;
    for (CNode* node : crossing) {
        const double x = node->GetX(), y = node->GetY();
        node->MoveToCrossing();
        if (node->GetX() != x || node->GetY() != y)
            moved.push_back(node);
    }
    return true;
}

// The level marks the step may have changed the level of, not among those seen: each whose
// point lies in one of the boxes widened by the pick tolerance, as a mark's search widens
// them, and by a margin beyond its rounding. The marks are found by their boxes, which hold
// their points.
std::vector<CDrawObject*> LevelMarksIn(const CDrawWnd& window, const std::vector<BOX2D>& boxes,
                                       const std::unordered_set<const CDrawObject*>& seen)
{
    std::vector<CDrawObject*> marks;
    // Counted, not listed: a plan without marks never makes the list of them (a walk of the
    // set the first time).
    if (boxes.empty() || window.GetObjects().CountOfKind(OBJ_LEVEL_MARK) == 0)
        return marks;
    std::unordered_set<const CDrawObject*> found;
    const double t = window.GetPickTolerance();
    for (const BOX2D& box : boxes) {
        if (!(box.xmin <= box.xmax && box.ymin <= box.ymax))
            continue;
        const double mx = t + (std::fabs(box.xmin) + std::fabs(box.xmax) + std::fabs(t) + 1.0) * 1e-6;
        const double my = t + (std::fabs(box.ymin) + std::fabs(box.ymax) + std::fabs(t) + 1.0) * 1e-6;
        const double xmin = box.xmin - mx, xmax = box.xmax + mx;
        const double ymin = box.ymin - my, ymax = box.ymax + my;
        CBoxFilter filter;
        filter.AtMost(CBoxFilter::XMIN, xmax)
            .AtMost(CBoxFilter::YMIN, ymax)
            .AtLeast(CBoxFilter::XMAX, xmin)
            .AtLeast(CBoxFilter::YMAX, ymin);
        for (CDrawObject* object : window.GetObjects().Passing(filter)) {
            if (object->GetType() != OBJ_LEVEL_MARK || object->GetVertexCount() < 1 || seen.count(object))
                continue;
            const double x = object->X(0), y = object->Y(0);
            if (x >= xmin && x <= xmax && y >= ymin && y <= ymax && found.insert(object).second)
                marks.push_back(object);
        }
    }
    return marks;
}

// The items from `first` on, in the order a walk of the set meets them.
template <class Item>
void SortInSetOrder(const CObjectSet& set, std::vector<Item*>& items, size_t first = 0)
{
    if (items.size() <= first + 1)
        return;
    std::vector<std::pair<uint64_t, Item*>> keyed;
    keyed.reserve(items.size() - first);
    for (size_t i = first; i < items.size(); ++i)
        keyed.emplace_back(set.OrderOf(items[i]), items[i]);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = first; i < items.size(); ++i)
        items[i] = keyed[i - first].second;
}

} // namespace

void CLocalRegeneration::Note(const CDrawObject& object)
{
    if (m_tooMany)
        return;
    AddId(m_objectIds, m_objectIdSet, object.GetId());
    if (object.GetType() == OBJ_AXIS)
        m_axisNoted = true;
    for (int i = 0; i < object.GetNodeCount(); ++i)
        AddId(m_jointIds, m_jointIdSet, object.GetNodeId(i));
    if (CarriesALevel(object.GetType()))
        m_carrierBoxes.push_back(object.GetBox());
    // An object about to leave the drawing cannot lead the step to its children later.
    for (int i = 0; i < object.GetChildCount(); ++i) {
        AddId(m_objectIds, m_objectIdSet, object.GetChildId(i));
        if (const CDrawObject* child = object.GetChild(i); child && CarriesALevel(child->GetType()))
            m_carrierBoxes.push_back(child->GetBox());
    }
    if (IsFollower(object))
        return;
    for (int i = 0; i < object.GetParentCount(); ++i)
        AddId(m_objectIds, m_objectIdSet, object.GetParentId(i));
}

void CLocalRegeneration::Merge(const CLocalRegeneration& other)
{
    m_tooMany = m_tooMany || other.m_tooMany;
    if (m_tooMany)
        return;
    m_axisNoted = m_axisNoted || other.m_axisNoted;
    for (int32_t id : other.m_objectIds)
        AddId(m_objectIds, m_objectIdSet, id);
    for (int32_t id : other.m_jointIds)
        AddId(m_jointIds, m_jointIdSet, id);
    m_carrierBoxes.insert(m_carrierBoxes.end(), other.m_carrierBoxes.begin(), other.m_carrierBoxes.end());
}

void CLocalRegeneration::RegenerateAround(CDrawWnd& window, const JointsReached& reached) const
{
    if (PutOffLocalRegeneration(window, *this))
        return;
    if (Run(window, reached))
        return;
    if (reached) {
        std::vector<CNode*> every;
        for (CNode* node : window.GetNodes())
            every.push_back(node);
        reached(every);
    }
    window.Regenerate();
}

bool CLocalRegeneration::Run(CDrawWnd& window, const JointsReached& reached) const
{
    if (m_tooMany || !window.GetStory())
        return false;
    std::vector<CDrawObject*> objects;
    std::unordered_set<const CDrawObject*> seenObjects;
    std::vector<CNode*> joints;
    std::unordered_set<const CNode*> seenJoints;
    bool local = true;
    // An axis or a joint at a crossing was reached: the axes and their crossings are brought
    // up to date too. So they are after an axis noted has left (its crossings may be gone
    // with the joints emptied by it).
    bool crossings = m_axisNoted;
    auto addObject = [&](CDrawObject* object) {
        if (!object || !seenObjects.insert(object).second)
            return;
        if (object->GetType() == OBJ_AXIS)
            crossings = true;
        else if (!IsLocalKind(*object))
            local = false;
        objects.push_back(object);
    };
    auto addJoint = [&](CNode* node) {
        if (!node || !seenJoints.insert(node).second)
            return;
        if (node->HasCrossingWork())
            crossings = true;
        joints.push_back(node);
    };
    auto addObjectsAt = [&](const CNode& node) {
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t id : node.GetList(list))
                addObject(window.FindObjectById(id));
    };
    for (int32_t id : m_objectIds)
        addObject(window.FindObjectById(id));
    for (int32_t id : m_jointIds)
        addJoint(window.FindNodeById(id));
    // Everything at a noted joint is joined anew (a member came or went there).
    for (size_t j = 0, noted = joints.size(); j < noted && local; ++j)
        addObjectsAt(*joints[j]);
    // The children of all of them follow again, and every joint they touch is mitred again.
    // At a joint holding columns or strip foundations everything is regenerated: a column
    // cuts the outlines it holds, and cutting an outline cut before does not give the same
    // numbers to the last bit; a strip joined to one whose ends were joined before loses the
    // corners its flanges start from. The axes are regenerated apart (below).
    size_t expanded = 0;
    auto expand = [&]() {
        for (; expanded < objects.size() && local; ++expanded) {
            if (ReachesMostOfPlan(objects.size(), window))
                return false;
            const CDrawObject& object = *objects[expanded];
            if (object.GetType() == OBJ_AXIS)
                continue;
            for (int c = 0; c < object.GetChildCount(); ++c)
                addObject(object.GetChild(c));
            for (int n = 0; n < object.GetNodeCount(); ++n) {
                CNode* node = object.GetNode(n);
                if (!node || seenJoints.count(node))
                    continue;
                addJoint(node);
                if (node->GetColumnCount() > 0 || !node->GetList(NODE_LIST_STRIP_FOUNDATIONS).empty())
                    addObjectsAt(*node);
            }
        }
        return true;
    };
    if (!expand() || !local)
        return false;
    std::vector<CDrawObject*> axes;
    if (crossings) {
        std::vector<CNode*> moved;
        if (!MoveCrossingJoints(window, joints, axes, moved))
            return false;
        for (const CDrawObject* axis : axes)
            seenObjects.insert(axis);
        // The joints that moved to their crossings take what stands on them along.
        for (CNode* node : moved) {
            addJoint(node);
            addObjectsAt(*node);
        }
        if (!expand() || !local)
            return false;
    }
    // The members left as they are at those joints are re-mitred there: their kinds must be
    // ones whose outlines the joint rebuilds. Their outlines change with it, and so must what
    // they derive from them (the box the file keeps, the hatch), as after a full regeneration.
    std::vector<CDrawObject*> remitred;
    std::unordered_set<const CDrawObject*> seenRemitred;
    for (const CNode* node : joints)
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t id : node->GetList(list))
                if (CDrawObject* other = window.FindObjectById(id); other && !seenObjects.count(other)) {
                    if (!IsLocalKind(*other))
                        return false;
                    const bool joined = list == NODE_LIST_WALLS || list == NODE_LIST_BEAMS ||
                                        list == NODE_LIST_STRIP_FOUNDATIONS;
                    if (joined && seenRemitred.insert(other).second)
                        remitred.push_back(other);
                }
    // Every axis first, in set order, as a full regeneration meets them: each one's crossings
    // with those before it are found on their ends as they stand.
    std::erase_if(objects, [](const CDrawObject* object) { return object->GetType() == OBJ_AXIS; });
    objects.insert(objects.begin(), axes.begin(), axes.end());

    if (reached)
        reached(joints);
    // The level carriers' boxes as the step found them and, below, as it leaves them.
    std::vector<BOX2D> carrierBoxes = m_carrierBoxes;
    auto addCarrierBoxes = [&]() {
        for (const CDrawObject* object : objects)
            if (CarriesALevel(object->GetType()))
                carrierBoxes.push_back(object->GetBox());
    };
    addCarrierBoxes();
    // A full regeneration meets the objects and joins the joints in set order, and a joint's
    // joins may read what an earlier one left (a short wall mitred at one end first is
    // mitred otherwise at the other): the same order here, after the axes.
    SortInSetOrder(window.GetNodes(), joints);
    SortInSetOrder(window.GetObjects(), objects, axes.size());
    // The passes of a full regeneration, in its order, over these objects and joints.
    UNFINISHED_OBJECTS unfinished;
    PlaceColumnsFirst(objects);
    for (CDrawObject* object : objects)
        RegenerateFollowingJoints(object, unfinished);
    {
        // The joints are in set order; the pass comes to none but them.
        CNode::CJoinPass pass(&seenJoints);
        for (CNode* node : joints)
            if (node->HasMembersToJoin()) {
                pass.At(node);
                node->SortLists();
                node->RecomputeJoints();
            }
    }
    for (CDrawObject* object : objects)
        if (GetEffectiveType(*object) == OBJ_STRIP_FOUNDATION)
            if (const OBJECT_FIELDS* fields = GetObjectFields(*object); fields && fields->regenerateOutline)
                fields->regenerateOutline(*object);
    for (CNode* node : joints)
        if (node->HasCuttingMembers())
            node->TrimOutlinesAtColumns();
    FinishUnfinished(unfinished);
    for (CDrawObject* member : remitred) {
        member->FinishGeometry();
        member->UpdateExtents();
    }
    // The marks over what changed read their levels last, from the boxes as they now stand.
    addCarrierBoxes();
    UNFINISHED_OBJECTS marks;
    for (CDrawObject* mark : LevelMarksIn(window, carrierBoxes, seenObjects))
        RegenerateFollowingJoints(mark, marks);
    FinishUnfinished(marks);
    window.UpdateExtents();
    SetProjectChanged(true);
    window.Invalidate();
    return true;
}
