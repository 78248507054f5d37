// The drawing aids and drawing limits dialogs through the scripted driver: what they show,
// what OK stores in the window and in the global settings, what Cancel keeps, the grid moved
// on the screen without a full repaint, and the limits applied to one window or to all.

#include "app/DrawingAidsDlg.h"
#include "app/DrawingLimitsDlg.h"
#include "geometry/ColorPalette.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/Profile.h"
#include "platform/ScriptedModalDriver.h"
#include "support/TestEnvironment.h"
#include "view/WindowDevice.h"
#include "view/WindowDialogs.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSettings>

#include <cstdlib>
#include <memory>

namespace {

// Keeps the global settings and the limits check box as they were.
class WindowDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is a copy, so it keeps the values from before any dialog. TearDown restores from
        // it, and a test can compare with it.
        m_settings = TheSettings();
        SetProfileFilePath(m_dir.File("profile.ini"));
        m_applyToAll = CDrawingLimitsDlg::AppliesToAllWindows();
        SetCurrentProject(&project);
    }
    void TearDown() override
    {
        // project is a fixture member and is destroyed only after TearDown, so the global pointer
        // is cleared while the object still exists.
        SetCurrentProject(nullptr);
        TheSettings() = m_settings;
        // The check box state goes back while the test's profile path is still set. The path
        // changes last, so anything stored on the way cannot land in another profile.
        CDrawingLimitsDlg::SetAppliesToAllWindows(m_applyToAll);
        SetProfileFilePath({});
    }
    // atof gives 0 for text that holds no number, so only a nonzero expectation proves that the
    // box was filled.
    double Number(QDialog& d, int id) { return std::atof(CScriptedModalDriver::GetItem(d, id).c_str()); }

    CScriptedModalDriver driver;
    // The scope refers to driver, so driver has to be declared before it. Members are destroyed in
    // reverse order, which ends the scope first.
    CModalDriverScope scope{driver};
    CProject project{"proje"};
    CSettings m_settings;

private:
    bool m_applyToAll = true;
    CTempDir m_dir;
};

// Counts full repaint requests.
class CCountingHost : public CDrawWndHost {
public:
    void Invalidate() override { ++repaints; }
    int repaints = 0;
};

} // namespace

TEST_F(WindowDialogsTest, DrawingAidsShowsTheWindowAndOkStoresWindowAndDefaults)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    wnd.SetGridSpacing(1.5, 2.5);
    wnd.SetGridShown(false);
    wnd.SetNodesShown(true);
    wnd.SetAxisBorderShown(false);
    wnd.SetContourShown(true);
    wnd.GetDrawTables().GetDrawingSettings().ortho = 1;
    wnd.GetDrawTables().GetDrawingSettings().gridLock = 0;

    // The answer is only queued here and runs when the dialog opens below. The checks inside it
    // count only if it is used, which AllAnswersUsed confirms at the end.
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Çizim Yardımcıları");
        EXPECT_DOUBLE_EQ(Number(d, 25106), 1.5);
        EXPECT_DOUBLE_EQ(Number(d, 25107), 2.5);
        // The states follow the setters above in the same order: grid, nodes, axis border,
        // contour, ortho, grid lock.
        const std::pair<int, const char*> shown[] = {{25105, "0"}, {25102, "1"}, {25103, "0"},
                                                     {25104, "1"}, {25101, "1"}, {25109, "0"}};
        for (const auto& [id, state] : shown)
            EXPECT_EQ(CScriptedModalDriver::GetItem(d, id), state) << id;
        // 0 keeps the x spacing; every check box flipped.
        return CScriptedModalDriver::Press(IDOK, {{25106, "0"}, {25107, "0.5"}, {25105, "1"},
                                                  {25102, "0"}, {25103, "1"}, {25104, "0"},
                                                  {25101, "0"}, {25109, "1"}})(d);
    });
    EXPECT_TRUE(ShowDrawingAidsDialog(wnd));
    EXPECT_EQ(wnd.GetGridSpacingX(), 1.5);
    EXPECT_EQ(wnd.GetGridSpacingY(), 0.5);
    EXPECT_TRUE(wnd.IsGridShown());
    EXPECT_FALSE(wnd.AreNodesShown());
    EXPECT_TRUE(wnd.IsAxisBorderShown());
    EXPECT_FALSE(wnd.IsContourShown());
    EXPECT_EQ(wnd.GetDrawTables().GetDrawingSettings().ortho, 0);
    EXPECT_EQ(wnd.GetDrawTables().GetDrawingSettings().gridLock, 1);

    // The defaults of new windows: the settings' x spacing stays as it was (0 keeps it).
    const double settingsX = m_settings.Record(DRAFTING_DEFAULTS).GetDouble(DraftingField::GridSpacingX);
    // A window takes its starting values from the global settings, so it has to be made after OK
    // to show what was stored there.
    CDrawWnd later(nullptr, 0, "later");
    // The typed 0 is skipped in both places separately: wnd keeps its own 1.5 and the settings
    // keep their old value, so the 1.5 is not copied into the defaults.
    EXPECT_EQ(later.GetGridSpacingX(), settingsX);
    EXPECT_EQ(later.GetGridSpacingY(), 0.5);
    EXPECT_TRUE(later.IsGridShown());
    EXPECT_FALSE(later.AreNodesShown());
    EXPECT_TRUE(later.IsAxisBorderShown());
    EXPECT_FALSE(later.IsContourShown());
    EXPECT_EQ(later.GetDrawTables().GetDrawingSettings().ortho, 0);
    EXPECT_EQ(later.GetDrawTables().GetDrawingSettings().gridLock, 1);

    // Cancel changes nothing.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{25107, "9"}, {25105, "0"}}));
    // The cancelled answer carries changed values, 9 and an unticked grid, so there is something
    // to discard.
    EXPECT_FALSE(ShowDrawingAidsDialog(wnd));
    EXPECT_EQ(wnd.GetGridSpacingY(), 0.5);
    EXPECT_TRUE(wnd.IsGridShown());
    EXPECT_TRUE(driver.AllAnswersUsed());
}

