// The stair templates and railing profiles the program ships: each reads without a message,
// writes back to itself, travels in project bytes unchanged, and its flights' treads fill their
// lines of travel while the risers climb the story height.
#include "platform/Cp1254.h"
#include "stair/Profile2D.h"
#include "stair/StairArea.h"
#include "stair/StairContour.h"
#include "stair/StairLot.h"
#include "stair/StairRailing.h"
#include "stair/StairTestSupport.h"
#include "stair/StairVariable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const char* const kTemplates[] = {"DUZ.TWR", "L_SAHANLIKLI.TWR", "U_SAHANLIKLI.TWR", "BALANSLI.TWR",
                                  "EGRI.TWR"};

std::string ShippedFile(const std::string& name)
{
    return SourceDir() + "/data/STAIR/" + name;
}

} // namespace

TEST(StairShippedFilesTest, TemplatesReadWriteAndTravelUnchanged)
{
    for (const char* name : kTemplates) {
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        CStairDefinition d;
        d.ReadText(ShippedFile(name));
        ASSERT_FALSE(d.HasReadError()) << name;
        EXPECT_TRUE(driver.Boxes().empty()) << name;
        EXPECT_FALSE(d.Areas().empty()) << name;

        const std::string text = d.FormatText(d.GetDescription());
        // The file holds the text in code page 1254, as the writer stores it.
        READ_TEMPLATE again = ReadTemplateText(Utf8ToCp1254(text));
        ASSERT_FALSE(again.definition->HasReadError()) << name;
        EXPECT_EQ(again.definition->FormatText(d.GetDescription()), text) << name;

        const std::vector<uint8_t> bytes = BinaryBytes(d);
        CStairDefinition back;
        auto reader = BinaryReader(bytes);
        ASSERT_TRUE(back.ReadBinary(*reader)) << name;
        EXPECT_EQ(BinaryBytes(back), bytes) << name;
        EXPECT_EQ(back.FormatText("x"), d.FormatText("x")) << name;
        EXPECT_TRUE(driver.Boxes().empty()) << name;
    }
}

TEST(StairShippedFilesTest, TreadsFillTheLinesOfTravelAndRisersClimbTheStory)
{
    for (const char* name : kTemplates) {
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        CStairDefinition d;
        d.ReadText(ShippedFile(name));
        ASSERT_FALSE(d.HasReadError()) << name;
        double climbed = 0.0;
        bool first = true;
        for (const auto& area : d.Areas()) {
            // Every flight has an INSIDE contour, a line of travel and railings on both sides;
            // the first one carries the section break.
            if (area->IsLanding())
                continue;
            EXPECT_EQ(area->HasBreak(), first) << name << " " << area->GetName();
            first = false;
            EXPECT_EQ(area->GetRailingIds().size(), 2u) << name;
            const CStairContour* inner = area->FindInnerContour();
            ASSERT_TRUE(inner && inner->IsInside()) << name;
            const CStairLot* lot = area->FirstLot();
            ASSERT_NE(lot, nullptr) << name;

            const int32_t n = area->GetRiserCount();
            ASSERT_GT(n, 0) << name;
            EXPECT_NEAR(n * area->GetTread(), lot->GetLength(), 1e-9) << name;
            // The going variable is the tread on the line of travel.
            EXPECT_NEAR(area->GetTread(), d.FindVariableByName("G")->Value(), 1e-6) << name;
            climbed += area->GetRise() * (n + 1);

            std::vector<POINT2D> innerPoints, lotPoints;
            std::vector<double> ratios;
            area->ComputeStepPoints(innerPoints, lotPoints, ratios);
            ASSERT_EQ(lotPoints.size(), size_t(n) + 1) << name;
            POINT2D end;
            ASSERT_TRUE(lot->PointAtRatio(1.0, end));
            EXPECT_NEAR(lotPoints.back().x, end.x, 1e-9) << name;
            EXPECT_NEAR(lotPoints.back().y, end.y, 1e-9) << name;
            // The winders use up the inner contour exactly.
            POINT2D innerEnd;
            ASSERT_TRUE(inner->PointAtDistance(inner->GetLength(), innerEnd));
            EXPECT_NEAR(innerPoints.back().x, innerEnd.x, 1e-9) << name;
            EXPECT_NEAR(innerPoints.back().y, innerEnd.y, 1e-9) << name;
            // The first riser line spans the width.
            POINT2D across = lotPoints[0];
            area->ExtendRiserLine(innerPoints[0], lotPoints[0], across, 1);
            EXPECT_NEAR(std::hypot(across.x - innerPoints[0].x, across.y - innerPoints[0].y),
                        d.FindVariableByName("W")->Value(), 1e-9) << name;
            // Every tread is a real tread on both lines, and every riser line reaches across.
            for (int32_t i = 0; i <= n; ++i) {
                if (i > 0) {
                    const POINT2D& a = innerPoints[size_t(i) - 1];
                    const POINT2D& b = innerPoints[size_t(i)];
                    EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), 0.03) << name << " step " << i;
                }
                POINT2D outer = lotPoints[size_t(i)];
                area->ExtendRiserLine(innerPoints[size_t(i)], lotPoints[size_t(i)], outer, 1);
                EXPECT_GT(std::hypot(outer.x - lotPoints[size_t(i)].x, outer.y - lotPoints[size_t(i)].y), 0.3)
                    << name << " riser " << i;
            }
        }
        EXPECT_NEAR(climbed, 2.80, 1e-9) << name;
        EXPECT_TRUE(driver.Boxes().empty()) << name;
    }
}

TEST(StairShippedFilesTest, ProfilesReadWithoutAMessage)
{
    struct Case {
        const char* name;
        bool baluster;
    };
    const Case cases[] = {{"BORU.HNR", false}, {"AHSAP.HNR", false}, {"CUBUK.BAL", true}, {"TORNA.BAL", true}};
    for (const Case& c : cases) {
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        const PROFILE2D profile = c.baluster ? PROFILE2D::ReadBaluster(ShippedFile(c.name))
                                             : PROFILE2D::ReadHandrail(ShippedFile(c.name));
        EXPECT_GE(profile.points.size(), 4u) << c.name;
        EXPECT_TRUE(driver.Boxes().empty()) << c.name;
        const BOX2D box = profile.GetBounds(c.baluster);
        // Balusters stand 1 m from their foot; rails hang below their top.
        if (c.baluster) {
            EXPECT_DOUBLE_EQ(box.ymin, 0.0) << c.name;
            EXPECT_DOUBLE_EQ(box.ymax, 1.0) << c.name;
        } else {
            EXPECT_NEAR(box.ymax, 0.0, 1e-4) << c.name;
        }
    }
}
