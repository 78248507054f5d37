// Plotting: the page layout of the plot record, the plotter and plot-window dialogs, and the
// checks that refuse what cannot be printed.

#include "app/DesignerApp.h"
#include "app/PlotWindowDlg.h"
#include "app/PlotterSettingsDlg.h"
#include "app/PrintView.h"
#include "drafting/Line.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "model/ViewSetup.h"
#include "view/DialogCommand.h"
#include "widgets/ZelFileDlg.h"
#include "platform/StringTable.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// Keeps the settings blocks and the pen table as they were before each test.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings = TheSettings();
        m_pens = TheApp().PenThicknessTable();
        wnd.SetClientSize(400, 300);
        SetViewWindow(&wnd.GetDrawTables().GetView(), 0.0, 0.0, 12.0, 9.0);
        view.SetWindowToPrint(&wnd);
    }
    void TearDown() override
    {
        TheSettings() = m_settings;
        TheApp().PenThicknessTable() = m_pens;
        SetPrinting(false);
    }
    CRawRecord Plot() { return TheSettings().Record(VIEW_SETTINGS); }
    void SetPlotWindow(double x1, double y1, double x2, double y2)
    {
        const double v[4] = {x1, y1, x2, y2};
        for (size_t i = 0; i < 4; ++i)
            Plot().SetDouble(ViewField::PlotWindow + 8 * i, v[i]);
    }

    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};
    CDrawWnd wnd{nullptr, 0, "plan"};
    CPrintView view;
    const PAGE_METRICS a4at600{210.0, 297.0, 600.0, 600.0};

private:
    CSettings m_settings;
    std::array<double, CDesignerApp::kColorCount> m_pens;
};

} // namespace

TEST_F(PrintingTest, OneMetreAtOneToHundredIsTenMillimetresOnPaper)
{
    Plot().SetInt(ViewField::Area, PLOT_AREA_WINDOW);
    Plot().SetDouble(ViewField::Scale, 100.0);
    Plot().SetDouble(ViewField::OriginMmX, 10.0);
    Plot().SetDouble(ViewField::OriginMmY, 20.0);
    SetPlotWindow(2.0, 3.0, 12.0, 8.0);
    ASSERT_EQ(view.LayoutPage(a4at600), PageLayoutResult::Done);

    const double px = 600.0 * 0.03937007874015748;   // printer pixels per millimetre
    EXPECT_NEAR(Plot().GetDouble(ViewField::PixelsPerUnitX), 236.22, 0.001);
    EXPECT_NEAR(Plot().GetDouble(ViewField::PixelsPerUnitY), 236.22, 0.001);
    EXPECT_EQ(Plot().GetInt(ViewField::PageHeight), int(std::lround(297.0 * px)));
    EXPECT_DOUBLE_EQ(view.PenScale(), px);

    // The area's first corner lands on the origin: 10 mm from the left, 20 mm from the bottom.
    SetPrinting(true);
    double x, y;
    wnd.WorldToClient(2.0, 3.0, &x, &y);
    EXPECT_NEAR(x, 10.0 * px, 1e-6);
    EXPECT_NEAR(y, 297.0 * px - 20.0 * px + (std::lround(297.0 * px) - 297.0 * px), 1e-6);
    wnd.WorldToClient(12.0, 8.0, &x, &y);
    EXPECT_NEAR(x, 10.0 * px + 10 * 236.2204724, 1e-3);
    SetPrinting(false);

    EXPECT_EQ(view.PrintRect().left(), int(10.0 * px));
    EXPECT_EQ(view.PrintRect().right(), int(10.0 * px + 10 * 236.2204724));
    EXPECT_EQ(view.Report().left, 10);
    EXPECT_EQ(view.Report().bottom, 20);
    EXPECT_EQ(view.Report().right, 110);   // 10 m at 1:100 is 100 mm, after the 10 mm origin
    EXPECT_EQ(view.Report().paperWidth, 210);
    EXPECT_EQ(view.Report().paperHeight, 297);
}

