// The structural and room slab settings sheets: what each page reads from and writes to its
// record, the slab counter or the name, the kept widths, one slab edited, Cancel.

#include "structure/dialogs/ArchSlabSettingsSheet.h"
#include "widgets/NumEdit.h"
#include "structure/dialogs/SlabSettingsSheet.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Slab.h"
#include "structure/SlabDialogs.h"
#include "support/ScreenshotSupport.h"
#include "support/SettingsRecordGuard.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QTabWidget>

#include <cstdlib>
#include <map>

namespace {

using G = CSlabGeneralPage;
using R = CSlabRibbedPage;
using W = CSlabWafflePage;
using S = CSlabStaticPage;
using AG = CArchSlabGeneralPage;
using AT = CArchSlabTextsPage;

std::string Item(QDialog& d, int id) { return CScriptedModalDriver::GetItem(d, id); }

size_t Rib(CSlab::RibSize which) { return Slab2Field::RibSizes + 8 * size_t(which); }

class SlabDialogsTest : public ::testing::Test {
protected:
    SlabDialogsTest() : scope(driver)
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window = project.InsertStory(0, true)->GetWindow();
        window->SetNamingCounter(COUNTER_SLAB, 4);
    }
    ~SlabDialogsTest() override { SetCurrentProject(m_previousProject); }

    static CRawRecord Structural() { return TheSettings().Record(SLAB_DEFAULTS2); }
    static CRawRecord Room() { return TheSettings().Record(SLAB_DEFAULTS); }

    CProject project{"doseme"};
    CDrawWnd* window = nullptr;
    CScriptedModalDriver driver;
    CModalDriverScope scope;

private:
    CProject* m_previousProject = nullptr;
    CSettingsRecordGuard m_saved{SLAB_DEFAULTS, SLAB_DEFAULTS2};
};

}  // namespace

