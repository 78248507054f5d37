#pragma once
// A plan as the project file saves it, object by object: each object's record exactly as
// written, and every joint, whether it holds an object or not, as written: exact position,
// defining objects, flags, the ids it lists in their order and its own id. Two states of a
// plan that save alike compare equal here byte for byte; a difference in the last bit of a
// number is a difference.
//
// By rank, a joint's id is left out of the joint and each object names its joints by their
// rank among the positions instead: for two plans made by different ways that may number
// their joints differently (a plan read back, or built again from the start), not for a step
// and its undo or redo, which give back the very ids.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CDrawWnd;

struct SAVED_PLAN {
    std::map<int32_t, std::vector<uint8_t>> objects;   // by id: type code, then the record
    std::map<int32_t, int32_t> types;
    std::vector<std::vector<uint8_t>> joints;          // every joint, by position
};
enum class JOINT_IDS { Exact, ByRank };
// The window as it stands, as the program would save it now: nothing is regenerated first.
SAVED_PLAN SavePlanBytes(CDrawWnd& window, JOINT_IDS ids = JOINT_IDS::Exact);
// The differences, one a line (empty: equal).
std::string CompareSavedPlans(const SAVED_PLAN& expected, const SAVED_PLAN& actual);