TEST_F(PrintingTest, FittingToThePaperLeavesTwiceTheThickestPenAndHalfAPercent)
{
    struct Case {
        double x2, y2;        // plot window from (0, 0)
        double thickest;      // mm
        double expected;      // millimetres per metre
    };
    const Case cases[] = {
        {10.0, 10.0, 0.5, (210.0 - 1.0) / 10.0 * 0.995},    // width decides
        {10.0, 100.0, 0.5, (297.0 - 1.0) / 100.0 * 0.995},  // height decides
        {10.0, 10.0, 5.0, (210.0 - 10.0) / 10.0 * 0.995},
    };
    for (const Case& c : cases) {
        TheApp().PenThicknessTable().fill(0.25);
        TheApp().PenThicknessTable()[77] = c.thickest;
        Plot().SetByte(ViewField::ScaleToPaper, 1);
        Plot().SetInt(ViewField::Area, PLOT_AREA_WINDOW);
        SetPlotWindow(0.0, 0.0, c.x2, c.y2);
        ASSERT_EQ(view.LayoutPage(a4at600), PageLayoutResult::Done);
        EXPECT_NEAR(Plot().GetDouble(ViewField::Scale), c.expected, 1e-9) << c.x2 << "x" << c.y2;
        EXPECT_NEAR(Plot().GetDouble(ViewField::PixelsPerUnitX), c.expected * 600.0 * 0.03937007874015748, 1e-6);
    }
}

TEST_F(PrintingTest, AreasWithoutExtentAndScalesBelowZeroAreRefusedWithAMessage)
{
    struct Case {
        const char* why;
        int area;
        double scale;
        bool fit;
        PageLayoutResult expected;
        int message;
    };
    const Case cases[] = {
        {"equal corners", PLOT_AREA_WINDOW, 100.0, false, PageLayoutResult::EmptyArea, 24211},
        {"equal corners fitted", PLOT_AREA_WINDOW, 100.0, true, PageLayoutResult::EmptyArea, 24211},
        {"empty drawing by extents", PLOT_AREA_EXTENTS, 100.0, false, PageLayoutResult::EmptyArea, 24211},
        {"scale zero", PLOT_AREA_LIMITS, 0.0, false, PageLayoutResult::BadScale, 24212},
        {"scale negative", PLOT_AREA_LIMITS, -50.0, false, PageLayoutResult::BadScale, 24212},
        {"unknown area", 7, 100.0, false, PageLayoutResult::EmptyArea, 24211},
    };
    SetPlotWindow(4.0, 4.0, 4.0, 9.0);
    for (const Case& c : cases) {
        driver.Clear();
        Plot().SetInt(ViewField::Area, c.area);
        Plot().SetDouble(ViewField::Scale, c.scale);
        Plot().SetByte(ViewField::ScaleToPaper, c.fit ? 1 : 0);
        Plot().SetDouble(ViewField::PixelsPerUnitX, 1.5);
        EXPECT_EQ(view.LayoutPage(a4at600), c.expected) << c.why;
        EXPECT_EQ(Plot().GetDouble(ViewField::PixelsPerUnitX), 1.5) << c.why << ": nothing written";
        EXPECT_FALSE(view.CheckPlotSetup()) << c.why;
        ASSERT_EQ(driver.Boxes().size(), 1u) << c.why;
        EXPECT_EQ(driver.Boxes()[0].text, ResText(c.message)) << c.why;
    }
    // The limits and the screen have extent.
    for (int area : {PLOT_AREA_LIMITS, PLOT_AREA_SCREEN}) {
        Plot().SetInt(ViewField::Area, area);
        Plot().SetDouble(ViewField::Scale, 100.0);
        EXPECT_EQ(view.LayoutPage(a4at600), PageLayoutResult::Done) << area;
        EXPECT_TRUE(view.CheckPlotSetup());
    }
}

