// The column sizes edit through its dialog: new values, increments and decrements, growth
// flags, swapping, circular columns, all stories, refusals and undo.

#include "structure/StructureTestSupport.h"

#include "structure/dialogs/ColumnSizeDlg.h"
#include "geometry/Intersections.h"
#include "model/Node.h"
#include "model/ObjectGeometry.h"
#include "model/UndoRecord.h"
#include "structure/ColumnSizes.h"

#include <QDialog>

namespace {

// These short names let a row of the case table combine growth directions with |. The flags decide
// whether a side may change along an axis and how the change is split: with +x alone deltaX stays,
// with -x alone deltaX takes the whole change, with both it takes half.
constexpr uint32_t kPX = OBJF2_COL_PX_ENABLED;
constexpr uint32_t kPY = OBJF2_COL_PY_ENABLED;
constexpr uint32_t kNX = OBJF2_COL_NX_ENABLED;
constexpr uint32_t kNY = OBJF2_COL_NY_ENABLED;

class ColumnSizesTest : public StructureTest {
protected:
    // The driver is declared before the scope because the scope is built from it, and members are
    // destroyed in reverse order, so the scope ends while the driver still exists.
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};

    // Queues the reply to the dialog, so it has to be called before EditColumnSizes. The sizes are
    // passed as typed texts in centimetres, where "+0" leaves a size as it is.
    void Answer(const std::string& longSide, const std::string& shortSide,
                const std::string& radius, bool swap = false, bool allStories = false)
    {
        driver.AnswerDialog(CScriptedModalDriver::Press(
            IDOK, {{CColumnSizeDlg::IDC_LONG_SIDE, longSide},
                   {CColumnSizeDlg::IDC_SHORT_SIDE, shortSide},
                   {CColumnSizeDlg::IDC_RADIUS, radius},
                   {CColumnSizeDlg::IDC_SWAP, swap ? "1" : "0"},
                   {CColumnSizeDlg::IDC_ALL_STORIES, allStories ? "1" : "0"}}));
    }

    CColumn& Circle(double x, double y, double r)
    {
        // The rectangle from MakeColumn only supplies the joint. The section is then replaced by
        // 40 points around (0, 0), which are relative to that joint, and the flag true marks it as
        // a circle, where a plain polygon passes false.
        CColumn& column = MakeColumn(x, y);
        std::vector<POINT2D> points(40);
        MakeCirclePoints(40, points.data(), 0.0, 0.0, r);
        column.SetPolygonSection(points, true);
        return column;
    }
};

TEST_F(ColumnSizesTest, TextsAreValuesIncrementsOrDecrementsInCentimetres)
{
    struct Case {
        const char* text;
        COLUMN_SIZE_CHANGE::Mode mode;
        double value;
    };
    // The sign selects the mode and the value keeps the bare amount in metres: "-5" is a decrement
    // of 0.05, and "+-2.5" also ends as a decrement. Empty and unreadable texts become an absolute
    // 0, which differs from the harmless increment "+0" and is refused by the edit.
    const Case cases[] = {
        {"+5", COLUMN_SIZE_CHANGE::INCREMENT, 0.05}, {"-5", COLUMN_SIZE_CHANGE::DECREMENT, 0.05},
        {"70", COLUMN_SIZE_CHANGE::ABSOLUTE, 0.70},  {"+-2.5", COLUMN_SIZE_CHANGE::DECREMENT, 0.025},
        {"+0", COLUMN_SIZE_CHANGE::INCREMENT, 0.0},  {"", COLUMN_SIZE_CHANGE::ABSOLUTE, 0.0},
        {"abc", COLUMN_SIZE_CHANGE::ABSOLUTE, 0.0},
    };
    for (const Case& c : cases) {
        const COLUMN_SIZE_CHANGE change = ParseColumnSizeText(c.text);
        EXPECT_EQ(change.mode, c.mode) << c.text;
        EXPECT_NEAR(change.value, c.value, 1e-12) << c.text;
    }
}

