// The plan lines of stair areas: line types before and after the cut along a chain of
// flights, finish and step lines, the ends of the lines of travel, the break lines and the
// step numbers running across flights.
#include "stair/StairArea.h"

#include "stair/StairContour.h"
#include "stair/StairLot.h"
#include "stair/StairPlanTestSupport.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The horizontal plan lines across the flight (x within 0..1): risers, finishes and steps.
std::vector<std::string> CrossLines(const CStairDefinition& d)
{
    // Equal y values select lines across the flight, and the test on x drops zero-length ones. The
    // result is sorted, so comparisons do not depend on drawing order.
    std::vector<std::string> texts;
    for (const STAIR_PLAN_LINE& line : d.PlanLines())
        if (std::fabs(line.y1 - line.y2) < 1e-9 && std::fabs(line.x1 - line.x2) > 1e-9)
            texts.push_back(PlanLineText(line));
    return Sorted(texts);
}

std::vector<std::string> Numbers(const CStairDefinition& d)
{
    // Left in drawing order on purpose: the tests also check that one flight's numbers follow the
    // other's.
    std::vector<std::string> numbers;
    for (const STAIR_PLAN_TEXT& text : d.PlanTexts())
        numbers.push_back(text.text);
    return numbers;
}

std::vector<std::string> Range(int first, int last)
{
    // Both ends are included: Range(12, 19) gives eight texts.
    std::vector<std::string> texts;
    for (int i = first; i <= last; ++i)
        texts.push_back(std::to_string(i));
    return texts;
}

} // namespace

