#include "model/UndoRecords.h"

#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/LocalRegeneration.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/RegenerationHold.h"
#include "model/RegenerationSteps.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"
#include "platform/StringTable.h"
#include "model/DrawWnd.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Brings the objects a step moved, turned or put back in place up to date together and
// draws them.
void UpdateTogether(const std::vector<CDrawObject*>& objects)
{
    UpdateInPlaceTogether(objects);
    for (CDrawObject* object : objects)
        object->Draw();
}

// The objects of a move or turn that are in the drawing, in the record's order, then the
// objects that went with them.
std::vector<CDrawObject*> MovedAndFollowers(CDrawWnd& window, const CIdArray& ids,
                                            const std::vector<CDrawObject*>& followers)
{
    std::vector<CDrawObject*> objects;
    for (int32_t id : ids)
        if (CDrawObject* object = window.FindObjectById(id))
            objects.push_back(object);
    objects.insert(objects.end(), followers.begin(), followers.end());
    return objects;
}

// Takes the object out of the window's set and hands it over (null when it is not there).
std::unique_ptr<CDrawObject> TakeFromSet(CDrawWnd& window, CDrawObject* object)
{
    CDrawObjectSet& set = window.GetObjects();
    std::vector<CDrawObject*> others;
    CDrawObject* taken = nullptr;
    while (CDrawObject* candidate = set.RemoveByKey(object->GetId())) {
        if (candidate == object) {
            taken = candidate;
            break;
        }
        others.push_back(candidate);
    }
    for (CDrawObject* other : others)
        set.Add(other);
    return std::unique_ptr<CDrawObject>(taken);
}

// The ids of the objects of every list of the joint.
void AddObjectsAt(std::vector<int32_t>& ids, const CNode* node)
{
    if (!node)
        return;
    for (int list = 0; list < NODE_LIST_COUNT; ++list)
        for (int32_t id : node->GetList(list))
            ids.push_back(id);
}

// The joint a joint edit's redo moves again: of the joints at the place it was moved from, the
// first not yet taken that holds one of its objects (two joints may share the place), else
// the first not yet taken.
const CNode* FindEditedJoint(const CDrawWnd& window, const NODE_STATE& state,
                             const std::vector<int32_t>& taken)
{
    std::vector<CNode*> here;
    window.FindNodesAt(state.before->GetX(), state.before->GetY(), here);
    std::erase_if(here, [&taken](const CNode* node) {
        return std::find(taken.begin(), taken.end(), node->GetId()) != taken.end();
    });
    // By id: the choice does not hang on the order the position index keeps.
    std::sort(here.begin(), here.end(), [](const CNode* a, const CNode* b) { return a->GetId() < b->GetId(); });
    std::vector<int32_t> own = state.leftBehind;
    AddObjectsAt(own, state.before.get());
    for (const CNode* node : here)
        for (int32_t id : own)
            for (int list = 0; list < NODE_LIST_COUNT; ++list) {
                const NODE_LIST& ids = node->GetList(list);
                if (std::find(ids.begin(), ids.end(), id) != ids.end())
                    return node;
            }
    return here.empty() ? nullptr : here.front();
}

// Puts the kept places back on the objects still in the drawing, brings each up to date and
// notes it for the regeneration that follows.
void PutKeptPlaces(CDrawWnd& window, const std::vector<OBJECT_PLACE>& places, CLocalRegeneration& around)
{
    std::vector<CDrawObject*> placed;
    for (const OBJECT_PLACE& place : places)
        if (CDrawObject* object = window.FindObjectById(place.id)) {
            // A place keeps its number of corners, so an outline the regeneration made with
            // another number (a slab in the beams) comes back whole, with the order of the
            // members it walks.
            size_t at = 0;
            object->Erase();
            object->RestorePlace(place.numbers, at);
            around.Note(*object);
            placed.push_back(object);
            // Each end goes back to the joint it was on. A place keeps the ends in the order
            // the object had then: where a step turned it round (a wall set to point the
            // other way), its slots name the other ends' joints by now, and a look-up by
            // position may find another joint standing within the tolerance.
            if (!place.joints.empty())
                window.NameFormerJoints(place.id, place.joints);
        }
    UpdateTogether(placed);
    window.DropFormerJoints();
}

// Notes the object of the id, when it is in the drawing.
void NoteById(CLocalRegeneration& around, const CDrawWnd& window, int32_t id)
{
    if (const CDrawObject* object = window.FindObjectById(id))
        around.Note(*object);
}

