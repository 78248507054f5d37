// BREAK: the piece between two points of a line, arc or circle goes; both orders, points beyond
// the ends, one point twice, a circle, an arc through 0 degrees, the steps that make nothing and
// the undo step.

#include "CutJoinTestSupport.h"

#include "editing/BreakCommand.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

POINT2D At(double cx, double cy, double r, double degrees)
{
    return {cx + r * std::cos(degrees * kRad), cy + r * std::sin(degrees * kRad)};
}

struct BREAK_CASE {
    const char* name;
    char kind;   // 'L' line (a, b) - (c, d); 'A' arc centre a, b radius c, angles d, e; 'C' circle
    double a, b, c, d, e;
    POINT2D pick, first, second;
    std::vector<std::string> remaining;   // empty: the object stays
    const char* prompt = nullptr;         // the last prompt, when not the second point's
};

}  // namespace

class BreakCommandTest : public CutJoinTest {};

TEST_F(BreakCommandTest, PiecesThatRemain)
{
    const BREAK_CASE cases[] = {
        {"line, left to right", 'L', 12, 20, 20, 20, 0, {13, 20}, {14, 20}, {17, 20},
         {"L 12.000 20.000 14.000 20.000", "L 20.000 20.000 17.000 20.000"}},
        {"line, right to left", 'L', 20, 20, 12, 20, 0, {13, 20}, {17, 20}, {14, 20},
         {"L 12.000 20.000 14.000 20.000", "L 20.000 20.000 17.000 20.000"}},
        // Points off the line are projected onto it.
        {"line, points beside it", 'L', 12, 20, 20, 20, 0, {13, 20}, {14, 21}, {17, 19},
         {"L 12.000 20.000 14.000 20.000", "L 20.000 20.000 17.000 20.000"}},
        {"horizontal line, beyond the end", 'L', 12, 20, 20, 20, 0, {13, 20}, {17, 20}, {25, 20},
         {"L 12.000 20.000 17.000 20.000"}},
        {"sloped line, before the start", 'L', 12, 20, 16, 24, 0, {13, 21}, {10, 18}, {14, 22},
         {"L 16.000 24.000 14.000 22.000"}},
        {"vertical line, beyond the top", 'L', 16, 24, 16, 16, 0, {16, 17}, {16, 30}, {16, 20},
         {"L 16.000 16.000 16.000 20.000"}},
        {"line, one point twice", 'L', 12, 20, 20, 20, 0, {13, 20}, {15, 20}, {15, 20},
         {"L 12.000 20.000 15.000 20.000", "L 15.000 20.000 20.000 20.000"}},
        // Nothing to remove or split: the object stays, the step holds its captions.
        {"line, one point at the end twice", 'L', 12, 20, 20, 20, 0, {13, 20}, {20, 20}, {20, 20}, {}},
        {"line, both ends", 'L', 12, 20, 20, 20, 0, {13, 20}, {10, 20}, {25, 20}, {}},
        {"circle at 0 then 90", 'C', 30, 20, 2, 0, 0, {30, 22}, {32, 20}, {30, 22},
         {"A 30.000 20.000 2.000 90.000 360.000"}},
        {"circle, one angle twice", 'C', 30, 20, 2, 0, 0, {30, 22}, {32, 20}, {35, 20}, {},
         "Bir nokta ile çember bölünmez."},
        {"arc 300-60 at 330 and 30", 'A', 30, 20, 2, 300, 60, {32, 20}, At(30, 20, 2, 330), At(30, 20, 2, 30),
         {"A 30.000 20.000 2.000 300.000 330.000", "A 30.000 20.000 2.000 30.000 60.000"}},
        {"arc 300-60 at 30 and 330", 'A', 30, 20, 2, 300, 60, {32, 20}, At(30, 20, 2, 30), At(30, 20, 2, 330),
         {"A 30.000 20.000 2.000 300.000 330.000", "A 30.000 20.000 2.000 30.000 60.000"}},
        // A point in the gap goes to the end it belongs to: the first to the start.
        {"arc 300-60, first in the gap", 'A', 30, 20, 2, 300, 60, {32, 20}, At(30, 20, 2, 180), At(30, 20, 2, 30),
         {"A 30.000 20.000 2.000 30.000 60.000"}},
        {"arc 30-150 split at 90", 'A', 30, 20, 2, 30, 150, {30, 22}, At(30, 20, 2, 90), At(30, 20, 2, 90),
         {"A 30.000 20.000 2.000 30.000 90.000", "A 30.000 20.000 2.000 90.000 150.000"}},
        {"arc 30-150 beyond both ends", 'A', 30, 20, 2, 30, 150, {30, 22}, At(30, 20, 2, 10), At(30, 20, 2, 170),
         {}},
    };
    for (const BREAK_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrafts();
        const int32_t object = c.kind == 'L'   ? AddLine(c.a, c.b, c.c, c.d, 4, "DASHED")
                               : c.kind == 'A' ? AddArc(c.a, c.b, c.c, c.d, c.e, 4, "DASHED")
                                               : AddCircle(c.a, c.b, c.c, 4, "DASHED");
        Mark();
        const std::vector<std::string> untouched = Drafts(true);
        auto* breaker = Start<CBreakCommand>(CBreakCommand::ID_BREAK);
        ASSERT_NE(breaker, nullptr);
        EXPECT_EQ(status.Last(), Text(CBreakCommand::IDS_PICK_OBJECT));
        Click(c.pick.x, c.pick.y);
        ASSERT_EQ(breaker->GetObject(), Object(object));
        EXPECT_EQ(status.Last(), Text(CBreakCommand::IDS_FIRST_POINT));
        for (const POINT2D& p : {c.first, c.second}) {
            breaker->SetCursorPoint(p);
            breaker->NextPoint();
        }
        window->EndCommand();
        EXPECT_FALSE(Running());
        // The report was shown; the command, ended here outside any input step, leaves the
        // prompt line empty (a report of the step that ends a command stays, see the fillet).
        if (c.prompt) {
            EXPECT_NE(std::find(status.messages.begin(), status.messages.end(), std::string(c.prompt)),
                      status.messages.end());
        }
        EXPECT_EQ(status.Last(), "");
        if (c.remaining.empty()) {
            EXPECT_EQ(Drafts(true), untouched);
            EXPECT_EQ(LastGroupSize(), 2);
            continue;
        }
        std::vector<std::string> expected;
        for (const std::string& r : c.remaining)
            expected.push_back(r + " #4 DASHED");
        EXPECT_EQ(Drafts(true), Sorted(expected));
        EXPECT_EQ(Object(object), nullptr);
        EXPECT_EQ(LastGroupSize(), int32_t(c.remaining.size()) + 3);
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        ExpectUndoRedo(before, c.name);
    }
}

