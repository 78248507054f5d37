#pragma once
// The project's view of the application (CProjectHost): the application's pen-thickness and
// layer tables, its colour table, and the main frame's drawing windows. The application
// object installs it while it exists.

#include "model/ProjectHost.h"

class CAppProjectHost : public CProjectHost {
public:
    PEN_TABLE& PenThicknessTable() override;
    CLayerTable* GetLayerTable() override;
    void SetLayerTable(std::unique_ptr<CLayerTable> table) override;
    uint32_t GetColorRef(int index) override;
    CDrawWnd* GetActiveDrawWnd() override;
    void CreateFrame(CDrawWnd& window, bool maximise) override;
    void ActivateFrame(CDrawWnd& window) override;
    void CloseFrame(CDrawWnd& window) override;
    void UpdateTitle() override;
    void RequestIdleRefresh() override;
};
