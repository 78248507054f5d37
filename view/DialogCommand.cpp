/*
 * Keeps a table from command ids to plain functions and runs the matching one when a dialog
 * command starts. Registration fills this table and the command factory together, during static
 * initialisation; Start later finds the action by the command's id. The actions defined here
 * forward to the window, to a dialog or to the settings reset.
 */
#include "view/DialogCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "platform/WaitCursor.h"
#include "view/WindowDialogs.h"

#include <map>

namespace {

std::map<int32_t, DialogAction>& Actions()
{
    // A static inside the function is built on first use. Files may register their actions during
    // static initialisation in an unspecified order, so a namespace-level map might not exist yet.
    static std::map<int32_t, DialogAction> actions;
    return actions;
}

void Regenerate(CDrawWnd& window)
{
    // The object lives until the function returns, so it spans the regeneration.
    CWaitCursor wait;
    window.Regenerate();
}

// Every setting back to its default; the project is marked so that the reset is saved with
// it, and its third reserved value (which the reset also puts back) is 1 again.
void ResetSettings(CDrawWnd& /*window*/)
{
    // When the reset reports false, the project is neither changed nor marked as modified.
    if (!RunSettingsReset())
        return;
    if (CProject* project = CurrentProject()) {
        project->reservedValues[2] = 1;
        project->SetModified(true);
    }
}

void Undo(CDrawWnd& window)
{
    window.Undo();
}

void Redo(CDrawWnd& window)
{
    window.Redo();
}

void RemoveFreeNodes(CDrawWnd& window)
{
    // The removal has to stay between the begin and end calls, which belong together.
    window.BeginDeviceDraw();
    window.RemoveFreeNodes();
    window.EndDeviceDraw();
}

void DrawingAids(CDrawWnd& window)
{
    ShowDrawingAidsDialog(window);
}

void DrawingLimits(CDrawWnd& window)
{
    ShowDrawingLimitsDialog(window);
}

// This initialiser exists for its side effect. The chain stops at the first registration that
// returns false.
const bool registered =
    RegisterDialogAction(CDialogCommand::ID_REGEN, "REGEN", &Regenerate) &&
    RegisterDialogAction(CDialogCommand::ID_RESETSET, "RESETSET", &ResetSettings) &&
    RegisterDialogAction(CDialogCommand::ID_UNDO, "UNDO", &Undo) &&
    RegisterDialogAction(CDialogCommand::ID_REDO, "REDO", &Redo) &&
    RegisterDialogAction(CDialogCommand::ID_RENODES, "RENODES", &RemoveFreeNodes) &&
    RegisterDialogAction(CDialogCommand::ID_DDRMODES, "DDRMODES", &DrawingAids) &&
    RegisterDialogAction(CDialogCommand::ID_LIMITS, "LIMITS", &DrawingLimits);

} // namespace

bool RegisterDialogAction(int32_t id, const char* name, DialogAction action)
{
    // Registering an id again replaces its earlier action.
    Actions()[id] = action;
    return RegisterCommandClass<CDialogCommand>("CDialogCommand", {{id, name}});
}

DialogAction FindDialogAction(int32_t id)
{
    const auto found = Actions().find(id);
    return found == Actions().end() ? nullptr : found->second;
}

CDialogCommand::CDialogCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    m_repeatable = name == "DEFAXIS";
}

void CDialogCommand::Start()
{
    // Without an action the command still repaints and finishes, so it cannot stay active. An
    // action must leave the window alive, since it is used again below.
    if (DialogAction action = FindDialogAction(m_commandId))
        action(*m_window);
    m_window->Invalidate();
    m_done = true;
}
