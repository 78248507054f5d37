// The library settings dialog, scripted over a library folder of our own: which catalogue
// and item it opens on, pages of six, OK's ratios and other fields, Cancel, the arrows held
// for ten ticks, the colour taken up on a tick, missing items and no catalogues at all.

#include "widgets/ColorButton.h"
#include "architecture/dialogs/LibraryPreviewButton.h"
#include "architecture/dialogs/LibrarySettingsDlg.h"
#include "widgets/PressNotifyButton.h"
#include "architecture/LibraryDialogs.h"
#include "architecture/LibraryObject.h"
#include "model/Settings.h"
#include "platform/Cp1254.h"
#include "platform/ScriptedModalDriver.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"
#include "support/DialogTestSupport.h"
#include "utilities/FileRoutines.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QScrollBar>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

using D = CLibrarySettingsDlg;

// Rounded to ten decimals, which is close enough for the 1e-9 tolerances used on the angles.
constexpr double kPi = 3.1415926536;

// Writes by length and in binary, so zero bytes in an encoded item and the CRLF line ends of a
// catalogue reach the file as given.
void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A box item of the size (two faces are enough for a picture).
void WriteItem(const std::string& path, double w, double d, double h)
{
    // The sizes are stored beside the faces, not worked out from them here. The bottom lies in the
    // plane z = 0 and the front in y = 0; a width of 0 is allowed and flattens both.
    LIBRARY_FILE mesh;
    mesh.displayName = "Item";
    mesh.width = w;
    mesh.depth = d;
    mesh.height = h;
    FACE3D bottom, front;
    const POINT3D b[4] = {{0, 0, 0}, {w, 0, 0}, {w, d, 0}, {0, d, 0}};
    const POINT3D f[4] = {{0, 0, 0}, {w, 0, 0}, {w, 0, h}, {0, 0, h}};
    for (int k = 0; k < 4; ++k) {
        bottom.corners[k] = b[k];
        front.corners[k] = f[k];
    }
    mesh.faces = {bottom, front};
    const std::vector<uint8_t> bytes = EncodeLibraryFile(mesh);
    Write(path, std::string(bytes.begin(), bytes.end()));
}

// Builds a catalogue's text: a title section, then a section with one item file name per line. The
// title is converted to code page 1254, since the test source itself is UTF-8.
std::string Catalogue(const std::string& title, const std::vector<std::string>& items)
{
    std::string text = "[TANIMLAMA]\r\n" + Utf8ToCp1254(title) + "\r\n[ELEMANLAR]\r\n";
    for (const std::string& item : items)
        text += item + "\r\n";
    return text;
}

// Gives each item its own width, 0.6 for I1, 0.7 for I2 and up to 1.1 for I6, so a width shown in
// the dialog tells which item it came from.
double Width(int k)
{
    return 0.5 + 0.1 * k;
}

// Builds a small library in a temporary program folder: six ordinary items, one of no width and
// four catalogues. In the dialog's list the catalogues stand as 0 ALTI, 1 BOS, 2 EKSIK and 3 YEDI,
// and the tests rely on these positions.
class LibrarySettingsDlgTest : public ::testing::Test {
protected:
    // The old program folder is read in the initialiser list, before the body points the program
    // at the temporary one.
    LibrarySettingsDlgTest() : scope(driver), m_savedFolder(GetProgramFolder())
    {
        SetProgramFolder(dir.Path());
        ::mkdir(dir.File("KTP").c_str(), 0755);
        for (int k = 1; k <= 6; ++k)
            WriteItem(dir.File("KTP/I" + std::to_string(k) + ".ZLB"), Width(k), 0.4, 0.8);
        // An item of no width, with depth 0.3 and height 0.6, for the case where a ratio to the
        // item's size cannot be formed.
        WriteItem(dir.File("KTP/Z0.ZLB"), 0.0, 0.3, 0.6);
        const std::vector<std::string> six = {"I1.ZLB", "I2.ZLB", "I3.ZLB", "I4.ZLB", "I5.ZLB", "I6.ZLB"};
        std::vector<std::string> seven = six;
        seven.push_back("Z0.ZLB");
        Write(dir.File("KTP/ALTI.KTP"), Catalogue("Altı", six));
        Write(dir.File("KTP/BOS.KTP"), Catalogue("Boş", {}));
        // YOK.ZLB is named here but was not written, so this catalogue's first item cannot be
        // loaded while its second can.
        Write(dir.File("KTP/EKSIK.KTP"), Catalogue("Eksik", {"YOK.ZLB", "I1.ZLB"}));
        Write(dir.File("KTP/YEDI.KTP"), Catalogue("Yedi", seven));
        SetDefaults("ALTI.KTP", "I1.ZLB");
    }
    ~LibrarySettingsDlgTest() override { SetProgramFolder(m_savedFolder); }

