#pragma once
// CPickDevice: the smallest distance from a pick point to anything drawn into it. A point
// inside a filled area or a text's box is at distance 0; a point inside an opening of the
// object (FillPolygonList) is not on the object at all (1.7e200), whatever was measured before.

#include "model/OutputDevice.h"

class CPickDevice : public COutputDevice {
public:
    static constexpr double kNothing = 1.7e200;

    CPickDevice(CDrawWnd* owner, double x, double y);

    // kNothing while nothing on a layer that is on was drawn.
    double GetDistance() const { return m_distance; }
    const POINT2D& GetPickPoint() const { return m_pick; }
    // Every distance offered is 0 or more and only a smaller one is taken: once at 0 only an
    // opening changes it.
    bool IsMeasureSettled() const override { return m_distance <= 0.0; }

    void DrawSolidLine(double x1, double y1, double x2, double y2) override;
    void DrawSolidCircle(double cx, double cy, double radius) override;
    void DrawSolidArc(double cx, double cy, double radius, double startAngle,
                      double endAngle) override;
    void DrawFace(const FACE3D* face, double dx, double dy) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawCircle(double cx, double cy, double radius) override;
    void DrawArc(double cx, double cy, double radius, double startAngle, double endAngle) override;
    void DrawText(TEXT_ITEM* item) override;
    int DrawPolygon(const POINT2D* points, int n) override;
    void FillPolygon(const POINT2D* points, int n) override;
    void FillPolygonList(const POINT2D* points, int n) override;

private:
    void Offer(double distance)
    {
        if (distance < m_distance)
            m_distance = distance;
    }

    POINT2D m_pick;
    double m_distance = kNothing;
};
