// TRIM: pieces cut per click between crossings with the cutting objects, circles and arcs
// through 0 degrees, the smallest arc, the fence, the undo step of a run and the index over
// many cutters against the plain walk.

#include "CutJoinTestSupport.h"

#include "editing/TrimCommand.h"

#include <cmath>

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

struct TRIM_CASE {
    const char* name;
    // The object to cut: kind 'L' line (a, b, c, d = ends), 'A' arc (centre a, b, radius c,
    // angles d, e), 'C' circle (centre a, b, radius c).
    char kind;
    double a, b, c, d, e;
    std::vector<std::array<double, 4>> cutters;   // lines
    std::vector<POINT2D> picks;                   // exact pick points, in order
    bool trimmed;                                 // the first pick removed something
    std::vector<std::string> remaining;           // lines, arcs and circles after, cutters included
};

std::string CutterText(const std::array<double, 4>& c)
{
    char text[96];
    std::snprintf(text, sizeof text, "L %.3f %.3f %.3f %.3f", c[0], c[1], c[2], c[3]);
    return text;
}

POINT2D At(double cx, double cy, double r, double degrees)
{
    return {cx + r * std::cos(degrees * kRad), cy + r * std::sin(degrees * kRad)};
}

}  // namespace

class TrimCommandTest : public CutJoinTest {
protected:
    CTrimCommand* StartTrim(const std::vector<int32_t>& cutters)
    {
        SelectObjects(cutters);
        auto* trim = Start<CTrimCommand>(CTrimCommand::ID_TRIM);
        EXPECT_EQ(status.Last(), Text(CTrimCommand::IDS_SELECT_CUTTERS));
        EndSelection();
        return trim;
    }
};

TEST_F(TrimCommandTest, PiecesBetweenCrossings)
{
    const TRIM_CASE cases[] = {
        {"line, left of one crossing", 'L', 12, 20, 20, 20, 0, {{16, 18, 16, 22}}, {{14, 20}}, true,
         {"L 20.000 20.000 16.000 20.000"}},
        {"line, right of one crossing", 'L', 12, 20, 20, 20, 0, {{16, 18, 16, 22}}, {{18, 20}}, true,
         {"L 12.000 20.000 16.000 20.000"}},
        // On the crossing the later piece in sort order (larger x) goes.
        {"line, on the crossing", 'L', 12, 20, 20, 20, 0, {{16, 18, 16, 22}}, {{16, 20}}, true,
         {"L 12.000 20.000 16.000 20.000"}},
        // A steep line sorts by y: the upper piece goes.
        {"steep line, on the crossing", 'L', 16, 14, 16, 22, 0, {{14, 18, 18, 18}}, {{16, 18}}, true,
         {"L 16.000 14.000 16.000 18.000"}},
        // A crossing at an end is no crossing.
        {"line touched at its end", 'L', 12, 20, 20, 20, 0, {{20, 18, 20, 22}}, {{18, 20}}, false, {}},
        {"line between two crossings", 'L', 12, 20, 20, 20, 0, {{14, 18, 14, 22}, {18, 18, 18, 22}},
         {{16, 20}}, true, {"L 12.000 20.000 14.000 20.000", "L 20.000 20.000 18.000 20.000"}},
        {"circle crossed twice", 'C', 30, 20, 2, 0, 0, {{27, 20, 33, 20}}, {{30, 22}}, true,
         {"A 30.000 20.000 2.000 180.000 360.000"}},
        {"circle crossed once", 'C', 30, 20, 2, 0, 0, {{30, 20, 33, 20}}, {{30, 22}}, false, {}},
        {"arc through 0, cut at 0, pick at 330", 'A', 30, 20, 2, 300, 60, {{29, 20, 33, 20}},
         {At(30, 20, 2, 330)}, true, {"A 30.000 20.000 2.000 0.000 60.000"}},
        {"arc through 0, cut at 0, pick at 30", 'A', 30, 20, 2, 300, 60, {{29, 20, 33, 20}},
         {At(30, 20, 2, 30)}, true, {"A 30.000 20.000 2.000 300.000 360.000"}},
        // The piece left from the start to a crossing 0.005 degrees on is too short to make.
        {"remaining arc too short", 'A', 30, 20, 2, 0, 90,
         {{30, 20, At(30, 20, 3, 0.005).x, At(30, 20, 3, 0.005).y}}, {At(30, 20, 2, 45)},
         true, {}},
    };
    for (const TRIM_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrafts();
        int32_t object = 0;
        if (c.kind == 'L')
            object = AddLine(c.a, c.b, c.c, c.d, 5, "DASHED");
        else if (c.kind == 'A')
            object = AddArc(c.a, c.b, c.c, c.d, c.e, 5, "DASHED");
        else
            object = AddCircle(c.a, c.b, c.c, 5, "DASHED");
        std::vector<int32_t> cutters;
        std::vector<std::string> expected;
        for (const auto& k : c.cutters) {
            cutters.push_back(AddLine(k[0], k[1], k[2], k[3]));
            expected.push_back(CutterText(k) + " #1 CONTINUOUS");
        }
        for (const std::string& r : c.remaining)
            expected.push_back(r + " #5 DASHED");
        Mark();
        const std::vector<std::string> untouched = Drafts(true);
        CTrimCommand* trim = StartTrim(cutters);
        ASSERT_NE(trim, nullptr);
        CDrawObject* target = Object(object);
        bool done = false;
        for (const POINT2D& p : c.picks) {
            if (c.kind == 'L')
                done = trim->TrimLine(target, p.x, p.y);
            else if (c.kind == 'A')
                done = trim->TrimArc(target, p.x, p.y);
            else
                done = trim->TrimCircle(target, p.x, p.y);
        }
        EXPECT_EQ(done, c.trimmed);
        const int32_t records = trim->GetRecordCount();
        Key(27);
        EXPECT_FALSE(Running());
        if (!c.trimmed) {
            EXPECT_EQ(Drafts(true), untouched);
            EXPECT_NE(Object(object), nullptr);
            EXPECT_EQ(LastGroupSize(), 2);
            continue;
        }
        EXPECT_EQ(Drafts(true), Sorted(expected));
        EXPECT_EQ(Object(object), nullptr);
        // Opening caption, the deletion, a creation per piece, closing caption.
        EXPECT_EQ(LastGroupSize(), records + 1);
        EXPECT_EQ(LastGroupSize(), int32_t(3 + c.remaining.size()));
        ExpectUndoRedo(before, c.name);
    }
}

