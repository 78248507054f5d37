/*
 * Finds the roof under a click and has it split itself into planes. FirstPoint does the work
 * through RoofAt, and the command ends only after a successful split.
 */
#include "editing/ExproofCommand.h"

#include "architecture/Roof.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"

namespace {

const bool registered =
    RegisterCommandClass<CExproofCommand>("CExproofCommand", {{CExproofCommand::ID_EXPROOF, "EXPROOF"}});

// The visible roof under the point, the last one drawn when roofs overlap.
CRoof* RoofAt(CDrawWnd& window, const POINT2D& point)
{
    // Overwritten by each later hit: if roofs A and then B are hit, B is returned. It stays null
    // when none is.
    CRoof* found = nullptr;
    for (CDrawObject* object : window.GetObjects()) {
        if (object->GetType() != OBJ_ROOF || object->HasFlags(OBJF_HIDDEN) || !object->IsVisible())
            continue;
        // The box check, edges included, spares the hit test for roofs away from the point.
        const BOX2D& box = object->GetBox();
        if (point.x < box.xmin || point.x > box.xmax || point.y < box.ymin || point.y > box.ymax)
            continue;
        // The type check above is what permits this static_cast.
        if (object->HitTestPoint(point.x, point.y))
            found = static_cast<CRoof*>(object);
    }
    return found;
}

}  // namespace

CExproofCommand::CExproofCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECTION;
    m_objectSnapsAllowed = true;
}

void CExproofCommand::Start()
{
    ShowStatusMessageId(IDS_PICK_ROOF);
}

void CExproofCommand::FirstPoint()
{
    CRoof* roof = RoofAt(*m_window, m_cursorPoint);
    if (!roof) {
        MessageBoxRes(IDS_WRONG_OBJECT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!roof->SplitIntoPlanes()) {
        MessageBoxRes(IDS_SPLIT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Both refusals return before this, so the command stays active for another click.
    m_done = true;
    MessageBoxRes(IDS_SPLIT_DONE, MB_OK | MB_ICONINFORMATION);
}
