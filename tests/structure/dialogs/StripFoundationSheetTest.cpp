// The strip foundation sheet: the eccentricity mode and its field, the fields that keep their
// value on zero against those taken as typed, the name or counter, the labels and statics
// pages, Cancel, and one foundation edited through the record.

#include "widgets/NumEdit.h"
#include "structure/dialogs/StripFoundationSettingsSheet.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/StripFoundation.h"
#include "structure/StripFoundationDialogs.h"
#include "support/ScreenshotSupport.h"
#include "support/SettingsRecordGuard.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTabWidget>

#include <cstdlib>

namespace {

using G = CStripFoundationGeneralPage;
using A = CStripFoundationAdvancedPage;
using S = CStripFoundationStaticsPage;
namespace SF = StripFoundationField;

std::string Item(QDialog& d, int id) { return CScriptedModalDriver::GetItem(d, id); }

// Returns a copy of the record's bytes, so a result held in a local keeps the old state while the
// sheet writes to the record itself.
std::vector<uint8_t> Bytes() { return RecordBytes(STRIP_FOUNDATION_DEFAULTS); }

// A fresh handle on the settings' own bytes, not a copy: the tests set fields through a temporary
// from here and expect the sheet to see them.
CRawRecord Record() { return TheSettings().Record(STRIP_FOUNDATION_DEFAULTS); }

// Gives a test its own project with one story and a scripted driver that answers the modal sheet.
// The order of the members matters: they are built in the order declared and destroyed in reverse,
// so the driver has to stand before the scope that refers to it.
class StripFoundationSheetTest : public ::testing::Test {
protected:
    // The scope takes the driver by name here, which works because driver is declared earlier and
    // is therefore already built.
    StripFoundationSheetTest() : scope(driver)
    {
        // The old project has to be noted before the next line replaces it, since the destructor
        // puts it back.
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window = project.InsertStory(0, true)->GetWindow();
    }
    // This body runs before the members are destroyed, so the current project no longer points at
    // the fixture's project when that one goes.
    ~StripFoundationSheetTest() override { SetCurrentProject(m_previousProject); }

    CProject project{"temel"};
    // Not owned here: it belongs to the story inserted into the project, and nothing in these
    // tests deletes it.
    CDrawWnd* window = nullptr;
    CScriptedModalDriver driver;
    CModalDriverScope scope;

private:
    CProject* m_previousProject = nullptr;
    // Built with the other members, before a test body runs, so it meets the record before the
    // tests write to it.
    CSettingsRecordGuard m_saved{STRIP_FOUNDATION_DEFAULTS};
};

}  // namespace

