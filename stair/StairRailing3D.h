#pragma once
// The 3D of a stair's railings: the handrail swept along each railing line with the handrail
// profile, and the balusters turned from the baluster profile, standing on the walking
// surfaces. A line without a handrail profile makes nothing; without a baluster profile only
// the handrail.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CStairArea;
class CStairDefinition;
class CStairRailing;
class CStairRailingLine;

// Bounds of the facets around a baluster.
inline constexpr int kMinRailingSurfaces = 3;
inline constexpr int kMaxRailingSurfaces = 64;

// The profile (u across, v up) swept from a to b, its u axis along the section angles (degrees)
// at the two ends; a cap closes an end, else the end's edges are hidden.
void SweepProfile(CStairDefinition& definition, const std::vector<POINT2D>& profile, const POINT3D& a,
                  const POINT3D& b, double startAngle, double endAngle, bool startCap, bool endCap);

// Line `index` of the railing, its handrail from startHeight to endHeight; nothing when the
// line is hidden.
void BuildRailingLine3D(CStairDefinition& definition, const CStairRailing& railing, int index,
                        double startHeight, double endHeight, const CStairArea& area);
void BuildLinearRailing3D(CStairDefinition& definition, const CStairRailing& railing, int index,
                          double startHeight, double endHeight, const CStairArea& area);
void BuildArcRailing3D(CStairDefinition& definition, const CStairRailing& railing, int index,
                       double startHeight, double endHeight, const CStairArea& area);
void BuildNurbsRailing3D(CStairDefinition& definition, const CStairRailing& railing, int index,
                         double startHeight, double endHeight, const CStairArea& area);
// Every railing the area names, at the levels of its walking surfaces.
void BuildAreaRailings3D(CStairDefinition& definition, const CStairArea& area);

// The most balusters the line can carry before the stair's 3D reaches the definition's face
// cap, every other part of the stair counted as it stands (at most the line's own bound). The
// line is measured as shown, and left as it was; the definition's 3D is rebuilt.
int32_t LargestBalusterCount(CStairDefinition& definition, CStairRailingLine& line);
