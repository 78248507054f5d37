/*
 * Checks the colour, texture, pattern and font buttons together with the colour popup and the
 * pattern table. Pixel tests paint a widget off screen through Render and read single points; the
 * others send mouse or key events and then look at the widget's state. Where a press opens a modal
 * dialog, an answer is queued on the CScriptedModalDriver first, and the checks on that dialog run
 * inside the answer while the press is still being handled. The pen thicknesses and the installed
 * font dialog outlive a single test, so the tests that change them set them again at the end.
 */
#include "widgets/ColorButton.h"
#include "app/DesignerApp.h"
#include "widgets/PatternButton.h"
#include "widgets/TextureButton.h"
#include "widgets/PushButton.h"
#include "widgets/ZelDialog.h"
#include "platform/FontMapping.h"
#include "platform/PatternBitmaps.h"
#include "support/TestEnvironment.h"
#include "support/DialogTestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>

#include <set>

#include <gtest/gtest.h>

namespace {

QImage Render(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    // Magenta is none of the colours tested here, so a pixel that nothing paints cannot pass for a
    // right one.
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

// A dialog with a colour button 101 whose popup can be switched off.
class CSwatchDlg : public CZelDialog {
public:
    // No item has the id 102. The popup test expects that command from button 101, so it cannot be
    // mistaken for a click on another control of this table.
    static constexpr DLG_ITEM kItems[] = {
        {.id = 101, .kind = DlgKind::ColorButton},
        {.id = 105, .kind = DlgKind::PatternButton},
        {.id = IDOK, .kind = DlgKind::DefButton, .text = "Tamam"},
    };
    CSwatchDlg() : CZelDialog(nullptr, 1, kItems) {}
    std::vector<int> commands;
    bool OnCommand(int id, int code) override
    {
        // Other notification codes are dropped, so the posted command has to arrive as BN_CLICKED
        // to be recorded.
        if (code == BN_CLICKED)
            commands.push_back(id);
        return true;
    }
};

} // namespace

TEST(ColorPopup, StartsOnTheLastCellOfTheColourOrTheTopLeft)
{
    // Colour 7 starts in row 11, column 8, the bottom right cell, because the last match wins.
    // Colour 300 has no cell: the start falls back to row 0, column 0, and the popup's colour
    // itself changes to 1, the colour found there.
    struct Case {
        int color, row, column, colorAfterOpen;
    } cases[] = {
        {7, 11, 8, 7}, {300, 0, 0, 1}, {1, 0, 0, 1}, {18, 1, 0, 18}, {179, 10, 8, 179}, {500, 11, 0, 500},
    };
    for (const Case& c : cases) {
        CColorPopupDlg popup(nullptr, c.color);
        // Does the opening work without a modal run; the start cell and the corrected colour are
        // read after it.
        popup.PrepareModal();
        EXPECT_EQ(popup.StartRow(), c.row) << c.color;
        EXPECT_EQ(popup.StartColumn(), c.column) << c.color;
        EXPECT_EQ(popup.Color(), c.colorAfterOpen) << c.color;
    }
}

TEST(ColorPopup, OpensBesideTheButtonOrLeftAndAboveNearTheScreenEdges)
{
    const QSize screen(1024, 768);
    // x = 100 + 40 + 1 leaves one pixel between button and popup; y is the button's top.
    EXPECT_EQ(CColorPopupDlg::PopupPosition(QRect(100, 100, 40, 20), screen), QPoint(141, 100));
    // Right edge: the popup goes left of the button.
    EXPECT_EQ(CColorPopupDlg::PopupPosition(QRect(800, 100, 40, 20), screen), QPoint(597, 100));
    // 781 + 40 + 1 = 822, and 822 + 202 = 1024: ending exactly on the screen's edge still fits.
    // From 800 it would end at 841 + 202 = 1043, so the popup moves to 800 - 202 - 1 = 597.
    EXPECT_EQ(CColorPopupDlg::PopupPosition(QRect(781, 100, 40, 20), screen), QPoint(822, 100));
    // Bottom edge: above the button's top by the popup's full height.
    EXPECT_EQ(CColorPopupDlg::PopupPosition(QRect(100, 600, 40, 20), screen), QPoint(141, 356));
    // 524 + 244 = 768 just fits, so the top is kept. 600 + 244 = 844 does not, which gives 600 -
    // 244 = 356.
    EXPECT_EQ(CColorPopupDlg::PopupPosition(QRect(100, 524, 40, 20), screen), QPoint(141, 524));
}

TEST(ColorPopup, DraggingOverTheGridAndReleasingChoosesTheColour)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CColorButton button;
    button.resize(40, 20);
    button.SetColor(3);
    driver.AnswerDialog([](QDialog& d) {
        // 9 columns of 22 and 12 rows of 20, with a border of 2 on each side: 198 + 4 and 240 + 4.
        EXPECT_EQ(d.size(), QSize(202, 244));
        SendMouse(&d, QEvent::MouseMove, QPoint(2 + 22 * 4 + 5, 2 + 20 * 2 + 5)); // row 2, column 4
        auto& popup = static_cast<CColorPopupDlg&>(d);
        EXPECT_EQ(popup.CurrentRow(), 2);
        EXPECT_EQ(popup.CurrentColumn(), 4);
        // Still the same cell: (95 - 2) / 22 = 4 and (45 - 2) / 20 = 2, so the release chooses the
        // colour that the move marked.
        SendMouse(&d, QEvent::MouseButtonRelease, QPoint(95, 45));
        // QDialog::Rejected is 0, which is not IDCANCEL, so a dialog closed without a code of its
        // own is translated here.
        return d.result() == QDialog::Rejected ? IDCANCEL : d.result();
    });
    SendMouse(&button, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_EQ(button.GetColor(), 136);
    EXPECT_FALSE(button.IsPopupOpen());

    // Releasing outside the popup gives the starting colour back.
    driver.AnswerDialog([](QDialog& d) {
        // Marks another cell first, row 2 and column 2, so that leaving the popup has a choice to
        // undo.
        SendMouse(&d, QEvent::MouseMove, QPoint(50, 50));
        SendMouse(&d, QEvent::MouseMove, QPoint(500, -20));
        SendMouse(&d, QEvent::MouseButtonRelease, QPoint(500, -20));
        return d.result() == QDialog::Rejected ? IDCANCEL : d.result();
    });
    SendMouse(&button, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_EQ(button.GetColor(), 136);

    // Enter keeps the start: a colour the grid lacks becomes the top-left colour.
    button.SetColor(300);
    driver.AnswerDialog([](QDialog& d) {
        SendKey(&d, Qt::Key_Return);
        return d.result() == QDialog::Rejected ? IDCANCEL : d.result();
    });
    SendMouse(&button, QEvent::MouseButtonPress, QPoint(10, 10));
    // The colour comes back both as the return value and through the pointer; the two must agree.
    int out = 0;
    EXPECT_EQ(button.GetColor(&out), 1);
    EXPECT_EQ(out, 1);
}

TEST(ColorButton, WithThePopupOffAPressPostsTheNextCommand)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CSwatchDlg dlg;
    auto* button = dlg.Item<CColorButton>(101);
    ASSERT_NE(button, nullptr);
    button->resize(40, 20);
    button->SetPopup(false);
    SendMouse(button, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_TRUE(driver.ShownItems().empty()); // no popup
    // The command is posted, not sent, so it reaches OnCommand only when the event queue runs.
    QApplication::processEvents();
    EXPECT_EQ(dlg.commands, std::vector<int>{102});
}

TEST(ColorButton, ShiftPressEditsThePenThicknessOfItsColour)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CColorButton button;
    button.resize(40, 20);
    button.SetColor(3);
    TheApp().SetPenThickness(3, 0.5);
    // The cases run in order on the same colour: 0.35 from the first must survive "0", "abc" and
    // "-1", which are not positive thicknesses, until 1.25 replaces it.
    struct Case {
        const char* answer;
        double thickness;
    } cases[] = {{"0.35", 0.35}, {"0", 0.35}, {"abc", 0.35}, {"-1", 0.35}, {"1.25", 1.25}};
    for (const Case& c : cases) {
        driver.AnswerDialog([&c](QDialog& d) {
            EXPECT_EQ(CScriptedModalDriver::GetItem(d, 4091), "Yeni Kalınlık (mm) :");
            return CScriptedModalDriver::Press(IDOK, {{4090, c.answer}})(d);
        });
        SendMouse(&button, QEvent::MouseButtonPress, QPoint(10, 10), Qt::ShiftModifier);
        EXPECT_DOUBLE_EQ(TheApp().GetPenThickness(3), c.thickness) << c.answer;
    }
    // A press with Shift changes the pen of the colour, not the colour chosen in the button.
    EXPECT_EQ(button.GetColor(), 3);
    // The box shows the thickness tidied; it holds at most 18 characters.
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, 4090), "1.25");
        return CScriptedModalDriver::Press(IDOK, {{4090, "0.123456789012345678999"}})(d);
    });
    SendMouse(&button, QEvent::MouseButtonPress, QPoint(10, 10), Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(TheApp().GetPenThickness(3), 0.1234567890123456); // 18 characters
    // The application object outlives this test, so colour 3 gets back the thickness set at the
    // start.
    TheApp().SetPenThickness(3, 0.5);
}