TEST_F(WindowDialogsTest, DrawingAidsMovesTheGridWithoutAFullRepaint)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CCountingHost host;
    wnd.SetHost(&host);
    wnd.SetFrameExists(true);
    wnd.SetClientSize(200, 100);
    wnd.SetGridShown(true);
    wnd.SetGridSpacing(1.0, 1.0);
    // 200 pixels over 20 units and 100 over 10 give the same scale both ways.
    wnd.SetViewRect(0.0, 0.0, 20.0, 10.0);   // 10 pixels a unit
    auto* device = dynamic_cast<CWindowDevice*>(wnd.GetOwnDevice());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->EnsureImage());
    {
        // The painter lives only in this block. Qt allows one active painter on an image at a
        // time, and the dialog draws on the same image later.
        QPainter painter(&device->Image());
        CScreenDevice screen(&wnd, &painter);
        wnd.OnPaint(screen);
    }
    // The setup may have asked for repaints itself, so only the difference from this count
    // matters.
    const int repaints = host.repaints;
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(wnd.GetBackgroundColour(), r, g, b);
    const QColor background(r, g, b);
    const QColor grid = ColorRefToQColor(ProjectHost().GetColorRef(wnd.GetGridColour()));
    double px1 = 0.0, px2 = 0.0, py = 0.0;
    // y = 5.5 lies between the horizontal lines of either spacing, so just a vertical line can
    // colour these pixels. x = 3 is a multiple of 1 but not of 2, and x = 4 is a multiple of both.
    wnd.WorldToClient(3.0, 5.5, &px1, &py);   // a line of spacing 1 only
    wnd.WorldToClient(4.0, 5.5, &px2, &py);   // a line of both spacings
    // The line at x = 3 must be there now, or finding background after the dialog would not prove
    // that it was erased.
    EXPECT_EQ(device->Image().pixelColor(int(px1), int(py)), grid);

    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{25106, "2"}, {25107, "2"}}));
    EXPECT_TRUE(ShowDrawingAidsDialog(wnd));
    EXPECT_EQ(device->Image().pixelColor(int(px1), int(py)), background);
    EXPECT_EQ(device->Image().pixelColor(int(px2), int(py)), grid);
    // The image already shows the new grid although the host was not asked for a repaint.
    EXPECT_EQ(host.repaints, repaints);
    // host is declared after wnd and so destroyed first. Without this, wnd would be left with a
    // dangling pointer during its own destruction.
    wnd.SetHost(nullptr);
}

