/*
 * Places structural axes and the story contour from clicks and typed keys, computes contours from
 * the members, and edits an axis through the settings sheet. An axis runs from a first click
 * through a dragged rubber band to a second click, then waits for its name until a click or Enter
 * commits it; fast drawing skips the wait. The committed axis becomes the reference that the
 * offset step shifts sideways and feeds back through the same two point methods. Both commands
 * erase a rubber band by drawing it again, so the points behind it must not change in between.
 */
#include "structure/AxisCommand.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/ModelLimit.h"
#include "model/ObjectClassification.h"
#include "model/OutputDevice.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "structure/Axis.h"
#include "utilities/MessageBoxes.h"
#include "view/DialogCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

const bool registered = RegisterCommandClass<CAxisCommand>(
    "CAxisCommand", {{CAxisCommand::ID_AXIS, "AXIS"}, {CAxisCommand::ID_AXIS_SETTINGS, "AXIS SETTINGS"}});
const bool contourRegistered =
    RegisterCommandClass<CContourCommand>("CContourCommand", {{CContourCommand::ID_CONTOUR, "CONTOUR"}});

const bool contourCalculation =
    RegisterDialogAction(CDialogCommand::ID_CALCCONT, "CALCCONT", &CalculateProjectContours);

// Null until a runner is set, and RunAxisSettingsSheet then answers false, just as for a refused
// sheet. The setter hands back the previous runner, so a caller can put it back.
AxisSettingsSheetRunner g_sheet = nullptr;

// Raster mode that inverts the pixels already there: drawing the same line twice restores the
// picture.
constexpr int kInvert = 6;
constexpr uint32_t kCtrlC = 3, kBackspace = 8, kEnter = 13, kEsc = 27, kSpace = 32;
constexpr size_t kMaxTypedNameChars = 3;

// When on, NextPoint commits at the second click and the axis keeps its proposed name.
bool FastDrawingMode()
{
    return TheSettings().Record(DRAFTING_DEFAULTS).GetByte(DraftingField::FastDrawing) != 0;
}

