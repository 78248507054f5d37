// CDrawWnd: the drawing aids that constrain a mouse point before the command sees it (grid,
// typed and locked coordinates, ortho, the angle and length constraints), the two hit tests
// and the two deselect-all operations.

#include "model/DrawWnd.h"

#include "geometry/ArcGeometry.h"
#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/Command.h"
#include "model/DrawObject.h"
#include "model/DrawTables.h"
#include "model/MainFrameServices.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/Project.h"
#include "model/SelectedObjectIds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// a <= b by the tolerance rule.
bool AtMost(double a, double b)
{
    return a <= b + (std::fabs(b) + 1.0) * 1e-7;
}

PARAMLINE2D LineThrough(const POINT2D& point, double dx, double dy)
{
    PARAMLINE2D line;
    line.x = point.x;
    line.y = point.y;
    line.dx = dx;
    line.dy = dy;
    return line;
}

int32_t WorkingMode()
{
    const CProject* project = CurrentProject();
    return project ? project->GetWorkingMode() : -1;
}

// The point lies strictly inside the box widened by t, with the relative tolerance.
bool InsideWidenedBox(const BOX2D& box, double t, const POINT2D& p)
{
    const double xmin = box.xmin - t, ymin = box.ymin - t;
    const double xmax = box.xmax + t, ymax = box.ymax + t;
    return p.x > xmin + (std::fabs(xmin) + 1.0) * 1e-7 && p.y > ymin + (std::fabs(ymin) + 1.0) * 1e-7 &&
           p.x < xmax - (std::fabs(xmax) + 1.0) * 1e-7 && p.y < ymax - (std::fabs(ymax) + 1.0) * 1e-7;
}

// The kept boxes that InsideWidenedBox may take: the bounds widened by t, and by a margin
// far beyond the tolerance rule's, so the rounding there never matters.
CBoxFilter WidenedBoxFilter(const POINT2D& p, double t)
{
    const double mx = t + (std::fabs(p.x) + std::fabs(t) + 1.0) * 1e-6;
    const double my = t + (std::fabs(p.y) + std::fabs(t) + 1.0) * 1e-6;
    CBoxFilter filter;
    filter.AtMost(CBoxFilter::XMIN, p.x + mx)
        .AtMost(CBoxFilter::YMIN, p.y + my)
        .AtLeast(CBoxFilter::XMAX, p.x - mx)
        .AtLeast(CBoxFilter::YMAX, p.y - my);
    return filter;
}

} // namespace

