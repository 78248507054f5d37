// The light and camera settings dialog scripted: what each kind shows and may change, an
// upward angle beyond +-90 dropped, and Cancel storing nothing.

#include "render/dialogs/LightDlg.h"

#include "model/CommandTestSupport.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "render/LightDialogs.h"
#include "render/LightSource.h"
#include "support/SettingsRecordGuard.h"

#include <QDialog>
#include <QWidget>

namespace {

// Each test queues a step with the scripted driver, then calls RunLightDlg, and the step reads or
// fills the controls while the dialog is up. What OK stored is read back by building a new
// CLightSource of the same kind, since a new source starts from the stored values. The driver is
// declared before the scope that takes it, so it is built first and outlives the scope.
class LightDlgTest : public CommandTest {
protected:
    LightDlgTest() : m_scope(driver) {}

    CDefaultSettingsScope defaults{LIGHT_DEFAULTS, LIGHT_DEFAULTS_2};
    CScriptedModalDriver driver;

private:
    CModalDriverScope m_scope;
};

// Controls are found by their id written as a decimal object name. A missing control also gives
// false, so only a true result proves that the control exists.
bool Enabled(QDialog& dialog, int id)
{
    auto* item = dialog.findChild<QWidget*>(QString::number(id));
    return item && item->isEnabled();
}

TEST_F(LightDlgTest, ADirectedLightTakesItsValuesButNoUpwardAngleBeyond90)
{
    std::map<int, bool> enabled;
    std::string title;
    driver.AnswerDialog([&](QDialog& dialog) {
        title = dialog.windowTitle().toStdString();
        for (int id : {CLightDlg::IDC_INTENSITY, CLightDlg::IDC_ATTENUATION, CLightDlg::IDC_UP_ANGLE,
                       CLightDlg::IDC_DIRECTION, CLightDlg::IDC_CONE_ANGLE, CLightDlg::IDC_TILT,
                       CLightDlg::IDC_LIGHT_COLOUR})
            enabled[id] = Enabled(dialog, id);
        // Press returns a step instead of acting at once, so it is called here on the same dialog,
        // after the enabled states were read. Its result becomes the result of this step.
        return CScriptedModalDriver::Press(IDOK, {{CLightDlg::IDC_INTENSITY, "12"},
                                                  {CLightDlg::IDC_UP_ANGLE, "95"},
                                                  {CLightDlg::IDC_DIRECTION, "45"},
                                                  {CLightDlg::IDC_HEIGHT, "3.2"},
                                                  {CLightDlg::IDC_NUMBER, "7"},
                                                  {CLightDlg::IDC_ACTIVE_BY_DAY, "1"}})(dialog);
    });
    EXPECT_TRUE(RunLightDlg(window.get(), IDD_LIGHT_SETTINGS, CLightSource::KIND_DIRECTED));
    EXPECT_EQ(title, ResText(CLightDlg::IDS_DIRECTED_TITLE));
    EXPECT_TRUE(enabled[CLightDlg::IDC_INTENSITY]);
    EXPECT_TRUE(enabled[CLightDlg::IDC_ATTENUATION]);
    EXPECT_TRUE(enabled[CLightDlg::IDC_UP_ANGLE]);
    EXPECT_FALSE(enabled[CLightDlg::IDC_CONE_ANGLE]);
    EXPECT_FALSE(enabled[CLightDlg::IDC_TILT]);
    EXPECT_TRUE(enabled[CLightDlg::IDC_LIGHT_COLOUR]);
    const CLightSource made(window.get(), CLightSource::KIND_DIRECTED);
    EXPECT_DOUBLE_EQ(made.GetIntensity(), 12.0);
    // Zero and not 90 shows that a value out of range is left out rather than clamped, while the
    // other fields typed with it are still stored.
    EXPECT_DOUBLE_EQ(made.GetUpAngle(), 0.0);   // 95 is dropped
    EXPECT_DOUBLE_EQ(made.GetDirection(), 45.0);
    EXPECT_DOUBLE_EQ(made.GetHeight(), 3.2);
    EXPECT_EQ(made.GetNumber(), 7);
    EXPECT_TRUE(made.IsActiveByDay());
}

TEST_F(LightDlgTest, ACameraEditsItsAnglesAndCancelStoresNothing)
{
    std::string label;
    std::map<int, bool> enabled;
    driver.AnswerDialog([&](QDialog& dialog) {
        label = CScriptedModalDriver::GetItem(dialog, CLightDlg::IDC_NUMBER_LABEL);
        for (int id : {CLightDlg::IDC_INTENSITY, CLightDlg::IDC_TILT, CLightDlg::IDC_LIGHT_COLOUR})
            enabled[id] = Enabled(dialog, id);
        // An upward angle of -45 lies within +-90, so unlike the 95 of the directed light it must
        // arrive unchanged.
        return CScriptedModalDriver::Press(IDOK, {{CLightDlg::IDC_UP_ANGLE, "-45"}, {CLightDlg::IDC_TILT, "5"}})(dialog);
    });
    EXPECT_TRUE(RunLightDlg(window.get(), IDD_CAMERA_SETTINGS, CLightSource::KIND_CAMERA));
    EXPECT_EQ(label, "&Kamera numarası :");
    EXPECT_FALSE(enabled[CLightDlg::IDC_INTENSITY]);
    EXPECT_TRUE(enabled[CLightDlg::IDC_TILT]);
    EXPECT_FALSE(enabled[CLightDlg::IDC_LIGHT_COLOUR]);
    const CLightSource camera(window.get(), CLightSource::KIND_CAMERA);
    EXPECT_DOUBLE_EQ(camera.GetUpAngle(), -45.0);
    EXPECT_DOUBLE_EQ(camera.GetTilt(), 5.0);
    // The light record is not the camera's.
    EXPECT_DOUBLE_EQ(CLightSource(window.get(), CLightSource::KIND_DIRECTED).GetUpAngle(), 0.0);

    // This builds on the tilt of 5 that OK stored above: 9 is typed and cancelled, and a new
    // camera must still start with 5.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{CLightDlg::IDC_TILT, "9"}}));
    EXPECT_FALSE(RunLightDlg(window.get(), IDD_CAMERA_SETTINGS, CLightSource::KIND_CAMERA));
    EXPECT_DOUBLE_EQ(CLightSource(window.get(), CLightSource::KIND_CAMERA).GetTilt(), 5.0);
}

} // namespace
