// The single-footing commands driven by scripted clicks and keys in a story window with a
// column: picking the column, anchors, swapped sides, combos, the name step and undo.

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/ToolbarComboSeam.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Column.h"
#include "structure/SbsmnCommand.h"
#include "structure/SingleFooting.h"
#include "structure/SingleFootingEdit.h"
#include "support/TestEnvironment.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>

namespace {

constexpr uint32_t kEnter = 13, kEsc = 27, kSpace = 32;

class SbsmnCommandTest : public CommandTest {
protected:
    SbsmnCommandTest() : m_scope(driver)
    {
        project.SetWorkingMode(0);
        // With fast drawing off, a footing goes through the naming step, which most tests here
        // count on; FastDrawingModeSkipsTheName turns it on for itself.
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        window->SetNamingCounter(COUNTER_SINGLE_FOUNDATION, 1);
        // These lists are static, so entries from an earlier test would still be in them without
        // this.
        comboItems.clear();
        comboSelections.clear();
        // The first two callbacks record items and selections; the third returns comboText for
        // whichever combo is asked. It captures this, so the seam must not outlive the fixture.
        m_previousSeam = SetToolbarComboSeam(
            {[](int32_t id, const std::string& t) { comboItems.push_back({id, t}); },
             [](int32_t id, const std::string& t) { comboSelections.push_back({id, t}); },
             [this](int32_t) { return comboText; }, [] {}, {}});
        sheetRuns = 0;
        // Counts the run and answers true, as OK would, without showing a sheet.
        m_previousSheet = SetFootingSettingsSheetRunner([](const FOOTING_SHEET_REQUEST&) { return ++sheetRuns, true; });
    }
    ~SbsmnCommandTest() override
    {
        // Commands are cancelled first, while the replaced seam and runner are still installed, so
        // a command that ends here doesn't meet the previous ones.
        window->CancelCommands();
        SetFootingSettingsSheetRunner(m_previousSheet);
        SetToolbarComboSeam(m_previousSeam);
    }
    // Goes through the command factory, so the id to class mapping is tested too. The window takes
    // ownership; the returned pointer is for looking at the command and must not be deleted or
    // used once another command has replaced it.
    CSbsmnCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        auto* started = dynamic_cast<CSbsmnCommand*>(command.get());
        EXPECT_NE(started, nullptr) << id;
        window->StartCommand(std::move(command));
        return started;
    }
    // Builds a square column centred on (x, y): the half-size offsets put the origin in the
    // middle, so size 0.4 at (10, 10) spans 9.8 to 10.2. The column enters the window's list
    // directly and not through a command, and the window's list holds it from then on.
    CColumn* AddColumn(double x, double y, double size = 0.4)
    {
        auto* column = new CColumn(window.get());
        column->AssignNewId();
        column->SetOrigin({x, y});
        window->GetObjects().Add(column);
        column->ConnectNew();
        column->SetRectangle(size, size, size / 2, size / 2);
        column->Rejoin();
        column->Regenerate();
        column->UpdateExtents();
        return column;
    }
    // Collected afresh from the window on each call, so a test sees the list as it stands after a
    // command or an undo.
    std::vector<CSingleFooting*> Footings() const
    {
        std::vector<CSingleFooting*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == OBJ_SINGLE_FOOTING)
                out.push_back(static_cast<CSingleFooting*>(o));
        return out;
    }

    CScriptedModalDriver driver;
    std::string comboText;
    static inline std::vector<std::pair<int32_t, std::string>> comboItems, comboSelections;
    static inline int sheetRuns = 0;

private:
    FootingSettingsSheetRunner m_previousSheet = nullptr;
    CModalDriverScope m_scope;
    CSettingsRecordGuard m_saved{FOOTING_DEFAULTS, DRAFTING_DEFAULTS};
    TOOLBAR_COMBO_SEAM m_previousSeam;
};

}  // namespace

