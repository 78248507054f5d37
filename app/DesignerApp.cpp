#include "app/DesignerApp.h"

#include "app/MainFrame.h"
#include "geometry/ColorPalette.h"
#include "model/LayerTable.h"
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
    SetProjectHost(&m_projectHost);
}

void CDesignerApp::FillColorTable()
{
    for (int i = 0; i < kColorCount; ++i) {
        uint8_t r = 0, g = 0, b = 0;
        ColorIndexToRGB(i, r, g, b);
        m_colorTable[size_t(i)] = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
    }
}

CDesignerApp::~CDesignerApp()
{
    if (g_app == this)
        g_app = nullptr;
    if (&ProjectHost() == &m_projectHost)
        SetProjectHost(nullptr);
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

void CDesignerApp::SetLayerTable(std::unique_ptr<CLayerTable> table)
{
    m_layerTable = std::move(table);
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
