#pragma once
// The kinds a level mark reads its level from, found under its point by position. A step that
// regenerates or takes away one of them brings up to date the marks whose point lies in its
// box, before and after.

#include "model/TypeCodes.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

inline constexpr int32_t kLevelCarrierKinds[] = {OBJ_SLAB,   OBJ_BEAM,        OBJ_TIE_BEAM,
                                                 OBJ_COLUMN, OBJ_DOOR_WINDOW, OBJ_WALL,
                                                 OBJ_STRIP_FOUNDATION, OBJ_SINGLE_FOOTING};

inline bool CarriesALevel(int32_t type)
{
    return std::find(std::begin(kLevelCarrierKinds), std::end(kLevelCarrierKinds), type) !=
           std::end(kLevelCarrierKinds);
}
