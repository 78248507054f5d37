/*
 * Tests drawn shapes against the four sides in m_region and records the first crossing in m_hit.
 * Lines, circles and arcs are tested directly, while polygons and text boxes are broken into edges
 * that go through DrawSolidLine. Skip then cuts further work short. The class does not reset
 * m_hit, so a new test needs a new device.
 */
#include "model/WindowHitDevice.h"

#include "model/TextItem.h"
#include "geometry/ArcGeometry.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"

// Only the pointer is kept, so the four segments must outlive the device. With a null region Skip
// holds and nothing is hit.
CWindowHitDevice::CWindowHitDevice(CDrawWnd* owner, const SEGMENT2D* region)
    : COutputDevice(owner, DEVICE_WINDOW_HIT), m_region(region)
{
    m_measuring = 1;
    m_details = 0;
}

void CWindowHitDevice::DrawSolidLine(double x1, double y1, double x2, double y2)
{
    if (Skip())
        return;
    SEGMENT2D segment;
    segment.Set(x1, y1, x2, y2);
    if (SegmentCrossesQuad(segment, m_region))
        m_hit = 1;
}

void CWindowHitDevice::DrawSolidCircle(double cx, double cy, double radius)
{
    if (Skip())
        return;
    ARC_RECORD circle;
    circle.cx = cx;
    circle.cy = cy;
    circle.radius = radius;
    POINT2D p, q;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        // A side counts only if the call succeeds and also reports at least one point.
        if (IntersectCircleSegment(circle, m_region[i], p, q, count) && count > 0) {
            m_hit = 1;
            return;
        }
    }
}

void CWindowHitDevice::DrawSolidArc(double cx, double cy, double radius, double startAngle,
                                    double endAngle)
{
    if (Skip())
        return;
    ARC_RECORD arc;
    arc.cx = cx;
    arc.cy = cy;
    arc.radius = radius;
    // The angles are in degrees, so the unit must be set along with them.
    arc.unit = ARC_DEGREES;
    arc.start = startAngle;
    arc.end = endAngle;
    if (ArcCrossesQuad(arc, m_region))
        m_hit = 1;
}

void CWindowHitDevice::DrawFace(const FACE3D* face, double dx, double dy)
{
    if (Skip() || !face)
        return;
    DrawFaceEdges(*face, dx, dy);
}

void CWindowHitDevice::DrawLine(double x1, double y1, double x2, double y2)
{
    DrawSolidLine(x1, y1, x2, y2);
}

void CWindowHitDevice::DrawCircle(double cx, double cy, double radius)
{
    DrawSolidCircle(cx, cy, radius);
}

void CWindowHitDevice::DrawArc(double cx, double cy, double radius, double startAngle,
                               double endAngle)
{
    DrawSolidArc(cx, cy, radius, startAngle, endAngle);
}

void CWindowHitDevice::DrawText(TEXT_ITEM* item)
{
    if (Skip() || !item || !item->text)
        return;
    POINT2D corners[4];
    // The text counts as its four-cornered outline, not its letters.
    GetTextCorners(item, corners);
    FillPolygon(corners, 4);
}

int CWindowHitDevice::DrawPolygon(const POINT2D* points, int n)
{
    FillPolygon(points, n);
    // The result depends on n alone, not on whether an edge was hit.
    return n < 1 ? 0 : n;
}

void CWindowHitDevice::FillPolygon(const POINT2D* points, int n)
{
    for (int i = 0; i < n && !Skip(); ++i) {
        const POINT2D& a = points[i];
        // The modulo closes the outline: for n = 4 the last edge runs from point 3 to point 0.
        const POINT2D& b = points[(i + 1) % n];
        DrawSolidLine(a.x, a.y, b.x, b.y);
    }
}

void CWindowHitDevice::FillPolygonList(const POINT2D* points, int n)
{
    FillPolygon(points, n);
}
