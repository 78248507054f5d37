/*
 * Drives the interactive column placement command from end to end and checks the name-editing rule
 * it relies on. The fixture seeds the column defaults with known sizes and replaces the toolbar
 * and both dialogs with recorders, so no user interface is needed. A command is created by id and
 * handed to the window, then fed clicks, moves, keys and combo texts. The results are read from
 * the column still hanging on the cursor, the committed objects, the naming counter, the status
 * line and undo. Sizes are held in metres, while the combo boxes take centimetres.
 */
#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Node.h"
#include "model/ToolbarComboSeam.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Column.h"
#include "structure/ColumnCommand.h"
#include "structure/ColumnDialogs.h"
#include "structure/ObjectNameStep.h"
#include "structure/PolygonSection.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Character codes in the form the key handler receives them; Enter and Space act on the placement,
// Backspace on the name.
constexpr uint32_t kEnter = 13, kEsc = 27, kSpace = 32, kBackspace = 8;

// Every test starts from a 0.5 by 0.3 section with the joint 0.1 in from the left and upper sides,
// growth enabled on all four sides and the next default name S1. Tests that need something else
// change the settings before calling Start.
class ColumnCommandTest : public CommandTest {
protected:
    ColumnCommandTest()
    {
        CRawRecord r = TheSettings().Record(COLUMN_DEFAULTS);
        r.SetDouble(ColumnField::XLength, 0.5);
        r.SetDouble(ColumnField::YLength, 0.3);
        r.SetDouble(ColumnField::DeltaX, 0.1);
        r.SetDouble(ColumnField::DeltaY, 0.1);
        r.SetInt(ColumnField::CirclePoints, 40);
        SetGrowth(true, true, true, true);
        // With fast drawing on, the second click commits by itself. It is off here so that
        // PlaceAndCommit and the naming test can still act between the second click and Enter.
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        window->SetNamingCounter(COUNTER_COLUMN, 1);
        // These callbacks capture the fixture, so the previous seam has to be put back before the
        // fixture is gone. Items and selections are logged in call order, which ComboSizes depends
        // on.
        m_previousSeam = SetToolbarComboSeam(
            {[this](int32_t id, const std::string& t) { comboItems.push_back({id, t}); },
             [this](int32_t id, const std::string& t) { comboSelections.push_back({id, t}); },
             [](int32_t) { return std::string(); }, [this] { ++pictureRefreshes; }, {}, {}});
        // The runner lambdas capture nothing, so their counters are static and outlive a single
        // test. Without this reset, the run counts of 1 expected later would depend on which tests
        // ran before.
        s_sheetRuns = s_polygonRuns = 0;
        // The comma expression counts the call and then yields true, so the command goes on
        // without a dialog being opened.
        m_previousSheet = SetColumnSettingsSheetRunner([](CDrawWnd*, CColumn*) { return ++s_sheetRuns, true; });
        m_previousPolygonDialog = SetPolygonColumnDialogRunner([](CDrawWnd*, CColumn*) { return ++s_polygonRuns, true; });
    }
    ~ColumnCommandTest() override
    {
        // Cancelling comes first, so that anything a running command calls while it ends still
        // reaches the test's runners and seam.
        window->CancelCommands();
        SetColumnSettingsSheetRunner(m_previousSheet);
        SetPolygonColumnDialogRunner(m_previousPolygonDialog);
        SetToolbarComboSeam(m_previousSeam);
    }
    // The arguments go plus x, plus y, minus x, minus y, while the table in AnchorsAndGrowthFlags
    // pairs the signs per axis. Mixing up the two orders compiles without complaint, since all of
    // them are bool.
    static void SetGrowth(bool px, bool py, bool nx, bool ny)
    {
        CRawRecord r = TheSettings().Record(COLUMN_DEFAULTS);
        r.SetByte(ColumnField::GrowsPlusX, px);
        r.SetByte(ColumnField::GrowsPlusY, py);
        r.SetByte(ColumnField::GrowsMinusX, nx);
        r.SetByte(ColumnField::GrowsMinusY, ny);
    }
    // Returns a pointer that does not own the command: ownership moves to the window, so it may be
    // used only while the window keeps that command. The cast is done before the move because the
    // local unique_ptr is empty afterwards.
    CColumnCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        auto* started = dynamic_cast<CColumnCommand*>(command.get());
        EXPECT_NE(started, nullptr) << id;
        window->StartCommand(std::move(command));
        return started;
    }
    // Filters by object type before the static_cast and keeps the window's order, which lets
    // PlaceAndCommit take the last entry as the newest column.
    std::vector<CColumn*> Columns() const
    {
        std::vector<CColumn*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == OBJ_COLUMN)
                out.push_back(static_cast<CColumn*>(o));
        return out;
    }
    // Places a column at (x, y) with the command and commits it with Enter.
    CColumn* PlaceAndCommit(int32_t id, double x, double y)
    {
        // The first click hangs the column on a joint, the second on the same spot fixes it, and
        // only then does Enter commit. The spot must not already carry a column, or the second
        // click is refused and the point count stays at 1.
        CColumnCommand* command = Start(id);
        Click(x, y);
        Click(x, y);
        EXPECT_EQ(command->GetPointCount(), 2);
        Key(kEnter);
        const std::vector<CColumn*> columns = Columns();
        return columns.empty() ? nullptr : columns.back();
    }

    std::vector<std::pair<int32_t, std::string>> comboItems, comboSelections;
    int pictureRefreshes = 0;
    static inline int s_sheetRuns = 0, s_polygonRuns = 0;

