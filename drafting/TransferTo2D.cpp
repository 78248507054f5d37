/*
 * Replays the window's objects through a flattening output device, so that what they draw arrives
 * as plain objects in a new window of the project. The objects draw through the window's own
 * device pointer, which is why that device is swapped for the loop and put back before the new
 * window is regenerated and framed. A static initialiser installs this as the handler of the
 * window command.
 */
#include "drafting/TransferTo2D.h"

#include "drafting/Flatten2DDevice.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/SectionSymbol.h"
#include "platform/WaitCursor.h"

#include <memory>

CDrawWnd* TransferTo2D(CDrawWnd& window)
{
    CProject* project = CurrentProject();
    if (!project)
        return nullptr;
    CWaitCursor wait;
    window.Regenerate();

    auto target = std::make_shared<CDrawWnd>(nullptr, CProject::kPlainWindowIconId,
                                             window.GetTitle() + " - 2D", &window.GetLayerTable());
    target->SetWindowKind(CDrawWnd::KIND_PLAIN_2D);
    target->SetNodesShown(false);
    // The user is asked on closing whether the new drawing stays in the project.
    target->SetAskOnClose(true);
    project->AddFurtherWindow(target);

    CFlatten2DDevice flatten(&window, target.get());
    // The flattener lives on this stack frame, so the window must get its own device back before
    // the function returns.
    COutputDevice* own = window.SetOutputDevice(&flatten);
    const int32_t mode = project->GetWorkingMode();
    for (CDrawObject* object : window.GetObjects()) {
        flatten.SetDrawPriority(object->GetDrawPriority());
        if (object->GetExcludedMode() != mode && object->IsLayerOn())
            object->Render(false);
    }
    flatten.SetDrawPriority(2);
    DrawSectionSymbols(window);
    window.SetOutputDevice(own);
    target->Regenerate();
    ProjectHost().CreateFrame(*target, false);
    return target.get();
}

namespace {

const bool installed = [] {
    SetWindowCommandHandler(CDrawWnd::ID_TRANSFER_TO_2D, [](CDrawWnd& window) {
        TransferTo2D(window);
    });
    return true;
}();

} // namespace
