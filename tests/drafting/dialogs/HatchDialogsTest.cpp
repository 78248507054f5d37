#include "widgets/ColorButton.h"
#include "widgets/HatchOptionsDlg.h"
#include "drafting/dialogs/HatchPreviewButton.h"
#include "drafting/dialogs/HatchSettingsDlg.h"
#include "widgets/PatternButton.h"
#include "drafting/Hatch.h"
#include "model/Settings.h"
#include "platform/ScriptedModalDriver.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// With TESSARO_SCREENSHOTS set to a folder, the dialog is saved there as it stands.
void Save(QDialog& d, const char* name)
{
    if (const char* folder = std::getenv("TESSARO_SCREENSHOTS"))
        d.grab().save(QString::fromUtf8(folder) + "/" + name);
}

QListWidget* PatternList(QDialog& d)
{
    return d.findChild<QListWidget*>(QString::number(CHatchSettingsDlg::IDC_PATTERN_LIST));
}

// The hatch defaults and the program folder kept and put back; the folder holds three
// patterns, one of them unreadable.
class HatchDialogsTest : public ::testing::Test {
protected:
    HatchDialogsTest() : m_folder(GetProgramFolder()), scope(driver)
    {
        const CRawRecord record = TheSettings().Record(HATCH_DEFAULTS);
        m_defaults.assign(record.Data(), record.Data() + record.Size());
        std::filesystem::create_directory(dir.File("HATCH"));
        std::ofstream(dir.File("HATCH/HATCH.STY")) << "TESSARO_HATCH_FILE Diagonal DEFAULT_SCALE 0.25 LINE 0 0 1 1";
        std::ofstream(dir.File("HATCH/BRICK.STY")) << "TESSARO_HATCH_FILE Brick DEFAULT_SCALE 2 LINE 0 0 1 0";
        std::ofstream(dir.File("HATCH/BROKEN.STY")) << "NOT A PATTERN";
        SetProgramFolder(dir.Path());
    }
    ~HatchDialogsTest() override
    {
        CRawRecord record = TheSettings().Record(HATCH_DEFAULTS);
        std::copy(m_defaults.begin(), m_defaults.end(), record.Data());
        SetProgramFolder(m_folder);
    }
    CRawRecord Defaults() { return TheSettings().Record(HATCH_DEFAULTS); }

    CTempDir dir;

private:
    std::string m_folder;
    std::vector<uint8_t> m_defaults;

protected:
    CScriptedModalDriver driver;
    CModalDriverScope scope;
};

} // namespace

// What OK keeps: the spacings and the scale only when their value is above 1e-7, everything
// else as typed; Cancel keeps everything.
TEST_F(HatchDialogsTest, SettingsKeepRules)
{
    const struct {
        int id;
        const char* typed;
        size_t offset;
        double stored;   // the default was 90, 0.4, 0.4, 0, 0, 1
    } cases[] = {
        {CHatchSettingsDlg::IDC_SCALE, "0", HatchField::Scale, 1.0},
        {CHatchSettingsDlg::IDC_SCALE, "", HatchField::Scale, 1.0},
        {CHatchSettingsDlg::IDC_SCALE, "2.5", HatchField::Scale, 2.5},
        {CHatchSettingsDlg::IDC_FIRST_SPACING, "0", HatchField::FirstSpacing, 0.4},
        {CHatchSettingsDlg::IDC_FIRST_SPACING, "0.0000001", HatchField::FirstSpacing, 0.4},
        {CHatchSettingsDlg::IDC_FIRST_SPACING, "0.25", HatchField::FirstSpacing, 0.25},
        {CHatchSettingsDlg::IDC_SECOND_SPACING, "", HatchField::SecondSpacing, 0.4},
        {CHatchSettingsDlg::IDC_CROSSING_ANGLE, "0", HatchField::CrossingAngle, 0.0},
        {CHatchSettingsDlg::IDC_CROSSING_ANGLE, "-45", HatchField::CrossingAngle, -45.0},
        {CHatchSettingsDlg::IDC_ANGLE, "-30", HatchField::Angle, -30.0},
        {CHatchSettingsDlg::IDC_OFFSET, "-0.5", HatchField::Offset, -0.5},
    };
    const CRawRecord record = TheSettings().Record(HATCH_DEFAULTS);
    const std::vector<uint8_t> start(record.Data(), record.Data() + record.Size());
    for (const auto& c : cases) {
        std::copy(start.begin(), start.end(), Defaults().Data());
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{c.id, c.typed}}));
        EXPECT_TRUE(RunHatchSettingsDialog(nullptr));
        EXPECT_EQ(Defaults().GetDouble(c.offset), c.stored) << c.id << " '" << c.typed << "'";
    }
    std::copy(start.begin(), start.end(), Defaults().Data());
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{CHatchSettingsDlg::IDC_SCALE, "7"}}));
    EXPECT_FALSE(RunHatchSettingsDialog(nullptr));
    EXPECT_EQ(std::vector<uint8_t>(record.Data(), record.Data() + record.Size()), start);
}

