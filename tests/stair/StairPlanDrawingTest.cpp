// The stair plan's drawing operations: dashes laid along polylines, segments, arcs, polylines
// and step lines split at an area's section break, and lines hidden under railing outlines.
#include "stair/StairPlanDrawing.h"

#include "stair/StairArea.h"
#include "stair/StairPlanTestSupport.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The straight flight with a break band across it: line 1 at y = 2, line 2 at y = 2.5.
struct BREAK_FLIGHT {
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    CStairDefinition& definition = *read.definition;
    CStairArea& area = *definition.FindAreaByName("FLIGHT");

    BREAK_FLIGHT() { area.SetBreak(true, {POINT2D{-1, 2}, POINT2D{2, 2}, POINT2D{-1, 2.5}, POINT2D{2, 2.5}}); }
};

// What an operation draws before and after the cut: run once with the after type "NULL" and
// once with the before type "NULL".
struct SPLIT {
    std::vector<std::string> before, after;
    bool flag = false;
};

SPLIT Split(const std::function<bool(CStairDefinition&, const std::string&, const std::string&)>& draw)
{
    SPLIT split;
    {
        BREAK_FLIGHT f;
        split.flag = draw(f.definition, "CONTINUOUS", "NULL");
        split.before = PlanLineTexts(f.definition);
    }
    BREAK_FLIGHT f;
    EXPECT_EQ(draw(f.definition, "NULL", "CONTINUOUS"), split.flag);
    split.after = PlanLineTexts(f.definition);
    return split;
}

} // namespace

TEST(StairPlanDrawingTest, DashesRunAlongThePolylineWithTheirPhase)
{
    struct Case {
        const char* name;
        const char* lineType;
        std::vector<POINT2D> points;
        std::vector<std::string> lines;
        bool regenerating = false;
    };
    const Case cases[] = {
        // DASHED2 is 0.125 drawn, 0.0625 gap: the first dash runs over the corner at 0.1.
        {"phase carried across segments", "DASHED2", {{0, 0}, {0.1, 0}, {0.3, 0}, {0.4, 0}},
         {"0,0-0.1,0", "0.1,0-0.125,0", "0.1875,0-0.3,0", "0.3,0-0.3125,0", "0.375,0-0.4,0"}},
        // BORDER: 0.25 dash, 0.125 gap, 0.25, 0.125, a dot, 0.125. The dot is 0.015 long and
        // pushes what follows on its segment 0.015 on.
        {"dot between dashes", "BORDER", {{0, 0}, {1.2, 0}},
         {"0,0-0.25,0", "0.375,0-0.625,0", "0.75,0-0.765,0", "0.89,0-1.14,0"}},
        {"pattern longer than the segments", "DASHED", {{0, 0}, {0.1, 0}, {0.2, 0}},
         {"0,0-0.1,0", "0.1,0-0.2,0"}},
        {"solid while regenerating", "DASHED2", {{0, 0}, {1, 0}, {1, 1}}, {"0,0-1,0", "1,0-1,1"}, true},
        {"NULL draws nothing", "NULL", {{0, 0}, {1, 0}}, {}},
        {"an unknown name takes the first line type, solid", "NO SUCH TYPE", {{0, 0}, {1, 0}}, {"0,0-1,0"}},
        {"one point draws nothing", "CONTINUOUS", {{0, 0}}, {}},
        // Guards: a pattern that would cut a segment into more than 100,000 pieces draws it
        // solid, and a segment of endless length is dropped rather than walked.
        {"too many pieces: solid", "DASHED4", {{0, 0}, {10000, 0}}, {"0,0-10000,0"}},
        {"endless segment", "DASHED4", {{0, 0}, {std::numeric_limits<double>::infinity(), 0}}, {}},
    };
    for (const Case& c : cases) {
        CStairDefinition d;
        d.SetRegenerating(c.regenerating);
        AddPlanPolyline(d, c.points.data(), int(c.points.size()), 7, c.lineType, true);
        EXPECT_EQ(PlanLineTexts(d), Sorted(c.lines)) << c.name;
        for (const STAIR_PLAN_LINE& line : d.PlanLines()) {
            EXPECT_EQ(line.lineType, nullptr) << c.name << ": pieces are solid";
            EXPECT_EQ(line.colour, 7) << c.name;
        }
    }
}

