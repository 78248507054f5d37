/*
 * Places lines from successive points: one line, a chain or a rectangle. Start picks the kind,
 * FirstPoint builds the lines, Update moves them with the cursor, and NextPoint checks the point
 * and commits. The steps share m_pointCount: 0 before a first point, 1 while the first line or
 * side is drawn, 2 while a rectangle waits for its width. The command owns the lines until a
 * commit moves them into the drawing, so Cancel drops only uncommitted ones.
 */
#include "drafting/LineCommand.h"

#include "drafting/Line.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CLineCommand>(
    "CLineCommand", {{CLineCommand::ID_SINGLE, "LINE SINGLE"},
                     {CLineCommand::ID_MULTI, "LINE MULTI"},
                     {CLineCommand::ID_RECTANGLE, "LINE RECTANGLE"}});

}  // namespace

CLineCommand::CLineCommand(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_localUndoAvailable = true;
    m_cursorId = CURSOR_LINE;
    m_contextToolbarId = TOOLBAR_LINE;
}

// Lines still held were never in the drawing; they go with the command.
CLineCommand::~CLineCommand() = default;

void CLineCommand::Start()
{
    m_objectKind = OBJ_LINE;
    Prompt(IDS_FIRST_POINT);
    m_line.reset();
    for (auto& side : m_sides)
        side.reset();
    m_startPoints.clear();
    const std::string option = GetOptionWord(1);
    m_multi = option == "MULTI";
    m_rectangle = option == "RECTANGLE";
    if (m_rectangle)
        Prompt(IDS_RECT_FIRST_POINT);
}

std::unique_ptr<CLine> CLineCommand::NewLine() const
{
    auto line = std::make_unique<CLine>(m_window);
    line->AssignNewId();
    line->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    line->SetVertexXY(1, m_basePoint.x, m_basePoint.y);
    return line;
}

void CLineCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_rubberBandHidden = true;
    m_pointCount = 1;
    if (!m_rectangle) {
        m_line = NewLine();
        m_line->ConnectVertexToNode(0);
        Prompt(IDS_SECOND_POINT);
    } else {
        // The sides get no joints yet, because their corners are not known before the third point;
        // CommitRectangle joins them.
        for (auto& side : m_sides)
            side = NewLine();
        Prompt(IDS_RECT_SECOND_POINT);
    }
    m_startPoints.push_back(m_basePoint);
}

void CLineCommand::Update()
{
    // The band is drawn by inverting, so it has to be erased while the vertices still hold the
    // positions it was drawn with; moving them first would leave the old band standing.
    EraseBand();
    if (!m_rectangle) {
        if (m_line)
            m_line->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    } else if (m_pointCount == 1) {
        m_sides[0]->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
        m_sides[0]->SetVertexXY(1, m_cursorPoint.x, m_cursorPoint.y);
    } else {
        SetRectangleWidth();
    }
    ShowBand();
}

// The rectangle on the cursor's side of the first side, as wide as the cursor is far from it.
void CLineCommand::SetRectangleWidth()
{
    // The width d is the cursor's distance from the line through p0 and p1: for (0,0), (4,0) and a
    // cursor at (5,3) it is 3. A strip is built for either side, and the left one is taken when
    // its corner 3 is nearer to the cursor than p1 is, by more than a small tolerance; a tie takes
    // the right one. Coinciding points leave d at 0.
    const POINT2D& p0 = m_basePoint;
    const POINT2D& p1 = m_secondPoint;
    const POINT2D& c = m_cursorPoint;
    LINE2D carrier;
    double d = 0.0;
    if (carrier.FromPoints(p0, p1) == 0 && carrier.Normalize() == 0)
        d = std::fabs(carrier.Evaluate(c));
    double lx[4], ly[4], rx[4], ry[4];
    MakeStripCorners(lx, ly, p0.x, p0.y, p1.x, p1.y, d, d);
    MakeStripCorners(rx, ry, p0.x, p0.y, p1.x, p1.y, d, 0.0);
    const double e = Distance2D(c, p1);
    const bool left = Distance2D(c, {lx[3], ly[3]}) < e - (std::fabs(e) + 1.0) * kEps;
    const double* x = left ? lx : rx;
    const double* y = left ? ly : ry;
    // The sides run 1-2, 2-3, 3-0 and 0-1, so each starts at the corner where the one before it
    // ends and the outline closes.
    const int from[4] = {1, 2, 3, 0};
    const int to[4] = {2, 3, 0, 1};
    for (int i = 0; i < 4; ++i) {
        m_sides[size_t(i)]->SetVertexXY(0, x[from[i]], y[from[i]]);
        m_sides[size_t(i)]->SetVertexXY(1, x[to[i]], y[to[i]]);
    }
}

