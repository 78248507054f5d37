#pragma once
// CExtentsDevice: collects the bounding box of everything drawn into it. Objects get their
// box by drawing themselves into one (by force, so layers that are off count too).

#include "model/OutputDevice.h"

class CExtentsDevice : public COutputDevice {
public:
    explicit CExtentsDevice(CDrawWnd* owner);

    // The box of what was drawn; (0, 0, 0, 0) when nothing was.
    void GetExtents(BOX2D* box) const;

    void DrawSolidLine(double x1, double y1, double x2, double y2) override;
    void DrawSolidCircle(double cx, double cy, double radius) override;
    void DrawSolidArc(double cx, double cy, double radius, double startAngle,
                      double endAngle) override;
    void DrawFace(const FACE3D* face, double dx, double dy) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawCircle(double cx, double cy, double radius) override;
    void DrawArc(double cx, double cy, double radius, double startAngle, double endAngle) override;
    // The box of the characters that the item's length counts.
    void DrawText(TEXT_ITEM* item) override;
    void FillPolygon(const POINT2D* points, int n) override;
    void FillPolygonList(const POINT2D* points, int n) override;

private:
    void Enter(double x, double y)
    {
        if (x > m_xmax)
            m_xmax = x;
        if (x < m_xmin)
            m_xmin = x;
        if (y > m_ymax)
            m_ymax = y;
        if (y < m_ymin)
            m_ymin = y;
    }

    double m_ymax = -1.7e200;
    double m_ymin = 1.7e200;
    double m_xmax = -1.7e200;
    double m_xmin = 1.7e200;
    // Arcs enter as 40 points; kept here so that measuring allocates nothing.
    POINT2D m_arcPoints[40];
};
