/*
 * Each click is complete in itself: FirstPoint finds the nearest suitable member, flips a flag for
 * one of its ends and marks the project as modified. The point count stays at 0 and the command is
 * not ended here, so further clicks can follow. The search and the toggle are static and use no
 * command state.
 */
#include "editing/TrimstatCommand.h"

#include "geometry/ObjectSet.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CTrimstatCommand>(
    "CTrimstatCommand", {{CTrimstatCommand::ID_TRIMSTAT, "TRIMSTAT"}});

// Types outside this list are passed over by the search, even when they lie nearer to the click.
bool HasTrimRule(int32_t type)
{
    switch (type) {
    case OBJ_BEAM:
    case OBJ_WALL:
    case OBJ_STRIP_FOUNDATION:
    case OBJ_ARCH_SLAB_EDGE:
    case OBJ_STRUCT_SLAB_EDGE:
    case OBJ_RAFT_SLAB_EDGE:
        return true;
    default:
        return false;
    }
}

}  // namespace

CTrimstatCommand::CTrimstatCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECTION;
    m_objectSnapsAllowed = false;
}

void CTrimstatCommand::Start()
{
    m_pointCount = 0;
    ShowStatusMessageId(IDS_PICK);
}

CDrawObject* CTrimstatCommand::FindMemberAt(CDrawWnd& window, const POINT2D& point)
{
    const CProject* project = CurrentProject();
    const int32_t mode = project ? project->GetWorkingMode() : -1;
    const double tolerance = window.GetPickTolerance();
    const double reach = tolerance + Tol(tolerance);
    // Only objects whose kept box lies within the pick reach can be near enough.
    const double margin = reach + (std::fabs(point.x) + std::fabs(point.y) + reach + 1.0) * 1e-6;
    CBoxFilter near;
    near.AtMost(CBoxFilter::XMIN, point.x + margin)
        .AtMost(CBoxFilter::YMIN, point.y + margin)
        .AtLeast(CBoxFilter::XMAX, point.x - margin)
        .AtLeast(CBoxFilter::YMAX, point.y - margin);
    CDrawObject* found = nullptr;
    double best = kHuge;
    for (CDrawObject* object : window.GetObjects().Passing(near)) {
        if (!HasTrimRule(object->GetType()) || object->GetExcludedMode() == mode)
            continue;
        const double distance = object->DistanceTo(point.x, point.y, false);
        // The later of equal candidates wins.
        if (distance <= reach && distance <= best + Tol(best)) {
            best = distance;
            found = object;
        }
    }
    return found;
}

void CTrimstatCommand::ToggleEndAt(CDrawObject& member, const POINT2D& point)
{
    const double d0 = std::hypot(point.x - member.X(0), point.y - member.Y(0));
    const double d1 = std::hypot(point.x - member.X(1), point.y - member.Y(1));
    const uint32_t flag = d0 <= d1 ? OBJF2_LTRIM : OBJF2_RTRIM;
    member.SetFlags2(flag, !member.HasFlags2(flag));
}

void CTrimstatCommand::FirstPoint()
{
    CDrawObject* member = FindMemberAt(*m_window, m_cursorPoint);
    // A miss changes nothing and leaves the project's modified state alone.
    if (!member) {
        ShowStatusMessageId(IDS_NOT_FOUND);
        return;
    }
    ToggleEndAt(*member, m_cursorPoint);
    m_window->RemoveFreeNodes();
    if (CProject* project = CurrentProject())
        project->SetModified(true);
    ShowStatusMessageId(IDS_CHANGED);
}
