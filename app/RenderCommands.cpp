// The main frame's render command: the settings sheet, the scene and the ray-traced picture.

#include "app/MainFrame.h"
#include "app/ProgressDlg.h"
#include "model/Project.h"
#include "platform/WaitCursor.h"
#include "render/Renderer.h"
#include "render/dialogs/RenderSettingsSheet.h"

#include <memory>

namespace {

// The progress dialog as the scene build reports to it.
class CRenderProgressDlg : public CRenderProgress {
public:
    explicit CRenderProgressDlg(CProgressDlg* dialog) : m_dialog(dialog) {}
    void SetText(int stringId) override
    {
        if (m_dialog)
            m_dialog->SetLineId(stringId, 0);
    }
    void SetRange(double total) override
    {
        if (m_dialog)
            m_dialog->SetRange(total);
    }
    void SetPosition(double position) override
    {
        if (m_dialog)
            m_dialog->SetPos(position);
    }

private:
    CProgressDlg* m_dialog;
};

} // namespace

void CMainFrame::OnRenderPicture()
{
    const CProject* project = CurrentProject();
    if (!project)
        return;
    std::string title;
    if (RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, &title, false) != CRenderSettingsSheet::ID_RENDER)
        return;
    auto renderer = std::make_unique<CRenderer>(CRenderer::KIND_RAY_TRACE, title);
    {
        CRenderProgressDlg progress(BeginProgress(1));
        renderer->SetProgress(&progress);
        renderer->BuildScene(*project);
        renderer->SetProgress(nullptr);
        EndProgress();
    }
    {
        CWaitCursor wait;
        renderer->RayTrace();
    }
    // The window keeps the picture; the renderer goes.
    renderer->EndPictureWindow();
}
