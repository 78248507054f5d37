/*
 * Runs the column settings sheet and the polygon section dialog with scripted answers, and checks
 * the texture button on its own. A test queues its answer on the driver, then calls the Run
 * function, which passes the open dialog to that answer and returns true for OK. Results are read
 * from the column defaults, the naming counter, the column itself, or section files in a temporary
 * program folder. The current project, the program folder and the defaults are global, so the
 * fixture replaces them for one test and restores them after it.
 */
#include "structure/dialogs/ColumnSettingsSheet.h"
#include "widgets/NumEdit.h"
#include "structure/dialogs/PolygonColumnDlg.h"
#include "widgets/TextureButton.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "structure/Column.h"
#include "structure/ColumnDialogs.h"
#include "structure/PolygonSection.h"
#include "support/ScreenshotSupport.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using Shown = CScriptedModalDriver::Shown;

// A story window, a program folder of its own with a "KOLON" folder, the column record put
// back afterwards, and a scripted driver.
class ColumnDialogsTest : public ::testing::Test {
protected:
    // m_folder is filled before the constructor body runs, so it holds the old program folder and
    // not the temporary one set below. Members are built in the order of their declaration, which
    // puts scope after driver.
    ColumnDialogsTest() : m_folder(GetProgramFolder()), scope(driver)
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window = project.InsertStory(0, true)->GetWindow();
        SetProgramFolder(dir.Path());
        // Created up front, because WriteSection and the polygon dialog both work in this folder.
        std::filesystem::create_directory(dir.File("KOLON"));
    }
    ~ColumnDialogsTest() override
    {
        // Restored in the body, before the member dir is destroyed, so the global path does not
        // outlast the temporary folder.
        SetProgramFolder(m_folder);
        SetCurrentProject(m_previousProject);
    }
    // Fetched anew on each call, yet it refers to the same settings record, so a write through one
    // handle is seen through the next.
    static CRawRecord Defaults() { return TheSettings().Record(COLUMN_DEFAULTS); }
    // The texts of the message boxes in the order they appeared, so a test can compare the whole
    // sequence at once.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> out;
        for (const Shown& s : driver.Boxes())
            out.push_back(s.text);
        return out;
    }
    // The title stored in the file differs from the entry name, "KARE kesiti" against "KARE", so a
    // test can tell which of the two it reads. The function returns nothing because ASSERT_TRUE
    // needs that; a failure leaves this helper only, not the test.
    void WriteSection(const std::string& name, std::vector<POINT2D> points)
    {
        POLYGON_SECTION s;
        s.name = name + " kesiti";
        s.points = std::move(points);
        ASSERT_TRUE(WritePolygonSectionFile(dir.File("KOLON/" + name), s));
    }
    // Runs the polygon dialog without a column; the step acts on it before OK or Cancel.
    bool RunPolygon(std::function<int(CPolygonColumnDlg&)> step, CColumn* column = nullptr)
    {
        // The cast relies on the polygon dialog being the next one to open. The step returns the
        // button that ends it.
        driver.AnswerDialog([step](QDialog& d) { return step(static_cast<CPolygonColumnDlg&>(d)); });
        return RunPolygonColumnDialog(window, column);
    }
    static std::string Selected(CPolygonColumnDlg& d)
    {
        auto* list = d.Item<QListWidget>(CPolygonColumnDlg::IDC_LIST);
        // Qt keeps the current item and the selection apart, so an item that is current but not
        // selected counts as no selection, as does an empty list.
        return list && list->currentItem() && list->currentItem()->isSelected() ? list->currentItem()->text().toStdString() : "";
    }

    CTempDir dir;
    CProject project{"kolon"};
    CDrawWnd* window = nullptr;
    CScriptedModalDriver driver;

private:
    std::string m_folder;
    CProject* m_previousProject = nullptr;
    CSettingsRecordGuard m_saved{COLUMN_DEFAULTS};

protected:
    // Declared last, so it is the first member destroyed and ends before the driver it was built
    // from.
    CModalDriverScope scope;
};

}  // namespace