// The end of a record that put objects in or took them out. One that regenerates brings the
// plan around its notes up to date. One that leaves that to another record of its step still
// hands its notes to the regeneration the step's undo or redo holds back: that regeneration is
// local, and a joint only this record's objects reached (a copy's wall on a standing corner)
// would otherwise keep the joins of the objects that came or went there.
void RegenerateOrHandOver(CDrawWnd& window, const CLocalRegeneration& around, bool regenerate)
{
    if (regenerate)
        around.RegenerateAround(window);
    else
        PutOffLocalRegeneration(window, around);
}

} // namespace

// ---------------------------------------------------------------------------------------------

WALL_PARAM_SNAPSHOT MakeWallParamSnapshot(const CDrawObject& wall)
{
    WALL_PARAM_SNAPSHOT snapshot;
    snapshot.wallId = wall.GetId();
    auto position = [&wall](int slot) {
        if (const CNode* node = wall.GetNode(slot))
            return POINT2D{node->GetX(), node->GetY()};
        if (slot < wall.GetVertexCount())
            return POINT2D{wall.X(slot), wall.Y(slot)};
        return POINT2D{0.0, 0.0};
    };
    snapshot.first = position(0);
    snapshot.second = position(1);
    snapshot.thickness = wall.GetThickness();
    snapshot.delta = wall.GetDelta();
    if (const OBJECT_FIELDS* fields = GetObjectFields(wall); fields && fields->getWallParameters)
        fields->getWallParameters(wall, &snapshot.parameters);
    snapshot.colour = wall.GetColour();
    snapshot.plaster = wall.HasFlags2(OBJF2_PLASTER) ? 1 : 0;
    snapshot.reversed = 0;
    return snapshot;
}

// ---------------------------------------------------------------------------------------------
// Creation

CCreateUndoRecord::CCreateUndoRecord(CDrawObject* object, bool regenerate)
    : m_objectId(object ? object->GetId() : 0), m_typeCode(object ? object->GetType() : 0),
      m_regenerate(regenerate)
{
}

void CCreateUndoRecord::Undo()
{
    RestoreWorkingMode();
    CLocalRegeneration around;
    if (!m_object) {
        if (CDrawObject* object = m_window->FindObjectById(m_objectId)) {
            object->Deselect(true);
            object->Erase();
            around.Note(*object);
            object->Disconnect();
            m_object = TakeFromSet(*m_window, object);
        }
    }
    ShowStatusMessage(UndoHalf(IDS_UNDO_CREATE) + " - " + GetTypeDisplayName(m_typeCode));
    RegenerateOrHandOver(*m_window, around, m_regenerate);
}

void CCreateUndoRecord::Redo()
{
    RestoreWorkingMode();
    CLocalRegeneration around;
    if (m_object && !m_window->FindObjectById(m_objectId)) {
        CDrawObject* object = m_object.release();
        object->ConnectRestored();
        object->Draw();
        m_window->GetObjects().Add(object);
        around.Note(*object);
    }
    ShowStatusMessage(RedoHalf(IDS_UNDO_CREATE) + " - " + GetTypeDisplayName(m_typeCode));
    RegenerateOrHandOver(*m_window, around, m_regenerate);
}

// ---------------------------------------------------------------------------------------------
// Deletion

CDeleteUndoRecord::CDeleteUndoRecord(std::vector<std::unique_ptr<CDrawObject>> objects,
                                     bool regenerate)
    : m_regenerate(regenerate)
{
    m_held.reserve(objects.size());
    for (auto& object : objects)
        if (object) {
            const int32_t id = object->GetId();
            m_held.push_back(HELD{id, object.release()});
        }
}

CDeleteUndoRecord::CDeleteUndoRecord(std::unique_ptr<CDrawObject> object, bool regenerate)
    : m_regenerate(regenerate)
{
    if (object) {
        const int32_t id = object->GetId();
        m_held.push_back(HELD{id, object.release()});
    }
}

CDeleteUndoRecord::~CDeleteUndoRecord()
{
    for (const HELD& held : m_held)
        delete held.object;
}

int CDeleteUndoRecord::OwnedCount() const
{
    return int(std::count_if(m_held.begin(), m_held.end(), [](const HELD& held) { return held.object != nullptr; }));
}

void CDeleteUndoRecord::Undo()
{
    RestoreWorkingMode();
    m_inDrawing = true;
    std::vector<CDrawObject*> restored;
    for (HELD& held : m_held) {
        // An object whose id is taken again stays with the record.
        if (!held.object || m_window->FindObjectById(held.object->GetId()))
            continue;
        restored.push_back(held.object);
        m_window->GetObjects().Add(held.object);
        held.object = nullptr;
    }
    CLocalRegeneration around;
    for (CDrawObject* object : restored) {
        object->ConnectRestored();
        object->Draw();
    }
    for (const CDrawObject* object : restored)
        around.Note(*object);
    ShowStatusMessage(UndoHalf(IDS_UNDO_DELETE));
    RegenerateOrHandOver(*m_window, around, m_regenerate);
}

