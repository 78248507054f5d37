#pragma once
// Routines that look at drawing objects as members of a building plan rather than as
// geometry: which kind an object counts as for picking and for its default layer, whether a
// new object duplicates one already in the drawing, whether the joints around an edited
// object are still sound, which members continue each other through a joint to form one
// run, the offsets of member ends from their joints, and the next label of an axis. They
// keep no state.

#include "geometry/Records.h"

#include <cstdint>

class CDrawObject;

// True for the kinds that keep an offset per end: walls and architectural slab edges, beams,
// tie beams and structural slab edges, strip foundations and raft slab edges.
bool HasVertexDeltas(int32_t typeCode);
// The offsets of end 0 or 1 from its joint; other kinds are left unchanged (give 0, 0).
void SetVertexDelta(CDrawObject& object, int end, double dx, double dy);
void GetVertexDelta(const CDrawObject& object, int end, double* dx, double* dy);
