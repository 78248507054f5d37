// The roof commands driven as a user drives them, without a screen: ROOF (outline clicks with
// the slope combo), RFPLN (reference line, then polygon), their settings variants, local undo
// and cancel, and EXPROOF on roofs drawn by ROOF.

#include "WallCommandTestSupport.h"

#include "architecture/RfplnCommand.h"
#include "architecture/Roof.h"
#include "architecture/RoofCommand.h"
#include "architecture/RoofDialogs.h"
#include "architecture/RoofPlane.h"
#include "editing/ExproofCommand.h"
#include "model/ToolbarComboSeam.h"
#include "support/SettingsRecordGuard.h"
#include "utilities/NumberText.h"

#include <cmath>

namespace {

// Drives the roof commands through simulated clicks and keys, then checks the drawn objects,
// prompts, undo depth and message boxes. The fixture swaps the toolbar combo for lambdas, so a
// test types a slope by setting slopeText and reads what a command offered from the recorded
// vectors. A test starts a command, feeds it points through Clicks and looks the finished objects
// up in the window again after each step. One window serves all cases of a looped test, so a case
// has to undo or cancel its work before the next one starts.
constexpr uint32_t kEsc = 27, kEnter = 13;

// A click, with the text typed into the slope combo before it (null: left as it is).
struct CLICK {
    double x, y;
    // Null and "0" differ: {10, 0} keeps whatever text an earlier click left, while "0" types a
    // flat slope.
    const char* slope = nullptr;
};

class RoofCommandTest : public WallCommandTest {
protected:
    RoofCommandTest()
    {
        // The lambdas capture this fixture, so they must not stay installed after it is gone; the
        // seam they replace is kept for the destructor. A read of any combo other than the slope
        // combo gives an empty text.
        m_previousSeam = SetToolbarComboSeam(
            {[this](int32_t id, const std::string& t) { comboItems.push_back({id, t}); },
             [this](int32_t id, const std::string& t) { comboSelections.push_back({id, t}); },
             [this](int32_t id) { return id == CRoofCommand::ID_SLOPE_COMBO ? slopeText : std::string(); },
             [this] { ++pictureRefreshes; }, {}, {}});
        // No test expects 33 as a result, so a slope wrongly taken from the record instead of the
        // combo shows up.
        TheSettings().Record(ROOF_DEFAULTS).SetDouble(RoofField::Slope, 33.0);
        TheSettings().Record(ROOF_PLANE_DEFAULTS).SetDouble(RoofPlaneField::Slope, 33.0);
        TheSettings().Record(ROOF_PLANE_DEFAULTS).SetByte(RoofPlaneField::ShowReference, 1);
    }
    ~RoofCommandTest() override
    {
        // Cancelling comes first, so that a command still running ends while the lambdas are
        // installed and the members they write to are alive.
        window->CancelCommands();
        SetToolbarComboSeam(m_previousSeam);
    }

    // The text is set before its click because the command reads the combo while it handles the
    // click. It then stays for the following clicks.
    void Clicks(const std::vector<CLICK>& clicks)
    {
        for (const CLICK& c : clicks) {
            if (c.slope)
                slopeText = c.slope;
            Click(c.x, c.y);
        }
    }
    // The cast is unchecked, so the type code passed in must be the one that belongs to T. Each
    // call scans the window again and shows the drawing as it is at that moment.
    template <class T>
    std::vector<T*> Objects(int32_t type) const
    {
        std::vector<T*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == type)
                out.push_back(static_cast<T*>(o));
        return out;
    }
    std::vector<CRoof*> Roofs() const { return Objects<CRoof>(OBJ_ROOF); }
    std::vector<CRoofPlane*> Planes() const { return Objects<CRoofPlane>(OBJ_ROOF_PLANE); }
    std::string Prompt() const { return status.Last(); }
    static std::string Text(int id) { return ResText(id); }