void CDeleteUndoRecord::Redo()
{
    RestoreWorkingMode();
    m_inDrawing = false;
    std::vector<std::pair<size_t, CDrawObject*>> found;
    CLocalRegeneration around;
    for (size_t i = 0; i < m_held.size(); ++i) {
        if (m_held[i].object)
            continue;
        if (CDrawObject* object = m_window->FindObjectById(m_held[i].id)) {
            object->Erase();
            around.Note(*object);
            object->Disconnect();
            found.emplace_back(i, object);
        }
    }
    for (const auto& [i, object] : found)
        m_held[i].object = TakeFromSet(*m_window, object).release();
    ShowStatusMessage(RedoHalf(IDS_UNDO_DELETE));
    RegenerateOrHandOver(*m_window, around, m_regenerate);
}

// ---------------------------------------------------------------------------------------------
// Move and rotation

std::vector<OBJECT_PLACE> SaveObjectPlaces(const std::vector<CDrawObject*>& objects)
{
    std::vector<OBJECT_PLACE> places;
    places.reserve(objects.size());
    for (const CDrawObject* object : objects) {
        places.push_back({object->GetId(), {}, {}});
        object->SavePlace(places.back().numbers);
        for (int slot = 0; slot < object->GetNodeCount(); ++slot)
            places.back().joints.push_back(object->GetNodeId(slot));
    }
    std::sort(places.begin(), places.end(),
              [](const OBJECT_PLACE& a, const OBJECT_PLACE& b) { return a.id < b.id; });
    return places;
}

void PutTrimMarks(CDrawWnd& window, const std::vector<TRIM_MARKS>& marks, bool after,
                  CLocalRegeneration& around)
{
    for (const TRIM_MARKS& mark : marks)
        if (CDrawObject* object = window.FindObjectById(mark.objectId)) {
            object->SetFlags2(OBJF2_LTRIM | OBJF2_RTRIM, false);
            object->SetFlags2(after ? mark.after : mark.before, true);
            around.Note(*object);
        }
}

void CObjectPlaces::Set(std::vector<OBJECT_PLACE> before, std::vector<OBJECT_PLACE> after)
{
    m_before = std::move(before);
    m_after = std::move(after);
}

void CObjectPlaces::Put(CDrawObject& object, bool before) const
{
    const std::vector<OBJECT_PLACE>& places = before ? m_before : m_after;
    const auto found = std::lower_bound(
        places.begin(), places.end(), object.GetId(),
        [](const OBJECT_PLACE& place, int32_t id) { return place.id < id; });
    if (found == places.end() || found->id != object.GetId())
        return;
    size_t at = 0;
    object.RestorePlace(found->numbers, at);
}

void CObjectPlaces::NameJoints(CDrawWnd& window, bool before) const
{
    for (const OBJECT_PLACE& place : before ? m_before : m_after)
        if (!place.joints.empty())
            window.NameFormerJoints(place.id, place.joints);
}

std::vector<CDrawObject*> CObjectPlaces::PutFollowers(CDrawWnd& window, const CIdArray& ids, bool before,
                                                     CLocalRegeneration& around) const
{
    const std::unordered_set<int32_t> moved(ids.begin(), ids.end());
    std::vector<CDrawObject*> followers;
    for (const OBJECT_PLACE& place : before ? m_before : m_after)
        if (CDrawObject* object = window.FindObjectById(place.id); object && !moved.count(place.id)) {
            size_t at = 0;
            object->Erase();
            object->RestorePlace(place.numbers, at);
            around.Note(*object);
            followers.push_back(object);
        }
    return followers;
}

PLACES_AT_JOINTS SavePlacesAtJoints(CDrawWnd& window, const std::vector<int32_t>& jointIds)
{
    PLACES_AT_JOINTS places;
    std::vector<CDrawObject*> objects;
    std::unordered_set<int32_t> seen;
    auto add = [&objects, &seen](CDrawObject* object) {
        if (object && seen.insert(object->GetId()).second)
            objects.push_back(object);
    };
    for (int32_t id : jointIds) {
        const CNode* node = window.FindNodeById(id);
        if (!node)
            continue;
        places.joints.push_back({id, {node->GetX(), node->GetY()}, node->GetDefiningObjectA(),
                                 node->GetDefiningObjectB()});
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t objectId : node->GetList(list))
                add(window.FindObjectById(objectId));
    }
    for (size_t i = 0, held = objects.size(); i < held; ++i)
        for (int c = 0; c < objects[i]->GetChildCount(); ++c)
            add(objects[i]->GetChild(c));
    places.objects = SaveObjectPlaces(objects);
    return places;
}