TEST_F(SbsmnCommandTest, StartFillsTheCombosAndTakesTheOptionWord)
{
    // Each command id maps to a placement number. The settings id is last on purpose for the
    // checks after the loop: it runs the sheet once and then leaves the plain footing command
    // current.
    const struct {
        int32_t id;
        int32_t placement;
    } cases[] = {{CSbsmnCommand::ID_FOOTING, 3},
                 {CSbsmnCommand::ID_FOOTING_CENTER, 0},
                 {CSbsmnCommand::ID_FOOTING_CORNER, 1},
                 {CSbsmnCommand::ID_FOOTING_MID, 2},
                 {CSbsmnCommand::ID_FOOTING_SETTINGS, 3}};
    for (const auto& c : cases) {
        CSbsmnCommand* command = Start(c.id);
        EXPECT_EQ(command->GetPlacement(), c.placement) << c.id;
        EXPECT_EQ(command->GetPointCount(), CSbsmnCommand::STATE_PICK_COLUMN);
        EXPECT_EQ(status.Last(), "Kolonu seçin.");
    }
    EXPECT_EQ(sheetRuns, 1);
    EXPECT_EQ(window->GetCurrentCommand()->GetCommandId(), CSbsmnCommand::ID_FOOTING);

    // The five starts above filled the combos as well, so the lists are emptied to count the
    // entries of a single start.
    comboItems.clear();
    comboSelections.clear();
    Start(CSbsmnCommand::ID_FOOTING);
    // The first 16 entries belong to combo 17040 and run from "100" to "400"; the other 11 end
    // with "300" in combo 17060.
    ASSERT_EQ(comboItems.size(), 16u + 11u);
    EXPECT_EQ(comboItems.front(), std::make_pair(int32_t(17040), std::string("100")));
    EXPECT_EQ(comboItems[15], std::make_pair(int32_t(17040), std::string("400")));
    EXPECT_EQ(comboItems.back(), std::make_pair(int32_t(17060), std::string("300")));
    EXPECT_EQ(comboSelections[0], std::make_pair(int32_t(17040), std::string("150")));
    // The record holds metres and the combo shows centimetres: 1.55 becomes "155". The selection
    // is taken from the defaults when the command starts, hence the second Start.
    TheSettings().Record(FOOTING_DEFAULTS).SetDouble(FootingField::Width, 1.55);
    comboSelections.clear();
    Start(CSbsmnCommand::ID_FOOTING);
    EXPECT_EQ(comboSelections[0], std::make_pair(int32_t(17040), std::string("155")));
}

TEST_F(SbsmnCommandTest, OnlyAColumnStartsAFooting)
{
    AddColumn(10, 10);
    CSbsmnCommand* command = Start(CSbsmnCommand::ID_FOOTING_CENTER);
    // Nothing lies at (20, 20), so the command must stay at the picking step and create no
    // footing.
    Click(20, 20);
    EXPECT_EQ(command->GetPointCount(), CSbsmnCommand::STATE_PICK_COLUMN);
    EXPECT_EQ(command->GetFooting(), nullptr);
    Move(10, 10);
    EXPECT_EQ(host.cursors.back(), CSbsmnCommand::CURSOR_ON_COLUMN);
    Click(10, 10);
    EXPECT_EQ(command->GetPointCount(), CSbsmnCommand::STATE_PLACING);
    ASSERT_NE(command->GetFooting(), nullptr);
    // The delta is how far the footing reaches past the column's side. Centred, the surplus is
    // split evenly: (1.5 - 0.4) / 2 = 0.55.
    EXPECT_NEAR(command->GetFooting()->GetDeltaX(), (1.5 - 0.4) / 2, 1e-12);
}

TEST_F(SbsmnCommandTest, SVisitsTheCornersAndSpaceSwapsTheSides)
{
    AddColumn(10, 10);
    CSbsmnCommand* command = Start(CSbsmnCommand::ID_FOOTING_CORNER);
    Click(10, 10);
    CSingleFooting* footing = command->GetFooting();
    ASSERT_NE(footing, nullptr);
    // The whole surplus, 1.1, lies on one side when the footing is flush with the column on the
    // other.
    const double far = 1.5 - 0.4;
    // Four presses lead round the corners and back to the first, so the fifth row repeats row 0
    // and position i % 4 returns to 0. No key follows the last check, which leaves the footing at
    // position 0 for the steps below.
    const double expected[5][2] = {{0, 0}, {far, 0}, {far, far}, {0, far}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(footing->GetDeltaX(), expected[i][0], 1e-12);
        EXPECT_NEAR(footing->GetDeltaY(), expected[i][1], 1e-12);
        EXPECT_EQ(footing->GetPosition(), i % 4);
        if (i < 4)
            Key('s');
    }
    // Unequal sides are needed to see the swap. Space exchanges 2.0 by 1.5 into 1.5 by 2.0 and
    // works out the delta again from the new width: 1.1, where the old width would give 1.6. The
    // left side is then at 9.8 - 1.1 = 8.7 and the right at 10.2, still flush with the column.
    footing->SetWidth(2.0);
    Key('S');   // top-right
    Key(kSpace);
    EXPECT_EQ(footing->GetWidth(), 1.5);
    EXPECT_EQ(footing->GetHeight(), 2.0);
    EXPECT_NEAR(footing->GetDeltaX(), 1.5 - 0.4, 1e-12);
    EXPECT_NEAR(footing->X(1), 10.2, 1e-9);
}

