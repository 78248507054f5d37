// An L, a tee and a crossing of plastered, hatched walls exported to DXF: the entities against
// a golden file, and the file read back by an independent reader with a clean audit.

#include "WallTestSupport.h"

#include "model/LayerTable.h"
#include "support/DxfTestSupport.h"
#include "view/DxfExport.h"

#include <fstream>

namespace {

TEST_F(WallTest, JoinedWallsExportToDxfAndReadBack)
{
    std::vector<WALL_LAYOUT> layouts;
    auto add = [&layouts](POINT2D a, POINT2D b, double dx) {
        layouts.push_back({{a.x + dx, a.y}, {b.x + dx, b.y}, 0.2, 0.1, 0.02, 25035});
    };
    add({0, 0}, {4, 0}, 0);        // L
    add({0, 0}, {0, 3}, 0);
    add({-2, 0}, {0, 0}, 10);      // tee
    add({0, 0}, {2, 0}, 10);
    add({0, 0}, {0, 3}, 10);
    add({-2, 0}, {0, 0}, 20);      // crossing
    add({0, 0}, {2, 0}, 20);
    add({0, 0}, {0, 2}, 20);
    add({0, -2}, {0, 0}, 20);
    const std::vector<CWall*> walls = AddWalls(layouts);
    size_t lines = 0;
    for (CWall* wall : walls) {
        wall->SetLayerId(window->GetLayerTable().GetFirst()->GetId());
        wall->UpdateExtents();
        lines += wall->GetOutline().size() + wall->GetPlasterSegments().size();
    }

    CTempDir dir;
    const std::string path = dir.File("walls.dxf");
    ASSERT_EQ(ExportDxf(*window, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
    ExpectDxfEntitiesAsGolden(path, SourceDir() + "/tests/architecture/golden/walls_L_T_X.dxf.txt");

    std::string output;
    ASSERT_NO_FATAL_FAILURE(ReadDxfBack(path, &output));
    EXPECT_NE(output.find("entities LINE=" + std::to_string(lines) + "\n"), std::string::npos)
        << output;
}

} // namespace
