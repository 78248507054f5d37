/*
 * Saves a plan into memory as byte records and reports how two such saves differ. SavePlanBytes
 * keeps joints, objects, naming counters, axis numbering and the window's other fields apart, so
 * that a difference can be reported by the part it is in. To do this it changes joint ids,
 * counters and axis numbering in the live window for a while, and puts them back before it takes
 * the built geometry. CompareSavedPlans asks for equality, while CompareNamingCounters lets
 * counters advance as far as the added objects account for.
 */
#include "support/SavedPlanBytes.h"

#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

constexpr const char* kHeader = "SAVED PLAN BYTES";

void PutDouble(std::vector<uint8_t>& out, double value)
{
    uint8_t b[8];
    std::memcpy(b, &value, 8);
    out.insert(out.end(), b, b + 8);
}

void PutInt(std::vector<uint8_t>& out, int32_t value)
{
    uint8_t b[4];
    std::memcpy(b, &value, 4);
    out.insert(out.end(), b, b + 4);
}

} // namespace

// With ByRank, joint ids in the objects are replaced by the joint's place in the sorted list, so a
// joint re-created under another id saves the same. If joint 17 is at (0, 0) and joint 5 at (10,
// 0), they rank 1 and 2, and an object on 17 and 5 is written with 1 and 2.
SAVED_PLAN SavePlanBytes(CDrawWnd& window, JOINT_IDS jointIds)
{
    SAVED_PLAN saved;
    const bool byRank = jointIds == JOINT_IDS::ByRank;
    // Every joint as the file writes it, ranked by its position and then by what it writes;
    // its own id last, when it is kept.
    struct WRITTEN_JOINT {
        double x = 0.0, y = 0.0;
        std::vector<uint8_t> bytes;
        int32_t id = 0;
    };
    std::vector<WRITTEN_JOINT> joints;
    for (const CNode* node : window.GetNodes()) {
        WRITTEN_JOINT joint{node->GetX(), node->GetY(), {}, node->GetId()};
        PutDouble(joint.bytes, node->GetX());
        PutDouble(joint.bytes, node->GetY());
        PutInt(joint.bytes, node->GetDefiningObjectA());
        PutInt(joint.bytes, node->GetDefiningObjectB());
        PutInt(joint.bytes, node->GetFlags());
        for (int list = 0; list < NODE_LIST_COUNT; ++list) {
            const std::vector<int32_t> ids = node->GetList(list).ToVector();
            // The count before each list keeps neighbouring lists apart: {1}, {2, 3} and {1, 2},
            // {3} would otherwise give the same bytes.
            PutInt(joint.bytes, int32_t(ids.size()));
            for (int32_t id : ids)
                PutInt(joint.bytes, id);
        }
        if (!byRank)
            PutInt(joint.bytes, node->GetId());
        joints.push_back(std::move(joint));
    }
    // Positions are compared as numbers because the bytes of a double do not sort by value. The
    // bytes then order joints at the same point, so the result does not hang on the order of the
    // window's joints.
    std::sort(joints.begin(), joints.end(), [](const WRITTEN_JOINT& a, const WRITTEN_JOINT& b) {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.y != b.y)
            return a.y < b.y;
        return a.bytes < b.bytes;
    });
    std::map<int32_t, int32_t> rank;
    for (size_t i = 0; i < joints.size(); ++i) {
        rank[joints[i].id] = int32_t(i + 1);
        saved.joints.push_back(std::move(joints[i].bytes));
    }

    for (CDrawObject* object : window.GetObjects()) {
        const std::vector<int32_t> ids = object->GetNodeIds();
        for (int i = 0; i < object->GetNodeCount() && byRank; ++i) {
            // An id that names no joint becomes a large negative number, 42 giving -1000042, so
            // that it cannot pass for a rank and still shows which id it was.
            const auto found = rank.find(ids[size_t(i)]);
            object->SetNodeId(i, found == rank.end() ? -ids[size_t(i)] - 1000000 : found->second);
        }
        // Written as the file writes it, into memory: a file per object, each synced to the
        // disk on close, made the random tests wait on a loaded disk most of their time.
        std::vector<uint8_t> bytes;
        {
            ZEL_FILE stream(kHeader);
            stream.WriteInt(object->GetType());
            object->Write(&stream, nullptr);
            bytes = stream.Written();
        }
        // Puts the real ids back from the copy taken before the loop above; without this the plan
        // would keep ranks for joint ids.
        for (int i = 0; i < object->GetNodeCount() && byRank; ++i)
            object->SetNodeId(i, ids[size_t(i)]);
        saved.objects[object->GetId()] = std::move(bytes);
        saved.types[object->GetId()] = object->GetType();
    }

    // The window's own fields, the placing memory apart: a step that places an object
    // advances it.
    for (int counter = 0; counter < NAMING_COUNTER_COUNT; ++counter) {
        // The counters are kept apart and zeroed, so that a counter that moved is reported by name
        // and not also as a difference in the window's fields.
        saved.counters[size_t(counter)] = window.GetNamingCounter(counter);
        window.SetNamingCounter(counter, 0);
    }
    // This is a reference to the window's live state, so the writes below change the window;
    // keptAxes is the copy that restores it.
    AXIS_DEFINITION_STATE& axes = window.GetAxisDefinition();
    const AXIS_DEFINITION_STATE keptAxes = axes;
    {
        ZEL_FILE stream(kHeader);
        stream.WriteInt(axes.nextNumber);
        stream.WriteString(axes.nextLetter, AXIS_DEFINITION_STATE::kLabelChars + 1);
        stream.WriteSegment2D(axes.reference);
        stream.WriteDouble(axes.factor);
        saved.axisNaming = stream.Written();
    }
    // Resets just the four fields saved above, so that they weigh the same in every window record.
    const AXIS_DEFINITION_STATE fresh;
    axes.nextNumber = fresh.nextNumber;
    axes.nextLetter = fresh.nextLetter;
    axes.reference = fresh.reference;
    axes.factor = fresh.factor;
    {
        ZEL_FILE stream(kHeader);
        window.WriteWindowFields(stream);
        saved.window = stream.Written();
    }
    // An early return added between the resets and this point would leave the window with fresh
    // axis numbering and zeroed counters.
    axes = keptAxes;
    for (int counter = 0; counter < NAMING_COUNTER_COUNT; ++counter)
        window.SetNamingCounter(counter, saved.counters[size_t(counter)]);
    saved.built = TakeBuiltGeometry(window);
    return saved;
}

