/*
 * Drives the placing of a two-ended member, with m_pointCount as its state: 0 for none, 1 while it
 * hangs at its first point, 2 once placed and open to name typing. FirstPoint makes the member,
 * Update drags its second end, and NextPoint first places and then commits it. Commit ends the
 * command or, in a chain, calls FirstPoint again. The band is drawn by inverting, so it must be
 * drawn a second time unchanged before the member is altered. The command owns the member until
 * Commit hands it to the window's object list.
 */
#include "structure/MemberChainCommand.h"

#include "drafting/PlacingCommand.h"
#include "model/DrawWnd.h"
#include "model/ObjectClassification.h"
#include "model/OutputDevice.h"
#include "model/ToolbarComboSeam.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "structure/Beam.h"
#include "structure/MemberOutline.h"
#include "structure/ObjectNameStep.h"
#include "structure/StripFoundation.h"

namespace {

constexpr int kInvert = 6;
constexpr uint32_t kCtrlC = 3, kEnter = 13, kEsc = 27;
constexpr int IDS_SAME_POINTS = 20330, IDS_SAME_JOINTS = 24260;

}  // namespace

template <class MEMBER>
CMemberChainCommand<MEMBER>::CMemberChainCommand(CDrawWnd* window, const std::string& name)
    : CCommand(window, name)
{
    m_objectSnapsAllowed = true;
    m_coordinateLocksApply = true;
    m_jointTrackingAllowed = true;
    m_localUndoAvailable = true;
}

template <class MEMBER>
CMemberChainCommand<MEMBER>::~CMemberChainCommand() = default;

template <class MEMBER>
void CMemberChainCommand<MEMBER>::FirstPoint()
{
    const POINT2D p = m_cursorPoint;
    std::unique_ptr<MEMBER> member = NewMember();
    if (!member)
        return;
    member->AssignNewId();
    // Both vertices start at the clicked point, so the member has no length until Update moves the
    // second one.
    member->SetVertexXY(0, p.x, p.y);
    member->SetVertexXY(1, p.x, p.y);
    FindColumnNodeAtVertex(*member, 0);
    member->AttachEndToNode(0);
    m_member = std::move(member);
    m_nameTyped = false;
    m_pointCount = 1;
    m_basePoint = p;
    m_chainPoints.push_back(p);
    // Nothing to show until the mouse moves away from the point.
    m_rubberBandHidden = true;
    MemberStarted();
}

template <class MEMBER>
void CMemberChainCommand<MEMBER>::EraseBand()
{
    // A second inverting pass over the same shape restores the picture. With the band already
    // hidden nothing is drawn, so a repeated call does no harm.
    if (!m_rubberBandHidden) {
        DrawRubberBand();
        m_rubberBandHidden = true;
    }
}

template <class MEMBER>
void CMemberChainCommand<MEMBER>::ShowBand()
{
    // Call this only while the band is hidden, since drawing over a visible band would wipe it and
    // still mark it as shown.
    DrawRubberBand();
    m_rubberBandHidden = false;
}

template <class MEMBER>
void CMemberChainCommand<MEMBER>::Update()
{
    // The window has already tracked the cursor onto joints and snap points.
    if (!m_member || m_pointCount != 1)
        return;
    // The member may change only between these two calls; moving the vertex earlier would leave
    // the old band on the screen.
    EraseBand();
    m_member->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    ShowBand();
}

template <class MEMBER>
void CMemberChainCommand<MEMBER>::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_member)
        return;
    const int previous = device->SetROP2(kInvert);
    // Runs on the erasing pass as well as the drawing one, so it must give the same placement as
    // long as nothing has changed.
    ApplyDrawnPlacement(*m_member);
    m_member->DrawRubberBand();
    device->SetROP2(previous);
}

template <class MEMBER>
void CMemberChainCommand<MEMBER>::NextPoint()
{
    if (!m_member)
        return;
    if (m_pointCount < 2) {
        // In the fast mode the nested call finds m_pointCount at 2 and goes straight to Commit. A
        // refused placement stops here and the member keeps hanging.
        if (PlaceMember() && FastDrawingMode())
            NextPoint();
        return;
    }
    Commit();
}