TEST_F(ColumnSizesTest, SidesChangeByTheirGrowthFlags)
{
    // The long text goes to whichever side is longer, not to x. With sides 0.30 and 0.60, "70"
    // sets y to 0.70 and "+5" brings x to 0.35.
    struct Case {
        const char* name;
        double xLength, yLength, deltaX, deltaY;
        uint32_t flags;
        const char *longSide, *shortSide;
        bool swap;
        double newX, newY, newDeltaX, newDeltaY;
    };
    // The deltas follow from the flags. Growing x from 0.5 to 0.6 with both x flags moves deltaX
    // by half of 0.1, from 0.25 to 0.3. Shrinking it by 0.1 with -x alone takes deltaX from 0.1 to
    // 0. In the last row 0.25 - 0.25 leaves no side, so the old one stays.
    const Case cases[] = {
        {"nothing changes with +0", 0.5, 0.25, 0, 0, kPX | kNY, "+0", "+0", false, 0.5, 0.25, 0, 0},
        {"long 70 to y, short +5 to x", 0.30, 0.60, 0, 0, kPX | kNY, "70", "+5", false, 0.35, 0.70, 0, 0},
        {"joint on the left side", 0.5, 0.25, 0, 0, kPX, "60", "+0", false, 0.6, 0.25, 0, 0},
        {"both x flags: half", 0.5, 0.25, 0.25, 0, kPX | kNX, "60", "+0", false, 0.6, 0.25, 0.3, 0},
        {"towards -x only", 0.5, 0.25, 0.1, 0, kNX, "-10", "+0", false, 0.4, 0.25, 0.0, 0},
        {"towards +y only", 0.5, 0.25, 0, 0.1, kPY, "+0", "+5", false, 0.5, 0.30, 0, 0.15},
        {"no x flag keeps x", 0.5, 0.25, 0, 0, kNY, "60", "-5", false, 0.5, 0.20, 0, 0},
        {"swap", 0.5, 0.25, 0, 0, kPX | kNY, "+0", "+0", true, 0.25, 0.5, 0, 0},
        {"a side of nothing is not taken", 0.5, 0.25, 0, 0, kPX | kNY, "+0", "-25", false, 0.5, 0.25, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColumn& column = MakeColumn(0, 0, c.xLength, c.yLength, c.deltaX, c.deltaY);
        // A new column starts with growth flags of its own, so all four are cleared before the
        // row's flags are set. Otherwise a row for one direction would be tested with two.
        column.SetFlags2(kPX | kPY | kNX | kNY, false);
        column.SetFlags2(c.flags, true);
        column.SetFlags(OBJF_SELECTED, true);
        // The column is looked up by id after the edit and again after the undo, so the test does
        // not depend on the same object staying in the window.
        const int32_t id = column.GetId();
        const int32_t undoTop = window->GetUndoCurrent();
        Answer(c.longSide, c.shortSide, "+0", c.swap);
        EditColumnSizes(window);
        auto& changed = static_cast<CColumn&>(*window->FindObjectById(id));
        EXPECT_NEAR(changed.GetXLength(), c.newX, 1e-12);
        EXPECT_NEAR(changed.GetYLength(), c.newY, 1e-12);
        EXPECT_NEAR(changed.GetDeltaX(), c.newDeltaX, 1e-12);
        EXPECT_NEAR(changed.GetDeltaY(), c.newDeltaY, 1e-12);
        // The edit deselects the column even in the rows where its sizes stay the same.
        EXPECT_FALSE(changed.IsSelected());
        // One group of three records, and the outline follows the new section.
        EXPECT_EQ(window->GetUndoCurrent(), undoTop + 3);
        // The group occupies undoTop to undoTop + 2, and its last record carries index 2.
        EXPECT_EQ(window->GetUndoRecord(undoTop + 2)->GetGroupIndex(), 2);
        // Vertices 0 and 1 are the upper left and upper right corners, so their distance in x is
        // the x length as long as the column is not turned.
        EXPECT_NEAR(changed.X(1) - changed.X(0), c.newX, 1e-9);
        // Undo brings the sizes back.
        window->Undo();
        auto& restored = static_cast<CColumn&>(*window->FindObjectById(id));
        EXPECT_NEAR(restored.GetXLength(), c.xLength, 1e-12);
        EXPECT_NEAR(restored.GetYLength(), c.yLength, 1e-12);
        // Out of the way of the next case.
        window->GetObjects().RemoveByKey(id);
        // Once out of the set the column belongs to the test, which disconnects it before deleting
        // it. The next row builds its column at the same point (0, 0).
        restored.Disconnect();
        delete &restored;
    }
    // No row may raise a message, not even the one whose decrement would use up the side.
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(ColumnSizesTest, CircularColumnsTakeANewRadiusButNeverNone)
{
    CColumn& circle = Circle(0, 0, 0.3);
    circle.SetFlags(OBJF_SELECTED, true);
    // 0.3 + 0.05 gives a radius of 0.35. The two side texts must still be valid input although a
    // circle has no sides.
    Answer("+0", "+0", "+5");
    EditColumnSizes(window);
    auto* changed = static_cast<CColumn*>(window->FindObjectById(circle.GetId()));
    EXPECT_NEAR(GetObjectMeanRadius(*changed), 0.35, 1e-9);
    EXPECT_EQ(changed->GetVertexCount(), 40);

    // A decrement beyond the radius keeps it.
    changed->SetFlags(OBJF_SELECTED, true);
    // 0.35 - 0.40 would be negative, so the radius stays at 0.35. Unlike a typed 0, this passes
    // the dialog, because the result depends on the column.
    Answer("+0", "+0", "-40");
    EditColumnSizes(window);
    changed = static_cast<CColumn*>(window->FindObjectById(circle.GetId()));
    EXPECT_NEAR(GetObjectMeanRadius(*changed), 0.35, 1e-9);
}

TEST_F(ColumnSizesTest, WrongSelectionsAndInputsAreRefused)
{
    struct Case {
        const char* name;
        // These choose which columns the row creates and whether they are selected. A row without
        // a message needs both columns, because its checks dereference both pointers.
        bool rectangle, polygon, select;
        const char *longSide, *shortSide, *radius;
        const char* message;   // "" when the dialog runs and changes the rectangle
    };
    // An absolute 0 is refused in each of the three fields, even the radius when just a rectangle
    // is selected. The empty short side falls under the same rule, since it parses to an absolute
    // 0.
    const Case cases[] = {
        {"nothing selected", true, false, false, "", "", "", "Seçili kolon bulunamadı."},
        {"only a polygon column", false, true, true, "", "", "",
         "Hatalı kolon seçimi ! Bu komut sadece dikdötgen ve dairesel kolonlara uygulanabilir."},
        {"long side 0", true, false, true, "0", "+0", "+0", "Hatalı giriş !"},
        {"short side empty", true, false, true, "+0", "", "+0", "Hatalı giriş !"},
        {"radius 0 and no sides", true, false, true, "+0", "+0", "0", "Hatalı giriş !"},
        {"the polygon column is left alone", true, true, true, "+10", "+0", "+0", ""},
    };
    double x = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Clear();
        // Columns of earlier rows stay in the window, so each row works 10 units further along.
        x += 10.0;
        CColumn* rectangle = c.rectangle ? &MakeColumn(x, 0) : nullptr;
        CColumn* polygon = nullptr;
        if (c.polygon) {
            polygon = &MakeColumn(x + 5, 0);
            polygon->SetPolygonSection({{0, 0}, {1, 0}, {0, 1}}, false);
        }
        for (CColumn* column : {rectangle, polygon})
            if (column)
                column->SetFlags(OBJF_SELECTED, c.select);
        // The first two rows are refused before the dialog opens. An answer queued for them would
        // be left over and fail the AllAnswersUsed check below.
        const bool dialog = std::string(c.longSide) != "" || std::string(c.radius) != "";
        if (dialog)
            Answer(c.longSide, c.shortSide, c.radius);
        const int32_t undoTop = window->GetUndoTop();
        EditColumnSizes(window);
        if (*c.message) {
            ASSERT_EQ(driver.Boxes().size(), 1u);
            EXPECT_EQ(driver.Boxes()[0].text, c.message);
            EXPECT_EQ(driver.Boxes()[0].flags, unsigned(MB_ICONINFORMATION));
            EXPECT_EQ(window->GetUndoTop(), undoTop);
            // Nothing was deselected or changed.
            if (rectangle) {
                EXPECT_EQ(rectangle->IsSelected(), c.select);
                // An exact comparison, because a refused edit must not even recompute the side.
                EXPECT_EQ(rectangle->GetXLength(), 0.5);
            }
        } else {
            EXPECT_TRUE(driver.Boxes().empty());
            auto* changed = static_cast<CColumn*>(window->FindObjectById(rectangle->GetId()));
            // The rectangle grows from 0.5 to 0.6. The polygon column selected with it keeps its
            // three points but loses its selection as well.
            EXPECT_NEAR(changed->GetXLength(), 0.6, 1e-12);
            EXPECT_EQ(polygon->GetPolygonPoints().size(), 3u);
            EXPECT_FALSE(polygon->IsSelected());
        }
        EXPECT_TRUE(driver.AllAnswersUsed());
        // Refused rows leave their columns selected. Without this they would take part in the next
        // row's edit.
        for (CDrawObject* object : window->GetObjects())
            object->SetFlags(OBJF_SELECTED, false);
    }
}

// A size beyond the model limit would save a project that cannot be reopened: the dialog
// refuses a typed one (in centimetres) before anything changes, and an increment past the
// limit keeps the side.
TEST_F(ColumnSizesTest, SizesBeyondTheModelLimitAreRefused)
{
    CColumn& column = MakeColumn(0, 0);
    column.SetFlags2(kPX | kPY | kNX | kNY, false);
    // With +x as the single growth direction, just the x length can grow, and it remains the long
    // side throughout.
    column.SetFlags2(kPX, true);
    const int32_t id = column.GetId();
    // The rows build on one another, because one column passes through all of them. The limit is
    // 1e9 m, which is 1e11 cm in the dialog. "+20000000000" lies within the typed range, but 9.9e8
    // + 2e8 m is beyond the limit, so the side is kept without a message. "1e999" does not fit a
    // double and is refused like any value out of range.
    struct Case {
        const char* longSide;
        const char* message;   // "" for none
        double longLength;     // after the edit
    } cases[] = {
        {"99000000000", "", 9.9e8},   // 9.9e8 m: the largest sizes reopen
        // 2e9 m: saved, such a column made the project unreadable.
        {"200000000000", "Girilen değer -100000000000 ile 100000000000 arasında olmalıdır.", 9.9e8},
        {"+20000000000", "", 9.9e8},   // 9.9e8 + 2e8 m: this side stays
        {"1e999", "Girilen değer -100000000000 ile 100000000000 arasında olmalıdır.", 9.9e8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longSide);
        driver.Clear();
        // A completed edit deselects the column, so it is selected again for each row.
        for (CDrawObject* object : window->GetObjects())
            object->SetFlags(OBJF_SELECTED, object->GetType() == OBJ_COLUMN);
        Answer(c.longSide, "+0", "+0");
        const int32_t undoTop = window->GetUndoCurrent();
        EditColumnSizes(window);
        const auto* changed = static_cast<CColumn*>(window->FindObjectById(id));
        EXPECT_DOUBLE_EQ(std::max(changed->GetXLength(), changed->GetYLength()), c.longLength);
        if (*c.message) {
            ASSERT_EQ(driver.Boxes().size(), 1u);
            EXPECT_EQ(driver.Boxes()[0].text, c.message);
            // A value refused in the dialog must leave no undo step behind.
            EXPECT_EQ(window->GetUndoCurrent(), undoTop);
        } else {
            EXPECT_TRUE(driver.Boxes().empty());
        }
    }
}

TEST_F(ColumnSizesTest, AllStoriesChangeColumnsAtTheSamePositionsWithOneStepEach)
{
    CStory* lower = project.InsertStory(1, true);
    CDrawWnd* other = lower->GetWindow();
    // The column below shares the position (2, 3) with the selected one, while the third stands
    // elsewhere in the same story. Neither of the two in the lower story is ever selected, so
    // position alone decides which one changes.
    CColumn& mine = MakeColumn(2, 3);
    CColumn& below = MakeColumn(2, 3, 0.5, 0.25, 0, 0, 0, other);
    CColumn& elsewhere = MakeColumn(8, 8, 0.5, 0.25, 0, 0, 0, other);
    mine.SetFlags(OBJF_SELECTED, true);

    // Without the switch only the window's own story changes.
    Answer("+10", "+0", "+0");
    EditColumnSizes(window);
    EXPECT_EQ(below.GetXLength(), 0.5);
    EXPECT_EQ(other->GetUndoTop(), 0);

    // The first edit removed the selection, and without one the command would be refused.
    static_cast<CColumn*>(window->FindObjectById(mine.GetId()))->SetFlags(OBJF_SELECTED, true);
    Answer("+10", "+0", "+0", false, true);
    EditColumnSizes(window);
    auto* changedBelow = static_cast<CColumn*>(other->FindObjectById(below.GetId()));
    EXPECT_NEAR(changedBelow->GetXLength(), 0.6, 1e-12);
    EXPECT_EQ(static_cast<CColumn*>(other->FindObjectById(elsewhere.GetId()))->GetXLength(), 0.5);
    // This column went through both edits: 0.5, then 0.6, then 0.7.
    EXPECT_NEAR(static_cast<CColumn*>(window->FindObjectById(mine.GetId()))->GetXLength(), 0.7,
                1e-12);
    // Two edits of three records each in this window, and a single one in the other story.
    EXPECT_EQ(window->GetUndoTop(), 6);
    EXPECT_EQ(other->GetUndoTop(), 3);

    // Each story undoes its own step.
    other->Undo();
    EXPECT_NEAR(static_cast<CColumn*>(other->FindObjectById(below.GetId()))->GetXLength(), 0.5,
                1e-12);
    EXPECT_NEAR(static_cast<CColumn*>(window->FindObjectById(mine.GetId()))->GetXLength(), 0.7,
                1e-12);
    window->Undo();
    EXPECT_NEAR(static_cast<CColumn*>(window->FindObjectById(mine.GetId()))->GetXLength(), 0.6,
                1e-12);

    // Cancel changes nothing.
    static_cast<CColumn*>(window->FindObjectById(mine.GetId()))->SetFlags(OBJF_SELECTED, true);
    // The column is selected, so the dialog does open, and the cancel itself is what stops the
    // edit.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL));
    EditColumnSizes(window);
    // The undo above moved the current position back but kept its records, so the top is still 6.
    // A cancelled edit may neither add records nor cut these off.
    EXPECT_EQ(window->GetUndoTop(), 6);
}

TEST_F(ColumnSizesTest, SwapDisablesTheEditsUntilClickedAgain)
{
    CColumnSizeDlg dialog;
    // The dialog is driven without a modal loop, so the initialisation has to be called by hand.
    // It fills in "+0", with which an untouched field changes nothing.
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.GetDlgItemText(CColumnSizeDlg::IDC_LONG_SIDE), "+0");
    dialog.OnSwap();
    EXPECT_FALSE(dialog.GetDlgItem(CColumnSizeDlg::IDC_RADIUS)->isEnabled());
    dialog.OnSwap();
    EXPECT_TRUE(dialog.GetDlgItem(CColumnSizeDlg::IDC_RADIUS)->isEnabled());
}

} // namespace
