/*
 * Places a section level mark with two clicks. FirstPoint creates the mark and shows it as a band,
 * OnKey changes it while it waits, and NextPoint hands it to the drawing, or Cancel drops it.
 * m_mark owns the mark only between those steps, and the band is drawn from it, so the band has to
 * be erased before the mark is changed, moved away or deleted.
 */
#include "drafting/SelevCommand.h"

#include "drafting/SectionLevelMark.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/TypeCodes.h"

#include <utility>

namespace {

SelevSettingsDialog g_settingsDialog = nullptr;

const bool registered = RegisterCommandClass<CSelevCommand>(
    "CSelevCommand",
    {{CSelevCommand::ID_SELEV, "SELEV"}, {CSelevCommand::ID_SELEV_SETTINGS, "SELEV SETTINGS"}});

} // namespace

// Returns the dialog installed before, so a caller can put it back later.
SelevSettingsDialog SetSelevSettingsDialog(SelevSettingsDialog dialog)
{
    return std::exchange(g_settingsDialog, dialog);
}

// Without an installed dialog this returns false, the same as a dialog that was not confirmed.
bool RunSelevSettingsDialog(CDrawWnd* window)
{
    return g_settingsDialog && g_settingsDialog(window);
}

CSelevCommand::CSelevCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name)
{
    (void)registered;
    m_coordinateLocksApply = true;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_cursorId = CURSOR_SELEV;
    m_contextToolbarId = TOOLBAR_SELEV;
}

CSelevCommand::~CSelevCommand() = default;

void CSelevCommand::Start()
{
    m_objectKind = OBJ_SECTION_LEVEL_MARK;
    m_mark.reset();
    // The dialog's result is ignored, so placing goes on after a cancel too. The id is switched to
    // plain SELEV so that repeating the command does not bring the dialog up again.
    if (GetOptionWord(1) == "SETTINGS") {
        RunSelevSettingsDialog(m_window);
        m_commandId = ID_SELEV;
        m_window->SetLastRepeatableCommand(ID_SELEV);
    }
    Prompt(IDS_POINT);
}

void CSelevCommand::FirstPoint()
{
    m_pointCount = 1;
    m_basePoint = m_cursorPoint;
    m_mark = std::make_unique<CSectionLevelMark>(m_window);
    m_mark->AssignNewId();
    m_mark->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    ShowBand();
    Prompt(IDS_FINISH);
}

void CSelevCommand::Update()
{
    // The mark stays where it was put.
}

void CSelevCommand::NextPoint()
{
    if (!m_mark)
        return;
    EraseBand();
    // Ownership leaves with the move, so only the returned pointer may be used for the undo entry.
    CDrawObject* added = AddToDrawing(std::move(m_mark), false);
    PushCreation(added);
    m_pointCount = 0;
    m_done = true;
}

void CSelevCommand::OnKey(uint32_t ch)
{
    if (m_mark && m_pointCount == 1 && (ch == ' ' || ch == 'S' || ch == 's')) {
        // The band is drawn by inversion, so it must be taken away with the same geometry it was
        // drawn with, before the key changes the mark.
        EraseBand();
        if (ch == ' ')
            m_mark->AdvanceTip();
        else
            m_mark->FlipLine();
        ShowBand();
        return;
    }
    CPlacingCommand::OnKey(ch);
}

void CSelevCommand::Cancel()
{
    if (m_pointCount != 0)
        EraseBand();
    m_mark.reset();
    m_pointCount = 0;
    m_done = true;
}

void CSelevCommand::DrawRubberBand()
{
    if (!m_mark)
        return;
    WithDrawingMode(kRopInvert, [this](COutputDevice&) { m_mark->DrawRubberBand(); });
}