// The mode found from DELTA and THICKNESS, checked with its eccentricity shown; the field
// follows a typed width at once and a click on another radio.
TEST_F(StripFoundationSheetTest, EccentricityModeFollowsWidthAndRadios)
{
    // The mode is not stored but found from the two numbers: delta 0.3 is half of 0.6, 0.0 is the
    // upper edge, 0.6 the full width, and 0.25 none of these. With the width typed as 0.8 the half
    // becomes 0.4 and the full 0.8, while 0.25 stays. In the last row a width of 0 makes delta
    // equal to zero, half and full at once, and the row pins that upper wins.
    const struct {
        double width, delta;
        int radio;
        std::string shown;
        std::string afterWidth;   // 10130 once the width reads 0.8
    } cases[] = {
        {0.6, 0.3, G::IDC_MIDDLE, "0.3", "0.4"},
        {0.6, 0.0, G::IDC_UPPER, "0", "0"},
        {0.6, 0.6, G::IDC_UNDER, "0.6", "0.8"},
        {0.6, 0.25, G::IDC_DEFINED, "0.25", "0.25"},
        {0.0, 0.0, G::IDC_UPPER, "0", "0"},
    };
    for (const auto& c : cases) {
        // Both fields are written on each pass, because the OK of the pass before has left 0.8 and
        // its own delta in the record.
        Record().SetDouble(SF::Width, c.width);
        Record().SetDouble(SF::Delta, c.delta);
        // The answer is handed over before the sheet is run, since the run does not return until
        // the dialog closes. The lambda may capture the row by reference because it is called
        // within the same pass.
        driver.AnswerDialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Sürekli Temel Ayarları");
            auto* tabs = d.findChild<QTabWidget*>();
            // The null test turns a missing tab widget into a failed count, 0 against 3, instead
            // of a crash inside the dialog.
            EXPECT_EQ(tabs ? tabs->count() : 0, 3);
            EXPECT_EQ(Item(d, c.radio), "1") << c.delta;
            EXPECT_EQ(Item(d, G::IDC_DELTA), c.shown) << c.delta;
            CScriptedModalDriver::SetItem(d, G::IDC_WIDTH, "0.8");
            EXPECT_EQ(Item(d, G::IDC_DELTA), c.afterWidth) << c.delta;
            // Press builds an answer from a button and a list of fields; calling it at once on
            // this dialog lets the checks above come first and the button last.
            return CScriptedModalDriver::Press(IDOK, {})(d);
        });
        EXPECT_TRUE(RunStripFoundationSheet(window, nullptr));
        EXPECT_DOUBLE_EQ(Record().GetDouble(SF::Width), 0.8);
        // What was shown after the width changed is what must be stored: in the first row "0.4"
        // and not the 0.3 the record began with.
        EXPECT_DOUBLE_EQ(Record().GetDouble(SF::Delta), std::atof(c.afterWidth.c_str())) << c.delta;
    }

    // Delta 0.1 is neither 0, 0.25 nor 0.5, so the sheet opens on none of the three fixed
    // positions and the clicks below each have something to change.
    Record().SetDouble(SF::Width, 0.5);
    Record().SetDouble(SF::Delta, 0.1);
    driver.AnswerDialog([&](QDialog& d) {
        SaveSheetPages(d, "strip-foundation-sheet");
        ClickItem(d, G::IDC_UNDER);
        EXPECT_EQ(Item(d, G::IDC_DELTA), "0.5");
        ClickItem(d, G::IDC_MIDDLE);
        EXPECT_EQ(Item(d, G::IDC_DELTA), "0.25");
        ClickItem(d, G::IDC_UPPER);
        EXPECT_EQ(Item(d, G::IDC_DELTA), "0");
        // Typed while the upper radio was the last one clicked. 0.07 is no fixed position for a
        // width of 0.5, so a recalculation on the next click would show at once.
        CScriptedModalDriver::SetItem(d, G::IDC_DELTA, "0.07");
        ClickItem(d, G::IDC_DEFINED);
        EXPECT_EQ(Item(d, G::IDC_DELTA), "0.07") << "user-defined keeps the field";
        return CScriptedModalDriver::Press(IDOK, {})(d);
    });
    EXPECT_TRUE(RunStripFoundationSheet(window, nullptr));
    EXPECT_DOUBLE_EQ(Record().GetDouble(SF::Delta), 0.07);
}

