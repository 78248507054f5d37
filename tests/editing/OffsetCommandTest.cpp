// OFFSET over the every-kind plan with a line, a circle, an arc and two hatches added: the side
// of each kind, the through-point run, the inward offset that makes nothing, the hatch ring,
// the combo's list and text, and one undo step for a whole run.

#include "EditingTestSupport.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Hatch.h"
#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "editing/EditingCommand.h"
#include "editing/OffsetCommand.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "platform/ScriptedModalDriver.h"

#include <cmath>

namespace {

class OffsetCommandTest : public EditingTest {
protected:
    OffsetCommandTest()
    {
        previousDistance = COffsetCommand::DistanceSetting();
        COffsetCommand::SetDistanceSetting(1.0);
        comboItems.clear();
        comboSelections.clear();
        previousSeam = SetToolbarComboSeam(
            {[](int32_t id, const std::string& t) { comboItems.push_back({id, t}); },
             [](int32_t id, const std::string& t) { comboSelections.push_back({id, t}); },
             [this](int32_t) { return comboText; }, [] {}, {}, [](int32_t) { comboItems.clear(); }});
        line = CreateLineObject(window, 3, "CONTINUOUS", {12, 20}, {18, 20})->GetId();
        circle = CreateCircleObject(window, 4, "CONTINUOUS", {30, 20}, 2.0)->GetId();
        arc = CreateArcObject(window, 5, "CONTINUOUS", {30, 10}, 2.0, 0.0, 90.0)->GetId();
        const POINT2D square[] = {{12, 8}, {16, 8}, {16, 12}, {12, 12}};
        hatch = CreateHatchFromPoints(window, square, 4, 0, 6, 1)->GetId();
        const POINT2D other[] = {{20, 24}, {24, 24}, {24, 28}, {20, 28}};
        otherHatch = CreateHatchFromPoints(window, other, 4, 0, 6, 1)->GetId();
        window->Regenerate();
        before = TakePlanSnapshot(*window);
    }
    ~OffsetCommandTest() override
    {
        window->CancelCommands();
        SetToolbarComboSeam(previousSeam);
        COffsetCommand::SetDistanceSetting(previousDistance);
    }

    COffsetCommand* StartOffset()
    {
        auto* offset = Start<COffsetCommand>(COffsetCommand::ID_OFFSET);
        EXPECT_NE(offset, nullptr);
        return offset;
    }
    void TypeInCombo(COffsetCommand& offset, const std::string& text)
    {
        comboText = text;
        offset.OnBarCommand(COffsetCommand::ID_DISTANCE_COMBO, 0);
    }
    // Picks the object at the first point and offsets it to the side point.
    void Offset(const POINT2D& pick, const POINT2D& side)
    {
        Click(pick.x, pick.y);
        Click(side.x, side.y);
    }
    // The objects made after the fixture's, in the order made.
    std::vector<CDrawObject*> Made() const
    {
        std::vector<CDrawObject*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetId() > otherHatch)
                out.push_back(o);
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->GetId() < b->GetId(); });
        return out;
    }
    static std::array<double, 4> Ends(const CDrawObject& o)
    {
        return {Round(o.X(0)), Round(o.Y(0)), Round(o.X(1)), Round(o.Y(1))};
    }

    int32_t line = 0, circle = 0, arc = 0, hatch = 0, otherHatch = 0;
    PLAN_SNAPSHOT before;
    double previousDistance = 0.0;
    std::string comboText;
    TOOLBAR_COMBO_SEAM previousSeam;
    static inline std::vector<std::pair<int32_t, std::string>> comboItems, comboSelections;
};

TEST_F(OffsetCommandTest, LinesGoToTheClickedSideAndATieGoesToTheLeftOfTheLine)
{
    const struct {
        const char* name;
        double distance;
        POINT2D side;
        std::array<double, 4> ends;
    } cases[] = {
        {"above", 1.0, {15, 22}, {12, 21, 18, 21}},
        {"below", 1.0, {15, 17}, {12, 19, 18, 19}},
        // On the line both sides are equally far: the a + 90 side.
        {"on the line", 1.5, {15, 20}, {12, 21.5, 18, 21.5}},
        {"beyond an end", 2.0, {25, 19}, {12, 18, 18, 18}},
    };
    for (const auto& c : cases) {
        COffsetCommand::SetDistanceSetting(c.distance);
        StartOffset();
        Offset({15, 20}, c.side);
        Key(27);
        const std::vector<CDrawObject*> made = Made();
        ASSERT_EQ(made.size(), 1u) << c.name;
        EXPECT_EQ(made[0]->GetType(), 8) << c.name;
        EXPECT_EQ(Ends(*made[0]), c.ends) << c.name;
        EXPECT_EQ(made[0]->GetColour(), 3) << c.name;
        EXPECT_EQ(LastGroupSize(), 3) << c.name;
        window->Undo();
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "") << c.name;
    }
}