// The tolerance is taken from b's coordinates, so the fixed point belongs in b and the cursor in
// a.
bool SamePoint(const POINT2D& a, const POINT2D& b)
{
    return std::fabs(a.x - b.x) <= Tol(b.x) && std::fabs(a.y - b.y) <= Tol(b.y);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a Turkish letter stored in
// two bytes counts once.
size_t CharCount(const std::string& utf8)
{
    return size_t(std::count_if(utf8.begin(), utf8.end(),
                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Steps back over continuation bytes to the lead byte and cuts there. For the bytes 41 C5 9E, end
// goes from 2 to 1 and "A" remains; a plain pop_back would leave half a letter.
void DropLastChar(std::string& utf8)
{
    if (utf8.empty())
        return;
    size_t end = utf8.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    utf8.erase(end);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CAxisCommand

CAxisCommand::CAxisCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_MODE_0;
    m_contextToolbarId = TOOLBAR_AXIS;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
}

CAxisCommand::~CAxisCommand() = default;

void CAxisCommand::Start()
{
    m_objectKind = OBJ_AXIS;
    // The settings form shows the sheet first and then carries on as the plain axis command,
    // whatever the sheet answered. ID_AXIS is also stored as the repeatable command, so a repeat
    // places axes and does not reopen the sheet.
    if (GetOptionWord(1) == "SETTINGS") {
        RunAxisSettingsSheet(m_window, nullptr);
        m_commandId = ID_AXIS;
        m_window->SetLastRepeatableCommand(ID_AXIS);
    }
    m_axis.reset();
    m_nameTyped = false;
    // The stored byte is capped because it later picks one of three cursors; a stored 7 becomes
    // mode 2.
    m_inputMode = std::min<int>(TheSettings().Record(AXIS_DEFAULTS).GetByte(AxisField::InputMode), 2);
    SetModeCursor();
    ShowStatusMessageId(IDS_FIRST_POINT);
    // The first digit typed now replaces the text in the offset box; later ones are appended.
    m_firstKey = true;
}

void CAxisCommand::SetModeCursor()
{
    static constexpr int32_t kCursors[3] = {CURSOR_MODE_0, CURSOR_MODE_1, CURSOR_MODE_2};
    m_cursorId = kCursors[std::clamp(m_inputMode, 0, 2)];
    SetCursor();
}

void CAxisCommand::FirstPoint()
{
    // The new axis starts as a point at the click; the mouse then drags its end.
    auto axis = std::make_unique<CAxis>(m_window);
    axis->AssignNewId();
    axis->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
    axis->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    m_axis = std::move(axis);
    m_basePoint = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    m_pointCount = 1;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CAxisCommand::Update()
{
    if (!m_axis || m_pointCount >= 2)
        return;
    // Invert the old band away while vertex 1 and m_secondPoint still hold its end; moving them
    // first would leave the old line on screen.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_secondPoint = m_cursorPoint;
    m_axis->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    DrawRubberBand();
    m_rubberBandHidden = false;
}

// Serves both to show and to erase the band; the callers keep m_rubberBandHidden in step with it.
// The previous raster mode is put back so that later drawing is not inverted.
void CAxisCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_axis)
        return;
    const int previous = device->SetROP2(kInvert);
    m_axis->SetPlanAngle(LineAngle(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y));
    m_axis->DrawRubberBand();
    device->SetROP2(previous);
}

void CAxisCommand::NextPoint()
{
    if (!m_axis)
        return;
    // With both points set, a further click only confirms the axis and its name; its position is
    // not used.
    if (m_pointCount == 2) {
        Commit();
        return;
    }
    if (SamePoint(m_cursorPoint, m_basePoint)) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        return;
    }
    // The band has to go before the end point changes, since it is erased by an identical second
    // drawing.
    if (!m_rubberBandHidden) {
        DrawRubberBand();
        m_rubberBandHidden = true;
    }
    m_secondPoint = m_cursorPoint;
    m_axis->SetPlanAngle(LineAngle(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y));
    m_axis->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    m_axis->SetVertexXY(1, m_secondPoint.x, m_secondPoint.y);
    m_axis->Regenerate();
    m_axis->FollowParents();
    m_axis->FinishGeometry();
    m_axis->UpdateExtents();
    // The name is only proposed here; the naming state moves on in Commit, so a cancelled axis
    // uses up no name.
    m_axis->SetName(NextAxisName(*m_window));
    ShowNamePrompt();
    // Orient may exchange the ends, which is why the geometry is regenerated afterwards. Clicks at
    // (5,0) and then (1,0) give 180 degrees, so vertex 0 ends up at (1,0). m_basePoint and
    // m_secondPoint keep the click order.
    m_axis->Orient();
    m_axis->Regenerate();
    m_axis->UpdateExtents();
    m_axis->Draw();
    m_pointCount = 2;
    if (FastDrawingMode())
        Commit();
}

void CAxisCommand::ShowNamePrompt()
{
    std::string text;
    LoadResString(text, IDS_OBJECT_NAME);
    ShowStatusMessage(text + (m_axis ? m_axis->GetName() : std::string()));
}

void CAxisCommand::Commit()
{
    m_axis->Draw();
    CAxis* axis = m_axis.release();
    // True means the window did not take the axis: it still belongs to this method, which deletes
    // it. Otherwise the pointer must not be deleted here, as the window and the undo record go on
    // using it.
    if (AddObjectUnlessDuplicate(axis, *m_window)) {
        // An axis on the same line is there already: the new one is dropped.
        axis->Erase();
        delete axis;
        m_done = true;
        m_window->Invalidate();
        return;
    }
    AXIS_DEFINITION_STATE& state = m_window->GetAxisDefinition();
    // The clicked segment becomes the reference of the next offset step, so repeated offsets
    // advance from axis to axis.
    state.text = axis->GetName();
    state.reference = {m_basePoint, m_secondPoint};
    // A copy: following the joints may add joints, never axes.
    const std::vector<CDrawObject*> axes = m_window->GetObjectsOfType(OBJ_AXIS);
    for (CDrawObject* other : axes)
        other->FollowNodes();
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(axis, true));
    m_window->NumberUndoGroup(1);
    // A typed name stands outside the running series, so the series continues where it was.
    if (!m_nameTyped)
        AdvanceAxisNaming(*m_window);
    m_pointCount = 0;
    m_done = true;
    TakeOffsetDistance(false);
    RequestPictureRefresh();
    TheSettings().Record(AXIS_DEFAULTS).SetByte(AxisField::InputMode, uint8_t(m_inputMode));
    m_window->Invalidate();
}

bool CAxisCommand::TakeOffsetDistance(bool tell)
{
    // Empty or unreadable text gives 0 from atof. That is no error: the distance used last stays
    // in force and the method still returns true.
    const double value = std::atof(ToolbarComboText(ID_OFFSET_COMBO).c_str());
    if (!IsWithinModelLimit(value)) {
        if (tell)
            AcceptWithinModelLimit(value);
        return false;
    }
    if (std::fabs(value) > kEps)
        m_window->GetAxisDefinition().factor = value;
    return true;
}

void CAxisCommand::OnKey(uint32_t ch)
{
    if (ch == kCtrlC || ch == kEsc) {
        Cancel();
        m_done = true;
        return;
    }
    // Keys mean different things by stage: before the first point they edit the offset distance,
    // after the second they edit the name, and in between they go to the base class.
    if (m_pointCount == 0) {
        if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.') {
            std::string text = m_firstKey ? std::string() : ToolbarComboText(ID_OFFSET_COMBO);
            text += char(ch);
            SetToolbarComboText(ID_OFFSET_COMBO, text);
            m_firstKey = false;
        } else if (ch == kBackspace) {
            std::string text = ToolbarComboText(ID_OFFSET_COMBO);
            if (!text.empty()) {
                text.pop_back();
                SetToolbarComboText(ID_OFFSET_COMBO, text);
            }
        } else if (ch == kSpace) {
            // Cycles 0, 1, 2, 0. The choice reaches the settings only when an axis is committed.
            m_inputMode = (m_inputMode + 1) % 3;
            SetModeCursor();
        } else if (ch == kEnter) {
            OffsetAxis();
        } else {
            CCommand::OnKey(ch);
        }
        return;
    }
    if (m_pointCount == 2 && m_axis) {
        if (ch == kEnter) {
            Commit();
            return;
        }
        // The name is edited as UTF-8 and limited by characters, not bytes: with "A12" in place a
        // fourth character is ignored until Backspace makes room.
        std::string name = m_axis->GetName();
        if (ch == kBackspace) {
            if (name.empty())
                return;
            DropLastChar(name);
        } else {
            // Control characters and characters the code page cannot hold give no name.
            if (ch < 32 || ch == 127 || ch > 255 || CharCount(name) > kMaxTypedNameChars - 1)
                return;
            name += Cp1254ToUtf8(std::string(1, char(ch)));
        }
        m_nameTyped = true;
        // Erase while the axis still has its old name; after SetName the old label could no longer
        // be wiped by its own text.
        m_axis->Erase();
        m_axis->SetName(name);
        ShowNamePrompt();
        m_axis->Draw();
        return;
    }
    CCommand::OnKey(ch);
}

