/*
 * Turns clicks into hatches and records each finished one as a single undo step. A first click
 * that hits a slab finishes at once: the hatch is added to the window, linked to the slab and
 * brought up to date. A click elsewhere opens a polygon held in m_hatch, which the window does not
 * own until the closing click releases it. The band is drawn inverted, so each draw toggles it;
 * m_rubberBandHidden must say truly whether it is on screen, and the band must come off before the
 * points it is drawn from change.
 */
#include "drafting/HatchCommand.h"

#include "drafting/Hatch.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CHatchCommand>(
    "CHatchCommand", {{CHatchCommand::ID_HATCH, "HATCH"},
                      {CHatchCommand::ID_HATCH_USER, "HATCH USER"},
                      {CHatchCommand::ID_HATCH_BITMAP, "HATCH BITMAP"},
                      {CHatchCommand::ID_HATCH_SETTINGS, "HATCH SETTINGS"}});

// Raster modes of the rubber band.
constexpr int kInvert = 6;
// Half the size of the cross at the first corner, in pixels.
constexpr int kCross = 5;

}  // namespace

CHatchCommand::CHatchCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_coordinateLocksApply = true;
    m_gridLockApplies = true;
    m_jointTrackingAllowed = true;
    m_localUndoAvailable = true;
    m_cursorId = CURSOR_HATCH;
    m_contextToolbarId = TOOLBAR_HATCH;
    m_objectKind = OBJ_HATCH;
}

CHatchCommand::~CHatchCommand() = default;

void CHatchCommand::Start()
{
    m_objectKind = OBJ_HATCH;
    m_kind = CHatch::KIND_PARAMETRIC;
    const std::string option = GetOptionWord(1);
    if (option == "SETTINGS") {
        RunSettingsDialog();
        // Whatever the answer, it goes on (and repeats) as the line hatch command.
        m_commandId = ID_HATCH;
        m_window->SetLastRepeatableCommand(ID_HATCH);
    } else if (option == "USER") {
        m_kind = CHatch::KIND_PATTERN;
    } else if (option == "BITMAP") {
        m_kind = CHatch::KIND_BITMAP;
    }
    ShowStatusMessageId(IDS_PICK_SLAB_OR_POLYGON);
    m_hatch.reset();
}

void CHatchCommand::RunSettingsDialog()
{
    RunHatchSettingsDialog(m_window);
}

void CHatchCommand::FirstPoint()
{
    const POINT2D p = m_cursorPoint;
    m_basePoint = p;
    // Nothing of the band is on screen yet, so the first Update must not try to take it away.
    m_rubberBandHidden = true;
    if (CDrawObject* slab = m_window->HitTestTypes(&p, {OBJ_SLAB})) {
        auto hatch = std::make_unique<CHatch>(m_window);
        hatch->AssignNewId();
        CHatch* added = hatch.release();
        m_window->GetObjects().Add(added);
        added->AddParent(*slab, true);
        // The kind marks the lines for a rebuild, so it has to be set before FinishGeometry below.
        added->SetKind(uint8_t(m_kind));
        added->Regenerate();
        added->FollowParents();
        added->FinishGeometry();
        added->UpdateExtents();
        added->SetExcludedMode(slab->GetExcludedMode());
        Commit(added);
        m_done = true;
        return;
    }
    m_hatch = std::make_unique<CHatch>(m_window);
    m_hatch->AssignNewId();
    m_hatch->SetKind(uint8_t(m_kind));
    m_hatch->AppendVertex(p.x, p.y, 0.0);
    m_firstPoint = p;
    m_pointCount = 1;
    ShowStatusMessageId(IDS_HATCH_POLYGON);
}

