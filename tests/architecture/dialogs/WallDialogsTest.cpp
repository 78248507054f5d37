/*
 * Runs the wall settings sheet and the wall parameters dialog with scripted answers and checks
 * what they leave in the wall defaults record, on the walls and in the undo list. A test queues a
 * handler before it starts a dialog; the handler finds controls by id in the open dialog, works
 * them and returns the button that ends it. The fixture makes its own project current and seeds a
 * thickness of 0.2 with a delta of 0.1, which the alignment tests build on. Record and current
 * project outlive a test, so both are put back after it.
 */
#include "widgets/HatchOptionsDlg.h"
#include "widgets/PatternButton.h"
#include "architecture/dialogs/WallParamsDlg.h"
#include "architecture/dialogs/WallSettingsSheet.h"
#include "architecture/Wall.h"
#include "architecture/WallDialogs.h"
#include "architecture/WallEditCommand.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "support/ScreenshotSupport.h"
#include "support/TestEnvironment.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <cstdlib>
#include <QLabel>

namespace {

// The picture control shows its drawing in place of its text.
bool ShowsPicture(const QWidget& dialog, int id)
{
    const auto* label = dialog.findChild<QLabel*>(QString::number(id));
    return label && !label->pixmap().isNull();
}

} // namespace

namespace {

using G = CWallGeneralPage;
using P = CWallParamsDlg;

// Clicks the button of the id as a user would (check boxes and radios toggle).
void ClickItem(QWidget& root, int id)
{
    auto* button = root.findChild<QAbstractButton*>(QString::number(id));
    // A failed ASSERT leaves only this function, so the handler that called it goes on.
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// False covers a missing button as well as an unticked one.
bool Checked(QWidget& root, int id)
{
    auto* button = root.findChild<QAbstractButton*>(QString::number(id));
    return button && button->isChecked();
}

bool Enabled(QWidget& root, int id)
{
    auto* w = root.findChild<QWidget*>(QString::number(id));
    return w && w->isEnabled();
}

class WallDialogsTest : public ::testing::Test {
protected:
    WallDialogsTest() : scope(driver)
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window = project.GetStory(0)->GetWindow();
        Record().SetDouble(WallField::Thickness, 0.2);
        Record().SetDouble(WallField::Delta, 0.1);
        Record().SetInt(WallField::HatchPattern, 25003);
    }
    // The body runs before the members are destroyed, so the current project no longer points at
    // project when that goes.
    ~WallDialogsTest() override
    {
        SetCurrentProject(m_previousProject);
    }
    // Returns a view on the live record: a setter called on the result changes the settings at
    // once.
    static CRawRecord Record() { return TheSettings().Record(WALL_DEFAULTS); }
    std::vector<uint8_t> RecordBytes() const
    {
        const CRawRecord r = Record();
        return std::vector<uint8_t>(r.Data(), r.Data() + r.Size());
    }
    // Adds a wall between two points to the window and returns it; the fixture does not delete it.
    // A plaster thickness above 0 also sets the plaster flag, while 0 clears it.
    CWall& AddWall(POINT2D a, POINT2D b, double plaster)
    {
        auto* wall = new CWall(window, OBJ_WALL);
        wall->AssignNewId();
        wall->SetVertexXY(0, a.x, a.y);
        wall->SetVertexXY(1, b.x, b.y);
        wall->SetFlags2(OBJF2_PLASTER, plaster > 0.0);
        wall->SetPlasterThickness(plaster);
        wall->NormalizeDirection();
        wall->AddToDrawing(window, false);
        return *wall;
    }

    CProject project{"duvar"};
    CDrawWnd* window = nullptr;
    CScriptedModalDriver driver;

private:
    CProject* m_previousProject = nullptr;
    // Built before the constructor body, so it saves the record before the values there are
    // written.
    CSettingsRecordGuard m_saved{WALL_DEFAULTS};

protected:
    CModalDriverScope scope;
};

}  // namespace

