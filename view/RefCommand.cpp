/*
 * Sets the angle lock of the window's coordinate input from a picked object or from two clicked
 * points. Start reads the mode from the option word and either switches an active reference off or
 * waits for a pick. FirstPoint finishes at once when the picked object has a segment; otherwise
 * the point becomes the base of a band that NextPoint completes. Both ways end in ApplyAngle,
 * which keeps the two reference flags exclusive.
 */
#include "view/RefCommand.h"

#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/MainFrameServices.h"
#include "platform/StatusBar.h"
#include "view/TransparentCommandParts.h"

static const bool registered = RegisterCommandClass<CRefCommand>(
    "CRefCommand", {{13450, "@REF PERP"}, {13460, "@REF PARL"}});

CRefCommand::CRefCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    m_cursorId = CURSOR_SELECTION;
    m_coordinateLocksApply = true;
    m_jointTrackingAllowed = false;
}

void CRefCommand::Start()
{
    m_perpendicular = GetOptionWord(1) == "PERP";
    COORDINATE_INPUT& input = m_window->GetCoordinateInput();
    // References into the shared input, so the code below serves both modes and its writes reach
    // the window.
    uint8_t& own = m_perpendicular ? input.perpendicularReference : input.parallelReference;
    uint8_t& other = m_perpendicular ? input.parallelReference : input.perpendicularReference;
    if (own) {
        // Given twice: the aid goes off.
        own = 0;
        input.locks[COORDINATE_INPUT::ANGLE] = 0;
        MainFrameServices().RefreshCoordinateBoxes();
        m_done = true;
        return;
    }
    // Changing mode drops the other reference and its angle lock before the new pick.
    if (other) {
        other = 0;
        input.locks[COORDINATE_INPUT::ANGLE] = 0;
        MainFrameServices().RefreshCoordinateBoxes();
    }
    ShowStatusMessageId(IDS_PICK_REFERENCE);
    m_counter = 0;
}

void CRefCommand::ApplyAngle(double angle)
{
    // In perpendicular mode a line at 30 degrees locks 120. The sum is not wrapped here, so 300
    // gives 390.
    if (m_perpendicular)
        angle += 90.0;
    COORDINATE_INPUT& input = m_window->GetCoordinateInput();
    input.locks[COORDINATE_INPUT::ANGLE] = 1;
    input.values[COORDINATE_INPUT::ANGLE] = angle;
    input.parallelReference = m_perpendicular ? 0 : 1;
    input.perpendicularReference = m_perpendicular ? 1 : 0;
    MainFrameServices().RefreshCoordinateBoxes();
}

void CRefCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_pointCount = 1;
    m_rubberBandHidden = true;
    // With no object under the click, the point just stored serves as the first of two.
    if (!m_pickedObject)
        return;
    SEGMENT2D segment{};
    if (!m_pickedObject->GetSegment(&segment)) {
        ShowStatusMessageId(IDS_REFERENCE_SECOND_POINT);
        return;
    }
    // The reference object shows highlighted while its angle is taken.
    const bool highlighting = m_window->IsHighlighting();
    // The previous highlighting is put back after the draw, or later drawing would be highlighted
    // too.
    m_window->SetHighlighting(true);
    m_pickedObject->Draw();
    m_window->SetHighlighting(highlighting);
    ApplyAngle(LineAngle(segment.start.x, segment.start.y, segment.end.x, segment.end.y));
    // Undoes the count set above, as no second point is needed.
    m_pointCount = 0;
    m_done = true;
}

void CRefCommand::Update()
{
    DrawRubberBandIf(!m_rubberBandHidden);
    m_secondPoint = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CRefCommand::DrawRubberBand()
{
    DrawInvertedLine(*m_window, m_basePoint, m_secondPoint);
}

void CRefCommand::NextPoint()
{
    // Equal points give no direction. Returning before any state changes keeps the base and the
    // band, so another second point can be clicked.
    if (SamePoint(m_basePoint, m_cursorPoint)) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        return;
    }
    DrawRubberBandIf(!m_rubberBandHidden);
    m_rubberBandHidden = true;
    m_secondPoint = m_cursorPoint;
    ApplyAngle(LineAngle(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y));
    m_pointCount = 0;
    m_done = true;
}

void CRefCommand::Cancel()
{
    COORDINATE_INPUT& input = m_window->GetCoordinateInput();
    input.parallelReference = 0;
    input.perpendicularReference = 0;
    DrawRubberBandIf(!m_rubberBandHidden);
    m_rubberBandHidden = true;
    m_pointCount = 0;
    m_done = true;
}
