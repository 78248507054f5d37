/*
 * Calls the find dialog from Start and marks the command done as soon as that call returns, also
 * when no dialog is installed.
 */
#include "editing/FindCommand.h"

#include "editing/FindObjectDialog.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"

namespace {

const bool registered = RegisterCommandClass<CFindCommand>("CFindCommand", {{CFindCommand::ID_FIND, "FIND"}});

}  // namespace

CFindCommand::CFindCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_FIND;
}

void CFindCommand::Start()
{
    RunFindObjectDialog(*m_window);
    m_done = true;
}