// The defaults: the name field is the next column number; sizes typed as 0 or no number keep
// the sizes; the circle point count is brought into 10..120; Cancel changes nothing.
TEST_F(ColumnDialogsTest, SheetForTheDefaults)
{
    using G = CColumnGeneralPage;
    // The two lengths differ, so swapping them would be noticed.
    Defaults().SetDouble(ColumnField::XLength, 0.4);
    Defaults().SetDouble(ColumnField::YLength, 0.6);
    window->SetNamingCounter(COUNTER_COLUMN, 3);
    // The rows build on each other. The first two leave the sizes at 0.4 and 0.6 and the counter
    // at 3, while 5 points become 10 and 500 become 120. In the second, "0" and "-0" are both
    // ignored as sizes. The third has a valid length, point count and name, and moves the counter
    // to 7.
    const struct {
        std::map<int, std::string> typed;
        double x, y;
        int32_t points;
        int32_t counter;
    } cases[] = {
        {{{G::IDC_CIRCLE_POINTS, "5"}}, 0.4, 0.6, 10, 3},
        {{{G::IDC_CIRCLE_POINTS, "500"}, {G::IDC_XLENGTH, "0"}, {G::IDC_YLENGTH, "-0"}}, 0.4, 0.6, 120, 3},
        {{{G::IDC_CIRCLE_POINTS, "36"}, {G::IDC_XLENGTH, "0.3"}, {G::IDC_NAME, "7"}}, 0.3, 0.6, 36, 7},
    };
    for (const auto& c : cases) {
        driver.AnswerDialog([&](QDialog& d) {
            EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_NAME_PREFIX), "S");
            SaveScreenshot(d, "column-settings-sheet.png");
            // Compared with the live counter, since the value changes between passes.
            EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_NAME), std::to_string(window->GetNamingCounter(COUNTER_COLUMN)));
            return CScriptedModalDriver::Press(IDOK, c.typed)(d);
        });
        EXPECT_TRUE(RunColumnSettingsSheet(window, nullptr));
        EXPECT_DOUBLE_EQ(Defaults().GetDouble(ColumnField::XLength), c.x);
        EXPECT_DOUBLE_EQ(Defaults().GetDouble(ColumnField::YLength), c.y);
        EXPECT_EQ(Defaults().GetInt(ColumnField::CirclePoints), c.points);
        EXPECT_EQ(window->GetNamingCounter(COUNTER_COLUMN), c.counter);
    }
    const CRawRecord r = Defaults();
    // A copy of the bytes. The handle r still points at the record, so the same expression after
    // Cancel reads the current contents.
    const std::vector<uint8_t> before(r.Data(), r.Data() + r.Size());
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{G::IDC_XLENGTH, "2"}, {G::IDC_GROWS_PX, "0"}}));
    EXPECT_FALSE(RunColumnSettingsSheet(window, nullptr));
    EXPECT_EQ(std::vector<uint8_t>(r.Data(), r.Data() + r.Size()), before);
    // Still the 7 from the last row above.
    EXPECT_EQ(window->GetNamingCounter(COUNTER_COLUMN), 7);
}

// One column: sizes and circle count greyed, the name shown and typed in any letters, stored
// in capitals; "&Poligon Kolon" on a circular column opens nothing.
TEST_F(ColumnDialogsTest, SheetForOneColumn)
{
    using G = CColumnGeneralPage;
    CColumn column(window);
    column.SetRectangle(0.5, 0.3, 0.1, 0.1);
    column.SetName("S4");
    driver.AnswerDialog([&](QDialog& d) {
        // Greyed fields are left out of the typed items below, so the length must come back as the
        // 0.5 set here.
        for (int id : {G::IDC_XLENGTH, G::IDC_YLENGTH, G::IDC_CIRCLE_POINTS})
            EXPECT_FALSE(d.findChild<QWidget*>(QString::number(id))->isEnabled()) << id;
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_NAME), "S4");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_NAME_PREFIX), "");
        EXPECT_TRUE(d.findChild<CNumEdit*>(QString::number(G::IDC_NAME))->IsAccepted(U'a'));
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, "s12a"}, {G::IDC_DELTAX, "0.2"}})(d);
    });
    EXPECT_TRUE(RunColumnSettingsSheet(window, &column));
    EXPECT_EQ(column.GetName(), "S12A");
    EXPECT_DOUBLE_EQ(column.GetDeltaX(), 0.2);
    EXPECT_DOUBLE_EQ(column.GetXLength(), 0.5);

    CColumn circle(window);
    // Twelve points on the unit circle, 30 degrees apart; i = 3 gives the point at 90 degrees,
    // about (0, 1). The flag passed with them marks the section as circular.
    std::vector<POINT2D> points(12);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {std::cos(i * M_PI / 6), std::sin(i * M_PI / 6)};
    circle.SetPolygonSection(points, true);
    // Forgets the sheet shown for the first column, so the count below starts at zero.
    driver.Clear();
    driver.AnswerDialog([&](QDialog& d) {
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_POLYGON, "click"}})(d);
    });
    EXPECT_TRUE(RunColumnSettingsSheet(window, &circle));
    // Only dialogs are counted, not message boxes. The one expected is the sheet itself; a polygon
    // dialog opened by the click would make it two.
    int dialogs = 0;
    for (const Shown& s : driver.ShownItems())
        dialogs += s.kind == CScriptedModalDriver::Kind::Dialog ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
}