TEST(ColorButton, PaintsTheColourOfItsIndexInsideAFrame)
{
    CColorButton button;
    button.resize(40, 20);
    button.SetColor(1);
    const QImage image = Render(button);
    EXPECT_EQ(QColor(image.pixel(20, 10)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(3, 3)), QColor(0, 0, 0)); // the swatch's black outline
    // An index out of range is taken as the nearest end, never read past the table.
    button.SetColor(9999);
    // Black is the colour at the upper end of the table, where 9999 lands.
    EXPECT_EQ(QColor(Render(button).pixel(20, 10)), QColor(0, 0, 0));
}

TEST(TextureButton, WithoutAPictureItsWholeFrameStandsOutFromTheFill)
{
    for (const std::string& name : {std::string(), std::string("YOK.BMP")}) {
        CTextureButton button;
        button.resize(64, 48);
        button.SetTexture(name);
        // An empty name and a name without a file must both end here; with a picture loaded, the
        // comparison of edge and fill would mean nothing.
        ASSERT_FALSE(button.HasPicture());
        const QImage image = Render(button);
        const QColor fill(image.pixel(5, 5));
        // Top, left, right and bottom edges all differ from what they enclose.
        for (const QPoint edge : {QPoint(32, 0), QPoint(0, 24), QPoint(63, 24), QPoint(32, 47)})
            EXPECT_NE(QColor(image.pixel(edge)), fill) << name << " " << edge.x() << "," << edge.y();
    }
}