TEST(StairPlanDrawingTest, SegmentsAndPolylinesSplitAtTheBreak)
{
    struct Case {
        const char* name;
        std::vector<POINT2D> points;
        bool afterBreak;
        std::vector<std::string> before, after;
        bool flag;
    };
    const Case segments[] = {
        {"no crossing", {{0.5, 0}, {0.5, 1}}, false, {"0.5,0-0.5,1"}, {}, false},
        {"both lines", {{0.5, 0}, {0.5, 3}}, false, {"0.5,0-0.5,2"}, {"0.5,2.5-0.5,3"}, true},
        // One crossing: only the piece beyond it, after the cut, whichever line it is; a piece
        // beyond it that lies in the band is not drawn.
        {"first line only", {{0.5, 1}, {0.5, 2.2}}, false, {}, {}, true},
        {"both lines, walked back", {{0.5, 3}, {0.5, 0}}, false, {"0.5,3-0.5,2.5"}, {"0.5,2-0.5,0"}, true},
        {"second line only", {{0.5, 2.2}, {0.5, 3}}, false, {}, {"0.5,2.5-0.5,3"}, true},
        // Nothing is drawn in the band, whatever the flag says.
        {"inside the band", {{0.5, 2.1}, {0.5, 2.4}}, false, {}, {}, false},
        {"flag already set", {{0.5, 0}, {0.5, 3}}, true, {}, {"0.5,0-0.5,2", "0.5,2.5-0.5,3"}, true},
    };
    for (const Case& c : segments) {
        POINT2D crossing{-9, -9};
        const SPLIT s = Split([&](CStairDefinition& d, const std::string& b, const std::string& a) {
            return AddPlanSegmentAtBreak(*d.FindAreaByName("FLIGHT"), c.afterBreak, c.points[0], c.points[1],
                                         3, b, a, true, &crossing);
        });
        EXPECT_EQ(s.before, Sorted(c.before)) << c.name;
        EXPECT_EQ(s.after, Sorted(c.after)) << c.name;
        EXPECT_EQ(s.flag, c.flag) << c.name;
        if (c.flag && !c.afterBreak) {
            EXPECT_EQ(PlanPointText(crossing.x, crossing.y), std::string(std::min(c.points[0].y, c.points[1].y) < 2 ? "0.5,2" : "0.5,2.5"))
                << c.name;
        }
    }

    const Case polylines[] = {
        {"both lines", {{0.5, 0}, {0.5, 1}, {0.5, 3}, {0.5, 4}}, false,
         {"0.5,0-0.5,1", "0.5,1-0.5,2"}, {"0.5,2.5-0.5,3", "0.5,3-0.5,4"}, true},
        // Returns true even without a crossing (unlike a segment).
        {"no crossing", {{0, 0}, {1, 0}, {1, 1}}, false, {"0,0-1,0", "1,0-1,1"}, {}, true},
        {"no crossing after the cut", {{0, 0}, {1, 0}}, true, {}, {"0,0-1,0"}, true},
        {"second line only", {{0.5, 2.2}, {0.5, 3}}, false, {"0.5,2.2-0.5,3"}, {"0.5,2.5-0.5,3"}, true},
    };
    for (const Case& c : polylines) {
        const SPLIT s = Split([&](CStairDefinition& d, const std::string& b, const std::string& a) {
            return AddPlanPolylineAtBreak(*d.FindAreaByName("FLIGHT"), c.points.data(), int(c.points.size()),
                                          c.afterBreak, 3, b, a, true);
        });
        EXPECT_EQ(s.before, Sorted(c.before)) << c.name;
        EXPECT_EQ(s.after, Sorted(c.after)) << c.name;
        EXPECT_EQ(s.flag, c.flag) << c.name;
    }

    // Without the section line the break is ignored: everything before the cut, flag kept.
    BREAK_FLIGHT f;
    f.definition.SetDrawSectionLine(false);
    EXPECT_TRUE(AddPlanSegmentAtBreak(f.area, true, {0.5, 0}, {0.5, 3}, 3, "CONTINUOUS", "NULL", true, nullptr));
    const POINT2D line[] = {{0.5, 0}, {0.5, 3}};
    EXPECT_FALSE(AddPlanPolylineAtBreak(f.area, line, 2, false, 3, "CONTINUOUS", "NULL", true));
    EXPECT_EQ(PlanLineTexts(f.definition), (std::vector<std::string>{"0.5,0-0.5,3", "0.5,0-0.5,3"}));
}

