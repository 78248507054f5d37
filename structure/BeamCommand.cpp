/*
 * Sets up beam, panel and tie-beam placing from the option words, and supplies the beam-specific
 * steps of the point-by-point placing that the base command template runs. Start chooses the
 * object kind, constructor type and subtype; NewMember builds from the last two, while the prompts
 * and the naming counter depend on the kind or subtype. While a member hangs, its drawn offset and
 * m_alignment must agree: MemberStarted derives the state from the offset, and StepAlignment
 * changes the two together.
 */
#include "structure/BeamCommand.h"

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
#include "structure/Beam.h"
#include "structure/BeamDialogs.h"
#include "structure/MemberOutline.h"
#include "structure/ObjectNameStep.h"
#include "utilities/MessageBoxes.h"

#include <cmath>

namespace {

// Start tells these commands apart by their words: the first word selects the kind of member, the
// second the option.
const bool registered = RegisterCommandClass<CBeamCommand>(
    "CBeamCommand", {{CBeamCommand::ID_BEAM, "BEAM"},
                     {CBeamCommand::ID_BEAM_MULTI, "BEAM MULTI"},
                     {CBeamCommand::ID_BEAM_SETTINGS, "BEAM SETTINGS"},
                     {CBeamCommand::ID_PANEL, "PANEL"},
                     {CBeamCommand::ID_PANEL_SETTINGS, "PANEL PSETTINGS"}});

constexpr uint32_t kSpace = 32;

}  // namespace

CBeamCommand::CBeamCommand(CDrawWnd* window, const std::string& name)
    : CMemberChainCommand<CBeam>(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_BEAM;
    m_contextToolbarId = TOOLBAR_BEAM;
}

CBeamCommand::~CBeamCommand() = default;

// The first match wins in the order top, bottom, middle, so offset 0 on width 0 reads as top. For
// a width of 0.25, the offsets 0, 0.25 and 0.125 give top, bottom and middle, and 0.1 gives
// ALIGN_USER.
int32_t CBeamCommand::AlignmentOf(double offset, double width)
{
    if (std::fabs(offset) <= kEps)
        return ALIGN_TOP;
    if (std::fabs(offset - width) <= Tol(width))
        return ALIGN_BOTTOM;
    if (std::fabs(offset - width / 2.0) <= Tol(width / 2.0))
        return ALIGN_MIDDLE;
    return ALIGN_USER;
}

