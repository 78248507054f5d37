// The beam, tie-beam and panel settings sheets: one table over the three kinds, the
// alignment of the general page, keep-flag reads, the texts, fonts and statics pages, one
// member renamed, Cancel after a confirmed pattern dialog.

#include "structure/dialogs/BeamSettingsSheet.h"
#include "widgets/HatchOptionsDlg.h"
#include "widgets/NumEdit.h"
#include "widgets/PatternButton.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Beam.h"
#include "structure/BeamDialogs.h"
#include "support/ScreenshotSupport.h"
#include "support/SettingsRecordGuard.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTabWidget>

#include <cstdlib>

namespace {

using G = CBeamGeneralPage;
using T = CBeamTextsPage;
using F = CBeamFontsPage;
using S = CBeamStaticsPage;

std::string Item(QDialog& d, int id) { return CScriptedModalDriver::GetItem(d, id); }

// Returned by value, so a snapshot taken before a sheet runs stays as it was and can be compared
// with the record afterwards.
std::vector<uint8_t> Bytes(SettingsRecord record) { return RecordBytes(record); }

// Each test runs against a project and story window of its own, but the settings records are
// shared by the whole process, so the fixture has to put them back. Tests queue an answer on the
// driver first and then call RunMemberSettingsSheet, which hands the open sheet to that answer.
class BeamDialogsTest : public ::testing::Test {
protected:
    // The records the first test resets for each kind. The same three are listed in m_saved, so a
    // record added here has to be added there too.
    static constexpr SettingsRecord kKept[] = {BEAM_DEFAULTS, TIE_BEAM_DEFAULTS, PANEL_DEFAULTS};

    BeamDialogsTest() : scope(driver)
    {
        // The old current project is read before it is replaced, since the destructor hands it
        // back.
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window = project.InsertStory(0, true)->GetWindow();
    }
    ~BeamDialogsTest() override
    {
        // Done in the destructor body, while project still exists. The members are destroyed after
        // it, so the global pointer never refers to a dead project.
        SetCurrentProject(m_previousProject);
    }

    CProject project{"kiris"};
    // Obtained from the inserted story and not deleted here.
    CDrawWnd* window = nullptr;
    // Declared before scope, which is built from it. Members are destroyed in reverse order, so
    // scope ends while the driver still exists.
    CScriptedModalDriver driver;
    CModalDriverScope scope;

private:
    CProject* m_previousProject = nullptr;
    // Built before the constructor body runs, and so before a test writes to one of these records.
    CSettingsRecordGuard m_saved{BEAM_DEFAULTS, TIE_BEAM_DEFAULTS, PANEL_DEFAULTS};
};

}  // namespace

