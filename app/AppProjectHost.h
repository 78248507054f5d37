#pragma once
// The project's view of the application (CProjectHost): the application's pen-thickness and
// layer tables. The application object installs it while it exists.

#include "model/ProjectHost.h"

class CAppProjectHost : public CProjectHost {
public:
    PEN_TABLE& PenThicknessTable() override;
    CLayerTable* GetLayerTable() override;
    void SetLayerTable(std::unique_ptr<CLayerTable> table) override;
};
