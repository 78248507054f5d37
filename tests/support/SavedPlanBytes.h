#pragma once
// A plan as the project file saves it, object by object: each object's record exactly as
// written, and every joint, whether it holds an object or not, as written: exact position,
// defining objects, flags, the ids it lists in their order and its own id; and the window's
// own fields, written as its block writes them before its joints (extents, switches, contour,
// colours, frame, title, layer table), with what the placing commands remember of what they
// placed kept apart: the nine naming counters and the axis numbering (next number and letter,
// the last axis, the offset distance). Two states of a plan that save alike compare equal here
// byte for byte; a difference in the last bit of a number is a difference. What the objects
// build at a regeneration and the file does not keep (outlines, plaster, hatches: see
// BuiltGeometry.h) is taken with it and compared alike: a stale corner the bytes do not show
// would be read by the next step.
//
// By rank, a joint's id is left out of the joint and each object names its joints by their
// rank among the positions instead: for two plans made by different ways that may number
// their joints differently (a plan read back, or built again from the start), not for a step
// and its undo or redo, which give back the very ids.

#include "model/DrawWnd.h"
#include "support/BuiltGeometry.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SAVED_PLAN {
    std::map<int32_t, std::vector<uint8_t>> objects;   // by id: type code, then the record
    std::map<int32_t, int32_t> types;
    std::vector<std::vector<uint8_t>> joints;          // every joint, by position
    std::vector<uint8_t> window;                       // its fields, the placing memory as new
    // The placing memory.
    std::array<int32_t, NAMING_COUNTER_COUNT> counters{};
    std::vector<uint8_t> axisNaming;
    BUILT_GEOMETRY built;
};
enum class JOINT_IDS { Exact, ByRank };
// The window as it stands, as the program would save it now: nothing is regenerated first.
SAVED_PLAN SavePlanBytes(CDrawWnd& window, JOINT_IDS ids = JOINT_IDS::Exact);
// The differences, one a line (empty: equal). With `memory` the placing memory is expected
// to be that plan's instead of the expected plan's.
std::string CompareSavedPlans(const SAVED_PLAN& expected, const SAVED_PLAN& actual,
                              const SAVED_PLAN* memory = nullptr);
// What a step may do to the placing memory: no counter goes back; the counters an object kind
// takes its names from advance, together, by at most the objects of that kind the step added
// (a copy keeps its original's name; a placed object takes the next number); the axis
// numbering changes only with a new axis. With `memory` the memory before the step is that
// plan's instead of `before`'s. "" or the faults.
std::string CompareNamingCounters(const SAVED_PLAN& before, const SAVED_PLAN& after,
                                  const SAVED_PLAN* memory = nullptr);