// The defaults: "D" and the next slab number; the number typed becomes the counter; the
// general, ribbed and waffle values land in their fields; an element width typed as 0 keeps
// the previous one, and one left at 0 becomes 0.25.
TEST_F(SlabDialogsTest, StructuralSheetForTheDefaults)
{
    const struct {
        double widthBefore;
        std::string typed;
        double widthAfter;
    } widths[] = {
        {0.35, "0", 0.35}, {0.35, "-0", 0.35}, {0.0, "0", 0.25}, {1e-8, "", 0.25}, {0.0, "0.5", 0.5}, {0.35, "-0.4", 0.25},
    };
    for (const auto& w : widths) {
        Structural().SetDouble(Slab2Field::ElementWidth, w.widthBefore);
        Structural().SetByte(Slab2Field::ShowAxes, 0);
        window->SetNamingCounter(COUNTER_SLAB, 4);
        driver.AnswerDialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Döşeme Ayarları");
            auto* tabs = d.findChild<QTabWidget*>();
            EXPECT_EQ(tabs ? tabs->count() : 0, 5);
            EXPECT_EQ(Item(d, G::IDC_NAME_PREFIX), "D");
            EXPECT_EQ(Item(d, G::IDC_NAME), "4");
            EXPECT_FALSE(d.findChild<CNumEdit*>(QString::number(G::IDC_NAME))->IsAccepted(U'a'));
            SaveSheetPages(d, "slab-settings-sheet");
            return CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, "12"},
                                                      {G::IDC_THICKNESS, "0.15"},
                                                      {G::IDC_LEVEL, "-0.05"},
                                                      {G::IDC_COVERING_LOAD, "150"},
                                                      {G::IDC_LIVE_LOAD, "-1"},
                                                      {G::IDC_DRAW_TEXT, "0"},
                                                      {R::IDC_TYPICAL2, "-2"},
                                                      {R::IDC_TYPICAL1_COUNT, "5"},
                                                      {W::IDC_TYPICAL_X, "-4"},
                                                      {W::IDC_TYPICAL1_COUNT, "6"},
                                                      {W::IDC_TYPICAL2_COUNT, "7"},
                                                      {S::IDC_ELEMENT_WIDTH, w.typed},
                                                      {S::IDC_SHOW_AXES, "1"}})(d);
        });
        EXPECT_TRUE(RunSlabSettingsSheet(window, CSlab::KIND_SLAB, nullptr));
        const CRawRecord r = Structural();
        EXPECT_DOUBLE_EQ(r.GetDouble(Slab2Field::ElementWidth), w.widthAfter) << w.widthBefore << " " << w.typed;
        EXPECT_EQ(window->GetNamingCounter(COUNTER_SLAB), 12);
        EXPECT_DOUBLE_EQ(r.GetDouble(Slab2Field::Thickness), 0.15);
        EXPECT_DOUBLE_EQ(r.GetDouble(Slab2Field::Level), -0.05);
        EXPECT_EQ(r.GetInt(Slab2Field::CoveringLoad), 150);
        EXPECT_EQ(r.GetInt(Slab2Field::LiveLoad), -1);
        EXPECT_EQ(r.GetByte(Slab2Field::DrawText), 0);
        EXPECT_EQ(r.GetByte(Slab2Field::ShowAxes), 1);
        EXPECT_EQ(r.GetInt(Slab2Field::Typicals + 8 * CSlab::TYPICALNERVUR2), -2);
        EXPECT_EQ(r.GetInt(Slab2Field::TypicalCounts + 8 * CSlab::TYPICALNERVUR1), 5);
        EXPECT_EQ(r.GetInt(Slab2Field::Typicals + 8 * CSlab::TYPICALCASETTEX), -4);
        // CASTYP1C and CASTYP2C: the third and fourth count slots.
        EXPECT_EQ(r.GetInt(Slab2Field::TypicalCounts + 8 * 2), 6);
        EXPECT_EQ(r.GetInt(Slab2Field::TypicalCounts + 8 * 3), 7);
    }
    // Cancel writes nothing, the counter included.
    const std::vector<uint8_t> before = RecordBytes(SLAB_DEFAULTS2);
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{G::IDC_NAME, "30"}, {G::IDC_THICKNESS, "1"}, {R::IDC_W, "2"}}));
    EXPECT_FALSE(RunSlabSettingsSheet(window, CSlab::KIND_SLAB, nullptr));
    EXPECT_EQ(RecordBytes(SLAB_DEFAULTS2), before);
    EXPECT_EQ(window->GetNamingCounter(COUNTER_SLAB), 12);
}

