#pragma once
// Object type codes. Every drawing object carries a 32-bit type code: it is written before the
// object in the binary files and chooses the class when they are read, and it chooses the
// object's default layer, the list of a joint the object goes into, the object-kind filter
// flag that shows or hides the kind, the block keyword of the GPD2 model file and the display
// name (string 10000 + code).
//
// This file holds the fixed facts of every code; the classes themselves register their
// constructors with the object factory (ObjectFactory.h).

#include <array>
#include <cstdint>
#include <string>

class CDrawObject;

enum : int32_t {
    OBJ_EMPTY = 0,
    OBJ_NODE = 1,                   // joints (display name only)
    OBJ_WALL = 2,
    OBJ_TEXT = 3,
    OBJ_COLUMN = 4,
    OBJ_BEAM = 5,
    OBJ_AXIS = 6,
    OBJ_SLAB = 7,
    OBJ_LINE = 8,
    OBJ_ARC = 9,
    OBJ_CIRCLE = 10,
    OBJ_HATCH = 11,
    OBJ_STRIP_FOUNDATION = 12,
    OBJ_SLAB_HOLE = 13,
    OBJ_LIBRARY_OBJECT = 14,
    OBJ_TIE_BEAM = 15,
    OBJ_RAFT_SLAB = 16,             // effective type of a slab of kind 2 only
    OBJ_PANEL = 17,                 // effective type of a beam of member kind 17 only
    OBJ_DOOR_WINDOW = 18,
    OBJ_ROOF = 19,
    OBJ_INSIDE_DIMENSION = 20,
    OBJ_OUTSIDE_DIMENSION = 21,
    OBJ_FREE_DIMENSION = 22,
    OBJ_SECTION_LEVEL_MARK = 23,
    OBJ_LEVEL_MARK = 24,
    OBJ_SINGLE_FOOTING = 28,
    OBJ_LIGHT = 29,                 // light source or camera
    OBJ_CAMERA_PATH = 30,
    OBJ_LABEL = 31,
    OBJ_ROOF_PLANE = 32,
    OBJ_BITMAP = 33,
    OBJ_REINFORCEMENT = 34,
    OBJ_BLOCK = 35,
    OBJ_LOAD = 36,
    OBJ_STAIR = 40,
    OBJ_CURVE = 41,
    OBJ_FREEHAND_LINE = 42,
    OBJ_ARCH_SLAB_EDGE = 43,
    OBJ_STRUCT_SLAB_EDGE = 44,
    OBJ_RAFT_SLAB_EDGE = 45,
    OBJ_LAST_CODE = 45,
};

// The six attachment lists of a joint, in the order every walk and the joint record use.
enum : int {
    NODE_LIST_WALLS = 0,              // codes 2, 43; ordered by direction
    NODE_LIST_COLUMNS = 1,            // code 4
    NODE_LIST_BEAMS = 2,              // codes 5, 44; ordered by direction
    NODE_LIST_AXES = 3,               // code 6
    NODE_LIST_OTHERS = 4,             // every other code
    NODE_LIST_STRIP_FOUNDATIONS = 5,  // codes 12, 45; ordered by direction
    NODE_LIST_COUNT = 6,
};

// The object-kind filter of a drawing window: one shown flag per kind.
constexpr int kKindFilterSize = 63;
using KIND_FILTER = std::array<uint8_t, kKindFilterSize>;
// Filter flags that no type code owns.
enum : int {
    KIND_FILTER_RAFT_SLAB = 14,      // slabs of kind 2 need this one instead of the slab flag
    KIND_FILTER_PANEL = 15,          // beams of member kind 17 need this one as well
    KIND_FILTER_COLUMN_PLASTER = 42, // "Kolon Sıvası": plaster outlines of columns
};

// String id of the display name of code n.
constexpr int IDS_TYPE_NAME_BASE = 10000;

// Fixed facts of one type code.
struct TYPE_CODE_INFO {
    int32_t code = 0;
    const char* className = nullptr;   // null for codes without a class (0, 1, 16, 17)
    int nodeList = -1;                 // -1: none named (objects still go to "others")
    int filterFlag = -1;               // -1: always shown
    const char* gpdKeyword = nullptr;  // block keyword, by effective type; null: none
};

// The facts of a code that names a kind (0..24, 28..36, 40..45); null for any other value.
const TYPE_CODE_INFO* GetTypeCodeInfo(int32_t code);
// The display name (string 10000 + code); empty for codes without a kind.
std::string GetTypeDisplayName(int32_t code);
// The joint list that an object of the code goes into.
int GetNodeListOfTypeCode(int32_t code);
// True when joints keep that list ordered by direction (walls, beams, strip foundations).
bool IsOrderedNodeList(int list);
// The filter flag of the code, -1 when the kind is always shown.
int GetFilterFlagOfTypeCode(int32_t code);
// The GPD2 block keyword of an effective type code; null when it has none.
const char* GetGpdKeywordOfTypeCode(int32_t effectiveCode);

// The stored code, except that a beam of member kind 17 counts as a panel (17) and a slab of
// kind 2 as a raft slab (16). The classes tell their effective type through the factory.
int32_t GetEffectiveType(const CDrawObject& object);

// All flags set: every kind is shown.
void ShowAllObjectKinds(KIND_FILTER& filter);
// Whether the window's filter shows the object's kind (panels also need flag 15, raft slabs
// flag 14 instead of the slab flag; kinds without a flag, 16 and 17 among them, are always
// shown).
bool IsObjectKindShown(const KIND_FILTER& filter, const CDrawObject& object);