void CAxisCommand::OnBarCommand(int32_t commandId, int32_t code)
{
    if (commandId == ID_AXIS_OFFSET)
        OffsetAxis();
    else
        CCommand::OnBarCommand(commandId, code);
}

void CAxisCommand::OffsetAxis()
{
    if (!TakeOffsetDistance(true))
        return;
    AXIS_DEFINITION_STATE& state = m_window->GetAxisDefinition();
    // The last selected axis is the reference, else the last axis placed.
    m_window->RebuildSelection();
    const std::vector<int32_t> selected = m_window->GetSelectedObjectIds();
    // Later axes overwrite the reference, so the last valid one in the selection counts, but every
    // selected axis is deselected. With none selected the reference from the last commit stays.
    for (int32_t id : selected) {
        CDrawObject* object = m_window->FindObjectById(id);
        if (!object || object->GetType() != OBJ_AXIS || object->GetVertexCount() < 2)
            continue;
        state.reference = {{object->X(0), object->Y(0)}, {object->X(1), object->Y(1)}};
        object->Deselect(true);
    }
    m_window->RebuildSelection();
    // An offset within the limit may still carry a far axis past it.
    const SEGMENT2D placed = OffsetAxisSegment(state.reference, state.factor);
    // All four coordinates are checked before Cancel, so a refused offset leaves the axis in
    // progress untouched.
    for (const double v : {placed.start.x, placed.start.y, placed.end.x, placed.end.y})
        if (!AcceptWithinModelLimit(v))
            return;
    // Cancel drops an axis still waiting for its name and marks the command done, so m_done has to
    // be cleared before starting again.
    Cancel();
    m_done = false;
    m_name = "AXIS";
    Start();
    m_inputMode = 0;
    // The two ends are played in as if clicked, so the new axis gets the same naming and commit
    // steps. With a horizontal reference at y = 0 and a distance of 3 it lies at y = 3, and once
    // committed the next one lies at y = 6.
    m_cursorPoint = placed.start;
    FirstPoint();
    m_cursorPoint = placed.end;
    NextPoint();
}

void CAxisCommand::Cancel()
{
    // At two points the axis itself is on screen and is erased; at one point only the inverted
    // band is, and a second drawing removes it.
    if (m_axis) {
        if (m_pointCount == 2)
            m_axis->Erase();
        else if (!m_rubberBandHidden && m_pointCount > 0)
            DrawRubberBand();
        m_axis.reset();
    }
    m_rubberBandHidden = true;
    m_pointCount = 0;
    m_done = true;
}

