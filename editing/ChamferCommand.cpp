/*
 * Picks two lines one after the other and replaces them with shortened ones and a bevel between
 * the cuts. Chamfer does its geometry checks before it opens a replacement step, so a refusal
 * leaves the drawing and its history alone. The picked pointers are borrowed from the window:
 * after success the objects belong to the step and the pointers are cleared, while after a refusal
 * they are still needed to regenerate around the lines.
 */
#include "editing/ChamferCommand.h"

#include "editing/FilletChamferDialog.h"
#include "editing/LineCorner.h"
#include "editing/ReplacementStep.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <cmath>

namespace {

const bool registered =
    RegisterCommandClass<CChamferCommand>("CChamferCommand", {{CChamferCommand::ID_CHAMFER, "CHAMFER"}});

}  // namespace

CChamferCommand::CChamferCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECTION;
    m_contextToolbarId = TOOLBAR_FILLET;
}

void CChamferCommand::Start()
{
    // With the settings option the dialog comes first, and picking follows whatever it answers.
    // The command id is set to the plain chamfer so that a repeat does not open the dialog again.
    if (GetOptionWord(1) == "SETTINGS") {
        RunFilletChamferDialog(m_window);
        m_commandId = ID_CHAMFER;
        m_window->SetLastRepeatableCommand(ID_CHAMFER);
    }
    ShowStatusMessageId(IDS_FIRST_OBJECT);
    m_pointCount = 0;
    m_first = m_second = nullptr;
}

void CChamferCommand::FirstPoint()
{
    m_first = m_window->HitTestTypes(&m_cursorPoint, {OBJ_LINE});
    if (!m_first)
        return;
    m_basePoint = m_cursorPoint;
    m_first->Select();
    ShowStatusMessageId(IDS_SECOND_OBJECT);
    m_pointCount = 1;
}

void CChamferCommand::NextPoint()
{
    CDrawObject* second = m_window->HitTestTypes(&m_cursorPoint, {OBJ_LINE});
    // The same line picked twice has no corner with itself, so the click is ignored and the first
    // pick stays.
    if (!second || second == m_first)
        return;
    m_second = second;
    m_secondPoint = m_cursorPoint;
    m_second->Select();
    m_pointCount = 2;
    // A chamfer regenerates around its lines itself.
    const bool changed = Chamfer();
    if (!changed)
        RegenerateAroundPicked({m_first, m_second});
    m_first = m_second = nullptr;
    m_pointCount = 0;
    m_done = true;
    RequestViewRefresh();
}

void CChamferCommand::Cancel()
{
    DeselectBoth();
    m_pointCount = 0;
    m_window->Invalidate();
    RegenerateAroundPicked({m_first, m_second});
    m_done = true;
}

void CChamferCommand::DeselectBoth()
{
    for (CDrawObject* object : {m_first, m_second})
        if (object)
            object->Deselect(true);
}

bool CChamferCommand::Chamfer()
{
    SEGMENT2D lines[2];
    if (!m_first || !m_second || !m_first->GetSegment(&lines[0]) || !m_second->GetSegment(&lines[1]))
        return false;
    POINT2D corner;
    // The picks go along with the lines to find the corner. After this call only the end of each
    // segment is read, as the end that is kept.
    if (!FindLineCorner(lines[0], m_basePoint, lines[1], m_secondPoint, corner)) {
        ShowStatusMessageId(IDS_PARALLEL);
        DeselectBoth();
        return false;
    }
    const CRawRecord settings = TheSettings().Record(DRAFTING_DEFAULTS);
    const double distances[2] = {settings.GetDouble(DraftingField::ChamferDistance1),
                                 settings.GetDouble(DraftingField::ChamferDistance2)};
    POINT2D cuts[2];
    for (int i = 0; i < 2; ++i) {
        const POINT2D far = lines[i].end;
        const double length = Distance2D(corner, far);
        const double d = distances[i];
        // Each line must be longer than its distance, or nothing of it would remain. This also
        // refuses a zero length, which the division below could not take.
        if (length <= d + Tol(d)) {
            ShowStatusMessageId(IDS_DISTANCE_TOO_LONG);
            DeselectBoth();
            return false;
        }
        // The cut lies d from the corner towards the kept end: corner (0, 0), end (10, 0) and d =
        // 2 give (2, 0).
        cuts[i] = {corner.x + (far.x - corner.x) * d / length, corner.y + (far.y - corner.y) * d / length};
    }
    CReplacementStep step(*m_window, CAPTION_CHAMFER);
    step.Open();
    CDrawObject* objects[2] = {m_first, m_second};
    for (int i = 0; i < 2; ++i)
        step.AddLineLike(*objects[i], cuts[i], lines[i].end);
    // The bevel takes its colour and line type from the first line, so both are read before that
    // line is handed over.
    const int32_t colour = m_first->GetColour();
    const std::string lineType = CReplacementStep::LineTypeOf(*m_first);
    std::vector<std::unique_ptr<CDrawObject>> removed;
    for (CDrawObject* object : objects)
        removed.push_back(step.TakeOut(object));
    step.PushDeleted(std::move(removed));
    // With both distances zero the cuts meet at the corner and no bevel is added; the two lines
    // are just trimmed or extended to it.
    if (!PointsEqual2D(cuts[0], cuts[1]))
        step.AddLine(colour, lineType, cuts[0], cuts[1]);
    step.Finish();
    m_first = m_second = nullptr;
    m_window->Invalidate();
    step.RegenerateAround();
    return true;
}
