// The step rules of stair areas: step counts, riser heights and treads, winder balancing and
// the riser lines on the contours.
#include "stair/StairArea.h"

#include "stair/StairContour.h"
#include "stair/StairLot.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

struct FLIGHT {
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    CStairDefinition& definition = *read.definition;
    CStairArea& area = *definition.FindAreaByName("FLIGHT");
};

} // namespace

TEST(StairAreaTest, StepCountRiseAndTread)
{
    struct Case {
        const char* name;
        double riserCount, rise, tread;
        int32_t skewBegin, skewEnd;
        bool topTread;
        int32_t method;
        int32_t n;
        double riseResult, treadResult;
    };
    // The flight climbs 3.0 along a 4.5 line of travel.
    const Case cases[] = {
        {"rise, no top tread", 0, 0.17, 0, 0, 0, false, 0, 17, 0.17, 4.5 / 17},
        {"rise, top tread", 0, 0.17, 0, 0, 0, true, 0, 18, 0.17, 4.5 / 18},
        {"rise, method 3 climbs every step", 0, 0.17, 0, 0, 0, false, 3, 18, 0.17, 4.5 / 18},
        {"tread", 0, 0, 0.3, 0, 0, false, 0, 15, 3.0 / 16, 0.3},
        {"tread with skews 10 + 6", 0, 0, 0.3, 10, 6, false, 0, 17, 3.0 / 18, 0.3},
        {"count truncated", 12.9, 0, 0, 0, 0, false, 0, 12, 3.0 / 13, 4.5 / 12},
        {"count raised to the skews", 12.9, 0, 0, 10, 6, false, 0, 17, 3.0 / 18, 4.5 / 17},
        // Bounds that keep file values from asking for huge or empty arrays.
        {"negative count", -5, 0, 0, 0, 0, false, 0, 1, 3.0 / 2, 4.5},
        {"huge count", 1e12, 0, 0, 0, 0, false, 0, 1000, 3.0 / 1001, 4.5 / 1000},
        {"tiny rise", 0, 1e-6, 0, 0, 0, false, 0, 1000, 1e-6, 4.5 / 1000},
        {"negative rise", 0, -0.17, 0, 0, 0, false, 0, 1, -0.17, 4.5},
        {"no rule at all", 0, 0, 0, 0, 0, false, 0, 3, 3.0 / 4, 1.5},
    };
    for (const Case& c : cases) {
        FLIGHT f;
        f.definition.SetConstructionMethod(c.method);
        f.area.SetStepValues(c.riserCount, c.rise, c.tread);
        f.area.SetSkew(c.skewBegin, c.skewEnd, STAIR_SKEW_LINEAR, 0.0);
        f.area.SetOptions(c.topTread, false, false);
        EXPECT_EQ(f.area.GetRiserCount(), c.n) << c.name;
        EXPECT_NEAR(f.area.GetRise(), c.riseResult, 1e-12) << c.name;
        EXPECT_NEAR(f.area.GetTread(), c.treadResult, 1e-12) << c.name;
    }

    // The finish of the first riser raises it, of the last lowers it; both cancel; method 2
    // has no finishes.
    struct Option {
        bool first, last;
        int32_t method;
        double rise;
    };
    const Option options[] = {
        {true, false, 0, 3.02 / 16},
        {false, true, 0, 2.98 / 16},
        {true, true, 0, 3.0 / 16},
        {true, false, 2, 3.0 / 16},
    };
    for (const Option& o : options) {
        FLIGHT f;
        f.definition.SetConstructionMethod(o.method);
        f.area.SetOptions(false, o.first, o.last);
        EXPECT_NEAR(f.area.GetRise(), o.rise, 1e-12) << o.first << o.last << o.method;
    }

    // A landing has no steps whatever its values; a flight without a line of travel neither.
    FLIGHT f;
    CStairArea& landing = *f.definition.FindAreaByName("TOPLANDING");
    landing.SetStepValues(12, 0.17, 0.3);
    EXPECT_EQ(landing.GetRiserCount(), 0);
    EXPECT_EQ(landing.GetRise(), 0.0);
    EXPECT_EQ(landing.GetTread(), 0.0);
    READ_TEMPLATE noLot = ReadTemplateText(
        std::string(kStraightFlightTemplate).replace(std::string(kStraightFlightTemplate).find("LOTS=WALK"), 9, "LOTS=NULL"));
    ASSERT_FALSE(noLot.definition->HasReadError());
    CStairArea& bare = *noLot.definition->FindAreaByName("FLIGHT");
    EXPECT_EQ(bare.GetRiserCount(), 0);
    EXPECT_EQ(bare.GetTread(), 0.3);   // TREAD given stays the tread
    std::vector<POINT2D> inner, lot;
    std::vector<double> ratios;
    bare.ComputeStepPoints(inner, lot, ratios);
    EXPECT_EQ(inner.size(), 1u);
}