TEST(PatternButton, FillsWithThePatternInTwoColoursInsideABlackFrame)
{
    CPatternButton swatch;
    swatch.resize(30, 20);
    swatch.m_foreColor = 1; // red
    swatch.m_backColor = 5; // blue
    // Every bit of 25000 is 1, and 1 bits take the background colour, so the whole inside is blue.
    // The loops leave out the outermost pixels, which belong to the frame.
    swatch.m_patternId = 25000;
    QImage image = Render(swatch);
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(image.pixel(29, 19)), QColor(0, 0, 0));
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 29; ++x)
            ASSERT_EQ(QColor(image.pixel(x, y)), QColor(0, 0, 255)) << x << "," << y;

    // 25001: 0x77 = .### .### with the dark pixels (0 bits) in the foreground colour.
    swatch.m_patternId = 25001;
    swatch.setEnabled(false); // disabled looks the same
    image = Render(swatch);
    // The points fit an 8x8 tile laid from the widget's corner, high bit first. x = 8 and x = 12
    // fall on bits 0 and 4 of the row, both clear and so red; x = 9 falls on a set bit and is
    // blue.
    EXPECT_EQ(QColor(image.pixel(8, 8)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(9, 8)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(image.pixel(12, 8)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(10, 9)), QColor(255, 0, 0)); // 0xDD = ##.# ##.#
}

