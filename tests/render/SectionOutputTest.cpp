/*
 * Cuts a small fixed building with section jobs and checks what comes out: a new window of lines
 * and hatches, a block on the clipboard, a DXF file, or nothing. Each test hands a section line
 * and a plan window to a job, sets the progress object if it needs one, runs the cut, and then
 * inspects the job, the project and the clipboard. The current project and the object clipboard
 * are shared by the whole process, so they are set up and emptied around each test.
 */
#include "render/SectionJob.h"

#include "drafting/Block.h"
#include "drafting/Hatch.h"
#include "drafting/Line.h"
#include "model/DrawWnd.h"
#include "model/ObjectClipboard.h"
#include "model/Project.h"
#include "model/Story.h"
#include "render/SectionTestSupport.h"
#include "support/DxfTestSupport.h"
#include "support/TestEnvironment.h"
#include "view/DxfExport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

using namespace section_test;

// Stops the run at the given step of the phase with the text id.
class CStoppingProgress : public CSectionProgress {
public:
    CStoppingProgress(int phase, int step) : m_phase(phase), m_stopAt(step) {}
    void BeginPhase(int textId, int range) override
    {
        m_current = textId;
        // The count restarts with each phase, so the stop step is counted from the beginning of
        // the chosen phase.
        m_steps = 0;
        phases.push_back(textId);
        ranges.push_back(range);
    }
    // Steps are counted only in the chosen phase, because the comparison on the left
    // short-circuits. With a stop step of 2, the first call there returns true and the second
    // returns false.
    bool Step() override { return !(m_current == m_phase && ++m_steps >= m_stopAt); }
    void EndPhase() override {}

    // Filled in step with ranges: entry i of both belongs to the i-th phase begun.
    std::vector<int> phases;
    std::vector<int> ranges;

private:
    int m_phase, m_stopAt, m_current = 0, m_steps = 0;
};

// Two columns on the line and a wall behind them in the project's one story; turned, the
// whole plan is turned a quarter about the origin.
CDrawWnd* MakeBuilding(CProject& project, bool turned)
{
    CStory* story = project.InsertStory(0, true);
    CDrawWnd* window = story->GetWindow();
    int32_t id = 1;
    for (BOX2D plan : {BOX2D{0.0, -0.2, 0.4, 0.2}, BOX2D{4.0, -0.2, 4.4, 0.2},
                       BOX2D{0.0, 2.0, 4.4, 2.2}}) {
        // A quarter turn takes (x, y) to (-y, x). The old ymax, negated, becomes the new xmin,
        // which keeps minimum below maximum: {4.0, -0.2, 4.4, 0.2} becomes {-0.2, 4.0, 0.2, 4.4}.
        if (turned)
            plan = {-plan.ymax, plan.xmin, -plan.ymin, plan.xmax};
        auto* box = new CBoxTestObject(window, plan, 3.0);
        box->SetId(id++);
        window->GetObjects().Add(box);
    }
    return window;
}

class SectionOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentProject(&project);
        window = MakeBuilding(project, false);
        ObjectClipboard().Clear();
    }
    void TearDown() override
    {
        ObjectClipboard().Clear();
        // The project is a member of the fixture and is destroyed after this, so the global
        // pointer must not keep its address.
        SetCurrentProject(nullptr);
    }

    // The cast also accepts classes derived from T, so these are counted too.
    template <class T>
    static int Count(const CDrawWnd& drawing)
    {
        int n = 0;
        for (const CDrawObject* object : drawing.GetObjects())
            n += dynamic_cast<const T*>(object) != nullptr;
        return n;
    }

    CProject project;
    CDrawWnd* window = nullptr;
};

TEST_F(SectionOutputTest, AFullSectionOpensAWindowOfLinesAndHatches)
{
    // Runs along y = 0 through both columns and passes 2 m in front of the wall. The default side
    // is the left one, here +y, so the wall stays in view without being cut.
    SECTION_LINE line = MakeLine({{-1.0, 0.0}, {6.0, 0.0}});
    // Phase 0 is there to match no phase, so this object only records. That relies on the phase
    // text ids being nonzero.
    CStoppingProgress progress(0, 0);
    CSectionJob job(&line, window, CSectionJob::MODE_SECTION);
    job.SetProgress(&progress);
    job.CutSection();
    ASSERT_NE(job.NewWindow(), nullptr);
    ASSERT_EQ(project.GetFurtherWindows().size(), 1u);
    EXPECT_EQ(job.NewWindow()->GetTitle(), "KESİT - A");
    // No joint square on the section's line ends.
    EXPECT_FALSE(job.NewWindow()->AreNodesShown());
    // One hatch for each cut column; the wall is only seen, so it gets none.
    EXPECT_EQ(Count<CHatch>(*job.NewWindow()), 2);
    // Four cut sides per column, the wall's outline and the ground line.
    EXPECT_GE(Count<CLine>(*job.NewWindow()), 8);
    const std::vector<int> phases = {IDS_SECTION_PHASE_CUT,   IDS_SECTION_PHASE_PROJECT,
                                     IDS_SECTION_PHASE_CROSS, IDS_SECTION_PHASE_HIDE,
                                     IDS_SECTION_PHASE_POLYGONS, IDS_SECTION_PHASE_DRAW};
    EXPECT_EQ(progress.phases, phases);
    // The building's three boxes each begin a group of their own when they add their faces.
    EXPECT_EQ(progress.ranges[0], 3);   // one step per group
}

