#pragma once
// CWindowHitDevice: whether anything drawn into it crosses one of the four sides of a
// region (the selection rectangle). It finds crossings only: an object wholly inside the
// region, or one that wholly encloses it, is no hit; window selection tests those with the
// object's box.

#include "model/OutputDevice.h"

class CWindowHitDevice : public COutputDevice {
public:
    // The four sides of the region; the caller keeps them.
    CWindowHitDevice(CDrawWnd* owner, const SEGMENT2D* region);

    bool IsHit() const { return m_hit != 0; }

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
    // Nothing more is measured once the flag is set, nor on a layer that is off.
    bool Skip() const { return m_hit || !m_layerOn || !m_region; }

    const SEGMENT2D* m_region;
    uint8_t m_hit = 0;
};
