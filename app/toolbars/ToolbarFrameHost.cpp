#include "app/toolbars/ToolbarFrameHost.h"

#include "app/toolbars/ToolbarNameDlg.h"
#include "platform/ModalDriver.h"

#include <QMainWindow>

namespace {
CToolbarFrameHost*& CurrentHost()
{
    static CToolbarFrameHost* host = nullptr;
    return host;
}
} // namespace

CToolbarFrameHost* ToolbarFrameHost()
{
    return CurrentHost();
}

void SetToolbarFrameHost(CToolbarFrameHost* host)
{
    CurrentHost() = host;
}

bool CToolbarFrameHost::AskToolbarName(std::string& name)
{
    CToolbarNameDlg dialog(FrameWindow());
    dialog.SetName(name);
    // A scripted OK with an empty name counts as cancelled, as the disabled button would.
    if (ModalDriver().RunModal(dialog) != IDOK || dialog.Name().empty())
        return false;
    name = dialog.Name();
    return true;
}