void CPlacesAtJointsUndoRecord::Put()
{
    CLocalRegeneration around;
    for (const JOINT_PLACE& joint : m_places.joints)
        if (CNode* node = m_window->FindNodeById(joint.id)) {
            m_window->MoveNode(node, joint.at.x, joint.at.y);
            node->SetDefiningObjects(joint.objectA, joint.objectB);
        }
    PutKeptPlaces(*m_window, m_places.objects, around);
    around.RegenerateAround(*m_window);
}

CMoveUndoRecord::CMoveUndoRecord(double dx, double dy, CIdArray ids)
    : m_dx(dx), m_dy(dy), m_ids(std::move(ids))
{
}

void CMoveUndoRecord::Apply(double dx, double dy, bool undo)
{
    RestoreWorkingMode();
    // The joints the objects leave and the joints they come to are joined again.
    CLocalRegeneration around;
    for (int32_t id : m_ids)
        if (CDrawObject* object = m_window->FindObjectById(id)) {
            around.Note(*object);
            object->Erase();
            object->Move(dx, dy, true);
            m_places.Put(*object, undo);
        }
    const std::vector<CDrawObject*> followers = m_places.PutFollowers(*m_window, m_ids, undo, around);
    // Each end goes back to the joint it was on, not merely to a joint at its place.
    m_places.NameJoints(*m_window, undo);
    UpdateTogether(MovedAndFollowers(*m_window, m_ids, followers));
    for (int32_t id : m_ids)
        if (CDrawObject* object = m_window->FindObjectById(id))
            around.Note(*object);
    m_window->DropFormerJoints();
    ShowStatusMessage(undo ? UndoHalf(IDS_UNDO_MOVE) : RedoHalf(IDS_UNDO_MOVE));
    around.RegenerateAround(*m_window);
}

CRotateUndoRecord::CRotateUndoRecord(double centreX, double centreY, double angle, CIdArray ids)
    : m_angle(angle), m_centre{centreX, centreY}, m_ids(std::move(ids))
{
}

void CRotateUndoRecord::Apply(double angle, bool undo)
{
    RestoreWorkingMode();
    CLocalRegeneration around;
    for (int32_t id : m_ids)
        if (CDrawObject* object = m_window->FindObjectById(id)) {
            around.Note(*object);
            object->Erase();
            object->Rotate(angle, &m_centre);
            m_places.Put(*object, undo);
        }
    const std::vector<CDrawObject*> followers = m_places.PutFollowers(*m_window, m_ids, undo, around);
    // Each end goes back to the joint it was on, not merely to a joint at its place.
    m_places.NameJoints(*m_window, undo);
    UpdateTogether(MovedAndFollowers(*m_window, m_ids, followers));
    for (int32_t id : m_ids)
        if (CDrawObject* object = m_window->FindObjectById(id))
            around.Note(*object);
    m_window->DropFormerJoints();
    ShowStatusMessage(undo ? UndoHalf(IDS_UNDO_ROTATE) : RedoHalf(IDS_UNDO_ROTATE));
    around.RegenerateAround(*m_window);
}

// ---------------------------------------------------------------------------------------------
// Joint edit

void TakeBackLeftBehind(CDrawWnd& window, CNode& joint, const std::vector<int32_t>& leftBehind)
{
    // The joint they were split off to stands at the joint's place, or, where the edit brought
    // the joint back within the joints' tolerance of it and merged the two, at the place the
    // edit left it: a place found as a joint is found there, not to the last bit.
    const double tx = (std::fabs(joint.GetX()) + 1.0) * 1e-7;
    const double ty = (std::fabs(joint.GetY()) + 1.0) * 1e-7;
    for (int32_t id : leftBehind) {
        CDrawObject* object = window.FindObjectById(id);
        if (!object)
            continue;
        for (int slot = 0; slot < object->GetNodeCount(); ++slot) {
            CNode* split = window.FindNodeById(object->GetNodeId(slot));
            if (!split || split == &joint || !(std::fabs(split->GetX() - joint.GetX()) <= tx) ||
                !(std::fabs(split->GetY() - joint.GetY()) <= ty))
                continue;
            split->Detach(*object);
            object->SetNodeId(slot, joint.GetId());
            joint.Attach(*object);
        }
    }
}

CNodeEditUndoRecord::CNodeEditUndoRecord(std::vector<NODE_STATE> states)
    : m_states(std::move(states))
{
}

CNodeEditUndoRecord::~CNodeEditUndoRecord()
{
    for (NODE_STATE& state : m_states)
        if (state.before)
            state.before->Clear();
}