private:
    PolygonColumnDialogRunner m_previousPolygonDialog = nullptr;
    ColumnSettingsSheetRunner m_previousSheet = nullptr;
    // As a member it is constructed before the constructor's body overwrites these two records,
    // and destroyed only after the destructor's body has cancelled the command.
    CSettingsRecordGuard m_saved{COLUMN_DEFAULTS, DRAFTING_DEFAULTS};
    TOOLBAR_COMBO_SEAM m_previousSeam;
};

}  // namespace

TEST(ObjectNameStep, KeysOnTheName)
{
    const std::string long39(39, 'S');
    // A name of exactly four characters silently takes no more, but one already longer, such as
    // S12345, goes on growing until 39 characters, where the key is refused. Keys are single-byte
    // code page values: 0xFE is stored as two UTF-8 bytes, while 0x15F and the control code 1 are
    // ignored. Backspace removes a whole character, both bytes of it if need be, and never the
    // last one left.
    const struct {
        std::string name;
        uint32_t key;
        NAME_KEY result;
        std::string after;
    } cases[] = {
        {"S1", 'A', NAME_KEY::Changed, "S1A"},
        {"S1AB", 'C', NAME_KEY::Unchanged, "S1AB"},
        {"S123", '4', NAME_KEY::Unchanged, "S123"},
        {"S12345", 'X', NAME_KEY::Changed, "S12345X"},
        {long39, 'X', NAME_KEY::Refused, long39},
        {"S1", 0xFE, NAME_KEY::Changed, "S1\xC5\x9F"},   // the code page's small s with cedilla
        {"S1", 0x15F, NAME_KEY::Unchanged, "S1"},
        {"S1", 1, NAME_KEY::Unchanged, "S1"},
        {"S1", kBackspace, NAME_KEY::Changed, "S"},
        {"S\xC4\xB0", kBackspace, NAME_KEY::Changed, "S"},
        {"S", kBackspace, NAME_KEY::Unchanged, "S"},
    };
    for (const auto& c : cases) {
        // The key is applied to the string in place, so a copy is passed. Checking the text as
        // well as the result matters because Unchanged and Refused must both leave it as it was.
        std::string name = c.name;
        EXPECT_EQ(ApplyNameKey(name, c.key), c.result) << c.name << " " << c.key;
        EXPECT_EQ(name, c.after) << c.name << " " << c.key;
    }
}

