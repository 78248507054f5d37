// A plan with a section line exported to DXF and read back by an independent reader
// (python3-ezdxf): the legs, the end marks' sides and the labels as numbers, with a clean
// audit. The device writes no fill entities, so a filled mark comes out as its outline.

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/SectionFields.h"
#include "support/DxfTestSupport.h"
#include "support/FixedTextMeasurer.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"
#include "view/DxfExport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace {

std::multiset<std::string> Rows(const std::string& output, const std::string& kind)
{
    std::multiset<std::string> rows;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(kind + " ", 0) == 0)
            rows.insert(line);
    return rows;
}

} // namespace

TEST(SectionSymbolDxf, LegsMarksAndLabelsReadBackAsNumbers)
{
    CFixedTextMeasurer measurer;
    const CDefaultSettingsScope defaults{SECTION_DEFAULTS};
    CProject project;
    CProject* previous = CurrentProject();
    SetCurrentProject(&project);
    CTempDir dir;

    SECTION_LINE line;
    line.points = {{0, 0}, {2, 0}, {2, 1}, {4, 1}};
    const CRawRecord global = TheSettings().Record(SECTION_DEFAULTS);
    std::memcpy(line.settings.data(), global.Data(), line.settings.size());
    CRawRecord r(line.settings.data(), line.settings.size());
    r.SetText(SectionField::Description, SectionField::NameField, "A");
    r.SetDouble(SectionField::EndMarkSize, 0.3);
    r.SetInt(SectionField::EndMarkStyle, 2);
    project.sectionLines.push_back(line);

    CDrawWnd plan{nullptr, 0, "plan"};
    plan.SetWindowKind(CDrawWnd::KIND_STORY_PLAN);
    const std::string path = dir.File("section.dxf");
    ASSERT_EQ(ExportDxf(plan, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
    int status = 0;
    const std::string output = RunDxfScript("read_dxf_lines.py", path, status);
    SCOPED_TRACE(output);
    EXPECT_EQ(status, 0);
    EXPECT_NE(output.find("errors 0\n"), std::string::npos);
    // Three legs in the section's line type and each mark's three sides.
    const std::multiset<std::string> lines = Rows(output, "LINE");
    for (const char* leg : {"LINE 0.0000 0.0000 2.0000 0.0000 HIDDEN", "LINE 2.0000 0.0000 2.0000 1.0000 HIDDEN",
                            "LINE 2.0000 1.0000 4.0000 1.0000 HIDDEN"})
        EXPECT_EQ(lines.count(leg), 1u) << leg;
    for (const char* side : {"LINE 0.0000 0.1000 0.2000 0.1000", "LINE 0.2000 0.1000 0.1000 0.3000",
                             "LINE 0.1000 0.3000 0.0000 0.1000", "LINE 3.8000 1.1000 4.0000 1.1000",
                             "LINE 4.0000 1.1000 3.9000 1.3000", "LINE 3.9000 1.3000 3.8000 1.1000"}) {
        bool found = false;
        for (const std::string& row : lines)
            found = found || row.rfind(side, 0) == 0;
        EXPECT_TRUE(found) << side;
    }
    EXPECT_EQ(lines.size(), 9u);
    // The labels beside the marks: the first ends at -s/2 (the fixed measurer's "A" is 0.05
    // wide), the last starts at +s/2, both 0.05 above the line.
    const std::multiset<std::string> texts = Rows(output, "TEXT");
    EXPECT_EQ(texts, (std::multiset<std::string>{"TEXT 'A' -0.2000 0.0500 0.1000 0.0000",
                                                 "TEXT 'A' 4.1500 1.0500 0.1000 0.0000"}));
    SetCurrentProject(previous);
}
