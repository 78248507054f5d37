/*
 * Builds a small plan with linked objects of many kinds, checks the links of a plan, and takes and
 * compares snapshots of one. BuildEveryKindPlan hands back ids and not pointers, so a test can
 * look the objects up again after edits. CheckPlanConsistency judges a single state by itself,
 * while TakePlanSnapshot and ComparePlans set two states side by side. Both checks return their
 * findings as text, one a line, and an empty string when there are none.
 */
#include "support/EditingPlan.h"

#include "architecture/DoorWindow.h"
#include "architecture/DoorWindowType.h"
#include "architecture/Wall.h"
#include "drafting/Block.h"
#include "drafting/Line.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/TypeCodes.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/Slab.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// The joint's side of a link: the object may stand in any of the joint's lists, so all of them are
// searched.
bool Lists(const CNode& node, int32_t id)
{
    for (int i = 0; i < NODE_LIST_COUNT; ++i)
        for (int32_t entry : node.GetList(i))
            if (entry == id)
                return true;
    return false;
}

// The object's side of the same link. CheckPlanConsistency uses both, as a link may be broken at
// one end only.
bool HasNodeId(const CDrawObject& object, int32_t id)
{
    for (int i = 0; i < object.GetNodeCount(); ++i)
        if (object.GetNodeId(i) == id)
            return true;
    return false;
}

