/*
 * Two stateless kinds supply the slab edge command with its edges, one wrapping CBeam and the
 * other CWall. ForWorkingMode picks the kind, whose MakeEdge then creates the object that the same
 * kind's other calls expect. Those calls cast the edge without checking it, so a kind must be
 * handed only edges of its own class.
 */
#include "structure/SlabEdgeKind.h"

#include "architecture/Wall.h"
#include "model/Project.h"
#include "model/TypeCodes.h"
#include "structure/Beam.h"

namespace {

class CBeamSlabEdge : public CSlabEdgeKind {
public:
    int32_t GetType() const override { return OBJ_STRUCT_SLAB_EDGE; }
    std::unique_ptr<CDrawObject> MakeEdge(CDrawWnd* window) const override
    {
        return std::make_unique<CBeam>(window, OBJ_STRUCT_SLAB_EDGE, OBJ_STRUCT_SLAB_EDGE);
    }
    void AttachEndToNode(CDrawObject& edge, int end) const override
    {
        // The cast is unchecked: the edge must really be a CBeam, as MakeEdge of this kind creates
        // it.
        static_cast<CBeam&>(edge).AttachEndToNode(end);
    }
    void NormalizeDirection(CDrawObject& edge) const override
    {
        static_cast<CBeam&>(edge).OrientMember();
    }
    int32_t GetCrossingType() const override { return OBJ_BEAM; }
};

class CWallSlabEdge : public CSlabEdgeKind {
public:
    int32_t GetType() const override { return OBJ_ARCH_SLAB_EDGE; }
    std::unique_ptr<CDrawObject> MakeEdge(CDrawWnd* window) const override
    {
        return std::make_unique<CWall>(window, OBJ_ARCH_SLAB_EDGE);
    }
    void AttachEndToNode(CDrawObject& edge, int end) const override
    {
        static_cast<CWall&>(edge).AttachEndToNode(end);
    }
    void NormalizeDirection(CDrawObject& edge) const override
    {
        static_cast<CWall&>(edge).NormalizeDirection();
    }
    int32_t GetCrossingType() const override { return OBJ_WALL; }
};

} // namespace

const CSlabEdgeKind& CSlabEdgeKind::ForWorkingMode(int32_t mode)
{
    // Both kinds live until the program ends, so callers may keep the returned reference and must
    // not delete it.
    static const CBeamSlabEdge beamEdge;
    static const CWallSlabEdge wallEdge;
    if (mode == CProject::MODE_ARCHITECTURAL)
        return wallEdge;
    return beamEdge;
}
