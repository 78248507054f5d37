#pragma once
// A beam (or a member of another beam kind) 0.25 wide on its axis from a to b (delta 0.125),
// connected to the joints there; the caller regenerates.

#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "structure/Beam.h"

inline CBeam* AddBeamToWindow(CDrawWnd* window, const POINT2D& a, const POINT2D& b, int32_t type = OBJ_BEAM)
{
    auto* beam = new CBeam(window, type, 5);
    beam->AssignNewId();
    beam->SetVertexXY(0, a.x, a.y);
    beam->SetVertexXY(1, b.x, b.y);
    beam->SetThickness(0.25);
    beam->SetDelta(0.125);
    window->GetObjects().Add(beam);
    beam->ConnectRestored();
    return beam;
}