TEST_F(SbsmnCommandTest, CombosSizeTheFootingOnlyWhenTheColumnFits)
{
    AddColumn(10, 10);
    CSbsmnCommand* command = Start(CSbsmnCommand::ID_FOOTING_CENTER);
    Click(10, 10);
    // 30 cm is narrower than the 0.4 m column, so the footing keeps its 1.5, yet the typed value
    // is still stored as the default width.
    command->OnComboText(CSbsmnCommand::ID_WIDTH_COMBO, "30");
    EXPECT_EQ(command->GetFooting()->GetWidth(), 1.5);
    EXPECT_DOUBLE_EQ(TheSettings().Record(FOOTING_DEFAULTS).GetDouble(FootingField::Width), 0.3);
    // This path carries no text: the command has to fetch it from the combo through the seam,
    // which returns comboText.
    comboText = "200";
    command->OnBarCommand(CSbsmnCommand::ID_LENGTH_COMBO, 0);
    EXPECT_EQ(command->GetFooting()->GetHeight(), 2.0);
    EXPECT_NEAR(command->GetFooting()->GetDeltaY(), (2.0 - 0.4) / 2, 1e-12);
    // Zero, negative and non-numeric texts must leave the last valid length in place.
    for (const char* text : {"0", "-5", "abc"}) {
        command->OnComboText(CSbsmnCommand::ID_LENGTH_COMBO, text);
        EXPECT_EQ(command->GetFooting()->GetHeight(), 2.0) << text;
    }
}

TEST_F(SbsmnCommandTest, NameStepCounterUndoAndEscape)
{
    CColumn* column = AddColumn(10, 10);
    CSbsmnCommand* command = Start(CSbsmnCommand::ID_FOOTING_CENTER);
    Click(10, 10);
    // The first click picked the column, and this one fixes the placement and opens the name step.
    // The proposal "T1" is built from the naming counter, which the fixture set to 1.
    Click(10, 10);
    EXPECT_EQ(command->GetPointCount(), CSbsmnCommand::STATE_NAMING);
    EXPECT_EQ(status.Last(), "OBJENİN ADI:T1");
    Key('A');
    EXPECT_EQ(status.Last(), "OBJENİN ADI:T1A");
    Key(kEnter);
    ASSERT_EQ(Footings().size(), 1u);
    CSingleFooting* first = Footings()[0];
    EXPECT_EQ(first->GetName(), "T1A");
    // The name was changed to "T1A", so the proposed number was not used up and the counter stays
    // at 1.
    EXPECT_EQ(window->GetNamingCounter(COUNTER_SINGLE_FOUNDATION), 1);
    EXPECT_EQ(first->GetColumn(), column);
    EXPECT_EQ(column->GetChildCount(), 1);
    EXPECT_FALSE(first->GetOutline().empty());

    // Accepting the proposed name advances the counter; a click finishes as Enter does.
    Start(CSbsmnCommand::ID_FOOTING_CENTER);
    Click(10, 10);
    Click(10, 10);
    // The third click takes the place of Enter. The proposal is accepted unchanged, so the counter
    // moves from 1 to 2.
    Click(10, 10);
    ASSERT_EQ(Footings().size(), 2u);
    EXPECT_EQ(window->GetNamingCounter(COUNTER_SINGLE_FOUNDATION), 2);

    // Esc while naming creates nothing.
    command = Start(CSbsmnCommand::ID_FOOTING_CENTER);
    Click(10, 10);
    Click(10, 10);
    Key(kEsc);
    EXPECT_EQ(Footings().size(), 2u);
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());

    // Each footing is one undo step.
    window->Undo();
    EXPECT_EQ(Footings().size(), 1u);
    // Undo must also detach the footing from its column; otherwise the child count would still
    // include a footing that is no longer in the drawing.
    EXPECT_EQ(column->GetChildCount(), 1);
    window->Undo();
    EXPECT_EQ(Footings().size(), 0u);
    EXPECT_EQ(column->GetChildCount(), 0);
}

TEST_F(SbsmnCommandTest, FastDrawingModeSkipsTheName)
{
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 1);
    AddColumn(10, 10);
    Start(CSbsmnCommand::ID_FOOTING);
    Click(10, 10);
    // The second click finishes the command at once: the footing takes the proposed "T1" without
    // asking.
    Click(10, 10);
    ASSERT_EQ(Footings().size(), 1u);
    EXPECT_EQ(Footings()[0]->GetName(), "T1");
    EXPECT_EQ(Footings()[0]->GetPlacement(), 3);
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
}

