#pragma once
// One outline edge of a roof (CRoofEdge) with its sloped plane and the lines of its generated
// face, and the face-line record. A face is the list of its lines: 0 is the eave, 1 the start
// hip, 2 the end hip, 3 and above the ridges and valleys up from the start hip's top round to
// the end hip's. The faces are those of the roof's weighted straight skeleton (CRoofSkeleton).

#include "architecture/RoofSkeleton.h"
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

namespace RoofConstants {
constexpr double kInnerDistance = 100.0;   // inner point inside the eave midpoint
constexpr double kWalkTolerance = 0.001;   // point comparisons of the outline walk
} // namespace RoofConstants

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
    // The face lines from the skeleton's face of this edge (index in its roof): the eave, the
    // hips and the lines between, each hidden where the face across lies in the same plane,
    // and a ridge or valley drawn by one of its two faces only. A face without area keeps
    // the eave alone.
    void TakeFace(const CRoofSkeleton::FACE& face, int index);
    // One step of the outline walk; false when no face line continues from the current point.
    bool NextOutlineLine(POINT3D& current, POINT3D& previous, int& index) const;
    // The face closed into a polygon that ends with the eave start; false (polygon emptied)
    // when the walk fails or does not close.
    bool WalkOutline(std::vector<POINT3D>& polygon) const;

    int32_t apexFlag = 0;            // both hips meet at one point (a triangle)
    ROOF_FACE_LINE startHip;         // as generated: lines 1 and 2
    ROOF_FACE_LINE endHip;
    ROOF_FACE_LINE workingLine;      // the eave in plan, z 0
    SEGMENT2D enteredLine;           // as the user gave it
    POINT3D eaveMidpoint;
    double slope = 0.0;              // degrees; positive rises towards the inside
    PLANE3D plane;                   // the roof plane, normalised
    std::vector<ROOF_FACE_LINE> faceLines;
    POINT3D innerPoint;              // on the plane, inside the eave midpoint
    CRoof* roof = nullptr;           // the owner
};
