// Picture windows: saving the picture as a BMP file, and the question before an unsaved render
// closes.

#include "app/PictureWnd.h"
#include "widgets/ZelFileDlg.h"
#include "platform/Dib.h"
#include "model/Settings.h"
#include "render/Renderer.h"
#include "render/dialogs/OpenGLSettingsDlg.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>

#include <cstring>

namespace {

// Takes picture windows through saving, closing and a right click, with the scripted driver
// answering the boxes and dialogs they open. The helper here makes a small unsaved render window,
// whose title turns up in the closing question. Closing such a window asks first, and the answer
// decides whether it saves, closes or stays, while a window opened from a BMP file counts as saved
// from the start. Answers have to be queued before the call that uses them.
std::unique_ptr<CPictureWnd> RenderWindow()
{
    auto window = std::make_unique<CPictureWnd>(std::make_unique<CRenderer>(CRenderer::KIND_PERSPECTIVE, "kamera"), 3, 2);
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    window->SetPicture(picture);
    window->setWindowTitle("Perspektif");
    return window;
}

// Sends the close event directly, so the window's decision can be read as soon as sendEvent
// returns. The event starts out accepted; a window that wants to stay open has to ignore it.
bool Close(CPictureWnd& window)
{
    QCloseEvent event;
    QCoreApplication::sendEvent(&window, &event);
    return event.isAccepted();
}

} // namespace

TEST(PictureWnd, SavesItsPictureAndAsksBeforeAnUnsavedRenderCloses)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CTempDir dir;
    auto window = RenderWindow();
    // The list is shared by all picture windows, so this count needs no other render window to be
    // alive.
    EXPECT_EQ(CPictureWnd::PictureWindows().size(), 1u);
    EXPECT_TRUE(window->CanSaveBmp());

    // Cancel keeps the window; the question names it.
    driver.AnswerBox(IDCANCEL);
    EXPECT_FALSE(Close(*window));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Perspektif \n Kaydedilsin mi?");

    // Yes saves first; the file is the picture.
    driver.AnswerBox(IDYES);
    // The second answer is for the save dialog that Yes opens.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, dir.File("resim.bmp")}}));
    EXPECT_TRUE(Close(*window));
    const CDib saved(dir.File("resim.bmp"));
    ASSERT_FALSE(saved.IsEmpty());
    QImage expected(3, 2, QImage::Format_RGB32);
    expected.fill(qRgb(10, 20, 30));
    EXPECT_EQ(saved.CreateBitmap(), expected);
    // The window leaves the list when its close is accepted, although the object still exists
    // here.
    EXPECT_TRUE(CPictureWnd::PictureWindows().empty());

    // Cancelling the save dialog once is enough: closing no longer asks.
    auto second = RenderWindow();
    // Forgets the boxes recorded so far, so that the empty check below speaks for this window
    // alone.
    driver.Clear();
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL));
    second->OnSaveBmp();
    EXPECT_TRUE(second->IsSaved());
    EXPECT_TRUE(Close(*second));
    EXPECT_TRUE(driver.Boxes().empty());

    // A file that cannot be written is reported and the window still counts as unsaved.
    auto third = RenderWindow();
    driver.Clear();
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, "/no/such/folder/x.bmp"}}));
    third->OnSaveBmp();
    EXPECT_FALSE(third->IsSaved());
    // Queued after the failed save, so it answers the closing question: No closes without saving.
    driver.AnswerBox(IDNO);
    EXPECT_TRUE(Close(*third));
}

TEST(PictureWnd, AWindowOfABmpFileShowsItAndCountsAsSaved)
{
    CTempDir dir;
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    const std::vector<uint8_t> bytes = CDib::EncodeBmp24(image);
    FILE* f = std::fopen(dir.File("a.bmp").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // The file must be closed before the window reads it, or buffered bytes could be missing.
    std::fclose(f);
    CPictureWnd window(dir.File("a.bmp"));
    EXPECT_TRUE(window.IsSaved());
    EXPECT_EQ(window.GetPictureWidth(), 5);
    EXPECT_EQ(window.Picture(), image);
    EXPECT_TRUE(CPictureWnd::PictureWindows().empty());   // file windows are not render windows

    CPictureWnd missing(dir.File("none.bmp"));
    EXPECT_FALSE(missing.CanSaveBmp());
    // Without a picture the width falls back to 10.
    EXPECT_EQ(missing.GetPictureWidth(), 10);
}

TEST(PictureWnd, RightClickOnAnOpenGLViewEditsTheWindowsOwnOpenGLSettings)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    auto window = RenderWindow();
    window->SetMode(CPictureWnd::MODE_OPENGL);
    // Read before any dialog opens, as the value both cases must leave in place.
    const int32_t globalMode = TheSettings().Record(RENDER_DEFAULTS).GetInt(RenderField::GlDisplayMode);
    struct CASE {
        const char* name;
        int button;
        int32_t wantMode;
    };
    // The order matters because both cases use the same window: Cancel must still find the
    // starting mode 2, which OK then replaces with 0.
    const CASE cases[] = {{"Cancel keeps the window's settings", IDCANCEL, 2}, {"OK takes the dialog's", IDOK, 0}};
    for (const CASE& c : cases) {
        driver.AnswerDialog(CScriptedModalDriver::Press(c.button, {{COpenGLSettingsDlg::IDC_WIREFRAME, "1"}}));
        window->OnRButtonDown();
        int32_t mode = 0;
        // The settings are raw bytes, so the value is copied out rather than read through a cast
        // pointer, which could break alignment and aliasing rules.
        std::memcpy(&mode, window->RenderSettings().data() + RenderField::GlDisplayMode, sizeof mode);
        EXPECT_EQ(mode, c.wantMode) << c.name;
        EXPECT_EQ(TheSettings().Record(RENDER_DEFAULTS).GetInt(RenderField::GlDisplayMode), globalMode)
            << c.name << ": the global settings are put back";
    }
}
