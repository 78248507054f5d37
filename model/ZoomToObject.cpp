/*
 * Frames one object in its drawing window by growing its box in proportion to its size, then
 * optionally records the step for undo and activates the frame.
 */
#include "model/ZoomToObject.h"

#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/ProjectHost.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"

#include <memory>

void ZoomToObject(CDrawObject* object, bool record, bool activate)
{
    // A null object or one without a window changes nothing.
    CDrawWnd* window = object ? object->GetWindow() : nullptr;
    if (!window)
        return;
    const BOX2D& box = object->GetBox();
    // A column box 0.5 wide gains 1.5 per side, 3.5 in all.
    const double k = object->GetType() == OBJ_COLUMN ? 3.0 : 0.6;
    const double dx = (box.xmax - box.xmin) * k;
    const double dy = (box.ymax - box.ymin) * k;
    const double rect[4] = {box.xmin - dx, box.ymin - dy, box.xmax + dx, box.ymax + dy};
    window->ZoomToRect(rect[0], rect[1], rect[2], rect[3]);
    if (record) {
        window->DiscardRedo();
        window->PushUndo(std::make_unique<CZoomUndoRecord>(rect, false));
    }
    if (activate && window->FrameExists())
        ProjectHost().ActivateFrame(*window);
}