void CNodeEditUndoRecord::Undo()
{
    RestoreWorkingMode();
    CDrawWnd& window = *m_window;
    // The objects at the places the joints were moved to are joined again where they end up.
    std::vector<int32_t> touched;
    for (const NODE_STATE& state : m_states) {
        AddObjectsAt(touched, window.FindNodeAt(state.after.x, state.after.y));
        // Objects left behind by the drag merge with the copy there.
        if (state.before)
            AddObjectsAt(touched, window.FindNodeAt(state.before->GetX(), state.before->GetY()));
    }
    // 2: a copy of every joint as it was, under a new id, takes its objects back from the
    // joint at the place it was moved to.
    // The copies are made off the set, which keeps the joints' position index current.
    std::vector<std::unique_ptr<CNode>> copies;
    for (const NODE_STATE& state : m_states)
        copies.emplace_back(state.before ? window.CopyNodeOffSet(*state.before) : nullptr);
    for (size_t k = 0; k < m_states.size(); ++k) {
        const NODE_STATE& state = m_states[k];
        if (!copies[k])
            continue;
        CNode* copy = copies[k].get();
        CNode* moved = window.FindOrCreateNode(state.after.x, state.after.y);
        for (int list = 0; list < NODE_LIST_COUNT; ++list) {
            for (int32_t id : copy->GetList(list)) {
                CDrawObject* object = window.FindObjectById(id);
                if (!object)
                    continue;
                bool referred = false;
                for (int i = 0; i < object->GetNodeCount(); ++i)
                    if (object->GetNodeId(i) == moved->GetId()) {
                        object->SetNodeId(i, copy->GetId());
                        referred = true;
                    }
                if (referred)
                    moved->Detach(*object);
            }
        }
    }
    // A joint the drag took along and that now holds nothing goes, and its copy takes its
    // id: a later undo that brings an object back onto that joint finds it by the id the
    // object names, where another joint may share its place.
    window.RemoveFreeNodes();
    // One that still holds something holds the objects of the joints it took in at its new
    // place, which go back to those joints once the record is undone (RestoreMergedJoints).
    // They wait on a joint of their own meanwhile, so that the copy takes its id all the same.
    bool handedOn = false;
    for (size_t k = 0; k < m_states.size(); ++k) {
        const CNode* copy = copies[k].get();
        const int32_t own = copy ? m_states[k].before->GetId() : 0;
        CNode* holder = copy && own != copy->GetId() ? window.FindNodeById(own) : nullptr;
        if (!holder)
            continue;
        CNode* waiting = window.CreateNode(holder->GetX(), holder->GetY());
        waiting->SetDefiningObjects(holder->GetDefiningObjectA(), holder->GetDefiningObjectB());
        window.MoveNodeAttachments(holder, waiting);
        holder->Clear();
        holder->SetDefiningObjects(0, 0);
        handedOn = true;
    }
    if (handedOn)
        window.RemoveFreeNodes();
    for (size_t k = 0; k < m_states.size(); ++k) {
        CNode* copy = copies[k].get();
        const int32_t own = copy ? m_states[k].before->GetId() : 0;
        if (!copy || own == copy->GetId() || window.FindNodeById(own))
            continue;
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t id : copy->GetList(list))
                if (CDrawObject* object = window.FindObjectById(id))
                    for (int i = 0; i < object->GetNodeCount(); ++i)
                        if (object->GetNodeId(i) == copy->GetId())
                            object->SetNodeId(i, own);
        copy->SetId(own);
    }
    // 3: the copies join the drawing, all before the first merge, each kept in the joints'
    // position index as it joins.
    std::vector<CNode*> added(m_states.size(), nullptr);
    for (size_t i = 0; i < m_states.size(); ++i) {
        if (!copies[i])
            continue;
        added[i] = copies[i].release();
        window.AddNode(added[i]);
    }
    // The turned columns get their angles back as they were, the last turned first (two
    // joints merged by the edit may have turned one column twice).
    for (size_t i = m_states.size(); i-- > 0;)
        if (CDrawObject* column = window.FindObjectById(m_states[i].turnedColumn))
            column->SetPlanAngle(m_states[i].columnAngleBefore);
    // The objects locked for editing that the drag left behind come back to their joint. No
    // joints are merged: two joints that stood at one place before the edit (two copies, or a
    // copy and a joint the edit did not take) stay two, as they were.
    for (size_t i = 0; i < m_states.size(); ++i) {
        CNode* copy = added[i];
        if (!copy)
            continue;
        TakeBackLeftBehind(window, *copy, m_states[i].leftBehind);
        copy->Deselect();
    }
    // 4: the joints the objects left behind held, now empty.
    window.RemoveFreeNodes();
    // The members point as they did again once they follow their joints. A slab whose walk
    // the edit turned round (its first member came to point the other way) meets just as
    // well walked back; the walk it had goes with the step's first record and is put back
    // once the whole step is undone (CDrawWnd::PutWalks), as after any step.
    CLocalRegeneration around;
    for (int32_t id : touched)
        NoteById(around, window, id);
    around.RegenerateAround(window);
    ShowStatusMessage(UndoHalf(IDS_UNDO_NODE_EDIT));
}

