#pragma once
// Kind 5: a profile swept along the path of the base points (mitred at the corners, capped
// at the ends of an open path).

#include "architecture/DioElement.h"
#include "architecture/NamedPointsRec.h"
#include "geometry/Matrix4.h"

class CDioSweepElement : public CDioElement {
public:
    NAMED_POINTS_REC profile;

    explicit CDioSweepElement(CDoorWindowType* owner) : CDioElement(KIND_SWEEP, owner) {}
    void Apply() override;
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;

protected:
    bool ReadOwn(ZEL_FILE& file) override;
    void WriteOwn(ZEL_FILE& file) const override;
};

// The faces of the profile swept along the path: each segment's frame turns about y to the
// segment's direction in the x, z plane; consecutive segments (and the last and first of a
// closed path) are mitred; an open path gets a cap at each end. Faces are transformed (when
// a transform is given), their normals computed, scaled and added to the type.
void SweepProfileFaces(CDoorWindowType& type, const POINT3D* path, int count,
                       const NAMED_POINTS_REC& profile, const CMatrix4* transform, double scaleX,
                       double scaleY, double scaleZ);

// One profile line per profile point along each edge of a path in the x, z plane; line j of
// edge k runs from lines[k][j].start to lines[k][j].end. Edge k's frame turns about y by
// minus its direction angle and moves to its start (x, y, z); a profile point (a, b) lies at
// (0, a, b) in that frame. Consecutive edges are mitred where mitre[k] is set (edge k with
// edge k + 1, cyclically).
std::vector<std::vector<SEGMENT3D>> SweepProfileLines(const std::vector<SEGMENT3D>& edges,
                                                      const std::vector<POINT2D>& profile,
                                                      const std::vector<uint8_t>& mitre);