// New, Save and Delete with the name rules; OK stores the selected entry as the current section.
TEST_F(ColumnDialogsTest, SectionFiles)
{
    // A square whose first corner is at x = -1. A new section starts at -0.4, so the first vertex
    // tells which of the two the editor holds.
    WriteSection("KARE", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    EXPECT_TRUE(RunPolygon([&](CPolygonColumnDlg& d) {
        // "zel.pol" selects nothing: entries carry no extension.
        EXPECT_EQ(Selected(d), "");
        // The typed extension is dropped and the rest put in capitals: "ab.c" gives the entry AB
        // and the file AB.POL.
        driver.AnswerInput(true, "ab.c");
        d.OnNew();
        EXPECT_TRUE(FileExists(dir.File("KOLON/AB.POL")));
        EXPECT_EQ(Selected(d), "AB");
        SaveScreenshot(d, "polygon-column-dialog.png");
        EXPECT_EQ(d.Editor().Vertices().size(), 4u);
        EXPECT_EQ(d.Editor().Vertices()[0].position.x, -0.4);
        // The same name again, after capitals, is refused because AB exists. The two names after
        // it hold characters that are not accepted, once in New and once in Save.
        driver.AnswerInput(true, "ab");
        d.OnNew();
        driver.AnswerInput(true, "a*b");
        d.OnNew();
        driver.AnswerInput(true, "a:b");
        d.OnSave();
        // Overwriting asks; No writes nothing and keeps the change flag.
        d.Editor().SetModified(true);
        // "kare" becomes KARE, which is on disk, so Save asks first. The answer has to be queued
        // before OnSave is called.
        driver.AnswerInput(true, "kare");
        driver.AnswerBox(IDNO);
        d.OnSave();
        EXPECT_TRUE(d.Editor().IsModified());
        POLYGON_SECTION read;
        EXPECT_EQ(ReadPolygonSectionFile(dir.File("KOLON/KARE"), read), SECTION_READ::Ok);
        // The editor holds the new section, which starts at -0.4, so -1 read from the file proves
        // it was not overwritten.
        EXPECT_EQ(read.points[0].x, -1.0);
        // No entry has this name, so it is saved without a question, and the change flag is
        // cleared.
        driver.AnswerInput(true, "yeni");
        d.OnSave();
        EXPECT_FALSE(d.Editor().IsModified());
        EXPECT_TRUE(FileExists(dir.File("KOLON/YENİ.POL")));   // the Turkish capital of "i"
        // Saving under another name adds a file but does not move the selection. OK therefore
        // stores AB, not the name saved last.
        EXPECT_EQ(Selected(d), "AB");
        return CScriptedModalDriver::Press(IDOK)(d);
    }));
    // Two refusals from New, one from Save, then the overwrite question. The New and the Save that
    // succeeded add no box.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Bu isimde bir kolon var.", "Hatalı giriş !", "Hatalı giriş !",
                                                 "Bu isimde bir kolon var.\n Üzerine yazılsın mı ?"}));
    EXPECT_EQ(Defaults().GetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize), "AB");

    // The stored name selects its entry from then on; Delete removes file and entry.
    driver.Clear();
    EXPECT_FALSE(RunPolygon([&](CPolygonColumnDlg& d) {
        EXPECT_EQ(Selected(d), "AB");
        // Delete asks for confirmation, so the answer is queued before the call.
        driver.AnswerBox(IDYES);
        d.OnDelete();
        EXPECT_FALSE(FileExists(dir.File("KOLON/AB.POL")));
        // With AB gone, the selection moves to another entry, and the editor loads it too: both
        // its first vertex and its title now come from the KARE file.
        EXPECT_EQ(Selected(d), "KARE");
        EXPECT_EQ(d.Editor().Vertices()[0].position.x, -1.0);
        EXPECT_EQ(d.Editor().GetSectionName(), "KARE kesiti");
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    }));
    // The deletion is already done on disk when Cancel is pressed, but the defaults are written by
    // OK alone, so they still name the deleted section.
    EXPECT_EQ(Defaults().GetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize), "AB");
}

