// The railings in plan: each visible line's band, closed at the railing's free ends and
// registered as an outline that hides the step lines under it.
#include "geometry/Polygons.h"
#include "stair/StairDefinition.h"
#include "stair/StairPlanElements.h"
#include "stair/StairRailing.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kRailingColour = 4;

std::unique_ptr<CStairDefinition> Shipped(const std::string& name)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    auto d = std::make_unique<CStairDefinition>();
    d->ReadText(SourceDir() + "/data/STAIR/" + name);
    return d;
}

size_t VisibleLines(const CStairDefinition& d)
{
    size_t n = 0;
    for (const auto& railing : d.Railings())
        for (const auto& line : railing->Lines())
            n += line->IsVisible() ? 1 : 0;
    return n;
}

} // namespace

TEST(StairRailingPlanTest, EachVisibleLineGetsABandThatHidesTheStepsUnderIt)
{
    // Straight, landing, winder and curved (arc railings) templates.
    for (const char* name : {"DUZ.TWR", "L_SAHANLIKLI.TWR", "BALANSLI.TWR", "EGRI.TWR"}) {
        auto d = Shipped(name);
        d->Regenerate2D(true);
        const size_t visible = VisibleLines(*d);
        ASSERT_GT(visible, 0u) << name;
        EXPECT_EQ(d->PlanPolygons().size(), visible) << name;
        size_t railingLines = 0;
        for (const STAIR_PLAN_LINE& line : d->PlanLines()) {
            if (line.colour == kRailingColour) {
                ++railingLines;
                continue;
            }
            // No other line runs through the inside of a band.
            const POINT2D middle{(line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2};
            for (const auto& band : d->PlanPolygons()) {
                uint8_t code = 0;
                const bool inside = ClassifyPointInPolygon(middle, band.data(), int(band.size()), &code);
                EXPECT_FALSE(inside && code == 1) << name << ": a line under a railing at " << middle.x << ", "
                                                  << middle.y;
            }
        }
        EXPECT_GT(railingLines + d->PlanArcs().size(), 0u) << name;

        // A hidden line leaves the plan with its band.
        d->Railings().front()->Lines().front()->SetVisible(false);
        d->Regenerate2D(false);
        EXPECT_EQ(d->PlanPolygons().size(), visible - 1) << name;
    }
}
