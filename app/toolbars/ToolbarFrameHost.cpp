#include "app/toolbars/ToolbarFrameHost.h"

#include "platform/ModalDriver.h"

#include <QMainWindow>

namespace {
CToolbarFrameHost*& CurrentHost()
{
    static CToolbarFrameHost* host = nullptr;
    return host;
}

// The prompt of the toolbar name question (the name dialog's own template id).
constexpr int IDD_TOOLBAR_NAME = 130;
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
    std::string text = name;
    if (!ModalDriver().InputText(FrameWindow(), IDD_TOOLBAR_NAME, text, 255) || text.empty())
        return false;
    name = text;
    return true;
}