TEST_F(OffsetCommandTest, ArcsAndCirclesGrowOrShrinkByTheDistanceAndTooSmallMakesNothing)
{
    const struct {
        const char* name;
        double distance;
        POINT2D pick, side;
        double radius;   // 0: nothing made
    } cases[] = {
        {"circle outward", 1.0, {32, 20}, {34, 20}, 3.0},
        {"circle inward", 1.0, {32, 20}, {30.5, 20}, 1.0},
        // r - d = 0: no circle of zero radius.
        {"circle inward to nothing", 2.0, {32, 20}, {30.5, 20}, 0.0},
        {"circle through the point", 0.0, {32, 20}, {30, 24.5}, 4.5},
        {"arc outward", 1.0, {32, 10}, {34, 11}, 3.0},
        {"arc inward", 0.5, {32, 10}, {31, 10.5}, 1.5},
    };
    for (const auto& c : cases) {
        COffsetCommand::SetDistanceSetting(1.0);
        COffsetCommand* offset = StartOffset();
        TypeInCombo(*offset, c.distance > 0 ? std::to_string(c.distance) : "0");
        Offset(c.pick, c.side);
        EXPECT_TRUE(Running()) << c.name;
        Key(27);
        const std::vector<CDrawObject*> made = Made();
        if (c.radius == 0.0) {
            EXPECT_TRUE(made.empty()) << c.name;
            EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "") << c.name;
            continue;
        }
        ASSERT_EQ(made.size(), 1u) << c.name;
        const CDrawObject* source = Object(c.pick.y == 20 ? circle : arc);
        EXPECT_EQ(made[0]->GetType(), source->GetType()) << c.name;
        if (made[0]->GetType() == 10) {
            EXPECT_NEAR(static_cast<CCircle*>(made[0])->GetRadius(), c.radius, 1e-9) << c.name;
            EXPECT_NEAR(made[0]->X(0), 30.0, 1e-9) << c.name;
        } else {
            const auto* a = static_cast<CArc*>(made[0]);
            EXPECT_NEAR(a->GetRadius(), c.radius, 1e-9) << c.name;
            EXPECT_NEAR(a->GetStartAngle(), 0.0, 1e-9) << c.name;
            EXPECT_NEAR(a->GetEndAngle(), 90.0, 1e-9) << c.name;
            EXPECT_NEAR(a->GetCentre().y, 10.0, 1e-9) << c.name;
        }
        EXPECT_EQ(made[0]->GetColour(), source->GetColour()) << c.name;
        window->Undo();
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "") << c.name;
    }
}

TEST_F(OffsetCommandTest, AThroughPointRunKeepsTheFirstDistanceAndTheSetting)
{
    COffsetCommand* offset = StartOffset();
    TypeInCombo(*offset, "0");
    EXPECT_EQ(offset->GetDistance(), 0.0);
    Offset({15, 20}, {15, 23.5});
    EXPECT_NEAR(offset->GetDistance(), 3.5, 1e-9);
    // The circle then takes the run's distance, not the point's.
    Offset({32, 20}, {36, 20});
    Key(27);
    const std::vector<CDrawObject*> made = Made();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(Ends(*made[0]), (std::array<double, 4>{12, 23.5, 18, 23.5}));
    EXPECT_NEAR(static_cast<CCircle*>(made[1])->GetRadius(), 5.5, 1e-9);
    EXPECT_EQ(COffsetCommand::DistanceSetting(), 1.0);

    // Texts that are no distance switch the run to the point; a number becomes the setting.
    const struct {
        const char* text;
        double run, setting;
    } texts[] = {{"-", 0, 1}, {"-2", 0, 1}, {"abc", 0, 1}, {"1e-8", 0, 1}, {"2.25", 2.25, 2.25}, {"7", 7, 7}};
    offset = StartOffset();
    for (const auto& t : texts) {
        TypeInCombo(*offset, t.text);
        EXPECT_EQ(offset->GetDistance(), t.run) << t.text;
        EXPECT_EQ(COffsetCommand::DistanceSetting(), t.setting) << t.text;
    }
    EXPECT_EQ(status.Last(), "Objeyi seçin (Offset mesafesi = 1.000000)");
}

TEST_F(OffsetCommandTest, HatchesGiveARingOfLinesOnTheClickedSide)
{
    const struct {
        const char* name;
        int32_t hatch;
        POINT2D pick, side;
        double minX, minY, maxX, maxY;
    } cases[] = {
        {"outward", hatch, {16, 10}, {17, 10}, 11, 7, 17, 13},
        {"inward", hatch, {16, 10}, {15, 10}, 13, 9, 15, 11},
        // In the same run as the one before: the inward side is the second hatch's own.
        {"second hatch inward", otherHatch, {24, 26}, {23, 26}, 21, 25, 23, 27},
    };
    StartOffset();
    for (const auto& c : cases) {
        const std::vector<CDrawObject*> already = Made();
        Offset(c.pick, c.side);
        std::vector<CDrawObject*> made = Made();
        made.erase(made.begin(), made.begin() + long(already.size()));
        ASSERT_EQ(made.size(), 4u) << c.name;
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->GetType(), 8) << c.name;
            EXPECT_EQ(made[i]->GetColour(), Object(c.hatch)->GetColour()) << c.name;
            // A closed ring: each line starts where the one before ended.
            const CDrawObject& next = *made[(i + 1) % made.size()];
            EXPECT_NEAR(made[i]->X(1), next.X(0), 1e-9) << c.name;
            EXPECT_NEAR(made[i]->Y(1), next.Y(0), 1e-9) << c.name;
            minX = std::min({minX, made[i]->X(0), made[i]->X(1)});
            minY = std::min({minY, made[i]->Y(0), made[i]->Y(1)});
            maxX = std::max({maxX, made[i]->X(0), made[i]->X(1)});
            maxY = std::max({maxY, made[i]->Y(0), made[i]->Y(1)});
        }
        EXPECT_NEAR(minX, c.minX, 1e-9) << c.name;
        EXPECT_NEAR(minY, c.minY, 1e-9) << c.name;
        EXPECT_NEAR(maxX, c.maxX, 1e-9) << c.name;
        EXPECT_NEAR(maxY, c.maxY, 1e-9) << c.name;
    }
    Key(27);
    EXPECT_EQ(LastGroupSize(), 3 * 4 + 2);
}

