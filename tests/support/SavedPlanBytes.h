#pragma once
// A plan as the project file saves it, object by object: each object's record exactly as
// written (its joint ids replaced by the joint's rank among the positions, as a joint re-made
// in the same place takes a new id), and every joint, whether it holds an object or not, as
// written but for its id: exact position, defining objects, flags and the ids it lists in
// their order. Two states of a plan that save alike compare equal here
// byte for byte; a difference in the last bit of a number is a difference.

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
// The window as it stands, as the program would save it now: nothing is regenerated first.
SAVED_PLAN SavePlanBytes(CDrawWnd& window);
// The differences, one a line (empty: equal).
std::string CompareSavedPlans(const SAVED_PLAN& expected, const SAVED_PLAN& actual);
