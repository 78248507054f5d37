#pragma once
// One outline edge of a roof (CRoofEdge) with its sloped plane and the lines of its generated
// face, and the face-line record. A face is the list of its lines: 0 is the eave, 1 the start
// hip, 2 the end hip, 3 and above the ridge and valley lines found against other faces. The
// generation of a hipped roof is a fixed rule, not a general straight skeleton: its constants
// and its order decide the faces that stored roofs show, so they are kept exactly.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CFaceModel;
class CRenderer;
class CRoof;

struct ROOF_FACE_LINE {
    POINT3D start;
    POINT3D end;
    uint8_t visible = 1;   // drawn in plan
};

// The fixed numbers of the generation.
namespace RoofConstants {
constexpr double kInnerDistance = 100.0;   // inner point and cut plane inside the eave
constexpr double kFallbackHeight = 1000.0; // hip end when a hip misses the cut plane
constexpr double kWallLift = 50.0;         // lift of the points of the vertical wall planes
constexpr double kWalkTolerance = 0.001;   // point comparisons of the outline walk
} // namespace RoofConstants

// Orders three or four collinear points along their line and returns the segments between
// consecutive points (two or three). The tie rules decide which of nearly equal points ends a
// segment, so they are those the stored roofs were generated with.
std::vector<SEGMENT3D> SplitThreePointsIntoSegments(const POINT3D points[3]);
std::vector<SEGMENT3D> SplitFourPointsIntoSegments(const POINT3D points[4]);

class CRoofEdge final {
public:
    explicit CRoofEdge(CRoof* owner) : roof(owner) {}

    // ---- 3D output ----
    // The face as a closed polygon, and again raised by the roof's thickness.
    virtual void AddRenderFace(CRenderer* scene);
    virtual void AddSectionFace(CFaceModel* model);

    // ---- generation ----
    // Eave midpoint, inner point and roof plane from the working line and the slope.
    void PreparePlane();
    // Lines to the neighbours' planes, the first three face lines, apex flag, hips and wall
    // planes.
    void IntersectNeighbours(const CRoofEdge& previous, const CRoofEdge& next);
    // Ridge and valley lines against the faces of the non-adjacent edges, then each fitted.
    // candidates: the indexes (ascending) of the edges whose raw faces may meet this one's;
    // null: every edge. index: this edge's index in its roof, -1 to look it up.
    void TrimFace(const std::vector<int>* candidates = nullptr, int index = -1);
    // Cuts the hips at the ridge line of the index and decides its visibility.
    void FitRidgeLine(int line);
    // The same with the indexes of the lines from 3 on sorted by the sum of their plan end
    // coordinates (lines with the same ends come together); null: every line is compared.
    void FitRidgeLine(int line, const std::vector<int>* byEnds);
    // The plan midpoint of the segment lies inside the raw face.
    bool RawFaceContains(const SEGMENT3D& segment) const;
    // One step of the outline walk; false when no face line continues from the current point.
    bool NextOutlineLine(POINT3D& current, POINT3D& previous, int& index) const;
    // The face closed into a polygon that ends with the eave start; false (polygon emptied)
    // when the walk fails or does not close.
    bool WalkOutline(std::vector<POINT3D>& polygon) const;
    // Plan box of the raw face (working line and hip ends).
    BOX2D RawFaceBox() const;

    int32_t apexFlag = 0;            // both hips meet above the eave
    ROOF_FACE_LINE startHip;         // as first computed: the raw face
    ROOF_FACE_LINE endHip;
    ROOF_FACE_LINE workingLine;      // the eave in plan, z 0
    LINE3D previousLine;             // this plane meets the previous edge's
    LINE3D nextLine;                 // this plane meets the next edge's
    SEGMENT2D enteredLine;           // as the user gave it
    PLANE3D eaveWallPlane;           // vertical through the working line
    PLANE3D endHipWallPlane;         // vertical through the end hip
    PLANE3D startHipWallPlane;       // vertical through the start hip
    POINT3D eaveMidpoint;
    double slope = 0.0;              // degrees; positive rises towards the inside
    PLANE3D plane;                   // the roof plane, normalised
    std::vector<ROOF_FACE_LINE> faceLines;
    POINT3D innerPoint;              // on the plane, inside the eave midpoint
    CRoof* roof = nullptr;           // the owner
};
