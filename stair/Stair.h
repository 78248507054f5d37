#pragma once
// CStair: a placed stair (type 40). Its one vertex is the insertion point; it owns the
// parametric stair definition, whose local coordinates it places in the drawing: shifted by the
// definition's offset, turned by its angle, moved to the insertion point. Its 3D faces are
// generated afresh for every render and section. Binary record only: the base record followed
// by the definition's binary form, read whole or not at all.

#include "model/DrawObject.h"

#include <memory>

class COutputDevice;
class CStairDefinition;

class CStair : public CDrawObject {
public:
    // The colour Erase sets while it draws: every element then takes the background colour.
    static constexpr int32_t kEraseSentinel = 123456789;

    // A stair of the definition with its insertion point at the origin.
    CStair(CDrawWnd* window, std::unique_ptr<CStairDefinition> definition);
    // Reads the record that follows the type code; a damaged record leaves the stream damaged.
    CStair(ZEL_FILE& file, CDrawWnd* window);
    ~CStair() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window, int32_t typeCode);

    CStairDefinition* GetDefinition() const { return m_definition.get(); }

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    bool SnapMidpoint(POINT2D* point, bool createNode) override;
    bool SnapEndpoint(POINT2D* point, bool createNode) override;
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void Rotate(double angle, const POINT2D* centre) override;
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    void Erase() override;
    // The plan generated afresh (the definition's caches dropped first).
    void Regenerate() override;
    void AddSectionFaces(CFaceModel* model) override;
    void AddRenderMesh(CRenderer* scene) override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

    // A point of the definition to the drawing and back, in place; nothing without a definition.
    void LocalToWorld(double& x, double& y) const;
    void WorldToLocal(double& x, double& y) const;
    // A node grip at the drawing point in the background colour (a dragged node's old place).
    void EraseNodeGrip(double x, double y);

private:
    void DrawPlan(COutputDevice& device, int32_t background);
    void DrawNodeGrip(double x, double y, int32_t colour);

    std::unique_ptr<CStairDefinition> m_definition;
};