namespace {

// The bytes around the first difference of two records: "a.b.c|d" on each side.
std::string AroundFirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    std::ostringstream out;
    // Stops at the end of the shorter record, so when one record begins with the whole of the
    // other, the offset is the shorter one's size and that side shows only the bytes before it.
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const size_t offset = size_t(at.first - a.begin());
    out << "from byte " << offset << " of " << a.size() << ":";
    for (const std::vector<uint8_t>* side : {&a, &b}) {
        out << " ";
        // Shows up to four bytes before the difference and eight from it on, in hex. For offset 10
        // these are bytes 6 to 17, with the bar after byte 9; an offset below 4 starts at byte 0.
        for (size_t i = offset - std::min<size_t>(offset, 4); i < std::min(offset + 8, side->size()); ++i)
            out << std::hex << int((*side)[i]) << std::dec << (i + 1 == offset ? "|" : ".");
    }
    return out.str();
}

// The object kinds that take their names from each group of counters.
struct COUNTER_GROUP {
    std::vector<int> counters;
    std::vector<int32_t> types;
};
const std::vector<COUNTER_GROUP>& CounterGroups()
{
    // Counters that serve the same object types share a group, since an object's type alone does
    // not tell which of them gave its name.
    static const std::vector<COUNTER_GROUP> groups = {
        {{COUNTER_COLUMN}, {OBJ_COLUMN}},
        {{COUNTER_WINDOW}, {OBJ_DOOR_WINDOW}},
        {{COUNTER_SINGLE_FOUNDATION}, {OBJ_SINGLE_FOOTING}},
        {{COUNTER_BEAM, COUNTER_PANEL, COUNTER_CONSOLE_BEAM, COUNTER_FOUNDATION},
         {OBJ_BEAM, OBJ_TIE_BEAM, OBJ_STRIP_FOUNDATION}},
        {{COUNTER_SLAB, COUNTER_FOUNDATION_SLAB}, {OBJ_SLAB}},
    };
    return groups;
}

} // namespace

