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

constexpr int kInvert = 6;
constexpr uint32_t kCtrlC = 3, kEnter = 13, kEsc = 27, kSpace = 32;

}  // namespace

CFoundationCommand::CFoundationCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_coordinateLocksApply = true;
    m_jointTrackingAllowed = true;
    m_localUndoAvailable = true;
    m_cursorId = CURSOR_FOUNDATION;
    m_contextToolbarId = TOOLBAR_FOUNDATION;
    m_objectKind = OBJ_STRIP_FOUNDATION;
}

CFoundationCommand::~CFoundationCommand() = default;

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
    m_chaining = GetOptionWord(1) == "MULTI";
    m_foundation.reset();
    m_chainPoints.clear();
    m_nameTyped = false;
    ShowStatusMessageId(IDS_FIRST_POINT);
}

void CFoundationCommand::FirstPoint()
{
    const POINT2D p = m_cursorPoint;
    auto foundation = std::make_unique<CStripFoundation>(m_window, OBJ_STRIP_FOUNDATION);
    foundation->AssignNewId();
    foundation->SetVertexXY(0, p.x, p.y);
    foundation->SetVertexXY(1, p.x, p.y);
    FindColumnNodeAtVertex(*foundation, 0);
    foundation->AttachEndToNode(0);
    m_step = FirstStepOf(foundation->GetSavedDelta(), foundation->GetThickness());
    m_foundation = std::move(foundation);
    m_nameTyped = false;
    m_pointCount = 1;
    m_basePoint = p;
    m_chainPoints.push_back(p);
    // Nothing to show until the mouse moves away from the point.
    m_rubberBandHidden = true;
    ShowStatusMessageId(IDS_SECOND_POINT);
}

void CFoundationCommand::EraseBand()
{
    if (!m_rubberBandHidden) {
        DrawRubberBand();
        m_rubberBandHidden = true;
    }
}

void CFoundationCommand::ShowBand()
{
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CFoundationCommand::Update()
{
    if (!m_foundation || m_pointCount != 1)
        return;
    EraseBand();
    m_foundation->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    ShowBand();
}

void CFoundationCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_foundation)
        return;
    const int previous = device->SetROP2(kInvert);
    m_foundation->ApplyDrawnDirection();
    m_foundation->DrawRubberBand();
    device->SetROP2(previous);
}

void CFoundationCommand::NextPoint()
{
    if (!m_foundation)
        return;
    if (m_pointCount < 2) {
        if (PlaceFoundation() && FastDrawingMode())
            NextPoint();
        return;
    }
    Commit();
}

bool CFoundationCommand::PlaceFoundation()
{
    CStripFoundation& foundation = *m_foundation;
    if (IsSamePoint(m_cursorPoint, m_basePoint)) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        return false;
    }
    if (FindDuplicateObject(foundation, *m_window))
        return false;
    RequestPictureRefresh();
    m_secondPoint = m_cursorPoint;
    const int32_t columnJoint = FindColumnNodeAtVertex(foundation, 1);
    if (columnJoint != 0 && columnJoint == foundation.GetNodeId(0)) {
        ShowStatusMessageId(IDS_SAME_JOINTS);
        foundation.SetVertexDelta(1, 0.0, 0.0);
        return false;
    }
    EraseBand();
    m_pointCount = 2;
    ShowObjectNamePrompt(foundation.GetName());
    foundation.RestorePlacement();
    foundation.SetVertexXY(1, m_secondPoint.x, m_secondPoint.y);
    foundation.AttachEndToNode(1);
    foundation.OrientMember();
    foundation.BuildOutlines();
    foundation.Regenerate();
    foundation.FollowParents();
    foundation.FinishGeometry();
    foundation.UpdateExtents();
    foundation.Draw();
    return true;
}