TEST_F(PrintingTest, PlotterDialogShowsAndStoresThePlotRecord)
{
    Plot().SetInt(ViewField::Area, PLOT_AREA_EXTENTS);   // the drawing is empty: falls back to the screen
    Plot().SetDouble(ViewField::Scale, 50.0);
    Plot().SetDouble(ViewField::OriginMmX, 5.0);
    SetPlotWindow(1.0, 1.0, 1.0, 5.0);                    // no width: "Pencere" disabled
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CPlotterSettingsDlg::IDC_SCALE), "50");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CPlotterSettingsDlg::IDC_ORIGIN_X), "5");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CPlotterSettingsDlg::IDC_AREA_SCREEN), "1");
        EXPECT_FALSE(d.findChild<QWidget*>(QString::number(CPlotterSettingsDlg::IDC_AREA_EXTENTS))->isEnabled());
        EXPECT_FALSE(d.findChild<QWidget*>(QString::number(CPlotterSettingsDlg::IDC_AREA_WINDOW))->isEnabled());
        return CScriptedModalDriver::Press(IDOK, {{CPlotterSettingsDlg::IDC_AREA_LIMITS, "1"},
                                                  {CPlotterSettingsDlg::IDC_SCALE, "200"},
                                                  {CPlotterSettingsDlg::IDC_ORIGIN_Y, "-7.5"},
                                                  {CPlotterSettingsDlg::IDC_HOLLOW, "1"}})(d);
    });
    CPlotterSettingsDlg dialog(&wnd, nullptr);
    EXPECT_EQ(RunModal(dialog), IDOK);
    EXPECT_EQ(Plot().GetInt(ViewField::Area), PLOT_AREA_LIMITS);
    EXPECT_EQ(Plot().GetDouble(ViewField::Scale), 200.0);
    EXPECT_EQ(Plot().GetDouble(ViewField::OriginMmY), -7.5);
    EXPECT_EQ(TheSettings().Record(DRAFTING_DEFAULTS).GetByte(DraftingField::TrueTypeFilled), 0);

    // A scale of zero keeps the previous one.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CPlotterSettingsDlg::IDC_SCALE, "0"}}));
    CPlotterSettingsDlg again(&wnd, nullptr);
    EXPECT_EQ(RunModal(again), IDOK);
    EXPECT_EQ(Plot().GetDouble(ViewField::Scale), 200.0);
}

TEST_F(PrintingTest, ComingBackFromAPickConfirmsOrForgetsThePickedWindow)
{
    // Confirmed: the plot window dialog shows the corners, then the plotter dialog goes on.
    SetPlotWindow(1.0, 2.0, 6.0, 7.0);
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Pencere Seçimi");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CPlotWindowDlg::IDC_X2), "6");
        return CScriptedModalDriver::Press(IDOK, {{CPlotWindowDlg::IDC_Y2, "8.25"}})(d);
    });
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_TRUE(d.findChild<QWidget*>(QString::number(CPlotterSettingsDlg::IDC_AREA_WINDOW))->isEnabled());
        return CScriptedModalDriver::Press(IDOK, {{CPlotterSettingsDlg::IDC_AREA_WINDOW, "1"}})(d);
    });
    {
        CPlotterSettingsDlg dialog(&wnd, nullptr);
        dialog.SetBackFromPick(true);
        EXPECT_EQ(RunModal(dialog), IDOK);
    }
    EXPECT_EQ(Plot().GetDouble(ViewField::PlotWindow + 24), 8.25);
    EXPECT_EQ(Plot().GetInt(ViewField::Area), PLOT_AREA_WINDOW);

    // Cancelled: the picked corners are forgotten and the plot ends without showing the dialog.
    driver.Clear();
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL));
    {
        CPlotterSettingsDlg dialog(&wnd, nullptr);
        dialog.SetBackFromPick(true);
        EXPECT_EQ(RunModal(dialog), IDCANCEL);
    }
    EXPECT_TRUE(driver.AllAnswersUsed());
    EXPECT_EQ(driver.ShownItems().size(), 1u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Plot().GetDouble(ViewField::PlotWindow + 8 * i), 0.0);

    // "<< Seç" ends both dialogs with the pick result.
    driver.AnswerDialog([](QDialog& d) {
        static_cast<CZelDialog&>(d).OnCommand(CPlotWindowDlg::IDC_PICK, BN_CLICKED);
        return d.result();
    });
    CPlotterSettingsDlg dialog(&wnd, nullptr);
    dialog.SetBackFromPick(true);
    EXPECT_EQ(RunModal(dialog), CPlotterSettingsDlg::kPickResult);
}

