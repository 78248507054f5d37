/*
 * Runs the stair editing commands, with the option word choosing one mode for the life of the
 * command. Start looks the mode up and FirstPoint hands the click to that mode's handler; most
 * handlers store an undo copy, change the definition and redraw. The two node modes drag instead:
 * PickNode begins, Update follows the cursor with an inverting rubber band, and NextPoint drops
 * the node. A running drag is marked by m_pointCount being 1 and m_stair being set, and Cancel
 * puts the picked node back.
 */
#include "stair/StredtCommand.h"

#include "editing/UndoGroupBuilder.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/MainFrameServices.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "stair/Stair.h"
#include "stair/StairDefinition.h"
#include "stair/StairDialogs.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StairRailing.h"
#include "stair/StairRailing3D.h"
#include "stair/StairRailingLine.h"
#include "stair/StairSecondaryNode.h"
#include "stair/StairSwitches.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Registration happens while this constant is initialised, before any command object is needed.
const bool registered = RegisterCommandClass<CStredtCommand>(
    "CStredtCommand", {{CStredtCommand::ID_PARAM, "STREDT PARAM"},
                       {CStredtCommand::ID_RAILING, "STREDT RAILING"},
                       {CStredtCommand::ID_BALC, "STREDT BALC"},
                       {CStredtCommand::ID_DEFORM, "STREDT DEFORM"},
                       {CStredtCommand::ID_SAVE, "STREDT SAVE"},
                       {CStredtCommand::ID_CANCEL_DEFORM, "STREDT CANCELDEFORM"},
                       {CStredtCommand::ID_DEFORM2, "STREDT DEFORM2"},
                       {CStredtCommand::ID_CANCEL_DEFORM2, "STREDT CANCELDEFORM2"}});

struct MODE_ROW {
    const char* word;
    CStredtCommand::Mode mode;
    int prompt;
    int32_t cursor;
};

// Each word is the second word of a command name registered above, and Start compares it exactly;
// a new mode needs an entry in both tables and a case in FirstPoint.
const MODE_ROW kModes[] = {
    {"PARAM", CStredtCommand::MODE_PARAM, CStredtCommand::IDS_PICK_PARAM, CCommand::CURSOR_SELECTION},
    {"RAILING", CStredtCommand::MODE_RAILING, CStredtCommand::IDS_PICK_RAILING, CStredtCommand::CURSOR_RAILING},
    {"DEFORM", CStredtCommand::MODE_DEFORM, CStredtCommand::IDS_PICK_NODE, CStredtCommand::CURSOR_NODE},
    {"CANCELDEFORM", CStredtCommand::MODE_CANCEL_DEFORM, CStredtCommand::IDS_PICK_CANCEL_DEFORM,
     CCommand::CURSOR_SELECTION},
    {"DEFORM2", CStredtCommand::MODE_DEFORM2, CStredtCommand::IDS_PICK_NODE, CStredtCommand::CURSOR_NODE},
    {"CANCELDEFORM2", CStredtCommand::MODE_CANCEL_DEFORM2, CStredtCommand::IDS_PICK_CANCEL_DEFORM,
     CCommand::CURSOR_SELECTION},
    {"SAVE", CStredtCommand::MODE_SAVE, CStredtCommand::IDS_PICK_SAVE, CCommand::CURSOR_SELECTION},
    {"BALC", CStredtCommand::MODE_BALC, CStredtCommand::IDS_PICK_RAILING, CStredtCommand::CURSOR_RAILING},
};

// The starting value of the nearest-of searches below, which any ordinary distance undercuts.
constexpr double kNoDistance = 1.7e200;
// The raster operation that inverts what lies below.
constexpr int kRopInvert = 6;

} // namespace

CStredtCommand::CStredtCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_SELECTION;
    m_contextToolbarId = TOOLBAR_STAIR;
}

CStredtCommand::~CStredtCommand() = default;

// Text that does not start with a number counts as 0, as does a negative one, and trailing
// characters are ignored: "12abc" gives 12. The upper limit is applied while the value is still a
// long, so a huge entry is not cut down by the narrowing.
int32_t CStredtCommand::ParseBalusterCount(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value <= 0)
        return 0;
    return value > CStairRailingLine::kMaxBalusters ? CStairRailingLine::kMaxBalusters : int32_t(value);
}

