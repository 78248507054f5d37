#pragma once
// The drawing operations the stair plan generators share: polylines with their dash pattern
// laid out as solid pieces, segments, arcs, polylines and step lines split at the section
// break of their area, and lines hidden under the railings' plan outlines.
//
// The break functions take and return the after-break flag: whether the drawing has passed
// the area's cut. Before the cut an element takes the "before" line type, after it the
// "after" type; nothing is drawn between the two break lines.

#include "geometry/ArcGeometry.h"
#include "geometry/Records.h"

#include <cstdint>
#include <string>

class CStairArea;
class CStairDefinition;

// The segments of the polyline in the line type, dashes generated with the pattern's phase
// carried from segment to segment; solid while the definition regenerates.
void AddPlanPolyline(CStairDefinition& definition, const POINT2D* points, int count, int32_t colour,
                     const std::string& lineType, bool masking);

// A segment crossing both break lines keeps its two outer pieces; one crossing only its piece
// beyond the crossing. crossing (when given) receives the first crossing.
bool AddPlanSegmentAtBreak(const CStairArea& area, bool afterBreak, const POINT2D& p1,
                           const POINT2D& p2, int32_t colour, const std::string& before,
                           const std::string& after, bool masking, POINT2D* crossing);
// The arc (degrees) from its start point to its end point; the flag turns over where the arc
// crosses the first break line.
bool AddPlanArcAtBreak(const CStairArea& area, const ARC_RECORD& arc, bool afterBreak,
                       const POINT2D& start, const POINT2D& end, int32_t colour,
                       const std::string& before, const std::string& after);
// The piece up to the first break line and the piece from the second one on; returns true
// whenever the area has a break.
bool AddPlanPolylineAtBreak(const CStairArea& area, const POINT2D* points, int count,
                            bool afterBreak, int32_t colour, const std::string& before,
                            const std::string& after, bool masking);
// A riser or tread line in the step colour: nothing inside the break band, the outer pieces
// of a line crossing it.
void AddStepLineAtBreak(const CStairArea& area, bool afterBreak, const POINT2D& p1,
                        const POINT2D& p2, const std::string& before, const std::string& after);

// Adds the pieces of the segment that no plan polygon covers.
void MaskPlanLine(CStairDefinition& definition, const std::string& lineType, const SEGMENT2D& segment,
                  int32_t colour);
