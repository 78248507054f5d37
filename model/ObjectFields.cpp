/*
 * Answers questions about class-specific fields by calling the function that the object's class
 * registered for them. Each getter fetches the table through GetObjectFields and falls back to a
 * default when the class is unregistered, has no table or leaves that entry null.
 */
#include "model/ObjectFields.h"

#include "model/DrawObject.h"
#include "model/ObjectFactory.h"

const OBJECT_FIELDS* GetObjectFields(const CDrawObject& object)
{
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(object.GetType());
    return registration ? registration->fields : nullptr;
}

int32_t GetMemberSubtype(const CDrawObject& object)
{
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    return fields && fields->subtype ? fields->subtype(object) : 0;
}

double GetMemberHeight(const CDrawObject& object)
{
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    return fields && fields->height ? fields->height(object) : 0.0;
}

int32_t GetSlabKind(const CDrawObject& object)
{
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    // 0 is also the kind of a room, so the result alone does not show that the object is a slab.
    return fields && fields->slabKind ? fields->slabKind(object) : 0;
}

int32_t GetSlabSubKind(const CDrawObject& object)
{
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    return fields && fields->slabSubKind ? fields->slabSubKind(object) : 0;
}

int32_t GetSlabConstruction(const CDrawObject& object)
{
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    return fields && fields->slabConstruction ? fields->slabConstruction(object) : 0;
}

POINT2D GetInsertionPoint(const CDrawObject& object)
{
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    if (fields && fields->insertionPoint)
        return fields->insertionPoint(object);
    // With no vertices either, the origin comes back, which looks like a real point at (0, 0).
    if (object.GetVertexCount() > 0)
        return {object.X(0), object.Y(0)};
    return {0.0, 0.0};
}
