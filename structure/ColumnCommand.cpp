/*
 * Places rectangular, polygon and circular columns by mouse and keyboard. Start turns the
 * command's option words into a mode, a circle switch and an anchor, and FirstPoint makes a column
 * that hangs at the clicked joint. The point count is the state: 0 is nothing yet, 1 a hanging
 * column that Update, the size combos and the keys can still change, 2 a placed column whose name
 * can be typed. NextPoint or NextCirclePoint moves from 1 to 2 and then commits. Until the commit
 * the command owns the column and Cancel can drop it; afterwards the column is in the window's
 * object list with an undo record.
 */
#include "structure/ColumnCommand.h"

#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/ModelLimit.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "structure/Column.h"
#include "structure/ColumnDialogs.h"
#include "structure/ObjectNameStep.h"
#include "structure/PolygonSection.h"
#include "utilities/MessageBoxes.h"
#include "utilities/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The words after COLUMN are the ones Start reads back as option words 1 and 2, so a change to
// these strings must be matched there.
const bool registered = RegisterCommandClass<CColumnCommand>(
    "CColumnCommand", {{CColumnCommand::ID_COLUMN_RECT, "COLUMN RECT"},
                       {CColumnCommand::ID_COLUMN_POLY, "COLUMN POLY"},
                       {CColumnCommand::ID_COLUMN_CIRCLE, "COLUMN CIRCLE"},
                       {CColumnCommand::ID_COLUMN_LEFTMID, "COLUMN RECT LEFTMID"},
                       {CColumnCommand::ID_COLUMN_LEFTTOP, "COLUMN RECT LEFTTOP"},
                       {CColumnCommand::ID_COLUMN_CENTER, "COLUMN RECT CENTER"},
                       {CColumnCommand::ID_COLUMN_PEDIT, "COLUMN PEDIT"},
                       {CColumnCommand::ID_COLUMN_SETTINGS, "COLUMN SETTINGS"}});

constexpr int kInvert = 6;
constexpr uint32_t kCtrlC = 3, kBackspace = 8, kEnter = 13, kEsc = 27, kSpace = 32;
// The circle point count the settings sheet allows.
constexpr int32_t kMinCirclePoints = 10, kMaxCirclePoints = 120;

CRawRecord ColumnDefaults() { return TheSettings().Record(COLUMN_DEFAULTS); }

// A stored count outside the range is pulled to its nearer end: 0 gives 10 and 500 gives 120, so a
// circle section has at least ten points.
int32_t CirclePointCount()
{
    return std::clamp(ColumnDefaults().GetInt(ColumnField::CirclePoints), kMinCirclePoints, kMaxCirclePoints);
}

// The circle is built about 0,0 because a column's section points are relative to its joint.
std::vector<POINT2D> CirclePoints(double radius)
{
    std::vector<POINT2D> points(static_cast<size_t>(CirclePointCount()));
    MakeCirclePoints(int(points.size()), points.data(), 0.0, 0.0, radius);
    return points;
}

}  // namespace

CColumnCommand::CColumnCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_COLUMN;
    m_contextToolbarId = TOOLBAR_COLUMN;
    m_objectSnapsAllowed = true;
    m_objectKind = OBJ_COLUMN;
}

CColumnCommand::~CColumnCommand() = default;

void CColumnCommand::Start()
{
    // The lists offer 20 to 95 in steps of 5, in centimetres. The settings hold lengths a hundred
    // times smaller, so a stored 0.3 is selected as 30.
    for (int32_t combo : {ID_WIDTH_COMBO, ID_DEPTH_COMBO})
        for (int size = 20; size <= 95; size += 5)
            AddToolbarComboItem(combo, std::to_string(size));
    SelectToolbarComboItem(ID_WIDTH_COMBO, FormatNumber(100.0 * ColumnDefaults().GetDouble(ColumnField::XLength)));
    SelectToolbarComboItem(ID_DEPTH_COMBO, FormatNumber(100.0 * ColumnDefaults().GetDouble(ColumnField::YLength)));
    m_objectKind = OBJ_COLUMN;
    std::string word1 = GetOptionWord(1);
    const std::string word2 = GetOptionWord(2);
    m_rotate = false;
    ShowStatusMessageId(IDS_PICK_ORIGIN);
    m_column.reset();
    // Both dialog variants go on into placing once their dialog returns: word1 is replaced, so the
    // branches below set up the mode as if RECT or POLY had been called.
    if (word1 == "SETTINGS") {
        RunSettings();
        word1 = "RECT";
    } else if (word1 == "PEDIT") {
        RunPolygonDialog();
        word1 = "POLY";
    }
    m_circle = false;
    if (word1 == "RECT") {
        m_mode = 0;
    } else if (word1 == "CIRCLE") {
        m_circle = true;
        m_mode = 1;
        m_anchor = ANCHOR_NONE;
        ShowStatusMessageId(IDS_PICK_CIRCLE_CENTRE);
    } else if (word1 == "POLY") {
        m_mode = 1;
        m_anchor = ANCHOR_NONE;
    }
    // The anchor counts for rectangles alone. Without one of these second words m_anchor keeps the
    // value it had.
    if (m_mode == 0) {
        if (word2 == "LEFTMID")
            m_anchor = ANCHOR_LEFTMID;
        else if (word2 == "LEFTTOP")
            m_anchor = ANCHOR_LEFTTOP;
        else if (word2 == "CENTER")
            m_anchor = ANCHOR_CENTER;
    }
}

