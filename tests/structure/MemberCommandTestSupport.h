#pragma once
// What the tests of the two-point member commands share: a square column on a joint and the
// test whether a member runs between two points (either way round).

#include "architecture/Wall.h"
#include "geometry/Records.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "structure/Beam.h"
#include "structure/Column.h"

#include <cmath>
#include <memory>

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

// A wall (type 2) or beam (type 5) of the window 0.2 thick, centred on the axis from a to b,
// on joints; the window is not regenerated.
inline CDrawObject* AddWallOrBeam(CDrawWnd* window, int32_t type, POINT2D a, POINT2D b, double width = 0.2)
{
    std::unique_ptr<CDrawObject> member;
    if (type == OBJ_WALL) {
        auto wall = std::make_unique<CWall>(window, OBJ_WALL);
        wall->SetRequestedDelta(0.1);
        member = std::move(wall);
    } else {
        member = std::make_unique<CBeam>(window, OBJ_BEAM, 5);
    }
    member->AssignNewId();
    member->SetVertexXY(0, a.x, a.y);
    member->SetVertexXY(1, b.x, b.y);
    member->SetThickness(width);
    member->SetDelta(width / 2);
    CDrawObject* added = member.release();
    window->GetObjects().Add(added);
    added->ConnectRestored();
    return added;
}
