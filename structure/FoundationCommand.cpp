/*
 * Places strip foundations between picked points, singly or in a chain, on top of the member chain
 * command, which calls the hooks defined here. While a foundation hangs on the cursor, the space
 * key steps its eccentricity and S exchanges its two projections. Both keys change the saved
 * placement of the hanging member. The eccentricity is then written to the defaults by
 * KeepForNextMember, and MemberStarted derives the place in the key cycle from the member's saved
 * value.
 */
#include "structure/FoundationCommand.h"

#include "drafting/PlacingCommand.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "structure/MemberOutline.h"
#include "structure/ObjectNameStep.h"
#include "structure/StripFoundation.h"
#include "structure/StripFoundationDialogs.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CFoundationCommand>(
    "CFoundationCommand", {{CFoundationCommand::ID_FOUNDATION, "FOUNDATION"},
                           {CFoundationCommand::ID_FOUNDATION_MULTI, "FOUNDATION MULTI"},
                           {CFoundationCommand::ID_FOUNDATION_SETTINGS, "FOUNDATION SETTINGS"}});

constexpr uint32_t kSpace = 32;

}  // namespace

CFoundationCommand::CFoundationCommand(CDrawWnd* window, const std::string& name)
    : CMemberChainCommand<CStripFoundation>(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_FOUNDATION;
    m_contextToolbarId = TOOLBAR_FOUNDATION;
    m_objectKind = OBJ_STRIP_FOUNDATION;
}

CFoundationCommand::~CFoundationCommand() = default;

// The step names what the next press of the space key does, not the present alignment. With a
// width of 60, a delta of 0 gives STEP_MIDDLE (next 30), 30 gives STEP_UNDER (next 60) and 60
// gives STEP_UPPER (next 0); another value, such as 20, gives STEP_MIRROR.
int32_t CFoundationCommand::FirstStepOf(double delta, double width)
{
    if (std::fabs(delta) <= kEps)
        return STEP_MIDDLE;
    if (std::fabs(delta - width) <= Tol(width))
        return STEP_UPPER;
    if (std::fabs(delta - width / 2.0) <= Tol(width))
        return STEP_UNDER;
    return STEP_MIRROR;
}

void CFoundationCommand::Start()
{
    m_objectKind = OBJ_STRIP_FOUNDATION;
    if (GetOptionWord(1) == "SETTINGS") {
        RunStripFoundationSheet(m_window, nullptr);
        // Repeating it places foundations.
        m_commandId = ID_FOUNDATION;
        m_window->SetLastRepeatableCommand(ID_FOUNDATION);
    }
    // After the settings sheet the command runs on into placing, without chaining, since its
    // option word is not MULTI.
    m_chaining = GetOptionWord(1) == "MULTI";
    m_member.reset();
    m_chainPoints.clear();
    m_nameTyped = false;
    ShowStatusMessageId(IDS_FIRST_POINT);
}

std::unique_ptr<CStripFoundation> CFoundationCommand::NewMember()
{
    return std::make_unique<CStripFoundation>(m_window, OBJ_STRIP_FOUNDATION);
}

void CFoundationCommand::MemberStarted()
{
    m_step = FirstStepOf(m_member->GetSavedDelta(), m_member->GetThickness());
    ShowStatusMessageId(IDS_SECOND_POINT);
}

void CFoundationCommand::ApplyDrawnPlacement(CStripFoundation& foundation)
{
    foundation.ApplyDrawnDirection();
}

void CFoundationCommand::FinishPlacing(CStripFoundation& foundation)
{
    ShowObjectNamePrompt(foundation.GetName());
    foundation.RestorePlacement();
    // The end is set and attached to its node before the outlines are built, so that they are made
    // for the final position.
    foundation.SetVertexXY(1, m_secondPoint.x, m_secondPoint.y);
    foundation.AttachEndToNode(1);
    foundation.OrientMember();
    foundation.BuildOutlines();
    foundation.Regenerate();
    foundation.FollowParents();
    foundation.FinishGeometry();
    foundation.UpdateExtents();
    foundation.Draw();
}

int CFoundationCommand::NamingCounter() const
{
    return COUNTER_FOUNDATION;
}

int32_t CFoundationCommand::SplitType() const
{
    return OBJ_STRIP_FOUNDATION;
}

void CFoundationCommand::KeepForNextMember(const CStripFoundation& foundation)
{
    // The next foundation keeps the eccentricity chosen here.
    TheSettings().Record(STRIP_FOUNDATION_DEFAULTS).SetDouble(StripFoundationField::Delta,
                                                              foundation.GetSavedDelta());
}

bool CFoundationCommand::OnHangingKey(uint32_t ch)
{
    // Space counts only while the band is on screen; otherwise it falls through and is reported as
    // not handled.
    if (ch == kSpace && !m_rubberBandHidden) {
        EraseBand();
        StepEccentricity();
        ShowBand();
        return true;
    }
    if (ch == 'S' || ch == 's') {
        // Read before the erase, so that the band comes back only if it was showing.
        const bool shown = !m_rubberBandHidden;
        EraseBand();
        ExchangeProjections();
        if (shown)
            ShowBand();
        return true;
    }
    return false;
}

// Goes round 0, half the width, full width and back to 0, and the prompt tells the alignment just
// set. A delta off these values never joins the round: it flips about the middle, so with a width
// of 60, 20 becomes 40 and then 20 again.
void CFoundationCommand::StepEccentricity()
{
    CStripFoundation& f = *m_member;
    const double width = f.GetThickness();
    double delta = f.GetSavedDelta();
    int prompt = IDS_ALIGN_USER;
    switch (m_step) {
    case STEP_MIDDLE:
        delta = width * 0.5;
        m_step = STEP_UNDER;
        prompt = IDS_ALIGN_MIDDLE;
        break;
    case STEP_UNDER:
        delta = width;
        m_step = STEP_UPPER;
        prompt = IDS_ALIGN_UNDER;
        break;
    case STEP_UPPER:
        delta = 0.0;
        m_step = STEP_MIDDLE;
        prompt = IDS_ALIGN_UPPER;
        break;
    default:
        delta = width - delta;
        break;
    }
    f.SetSavedPlacement(delta, f.GetSavedUpperProjection(), f.GetSavedUnderProjection());
    ShowStatusMessageId(prompt);
}

// Current and saved projections are exchanged together so that they stay in step; the delta is
// kept. Both getters run before the setter, so no temporary is needed, and a second press restores
// the first state.
void CFoundationCommand::ExchangeProjections()
{
    CStripFoundation& f = *m_member;
    f.SetProjections(f.GetUnderProjection(), f.GetUpperProjection());
    f.SetSavedPlacement(f.GetSavedDelta(), f.GetSavedUnderProjection(), f.GetSavedUpperProjection());
}
