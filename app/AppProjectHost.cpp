#include "app/AppProjectHost.h"

#include "app/DesignerApp.h"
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
