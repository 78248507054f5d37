// The bitmap settings dialog (file, width, proportional height) and the dimension settings
// dialog of intersection dimensioning: what they show and what OK stores.

#include "model/CommandTestSupport.h"

#include "drafting/dialogs/BitmapPreviewButton.h"
#include "drafting/dialogs/BitmapSettingsDlg.h"
#include "drafting/dialogs/DimensionSettingsDlg.h"
#include "drafting/BitmapObject.h"
#include "model/Settings.h"
#include "platform/Dib.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <fstream>

namespace {

// Writes a plain one-colour picture with the program's own BMP encoder and returns its path. The
// tests depend on its proportions and on its being loadable, not on its colour.
std::string WriteBmp(const CTempDir& dir, const std::string& name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    const std::vector<uint8_t> bytes = CDib::EncodeBmp24(image);
    const std::string path = dir.File(name);
    // The temporary stream closes at the end of the statement, so the dialog finds a complete
    // file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

class BitmapDialogsTest : public CommandTest {
protected:
    BitmapDialogsTest() : m_scope(driver) {}

    // The dialogs store straight into these two settings records, so each has a guard object that
    // lives as long as the test.
    CDefaultSettingsScope bitmaps{BITMAP_DEFAULTS};
    CSettingsRecordGuard dimensions{DIMENSION_DEFAULTS};
    CScriptedModalDriver driver;
    CTempDir dir;

private:
    // Declared last, so it is constructed after the driver it uses and destroyed before it.
    CModalDriverScope m_scope;
};

}  // namespace

TEST_F(BitmapDialogsTest, WidthGivesTheProportionalHeightOfThePicture)
{
    // Four times as wide as high, so a width of 8 gives a height of 2 and a width of 6 gives 1.5.
    const std::string file = WriteBmp(dir, "wide.bmp", 40, 10);
    BITMAP_DEFAULTS_RECORD d = GetBitmapDefaults();
    d.fileName = file;
    d.proportional = false;
    SetBitmapDefaults(d);
    // The order of the rows matters, as the settings are not reset between them. The third row
    // stores 6 by 1.5 with the proportional flag on, and the fourth expects to find exactly that
    // after its zeros are turned down.
    const struct {
        const char* name;
        bool check;            // the proportional box clicked
        const char* width;
        const char* height;    // typed after the width; null: none
        double wantWidth, wantHeight;
        bool wantProportional;
    } cases[] = {
        {"typing a width replaces the height even unchecked", false, "8", nullptr, 8, 2, false},
        {"a height typed afterwards stays", false, "8", "5", 8, 5, false},
        {"checking follows the width and keeps the flag", true, "6", nullptr, 6, 1.5, true},
        {"a zero width keeps the old one", false, "0", "0", 6, 1.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool enabledAfterCheck = true;
        // Runs while RunBitmapSettingsDlg has the dialog open, so the locals captured by reference
        // are still alive.
        driver.AnswerDialog([&](QDialog& dialog) {
            if (c.check) {
                dialog
                    .findChild<QAbstractButton*>(
                        QString::number(CBitmapSettingsDlg::IDC_PROPORTIONAL))
                    ->click();
                // Read inside the dialog, since its controls are gone afterwards. The height box
                // must be disabled once the height follows the width.
                enabledAfterCheck =
                    dialog.findChild<QWidget*>(QString::number(CBitmapSettingsDlg::IDC_HEIGHT))
                        ->isEnabled();
            }
            // The width goes in first: setting it recalculates the height and would overwrite one
            // typed earlier.
            CScriptedModalDriver::SetItem(dialog, CBitmapSettingsDlg::IDC_WIDTH, c.width);
            if (c.height)
                CScriptedModalDriver::SetItem(dialog, CBitmapSettingsDlg::IDC_HEIGHT, c.height);
            return CScriptedModalDriver::Press(IDOK)(dialog);
        });
        EXPECT_TRUE(RunBitmapSettingsDlg(window.get()));
        const BITMAP_DEFAULTS_RECORD after = GetBitmapDefaults();
        EXPECT_DOUBLE_EQ(after.width, c.wantWidth);
        EXPECT_DOUBLE_EQ(after.height, c.wantHeight);
        EXPECT_EQ(after.proportional, c.wantProportional);
        EXPECT_EQ(after.fileName, file);
        if (c.check) {
            EXPECT_FALSE(enabledAfterCheck);
        }
    }
}

TEST_F(BitmapDialogsTest, ChosenFileIsShownAndNamesTheFilesCannotHoldAreRefused)
{
    const std::string file = WriteBmp(dir, "kesit.bmp", 20, 10);
    const struct {
        std::string chosen;
        // Says whether the name is accepted, not whether a picture is found. The second file is
        // never written, yet its name is taken because code page 1254 can hold it; the third name
        // cannot be held.
        bool taken;
    } cases[] = {{file, true}, {dir.File("şap.bmp"), true}, {dir.File("日本.bmp"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        driver.Clear();
        // Clears the name left by the previous case, so a refused name must leave an empty one
        // behind.
        TheSettings().InitRecord(BITMAP_DEFAULTS);
        bool loaded = false;
        driver.AnswerDialog([&](QDialog& dialog) {
            auto& typed = static_cast<CBitmapSettingsDlg&>(dialog);
            EXPECT_EQ(typed.SetFile(c.chosen), c.taken);
            loaded = typed.Preview()->HasPicture();
            return CScriptedModalDriver::Press(IDOK)(dialog);
        });
        RunBitmapSettingsDlg(window.get());
        EXPECT_EQ(GetBitmapDefaults().fileName, c.taken ? c.chosen : std::string());
        // Only the first file exists, so only it gives a preview.
        EXPECT_EQ(loaded, c.chosen == file);
        // A refused name brings up one message; an accepted name without a file behind it brings
        // up none.
        EXPECT_EQ(driver.Boxes().size(), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_EQ(driver.Boxes()[0].text, ResText(CBitmapSettingsDlg::IDS_NAME_NOT_HOLDABLE));
        }
    }
    EXPECT_TRUE(IsNameHoldable("Çatı planı.bmp"));
    EXPECT_FALSE(IsNameHoldable("日本.bmp"));
}

TEST_F(BitmapDialogsTest, DimensionSettingsShowAndStoreTheDefaults)
{
    TheSettings().InitRecord(DIMENSION_DEFAULTS);
    // This record works on the live settings: the values set here reach the dialog without a store
    // call, and the checks at the end read what OK wrote through the same object.
    CRawRecord d = TheSettings().Record(DIMENSION_DEFAULTS);
    d.SetDouble(DimensionField::TextHeight, 0.15);
    d.SetDouble(DimensionField::TickSize, 0.075);
    d.SetDouble(DimensionField::ChainSpacing, 0.4);
    d.SetInt(DimensionField::Digits, 2);
    d.SetByte(DimensionField::InCentimetres, 1);
    d.SetByte(DimensionField::DetailOn, 1);
    d.SetByte(DimensionField::TotalOn, 0);
    // Filled while the dialog is open and compared after it has closed.
    std::map<int, std::string> shown;
    using D = CDimensionSettingsDlg;
    driver.AnswerDialog([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Ölçülendirme Ayarları");
        for (int id : {D::IDC_TEXT_HEIGHT, D::IDC_TICK_SIZE, D::IDC_CHAIN_SPACING, D::IDC_DIGITS,
                       D::IDC_CENTIMETRES, D::IDC_METRES, D::IDC_DETAIL, D::IDC_TOTAL})
            shown[id] = CScriptedModalDriver::GetItem(dialog, id);
        // The stored fields get values other than those they started with, so one that OK failed
        // to store would show. Both buttons of the centimetre and metre pair are set explicitly.
        return CScriptedModalDriver::Press(
            IDOK, {{D::IDC_TEXT_HEIGHT, "250"}, {D::IDC_TICK_SIZE, ""},
                   {D::IDC_CHAIN_SPACING, "0.6"}, {D::IDC_DIGITS, "3"}, {D::IDC_METRES, "1"},
                   {D::IDC_CENTIMETRES, "0"}, {D::IDC_TOTAL, "1"}, {D::IDC_DETAIL, "0"},
                   {D::IDC_TEXT_OFFSET, "20"}})(dialog);
    });
    EXPECT_TRUE(RunDimensionSettingsDlg(window.get()));
    // Text height and tick size are shown a thousand times larger than stored, 0.15 as "150",
    // while the chain spacing is shown as it is. OK divides again: "250" is stored as 0.25 and the
    // text offset "20" as 0.02.
    EXPECT_EQ(shown[D::IDC_TEXT_HEIGHT], "150");
    EXPECT_EQ(shown[D::IDC_TICK_SIZE], "75");
    EXPECT_EQ(shown[D::IDC_CHAIN_SPACING], "0.4");
    EXPECT_EQ(shown[D::IDC_DIGITS], "2");
    EXPECT_EQ(shown[D::IDC_CENTIMETRES], "1");
    EXPECT_EQ(shown[D::IDC_METRES], "0");
    EXPECT_EQ(shown[D::IDC_DETAIL], "1");
    EXPECT_EQ(shown[D::IDC_TOTAL], "0");
    EXPECT_DOUBLE_EQ(d.GetDouble(DimensionField::TextHeight), 0.25);
    EXPECT_DOUBLE_EQ(d.GetDouble(DimensionField::TickSize), 0.0);   // a blank field reads as 0
    EXPECT_DOUBLE_EQ(d.GetDouble(DimensionField::ChainSpacing), 0.6);
    EXPECT_DOUBLE_EQ(d.GetDouble(DimensionField::TextOffset), 0.02);
    EXPECT_EQ(d.GetInt(DimensionField::Digits), 3);
    EXPECT_EQ(d.GetByte(DimensionField::InCentimetres), 0);
    EXPECT_EQ(d.GetByte(DimensionField::TotalOn), 1);
    EXPECT_EQ(d.GetByte(DimensionField::DetailOn), 0);
}