template <class MEMBER>
bool CMemberChainCommand<MEMBER>::PlaceMember()
{
    MEMBER& member = *m_member;
    if (IsSamePoint(m_cursorPoint, m_basePoint)) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        return false;
    }
    if (FindDuplicateObject(member, *m_window))
        return false;
    RequestPictureRefresh();
    // Kept because the cursor may move on before the commit, while a chain has to continue from
    // this point.
    m_secondPoint = m_cursorPoint;
    const int32_t columnJoint = FindColumnNodeAtVertex(member, 1);
    // Zero means that no column joint was found, so two ends without a column are not taken for
    // the same joint.
    if (columnJoint != 0 && columnJoint == member.GetNodeId(0)) {
        ShowStatusMessageId(IDS_SAME_JOINTS);
        member.SetVertexDelta(1, 0.0, 0.0);
        return false;
    }
    // Comes before FinishPlacing, which may turn the member and so change the shape the erasing
    // pass has to repeat.
    EraseBand();
    m_pointCount = 2;
    FinishPlacing(member);
    return true;
}

template <class MEMBER>
void CMemberChainCommand<MEMBER>::Commit()
{
    // Only an automatic name uses up a number; a typed one leaves the counter where it was.
    if (!m_nameTyped) {
        const int counter = NamingCounter();
        m_window->SetNamingCounter(counter, m_window->GetNamingCounter(counter) + 1);
    }
    m_window->DiscardRedo();
    const int32_t records = SplitSnappedMembers(*m_window, GetSnappedObjects(), GetSnapJoints(), SplitType());
    // Has to wait until the split above has read the snapped objects and joints.
    ClearSnapList();

    // Ownership passes to the object list, and the raw pointer serves for the remaining steps.
    // m_member is null from here until FirstPoint fills it again.
    MEMBER* member = m_member.release();
    m_window->GetObjects().Add(member);
    FreeOffsetEnds(*member);
    PrepareCommit(*member);
    member->Rejoin();
    member->Regenerate();
    member->FollowParents();
    member->FinishGeometry();
    member->UpdateExtents();
    member->Render(false);
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(member, true));
    // Groups the split records with the creation record: two splits and one new member make a
    // group of 3, undone in one step.
    m_window->NumberUndoGroup(records + 1);
    m_pointCount = 0;
    if (m_chaining) {
        // The next member starts at this one's end.
        KeepForNextMember(*member);
        // Tracking works from the cursor point and may shift it, so the point is set before the
        // call and again after it. The next member then starts exactly where this one ended.
        m_cursorPoint = m_secondPoint;
        TrackSnap(false);
        m_cursorPoint = m_secondPoint;
        FirstPoint();
        return;
    }
    m_done = true;
    RequestPictureRefresh();
}

// Needs the old name still in the member, so OnKey calls it before SetName. The body is redrawn in
// its own colours and only the labels vanish.
template <class MEMBER>
void CMemberChainCommand<MEMBER>::EraseLabels()
{
    const int32_t name = m_member->GetNameColour(), size = m_member->GetSizeColour();
    const int32_t background = m_window->GetBackgroundColour();
    m_member->SetNameColour(background);
    m_member->SetSizeColour(background);
    m_member->Draw();
    m_member->SetNameColour(name);
    m_member->SetSizeColour(size);
}

template <class MEMBER>
void CMemberChainCommand<MEMBER>::OnKey(uint32_t ch)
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
        // Works on a copy of the name, so the member stays untouched unless the key changed
        // something.
        const NAME_KEY result = ApplyNameKey(name, ch);
        if (result == NAME_KEY::Refused)
            ModalDriver().Beep();
        if (result != NAME_KEY::Changed)
            return;
        EraseLabels();
        m_member->SetName(name);
        m_member->FinishGeometry();
        m_nameTyped = true;
        ShowObjectNamePrompt(m_member->GetName());
        m_member->Draw();
        return;
    }
    if (m_member && m_pointCount == 1 && OnHangingKey(ch))
        return;
    CCommand::OnKey(ch);
}

template <class MEMBER>
void CMemberChainCommand<MEMBER>::Cancel()
{
    if (m_member) {
        // A placed member has been drawn normally and needs Erase, while a hanging one exists only
        // as an inverted band.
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

template <class MEMBER>
void CMemberChainCommand<MEMBER>::LocalUndo()
{
    // Needs the start of the hanging member and the one before it, so the first member of a chain
    // cannot be taken back.
    if (m_chainPoints.size() < 2 || !m_member || m_pointCount != 1)
        return;
    EraseBand();
    ClearSnapList();
    // The returned point becomes the new base, against which PlaceMember tests for a member
    // without length.
    m_basePoint = StepBackAlongChain(*m_window, m_chainPoints, *m_member,
                                     [this](int end) { m_member->AttachEndToNode(end); });
    ShowBand();
}

// The template's bodies are in this source file, so another member type needs its own
// instantiation here and an extern declaration in the header, or it will not link.
template class CMemberChainCommand<CBeam>;
template class CMemberChainCommand<CStripFoundation>;