// The anchors put the joint on the rectangle; the commit sets the growth flags from where the
// joint lies, advances the counter and is one undo step.
TEST_F(ColumnCommandTest, AnchorsAndGrowthFlags)
{
    // The offsets are measured from the left and the upper side of the 0.5 by 0.3 section. Left
    // middle gives 0 and 0.3 / 2 = 0.15, the centre 0.25 and 0.15, and the plain rectangle keeps
    // the default 0.1 and 0.1. A joint lying on a side switches off growth past that side: left
    // top loses minus x and plus y.
    const struct {
        int32_t id;
        double dx, dy;
        bool px, nx, py, ny;
    } cases[] = {
        {CColumnCommand::ID_COLUMN_RECT, 0.1, 0.1, true, true, true, true},
        {CColumnCommand::ID_COLUMN_LEFTMID, 0.0, 0.15, true, false, true, true},
        {CColumnCommand::ID_COLUMN_LEFTTOP, 0.0, 0.0, true, false, false, true},
        {CColumnCommand::ID_COLUMN_CENTER, 0.25, 0.15, true, true, true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Columns stand 3 apart, at x = 5, 8, 11 and 14, so each gets a joint of its own; a
        // repeated spot would be refused.
        CColumn* column = PlaceAndCommit(c.id, 5.0 + 3 * n, 5.0);
        // Counted up before the checks, so the first column is compared with S1 and a counter of
        // 2, and its x position needs n - 1.
        ++n;
        ASSERT_NE(column, nullptr) << c.id;
        EXPECT_EQ(int(Columns().size()), n);
        EXPECT_DOUBLE_EQ(column->GetDeltaX(), c.dx) << c.id;
        EXPECT_DOUBLE_EQ(column->GetDeltaY(), c.dy) << c.id;
        EXPECT_DOUBLE_EQ(column->GetXLength(), 0.5);
        EXPECT_EQ(column->GetName(), "S" + std::to_string(n));
        EXPECT_EQ(window->GetNamingCounter(COUNTER_COLUMN), n + 1);
        EXPECT_EQ(column->HasFlags2(OBJF2_COL_PX_ENABLED), c.px) << c.id;
        EXPECT_EQ(column->HasFlags2(OBJF2_COL_NX_ENABLED), c.nx) << c.id;
        EXPECT_EQ(column->HasFlags2(OBJF2_COL_PY_ENABLED), c.py) << c.id;
        EXPECT_EQ(column->HasFlags2(OBJF2_COL_NY_ENABLED), c.ny) << c.id;
        EXPECT_NEAR(column->GetOrigin().x, 5.0 + 3 * (n - 1), 1e-9);
        ASSERT_NE(column->GetNode(0), nullptr);
        EXPECT_EQ(pictureRefreshes, n);
    }
    // The right side: the joint at DELTAX = XLENGTH.
    TheSettings().Record(COLUMN_DEFAULTS).SetDouble(ColumnField::DeltaX, 0.5);
    // An offset equal to the full height puts the joint on the lower side as well, so growth to
    // minus y goes together with growth to plus x.
    TheSettings().Record(COLUMN_DEFAULTS).SetDouble(ColumnField::DeltaY, 0.3);
    CColumn* right = PlaceAndCommit(CColumnCommand::ID_COLUMN_RECT, 20, 5);
    EXPECT_FALSE(right->HasFlags2(OBJF2_COL_PX_ENABLED));
    EXPECT_TRUE(right->HasFlags2(OBJF2_COL_NX_ENABLED));
    EXPECT_TRUE(right->HasFlags2(OBJF2_COL_PY_ENABLED));
    EXPECT_FALSE(right->HasFlags2(OBJF2_COL_NY_ENABLED));
    // Each column is one undo step.
    for (int i = 5; i > 0; --i) {
        window->Undo();
        EXPECT_EQ(int(Columns().size()), i - 1);
    }
}

// Enter switches turning on; the direction to the cursor snaps to a crossing object's
// direction or its opposite within 15 degrees, the later candidate winning.
TEST_F(ColumnCommandTest, TurningSnapsToTheCrossingAxes)
{
    // The axes' points run along x and y, yet their plan angles are set to 30 and 120. Snapping is
    // expected to follow the plan angle, not the drawn points.
    CProbeObject* a = Add(OBJ_AXIS, {{0, 10}, {20, 10}});
    CProbeObject* b = Add(OBJ_AXIS, {{10, 0}, {10, 20}});
    a->SetPlanAngle(30.0);
    b->SetPlanAngle(120.0);
    // The joint has to know both axes before the column is clicked onto it, since its defining
    // objects supply the directions to snap to.
    window->FindOrCreateNode(10, 10)->SetDefiningObjects(a->GetId(), b->GetId());
    CColumnCommand* command = Start(CColumnCommand::ID_COLUMN_LEFTMID);
    Click(10, 10);
    ASSERT_NE(command->GetColumn(), nullptr);
    Move(12, 12);
    EXPECT_EQ(command->GetColumn()->GetPlanAngle(), 0.0);   // not turning yet
    // With one point given, Enter toggles turning; once the second click has been made, the same
    // key commits.
    Key(kEnter);
    EXPECT_TRUE(command->IsRotating());
    // The cursor lands on whole pixels, so a free direction is within a degree.
    const struct {
        double cursor, angle, tolerance;
    } cases[] = {{40, 30, 1e-9}, {16, 30, 1e-9}, {75, 75, 1}, {106, 120, 1e-9}, {200, 210, 1e-9},
                 {290, 300, 1e-9}, {350, 350, 1}, {47, 47, 1}};
    for (const auto& c : cases) {
        const double r = c.cursor * M_PI / 180.0;
        Move(10 + 8 * std::cos(r), 10 + 8 * std::sin(r));
        EXPECT_NEAR(command->GetColumn()->GetPlanAngle(), c.angle, c.tolerance) << c.cursor;
    }
    // Of two matching directions the later candidate wins.
    b->SetPlanAngle(40.0);
    // 35 is five degrees from both 30 and 40, so distance cannot decide and the second defining
    // object wins. The new angle counts although turning had already begun.
    Move(10 + 8 * std::cos(35 * M_PI / 180), 10 + 8 * std::sin(35 * M_PI / 180));
    EXPECT_NEAR(command->GetColumn()->GetPlanAngle(), 40.0, 1e-9);
    // The joint stays on the left side's middle: the outline turned about it.
    const CColumn& column = *command->GetColumn();
    // Averaging the corners gives the centre; dividing by 4 relies on the outline having four
    // vertices.
    double cx = 0, cy = 0;
    for (int i = 0; i < column.GetVertexCount(); ++i)
        cx += column.X(i) / 4, cy += column.Y(i) / 4;
    // The centre sits half the 0.5 width from the joint, along the turned x direction. At 40
    // degrees that is about (10.1915, 10.1607).
    EXPECT_NEAR(cx, 10 + 0.25 * std::cos(column.GetPlanAngle() * M_PI / 180), 1e-6);
    EXPECT_NEAR(cy, 10 + 0.25 * std::sin(column.GetPlanAngle() * M_PI / 180), 1e-6);
    Key(kEnter);
    EXPECT_FALSE(command->IsRotating());
}

// The combo boxes: filled with 20..95, the defaults selected, and a new size grows the hanging
// column towards its enabled sides.
TEST_F(ColumnCommandTest, ComboSizes)
{
    CColumnCommand* command = Start(CColumnCommand::ID_COLUMN_RECT);
    // Two boxes with 16 sizes each, 20 to 95 in steps of 5, the width box being filled first. The
    // ASSERT guards the fixed indexes below.
    ASSERT_EQ(comboItems.size(), 32u);
    EXPECT_EQ(comboItems[0], std::make_pair(int32_t(17000), std::string("20")));
    EXPECT_EQ(comboItems[15], std::make_pair(int32_t(17000), std::string("95")));
    EXPECT_EQ(comboItems[16], std::make_pair(int32_t(17010), std::string("20")));
    EXPECT_EQ(comboSelections, (std::vector<std::pair<int32_t, std::string>>{{17000, "50"}, {17010, "30"}}));
    window->CancelCommands();

    // The size grows by 0.1 in each case. With both sides enabled half of it goes to each, so the
    // offset rises from 0.1 to 0.15; with only the minus side it takes the whole 0.1 and becomes
    // 0.2; with only the plus side it stays. With neither, the hanging column keeps its size.
    const struct {
        bool plus, minus;
        double shift;
        bool changes;
    } cases[] = {{true, true, 0.05, true}, {false, true, 0.1, true}, {true, false, 0.0, true}, {false, false, 0.0, false}};
    for (const auto& c : cases) {
        for (bool xAxis : {true, false}) {
            // Both lengths are set again on each pass because an accepted combo size is also
            // written to the defaults and would carry over into the next case.
            TheSettings().Record(COLUMN_DEFAULTS).SetDouble(ColumnField::XLength, 0.5);
            TheSettings().Record(COLUMN_DEFAULTS).SetDouble(ColumnField::YLength, 0.3);
            // y's offset runs from the upper side, so it follows growth to +y.
            if (xAxis)
                SetGrowth(c.plus, true, c.minus, true);
            else
                SetGrowth(true, c.minus, true, c.plus);
            command = Start(CColumnCommand::ID_COLUMN_RECT);
            Click(5, 5);
            const int32_t combo = xAxis ? 17000 : 17010;
            // Text that is no number and a negative size must both leave the column untouched.
            command->OnComboText(combo, "abc");
            command->OnComboText(combo, "-10");
            const double before = xAxis ? 0.5 : 0.3;
            EXPECT_DOUBLE_EQ(xAxis ? command->GetColumn()->GetXLength() : command->GetColumn()->GetYLength(), before);
            command->OnComboText(combo, xAxis ? "60" : "40");
            const CColumn& column = *command->GetColumn();
            const double length = xAxis ? column.GetXLength() : column.GetYLength();
            const double delta = xAxis ? column.GetDeltaX() : column.GetDeltaY();
            EXPECT_NEAR(length, c.changes ? before + 0.1 : before, 1e-12) << xAxis << c.plus << c.minus;
            EXPECT_NEAR(delta, 0.1 + c.shift, 1e-12) << xAxis << c.plus << c.minus;
            // The defaults take the size in every case.
            EXPECT_NEAR(TheSettings().Record(COLUMN_DEFAULTS).GetDouble(xAxis ? ColumnField::XLength : ColumnField::YLength),
                        before + 0.1, 1e-12);
            window->CancelCommands();
        }
    }
}

// A width beyond the model limit (2e9 m) saved a project that could not be reopened: the
// combo refuses it with the limit's message, and neither the column nor the defaults change.
TEST_F(ColumnCommandTest, ComboSizeBeyondTheModelLimitIsRefused)
{
    // The scripted driver records message boxes instead of showing them, so the refusal can be
    // counted and its text compared.
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    TheSettings().Record(COLUMN_DEFAULTS).SetDouble(ColumnField::XLength, 0.5);
    SetGrowth(true, true, true, true);
    CColumnCommand* command = Start(CColumnCommand::ID_COLUMN_RECT);
    Click(5, 5);
    // Centimetres: 200000000000 is 2e9 m, twice the limit of 1e9 m named in the message.
    command->OnComboText(17000, "200000000000");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Girilen değer -1000000000 ile 1000000000 arasında olmalıdır.");
    EXPECT_DOUBLE_EQ(command->GetColumn()->GetXLength(), 0.5);
    EXPECT_DOUBLE_EQ(TheSettings().Record(COLUMN_DEFAULTS).GetDouble(ColumnField::XLength), 0.5);
    // 9.9e8 m is taken.
    command->OnComboText(17000, "99000000000");
    // The count is still 1, so the accepted width raised no second message.
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_DOUBLE_EQ(command->GetColumn()->GetXLength(), 9.9e8);
    window->CancelCommands();
    TheSettings().Record(COLUMN_DEFAULTS).SetDouble(ColumnField::XLength, 0.5);
}

TEST_F(ColumnCommandTest, TypedNameAndFlip)
{
    CColumnCommand* command = Start(CColumnCommand::ID_COLUMN_RECT);
    Click(5, 5);
    Key(kSpace);   // flipped about the joint's horizontal: DELTAY = YLENGTH - DELTAY
    EXPECT_NEAR(command->GetColumn()->GetDeltaY(), 0.2, 1e-12);
    Click(5, 5);
    // After the second click, letters edit the name. The default S1 takes A and B, and C is
    // dropped because four characters are reached.
    for (uint32_t ch : {'A', 'B', 'C'})
        Key(ch);
    EXPECT_EQ(command->GetColumn()->GetName(), "S1AB");
    EXPECT_TRUE(command->IsNameTyped());
    EXPECT_EQ(status.Last(), "OBJENİN ADI:S1AB");
    Key(kEnter);
    ASSERT_EQ(Columns().size(), 1u);
    EXPECT_EQ(Columns()[0]->GetName(), "S1AB");
    // A typed name does not use up the default number, so the next column is still offered S1.
    EXPECT_EQ(window->GetNamingCounter(COUNTER_COLUMN), 1);

    // A long default name takes characters up to 39, then beeps.
    window->SetNamingCounter(COUNTER_COLUMN, 123456);
    command = Start(CColumnCommand::ID_COLUMN_RECT);
    Click(9, 9);
    Click(9, 9);
    // One character short of the limit: x makes 39, and y is refused with a beep.
    command->GetColumn()->SetName(std::string(38, 'S'));
    // The driver's count is cumulative, so only the difference is checked.
    const int beeps = DefaultTestDriver().BeepCount();
    Key('x');
    Key('y');
    EXPECT_EQ(command->GetColumn()->GetName(), std::string(38, 'S') + "x");
    EXPECT_EQ(DefaultTestDriver().BeepCount(), beeps + 1);
}

TEST_F(ColumnCommandTest, FastModeEscapeAndDuplicates)
{
    // Fast drawing: the second click commits.
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 1);
    CColumnCommand* command = Start(CColumnCommand::ID_COLUMN_RECT);
    Click(5, 5);
    Click(5, 5);
    EXPECT_EQ(Columns().size(), 1u);
    EXPECT_EQ(window->GetNamingCounter(COUNTER_COLUMN), 2);
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);

    // A second column on the same joint is not placed; it keeps hanging.
    command = Start(CColumnCommand::ID_COLUMN_RECT);
    Click(5, 5);
    Click(5, 5);
    // The refused click takes the count back to one point instead of ending the command, so Esc is
    // still needed to drop the hanging column.
    EXPECT_EQ(command->GetPointCount(), 1);
    Key(kEsc);
    EXPECT_EQ(Columns().size(), 1u);

    // Esc after the first or the second click removes the column and its new joint.
    const int joints = window->GetNodes().GetCount();
    for (int clicks : {1, 2}) {
        command = Start(CColumnCommand::ID_COLUMN_RECT);
        for (int i = 0; i < clicks; ++i)
            Click(15, 15);
        EXPECT_EQ(command->GetPointCount(), clicks);
        // The first click creates the joint and the second reuses it, so one extra joint is
        // expected for either number of clicks.
        EXPECT_EQ(window->GetNodes().GetCount(), joints + 1);
        Key(kEsc);
        EXPECT_EQ(Columns().size(), 1u);
        EXPECT_EQ(window->GetNodes().GetCount(), joints) << clicks;
        // An abandoned column must not consume a number.
        EXPECT_EQ(window->GetNamingCounter(COUNTER_COLUMN), 2);
    }
}