TEST(StairAreaTest, WindersBalanceTheInnerContour)
{
    struct Case {
        const char* name;
        int32_t method;
        double minTread;
        int32_t m;
        double rest;
        std::vector<double> steps;   // empty: only the sum is checked
    };
    const double t = 0.3;
    const Case cases[] = {
        {"constant", STAIR_SKEW_CONSTANT, 0, 4, 2.0, {0.5, 0.5, 0.5, 0.5}},
        {"linear, one step", STAIR_SKEW_LINEAR, 0, 1, 0.7, {0.7}},
        {"linear, two steps", STAIR_SKEW_LINEAR, 0, 2, 0.7, {0.35, 0.35}},
        {"linear, odd", STAIR_SKEW_LINEAR, 0, 5, 1.0, {}},
        {"linear, even", STAIR_SKEW_LINEAR, 0, 6, 1.2, {}},
        {"nonlinear, eight", STAIR_SKEW_NONLINEAR, 1, 8, 20, {5, 2.5, 1.5, 1, 1, 1.5, 2.5, 5}},
        {"nonlinear, one", STAIR_SKEW_NONLINEAR, 0.1, 1, 0.7, {0.1}},
        {"nonlinear, two", STAIR_SKEW_NONLINEAR, 0.1, 2, 0.7, {0.1, 0.1}},
        {"nonlinear, odd", STAIR_SKEW_NONLINEAR, 0.1, 7, 1.5, {}},
        // No narrowest tread: balanced as LINEAR rather than dividing by zero.
        {"nonlinear without minimum", STAIR_SKEW_NONLINEAR, 0, 2, 0.7, {0.35, 0.35}},
    };
    for (const Case& c : cases) {
        FLIGHT f;
        f.area.SetSkew(0, 0, c.method, c.minTread);
        const std::vector<double> steps = f.area.BalancedTreads(c.m, t, c.rest);
        ASSERT_EQ(steps.size(), size_t(c.m)) << c.name;
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_NEAR(steps[i], c.steps[i], 1e-12) << c.name << " " << i;
        if (c.steps.empty() || c.method != STAIR_SKEW_NONLINEAR || c.m > 2) {
            EXPECT_NEAR(std::accumulate(steps.begin(), steps.end(), 0.0), c.rest, 1e-12) << c.name;
        }
        // Symmetric, smallest in the middle.
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_NEAR(steps[i], steps[steps.size() - 1 - i], 1e-12) << c.name;
    }
}

TEST(StairAreaTest, StepPointsAndRiserLinesOnAStraightFlight)
{
    FLIGHT f;
    std::vector<POINT2D> inner, lot;
    std::vector<double> ratios;
    f.area.ComputeStepPoints(inner, lot, ratios);
    ASSERT_EQ(inner.size(), 16u);
    // Both sides are 4.5 long: the first INSIDE contour (LEFT) is the inner one.
    EXPECT_EQ(f.area.FindInnerContour(), f.definition.FindContourByName("LEFT"));
    for (size_t i = 0; i < inner.size(); ++i) {
        EXPECT_NEAR(ratios[i], i / 15.0, 1e-12);
        EXPECT_NEAR(inner[i].x, 0.0, 1e-9) << i;
        EXPECT_NEAR(inner[i].y, 0.3 * i, 1e-9) << i;
        EXPECT_NEAR(lot[i].x, 0.5, 1e-9) << i;
        EXPECT_NEAR(lot[i].y, 0.3 * i, 1e-9) << i;
        POINT2D outer = lot[i];
        f.area.ExtendRiserLine(inner[i], lot[i], outer, 1);
        EXPECT_NEAR(outer.x, 1.0, 1e-9) << i;
        EXPECT_NEAR(outer.y, 0.3 * i, 1e-9) << i;
    }
    // The inner side lies to the left of the walking direction.
    EXPECT_EQ(f.area.GetInnerSide(), 0);

    // Moved towards the start of the flight, the ends found again on the sides.
    POINT2D p, q, r;
    f.area.OffsetRiserLine(inner[3], lot[3], POINT2D{1.0, 0.9}, p, q, r, 0.05);
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_NEAR(p.y, 0.85, 1e-9);
    EXPECT_NEAR(q.y, 0.85, 1e-9);
    EXPECT_NEAR(r.x, 1.0, 1e-9);
    EXPECT_NEAR(r.y, 0.85, 1e-9);
}

TEST(StairAreaTest, AnAreaWithoutInnerContourSaysSoOnce)
{
    std::string text = kStraightFlightTemplate;
    for (const char* side : {"NAME=LEFT\nDRAW=1\nBREAK=2\nINSIDE=1", "NAME=RIGHT\nDRAW=1\nBREAK=2\nINSIDE=1"}) {
        std::string from = side;
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at + from.size() - 1, 1, "0");
    }
    READ_TEMPLATE read = ReadTemplateText(text);
    ASSERT_FALSE(read.definition->HasReadError());
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CStairArea& area = *read.definition->FindAreaByName("FLIGHT");
    // The first contour stands in, and regenerating again shows nothing more.
    EXPECT_EQ(area.FindInnerContour(), read.definition->FindContourByName("START"));
    std::vector<POINT2D> inner, lot;
    std::vector<double> ratios;
    area.ComputeStepPoints(inner, lot, ratios);
    area.ComputeStepPoints(inner, lot, ratios);
    EXPECT_EQ(BoxTexts(driver), std::vector<std::string>{"Alan \"FLIGHT\" için iç kontur belirlenemedi !"});
}