TEST_F(TrimCommandTest, ClicksTrimAndShowTheFailure)
{
    const int32_t line = AddLine(12, 20, 20, 20);
    const int32_t cutter = AddLine(16, 18, 16, 22);
    const int32_t lonely = AddLine(12, 25, 20, 25);
    Mark();
    StartTrim({cutter});
    EXPECT_EQ(status.Last(), Text(CTrimCommand::IDS_PICK_OBJECT));
    EXPECT_EQ(window->GetCommand()->GetCursorId(), CTrimCommand::kPickCursor);
    Click(18, 25);
    EXPECT_EQ(status.Last(), Text(CTrimCommand::IDS_NO_CROSSING));
    EXPECT_NE(Object(lonely), nullptr);
    Click(13, 20);
    EXPECT_EQ(Object(line), nullptr);
    // The piece is no cutter: the cutter itself has no crossing left.
    Click(16, 21);
    EXPECT_EQ(status.Last(), Text(CTrimCommand::IDS_NO_CROSSING));
    Key(27);
    EXPECT_EQ(Drafts(), Sorted({"L 16.000 18.000 16.000 22.000", "L 20.000 20.000 16.000 20.000",
                                "L 12.000 25.000 20.000 25.000"}));
    EXPECT_EQ(LastGroupSize(), 4);
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    ExpectUndoRedo(before, "clicks");
}

TEST_F(TrimCommandTest, EmptySelectionEndsWithoutRecord)
{
    const int32_t undoBefore = window->GetUndoCurrent();
    Start<CTrimCommand>(CTrimCommand::ID_TRIM);
    EndSelection();
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
}

