/*
 * Measures how near a drawing comes to one pick point instead of painting it. Lines, circles and
 * arcs become distances passed to Offer, which keeps the smallest. Line, circle and arc calls
 * forward to their solid versions, so line style has no effect. What is drawn while m_layerOn is
 * false leaves the result alone.
 */
#include "model/PickDevice.h"

#include "model/TextItem.h"
#include "geometry/ArcGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Polygons.h"

#include <cmath>

CPickDevice::CPickDevice(CDrawWnd* owner, double x, double y)
    : COutputDevice(owner, DEVICE_PICK), m_pick{x, y}
{
    m_measuring = 1;
    m_details = 0;
}

void CPickDevice::DrawSolidLine(double x1, double y1, double x2, double y2)
{
    if (!m_layerOn)
        return;
    SEGMENT2D segment;
    segment.Set(x1, y1, x2, y2);
    Offer(DistancePointSegment(m_pick, segment));
}

void CPickDevice::DrawSolidCircle(double cx, double cy, double radius)
{
    if (!m_layerOn)
        return;
    // The distance is to the circumference, not the disc: with radius 5, a point 3 from the centre
    // gives 2.
    Offer(std::fabs(Distance2D(m_pick, POINT2D{cx, cy}) - radius));
}

void CPickDevice::DrawSolidArc(double cx, double cy, double radius, double startAngle,
                               double endAngle)
{
    if (!m_layerOn)
        return;
    ARC_RECORD arc;
    arc.cx = cx;
    arc.cy = cy;
    arc.radius = radius;
    arc.unit = ARC_DEGREES;
    arc.start = startAngle;
    arc.end = endAngle;
    Offer(DistancePointArc(arc, m_pick));
}

void CPickDevice::DrawFace(const FACE3D* face, double dx, double dy)
{
    if (!m_layerOn || !face)
        return;
    DrawFaceEdges(*face, dx, dy);
}

void CPickDevice::DrawLine(double x1, double y1, double x2, double y2)
{
    DrawSolidLine(x1, y1, x2, y2);
}

void CPickDevice::DrawCircle(double cx, double cy, double radius)
{
    DrawSolidCircle(cx, cy, radius);
}

void CPickDevice::DrawArc(double cx, double cy, double radius, double startAngle, double endAngle)
{
    DrawSolidArc(cx, cy, radius, startAngle, endAngle);
}

void CPickDevice::DrawText(TEXT_ITEM* item)
{
    if (!m_layerOn || !item || !item->text)
        return;
    POINT2D corners[4];
    GetTextCorners(item, corners);
    if (IsPointInPolygon(m_pick, corners, 4))
        Offer(0.0);
}

int CPickDevice::DrawPolygon(const POINT2D* points, int n)
{
    FillPolygon(points, n);
    return n < 1 ? 0 : n;
}

void CPickDevice::FillPolygon(const POINT2D* points, int n)
{
    if (!m_layerOn || n < 1)
        return;
    if (ClassifyPointInPolygon(m_pick, points, n)) {
        Offer(0.0);
        return;
    }
    // A point outside is measured to the edges; the modulo closes the outline, so with n = 4 the
    // last edge joins points 3 and 0.
    for (int i = 0; i < n; ++i) {
        const POINT2D& a = points[i];
        const POINT2D& b = points[(i + 1) % n];
        DrawSolidLine(a.x, a.y, b.x, b.y);
    }
}

void CPickDevice::FillPolygonList(const POINT2D* points, int n)
{
    if (!m_layerOn)
        return;
    // Assigned directly because Offer would reject a larger value. A shape drawn later can lower
    // it again, so an opening must follow the area it cuts.
    if (IsPointInPolygon(m_pick, points, n))
        m_distance = kNothing;
}
