#pragma once
// The object factory: a registry of the drawing-object classes by type code. Each class
// registers, next to its own code, the constructor that reads its binary record and, when it
// has a GPD2 block, the creator of that block; no central switch names the classes.
//
//     static const bool registered = RegisterObjectClass({OBJ_LINE, "CLine", &ReadLine});
//
// ReadObjectList reads a counted list of objects from a binary stream through the registered
// constructors. A record carries no length, so a code without a class leaves the rest of the
// stream unreadable: the list is refused as a damaged file and nothing of it is kept.

#include "model/DrawObject.h"
#include "model/ObjectFields.h"
#include "model/TypeCodes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDrawObjectSet;
class CNode;
class CDrawWnd;
class GPD_FILE;
class ZEL_FILE;

// Reads the object's binary record (the base record first, then the class's own fields) and
// leaves the stream after it. The code is the one read before the record (classes with
// several codes keep it). On a damaged stream it may return a half-read object or null; the
// caller checks the stream and discards it.
using ObjectFileConstructor = std::unique_ptr<CDrawObject> (*)(ZEL_FILE& file, CDrawWnd* window,
                                                               int32_t typeCode);
// The effective type of an object of the class (see GetEffectiveType).
using EffectiveTypeFunction = int32_t (*)(const CDrawObject& object);
// Creates the object of the GPD2 block that is the file's current block: constructs it for
// the window, reads its keys, adds it to the window's object set and connects it as its kind
// does. Returns the object (owned by the window), or null.
using GpdObjectCreator = CDrawObject* (*)(GPD_FILE& file, CDrawWnd* window);

// Trims or extends the side lines of one outline (0 or 1) of the object against its neighbour
// at the joint; the edges are outline edge numbers (GetJoinEdges). Beams have one outline.
using JoinAtNodeFunction = void (*)(CDrawObject& object, CDrawObject& neighbour, int32_t edge,
                                    int32_t neighbourEdge, CNode& node, int outline);
// The second outline list of a wall or strip foundation.
using SecondOutlineFunction = OUTLINE_LIST* (*)(CDrawObject& object);

struct OBJECT_CLASS_REGISTRATION {
    int32_t typeCode = 0;
    const char* className = nullptr;
    ObjectFileConstructor readFromFile = nullptr;
    // Null: the stored code is the effective type.
    EffectiveTypeFunction effectiveType = nullptr;
    // Walls, beams and strip foundations: how joints mitre them.
    JoinAtNodeFunction joinAtNode = nullptr;
    // Walls and strip foundations: their second outline.
    SecondOutlineFunction secondOutline = nullptr;
    // Plastered columns: their plaster outline and plaster polygon, which joints clip against
    // the walls standing on them.
    OUTLINE_LIST* (*plasterOutline)(CDrawObject& column) = nullptr;
    std::vector<POINT2D> (*plasterPolygon)(const CDrawObject& column) = nullptr;
    // Walls: the polygon of one plaster side (1 or 2).
    std::vector<POINT2D> (*plasterSide)(const CDrawObject& wall, int side) = nullptr;
    // The class's own fields that shared routines read (ObjectFields.h); null: none.
    const OBJECT_FIELDS* fields = nullptr;
    // Walls: a joint that joins all its members afresh tells each wall there, which keeps the
    // ends it then had and the ids of the members before and after it in the joint's list
    // (0 where more than walls stand there): its neighbours at that joint were mitred against
    // those ends, and it against them.
    void (*noteJoinedAt)(CDrawObject& wall, const CNode& joint, int32_t before, int32_t after) = nullptr;
    // Walls: whether the wall, built from its joints as they stand now, gets the very ends
    // (to the bit) it had when the joint last joined it with its neighbours, so that nothing
    // of those neighbours' mitres against it has to be made again. With neighbours given,
    // also that its vertices stand on those ends now (it need not be built again to get
    // them); they then receive the ids of the members it was joined between.
    bool (*meetsAsJoinedAt)(const CDrawObject& wall, const CNode& joint, int32_t* neighbours) = nullptr;
};

// Registers a class for its type code (a later registration of the same code replaces the
// earlier one). Returns true, so that a static initialiser can call it.
bool RegisterObjectClass(const OBJECT_CLASS_REGISTRATION& registration);
// The class registered for the code, or null.
const OBJECT_CLASS_REGISTRATION* FindObjectClass(int32_t typeCode);
// Forgets the registration of a code (tests that register their own classes).
void UnregisterObjectClass(int32_t typeCode);

// Registers the creator of a GPD2 block keyword ("WALL", "PANEL", ...). Returns true.
bool RegisterGpdCreator(const std::string& keyword, GpdObjectCreator creator);
// The creator of a keyword, or null (such blocks are passed over).
GpdObjectCreator FindGpdCreator(const std::string& keyword);
void UnregisterGpdCreator(const std::string& keyword);

// One object of a list with names (block files): the object and its name, if any.
struct NAMED_OBJECT {
    std::unique_ptr<CDrawObject> object;
    std::optional<std::string> name;
};

// Reads one object list: int32 count, then per object the int32 type code and the class's
// record, followed in lists with names by a name string (flag byte 0, length, bytes) or the
// byte 1. Every object made is added to targetSet (names dropped) or, without a set, appended
// to targetList (with its name; nullopt without names); with neither, the list is read over.
//
// Returns false, with nothing added anywhere, when the stream is damaged or a code has no
// class: the list cannot be read on. The caller ends its read and reports the file
// (ZEL_FILE::ReportUnreadable).
// With a set, added is told of each object right after it went into the set (while the
// object is still in the cache); an object taken out again on damage is not told of twice.
bool ReadObjectList(ZEL_FILE& file, CDrawWnd* window, bool withNames, CDrawObjectSet* targetSet,
                    std::vector<NAMED_OBJECT>* targetList,
                    const std::function<void(const CDrawObject&)>& added = {});
// A list without names appended to a plain list (the member objects of a block).
bool ReadObjectList(ZEL_FILE& file, CDrawWnd* window,
                    std::vector<std::unique_ptr<CDrawObject>>& targetList);

// Writes a list without names: the count, then per object its code and its record
// (CDrawObject::Write). Throws the stream when a write falls short.
void WriteObjectList(ZEL_FILE& file, const std::vector<const CDrawObject*>& objects);
