// EXTEND: lines to the nearest crossing beyond each end (line boundaries infinite, arcs and
// circles as drawn), arcs at the end nearer to the click, across 0 degrees, the refusal and the
// undo step of a run.

#include "CutJoinTestSupport.h"

#include "editing/ExtendCommand.h"

#include <array>
#include <cmath>

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

POINT2D At(double cx, double cy, double r, double degrees)
{
    return {cx + r * std::cos(degrees * kRad), cy + r * std::sin(degrees * kRad)};
}

struct BOUNDARY {
    char kind;   // 'L' line a, b - c, d; 'C' circle a, b radius c; 'A' arc a, b radius c, angles d, e
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0, e = 0.0;
};

struct EXTEND_CASE {
    const char* name;
    char kind;   // 'L' line (a, b) - (c, d); 'A' arc centre a, b radius c, angles d, e
    double a, b, c, d, e;
    std::vector<BOUNDARY> boundaries;
    POINT2D pick;                // for arcs
    const char* result;          // the replacement, or null: refused (22260)
};

}  // namespace

class ExtendCommandTest : public CutJoinTest {
protected:
    int32_t AddBoundary(const BOUNDARY& b)
    {
        if (b.kind == 'L')
            return AddLine(b.a, b.b, b.c, b.d);
        if (b.kind == 'C')
            return AddCircle(b.a, b.b, b.c);
        return AddArc(b.a, b.b, b.c, b.d, b.e);
    }
    CExtendCommand* StartExtend(const std::vector<int32_t>& boundaries)
    {
        SelectObjects(boundaries);
        auto* extend = Start<CExtendCommand>(CExtendCommand::ID_EXTEND);
        EXPECT_EQ(status.Last(), Text(CExtendCommand::IDS_SELECT_BOUNDARIES));
        EndSelection();
        return extend;
    }
};

TEST_F(ExtendCommandTest, LinesAndArcsReachTheirBoundaries)
{
    const POINT2D radial300 = At(30, 20, 3, 300), radial330 = At(30, 20, 3, 330), radial0 = At(30, 20, 3, 0);
    const EXTEND_CASE cases[] = {
        // The boundary across the line itself is no candidate.
        {"between two parallel boundaries", 'L', 16, 20, 18, 20, 0,
         {{'L', 12, 18, 12, 22}, {'L', 24, 18, 24, 22}, {'L', 17, 18, 17, 22}}, {}, "L 12.000 20.000 24.000 20.000"},
        {"one side only", 'L', 16, 20, 18, 20, 0, {{'L', 24, 18, 24, 22}}, {}, "L 16.000 20.000 24.000 20.000"},
        {"one side only, before the start", 'L', 16, 20, 18, 20, 0, {{'L', 12, 18, 12, 22}}, {},
         "L 12.000 20.000 18.000 20.000"},
        // A line boundary counts as infinite; a circle where it is drawn, the nearer crossing.
        {"infinite line and a circle", 'L', 16, 20, 18, 20, 0,
         {{'L', 14, 25, 14, 30}, {'C', 30, 20, 2}}, {}, "L 14.000 20.000 28.000 20.000"},
        // The arc's drawn part lies above the line.
        {"arc boundary missed", 'L', 16, 20, 18, 20, 0, {{'A', 30, 20, 2, 45, 135}}, {}, nullptr},
        {"parallel boundary only", 'L', 16, 20, 18, 20, 0, {{'L', 12, 22, 24, 22}}, {}, nullptr},
        // Half-way between the ends: the start end moves.
        {"arc clicked half-way", 'A', 30, 20, 2, 45, 135, {{'L', 27, 20, 33, 20}}, At(30, 20, 2, 90),
         "A 30.000 20.000 2.000 0.000 135.000"},
        {"arc clicked near its end", 'A', 30, 20, 2, 45, 135, {{'L', 27, 20, 33, 20}}, At(30, 20, 2, 120),
         "A 30.000 20.000 2.000 45.000 180.000"},
        {"arc across 0 degrees", 'A', 30, 20, 2, 30, 90, {{'L', 30, 20, radial300.x, radial300.y}},
         At(30, 20, 2, 40), "A 30.000 20.000 2.000 300.000 450.000"},
        // Two candidates beyond the start: the first reached going outward.
        {"arc, nearer of two crossings", 'A', 30, 20, 2, 30, 90,
         {{'L', 30, 20, radial330.x, radial330.y}, {'L', 30, 20, radial0.x, radial0.y}}, At(30, 20, 2, 40),
         "A 30.000 20.000 2.000 0.000 90.000"},
    };
    for (const EXTEND_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrafts();
        const int32_t object = c.kind == 'L' ? AddLine(c.a, c.b, c.c, c.d, 3, "DASHED")
                                             : AddArc(c.a, c.b, c.c, c.d, c.e, 3, "DASHED");
        std::vector<int32_t> boundaries;
        for (const BOUNDARY& b : c.boundaries)
            boundaries.push_back(AddBoundary(b));
        Mark();
        const std::vector<std::string> untouched = Drafts(true);
        std::vector<std::string> expected = Drafts(true);
        expected.erase(std::find(expected.begin(), expected.end(), Describe(*Object(object), true)));
        if (c.result)
            expected.push_back(std::string(c.result) + " #3 DASHED");
        CExtendCommand* extend = StartExtend(boundaries);
        ASSERT_NE(extend, nullptr);
        const bool done = c.kind == 'L' ? extend->ExtendLine(Object(object))
                                        : extend->ExtendArc(Object(object), c.pick.x, c.pick.y);
        EXPECT_EQ(done, c.result != nullptr);
        Key(27);
        EXPECT_FALSE(Running());
        if (!c.result) {
            EXPECT_EQ(Drafts(true), untouched);
            EXPECT_EQ(LastGroupSize(), 2);
            continue;
        }
        EXPECT_EQ(Drafts(true), Sorted(expected));
        EXPECT_EQ(LastGroupSize(), 4);
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        ExpectUndoRedo(before, c.name);
    }
}

TEST_F(ExtendCommandTest, ClicksExtendInOneStep)
{
    const int32_t wall = AddLine(12, 18, 12, 28);
    const int32_t first = AddLine(16, 20, 18, 20);
    const int32_t second = AddLine(16, 25, 18, 25);
    const int32_t lonely = AddLine(20, 12, 20, 14);
    Mark();
    StartExtend({wall});
    EXPECT_EQ(status.Last(), Text(CExtendCommand::IDS_PICK_OBJECT));
    Click(17, 20);
    Click(17, 25);
    Click(20, 13);
    EXPECT_EQ(status.Last(), Text(CExtendCommand::IDS_NO_CROSSING));
    Click(35, 5);   // beside everything: nothing
    Key(27);
    EXPECT_EQ(Object(first), nullptr);
    EXPECT_EQ(Object(second), nullptr);
    EXPECT_NE(Object(lonely), nullptr);
    EXPECT_EQ(Drafts(), Sorted({"L 12.000 18.000 12.000 28.000", "L 12.000 20.000 18.000 20.000",
                                "L 12.000 25.000 18.000 25.000", "L 20.000 12.000 20.000 14.000"}));
    // Captions, two deletions, two creations.
    EXPECT_EQ(LastGroupSize(), 6);
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    ExpectUndoRedo(before, "clicks");
}
