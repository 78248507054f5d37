/*
 * Collects clicked points, lets the user draw a cutting line and turns both into a dimension
 * block. m_pointCount holds the state: NextPoint stores points until OnRightButton moves on to the
 * line, whose second click calls Generate. Generate adds the crossings with selected lines and
 * axes to m_points, projects them all onto the line and builds lines, circles and texts from them.
 * Marks and cutting line are drawn straight onto the screen, so finishing and cancelling both have
 * to take them off again.
 */
#include "drafting/CrsdimCommand.h"

#include "drafting/Block.h"
#include "drafting/Dimension.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "utilities/NumberText.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

CrsdimSettingsDialog g_settingsDialog = nullptr;

const bool registered = RegisterCommandClass<CCrsdimCommand>(
    "CCrsdimCommand", {{CCrsdimCommand::ID_CRSDIM, "CRSDIM"},
                       {CCrsdimCommand::ID_CRSDIM_SETTINGS, "CRSDIM SETTINGS"}});

// A cutting line shorter than this has no direction.
constexpr double kShortestLine = 1e-7;

} // namespace

CrsdimSettingsDialog SetCrsdimSettingsDialog(CrsdimSettingsDialog dialog)
{
    return std::exchange(g_settingsDialog, dialog);
}

bool RunCrsdimSettingsDialog(CDrawWnd* window)
{
    return g_settingsDialog && g_settingsDialog(window);
}

std::string CrsdimValueText(double length, int32_t digits, bool centimetres)
{
    // The digits count after the scaling: in centimetres with 2 digits, 2.5 is first 250.00 and
    // then 250, while 1.2345 gives 123.45.
    std::string text = DecimalText(length * (centimetres ? 100.0 : 1.0),
                                   int(ClampDimensionDigits(digits)));
    TrimNumberText(text);
    return text;
}

CCrsdimCommand::CCrsdimCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_CRSDIM;
    m_contextToolbarId = TOOLBAR_CRSDIM;
    m_objectKind = OBJ_FREE_DIMENSION;
    m_objectSnapsAllowed = true;
    m_coordinateLocksApply = true;
}

CCrsdimCommand::~CCrsdimCommand() = default;

void CCrsdimCommand::RunSettingsDialog()
{
    RunCrsdimSettingsDialog(m_window);
    m_commandId = ID_CRSDIM;
    m_window->SetLastRepeatableCommand(ID_CRSDIM);
}

void CCrsdimCommand::Start()
{
    m_objectKind = OBJ_FREE_DIMENSION;
    if (GetOptionWord(1) == "SETTINGS")
        RunSettingsDialog();
    Prompt(IDS_GIVE_POINTS);
    m_pointCount = STATE_POINTS;
    m_rubberBandHidden = false;
    m_lineShown = false;
    m_markColour = m_window->GetSelectionColour();
    m_points.clear();
}

void CCrsdimCommand::DrawMark(const POINT2D& p)
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    device->SetPen(m_markColour, 0, 1);
    device->DrawSolidLine(p.x - kMarkHalf, p.y, p.x + kMarkHalf, p.y);
    device->DrawSolidLine(p.x, p.y - kMarkHalf, p.x, p.y + kMarkHalf);
}

void CCrsdimCommand::DrawMarks()
{
    for (const POINT2D& p : m_points)
        DrawMark(p);
}

void CCrsdimCommand::DrawCuttingLine()
{
    // Inverting the same pixels twice restores them, so one call shows the line and the next, with
    // the same ends, removes it. m_lineShown tells which of the two comes next.
    WithDrawingMode(kRopInvert, [this](COutputDevice& device) {
        device.SetPen(m_markColour, 0, 1);
        device.DrawSolidLine(m_basePoint.x, m_basePoint.y, m_second.x, m_second.y);
    });
    m_lineShown = !m_lineShown;
}

void CCrsdimCommand::DrawRubberBand()
{
    DrawMarks();
    if (m_pointCount == STATE_LINE_FIRST || m_pointCount == STATE_LINE_SECOND) {
        // The line is drawn only once its second point follows the cursor.
        if (m_pointCount == STATE_LINE_SECOND)
            DrawCuttingLine();
    }
}

void CCrsdimCommand::Update()
{
    if (m_pointCount != STATE_LINE_SECOND)
        return;
    // The old line goes while m_second still holds its end. The marks are redrawn afterwards
    // because the inverted line may have crossed them.
    if (m_lineShown)
        DrawCuttingLine();
    m_second = m_cursorPoint;
    DrawCuttingLine();
    DrawMarks();
    m_rubberBandHidden = false;
}

