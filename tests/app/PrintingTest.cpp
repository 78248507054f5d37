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

// The heights of the dark runs down one column of a grey PGM (P5) image.
std::vector<int> DarkRunsDownColumn(const std::string& pgmPath, int column)
{
    std::vector<int> runs;
    FILE* f = std::fopen(pgmPath.c_str(), "rb");
    if (!f)
        return runs;
    int width = 0, height = 0, maxValue = 0;
    if (std::fscanf(f, "P5 %d %d %d", &width, &height, &maxValue) != 3 || column >= width) {
        std::fclose(f);
        return runs;
    }
    std::fgetc(f);
    std::vector<unsigned char> pixels(size_t(width) * size_t(height));
    const size_t got = std::fread(pixels.data(), 1, pixels.size(), f);
    std::fclose(f);
    if (got != pixels.size())
        return runs;
    int run = 0;
    for (int y = 0; y < height; ++y) {
        if (pixels[size_t(y) * size_t(width) + size_t(column)] < 160) {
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
