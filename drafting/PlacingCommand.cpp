/*
 * Draws the rubber band, and draws it again to remove it, with m_rubberBandHidden telling which
 * state the screen is in; a finished object is committed by AddToDrawing and recorded for undo by
 * PushCreation.
 */
#include "drafting/PlacingCommand.h"

#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

#include <cmath>

bool IsSamePoint(const POINT2D& p, const POINT2D& q)
{
    // The tolerance follows q: at q.x = 999 it is 0.0001.
    return std::fabs(p.x - q.x) <= Tol(q.x) && std::fabs(p.y - q.y) <= Tol(q.y);
}

void CPlacingCommand::EraseBand()
{
    if (m_rubberBandHidden)
        return;
    DrawRubberBand();
    m_rubberBandHidden = true;
}

void CPlacingCommand::ShowBand()
{
    DrawRubberBand();
    m_rubberBandHidden = false;
}

CDrawObject* CPlacingCommand::AddToDrawing(std::unique_ptr<CDrawObject> object, bool rejoinFirst)
{
    CDrawObject* added = object.get();
    if (rejoinFirst)
        added->Rejoin();
    // The list gets the released pointer, so the later steps use the raw one.
    m_window->GetObjects().Add(object.release());
    added->Regenerate();
    added->FollowParents();
    added->FinishGeometry();
    added->UpdateExtents();
    added->Draw();
    if (!rejoinFirst)
        added->Rejoin();
    return added;
}

void CPlacingCommand::PushCreation(CDrawObject* object, bool discardRedo)
{
    if (discardRedo)
        m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(object, true));
}

void CPlacingCommand::Prompt(int stringId)
{
    ShowStatusMessageId(stringId);
}
