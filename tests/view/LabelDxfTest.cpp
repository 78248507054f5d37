// A label, a section level mark and a level mark exported to DXF: their lines and texts as entities, read
// back and audited by an independent reader (python3-ezdxf).

#include "drafting/Label.h"
#include "drafting/LevelMark.h"
#include "drafting/SectionLevelMark.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "support/DxfTestSupport.h"
#include "support/FixedTextMeasurer.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"
#include "view/DxfExport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Exports the window and returns the reader's report (empty and a failure when unreadable).
std::string ExportAndRead(CDrawWnd& wnd, const CTempDir& dir, const char* name)
{
    const std::string path = dir.File(name);
    EXPECT_EQ(ExportDxf(wnd, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
    int status = 0;
    const std::string output = RunDxfReader(path, status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("errors 0\n"), std::string::npos) << output;
    return output;
}

}  // namespace

TEST(LabelDxf, LabelAndBothLevelMarksReadBackWithACleanAudit)
{
    CFixedTextMeasurer measurer;
    CProject project;
    CProject* previous = CurrentProject();
    SetCurrentProject(&project);
    const CDefaultSettingsScope labels{LABEL_DEFAULTS};
    const CDefaultSettingsScope marks{SECTION_LEVEL_DEFAULTS};
    CTempDir dir;
    {
        CDrawWnd wnd{nullptr, 0, "plan"};
        auto label = std::make_unique<CLabel>(&wnd);
        label->AssignNewId();
        label->SetVertexXY(0, 0, 0);
        label->SetVertexXY(1, 1, 1);
        label->SetVertexXY(2, 3, 1);
        label->SetText(std::string("Beton"));
        label->Rejoin();
        CLabel* added = label.get();
        wnd.GetObjects().Add(label.release());
        added->UpdateExtents();
        const std::string output = ExportAndRead(wnd, dir, "label.dxf");
        SCOPED_TRACE(output);
        // Two legs and the closed arrow's three sides; the text beside the end.
        EXPECT_NE(output.find("entities LINE=5 TEXT=1\n"), std::string::npos);
        EXPECT_NE(output.find("text 'Beton' at 3.1500 0.8250 height 0.3500 angle 0.0000\n"),
                  std::string::npos);
    }
    {
        CDrawWnd wnd{nullptr, 0, "section"};
        auto mark = std::make_unique<CSectionLevelMark>(&wnd);
        mark->AssignNewId();
        mark->SetVertexXY(0, 1, 3);
        mark->SetTextStyle(1);
        CSectionLevelMark* added = mark.get();
        wnd.GetObjects().Add(mark.release());
        added->UpdateExtents();
        const std::string output = ExportAndRead(wnd, dir, "selev.dxf");
        SCOPED_TRACE(output);
        // The triangle's three sides and the level line; the number beside the triangle.
        EXPECT_NE(output.find("entities LINE=4 TEXT=1\n"), std::string::npos);
        EXPECT_NE(output.find("text '3.00' at 1.3000 3.5000 height 0.2000 angle 0.0000\n"),
                  std::string::npos);
    }
    {
        // A plain drawing has no story: the mark shows the plus-minus zero level, framed.
        const CDefaultSettingsScope levels{LEVEL_DEFAULTS};
        CDrawWnd wnd{nullptr, 0, "levels"};
        auto mark = std::make_unique<CLevelMark>(&wnd);
        mark->AssignNewId();
        mark->SetVertexXY(0, 2, 1);
        mark->SetFrame(true);
        mark->SetWorkingMode(project.GetWorkingMode());
        CLevelMark* added = mark.get();
        wnd.GetObjects().Add(mark.release());
        added->FollowParents();
        added->UpdateExtents();
        const std::string output = ExportAndRead(wnd, dir, "ldim.dxf");
        SCOPED_TRACE(output);
        // The circle, the cross, the line under the number and the frame's four sides.
        EXPECT_NE(output.find("entities CIRCLE=1 LINE=7 TEXT=1\n"), std::string::npos);
        EXPECT_NE(output.find("text '\u00b10.00' at 2.2000 1.0250"), std::string::npos);
    }
    SetCurrentProject(previous);
}
