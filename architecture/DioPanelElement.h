#pragma once
// Kind 1: a panel (a leaf, a sash, a glass pane) whose outline is given in units of the
// rectangle between base points 0 and 1, framed by a profile swept along its flagged edges,
// turned about its hinge by the opening angle and moved by its offsets. Its holes are its
// sub-elements of kind 10. Lines, meshes and sweeps that name it as their first reference
// follow its transform.

#include "architecture/DioElement.h"
#include "architecture/DioRecords.h"
#include "architecture/NamedPointsRec.h"
#include "geometry/Matrix4.h"

class CDioPanelElement : public CDioElement {
public:
    enum : int32_t {
        SURFACE_PLAIN = 0,      // faces with the material's flag
        SURFACE_MATERIAL = 1,   // faces always with the material flag set
        SURFACE_NONE = 2,       // frame only
    };

    int32_t surfaceMode = SURFACE_PLAIN;
    CDioValue openingAngle;   // degrees about the hinge
    CDioValue offsetX;
    CDioValue offsetY;
    CDioValue offsetZ;
    CDioValue thickness;
    uint8_t reserved = 0;
    NAMED_POINTS_REC profile;          // the frame's section: (across the panel, across the edge)
    SEGMENT3D hinge;                   // design coordinates
    std::vector<POINT2D> outline;      // unit coordinates (along the width, up)
    std::vector<uint8_t> edgeFlags;    // flag i: the edge from point i to i + 1 carries the frame
    uint8_t scaleThickness = 0;        // thickness follows the placed depth

    explicit CDioPanelElement(CDoorWindowType* owner);
    void Apply() override;
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;

    // The panel transform: base point 0 (unless left out), the size ratios, the opening angle
    // about the scaled hinge, the offsets; in that order.
    void BuildTransform(CMatrix4& matrix, bool withBase) const;

protected:
    bool ReadOwn(ZEL_FILE& file) override;
    void WriteOwn(ZEL_FILE& file) const override;

private:
    void AddSurface(const std::vector<POINT2D>& scaled, const CMatrix4& matrix);
    void AddFrame(const std::vector<POINT2D>& scaled, const CMatrix4& matrix);
};
