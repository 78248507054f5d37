/*
 * Passes the project's requests on to the application object and its main frame. The table and
 * colour calls go straight to the application and so need it to exist, while the window, title and
 * refresh calls first test for the application and its frame and do nothing, or return null,
 * without them.
 */
#include "app/AppProjectHost.h"

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"

CProjectHost::PEN_TABLE& CAppProjectHost::PenThicknessTable()
{
    return TheApp().PenThicknessTable();
}

CLayerTable* CAppProjectHost::GetLayerTable()
{
    return TheApp().GetLayerTable();
}

void CAppProjectHost::SetLayerTable(std::unique_ptr<CLayerTable> table)
{
    TheApp().SetLayerTable(std::move(table));
}

uint32_t CAppProjectHost::GetColorRef(int index)
{
    return TheApp().GetColorRef(index);
}

CDrawWnd* CAppProjectHost::GetActiveDrawWnd()
{
    // HasApp is asked before TheApp, so the application is not touched when it is absent.
    CMainFrame* frame = HasApp() ? TheApp().MainFrame() : nullptr;
    return frame ? frame->ActiveDrawWnd() : nullptr;
}

void CAppProjectHost::CreateFrame(CDrawWnd& window, bool maximise)
{
    if (CMainFrame* frame = HasApp() ? TheApp().MainFrame() : nullptr)
        frame->CreateDrawFrame(window, maximise);
}

void CAppProjectHost::ActivateFrame(CDrawWnd& window)
{
    if (CMainFrame* frame = HasApp() ? TheApp().MainFrame() : nullptr)
        frame->ActivateDrawFrame(window);
}

void CAppProjectHost::CloseFrame(CDrawWnd& window)
{
    if (CMainFrame* frame = HasApp() ? TheApp().MainFrame() : nullptr)
        frame->CloseDrawFrame(window);
}

void CAppProjectHost::UpdateTitle()
{
    if (HasApp() && TheApp().MainFrame())
        TheApp().MainFrame()->UpdateTitle();
}

void CAppProjectHost::RequestIdleRefresh()
{
    if (HasApp() && TheApp().MainFrame())
        TheApp().MainFrame()->RequestIdleRefresh();
}