TEST_F(SectionOutputTest, StoppingBeforeTheDrawingLeavesNoWindowAndDuringItKeepsWhatWasDrawn)
{
    SECTION_LINE line = MakeLine({{-1.0, 0.0}, {6.0, 0.0}});
    {
        CStoppingProgress progress(IDS_SECTION_PHASE_CROSS, 1);
        CSectionJob job(&line, window, CSectionJob::MODE_SECTION);
        job.SetProgress(&progress);
        job.CutSection();
        EXPECT_TRUE(job.IsCancelled());
        EXPECT_EQ(job.NewWindow(), nullptr);
        EXPECT_TRUE(project.GetFurtherWindows().empty());
    }
    // The line count of an uninterrupted run, which the stopped run below must stay under.
    int full = 0;
    {
        CSectionJob job(&line, window, CSectionJob::MODE_SECTION);
        job.CutSection();
        full = Count<CLine>(*job.NewWindow());
    }
    {
        // The second step of the drawing phase stops it: the first ten pieces are drawn.
        CStoppingProgress progress(IDS_SECTION_PHASE_DRAW, 2);
        CSectionJob job(&line, window, CSectionJob::MODE_SECTION);
        job.SetProgress(&progress);
        job.CutSection();
        ASSERT_NE(job.NewWindow(), nullptr);
        // Both hatches must already be there although lines are still missing, so this check
        // depends on the order in which the pieces are drawn.
        EXPECT_EQ(Count<CHatch>(*job.NewWindow()), 2);
        const int drawn = Count<CLine>(*job.NewWindow());
        EXPECT_GT(drawn, 0);
        EXPECT_LT(drawn, full);
    }
}

TEST_F(SectionOutputTest, PlanSectionsPutABlockOfCutOutlinesAtTheOriginOnTheClipboard)
{
    struct Case {
        const char* name;
        int mode;
        double angle;
        int32_t excludedMode;
        // At 90 degrees a point (u, v) of the outlines goes to (-v, u), so 0..4.4 by 0..3 becomes
        // x from -3 to 0 and y from 0 to 4.4.
        BOX2D box;   // of the block on the clipboard
    };
    // The cut outlines span 4.4 along the line and 3 in height.
    const Case cases[] = {
        {"formwork plan", CSectionJob::MODE_FORMWORK_PLAN, 0.0, 0, {0.0, 0.0, 4.4, 3.0}},
        {"foundation plan", CSectionJob::MODE_FOUNDATION_PLAN, 0.0, 1, {0.0, 0.0, 4.4, 3.0}},
        {"turned by the drawing angle", CSectionJob::MODE_FORMWORK_PLAN, 90.0, 0,
         {-3.0, 0.0, 0.0, 4.4}},
    };
    for (const Case& c : cases) {
        ObjectClipboard().Clear();
        CProject own;
        SetCurrentProject(&own);
        const bool turned = c.angle != 0.0;
        CDrawWnd* plan = MakeBuilding(own, turned);
        // The turned line heads along +y, so its left side is -x, where the turned wall stands at
        // x -2.2 to -2.
        SECTION_LINE line = turned ? MakeLine({{0.0, -1.0}, {0.0, 6.0}}, c.angle)
                                   : MakeLine({{-1.0, 0.0}, {6.0, 0.0}}, c.angle);
        CSectionJob job(&line, plan, c.mode);
        job.CutSection();
        EXPECT_TRUE(own.GetFurtherWindows().empty()) << c.name;
        ASSERT_EQ(ObjectClipboard().Entries().size(), 1u) << c.name;
        const auto* block = dynamic_cast<const CBlock*>(ObjectClipboard().Entries()[0].object.get());
        ASSERT_NE(block, nullptr) << c.name;
        EXPECT_EQ(block->GetExcludedMode(), c.excludedMode) << c.name;
        // Outlines and hatches only: no projected edges, no ground line.
        for (const BLOCK_LINE& l : block->Lines())
            EXPECT_EQ(l.colour, 1) << c.name;
        // Four sides for each of the two cut columns.
        EXPECT_EQ(block->Lines().size(), 8u) << c.name;
        EXPECT_EQ(block->Children().size(), 2u) << c.name;
        const BOX2D& box = block->GetBox();
        EXPECT_NEAR(box.xmin, c.box.xmin, 1e-6) << c.name;
        EXPECT_NEAR(box.ymin, c.box.ymin, 1e-6) << c.name;
        EXPECT_NEAR(box.xmax, c.box.xmax, 1e-6) << c.name;
        EXPECT_NEAR(box.ymax, c.box.ymax, 1e-6) << c.name;
        // The block and its box are read through the clipboard entry, so it is emptied only after
        // the last check.
        ObjectClipboard().Clear();
        // The case's own project ends with this pass of the loop, so the fixture's project becomes
        // current again first.
        SetCurrentProject(&project);
    }
}

