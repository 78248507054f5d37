// INQ AREA and INQ DISTANCE over the every-kind plan, driven by scripted clicks and keys: the
// texts of their boxes, the polygon closed by a click near its first corner, more corners than
// a fixed list would hold, the right button, the local undo, and a plan left exactly as it was
// however the command ends.

#include "EditingTestSupport.h"

#include "editing/InqCommand.h"
#include "model/DrawWnd.h"
#include "utilities/NumberText.h"

#include <cmath>
#include <functional>

namespace {

std::string DistanceBox(const char* length, const char* angle, const char* dx, const char* dy)
{
    return std::string("Uzunluk = ") + length + "\nYatayla Yapılan Açı = " + angle + "\nDX = " + dx +
           "\nDY = " + dy;
}

} // namespace

TEST(InqTexts, DistanceAndAreaTexts)
{
    EXPECT_EQ(CInqCommand::DistanceText({0, 0}, {3, 4}), DistanceBox("5", "53.130102", "3", "4"));
    EXPECT_EQ(CInqCommand::DistanceText({0, 0}, {-3, -4}), DistanceBox("5", "233.130102", "-3", "-4"));
    EXPECT_EQ(CInqCommand::AreaText({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), "Alan = 4\nÇevre = 8");
    // Clockwise corners give the same positive area.
    EXPECT_EQ(CInqCommand::AreaText({{0, 0}, {0, 3}, {4, 0}}), "Alan = 6\nÇevre = 12");
    EXPECT_EQ(CInqCommand::AreaText({{0, 0}, {1, 0}}), "");
}

class InqTest : public EditingTest {
protected:
    // The boxes shown since the start, in order.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> out;
        for (const auto& box : driver.Boxes())
            out.push_back(box.text);
        return out;
    }
    void ExpectPlanUnchanged(const char* what)
    {
        EXPECT_FALSE(Running()) << what;
        EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "") << what;
        EXPECT_EQ(CheckPlanConsistency(*window, true), "") << what;
        EXPECT_EQ(window->GetUndoCurrent(), 0) << what;
    }
};

TEST_F(InqTest, DistanceIsMeasuredBetweenTwoClicks)
{
    struct Case {
        const char* name;
        POINT2D to;
        std::string box;
    };
    const Case cases[] = {
        {"up and right", {33, 24}, DistanceBox("5", "53.130102", "3", "4")},
        // To the left: the angle lies between 90 and 270 and DX is negative.
        {"to the left", {26, 23}, DistanceBox("5", "143.130102", "-4", "3")},
    };
    for (const Case& c : cases) {
        driver.Clear();
        Start(CInqCommand::ID_INQ_DISTANCE);
        EXPECT_EQ(status.Last(), Text(CInqCommand::IDS_FIRST_POINT)) << c.name;
        Click(30, 20);
        EXPECT_EQ(status.Last(), Text(CInqCommand::IDS_SECOND_POINT)) << c.name;
        Move(31, 21);
        Click(c.to.x, c.to.y);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << c.name;
        EXPECT_EQ(driver.Boxes()[0].flags & MB_ICONINFORMATION, unsigned(MB_ICONINFORMATION)) << c.name;
        ExpectPlanUnchanged(c.name);
    }
}

TEST_F(InqTest, AreaEndsByClosingClickOrRightButton)
{
    struct Case {
        const char* name;
        std::vector<POINT2D> clicks;
        bool rightClick;            // ended by the right button instead of a closing click
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        // The click near the first corner stands for the corner itself: exactly the square.
        {"square closed near its first corner", {{30, 20}, {33, 20}, {33, 23}, {30, 23}, {30.1, 20.1}},
         false, {"Alan = 9\nÇevre = 12"}},
        {"triangle by the right button", {{30, 20}, {34, 20}, {30, 23}}, true, {"Alan = 6\nÇevre = 12"}},
        // Two points make no polygon: no box.
        {"right button after two", {{30, 20}, {34, 20}}, true, {}},
    };
    for (const Case& c : cases) {
        driver.Clear();
        Start(CInqCommand::ID_INQ_AREA);
        EXPECT_EQ(status.Last(), Text(CInqCommand::IDS_AREA_POINTS)) << c.name;
        for (const POINT2D& p : c.clicks)
            Click(p.x, p.y);
        if (c.rightClick)
            RightClick(35, 25);
        EXPECT_EQ(BoxTexts(), c.boxes) << c.name;
        ExpectPlanUnchanged(c.name);
    }
}