TEST_F(WallDialogsTest, SheetOpensWithTheAlignmentOfTheRecord)
{
    // The radio follows from delta against the thickness of 0.2: half of it is centred, all of it
    // the lower face, 0 the upper face, and another value such as 0.05 is the defined one.
    const struct {
        double delta;
        int radio;
        std::string shown;
    } cases[] = {
        {0.1, G::IDC_CENTRE, "0.1"}, {0.2, G::IDC_LOWER, "0.2"}, {0.0, G::IDC_UPPER, "0"}, {0.05, G::IDC_DEFINED, "0.05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        Record().SetDouble(WallField::Delta, c.delta);
        driver.AnswerDialog([&](QDialog& d) {
            SaveScreenshot(d, "wall-settings-sheet.png");
            for (int id : {int(G::IDC_UPPER), int(G::IDC_LOWER), int(G::IDC_CENTRE), int(G::IDC_DEFINED)})
                EXPECT_EQ(Checked(d, id), id == c.radio) << id;
            EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_DELTA), c.shown);
            return IDCANCEL;
        });
        EXPECT_FALSE(RunWallSettingsSheet(window));
    }
}

TEST_F(WallDialogsTest, ThicknessAndAlignmentSetTheDelta)
{
    // With 0.3 typed as thickness, centred gives 0.3 / 2 = 0.15, the lower face the full 0.3 and
    // the upper face 0. A defined delta is stored as typed.
    const struct {
        const char* name;
        int radio;           // clicked after the thickness is typed (0: none)
        std::string defined; // typed into the defined-value edit (empty: nothing)
        double thickness, delta;
    } cases[] = {
        {"centred follows the thickness", 0, "", 0.3, 0.15},
        {"lower face", G::IDC_LOWER, "", 0.3, 0.3},
        {"upper face", G::IDC_UPPER, "", 0.3, 0.0},
        {"defined", G::IDC_DEFINED, "0.07", 0.3, 0.07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has stored its own thickness and delta on OK; each case must open
        // centred, at 0.2 and 0.1.
        Record().SetDouble(WallField::Thickness, 0.2);
        Record().SetDouble(WallField::Delta, 0.1);
        driver.AnswerDialog([&](QDialog& d) {
            auto& page = dynamic_cast<CWallSettingsSheet&>(d).General();
            CScriptedModalDriver::SetItem(d, G::IDC_THICKNESS, "0.3");
            // The centred delta must follow the typed thickness at once, before OK is pressed.
            if (!c.radio) {
                EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_DELTA), "0.15");
            }
            if (c.radio)
                ClickItem(d, c.radio);
            if (!c.defined.empty())
                CScriptedModalDriver::SetItem(d, G::IDC_DELTA, c.defined);
            (void)page;
            return CScriptedModalDriver::Press(IDOK)(d);
        });
        EXPECT_TRUE(RunWallSettingsSheet(window));
        EXPECT_DOUBLE_EQ(Record().GetDouble(WallField::Thickness), c.thickness);
        EXPECT_DOUBLE_EQ(Record().GetDouble(WallField::Delta), c.delta);
    }
}

TEST_F(WallDialogsTest, ChosenHatchStaysWhenTheAlignmentChanges)
{
    // Two answers nest here: the inner one is queued while the sheet is open and goes to the hatch
    // options dialog. It must be queued before the pattern button is clicked, since that click
    // opens the dialog and returns when it has closed.
    driver.AnswerDialog([&](QDialog& d) {
        // The hatch options dialog answers with pattern 25040 in colours 5 and 6.
        driver.AnswerDialog([](QDialog& options) {
            auto& o = dynamic_cast<CHatchOptionsDlg&>(options);
            o.m_activePattern = 25040;
            o.m_hatchColour = 5;
            o.m_backgroundColour = 6;
            return IDOK;
        });
        ClickItem(d, G::IDC_PATTERN);
        // Changes the alignment and back again. The record still holds 25003 at this point, so a
        // swatch refreshed from it would lose the chosen 25040.
        ClickItem(d, G::IDC_LOWER);
        ClickItem(d, G::IDC_CENTRE);
        auto* swatch = d.findChild<CPatternButton*>(QString::number(G::IDC_PATTERN));
        EXPECT_EQ(swatch->m_patternId, 25040u);
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_TRUE(RunWallSettingsSheet(window));
    EXPECT_EQ(Record().GetInt(WallField::HatchPattern), 25040);
    EXPECT_EQ(Record().GetInt(WallField::HatchColour), 5);
    EXPECT_EQ(Record().GetInt(WallField::HatchBackground), 6);
}

TEST_F(WallDialogsTest, DefinedDeltaAboveTheThicknessIsRefused)
{
    // Start values that differ from the typed ones, so a height stored by mistake (3 for 2.5)
    // would show.
    Record().SetDouble(WallField::Height, 2.5);
    Record().SetDouble(WallField::Elevation, 0.0);
    std::vector<uint8_t> expected = RecordBytes();
    driver.AnswerDialog([&](QDialog& d) {
        // Selects the defined alignment before 0.25 is typed, a delta above the wall thickness of
        // 0.2.
        ClickItem(d, G::IDC_DEFINED);
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_DELTA, "0.25"},
                                                  {G::IDC_HEIGHT, "3"},
                                                  {G::IDC_ELEVATION, "-0.5"},
                                                  {G::IDC_PLASTER, "1"}})(d);
    });
    RunWallSettingsSheet(window);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, ResText(G::IDS_DELTA_TOO_LARGE));
    EXPECT_TRUE(driver.Boxes()[0].flags & MB_ICONSTOP);
    // Only the elevation is stored.
    EXPECT_DOUBLE_EQ(Record().GetDouble(WallField::Elevation), -0.5);
    // Writes the one allowed change into the saved bytes through a temporary view, so the full
    // comparison fails on a difference in height, plaster, delta or another field.
    CRawRecord(expected.data(), expected.size()).SetDouble(WallField::Elevation, -0.5);
    EXPECT_EQ(RecordBytes(), expected);
}

