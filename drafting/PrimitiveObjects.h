#pragma once
// What the plain drafting objects (line, arc, circle, curve, freehand line) share: the three
// primitive fields of the drafting defaults (colour, line-type name, line thickness) that new
// objects start from, the joint helpers of objects whose vertex i sits on joint slot i, and
// CPrimitiveObject, the base of those drawn in a line type.

#include "model/DrawObject.h"
#include "model/ZelFile.h"

#include <cstdint>
#include <memory>
#include <string>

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

// The snaps of an object drawn as the segment from vertex 0 to vertex 1 (lines, dimensions):
// its midpoint; the nearer end (a tie goes to vertex 1); the perpendicular foot on its carrier.
// With createNode the joint there becomes the window's snapped joint.
void SnapSegmentMidpoint(CDrawObject& object, POINT2D* point, bool createNode);
void SnapSegmentEndpoint(CDrawObject& object, POINT2D* point, bool createNode);
void SnapSegmentNearest(CDrawObject& object, POINT2D* point, bool createNode);

// The object that T's stream constructor reads, or null when the record is damaged.
template <class T>
std::unique_ptr<CDrawObject> ReadObjectRecord(ZEL_FILE& file, CDrawWnd* window)
{
    auto object = std::make_unique<T>(file, window);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return object;
}

// A drafting object drawn in a line type of the application's table and a pen width (line,
// arc, circle, curve); new ones start from the primitive defaults.
class CPrimitiveObject : public CDrawObject {
public:
    const LINETYPE* GetLineType() const { return m_lineType; }
    // Null stands for "CONTINUOUS".
    void SetLineType(const LINETYPE* lineType);
    int32_t GetLineThickness() const { return m_lineThickness; }
    void SetLineThickness(int32_t thickness) { m_lineThickness = thickness; }

    void Disconnect() override;
    void StoreDefaults() override;
    void LoadDefaults() override;

protected:
    using CDrawObject::CDrawObject;

    // The object made by T's window constructor with the keys of the file's current block,
    // added to the window and attached to its joints.
    template <class T>
    static CDrawObject* CreateFromBlock(GPD_FILE& file, CDrawWnd* window)
    {
        auto object = std::make_unique<T>(window);
        object->ReadKeywords(file);
        return AddToWindow(std::move(object));
    }
    // The base record, line type and thickness into the copy.
    void CopyPrimitiveTo(CPrimitiveObject& copy) const;
    // A block with another vertex count keeps the vertices it names, missing ones at 0.
    void SetVertexCountTo(int n);
    // The joints of the first count slots take the object again; with recompute they work
    // out their joints anew.
    void AttachToJoints(int count, bool recompute);

    const LINETYPE* m_lineType = nullptr;
    int32_t m_lineThickness = 1;

private:
    static CDrawObject* AddToWindow(std::unique_ptr<CPrimitiveObject> object);
};