void CStredtCommand::Start()
{
    const std::string word = GetOptionWord(1);
    const MODE_ROW* row = nullptr;
    for (const MODE_ROW& r : kModes)
        if (word == r.word)
            row = &r;
    // An unknown option word ends the command at once, before a prompt or cursor is set.
    if (!row) {
        m_done = true;
        return;
    }
    m_mode = row->mode;
    ShowStatusMessageId(row->prompt);
    m_cursorId = row->cursor;
    SetCursor();
    if (m_mode == MODE_DEFORM || m_mode == MODE_DEFORM2)
        SetNodeDisplay(true);
}

// The switches are application-wide and outlive the command, so what Start turns on Cancel has to
// turn off. Every mode but MODE_DEFORM selects the secondary switch, so callers check for a node
// mode first.
void CStredtCommand::SetNodeDisplay(bool on)
{
    STAIR_SWITCHES& switches = StairSwitches();
    (m_mode == MODE_DEFORM ? switches.primaryNodeDrag : switches.secondaryNodeDrag) = on ? 1 : 0;
    m_window->Invalidate();
}

CStair* CStredtCommand::PickStair() const
{
    // Only stairs are asked for, which is what makes the cast valid. A stair without a definition
    // counts as no hit, so callers may use the definition unchecked.
    auto* stair = static_cast<CStair*>(m_window->HitTestTypes(&m_cursorPoint, {OBJ_STAIR}));
    return stair && stair->GetDefinition() ? stair : nullptr;
}

CStair* CStredtCommand::NearestStair(const CDrawWnd& window, const POINT2D& point)
{
    // A stair is never nearer than its box, and measuring one draws it: the stairs are asked
    // in the order of their boxes' distance, until a box lies beyond the nearest stair found.
    struct NEAR_BOX {
        double reach;
        size_t order;
        CDrawObject* stair;
    };
    const std::vector<CDrawObject*>& stairs = window.GetObjectsOfType(OBJ_STAIR);
    std::vector<NEAR_BOX> byBox;
    byBox.reserve(stairs.size());
    for (size_t i = 0; i < stairs.size(); ++i) {
        const BOX2D& box = stairs[i]->GetBox();
        // The distance outside the box along one axis, 0 within it: for a box from 2 to 5 and a
        // point at 1 the largest of 1, -4 and 0 is 1.
        const double dx = std::max({box.xmin - point.x, point.x - box.xmax, 0.0});
        const double dy = std::max({box.ymin - point.y, point.y - box.ymax, 0.0});
        double reach = std::hypot(dx, dy);
        // An unknown box is asked first.
        if (!std::isfinite(reach) || !(box.xmin <= box.xmax) || !(box.ymin <= box.ymax))
            reach = 0.0;
        byBox.push_back({reach, i, stairs[i]});
    }
    // Equal reaches keep the window's object order, so the sequence of measurements is fixed.
    std::sort(byBox.begin(), byBox.end(),
              [](const NEAR_BOX& a, const NEAR_BOX& b) { return a.reach < b.reach || (a.reach == b.reach && a.order < b.order); });
    CDrawObject* nearest = nullptr;
    size_t nearestOrder = 0;
    double nearestDistance = kNoDistance;
    // Leaves room for rounding in the boxes and grows with the coordinates: at (1000, 500) it is
    // about 0.0015.
    const double margin = (std::fabs(point.x) + std::fabs(point.y) + 1.0) * 1e-6;
    for (const NEAR_BOX& candidate : byBox) {
        // The boxes are sorted by reach, so once one lies beyond the best distance the rest do
        // too.
        if (nearest && candidate.reach > nearestDistance + margin)
            break;
        const double distance = candidate.stair->DistanceTo(point.x, point.y, false);
        // Equally near stairs go to the one earlier in the window's list, the same answer a plain
        // scan in object order would give.
        if (distance < nearestDistance || (nearest && distance == nearestDistance && candidate.order < nearestOrder)) {
            nearest = candidate.stair;
            nearestOrder = candidate.order;
            nearestDistance = distance;
        }
    }
    return static_cast<CStair*>(nearest);
}