void CCrsdimCommand::NextPoint()
{
    switch (m_pointCount) {
    case STATE_POINTS:
        m_points.push_back(m_cursorPoint);
        DrawMark(m_points.back());
        m_localUndoAvailable = true;
        break;
    case STATE_LINE_FIRST:
        Prompt(IDS_AXIS_SECOND);
        m_first = m_cursorPoint;
        m_basePoint = m_cursorPoint;
        m_second = m_cursorPoint;
        m_rubberBandHidden = true;
        m_pointCount = STATE_LINE_SECOND;
        break;
    case STATE_LINE_SECOND:
        m_second = m_cursorPoint;
        m_done = true;
        // From here DrawMark paints in the background colour and so wipes the marks. Generate must
        // run before the points are cleared, because it measures them.
        m_markColour = m_window->GetBackgroundColour();
        DrawMarks();
        if (m_lineShown)
            DrawCuttingLine();
        Generate();
        m_points.clear();
        // Marks wiped in the background colour leave traces on what lay under them.
        m_window->Invalidate();
        break;
    default:
        break;
    }
}

bool CCrsdimCommand::OnRightButton()
{
    // The right button ends the points even when there are none, since crossings with selected
    // lines can supply them all.
    if (m_pointCount != STATE_POINTS)
        return CPlacingCommand::OnRightButton();
    Prompt(IDS_AXIS_FIRST);
    m_pointCount = STATE_LINE_FIRST;
    m_cursorId = CURSOR_AXIS;
    SetCursor();
    return true;
}

void CCrsdimCommand::LocalUndo()
{
    // Undo in a line state gives up only the line; the collected points stay, and the next undo
    // takes the last of them.
    if (m_pointCount == STATE_LINE_FIRST || m_pointCount == STATE_LINE_SECOND) {
        if (m_lineShown)
            DrawCuttingLine();
        m_pointCount = STATE_POINTS;
        m_cursorId = CURSOR_CRSDIM;
        SetCursor();
        Prompt(IDS_GIVE_POINTS);
        return;
    }
    if (m_pointCount != STATE_POINTS || m_points.empty())
        return;
    // The colour is swapped for this one mark only, so marks drawn later keep the selection
    // colour.
    const int32_t colour = std::exchange(m_markColour, m_window->GetBackgroundColour());
    DrawMark(m_points.back());
    m_markColour = colour;
    m_points.pop_back();
    if (m_points.empty())
        m_localUndoAvailable = false;
    // Wiped marks leave traces on what lay under them.
    m_window->Invalidate();
}

void CCrsdimCommand::Cancel()
{
    if (m_pointCount >= STATE_POINTS) {
        m_markColour = m_window->GetBackgroundColour();
        DrawMarks();
        if (m_lineShown)
            DrawCuttingLine();
        if (!m_points.empty())
            m_window->Invalidate();
    }
    m_points.clear();
    m_done = true;
}

