#pragma once
// CRoofPlane: one flat sloped roof surface (type 32, GPD2 block "ROOFPLANE"). Its vertices are
// the plan polygon followed by the two ends of the reference line, at which the surface lies
// at the plane's elevation; it rises by the slope (percent) away from that line towards the
// side of the first polygon vertex off it. Every vertex sits on a joint, so the plane follows
// when a joint moves.

#include "model/DrawObject.h"

#include <string>
#include <vector>

// Fields of the roof plane record of the settings block (ROOF_PLANE_DEFAULTS).
namespace RoofPlaneField {
constexpr size_t Elevation = 0;      // double, m
constexpr size_t Thickness = 8;      // double, cm
constexpr size_t Colour = 20;        // int32
constexpr size_t ShowReference = 31; // byte
constexpr size_t Slope = 32;         // double, percent
constexpr size_t Texture = 40;       // text
constexpr size_t TextureSize = 64;
} // namespace RoofPlaneField

class CRoofPlane : public CDrawObject {
public:
    static constexpr size_t kTextureField = 64;

    // A new plane of the window with the roof plane defaults and one vertex; no id, no joints.
    explicit CRoofPlane(CDrawWnd* window);
    // Reads the record that follows the type code; a damaged record (fewer than the two
    // reference line vertices among others) leaves the stream damaged.
    CRoofPlane(ZEL_FILE& file, CDrawWnd* window);

    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    // The "ROOFPLANE" block that is the file's current block, added to the window; a block
    // with fewer than two vertices gives nothing and marks the file damaged.
    static CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window);
    void ReadKeywords(const GPD_FILE& file);

    // Polygon vertices (the vertices before the reference line).
    int GetPolygonCount() const { return GetVertexCount() - 2; }
    // The heights of the polygon vertices above the reference line's level, into z (room for
    // GetPolygonCount values); false when every polygon vertex lies on the reference line's
    // carrier (the plane has no direction to rise in).
    bool ComputeHeights(double* z) const;

    const std::string& GetTexture() const { return m_texture; }
    void SetTexture(const std::string& name) { m_texture = name; }
    const SEGMENT2D& GetReferenceLine() const { return m_referenceLine; }
    void SetReferenceLine(const SEGMENT2D& line) { m_referenceLine = line; }
    double GetSlope() const { return m_slope; }
    void SetSlope(double slope) { m_slope = slope; }
    uint8_t GetShowReference() const { return m_showReference; }
    void SetShowReference(uint8_t flag) { m_showReference = flag; }
    // Appends the two reference line ends as the last vertices, gives every vertex its joint
    // slot and joins it: what every way of making a plane ends with.
    void FinishVertices();

    void Disconnect() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void FollowNodes() override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void ConnectNew() override;
    void Reconnect() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Rejoin() override;
    void AddSectionFaces(CFaceModel* model) override;
    void AddRenderMesh(CRenderer* scene) override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // The reference line from the last two vertices.
    void RefreshReferenceLine();
    // Bottom, top and one side per polygon edge, at the heights above the reference line's
    // level; none when the heights cannot be had.
    std::vector<std::vector<POINT3D>> SolidFaces() const;

    std::string m_texture;
    SEGMENT2D m_referenceLine;
    double m_slope = 0.0;
    uint8_t m_showReference = 0;
};