    static CRawRecord Record() { return TheSettings().Record(LIBRARY_DEFAULTS); }
    static void SetDefaults(const std::string& catalogue, const std::string& item)
    {
        // The local record is a view of the settings, so setting texts on it changes the defaults
        // the dialog will read.
        CRawRecord r = Record();
        r.SetText(LibraryField::Catalogue, LibraryField::CatalogueSize, catalogue);
        r.SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, item);
    }

    // Runs the dialog through the command's entry with the step; the result of the run.
    bool Run(const std::function<int(D&)>& step)
    {
        // The cast is to a reference and throws if another kind of dialog opens. Capturing the
        // step by reference is enough, because the dialog runs and ends inside this function.
        driver.AnswerDialog([&](QDialog& d) { return step(dynamic_cast<D&>(d)); });
        return RunLibrarySettingsDlg(nullptr);
    }

    static double Value(D& d, int id)
    {
        // Starts at -1 so that a field which gives no number is not mistaken for one that holds 0.
        double v = -1;
        d.GetDlgItemDouble(id, &v);
        return v;
    }
    static std::vector<bool> PagesWithItems(D& d)
    {
        // Tells for each of the page's previews whether it holds a loaded item. A place past the
        // end of the catalogue and an item whose file is missing both give false.
        std::vector<bool> shown;
        for (int k = 0; k < D::kPageSize; ++k)
            shown.push_back(d.PagePreview(k)->Preview().library != nullptr);
        return shown;
    }
    // Gives the position on the page shown, not in the catalogue: item 6 on the second page is 0.
    // It is -1 when the selected item is on another page.
    static int Highlighted(D& d)
    {
        for (int k = 0; k < D::kPageSize; ++k)
            if (d.PagePreview(k)->IsHighlighted())
                return k;
        return -1;
    }

    // The guard is declared first and so destroyed last; the driver stands before the scope that
    // is built from it.
    CSettingsRecordGuard guard{LIBRARY_DEFAULTS};
    CTempDir dir;
    CScriptedModalDriver driver;
    CModalDriverScope scope;

private:
    std::string m_savedFolder;
};

} // namespace