void CBeamCommand::Start()
{
    m_chaining = false;
    const std::string option = GetOptionWord(1);
    bool sheetShown = false;
    if (option == "SETTINGS") {
        RunBeamSettings();
        m_chaining = true;
        sheetShown = true;
    } else if (option == "CSETTINGS") {
        RunTieBeamSettings();
        m_chaining = true;
    } else if (option == "PSETTINGS") {
        RunPanelSettings();
    } else if (option == "MULTI") {
        m_chaining = true;
    }
    // The state of an earlier run is cleared before the keyword is read. A keyword that matches
    // none of the branches leaves the constructor type at 0, and NewMember then returns null.
    m_member.reset();
    m_objectKind = 0;
    m_constructorType = 0;
    m_subtype = 5;
    m_chainPoints.clear();
    const std::string keyword = GetOptionWord(0);
    if (keyword == "BEAM") {
        m_objectKind = OBJ_BEAM;
        m_constructorType = OBJ_BEAM;
        const double elevation = TheSettings().Record(BEAM_DEFAULTS).GetDouble(BeamField::Elevation);
        // A default elevation other than zero raises a question, and Yes opens the sheet and
        // starts a chain. The question is skipped when the option word has just shown that same
        // sheet.
        if (std::fabs(elevation) > kEps && !sheetShown &&
            MessageBoxRes(IDS_ELEVATED_BEAM, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
            RunBeamSettings();
            m_chaining = true;
        }
    } else if (keyword == "PANEL") {
        // A panel is built with the beam's constructor type; its subtype is what tells it apart.
        m_objectKind = OBJ_PANEL;
        m_constructorType = OBJ_BEAM;
        m_subtype = CBeam::SUBTYPE_PANEL;
        m_chaining = true;
    } else if (keyword == "CONNECTION_BEAM") {
        m_chaining = true;
        m_objectKind = OBJ_TIE_BEAM;
        m_constructorType = OBJ_TIE_BEAM;
    }
    if (m_objectKind == OBJ_BEAM)
        ShowStatusMessageId(IDS_BEAM_FIRST_POINT);
    else if (m_objectKind == OBJ_PANEL)
        ShowStatusMessageId(IDS_PANEL_FIRST_POINT);
}

// The sheet's answer is not looked at, so after Cancel too the command goes on under the BEAM
// MULTI id.
void CBeamCommand::RunBeamSettings()
{
    RunMemberSettingsSheet(m_window, BEAM_DEFAULTS, nullptr);
    m_commandId = ID_BEAM_MULTI;
    m_window->SetLastRepeatableCommand(ID_BEAM_MULTI);
}

void CBeamCommand::RunTieBeamSettings()
{
    RunMemberSettingsSheet(m_window, TIE_BEAM_DEFAULTS, nullptr);
    m_commandId = ID_TIE_BEAM;
    m_window->SetLastRepeatableCommand(ID_TIE_BEAM);
}

void CBeamCommand::RunPanelSettings()
{
    RunMemberSettingsSheet(m_window, PANEL_DEFAULTS, nullptr);
    m_commandId = ID_PANEL;
    m_window->SetLastRepeatableCommand(ID_PANEL);
}

std::unique_ptr<CBeam> CBeamCommand::NewMember()
{
    if (m_constructorType == 0)
        return nullptr;
    return std::make_unique<CBeam>(m_window, m_constructorType, m_subtype);
}

void CBeamCommand::MemberStarted()
{
    // The state is read from the offset the new member already carries, so the first Space steps
    // on from how it actually lies.
    m_alignment = AlignmentOf(m_member->GetDrawnOffset(), m_member->GetThickness());
    if (m_objectKind == OBJ_BEAM)
        ShowStatusMessageId(IDS_BEAM_SECOND_POINT);
    else if (m_objectKind == OBJ_PANEL)
        ShowStatusMessageId(IDS_PANEL_SECOND_POINT);
}

void CBeamCommand::ApplyDrawnPlacement(CBeam& member)
{
    member.ApplyDrawnOffset();
}

void CBeamCommand::FinishPlacing(CBeam& member)
{
    member.AttachEndToNode(1);
    ShowObjectNamePrompt(member.GetName());
    // Turned to run rightwards, the body keeps its place when DELTA is the drawn offset.
    member.OrientMember();
    member.SetDelta(member.GetDrawnOffset());
    member.Regenerate();
    member.FollowParents();
    member.FinishGeometry();
    member.UpdateExtents();
    member.Draw();
}

// The tie-beam test comes first, so a tie beam takes its own counter whatever its subtype.
int CBeamCommand::NamingCounter() const
{
    return m_objectKind == OBJ_TIE_BEAM          ? COUNTER_CONSOLE_BEAM
           : m_subtype == CBeam::SUBTYPE_PANEL ? COUNTER_PANEL
                                               : COUNTER_BEAM;
}

int32_t CBeamCommand::SplitType() const
{
    return OBJ_BEAM;
}

// Repeats the copy made in FinishPlacing, so an offset changed since then still reaches the delta
// that KeepForNextMember stores.
void CBeamCommand::PrepareCommit(CBeam& member)
{
    member.SetDelta(member.GetDrawnOffset());
}

void CBeamCommand::KeepForNextMember(const CBeam& member)
{
    // The next member keeps this one's alignment.
    TheSettings().Record(member.GetSettingsRecord()).SetDouble(BeamField::Offset, member.GetDelta());
}

bool CBeamCommand::OnHangingKey(uint32_t ch)
{
    if (ch != kSpace)
        return false;
    // The band comes off before the offset changes, so that it is erased in the shape in which it
    // was drawn.
    EraseBand();
    StepAlignment();
    ShowBand();
    return true;
}

// Needs a hanging member, since m_member is used unchecked. A user offset is mirrored within the
// width and the state stays ALIGN_USER: width 0.25 with offset 0.1 gives 0.15, and the next press
// brings back 0.1.
void CBeamCommand::StepAlignment()
{
    CBeam& member = *m_member;
    const double width = member.GetThickness();
    int prompt = IDS_ALIGN_USER;
    switch (m_alignment) {
    case ALIGN_TOP:
        member.SetDrawnOffset(width / 2.0);
        m_alignment = ALIGN_MIDDLE;
        prompt = IDS_ALIGN_MIDDLE;
        break;
    case ALIGN_MIDDLE:
        member.SetDrawnOffset(width);
        m_alignment = ALIGN_BOTTOM;
        prompt = IDS_ALIGN_BOTTOM;
        break;
    case ALIGN_BOTTOM:
        member.SetDrawnOffset(0.0);
        m_alignment = ALIGN_TOP;
        prompt = IDS_ALIGN_TOP;
        break;
    default:
        member.SetDrawnOffset(width - member.GetDrawnOffset());
        break;
    }
    ShowStatusMessageId(prompt);
}
