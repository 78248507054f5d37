/*
 * Places a stair made from a template with two points: the first fixes the insertion point, the
 * second the angle. m_pointCount tells the phases apart; until the first point the stair follows
 * the cursor and keys can change its reference node or mirror it, afterwards it turns about that
 * point. The band is drawn by inversion, so a second identical drawing removes it. Handlers that
 * change the stair therefore call EraseBand before the change and ShowBand after it.
 */
#include "stair/StairCommand.h"

#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/MainFrameServices.h"
#include "stair/Stair.h"
#include "stair/StairDefinition.h"
#include "stair/StairDialogs.h"

#include <utility>

namespace {

const bool registered = RegisterCommandClass<CStairCommand>(
    "CStairCommand",
    {{CStairCommand::ID_STAIR, "STAIR"}, {CStairCommand::ID_STAIR_SETTINGS, "STAIR SETTINGS"}});

} // namespace

CStairCommand::CStairCommand(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_STAIR;
    m_contextToolbarId = TOOLBAR_STAIR;
    // The stair follows the cursor before its insertion point is given.
    m_bandBeforeFirstPoint = true;
}

CStairCommand::~CStairCommand() = default;

void CStairCommand::Start()
{
    // Both names choose a template; a placed stair's values are edited with STREDT PARAM.
    std::unique_ptr<CStairDefinition> definition = RunStairTemplateChooser(m_window);
    // A cancelled choice leaves m_stair empty, which is why the handlers test it.
    if (!definition) {
        m_done = true;
        return;
    }
    m_stair = std::make_unique<CStair>(m_window, std::move(definition));
    m_stair->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
    Prompt(IDS_INSERTION_POINT);
}

void CStairCommand::FirstPoint()
{
    if (!m_stair)
        return;
    EraseBand();
    m_basePoint = m_cursorPoint;
    m_stair->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    m_lastCursor = m_basePoint;
    m_pointCount = 1;
    ShowBand();
    Prompt(IDS_ANGLE);
}

void CStairCommand::Update()
{
    if (!m_stair)
        return;
    EraseBand();
    if (m_pointCount == 0) {
        m_stair->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
    } else {
        m_angle = LineAngle(m_basePoint.x, m_basePoint.y, m_cursorPoint.x, m_cursorPoint.y);
        m_stair->GetDefinition()->SetAngle(m_angle);
        m_lastCursor = m_cursorPoint;
    }
    ShowBand();
}

// The angle is the one that Update set last; it is not computed again here.
void CStairCommand::NextPoint()
{
    Commit();
}

void CStairCommand::OnKey(uint32_t ch)
{
    if (m_stair && m_pointCount == 0) {
        if (ch == ' ') {
            NextReferenceNode();
            return;
        }
        if (ch == 'S' || ch == 's') {
            Mirror();
            return;
        }
    } else if (ch == ' ' || ch == 'S' || ch == 's') {
        // Once the insertion point is fixed the reference node stays.
        return;
    }
    CPlacingCommand::OnKey(ch);
}

void CStairCommand::NextReferenceNode()
{
    EraseBand();
    CStairDefinition* definition = m_stair->GetDefinition();
    // The counter goes up before it is used: with 4 nodes repeated presses give 1, 2, 3, 0.
    ++m_counter;
    const int count = int(definition->PrimaryNodes().size());
    const int index = count == 0 ? 0 : m_counter % count;
    // The node's X already carries the mirror's sign.
    m_referenceOffset = {definition->GetPrimaryNodeX(index), definition->GetPrimaryNodeY(index)};
    definition->SetOffset(-m_referenceOffset.x, -m_referenceOffset.y);
    ShowBand();
}

void CStairCommand::Mirror()
{
    EraseBand();
    CStairDefinition* definition = m_stair->GetDefinition();
    // The old offset was taken with the other sign of X, so the choice of node starts over.
    m_counter = 0;
    m_referenceOffset = {0.0, 0.0};
    definition->SetOffset(0.0, 0.0);
    definition->Reset();
    definition->ToggleMirror();
    m_stair->Regenerate();
    m_stair->FollowParents();
    m_stair->FinishGeometry();
    m_stair->UpdateExtents();
    ShowBand();
}

void CStairCommand::Commit()
{
    if (!m_stair)
        return;
    // Must come before the move below, after which m_stair is empty and the band could no longer
    // be drawn to remove it.
    EraseBand();
    // The placed stair's plan gets its dashes and the hiding under railings back.
    m_stair->GetDefinition()->SetRegenerating(false);
    m_stair->AssignNewId();
    CDrawObject* added = AddToDrawing(std::move(m_stair), false);
    PushCreation(added);
    m_pointCount = 0;
    m_done = true;
    MainFrameServices().RefreshPictureWindows();
}

void CStairCommand::Cancel()
{
    EraseBand();
    m_stair.reset();
    m_pointCount = 0;
    m_done = true;
}

void CStairCommand::DrawRubberBand()
{
    if (!m_stair)
        return;
    // The line ends at m_lastCursor, not at the current cursor, which has already moved on when
    // the band is erased; a different line would leave the old one standing.
    WithDrawingMode(kRopInvert, [this](COutputDevice& device) {
        if (m_pointCount != 0)
            device.DrawSolidLine(m_basePoint.x, m_basePoint.y, m_lastCursor.x, m_lastCursor.y);
        m_stair->DrawRubberBand();
    });
}