TEST_F(WallDialogsTest, AdvancedPageEditsTheFourLevels)
{
    // Four different values, so two swapped corners would be noticed. The controls belong to the
    // second page, yet are reached by id from the sheet without turning to it.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CWallAdvancedPage::IDC_LEFT_BOTTOM, "-0.1"},
                                                           {CWallAdvancedPage::IDC_LEFT_TOP, "0.2"},
                                                           {CWallAdvancedPage::IDC_RIGHT_BOTTOM, "-0.3"},
                                                           {CWallAdvancedPage::IDC_RIGHT_TOP, "0.4"}}));
    EXPECT_TRUE(RunWallSettingsSheet(window));
    EXPECT_DOUBLE_EQ(Record().GetDouble(WallField::LeftBottom), -0.1);
    EXPECT_DOUBLE_EQ(Record().GetDouble(WallField::LeftTop), 0.2);
    EXPECT_DOUBLE_EQ(Record().GetDouble(WallField::RightBottom), -0.3);
    EXPECT_DOUBLE_EQ(Record().GetDouble(WallField::RightTop), 0.4);
}

// The second page's picture shows which corner each extra level raises.
TEST_F(WallDialogsTest, AdvancedPageShowsItsPicture)
{
    driver.AnswerDialog([](QDialog& d) {
        SaveSheetPages(d, "wall-settings");
        EXPECT_TRUE(ShowsPicture(d, CWallAdvancedPage::PIC_LEVELS));
        return IDCANCEL;
    });
    EXPECT_FALSE(RunWallSettingsSheet(window));
}

// ---- the wall parameters dialog ----

