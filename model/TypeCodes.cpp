/*
 * Answers questions about object kinds from one table keyed by type code. Lookups go through
 * GetTypeCodeInfo, which uses an index built once on first use, and each caller chooses its own
 * fallback for a code without a row. The functions that take an object also consider its effective
 * type, which can differ from the stored code.
 */
#include "model/TypeCodes.h"

#include "model/DrawObject.h"
#include "model/ObjectFactory.h"
#include "platform/StringTable.h"

namespace {

constexpr int W = NODE_LIST_WALLS;
constexpr int C = NODE_LIST_COLUMNS;
constexpr int B = NODE_LIST_BEAMS;
constexpr int A = NODE_LIST_AXES;
constexpr int O = NODE_LIST_OTHERS;
constexpr int F = NODE_LIST_STRIP_FOUNDATIONS;

// Row order is free, since rows are found by code. A -1 means no node list or no filter flag, and
// a null last entry no GPD keyword. Kinds may share a class: CBeam serves beams, tie beams and
// structural slab edges.
const TYPE_CODE_INFO kTypeCodes[] = {
    {OBJ_EMPTY, nullptr, -1, -1, nullptr},
    {OBJ_NODE, nullptr, -1, -1, nullptr},
    {OBJ_WALL, "CWall", W, 0, "WALL"},
    {OBJ_TEXT, "CText", O, 1, "TEXT"},
    {OBJ_COLUMN, "CColumn", C, 2, "COLUMN"},
    {OBJ_BEAM, "CBeam", B, 3, "BEAM"},
    {OBJ_AXIS, "CAxis", A, 4, "AXIS"},
    {OBJ_SLAB, "CSlab", O, 5, "SLAB2"},
    {OBJ_LINE, "CLine", O, 6, "LINE"},
    {OBJ_ARC, "CArc", O, 7, "ARC"},
    {OBJ_CIRCLE, "CCircle", O, 8, "CIRCLE"},
    {OBJ_HATCH, "CHatch", O, 9, nullptr},
    {OBJ_STRIP_FOUNDATION, "CStripFoundation", F, 10, "FOUNDATION"},
    {OBJ_SLAB_HOLE, "CSlabHole", O, 11, "SHOLE"},
    {OBJ_LIBRARY_OBJECT, "CLibraryObject", O, 12, nullptr},
    {OBJ_TIE_BEAM, "CBeam", O, 13, "CONBEAM"},
    {OBJ_RAFT_SLAB, nullptr, -1, -1, "FOUNDSLAB"},
    {OBJ_PANEL, nullptr, O, -1, "PANEL"},
    {OBJ_DOOR_WINDOW, "CDoorWindow", O, 16, nullptr},
    {OBJ_ROOF, "CRoof", O, 17, "ROOF"},
    {OBJ_INSIDE_DIMENSION, "CDimension", O, 18, nullptr},
    {OBJ_OUTSIDE_DIMENSION, "CDimension", O, 19, nullptr},
    {OBJ_FREE_DIMENSION, "CDimension", O, 20, nullptr},
    {OBJ_SECTION_LEVEL_MARK, "CSectionLevelMark", O, 21, nullptr},
    {OBJ_LEVEL_MARK, "CLevelMark", O, 22, nullptr},
    {OBJ_SINGLE_FOOTING, "CSingleFooting", O, 23, "SFOUND"},
    {OBJ_LIGHT, "CLightSource", O, 24, nullptr},
    {OBJ_CAMERA_PATH, "CCameraPath", O, 25, nullptr},
    {OBJ_LABEL, "CLabel", O, 26, nullptr},
    {OBJ_ROOF_PLANE, "CRoofPlane", O, 27, "ROOFPLANE"},
    {OBJ_BITMAP, "CBitmapObject", O, 28, nullptr},
    {OBJ_REINFORCEMENT, "CReinforcement", O, 29, nullptr},
    {OBJ_BLOCK, "CBlock", O, 30, nullptr},
    {OBJ_LOAD, "CLoad", O, 31, "LOAD"},
    {OBJ_STAIR, "CStair", O, 32, nullptr},
    {OBJ_CURVE, "CCurve", O, 33, nullptr},
    {OBJ_FREEHAND_LINE, "CFreehandLine", O, 34, nullptr},
    {OBJ_ARCH_SLAB_EDGE, "CWall", W, 35, "ASEDGE"},
    {OBJ_STRUCT_SLAB_EDGE, "CBeam", B, 36, "SSEDGE"},
    {OBJ_RAFT_SLAB_EDGE, "CStripFoundation", F, 37, "FSEDGE"},
};

// Index into kTypeCodes per code 0..45, -1 for codes that name no kind.
const std::array<int, OBJ_LAST_CODE + 1>& IndexByCode()
{
    static const std::array<int, OBJ_LAST_CODE + 1> index = [] {
        std::array<int, OBJ_LAST_CODE + 1> result;
        result.fill(-1);
        // Codes must lie within 0 to OBJ_LAST_CODE, as they index the array unchecked; of two rows
        // with one code the later would win.
        for (size_t i = 0; i < std::size(kTypeCodes); ++i)
            result[size_t(kTypeCodes[i].code)] = int(i);
        return result;
    }();
    return index;
}

}  // namespace