void CColumnCommand::RunSettings()
{
    RunColumnSettingsSheet(m_window, nullptr);
    // The command takes on the plain placing id, so that repeating it places another column and
    // does not open the settings sheet again.
    m_commandId = ID_COLUMN_RECT;
    m_window->SetLastRepeatableCommand(ID_COLUMN_RECT);
}

void CColumnCommand::RunPolygonDialog()
{
    RunPolygonColumnDialog(m_window, nullptr);
    m_commandId = ID_COLUMN_POLY;
    m_window->SetLastRepeatableCommand(ID_COLUMN_POLY);
}

void CColumnCommand::FirstPoint()
{
    const POINT2D p = m_cursorPoint;
    POLYGON_SECTION section;
    // The polygon section is read before the column and the joint are made, so an unusable one
    // leaves nothing to undo and the point count stays as it was.
    if (m_mode == 1 && !m_circle && !ReadDefaultPolygonSection(section)) {
        // No usable section: nothing is placed.
        ShowStatusMessageId(IDS_BAD_COLUMN);
        return;
    }
    auto column = std::make_unique<CColumn>(m_window);
    column->AssignNewId();
    CNode* node = m_window->FindOrCreateNode(p.x, p.y);
    // The id is kept, not the pointer. Update looks the joint up again each time and copes with
    // its absence; 0 stands for no joint.
    m_nodeId = node ? node->GetId() : 0;
    column->SetOrigin(p);
    column->ConnectNew();
    if (m_mode == 0) {
        const CRawRecord r = ColumnDefaults();
        const double x = r.GetDouble(ColumnField::XLength), y = r.GetDouble(ColumnField::YLength);
        double dx = r.GetDouble(ColumnField::DeltaX), dy = r.GetDouble(ColumnField::DeltaY);
        // DELTAX runs from the left side to the joint and DELTAY from the top side down to it. For
        // a section of 0.3 by 0.5, LEFTMID gives 0 and 0.25, LEFTTOP 0 and 0, CENTER 0.15 and
        // 0.25. With no anchor the offsets from the settings stand.
        switch (m_anchor) {
        case ANCHOR_LEFTMID: dx = 0.0; dy = y / 2.0; break;
        case ANCHOR_LEFTTOP: dx = 0.0; dy = 0.0; break;
        case ANCHOR_CENTER: dx = x / 2.0; dy = y / 2.0; break;
        default: break;
        }
        column->SetRectangle(x, y, dx, dy);
    } else if (m_circle) {
        // A circle has no points yet, since its radius comes with the second click; PlaceColumn
        // fills them in. The first click is the centre.
        column->SetColumnType(CColumn::TYPE_POLYGON);
        m_basePoint = p;
        m_radius = 0.0;
    } else {
        column->SetPolygonSection(SectionPointsInColumnFrame(section), false);
    }
    m_column = std::move(column);
    m_pointCount = 1;
    m_placed = false;
    m_nameTyped = false;
    // Nothing is on the screen yet, and the flag must say so before the first ShowBand.
    m_rubberBandHidden = true;
    ShowBand();
}

// Inverting the same pixels twice restores them, so drawing the band again with unchanged geometry
// removes it. The flag keeps a second call from bringing it back.
void CColumnCommand::EraseBand()
{
    if (!m_rubberBandHidden) {
        DrawRubberBand();
        m_rubberBandHidden = true;
    }
}