void CHatchCommand::Update()
{
    EraseRubberBand();
    m_secondPoint = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CHatchCommand::NextPoint()
{
    // m_pointCount stays 1 for the whole polygon and only says that one is open; the corners are
    // counted by the hatch itself.
    if (m_pointCount != 1 || !m_hatch)
        return;
    const POINT2D p = m_cursorPoint;
    const double t = m_window->GetPickTolerance();
    const double distance = std::hypot(p.x - m_firstPoint.x, p.y - m_firstPoint.y);
    EraseRubberBand();
    // With a pick tolerance of 5 and corners (0,0), (100,0), (100,80), a click at (3,4) is exactly
    // 5 away and closes the polygon; the kEps term keeps rounding from spoiling such a tie. With
    // only two corners the same click becomes the third one.
    if (distance <= t + (std::fabs(t) + 1.0) * kEps && m_hatch->GetVertexCount() > 2) {
        // The closing click adds no corner.
        CHatch* hatch = m_hatch.release();
        m_window->GetObjects().Add(hatch);
        hatch->Regenerate();
        hatch->FollowParents();
        hatch->FinishGeometry();
        hatch->UpdateExtents();
        Commit(hatch);
        m_pointCount = 0;
        m_done = true;
        return;
    }
    m_hatch->AppendVertex(p.x, p.y, 0.0);
    m_basePoint = p;
    m_secondPoint = p;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CHatchCommand::Commit(CHatch* hatch)
{
    hatch->Render(false);
    // A new hatch starts a new branch of the history, so the undone steps are dropped before its
    // record goes in.
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(hatch, true));
    m_window->NumberUndoGroup(1);
}

void CHatchCommand::EraseRubberBand()
{
    if (!m_rubberBandHidden) {
        DrawRubberBand();
        m_rubberBandHidden = true;
    }
}

void CHatchCommand::DrawRubberBand()
{
    // Leaves m_rubberBandHidden alone: the callers set it to match what this call did to the
    // screen.
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_hatch)
        return;
    double cx = 0.0, cy = 0.0;
    m_window->WorldToClient(m_firstPoint.x, m_firstPoint.y, &cx, &cy);
    device->SetPen(1, 0, 1);
    // The cross goes inverted with the band, so that the next call takes it away again.
    const int previous = device->SetROP2(kInvert);
    device->MoveTo(int32_t(cx) - kCross, int32_t(cy));
    device->LineTo(int32_t(cx) + kCross, int32_t(cy));
    device->MoveTo(int32_t(cx), int32_t(cy) - kCross);
    device->LineTo(int32_t(cx), int32_t(cy) + kCross);
    const int n = m_hatch->GetVertexCount();
    // Three corners give two fixed lines here; the moving line from the last corner follows, and
    // the closing side is not shown.
    for (int i = 0; i + 1 < n; ++i)
        device->DrawSolidLine(m_hatch->X(i), m_hatch->Y(i), m_hatch->X(i + 1), m_hatch->Y(i + 1));
    device->DrawSolidLine(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
    device->SetROP2(previous);
}

void CHatchCommand::Cancel()
{
    CCommand::Cancel();
    // The unfinished hatch was never added to the window, so dropping it here is all the clean-up
    // it needs.
    m_hatch.reset();
}

void CHatchCommand::LocalUndo()
{
    if (m_pointCount < 1 || !m_hatch)
        return;
    // The band runs through the corner about to go, so it has to be toggled off while that corner
    // is still there.
    EraseRubberBand();
    if (m_hatch->GetVertexCount() < 2) {
        // Back to the start: the next click is a first point again.
        m_pointCount = 0;
        m_hatch.reset();
        ShowStatusMessageId(IDS_PICK_SLAB_OR_POLYGON);
        return;
    }
    m_hatch->RemoveVertices(1);
    const int last = m_hatch->GetVertexCount() - 1;
    // The moving line now starts at the corner before; its far end stays at the last cursor
    // position until the next Update.
    m_basePoint = POINT2D{m_hatch->X(last), m_hatch->Y(last)};
    DrawRubberBand();
    m_rubberBandHidden = false;
}
