#pragma once
// CArc: the circular drafting arc (type 9), drawn counter-clockwise from its start angle to
// its end angle (degrees; not kept in [0, 360): rotating adds to both). Vertex 0 is the start
// point, vertex 1 the end point, vertex 2 a point of the arc between them and vertex 3 the
// centre; joint slots 0..2 belong to vertices 0..2, the centre has none. FitThroughPoints
// keeps centre, radius and angles on the circle through vertices 0, 2 and 1. GPD2 block "ARC".

#include "drafting/PrimitiveObjects.h"

#include <memory>

class CArc : public CPrimitiveObject {
public:
    // A new arc with four vertices at the origin, radius and angles 0, the primitive defaults,
    // three empty joint slots and draw priority 0; no id yet.
    explicit CArc(CDrawWnd* window);
    CArc(ZEL_FILE& file, CDrawWnd* window);
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    static CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window);

    // The common keys, then "RADIUS", "STARTANGLE", "ENDANGLE", "LINETYPE", "THICKNESS".
    void ReadKeywords(const GPD_FILE& file);
    // Centre, radius and angles from the circle through vertices 0, 2 and 1; nothing
    // changes (false) when two of them coincide or they lie on one line.
    bool FitThroughPoints();
    // The joint at vertex i, found or made, stored in slot i; the arc is not attached.
    CNode* ConnectVertexToNode(int i);

    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    void SetAngles(double start, double end)
    {
        m_startAngle = start;
        m_endAngle = end;
    }
    POINT2D GetCentre() const { return {X(3), Y(3)}; }

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void FollowNodes() override;
    bool SnapMidpoint(POINT2D* point, bool createNode) override;
    bool SnapEndpoint(POINT2D* point, bool createNode) override;
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void Rotate(double angle, const POINT2D* centre) override;
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void ConnectNew() override;
    void Reconnect() override;
    void Rejoin() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    POINT2D PointAtAngle(double degrees) const;

    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};