TEST(StairAreaPlanTest, LineTypesFollowTheBreaksOfThePreviousAreas)
{
    struct Case {
        const char* name;
        std::vector<bool> breaks;
        bool sectionLine;
        // Per flight: the before and after contour types as line-type numbers (1 or 4).
        std::vector<std::pair<int, int>> styles;
    };
    // An even count of earlier breaks starts a flight with type 1, an odd count with type 4, and a
    // break of its own swaps the type after the cut. With breaks in the first two, flight 1 goes
    // from 1 to 4, flight 2 from 4 back to 1, and flight 3, with two breaks before it, stays at 1.
    // With the section line off, each flight is expected to have the plain pair 1 and 4.
    const Case cases[] = {
        {"only the first has a break", {true, false, false}, true, {{1, 4}, {4, 4}, {4, 4}}},
        // An odd count of breaks before and a break of its own: back to the before types.
        {"the first two have breaks", {true, true, false}, true, {{1, 4}, {4, 1}, {1, 1}}},
        {"no breaks", {false, false, false}, true, {{1, 1}, {1, 1}, {1, 1}}},
        {"section line off", {true, false, false}, false, {{1, 4}, {1, 4}, {1, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<STACKED_FLIGHT> flights(3);
        for (size_t k = 0; k < 3; ++k) {
            flights[k].hasBreak = c.breaks[k];
            // Index k holds flight F(k+1), so "F" + k names the flight just before it.
            if (k > 0)
                flights[k].previous = "F" + std::to_string(k);
        }
        READ_TEMPLATE read = ReadTemplateText(StackedFlightsTemplate(flights));
        ASSERT_FALSE(read.definition->HasReadError()) << c.name;
        CStairDefinition& d = *read.definition;
        d.SetDrawSectionLine(c.sectionLine);
        // If both types were equal, the comparisons below would pass whatever the areas returned.
        ASSERT_NE(d.GetLineType(0), d.GetLineType(3));
        for (size_t k = 0; k < 3; ++k) {
            const CStairArea& area = *d.FindAreaByName("F" + std::to_string(k + 1));
            const std::string label = std::string(c.name) + ", flight " + std::to_string(k + 1);
            // The table has line-type numbers from 1, while GetLineType takes an index from 0.
            EXPECT_EQ(area.GetContourStyle(), d.GetLineType(c.styles[k].first - 1)) << label;
            EXPECT_EQ(area.GetContourStyleAfterBreak(), d.GetLineType(c.styles[k].second - 1)) << label;
            // The lines of travel and railings follow the same rule with their own types.
            EXPECT_EQ(area.GetLotStyle(), d.GetLineType(c.styles[k].first == 1 ? 6 : 7)) << label;
            // Railings use indexes 8 and 9 where the lines of travel use 6 and 7; the second of
            // each pair is the type after a cut.
            EXPECT_EQ(area.GetRailingStyleAfterBreak(), d.GetLineType(c.styles[k].second == 1 ? 8 : 9)) << label;
        }
    }
}

TEST(StairAreaPlanTest, PrevCyclesEnd)
{
    // Each flight names the other as its previous one, so a walk back along the chain has to stop
    // by itself. Only F1 has a break, so F2 counts one break before it and starts with the type
    // after the cut.
    std::vector<STACKED_FLIGHT> flights(2);
    flights[0].previous = "F2";
    flights[1].previous = "F1";
    flights[0].hasBreak = true;
    READ_TEMPLATE read = ReadTemplateText(StackedFlightsTemplate(flights));
    CStairDefinition& d = *read.definition;
    EXPECT_EQ(d.FindAreaByName("F1")->PreviousAreas().size(), 1u);
    EXPECT_EQ(d.FindAreaByName("F2")->GetContourStyle(), d.GetLineType(3));
    d.Regenerate2D(true);
    // F2 counts F1's 11 numbers (and F1 counts F2's): each starts at 12.
    EXPECT_EQ(Numbers(d).front(), "12");
}

TEST(StairAreaPlanTest, FinishAndStepLinesLieBeforeTheRisers)
{
    // Flight of 10 risers 0.45 apart; riser line 10 is drawn too (DRAW_LAST_RISER, no top tread).
    auto at = [](double y) { return PlanPointText(0, y) + "-" + PlanPointText(1, y); };
    // Builds the expected lines, one per riser and offset. The flight climbs towards larger y, so
    // subtracting the offset puts a line before its riser: riser 2 with offset 0.05 lies at 0.85.
    auto rows = [&](std::initializer_list<double> offsets, int first, int last) {
        std::vector<std::string> lines;
        for (int i = first; i <= last; ++i)
            for (const double o : offsets)
                lines.push_back(at(0.45 * i - o));
        return lines;
    };
    struct Case {
        const char* name;
        double d1, d2;
        bool drawFirst;
        std::vector<std::string> lines;
        int sidePieces;
    };
    // The offsets are 0 for the riser, D2 for the finish line and D1 + D2 for the step line: 0,
    // 0.02 and 0.05 in the first case. Where two of them coincide, one line is expected, so D1 =
    // D2 = 0 leaves the risers alone. Leaving out the first riser removes its three cross lines
    // but keeps the side pieces.
    const Case cases[] = {
        {"D1 0.03, D2 0.02", 0.03, 0.02, true, rows({0.0, 0.02, 0.05}, 0, 10), 2},
        {"D1 = D2 = 0", 0, 0, true, rows({0.0}, 0, 10), 0},
        {"only D2", 0, 0.02, true, rows({0.0, 0.02}, 0, 10), 2},
        {"DRAW_FIRST_RISER 0", 0.03, 0.02, false, rows({0.0, 0.02, 0.05}, 1, 10), 2},
    };
    for (const Case& c : cases) {
        READ_TEMPLATE read = ReadTemplateText(StackedFlightsTemplate({STACKED_FLIGHT{}}));
        CStairDefinition& d = *read.definition;
        // Without the section line no break lines are built, so they cannot add to the horizontal
        // lines compared below.
        d.SetDrawSectionLine(false);
        // Solid finish lines, so that each is one line.
        d.SetLineType(1, "CONTINUOUS");
        d.SetLineType(2, "CONTINUOUS");
        d.SetD(0, c.d1);
        d.SetD(1, c.d2);
        d.SetFinishLine(0, {STAIR_FINISH_FULL, 0, 0});
        d.SetFinishLine(1, {STAIR_FINISH_FULL, 0, 0});
        d.FindAreaByName("F1")->SetDrawRisers(c.drawFirst, true);
        d.Regenerate2D(true);
        EXPECT_EQ(CrossLines(d), Sorted(c.lines)) << c.name;
        // The side pieces join the unmoved riser line 0 to the first step line.
        int sides = 0;
        // Looks for lines on either side of the flight that start at y = 0 and run downwards. A
        // side contour climbing from the same corner fails the y2 < 0 test and is not counted.
        for (const STAIR_PLAN_LINE& line : d.PlanLines())
            if ((std::fabs(line.x1) < 1e-9 || std::fabs(line.x1 - 1) < 1e-9) && std::fabs(line.x1 - line.x2) < 1e-9 &&
                std::fabs(line.y1) < 1e-9 && line.y2 < 0) {
                EXPECT_NEAR(line.y2, -(c.d1 + c.d2), 1e-12) << c.name;
                ++sides;
            }
        EXPECT_EQ(sides, c.sidePieces) << c.name;
    }

    // CONSTANT and RATIO finishes draw a piece from each end.
    struct Method {
        const char* name;
        STAIR_FINISH_LINE finish;
        std::vector<std::string> riser0;
    };
    // The parameters are measured from the two ends of a riser 1 wide: 0.2 from the right end
    // stops at 0.8, and a ratio of 0.5 at 0.5. A method outside the known ones gives two pieces of
    // zero length, not a full line.
    const Method methods[] = {
        {"CONSTANT", {STAIR_FINISH_CONSTANT, 0.1, 0.2}, {"0,0-0.1,0", "1,0-0.8,0"}},
        {"RATIO", {STAIR_FINISH_RATIO, 0.25, 0.5}, {"0,0-0.25,0", "1,0-0.5,0"}},
        {"unknown method", {7, 0.25, 0.5}, {"0,0-0,0", "1,0-1,0"}},
    };
    for (const Method& m : methods) {
        READ_TEMPLATE read = ReadTemplateText(StackedFlightsTemplate({STACKED_FLIGHT{}}));
        CStairDefinition& d = *read.definition;
        d.SetDrawSectionLine(false);
        d.SetD(0, 0.0);
        d.SetD(1, 0.02);
        d.SetFinishLine(1, m.finish);
        CStairArea& area = *d.FindAreaByName("F1");
        // Called directly instead of through Regenerate2D, so the plan holds the pieces of this
        // one riser and the whole list can be compared.
        area.AddRiserPlanLine(0, {0, 0}, {1, 0}, 0.0, "CONTINUOUS", "CONTINUOUS", m.finish.method, m.finish.par1,
                              m.finish.par2);
        EXPECT_EQ(PlanLineTexts(d), Sorted(m.riser0)) << m.name;
    }
}

TEST(StairAreaPlanTest, LinesOfTravelEndAtTheLastStepOrRiser)
{
    struct Case {
        const char* name;
        bool topTread;
        bool next;
        double end;
    };
    // Step lines lie 0.04 (D1 + D2) before the risers, 0.45 apart.
    const Case cases[] = {
        {"no next area: step line n", false, false, 4.5 - 0.04},
        {"no next area, top tread: step line n - 1", true, false, 4.05 - 0.04},
        {"next area: riser line n", false, true, 4.5},
    };
    for (const Case& c : cases) {
        std::vector<STACKED_FLIGHT> flights(c.next ? 2 : 1);
        flights[0].topTread = c.topTread;
        // The link is set in both directions; the next area named by F1 is what moves the end of
        // its line of travel.
        if (c.next) {
            flights[0].next = "F2";
            flights[1].previous = "F1";
        }
        READ_TEMPLATE read = ReadTemplateText(StackedFlightsTemplate(flights));
        CStairDefinition& d = *read.definition;
        d.SetD(0, 0.02);
        d.SetD(1, 0.02);
        d.FindLotByName("WALK1")->SetEnds(true, "0.1", false, "0");
        // Builds F1 alone, so that the line of travel of F2 cannot raise the highest y found
        // below.
        d.FindAreaByName("F1")->BuildPlan();
        // Starts below the set-back start at -0.04, so the check fails if no line of travel is
        // found. The loop takes the larger y of both ends, which makes the direction and number of
        // segments unimportant.
        double top = -1;
        for (const STAIR_PLAN_LINE& line : d.PlanLines())
            if (line.x1 == 0.5 && line.x2 == 0.5)
                top = std::max({top, line.y1, line.y2});
        EXPECT_NEAR(top, c.end, 1e-9) << c.name;
        ASSERT_EQ(d.PlanCircles().size(), 1u) << c.name;
        EXPECT_NEAR(d.PlanCircles()[0].cy, -0.04, 1e-12) << c.name << ": the start circle set back by D1 + D2";
        EXPECT_NEAR(d.PlanCircles()[0].radius, 0.1, 1e-12) << c.name;
    }
}

TEST(StairAreaPlanTest, BreakLinesCrossTheFlightAtTheRatio)
{
    READ_TEMPLATE read = ReadTemplateText(StackedFlightsTemplate({STACKED_FLIGHT{true, 10, false, "", ""}}));
    CStairDefinition& d = *read.definition;
    CStairArea& area = *d.FindAreaByName("F1");
    struct Case {
        const char* name;
        double ratio;
        bool arrow;
        double y;
        size_t lines;
    };
    // The line of travel is 4.5 long: ratio 0.5 cuts at 2.25 and the replacement 0.4 at 1.8. The
    // walking arrow adds two lines that are not horizontal, so the total grows to 4 while the
    // filter below still finds two break lines.
    const Case cases[] = {
        {"at the middle", 0.5, false, 2.25, 2},
        {"with the walking arrow", 0.5, true, 2.25, 4},
        // A ratio beyond the line of travel is replaced in the area.
        {"ratio 1.5 becomes 0.4", 1.5, false, 1.8, 2},
    };
    for (const Case& c : cases) {
        // The cases share one area and one plan; without this, the lines of the case before would
        // be counted again.
        d.FreePlan();
        // The 0.1 is the distance between the two break lines and the 0.2 their reach beyond each
        // side, hence x from -0.2 to 1.2.
        area.SetBreakValues(c.ratio, 0, 0.1, 0.2, c.arrow);
        area.BuildBreakLines();
        EXPECT_EQ(PlanLineTexts(d).size(), c.lines) << c.name;
        std::vector<std::string> breaks;
        for (const STAIR_PLAN_LINE& line : d.PlanLines())
            if (line.y1 == line.y2)
                breaks.push_back(PlanLineText(line));
        EXPECT_EQ(Sorted(breaks), Sorted({PlanPointText(-0.2, c.y) + "-" + PlanPointText(1.2, c.y),
                                          PlanPointText(-0.2, c.y + 0.1) + "-" + PlanPointText(1.2, c.y + 0.1)}))
            << c.name;
        // Points 0 and 3 lie on different break lines, the first at the cut and the second 0.1
        // further on.
        EXPECT_NEAR(area.GetBreakPoints()[0].y, c.y, 1e-12) << c.name;
        EXPECT_NEAR(area.GetBreakPoints()[3].y, c.y + 0.1, 1e-12) << c.name;
    }
    // The last case passed 1.5, so this shows that the area stores the replacement and does not
    // just draw with it.
    EXPECT_EQ(area.GetBreakRatio(), 0.4);

    // Without a line of travel the break is dropped; without the section line nothing is built.
    d.FreePlan();
    d.SetDrawSectionLine(false);
    area.BuildBreakLines();
    EXPECT_TRUE(d.PlanLines().empty());
    // Switching off the section line suppresses the drawing but keeps the break flag, unlike the
    // landing below, which loses its flag because it has no line of travel.
    EXPECT_TRUE(area.HasBreak());

    READ_TEMPLATE flight = ReadTemplateText(kStraightFlightTemplate);
    CStairArea& landing = *flight.definition->FindAreaByName("TOPLANDING");
    landing.SetBreak(true, {});
    landing.BuildBreakLines();
    EXPECT_FALSE(landing.HasBreak());
    EXPECT_TRUE(flight.definition->PlanLines().empty());
}

TEST(StairAreaPlanTest, StepNumbersRunAcrossFlights)
{
    struct Case {
        const char* name;
        int limit;
        std::vector<std::string> numbers;
    };
    // Ten risers without a top tread take 11 numbers, eight with a top tread take 8, so the second
    // flight runs from 12 to 19.
    std::vector<std::string> all = Range(1, 11);
    const std::vector<std::string> second = Range(12, 19);
    all.insert(all.end(), second.begin(), second.end());
    std::vector<std::string> limited = Range(1, 11);
    // The limit itself is not drawn: with 15 the numbers stop at 14, part of the way up the second
    // flight.
    limited.insert(limited.end(), {"12", "13", "14"});
    const Case cases[] = {
        {"10 steps then 8 with a top tread", 200, all},
        {"limit 15", 15, limited},
    };
    for (const Case& c : cases) {
        std::vector<STACKED_FLIGHT> flights(2);
        flights[0].riserCount = 10;
        flights[0].next = "F2";
        flights[1].riserCount = 8;
        flights[1].topTread = true;
        flights[1].previous = "F1";
        READ_TEMPLATE read = ReadTemplateText(StackedFlightsTemplate(flights));
        CStairDefinition& d = *read.definition;
        d.SetStepNumberLimit(c.limit);
        d.Regenerate2D(true);
        EXPECT_EQ(Numbers(d), c.numbers) << c.name;
    }

    // On the line of travel, centred and across it: number i + 1 at line-of-travel point i
    // moved by half the text height across the riser direction.
    READ_TEMPLATE read = ReadTemplateText(StackedFlightsTemplate({STACKED_FLIGHT{}}));
    CStairDefinition& d = *read.definition;
    d.FindAreaByName("F1")->BuildStepNumbers();
    ASSERT_EQ(d.PlanTexts().size(), 11u);
    // Index 2 is number 3, at point 2 of the line of travel: y = 2 * 0.45 = 0.9, less half the
    // text height of 0.2, gives 0.8.
    const TEXT_ITEM third = d.PlanTexts()[2].Item();
    EXPECT_STREQ(third.text, "3");
    EXPECT_NEAR(third.x, 0.5, 1e-9);
    EXPECT_NEAR(third.y, 0.9 - 0.1, 1e-9);
    EXPECT_NEAR(third.angle, 0, 1e-9);
    EXPECT_EQ(third.hAlign, TEXT_ALIGN_CENTRE);
    EXPECT_EQ(third.vAlign, TEXT_ALIGN_BASELINE);
    EXPECT_EQ(third.colour, d.GetColour(5));
    EXPECT_NEAR(third.height, 0.2, 1e-12);
    // The eleventh number stands beyond the last riser.
    EXPECT_NEAR(d.PlanTexts()[10].Item().y, 4.5 - 0.1, 1e-9);
}

TEST(StairAreaPlanTest, ContoursCarryTheBreakByTheirRule)
{
    // A side of three segments, (0,0)-(0,1)-(0,3)-(0,4.5), across the band 2..2.5.
    struct Case {
        const char* name;
        const char* rule;
        const char* draw;
        std::vector<std::string> before, after;
    };
    // With BREAK=2 the first segment ends below the band, the second is split into 1..2 and
    // 2.5..3, and the third stays after the cut. With BREAK=0 the second is split the same way,
    // but the third starts afresh as before the cut.
    const Case cases[] = {
        {"BREAK=2 carries the flag", "2", "1", {"0,0-0,1", "0,1-0,2"}, {"0,2.5-0,3", "0,3-0,4.5"}},
        {"BREAK=0 starts every segment before the cut", "0", "1", {"0,0-0,1", "0,1-0,2", "0,3-0,4.5"},
         {"0,2.5-0,3"}},
        // The segment through the band keeps its after-the-cut type but leaves the band empty.
        {"BREAK=1 starts every segment after it", "1", "1", {}, {"0,0-0,1", "0,1-0,2", "0,2.5-0,3", "0,3-0,4.5"}},
        {"DRAW=0", "2", "0", {}, {}},
        {"DRAW=2 outside method 3", "2", "2", {}, {}},
    };
    for (const Case& c : cases) {
        std::string text = StackedFlightsTemplate({STACKED_FLIGHT{true, 10, false, "", ""}});
        // Inserted ahead of the first contour, so the nodes M1 and M2 stand before the contour
        // that refers to them. SIDE starts and ends on the template's own nodes L1A and L1B.
        text.insert(text.find("@CONTOUR"), "@PRIMARY_NODE\nNAME=M1\nX=0\nY=1\n@PRIMARY_NODE\nNAME=M2\nX=0\nY=3\n"
                                           "@CONTOUR\nNAME=SIDE\nDRAW=" + std::string(c.draw) + "\nBREAK=" + c.rule +
                                               "\nINSIDE=0\nLINECOUNT=3\nLINE=L1A,M1 | LINEAR\nLINE=M1,M2 | LINEAR\n"
                                               "LINE=M2,L1B | LINEAR\n");
        // 21 is the length of the text being replaced; it has to change together with that text.
        text.replace(text.find("CONTOURS=LEFT1,RIGHT1"), 21, "CONTOURS=LEFT1,RIGHT1,SIDE");
        // The line texts compared here carry no line type, so each text is drawn twice: run 0
        // hides the type after the cut with "NULL", run 1 the type before it. What remains is the
        // set of pieces of one type.
        std::vector<std::string> drawn[2];
        for (int run = 0; run < 2; ++run) {
            // Read again for each run, so no lines of the first run are left in the plan.
            READ_TEMPLATE read = ReadTemplateText(text);
            ASSERT_FALSE(read.definition->HasReadError()) << c.name;
            CStairDefinition& d = *read.definition;
            // Two points for each edge of the band, at y = 2 and y = 2.5. The edges run from x =
            // -1 to 2, past both sides of the flight, so they surely cross SIDE at x = 0.
            d.FindAreaByName("F1")->SetBreak(true, {POINT2D{-1, 2}, POINT2D{2, 2}, POINT2D{-1, 2.5}, POINT2D{2, 2.5}});
            d.SetLineType(0, run == 0 ? "CONTINUOUS" : "NULL");
            d.SetLineType(3, run == 0 ? "NULL" : "CONTINUOUS");
            d.FindContourByName("SIDE")->DrawPlan();
            drawn[run] = PlanLineTexts(d);
        }
        EXPECT_EQ(drawn[0], Sorted(c.before)) << c.name;
        EXPECT_EQ(drawn[1], Sorted(c.after)) << c.name;
    }
}

TEST(StairAreaPlanTest, LinesOfTravelMarkTheirStartAndEnd)
{
    struct Case {
        const char* name;
        int32_t method;
        bool begin;
        double circleY, tipY;
    };
    // The line of travel is 4.5 long, so a set-back of 0.04 puts the tip at 4.46. Method 3 ignores
    // D1 and D2 here, and leaving out the start circle does not move the tip.
    const Case cases[] = {
        // Set back by D1 + D2 = 0.04 from both ends.
        {"method 0", 0, true, -0.04, 4.46},
        {"method 3: on the very ends", 3, true, 0, 4.5},
        {"BEGIN=0: no start circle", 0, false, 0, 4.46},
    };
    for (const Case& c : cases) {
        READ_TEMPLATE read = ReadTemplateText(StackedFlightsTemplate({STACKED_FLIGHT{}}));
        CStairDefinition& d = *read.definition;
        d.SetConstructionMethod(c.method);
        d.SetD(0, 0.02);
        d.SetD(1, 0.02);
        CStairLot& lot = *d.FindLotByName("WALK1");
        lot.SetEnds(c.begin, "0.1", true, "0.15");
        lot.DrawPlan(nullptr, false);
        // Stops the test on a wrong count, since element 0 is read next.
        ASSERT_EQ(d.PlanCircles().size(), c.begin ? 1u : 0u) << c.name;
        if (c.begin) {
            EXPECT_NEAR(d.PlanCircles()[0].cy, c.circleY, 1e-12) << c.name;
        }
        // The arrowhead: two lines of 0.15 from the tip, opening 145 degrees from the walk.
        int sides = 0;
        // Both sides of the arrowhead start at the tip and leave x = 0.5; the walk itself stays on
        // x = 0.5 and is filtered out by the test on x2.
        for (const STAIR_PLAN_LINE& line : d.PlanLines())
            if (std::fabs(line.y1 - c.tipY) < 1e-9 && std::fabs(line.x1 - 0.5) < 1e-9 && line.x2 != 0.5) {
                EXPECT_NEAR(std::hypot(line.x2 - line.x1, line.y2 - line.y1), 0.15, 1e-12) << c.name;
                // At 145 degrees from the walking direction the sides point back down the flight,
                // by 0.15 * cos 145° or about -0.123 in y.
                EXPECT_LT(line.y2, line.y1) << c.name;
                ++sides;
            }
        EXPECT_EQ(sides, 2) << c.name;
    }

    // A clip segment across the line of travel ends it there.
    READ_TEMPLATE read = ReadTemplateText(StackedFlightsTemplate({STACKED_FLIGHT{}}));
    CStairDefinition& d = *read.definition;
    CStairLot& lot = *d.FindLotByName("WALK1");
    // With both end marks off, the plan holds nothing but the walk, which the clip at y = 3
    // shortens from 4.5 to 3.
    lot.SetEnds(false, "0", false, "0");
    const SEGMENT2D clip{{0, 3}, {1, 3}};
    lot.DrawPlan(&clip, false);
    EXPECT_EQ(PlanLineTexts(d), (std::vector<std::string>{"0.5,0-0.5,3"}));
}
