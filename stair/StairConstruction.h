#pragma once
// The structure that carries a flight by the definition's construction method: 0 a sloping
// waist slab under concrete steps, 1 a folded plate of one block per step, 2 two stringers
// beside separate treads (and along a landing's free edges). Method 3's inclined slab is the
// 3D generator's own.

#include "stair/StairGenerator3D.h"

void BuildWaistSlab(CStairDefinition& definition, const STAIR_FLIGHT& flight, double base,
                    double thickness, double rise);
void BuildFoldedSlab(CStairDefinition& definition, const STAIR_FLIGHT& flight, double base,
                     double thickness, double rise);
// The stringers of step i, the tread finish lying from zt to zt + d3; next the height of the
// following step; first and last when the step starts or ends the run without a neighbour area.
void BuildStringers(CStairDefinition& definition, const STAIR_FLIGHT& flight, int i, double zt,
                    double d3, double next, bool first, bool last);
// Stringers along the free edges of a landing whose contour's switch is set.
void BuildLandingStringers(CStairDefinition& definition, const CStairArea& landing);
