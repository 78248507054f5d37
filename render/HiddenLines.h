#pragma once
// The hidden-line phases of a section run: every face outline, hole, line on a face, loose
// line and cut outline becomes a projected piece; pieces are merged where they coincide,
// split where a nearer piece passes in front and dropped where a face or a hatched cut area
// covers them. Each phase reports its progress through the job and stops when the run is
// cancelled (false).

#include <cstdint>

class CSectionJob;
struct SECTION_EDGE;

// Phase 2: the live faces' outlines, holes and lines into the edge list. Where covered pieces
// go, a face that nearer faces cover piece by piece makes none.
bool ProjectFacesPhase(CSectionJob& job);
// Phase 2, the loose lines (visible colour).
void ProjectExtraLines(CSectionJob& job);
// Phase 2, last: pieces that one nearer face covers from end to end go before anything is
// split (unless the job keeps them). Returns how many went, those of faces that made none
// included.
int32_t CullCoveredEdges(CSectionJob& job);
// Every piece into the grid, sized to the pieces projected.
void GridEdges(CSectionJob& job);
// Each group's box: its live faces' projected outlines, those seen from the side left out.
void ComputeGroupBoxes(CSectionJob& job);
// The merged section polygons' edges, in the cut colour, in front of everything.
void MakeCutEdges(CSectionJob& job);
// Phase 3: a deeper piece is split where a nearer one crosses it.
bool FindCrossingsPhase(CSectionJob& job);
// Phase 4: pieces behind a face, or hidden from the start, go.
bool HideLinesPhase(CSectionJob& job);
// Phase 5: pieces inside a hatched cut area or along its outline go.
bool SuppressInsideSections(CSectionJob& job);
// The far colour for a piece whose mean depth reaches the far distance, else the visible one.
int EdgeColourByDepth(const CSectionJob& job, const SECTION_EDGE& edge);