// One footing edited through the sheet: the sheet sees the footing (name, placement, column
// box) with the edit switch on, OK rebuilds the footing as one undo step, Cancel changes
// nothing, and the defaults and counter come back unless the caller keeps the edit.
TEST_F(SbsmnCommandTest, EditingOneFootingThroughTheSheet)
{
    // Static, so the runner lambda can use them without a capture.
    static FOOTING_SHEET_REQUEST seen;
    static bool seenEditing = false;
    static bool answer = true;
    SetFootingSettingsSheetRunner([](const FOOTING_SHEET_REQUEST& request) {
        // Keeps a copy for the checks after the edit, when the request itself may be gone. The
        // runner then changes the record, the counter and the name whatever the answer is, so a
        // cancelled edit has something to take back.
        seen = request;
        seenEditing = IsObjectEditing();
        CRawRecord r = TheSettings().Record(FOOTING_DEFAULTS);
        EXPECT_DOUBLE_EQ(r.GetDouble(FootingField::Width), 1.5); // the footing, not the defaults
        r.SetDouble(FootingField::Width, 2.0);
        r.SetDouble(FootingField::EccentricityX, 0.8);
        request.window->SetNamingCounter(COUNTER_SINGLE_FOUNDATION, 40);
        *request.name = "T9";
        return answer;
    });
    // OK with restore changes the footing and brings back the default 1.2; Cancel leaves both
    // alone; OK without restore leaves the sheet's 2.0 in the defaults and its 40 in the counter.
    const struct {
        bool ok, restore;
        double width, defaultWidth;
        const char* name;
        int32_t undoSteps;
    } cases[] = {
        {true, true, 2.0, 1.2, "T9", 1},
        {false, true, 1.5, 1.2, "T1", 0},
        {true, false, 2.0, 2.0, "T9", 1},
    };
    AddColumn(10, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ok << c.restore);
        // Stops as soon as no footing is left. The column stays for the next case.
        while (!Footings().empty())
            window->Undo();
        window->ClearUndo();
        window->SetNamingCounter(COUNTER_SINGLE_FOUNDATION, 1);
        CRawRecord r = TheSettings().Record(FOOTING_DEFAULTS);
        r.SetDouble(FootingField::Width, 1.5);
        Start(CSbsmnCommand::ID_FOOTING_CENTER);
        Click(10, 10);
        Click(10, 10);
        Key(kEnter);
        ASSERT_EQ(Footings().size(), 1u);
        CSingleFooting* footing = Footings()[0];
        // The footing was drawn with 1.5 and the default now becomes 1.2, so the runner can tell
        // whether the record was loaded from the footing.
        r.SetDouble(FootingField::Width, 1.2);
        const int32_t counter = window->GetNamingCounter(COUNTER_SINGLE_FOUNDATION);
        const int32_t undoTop = window->GetUndoTop();

        answer = c.ok;
        EXPECT_EQ(EditSingleFooting(*footing, c.restore), c.ok);
        EXPECT_TRUE(seenEditing);
        // The switch must be off again after Cancel as well as after OK.
        EXPECT_FALSE(IsObjectEditing());
        EXPECT_EQ(seen.placement, CSingleFooting::PLACE_CENTRED);
        EXPECT_NEAR(seen.boxWidth, 0.4, 1e-9);
        EXPECT_NEAR(seen.boxDepth, 0.4, 1e-9);
        EXPECT_DOUBLE_EQ(footing->GetWidth(), c.width);
        EXPECT_EQ(footing->GetName(), c.name);
        EXPECT_DOUBLE_EQ(r.GetDouble(FootingField::Width), c.defaultWidth);
        EXPECT_EQ(window->GetNamingCounter(COUNTER_SINGLE_FOUNDATION), c.restore ? counter : 40);
        // One edit puts three entries on the undo stack, which a single Undo takes back together;
        // a cancelled edit adds none.
        EXPECT_EQ(window->GetUndoTop() - undoTop, 3 * c.undoSteps);
        if (c.ok) {
            // A centred footing stays centred under its column: the outline is rebuilt.
            const std::vector<POINT2D> corners = footing->GetVertexPoints();
            ASSERT_EQ(corners.size(), 4u);
            // Opposite corners lie evenly about the column at x = 10, so their sum is 20. With
            // width 2.0 they stand at 9 and 11.
            EXPECT_NEAR(corners[0].x + corners[2].x, 20.0, 1e-6);
            EXPECT_NEAR(std::fabs(corners[0].x - corners[2].x), 2.0, 1e-6);
            window->Undo();
            // One footing must remain: this undo reverses the edit and not the drawing of the
            // footing, so width 1.5 and name "T1" return.
            ASSERT_EQ(Footings().size(), 1u);
            EXPECT_DOUBLE_EQ(Footings()[0]->GetWidth(), 1.5);
            EXPECT_EQ(Footings()[0]->GetName(), "T1");
        }
    }
}