    std::vector<std::pair<int32_t, std::string>> comboItems, comboSelections;
    std::string slopeText = "100";
    int pictureRefreshes = 0;

private:
    TOOLBAR_COMBO_SEAM m_previousSeam;
    // Built before the constructor body overwrites the two records and destroyed after the
    // destructor body, so it spans every change a test makes to them.
    CSettingsRecordGuard m_guard{ROOF_DEFAULTS, ROOF_PLANE_DEFAULTS};
};

// Turns a slope in percent, as typed, into the degrees a roof edge holds: 100 gives 45, 50 gives
// about 26.565 and -20 about -11.31.
double Degrees(double percent) { return std::atan(percent / 100.0) * 57.2957795131; }

}  // namespace

TEST_F(RoofCommandTest, OutlinesThatCloseMakeOneRoof)
{
    const struct {
        const char* name;
        // The first click completes no edge, so its text counts only if the second click leaves it
        // alone. In the clockwise case "20" belongs to the edge from (0, 0) to (0, 6); turned
        // round, that edge runs from (0, 6) to (0, 0) and comes last, still with 20.
        std::vector<CLICK> clicks;
        // The roof's edges: start point and slope in degrees.
        std::vector<std::array<double, 3>> edges;
    } cases[] = {
        {"a close inside the pick tolerance lands on the first point; 100 gives 45 degrees",
         {{0, 0, "100"}, {10, 0}, {10, 6}, {0, 6}, {0.2, -0.1}},
         {{0, 0, 45}, {10, 0, 45}, {10, 6, 45}, {0, 6, 45}}},
        {"each edge takes the combo's slope at the click that completes it",
         {{0, 0, "100"}, {10, 0}, {10, 6, "50"}, {0, 6, "0"}, {0, 0, "-20"}},
         {{0, 0, 45}, {10, 0, Degrees(50)}, {10, 6, 0}, {0, 6, Degrees(-20)}}},
        {"text that is no number gives slope 0",
         {{0, 0, "abc"}, {6, 0}, {6, 6}, {0, 6}, {0, 0}},
         {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}}},
        // Guards a clockwise outline, which the generation cannot use: it is turned round and
        // every edge keeps its own slope.
        {"a clockwise outline is turned round",
         {{0, 0}, {0, 6, "20"}, {10, 6, "30"}, {10, 0, "40"}, {0, 0, "50"}},
         {{0, 0, Degrees(50)}, {10, 0, Degrees(40)}, {10, 6, Degrees(30)}, {0, 6, Degrees(20)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that the undo top of 1 expected below counts this case's roof alone.
        window->ClearUndo();
        auto* command = Start<CRoofCommand>(CRoofCommand::ID_ROOF);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(Prompt(), Text(CRoofCommand::IDS_OUTLINE));
        Clicks(c.clicks);
        ASSERT_EQ(Roofs().size(), 1u);
        CRoof* roof = Roofs()[0];
        ASSERT_EQ(roof->GetEdgeCount(), int(c.edges.size()));
        for (int i = 0; i < roof->GetEdgeCount(); ++i) {
            const SEGMENT2D& line = roof->GetEdge(i).enteredLine;
            // The index wraps, so the last of four edges is compared with edge 0: the closing
            // click at (0.2, -0.1) must have been stored as exactly (0, 0).
            const auto& next = c.edges[(size_t(i) + 1) % c.edges.size()];
            EXPECT_DOUBLE_EQ(line.start.x, c.edges[size_t(i)][0]) << i;
            EXPECT_DOUBLE_EQ(line.start.y, c.edges[size_t(i)][1]) << i;
            // Exactly on the next edge's start, the first point included.
            EXPECT_DOUBLE_EQ(line.end.x, next[0]) << i;
            EXPECT_DOUBLE_EQ(line.end.y, next[1]) << i;
            EXPECT_NEAR(roof->GetEdge(i).slope, c.edges[size_t(i)][2], 1e-9) << i;
        }
        // The sign tells the direction of the outline, and positive is the counter-clockwise order
        // of the tables. This matters most for the case clicked clockwise.
        EXPECT_GT(roof->OutlineDoubleArea(), 0.0);
        EXPECT_NE(roof->GetId(), 0);
        EXPECT_FALSE(roof->GetEdge(0).faceLines.empty());   // generated
        // All clicks of an outline together make one undo step.
        EXPECT_EQ(window->GetUndoTop(), 1);
        EXPECT_GE(pictureRefreshes, 1);
        // The last slope used is offered next time.
        EXPECT_DOUBLE_EQ(TheSettings().Record(ROOF_DEFAULTS).GetDouble(RoofField::Slope), AtofText(slopeText));
        window->Undo();
        EXPECT_TRUE(Roofs().empty());
        window->Redo();
        EXPECT_EQ(Roofs().size(), 1u);
        // Leaves the window without a roof again, as the next case expects to find exactly one.
        window->Undo();
    }
}

TEST_F(RoofCommandTest, RefusedOutlineClicksKeepTheCommandWaiting)
{
    const struct {
        const char* name;
        std::vector<CLICK> clicks;
        // The prompt depends on whether the repeat is exact. From (10, 0), a click on (0, 0) gives
        // the first edge reversed and reports the same edge, while (0.1, 0.1) only falls within
        // the tolerance of the first point and reports the same point.
        int prompt;
        int edges;   // given so far
    } cases[] = {
        {"an edge given back the other way", {{0, 0}, {10, 0}, {0, 0}}, CRoofCommand::IDS_SAME_EDGES, 1},
        {"an edge repeated on the outline", {{0, 0}, {10, 0}, {10, 6}, {10, 0}}, CRoofCommand::IDS_SAME_EDGES, 2},
        {"the same point twice", {{0, 0}, {10, 0}, {10, 0}}, CRoofCommand::IDS_POINTS_SAME, 1},
        {"a point within the pick tolerance", {{0, 0}, {10, 0}, {10, 0.2}}, CRoofCommand::IDS_POINTS_SAME, 1},
        // Guards a roof of no area: closing a straight outline is refused.
        {"an outline enclosing no area", {{0, 0}, {10, 0}, {5, 0}, {0.1, 0}}, CRoofCommand::IDS_POINTS_SAME, 2},
        {"a close after two points, not exactly on the first",
         {{0, 0}, {10, 0}, {0.1, 0.1}}, CRoofCommand::IDS_POINTS_SAME, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* command = Start<CRoofCommand>(CRoofCommand::ID_ROOF);
        ASSERT_NE(command, nullptr);
        Clicks(c.clicks);
        EXPECT_EQ(Prompt(), Text(c.prompt));
        // The unfinished roof is reached through the command; it is not among the window's objects
        // until the outline closes, hence the empty Roofs() below.
        ASSERT_NE(command->GetRoof(), nullptr);
        EXPECT_EQ(command->GetRoof()->GetEdgeCount(), c.edges);
        EXPECT_FALSE(command->IsDone());
        EXPECT_TRUE(Roofs().empty());
        EXPECT_EQ(window->GetUndoTop(), 0);
        // Ends the waiting command, so the next case begins with a new outline. The undo top of 0
        // checked in each case also shows that the cancelled ones before it recorded nothing.
        Key(kEsc);
        EXPECT_TRUE(Roofs().empty());
    }
}

TEST_F(RoofCommandTest, LocalUndoWalksTheOutlineBack)
{
    auto* command = Start<CRoofCommand>(CRoofCommand::ID_ROOF);
    ASSERT_NE(command, nullptr);
    Clicks({{0, 0}, {10, 0}, {10, 6}});
    // Three points make two edges. Each step back drops the last point with its edge: first one
    // edge with base (10, 0), then no edge with base (0, 0), where the roof still exists because
    // its first point does.
    command->LocalUndo();
    ASSERT_NE(command->GetRoof(), nullptr);
    EXPECT_EQ(command->GetRoof()->GetEdgeCount(), 1);
    EXPECT_EQ(command->GetBasePoint().x, 10.0);
    command->LocalUndo();
    EXPECT_EQ(command->GetRoof()->GetEdgeCount(), 0);
    EXPECT_EQ(command->GetBasePoint().x, 0.0);
    // Taking back the first point discards the roof itself, so GetRoof() must not be used without
    // a null check after this.
    command->LocalUndo();
    EXPECT_EQ(command->GetRoof(), nullptr);
    EXPECT_EQ(command->GetPointCount(), 0);
    // The next click starts a new outline.
    Clicks({{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}});
    ASSERT_EQ(Roofs().size(), 1u);
    EXPECT_DOUBLE_EQ(Roofs()[0]->GetEdge(0).enteredLine.start.x, 2.0);
    // The local undo steps leave no trace in the window's undo list; only the finished roof
    // counts.
    EXPECT_EQ(window->GetUndoTop(), 1);
}

TEST_F(RoofCommandTest, StartFillsTheSlopeComboWithTheDefault)
{
    const struct {
        int32_t id;
        SettingsRecord record;
        size_t field;
    } cases[] = {
        {CRoofCommand::ID_ROOF, ROOF_DEFAULTS, RoofField::Slope},
        {CRfplnCommand::ID_RFPLN, ROOF_PLANE_DEFAULTS, RoofPlaneField::Slope},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        comboItems.clear();
        comboSelections.clear();
        // 37.5 is no multiple of ten, so it cannot be mistaken for one of the fixed entries.
        TheSettings().Record(c.record).SetDouble(c.field, 37.5);
        Start(c.id);
        // The checked entries fit steps of ten from -90: index 9 gives -90 + 90 = 0 and index 18
        // gives 90, which makes 19 fixed entries, with the default appended as the twentieth.
        ASSERT_EQ(comboItems.size(), 20u);
        EXPECT_EQ(comboItems.front(), (std::pair<int32_t, std::string>{17020, "-90"}));
        EXPECT_EQ(comboItems[9].second, "0");
        EXPECT_EQ(comboItems[18].second, "90");
        EXPECT_EQ(comboItems[19].second, "37.5");
        // The whole vector is compared, so a second selection would fail too; that is why both
        // lists are cleared for each case.
        EXPECT_EQ(comboSelections, (std::vector<std::pair<int32_t, std::string>>{{17020, "37.5"}}));
        Key(kEsc);
    }
}

TEST_F(RoofCommandTest, SettingsRunTheDialogThenEnterRepeatsTheCommand)
{
    // Static, so that lambdas without captures can count in them, and reset by hand because
    // statics outlive a single run of the test.
    static int s_roof = 0, s_plane = 0;
    s_roof = s_plane = 0;
    const RoofDialogRunner previousRoof = SetRoofSettingsDialogRunner([](CDrawWnd*) { return ++s_roof, true; });
    const RoofDialogRunner previousPlane =
        SetRoofPlaneSettingsDialogRunner([](CDrawWnd*) { return ++s_plane, true; });
    const struct {
        int32_t settings, repeated;
        // The counts add up over the cases: the second row still expects the one roof dialog of
        // the first.
        int roofDialogs, planeDialogs;
    } cases[] = {
        {CRoofCommand::ID_SETTINGS, CRoofCommand::ID_ROOF, 1, 0},
        {CRfplnCommand::ID_SETTINGS, CRfplnCommand::ID_RFPLN, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        CCommand* command = Start(c.settings);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(s_roof, c.roofDialogs);
        EXPECT_EQ(s_plane, c.planeDialogs);
        EXPECT_EQ(command->GetCommandId(), c.repeated);
        EXPECT_EQ(window->GetLastRepeatableCommand(), c.repeated);
        Key(kEsc);
        // Drops what the start and Esc may have sent, so that the list holds only what Enter
        // causes.
        frame.commands.clear();
        Key(kEnter);
        EXPECT_EQ(frame.commands, std::vector<int32_t>{c.repeated});
    }
    // The runners are set through free functions and do not end with the fixture, so they are put
    // back for later tests.
    SetRoofSettingsDialogRunner(previousRoof);
    SetRoofPlaneSettingsDialogRunner(previousPlane);
}

TEST_F(RoofCommandTest, RfplnDrawsAPlaneFromItsReferenceLineAndPolygon)
{
    auto* command = Start<CRfplnCommand>(CRfplnCommand::ID_RFPLN);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(Prompt(), Text(CRfplnCommand::IDS_FIRST_REFERENCE));
    Clicks({{0, 0, "50"}});
    EXPECT_EQ(Prompt(), Text(CRfplnCommand::IDS_SECOND_REFERENCE));
    // The first reference point again keeps waiting for the second one.
    Clicks({{0, 0}});
    EXPECT_EQ(command->GetPointCount(), 1);
    EXPECT_EQ(Prompt(), Text(CRfplnCommand::IDS_POLYGON));
    Clicks({{10, 0}});
    EXPECT_EQ(command->GetPointCount(), 2);
    Clicks({{0, 0}, {10, 0}});
    // Two polygon vertices: a click on the first one does not close yet.
    Clicks({{0.1, 0.1}});
    EXPECT_EQ(Prompt(), Text(CRfplnCommand::IDS_POINTS_SAME));
    EXPECT_TRUE(Planes().empty());
    Clicks({{10, 10}, {0, 10}, {0.2, 0.1}});
    ASSERT_EQ(Planes().size(), 1u);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    CRoofPlane* plane = Planes()[0];
    ASSERT_EQ(plane->GetVertexCount(), 6);
    // Four polygon vertices come first, then the two reference points in reverse order of their
    // clicks. The closing click at (0.2, 0.1) adds no vertex, which gives 4 + 2 = 6.
    const double expected[6][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {10, 0}, {0, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(plane->X(i), expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(plane->Y(i), expected[i][1]) << i;
        EXPECT_NE(plane->GetNodeId(i), 0) << i;   // every vertex on a joint
    }
    // A roof plane keeps its slope in percent as typed, unlike a roof edge, which holds degrees.
    EXPECT_DOUBLE_EQ(plane->GetSlope(), 50.0);
    EXPECT_EQ(plane->GetShowReference(), 1);
    EXPECT_DOUBLE_EQ(TheSettings().Record(ROOF_PLANE_DEFAULTS).GetDouble(RoofPlaneField::Slope), 50.0);
    // Vertex 2 at (10, 10) lies 10 away from the reference line along y = 0, so 50 percent lifts
    // it by 5; vertex 0 lies on the line and stays at 0.
    double z[4] = {};
    ASSERT_TRUE(plane->ComputeHeights(z));
    EXPECT_NEAR(z[2], 5.0, 1e-9);
    EXPECT_NEAR(z[0], 0.0, 1e-9);
    EXPECT_EQ(window->GetUndoTop(), 1);
    window->Undo();
    EXPECT_TRUE(Planes().empty());
    window->Redo();
    EXPECT_EQ(Planes().size(), 1u);
}

TEST_F(RoofCommandTest, RfplnLocalUndoAndCancel)
{
    auto* command = Start<CRfplnCommand>(CRfplnCommand::ID_RFPLN);
    ASSERT_NE(command, nullptr);
    Clicks({{0, 0}, {10, 0}, {0, 0}, {10, 0}, {10, 10}});
    // While the polygon is open only its own vertices are counted; the two reference points are
    // not among them.
    ASSERT_EQ(command->GetPlane()->GetVertexCount(), 3);
    command->LocalUndo();
    EXPECT_EQ(command->GetPlane()->GetVertexCount(), 2);
    EXPECT_EQ(command->GetBasePoint().x, 10.0);
    EXPECT_EQ(command->GetBasePoint().y, 0.0);
    command->LocalUndo();
    EXPECT_EQ(command->GetPlane()->GetVertexCount(), 1);
    // With only the first vertex left the command starts again.
    command->LocalUndo();
    EXPECT_EQ(command->GetPlane(), nullptr);
    EXPECT_EQ(command->GetPointCount(), 0);
    EXPECT_EQ(Prompt(), Text(CRfplnCommand::IDS_FIRST_REFERENCE));
    Clicks({{0, 0}, {10, 0}, {0, 0}});
    Key(kEsc);
    EXPECT_TRUE(Planes().empty());
    EXPECT_EQ(window->GetUndoTop(), 0);
}

TEST_F(RoofCommandTest, ExproofSplitsTheClickedRoof)
{
    Start<CRoofCommand>(CRoofCommand::ID_ROOF);
    // The tangent of 30 degrees is 0.57735, so this percentage gives 30 degree faces.
    Clicks({{0, 0, "57.735026919"}, {12, 0}, {12, 8}, {0, 8}, {0, 0}});
    ASSERT_EQ(Roofs().size(), 1u);
    auto* exproof = Start<CExproofCommand>(CExproofCommand::ID_EXPROOF);
    ASSERT_NE(exproof, nullptr);
    EXPECT_EQ(Prompt(), Text(CExproofCommand::IDS_PICK_ROOF));
    // Beside the roof: refused, still waiting.
    Click(30, 25);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, Text(CExproofCommand::IDS_WRONG_OBJECT));
    EXPECT_EQ(driver.Boxes()[0].flags, unsigned(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_FALSE(exproof->IsDone());
    Click(6, 0);   // on the eave
    // The boxes pile up over the test, so the message of the second click is entry 1.
    ASSERT_EQ(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes()[1].text, Text(CExproofCommand::IDS_SPLIT_DONE));
    EXPECT_EQ(driver.Boxes()[1].flags, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(Roofs().empty());
    ASSERT_EQ(Planes().size(), 4u);
    // The slope goes from percent to degrees in the roof and back to percent in the planes, hence
    // a tolerance instead of equality.
    for (CRoofPlane* plane : Planes())
        EXPECT_NEAR(plane->GetSlope(), 57.735026919, 1e-6);
    // One undo must bring the roof back and remove all four planes, so the split has to be a
    // single step.
    window->Undo();
    EXPECT_EQ(Roofs().size(), 1u);
    EXPECT_TRUE(Planes().empty());
}

TEST_F(RoofCommandTest, ExproofReportsARoofThatCannotBeSplit)
{
    // A T outline at 30 degrees whose top face lost its ridge after generation: that face's
    // walk does not close.
    Start<CRoofCommand>(CRoofCommand::ID_ROOF);
    Clicks({{4, 0, "57.735026919"}, {8, 0}, {8, 6}, {12, 6}, {12, 10}, {0, 10}, {0, 6}, {4, 6}, {4, 0}});
    ASSERT_EQ(Roofs().size(), 1u);
    // Edge 4 runs from (12, 10) to (0, 10), the top of the T. Only its stored face lines are
    // changed; generating the roof again would restore them.
    Roofs()[0]->GetEdge(4).faceLines.pop_back();
    // Read after the roof is drawn, so its own undo step is included and any step left by the
    // failed split shows.
    const int32_t undoTop = window->GetUndoTop();
    auto* exproof = Start<CExproofCommand>(CExproofCommand::ID_EXPROOF);
    // The click is on edge 0, whose face is intact: one face that does not close refuses the split
    // of the whole roof, and no plane may be left behind.
    Click(6, 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, Text(CExproofCommand::IDS_SPLIT_FAILED));
    EXPECT_FALSE(exproof->IsDone());
    EXPECT_EQ(Roofs().size(), 1u);
    EXPECT_TRUE(Planes().empty());
    EXPECT_EQ(window->GetUndoTop(), undoTop);
}
