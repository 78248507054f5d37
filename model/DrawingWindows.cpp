/*
 * Clears out windows of the same title when asked to, then sets up a new one, hands it to the
 * project and only then opens its frame.
 */
#include "model/DrawingWindows.h"

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "platform/ModalDriver.h"
#include "utilities/MessageBoxes.h"

#include <memory>
#include <vector>

CDrawWnd* CreateDrawingWindow(const std::string& title, bool offerReplace, bool hideJoints, const CLayerTable* layers)
{
    CProject* project = CurrentProject();
    if (!project)
        return nullptr;
    if (offerReplace) {
        // The matches are gathered before any is closed, so CloseWindow never runs while the
        // project's window list is being walked.
        std::vector<CDrawWnd*> same;
        for (const auto& window : project->GetFurtherWindows())
            if (window->GetTitle() == title)
                same.push_back(window.get());
        if (!same.empty()) {
            std::string text;
            FormatResString(text, IDS_REPLACE_DRAWINGS, title.c_str());
            // Any answer but Yes keeps the old windows, and the new one is still made, so titles
            // can repeat.
            if (MessageBoxText(text, MB_YESNO) == IDYES)
                for (CDrawWnd* window : same) {
                    // Removed on the user's word: its frame closes without the keep question.
                    window->SetAskOnClose(false);
                    project->CloseWindow(window);
                }
        }
    }
    auto window = std::make_shared<CDrawWnd>(nullptr, CProject::kPlainWindowIconId, title, layers);
    if (hideJoints)
        window->SetNodesShown(false);
    window->SetWindowKind(CDrawWnd::KIND_PLAIN_2D);
    // Closing it through its window menu asks whether the drawing stays in the project.
    window->SetAskOnClose(true);
    project->AddFurtherWindow(window);
    ProjectHost().CreateFrame(*window, false);
    // The local shared_ptr ends here, so the caller's pointer is good only while the project holds
    // the window.
    return window.get();
}
