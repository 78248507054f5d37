#pragma once
// CSlabEdgeKind: what the slab edge command asks of the class of the edges it draws. A slab
// edge is a straight member of no body that only bounds slabs: in the formwork plan a beam of
// type 44, in the architectural plan a wall of type 43. Each kind makes its edges, hangs
// their ends on joints, normalises their direction and names the members its edges split
// where they cross them. The end offsets all members share are read through the object
// fields.

#include <cstdint>
#include <memory>

class CDrawObject;
class CDrawWnd;

class CSlabEdgeKind {
public:
    virtual ~CSlabEdgeKind() = default;
    // The type code of the edges.
    virtual int32_t GetType() const = 0;
    // A new edge of the window with the kind's defaults (not yet in the drawing).
    virtual std::unique_ptr<CDrawObject> MakeEdge(CDrawWnd* window) const = 0;
    virtual void AttachEndToNode(CDrawObject& edge, int end) const = 0;
    virtual void NormalizeDirection(CDrawObject& edge) const = 0;
    // The type of the members an edge splits where a snap found their crossing.
    virtual int32_t GetCrossingType() const = 0;

    // The kind drawn in the working mode: architectural edges in the architectural mode,
    // structural ones in any other.
    static const CSlabEdgeKind& ForWorkingMode(int32_t mode);
};
