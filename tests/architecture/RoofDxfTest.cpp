// An L-shaped roof exported to DXF: the entities against a golden file, and the file read
// back by an independent reader with a clean audit.

#include "RoofTestSupport.h"

#include "architecture/RoofPlane.h"
#include "model/LayerTable.h"
#include "support/DxfTestSupport.h"
#include "support/TestEnvironment.h"
#include "view/DxfExport.h"

#include <fstream>

// Exports an L-shaped roof, first whole and then split into planes, and checks each file twice:
// against golden text and by the line count an independent reader finds. Both tests give the roof
// a layer, add it to the window and update its extents before exporting. The expected counts are
// tied to the model, visible face lines for the roof and polygon edges for the planes.
TEST_F(RoofTest, LShapedRoofExportsToDxfAndReadsBack)
{
    auto owned = MakeRoof(LOutline(), {30});
    CRoof* roof = owned.release();
    roof->SetId(1);
    roof->SetColour(3);
    roof->SetLayerId(window.GetLayerTable().GetFirst()->GetId());
    window.GetObjects().Add(roof);
    roof->UpdateExtents();

    size_t visible = 0;
    for (int i = 0; i < roof->GetEdgeCount(); ++i)
        for (const ROOF_FACE_LINE& l : roof->GetEdge(i).faceLines)
            visible += l.visible;
    ASSERT_EQ(visible, 20u);   // every face line of the L is drawn, the hips twice

    CTempDir dir;
    for (const DXF_OPTIONS options : {DXF_OPTIONS{false, false}, DXF_OPTIONS{true, false}}) {
        SCOPED_TRACE(options.objectsAsBlocks ? "as blocks" : "plain");
        const std::string path = dir.File("roof.dxf");
        ASSERT_EQ(ExportDxf(window, path, options), DXF_WRITTEN);
        ExpectDxfEntitiesAsGolden(path, SourceDir() + "/tests/architecture/golden/roof_L" +
                                            (options.objectsAsBlocks ? "_blocks" : "") + ".dxf.txt");

        std::string output;
        // A fatal failure inside a helper ends only the helper, so without this wrapper the
        // searches below would run on an output that was never filled.
        ASSERT_NO_FATAL_FAILURE(ReadDxfBack(path, &output));
        if (options.objectsAsBlocks) {
            EXPECT_NE(output.find("entities INSERT=1\n"), std::string::npos) << output;
            EXPECT_NE(output.find("block 1 LINE=20\n"), std::string::npos) << output;
        } else {
            EXPECT_NE(output.find("entities LINE=20\n"), std::string::npos) << output;
        }
    }
}

TEST_F(RoofTest, PlanesOfASplitLShapedRoofExportToDxfAndReadBack)
{
    auto owned = MakeRoof(LOutline(), {30});
    CRoof* roof = owned.release();
    roof->AssignNewId();
    roof->SetLayerId(window.GetLayerTable().GetFirst()->GetId());
    window.GetObjects().Add(roof);
    roof->UpdateExtents();
    ASSERT_TRUE(roof->SplitIntoPlanes());

    // One line per polygon edge of each plane; the reference lines are not drawn.
    int planes = 0, lines = 0;
    for (CDrawObject* o : window.GetObjects())
        if (o->GetType() == OBJ_ROOF_PLANE) {
            ++planes;
            // A closed polygon has as many edges as vertices. A line shared by two planes is
            // counted once for each of them, as each plane draws its own outline.
            lines += static_cast<CRoofPlane*>(o)->GetPolygonCount();
        }
    // One plane for each of the six edges of the L.
    ASSERT_EQ(planes, 6);

    CTempDir dir;
    const std::string path = dir.File("planes.dxf");
    ASSERT_EQ(ExportDxf(window, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
    ExpectDxfEntitiesAsGolden(path, SourceDir() + "/tests/architecture/golden/roof_L_planes.dxf.txt");

    std::string output;
    ASSERT_NO_FATAL_FAILURE(ReadDxfBack(path, &output));
    EXPECT_NE(output.find("entities LINE=" + std::to_string(lines) + "\n"), std::string::npos) << output;
}