// Narrows down in three steps: the nearest stair, its nearest railing, then that railing's nearest
// line. The stair is set even when no line is returned, so callers test the line.
CStairRailingLine* CStredtCommand::PickRailingLine(CStair*& stair) const
{
    stair = NearestStair(*m_window, m_cursorPoint);
    if (!stair || !stair->GetDefinition())
        return nullptr;
    // Railings are measured in the stair's own coordinates, so the cursor is converted once for
    // both searches.
    POINT2D local = m_cursorPoint;
    stair->WorldToLocal(local.x, local.y);
    const CStairRailing* railing = nullptr;
    double nearest = kNoDistance;
    for (const auto& r : stair->GetDefinition()->Railings()) {
        const double distance = r->DistanceTo(local);
        if (distance < nearest) {
            nearest = distance;
            railing = r.get();
        }
    }
    if (!railing)
        return nullptr;
    CStairRailingLine* line = nullptr;
    nearest = kNoDistance;
    for (const auto& l : railing->Lines()) {
        const double distance = l->DistanceTo(local);
        if (distance < nearest) {
            nearest = distance;
            line = l.get();
        }
    }
    // The pick tolerance is applied only to the final line; the stair and railing before it are
    // chosen by nearness alone, however far away they are.
    if (!line || nearest > kRailingPickFactor * m_window->GetPickTolerance())
        return nullptr;
    return line;
}