// Loads, typical ribs and their counts are whole numbers typed into number boxes that take
// up to the model limit: every number the sheet accepts lies in the range the settings file
// holds them to, and one beyond the box's limit is refused there.
TEST_F(SlabDialogsTest, TypedWholeNumbersStayInTheirRange)
{
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{G::IDC_COVERING_LOAD, "1000000000"},
                                                          {G::IDC_LIVE_LOAD, "-1000000000"},
                                                          {R::IDC_TYPICAL2, "-1000000000"},
                                                          {R::IDC_TYPICAL1_COUNT, "1000000000"}}));
    EXPECT_TRUE(RunSlabSettingsSheet(window, CSlab::KIND_SLAB, nullptr));
    const CRawRecord r = Structural();
    EXPECT_EQ(r.GetInt(Slab2Field::CoveringLoad), 1000000000);
    EXPECT_EQ(r.GetInt(Slab2Field::LiveLoad), -1000000000);
    EXPECT_EQ(r.GetInt(Slab2Field::Typicals + 8 * CSlab::TYPICALNERVUR2), -1000000000);
    EXPECT_EQ(r.GetInt(Slab2Field::TypicalCounts + 8 * CSlab::TYPICALNERVUR1), 1000000000);
    EXPECT_TRUE(TheSettings().SizesInRange());

    const std::vector<uint8_t> before = RecordBytes(SLAB_DEFAULTS2);
    driver.AnswerDialog([](QDialog& d) {
        CScriptedModalDriver::Press(IDOK, {{G::IDC_LIVE_LOAD, "1000000001"}})(d);
        // The refusal names the range; the sheet stays open until cancelled.
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    driver.AnswerBox(IDOK);
    EXPECT_FALSE(RunSlabSettingsSheet(window, CSlab::KIND_SLAB, nullptr));
    EXPECT_EQ(RecordBytes(SLAB_DEFAULTS2), before);
}

// Rib and waffle widths and gaps typed as zero, negative or no number keep the previous value
// (no layout could end with them); the heights take what is typed.
TEST_F(SlabDialogsTest, RibAndWaffleSizesNotAboveZeroAreKept)
{
    const struct {
        int id;
        CSlab::RibSize field;
        bool guarded;
    } items[] = {
        {R::IDC_D1, CSlab::NERVURD1, true},     {R::IDC_D2, CSlab::NERVURD2, true},
        {R::IDC_W, CSlab::NERVURW, true},       {R::IDC_H, CSlab::NERVURH, false},
        {W::IDC_D1A, CSlab::CASETTED1A, true},  {W::IDC_D2A, CSlab::CASETTED2A, true},
        {W::IDC_WA, CSlab::CASETTEWA, true},    {W::IDC_D1B, CSlab::CASETTED1B, true},
        {W::IDC_D2B, CSlab::CASETTED2B, true},  {W::IDC_WB, CSlab::CASETTEWB, true},
        {W::IDC_H, CSlab::CASETTEH, false},
    };
    const std::string typed[] = {"0", "-0.2", "-0", "0.00000001", "0.15"};
    for (const std::string& text : typed) {
        std::map<int, std::string> keys;
        for (const auto& item : items) {
            Structural().SetDouble(Rib(item.field), 0.1 + 0.01 * int(item.field));
            keys[item.id] = text;
        }
        driver.AnswerDialog([&](QDialog& d) {
            for (const auto& item : items)
                EXPECT_DOUBLE_EQ(std::atof(Item(d, item.id).c_str()), 0.1 + 0.01 * int(item.field)) << item.id;
            return CScriptedModalDriver::Press(IDOK, keys)(d);
        });
        EXPECT_TRUE(RunSlabSettingsSheet(window, CSlab::KIND_SLAB, nullptr));
        const double typedValue = std::atof(text.c_str());
        for (const auto& item : items) {
            const double previous = 0.1 + 0.01 * int(item.field);
            const double expected = !item.guarded || typedValue > 1e-7 ? typedValue : previous;
            EXPECT_DOUBLE_EQ(Structural().GetDouble(Rib(item.field)), expected) << item.id << " typed " << text;
        }
    }
}

// One slab: its name in 10000 with no "D" before it, any letters typed, at most 28 taken and
// upper-cased the Turkish way; OK loads the sheet's values into the slab and the record and
// counter are as before the sheet.
TEST_F(SlabDialogsTest, StructuralSheetForOneSlab)
{
    const struct {
        std::string typed, name;
    } cases[] = {
        {"d3a", "D3A"},
        {"iç döşeme", "İÇ DÖŞEME"},
        {std::string(30, 'k'), std::string(28, 'K')},
    };
    for (const auto& c : cases) {
        CSlab slab(window, CSlab::KIND_SLAB);
        slab.SetName("D3");
        const std::vector<uint8_t> before = RecordBytes(SLAB_DEFAULTS2);
        driver.AnswerDialog([&](QDialog& d) {
            EXPECT_EQ(Item(d, G::IDC_NAME), "D3");
            EXPECT_EQ(Item(d, G::IDC_NAME_PREFIX), "");
            EXPECT_TRUE(d.findChild<CNumEdit*>(QString::number(G::IDC_NAME))->IsAccepted(U'a'));
            return CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, c.typed}, {G::IDC_THICKNESS, "0.22"}})(d);
        });
        EXPECT_TRUE(RunSlabSettingsSheet(window, CSlab::KIND_SLAB, &slab));
        EXPECT_EQ(slab.GetName(), c.name);
        EXPECT_DOUBLE_EQ(slab.GetSlabThickness(), 0.22);
        EXPECT_EQ(RecordBytes(SLAB_DEFAULTS2), before);
        EXPECT_EQ(window->GetNamingCounter(COUNTER_SLAB), 4);
    }
    // Cancel leaves the slab alone.
    CSlab slab(window, CSlab::KIND_SLAB);
    slab.SetName("D3");
    const double thickness = slab.GetSlabThickness();
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{G::IDC_NAME, "X"}, {G::IDC_THICKNESS, "0.9"}}));
    EXPECT_FALSE(RunSlabSettingsSheet(window, CSlab::KIND_SLAB, &slab));
    EXPECT_EQ(slab.GetName(), "D3");
    EXPECT_DOUBLE_EQ(slab.GetSlabThickness(), thickness);
}