// A fixed list of 100 points overran at the 101st corner or at the closing copy of the first.
TEST_F(InqTest, AreaTakesMoreCornersThanAHundred)
{
    Start(CInqCommand::ID_INQ_AREA);
    // 150 corners on the sides of the square (30, 20)-(35, 25), 0.1 apart, counter-clockwise,
    // none but the first within the pick tolerance of the first.
    std::vector<POINT2D> corners{{30, 20}};
    for (int i = 0; i <= 40; ++i)
        corners.push_back({31.0 + 0.1 * i, 20.0});
    for (int i = 1; i <= 50; ++i)
        corners.push_back({35.0, 20.0 + 0.1 * i});
    for (int i = 1; i <= 50; ++i)
        corners.push_back({35.0 - 0.1 * i, 25.0});
    for (int i = 1; i <= 8; ++i)
        corners.push_back({30.0, 25.0 - 0.1 * i});
    for (const POINT2D& p : corners)
        Click(p.x, p.y);
    auto* command = dynamic_cast<CInqCommand*>(window->GetCommand());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetPoints().size(), 150u);
    RightClick(35, 25);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Alan = 25\nÇevre = 20"});
    ExpectPlanUnchanged("150 corners");
}

TEST_F(InqTest, LocalUndoDropsTheLastCornerAndStartsOver)
{
    Start(CInqCommand::ID_INQ_AREA);
    for (const POINT2D& p : std::vector<POINT2D>{{30, 20}, {34, 20}, {34, 23}, {36, 27}})
        Click(p.x, p.y);
    auto* command = dynamic_cast<CInqCommand*>(window->GetCommand());
    ASSERT_NE(command, nullptr);
    window->OnWindowCommand(CDrawWnd::ID_LOCAL_UNDO);
    EXPECT_EQ(command->GetPoints().size(), 3u);
    EXPECT_EQ(command->GetBasePoint().x, 34.0);
    EXPECT_EQ(command->GetBasePoint().y, 23.0);
    RightClick(35, 25);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Alan = 6\nÇevre = 12"});
    ExpectPlanUnchanged("after one local undo");

    // Back to no point: the command waits for a first point again, its joint gone.
    driver.Clear();
    command = Start<CInqCommand>(CInqCommand::ID_INQ_AREA);
    Click(30, 20);
    window->OnWindowCommand(CDrawWnd::ID_LOCAL_UNDO);
    EXPECT_TRUE(command->GetPoints().empty());
    EXPECT_EQ(command->GetPointCount(), 0);
    EXPECT_FALSE(NearJoint(30, 20));
    EXPECT_EQ(status.Last(), Text(CInqCommand::IDS_AREA_POINTS));
    Click(30, 20);
    Click(33, 20);
    Click(30, 24);
    Click(30, 20);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Alan = 6\nÇevre = 12"});
    ExpectPlanUnchanged("after starting over");
}

TEST_F(InqTest, NoJointStaysHoweverTheCommandEnds)
{
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"Esc", [this] { Key(27); }},
        {"right button", [this] { RightClick(35, 25); }},
        {"closing click", [this] { Click(30.05, 20.05); }},
        // Another command takes over without cancelling this one.
        {"replaced", [this] { Start(CInqCommand::ID_INQ_DISTANCE); Key(27); }},
    };
    for (const Case& c : cases) {
        Start(CInqCommand::ID_INQ_AREA);
        Click(30, 20);
        EXPECT_TRUE(NearJoint(30, 20)) << c.name;
        Click(34, 20);
        Click(34, 23);
        c.end();
        EXPECT_FALSE(NearJoint(30, 20)) << c.name;
        ExpectPlanUnchanged(c.name);
    }
}
