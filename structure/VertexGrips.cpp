/*
 * Copies an object's vertices into separate x and y arrays, in vertex order, and has the object
 * draw polygon grips from them.
 */
#include "structure/VertexGrips.h"

#include "model/DrawObject.h"

#include <vector>

void DrawVertexPolygonGrips(CDrawObject& object)
{
    const int n = object.GetVertexCount();
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<double> y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = object.X(i);
        y[static_cast<size_t>(i)] = object.Y(i);
    }
    object.DrawPolygonGrips(x.data(), y.data(), n);
}
