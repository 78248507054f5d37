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

const bool registered = RegisterCommandClass<CBeamCommand>(
    "CBeamCommand", {{CBeamCommand::ID_BEAM, "BEAM"},
                     {CBeamCommand::ID_BEAM_MULTI, "BEAM MULTI"},
                     {CBeamCommand::ID_BEAM_SETTINGS, "BEAM SETTINGS"},
                     {CBeamCommand::ID_PANEL, "PANEL"},
                     {CBeamCommand::ID_PANEL_SETTINGS, "PANEL PSETTINGS"}});

constexpr int kInvert = 6;
constexpr uint32_t kCtrlC = 3, kEnter = 13, kEsc = 27, kSpace = 32;

}  // namespace

CBeamCommand::CBeamCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_coordinateLocksApply = true;
    m_jointTrackingAllowed = true;
    m_localUndoAvailable = true;
    m_cursorId = CURSOR_BEAM;
    m_contextToolbarId = TOOLBAR_BEAM;
}

CBeamCommand::~CBeamCommand() = default;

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
        if (std::fabs(elevation) > kEps && !sheetShown &&
            MessageBoxRes(IDS_ELEVATED_BEAM, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
            RunBeamSettings();
            m_chaining = true;
        }
    } else if (keyword == "PANEL") {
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

void CBeamCommand::FirstPoint()
{
    if (m_constructorType == 0)
        return;
    const POINT2D p = m_cursorPoint;
    auto member = std::make_unique<CBeam>(m_window, m_constructorType, m_subtype);
    member->AssignNewId();
    member->SetVertexXY(0, p.x, p.y);
    member->SetVertexXY(1, p.x, p.y);
    FindColumnNodeAtVertex(*member, 0);
    member->AttachEndToNode(0);
    m_alignment = AlignmentOf(member->GetDrawnOffset(), member->GetThickness());
    m_member = std::move(member);
    m_nameTyped = false;
    m_pointCount = 1;
    m_basePoint = p;
    m_chainPoints.push_back(p);
    // Nothing to show until the mouse moves away from the point.
    m_rubberBandHidden = true;
    if (m_objectKind == OBJ_BEAM)
        ShowStatusMessageId(IDS_BEAM_SECOND_POINT);
    else if (m_objectKind == OBJ_PANEL)
        ShowStatusMessageId(IDS_PANEL_SECOND_POINT);
}

void CBeamCommand::EraseBand()
{
    if (!m_rubberBandHidden) {
        DrawRubberBand();
        m_rubberBandHidden = true;
    }
}

void CBeamCommand::ShowBand()
{
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CBeamCommand::Update()
{
    // The window has already tracked the cursor onto joints and snap points.
    if (!m_member || m_pointCount != 1)
        return;
    EraseBand();
    m_member->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    ShowBand();
}

void CBeamCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_member)
        return;
    const int previous = device->SetROP2(kInvert);
    m_member->ApplyDrawnOffset();
    m_member->DrawRubberBand();
    device->SetROP2(previous);
}

void CBeamCommand::NextPoint()
{
    if (!m_member)
        return;
    if (m_pointCount < 2) {
        if (PlaceMember() && FastDrawingMode())
            NextPoint();
        return;
    }
    Commit();
}

bool CBeamCommand::PlaceMember()
{
    CBeam& member = *m_member;
    if (IsSamePoint(m_cursorPoint, m_basePoint)) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        return false;
    }
    if (FindDuplicateObject(member, *m_window))
        return false;
    RequestPictureRefresh();
    m_secondPoint = m_cursorPoint;
    const int32_t columnJoint = FindColumnNodeAtVertex(member, 1);
    if (columnJoint != 0 && columnJoint == member.GetNodeId(0)) {
        ShowStatusMessageId(IDS_SAME_JOINTS);
        member.SetVertexDelta(1, 0.0, 0.0);
        return false;
    }
    EraseBand();
    m_pointCount = 2;
    member.AttachEndToNode(1);
    ShowNamePrompt();
    // Turned to run rightwards, the body keeps its place when DELTA is the drawn offset.
    member.OrientMember();
    member.SetDelta(member.GetDrawnOffset());
    member.Regenerate();
    member.FollowParents();
    member.FinishGeometry();
    member.UpdateExtents();
    member.Draw();
    return true;
}

