#include "model/ObjectClassification.h"

#include "model/DrawObject.h"
#include "model/ObjectFields.h"
#include "model/TypeCodes.h"

bool HasVertexDeltas(int32_t typeCode)
{
    switch (typeCode) {
    case OBJ_WALL:
    case OBJ_ARCH_SLAB_EDGE:
    case OBJ_BEAM:
    case OBJ_TIE_BEAM:
    case OBJ_STRUCT_SLAB_EDGE:
    case OBJ_STRIP_FOUNDATION:
    case OBJ_RAFT_SLAB_EDGE:
        return true;
    default:
        return false;
    }
}

void SetVertexDelta(CDrawObject& object, int end, double dx, double dy)
{
    if (!HasVertexDeltas(object.GetType()))
        return;
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    if (fields && fields->setVertexDelta)
        fields->setVertexDelta(object, end, dx, dy);
}

void GetVertexDelta(const CDrawObject& object, int end, double* dx, double* dy)
{
    *dx = 0.0;
    *dy = 0.0;
    if (!HasVertexDeltas(object.GetType()))
        return;
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    if (fields && fields->getVertexDelta)
        fields->getVertexDelta(object, end, dx, dy);
}
