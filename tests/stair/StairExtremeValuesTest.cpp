// Stair values far beyond any building (1e20, 1e200, -1e300, W/0, 0/0) from every place a
// value enters a definition: the template text, the stored project bytes and the profile
// files. Each is refused with its message, or drawn; none may hang the plan. And the template
// writer's numbers read back as the same doubles.

#include "platform/Cp1254.h"
#include "stair/Profile2D.h"
#include "stair/StairArea.h"
#include "stair/StairPlanDrawing.h"
#include "stair/StairPlanTestSupport.h"
#include "stair/StairTestSupport.h"
#include "stair/StairVariable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Where a number of the test template is: the text to find and the text with the value put in.
struct PLACE {
    const char* name;
    const char* from;
    std::string (*to)(const std::string& value);
};

const PLACE kPlaces[] = {
    {"variable default", "DEFAULT=1\n", [](const std::string& v) { return "DEFAULT=" + v + "\n"; }},
    {"node expression", "NAME=P2\nX=W\n", [](const std::string& v) { return "NAME=P2\nX=" + v + "\n"; }},
    {"secondary node shift", "DX=0\n", [](const std::string& v) { return "DX=" + v + "\n"; }},
    {"break value", "BREAK_EXTENSION=0.1\n", [](const std::string& v) { return "BREAK_EXTENSION=" + v + "\n"; }},
    {"tread", "TREAD=0.3\n", [](const std::string& v) { return "TREAD=" + v + "\n"; }},
    {"railing thickness", "THICKNESS=0.05\n", [](const std::string& v) { return "THICKNESS=" + v + "\n"; }},
};

// Values no stair can be built from; the expressions among them only where a place takes one.
const char* const kExtreme[] = {"1e20", "1e200", "-1e300", "1e400", "1E10"};
const char* const kExtremeExpressions[] = {"W/0", "0/0", "SQRT(-1)", "W*1e300", "1E200"};

} // namespace

TEST(StairExtremeValuesTest, TemplatesWithValuesBeyondTheModelLimitAreRefused)
{
    for (const PLACE& place : kPlaces) {
        std::vector<std::string> values(std::begin(kExtreme), std::end(kExtreme));
        if (std::strcmp(place.name, "node expression") == 0 || std::strcmp(place.name, "railing thickness") == 0)
            values.insert(values.end(), std::begin(kExtremeExpressions), std::end(kExtremeExpressions));
        for (const std::string& value : values) {
            const std::string label = std::string(place.name) + " = " + value;
            READ_TEMPLATE read = ReadTemplateText(Replaced(kStraightFlightTemplate, place.from, place.to(value)));
            EXPECT_TRUE(read.definition->HasReadError()) << label;
            EXPECT_FALSE(read.boxes.empty()) << label << ": refused without a word";
            // Whatever was read draws nothing, and at once.
            read.definition->Regenerate2D(true);
            EXPECT_TRUE(read.definition->PlanLines().empty()) << label;
        }
        // A large value within the limit is a value like any other.
        READ_TEMPLATE fits = ReadTemplateText(Replaced(kStraightFlightTemplate, place.from, place.to("1e8")));
        EXPECT_FALSE(fits.definition->HasReadError()) << place.name;
    }
    // A wide stair well within the limit is drawn.
    READ_TEMPLATE wide = ReadTemplateText(Replaced(kStraightFlightTemplate, "DEFAULT=1\n", "DEFAULT=1e6\n"));
    ASSERT_FALSE(wide.definition->HasReadError());
    wide.definition->Regenerate2D(true);
    EXPECT_FALSE(wide.definition->PlanLines().empty());
}