// ---------------------------------------------------------------------------------------------
// CContourCommand

CContourCommand::CContourCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)contourRegistered;
    (void)contourCalculation;
    m_cursorId = CURSOR_CONTOUR;
    m_localUndoAvailable = true;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
}

void CContourCommand::Start()
{
    ShowStatusMessageId(IDS_NEW_CONTOUR);
}

void CContourCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    m_points.assign(1, m_cursorPoint);
    m_pointCount = 1;
    AddPoint(m_cursorPoint.x, m_cursorPoint.y);
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CContourCommand::Update()
{
    if (m_pointCount == 0)
        return;
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_secondPoint = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CContourCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || m_points.empty())
        return;
    // The red cross that shows where the polygon closes.
    POINT2D first = m_points.front();
    // Five pixels converted to plan units, so the cross keeps its screen size at any zoom.
    const double d = m_window->PixelsToWorldLength(5);
    device->SetPen(1, 0, 1);
    device->DrawSolidLine(first.x - d, first.y, first.x + d, first.y);
    device->DrawSolidLine(first.x, first.y - d, first.x, first.y + d);
    // Only the polygon and the edge to the cursor are inverted. The cross above is drawn normally,
    // so a second call does not remove it.
    const int previous = device->SetROP2(kInvert);
    for (size_t i = 1; i < m_points.size(); ++i)
        device->DrawSolidLine(m_points[i - 1].x, m_points[i - 1].y, m_points[i].x, m_points[i].y);
    device->DrawSolidLine(m_points.back().x, m_points.back().y, m_secondPoint.x, m_secondPoint.y);
    device->SetROP2(previous);
}

void CContourCommand::NextPoint()
{
    if (m_points.empty())
        return;
    const POINT2D p = m_cursorPoint;
    // This test comes before the closing test: with a single point the last and first vertex
    // coincide, and clicking it again is refused instead of closing.
    if (SamePoint(p, m_basePoint)) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        return;
    }
    const bool closes = PointsEqual2D(p, m_points.front());
    // The polygon holds at most 100 points; a further one is refused, closing still works.
    if (!closes && m_points.size() >= kMaxPoints) {
        ModalDriver().Beep();
        return;
    }
    if (!m_rubberBandHidden) {
        DrawRubberBand();
        m_rubberBandHidden = true;
    }
    if (closes) {
        // The closing click is not stored. Clicking A after A, B, C commits three vertices; after
        // only A, B the command ends and the old contour stays.
        Commit(m_points.size());
        m_done = true;
        m_window->Invalidate();
        return;
    }
    m_points.push_back(p);
    AddPoint(p.x, p.y);
    ++m_pointCount;
    m_basePoint = p;
    m_secondPoint = p;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CContourCommand::Commit(size_t count)
{
    // Two points enclose no area. The count must not exceed the size of m_points, as it bounds the
    // copy below.
    if (count <= 2)
        return;
    // The old contour is hidden and saved for undo before SetContour replaces it; later neither
    // would be possible. The axis border is likewise taken down under the old contour and shown
    // again under the new one.
    m_window->HideContour();
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CContourUndoRecord>(m_window->GetContour()));
    m_window->NumberUndoGroup(1);
    m_done = true;
    const bool borderShown = m_window->IsAxisBorderShown();
    if (borderShown)
        m_window->HideAxisBorder();
    m_window->SetContour(std::vector<POINT2D>(m_points.begin(), m_points.begin() + ptrdiff_t(count)));
    m_window->ShowContour();
    if (borderShown)
        m_window->ShowAxisBorder();
    // Axes depend on the contour for their inner part and may stretch to the border, so each is
    // erased with its old geometry before it is regenerated and drawn.
    for (CDrawObject* axis : m_window->GetObjectsOfType(OBJ_AXIS)) {
        axis->Erase();
        axis->Regenerate();
        axis->FollowParents();
        axis->FinishGeometry();
        axis->UpdateExtents();
        axis->Render(false);
    }
    // Wiping in the background colour also wipes the grid and leaves the soft edges of
    // letters behind: one repaint puts the plan back clean.
    m_window->Invalidate();
}