TEST_F(LibrarySettingsDlgTest, OpensOnTheDefaultsCatalogueAndItemWithTheirScales)
{
    // Z0.ZLB is item 6 of its catalogue, so the dialog must open on the second page, whose first
    // item is also 6. An unknown item falls back to item 0 of the right catalogue; an unknown
    // catalogue falls back to the first one.
    const struct {
        const char* catalogue;
        const char* item;
        int current, selected, first, lastPage;
    } cases[] = {
        {"YEDI.KTP", "Z0.ZLB", 3, 6, 6, 1},
        {"ALTI.KTP", "I6.ZLB", 0, 5, 0, 0},
        {"YEDI.KTP", "NONE.ZLB", 3, 0, 0, 1},
        {"yedi.ktp", "i2.zlb", 0, 0, 0, 0}, // stored names in lower case match nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catalogue + std::string(" ") + c.item);
        SetDefaults(c.catalogue, c.item);
        // The three scales differ so that a mix-up of the axes would show in the wanted sizes.
        Record().SetDouble(LibraryField::ScaleX, 2.0);
        Record().SetDouble(LibraryField::ScaleY, 3.0);
        Record().SetDouble(LibraryField::ScaleZ, 0.5);
        Record().SetDouble(LibraryField::Elevation, 0.25);
        Record().SetDouble(LibraryField::Angle, 45);
        EXPECT_FALSE(Run([&](D& d) {
            EXPECT_EQ(d.Catalogues().size(), 4u);
            EXPECT_EQ(d.CurrentCatalogue(), c.current);
            EXPECT_EQ(d.SelectedItem(), c.selected);
            EXPECT_EQ(d.FirstShown(), c.first);
            auto* bar = d.Item<QScrollBar>(D::IDC_SCROLL);
            EXPECT_EQ(bar->maximum(), c.lastPage);
            // The scroll bar counts pages, not items: a first shown item of 6 gives the value 1.
            EXPECT_EQ(bar->value(), c.first / 6);
            EXPECT_EQ(Highlighted(d), c.selected - c.first);
            EXPECT_EQ(d.Item<QListWidget>(D::IDC_CATALOGUES)->currentRow(), c.current);
            // The row reads "ALTI" in capitals, although the title in the file was written as
            // "Altı".
            EXPECT_EQ(d.Item<QListWidget>(D::IDC_CATALOGUES)->item(0)->text().toStdString(), "ALTI");
            const LIBRARY_FILE* mesh = d.LargePreview()->Preview().library.get();
            EXPECT_NE(mesh, nullptr);
            if (mesh) {
                EXPECT_NEAR(Value(d, D::IDC_WIDTH), mesh->width, 1e-9);
                // A wanted size is the stored scale times the item's own size. For Z0.ZLB that is
                // 2 * 0 = 0 across, 3 * 0.3 = 0.9 deep and 0.5 * 0.6 = 0.3 high.
                EXPECT_NEAR(Value(d, D::IDC_WANTED_X), 2.0 * mesh->width, 1e-9);
                EXPECT_NEAR(Value(d, D::IDC_WANTED_Y), 3.0 * mesh->depth, 1e-9);
                EXPECT_NEAR(Value(d, D::IDC_WANTED_Z), 0.5 * mesh->height, 1e-9);
            }
            EXPECT_NEAR(Value(d, D::IDC_ELEVATION), 0.25, 1e-9);
            EXPECT_NEAR(Value(d, D::IDC_ANGLE), 45, 1e-9);
            EXPECT_TRUE(d.IsTimerRunning());
            return CScriptedModalDriver::Press(IDCANCEL)(d);
        }));
    }
}