TEST(StairPlanDrawingTest, ArcsSplitAtTheBreak)
{
    // The circle about (0.5, 2.25) of radius 1, counter-clockwise from the bottom to the top:
    // it crosses line 1 at -14.4775 and line 2 at 14.4775 degrees.
    const double a = 14.477512185929925;
    struct Case {
        const char* name;
        double startAngle, endAngle;
        POINT2D start, end;
        bool afterBreak;
        std::vector<std::string> before, after;
        bool flag;
    };
    auto text = [](double s, double e) { return PlanPointText(s, e); };
    const Case cases[] = {
        {"both lines", 270, 90, {0.5, 1.25}, {0.5, 3.25}, false, {text(270, 360 - a)}, {text(a, 90)}, true},
        {"both lines, entered after the cut", 270, 90, {0.5, 1.25}, {0.5, 3.25}, true, {text(270, 360 - a)},
         {text(a, 90)}, false},
        {"no crossing", 300, 330, {1.0, 2.25 - 0.8660254037844386}, {1.3660254037844386, 1.75}, false,
         {text(300, 330)}, {}, false},
        {"no crossing after the cut", 300, 330, {1.0, 2.25 - 0.8660254037844386}, {1.3660254037844386, 1.75}, true,
         {}, {text(300, 330)}, true},
        // Crossing the first line only turns the flag over: set on the way in, clear on the way out.
        {"first line only", 300, 0, {1.0, 2.25 - 0.8660254037844386}, {1.5, 2.25}, true, {text(300, 360 - a)}, {},
         false},
        {"second line only", 0, 90, {1.5, 2.25}, {0.5, 3.25}, false, {}, {text(a, 90)}, false},
        // Stored from the end round to the start: the pieces keep the stored sweep.
        {"stored end first", 270, 90, {0.5, 3.25}, {0.5, 1.25}, false, {text(360 - a, 90)}, {text(270, a)}, true},
        // Guards a wrong sweep: a stored start just below 360 is the direction 0 of the start point.
        {"stored start on the wrap at 0", 360 - 1e-9, 90, {1.5, 2.25}, {0.5, 3.25}, false, {}, {text(a, 90)}, false},
    };
    for (const Case& c : cases) {
        ARC_RECORD arc;
        arc.cx = 0.5;
        arc.cy = 2.25;
        arc.radius = 1.0;
        arc.unit = ARC_DEGREES;
        arc.start = c.startAngle;
        arc.end = c.endAngle;
        std::vector<std::string> before, after;
        bool flags[2];
        for (int run = 0; run < 2; ++run) {
            BREAK_FLIGHT f;
            flags[run] = AddPlanArcAtBreak(f.area, arc, c.afterBreak, c.start, c.end, 3, run == 0 ? "CONTINUOUS" : "NULL",
                                           run == 0 ? "NULL" : "CONTINUOUS");
            std::vector<std::string>& out = run == 0 ? before : after;
            for (const STAIR_PLAN_ARC& piece : f.definition.PlanArcs())
                out.push_back(text(piece.start, piece.end));
        }
        EXPECT_EQ(Sorted(before), Sorted(c.before)) << c.name;
        EXPECT_EQ(Sorted(after), Sorted(c.after)) << c.name;
        EXPECT_EQ(flags[0], c.flag) << c.name;
        EXPECT_EQ(flags[1], c.flag) << c.name;
    }
}

