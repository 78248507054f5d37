#pragma once
// CExtentsDevice: collects the bounding box of everything drawn into it. Objects get their
// box by drawing themselves into one (by force, so layers that are off count too).

#include "model/OutputDevice.h"

// The box of points entered one by one, as an extents device collects it: kinds that know
// their drawn box from their points work it out with the same rule.
struct EXTENTS_BOX {
    double ymax = -1.7e200;
    double ymin = 1.7e200;
    double xmax = -1.7e200;
    double xmin = 1.7e200;

    void Enter(double x, double y)
    {
        if (x > xmax)
            xmax = x;
        if (x < xmin)
            xmin = x;
        if (y > ymax)
            ymax = y;
        if (y < ymin)
            ymin = y;
    }
    // The box entered; (0, 0, 0, 0) when nothing was.
    void Get(BOX2D* box) const
    {
        if (xmin <= xmax && ymin <= ymax)
            box->Set(xmin, ymin, xmax, ymax);
        else
            box->Set(0.0, 0.0, 0.0, 0.0);
    }
};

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
    void Enter(double x, double y) { m_box.Enter(x, y); }

    EXTENTS_BOX m_box;
    // Arcs enter as 40 points; kept here so that measuring allocates nothing.
    POINT2D m_arcPoints[40];
};