namespace {

// A grey PGM (P5) image as pdftoppm writes it; empty when it cannot be read.
struct GREY_IMAGE {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    bool Dark(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] < 160; }
};

GREY_IMAGE ReadPgm(const std::string& path)
{
    GREY_IMAGE image;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return image;
    int maxValue = 0;
    if (std::fscanf(f, "P5 %d %d %d", &image.width, &image.height, &maxValue) != 3 || image.width <= 0 ||
        image.height <= 0) {
        std::fclose(f);
        return {};
    }
    std::fgetc(f);
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    const size_t got = std::fread(image.pixels.data(), 1, image.pixels.size(), f);
    std::fclose(f);
    if (got != image.pixels.size())
        return {};
    return image;
}

// The heights of the dark runs down one column of a grey PGM (P5) image.
std::vector<int> DarkRunsDownColumn(const std::string& pgmPath, int column)
{
    std::vector<int> runs;
    const GREY_IMAGE image = ReadPgm(pgmPath);
    if (column >= image.width)
        return runs;
    int run = 0;
    for (int y = 0; y < image.height; ++y) {
        if (image.Dark(column, y)) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

} // namespace

TEST_F(PrintingTest, APlanPrintedToPdfHasTheLineWidthsOfThePenTable)
{
    // Two lines at 1:100 on A4: colour 1 printed 1 mm wide, colour 5 0.25 mm wide.
    int32_t id = 1;
    for (const auto& [y, colour] : {std::pair{5.0, 1}, std::pair{10.0, 5}}) {
        auto line = std::make_unique<CLine>(&wnd);
        line->SetVertex(0, 1.0, y, 0.0);
        line->SetVertex(1, 15.0, y, 0.0);
        line->SetColour(colour);
        line->SetId(id++);
        line->UpdateExtents();
        wnd.GetObjects().Add(line.release());
    }
    TheApp().PenThicknessTable()[1] = 1.0;
    TheApp().PenThicknessTable()[5] = 0.25;
    Plot().SetInt(ViewField::Area, PLOT_AREA_WINDOW);
    Plot().SetDouble(ViewField::Scale, 100.0);
    SetPlotWindow(0.0, 0.0, 20.0, 25.0);
    CTempDir dir;
    const std::string pdf = dir.File("plan.pdf");
    ASSERT_TRUE(view.PrintToPdf(pdf));

    // Rasterised at 200 dpi, a strip across both lines at 80 mm from the left edge.
    const std::string stem = dir.File("page");
    const std::string command = "pdftoppm -r 200 -gray -f 1 -l 1 -x 620 -y 0 -W 10 -H 2339 -singlefile " + pdf +
                                " " + stem + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<int> runs = DarkRunsDownColumn(stem + ".pgm", 5);
    ASSERT_EQ(runs.size(), 2u);
    const double pixelsPerMm = 200.0 / 25.4;
    // From the top of the page: the line at 10 m first (0.25 mm), then the one at 5 m (1 mm).
    EXPECT_NEAR(runs[0], 0.25 * pixelsPerMm, 1.5);
    EXPECT_NEAR(runs[1], 1.0 * pixelsPerMm, 1.5);
    EXPECT_GT(runs[1], 2 * runs[0]);
}

TEST_F(PrintingTest, TheAreaThatRunsOffThePaperAtItsScaleIsFound)
{
    // The limits are 12 x 9 m; A4 portrait is 210 x 297 mm.
    struct Case {
        const char* name;
        int area;
        double scale;
        double originX;
        double originY;
        bool fits;
        double widthMm;
        double heightMm;
    } cases[] = {
        {"1:100 from the corner", PLOT_AREA_LIMITS, 100.0, 0.0, 0.0, true, 120.0, 90.0},
        {"1:50 is too wide", PLOT_AREA_LIMITS, 50.0, 0.0, 0.0, false, 240.0, 180.0},
        {"1:100 pushed off the right edge", PLOT_AREA_LIMITS, 100.0, 100.0, 0.0, false, 120.0, 90.0},
        {"1:100 pushed off the top", PLOT_AREA_LIMITS, 100.0, 0.0, 210.0, false, 120.0, 90.0},
        {"1:100 moved below the paper", PLOT_AREA_LIMITS, 100.0, 0.0, -5.0, false, 120.0, 90.0},
        // Exactly the paper's width still fits.
        {"exactly as wide as the paper", PLOT_AREA_LIMITS, 100.0, 90.0, 0.0, true, 120.0, 90.0},
        // Nothing to print and no scale are refused elsewhere, not warned about here.
        {"an empty drawing's extents", PLOT_AREA_EXTENTS, 1.0, 0.0, 0.0, true, 0.0, 0.0},
        {"no scale", PLOT_AREA_LIMITS, 0.0, 0.0, 0.0, true, 0.0, 0.0},
    };
    const PAGE_METRICS a4{210.0, 297.0, 600.0, 600.0};
    for (const Case& c : cases) {
        const PAGE_FIT fit = CPrintView::FitOnPaper(wnd, c.area, c.scale, c.originX, c.originY, a4);
        EXPECT_EQ(fit.fits, c.fits) << c.name;
        EXPECT_NEAR(fit.widthMm, c.widthMm, 1e-9) << c.name;
        EXPECT_NEAR(fit.heightMm, c.heightMm, 1e-9) << c.name;
    }
}

TEST_F(PrintingTest, ThePlotterDialogSaysWhenTheAreaRunsOffThePaper)
{
    Plot().SetInt(ViewField::Area, PLOT_AREA_LIMITS);
    Plot().SetDouble(ViewField::Scale, 50.0);
    std::string atFifty, atHundred, fitted;
    driver.AnswerDialog([&](QDialog& d) {
        atFifty = CScriptedModalDriver::GetItem(d, CPlotterSettingsDlg::IDC_PAGE_FIT);
        CScriptedModalDriver::SetItem(d, CPlotterSettingsDlg::IDC_SCALE, "100");
        atHundred = CScriptedModalDriver::GetItem(d, CPlotterSettingsDlg::IDC_PAGE_FIT);
        CScriptedModalDriver::SetItem(d, CPlotterSettingsDlg::IDC_SCALE, "25");
        static_cast<CZelDialog&>(d).CheckDlgButton(CPlotterSettingsDlg::IDC_FIT, BST_CHECKED);
        static_cast<CZelDialog&>(d).OnCommand(CPlotterSettingsDlg::IDC_FIT, BN_CLICKED);
        fitted = CScriptedModalDriver::GetItem(d, CPlotterSettingsDlg::IDC_PAGE_FIT);
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    CPlotterSettingsDlg dialog(&wnd, nullptr);
    dialog.SetPaper({210.0, 297.0, 600.0, 600.0});
    RunModal(dialog);
    EXPECT_EQ(atFifty, "Çizim alanı bu ölçekte 240 x 180 mm: 210 x 297 mm kağıda sığmıyor, taşan kısım basılmaz.");
    EXPECT_EQ(atHundred, "");
    EXPECT_EQ(fitted, "");
}

namespace {

bool NoPrinter() { return false; }
bool SomePrinter() { return true; }

// Puts the printer query back after a test.
class CPrinterQueryScope {
public:
    explicit CPrinterQueryScope(CPrintView::PrinterQuery query) : m_previous(CPrintView::SetPrinterQuery(query)) {}
    ~CPrinterQueryScope() { CPrintView::SetPrinterQuery(m_previous); }

private:
    CPrintView::PrinterQuery m_previous;
};

} // namespace

TEST_F(PrintingTest, OkInThePlotterDialogWithoutAPrinterWritesAPdfAndSaysWhere)
{
    auto line = std::make_unique<CLine>(&wnd);
    line->SetVertex(0, 1.0, 1.0, 0.0);
    line->SetVertex(1, 11.0, 8.0, 0.0);
    line->SetId(1);
    line->UpdateExtents();
    wnd.GetObjects().Add(line.release());
    Plot().SetInt(ViewField::Area, PLOT_AREA_LIMITS);
    Plot().SetDouble(ViewField::Scale, 100.0);
    const DialogAction plot = FindDialogAction(CDialogCommand::ID_PLOT);
    ASSERT_NE(plot, nullptr);
    CTempDir dir;
    {
        // With a printer, OK only keeps the set-up: no file is asked for.
        CPrinterQueryScope printer(&SomePrinter);
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK));
        plot(wnd);
        EXPECT_TRUE(driver.AllAnswersUsed());
        EXPECT_TRUE(driver.Boxes().empty());
    }
    CPrinterQueryScope none(&NoPrinter);
    const std::string pdf = dir.File("kat plani.pdf");
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK));
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_NE(dynamic_cast<CZelFileDlg*>(&d), nullptr);
        return CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, pdf}})(d);
    });
    plot(wnd);
    EXPECT_TRUE(driver.AllAnswersUsed());
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Çizim PDF dosyasına yazıldı:\n" + pdf);
    const std::string stem = dir.File("page");
    const std::string command = "pdftoppm -r 100 -gray -singlefile '" + pdf + "' " + stem + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_FALSE(DarkRunsDownColumn(stem + ".pgm", int(std::lround(60.0 * 100.0 / 25.4))).empty());

    // Cancelling the file dialog prints nothing and says nothing.
    driver.Clear();
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK));
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL));
    plot(wnd);
    EXPECT_TRUE(driver.Boxes().empty());
}

