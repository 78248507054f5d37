/*
 * Takes the first selected object in Start and finishes at once, or, when the selection is empty,
 * leaves the command waiting so that NextPoint takes the object hit at the cursor.
 */
#include "editing/GetsetCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "platform/StatusBar.h"

namespace {

const bool registered =
    RegisterCommandClass<CGetsetCommand>("CGetsetCommand", {{CGetsetCommand::ID_GETSET, "GETSET"}});

}  // namespace

CGetsetCommand::CGetsetCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_GETSET;
    m_repeatable = false;
    m_objectSnapsAllowed = false;
}

void CGetsetCommand::Start()
{
    ClearSelection();
    const std::vector<CDrawObject*>& objects = GetSelectedObjects();
    if (objects.empty()) {
        ShowStatusMessageId(IDS_PICK);
        // The first click is a point: it picks the object.
        m_pointCount = 1;
        return;
    }
    CDrawObject* object = objects.front();
    object->StoreDefaults();
    ShowStatusMessageId(IDS_TAKEN);
    object->Deselect(true);
    m_done = true;
}

void CGetsetCommand::NextPoint()
{
    if (CDrawObject* object = m_window->HitTest(&m_cursorPoint))
        object->StoreDefaults();
    // Set whether or not an object was hit, so a click on an empty spot ends the command and
    // leaves the defaults as they were.
    m_done = true;
}