TEST_F(ColumnCommandTest, CircleOnItsCentre)
{
    CColumnCommand* command = Start(CColumnCommand::ID_COLUMN_CIRCLE);
    EXPECT_TRUE(command->IsCircle());
    EXPECT_EQ(status.Last(), "Daire kolonun ana noktasını seçin.");
    Click(5, 5);
    Click(5, 5);   // the radius point on the centre
    // A radius of zero is refused, and the centre stays given so that another radius point can be
    // picked.
    EXPECT_EQ(status.Last(), "Hatalı Kolon");
    EXPECT_EQ(command->GetPointCount(), 1);
    Move(7, 5);
    // The radius follows the cursor before the click: from (5, 5) to (7, 5) is 2.
    EXPECT_NEAR(command->GetRadius(), 2.0, 1e-12);
    Click(7, 5);
    EXPECT_EQ(command->GetPointCount(), 2);
    Key(kEnter);
    ASSERT_EQ(Columns().size(), 1u);
    const CColumn& column = *Columns()[0];
    EXPECT_TRUE(column.IsCircular());
    EXPECT_EQ(column.GetName(), "S1");
    // The circle is kept as a polygon with as many points as the CirclePoints setting asks for, 40
    // in this fixture, each at the full radius from the centre.
    ASSERT_EQ(column.GetPolygonPoints().size(), 40u);
    ASSERT_EQ(column.GetVertexCount(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_NEAR(std::hypot(column.X(i) - 5, column.Y(i) - 5), 2.0, 1e-9);
    window->Undo();
    EXPECT_TRUE(Columns().empty());
}

TEST_F(ColumnCommandTest, SettingsAndPolygonDialogRepeatAsPlacements)
{
    // Starting the settings command runs the sheet once and then turns into the rectangle
    // placement. That id is also what is remembered for repeating, so a repeat places a column
    // without opening the sheet again. The polygon dialog behaves the same way, with mode 1.
    CColumnCommand* command = Start(CColumnCommand::ID_COLUMN_SETTINGS);
    EXPECT_EQ(s_sheetRuns, 1);
    EXPECT_EQ(command->GetCommandId(), CColumnCommand::ID_COLUMN_RECT);
    EXPECT_EQ(window->GetLastRepeatableCommand(), CColumnCommand::ID_COLUMN_RECT);
    EXPECT_EQ(command->GetMode(), 0);
    command = Start(CColumnCommand::ID_COLUMN_PEDIT);
    EXPECT_EQ(s_polygonRuns, 1);
    EXPECT_EQ(command->GetCommandId(), CColumnCommand::ID_COLUMN_POLY);
    EXPECT_EQ(window->GetLastRepeatableCommand(), CColumnCommand::ID_COLUMN_POLY);
    EXPECT_EQ(command->GetMode(), 1);
    EXPECT_FALSE(command->IsCircle());
}

// Polygon columns take the current section; a section that cannot be used places nothing.
TEST_F(ColumnCommandTest, PolygonColumnsFromTheSectionFile)
{
    CTempDir temp;
    const std::string folder = GetProgramFolder();
    // Sections are looked up in the KOLON folder below the program folder, so that folder is
    // pointed at a temporary directory and put back after the placement.
    SetProgramFolder(temp.Path());
    std::filesystem::create_directory(temp.File("KOLON"));
    POLYGON_SECTION section;
    section.points = {{-0.2, 0.3}, {0.4, 0.2}, {0.3, -0.3}, {-0.3, -0.2}};   // clockwise
    // Reverses the points, so the section is written counter-clockwise and the clockwise result
    // below proves a reordering. The braced list copies all four points before the vector is
    // overwritten, so reading from the same vector is fine.
    section.points = {section.points[3], section.points[2], section.points[1], section.points[0]};
    ASSERT_TRUE(WritePolygonSectionFile(temp.File("KOLON/QUAD"), section));
    POLYGON_SECTION two = section;
    two.points.resize(2);
    ASSERT_TRUE(WritePolygonSectionFile(temp.File("KOLON/TWO"), two));
    std::ofstream(temp.File("KOLON/BAD.POL")) << "no section";
    CRawRecord r = TheSettings().Record(COLUMN_DEFAULTS);
    // Three unusable sections: two points enclose no area, BAD holds plain text, and NONE has no
    // file.
    for (const char* name : {"TWO", "BAD", "NONE"}) {
        r.SetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize, name);
        CColumnCommand* command = Start(CColumnCommand::ID_COLUMN_POLY);
        // Counted before the click, to show that a refused section leaves no stray joint behind.
        const int joints = window->GetNodes().GetCount();
        Click(5, 5);
        EXPECT_EQ(command->GetColumn(), nullptr) << name;
        EXPECT_EQ(status.Last(), "Hatalı Kolon") << name;
        EXPECT_EQ(window->GetNodes().GetCount(), joints) << name;
        window->CancelCommands();
    }
    // The file was written as QUAD; the lower-case name must find it too.
    r.SetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize, "quad");
    CColumn* column = PlaceAndCommit(CColumnCommand::ID_COLUMN_POLY, 5, 5);
    SetProgramFolder(folder);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetColumnType(), CColumn::TYPE_POLYGON);
    EXPECT_FALSE(column->IsCircular());
    // In order: clockwise from the lowest point.
    const std::vector<POINT2D> want{{0.3, -0.3}, {-0.3, -0.2}, {-0.2, 0.3}, {0.4, 0.2}};
    ASSERT_EQ(column->GetPolygonPoints().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(column->GetPolygonPoints()[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(column->GetPolygonPoints()[i].y, want[i].y, 1e-12) << i;
    }
    // The polygon's points are offsets from the joint: 5 + 0.3 = 5.3.
    EXPECT_NEAR(column->X(0), 5.3, 1e-9);
}
