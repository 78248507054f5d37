#pragma once
// What a regeneration builds of a plan and the project file does not keep, object by object:
// the outlines of walls, beams, tie beams, panels, strips and slab edges as joined and cut
// (each piece with its edge, visibility and the line it was first cut on), a wall's plaster
// and hatch, a strip's footing outline, a beam's side corners and label places, a column's
// plaster outline and polygon. The saved bytes hold only what these lead to (a slab's
// corners, a box): two plans that save alike may still hold a stale corner that the next
// step reads. Numbers compare bit for bit, as the saved bytes do.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CDrawWnd;

struct BUILT_GEOMETRY {
    // By object id, every part it builds: its name and its numbers.
    std::map<int32_t, std::vector<std::pair<std::string, std::vector<double>>>> objects;
    std::map<int32_t, int32_t> types;   // every object's, parts or none
};

// The plan as it stands: nothing is regenerated first.
BUILT_GEOMETRY TakeBuiltGeometry(const CDrawWnd& window);
// The differences, one a line (empty: alike). Objects on one side only are left to the
// saved bytes' comparison.
std::string CompareBuiltGeometry(const BUILT_GEOMETRY& expected, const BUILT_GEOMETRY& actual);
