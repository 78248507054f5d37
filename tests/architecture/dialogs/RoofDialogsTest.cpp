// The roof and roof plane settings dialogs through the scripted driver, reached as the roof
// commands reach them: they open with the record, write it back on OK (a zero size keeps the
// old one, a zero level is taken) and leave it alone on Cancel.

#include "widgets/ColorButton.h"
#include "architecture/dialogs/RoofPlaneSettingsDlg.h"
#include "architecture/dialogs/RoofSettingsDlg.h"
#include "widgets/TextureButton.h"
#include "architecture/Roof.h"
#include "architecture/RoofDialogs.h"
#include "architecture/RoofPlane.h"
#include "model/Settings.h"
#include "platform/ScriptedModalDriver.h"
#include "support/ScreenshotSupport.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <QLabel>

namespace {

// The picture control shows its drawing in place of its text.
bool ShowsPicture(const QWidget& dialog, int id)
{
    // Controls are looked up by their decimal id as object name; a missing label gives false
    // instead of a null access.
    const auto* label = dialog.findChild<QLabel*>(QString::number(id));
    return label && !label->pixmap().isNull();
}

} // namespace

namespace {

using R = CRoofSettingsDlg;
using P = CRoofPlaneSettingsDlg;

// Reads the name held by the texture button of the id. With no such button the name stays empty,
// so the comparison with an expected file name fails and nothing is dereferenced.
std::string Texture(QDialog& d, int id)
{
    std::string name;
    if (auto* button = d.findChild<CTextureButton*>(QString::number(id)))
        button->GetTexture(name);
    return name;
}

// The colour number of the swatch, or -1 when there is no such swatch. The tests expect 4, 7 and
// 9, so a missing control cannot pass for one.
int Colour(QDialog& d, int id)
{
    auto* swatch = d.findChild<CColorButton*>(QString::number(id));
    return swatch ? swatch->GetColor() : -1;
}

// Fills both default records with known values before each test; the guard puts the former ones
// back. Within a record the sizes differ from one another (12, 15 and 20 for the roof), so a
// control tied to the wrong field shows up.
class RoofDialogsTest : public ::testing::Test {
protected:
    // Members are built in declaration order before this body runs: driver, guard, scope. The
    // guard has therefore saved the records before the first value below is written.
    RoofDialogsTest() : scope(driver)
    {
        // The setters write through to the settings, so no store step follows them.
        CRawRecord roof = TheSettings().Record(ROOF_DEFAULTS);
        roof.SetDouble(RoofField::Elevation, 3.0);
        roof.SetDouble(RoofField::Thickness, 12.0);
        roof.SetDouble(RoofField::GutterHeight, 15.0);
        roof.SetDouble(RoofField::GutterWidth, 20.0);
        roof.SetDouble(RoofField::EaveOffset, 0.5);
        roof.SetInt(RoofField::Colour, 7);
        roof.SetInt(RoofField::GutterColour, 9);
        roof.SetByte(RoofField::GutterFlag, 1);
        roof.SetText(RoofField::RoofTexture, RoofField::TextureSize, "kiremit.bmp");
        roof.SetText(RoofField::GutterTexture, RoofField::TextureSize, "oluk.bmp");
        CRawRecord plane = TheSettings().Record(ROOF_PLANE_DEFAULTS);
        plane.SetDouble(RoofPlaneField::Elevation, 2.8);
        plane.SetDouble(RoofPlaneField::Thickness, 10.0);
        plane.SetDouble(RoofPlaneField::Slope, 33.0);
        plane.SetByte(RoofPlaneField::ShowReference, 1);
        plane.SetInt(RoofPlaneField::Colour, 4);
        plane.SetText(RoofPlaneField::Texture, RoofPlaneField::TextureSize, "sac.bmp");
    }
    // Copies the bytes, so a later change of the record leaves the earlier copy as it was.
    static std::vector<uint8_t> Bytes(SettingsRecord record)
    {
        const CRawRecord r = TheSettings().Record(record);
        return std::vector<uint8_t>(r.Data(), r.Data() + r.Size());
    }

    // Has to stand above scope, which is built from it and must be destroyed before it.
    CScriptedModalDriver driver;

private:
    CSettingsRecordGuard m_guard{ROOF_DEFAULTS, ROOF_PLANE_DEFAULTS};

protected:
    CModalDriverScope scope;
};

}  // namespace