void CBeamCommand::Commit()
{
    if (!m_nameTyped) {
        const int counter = m_objectKind == OBJ_TIE_BEAM          ? COUNTER_CONSOLE_BEAM
                            : m_subtype == CBeam::SUBTYPE_PANEL ? COUNTER_PANEL
                                                                : COUNTER_BEAM;
        m_window->SetNamingCounter(counter, m_window->GetNamingCounter(counter) + 1);
    }
    m_window->DiscardRedo();
    const int32_t records = SplitSnappedMembers(*m_window, GetSnappedObjects(), GetSnapJoints(), OBJ_BEAM);
    ClearSnapList();

    CBeam* member = m_member.release();
    m_window->GetObjects().Add(member);
    FreeOffsetEnds(*member);
    member->SetDelta(member->GetDrawnOffset());
    member->Rejoin();
    member->Regenerate();
    member->FollowParents();
    member->FinishGeometry();
    member->UpdateExtents();
    member->Render(false);
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(member, true));
    m_window->NumberUndoGroup(records + 1);
    m_pointCount = 0;
    if (m_chaining) {
        // The next member starts at this one's end and keeps its alignment.
        TheSettings().Record(member->GetSettingsRecord()).SetDouble(BeamField::Offset, member->GetDelta());
        m_cursorPoint = m_secondPoint;
        TrackSnap(false);
        m_cursorPoint = m_secondPoint;
        FirstPoint();
        return;
    }
    m_done = true;
    RequestPictureRefresh();
}

void CBeamCommand::ShowNamePrompt()
{
    ShowObjectNamePrompt(m_member->GetName());
}

void CBeamCommand::EraseLabels()
{
    const int32_t name = m_member->GetNameColour(), size = m_member->GetSizeColour();
    const int32_t background = m_window->GetBackgroundColour();
    m_member->SetNameColour(background);
    m_member->SetSizeColour(background);
    m_member->Draw();
    m_member->SetNameColour(name);
    m_member->SetSizeColour(size);
}

void CBeamCommand::OnKey(uint32_t ch)
{
    if (ch == kCtrlC || ch == kEsc) {
        Cancel();
        m_done = true;
        return;
    }
    if (m_member && m_pointCount >= 2) {
        if (ch == kEnter) {
            NextPoint();
            return;
        }
        std::string name = m_member->GetName();
        const NAME_KEY result = ApplyNameKey(name, ch);
        if (result == NAME_KEY::Refused)
            ModalDriver().Beep();
        if (result != NAME_KEY::Changed)
            return;
        EraseLabels();
        m_member->SetName(name);
        m_member->FinishGeometry();
        m_nameTyped = true;
        ShowNamePrompt();
        m_member->Draw();
        return;
    }
    if (m_member && m_pointCount == 1 && ch == kSpace) {
        EraseBand();
        StepAlignment();
        ShowBand();
        return;
    }
    CCommand::OnKey(ch);
}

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

void CBeamCommand::Cancel()
{
    if (m_member) {
        if (m_pointCount >= 2)
            m_member->Erase();
        else if (m_pointCount == 1)
            EraseBand();
    }
    // A joint that a snap made and nothing took is removed below.
    ClearSnapList();
    m_window->RemoveFreeNodes();
    m_member.reset();
    m_rubberBandHidden = true;
    m_pointCount = 0;
    m_done = true;
}

void CBeamCommand::LocalUndo()
{
    if (m_chainPoints.size() < 2 || !m_member || m_pointCount != 1)
        return;
    EraseBand();
    m_window->Undo();
    ClearSnapList();
    m_window->RemoveFreeNodes();
    m_chainPoints.pop_back();
    const POINT2D p = m_chainPoints.back();
    m_basePoint = p;
    m_member->SetVertexXY(0, p.x, p.y);
    FindColumnNodeAtVertex(*m_member, 0);
    m_member->AttachEndToNode(0);
    ShowBand();
}
