#pragma once
// The dialog kit's view of the application (CDialogKitHost): its colour and pen tables and
// the main frame's active drawing widget, its preview cameras. The application object installs it while it exists.

#include "widgets/DialogKitHost.h"

class CAppDialogKitHost : public CDialogKitHost {
public:
    uint32_t GetColorRef(int index) override;
    double GetPenThickness(int index) override;
    void SetPenThickness(int index, double mm) override;
    QWidget* ActiveDrawingWidget() override;
    PREVIEW_CAMERA* PreviewCamera(int kind) override;
};
