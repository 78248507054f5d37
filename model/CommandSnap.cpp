// CCommand: snap tracking, the intersection snap and the pick by priority, with the hooks
// through which object classes of higher layers add their crossings and snap points.

#include "model/Command.h"

#include "geometry/PlaneGeometry.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ObjectClassification.h"
#include "model/Project.h"
#include "model/TypeCodes.h"

#include <cmath>
#include <unordered_map>

namespace {

// Holds a single function: a later installation replaces the earlier one, and while it is empty
// SnapToIntersection returns false.
ObjectIntersector& Intersector()
{
    static ObjectIntersector intersector;
    return intersector;
}

std::unordered_map<int32_t, TrackingPointsProvider>& TrackingProviders()
{
    static std::unordered_map<int32_t, TrackingPointsProvider> providers;
    return providers;
}

// a <= b by the tolerance rule for distances.
bool AtMost(double a, double b)
{
    return a <= b + (std::fabs(b) + 1.0) * 1e-7;
}

// Without a project the mode is -1; callers compare it with each object's excluded mode.
int32_t WorkingMode()
{
    const CProject* project = CurrentProject();
    return project ? project->GetWorkingMode() : -1;
}

// The object's candidate for snap tracking by its type; false when it offers none.
bool ObjectSnapCandidate(const CDrawObject& object, const POINT2D& at, POINT2D* found,
                         double* distance)
{
    switch (object.GetType()) {
    case OBJ_WALL:
    case OBJ_BEAM:
        *distance = NearestSegmentEnd(at, found, object.GetOutline());
        // An empty outline leaves the distance at 1.7e200, which means no candidate.
        return *distance < 1.7e200;
    case OBJ_COLUMN: {
        double best = 1.7e200;
        for (const POINT2D& vertex : object.GetVertexPoints()) {
            const double d = Distance2D(at, vertex);
            if (d < best) {
                best = d;
                *found = vertex;
            }
        }
        *distance = best;
        return best < 1.7e200;
    }
    case OBJ_STRIP_FOUNDATION: {
        POINT2D p1{}, p2{};
        // Both outlines compete. Without a second one d2 stays at 1.7e200 and the first decides;
        // at equal distances the first is kept as well.
        const double d1 = NearestSegmentEnd(at, &p1, object.GetOutline());
        double d2 = 1.7e200;
        const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(object.GetType());
        if (registration && registration->secondOutline)
            if (const OUTLINE_LIST* second =
                    registration->secondOutline(const_cast<CDrawObject&>(object)))
                d2 = NearestSegmentEnd(at, &p2, *second);
        *distance = d2 < d1 ? d2 : d1;
        *found = d2 < d1 ? p2 : p1;
        return *distance < 1.7e200;
    }
    default:
        break;
    }
    // Tracking asks this for one object after another, so with no providers installed the lookup
    // is spared.
    if (TrackingProviders().empty())
        return false;
    const auto provider = TrackingProviders().find(object.GetType());
    if (provider == TrackingProviders().end() || !provider->second)
        return false;
    std::vector<POINT2D> points;
    provider->second(object, points);
    double best = 1.7e200;
    for (const POINT2D& p : points) {
        const double d = Distance2D(at, p);
        if (d < best) {
            best = d;
            *found = p;
        }
    }
    *distance = best;
    return best < 1.7e200;
}

} // namespace

void SetObjectIntersector(ObjectIntersector intersector)
{
    Intersector() = std::move(intersector);
}

void SetTrackingPointsProvider(int32_t typeCode, TrackingPointsProvider provider)
{
    if (provider)
        TrackingProviders()[typeCode] = std::move(provider);
    else
        TrackingProviders().erase(typeCode);
}

