#include "architecture/OpeningFit.h"

#include "architecture/DoorWindow.h"
#include "architecture/Wall.h"
#include "model/DrawWnd.h"
#include "model/Node.h"

#include <algorithm>
#include <cmath>
#include <set>

void GetWallFreeSpan(const CWall& wall, double& from, double& to)
{
    from = 0.0;
    to = wall.GetAxisLength();
    bool first = true;
    for (const SEGMENT2D& face : {wall.GetLeftFace(), wall.GetRightFace()}) {
        if (face.start.x == face.end.x && face.start.y == face.end.y)
            continue;
        const double a = wall.DistanceAlongAxis(face.start);
        const double b = wall.DistanceAlongAxis(face.end);
        const double lo = std::min(a, b), hi = std::max(a, b);
        from = first ? lo : std::max(from, lo);
        to = first ? hi : std::min(to, hi);
        first = false;
    }
    // Far from the origin the faces' positions along the axis carry the rounding of the
    // coordinates: the span is that much wider.
    const double rounding = 1e-12 * (std::fabs(wall.X(0)) + std::fabs(wall.Y(0)));
    from -= rounding;
    to += rounding;
}

bool SpanFitsFreeSpan(double from, double to, double freeFrom, double freeTo)
{
    const double tolerance = 1e-7 * (1.0 + std::fabs(freeFrom) + std::fabs(freeTo));
    return from >= freeFrom - tolerance && to <= freeTo + tolerance;
}

namespace {

void AddWall(std::set<const CWall*>& walls, const CDrawObject* object)
{
    if (const auto* wall = dynamic_cast<const CWall*>(object))
        walls.insert(wall);
}

// The openings of the walls the objects reach, by id.
std::vector<int32_t> OpeningsReached(CDrawWnd& window, const std::vector<int32_t>& touchedIds)
{
    std::set<const CWall*> walls;
    for (int32_t id : touchedIds) {
        const CDrawObject* object = window.FindObjectById(id);
        if (!object)
            continue;
        if (const auto* door = dynamic_cast<const CDoorWindow*>(object))
            object = door->GetHostWall();
        if (!dynamic_cast<const CWall*>(object))
            continue;
        AddWall(walls, object);
        // A neighbour at a joint of the wall may have become or stopped being its cross wall.
        for (int i = 0; i < object->GetNodeCount(); ++i)
            if (const CNode* node = window.FindNodeById(object->GetNodeId(i)))
                for (int list = 0; list < NODE_LIST_COUNT; ++list)
                    for (int32_t other : node->GetList(list))
                        AddWall(walls, window.FindObjectById(other));
    }
    std::vector<int32_t> openings;
    for (const CWall* wall : walls)
        for (int c = 0; c < wall->GetChildCount(); ++c)
            if (const auto* door = dynamic_cast<const CDoorWindow*>(wall->GetChild(c));
                door && door->GetHostWall() == wall)
                openings.push_back(door->GetId());
    std::sort(openings.begin(), openings.end());
    openings.erase(std::unique(openings.begin(), openings.end()), openings.end());
    return openings;
}

std::set<int32_t> OutsideTheirWalls(CDrawWnd& window, const std::vector<int32_t>& openings)
{
    std::set<int32_t> outside;
    for (int32_t id : openings)
        if (const auto* door = dynamic_cast<const CDoorWindow*>(window.FindObjectById(id)))
            // A wall of no length measures nothing (its ends may meet while it is carried
            // far out): its openings are not judged.
            if (door->GetHostWall() && door->GetHostWall()->GetAxisLength() > 0.0 && !door->FitsItsWall())
                outside.insert(id);
    return outside;
}

} // namespace

bool KeepOpeningsInWalls(CDrawWnd& window, const std::vector<int32_t>& touchedIds)
{
    const std::vector<int32_t> openings = OpeningsReached(window, touchedIds);
    const std::set<int32_t> after = OutsideTheirWalls(window, openings);
    if (after.empty())
        return true;
    // An opening an older file left outside its wall does not hold up every step near it:
    // only a step that puts one outside is refused.
    window.Undo();
    const std::set<int32_t> before = OutsideTheirWalls(window, openings);
    if (std::includes(before.begin(), before.end(), after.begin(), after.end())) {
        window.Redo();
        return true;
    }
    // The step goes. While the window watches the input that made it and the step is all
    // that input recorded, the redo part its first record took off comes back too: a refused
    // step leaves the history as it found it.
    int32_t top = window.GetUndoCurrent();
    while (window.GetUndoRecord(top))
        ++top;
    if (window.GetStepDepth() > 0 && window.StepRecordCount() == top - window.GetUndoCurrent())
        window.DropStep();
    else
        window.DiscardRedo();
    CDoorWindow::ReportOutsideWall();
    return false;
}