TEST_F(SectionOutputTest, TheSectionWindowExportsToADxfFileThatReadsBackWithItsLines)
{
    SECTION_LINE line = MakeLine({{-1.0, 0.0}, {6.0, 0.0}});
    CSectionJob job(&line, window, CSectionJob::MODE_SECTION);
    job.CutSection();
    ASSERT_NE(job.NewWindow(), nullptr);
    CTempDir dir;
    const std::string path = dir.File("section.dxf");
    ASSERT_EQ(ExportDxf(*job.NewWindow(), path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
    std::string report;
    // A fatal failure inside the helper ends only the helper; the macro makes it end this test
    // too, before the report is searched.
    ASSERT_NO_FATAL_FAILURE(ReadDxfBack(path, &report));
    // Bitmap hatches stay out of DXF files; the lines are all there is.
    EXPECT_NE(report.find("entities LINE=12\n"), std::string::npos) << report;

    // Every line as the independent reader finds it.
    const std::string command =
        "/usr/bin/python3 " + SourceDir() + "/tests/view/dxf_geometry.py " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string geometry;
    char buffer[4096];
    // The buffer has no terminating zero, so exactly the n bytes read are appended. The loop
    // drains the pipe before it is closed.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        geometry.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << geometry;
    std::vector<LINE_OUT> lines;
    std::istringstream in(geometry);
    for (std::string kind, layer, type; in >> kind;) {
        if (kind != "LINE") {
            // Skips the rest of a line of another kind; kind is only scratch space here and is
            // read anew by the loop condition.
            std::getline(in, kind);
            continue;
        }
        // The colour stays 0, as in the expected lines, since only lines of equal colour are
        // joined.
        LINE_OUT l{};
        in >> layer >> type >> l.x0 >> l.z0 >> l.x1 >> l.z1;
        lines.push_back(l);
    }
    // Worked by hand: the columns' cut outlines (x 0..0.4 and 4..4.4, up to 3), the wall
    // behind between them (its top and its bottom on the ground), the ground line's ends
    // (from -1/3 to 4/3 of the drawing's width 4.4).
    const std::vector<LINE_OUT> expected = JoinAndSort({
        {0.0, 0.0, 0.4, 0.0, 0}, {0.4, 0.0, 0.4, 3.0, 0}, {0.4, 3.0, 0.0, 3.0, 0}, {0.0, 3.0, 0.0, 0.0, 0},
        {4.0, 0.0, 4.4, 0.0, 0}, {4.4, 0.0, 4.4, 3.0, 0}, {4.4, 3.0, 4.0, 3.0, 0}, {4.0, 3.0, 4.0, 0.0, 0},
        {0.4, 3.0, 4.0, 3.0, 0}, {0.4, 0.0, 4.0, 0.0, 0},
        {-4.4 / 3.0, 0.0, 0.0, 0.0, 0}, {4.4, 0.0, 4.0 * 4.4 / 3.0, 0.0, 0},
    });
    // The DXF holds four decimals.
    const std::vector<LINE_OUT> read = JoinAndSort(lines);
    // Joining turns the twelve expected lines into six: one on the ground from about -1.467 to
    // 5.867, one along the top from 0 to 4.4, and four column sides. The sizes must agree before
    // the loop indexes both lists.
    ASSERT_EQ(read.size(), expected.size()) << geometry;
    for (size_t i = 0; i < read.size(); ++i) {
        // Rounding to four decimals shifts a value by up to 0.00005: -4.4/3 is read back as
        // -1.4667.
        EXPECT_NEAR(read[i].x0, expected[i].x0, 1e-4) << i << "\n" << geometry;
        EXPECT_NEAR(read[i].z0, expected[i].z0, 1e-4) << i;
        EXPECT_NEAR(read[i].x1, expected[i].x1, 1e-4) << i;
        EXPECT_NEAR(read[i].z1, expected[i].z1, 1e-4) << i;
    }
}

TEST_F(SectionOutputTest, NothingCollectedMakesNothing)
{
    SECTION_LINE line = MakeLine({{-1.0, 0.0}, {6.0, 0.0}});
    line.settings[SectionSwitch::OnlySelected] = 1;   // and nothing is selected
    CSectionJob job(&line, window, CSectionJob::MODE_SECTION);
    job.CutSection();
    EXPECT_EQ(job.NewWindow(), nullptr);
    // The project is asked as well as the job, so a window that was opened but not reported would
    // show up here.
    EXPECT_TRUE(project.GetFurtherWindows().empty());
}

} // namespace