TEST_F(LibrarySettingsDlgTest, SixItemsMakeOnePageAndSevenTwo)
{
    // Both catalogues fill the first page; they differ in whether there is a second one, where the
    // seventh item stands alone.
    const struct {
        const char* catalogue;
        int lastPage;
        std::vector<bool> secondPage;
    } cases[] = {
        {"ALTI.KTP", 0, {true, true, true, true, true, true}},
        {"YEDI.KTP", 1, {true, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catalogue);
        SetDefaults(c.catalogue, "I2.ZLB");
        Run([&](D& d) {
            auto* bar = d.Item<QScrollBar>(D::IDC_SCROLL);
            EXPECT_EQ(bar->maximum(), c.lastPage);
            EXPECT_EQ(PagesWithItems(d), std::vector<bool>(6, true));
            // I2.ZLB is the second item, so position 1 is highlighted.
            EXPECT_EQ(Highlighted(d), 1);
            // A page step goes as far as the range allows.
            CDlgItemHost::StepScrollBar(bar, SB_PAGEDOWN, 0);
            // One page step leads to item 6 where there is a second page, and leaves item 0 first
            // where there is none.
            EXPECT_EQ(d.FirstShown(), 6 * c.lastPage);
            // The rest needs a second page. The cast keeps the lambda's return statements at one
            // type, int, as its return type is deduced.
            if (c.lastPage == 0)
                return int(IDCANCEL);
            EXPECT_EQ(PagesWithItems(d), c.secondPage);
            EXPECT_EQ(Highlighted(d), -1); // the selection is on the first page
            EXPECT_EQ(d.SelectedItem(), 1);
            // An empty preview does nothing; the one item becomes the selection.
            Click(d.PagePreview(4), QPoint(10, 10));
            // Position 4 is empty on this page, so the click changes neither the selection nor the
            // highlight.
            EXPECT_EQ(d.SelectedItem(), 1);
            EXPECT_EQ(Highlighted(d), -1);
            Click(d.PagePreview(0), QPoint(10, 10));
            // The catalogue index is the first shown item plus the position clicked: 6 + 0.
            EXPECT_EQ(d.SelectedItem(), 6);
            EXPECT_EQ(Highlighted(d), 0);
            // A new choice shows the item's own size.
            EXPECT_NEAR(Value(d, D::IDC_WANTED_Y), 0.3, 1e-9);
            // Back on the first page the earlier preview is not highlighted.
            CDlgItemHost::StepScrollBar(bar, SB_LINEUP, 0);
            // A line step moves by a whole page as well, because the bar's unit is the page.
            EXPECT_EQ(d.FirstShown(), 0);
            // The selection is still item 6, which is not on this page, and the old highlight on
            // I2.ZLB must not come back.
            EXPECT_EQ(Highlighted(d), -1);
            return int(IDCANCEL);
        });
    }
}

// Three parts: Cancel after edits leaves the record as it was, OK stores the wanted sizes as
// ratios to the item's size, and an item of no width gets a scale of 0.
TEST_F(LibrarySettingsDlgTest, OkStoresRatiosAndTheOtherFieldsCancelNothing)
{
    // The raw bytes are compared, so a change in any field of the record would be noticed, not
    // just in the ones edited.
    const std::vector<uint8_t> before = RecordBytes(LIBRARY_DEFAULTS);
    EXPECT_FALSE(Run([](D& d) {
        d.SetDlgItemText(D::IDC_WANTED_X, "9");
        d.CheckDlgButton(D::IDC_CLOSED, BST_CHECKED);
        // Goes through the Cancel button itself, so the checks after it see a closed dialog with
        // its timer stopped.
        ClickItem(d, IDCANCEL);
        EXPECT_FALSE(d.IsTimerRunning());
        // A rejected dialog is handed back as IDCANCEL; another result is passed on as it is and
        // can make the expectation around the run fail.
        return d.result() == QDialog::Rejected ? int(IDCANCEL) : d.result();
    }));
    EXPECT_EQ(RecordBytes(LIBRARY_DEFAULTS), before);

    SetDefaults("ALTI.KTP", "I2.ZLB");
    EXPECT_TRUE(Run([](D& d) {
        d.Item<CColorButton>(D::IDC_COLOUR)->SetColor(12);
        d.CheckDlgButton(D::IDC_CLOSED, BST_CHECKED);
        // I2.ZLB measures 0.7 by 0.4 by 0.8, so the stored scales must be 0.7 / 0.7 = 1, 1.2 / 0.4
        // = 3 and 0.2 / 0.8 = 0.25.
        return CScriptedModalDriver::Press(IDOK, {{D::IDC_WANTED_X, "0.7"},   // the item's own width
                                                  {D::IDC_WANTED_Y, "1.2"},   // three times its depth
                                                  {D::IDC_WANTED_Z, "0.2"},   // a quarter of its height
                                                  {D::IDC_ELEVATION, "-0.75"},
                                                  {D::IDC_ANGLE, "30"}})(d);
    }));
    const CRawRecord r = Record();
    EXPECT_NEAR(r.GetDouble(LibraryField::ScaleX), 1.0, 1e-12);
    EXPECT_NEAR(r.GetDouble(LibraryField::ScaleY), 3.0, 1e-12);
    EXPECT_NEAR(r.GetDouble(LibraryField::ScaleZ), 0.25, 1e-12);
    // A negative elevation is a valid input and keeps its sign.
    EXPECT_DOUBLE_EQ(r.GetDouble(LibraryField::Elevation), -0.75);
    EXPECT_DOUBLE_EQ(r.GetDouble(LibraryField::Angle), 30);
    EXPECT_EQ(r.GetInt(LibraryField::Colour), 12);
    EXPECT_EQ(r.GetByte(LibraryField::ClosedObject), 1);
    EXPECT_EQ(r.GetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize), "I2.ZLB");
    EXPECT_EQ(r.GetText(LibraryField::Catalogue, LibraryField::CatalogueSize), "ALTI.KTP");

    // An item of no width gives scale 0 whatever is typed; the other catalogue is stored.
    SetDefaults("YEDI.KTP", "Z0.ZLB");
    EXPECT_TRUE(Run([](D& d) {
        return CScriptedModalDriver::Press(IDOK, {{D::IDC_WANTED_X, "5"}, {D::IDC_WANTED_Y, "0.3"}})(d);
    }));
    // Compared exactly: 5 / 0 must not be stored as infinity, the scale is set to 0 instead. The
    // depth still gives 0.3 / 0.3 = 1.
    EXPECT_EQ(Record().GetDouble(LibraryField::ScaleX), 0.0);
    EXPECT_NEAR(Record().GetDouble(LibraryField::ScaleY), 1.0, 1e-12);
    EXPECT_EQ(Record().GetText(LibraryField::Catalogue, LibraryField::CatalogueSize), "YEDI.KTP");
    // The check box shows the stored flag.
    Record().SetByte(LibraryField::ClosedObject, 0);
    Run([](D& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_CLOSED), BST_UNCHECKED);
        return int(IDCANCEL);
    });
}

