// An outside dimension over two walls exported to DXF: its chains measured from the wall faces
// on a regeneration, the entities against a golden file, and the file read back by an
// independent reader with a clean audit.

#include "WallTestSupport.h"

#include "drafting/Dimension.h"
#include "model/LayerTable.h"
#include "support/DxfTestSupport.h"
#include "support/FixedTextMeasurer.h"
#include "support/SettingsRecordGuard.h"
#include "view/DxfExport.h"

namespace {

TEST_F(WallTest, OutsideDimensionOverTwoWallsExportsToDxfAndReadsBack)
{
    CSettingsRecordGuard saved{DIMENSION_DEFAULTS};
    TheSettings().InitRecord(DIMENSION_DEFAULTS);
    CFixedTextMeasurer measurer;
    // Two walls in a line with a gap between them, 0.2 thick on their axes.
    const std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}}, {{6, 0}, {9, 0}}});
    const int32_t layer = window->GetLayerTable().GetFirst()->GetId();
    for (CWall* wall : walls)
        wall->SetLayerId(layer);

    // Below the walls, given from right to left: the chains read along +x under the faces.
    auto* d = new CDimension(window, OBJ_OUTSIDE_DIMENSION);
    d->AssignNewId();
    d->SetLayerId(layer);
    d->SetVertexXY(0, 9, -2);
    d->SetVertexXY(1, 0, -2);
    d->OrientForReading();
    d->SetChainOn(CDimension::CHAIN_DETAIL, true);
    d->SetChainOn(CDimension::CHAIN_AXIS, false);
    d->SetChainOn(CDimension::CHAIN_WALL_TOTAL, false);
    d->SetChainOn(CDimension::CHAIN_TOTAL, true);
    d->SetOffsetPlacement(false);
    window->GetObjects().Add(d);
    for (CWall* wall : walls)
        d->AddParent(*wall, true);
    window->Regenerate();
    for (CDrawObject* object : window->GetObjects())
        object->UpdateExtents();

    // The faces nearer the line, end to end; the total over all of them.
    const std::vector<POINT2D> faces{{0, -0.1}, {4, -0.1}, {6, -0.1}, {9, -0.1}};
    ASSERT_EQ(d->DetailPoints().size(), faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        EXPECT_POINT(d->DetailPoints()[i], faces[i].x, faces[i].y);
    EXPECT_POINT(d->TotalPoints()[0], 0.0, -0.1);
    EXPECT_POINT(d->TotalPoints()[1], 9.0, -0.1);

    CTempDir dir;
    const std::string path = dir.File("outside.dxf");
    ASSERT_EQ(ExportDxf(*window, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
    ExpectDxfEntitiesAsGolden(path, SourceDir() + "/tests/architecture/golden/outside_dimension.dxf.txt");

    std::string output;
    ASSERT_NO_FATAL_FAILURE(ReadDxfBack(path, &output));
    SCOPED_TRACE(output);
    // The walls' eight outline lines; the detail chain's line, four bars and end circles; the
    // total's line, two circles and two bars out to it. A value per detail interval, centred
    // above its line ("4.00" is 0.3 wide), and the total's one chain spacing further out.
    EXPECT_NE(output.find("entities CIRCLE=6 LINE=16 TEXT=4\n"), std::string::npos);
    for (const char* text : {"text '4.00' at 1.8500 -1.9900 height 0.1500 angle 0.0000\n",
                             "text '2.00' at 4.8500 -1.9900 height 0.1500 angle 0.0000\n",
                             "text '3.00' at 7.3500 -1.9900 height 0.1500 angle 0.0000\n",
                             "text '9.00' at 4.3500 -2.3900 height 0.1500 angle 0.0000\n"})
        EXPECT_NE(output.find(text), std::string::npos) << text;
}

} // namespace