TEST_F(TrimCommandTest, FenceTrimsWhatItCrossesAndACutterStopsCutting)
{
    const int32_t a = AddLine(12, 20, 20, 20);
    const int32_t b = AddLine(16, 18, 16, 22);
    const int32_t other = AddLine(12.5, 19.5, 13.5, 19.5);   // crossed by the fence, by no cutter
    const int32_t ring = AddCircle(30, 20, 2);
    const int32_t chord = AddLine(27, 20, 33, 20);
    Mark();
    StartTrim({a, b, chord});
    // A fence on empty ground across a (by b's crossing), the lonely line and the circle.
    Click(13, 18.5);
    EXPECT_EQ(window->GetCommand()->GetPointCount(), 1);
    Move(14, 21);
    Click(13, 21.5);
    EXPECT_EQ(Object(a), nullptr);
    EXPECT_NE(Object(other), nullptr);
    Click(29.5, 25);
    Click(30.5, 21);   // crosses the circle's top half only
    EXPECT_EQ(Object(ring), nullptr);
    // a left the cutters: b no longer has a crossing.
    Click(16, 21);
    EXPECT_EQ(status.Last(), Text(CTrimCommand::IDS_NO_CROSSING));
    Key(27);
    EXPECT_EQ(Drafts(), Sorted({"L 20.000 20.000 16.000 20.000", "L 16.000 18.000 16.000 22.000",
                                "L 12.500 19.500 13.500 19.500", "A 30.000 20.000 2.000 180.000 360.000",
                                "L 27.000 20.000 33.000 20.000"}));
    // Captions, two deletions, two creations.
    EXPECT_EQ(LastGroupSize(), 6);
    ExpectUndoRedo(before, "fence");
}

// With many cutters the crossings come from the index; the result is the plain walk's.
TEST_F(TrimCommandTest, ManyCuttersGiveThePlainResult)
{
    std::vector<int32_t> cutters;
    for (int i = 0; i < 60; ++i)
        cutters.push_back(AddLine(12.25 + i * 0.4, 17, 12.25 + i * 0.4, 19));
    // Diagonal cutters far away and one long one across all.
    cutters.push_back(AddLine(11, 17.5, 38, 17.6));
    const int32_t line = AddLine(12, 18, 38, 18);
    Mark();
    CTrimCommand* trim = StartTrim(cutters);
    ASSERT_TRUE(trim->TrimLine(Object(line), 20.1, 18));
    Key(27);
    // Crossings at 12.25 + 0.4 i; 20.1 lies between i = 19 (19.85) and i = 20 (20.25).
    std::vector<std::string> drafts = Drafts();
    EXPECT_NE(std::find(drafts.begin(), drafts.end(), "L 12.000 18.000 19.850 18.000"), drafts.end());
    EXPECT_NE(std::find(drafts.begin(), drafts.end(), "L 38.000 18.000 20.250 18.000"), drafts.end());
    ExpectUndoRedo(before, "many cutters");
}

TEST_F(TrimCommandTest, TheJointsATrimmedLineLeftKeepTheirSquaresOnTheScreen)
{
    window->SetNodesShown(true);
    window->SetViewRect(10.0, 14.0, 26.0, 28.0);
    ASSERT_TRUE(window->AreJointSquaresDrawn());
    // An L whose corner joint stays with the upright after the foot is trimmed.
    const int32_t foot = AddLine(12, 20, 20, 20);
    AddLine(20, 20, 20, 26);
    const int32_t cutter = AddLine(16, 18, 16, 22);
    CTrimCommand* trim = StartTrim({cutter});
    ASSERT_NE(trim, nullptr);
    device.Clear();
    ASSERT_TRUE(trim->TrimLine(Object(foot), 18, 20));
    // The foot was erased in the background colour over the corner; the corner's square must be
    // drawn in the marker colour after that.
    const std::vector<RECORDED_CALL>& calls = device.Calls();
    const int32_t background = window->GetBackgroundColour();
    std::ptrdiff_t erased = -1;
    for (size_t i = 0; i < calls.size(); ++i) {
        const RECORDED_CALL& c = calls[i];
        if ((c.op == "DrawLine" || c.op == "DrawSolidLine") && c.penColour == background &&
            ((c.args[0] == 20 && c.args[1] == 20) || (c.args[2] == 20 && c.args[3] == 20)))
            erased = std::ptrdiff_t(i);
    }
    ASSERT_GE(erased, 0) << "the foot's erase";
    double px = 0.0, py = 0.0;
    window->WorldToClient(20.0, 20.0, &px, &py);
    bool redrawn = false;
    for (size_t i = size_t(erased) + 1; i < calls.size(); ++i) {
        const RECORDED_CALL& c = calls[i];
        if (c.op != "Polyline" || c.penColour != window->GetMarkerColour() || c.args.size() < 8)
            continue;
        const double cx = (c.args[0] + c.args[2] + c.args[4] + c.args[6]) / 4.0;
        const double cy = (c.args[1] + c.args[3] + c.args[5] + c.args[7]) / 4.0;
        redrawn = redrawn || (std::fabs(cx - std::trunc(px)) <= 1.0 && std::fabs(cy - std::trunc(py)) <= 1.0);
    }
    EXPECT_TRUE(redrawn);
    Key(27);
}