void CDrawWnd::ApplyDrawingAids(POINT2D* point)
{
    CCommand* command = GetCommand();
    COORDINATE_INPUT& input = m_coordinates;
    const POINT2D last = input.lastPoint;
    const double unit = m_centimetres ? 0.01 : 1.0;
    const bool xLocked = input.locks[COORDINATE_INPUT::X] != 0;
    const bool yLocked = input.locks[COORDINATE_INPUT::Y] != 0;
    const bool lengthLocked = input.locks[COORDINATE_INPUT::LENGTH] != 0;
    const bool angleLocked = input.locks[COORDINATE_INPUT::ANGLE] != 0;
    const bool hasPoint = command->GetPointCount() > 0;

    // 1. Grid.
    if (!command->IsSelectionMode() && command->GridLockApplies())
        SnapToGrid(&point->x, &point->y);

    // 2. Typed coordinates.
    if (xLocked)
        point->x = input.values[COORDINATE_INPUT::X] * unit;
    if (yLocked)
        point->y = input.values[COORDINATE_INPUT::Y] * unit;
    const POINT2D typed = *point;
    if (xLocked && input.localX)
        point->x += last.x;
    if (yLocked && input.localY)
        point->y += last.y;
    POINT2D p = *point;

    // 3. The working angle, measured from the local coordinate system.
    const double angle = input.referenceAngle + m_localAngle + input.values[COORDINATE_INPUT::ANGLE];

    // 4. Shift decides the ortho direction once and keeps it until it is released.
    const double mx = std::fabs(p.x - last.x);
    const double my = std::fabs(p.y - last.y);
    if (input.temporaryOrtho && command->OrthoApplies() && command->OrthoMayFixX() &&
        command->OrthoMayFixY() && hasPoint) {
        if (AtMost(mx, my))
            command->SetOrthoMayFix(false, true);
        else
            command->SetOrthoMayFix(true, false);
    }

    // 5. Ortho.
    if (m_drawTables->GetDrawingSettings().ortho) {
        const bool fixX = command->OrthoMayFixX();
        const bool fixY = command->OrthoMayFixY();
        if (fixX && !fixY)
            p.y = last.y;
        else if (fixY && !fixX)
            p.x = last.x;
        else if (hasPoint && command->OrthoApplies()) {
            if (AtMost(mx, my))
                p.x = last.x;
            else
                p.y = last.y;
        }
    }

    // 6. The constraints of the locked values, intersected as lines and a circle.
    if (command->CoordinateLocksApply() && !input.aidsSuppressed) {
        PARAMLINE2D vertical = LineThrough(p, 0.0, 1.0);
        PARAMLINE2D horizontal = LineThrough(p, 1.0, 0.0);
        if (angleLocked) {
            const POINT2D direction{std::cos(angle * kDegrees), std::sin(angle * kDegrees)};
            if (xLocked)
                horizontal = LineThrough(p, 0.0, 1.0);
            vertical = LineThrough(last, direction.x, direction.y);
            if (!xLocked && !yLocked)
                horizontal = LineThrough(p, -direction.y, direction.x);
        }
        if (lengthLocked) {
            ARC_RECORD circle;
            circle.cx = last.x;
            circle.cy = last.y;
            circle.radius = input.values[COORDINATE_INPUT::LENGTH] * unit;
            bool usable = true;
            if (yLocked) {
                vertical = horizontal;
            } else if (!xLocked && !angleLocked) {
                usable = vertical.FromPoints(p, last) == GEO_OK;
            }
            POINT2D first{}, second{};
            int count = 0;
            if (usable)
                IntersectCircleLine(circle, vertical, first, second, count);
            if (count == 1) {
                p = first;
            } else if (count == 2) {
                const double d1 = Distance2D(p, first);
                const double d2 = Distance2D(p, second);
                p = d2 < d1 - (std::fabs(d1) + 1.0) * 1e-7 ? second : first;
            }
        } else {
            POINT2D crossing{};
            if (IntersectParamLines(horizontal, vertical, crossing) != 0)
                p = crossing;
        }
    }

    // 7. The command takes the point.
    *point = p;
    command->OnMouseMove(p.x, p.y);

    // 8. The coordinate boxes follow, unless the user is typing into one.
    if (MainFrameServices().CoordinateBoxHasFocus())
        return;
    const double f = m_centimetres ? 100.0 : 1.0;
    if (!xLocked)
        input.values[COORDINATE_INPUT::X] = f * (input.localX ? p.x - last.x : p.x);
    if (!yLocked)
        input.values[COORDINATE_INPUT::Y] = f * (input.localY ? p.y - last.y : p.y);
    if (!lengthLocked)
        input.values[COORDINATE_INPUT::LENGTH] = f * Distance2D(last, p);
    if (!angleLocked) {
        double shown = LineAngle(last.x, last.y, typed.x, typed.y) - m_localAngle;
        NormalizeAngle(shown);
        input.values[COORDINATE_INPUT::ANGLE] = shown;
    }
    MainFrameServices().RefreshCoordinateBoxes();
}

