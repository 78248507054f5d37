/*
 * Sets the reading direction of members, one pair of clicks at a time, until the run is ended. The
 * first click finds a member and stores its id and nearer end; the second finds the end nearer to
 * the cursor, derives the reversed flag from the two ends and changes the member at once. A copy
 * from before the first change is kept for each member handled. Cancel is the regular end of the
 * run: it keeps the changes, pushes the copies as one undo group and regenerates the surroundings.
 */
#include "editing/SetdirCommand.h"

#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

#include <algorithm>
#include <cmath>

namespace {

const bool registered =
    RegisterCommandClass<CSetdirCommand>("CSetdirCommand", {{CSetdirCommand::ID_SETDIR, "SETDIR"}});

}  // namespace

CSetdirCommand::CSetdirCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_FIRST_END;
    m_objectSnapsAllowed = false;
}

// Defined here, where DrawObject.h is included, because destroying m_copies deletes the objects it
// owns.
CSetdirCommand::~CSetdirCommand() = default;

void CSetdirCommand::Start()
{
    ShowStatusMessageId(IDS_PICK_MEMBER);
    m_memberId = 0;
    m_copies.clear();
    m_hasUndoList = true;
}

int CSetdirCommand::NearerEnd(const CDrawObject& member, const POINT2D& point)
{
    const double d0 = std::hypot(point.x - member.X(0), point.y - member.Y(0));
    const double d1 = std::hypot(point.x - member.X(1), point.y - member.Y(1));
    return d1 <= d0 ? 1 : 0;
}

bool CSetdirCommand::ReversedForDirection(const POINT2D& first, const POINT2D& second)
{
    const double angle = LineAngle(first.x, first.y, second.x, second.y);
    // Directions to the left and straight down are reversed: (5, 0) to (0, 0) is 180 degrees and
    // gives true, while straight up, 90 degrees, gives false. The small margins keep rounding from
    // tipping a vertical member to the other side.
    return angle > 90.0000091 && angle <= 270.0000271;
}

void CSetdirCommand::FirstPoint()
{
    CDrawObject* member = m_window->HitTestTypes(&m_cursorPoint, {OBJ_BEAM, OBJ_STRIP_FOUNDATION});
    // The member picked last is ignored until another one has been picked, and the click still
    // counts as a first one.
    if (!member || member->GetId() == m_lastPickedId)
        return;
    if (CDrawObject* last = m_lastPickedId ? m_window->FindObjectById(m_lastPickedId) : nullptr)
        last->Deselect(true);
    member->Select();
    member->Draw();
    // The id is kept instead of the pointer, so NextPoint can look the member up again and notice
    // when it is gone.
    m_memberId = member->GetId();
    m_lastPickedId = m_memberId;
    m_firstEnd = NearerEnd(*member, m_cursorPoint);
    m_pointCount = 1;
    m_cursorId = CURSOR_SECOND_END;
    SetCursor();
    ShowStatusMessageId(IDS_SECOND_END);
}

void CSetdirCommand::NextPoint()
{
    CDrawObject* member = m_memberId ? m_window->FindObjectById(m_memberId) : nullptr;
    // The state returns to the first pick before the member is checked, so a vanished member does
    // not leave the command waiting for a second end.
    m_pointCount = 0;
    m_memberId = 0;
    m_cursorId = CURSOR_FIRST_END;
    SetCursor();
    ShowStatusMessageId(IDS_PICK_MEMBER);
    if (!member)
        return;
    const int secondEnd = NearerEnd(*member, m_cursorPoint);
    // A member set twice in one run keeps its first copy: the step undoes to the state
    // before the run.
    const int32_t id = member->GetId();
    // The copy has to be taken before the flag and offset change below.
    if (std::none_of(m_copies.begin(), m_copies.end(), [id](const auto& c) { return c->GetId() == id; }))
        m_copies.push_back(member->Clone());
    const POINT2D first{member->X(m_firstEnd), member->Y(m_firstEnd)};
    const POINT2D second{member->X(secondEnd), member->Y(secondEnd)};
    const bool reversed = ReversedForDirection(first, second);
    if (reversed != member->HasFlags2(OBJF2_REVERSED)) {
        member->SetFlags2(OBJF2_REVERSED, reversed);
        // With thickness 30, an offset of 10 becomes 20, and the next change of direction brings
        // it back to 10. Doing this without a change of flag would shift the body.
        member->SetDelta(member->GetThickness() - member->GetDelta());
    }
}

void CSetdirCommand::Cancel()
{
    // The members set in the run are brought up to date with what they meet.
    CLocalRegeneration around;
    // The members are noted before the copies move into the undo record, as their ids are read
    // from those copies.
    for (const std::unique_ptr<CDrawObject>& copy : m_copies)
        if (const CDrawObject* member = m_window->FindObjectById(copy->GetId()))
            around.Note(*member);
    if (!m_copies.empty()) {
        m_window->DiscardRedo();
        m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_SETDIR));
        m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(m_copies)));
        m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_SETDIR));
        // The group is the two captions and the edit record between them, hence 3.
        m_window->NumberUndoGroup(3);
    }
    m_copies.clear();
    m_hasUndoList = false;
    if (CDrawObject* last = m_lastPickedId ? m_window->FindObjectById(m_lastPickedId) : nullptr)
        last->Deselect(true);
    around.RegenerateAround(*m_window);
    m_pointCount = 0;
    m_done = true;
}

bool CSetdirCommand::OnRightButton()
{
    // Once Cancel has closed the run, the button is reported as unhandled and nothing is pushed
    // twice.
    if (!m_hasUndoList)
        return false;
    Cancel();
    return true;
}