// The stair is cloned as it stands, so this has to be called before the change it makes undoable.
// The undo record takes over the clone.
void CStredtCommand::PushEditStep(int32_t captionId, CStair& copyOf)
{
    std::vector<std::unique_ptr<CDrawObject>> copies;
    copies.push_back(copyOf.Clone());
    CUndoGroupBuilder step(*m_window, captionId);
    step.Push(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    step.Finish();
}

// The extents are measured only after the geometry is finished, and drawing comes last. The old
// picture is not removed here, so callers erase or hide the stair beforehand.
void CStredtCommand::RegenerateAndDraw(CStair& stair)
{
    stair.Regenerate();
    stair.FollowParents();
    stair.FinishGeometry();
    stair.UpdateExtents();
    stair.Draw();
}

// Drawing the band a second time inverts the same pixels back. This works only while the
// definition still has the shape that was drawn, so it has to come before any change to the node.
// The flag stops a band that is not on screen from being drawn by the attempt to erase it.
void CStredtCommand::EraseBand()
{
    if (m_rubberBandHidden)
        return;
    DrawRubberBand();
    m_rubberBandHidden = true;
}

// Draws without looking at the flag, so it is called only after EraseBand, or the inversion would
// remove the band.
void CStredtCommand::ShowBand()
{
    DrawRubberBand();
    m_rubberBandHidden = false;
}

// Only the two node modes begin a drag here; the other handlers finish their work within this one
// click.
void CStredtCommand::FirstPoint()
{
    switch (m_mode) {
    case MODE_PARAM: EditParameters(); break;
    case MODE_RAILING: ToggleRailingLine(); break;
    case MODE_BALC: SetBalusterCount(); break;
    case MODE_DEFORM:
    case MODE_DEFORM2: PickNode(); break;
    case MODE_CANCEL_DEFORM: CancelDeformation(false); break;
    case MODE_CANCEL_DEFORM2: CancelDeformation(true); break;
    case MODE_SAVE: SaveTemplate(); break;
    }
}

void CStredtCommand::EditParameters()
{
    CStair* stair = PickStair();
    if (!stair)
        return;
    // The sheet works on the live definition, so the copy has to be taken first. PushEditStep
    // would clone the stair after the edit, which is why the undo step is built by hand below.
    std::unique_ptr<CDrawObject> copy = stair->Clone();
    stair->Erase();
    if (RunStairEditSheet(m_window, stair->GetDefinition())) {
        RegenerateAndDraw(*stair);
        std::vector<std::unique_ptr<CDrawObject>> copies;
        copies.push_back(std::move(copy));
        CUndoGroupBuilder step(*m_window, CAPTION_PARAM);
        step.Push(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
        step.Finish();
        MainFrameServices().RefreshPictureWindows();
        return;
    }
    // Cancel: the copy made before the sheet stands in for the edited stair, under its id.
    m_window->GetObjects().Remove(stair);
    // The picked pointer is cleared before the stair is deleted, or it would be left pointing at
    // freed memory.
    if (m_pickedObject == stair)
        m_pickedObject = nullptr;
    delete stair;
    // Ownership passes from the smart pointer to the window's object list.
    CDrawObject* restored = copy.release();
    m_window->GetObjects().Add(restored);
    restored->UpdateExtents();
    restored->Draw();
}

void CStredtCommand::ToggleRailingLine()
{
    CStair* stair = nullptr;
    CStairRailingLine* line = PickRailingLine(stair);
    if (!line)
        return;
    // The undo copy is taken while the line still has its old visibility; the line itself belongs
    // to the stair's definition and stays the same object.
    PushEditStep(CAPTION_RAILING, *stair);
    line->SetVisible(!line->IsVisible());
    stair->Erase();
    RegenerateAndDraw(*stair);
    MainFrameServices().RefreshPictureWindows();
}

void CStredtCommand::SetBalusterCount()
{
    CStair* stair = nullptr;
    CStairRailingLine* line = PickRailingLine(stair);
    if (!line)
        return;
    std::string text = std::to_string(line->GetBalusterCount());
    // Leaving the input box, or entering a count that is too large, returns before the undo step
    // is pushed, so a refused entry leaves nothing to undo.
    if (!ModalDriver().InputText(nullptr, IDS_BALUSTER_COUNT, text, kBalusterCountChars))
        return;
    const int32_t count = ParseBalusterCount(text);
    // Past the face cap the stair's 3D would lose the rest of its railing without a word.
    const int32_t largest = LargestBalusterCount(*stair->GetDefinition(), *line);
    if (count > largest) {
        MessageBoxOutOfRange(0, largest);
        return;
    }
    PushEditStep(CAPTION_BALC, *stair);
    line->SetBalusterCount(count);
    MainFrameServices().RefreshPictureWindows();
}

// A drag sets one of the two node pointers and leaves the other null. This and SetNodeShift hide
// that a primary node keeps its shift as a drag offset and a secondary one as DX and DY.
POINT2D CStredtCommand::GetNodeShift() const
{
    if (m_primary)
        return {m_primary->GetDragX(), m_primary->GetDragY()};
    if (m_secondary)
        return {m_secondary->GetDX(), m_secondary->GetDY()};
    return {0.0, 0.0};
}

void CStredtCommand::SetNodeShift(const POINT2D& shift)
{
    if (m_primary)
        m_primary->SetDragOffset(shift.x, shift.y);
    else if (m_secondary)
        m_secondary->SetShift(shift.x, shift.y);
}

// Starts a drag in the stair's own coordinates, comparing the cursor with the nodes where they now
// stand, earlier shifts included.
void CStredtCommand::PickNode()
{
    CStair* stair = PickStair();
    if (!stair)
        return;
    CStairDefinition* definition = stair->GetDefinition();
    POINT2D local = m_cursorPoint;
    stair->WorldToLocal(local.x, local.y);
    CStairPrimaryNode* primary = nullptr;
    CStairSecondaryNode* secondary = nullptr;
    POINT2D at{0.0, 0.0};
    double nearest = kNoDistance;
    if (m_mode == MODE_DEFORM) {
        for (const auto& node : definition->PrimaryNodes()) {
            const POINT2D p{node->GetX(true), node->GetY()};
            const double distance = std::hypot(p.x - local.x, p.y - local.y);
            if (distance < nearest) {
                nearest = distance;
                primary = node.get();
                at = p;
            }
        }
    } else {
        for (const auto& node : definition->SecondaryNodes()) {
            const POINT2D p{node->GetX(), node->GetY()};
            const double distance = std::hypot(p.x - local.x, p.y - local.y);
            if (distance < nearest) {
                nearest = distance;
                secondary = node.get();
                at = p;
            }
        }
    }
    // Nothing has been changed up to here, so a click too far from a node leaves the stair drawn
    // and the command waiting.
    if ((!primary && !secondary) || nearest > m_window->GetPickTolerance())
        return;
    m_stair = stair;
    m_primary = primary;
    m_secondary = secondary;
    // Read after the node pointers are set, as GetNodeShift looks at them. NextPoint needs this
    // value for the undo copy and Cancel for going back.
    m_savedShift = GetNodeShift();
    stair->Erase();
    definition->Reset();
    m_basePoint = m_cursorPoint;
    m_lastCursor = m_cursorPoint;
    // No band is on screen yet, so the first Update must not try to erase one.
    m_rubberBandHidden = true;
    m_pointCount = 1;
    // The node position is local, while the grip is erased in drawing coordinates.
    stair->LocalToWorld(at.x, at.y);
    stair->EraseNodeGrip(at.x, at.y);
    // Only the rubber band shows the stair while its node is dragged.
    stair->SetFlags(OBJF_HIDDEN, true);
}

void CStredtCommand::Update()
{
    if ((m_mode != MODE_DEFORM && m_mode != MODE_DEFORM2) || m_pointCount != 1 || !m_stair)
        return;
    // The old band has to go before the node moves, since erasing repeats the drawing with the
    // current geometry.
    EraseBand();
    CStairDefinition* definition = m_stair->GetDefinition();
    // The shift is the cursor minus the node's unshifted position: with the cursor at local (5, 3)
    // and the node computed at (4, 1), it becomes (1, 2). Measuring from the unshifted position
    // keeps shifts from adding up over the moves.
    POINT2D local = m_cursorPoint;
    m_stair->WorldToLocal(local.x, local.y);
    // The node lies exactly under the cursor.
    if (m_primary)
        m_primary->SetDragOffset(local.x - m_primary->GetExprX(), local.y - m_primary->GetExprY());
    else
        m_secondary->SetShift(local.x - m_secondary->ComputeX(), local.y - m_secondary->ComputeY());
    // The regenerating flag is raised only for this plan update and then put back to what it was.
    const bool regenerating = definition->IsRegenerating();
    definition->SetRegenerating(true);
    definition->Regenerate2D(false);
    definition->SetRegenerating(regenerating);
    m_lastCursor = m_cursorPoint;
    ShowBand();
}

void CStredtCommand::NextPoint()
{
    if ((m_mode != MODE_DEFORM && m_mode != MODE_DEFORM2) || m_pointCount != 1 || !m_stair)
        return;
    EraseBand();
    CStair& stair = *m_stair;
    // Shown again before the undo copy is cloned, so that the copy does not carry the hidden flag.
    stair.SetFlags(OBJF_HIDDEN, false);
    // The undo copy holds the node as it was when it was picked.
    const POINT2D moved = GetNodeShift();
    SetNodeShift(m_savedShift);
    PushEditStep(m_mode == MODE_DEFORM ? CAPTION_DEFORM : CAPTION_DEFORM2, stair);
    // The dragged shift has to be back before the stair is regenerated. A node taken from DX 0.1
    // to 0.4 is cloned at 0.1 and drawn at 0.4.
    SetNodeShift(moved);
    RegenerateAndDraw(stair);
    ShowStatusMessageId(IDS_PICK_NODE);
    // The mode and node display stay on, so the next click can pick another node, of this stair or
    // a different one.
    m_pointCount = 0;
    m_stair = nullptr;
    m_primary = nullptr;
    m_secondary = nullptr;
    MainFrameServices().RefreshPictureWindows();
}

// Ends the command in every mode. A drag under way is undone directly and leaves no undo step.
void CStredtCommand::Cancel()
{
    if (m_mode == MODE_DEFORM || m_mode == MODE_DEFORM2) {
        SetNodeDisplay(false);
        if (m_pointCount == 1 && m_stair) {
            EraseBand();
            // Update has regenerated the plan for the dragged position, so putting the shift back
            // is not enough; the stair is generated again before it is shown.
            SetNodeShift(m_savedShift);
            m_stair->Regenerate();
            m_stair->FollowParents();
            m_stair->FinishGeometry();
            m_stair->UpdateExtents();
            m_stair->SetFlags(OBJF_HIDDEN, false);
            m_stair->Draw();
        }
        m_pointCount = 0;
        m_stair = nullptr;
        m_primary = nullptr;
        m_secondary = nullptr;
    }
    m_done = true;
}

// Clears the shifts of all nodes of one kind, not just one node, and leaves the other kind alone.
// The undo step is pushed first, so it holds the deformed stair.
void CStredtCommand::CancelDeformation(bool secondary)
{
    CStair* stair = PickStair();
    if (!stair)
        return;
    PushEditStep(secondary ? CAPTION_CANCEL_DEFORM2 : CAPTION_CANCEL_DEFORM, *stair);
    stair->Erase();
    CStairDefinition* definition = stair->GetDefinition();
    if (secondary) {
        for (const auto& node : definition->SecondaryNodes())
            node->SetShift(0.0, 0.0);
    } else {
        for (const auto& node : definition->PrimaryNodes())
            node->SetDragOffset(0.0, 0.0);
    }
    RegenerateAndDraw(*stair);
    MainFrameServices().RefreshPictureWindows();
}

// Writes the picked stair's definition, with any node shifts it holds, to the chosen path. The
// drawing is not changed, so there is no undo step.
void CStredtCommand::SaveTemplate()
{
    CStair* stair = PickStair();
    if (!stair)
        return;
    std::string path;
    if (!RunStairSaveFileDialog(path))
        return;
    stair->GetDefinition()->WriteText(path);
}

void CStredtCommand::DrawRubberBand()
{
    if ((m_mode != MODE_DEFORM && m_mode != MODE_DEFORM2) || !m_stair)
        return;
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    // The device's former operation is put back afterwards, or later drawing on it would be
    // inverted as well.
    const int previous = device->SetROP2(kRopInvert);
    m_stair->DrawRubberBand();
    device->SetROP2(previous);
}