// A project keeps expression texts as they were typed: a stored "1E200" (or "W/0") comes
// back from the bytes and is refused like a damaged record, instead of opening onto a stair
// whose plan cannot be built.
TEST(StairExtremeValuesTest, StoredExpressionsBeyondTheLimitAreRefused)
{
    // A placeholder as long as every replacement, so the stored field keeps its size.
    const std::string placeholder = "1000000000";
    READ_TEMPLATE read =
        ReadTemplateText(Replaced(kStraightFlightTemplate, "NAME=P5\nX=W\n", "NAME=P5\nX=" + placeholder + "\n"));
    ASSERT_FALSE(read.definition->HasReadError());
    const std::vector<uint8_t> bytes = BinaryBytes(*read.definition);
    {
        CStairDefinition back;
        auto reader = BinaryReader(bytes);
        EXPECT_TRUE(back.ReadBinary(*reader));
    }
    const auto at = std::search(bytes.begin(), bytes.end(), placeholder.begin(), placeholder.end());
    ASSERT_NE(at, bytes.end());
    for (const std::string stored : {"1E200+0000", "1e20*00001", "-1E300-000", "W/00000000", "0/00000000",
                                     "SQRT(0-1) ", "1000000001"}) {
        ASSERT_EQ(stored.size(), placeholder.size());
        std::vector<uint8_t> damaged = bytes;
        std::copy(stored.begin(), stored.end(), damaged.begin() + (at - bytes.begin()));
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        CStairDefinition back;
        auto reader = BinaryReader(damaged);
        EXPECT_FALSE(back.ReadBinary(*reader)) << stored;
        EXPECT_TRUE(back.Areas().empty()) << stored;
        back.Regenerate2D(true);
        EXPECT_TRUE(back.PlanLines().empty()) << stored;
    }
}

// A profile point beyond the limit would be stored with the stair and refused when the
// project is opened again: the profile file is refused when it is read.
TEST(StairExtremeValuesTest, ProfilePointsBeyondTheLimitAreRefusedAtRead)
{
    CTempDir dir;
    for (const char* point : {"1e10|-0.045", "0.02|-1e300", "1e9|0.01"}) {
        const std::string path = dir.File("RAIL.HNR");
        std::ofstream(path) << "TREADWRIGHT_HANDRAIL\n1\n0.02|0.01\n" << point << "\n-0.02|0.01\n";
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        const PROFILE2D profile = PROFILE2D::ReadHandrail(path);
        const bool fits = std::strcmp(point, "1e9|0.01") == 0;
        EXPECT_EQ(profile.points.size(), fits ? 3u : 0u) << point;
        EXPECT_EQ(driver.Boxes().empty(), fits) << point;
    }
    // Points put into a definition some other way are held to the limit when it evaluates.
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    ASSERT_TRUE(read.definition->EvaluateAll());
    read.definition->SetProfilePoints(std::vector<POINT2D>{{0.02, 0.01}, {1e10, -0.045}}, std::nullopt);
    EXPECT_FALSE(read.definition->EvaluateAll());
}

// Whatever the cut points come to, masking a line under the railings' outlines ends: the
// pieces come from the crossings with the outline edges, never from pieces cut before.
TEST(StairExtremeValuesTest, MaskingHugeLinesEnds)
{
    for (const double far : {1e20, 1e200, 1.7e308}) {
        CStairDefinition d;
        d.AddPlanPolygon({{0.2, -1}, {0.4, -1}, {0.4, 1}, {0.2, 1}});
        d.AddPlanPolygon({{-far, -0.5}, {far, -0.5}, {far, 0.5}, {-far, 0.5}});
        MaskPlanLine(d, "CONTINUOUS", SEGMENT2D{{-far, 0.1}, {far, -0.1}}, 1);
        MaskPlanLine(d, "CONTINUOUS", SEGMENT2D{{-far, -far}, {far, far}}, 1);
        EXPECT_LE(d.PlanLines().size(), 20u) << far;
    }
    // The ordinary case still cuts where the outline is crossed.
    CStairDefinition d;
    d.AddPlanPolygon({{0.2, -1}, {0.4, -1}, {0.4, 1}, {0.2, 1}});
    MaskPlanLine(d, "CONTINUOUS", SEGMENT2D{{0, 0}, {1, 0}}, 1);
    EXPECT_EQ(PlanLineTexts(d), Sorted({"0,0-0.2,0", "0.4,0-1,0"}));
}

