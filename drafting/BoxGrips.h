#pragma once
// The grip squares of annotations that are picked as a whole: one at each corner of the
// object's bounding box.

#include "model/DrawObject.h"
#include "model/DrawWnd.h"

inline void DrawBoxCornerGrips(const CDrawObject& object, CDrawWnd* window)
{
    if (!window)
        return;
    const BOX2D& box = object.GetBox();
    window->DrawPointMarker(box.xmin, box.ymin);
    window->DrawPointMarker(box.xmax, box.ymin);
    window->DrawPointMarker(box.xmax, box.ymax);
    window->DrawPointMarker(box.xmin, box.ymax);
}