void CNodeEditUndoRecord::Redo()
{
    RestoreWorkingMode();
    CDrawWnd& window = *m_window;
    // 2: the live joints at the places the joints were moved from (ids: merging may delete
    // one of them on the way).
    std::vector<int32_t> live;
    std::vector<int32_t> touched;
    for (const NODE_STATE& state : m_states) {
        const CNode* node = state.before ? FindEditedJoint(window, state, live) : nullptr;
        live.push_back(node ? node->GetId() : 0);
        // The objects of the joint and of any it merges with are joined again.
        AddObjectsAt(touched, node);
        AddObjectsAt(touched, window.FindNodeAt(state.after.x, state.after.y));
    }
    // 3: the objects that stayed behind when the joint was moved (locked for editing, merged
    // back by the undo) stay behind again.
    for (size_t i = 0; i < m_states.size(); ++i)
        if (CNode* node = live[i] ? window.FindNodeById(live[i]) : nullptr) {
            node->SplitOffLockedObjects();
            window.MoveNode(node, m_states[i].after.x, m_states[i].after.y);
        }
    for (const NODE_STATE& state : m_states)
        if (CDrawObject* column = window.FindObjectById(state.turnedColumn))
            column->SetPlanAngle(state.columnAngleAfter);
    // 4
    for (int32_t id : live)
        if (CNode* node = id ? window.FindNodeById(id) : nullptr) {
            window.MergeDuplicateNodes(node);
            node->Deselect();
        }
    // 5
    window.RemoveFreeNodes();
    CLocalRegeneration around;
    for (int32_t id : touched)
        NoteById(around, window, id);
    around.RegenerateAround(window);
    ShowStatusMessage(RedoHalf(IDS_UNDO_NODE_EDIT));
}

// ---------------------------------------------------------------------------------------------
// Object edit

CObjectEditUndoRecord::CObjectEditUndoRecord(std::vector<std::unique_ptr<CDrawObject>> copies)
    : m_objects(std::move(copies))
{
    std::erase_if(m_objects, [](const std::unique_ptr<CDrawObject>& o) { return !o; });
}

void CObjectEditUndoRecord::Undo()
{
    RestoreWorkingMode();
    ShowStatusMessage(UndoHalf(IDS_UNDO_OBJECT_EDIT));
    CLocalRegeneration around;
    for (auto& held : m_objects) {
        CDrawObject* live = m_window->FindObjectById(held->GetId());
        if (!live)
            continue;
        around.Note(*live);
        std::vector<int32_t> left;
        for (int slot = 0; slot < live->GetNodeCount(); ++slot)
            left.push_back(live->GetNodeId(slot));
        std::unique_ptr<CDrawObject> removed = TakeFromSet(*m_window, live);
        CDrawObject* restored = held.release();
        m_window->GetObjects().Add(restored);
        restored->ConnectToNodes();
        // A joint the object was on and the copy is not on no longer lists it (the joints it
        // keeps keep their lists' order).
        for (int slot = 0; slot < restored->GetNodeCount(); ++slot)
            left.erase(std::remove(left.begin(), left.end(), restored->GetNodeId(slot)), left.end());
        for (int32_t id : left)
            if (CNode* node = id ? m_window->FindNodeById(id) : nullptr)
                node->Detach(*restored);
        around.Note(*restored);
        held = std::move(removed);
    }
    around.RegenerateAround(*m_window);
}

void CObjectEditUndoRecord::Redo()
{
    RestoreWorkingMode();
    Undo();
    ShowStatusMessage(RedoHalf(IDS_UNDO_OBJECT_EDIT));
}

// ---------------------------------------------------------------------------------------------
// End edit

CEndEditUndoRecord::CEndEditUndoRecord(int32_t objectId, const POINT2D& before,
                                       const POINT2D& after, double savedDelta, double savedDx,
                                       double savedDy, int32_t beforeJoint)
    : m_beforeJoint(beforeJoint), m_objectId(objectId), m_before(before), m_after(after),
      m_savedDelta(savedDelta), m_savedDx(savedDx), m_savedDy(savedDy)
{
}