TEST_F(LibrarySettingsDlgTest, HeldArrowTurnsFiveDegreesATickAndKeepsTheScale)
{
    // Left and right change only the angle around the item, up and down only the tilt. The
    // direction column is the code the dialog reports while that arrow is held.
    const struct {
        int id;
        int direction;
        double dTheta, dPhi; // per tick, in steps
    } arrows[] = {
        {D::IDC_LEFT, 3, 1, 0},
        {D::IDC_RIGHT, 4, -1, 0},
        {D::IDC_UP, 1, 0, 1},
        {D::IDC_DOWN, 2, 0, -1},
    };
    for (const auto& a : arrows) {
        SCOPED_TRACE(a.id);
        Run([&](D& d) {
            // A reference, so later reads see the turned view; the start and the fit are copied to
            // have something to compare with.
            LIBRARY_PREVIEW& preview = d.LargePreview()->Preview();
            const POINT3D start = preview.view;
            const double fit = preview.fit;
            auto* arrow = d.Item<CPressNotifyButton>(a.id);
            SendMouse(arrow, QEvent::MouseButtonPress, QPoint(5, 5));
            EXPECT_TRUE(d.IsRotating());
            EXPECT_EQ(d.RotationDirection(), a.direction);
            // The ticks are called by hand, so the test needs no waiting and the number of steps
            // is exact.
            for (int i = 0; i < 10; ++i)
                d.OnTimer();
            SendMouse(arrow, QEvent::MouseButtonRelease, QPoint(5, 5));
            EXPECT_FALSE(d.IsRotating());
            EXPECT_EQ(d.RotationDirection(), -1);
            // An eleventh tick after the release. The expected angles still count ten steps, so
            // any movement here would fail the test.
            d.OnTimer(); // no longer turning
            const double fifty = 10 * LIBRARY_PREVIEW::kStep;
            // Ten steps of 5 degrees are 50 degrees, about 0.8727 radians; this fixes the size of
            // a step independently of the constant itself.
            EXPECT_NEAR(fifty, 50 * 0.01745329252, 1e-9);
            // Turning down from 38 degrees goes over the pole to the other side.
            double theta = start.y + a.dTheta * fifty, phi = start.z + a.dPhi * fifty;
            // Makes sure that the case over the pole is really reached by the down arrow and by no
            // other.
            EXPECT_EQ(phi < 0, a.id == D::IDC_DOWN);
            // Starting at 38 degrees, 38 - 50 = -12. Half a turn is added to both angles, which
            // gives a tilt of 168 degrees seen from the opposite side.
            if (phi < 0) {
                phi += kPi;
                theta += kPi;
            }
            // fmod keeps the sign of its first argument, so a small negative angle stays negative
            // here and the dialog's view must do the same.
            theta = std::fmod(theta, 2 * kPi);
            EXPECT_NEAR(preview.view.y, theta, 1e-9);
            EXPECT_NEAR(preview.view.z, phi, 1e-9);
            // Turning must not fit the picture anew, or the item would seem to grow and shrink as
            // it goes round.
            EXPECT_DOUBLE_EQ(preview.fit, fit);
            return int(IDCANCEL);
        });
    }
}