// The pattern list: the folder's bare ".sty" names sorted, the default selected, its name and
// scale shown; choosing an unreadable file shows an empty name and a blank preview; OK stores
// the chosen name.
TEST_F(HatchDialogsTest, SettingsPatternListAndPreview)
{
    Defaults().SetText(HatchField::PatternFile, HatchField::PatternFileField, "brick.sty");
    driver.AnswerDialog([](QDialog& d) {
        QListWidget* list = PatternList(d);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text().toStdString(), "BRICK.STY");
        EXPECT_EQ(list->item(2)->text().toStdString(), "HATCH.STY");
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CHatchSettingsDlg::IDC_PATTERN_TEXT), "Brick , 2.00 / 2.00");
        auto* preview = d.findChild<CHatchPreviewButton*>();
        EXPECT_EQ(preview->m_pattern.segments.size(), 1u);
        list->setCurrentRow(1);
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CHatchSettingsDlg::IDC_PATTERN_TEXT), " , 1.00 / 1.00");
        EXPECT_TRUE(preview->m_pattern.segments.empty());
        list->setCurrentRow(2);
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CHatchSettingsDlg::IDC_PATTERN_TEXT), "Diagonal , 0.25 / 0.25");
        Save(d, "hatch-settings.png");
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_TRUE(RunHatchSettingsDialog(nullptr));
    EXPECT_EQ(Defaults().GetText(HatchField::PatternFile, HatchField::PatternFileField), "HATCH.STY");
}

// The bitmap swatch opens the options dialog without colour controls, in colour 500 on 7; the
// pattern picked there comes back to the swatch and, on OK, to the defaults.
TEST_F(HatchDialogsTest, SettingsPickTheBitmapThroughTheOptionsDialog)
{
    driver.AnswerDialog([&](QDialog& d) {
        driver.AnswerDialog([](QDialog& options) {
            for (int id : {CHatchOptionsDlg::IDC_HATCH_COLOUR, CHatchOptionsDlg::IDC_GROUND_COLOUR,
                           CHatchOptionsDlg::IDC_HATCH_COLOUR_TEXT, CHatchOptionsDlg::IDC_GROUND_COLOUR_TEXT}) {
                QWidget* w = options.findChild<QWidget*>(QString::number(id));
                EXPECT_TRUE(w && w->isHidden()) << id;
            }
            auto* active = options.findChild<CPatternButton*>(QString::number(CHatchOptionsDlg::IDC_ACTIVE));
            EXPECT_EQ(active->m_patternId, 25005u);
            EXPECT_EQ(active->m_foreColor, 500);
            return CScriptedModalDriver::Press(IDOK, {{25040, "click"}})(options);
        });
        CScriptedModalDriver::SetItem(d, CHatchSettingsDlg::IDC_BITMAP, "click");
        auto* swatch = d.findChild<CPatternButton*>(QString::number(CHatchSettingsDlg::IDC_BITMAP));
        EXPECT_EQ(swatch->m_patternId, 25040u);
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_TRUE(RunHatchSettingsDialog(nullptr));
    EXPECT_EQ(Defaults().GetInt(HatchField::BitmapPattern), 25040);
}

// Opened with colours (the wall and column pages), the options dialog shows both colour
// buttons and gives back the colours with the pattern last clicked; Cancel gives nothing.
TEST_F(HatchDialogsTest, OptionsWithColoursReturnThem)
{
    driver.AnswerDialog([](QDialog& d) {
        auto* hatch = d.findChild<CColorButton*>(QString::number(CHatchOptionsDlg::IDC_HATCH_COLOUR));
        EXPECT_FALSE(hatch->isHidden());
        EXPECT_TRUE(hatch->isEnabled());
        EXPECT_EQ(hatch->GetColor(), 3);
        hatch->SetColor(14);
        Save(d, "hatch-options.png");
        d.findChild<CColorButton*>(QString::number(CHatchOptionsDlg::IDC_GROUND_COLOUR))->SetColor(2);
        return CScriptedModalDriver::Press(IDOK, {{25003, "click"}, {25017, "click"}})(d);
    });
    CHatchOptionsDlg dialog(nullptr, true);
    dialog.m_hatchColour = 3;
    dialog.m_backgroundColour = 7;
    dialog.m_activePattern = 25035;
    ASSERT_EQ(RunModal(dialog), IDOK);
    EXPECT_EQ(dialog.m_activePattern, 25017);
    EXPECT_EQ(dialog.m_hatchColour, 14);
    EXPECT_EQ(dialog.m_backgroundColour, 2);
}

// The preview draws the cell four times each way inside a 5-pixel margin, y upwards.
TEST(HatchPreviewButton, DrawsFourByFourCells)
{
    HATCH_PATTERN pattern;
    pattern.segments.push_back({{0, 0}, {1, 1}});
    const std::vector<QLine> lines = CHatchPreviewButton::PreviewLines(pattern, 110, 110);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], QLine(5, 30, 30, 5));
    EXPECT_EQ(lines[15], QLine(80, 105, 105, 80));
    EXPECT_TRUE(CHatchPreviewButton::PreviewLines(HATCH_PATTERN{}, 110, 110).empty());
}