TEST_F(WindowDialogsTest, DrawingLimitsShowsTheWindowsOwnViewWindow)
{
    CDrawWnd* first = project.GetStory(0)->GetWindow();
    ASSERT_NE(first, nullptr);
    first->SetViewRect(1.0, 2.0, 31.0, 22.0);
    first->ZoomToRect(5.0, 5.0, 6.0, 6.0);   // zooming does not change the view window
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Çizim Sınırları Ayarları");
        // The corners are those given to SetViewRect, not the zoomed 5 to 6.
        EXPECT_DOUBLE_EQ(Number(d, 25100), 1.0);
        EXPECT_DOUBLE_EQ(Number(d, 25101), 2.0);
        EXPECT_DOUBLE_EQ(Number(d, 25102), 31.0);
        EXPECT_DOUBLE_EQ(Number(d, 25103), 22.0);
        // This relies on TearDown putting the state back, so that the order of the tests does not
        // matter.
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, 25104), "1");   // ticked at start
        return IDCANCEL;
    });
    EXPECT_FALSE(ShowDrawingLimitsDialog(*first));
}

TEST_F(WindowDialogsTest, DrawingLimitsToOneWindowOrToAll)
{
    CDrawWnd* story = project.GetStory(0)->GetWindow();
    ASSERT_NE(story, nullptr);
    project.InsertStory(0, true);
    // Index 0 now gives the new story's window, while story still points to the first one.
    CDrawWnd* upper = project.GetStory(0)->GetWindow();
    ASSERT_NE(upper, nullptr);
    // The test keeps its own shared pointer, so the window can still be checked at the end.
    auto further = std::make_shared<CDrawWnd>(nullptr, CProject::kPlainWindowIconId, "ek");
    project.AddFurtherWindow(further);
    // A copy, so the cancelled dialog can be checked against every setting at once.
    const CSettings before = TheSettings();

    auto viewOf = [](const CDrawWnd* w) {
        const DRAWING_SETTINGS& s = w->GetDrawTables().GetDrawingSettings();
        return std::vector<double>{s.limitsMin.x, s.limitsMin.y, s.limitsMax.x, s.limitsMax.y};
    };
    const std::vector<double> upperBefore = viewOf(upper);

    // Cancel: nothing changes, the check box state included.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{25100, "-9"}, {25104, "0"}}));
    EXPECT_FALSE(ShowDrawingLimitsDialog(*story));
    EXPECT_TRUE(TheSettings() == before);
    EXPECT_TRUE(CDrawingLimitsDlg::AppliesToAllWindows());

    // Only this window; the settings take the corners as typed (an empty box is 0).
    driver.AnswerDialog(CScriptedModalDriver::Press(
        IDOK, {{25100, "-10"}, {25101, ""}, {25102, "50"}, {25103, "40.5"}, {25104, "0"}}));
    EXPECT_TRUE(ShowDrawingLimitsDialog(*story));
    EXPECT_EQ(viewOf(story), (std::vector<double>{-10.0, 0.0, 50.0, 40.5}));
    // With the box unticked, the other story's window keeps its limits although the settings
    // change.
    EXPECT_EQ(viewOf(upper), upperBefore);
    const CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    EXPECT_EQ(drafting.GetDouble(DraftingField::LimitMinX), -10.0);
    EXPECT_EQ(drafting.GetDouble(DraftingField::LimitMinY), 0.0);
    EXPECT_EQ(drafting.GetDouble(DraftingField::LimitMaxX), 50.0);
    EXPECT_EQ(drafting.GetDouble(DraftingField::LimitMaxY), 40.5);
    EXPECT_FALSE(CDrawingLimitsDlg::AppliesToAllWindows());
    // Kept in the profile, so the next start opens the box as it was left.
    EXPECT_EQ(QSettings(QString::fromStdString(ProfileFilePath()), QSettings::IniFormat)
                  .value(QStringLiteral("Drawing Limits/ApplyToAll")).toInt(), 0);
    // The choice of one window covers existing windows only. A window made later starts with the
    // typed corners, because they went into the settings.
    CDrawWnd made(nullptr, 0, "new");
    EXPECT_EQ(viewOf(&made), (std::vector<double>{-10.0, 0.0, 50.0, 40.5}));

    // All windows: story windows and further windows alike.
    driver.AnswerDialog([&](QDialog& d) {
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, 25104), "0");   // as it was left
        return CScriptedModalDriver::Press(
            IDOK, {{25100, "1"}, {25101, "2"}, {25102, "3"}, {25103, "4"}, {25104, "1"}})(d);
    });
    EXPECT_TRUE(ShowDrawingLimitsDialog(*story));
    // further is reached because it was added to the project. The local window made above never
    // was, so it is not checked here.
    for (const CDrawWnd* w : std::initializer_list<const CDrawWnd*>{story, upper, further.get()})
        EXPECT_EQ(viewOf(w), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
    EXPECT_TRUE(CDrawingLimitsDlg::AppliesToAllWindows());
    EXPECT_TRUE(driver.AllAnswersUsed());
}