// A ribbed or waffle slab whose sizes would lay out millions of pieces is not changed by the
// sheet: its OK is refused with the rib cap's message, and the slab stays as it was.
TEST_F(SlabDialogsTest, SheetForOneSlabRefusesRibSizesBeyondTheCap)
{
    for (const double size : {0.05, 0.005}) {
        SCOPED_TRACE(size);
        CSlab slab(window, CSlab::KIND_SLAB);
        for (POINT2D p : {POINT2D{0, 0}, POINT2D{20, 0}, POINT2D{20, 15}, POINT2D{0, 15}})
            slab.AddVertexUnique(p.x, p.y);
        slab.SetName("D3");
        slab.SetConstruction(CSlab::WAFFLE);
        for (int i = 0; i < CSlab::RIB_SIZE_COUNT; ++i)
            slab.SetRibSize(CSlab::RibSize(i), size);
        const size_t boxes = driver.Boxes().size();
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, "D4"}}));
        const bool refused = size < 0.01;   // about 25 million pieces in 20 x 15
        EXPECT_EQ(RunSlabSettingsSheet(window, CSlab::KIND_SLAB, &slab), !refused);
        EXPECT_EQ(slab.GetName(), refused ? "D3" : "D4");
        ASSERT_EQ(driver.Boxes().size(), boxes + (refused ? 1 : 0));
        if (refused) {
            EXPECT_EQ(driver.Boxes().back().text, "Nervür ölçüleri bu döşeme için çok küçük: bir döşemede en "
                                                  "çok 4000000 nervür parçası olabilir.");
        }
    }
}

