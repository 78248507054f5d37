/*
 * Places a level mark with a single click. Start prepares the prompt, after the settings dialog if
 * that was asked for, and FirstPoint does the rest: it builds the mark, joins it, finds its level,
 * draws it, adds it to the window's objects and records the creation.
 */
#include "drafting/LdimCommand.h"

#include "drafting/LevelMark.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/TypeCodes.h"

#include <memory>
#include <utility>

namespace {

LevelSettingsDialog g_settingsDialog = nullptr;

const bool registered = RegisterCommandClass<CLdimCommand>(
    "CLdimCommand",
    {{CLdimCommand::ID_LDIM, "LDIM"}, {CLdimCommand::ID_LDIM_SETTINGS, "LDIM SETTINGS"}});

} // namespace

LevelSettingsDialog SetLevelSettingsDialog(LevelSettingsDialog dialog)
{
    return std::exchange(g_settingsDialog, dialog);
}

bool RunLevelSettingsDialog(CDrawWnd* window)
{
    return g_settingsDialog && g_settingsDialog(window);
}

CLdimCommand::CLdimCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name)
{
    (void)registered;
    m_coordinateLocksApply = true;
    m_objectSnapsAllowed = true;
    m_cursorId = CURSOR_LDIM;
    m_contextToolbarId = TOOLBAR_LDIM;
}

CLdimCommand::~CLdimCommand() = default;

void CLdimCommand::Start()
{
    m_objectKind = OBJ_LEVEL_MARK;
    if (GetOptionWord(1) == "SETTINGS") {
        // The result is ignored, so placing goes on even after the dialog is cancelled.
        RunLevelSettingsDialog(m_window);
        m_commandId = ID_LDIM;
        m_window->SetLastRepeatableCommand(ID_LDIM);
    }
    Prompt(IDS_POINT);
}

void CLdimCommand::FirstPoint()
{
    m_pointCount = 1;
    auto mark = std::make_unique<CLevelMark>(m_window);
    const CProject* project = CurrentProject();
    // Without a project the mark gets mode 0.
    mark->SetWorkingMode(project ? project->GetWorkingMode() : 0);
    mark->AssignNewId();
    // The point must be set before ConnectNew, which seeks a joint there, and before
    // FollowParents, which reads the level there.
    mark->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
    mark->ConnectNew();
    mark->FollowNodes();
    mark->Regenerate();
    mark->FollowParents();
    mark->FinishGeometry();
    mark->UpdateExtents();
    mark->Draw();
    CLevelMark* added = mark.get();
    // Ownership leaves the unique_ptr here; the steps below reach the mark through added.
    m_window->GetObjects().Add(mark.release());
    added->Regenerate();
    added->FollowParents();
    added->FinishGeometry();
    added->UpdateExtents();
    PushCreation(added);
    m_pointCount = 0;
    m_done = true;
}
