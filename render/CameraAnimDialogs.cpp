/*
 * Finds the selected camera path in a window and hands it to the installed dialog runner. The
 * runner is one global function pointer, so this code needs no knowledge of the dialog itself.
 */
#include "render/CameraAnimDialogs.h"

#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "platform/ModalDriver.h"
#include "render/CameraPath.h"
#include "utilities/MessageBoxes.h"
#include "view/DialogCommand.h"

#include <utility>

namespace {

enum : int { IDS_SELECT_PATH = 21460 };

CameraAnimDlgRunner g_runner = nullptr;

const bool registered = RegisterDialogAction(11460, "ANIMATION", &RunCameraAnimation);

} // namespace

CameraAnimDlgRunner SetCameraAnimDlgRunner(CameraAnimDlgRunner runner)
{
    return std::exchange(g_runner, runner);
}

void RunCameraAnimation(CDrawWnd& window)
{
    (void)registered;
    // The last one found in the set's order.
    CCameraPath* path = nullptr;
    // There is no early exit, so a later selected path replaces an earlier one.
    for (CDrawObject* object : window.GetObjects())
        if (object->GetType() == OBJ_CAMERA_PATH && object->IsSelected())
            path = static_cast<CCameraPath*>(object);
    if (!path) {
        MessageBoxRes(IDS_SELECT_PATH, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // With no runner installed the command ends without a message.
    if (g_runner)
        g_runner(window, *path);
}