void CDrawWnd::SnapToGrid(double* x, double* y) const
{
    if (!m_drawTables->GetDrawingSettings().gridLock)
        return;
    double gx = 0.0, gy = 0.0;
    ClientToWorld(0.0, double(m_clientHeight), &gx, &gy);
    auto snap = [](double& v, double origin, double spacing) {
        if (!(spacing > 0.0))
            return;
        // Grid lines are the multiples of the spacing.
        origin = std::floor(origin / spacing) * spacing;
        const double lower = std::floor((v - origin) / spacing) * spacing + origin;
        const double upper = std::ceil((v - origin) / spacing) * spacing + origin;
        v = (upper - v) - (std::fabs(upper - v) + 1.0) * 1e-7 <= v - lower ? upper : lower;
    };
    snap(*x, gx, m_gridSpacingX);
    snap(*y, gy, m_gridSpacingY);
}

CDrawObject* CDrawWnd::HitTest(const POINT2D* point) const
{
    const double t = m_pickTolerance;
    const double reach = t + (std::fabs(t) + 1.0) * 1e-7;
    const int32_t mode = WorkingMode();
    CDrawObject* best = nullptr;
    int bestPriority = 0;
    double bestDistance = 1.7e200;
    // The candidates near the point, in set order as a walk would give them: a click follows
    // a pass over the plan, and the walk's own machinery is code the click would fetch from
    // memory for the handful of objects near the point. The exact box test below comes first,
    // so the set's kept boxes need not be read as well (the same objects pass it).
    m_objects.VisitNear(WidenedBoxFilter(*point, t), [&](void* item) {
        CDrawObject* object = static_cast<CDrawObject*>(item);
        if (!InsideWidenedBox(object->GetBox(), t, *point))
            return;
        if (object->GetExcludedMode() == mode || !object->IsLayerEditable())
            return;
        const int priority = GetPickPriority(*object);
        if (priority < bestPriority)
            return;
        const double d = object->DistanceTo(point->x, point->y, false);
        if (d > reach)
            return;
        if (priority > bestPriority || AtMost(d, bestDistance)) {
            best = object;
            bestPriority = priority;
            bestDistance = d;
        }
    });
    return best;
}

CDrawObject* CDrawWnd::HitTestTypes(const POINT2D* point, std::initializer_list<int32_t> typeCodes) const
{
    return HitTestTypes(point, typeCodes.begin(), int(typeCodes.size()));
}

CDrawObject* CDrawWnd::HitTestTypes(const POINT2D* point, const int32_t* typeCodes, int count) const
{
    const double t = m_pickTolerance;
    const double reach = t + (std::fabs(t) + 1.0) * 1e-7;
    const int32_t mode = WorkingMode();
    const int32_t* end = typeCodes + std::max(count, 0);
    CDrawObject* best = nullptr;
    int bestPriority = 0;
    double bestDistance = 1.7e200;
    for (CDrawObject* object : m_objects.Passing(WidenedBoxFilter(*point, t))) {
        if (std::find(typeCodes, end, object->GetType()) == end)
            continue;
        if (!InsideWidenedBox(object->GetBox(), t, *point))
            continue;
        const int priority = GetPickPriority(*object);
        if (priority < bestPriority || object->GetExcludedMode() == mode || !object->IsLayerEditable())
            continue;
        // A nearer object of equal or higher priority wins; a farther one never does.
        const double d = object->DistanceTo(point->x, point->y, false);
        if (d <= reach && AtMost(d, bestDistance)) {
            best = object;
            bestPriority = priority;
            bestDistance = d;
        }
    }
    return best;
}

void CDrawWnd::DeselectAllObjects()
{
    std::vector<CDrawObject*> selected;
    CSelectedObjectIds::Collect(m_objects, selected);
    BeginDeviceDraw();
    for (CDrawObject* object : selected)
        if (object->IsSelected() && object->IsLayerEditable())
            object->Deselect(true);
    EndDeviceDraw();
}

void CDrawWnd::DeselectAllJoints()
{
    // The selected joints from the set's kept list, not a walk over every joint.
    if (CountSelectedJoints() == 0)
        return;
    std::vector<CNode*> selected;
    CSelectedObjectIds::CollectJoints(m_nodes, selected);
    BeginDeviceDraw();
    for (CNode* node : selected)
        node->Deselect();
    EndDeviceDraw();
}