void CColumnCommand::ShowBand()
{
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CColumnCommand::Update()
{
    if (!m_column)
        return;
    if (m_circle) {
        if (m_pointCount >= 2)
            return;
        // The old circle has to go while m_radius still holds the value it was drawn with.
        EraseBand();
        m_radius = std::hypot(m_cursorPoint.x - m_basePoint.x, m_cursorPoint.y - m_basePoint.y);
        ShowBand();
        return;
    }
    // The column turns with the cursor only after Enter has switched rotation on, and only until
    // it is placed.
    if (!m_rotate || m_pointCount != 1)
        return;
    EraseBand();
    const POINT2D joint = m_column->GetJointPosition();
    double angle = LineAngle(joint.x, joint.y, m_cursorPoint.x, m_cursorPoint.y);
    const CNode* node = m_window->FindNodeById(m_nodeId);
    const CDrawObject* a = node ? m_window->FindObjectById(node->GetDefiningObjectA()) : nullptr;
    const CDrawObject* b = node ? m_window->FindObjectById(node->GetDefiningObjectB()) : nullptr;
    if (a && b) {
        const double a1 = a->GetPlanAngle(), a2 = b->GetPlanAngle();
        // When the joint is defined by two objects, the angle snaps to either direction of each.
        // The test on 360 - d handles the wrap at zero: 359.9 against 0 gives d = 359.9, but the
        // two are just 0.1 apart.
        for (double c : {a1, a1 + 180.0, a2, a2 + 180.0}) {
            NormalizeAngle(c);
            const double d = std::fabs(c - angle);
            if (d < kSnapDegrees || 360.0 - d < kSnapDegrees)
                angle = c;
        }
    }
    m_column->SetPlanAngle(angle);
    m_column->Rejoin();
    ShowBand();
}

void CColumnCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_column)
        return;
    const int previous = device->SetROP2(kInvert);
    if (m_circle)
        device->DrawSolidCircle(m_basePoint.x, m_basePoint.y, m_radius);
    else
        m_column->DrawRubberBand();
    device->SetROP2(previous);
}

void CColumnCommand::NextPoint()
{
    if (!m_column)
        return;
    if (m_circle) {
        NextCirclePoint();
        return;
    }
    if (m_pointCount < 2) {
        EraseBand();
        if (PlaceColumn()) {
            // The count must be 2 before the nested call, which then takes the commit branch. Fast
            // drawing thus skips the naming step.
            m_pointCount = 2;
            if (FastDrawingMode())
                NextPoint();
        } else {
            ShowBand();
        }
        return;
    }
    Commit();
}

bool CColumnCommand::PlaceColumn()
{
    m_secondPoint = m_cursorPoint;
    // A duplicate is refused before the section or geometry is touched, so the caller can show the
    // band again and the column goes on hanging.
    if (m_column->FindDuplicate(m_window))
        return false;
    if (m_circle)
        m_column->SetPolygonSection(CirclePoints(m_radius), true);
    m_column->Regenerate();
    m_column->FollowParents();
    m_column->FinishGeometry();
    m_column->UpdateExtents();
    m_placed = true;
    ShowNamePrompt();
    // A placed circle is still shown as an inverted band, the others are drawn for real. Cancel
    // and CommitCircle remove the circle accordingly.
    if (m_circle)
        ShowBand();
    else
        m_column->Draw();
    return true;
}

void CColumnCommand::NextCirclePoint()
{
    if (m_pointCount < 2) {
        // A second click on the centre would give a circle without size. It is refused and the
        // count stays 1, so the user can click again.
        const POINT2D& c = m_cursorPoint;
        if (std::fabs(c.x - m_basePoint.x) <= Tol(m_basePoint.x) &&
            std::fabs(c.y - m_basePoint.y) <= Tol(m_basePoint.y)) {
            ShowStatusMessageId(IDS_BAD_COLUMN);
            return;
        }
        m_radius = std::hypot(c.x - m_basePoint.x, c.y - m_basePoint.y);
        EraseBand();
        if (!PlaceColumn()) {
            ShowBand();
            return;
        }
        m_pointCount = 2;
        char name[24];
        // The number is only read here; the counter moves on at the commit, so a cancelled column
        // uses up no number.
        std::snprintf(name, sizeof name, "S%d", int(m_window->GetNamingCounter(COUNTER_COLUMN)));
        m_column->SetName(name);
        if (FastDrawingMode())
            NextCirclePoint();
        return;
    }
    CommitCircle();
}