TEST(PatternBitmaps, SixtyTwoDistinctPatternsWithTheGivenOnes)
{
    EXPECT_EQ(PatternBitmap(25000), (PATTERN_BITS{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(PatternBitmap(25001), (PATTERN_BITS{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}));
    EXPECT_EQ(PatternBitmap(25035), PatternBitmap(25001));
    EXPECT_EQ(PatternBitmap(25002), (PATTERN_BITS{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}));
    EXPECT_EQ(PatternBitmap(25005), (PATTERN_BITS{0xAE, 0x5D, 0xBA, 0x75, 0xEA, 0xD5, 0xAB, 0x57}));
    std::set<PATTERN_BITS> distinct;
    for (unsigned id = 25000; id <= 25061; ++id)
        if (id != 25035)
            distinct.insert(PatternBitmap(id));
    // The ids 25000 to 25061 are 62; 25035 repeats 25001 and is left out, so 61 remain, and a
    // further pair of equals would make the set smaller.
    EXPECT_EQ(distinct.size(), 61u);
    // Only the low 16 bits count; unknown ids are blank.
    EXPECT_EQ(PatternBitmap(0x10000u + 25005), PatternBitmap(25005));
    // The blank pattern is the one of 25000, with all bits set.
    EXPECT_EQ(PatternBitmap(24999), PatternBitmap(25000));
}

TEST(FontButton, FitsTheFaceNameIntoTheButton)
{
    // Fits: height h - 3 and the baseline at h - 1.
    EXPECT_EQ(CPushButton::FitFaceName(20, 100, 60).height, 17);
    EXPECT_EQ(CPushButton::FitFaceName(20, 100, 60).y, 19);
    // Twice as wide as the button: 17 / 2 - 2 = 6 (from 6.5), y = (20 + 8.5) / 2 - 2 = 12.
    EXPECT_EQ(CPushButton::FitFaceName(20, 100, 200).height, 6);
    EXPECT_EQ(CPushButton::FitFaceName(20, 100, 200).y, 12);
}

TEST(FontButton, AClickOpensTheFontDialogAndAReleaseOutsideDoesNot)
{
    CPushButton button;
    button.resize(120, 24);
    int opened = 0;
    const auto installed = CPushButton::SetFontDialog([&opened](QWidget*, LOGFONT& font) {
        ++opened;
        font.SetFaceName("Arial");
        return true;
    });
    SendMouse(&button, QEvent::MouseButtonPress, QPoint(10, 10));
    // x = 300 lies beyond the 120 pixels of the button, so press and release do not make a click.
    SendMouse(&button, QEvent::MouseButtonRelease, QPoint(300, 10));
    EXPECT_EQ(opened, 0);
    Click(&button, QPoint(10, 10));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(button.m_font.GetFaceName(), "Arial");
    CPushButton::SetFontDialog(installed);
    // Drawn in the font, scaled to the button: the stored height follows the button, h - 3
    // where the name fits, and smaller by the name's width where it does not.
    button.setEnabled(false);
    for (int width : {120, 30}) {
        button.resize(width, 24);
        // Painting is what stores the fitted height in m_font, so it has to come before the check.
        Render(button);
        LOGFONT font = button.m_font;
        // Measures the name at the full height, 24 - 3 = 21, because FitFaceName scales down from
        // the width at that height.
        font.height = 21;
        const int advance = QFontMetrics(LogFontToQFont(font)).horizontalAdvance("Arial");
        const int expected = CPushButton::FitFaceName(24, width, advance).height;
        EXPECT_EQ(button.m_font.height, expected) << width;
        // The width of "Arial" depends on the fonts installed, so the measured advance decides
        // which of the two rules applies.
        if (advance < width)
            EXPECT_EQ(expected, 21) << width;
        else
            EXPECT_LT(expected, 21) << width;
    }
}
