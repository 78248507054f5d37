// The OpenGL display settings dialog scripted: the exponent clamped and its label following
// the edit, a too shallow depth range replaced, a new texture size emptying the texture
// cache, and Cancel storing nothing.

#include "render/dialogs/OpenGLSettingsDlg.h"

#include "model/Settings.h"
#include "platform/ScriptedModalDriver.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <memory>
#include <string>

namespace {

// Drives RunOpenGLSettingsDlg with queued answers and compares the render defaults record, the
// label texts and the texture cache afterwards. The answer has to be queued before the call,
// because the dialog runs to its end inside it. The record and the cache are reached through
// global accessors, so a value stored by one run is what the next run in the same test starts
// from.
class OpenGLSettingsDlgTest : public ::testing::Test {
protected:
    OpenGLSettingsDlgTest() : m_scope(driver) {}

    CDefaultSettingsScope defaults{RENDER_DEFAULTS};
    CScriptedModalDriver driver;

private:
    CModalDriverScope m_scope;
};

// The strings are what is typed into the edits; the want values are what the record must hold
// after OK.
struct OK_CASE {
    const char* name;
    std::string exponent, nearDistance, farDistance;
    int wantExponent;
    double wantNear, wantFar;
};

TEST_F(OpenGLSettingsDlgTest, OkClampsTheExponentAndReplacesAShallowDepthRange)
{
    // The exponent is held to 3..12. The depth range is replaced as a pair, by 0.02 and 200, when
    // three times near exceeds far: for 1 and 2, 3 > 2 replaces both, while for 1 and 3, 3 > 3 is
    // false and the typed values stay. The last case therefore pins the boundary.
    const OK_CASE cases[] = {
        {"15 is stored as 12", "15", "0.2", "200", 12, 0.2, 200.0},
        {"2 is stored as 3", "2", "0.2", "200", 3, 0.2, 200.0},
        {"near 1, far 2: three times near exceeds far", "7", "1", "2", 7, 0.02, 200.0},
        {"near 1, far 3 stays", "7", "1", "3", 7, 1.0, 3.0},
    };
    for (const OK_CASE& c : cases) {
        // Every case sets the same seven controls, so nothing stored by the case before can decide
        // the result.
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{COpenGLSettingsDlg::IDC_TEXTURE_EXPONENT, c.exponent},
                                                               {COpenGLSettingsDlg::IDC_NEAR, c.nearDistance},
                                                               {COpenGLSettingsDlg::IDC_FAR, c.farDistance},
                                                               {COpenGLSettingsDlg::IDC_WIREFRAME, "1"},
                                                               {COpenGLSettingsDlg::IDC_SHADE_SMOOTH, "1"},
                                                               {COpenGLSettingsDlg::IDC_TEXTURE_NEAREST, "1"},
                                                               {COpenGLSettingsDlg::IDC_FAST_CAMERA, "0"}}));
        EXPECT_TRUE(RunOpenGLSettingsDlg(nullptr)) << c.name;
        const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
        // The record is read by position here: 532 holds the exponent, and 544 and 552 hold the
        // near and far distances as doubles.
        EXPECT_EQ(settings.GetInt(532), c.wantExponent) << c.name;
        EXPECT_DOUBLE_EQ(settings.GetDouble(544), c.wantNear) << c.name;
        EXPECT_DOUBLE_EQ(settings.GetDouble(552), c.wantFar) << c.name;
        EXPECT_EQ(settings.GetInt(RenderField::GlDisplayMode), 0) << c.name;
        EXPECT_EQ(settings.GetInt(516), 1) << c.name;
        EXPECT_EQ(settings.GetInt(RenderField::GlTextureMode), 1) << c.name;
        EXPECT_EQ(settings.GetInt(540), 0) << c.name;
    }
}

TEST_F(OpenGLSettingsDlgTest, TheSizeLabelFollowsTheExponentAsItIsTyped)
{
    std::string opened, typed, clamped;
    // The label shows two to the power of the exponent: 7 gives 128 on opening, 9 gives 512.
    // Typing 2 shows 8, the size for 3, so the lower limit already applies to the label before OK.
    driver.AnswerDialog([&](QDialog& dialog) {
        opened = CScriptedModalDriver::GetItem(dialog, COpenGLSettingsDlg::IDC_TEXTURE_SIZE_LABEL);
        CScriptedModalDriver::SetItem(dialog, COpenGLSettingsDlg::IDC_TEXTURE_EXPONENT, "9");
        typed = CScriptedModalDriver::GetItem(dialog, COpenGLSettingsDlg::IDC_TEXTURE_SIZE_LABEL);
        CScriptedModalDriver::SetItem(dialog, COpenGLSettingsDlg::IDC_TEXTURE_EXPONENT, "2");
        clamped = CScriptedModalDriver::GetItem(dialog, COpenGLSettingsDlg::IDC_TEXTURE_SIZE_LABEL);
        return IDCANCEL;
    });
    EXPECT_FALSE(RunOpenGLSettingsDlg(nullptr));
    EXPECT_EQ(opened, "= 128 x 128 pixels");
    EXPECT_EQ(typed, "= 512 x 512 pixels");
    EXPECT_EQ(clamped, "= 8 x 8 pixels");
    EXPECT_EQ(TheSettings().Record(RENDER_DEFAULTS).GetInt(532), 7) << "Cancel stores nothing";
}

TEST_F(OpenGLSettingsDlgTest, ANewTextureSizeEmptiesTheTextureCache)
{
    struct CASE {
        const char* name;
        std::string exponent;
        size_t wantCached;
    };
    // The order matters: the first case presses OK with the exponent the defaults already hold, 7,
    // and so changes nothing. The second then moves from 7 to 8, which is a real change of size.
    const CASE cases[] = {
        {"the same size keeps the cache", "7", 1},
        {"a new size empties it", "8", 0},
    };
    for (const CASE& c : cases) {
        TheTextureCache().Clear();
        // An empty texture is enough, since only the number of entries is checked. Clearing first
        // makes that number exactly one before the dialog runs.
        TheTextureCache().Add("/t/BRICK.BMP", std::make_shared<RENDER_TEXTURE>());
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{COpenGLSettingsDlg::IDC_TEXTURE_EXPONENT, c.exponent}}));
        EXPECT_TRUE(RunOpenGLSettingsDlg(nullptr)) << c.name;
        EXPECT_EQ(TheTextureCache().Count(), c.wantCached) << c.name;
    }
    // The cache is shared by the whole process, so it is left empty for the tests that follow.
    TheTextureCache().Clear();
}

} // namespace
