#pragma once
// The plan of a railing line: a band of the railing's thickness drawn as its two sides, split
// at the area's section break, closed across at the railing's free ends, and registered as a
// plan polygon so that the step lines under it are hidden. The two after-break flags, one per
// side, carry the break state from line to line along the railing.

#include <cstdint>

class CStairArea;
class CStairDefinition;
class CStairRailing;

void DrawLinearRailing2D(CStairDefinition& definition, const CStairRailing& railing, int index,
                         bool afterBreak[2], double width, const CStairArea& area);
void DrawArcRailing2D(CStairDefinition& definition, const CStairRailing& railing, int index,
                      bool afterBreak[2], double width, const CStairArea& area);
void DrawNurbsRailing2D(CStairDefinition& definition, const CStairRailing& railing, int index,
                        bool afterBreak[2], double width, const CStairArea& area);
