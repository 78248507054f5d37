/*
 * Copies and stores the elements that draw nothing of their own. The hole is the one with derived
 * data: its polygon comes from the base points, and CDioPanelElement cuts its surfaces with it.
 * ReadOwn takes nothing from the file for it, so the base points must be loaded before.
 */
#include "architecture/DioPassiveElements.h"

#include "geometry/Polygons.h"
#include "model/ZelFile.h"

std::unique_ptr<CDioElement> CDioElementKind2::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioElementKind2>(owner);
    CopyBaseTo(*copy);
    copy->valueA = valueA;
    copy->valueB = valueB;
    return copy;
}

bool CDioElementKind2::ReadOwn(ZEL_FILE& file)
{
    return file.ReadInt(valueA) && file.ReadInt(valueB);
}

void CDioElementKind2::WriteOwn(ZEL_FILE& file) const
{
    file.WriteInt(valueA);
    file.WriteInt(valueB);
}

std::unique_ptr<CDioElement> CDioElementKind6::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioElementKind6>(owner);
    CopyBaseTo(*copy);
    return copy;
}

std::unique_ptr<CDioElement> CDioHoleElement::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioHoleElement>(owner);
    CopyBaseTo(*copy);
    copy->holePolygon = holePolygon;
    return copy;
}

// Starts from an empty polygon, so it can be called again, and has to be when the base points
// change. The y is dropped: (0.2, 0, 1.5) becomes (0.2, 1.5) before the offset.
void CDioHoleElement::ComputeHolePolygon()
{
    holePolygon.clear();
    for (const POINT3D& p : m_points)
        holePolygon.push_back({p.x, p.z});
    OffsetPolygon(holePolygon.data(), int(holePolygon.size()), -5e-05);
}

bool CDioHoleElement::ReadOwn(ZEL_FILE&)
{
    ComputeHolePolygon();
    return true;
}