TEST_F(BreakCommandTest, ClicksBreakAndUndoTellsTheCaption)
{
    const int32_t line = AddLine(12, 20, 20, 20);
    Mark();
    Start<CBreakCommand>(CBreakCommand::ID_BREAK);
    Click(30, 5);   // beside everything: still waiting for the object
    EXPECT_TRUE(Running());
    EXPECT_EQ(status.Last(), Text(CBreakCommand::IDS_PICK_OBJECT));
    Click(13, 20);
    EXPECT_TRUE(Object(line)->IsSelected());
    Click(14, 20);
    EXPECT_EQ(status.Last(), Text(CBreakCommand::IDS_SECOND_POINT));
    Click(18, 20);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Drafts(), Sorted({"L 12.000 20.000 14.000 20.000", "L 20.000 20.000 18.000 20.000"}));
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    window->Undo();
    EXPECT_EQ(status.Last(), "Break geri alındı.");
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
    window->Redo();
    EXPECT_EQ(status.Last(), "Break ileri alındı.");
    // Esc after the object was picked leaves it unselected and unchanged.
    const int32_t other = AddLine(12, 25, 20, 25);
    Start<CBreakCommand>(CBreakCommand::ID_BREAK);
    Click(15, 25);
    Key(27);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(Object(other)->IsSelected());
}

// Whenever the user cancels, the prompt line no longer asks for the command's next pick.
TEST_F(BreakCommandTest, CancelClearsThePrompt)
{
    const int32_t line = AddLine(12, 20, 20, 20);
    const struct {
        const char* name;
        std::vector<POINT2D> clicks;
        bool rightButton;   // else Esc
    } cases[] = {
        {"Esc before a pick", {}, false},
        {"Esc after the pick", {{13, 20}}, false},
        {"Esc after the first point", {{13, 20}, {14, 20}}, false},
        {"the right button after the pick", {{13, 20}}, true},
    };
    for (const auto& c : cases) {
        Start<CBreakCommand>(CBreakCommand::ID_BREAK);
        for (const POINT2D& p : c.clicks)
            Click(p.x, p.y);
        ASSERT_FALSE(status.Last().empty()) << c.name;
        if (c.rightButton) {
            window->OnRightButtonDown(false, 0, 0);
            window->OnRightButtonUp();
        } else {
            Key(27);
        }
        EXPECT_FALSE(Running()) << c.name;
        EXPECT_EQ(status.Last(), "") << c.name;
        ASSERT_NE(Object(line), nullptr) << c.name;
        EXPECT_FALSE(Object(line)->IsSelected()) << c.name;
    }
}
