/*
 * Forwards each request of the dialog kit to the application object, fetched anew on each call so
 * that no pointer is kept here.
 */
#include "app/AppDialogKitHost.h"

#include "app/DesignerApp.h"
#include "app/MainFrame.h"

uint32_t CAppDialogKitHost::GetColorRef(int index)
{
    return TheApp().GetColorRef(index);
}

double CAppDialogKitHost::GetPenThickness(int index)
{
    return TheApp().GetPenThickness(index);
}

void CAppDialogKitHost::SetPenThickness(int index, double mm)
{
    TheApp().SetPenThickness(index, mm);
}

PREVIEW_CAMERA* CAppDialogKitHost::PreviewCamera(int kind)
{
    return TheApp().PreviewCamera(kind);
}

QWidget* CAppDialogKitHost::ActiveDrawingWidget()
{
    // Without a main frame there is no drawing widget, and null is returned.
    CMainFrame* frame = TheApp().MainFrame();
    return frame ? frame->ActiveDrawingWidget() : nullptr;
}
