// A plastered wall with a door and a window exported to DXF: the entities against a golden
// file, and the file read back by an independent reader with a clean audit.

#include "DoorWindowTestSupport.h"

#include "model/LayerTable.h"
#include "support/DxfTestSupport.h"
#include "view/DxfExport.h"

#include <fstream>

TEST_F(DoorWindowTest, AWallWithADoorAndAWindowExportsToDxfAndReadsBack)
{
    CWall& wall = AddWall({{0, 0}, {8, 0}, 0.2, 0.1, 0.02, 25035});
    window->SetNamingCounter(COUNTER_WINDOW, 1);
    CDoorWindow& door = AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_START, 1.0, 1.0, 2.1},
                                ShippedType("KAPI/TEKKANAT.DIO"));
    CDoorWindow& win = AddDoor(wall, {CDoorWindow::REFERENCE_AXIS, CDoorWindow::FROM_END, 1.5, 1.2, 1.2},
                               ShippedType("PENCERE/CIFTKANAT.DIO"));
    win.SetMirrorAcross(true);
    window->Regenerate();
    for (CDrawObject* object : {static_cast<CDrawObject*>(&wall), static_cast<CDrawObject*>(&door),
                                static_cast<CDrawObject*>(&win)}) {
        object->SetLayerId(window->GetLayerTable().GetFirst()->GetId());
        object->UpdateExtents();
    }

    CTempDir dir;
    const std::string path = dir.File("doors.dxf");
    ASSERT_EQ(ExportDxf(*window, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
    ExpectDxfEntitiesAsGolden(path, SourceDir() + "/tests/architecture/golden/wall_door_window.dxf.txt");

    std::string output;
    ASSERT_NO_FATAL_FAILURE(ReadDxfBack(path, &output));
    // The two annotation circles and the name and size texts are there.
    EXPECT_NE(output.find("CIRCLE=2"), std::string::npos) << output;
    EXPECT_NE(output.find("TEXT="), std::string::npos) << output;
}