TEST(StairPlanDrawingTest, StepLinesLeaveTheBandOut)
{
    struct Case {
        const char* name;
        POINT2D p1, p2;
        bool afterBreak;
        std::vector<std::string> before, after;
    };
    const Case cases[] = {
        {"inside the band", {0, 2.1}, {1, 2.4}, false, {}, {}},
        {"on the band's border", {0, 2}, {1, 2.5}, false, {}, {}},
        {"across the band", {0.5, 1.5}, {0.5, 3}, false, {"0.5,2-0.5,1.5"}, {"0.5,2.5-0.5,3"}},
        {"first line only", {0.5, 1.5}, {0.5, 2.2}, false, {"0.5,2-0.5,1.5"}, {}},
        {"no crossing", {0, 1}, {1, 1}, false, {"0,1-1,1"}, {}},
        {"no crossing after the cut", {0, 1}, {1, 1}, true, {}, {"0,1-1,1"}},
    };
    for (const Case& c : cases) {
        const SPLIT s = Split([&](CStairDefinition& d, const std::string& b, const std::string& a) {
            AddStepLineAtBreak(*d.FindAreaByName("FLIGHT"), c.afterBreak, c.p1, c.p2, b, a);
            return false;
        });
        EXPECT_EQ(s.before, Sorted(c.before)) << c.name;
        EXPECT_EQ(s.after, Sorted(c.after)) << c.name;
    }
    BREAK_FLIGHT f;
    AddStepLineAtBreak(f.area, false, {0, 1}, {1, 1}, "CONTINUOUS", "CONTINUOUS");
    ASSERT_EQ(f.definition.PlanLines().size(), 1u);
    EXPECT_EQ(f.definition.PlanLines()[0].colour, f.definition.GetColour(0)) << "the step colour";
}

TEST(StairPlanDrawingTest, LinesUnderARailingOutlineAreHidden)
{
    struct Case {
        const char* name;
        bool regenerating;
        bool masking;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"cut at the outline", false, true, {"0,0-0.2,0", "0.4,0-1,0"}},
        {"whole while regenerating", true, true, {"0,0-1,0"}},
        {"whole without masking", false, false, {"0,0-1,0"}},
    };
    for (const Case& c : cases) {
        CStairDefinition d;
        d.AddPlanPolygon({{0.2, -1}, {0.4, -1}, {0.4, 1}, {0.2, 1}});
        d.SetRegenerating(c.regenerating);
        d.AddPlanLineOpt(0, 0, 1, 0, 5, "DASHED", c.masking);
        EXPECT_EQ(PlanLineTexts(d), Sorted(c.lines)) << c.name;
        for (const STAIR_PLAN_LINE& line : d.PlanLines())
            EXPECT_EQ(line.lineType, FindLineType("DASHED")) << c.name;
    }
    // A line wholly inside is gone; one ending on the outline keeps its outside part.
    CStairDefinition d;
    d.AddPlanPolygon({{0.2, -1}, {0.4, -1}, {0.4, 1}, {0.2, 1}});
    d.AddPlanLine(SEGMENT2D{{0.25, 0}, {0.35, 0}}, "CONTINUOUS", 1);
    d.AddPlanLine(SEGMENT2D{{0, 0.5}, {0.2, 0.5}}, "CONTINUOUS", 1);
    EXPECT_EQ(PlanLineTexts(d), (std::vector<std::string>{"0,0.5-0.2,0.5"}));
}