TEST_F(LibrarySettingsDlgTest, ColourChangeReachesTheLargePreviewOnTheNextTick)
{
    Run([](D& d) {
        auto* colour = d.Item<CColorButton>(D::IDC_COLOUR);
        // Takes 40, or 41 if 40 is already set, so the colour changes whatever the defaults held.
        colour->SetColor(colour->GetColor() == 40 ? 41 : 40);
        d.OnTimer();
        EXPECT_EQ(d.LargePreview()->Preview().colour, colour->GetColor());
        return int(IDCANCEL);
    });
}

TEST_F(LibrarySettingsDlgTest, MissingItemsAndEmptyCataloguesOfferNothingAndOkCancels)
{
    const std::vector<uint8_t> before = RecordBytes(LIBRARY_DEFAULTS);
    EXPECT_FALSE(Run([](D& d) {
        auto* list = d.Item<QListWidget>(D::IDC_CATALOGUES);
        // Changing the row in code works like the user's click: the dialog loads that catalogue at
        // once.
        list->setCurrentRow(1); // "BOŞ": no items
        EXPECT_EQ(d.CurrentCatalogue(), 1);
        EXPECT_EQ(PagesWithItems(d), std::vector<bool>(6, false));
        EXPECT_EQ(Highlighted(d), -1);
        EXPECT_EQ(d.LargePreview()->Preview().library, nullptr);
        // The wanted size must drop to 0 and not keep the figure of the item shown before.
        EXPECT_EQ(Value(d, D::IDC_WANTED_X), 0.0);
        list->setCurrentRow(2); // "EKSIK": its first item is missing
        EXPECT_EQ(PagesWithItems(d), (std::vector<bool>{false, true, false, false, false, false}));
        // The first item is still the selected and highlighted one although it could not be
        // loaded; selection does not depend on a mesh being there.
        EXPECT_EQ(Highlighted(d), 0);
        EXPECT_EQ(d.LargePreview()->Preview().library, nullptr);
        for (int id : {D::IDC_WANTED_X, D::IDC_WIDTH, D::IDC_ELEVATION, D::IDC_ANGLE})
            EXPECT_EQ(Value(d, id), 0.0) << id;
        // OK with nothing loaded must end like Cancel. Run therefore returns false, and the record
        // compared below has not changed.
        return CScriptedModalDriver::Press(IDOK)(d);
    }));
    EXPECT_EQ(RecordBytes(LIBRARY_DEFAULTS), before);
}

TEST_F(LibrarySettingsDlgTest, WithoutCataloguesTheUserIsToldAndOkCancels)
{
    CTempDir empty;
    // Replaces the folder the fixture has just filled. The fixture's destructor still puts back
    // the original one, which it saved earlier.
    SetProgramFolder(empty.Path());
    const std::vector<uint8_t> before = RecordBytes(LIBRARY_DEFAULTS);
    // The dialog opens even without a catalogue, with an empty list and its timer running, so the
    // timer's work must cope with there being no item.
    EXPECT_FALSE(Run([](D& d) {
        EXPECT_TRUE(d.Catalogues().empty());
        EXPECT_EQ(d.Item<QListWidget>(D::IDC_CATALOGUES)->count(), 0);
        EXPECT_TRUE(d.IsTimerRunning());
        return CScriptedModalDriver::Press(IDOK)(d);
    }));
    // Asserted, because the next line reads the first box. It also shows that the user is told
    // once and not again on OK.
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Dosya problemi...(KTP)");
    EXPECT_EQ(RecordBytes(LIBRARY_DEFAULTS), before);
}

