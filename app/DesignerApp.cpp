#include "app/DesignerApp.h"

#include "app/MainFrame.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"

#include <cassert>

namespace {
CDesignerApp* g_app = nullptr;
}

CDesignerApp::CDesignerApp()
{
    assert(!g_app && "one application object only");
    g_app = this;
    FillColorTable();
    m_penThickness.fill(0.5);
}

void CDesignerApp::FillColorTable()
{
    // PENDING: filled from ColorIndexToRGB (geometry) as soon as the palette is on main.
    for (int i = 0; i < kColorCount; ++i)
        m_colorTable[size_t(i)] = 0;
}

CDesignerApp::~CDesignerApp()
{
    if (g_app == this)
        g_app = nullptr;
}

std::string CDesignerApp::LoadStringAlloc(int id) const
{
    return ResText(id);
}

void CDesignerApp::LoadStringTo(int id, std::string& buffer) const
{
    buffer = Utf8Truncate(ResText(id), 255);
}

void CDesignerApp::SetMessageOwner(QWidget* window)
{
    SetMessageOwnerWindow(window);
}

void CDesignerApp::ResetMessageOwner()
{
    SetMessageOwnerWindow(nullptr);
}

void CDesignerApp::SetMainFrame(CMainFrame* frame)
{
    m_pMainFrame = frame;
    SetMainFrameWindow(frame);
}

CDesignerApp& TheApp()
{
    assert(g_app);
    return *g_app;
}

bool HasApp() { return g_app != nullptr; }