// With memory given, counters and axis numbering are measured from it, but added objects are still
// those whose id is in after and not in before. Removed objects are not subtracted.
std::string CompareNamingCounters(const SAVED_PLAN& before, const SAVED_PLAN& after, const SAVED_PLAN* memory)
{
    const std::array<int32_t, NAMING_COUNTER_COUNT>& was = memory ? memory->counters : before.counters;
    const auto addedOf = [&before, &after](const std::vector<int32_t>& types) {
        int64_t added = 0;
        for (const auto& [id, type] : after.types)
            if (!before.types.count(id) && std::find(types.begin(), types.end(), type) != types.end())
                ++added;
        return added;
    };
    std::ostringstream out;
    if ((memory ? memory->axisNaming : before.axisNaming) != after.axisNaming && addedOf({OBJ_AXIS}) == 0)
        out << "the axis numbering changed with no axis added\n";
    // Checked counter by counter, because in a group's sum one counter going back could hide
    // behind another going forward.
    for (int counter = 0; counter < NAMING_COUNTER_COUNT; ++counter)
        if (after.counters[size_t(counter)] < was[size_t(counter)])
            out << NamingCounterKeyword(counter) << " went back from " << was[size_t(counter)]
                << " to " << after.counters[size_t(counter)] << "\n";
    for (const COUNTER_GROUP& group : CounterGroups()) {
        int64_t advanced = 0;
        for (int counter : group.counters)
            advanced += after.counters[size_t(counter)] - was[size_t(counter)];
        const int64_t added = addedOf(group.types);
        // Only too large an advance is a fault. If two counters of the beam group go from 4 to 6
        // and from 1 to 2, the group advanced by 3, which is reported when just two objects of its
        // types were added.
        if (advanced > added)
            out << NamingCounterKeyword(group.counters.front())
                << (group.counters.size() > 1 ? " and the rest of its group" : "") << " advanced by " << advanced
                << " for " << added << " objects added that take a name from it\n";
    }
    return out.str();
}

// Memory, when given, replaces only the expected axis numbering and counters; all else is compared
// with expected.
std::string CompareSavedPlans(const SAVED_PLAN& expected, const SAVED_PLAN& actual,
                              const SAVED_PLAN* memory)
{
    std::ostringstream out;
    if (expected.window != actual.window)
        out << "the window's own fields save differently "
            << AroundFirstDifference(expected.window, actual.window) << "\n";
    const SAVED_PLAN& remembered = memory ? *memory : expected;
    if (remembered.axisNaming != actual.axisNaming)
        out << "the axis numbering saves differently "
            << AroundFirstDifference(remembered.axisNaming, actual.axisNaming) << "\n";
    const std::array<int32_t, NAMING_COUNTER_COUNT>& expectedCounters = remembered.counters;
    for (int counter = 0; counter < NAMING_COUNTER_COUNT; ++counter)
        if (actual.counters[size_t(counter)] != expectedCounters[size_t(counter)])
            out << NamingCounterKeyword(counter) << " is " << actual.counters[size_t(counter)] << ", expected "
                << expectedCounters[size_t(counter)] << "\n";
    for (const auto& [id, bytes] : expected.objects) {
        const auto found = actual.objects.find(id);
        if (found == actual.objects.end()) {
            out << "object " << id << " is missing\n";
            continue;
        }
        if (found->second == bytes)
            continue;
        const auto type = expected.types.find(id);
        out << "object " << id << " (type " << (type == expected.types.end() ? 0 : type->second)
            << ") saves differently " << AroundFirstDifference(bytes, found->second) << "\n";
    }
    for (const auto& [id, bytes] : actual.objects)
        if (!expected.objects.count(id))
            out << "object " << id << " is new\n";
    // The joints, the first that differs and how many each side has.
    const auto& a = expected.joints;
    const auto& b = actual.joints;
    // Joints are matched by their place in the sorted order, so one extra joint shifts all that
    // follow. That is why only the first difference is printed, with both totals.
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at.first != a.end() || at.second != b.end()) {
        out << "the joints save differently from joint " << (at.first - a.begin()) + 1 << " ("
            << a.size() << " joints, now " << b.size() << "):";
        // A side that has run out of joints gives null here, since its end iterator must not be
        // dereferenced, and prints "none".
        for (auto side : {at.first == a.end() ? nullptr : &*at.first, at.second == b.end() ? nullptr : &*at.second}) {
            if (!side) {
                out << " none";
                continue;
            }
            // Reads the layout that SavePlanBytes writes: x and y in the first 16 bytes, then
            // four-byte integers. A change to the joint record there must be matched here.
            double x = 0.0, y = 0.0;
            std::memcpy(&x, side->data(), 8);
            std::memcpy(&y, side->data() + 8, 8);
            out << " (" << x << ", " << y << ":";
            for (size_t i = 16; i + 4 <= side->size(); i += 4) {
                int32_t value = 0;
                std::memcpy(&value, side->data() + i, 4);
                out << " " << value;
            }
            out << ")";
        }
        out << "\n";
    }
    out << CompareBuiltGeometry(expected.built, actual.built);
    return out.str();
}