TEST_F(RoofDialogsTest, DialogsOpenWithTheRecord)
{
    // The answer is queued first and runs once the dialog is open. The value it returns closes the
    // dialog, and IDCANCEL makes the run function give false.
    driver.AnswerDialog([](QDialog& d) {
        SaveScreenshot(d, "roof-settings.png");
        EXPECT_EQ(d.windowTitle().toStdString(), "Çatı Ayarları");
        // Numbers are compared as the edits show them, without trailing zeros: 3.0 reads "3" and
        // 0.5 reads "0.5". A ticked box reads "1".
        const std::map<int, std::string> shown = {{R::IDC_ELEVATION, "3"}, {R::IDC_THICKNESS, "12"},
                                                  {R::IDC_GUTTER_HEIGHT, "15"}, {R::IDC_GUTTER_WIDTH, "20"},
                                                  {R::IDC_EAVE_OFFSET, "0.5"}, {R::IDC_GUTTER, "1"}};
        for (const auto& [id, text] : shown)
            EXPECT_EQ(CScriptedModalDriver::GetItem(d, id), text) << id;
        EXPECT_EQ(Colour(d, R::IDC_COLOUR), 7);
        EXPECT_EQ(Colour(d, R::IDC_GUTTER_COLOUR), 9);
        EXPECT_EQ(Texture(d, R::IDC_TEXTURE), "kiremit.bmp");
        EXPECT_EQ(Texture(d, R::IDC_GUTTER_TEXTURE), "oluk.bmp");
        return IDCANCEL;
    });
    EXPECT_FALSE(RunRoofSettingsDialog(nullptr));
    driver.AnswerDialog([](QDialog& d) {
        SaveScreenshot(d, "roof-plane-settings.png");
        EXPECT_EQ(d.windowTitle().toStdString(), "Çatı Yüzeyi Ayarları");
        const std::map<int, std::string> shown = {{P::IDC_ELEVATION, "2.8"}, {P::IDC_THICKNESS, "10"},
                                                  {P::IDC_SLOPE, "33"}, {P::IDC_SHOW_REFERENCE, "1"}};
        for (const auto& [id, text] : shown)
            EXPECT_EQ(CScriptedModalDriver::GetItem(d, id), text) << id;
        EXPECT_EQ(Colour(d, P::IDC_COLOUR), 4);
        EXPECT_EQ(Texture(d, P::IDC_TEXTURE), "sac.bmp");
        return IDCANCEL;
    });
    EXPECT_FALSE(RunRoofPlaneSettingsDialog(nullptr));
}

// The parameters group shows what the level, thickness and gutter sizes measure.
TEST_F(RoofDialogsTest, ParametersShowTheirPicture)
{
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_TRUE(ShowsPicture(d, CRoofSettingsDlg::PIC_PARAMETERS));
        return IDCANCEL;
    });
    EXPECT_FALSE(RunRoofSettingsDialog(nullptr));
}

TEST_F(RoofDialogsTest, OkWritesTheRecordAndZeroSizesKeepTheirValue)
{
    // A case types texts by control id and lists what the record holds after OK. From the
    // fixture's thickness 12, typing 14 gives 14 while typing 0 leaves 12. The second case does
    // not touch the gutter box, so its flag stays 1.
    const struct {
        const char* name;
        std::map<int, std::string> typed;
        // Fields of ROOF_DEFAULTS and their values afterwards.
        std::vector<std::pair<size_t, double>> expected;
        uint8_t gutter;
    } cases[] = {
        {"new values",
         {{R::IDC_ELEVATION, "-1.5"}, {R::IDC_THICKNESS, "14"}, {R::IDC_GUTTER_HEIGHT, "18"},
          {R::IDC_GUTTER_WIDTH, "25"}, {R::IDC_EAVE_OFFSET, "0.7"}, {R::IDC_GUTTER, "0"}},
         {{RoofField::Elevation, -1.5}, {RoofField::Thickness, 14}, {RoofField::GutterHeight, 18},
          {RoofField::GutterWidth, 25}, {RoofField::EaveOffset, 0.7}},
         0},
        {"zero sizes keep, zero level and offset are taken",
         {{R::IDC_ELEVATION, "0"}, {R::IDC_THICKNESS, "0"}, {R::IDC_GUTTER_HEIGHT, "0"},
          {R::IDC_GUTTER_WIDTH, "0"}, {R::IDC_EAVE_OFFSET, "0"}},
         {{RoofField::Elevation, 0}, {RoofField::Thickness, 12}, {RoofField::GutterHeight, 15},
          {RoofField::GutterWidth, 20}, {RoofField::EaveOffset, 0}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the fixture's values back at the end of each pass. Without it the second case would
        // start from 14, 18 and 25, and its kept sizes would not be 12, 15 and 20.
        CSettingsRecordGuard keep{ROOF_DEFAULTS};
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, c.typed));
        EXPECT_TRUE(RunRoofSettingsDialog(nullptr));
        const CRawRecord r = TheSettings().Record(ROOF_DEFAULTS);
        for (const auto& [field, value] : c.expected)
            EXPECT_DOUBLE_EQ(r.GetDouble(field), value) << field;
        EXPECT_EQ(r.GetByte(RoofField::GutterFlag), c.gutter);
        // No case types a colour or a texture, so OK must write back what the dialog opened with.
        EXPECT_EQ(r.GetInt(RoofField::Colour), 7);
        EXPECT_EQ(r.GetText(RoofField::RoofTexture, RoofField::TextureSize), "kiremit.bmp");
        EXPECT_EQ(r.GetText(RoofField::GutterTexture, RoofField::TextureSize), "oluk.bmp");
    }
}

