#pragma once
// What the tests of the two-point member commands share: a square column on a joint and the
// test whether a member runs between two points (either way round).

#include "geometry/Records.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "structure/Column.h"

#include <cmath>

// A 1 x 1 column of the window centred on a joint at (x, y), brought up to date.
inline CColumn* AddSquareColumn(CDrawWnd* window, double x, double y)
{
    auto* column = new CColumn(window);
    column->AssignNewId();
    column->SetOrigin({x, y});
    window->GetObjects().Add(column);
    column->ConnectNew();
    column->SetRectangle(1.0, 1.0, 0.5, 0.5);
    column->Regenerate();
    column->UpdateExtents();
    return column;
}

// Whether the member's ends are a and b, in either order.
inline bool HasMemberEnds(const CDrawObject& member, POINT2D a, POINT2D b)
{
    auto same = [](double x, double y, POINT2D p) {
        return std::fabs(x - p.x) < 1e-6 && std::fabs(y - p.y) < 1e-6;
    };
    return (same(member.X(0), member.Y(0), a) && same(member.X(1), member.Y(1), b)) ||
           (same(member.X(0), member.Y(0), b) && same(member.X(1), member.Y(1), a));
}
