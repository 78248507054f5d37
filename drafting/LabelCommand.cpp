/*
 * Places a leader label by three clicks, with m_pointCount as the state: 0 before the tip is set,
 * afterwards the index of the vertex that follows the cursor. FirstPoint creates the label, Update
 * moves the current vertex, and NextPoint fixes it and calls Finish after the end point. The
 * command owns the label until Finish hands it to the drawing or Cancel drops it; both set the
 * count back to 0 and raise m_done.
 */
#include "drafting/LabelCommand.h"

#include "drafting/Label.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"
#include "platform/ModalDriver.h"

#include <utility>

namespace {

// While this is null, RunLabelSettingsDialog returns false and the label defaults stay as they
// are.
LabelSettingsDialog g_settingsDialog = nullptr;

const bool registered = RegisterCommandClass<CLabelCommand>(
    "CLabelCommand",
    {{CLabelCommand::ID_LABEL, "LABEL"}, {CLabelCommand::ID_LABEL_SETTINGS, "LABEL SETTINGS"}});

} // namespace

LabelSettingsDialog SetLabelSettingsDialog(LabelSettingsDialog dialog)
{
    return std::exchange(g_settingsDialog, dialog);
}

bool RunLabelSettingsDialog(CDrawWnd* window)
{
    return g_settingsDialog && g_settingsDialog(window);
}

CLabelCommand::CLabelCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name)
{
    (void)registered;
    m_coordinateLocksApply = true;
    m_objectSnapsAllowed = true;
    m_cursorId = CURSOR_LABEL;
    m_contextToolbarId = TOOLBAR_LABEL;
}

CLabelCommand::~CLabelCommand() = default;

void CLabelCommand::Start()
{
    m_objectKind = OBJ_LABEL;
    m_label.reset();
    if (GetOptionWord(1) == "SETTINGS") {
        RunLabelSettingsDialog(m_window);
        // The command turns into plain LABEL, so repeating it does not open the dialog again. The
        // dialog's result is not used: after Cancel there, placing still goes on.
        m_commandId = ID_LABEL;
        m_window->SetLastRepeatableCommand(ID_LABEL);
    }
    Prompt(IDS_TIP);
}

void CLabelCommand::FirstPoint()
{
    m_pointCount = 1;
    m_basePoint = m_cursorPoint;
    m_label = std::make_unique<CLabel>(m_window);
    // The id is used up even when the command is cancelled.
    m_label->AssignNewId();
    // All three vertices start on the tip, so the legs not yet placed have no length.
    for (int i = 0; i < 3; ++i)
        m_label->SetVertexXY(i, m_basePoint.x, m_basePoint.y);
    m_rubberBandHidden = true;
    Prompt(IDS_ELBOW);
}

void CLabelCommand::Update()
{
    if (!m_label || m_pointCount == 0)
        return;
    // The old band goes first, because DrawRubberBand takes its end from m_secondPoint, which
    // changes next.
    EraseBand();
    m_secondPoint = m_cursorPoint;
    m_label->SetVertexXY(m_pointCount, m_cursorPoint.x, m_cursorPoint.y);
    ShowBand();
}

void CLabelCommand::NextPoint()
{
    if (!m_label)
        return;
    EraseBand();
    m_label->SetVertexXY(m_pointCount, m_cursorPoint.x, m_cursorPoint.y);
    if (m_pointCount == 1) {
        m_pointCount = 2;
        // From here the band runs from the elbow to the cursor.
        m_basePoint = m_cursorPoint;
        m_rubberBandHidden = true;
        Prompt(IDS_END);
        return;
    }
    Finish();
}

void CLabelCommand::Finish()
{
    std::string text;
    if (!ModalDriver().InputText(MessageOwner(), IDS_TEXT, text, CLabel::kMaxTextLength)) {
        Cancel();
        return;
    }
    m_label->SetText(text);
    // Rejoin measures the text, so the text must be set before it.
    m_label->Rejoin();
    m_label->SetName(text);
    CDrawObject* added = AddToDrawing(std::move(m_label), true);
    PushCreation(added);
    m_pointCount = 0;
    m_done = true;
}

void CLabelCommand::Cancel()
{
    if (m_pointCount != 0)
        EraseBand();
    if (m_label) {
        m_label->Erase();
        m_label.reset();
    }
    m_pointCount = 0;
    m_done = true;
}

void CLabelCommand::DrawRubberBand()
{
    WithDrawingMode(kRopInvert, [this](COutputDevice& device) {
        device.DrawSolidLine(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
    });
}