// For the defaults each sheet edits its own record and counter: caption, prefix, pages, the
// constructive box only for tie beams; "&Orta" detected and the offset following the width.
TEST_F(BeamDialogsTest, TheThreeSheetsForTheDefaults)
{
    // One row per sheet. The beam sheet has four pages and the other two have three; the panel
    // sheet is checked further down to have no statics page.
    const struct {
        SettingsRecord record;
        std::string caption, prefix;
        int counter;
        int pages;
        bool constructive;
        std::string widthLabel;
    } kinds[] = {
        {BEAM_DEFAULTS, "Kiriş Ayarları", "K", COUNTER_BEAM, 4, false, "&Kiriş kalınlığı:"},
        {TIE_BEAM_DEFAULTS, "Bağ Kirişi Ayarları", "BK", COUNTER_CONSOLE_BEAM, 3, true, "&Bağ kirişi kalınlığı:"},
        {PANEL_DEFAULTS, "Panel Ayarları", "P", COUNTER_PANEL, 3, false, "&Panel kalınlığı:"},
    };
    const int counters[] = {COUNTER_BEAM, COUNTER_CONSOLE_BEAM, COUNTER_PANEL};
    for (const auto& k : kinds) {
        // All counters start at the same 4, so a sheet that wrote to the wrong one would show:
        // after OK only the counter of this kind may hold 9.
        for (int c : counters)
            window->SetNamingCounter(c, 4);
        // Reset for every kind, because the pass before left 0.3 and 0.15 in its record. An offset
        // of 0.125 is half of the width 0.25, which the sheet shows as the middle alignment.
        for (SettingsRecord r : kKept) {
            CRawRecord record = TheSettings().Record(r);
            record.SetDouble(BeamField::Width, 0.25);
            record.SetDouble(BeamField::Offset, 0.125);
            record.SetByte(BeamField::Constructive, 0);
        }
        // Taken after the reset, so that only what the sheet itself writes can make a difference.
        const std::vector<uint8_t> beamBefore = Bytes(BEAM_DEFAULTS);
        // Queued only; it runs inside RunMemberSettingsSheet below. Its return value is the button
        // that ends the sheet.
        driver.AnswerDialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), k.caption);
            auto* tabs = d.findChild<QTabWidget*>();
            // A missing tab widget counts as 0 pages, which fails the check without dereferencing
            // null.
            EXPECT_EQ(tabs ? tabs->count() : 0, k.pages) << k.caption;
            EXPECT_EQ(Item(d, G::IDC_NAME_PREFIX), k.prefix);
            EXPECT_EQ(Item(d, G::IDC_NAME), "4");
            EXPECT_EQ(d.findChild<QWidget*>(QString::number(G::IDC_CONSTRUCTIVE)) != nullptr, k.constructive);
            EXPECT_EQ(Item(d, G::IDC_MIDDLE), "1");
            EXPECT_EQ(Item(d, G::IDC_OFFSET), "0.125");
            // With the middle radio on, the offset is half of the width: 0.30 gives 0.15. This is
            // checked before OK, so it is the field that follows and not just the stored value.
            CScriptedModalDriver::SetItem(d, G::IDC_WIDTH, "0.30");
            EXPECT_EQ(Item(d, G::IDC_OFFSET), "0.15") << "the offset follows the width at once";
            SaveScreenshot(d, "member-sheet-" + k.prefix + ".png");
            std::map<int, std::string> typed = {{G::IDC_NAME, "9"}, {G::IDC_ELEVATION, "-0.5"}};
            // The constructive box exists on the tie-beam sheet alone, so only there may it be
            // among the typed items.
            if (k.constructive)
                typed[G::IDC_CONSTRUCTIVE] = "1";
            return CScriptedModalDriver::Press(IDOK, typed)(d);
        });
        EXPECT_TRUE(RunMemberSettingsSheet(window, k.record, nullptr));
        const CRawRecord r = TheSettings().Record(k.record);
        EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::Width), 0.3) << k.caption;
        EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::Offset), 0.15) << k.caption;
        EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::Elevation), -0.5) << k.caption;
        EXPECT_EQ(r.GetByte(BeamField::Constructive), k.constructive ? 1 : 0) << k.caption;
        for (int c : counters)
            EXPECT_EQ(window->GetNamingCounter(c), c == k.counter ? 9 : 4) << k.caption;
        // The beam pass is left out because its own record is meant to change. For the other two
        // the comparison covers every byte of the beam record, not just the fields typed here.
        if (k.record != BEAM_DEFAULTS) {
            EXPECT_EQ(Bytes(BEAM_DEFAULTS), beamBefore) << k.caption << ": the beam record keeps its own";
        }
    }
    // A sheet of each kind class.
    EXPECT_EQ(&CTieBeamSettingsSheet(window, nullptr).Kind(), &TieBeamSheetKind());
    // The addresses are compared, so the sheet must refer to the one shared kind object and not to
    // an equal copy. The temporary sheet lives until the end of the statement.
    EXPECT_EQ(&CPanelSettingsSheet(window, nullptr).Kind(), &PanelSheetKind());
    EXPECT_EQ(CPanelSettingsSheet(window, nullptr).Statics(), nullptr);
}

// Alignment detected from offset and width; the radios set the offset; "&Tanımlı" keeps what
// 10020 holds, and blank fields read with the keep flag keep the record's values.
TEST_F(BeamDialogsTest, AlignmentAndKeepFlags)
{
    // With a width of 0.25, an offset of 0 is top, 0.25 is bottom, 0.125 is middle, and 0.1 fits
    // none of them. In the last row, width and offset 0 fit all three at once, and top has to win.
    const struct {
        double width, offset;
        int radio;
    } detected[] = {{0.25, 0.0, G::IDC_TOP}, {0.25, 0.25, G::IDC_BOTTOM}, {0.25, 0.125, G::IDC_MIDDLE},
                    {0.25, 0.1, G::IDC_DEFINED}, {0.0, 0.0, G::IDC_TOP}};
    for (const auto& c : detected) {
        CRawRecord r = TheSettings().Record(PANEL_DEFAULTS);
        r.SetDouble(BeamField::Width, c.width);
        r.SetDouble(BeamField::Offset, c.offset);
        driver.AnswerDialog([&](QDialog& d) {
            EXPECT_EQ(Item(d, c.radio), "1") << c.width << " " << c.offset;
            // Cancel, since only the radio that the sheet opens with matters here.
            return IDCANCEL;
        });
        RunMemberSettingsSheet(window, PANEL_DEFAULTS, nullptr);
    }

    // The handle stays in use after the sheet has run: it reads the settings record itself, so the
    // checks at the end see what OK wrote.
    CRawRecord r = TheSettings().Record(BEAM_DEFAULTS);
    r.SetDouble(BeamField::Width, 0.4);
    r.SetDouble(BeamField::Offset, 0.1);
    r.SetDouble(BeamField::Height, 0.6);
    r.SetDouble(BeamField::Elevation, 0.2);
    driver.AnswerDialog([&](QDialog& d) {
        // Bottom sets the offset to the full width, 0.4, and top sets it to 0.
        ClickItem(d, G::IDC_BOTTOM);
        EXPECT_EQ(Item(d, G::IDC_OFFSET), "0.4");
        ClickItem(d, G::IDC_TOP);
        EXPECT_EQ(Item(d, G::IDC_OFFSET), "0");
        // Typed while top is still chosen, so the click on "&Tanımlı" has a value to keep that
        // none of the other radios would give.
        CScriptedModalDriver::SetItem(d, G::IDC_OFFSET, "0.07");
        ClickItem(d, G::IDC_DEFINED);
        EXPECT_EQ(Item(d, G::IDC_OFFSET), "0.07") << "defined keeps the field";
        // Blank offset and height keep; a blank elevation reads as 0.
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_OFFSET, ""}, {G::IDC_HEIGHT, ""}, {G::IDC_ELEVATION, ""}})(d);
    });
    EXPECT_TRUE(RunMemberSettingsSheet(window, BEAM_DEFAULTS, nullptr));
    // The kept offset is the 0.07 that stood when "&Tanımlı" was clicked, not the 0.1 the record
    // began with.
    EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::Offset), 0.07);
    EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::Height), 0.6);
    EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::Elevation), 0.0);
    EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::Width), 0.4);
}

