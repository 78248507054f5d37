#include "geometry/OutlineSegment.h"

#include "geometry/Tolerance.h"

void OUTLINE_LIST::TakeEndOnCrossing(int32_t edge, const POINT2D& crossing, OUTLINE_SEGMENT*& piece, bool& atEnd)
{
    if (!piece || piece->edge != edge)
        return;
    const SEGMENT2D& s = piece->segment;
    if (!PointsEqual2D(atEnd ? s.end : s.start, crossing) && PointsEqual2D(atEnd ? s.start : s.end, crossing))
        atEnd = !atEnd;
}