// Lets a column with its joint on a side grow away from that side when resized later. With LEFTTOP
// both offsets are 0, which enables +x and -y. On an axis where the joint lies between the sides,
// the flags stay as they are.
void CColumnCommand::ApplyGrowthFlags()
{
    CColumn& c = *m_column;
    const double x = c.GetXLength(), y = c.GetYLength(), dx = c.GetDeltaX(), dy = c.GetDeltaY();
    if (std::fabs(dx - x) <= Tol(x)) {
        c.SetFlags2(OBJF2_COL_PX_ENABLED, false);
        c.SetFlags2(OBJF2_COL_NX_ENABLED, true);
    }
    if (std::fabs(dx) <= kEps) {
        c.SetFlags2(OBJF2_COL_PX_ENABLED, true);
        c.SetFlags2(OBJF2_COL_NX_ENABLED, false);
    }
    if (std::fabs(dy - y) <= Tol(y)) {
        c.SetFlags2(OBJF2_COL_PY_ENABLED, true);
        c.SetFlags2(OBJF2_COL_NY_ENABLED, false);
    }
    if (std::fabs(dy) <= kEps) {
        c.SetFlags2(OBJF2_COL_PY_ENABLED, false);
        c.SetFlags2(OBJF2_COL_NY_ENABLED, true);
    }
}

void CColumnCommand::Commit()
{
    // A typed name leaves the counter alone, so the next column gets the number this one did not
    // use.
    if (!m_nameTyped)
        m_window->SetNamingCounter(COUNTER_COLUMN, m_window->GetNamingCounter(COUNTER_COLUMN) + 1);
    if (m_column->GetColumnType() == CColumn::TYPE_RECTANGULAR)
        ApplyGrowthFlags();
    // Ownership leaves the command here. ApplyGrowthFlags works on m_column and so has to run
    // before, and a later Cancel finds no column to drop.
    CColumn* column = m_column.release();
    m_window->GetObjects().Add(column);
    if (column->GetColumnType() == CColumn::TYPE_POLYGON) {
        std::vector<POINT2D> points = column->GetPolygonPoints();
        NormalizePolygon(1, points.data(), int(points.size()));
        column->SetPolygonSection(std::move(points), false);
    }
    FinishCommit(column);
}

void CColumnCommand::CommitCircle()
{
    EraseBand();
    if (!m_nameTyped)
        m_window->SetNamingCounter(COUNTER_COLUMN, m_window->GetNamingCounter(COUNTER_COLUMN) + 1);
    CColumn* column = m_column.release();
    m_window->GetObjects().Add(column);
    column->SetPolygonSection(CirclePoints(m_radius), true);
    FinishCommit(column);
}

// The common end of both commits; it expects the column to be in the object list with its final
// section. Redo steps are dropped before the creation is recorded for undo.
void CColumnCommand::FinishCommit(CColumn* column)
{
    column->FollowNodes();
    column->Regenerate();
    column->FollowParents();
    column->FinishGeometry();
    column->UpdateExtents();
    column->Render(false);
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(column, true));
    m_window->NumberUndoGroup(1);
    m_pointCount = 0;
    m_placed = false;
    m_done = true;
    RequestPictureRefresh();
}

void CColumnCommand::ShowNamePrompt()
{
    ShowObjectNamePrompt(m_column->GetName());
}

// Paints over the label by drawing the column with its name in the background colour. It must run
// before SetName, while the column still has the old text, and the caller draws the column again
// afterwards.
void CColumnCommand::EraseNameLabel()
{
    const int32_t colour = m_column->GetNameColour();
    m_column->SetNameColour(m_window->GetBackgroundColour());
    m_column->Draw();
    m_column->SetNameColour(colour);
}

void CColumnCommand::OnKey(uint32_t ch)
{
    if (ch == kCtrlC || ch == kEsc) {
        Cancel();
        m_done = true;
        return;
    }
    // Once the column is placed, keys edit its name, except for Enter, which commits. Space has
    // its mirroring role only before that.
    if (m_column && m_pointCount >= 2) {
        if (ch == kEnter) {
            NextPoint();
            return;
        }
        std::string name = m_column->GetName();
        const NAME_KEY result = ApplyNameKey(name, ch);
        if (result == NAME_KEY::Refused)
            ModalDriver().Beep();
        if (result != NAME_KEY::Changed)
            return;
        EraseNameLabel();
        m_column->SetName(name);
        m_nameTyped = true;
        ShowNamePrompt();
        m_column->Draw();
        return;
    }
    if (m_column && !m_circle && m_pointCount == 1 && (ch == kEnter || ch == kSpace)) {
        if (ch == kEnter) {
            m_rotate = !m_rotate;
            return;
        }
        EraseBand();
        if (m_mode == 0) {
            // Mirrors the section about the joint's x axis: with a depth of 0.5, an offset of 0.1
            // from the top becomes 0.4. A second press restores it.
            m_column->SetDeltaY(m_column->GetYLength() - m_column->GetDeltaY());
        } else {
            std::vector<POINT2D> points = m_column->GetPolygonPoints();
            for (POINT2D& p : points)
                p.y = -p.y;
            m_column->SetPolygonSection(std::move(points), false);
        }
        m_column->Rejoin();
        ShowBand();
        return;
    }
    CCommand::OnKey(ch);
}