CBlock* CCrsdimCommand::Generate()
{
    const SEGMENT2D cut{m_first, m_second};
    for (CDrawObject* object : m_window->GetObjects()) {
        const int32_t type = object->GetType();
        if ((type != OBJ_LINE && type != OBJ_AXIS) || !object->IsSelected())
            continue;
        SEGMENT2D segment;
        POINT2D crossing;
        if (object->GetSegment(&segment) && IntersectSegments(segment, cut, crossing))
            m_points.push_back(crossing);
        // Each selected line or axis is deselected, crossed or not, even when no block is made
        // below.
        object->Deselect(true);
    }

    const CRawRecord d = TheSettings().Record(DIMENSION_DEFAULTS);
    const bool detailOn = d.GetByte(DimensionField::DetailOn) != 0;
    const bool totalOn = d.GetByte(DimensionField::TotalOn) != 0;
    const double cutLength = std::hypot(m_second.x - m_first.x, m_second.y - m_first.y);
    // Crossings are already counted here, so two crossed lines suffice without a click. A null
    // return leaves the object set and the undo list as they were.
    if (m_points.size() < 2 || (!detailOn && !totalOn) || cutLength < kShortestLine)
        return nullptr;

    SortPointsAlongLine(m_points.data(), int(m_points.size()));
    // Each point is replaced by its foot on the line, so a click beside it counts only by its
    // place along it: for a line on the x axis, (3, 0.4) becomes (3, 0).
    LINE2D line;
    line.FromPoints(m_first, m_second);
    line.Normalize();
    for (POINT2D& p : m_points)
        FootOnLine2D(p, line);

    const LOGFONT font = d.GetLogFont(DimensionField::Font);
    const std::string face = font.GetFaceName();
    const int32_t textColour = d.GetInt(DimensionField::TextColour);
    const int32_t lineColour = d.GetInt(DimensionField::LineColour);
    const int32_t markColour = d.GetInt(DimensionField::MarkColour);
    const double textHeight = d.GetDouble(DimensionField::TextHeight);
    const double r = d.GetDouble(DimensionField::TickSize) * 0.5;
    const double ov = d.GetDouble(DimensionField::LineOvershoot);
    const int32_t digits = d.GetInt(DimensionField::Digits);
    const double s = d.GetDouble(DimensionField::ChainSpacing);
    const double textOffset = d.GetDouble(DimensionField::TextOffset);
    const bool centimetres = d.GetByte(DimensionField::InCentimetres) != 0;

    const POINT2D first = m_points.front();
    const POINT2D last = m_points.back();
    double a = LineAngle(first.x, first.y, last.x, last.y);
    if (a > CDimension::kTurnFrom && a <= CDimension::kTurnTo) {
        // Texts stay upright.
        a += 180.0;
        NormalizeAngle(a);
    }
    // u is the reading direction of the texts and n lies 90 degrees to its right: at a = 0 they
    // are (1, 0) and (0, -1), so a positive s puts the total chain below the detail chain. Both
    // use the turned angle, which keeps that order for the reader.
    const POINT2D u{std::cos(a * kDegToRad), std::sin(a * kDegToRad)};
    const POINT2D n{std::cos((a - 90.0) * kDegToRad), std::sin((a - 90.0) * kDegToRad)};

    // The block's origin stays at (0, 0) while it is filled, so drawing coordinates can be passed
    // as relative ones.
    auto block = std::make_unique<CBlock>(m_window);
    auto addText = [&](double length, const POINT2D& p, const POINT2D& q) {
        block->AddText(CrsdimValueText(length, digits, centimetres), (p.x + q.x) / 2,
                       (p.y + q.y) / 2, textHeight, face, a, textColour, TEXT_ALIGN_CENTRE,
                       TEXT_ALIGN_BASELINE);
        // This acts on the last text only, so it has to follow its AddText directly.
        block->OffsetLastText(textOffset);
    };
    auto distance = [](const POINT2D& p, const POINT2D& q) {
        return std::hypot(q.x - p.x, q.y - p.y);
    };
    const POINT2D detailStart{first.x - ov * u.x, first.y - ov * u.y};
    const POINT2D detailEnd{last.x + ov * u.x, last.y + ov * u.y};
    const POINT2D totalStart{detailStart.x + s * n.x, detailStart.y + s * n.y};
    const POINT2D totalEnd{detailEnd.x + s * n.x, detailEnd.y + s * n.y};
    if (detailOn)
        block->AddLine(detailStart.x, detailStart.y, detailEnd.x, detailEnd.y, lineColour);
    if (totalOn) {
        block->AddCircle(first.x + s * n.x, first.y + s * n.y, r, markColour);
        block->AddCircle(last.x + s * n.x, last.y + s * n.y, r, markColour);
        block->AddLine(totalStart.x, totalStart.y, totalEnd.x, totalEnd.y, lineColour);
    }
    if (detailOn) {
        for (const POINT2D& p : m_points)
            block->AddCircle(p.x, p.y, r, markColour);
    }
    // The value is taken between the first and last foot, not between the ends of the drawn line,
    // so the overshoot does not enter it.
    if (totalOn)
        addText(distance(first, last), totalStart, totalEnd);
    if (detailOn) {
        // Each neighbouring pair gives one value: feet at 0, 3 and 7 give 3 and 4, with a total of
        // 7.
        for (size_t i = 0; i + 1 < m_points.size(); ++i)
            addText(distance(m_points[i], m_points[i + 1]), m_points[i], m_points[i + 1]);
    }

    // The object set takes the block over at release, so this pointer serves the undo record, the
    // drawing and the caller afterwards.
    CBlock* added = block.get();
    added->AssignNewId();
    added->Regenerate();
    added->FollowParents();
    added->FinishGeometry();
    added->UpdateExtents();
    m_window->GetObjects().Add(block.release());
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_CRSDIM));
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(added, true));
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_CRSDIM));
    // The count has to equal the three records pushed above, so that one undo step takes back the
    // block together with its captions.
    m_window->NumberUndoGroup(3);
    added->Draw();
    return added;
}