namespace {

// The dark pixels' box of an image; empty when nothing is dark.
QRect DarkBox(const QImage& image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(row[x]) >= 160)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// A plan fitted to the paper, printed through the print view onto a picture of the whole sheet
// whose printable part starts a margin in (as a printer's painter does): every drawn pixel lies
// in the printable part, the direction that decides the scale spans it from side to side, and
// the plan starts at the bottom. Plans wider and taller than the sheet, on A4 and A3 standing
// and lying.
TEST_F(PrintingTest, AFittedPlanLiesWhollyOnThePrintablePartAndSpansItsFittedDirection)
{
    struct Sheet {
        const char* name;
        double widthMm, heightMm;
    };
    const Sheet sheets[] = {{"A4 portrait", 210, 297}, {"A4 landscape", 297, 210},
                            {"A3 portrait", 297, 420}, {"A3 landscape", 420, 297}};
    struct Plan {
        const char* name;
        double width, height;   // metres
    };
    const Plan plans[] = {{"wide", 30.0, 16.0}, {"tall", 12.0, 40.0}, {"square", 20.0, 20.0}};
    constexpr double kMarginMm = 5.0;    // the printer's unprintable edge
    constexpr double kDpi = 100.0;
    constexpr double kThickestMm = 1.5;  // the outline's pen
    const double pxPerMm = kDpi / 25.4;
    TheApp().PenThicknessTable().fill(0.25);
    TheApp().PenThicknessTable()[1] = kThickestMm;
    Plot().SetByte(ViewField::ScaleToPaper, 1);
    Plot().SetInt(ViewField::Area, PLOT_AREA_EXTENTS);   // not clipped: the drawing itself must fit

    for (const Plan& plan : plans) {
        CDrawWnd drawing(nullptr, 0, plan.name);
        drawing.SetClientSize(400, 300);
        view.SetWindowToPrint(&drawing);
        int32_t id = 1;
        // The plan's outline in the thickest pen and a diagonal in a thin one, away from the
        // world origin.
        const double x0 = 100.0, y0 = -40.0, x1 = x0 + plan.width, y1 = y0 + plan.height;
        const double corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (int i = 0; i < 5; ++i) {
            const bool diagonal = i == 4;
            auto line = std::make_unique<CLine>(&drawing);
            line->SetVertex(0, corners[i][0], corners[i][1], 0.0);
            line->SetVertex(1, diagonal ? x1 : corners[i + 1][0], diagonal ? y1 : corners[i + 1][1], 0.0);
            line->SetColour(diagonal ? 5 : 1);
            line->SetId(id++);
            line->UpdateExtents();
            drawing.GetObjects().Add(line.release());
        }
        drawing.UpdateExtents();
        for (const Sheet& sheet : sheets) {
            SCOPED_TRACE(std::string(plan.name) + " plan on " + sheet.name);
            QImage page(int(std::lround(sheet.widthMm * pxPerMm)), int(std::lround(sheet.heightMm * pxPerMm)),
                        QImage::Format_RGB32);
            page.fill(Qt::white);
            const QRect printable(int(std::lround(kMarginMm * pxPerMm)), int(std::lround(kMarginMm * pxPerMm)),
                                  page.width() - 2 * int(std::lround(kMarginMm * pxPerMm)),
                                  page.height() - 2 * int(std::lround(kMarginMm * pxPerMm)));
            const PAGE_METRICS metrics{printable.width() / pxPerMm, printable.height() / pxPerMm, kDpi, kDpi};
            {
                QPainter painter(&page);
                painter.translate(printable.topLeft());
                view.OnPrint(painter, metrics);
            }
            const QRect drawn = DarkBox(page);
            ASSERT_FALSE(drawn.isNull());
            EXPECT_TRUE(printable.contains(drawn)) << "drawn " << drawn.left() << "," << drawn.top() << " - "
                                                   << drawn.right() << "," << drawn.bottom();
            // The direction in which the plan is the larger part of the sheet decides the scale.
            const bool byWidth = metrics.widthMm / plan.width < metrics.heightMm / plan.height;
            // Each side keeps the thickest pen's width less the line's own half width, a
            // quarter of a percent of the room, and the extents' widening of 0.15 % each side.
            const double room = byWidth ? metrics.widthMm : metrics.heightMm;
            const int reach = int(std::ceil((kThickestMm / 2.0 + 0.004 * room) * pxPerMm)) + 1;
            const int gapLeft = drawn.left() - printable.left(), gapRight = printable.right() - drawn.right();
            const int gapTop = drawn.top() - printable.top(), gapBottom = printable.bottom() - drawn.bottom();
            if (byWidth) {
                EXPECT_LE(gapLeft, reach);
                EXPECT_LE(gapRight, reach);
                EXPECT_LE(std::abs(gapLeft - gapRight), 1) << "centred across";
            } else {
                EXPECT_LE(gapTop, reach);
                EXPECT_LE(gapBottom, reach);
                EXPECT_LE(std::abs(gapTop - gapBottom), 1) << "centred up and down";
                EXPECT_LE(gapLeft, reach) << "from the origin at the left";
            }
            // The plan stands on the origin at the bottom left.
            EXPECT_LE(gapBottom, reach);
            // Its shape is kept.
            EXPECT_NEAR(double(drawn.width()) / drawn.height(), plan.width / plan.height,
                        0.03 * plan.width / plan.height);
        }
    }
}

// The same through the PDF printer that stands in for a missing printer, read back with
// pdftoppm: a plan wider than the sheet comes out whole, its four sides inside the page.
TEST_F(PrintingTest, AFittedPlanPrintedToPdfShowsAllFourSidesOfItsOutline)
{
    TheApp().PenThicknessTable().fill(0.25);
    const double corners[5][2] = {{0, 0}, {30, 0}, {30, 16}, {0, 16}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        auto line = std::make_unique<CLine>(&wnd);
        line->SetVertex(0, corners[i][0], corners[i][1], 0.0);
        line->SetVertex(1, corners[i + 1][0], corners[i + 1][1], 0.0);
        line->SetColour(1);
        line->SetId(i + 1);
        line->UpdateExtents();
        wnd.GetObjects().Add(line.release());
    }
    Plot().SetByte(ViewField::ScaleToPaper, 1);
    Plot().SetInt(ViewField::Area, PLOT_AREA_WINDOW);
    SetPlotWindow(0.0, 0.0, 30.0, 16.0);
    CTempDir dir;
    const std::string pdf = dir.File("fitted.pdf");
    ASSERT_TRUE(view.PrintToPdf(pdf));
    const std::string stem = dir.File("page");
    const std::string command = "pdftoppm -r 50 -gray -singlefile " + pdf + " " + stem + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const GREY_IMAGE page = ReadPgm(stem + ".pgm");
    ASSERT_GT(page.width, 0);
    int left = page.width, right = -1, top = page.height, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.Dark(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    // Each side of the outline is a dark run along most of its length (a side cut off at the
    // page's edge leaves only the ends of the other two).
    auto darkAlongColumn = [&](int x) {
        int dark = 0;
        for (int y = top; y <= bottom; ++y)
            dark += page.Dark(x, y) ? 1 : 0;
        return double(dark) / (bottom - top + 1);
    };
    auto darkAlongRow = [&](int y) {
        int dark = 0;
        for (int x = left; x <= right; ++x)
            dark += page.Dark(x, y) ? 1 : 0;
        return double(dark) / (right - left + 1);
    };
    EXPECT_GT(darkAlongColumn(left), 0.9);
    EXPECT_GT(darkAlongColumn(right), 0.9);
    EXPECT_GT(darkAlongRow(top), 0.9);
    EXPECT_GT(darkAlongRow(bottom), 0.9);
    // Across the sheet from margin to margin (within 6 mm of each edge), in the plan's shape.
    const double pxPerMm = 50.0 / 25.4;
    EXPECT_LE(left, int(6.0 * pxPerMm));
    EXPECT_GE(right, page.width - 1 - int(6.0 * pxPerMm));
    EXPECT_NEAR(double(right - left) / (bottom - top), 30.0 / 16.0, 0.05);
}

// The fitted plot's place with an origin typed in the plotter dialog: the room is what lies
// right of and above the origin, so the plot never runs off the page; an origin off the page
// counts from its edge, and one that leaves no room gives the whole page.
TEST_F(PrintingTest, AFittedPlotTakesTheRoomRightOfAndAboveTheOrigin)
{
    struct Case {
        const char* name;
        double originX, originY;
        double roomLeft, roomBottom;   // where the room starts
    };
    const Case cases[] = {
        {"no origin", 0.0, 0.0, 0.0, 0.0},
        {"origin inside", 20.0, 10.0, 20.0, 10.0},
        {"origin left of and below the page", -30.0, -5.0, 0.0, 0.0},
        {"origin beyond the page", 500.0, 0.0, 0.0, 0.0},
    };
    const double W = 200.0, H = 287.0, m = 0.5;
    for (const Case& c : cases) {
        for (const auto& [w, h] : {std::pair{30.0, 16.0}, std::pair{12.0, 40.0}}) {
            SCOPED_TRACE(std::string(c.name) + (w > h ? ", wide" : ", tall"));
            const PAPER_FIT fit = CPrintView::FitToPage(w, h, W, H, c.originX, c.originY, m);
            const double right = fit.left + fit.mmPerUnit * w, top = fit.bottom + fit.mmPerUnit * h;
            // Inside the room with the pen's margin on every side.
            EXPECT_GE(fit.left, c.roomLeft + m - 1e-9);
            EXPECT_GE(fit.bottom, c.roomBottom + m - 1e-9);
            EXPECT_LE(right, W - m + 1e-9);
            EXPECT_LE(top, H - m + 1e-9);
            // The direction that decides the scale fills the room but for the 0.5 %.
            if (w > h)
                EXPECT_NEAR(right - fit.left, 0.995 * (W - c.roomLeft - 2 * m), 1e-9);
            else
                EXPECT_NEAR(top - fit.bottom, 0.995 * (H - c.roomBottom - 2 * m), 1e-9);
        }
    }
}