int32_t CEndEditUndoRecord::MoveEnd(const POINT2D& from, const POINT2D& to, int32_t toJoint)
{
    CDrawObject* object = m_window->FindObjectById(m_objectId);
    if (!object || object->GetNodeCount() < 1)
        return 0;
    CNode* a = m_window->FindOrCreateNode(from.x, from.y);
    // Of two joints at 'from', the one the end is on.
    if (CNode* own = object->GetNode(0); own && own != a && own->GetX() == a->GetX() && own->GetY() == a->GetY())
        a = own;
    else if (CNode* other = object->GetNodeCount() > 1 ? object->GetNode(1) : nullptr;
             other && other != a && other->GetX() == a->GetX() && other->GetY() == a->GetY())
        a = other;
    const int slot = a->GetId() == object->GetNodeId(0) || object->GetNodeCount() < 2 ? 0 : 1;
    const int32_t left = a->GetId();
    CNode* b = m_window->RejoinAt(to.x, to.y, toJoint);
    a->Detach(*object);
    object->SetNodeId(slot, b->GetId());
    b->Attach(*object);
    const double delta = object->GetDelta();
    object->SetDelta(m_savedDelta);
    m_savedDelta = delta;
    double dx = 0.0, dy = 0.0;
    GetVertexDelta(*object, slot, &dx, &dy);
    SetVertexDelta(*object, slot, m_savedDx, m_savedDy);
    m_savedDx = dx;
    m_savedDy = dy;
    return left;
}


void CEndEditUndoRecord::Undo()
{
    RestoreWorkingMode();
    // The end's joints both before and after the move are joined again.
    CLocalRegeneration around;
    NoteById(around, *m_window, m_objectId);
    m_afterJoint = MoveEnd(m_after, m_before, m_beforeJoint);
    NoteById(around, *m_window, m_objectId);
    ShowStatusMessage(UndoHalf(IDS_UNDO_END_EDIT));
    around.RegenerateAround(*m_window);
}

void CEndEditUndoRecord::Redo()
{
    RestoreWorkingMode();
    CLocalRegeneration around;
    NoteById(around, *m_window, m_objectId);
    m_beforeJoint = MoveEnd(m_before, m_after, m_afterJoint);
    NoteById(around, *m_window, m_objectId);
    ShowStatusMessage(RedoHalf(IDS_UNDO_END_EDIT));
    around.RegenerateAround(*m_window);
}

// ---------------------------------------------------------------------------------------------
// Caption and redraw

CCaptionUndoRecord::CCaptionUndoRecord(int32_t textId) : m_textId(textId) {}

void CCaptionUndoRecord::Undo()
{
    ShowStatusMessage(UndoHalf(m_textId));
}

void CCaptionUndoRecord::Redo()
{
    const std::string& text = ResText(m_textId);
    const size_t lineBreak = text.find('\n');
    ShowStatusMessage(lineBreak == std::string::npos ? std::string() : text.substr(lineBreak + 1));
}

void CRedrawUndoRecord::Undo()
{
    m_window->Regenerate();
}

void CRedrawUndoRecord::Redo()
{
    m_window->Regenerate();
}

// ---------------------------------------------------------------------------------------------
// Contour and axis border

CContourUndoRecord::CContourUndoRecord(std::vector<POINT2D> contour) : m_contour(std::move(contour))
{
}

void CContourUndoRecord::Undo()
{
    RestoreWorkingMode();
    m_contour = m_window->ExchangeContour(std::move(m_contour));
    m_window->ComputeAxisBorder();
    m_window->Regenerate();
    ShowStatusMessage(UndoHalf(IDS_UNDO_CONTOUR));
}

void CContourUndoRecord::Redo()
{
    RestoreWorkingMode();
    Undo();
    ShowStatusMessage(RedoHalf(IDS_UNDO_CONTOUR));
}

CAxisBoundaryUndoRecord::CAxisBoundaryUndoRecord(const double* margins)
{
    std::copy(margins, margins + 4, m_margins.begin());
}

void CAxisBoundaryUndoRecord::Undo()
{
    RestoreWorkingMode();
    std::swap(m_margins, m_window->GetBorderMargins());
    m_window->ComputeAxisBorder();
    m_window->Regenerate();
    ShowStatusMessage(UndoHalf(IDS_UNDO_AXIS_BOUNDARY));
}

void CAxisBoundaryUndoRecord::Redo()
{
    RestoreWorkingMode();
    Undo();
    ShowStatusMessage(RedoHalf(IDS_UNDO_AXIS_BOUNDARY));
}

// ---------------------------------------------------------------------------------------------
// Wall parameters

CWallParamUndoRecord::CWallParamUndoRecord(const WALL_PARAM_SNAPSHOT& snapshot)
    : m_snapshot(snapshot)
{
}

