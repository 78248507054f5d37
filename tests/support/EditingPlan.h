#pragma once
// What every editing test shares: a story plan that holds the object kinds joined as they are
// in use, a consistency check of a plan's links, and a comparison of two states of a plan
// that passes over what a step and its undo may change without changing the drawing (order
// in the set, ids of re-created joints, rounding of coordinates moved there and back).

#include "geometry/Records.h"

#include <cstdint>
#include <string>
#include <vector>

class CDrawWnd;

// The ids of the plan's objects, for tests that pick them.
struct EVERY_KIND_PLAN {
    std::vector<int32_t> columns;   // at (0, 0), (10, 0), (10, 6), (0, 6)
    std::vector<int32_t> walls;     // the rectangle's sides from those columns, bottom first
    int32_t door = 0;               // in the bottom wall
    std::vector<int32_t> beams;     // on the same joints as the walls, bottom first
    int32_t slab = 0;               // in the beams
    std::vector<int32_t> lines;     // (2, 2)-(4, 2) and (4, 2)-(4, 4), sharing a joint
    int32_t block = 0;              // two lines and a circle about (20, 2)
};

// Builds the plan in the window of the current project's story and regenerates it.
EVERY_KIND_PLAN BuildEveryKindPlan(CDrawWnd& window);

// The faults of the plan's links, one a line (empty: sound): joint ids that name no joint or
// a joint that does not list the object; joint entries that name no object or one that does
// not list the joint; child and parent ids that name nothing, repeat or are one-sided; with
// noFreeJoints, joints that no object uses.
std::string CheckPlanConsistency(CDrawWnd& window, bool noFreeJoints);

// A plan's state, object by object (by id) and joint by joint (by position), joints that no
// object uses included.
struct PLAN_OBJECT_STATE {
    int32_t id = 0, type = 0, layer = 0, colour = 0;
    uint32_t flags2 = 0;
    std::string name;
    std::vector<double> numbers;   // thickness, delta, elevation, vertices, joint positions
    std::vector<int32_t> children, parents;
};
struct PLAN_JOINT_STATE {
    double x = 0.0, y = 0.0;
    std::vector<int32_t> objects;  // every list, sorted
};
struct PLAN_SNAPSHOT {
    std::vector<PLAN_OBJECT_STATE> objects;   // by id
    std::vector<PLAN_JOINT_STATE> joints;     // by position
};
PLAN_SNAPSHOT TakePlanSnapshot(CDrawWnd& window);
// The differences, one a line (empty: equal); numbers compare within 1e-9.
std::string ComparePlans(const PLAN_SNAPSHOT& expected, const PLAN_SNAPSHOT& actual);