// A file that cannot be read must not disturb the editor, and a section whose name is too long for
// the defaults can be viewed but not chosen.
TEST_F(ColumnDialogsTest, DamagedAndLongEntries)
{
    WriteSection("KARE", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    // Plain text instead of a section. The list runs BOZUK, KARE, then the long name, which gives
    // the rows 0, 1 and 2 used below.
    std::ofstream(dir.File("KOLON/BOZUK.POL")) << "bozuk";
    const std::string longName(24, 'U');
    // A triangle, so three vertices in the editor show that this entry was loaded in place of the
    // square.
    WriteSection(longName, {{0, 0}, {1, 0}, {0, 1}});
    Defaults().SetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize, "KARE");
    EXPECT_TRUE(RunPolygon([&](CPolygonColumnDlg& d) {
        EXPECT_EQ(Selected(d), "KARE");
        auto* list = d.Item<QListWidget>(CPolygonColumnDlg::IDC_LIST);
        list->setCurrentRow(0);   // BOZUK
        EXPECT_EQ(d.Editor().Vertices()[0].position.x, -1.0);   // unchanged
        EXPECT_EQ(driver.Boxes().size(), 1u);
        list->setCurrentRow(2);   // the long name
        EXPECT_EQ(d.Editor().Vertices().size(), 3u);
        // Called directly, so the dialog stays open after the refusal and the step can go on to
        // choose KARE and confirm it.
        d.OnOK();   // refused: longer than the defaults hold
        list->setCurrentRow(1);
        return CScriptedModalDriver::Press(IDOK)(d);
    }));
    // Stops the test if a box is missing, because the next checks index both of them: first the
    // unreadable file, then the refused name.
    ASSERT_EQ(driver.Boxes().size(), 2u);
    EXPECT_NE(driver.Boxes()[0].text.find("tanınamayan"), std::string::npos);
    EXPECT_EQ(driver.Boxes()[1].text, "Hatalı giriş !");
    EXPECT_EQ(Defaults().GetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize), "KARE");
}

// Editing a column's section: OK without a change gives the column the same points in either
// frame; Cancel leaves it alone.
TEST_F(ColumnDialogsTest, ColumnSectionRoundTrip)
{
    CColumn column(window);
    // An irregular shape with no symmetry, so points that came back mirrored, turned or shifted
    // would not match by chance.
    const std::vector<POINT2D> points{{-0.3, -0.2}, {0.4, -0.25}, {0.35, 0.3}, {-0.2, 0.25}};
    column.SetPolygonSection(points, false);
    // The second pass edits what the first one gave back, so a deviation from the first would
    // carry over. It also switches the editor to its other frame, from which OK has to convert the
    // points back.
    for (bool frame : {false, true}) {
        EXPECT_TRUE(RunPolygon(
            [&](CPolygonColumnDlg& d) {
                // When a column is edited, its own section is in the editor, so the list of
                // section files is disabled.
                EXPECT_FALSE(d.findChild<QWidget*>(QString::number(CPolygonColumnDlg::IDC_LIST))->isEnabled());
                if (frame)
                    d.Editor().SetWorkingFrame(true);
                return CScriptedModalDriver::Press(IDOK)(d);
            },
            &column));
        // The size is asserted first, since the loop indexes four points.
        ASSERT_EQ(column.GetPolygonPoints().size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(column.GetPolygonPoints()[i].x, points[i].x, 1e-12) << frame;
            EXPECT_NEAR(column.GetPolygonPoints()[i].y, points[i].y, 1e-12) << frame;
        }
    }
    EXPECT_FALSE(RunPolygon(
        [&](CPolygonColumnDlg& d) {
            // Three vertices instead of four, so the count alone shows whether Cancel let the
            // change through.
            d.Editor().SetVertices({{0, 0}, {1, 0}, {0, 1}});
            return CScriptedModalDriver::Press(IDCANCEL)(d);
        },
        &column));
    EXPECT_EQ(column.GetPolygonPoints().size(), 4u);
}

// The button hands back the name exactly as it was set, whether or not a picture is found for it.
TEST_F(ColumnDialogsTest, TextureButtonHoldsItsName)
{
    std::filesystem::create_directory(dir.File("TEXTURES"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.File("TEXTURES/tugla.png"))));
    CTextureButton button;
    // Starts out non-empty, so the check shows that GetTexture clears it when no texture has been
    // set.
    std::string name = "x";
    button.GetTexture(name);
    EXPECT_EQ(name, "");
    const struct {
        const char* name;
        bool picture;
    } cases[] = {{"tugla.png", true}, {"TUGLA.PNG", true}, {"yok.png", false}, {"../KOLON/x", false}};
    // The same button is used throughout, so "yok.png", coming after two names with a picture,
    // also shows that the old picture is dropped. "TUGLA.PNG" finds the file written in small
    // letters, and a name with a path gives no picture.
    for (const auto& c : cases) {
        button.SetTexture(c.name);
        button.GetTexture(name);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(button.HasPicture(), c.picture) << c.name;
    }
}
