/*
 * Fills the shared clipboard in steps. Start either stores the contour and finishes, or takes a
 * selection; ObjectsSelected clones the accepted objects with their parents; FirstPoint shifts
 * those clones to the base point and, for the FILE option, writes them out. The clipboard itself
 * carries the clones from one step to the next, so FirstPoint counts on ObjectsSelected having
 * filled it.
 */
#include "editing/CopyCommand.h"

#include "editing/BlockFileDialog.h"
#include "editing/CopyPlacement.h"
#include "model/BlockFile.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "model/ObjectClipboard.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

namespace {

const bool registered = RegisterCommandClass<CCopyCommand>(
    "CCopyCommand", {{CCopyCommand::ID_COPY, "COPY"},
                     {CCopyCommand::ID_COPY_CONTOUR, "COPY CONTOUR"},
                     {CCopyCommand::ID_COPY_FILE, "COPY FILE"}});

bool NotCameraPath(const CDrawObject& object)
{
    return object.GetType() != OBJ_CAMERA_PATH;
}

}  // namespace

CCopyCommand::CCopyCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_cursorId = CURSOR_SELECTION;
}

void CCopyCommand::Start()
{
    if (GetOptionWord(1) == "CONTOUR") {
        ObjectClipboard().Contour() = m_window->GetContour();
        m_done = true;
        return;
    }
    m_pointCount = 0;
    TakeSelection(IDS_SELECT, true);
}

void CCopyCommand::ObjectsSelected()
{
    CObjectClipboard& clipboard = ObjectClipboard();
    clipboard.ClearObjects();
    // A door is never copied without its wall: the objects' parents come along (never their
    // children); camera paths stay behind.
    const std::vector<CDrawObject*> taken = GetSelectedObjects();
    // The ids are read back from the window's selection further down, so what stays behind must be
    // deselected there and the added parents selected.
    for (CDrawObject* object : taken)
        if (!NotCameraPath(*object))
            object->Deselect(true);
    for (CDrawObject* object : CCopyPlacement::WithParents(taken, &NotCameraPath))
        if (!object->IsSelected())
            object->Select();
    m_window->RebuildSelection();
    const std::vector<int32_t> ids = m_window->GetSelectedObjectIds();
    // Each id is looked up again, and one that finds no object is passed over.
    for (int32_t id : ids) {
        CDrawObject* object = m_window->FindObjectById(id);
        if (!object)
            continue;
        object->Deselect(true);
        if (object->GetWindow() == m_window)
            clipboard.Add(object->Clone(), object->GetLayer() ? object->GetLayer()->GetName() : std::string());
    }
    m_window->RebuildSelection();
    clipboard.KeepLinksInside();
    ShowStatusMessageId(IDS_BASE_POINT);
    m_cursorId = CURSOR_BASE_POINT;
}

void CCopyCommand::FirstPoint()
{
    CObjectClipboard& clipboard = ObjectClipboard();
    // The base point becomes 0,0: with the cursor at (100, 50), a vertex at (130, 70) is stored as
    // (30, 20).
    clipboard.MoveAll(-m_cursorPoint.x, -m_cursorPoint.y);
    clipboard.SetFromPlainDrawing(m_window->GetStory() == nullptr);
    m_done = true;
    if (GetOptionWord(1) != "FILE")
        return;
    std::string path;
    // A dialog given up writes no file, but the clipboard keeps its copies.
    if (RunBlockFileDialog(false, path))
        CBlockFile::Write(path, clipboard);
}
