#pragma once
// CSlabHole: an opening in a slab (type 13), a closed polygon of its own vertices, child of
// the slab that holds it (parent 0). The slab takes it off its area and cuts it out of its 3D
// body; the opening itself only draws its outline. Its GPD2 block is "SHOLE" with the common
// keys only.

#include "model/DrawObject.h"

#include <memory>

class CFaceModel;

class CSlabHole : public CDrawObject {
public:
    // An opening with two vertices and no id yet.
    explicit CSlabHole(CDrawWnd* window);
    // The common record only; null (stream damaged) when it cannot be read whole.
    static std::unique_ptr<CDrawObject> CSlabHoleFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                          int32_t type);
    void ReadKeywords(const GPD_FILE& file);
    // One vertical face between the heights for every edge of the closed polygon.
    void AddEdgeFaces(CFaceModel* model, double low, double high) const;

    void Disconnect() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    bool SnapMidpoint(POINT2D* point, bool createNode) override;
    bool SnapEndpoint(POINT2D* point, bool createNode) override;
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void ConnectRestored() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;
};