// The room slab sheet on the defaults: the room name is greyed and empty; the covering name
// holds 33 characters; no minus in the gap and the text heights, but in thickness and level.
TEST_F(SlabDialogsTest, RoomSheetForTheDefaults)
{
    Room().SetText(SlabField::CoveringName, CSlab::kCoveringField, "Parke");
    Room().SetByte(SlabField::SubtractPlaster, 0);
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Döşeme (Mahal) Ayarları");
        auto* tabs = d.findChild<QTabWidget*>();
        EXPECT_EQ(tabs ? tabs->count() : 0, 2);
        auto* roomName = d.findChild<QWidget*>(QString::number(AT::IDC_ROOM_NAME));
        EXPECT_FALSE(roomName->isEnabled());
        EXPECT_EQ(Item(d, AT::IDC_ROOM_NAME), "");
        EXPECT_EQ(Item(d, AT::IDC_COVERING), "Parke");
        const std::pair<int, bool> minusAllowed[] = {{AG::IDC_THICKNESS, true},     {AG::IDC_LEVEL, true},
                                                     {AG::IDC_GAP, false},          {AT::IDC_NAME_HEIGHT, false},
                                                     {AT::IDC_AREA_HEIGHT, false}};
        for (const auto& [id, minus] : minusAllowed)
            EXPECT_EQ(d.findChild<CNumEdit*>(QString::number(id))->IsAccepted(U'-'), minus) << id;
        SaveSheetPages(d, "room-slab-settings-sheet");
        return CScriptedModalDriver::Press(IDOK, {{AG::IDC_THICKNESS, "0.14"},
                                                  {AG::IDC_LEVEL, "-0.02"},
                                                  {AG::IDC_GAP, "0.3"},
                                                  {AG::IDC_SUBTRACT_PLASTER, "1"},
                                                  {AG::IDC_DRAW_TEXT, "0"},
                                                  {AT::IDC_NAME_HEIGHT, "0.25"},
                                                  {AT::IDC_AREA_HEIGHT, "0.2"},
                                                  {AT::IDC_COVERING, "Şömine taşı seramik kaplama ve parke"}})(d);
    });
    EXPECT_TRUE(RunSlabSettingsSheet(window, CSlab::KIND_ROOM, nullptr));
    const CRawRecord r = Room();
    EXPECT_DOUBLE_EQ(r.GetDouble(SlabField::Thickness), 0.14);
    EXPECT_DOUBLE_EQ(r.GetDouble(SlabField::Level), -0.02);
    EXPECT_DOUBLE_EQ(r.GetDouble(SlabField::Gap), 0.3);
    EXPECT_DOUBLE_EQ(r.GetDouble(SlabField::NameHeight), 0.25);
    EXPECT_DOUBLE_EQ(r.GetDouble(SlabField::AreaHeight), 0.2);
    EXPECT_EQ(r.GetByte(SlabField::SubtractPlaster), 1);
    EXPECT_EQ(r.GetByte(SlabField::DrawText), 0);
    EXPECT_EQ(r.GetText(SlabField::CoveringName, CSlab::kCoveringField), "Şömine taşı seramik kaplama ve pa");
    EXPECT_EQ(window->GetNamingCounter(COUNTER_SLAB), 4);

    const std::vector<uint8_t> before = RecordBytes(SLAB_DEFAULTS);
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{AG::IDC_THICKNESS, "1"}, {AT::IDC_COVERING, "x"}}));
    EXPECT_FALSE(RunSlabSettingsSheet(window, CSlab::KIND_ROOM, nullptr));
    EXPECT_EQ(RecordBytes(SLAB_DEFAULTS), before);
}

// One room slab: its room name shown and kept as typed (no upper-casing), at most 28
// characters; the structural record is not touched.
TEST_F(SlabDialogsTest, RoomSheetForOneSlabKeepsTheNameAsTyped)
{
    const struct {
        std::string typed, name;
    } cases[] = {
        {"salon", "salon"},
        {"Çocuk odası ışıklı", "Çocuk odası ışıklı"},
        {std::string(30, 'y'), std::string(28, 'y')},
    };
    const std::vector<uint8_t> structural = RecordBytes(SLAB_DEFAULTS2);
    for (const auto& c : cases) {
        CSlab slab(window, CSlab::KIND_ROOM);
        slab.SetName("Mutfak");
        const std::vector<uint8_t> before = RecordBytes(SLAB_DEFAULTS);
        driver.AnswerDialog([&](QDialog& d) {
            EXPECT_TRUE(d.findChild<QWidget*>(QString::number(AT::IDC_ROOM_NAME))->isEnabled());
            EXPECT_EQ(Item(d, AT::IDC_ROOM_NAME), "Mutfak");
            return CScriptedModalDriver::Press(IDOK, {{AT::IDC_ROOM_NAME, c.typed}, {AT::IDC_COVERING, "Karo"}})(d);
        });
        EXPECT_TRUE(RunSlabSettingsSheet(window, CSlab::KIND_ROOM, &slab));
        EXPECT_EQ(slab.GetName(), c.name);
        EXPECT_EQ(slab.GetCoveringName(), "Karo");
        EXPECT_EQ(RecordBytes(SLAB_DEFAULTS), before);
    }
    EXPECT_EQ(RecordBytes(SLAB_DEFAULTS2), structural);
}