// On a real X server with the shipped library: the previews draw, and holding "<" with the
// system's mouse turns the large one while the dialog's own timer runs. With
// TESSARO_SHOT_DIR set the dialog's picture is saved there to be looked at.
TEST_F(LibrarySettingsDlgTest, OnScreenShippedLibraryDrawsAndTurnsWhileTheArrowIsHeld)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through xvfb-run)";
    if (std::system("xdotool version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs xdotool";
    SetProgramFolder(SourceDir() + "/data");
    SetDefaults("3DMOBLY.KTP", "3DDOL3.ZLB");
    Record().SetInt(LibraryField::Colour, 1);
    // Waits by running the event loop, not by sleeping, since painting, the dialog's timer and the
    // X server's mouse events are delivered there.
    auto wait = [](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    // Built and shown directly, without the scripted driver, so that the test keeps control while
    // the dialog is on screen.
    D dialog;
    dialog.PrepareModal();
    dialog.show();
    dialog.activateWindow();
    wait(400);
    // The catalogue at the current index is read next, so a wrong count ends the test here.
    ASSERT_EQ(dialog.Catalogues().size(), 3u);
    EXPECT_EQ(dialog.Catalogues()[dialog.CurrentCatalogue()].fileName, "3DMOBLY.KTP");
    // Seven items: the first page is full, and the large preview shows the wardrobe.
    EXPECT_EQ(PagesWithItems(dialog), std::vector<bool>(6, true));
    // Counts the pixels that differ from the background. The background is sampled at the top
    // centre, two pixels down, so the drawing must leave that spot free.
    auto inked = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        const QRgb background = image.pixel(image.width() / 2, 2);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != background;
        return n;
    };
    EXPECT_GT(inked(dialog.LargePreview()), 100);
    EXPECT_GT(inked(dialog.PagePreview(1)), 50);

    const QImage before = dialog.LargePreview()->grab().toImage();
    const POINT3D start = dialog.LargePreview()->Preview().view;
    const double fit = dialog.LargePreview()->Preview().fit;
    QWidget* left = dialog.GetDlgItem(D::IDC_LEFT);
    // xdotool moves the pointer in screen coordinates, so the arrow's centre is mapped to them
    // first.
    const QPoint at = left->mapToGlobal(left->rect().center());
    ASSERT_EQ(std::system(("xdotool mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y())).c_str()), 0);
    // Gives the dialog time to take in the pointer's move before the button goes down.
    wait(150);
    ASSERT_EQ(std::system("xdotool mousedown 1"), 0);
    wait(1000);
    ASSERT_EQ(std::system("xdotool mouseup 1"), 0);
    wait(300);
    EXPECT_FALSE(dialog.IsRotating());
    // The difference below may be negative if the angle has wrapped, so two full turns are added
    // before the remainder is taken. From 350 to 40 degrees: -310 + 720 = 410, which leaves 50, or
    // ten steps.
    const POINT3D end = dialog.LargePreview()->Preview().view;
    // About ten ticks of 5 degrees to the left (the machine may be busy: 3 to 15).
    const double turned = std::fmod(end.y - start.y + 4 * kPi, 2 * kPi) / LIBRARY_PREVIEW::kStep;
    EXPECT_GE(turned, 3 - 1e-6);
    EXPECT_LE(turned, 15 + 1e-6);
    // Measures the distance to the nearest whole number, from above or below, so 9.9999999 counts
    // as 10. The view must have turned by whole steps.
    EXPECT_NEAR(std::fmod(turned, 1.0) < 0.5 ? std::fmod(turned, 1.0) : 1 - std::fmod(turned, 1.0), 0, 1e-6);
    // The left arrow turns around the item only; the tilt has to stay as it was.
    EXPECT_DOUBLE_EQ(end.z, start.z);
    EXPECT_DOUBLE_EQ(dialog.LargePreview()->Preview().fit, fit);
    EXPECT_NE(dialog.LargePreview()->grab().toImage(), before);
    if (const char* shots = std::getenv("TESSARO_SHOT_DIR")) {
        dialog.grab().save(QString::fromUtf8(shots) + "/library-settings.png");
        QImage(before).save(QString::fromUtf8(shots) + "/library-preview-before.png");
        // Row 0 is not visited; the other two catalogues are each selected, given time to draw,
        // and saved under their row number.
        for (int row = 1; row < 3; ++row) {
            dialog.Item<QListWidget>(D::IDC_CATALOGUES)->setCurrentRow(row);
            wait(200);
            dialog.grab().save(QString::fromUtf8(shots) + "/library-settings-" + QString::number(row) + ".png");
        }
    }
    // The dialog was shown without a modal run, so the test has to close it itself.
    dialog.reject();
}