// The texts, fonts and statics pages read and write their fields.
TEST_F(BeamDialogsTest, TextsFontsAndStaticsPages)
{
    // The starting values differ from what is typed below, for example corner 2 against 3 and name
    // height 0.125 against 0.2, so a field that was not written would be noticed.
    CRawRecord r = TheSettings().Record(BEAM_DEFAULTS);
    r.SetInt(BeamField::CombinedCorner, 2);
    r.SetByte(BeamField::NameOnLeft, 1);
    r.SetByte(BeamField::SizeOnLeft, 0);
    r.SetByte(BeamField::NameAndSizeTogether, 1);
    r.SetDouble(BeamField::NameHeight, 0.125);
    r.SetDouble(BeamField::WallLoad, 325.0);
    r.SetDouble(BeamField::BentUpAngle, 45.0);
    r.SetByte(BeamField::DoubleStirrups, 0);
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_EQ(Item(d, T::IDC_CORNER_2), "1");
        EXPECT_EQ(Item(d, T::IDC_NAME_LEFT), "1");
        // The record has only a flag for the left side; a 0 in it has to show as the right radio
        // being on.
        EXPECT_EQ(Item(d, T::IDC_SIZE_RIGHT), "1");
        EXPECT_EQ(Item(d, T::IDC_TOGETHER), "1");
        EXPECT_EQ(Item(d, F::IDC_NAME_HEIGHT), "0.125");
        EXPECT_EQ(Item(d, S::IDC_WALL_LOAD), "325");
        // One map covers three pages, none of which is opened by hand first. Two blank statics
        // fields behave differently: the wall load falls from 325 to 0, while the bent-up angle
        // stays at 45.
        return CScriptedModalDriver::Press(
            IDOK, {{T::IDC_CORNER_3, "1"}, {T::IDC_NAME_RIGHT, "1"}, {T::IDC_SIZE_LEFT, "1"}, {T::IDC_TOGETHER, "0"},
                   {F::IDC_NAME_HEIGHT, "0.2"}, {F::IDC_SIZE_X, ""}, {S::IDC_WALL_LOAD, ""},
                   {S::IDC_BENT_UP_ANGLE, ""}, {S::IDC_DOUBLE_STIRRUPS, "1"}})(d);
    });
    EXPECT_TRUE(RunMemberSettingsSheet(window, BEAM_DEFAULTS, nullptr));
    EXPECT_EQ(r.GetInt(BeamField::CombinedCorner), 3);
    EXPECT_EQ(r.GetByte(BeamField::NameOnLeft), 0);
    EXPECT_EQ(r.GetByte(BeamField::SizeOnLeft), 1);
    EXPECT_EQ(r.GetByte(BeamField::NameAndSizeTogether), 0);
    EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::NameHeight), 0.2);
    EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::SizeOffsetX), 0.0) << "no keep";
    EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::WallLoad), 0.0) << "no keep";
    EXPECT_DOUBLE_EQ(r.GetDouble(BeamField::BentUpAngle), 45.0) << "keep";
    EXPECT_EQ(r.GetByte(BeamField::DoubleStirrups), 1);
}

