#pragma once
// What the plain drafting objects (line, arc, circle, curve, freehand line) share: the three
// primitive fields of the drafting defaults (colour, line-type name, line thickness) that new
// objects start from, and the joint helpers of objects whose vertex i sits on joint slot i.

#include <cstdint>
#include <string>

class CDrawObject;
class CNode;
struct LINETYPE;
struct POINT2D;

struct PRIMITIVE_DEFAULTS {
    int32_t colour = 1;
    std::string lineTypeName = "CONTINUOUS";
    int32_t lineThickness = 1;
};

// The fields as the program's settings block holds them now.
PRIMITIVE_DEFAULTS GetPrimitiveDefaults();
// Writes the three fields back (the name cut to its field).
void SetPrimitiveDefaults(const PRIMITIVE_DEFAULTS& defaults);
void SetPrimitiveColourAndThickness(int32_t colour, int32_t lineThickness);

// The name a line-type reference is stored under; "CONTINUOUS" when there is none.
std::string LineTypeName(const LINETYPE* lineType);

// The joint at vertex i of the object, found or made, its id put into joint slot i (the
// slots grow when needed). The object is not attached.
CNode* ConnectVertexToJoint(CDrawObject& object, int i);
// For every joint slot whose joint still exists: the joint lets go of the object.
void DetachFromJoints(CDrawObject& object);
// For the first count slots: the joint at the vertex of the same number is found or made,
// stored and the object attached.
void AttachAtVertices(CDrawObject& object, int count);
// With createNode: the joint at the point becomes the window's snapped joint.
void SetSnappedJoint(CDrawObject& object, const POINT2D& point, bool createNode);