template <class Array>
bool Contains(const Array& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Adds the objects in the order they depend on one another: the slab needs the beams as parents
// and the door needs a wall, so those come first.
EVERY_KIND_PLAN BuildEveryKindPlan(CDrawWnd& window)
{
    EVERY_KIND_PLAN plan;
    // Listed around the rectangle, so that corner i and corner (i + 1) % 4 bound a side; for i = 3
    // the side runs from (0, 6) back to (0, 0).
    const POINT2D corners[4] = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
    for (const POINT2D& c : corners) {
        auto* column = new CColumn(&window);
        column->AssignNewId();
        column->SetOrigin(c);
        window.GetObjects().Add(column);
        column->ConnectNew();
        column->SetRectangle(0.4, 0.4, 0.2, 0.2);
        plan.columns.push_back(column->GetId());
    }
    std::vector<CWall*> walls;
    for (int i = 0; i < 4; ++i) {
        auto* wall = new CWall(&window, OBJ_WALL);
        wall->AssignNewId();
        wall->SetVertexXY(0, corners[i].x, corners[i].y);
        wall->SetVertexXY(1, corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
        wall->SetThickness(0.2);
        // Half the thickness of 0.2, which puts the wall's axis in its middle; the beams below do
        // the same with 0.125 of 0.25.
        wall->SetDelta(0.1);
        wall->SetHatch(CWall::kNoHatch, 3, 7);
        wall->NormalizeDirection();
        // Takes the place of the plain Add used for the other kinds, and joins the wall into the
        // window as well.
        wall->AddToDrawing(&window, false);
        walls.push_back(wall);
        plan.walls.push_back(wall->GetId());
    }
    std::vector<CBeam*> beams;
    for (int i = 0; i < 4; ++i) {
        auto* beam = new CBeam(&window, OBJ_BEAM, 5);
        beam->AssignNewId();
        beam->SetVertexXY(0, corners[i].x, corners[i].y);
        beam->SetVertexXY(1, corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
        beam->SetThickness(0.25);
        beam->SetDelta(0.125);
        window.GetObjects().Add(beam);
        beam->ConnectRestored();
        beams.push_back(beam);
        plan.beams.push_back(beam->GetId());
    }
    // Brings the columns, walls and beams up to date before the slab follows its parents below.
    window.Regenerate();
    auto* slab = new CSlab(&window, CSlab::KIND_SLAB);
    slab->AssignNewId();
    // The beams are given in the order of the sides, so the slab's parents go once around the
    // rectangle.
    for (CBeam* beam : beams)
        slab->AddParent(*beam, true);
    slab->SetSide(CSlab::SIDE_LEFT);
    window.GetObjects().Add(slab);
    slab->FollowParents();
    plan.slab = slab->GetId();

    auto* door = new CDoorWindow(&window);
    door->AssignNewId();
    door->SetReference(CDoorWindow::REFERENCE_AXIS);
    door->SetMeasuredFrom(CDoorWindow::FROM_START);
    door->SetDistance(3.0);
    door->SetWidth(1.0);
    door->SetHeight(2.1);
    door->SetDoorType(CDoorWindowType::Load(SourceDir() + "/data/DIO/KAPI/TEKKANAT.DIO"));
    window.GetObjects().Add(door);
    // The parent is the wall laid from (0, 0) to (10, 0), long enough for a door 1.0 wide at a
    // distance of 3.0.
    door->AddParent(*walls[0], true);
    plan.door = door->GetId();

    // The two lines share an end at (4, 2), inside the rectangle and away from the walls and
    // beams.
    const double ends[2][4] = {{2, 2, 4, 2}, {4, 2, 4, 4}};
    for (const auto& e : ends) {
        auto* line = new CLine(&window);
        line->AssignNewId();
        line->SetVertexXY(0, e[0], e[1]);
        line->SetVertexXY(1, e[2], e[3]);
        window.GetObjects().Add(line);
        line->ConnectToNodes();
        plan.lines.push_back(line->GetId());
    }
    auto* block = new CBlock(&window);
    block->AssignNewId();
    // Set at x = 20, well outside the rectangle that ends at x = 10. Unlike the lines, it is not
    // connected to joints here.
    block->SetVertexXY(0, 20, 2);
    block->AddLine(-1, 0, 1, 0, 1);
    block->AddLine(0, -1, 0, 1, 1);
    block->AddCircle(0, 0, 0.5, 1);
    window.GetObjects().Add(block);
    plan.block = block->GetId();

    // A second pass is needed because the slab, door, lines and block were added after the first;
    // the extents are then taken from the finished plan.
    window.Regenerate();
    window.UpdateExtents();
    return plan;
}

// Goes through the objects first and the joints second, and collects what it finds instead of
// stopping at the first fault, so one run shows the whole damage.
std::string CheckPlanConsistency(CDrawWnd& window, bool noFreeJoints)
{
    std::ostringstream faults;
    for (CDrawObject* object : window.GetObjects()) {
        const int32_t id = object->GetId();
        std::vector<int32_t> seen;
        for (int i = 0; i < object->GetNodeCount(); ++i) {
            const int32_t nodeId = object->GetNodeId(i);
            // A joint id of 0 means that no joint is set at this place, which is not a fault.
            if (nodeId == 0)
                continue;
            const CNode* node = window.FindNodeById(nodeId);
            if (!node)
                faults << "object " << id << ": joint " << nodeId << " is gone\n";
            else if (!Lists(*node, id))
                faults << "object " << id << ": joint " << nodeId << " does not list it\n";
        }
        for (int32_t childId : object->GetChildIds()) {
            if (Contains(seen, childId))
                faults << "object " << id << ": child " << childId << " repeats\n";
            seen.push_back(childId);
            if (!window.FindObjectById(childId))
                faults << "object " << id << ": child " << childId << " is gone\n";
        }
        // The list is used again for the parents, and without clearing it an id that is both child
        // and parent would be reported as a repeat.
        seen.clear();
        for (int32_t parentId : object->GetParentIds()) {
            const CDrawObject* parent = window.FindObjectById(parentId);
            if (!parent) {
                faults << "object " << id << ": parent " << parentId << " is gone\n";
                // A parent that is gone cannot be asked for its children, so the remaining checks
                // are skipped.
                continue;
            }
            // A slab may name a wall twice; every other kind once.
            if (object->GetType() != OBJ_SLAB && Contains(seen, parentId))
                faults << "object " << id << ": parent " << parentId << " repeats\n";
            seen.push_back(parentId);
            if (!Contains(parent->GetChildIds(), id))
                faults << "object " << id << ": parent " << parentId << " does not list it\n";
        }
    }
    for (CNode* node : window.GetNodes()) {
        for (int i = 0; i < NODE_LIST_COUNT; ++i)
            for (int32_t entry : node->GetList(i)) {
                const CDrawObject* object = window.FindObjectById(entry);
                if (!object)
                    faults << "joint " << node->GetId() << ": object " << entry << " is gone\n";
                else if (!HasNodeId(*object, node->GetId()))
                    faults << "joint " << node->GetId() << ": object " << entry << " does not name it\n";
            }
        // Left to the caller, because an empty joint is no broken link: clearing a plan object by
        // object, for instance, leaves its joints standing.
        if (noFreeJoints && node->IsUnused())
            faults << "joint " << node->GetId() << " at " << node->GetX() << " " << node->GetY()
                   << " is free\n";
    }
    return faults.str();
}

// Copies plain values out of the plan, with no pointers into it, so a snapshot can be compared
// after the objects have been changed or deleted.
PLAN_SNAPSHOT TakePlanSnapshot(CDrawWnd& window)
{
    PLAN_SNAPSHOT snapshot;
    for (CDrawObject* object : window.GetObjects()) {
        PLAN_OBJECT_STATE state;
        state.id = object->GetId();
        state.type = object->GetType();
        state.layer = object->GetLayerId();
        state.colour = object->GetColour();
        state.flags2 = object->GetFlags2();
        state.name = object->GetName();
        state.numbers = {object->GetThickness(), object->GetDelta(), object->GetElevation()};
        for (int i = 0; i < object->GetVertexCount(); ++i) {
            state.numbers.push_back(object->X(i));
            state.numbers.push_back(object->Y(i));
            state.numbers.push_back(object->Z(i));
        }
        // Joints are recorded by position and not by id, so a joint made anew at the same place
        // under another id still compares alike. One that cannot be found adds nothing, and the
        // shorter list then counts as a difference.
        for (int i = 0; i < object->GetNodeCount(); ++i)
            if (const CNode* node = window.FindNodeById(object->GetNodeId(i))) {
                state.numbers.push_back(node->GetX());
                state.numbers.push_back(node->GetY());
            }
        // Children and parents are copied in their own order, so the same links in another order
        // count as a difference.
        state.children = object->GetChildIds();
        state.parents = object->GetParentIds();
        snapshot.objects.push_back(std::move(state));
    }
    std::sort(snapshot.objects.begin(), snapshot.objects.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    for (CNode* node : window.GetNodes()) {
        PLAN_JOINT_STATE joint{node->GetX(), node->GetY(), {}};
        for (int i = 0; i < NODE_LIST_COUNT; ++i)
            for (int32_t entry : node->GetList(i))
                joint.objects.push_back(entry);
        // Sorting drops the order and the list an object stood in; what remains is which objects
        // meet at the joint.
        std::sort(joint.objects.begin(), joint.objects.end());
        snapshot.joints.push_back(std::move(joint));
    }
    // Positions that differ by rounding only must still sort alike: by the attached objects
    // first, then by position.
    std::sort(snapshot.joints.begin(), snapshot.joints.end(), [](const auto& a, const auto& b) {
        if (a.objects != b.objects)
            return a.objects < b.objects;
        // Decides between joints with the same objects, such as two empty ones: x values of 4 and
        // 4.0000000001 pass as equal, and y settles the order.
        if (std::fabs(a.x - b.x) > 1e-6)
            return a.x < b.x;
        return a.y < b.y - 1e-6;
    });
    return snapshot;
}

// Matches objects by id and joints by their place in the sorted lists, so both snapshots must come
// sorted as TakePlanSnapshot leaves them.
std::string ComparePlans(const PLAN_SNAPSHOT& expected, const PLAN_SNAPSHOT& actual)
{
    std::ostringstream out;
    // The margin of 1e-9 is absolute, not relative to the size of the number. The test is written
    // as "not within" so that a not-a-number on either side counts as a difference.
    auto near = [](const std::vector<double>& a, const std::vector<double>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(std::fabs(a[i] - b[i]) <= 1e-9))
                return false;
        return true;
    };
    std::map<int32_t, const PLAN_OBJECT_STATE*> byId;
    for (const PLAN_OBJECT_STATE& state : actual.objects)
        byId[state.id] = &state;
    for (const PLAN_OBJECT_STATE& e : expected.objects) {
        const auto found = byId.find(e.id);
        if (found == byId.end()) {
            out << "object " << e.id << " (type " << e.type << ") is missing\n";
            continue;
        }
        const PLAN_OBJECT_STATE& a = *found->second;
        // Crossing off the matched ids leaves just the new objects in the map for the loop further
        // down. The reference a stays valid, as it refers to the snapshot and not to the map
        // entry.
        byId.erase(found);
        if (a.type != e.type || a.layer != e.layer || a.colour != e.colour || a.flags2 != e.flags2 ||
            a.name != e.name)
            out << "object " << e.id << ": type, layer, colour, flags or name differ\n";
        if (!near(a.numbers, e.numbers))
            out << "object " << e.id << " (type " << e.type << "): geometry or joints differ\n";
        if (a.children != e.children || a.parents != e.parents)
            out << "object " << e.id << ": links differ\n";
    }
    for (const auto& [id, state] : byId)
        out << "object " << id << " (type " << state->type << ") is new\n";
    // With unequal counts one extra joint would shift the pairs after it and report them all, so
    // only the counts are given.
    if (expected.joints.size() != actual.joints.size()) {
        out << "joints: " << expected.joints.size() << " expected, " << actual.joints.size() << "\n";
    } else {
        for (size_t i = 0; i < expected.joints.size(); ++i) {
            const PLAN_JOINT_STATE& e = expected.joints[i];
            const PLAN_JOINT_STATE& a = actual.joints[i];
            if (e.objects != a.objects || std::fabs(e.x - a.x) > 1e-9 || std::fabs(e.y - a.y) > 1e-9)
                out << "joint at " << e.x << " " << e.y << " differs\n";
        }
    }
    return out.str();
}