TEST_F(RoofDialogsTest, PlaneOkWritesTheRecordAndZeroThicknessKeepsItsValue)
{
    // The slope is signed and may be zero: -40 and 0 are both stored as typed. Thickness 0 leaves
    // the fixture's 10, and the untouched reference box leaves its flag at 1.
    const struct {
        const char* name;
        std::map<int, std::string> typed;
        double elevation, thickness, slope;
        uint8_t showReference;
    } cases[] = {
        {"new values",
         {{P::IDC_ELEVATION, "3.1"}, {P::IDC_THICKNESS, "12"}, {P::IDC_SLOPE, "-40"}, {P::IDC_SHOW_REFERENCE, "0"}},
         3.1, 12, -40, 0},
        {"zero thickness keeps, zero level and slope are taken",
         {{P::IDC_ELEVATION, "0"}, {P::IDC_THICKNESS, "0"}, {P::IDC_SLOPE, "0"}}, 0, 10, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the first case, whose thickness 12 would otherwise be the value the second one
        // keeps.
        CSettingsRecordGuard keep{ROOF_PLANE_DEFAULTS};
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, c.typed));
        EXPECT_TRUE(RunRoofPlaneSettingsDialog(nullptr));
        const CRawRecord r = TheSettings().Record(ROOF_PLANE_DEFAULTS);
        EXPECT_DOUBLE_EQ(r.GetDouble(RoofPlaneField::Elevation), c.elevation);
        EXPECT_DOUBLE_EQ(r.GetDouble(RoofPlaneField::Thickness), c.thickness);
        EXPECT_DOUBLE_EQ(r.GetDouble(RoofPlaneField::Slope), c.slope);
        EXPECT_EQ(r.GetByte(RoofPlaneField::ShowReference), c.showReference);
        EXPECT_EQ(r.GetInt(RoofPlaneField::Colour), 4);
        EXPECT_EQ(r.GetText(RoofPlaneField::Texture, RoofPlaneField::TextureSize), "sac.bmp");
    }
}

TEST_F(RoofDialogsTest, CancelChangesNothing)
{
    for (SettingsRecord record : {ROOF_DEFAULTS, ROOF_PLANE_DEFAULTS}) {
        SCOPED_TRACE(int(record));
        // Compared byte for byte after the dialog, which also covers fields this test types
        // nothing into.
        const auto before = Bytes(record);
        // One set of texts serves both dialogs, so it names the thickness of each. 99 differs from
        // the stored 12 and 10, and 7 from the stored 2.8, so a write on Cancel would change the
        // bytes.
        driver.AnswerDialog(CScriptedModalDriver::Press(
            IDCANCEL, {{R::IDC_THICKNESS, "99"}, {P::IDC_THICKNESS, "99"}, {P::IDC_ELEVATION, "7"}}));
        EXPECT_FALSE(record == ROOF_DEFAULTS ? RunRoofSettingsDialog(nullptr) : RunRoofPlaneSettingsDialog(nullptr));
        EXPECT_EQ(Bytes(record), before);
    }
}
