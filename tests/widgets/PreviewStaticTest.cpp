// The file preview field and the About box.

#include "app/AboutDlg.h"
#include "widgets/PreviewStatic.h"
#include "platform/Dib.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Stands in for a working project renderer: the path and the two sizes go unused, so a file that
// does not exist still gives a picture 4 pixels wide.
bool FakeThumbnail(const std::string&, std::vector<uint8_t>& packed, int, int)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::vector<uint8_t> file = CDib::EncodeBmp24(image);
    // A BMP file opens with a 14-byte BITMAPFILEHEADER. Without it the info header and the pixels
    // remain, which is the packed form the renderer hands over.
    packed.assign(file.begin() + 14, file.end());
    return true;
}

bool FailingThumbnail(const std::string&, std::vector<uint8_t>&, int, int)
{
    return false;
}

} // namespace

TEST(PreviewStatic, ExtensionsAreComparedExactly)
{
    CTempDir dir;
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const std::vector<uint8_t> bmp = CDib::EncodeBmp24(image);
    // Both files get the same valid bytes, so their different results below come from the case of
    // the extension alone.
    for (const char* name : {"a.bmp", "b.BMP"})
        std::ofstream(dir.File(name), std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));

    CPreviewStatic preview;
    preview.resize(100, 100);
    EXPECT_TRUE(preview.ShowBitmapFile(dir.File("a.bmp")));
    EXPECT_TRUE(preview.IsShowingPicture());
    EXPECT_TRUE(preview.IsFit());
    EXPECT_EQ(preview.Picture().Width(), 6u);
    EXPECT_FALSE(preview.ShowBitmapFile(dir.File("b.BMP")));   // capitals: the cross
    EXPECT_FALSE(preview.IsShowingPicture());
    EXPECT_FALSE(preview.ShowBitmapFile(dir.File("a")));

    // The renderers are installed outside the preview object: the first serves ShowProjectFile,
    // the second ShowBlockFile. They are set back to null below so that later tests do not inherit
    // the fakes.
    SetThumbnailRenderers(nullptr, nullptr);
    EXPECT_FALSE(preview.ShowProjectFile(dir.File("p.prj")));   // no renderer: the cross
    SetThumbnailRenderers(&FakeThumbnail, &FailingThumbnail);
    std::vector<uint8_t> packed;
    EXPECT_FALSE(preview.ShowProjectFile(dir.File("p.PRJ")));
    EXPECT_TRUE(preview.ShowProjectFile(dir.File("p.prj"), &packed));
    EXPECT_FALSE(preview.IsFit());
    EXPECT_TRUE(preview.IsShowingPicture());
    EXPECT_EQ(preview.Picture().Width(), 4u);
    EXPECT_FALSE(packed.empty());
    EXPECT_FALSE(preview.ShowBlockFile(dir.File("b.blk")));   // the renderer fails
    EXPECT_FALSE(preview.ShowBlockFile(dir.File("b.prj")));
    SetThumbnailRenderers(nullptr, nullptr);

    // Clear can be undone: Redraw brings a picture back without another Show call, here with no
    // renderer installed.
    preview.Clear();
    EXPECT_FALSE(preview.IsShowingPicture());
    preview.Redraw();
    EXPECT_TRUE(preview.IsShowingPicture());
}

TEST(AboutDlg, ShowsTheVersionUnderTheApplicationTitle)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    // Has to be queued before RunModal, since the checks run inside it.
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Tessaro");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CAboutDlg::IDC_VERSION), "3.00B4");
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    CAboutDlg about(nullptr);
    EXPECT_EQ(RunModal(about), IDOK);
}