// A distance that would put the offset beyond the model limit is refused: a drawing holding
// such a point could not be read back. The run goes on.
TEST_F(OffsetCommandTest, AnOffsetBeyondTheModelLimitIsRefused)
{
    COffsetCommand* offset = StartOffset();
    // A distance beyond the limit is refused as it is typed; the last one stays.
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    TypeInCombo(*offset, "1e12");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes().back().text, "Girilen değer -1000000000 ile 1000000000 arasında olmalıdır.");
    EXPECT_EQ(COffsetCommand::DistanceSetting(), 1.0);
    // One within it may still carry the copy past it.
    TypeInCombo(*offset, "999999999");
    for (const POINT2D& pick : {POINT2D{15, 20}, POINT2D{32, 20}, POINT2D{16, 10}}) {
        Offset(pick, {pick.x + 1.5, pick.y + 0.5});
        EXPECT_EQ(status.Last(), Text(CEditingCommand::IDS_BEYOND_LIMIT)) << pick.x;
        EXPECT_TRUE(Running());
    }
    TypeInCombo(*offset, "1");
    Offset({15, 20}, {15, 22});
    Key(27);
    EXPECT_EQ(Made().size(), 1u);
}

TEST_F(OffsetCommandTest, ARunIsOneUndoStepEvenWhenAnotherCommandEndsIt)
{
    StartOffset();
    Click(25, 5);   // nothing there: ignored
    EXPECT_EQ(status.Last(), "Objeyi seçin (Offset mesafesi = 1.000000)");
    Offset({15, 20}, {15, 22});
    Offset({32, 20}, {34, 20});
    Offset({32, 10}, {34, 11});
    EXPECT_EQ(LastGroupSize(), 3 + 1);
    Key(27);
    EXPECT_FALSE(Running());
    EXPECT_EQ(LastGroupSize(), 3 + 2);
    EXPECT_EQ(Made().size(), 3u);
    ExpectUndoRedo(before, "run of three");
    window->Undo();
    EXPECT_TRUE(Made().empty());

    // Replaced by another command before Esc: the offsets made so far still undo as one.
    StartOffset();
    Offset({15, 20}, {15, 22});
    Offset({32, 20}, {34, 20});
    StartOffset();
    EXPECT_EQ(Made().size(), 2u);
    window->Undo();
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
    // An empty run leaves no step behind.
    const int32_t top = window->GetUndoCurrent();
    Key(27);
    EXPECT_EQ(window->GetUndoCurrent(), top);
}

TEST_F(OffsetCommandTest, TheComboListsTheSettingOnceAmongTheWholeNumbers)
{
    const struct {
        double setting;
        std::vector<std::string> head;   // the first items
        size_t count;
    } cases[] = {
        {3.0, {"-", "1", "2", "3", "4"}, 21},
        {2.5, {"-", "1", "2", "2.5", "3"}, 22},
        {0.25, {"-", "0.25", "1", "2"}, 22},
        {20.0, {"-", "1"}, 21},
        // Large settings list no more whole numbers than 1 .. 20.
        {1e9, {"-", "1"}, 22},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> items = COffsetCommand::ComboItems(c.setting);
        EXPECT_EQ(items.size(), c.count) << c.setting;
        for (size_t i = 0; i < c.head.size() && i < items.size(); ++i)
            EXPECT_EQ(items[i], c.head[i]) << c.setting << " item " << i;
    }
    // A run after one with another setting lists anew, in order.
    StartOffset();
    COffsetCommand::SetDistanceSetting(2.5);
    StartOffset();
    ASSERT_EQ(comboItems.size(), 22u);
    EXPECT_EQ(comboItems[3], std::make_pair(int32_t(17061), std::string("2.5")));
    ASSERT_EQ(comboSelections.size(), 2u);
    EXPECT_EQ(comboSelections[1], std::make_pair(int32_t(17061), std::string("2.5")));
    EXPECT_EQ(status.Last(), "Objeyi seçin (Offset mesafesi = 2.500000)");
}

}  // namespace