void CWallParamUndoRecord::Undo()
{
    RestoreWorkingMode();
    // The wall, and everything at its two joints, which may move.
    CLocalRegeneration around;
    if (CDrawObject* wall = m_window->FindObjectById(m_snapshot.wallId)) {
        around.Note(*wall);
        WALL_PARAM_SNAPSHOT fresh = MakeWallParamSnapshot(*wall);
        fresh.reversed = m_snapshot.reversed;
        const int firstSlot = m_snapshot.reversed ? 1 : 0;
        if (CNode* node = wall->GetNode(firstSlot)) {
            node->ClearDefiningObjects();
            m_window->MoveNode(node, m_snapshot.first.x, m_snapshot.first.y);
        }
        if (CNode* node = wall->GetNode(1 - firstSlot)) {
            node->ClearDefiningObjects();
            m_window->MoveNode(node, m_snapshot.second.x, m_snapshot.second.y);
        }
        wall->SetThickness(m_snapshot.thickness);
        wall->SetDelta(m_snapshot.delta);
        if (const OBJECT_FIELDS* fields = GetObjectFields(*wall); fields && fields->setWallParameters)
            fields->setWallParameters(*wall, m_snapshot.parameters);
        wall->SetColour(m_snapshot.colour);
        wall->SetFlags2(OBJF2_PLASTER, m_snapshot.plaster != 0);
        m_snapshot = fresh;
    }
    around.RegenerateAround(*m_window);
    ShowStatusMessage(UndoHalf(IDS_UNDO_WALL_PARAMETERS));
}

void CWallParamUndoRecord::Redo()
{
    RestoreWorkingMode();
    Undo();
    ShowStatusMessage(RedoHalf(IDS_UNDO_WALL_PARAMETERS));
}

// ---------------------------------------------------------------------------------------------
// Zoom

CZoomUndoRecord::CZoomUndoRecord(const double* rectangle, bool zoomBack) : m_zoomBack(zoomBack)
{
    std::copy(rectangle, rectangle + 4, m_rect.begin());
}

void CZoomUndoRecord::Undo()
{
    RestoreWorkingMode();
    if (m_zoomBack)
        m_window->ZoomToRect(m_rect[0], m_rect[1], m_rect[2], m_rect[3]);
    else
        m_window->ZoomPrevious();
    ShowStatusMessage(UndoHalf(IDS_UNDO_ZOOM));
}

void CZoomUndoRecord::Redo()
{
    RestoreWorkingMode();
    if (m_zoomBack)
        m_window->ZoomPrevious();
    else
        m_window->ZoomToRect(m_rect[0], m_rect[1], m_rect[2], m_rect[3]);
    ShowStatusMessage(RedoHalf(IDS_UNDO_ZOOM));
}

// ---------------------------------------------------------------------------------------------
// Camera move

CCameraMoveUndoRecord::CCameraMoveUndoRecord(const CDrawObject& camera, const POINT3D& point,
                                             double first, double planAngle, double third)
    : m_cameraId(camera.GetId()), m_position{point, first, third}, m_planAngle(planAngle)
{
}

void CCameraMoveUndoRecord::Exchange(bool undo)
{
    RestoreWorkingMode();
    CDrawObject* camera = m_window->FindObjectById(m_cameraId);
    if (!camera)
        return;
    if (const OBJECT_FIELDS* fields = GetObjectFields(*camera);
        fields && fields->getCameraPosition && fields->setCameraPosition) {
        CAMERA_POSITION current;
        fields->getCameraPosition(*camera, &current);
        fields->setCameraPosition(*camera, m_position);
        m_position = current;
    }
    const double angle = camera->GetPlanAngle();
    camera->SetPlanAngle(m_planAngle);
    m_planAngle = angle;
    ShowStatusMessage(undo ? UndoHalf(IDS_UNDO_CAMERA_MOVE) : RedoHalf(IDS_UNDO_CAMERA_MOVE));
    m_window->Regenerate();
}

// ---------------------------------------------------------------------------------------------
// Layer change

CLayerChangeUndoRecord::CLayerChangeUndoRecord(std::unique_ptr<CLayerTable> table)
    : m_table(std::move(table))
{
}

CLayerChangeUndoRecord::~CLayerChangeUndoRecord() = default;
CCreateUndoRecord::~CCreateUndoRecord() = default;
CObjectEditUndoRecord::~CObjectEditUndoRecord() = default;

void CLayerChangeUndoRecord::Exchange(bool undo)
{
    RestoreWorkingMode();
    if (m_table)
        m_table = m_window->ExchangeLayerTable(std::move(m_table));
    ShowStatusMessage(undo ? UndoHalf(IDS_UNDO_LAYER_CHANGE) : RedoHalf(IDS_UNDO_LAYER_CHANGE));
    m_window->FillLayerCombo();
    m_window->Regenerate();
}
