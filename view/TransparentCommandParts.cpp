/*
 * Compares points by coordinate within a tolerance, and draws temporary lines by inversion for the
 * view commands.
 */
#include "view/TransparentCommandParts.h"

#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

#include <cmath>

// R2_NOT: drawing the same line again erases it.
constexpr int kInvert = 6;

bool SamePoint(const POINT2D& base, const POINT2D& second)
{
    // The tolerance comes from the second point, so swapping the arguments may change the result
    // near the limit.
    return std::fabs(base.x - second.x) <= Tol(second.x) &&
           std::fabs(base.y - second.y) <= Tol(second.y);
}

void DrawInvertedLine(CDrawWnd& window, const POINT2D& a, const POINT2D& b)
{
    COutputDevice* device = window.GetOutputDevice();
    if (!device)
        return;
    const int previous = device->SetROP2(kInvert);
    device->DrawSolidLine(a.x, a.y, b.x, b.y);
    device->SetROP2(previous);
}