// Zero typed into a flange thickness keeps the old value; every other general field takes what
// is typed, zero included; Cancel writes nothing.
TEST_F(StripFoundationSheetTest, ZeroKeepsFlangesOnly)
{
    // Pairs a field's item id with its place in the record, so one loop can type into the dialog
    // and check the stored number.
    const struct {
        int id;
        size_t offset;
        bool keeps;
    } fields[] = {
        {G::IDC_UPPER_H1, SF::UpperH1, true},   {G::IDC_UPPER_H2, SF::UpperH2, true},
        {G::IDC_UNDER_H1, SF::UnderH1, true},   {G::IDC_UNDER_H2, SF::UnderH2, true},
        {G::IDC_UPPER_PROJECTION, SF::UpperProjection, false},
        {G::IDC_UNDER_PROJECTION, SF::UnderProjection, false},
        {G::IDC_HEIGHT, SF::Height, false},     {G::IDC_ELEVATION, SF::Elevation, false},
        {G::IDC_WIDTH, SF::Width, false},
    };
    for (const auto& f : fields) {
        // The start value must not be zero, otherwise a field that kept its value and one that
        // took the typed 0 would look the same.
        Record().SetDouble(f.offset, 0.45);
        driver.AnswerDialog([&](QDialog& d) {
            EXPECT_EQ(Item(d, f.id), "0.45") << f.id;
            // One field is zeroed per run and the rest are left as they open, so a failure points
            // at the field whose id is printed.
            return CScriptedModalDriver::Press(IDOK, {{f.id, "0"}})(d);
        });
        EXPECT_TRUE(RunStripFoundationSheet(window, nullptr));
        EXPECT_DOUBLE_EQ(Record().GetDouble(f.offset), f.keeps ? 0.45 : 0.0) << f.id;
    }
    // Taken after the loop, so it holds what the last OK left. The edits below touch all three
    // pages, which shows that Cancel holds back the whole sheet and not just the page in view.
    const std::vector<uint8_t> before = Bytes();
    driver.AnswerDialog(CScriptedModalDriver::Press(
        IDCANCEL, {{G::IDC_UPPER_H1, "0.9"}, {G::IDC_NAME, "44"}, {A::IDC_TOGETHER, "0"}, {S::IDC_SHARE_MIN, "0.9"}}));
    // The naming counter is kept on the window, outside the record, so comparing the bytes would
    // not notice a change to it.
    const int counter = window->GetNamingCounter(COUNTER_FOUNDATION);
    EXPECT_FALSE(RunStripFoundationSheet(window, nullptr));
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(window->GetNamingCounter(COUNTER_FOUNDATION), counter);
}

// For the defaults the name field is the counter after "TK"; OK sets the counter, and the next
// new foundation takes it.
TEST_F(StripFoundationSheetTest, CounterForTheDefaults)
{
    window->SetNamingCounter(COUNTER_FOUNDATION, 3);
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_EQ(Item(d, G::IDC_NAME_PREFIX), "TK");
        EXPECT_EQ(Item(d, G::IDC_NAME), "3");
        // Items are found by object name, which is the id as decimal text. The field holds a
        // number here and has to refuse a letter, though for a single foundation the same field
        // takes a whole name such as "TK7".
        EXPECT_FALSE(d.findChild<CNumEdit*>(QString::number(G::IDC_NAME))->IsAccepted(U'a'));
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, "20"}})(d);
    });
    EXPECT_TRUE(RunStripFoundationSheet(window, nullptr));
    EXPECT_EQ(window->GetNamingCounter(COUNTER_FOUNDATION), 20);
    // The constructor builds the name from the prefix and the window's counter, so 20 gives
    // "TK20". The temporary is not added to the window.
    EXPECT_EQ(CStripFoundation(window, OBJ_STRIP_FOUNDATION).GetName(), "TK20");
}