void CColumnCommand::OnBarCommand(int32_t commandId, int32_t code)
{
    if (commandId == ID_WIDTH_COMBO || commandId == ID_DEPTH_COMBO)
        OnComboText(commandId, ToolbarComboText(commandId));
    else
        CCommand::OnBarCommand(commandId, code);
}

void CColumnCommand::OnComboText(int32_t commandId, const std::string& text)
{
    // Text that is no number reads as 0 and is dropped with negative and tiny values. An entry of
    // 45 is stored as 0.45, as the default for later columns, and then passed to the hanging one.
    const double value = std::atof(text.c_str());
    if (!(value > kEps) || !std::isfinite(value))
        return;
    // The combo takes centimetres.
    if (!AcceptWithinModelLimit(value * 0.01))
        return;
    CRawRecord r = TheSettings().Record(COLUMN_DEFAULTS);
    if (commandId == ID_WIDTH_COMBO) {
        r.SetDouble(ColumnField::XLength, value * 0.01);
        SetWidth(value * 0.01);
    } else if (commandId == ID_DEPTH_COMBO) {
        r.SetDouble(ColumnField::YLength, value * 0.01);
        SetDepth(value * 0.01);
    }
}

void CColumnCommand::SetWidth(double width) { ResizeAxis(true, width); }
void CColumnCommand::SetDepth(double depth) { ResizeAxis(false, depth); }

void CColumnCommand::ResizeAxis(bool xAxis, double size)
{
    // A circle takes its size from the radius, so width and depth do not apply.
    if (m_circle)
        return;
    // Only the column hanging at its joint follows; a placed one keeps its size.
    if (!m_column || m_pointCount != 1) {
        TheSettings().Record(COLUMN_DEFAULTS).SetDouble(xAxis ? ColumnField::XLength : ColumnField::YLength, size);
        return;
    }
    const double length = xAxis ? m_column->GetXLength() : m_column->GetYLength();
    if (std::fabs(size - length) <= Tol(length))
        return;
    // For x the offset is measured from the left side, so it follows growth to -x; for y it
    // is measured from the upper side, so it follows growth to +y.
    const bool plus = m_column->HasFlags2(xAxis ? OBJF2_COL_PX_ENABLED : OBJF2_COL_PY_ENABLED);
    // With neither direction enabled on this axis the column keeps its size.
    const bool minus = m_column->HasFlags2(xAxis ? OBJF2_COL_NX_ENABLED : OBJF2_COL_NY_ENABLED);
    if (!plus && !minus)
        return;
    EraseBand();
    const double d = size - length;
    const bool offsetFollows = xAxis ? (minus && !plus) : (plus && !minus);
    // Example for x with length 0.4, offset 0.1 and new size 0.6: growing both ways shifts the
    // offset by 0.1 to 0.2, so each side moves 0.1. Growing to -x alone makes it 0.3, and the
    // right side stays 0.3 from the joint. Growing to +x alone leaves it at 0.1.
    const double shift = plus && minus ? d / 2.0 : offsetFollows ? d : 0.0;
    if (xAxis) {
        m_column->SetDeltaX(m_column->GetDeltaX() + shift);
        m_column->SetXLength(size);
    } else {
        m_column->SetDeltaY(m_column->GetDeltaY() + shift);
        m_column->SetYLength(size);
    }
    m_column->Rejoin();
    ShowBand();
}

void CColumnCommand::Cancel()
{
    if (m_column) {
        // The column lets go of its joint and is destroyed before RemoveFreeNodes runs, so it no
        // longer holds the joint when free ones are cleared away.
        m_column->Disconnect();
        if (m_pointCount >= 2) {
            if (m_circle)
                EraseBand();
            else
                m_column->Erase();
        } else if (m_pointCount == 1) {
            EraseBand();
        }
        m_column.reset();
        m_window->RemoveFreeNodes();
    }
    m_rubberBandHidden = true;
    m_pointCount = 0;
    m_placed = false;
    m_done = true;
}