// STREDT SAVE writes what the template chooser reads back: every shipped template, with a
// variable at the model limit and numbers that six decimals would lose, comes back with the
// same doubles and the same text.
TEST(StairExtremeValuesTest, EveryShippedTemplateTravelsThroughItsTextUnchanged)
{
    for (const char* name : {"DUZ.TWR", "L_SAHANLIKLI.TWR", "U_SAHANLIKLI.TWR", "BALANSLI.TWR", "EGRI.TWR"}) {
        for (const double value : {1e9, 1e-9, 0.1 + 0.2, 1.0 / 3.0}) {
            const std::string label = std::string(name) + " " + std::to_string(value);
            CScriptedModalDriver driver;
            CModalDriverScope scope(driver);
            CStairDefinition d;
            d.ReadText(SourceDir() + "/data/STAIR/" + name);
            ASSERT_FALSE(d.HasReadError()) << label;
            d.AddVariable(std::make_unique<CStairVariable>(d, "EXTREME", "A value at the edge", value));
            d.SetFinishLine(0, {STAIR_FINISH_RATIO, value, value});
            for (const auto& area : d.Areas()) {
                area->SetSkew(area->GetSkewBegin(), area->GetSkewEnd(), area->GetSkewMethod(), value);
                area->SetNumbering(area->GetNumberLocation(), area->IsNumberAngleGlobal(), value, value, value);
            }
            const std::string text = d.FormatText("round trip");
            // The file holds the text in the templates' code page, as WriteText stores it.
            READ_TEMPLATE back = ReadTemplateText(Utf8ToCp1254(text));
            ASSERT_FALSE(back.definition->HasReadError()) << label;
            EXPECT_TRUE(back.boxes.empty()) << label;
            EXPECT_EQ(back.definition->FormatText("round trip"), text) << label;
            EXPECT_EQ(back.definition->FindVariableByName("EXTREME")->GetStoredValue(), value) << label;
            EXPECT_EQ(back.definition->GetFinishLine(0).par2, value) << label;
            for (const auto& area : back.definition->Areas()) {
                EXPECT_EQ(area->GetMinTread(), value) << label;
                EXPECT_EQ(area->GetNumberOffsetY(), value) << label;
            }
            // Every line of the text fits the reader's field.
            size_t start = 0;
            while (start < text.size()) {
                const size_t end = std::min(text.find('\n', start), text.size());
                EXPECT_LE(end - start, 255u + 20u) << label;
                start = end + 1;
            }
        }
    }
}

// The step rule may not ask for more risers than a flight has: the count would be cut and the
// stair would not reach its floor.
TEST(StairExtremeValuesTest, StepRulesAskingForTooManyRisersAreNoticed)
{
    READ_TEMPLATE read = ReadTemplateText(kStraightFlightTemplate);
    CStairArea& flight = *read.definition->FindAreaByName("FLIGHT");
    EXPECT_FALSE(flight.HasTooManyRisers());
    struct Case {
        const char* totalRise;
        double count, rise, tread;
        bool tooMany;
    };
    const Case cases[] = {
        {"3", 0, 1e-6, 0, true},        // 3 m in steps of a micrometre
        {"1e6", 0, 0.17, 0, true},      // a 170 m flight
        {"3", 1e6, 0, 0, true},
        {"3", 0, 0, 1e-5, true},
        {"3", 0, 0.17, 0, false},
        {"3", 1000, 0, 0, false},
        {"3", 0, 0, 0.3, false},
    };
    for (const Case& c : cases) {
        flight.SetTotalRise(c.totalRise);
        flight.SetStepValues(c.count, c.rise, c.tread);
        read.definition->Reset();
        EXPECT_EQ(flight.HasTooManyRisers(), c.tooMany) << c.totalRise << " " << c.count << " " << c.rise;
        EXPECT_LE(flight.GetRiserCount(), CStairArea::kMaxRisers);
    }
}
