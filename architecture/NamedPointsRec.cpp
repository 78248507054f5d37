/*
 * Loads, saves, copies and measures a named 2D point list; Read and Write go through the same four
 * fields in the same order, so a change to one needs the same change in the other.
 */
#include "architecture/NamedPointsRec.h"

#include "model/ZelFile.h"

bool NAMED_POINTS_REC::Read(ZEL_FILE& file)
{
    return file.ReadString(secondName, kNameSize) && file.ReadString(firstName, kNameSize) &&
           file.ReadDouble(value) && file.ReadPoint2DArray(points);
}

void NAMED_POINTS_REC::Write(ZEL_FILE& file) const
{
    file.WriteString(secondName, kNameSize);
    file.WriteString(firstName, kNameSize);
    file.WriteDouble(value);
    file.WritePoint2DArray(points);
}

std::unique_ptr<NAMED_POINTS_REC> NAMED_POINTS_REC::Clone() const
{
    return std::make_unique<NAMED_POINTS_REC>(*this);
}

void NAMED_POINTS_REC::GetExtents(BOX2D& box) const
{
    // Starting inverted lets the first point set all four sides.
    box.Set(1.7e200, 1.7e200, -1.7e200, -1.7e200);
    for (const POINT2D& p : points) {
        if (p.x < box.xmin) box.xmin = p.x;
        if (p.y < box.ymin) box.ymin = p.y;
        if (p.x > box.xmax) box.xmax = p.x;
        if (p.y > box.ymax) box.ymax = p.y;
    }
}