// The labels and statics pages read and write their fields; the bent-bar angle keeps on zero.
TEST_F(StripFoundationSheetTest, LabelsAndStaticsPages)
{
    // Kept across the run of the sheet: the checks after OK read through the same handle and see
    // the new values because it refers to the live record.
    CRawRecord r = Record();
    r.SetByte(SF::NameOnUpper, 1);
    r.SetByte(SF::SizeOnUpper, 0);
    r.SetByte(SF::NameAndSizeTogether, 1);
    r.SetInt(SF::CombinedCorner, 2);
    r.SetDouble(SF::NameHeight, 0.125);
    r.SetDouble(SF::SizeOffsetX, 0.6);
    r.SetDouble(SF::BentUpAngle, 45.0);
    r.SetDouble(SF::BentUpShareMin, 0.375);
    r.SetByte(SF::DoubleBentUpBars, 0);
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_EQ(Item(d, A::IDC_NAME_UPPER), "1");
        // A byte of the record drives a pair of radios, so SizeOnUpper at 0 shows as the "under"
        // one being set.
        EXPECT_EQ(Item(d, A::IDC_SIZE_UNDER), "1");
        EXPECT_EQ(Item(d, A::IDC_TOGETHER), "1");
        EXPECT_EQ(Item(d, A::IDC_CORNER_2), "1");
        EXPECT_EQ(Item(d, A::IDC_NAME_HEIGHT), "0.125");
        EXPECT_EQ(Item(d, S::IDC_BENT_UP_ANGLE), "45");
        EXPECT_EQ(Item(d, S::IDC_SHARE_MIN), "0.375");
        // The typed values all differ from the starting ones, so a field that was never written
        // back fails its check below. The angle is the exception: it gets 0 and must still read 45
        // afterwards.
        return CScriptedModalDriver::Press(
            IDOK, {{A::IDC_NAME_UNDER, "1"}, {A::IDC_SIZE_UPPER, "1"}, {A::IDC_TOGETHER, "0"},
                   {A::IDC_CORNER_3, "1"}, {A::IDC_NAME_HEIGHT, "0.2"}, {A::IDC_SIZE_X, "0"},
                   {S::IDC_BENT_UP_ANGLE, "0"}, {S::IDC_SHARE_MIN, "0"}, {S::IDC_DOUBLE_BENT_UP, "1"}})(d);
    });
    EXPECT_TRUE(RunStripFoundationSheet(window, nullptr));
    EXPECT_EQ(r.GetByte(SF::NameOnUpper), 0);
    EXPECT_EQ(r.GetByte(SF::SizeOnUpper), 1);
    EXPECT_EQ(r.GetByte(SF::NameAndSizeTogether), 0);
    EXPECT_EQ(r.GetInt(SF::CombinedCorner), 3);
    EXPECT_DOUBLE_EQ(r.GetDouble(SF::NameHeight), 0.2);
    EXPECT_DOUBLE_EQ(r.GetDouble(SF::SizeOffsetX), 0.0) << "taken as typed";
    EXPECT_DOUBLE_EQ(r.GetDouble(SF::BentUpAngle), 45.0) << "zero keeps";
    EXPECT_DOUBLE_EQ(r.GetDouble(SF::BentUpShareMin), 0.0) << "taken as typed";
    EXPECT_EQ(r.GetByte(SF::DoubleBentUpBars), 1);
}

// One foundation: its values and whole name in the sheet, the name stored in capitals (at most
// 29 characters), the sheet's values applied to it, the record back as it was.
TEST_F(StripFoundationSheetTest, SheetForOneFoundation)
{
    // A local object that is not put into the window's list; the sheet reaches it through the
    // pointer passed to it.
    CStripFoundation strip(window, OBJ_STRIP_FOUNDATION);
    strip.SetVertexXY(0, 0, 0);
    strip.SetVertexXY(1, 5, 0);
    strip.SetName("TK7");
    strip.SetHeight(0.9);
    // Editing one foundation passes through the defaults record, so the bytes are noted here to
    // show that its values do not stay behind as new defaults.
    const std::vector<uint8_t> before = Bytes();
    driver.AnswerDialog([&](QDialog& d) {
        // The prefix is empty because the name field carries the whole name, unlike the sheet for
        // the defaults, where "TK" stands apart from the counter.
        EXPECT_EQ(Item(d, G::IDC_NAME_PREFIX), "");
        EXPECT_EQ(Item(d, G::IDC_NAME), "TK7");
        EXPECT_EQ(Item(d, G::IDC_HEIGHT), "0.9");
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, "tk7a"}, {G::IDC_HEIGHT, "1.1"}})(d);
    });
    EXPECT_TRUE(RunStripFoundationSheet(window, &strip));
    EXPECT_EQ(strip.GetName(), "TK7A");
    EXPECT_DOUBLE_EQ(strip.GetHeight(), 1.1);
    // The middle number is the height just typed, 1.1 written as 110, so the text follows the
    // edit; the other two come from values this test does not set.
    EXPECT_EQ(strip.GetSizeText(), "60/110/140");
    EXPECT_EQ(Bytes(), before);

    // Forty letters are offered to a name that holds 29, on the same foundation as before.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, std::string(40, 'i')}}));
    EXPECT_TRUE(RunStripFoundationSheet(window, &strip));
    std::string dotted;
    // A Turkish capital of "i" keeps its dot and takes two bytes in UTF-8, so the expected name is
    // 58 bytes long: the limit counts characters, and a cut by bytes would give fewer letters.
    for (int i = 0; i < 29; ++i)
        dotted += "\xC4\xB0";
    EXPECT_EQ(strip.GetName(), dotted) << "29 characters, Turkish capitals";
}