void CContourCommand::LocalUndo()
{
    if (m_points.empty())
        return;
    if (!m_rubberBandHidden) {
        DrawRubberBand();
        m_rubberBandHidden = true;
    }
    // Undoing the only point returns to the state before the first click; with m_pointCount at 0,
    // Update draws nothing.
    if (m_points.size() < 2) {
        m_points.clear();
        FreePointList();
        m_pointCount = 0;
        return;
    }
    m_points.pop_back();
    if (!m_ownPoints.empty())
        m_ownPoints.pop_back();
    --m_pointCount;
    // m_secondPoint is left alone, so the band now runs from the previous vertex to where the
    // cursor was.
    m_basePoint = m_points.back();
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CContourCommand::Cancel()
{
    if (!m_rubberBandHidden && !m_points.empty())
        DrawRubberBand();
    m_rubberBandHidden = true;
    m_done = true;
    // The closing cross is drawn, not inverted: a repaint takes it away.
    m_window->Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Contour calculation

bool CalculateContours(CDrawWnd& window)
{
    // The box starts inside out, so the first member sets all four sides. Returning false leaves
    // the window's contour as it was.
    double xmin = kHuge, ymin = kHuge, xmax = -kHuge, ymax = -kHuge;
    bool any = false;
    // Takes the two corners in either order, so the direction of an outline segment does not
    // matter.
    auto take = [&](double x0, double y0, double x1, double y1) {
        xmin = std::min({xmin, x0, x1});
        ymin = std::min({ymin, y0, y1});
        xmax = std::max({xmax, x0, x1});
        ymax = std::max({ymax, y0, y1});
    };
    for (CDrawObject* object : window.GetObjects()) {
        switch (object->GetType()) {
        case OBJ_BEAM:
        case OBJ_TIE_BEAM:
        case OBJ_STRIP_FOUNDATION:
            any = true;
            for (const OUTLINE_SEGMENT& piece : object->GetOutline())
                take(piece.segment.start.x, piece.segment.start.y, piece.segment.end.x, piece.segment.end.y);
            break;
        case OBJ_COLUMN:
        case OBJ_SINGLE_FOOTING:
        case OBJ_ARCH_SLAB_EDGE:
        case OBJ_STRUCT_SLAB_EDGE:
        case OBJ_RAFT_SLAB_EDGE: {
            any = true;
            const BOX2D& box = object->GetBox();
            take(box.xmin, box.ymin, box.xmax, box.ymax);
            break;
        }
        default:
            break;
        }
    }
    // Members without outline pieces give no box.
    if (!any || xmin > xmax || ymin > ymax)
        return false;
    // The contour is the upright rectangle around the members. A beam outline spanning (0,0) to
    // (6,0.3) and a column box from (5.8,-0.1) to (6.2,0.4) give the corners (0,-0.1), (6.2,-0.1),
    // (6.2,0.4) and (0,0.4).
    window.SetContour({{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}});
    window.Regenerate();
    return true;
}

void CalculateProjectContours(CDrawWnd& window)
{
    // Records whether the given window was among the stories, so that it is calculated once and
    // not a second time after the loop.
    bool reached = false;
    if (CProject* project = CurrentProject()) {
        for (int i = 0; i < project->GetStoryCount(); ++i) {
            CStory* story = project->GetStory(i);
            CDrawWnd* storyWindow = story ? story->GetWindow() : nullptr;
            if (!storyWindow)
                continue;
            reached = reached || storyWindow == &window;
            CalculateContours(*storyWindow);
        }
    }
    // A window outside the project's stories still gets its own contour.
    if (!reached)
        CalculateContours(window);
}

// ---------------------------------------------------------------------------------------------
// The settings sheet hook and the object edit

AxisSettingsSheetRunner SetAxisSettingsSheetRunner(AxisSettingsSheetRunner runner) { return std::exchange(g_sheet, runner); }

bool RunAxisSettingsSheet(CDrawWnd* window, std::string* axisName)
{
    return g_sheet && g_sheet(window, axisName);
}

bool EditAxisObject(CAxis& axis, bool restore)
{
    // The axis record serves as the exchange buffer between axis and sheet. It is a view of the
    // settings block, so its bytes are saved before the axis overwrites them.
    CRawRecord record = TheSettings().Record(AXIS_DEFAULTS);
    const std::vector<uint8_t> saved(record.Data(), record.Data() + record.Size());
    axis.StoreDefaults();
    // The name travels separately because the axis record has no field for it.
    std::string name = axis.GetName();
    const bool ok = RunAxisSettingsSheet(axis.GetWindow(), &name);
    if (ok) {
        axis.LoadDefaults();
        axis.SetName(name);
    }
    // With restore, new axes keep their former defaults. Without it, the record keeps what the
    // axis and the sheet left there.
    if (restore)
        std::copy(saved.begin(), saved.end(), record.Data());
    return ok;
}