void CFoundationCommand::Commit()
{
    if (!m_nameTyped)
        m_window->SetNamingCounter(COUNTER_FOUNDATION, m_window->GetNamingCounter(COUNTER_FOUNDATION) + 1);
    m_window->DiscardRedo();
    const int32_t records = SplitSnappedMembers(*m_window, GetSnappedObjects(), GetSnapJoints(), OBJ_STRIP_FOUNDATION);
    ClearSnapList();

    CStripFoundation* foundation = m_foundation.release();
    m_window->GetObjects().Add(foundation);
    FreeOffsetEnds(*foundation);
    foundation->Rejoin();
    foundation->Regenerate();
    foundation->FollowParents();
    foundation->FinishGeometry();
    foundation->UpdateExtents();
    foundation->Render(false);
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(foundation, true));
    m_window->NumberUndoGroup(records + 1);
    m_pointCount = 0;
    if (m_chaining) {
        // The next foundation starts at this one's end with the eccentricity chosen here.
        TheSettings().Record(STRIP_FOUNDATION_DEFAULTS).SetDouble(StripFoundationField::Delta,
                                                                  foundation->GetSavedDelta());
        m_cursorPoint = m_secondPoint;
        TrackSnap(false);
        m_cursorPoint = m_secondPoint;
        FirstPoint();
        return;
    }
    m_done = true;
    RequestPictureRefresh();
}

void CFoundationCommand::EraseLabels()
{
    const int32_t name = m_foundation->GetNameColour(), size = m_foundation->GetSizeColour();
    const int32_t background = m_window->GetBackgroundColour();
    m_foundation->SetNameColour(background);
    m_foundation->SetSizeColour(background);
    m_foundation->Draw();
    m_foundation->SetNameColour(name);
    m_foundation->SetSizeColour(size);
}

void CFoundationCommand::OnKey(uint32_t ch)
{
    if (ch == kCtrlC || ch == kEsc) {
        Cancel();
        m_done = true;
        return;
    }
    if (m_foundation && m_pointCount >= 2) {
        if (ch == kEnter) {
            NextPoint();
            return;
        }
        std::string name = m_foundation->GetName();
        const NAME_KEY result = ApplyNameKey(name, ch);
        if (result == NAME_KEY::Refused)
            ModalDriver().Beep();
        if (result != NAME_KEY::Changed)
            return;
        EraseLabels();
        m_foundation->SetName(name);
        m_foundation->FinishGeometry();
        m_nameTyped = true;
        ShowObjectNamePrompt(name);
        m_foundation->Draw();
        return;
    }
    if (m_foundation && m_pointCount == 1) {
        if (ch == kSpace && !m_rubberBandHidden) {
            EraseBand();
            StepEccentricity();
            ShowBand();
            return;
        }
        if (ch == 'S' || ch == 's') {
            const bool shown = !m_rubberBandHidden;
            EraseBand();
            ExchangeProjections();
            if (shown)
                ShowBand();
            return;
        }
    }
    CCommand::OnKey(ch);
}

void CFoundationCommand::StepEccentricity()
{
    CStripFoundation& f = *m_foundation;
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

void CFoundationCommand::ExchangeProjections()
{
    CStripFoundation& f = *m_foundation;
    f.SetProjections(f.GetUnderProjection(), f.GetUpperProjection());
    f.SetSavedPlacement(f.GetSavedDelta(), f.GetSavedUnderProjection(), f.GetSavedUpperProjection());
}

void CFoundationCommand::Cancel()
{
    if (m_foundation) {
        if (m_pointCount >= 2)
            m_foundation->Erase();
        else if (m_pointCount == 1)
            EraseBand();
    }
    // A joint that a snap made and nothing took is removed below.
    ClearSnapList();
    m_window->RemoveFreeNodes();
    m_foundation.reset();
    m_rubberBandHidden = true;
    m_pointCount = 0;
    m_done = true;
}

void CFoundationCommand::LocalUndo()
{
    if (m_chainPoints.size() < 2 || !m_foundation || m_pointCount != 1)
        return;
    EraseBand();
    m_window->Undo();
    ClearSnapList();
    m_window->RemoveFreeNodes();
    m_chainPoints.pop_back();
    const POINT2D p = m_chainPoints.back();
    m_basePoint = p;
    m_foundation->SetVertexXY(0, p.x, p.y);
    FindColumnNodeAtVertex(*m_foundation, 0);
    m_foundation->AttachEndToNode(0);
    ShowBand();
}
