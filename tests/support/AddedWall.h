#pragma once
// A wall 0.2 thick on its axis from a to b (delta 0.1), joined into the window as the wall
// command leaves one.

#include "architecture/Wall.h"
#include "model/TypeCodes.h"

// The wall alone, not yet in the window (a test that plants a copy adds it as it needs).
inline CWall* MakeWallOfWindow(CDrawWnd* window, const POINT2D& a, const POINT2D& b)
{
    auto* wall = new CWall(window, OBJ_WALL);
    wall->AssignNewId();
    wall->SetVertexXY(0, a.x, a.y);
    wall->SetVertexXY(1, b.x, b.y);
    wall->SetThickness(0.2);
    wall->SetDelta(0.1);
    wall->NormalizeDirection();
    return wall;
}

inline CWall* AddWallToWindow(CDrawWnd* window, const POINT2D& a, const POINT2D& b)
{
    CWall* wall = MakeWallOfWindow(window, a, b);
    wall->AddToDrawing(window, false);
    return wall;
}
