/*
 * Turns the line-only elements into edges of the owning type: Apply takes the base points, places
 * them and hands each segment to AddEdge. Polylines and circles go in as stored, swings and free
 * lines are multiplied by the size ratios first, and a line with references is carried by its
 * panel's transform instead. Fields are read back by position alone, so ReadOwn and WriteOwn of a
 * kind must keep the same order. Clone copies the shared part through CopyBaseTo and then the
 * kind's own fields, so a new field has to be added there as well.
 */
#include "architecture/DioLineElements.h"

#include "architecture/DioPanelElement.h"
#include "architecture/DoorWindowType.h"
#include "geometry/Intersections.h"
#include "model/ZelFile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.1415926536;

} // namespace

// ---- kind 3 ----

void CDioPolylineElement::Apply()
{
    if (!m_owner || m_points.empty())
        return;
    // The modulo closes the outline: three points give the edges 0-1, 1-2 and 2-0. A single point
    // gives one edge of no length.
    const size_t n = m_points.size();
    for (size_t i = 0; i < n; ++i)
        m_owner->AddEdge(m_points[i], m_points[(i + 1) % n]);
}

std::unique_ptr<CDioElement> CDioPolylineElement::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioPolylineElement>(owner);
    CopyBaseTo(*copy);
    return copy;
}

// ---- kind 7 ----

CDioArcElement::CDioArcElement(CDoorWindowType* owner) : CDioElement(KIND_ARC, owner)
{
    m_flags = FLAG_PLAN;
}

void CDioArcElement::Apply()
{
    if (!m_owner || m_points.size() < 2)
        return;
    CDoorWindowType& type = *m_owner;
    const double sx = type.GetScaleX(), sy = type.GetScaleY();
    POINT2D a{sx * m_points[0].x, sy * m_points[0].y};
    POINT2D b{sx * m_points[1].x, sy * m_points[1].y};
    // Measured after scaling, so the swing follows the placed width: points 1.0 apart in x at a
    // width ratio of 1.2 give a radius of 1.2.
    const double radius = std::hypot(b.x - a.x, b.y - a.y);
    // The hinge is the end on the swing's side.
    if (swingLeft ? a.x < b.x : b.x < a.x)
        std::swap(a, b);
    // With both points at the same y, the closed leaf lies at 180 degrees for swingLeft and at 0
    // otherwise, and the range opens from there. For 90 degrees that gives 90 to 180 (left), 180
    // to 270 (left and back), -90 to 0 (back) or 0 to 90 (neither).
    const double alpha = openingAngle;
    double start = 0.0, end = alpha;
    if (swingLeft && swingBack) {
        start = 180.0;
        end = 180.0 + alpha;
    } else if (swingLeft) {
        start = 180.0 - alpha;
        end = 180.0;
    } else if (swingBack) {
        start = -alpha;
        end = 0.0;
    }
    POINT2D arc[kArcPoints];
    MakeArcPoints(kArcPoints, arc, a.x, a.y, radius, start * kPi / 180.0, end * kPi / 180.0);
    for (int i = 0; i + 1 < kArcPoints; ++i)
        type.AddEdge({arc[i].x, arc[i].y, 0.0}, {arc[i + 1].x, arc[i + 1].y, 0.0});
    // The leaf in its open position.
    const POINT2D& leaf = (swingLeft == swingBack) ? arc[kArcPoints - 1] : arc[0];
    // The arc runs from start to end, so the open end is its last point where the opening angle
    // was added to the closed one and its first where it was subtracted.
    type.AddEdge({a.x, a.y, 0.0}, {leaf.x, leaf.y, 0.0});
}

std::unique_ptr<CDioElement> CDioArcElement::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioArcElement>(owner);
    CopyBaseTo(*copy);
    copy->swingLeft = swingLeft;
    copy->swingBack = swingBack;
    copy->openingAngle = openingAngle;
    return copy;
}

bool CDioArcElement::ReadOwn(ZEL_FILE& file)
{
    // A swing is drawn in plan only, whatever the record says.
    m_flags = FLAG_PLAN;
    return file.ReadByte(swingLeft) && file.ReadByte(swingBack) && file.ReadDouble(openingAngle);
}

void CDioArcElement::WriteOwn(ZEL_FILE& file) const
{
    file.WriteByte(swingLeft);
    file.WriteByte(swingBack);
    file.WriteDouble(openingAngle);
}

// ---- kind 8 ----

void CDioLineElement::Apply()
{
    if (!m_owner || m_points.size() < 2)
        return;
    CDoorWindowType& type = *m_owner;
    POINT3D p = m_points[0], q = m_points[1];
    if (!m_references.empty()) {
        CMatrix4 matrix;
        // A line whose panel gives no transform is left out rather than drawn at its unmoved
        // place.
        if (!GetFollowedPanelTransform(matrix))
            return;
        // The side flags replace the stored y while the points are still in panel coordinates, so
        // this must come before the transform. onBack wins when both are set; with neither, each
        // point keeps its own y.
        const double t = GetPanelReference()->thickness.Evaluate();
        if (onBack)
            p.y = q.y = -t;
        else if (onFront)
            p.y = q.y = t;
        matrix.TransformPointInPlace(p);
        matrix.TransformPointInPlace(q);
        type.AddEdge(p, q);
        return;
    }
    const double sx = type.GetScaleX(), sy = type.GetScaleY(), sz = type.GetScaleZ();
    type.AddEdge({sx * p.x, sy * p.y, sz * p.z}, {sx * q.x, sy * q.y, sz * q.z});
}

std::unique_ptr<CDioElement> CDioLineElement::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioLineElement>(owner);
    CopyBaseTo(*copy);
    copy->onFront = onFront;
    copy->onBack = onBack;
    return copy;
}

bool CDioLineElement::ReadOwn(ZEL_FILE& file)
{
    return file.ReadByte(onFront) && file.ReadByte(onBack);
}

void CDioLineElement::WriteOwn(ZEL_FILE& file) const
{
    file.WriteByte(onFront);
    file.WriteByte(onBack);
}

// ---- kind 9 ----

void CDioCircleElement::Apply()
{
    if (!m_owner || m_points.empty() || segments < 2)
        return;
    // The cap also bounds the point buffer: 10000 segments from a record allocate and draw 3600.
    const int n = std::min<int>(segments, kMaxSegments);
    const POINT3D& c = m_points[0];
    std::vector<POINT2D> points(static_cast<size_t>(n));
    MakeCirclePoints(n, points.data(), c.x, c.y, radius);
    for (int i = 0; i < n; ++i) {
        const POINT2D& a = points[size_t(i)];
        const POINT2D& b = points[size_t((i + 1) % n)];
        m_owner->AddEdge({a.x, a.y, c.z}, {b.x, b.y, c.z});
    }
}

std::unique_ptr<CDioElement> CDioCircleElement::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioCircleElement>(owner);
    CopyBaseTo(*copy);
    copy->radius = radius;
    copy->segments = segments;
    return copy;
}

bool CDioCircleElement::ReadOwn(ZEL_FILE& file)
{
    return file.ReadDouble(radius) && file.ReadInt(segments);
}

void CDioCircleElement::WriteOwn(ZEL_FILE& file) const
{
    file.WriteDouble(radius);
    file.WriteInt(segments);
}