TEST_F(WallDialogsTest, ParamsDialogTicksEnableAndUntickingRestores)
{
    CWall& first = AddWall({0, 0}, {4, 0}, 0.02);
    CWall& second = AddWall({0, 3}, {5, 3}, 0.0);
    first.SetHeight(2.7);
    first.Select();
    second.Select();
    // The last number of each item is the length of its wall, 4 and 5. The dialog is expected to
    // open with the first one's values.
    std::vector<WALLEDIT_ITEM> items = {{0, first.GetId(), 0.0, 4.0}, {0, second.GetId(), 0.0, 5.0}};
    driver.AnswerDialog([&](QDialog& d) {
        SaveScreenshot(d, "wall-params-dialog.png");
        EXPECT_EQ(d.windowTitle().toStdString(), "Duvar  Parametreleri");
        for (int id : {P::IDC_ANGLE, P::IDC_LENGTH, P::IDC_THICKNESS, P::IDC_HEIGHT, P::IDC_PLASTER})
            EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, P::IDC_LENGTH), "4");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, P::IDC_HEIGHT), "2.7");
        EXPECT_TRUE(Checked(d, P::IDC_PLASTER_PLASTERED));
        ClickItem(d, P::IDC_HEIGHT_ON);
        EXPECT_TRUE(Enabled(d, P::IDC_HEIGHT));
        CScriptedModalDriver::SetItem(d, P::IDC_HEIGHT, "9");
        // Unticking drops the typed 9 and shows the wall's 2.7 again.
        ClickItem(d, P::IDC_HEIGHT_ON);
        EXPECT_FALSE(Enabled(d, P::IDC_HEIGHT));
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, P::IDC_HEIGHT), "2.7");
        // "Plaster all" needs the plaster thickness ticked.
        ClickItem(d, P::IDC_PLASTER_ALL);
        EXPECT_FALSE(Checked(d, P::IDC_PLASTER_ALL));
        EXPECT_TRUE(Checked(d, P::IDC_PLASTER_PLASTERED));
        // Repeats the refused click from another choice: the selection stays at the one before it,
        // here none, and does not go to a fixed default.
        ClickItem(d, P::IDC_PLASTER_NONE);
        ClickItem(d, P::IDC_PLASTER_ALL);
        EXPECT_TRUE(Checked(d, P::IDC_PLASTER_NONE));
        ClickItem(d, P::IDC_PLASTER_ON);
        ClickItem(d, P::IDC_PLASTER_ALL);
        EXPECT_TRUE(Checked(d, P::IDC_PLASTER_ALL));
        EXPECT_FALSE(Checked(d, P::IDC_PLASTER_NONE));
        // Unticking the plaster thickness falls back to plastering the plastered walls.
        ClickItem(d, P::IDC_PLASTER_ON);
        EXPECT_TRUE(Checked(d, P::IDC_PLASTER_PLASTERED));
        EXPECT_FALSE(Checked(d, P::IDC_PLASTER_ALL));
        // Thickness is the one value ticked when OK is pressed, so both walls become 0.3 thick
        // while height and plaster stay as they were.
        ClickItem(d, P::IDC_THICKNESS_ON);
        return CScriptedModalDriver::Press(IDOK, {{P::IDC_THICKNESS, "0.3"}})(d);
    });
    EXPECT_TRUE(RunWallParamsDialog(window, items));
    EXPECT_EQ(first.GetThickness(), 0.3);
    EXPECT_EQ(second.GetThickness(), 0.3);
    EXPECT_EQ(first.GetHeight(), 2.7);
    EXPECT_TRUE(first.HasPlaster());
}

TEST_F(WallDialogsTest, ParamsDialogBeepsForAnUnusableValueAndChangesNothing)
{
    CWall& wall = AddWall({0, 0}, {4, 0}, 0.0);
    wall.Select();
    std::vector<WALLEDIT_ITEM> items = {{0, wall.GetId(), 0.0, 4.0}};
    driver.AnswerDialog([&](QDialog& d) {
        ClickItem(d, P::IDC_LENGTH_ON);
        ClickItem(d, P::IDC_THICKNESS_ON);
        // A length of 0 cannot be used. The valid thickness 0.4 beside it must then be left out
        // too: the wall keeps 0.2 and no undo step is added.
        return CScriptedModalDriver::Press(IDOK, {{P::IDC_LENGTH, "0"}, {P::IDC_THICKNESS, "0.4"}})(d);
    });
    EXPECT_FALSE(RunWallParamsDialog(window, items));
    EXPECT_EQ(driver.BeepCount(), 1);
    EXPECT_EQ(wall.GetThickness(), 0.2);
    EXPECT_EQ(window->GetUndoTop(), 0);
}

TEST_F(WallDialogsTest, ParamsDialogColourAndHatchOnlyWhileTicked)
{
    CWall& wall = AddWall({0, 0}, {4, 0}, 0.0);
    wall.Select();
    std::vector<WALLEDIT_ITEM> items = {{0, wall.GetId(), 0.0, 4.0}};
    driver.AnswerDialog([&](QDialog& d) {
        ClickItem(d, P::IDC_HATCH);   // unticked: nothing opens
        ClickItem(d, P::IDC_HATCH_ON);
        // Queued after the unticked click, so it is there for the second one; AllAnswersUsed below
        // then shows that the options dialog did open.
        driver.AnswerDialog([](QDialog& options) {
            dynamic_cast<CHatchOptionsDlg&>(options).m_activePattern = 25033;
            return IDOK;
        });
        ClickItem(d, P::IDC_HATCH);
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_TRUE(RunWallParamsDialog(window, items));
    EXPECT_TRUE(driver.AllAnswersUsed());
    EXPECT_EQ(wall.GetHatchPattern(), 25033);
    EXPECT_EQ(window->GetUndoTop(), 1);
}
