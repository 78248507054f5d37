/*
 * Measures a drawing by turning each call into points and widening one box by them. Plain lines,
 * circles and arcs go through their solid counterparts, so both kinds measure alike. The box only
 * grows, so a new measurement needs a new device.
 */
#include "model/ExtentsDevice.h"

#include "model/TextItem.h"
#include "geometry/Intersections.h"

namespace {
constexpr double kDegToRad = 0.0174532925199432957692;
}

CExtentsDevice::CExtentsDevice(CDrawWnd* owner) : COutputDevice(owner, DEVICE_EXTENTS)
{
    m_measuring = 1;
    m_details = 0;
}

void CExtentsDevice::GetExtents(BOX2D* box) const
{
    m_box.Get(box);
}

void CExtentsDevice::DrawSolidLine(double x1, double y1, double x2, double y2)
{
    Enter(x1, y1);
    Enter(x2, y2);
}

void CExtentsDevice::DrawSolidCircle(double cx, double cy, double radius)
{
    // Two opposite corners of the enclosing square are enough: centre (5, 3) with radius 2 enters
    // (3, 1) and (7, 5).
    Enter(cx - radius, cy - radius);
    Enter(cx + radius, cy + radius);
}

void CExtentsDevice::DrawSolidArc(double cx, double cy, double radius, double startAngle,
                                  double endAngle)
{
    // The count must match the size of m_arcPoints, since the loop enters the whole array. Angles
    // arrive in degrees and are passed on in radians.
    MakeArcPoints(40, m_arcPoints, cx, cy, radius, startAngle * kDegToRad, endAngle * kDegToRad);
    for (const POINT2D& p : m_arcPoints)
        Enter(p.x, p.y);
}

void CExtentsDevice::DrawFace(const FACE3D* face, double dx, double dy)
{
    if (!face)
        return;
    // A set bit i leaves corner i out: mask 5 enters only corners 1 and 3.
    for (int i = 0; i < 4; ++i)
        if (!(face->edgeMask & (1 << i)))
            Enter(face->corners[i].x + dx, face->corners[i].y + dy);
}

void CExtentsDevice::DrawLine(double x1, double y1, double x2, double y2)
{
    DrawSolidLine(x1, y1, x2, y2);
}

void CExtentsDevice::DrawCircle(double cx, double cy, double radius)
{
    DrawSolidCircle(cx, cy, radius);
}

void CExtentsDevice::DrawArc(double cx, double cy, double radius, double startAngle,
                             double endAngle)
{
    DrawSolidArc(cx, cy, radius, startAngle, endAngle);
}

void CExtentsDevice::DrawText(TEXT_ITEM* item)
{
    if (!item || !item->text)
        return;
    POINT2D corners[4];
    GetTextCorners(item, corners, true);
    for (const POINT2D& c : corners)
        Enter(c.x, c.y);
}

void CExtentsDevice::FillPolygon(const POINT2D* points, int n)
{
    for (int i = 0; i < n; ++i)
        Enter(points[i].x, points[i].y);
}

void CExtentsDevice::FillPolygonList(const POINT2D* points, int n)
{
    FillPolygon(points, n);
}