const TYPE_CODE_INFO* GetTypeCodeInfo(int32_t code)
{
    if (code < 0 || code > OBJ_LAST_CODE)
        return nullptr;
    const int i = IndexByCode()[size_t(code)];
    return i < 0 ? nullptr : &kTypeCodes[i];
}

std::string GetTypeDisplayName(int32_t code)
{
    // The string ids must run parallel to the type codes, so renumbering a code changes its
    // displayed name.
    return GetTypeCodeInfo(code) ? ResText(IDS_TYPE_NAME_BASE + code) : std::string();
}

int GetNodeListOfTypeCode(int32_t code)
{
    const TYPE_CODE_INFO* info = GetTypeCodeInfo(code);
    // Unknown codes and rows with list -1 both fall back to the others list, so the result is
    // never negative.
    return info && info->nodeList >= 0 ? info->nodeList : NODE_LIST_OTHERS;
}

bool IsOrderedNodeList(int list)
{
    return list == NODE_LIST_WALLS || list == NODE_LIST_BEAMS ||
           list == NODE_LIST_STRIP_FOUNDATIONS;
}

int GetFilterFlagOfTypeCode(int32_t code)
{
    const TYPE_CODE_INFO* info = GetTypeCodeInfo(code);
    return info ? info->filterFlag : -1;
}

// Expects the result of GetEffectiveType: a beam acting as a panel gives "PANEL" that way, but
// "BEAM" by its stored code.
const char* GetGpdKeywordOfTypeCode(int32_t effectiveCode)
{
    const TYPE_CODE_INFO* info = GetTypeCodeInfo(effectiveCode);
    return info ? info->gpdKeyword : nullptr;
}

int32_t GetEffectiveType(const CDrawObject& object)
{
    // The class registration may supply a function that derives the kind from the object itself;
    // without one the stored code counts.
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(object.GetType());
    if (registration && registration->effectiveType)
        return registration->effectiveType(object);
    return object.GetType();
}

void ShowAllObjectKinds(KIND_FILTER& filter)
{
    filter.fill(1);
}

bool IsObjectKindShown(const KIND_FILTER& filter, const CDrawObject& object)
{
    // Only slabs and beams are told apart by their kind; an object stored under the codes of
    // raft slabs or panels themselves has no byte and is shown.
    const int32_t type = object.GetType();
    // A raft slab is decided by its own byte alone; the byte of ordinary slabs has no say.
    if (type == OBJ_SLAB && GetEffectiveType(object) == OBJ_RAFT_SLAB)
        return filter[KIND_FILTER_RAFT_SLAB] != 0;
    // A flag of -1 means the kind cannot be filtered, and must be tested before it is used as an
    // index.
    const int flag = GetFilterFlagOfTypeCode(type);
    if (flag >= 0 && filter[size_t(flag)] == 0)
        return false;
    // Unlike raft slabs, panels need two bytes set: hiding beams (flag 3) has already hidden them
    // above, whatever the panel byte says.
    if (type == OBJ_BEAM && GetEffectiveType(object) == OBJ_PANEL &&
        filter[KIND_FILTER_PANEL] == 0)
        return false;
    return true;
}
