#pragma once
// The 3D generator of a stair definition: every area's solids (landing slabs, the inclined
// slab, finish boxes of treads and risers, and through StairConstruction.h the structure of the
// construction method), the walking-surface outlines the railings stand on and the records the
// stair editor picks. Faces are in the definition's local coordinates, moved and turned by its
// offset and angle at the end (CStairDefinition::Regenerate3D).

#include "geometry/Records.h"

#include <vector>

class CStairArea;
class CStairContour;
class CStairDefinition;
class CStairRailingLine;
struct STAIR_FACE;

// The contour corner a tread edge wraps around, per side of one step.
struct STAIR_TREAD_CORNERS {
    POINT2D inner;
    POINT2D outer;
    bool hasInner = false;
    bool hasOuter = false;
};

// A flight as its builders see it: n + 1 riser lines from the inner to the outer contour,
// the corners of each step, the areas before and after it.
struct STAIR_FLIGHT {
    const CStairArea* area = nullptr;
    const CStairArea* previous = nullptr;
    const CStairArea* next = nullptr;
    int n = 0;
    std::vector<POINT2D> inner;
    std::vector<POINT2D> outer;
    std::vector<STAIR_TREAD_CORNERS> corners;

    // The height a step climbs: the rise, less D3 for step 0 with FIRST_RISER_OPT (not method 2).
    double StepHeight(const CStairDefinition& definition, int i, double rise) const;
};

void BuildStairArea3D(CStairDefinition& definition, CStairArea& area);
void BuildLandingSlab(CStairDefinition& definition, const CStairArea& landing);
// The walking-surface outlines of a flight; unless outlinesOnly also the inclined slab of
// construction method 3.
void BuildFlightOutlines(CStairDefinition& definition, const STAIR_FLIGHT& flight, bool outlinesOnly);
// The corners where the inner edge (innerA to innerB) and the outer edge (outerA to outerB) of
// a tread bend around a contour vertex.
STAIR_TREAD_CORNERS FindTreadCorners(const std::vector<SEGMENT2D>& contourSegments,
                                     const POINT2D& innerA, const POINT2D& outerA,
                                     const POINT2D& outerB, const POINT2D& innerB);
// The plan points of each segment of the contour (an arc's 21, a spline's samples).
std::vector<std::vector<POINT2D>> ContourPieces(const CStairContour& contour);
// Every straight piece of the area's contours.
std::vector<SEGMENT2D> CollectContourSegments(const CStairArea& area);
// The landing's contour points in contour order, repeated points dropped.
std::vector<POINT2D> LandingPolygon(const CStairArea& landing);

// Walking surfaces: a landing is level at the points' first height; a step lies in the plane
// of its points, split into fan triangles when they are not coplanar.
void AddStairOutline(CStairDefinition& definition, const POINT3D* points, int count,
                     const CStairArea& area);
void AddStairOutlines(CStairDefinition& definition, const POINT3D* points, int count,
                      const CStairArea& area);
void AddStairPickSegment(CStairDefinition& definition, const POINT3D& top, double length,
                         const CStairRailingLine* line, int baluster);
void AddStairPickFace(CStairDefinition& definition, size_t face, const CStairArea& area, int contour);

// The step polygon inner i, outer i, outer corner, outer i + 1, inner i + 1, inner corner, at
// za along riser line i and zb along riser line i + 1 (a corner between).
std::vector<POINT3D> StepPolygon3D(const STAIR_FLIGHT& flight, int i, double za, double zb);
// The z of a point on the way from a to b at heights za and zb, by its distances from both.
double InterpolatedHeight(const POINT2D& a, const POINT2D& b, const POINT2D& p, double za, double zb);