// Cancel leaves the record as it was, also after the pattern dialog was confirmed; OK takes
// the pattern.
TEST_F(BeamDialogsTest, CancelAfterAConfirmedPatternDialog)
{
    CRawRecord r = TheSettings().Record(TIE_BEAM_DEFAULTS);
    r.SetInt(BeamField::Pattern, 25004);
    r.SetByte(BeamField::NameAndSizeTogether, 1);
    // Cancel goes first. It must leave the record untouched, so the OK pass starts from the same
    // values.
    for (int button : {IDCANCEL, IDOK}) {
        const std::vector<uint8_t> before = Bytes(TIE_BEAM_DEFAULTS);
        driver.AnswerDialog([&](QDialog& d) {
            // Queued from inside the running sheet, and before the click, because the click opens
            // the pattern dialog and needs an answer waiting.
            driver.AnswerDialog([](QDialog& options) {
                auto& o = static_cast<CHatchOptionsDlg&>(options);
                o.m_activePattern = 25010;
                o.m_hatchColour = 3;
                return IDOK;
            });
            ClickItem(d, G::IDC_PATTERN);
            auto* swatch = d.findChild<CPatternButton*>(QString::number(G::IDC_PATTERN));
            // The button shows the new pattern in both passes. A confirmed choice lives in the
            // sheet until OK, which is why Cancel can still drop it.
            EXPECT_EQ(swatch ? swatch->m_patternId : 0u, 25010u);
            // Leaving a changed page before Cancel writes nothing either.
            if (auto* tabs = d.findChild<QTabWidget*>()) {
                // Change the texts page, move on to the next page, then return to the first.
                // Leaving a page may collect its fields but must not reach the record.
                tabs->setCurrentIndex(1);
                CScriptedModalDriver::SetItem(d, T::IDC_TOGETHER, "0");
                tabs->setCurrentIndex(2);
                tabs->setCurrentIndex(0);
            }
            return CScriptedModalDriver::Press(button, {{G::IDC_WIDTH, "0.9"}})(d);
        });
        // The return value tells the caller whether the sheet was confirmed.
        EXPECT_EQ(RunMemberSettingsSheet(window, TIE_BEAM_DEFAULTS, nullptr), button == IDOK);
        if (button == IDCANCEL) {
            EXPECT_EQ(Bytes(TIE_BEAM_DEFAULTS), before);
        } else {
            EXPECT_EQ(r.GetInt(BeamField::Pattern), 25010);
            EXPECT_EQ(r.GetInt(BeamField::PatternForeground), 3);
            // The box was cleared on a page left before OK, so that change must survive the page
            // switches.
            EXPECT_EQ(r.GetByte(BeamField::NameAndSizeTogether), 0);
        }
    }
}

// One member: the whole name in the field, any letters, stored in capitals, at most 28
// characters; the record comes back afterwards.
TEST_F(BeamDialogsTest, SheetForOneMember)
{
    CBeam beam(window, OBJ_BEAM, 5);
    beam.SetVertexXY(0, 0, 0);
    beam.SetVertexXY(1, 5, 0);
    beam.SetName("K5");
    beam.SetHeight(0.7);
    // The beam kind still names BEAM_DEFAULTS when a member is passed, so the snapshot shows that
    // name and height went to the member alone.
    const std::vector<uint8_t> before = Bytes(BEAM_DEFAULTS);
    driver.AnswerDialog([&](QDialog& d) {
        // For a member the prefix is part of the name, so its own field stays empty.
        EXPECT_EQ(Item(d, G::IDC_NAME_PREFIX), "");
        EXPECT_EQ(Item(d, G::IDC_NAME), "K5");
        EXPECT_EQ(Item(d, G::IDC_HEIGHT), "0.7");
        EXPECT_TRUE(d.findChild<CNumEdit*>(QString::number(G::IDC_NAME))->IsAccepted(U'a'));
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, "k5ai"}, {G::IDC_HEIGHT, "0.8"}})(d);
    });
    EXPECT_TRUE(RunMemberSettingsSheet(window, BEAM_DEFAULTS, &beam));
    // The capital of "i" is the Turkish dotted one, written here as its two UTF-8 bytes, so "k5ai"
    // becomes four characters in five bytes.
    EXPECT_EQ(beam.GetName(), "K5A\xC4\xB0");
    EXPECT_DOUBLE_EQ(beam.GetHeight(), 0.8);
    EXPECT_EQ(Bytes(BEAM_DEFAULTS), before);

    // A name that is too long is cut, not refused: 40 letters are typed, OK still succeeds, and
    // the first 28 are stored in capitals.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, std::string(40, 'a')}}));
    EXPECT_TRUE(RunMemberSettingsSheet(window, BEAM_DEFAULTS, &beam));
    EXPECT_EQ(beam.GetName(), std::string(28, 'A'));
}
