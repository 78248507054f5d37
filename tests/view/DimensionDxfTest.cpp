// A free dimension exported to DXF: its chain line, extension bars, end circles and value
// texts as entities, read back and audited by an independent reader (python3-ezdxf).

#include "drafting/Dimension.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "support/DxfTestSupport.h"
#include "support/FixedTextMeasurer.h"
#include "support/TestEnvironment.h"
#include "view/DxfExport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(DimensionDxf, FreeDimensionReadsBackWithACleanAudit)
{
    CFixedTextMeasurer measurer;
    CProject project;
    CProject* previous = CurrentProject();
    SetCurrentProject(&project);
    const CRawRecord r = TheSettings().Record(DIMENSION_DEFAULTS);
    const std::vector<uint8_t> saved(r.Data(), r.Data() + r.Size());
    TheSettings().InitRecord(DIMENSION_DEFAULTS);
    CTempDir dir;
    {
        CDrawWnd wnd{nullptr, 0, "plan"};
        auto dimension = std::make_unique<CDimension>(&wnd, OBJ_FREE_DIMENSION);
        dimension->AssignNewId();
        for (const double x : {0.0, 1.5, 4.0})
            dimension->AddDetailPoint(x, 0.0);
        dimension->SetVertexXY(0, 3.0, 1.0);
        dimension->SetVertexXY(1, 0.0, 1.0);
        dimension->SetExtensionStyle(1);
        dimension->SetColour(3);
        dimension->OrientForReading();
        dimension->SetChainEnds(CDimension::CHAIN_DETAIL);
        dimension->SortChain(CDimension::CHAIN_DETAIL);
        CDimension* added = dimension.get();
        wnd.GetObjects().Add(dimension.release());
        added->FollowParents();
        added->UpdateExtents();

        const std::string path = dir.File("dimension.dxf");
        ASSERT_EQ(ExportDxf(wnd, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
        int status = 0;
        const std::string output = RunDxfReader(path, status);
        ASSERT_EQ(status, 0) << output;
        SCOPED_TRACE(output);
        EXPECT_NE(output.find("errors 0\n"), std::string::npos);
        // The chain line and three bars; three end circles; a text per interval.
        EXPECT_NE(output.find("entities CIRCLE=3 LINE=4 TEXT=2\n"), std::string::npos);
        // Centred on their intervals, the text offset above the line ("1.50" is 0.3 wide).
        EXPECT_NE(output.find("text '1.50' at 0.6000 1.0100 height 0.1500 angle 0.0000\n"),
                  std::string::npos);
        EXPECT_NE(output.find("text '2.50' at 2.6000 1.0100 height 0.1500 angle 0.0000\n"),
                  std::string::npos);
    }
    CRawRecord back = TheSettings().Record(DIMENSION_DEFAULTS);
    std::copy(saved.begin(), saved.end(), back.Data());
    SetCurrentProject(previous);
}
