#pragma once
// CCircle: the full drafting circle (type 10). Vertex 0 is the centre, vertex 1 the point on
// the rim that fixed the radius; joint slot 0 belongs to the centre, slot 1 to the rim point.
// When only the centre joint moves the radius keeps its value. GPD2 block "CIRCLE".

#include "drafting/PrimitiveObjects.h"

#include <memory>

class CCircle : public CPrimitiveObject {
public:
    // A new circle at the origin of radius 0 with the primitive defaults, two empty joint
    // slots and draw priority 0; no id yet.
    explicit CCircle(CDrawWnd* window);
    CCircle(ZEL_FILE& file, CDrawWnd* window);
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    static CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window);

    // The common keys, then "RADIUS", "LINETYPE", "THICKNESS".
    void ReadKeywords(const GPD_FILE& file);
    // The joint at vertex i, found or made, stored in slot i; the circle is not attached.
    // The circle and arc commands use it.
    CNode* ConnectVertexToNode(int i);

    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void FollowNodes() override;
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void ConnectNew() override;
    void Reconnect() override;
    void Rejoin() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    double m_radius = 0.0;
};