// Candidates come in stages: joints, then reference joints, then the command's own points, each
// stage tried only if the earlier ones took nothing. Object points are searched after a joint or
// after no hit at all, but not after a reference or own point. The origin is tested last.
void CCommand::TrackSnap(bool showMarker)
{
    m_onTrackedObjectPoint = false;
    CDrawWnd& window = *m_window;
    if (!window.IsNodeLocked() || !m_jointTrackingAllowed)
        return;
    // The aperture is a multiple of the pick tolerance: 3 with a tolerance of 0.02 reaches 0.06.
    const double aperture = window.GetTrackingAperture() * window.GetPickTolerance();
    // Distances are measured from this copy, because m_cursorPoint is overwritten before the
    // origin is tested.
    const POINT2D before = m_cursorPoint;

    // Joints: of equal distances the later one wins.
    bool taken = false;
    POINT2D joint{};
    double best = 1.7e200;
    // A joint farther off along either axis than the aperture cannot be taken.
    const double reach = aperture + (std::fabs(aperture) + 1.0) * 1e-7;
    // The test per axis is cheap and has the same slack as AtMost, so it drops just joints that
    // the distance test would refuse. HasVisibleObject is asked last, of joints near enough to
    // win.
    for (const CNode* node : window.GetNodes()) {
        if (std::fabs(node->GetX() - before.x) > reach || std::fabs(node->GetY() - before.y) > reach)
            continue;
        const double d = node->DistanceTo(before.x, before.y);
        if (AtMost(d, aperture) && AtMost(d, best) && node->HasVisibleObject()) {
            best = d;
            joint = {node->GetX(), node->GetY()};
            taken = true;
        }
    }
    bool lookAtObjects = taken;
    if (!taken) {
        // Writes joint and taken of the enclosing function and returns the distance, or 1.7e200
        // when no point lies within the aperture. As with joints, the later of equally near points
        // wins.
        auto nearestOf = [&](const std::vector<POINT2D>& points) {
            double nearest = 1.7e200;
            for (const POINT2D& p : points) {
                const double d = Distance2D(before, p);
                if (AtMost(d, aperture) && AtMost(d, nearest)) {
                    nearest = d;
                    joint = p;
                    taken = true;
                }
            }
            return nearest;
        };
        best = nearestOf(window.GetReferenceNodes());
        if (!taken)
            best = nearestOf(m_ownPoints);
        lookAtObjects = !taken;
    }

    bool found = false;
    POINT2D objectPoint{};
    if (lookAtObjects && window.IsAdvancedSnap() && m_objectPointTrackingAllowed) {
        const int32_t mode = WorkingMode();
        double bestObject = 1.7e200;
        POINT2D bestPoint{};
        for (const CDrawObject* object : window.GetObjects()) {
            // Objects excluded in the current working mode offer no points.
            if (object->GetExcludedMode() == mode)
                continue;
            POINT2D candidate{};
            double d = 1.7e200;
            // Strictly smaller, so here the first of equally near objects wins.
            if (ObjectSnapCandidate(*object, before, &candidate, &d) && d < bestObject) {
                bestObject = d;
                bestPoint = candidate;
            }
        }
        // Also strict and without tolerance: a point exactly at the aperture is not taken.
        if (aperture > bestObject) {
            objectPoint = bestPoint;
            found = true;
            m_onTrackedObjectPoint = true;
        }
    }

    if (taken) {
        if (showMarker)
            window.SetCursorId(CURSOR_SNAP_MARKER);
        m_cursorPoint = joint;
    }
    // Comes after the joint, so an object point within the aperture replaces it even when the
    // joint is nearer.
    if (found) {
        if (showMarker)
            window.SetCursorId(CURSOR_SNAP_MARKER);
        m_cursorPoint = objectPoint;
    }
    // Nothing was hit, so the command's own cursor replaces a marker left from an earlier move;
    // the origin test below may set the marker again.
    if (!taken && !found && showMarker)
        SetCursor();

    // The origin wins over everything within the aperture.
    const double toOrigin = std::hypot(before.x, before.y);
    // best is the distance of the joint, reference or own point, so one of these nearer than the
    // origin stays: with aperture 0.5 and the origin at 0.3, a joint at 0.2 keeps the cursor and
    // one at 0.4 loses it. Object points do not enter best and give way to the origin.
    if (AtMost(toOrigin, aperture) && AtMost(toOrigin, best)) {
        if (showMarker)
            window.SetCursorId(CURSOR_SNAP_MARKER);
        m_cursorPoint = {0.0, 0.0};
    }
}

// On false both the point and the command's cursor point are unchanged.
bool CCommand::SnapToIntersection(CDrawObject* object, POINT2D* point)
{
    if (!object || !Intersector())
        return false;
    std::vector<POINT2D> crossings;
    const BOX2D& box = object->GetBox();
    for (CDrawObject* other : m_window->GetObjects()) {
        // Boxes apart on either axis cannot meet.
        const BOX2D& b = other->GetBox();
        // Strict comparisons, so boxes that merely touch are still examined.
        if (b.xmax < box.xmin || b.xmin > box.xmax || b.ymax < box.ymin || b.ymin > box.ymax)
            continue;
        if (other != object && other->BoxMeetsRect(box))
            Intersector()(*object, *other, crossings);
    }
    double best = 1.7e200;
    POINT2D nearest{};
    for (const POINT2D& p : crossings) {
        const double d = Distance2D(*point, p);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    // The nearest crossing must lie within five pick tolerances of the point: with 0.02 one at
    // 0.08 is taken, one at 0.12 is not.
    if (crossings.empty() || best > 5.0 * m_window->GetPickTolerance())
        return false;
    // The command's point, the caller's point and the window's cursor move together, so that they
    // agree afterwards.
    m_cursorPoint = nearest;
    *point = nearest;
    m_window->MoveCursorTo(nearest.x, nearest.y);
    return true;
}

// Leaves the hit object of highest priority in m_pickedObject, or null. As best starts at 0, an
// object of priority 0 or less is not picked.
void CCommand::PickObject()
{
    m_pickedObject = nullptr;
    int best = 0;
    const int32_t mode = WorkingMode();
    // The set's kept boxes rule out nearly every object without touching it.
    CBoxFilter filter;
    // Passes boxes with xmin <= x <= xmax and ymin <= y <= ymax for the cursor point.
    filter.AtMost(CBoxFilter::XMIN, m_cursorPoint.x)
        .AtLeast(CBoxFilter::XMAX, m_cursorPoint.x)
        .AtMost(CBoxFilter::YMIN, m_cursorPoint.y)
        .AtLeast(CBoxFilter::YMAX, m_cursorPoint.y);
    for (CDrawObject* object : m_window->GetObjects().Passing(filter)) {
        if (object->HasFlags(OBJF_HIDDEN))
            continue;
        // The filter is a first cut; the object's current box decides.
        const BOX2D& box = object->GetBox();
        if (m_cursorPoint.x < box.xmin || m_cursorPoint.x > box.xmax || m_cursorPoint.y < box.ymin ||
            m_cursorPoint.y > box.ymax)
            continue;
        const int priority = GetPickPriority(*object);
        // The priority is compared first, so the exact hit test runs just for objects that could
        // win. Of priorities 2, 5 and 5, all hit, the first 5 is kept.
        if (priority <= best || !object->HitTestPoint(m_cursorPoint.x, m_cursorPoint.y))
            continue;
        if (object->GetExcludedMode() == mode || !object->IsVisible())
            continue;
        m_pickedObject = object;
        best = priority;
    }
}
