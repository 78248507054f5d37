/*
 * Lays the ends of the selected strip foundations on a line picked with two points. The point
 * count carries the state: ObjectsSelected sets 1, the first click stores the base point and sets
 * 2, and a second, different point applies the move and ends the command. While the count is 2,
 * Update draws an inverted line to the cursor. The hidden flag must match the screen, because
 * drawing that line again is what erases it.
 */
#include "structure/FnddspCommand.h"

#include "drafting/PlacingCommand.h"
#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/Node.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"
#include "structure/StripFoundation.h"

#include <memory>
#include <vector>

namespace {

const bool registered =
    RegisterCommandClass<CFnddspCommand>("CFnddspCommand", {{CFnddspCommand::ID_FNDDSP, "FNDDSP"}});

constexpr int kInvert = 6;

// The point's foot on the line through `origin` at angle `a` (degrees).
POINT2D FootOnLine(const POINT2D& origin, double a, POINT2D point)
{
    // Turning by -a lays the line level, so taking the origin's y drops the point onto it at right
    // angles; turning back gives the foot. With origin (0, 0) and a = 90, the point (3, 5) ends at
    // (0, 5).
    RotatePoint2DInPlace(origin, point, -a);
    point.y = origin.y;
    RotatePoint2DInPlace(origin, point, a);
    return point;
}

}  // namespace

CFnddspCommand::CFnddspCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_coordinateLocksApply = true;
    m_jointTrackingAllowed = true;
    m_cursorId = CURSOR_FNDDSP;
}

void CFnddspCommand::Start()
{
    ShowStatusMessageId(IDS_SELECT);
    BeginSelection({OBJ_STRIP_FOUNDATION});
}

void CFnddspCommand::ObjectsSelected()
{
    // The selection has just been rebuilt from the window's by the base.
    ShowStatusMessageId(IDS_FIRST_POINT);
    m_pointCount = 1;
}

void CFnddspCommand::FirstPoint()
{
    // No selection finished yet: a click only hides the rubber band.
    m_rubberBandHidden = true;
}

void CFnddspCommand::Update()
{
    if (m_pointCount != 2)
        return;
    // The old band goes before m_secondPoint changes: inverting the same pixels twice restores
    // them, so erasing needs the old end point.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_secondPoint = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CFnddspCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || m_pointCount != 2)
        return;
    const int previous = device->SetROP2(kInvert);
    device->DrawSolidLine(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
    device->SetROP2(previous);
}

void CFnddspCommand::NextPoint()
{
    if (m_pointCount == 1) {
        m_basePoint = m_cursorPoint;
        m_secondPoint = m_cursorPoint;
        m_rubberBandHidden = true;
        m_pointCount = 2;
        ShowStatusMessageId(IDS_SECOND_POINT);
        return;
    }
    if (m_pointCount != 2)
        return;
    // Equal points give no direction. The count stays 2, so the next click is another try.
    if (IsSamePoint(m_cursorPoint, m_basePoint)) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        return;
    }
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    m_secondPoint = m_cursorPoint;
    MoveOntoLine();
    m_pointCount = 0;
    m_done = true;
}

void CFnddspCommand::MoveOntoLine()
{
    const double a = LineAngle(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
    std::vector<std::unique_ptr<CDrawObject>> copies;
    // The foundations moved keep their joints: the plan is brought up to date around them.
    CLocalRegeneration around;
    for (CDrawObject* object : GetSelectedObjects()) {
        if (!object || object->GetType() != OBJ_STRIP_FOUNDATION)
            continue;
        auto& foundation = static_cast<CStripFoundation&>(*object);
        // Copied before the offsets change, so that undo has the earlier state.
        copies.push_back(foundation.Clone());
        around.Note(foundation);
        for (int end : {0, 1}) {
            const CNode* node = foundation.GetNode(end);
            if (!node)
                continue;
            // The foot is taken from the joint, not from the present end, so an earlier offset
            // does not add up. For a level line through (0, 0), a joint at (4, 3) gets the offset
            // (0, -3).
            const POINT2D joint{node->GetX(), node->GetY()};
            const POINT2D foot = FootOnLine(m_basePoint, a, joint);
            foundation.SetVertexDelta(end, foot.x - joint.x, foot.y - joint.y);
        }
        foundation.Deselect(true);
    }
    around.RegenerateAround(*m_window);
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO));
    m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO));
    // The number must match the records pushed above: caption, edit, caption.
    m_window->NumberUndoGroup(3);
}

void CFnddspCommand::Cancel()
{
    if (m_pointCount == 2 && !m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    m_pointCount = 0;
    m_done = true;
}