void CLineCommand::NextPoint()
{
    const POINT2D point = m_cursorPoint;
    if (IsSamePoint(point, m_basePoint) || IsSamePoint(point, m_secondPoint)) {
        Prompt(IDS_SAME_POINTS);
        return;
    }
    if (m_rectangle && m_pointCount == 2) {
        // A third point on the first side's line would make sides of no length.
        LINE2D carrier;
        if (carrier.FromPoints(m_basePoint, m_secondPoint) == 0 && carrier.Normalize() == 0 &&
            std::fabs(carrier.Evaluate(point)) <= Tol(Distance2D(m_basePoint, m_secondPoint))) {
            Prompt(IDS_RECT_NO_WIDTH);
            return;
        }
    }
    EraseBand();
    m_secondPoint = point;
    if (!m_rectangle) {
        CommitLine();
        // CommitLine has given m_line away and marked the command done. A chain takes the done
        // mark back and calls FirstPoint, which builds the next line from the cursor point, where
        // this one ended.
        if (m_multi) {
            m_pointCount = 0;
            TrackSnap(false);
            m_done = false;
            FirstPoint();
        }
    } else if (m_pointCount == 1) {
        m_sides[0]->SetVertexXY(1, point.x, point.y);
        m_pointCount = 2;
        ShowBand();
        Prompt(IDS_RECT_THIRD_POINT);
    } else {
        // The third point is not applied to the sides here: they go into the drawing with the
        // corners the last Update gave them.
        CommitRectangle();
    }
}

void CLineCommand::CommitLine()
{
    m_line->SetVertexXY(1, m_secondPoint.x, m_secondPoint.y);
    m_line->ConnectVertexToNode(1);
    CDrawObject* added = AddToDrawing(std::move(m_line), false);
    PushCreation(added);
    m_done = true;
    m_pointCount = 0;
}

void CLineCommand::CommitRectangle()
{
    m_done = true;
    m_pointCount = 0;
    CLine* added[4] = {};
    for (int i = 0; i < 4; ++i) {
        added[i] = static_cast<CLine*>(AddToDrawing(std::move(m_sides[size_t(i)]), true));
        PushCreation(added[i], i == 0);
    }
    m_window->NumberUndoGroup(4);
    // Adjacent sides share the joint at their common corner.
    for (CLine* side : added) {
        side->ConnectVertexToNode(0);
        side->ConnectVertexToNode(1);
        side->Rejoin();
    }
}

void CLineCommand::DrawRubberBand()
{
    WithDrawingMode(kRopInvert, [this](COutputDevice&) {
        if (m_rectangle) {
            for (auto& side : m_sides)
                if (side)
                    side->DrawRubberBand();
        } else if (m_line) {
            m_line->DrawRubberBand();
        }
    });
}

void CLineCommand::LocalUndo()
{
    // With fewer than two start points no line of a chain has been committed. After points A, B
    // and C the list holds all three: the undo takes back line B-C, C is dropped, and the dragged
    // line starts at B again with its slot 0 on the joint there.
    if (m_startPoints.size() < 2 || !m_line)
        return;
    EraseBand();
    m_window->Undo();
    m_startPoints.pop_back();
    m_basePoint = m_startPoints.back();
    m_line->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    m_line->ConnectVertexToNode(0);
    ShowBand();
}

void CLineCommand::DropUncommitted()
{
    m_line.reset();
    for (auto& side : m_sides)
        side.reset();
}

void CLineCommand::Cancel()
{
    if (m_pointCount != 0)
        EraseBand();
    // FirstPoint may have made a joint for a line that never reached the drawing, so free nodes
    // are removed once the lines are gone.
    DropUncommitted();
    m_window->RemoveFreeNodes();
    m_pointCount = 0;
    m_done = true;
}
