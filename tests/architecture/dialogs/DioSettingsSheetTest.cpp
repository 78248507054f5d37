// The door/window settings sheet, scripted: the tree lists the user's types beside the
// shipped ones; a type is written only when it changed and then into the user's DIO folder;
// a type that does not load leaves the old one shown; six of eight materials are shown and
// all eight kept; Cancel puts the settings back; an object's
// name is upper-cased and cut to 39 characters; a failed write is reported.

#include "widgets/ColorButton.h"
#include "widgets/DialogKitHost.h"
#include "architecture/dialogs/GLPreviewButton.h"
#include "architecture/dialogs/DioSettingsSheet.h"
#include "widgets/FolderTree.h"
#include "widgets/GridListCtrl.h"
#include "widgets/RunModal.h"
#include "architecture/DioDialogs.h"
#include "architecture/DioFolder.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "support/ScreenshotSupport.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <QLabel>

namespace {

// The picture control shows its drawing in place of its text.
bool ShowsPicture(const QWidget& dialog, int id)
{
    // The label is looked up by its object name, which is the control id written in decimal. A
    // dialog without such a label gives false, so the caller's expectation fails instead of a null
    // pointer being followed.
    const auto* label = dialog.findChild<QLabel*>(QString::number(id));
    return label && !label->pixmap().isNull();
}

} // namespace

namespace {

using T = CDioTypesPage;
using P = CDioPlacementPage;

// Reads the whole file unchanged, so two copies can be compared byte for byte. A file that cannot
// be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Each test gets its own project, a temporary folder for the user's data and the source tree's
// shipped data as program folder. The constructor swaps these process-wide settings in and the
// destructor swaps them back, so a new global change needs a line in both.
class DioSettingsSheetTest : public ::testing::Test {
protected:
    // The scope is built from the driver, so the driver member has to be declared before it;
    // members are initialised in declaration order.
    DioSettingsSheetTest() : scope(driver)
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window = project.GetStory(0)->GetWindow();
        m_previousFolder = GetProgramFolder();
        SetProgramFolder(SourceDir() + "/data");
        const char* data = std::getenv("XDG_DATA_HOME");
        // The value is copied into a string at once, because the pointer from getenv may no longer
        // hold once setenv has changed the variable.
        m_previousData = data ? data : "";
        m_hadData = data != nullptr;
        // From here the user's DIO folder resolves inside the temporary directory, so types saved
        // by a test do not land in the real home folder.
        setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
        // The default is stored with a backslash on purpose: the sheet is expected to name the
        // same type with a forward slash.
        Record().SetText(DioField::TypePath, DioField::TypePathSize, "KAPI\\TEKKANAT.DIO");
    }
    ~DioSettingsSheetTest() override
    {
        // A variable that was unset is removed again instead of being set to an empty string,
        // which the environment treats as a different state.
        if (m_hadData)
            setenv("XDG_DATA_HOME", m_previousData.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // The destructor body runs before the members are destroyed, so the current project stops
        // pointing at the fixture's project while that project still exists.
        SetProgramFolder(m_previousFolder);
        SetCurrentProject(m_previousProject);
    }
    // The record comes back by value but acts as a view: what a test sets through it is what the
    // sheet reads when it opens.
    static CRawRecord Record() { return TheSettings().Record(DIO_DEFAULTS); }
    std::string UserFile(const std::string& name) const { return GetUserDioFolder() + "/" + name; }

    // Declared first and so destroyed last, after the project, the driver and its scope are gone.
    CSettingsRecordGuard guard{DIO_DEFAULTS};
    CTempDir dir;
    CProject project{"kapi"};
    CDrawWnd* window = nullptr;
    CScriptedModalDriver driver;
    CModalDriverScope scope;

private:
    CProject* m_previousProject = nullptr;
    std::string m_previousFolder;
    std::string m_previousData;
    // Tells an unset variable from an empty one, since m_previousData is empty in both cases.
    bool m_hadData = false;
};

} // namespace

// Two runs of the sheet. The first presses OK without an edit and must leave no user file; the
// second edits a parameter, moves on to another type and must leave exactly the edited one behind.
TEST_F(DioSettingsSheetTest, OnlyAChangedTypeIsWrittenAndOnlyIntoTheUsersFolder)
{
    const std::string shipped = SourceDir() + "/data/DIO/KAPI/TEKKANAT.DIO";
    // Taken before the sheet opens, to be compared at the end: the edit must go to a user copy and
    // leave the shipped file as it was.
    const std::vector<uint8_t> shippedBytes = Bytes(shipped);
    // Unchanged: nothing is written.
    driver.AnswerDialog([&](QDialog& d) {
        auto& sheet = dynamic_cast<CDoorWindowSettingsSheet&>(d);
        // Checks inside the scripted answers are EXPECT, since the ASSERT macros return without a
        // value and these lambdas must return the dialog's result.
        EXPECT_NE(sheet.GetType(), nullptr);
        EXPECT_EQ(sheet.GetTypeName(), "KAPI/TEKKANAT.DIO");
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_TRUE(RunDioSettingsSheet(window));
    EXPECT_FALSE(Exists(UserFile("KAPI/TEKKANAT.DIO")));

    // A parameter typed into the grid: saved when another type is chosen.
    std::string parameter;
    double value = 0.0;
    driver.AnswerDialog([&](QDialog& d) {
        auto& sheet = dynamic_cast<CDoorWindowSettingsSheet&>(d);
        CDoorWindowType* type = sheet.GetType();
        if (!type || type->Parameters().empty())
            return int(IDCANCEL);
        // Name and new value are copied out now, because choosing another type below replaces the
        // one they come from. The added 5.0 makes sure that the value really changes.
        parameter = type->Parameters()[0]->name;
        value = type->Parameters()[0]->value + 5.0;
        // Stands in for the user finishing an edit in the grid: row 0 is the first parameter and
        // column 1 holds its value.
        CCellInfo info;
        info.kind = CCellInfo::kCommit;
        info.row = 0;
        info.column = 1;
        // std::to_string writes six decimals, so 0.1234567 would be typed as 0.123457. That is why
        // the saved value is later compared to within 1e-6.
        info.text = std::to_string(value);
        sheet.Types().OnCellInfo(info);
        // The edited door has to be saved by this change of type: when OK is pressed, the window
        // type is already the current one.
        EXPECT_TRUE(sheet.ChooseType("PENCERE/SABIT.DIO"));
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_TRUE(RunDioSettingsSheet(window));
    // The name stays empty if the answer left early through Cancel, and the remaining checks would
    // then have nothing to look for.
    ASSERT_FALSE(parameter.empty()) << "the shipped door has parameters";
    ASSERT_TRUE(Exists(UserFile("KAPI/TEKKANAT.DIO")));
    auto saved = CDoorWindowType::Load(UserFile("KAPI/TEKKANAT.DIO"));
    ASSERT_FALSE(saved->IsLoadFailed());
    EXPECT_NEAR(saved->FindParameterByName(parameter)->value, value, 1e-6);
    EXPECT_EQ(Bytes(shipped), shippedBytes);
    // The window type was chosen but not edited, so choosing alone must not make a user copy of
    // it.
    EXPECT_FALSE(Exists(UserFile("PENCERE/SABIT.DIO")));
    // The record follows the last type chosen, and its path is now written with a forward slash.
    EXPECT_EQ(Record().GetText(DioField::TypePath, DioField::TypePathSize), "PENCERE/SABIT.DIO");
    // The user's copy is the one a door now gets.
    EXPECT_EQ(FindDioTypeFile("KAPI/TEKKANAT.DIO"), UserFile("KAPI/TEKKANAT.DIO"));
}

// The tree lists the user's own types beside the shipped ones; a user copy of a shipped type
// stands in its item; a user type is selected when it is the current one and chosen from
// its item.
TEST_F(DioSettingsSheetTest, TreeListsTheUsersTypesBesideTheShippedOnes)
{
    const std::string shipped = SourceDir() + "/data/DIO";
    // One shipped type is saved under two names below: one that covers a shipped file and one in a
    // folder of the user's own.
    auto type = CDoorWindowType::Load(shipped + "/KAPI/TEKKANAT.DIO");
    ASSERT_FALSE(type->IsLoadFailed());
    // The folders are made first so that both saves have somewhere to write; missing parent
    // folders are created along with them.
    std::filesystem::create_directories(GetUserDioFolder() + "/KAPI");
    std::filesystem::create_directories(GetUserDioFolder() + "/OZEL");
    ASSERT_TRUE(type->Save(UserFile("KAPI/TEKKANAT.DIO")));
    ASSERT_TRUE(type->Save(UserFile("OZEL/GENIS.DIO")));
    Record().SetText(DioField::TypePath, DioField::TypePathSize, "OZEL\\GENIS.DIO");
    driver.AnswerDialog([&](QDialog& d) {
        auto& sheet = dynamic_cast<CDoorWindowSettingsSheet&>(d);
        CFolderTree* tree = sheet.Types().Tree();
        EXPECT_NE(tree, nullptr);
        if (!tree)
            return int(IDCANCEL);
        struct Case {
            std::string path;
            bool listed;
        };
        // The third row is the important one: once the user has KAPI/TEKKANAT.DIO, the shipped
        // path of the same name must no longer be found in the tree. An untouched shipped type
        // keeps its item.
        const Case cases[] = {
            {UserFile("OZEL/GENIS.DIO"), true},
            {UserFile("KAPI/TEKKANAT.DIO"), true},
            {shipped + "/KAPI/TEKKANAT.DIO", false},  // the user's copy stands for it
            {shipped + "/PENCERE/SABIT.DIO", true},
        };
        for (const Case& c : cases)
            EXPECT_EQ(tree->FindItemByPath(c.path) != nullptr, c.listed) << c.path;
        const std::string* selected = tree->GetSelectedPath();
        // The pointer is tested before it is followed, since a tree with nothing selected may have
        // no path to give.
        EXPECT_TRUE(selected && *selected == UserFile("OZEL/GENIS.DIO"));
        EXPECT_EQ(sheet.GetTypeName(), "OZEL/GENIS.DIO");
        // Making the item current does what a click does: the sheet loads the type. The tree holds
        // full paths, while the type's name is relative to the DIO folder, so the same name
        // results for a user or a shipped file.
        tree->setCurrentItem(tree->FindItemByPath(UserFile("KAPI/TEKKANAT.DIO")));
        EXPECT_EQ(sheet.GetTypeName(), "KAPI/TEKKANAT.DIO");
        EXPECT_NE(sheet.GetType(), nullptr);
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_TRUE(RunDioSettingsSheet(window));
    EXPECT_EQ(Record().GetText(DioField::TypePath, DioField::TypePathSize), "KAPI/TEKKANAT.DIO");
}

// The fields A to F of the dimensioning page are named in its picture.
TEST_F(DioSettingsSheetTest, DimensioningPageShowsThePictureItsLettersName)
{
    driver.AnswerDialog([](QDialog& d) {
        SaveSheetPages(d, "door-window-settings");
        // Has to be asked while the dialog is open, as the label belongs to it.
        EXPECT_TRUE(ShowsPicture(d, CDioDimensionPage::PIC_ANNOTATION));
        return IDCANCEL;
    });
    EXPECT_FALSE(RunDioSettingsSheet(window));
}

// After a failed choice the sheet still holds the very same type object, and so does its plan
// preview, but the type name is empty. Code that uses the name must therefore be ready for a type
// without one.
TEST_F(DioSettingsSheetTest, ATypeThatDoesNotLoadLeavesTheOldOneShown)
{
    driver.AnswerDialog([&](QDialog& d) {
        auto& sheet = dynamic_cast<CDoorWindowSettingsSheet&>(d);
        // Kept as a bare pointer to compare identity: a reloaded copy of the same type would not
        // pass.
        const CDoorWindowType* before = sheet.GetType();
        EXPECT_NE(before, nullptr);
        EXPECT_FALSE(sheet.ChooseType("KAPI/YOK.DIO"));
        EXPECT_EQ(sheet.GetType(), before);
        EXPECT_EQ(sheet.GetTypeName(), "");
        EXPECT_EQ(sheet.Types().PlanPreview()->GetType(), before);
        return IDCANCEL;
    });
    EXPECT_FALSE(RunDioSettingsSheet(window));
}

// The type gets materials M0 to M7 with colours 10 to 17. The page has rows for the first six, so
// the last two must survive a save without ever having been in a control.
TEST_F(DioSettingsSheetTest, EightMaterialsShowSixAndKeepAllEight)
{
    auto type = CDoorWindowType::Load(SourceDir() + "/data/DIO/KAPI/TEKKANAT.DIO");
    type->Materials().clear();
    for (int i = 0; i < 8; ++i)
        type->Materials().push_back(
            std::make_unique<CDioMaterial>("M" + std::to_string(i), 10 + i, ""));
    // create_directories returns true when it has really made a folder, so this also shows that
    // the temporary user folder started without one of that name.
    ASSERT_TRUE(std::filesystem::create_directories(GetUserDioFolder() + "/TEST"));
    ASSERT_TRUE(type->Save(UserFile("TEST/SEKIZ.DIO")));
    Record().SetText(DioField::TypePath, DioField::TypePathSize, "TEST/SEKIZ.DIO");
    driver.AnswerDialog([&](QDialog& d) {
        // Each material row takes ten control ids: row k has its name at IDC_MATERIAL + 10 * k, so
        // row 2 is at + 20. The colour button sits one id after the name.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(CScriptedModalDriver::GetItem(d, P::IDC_MATERIAL + 10 * k), "M" + std::to_string(k));
        auto& page = dynamic_cast<CDoorWindowSettingsSheet&>(d).Placement();
        auto* colour = page.Item<CColorButton>(P::IDC_MATERIAL + 1);
        EXPECT_NE(colour, nullptr);
        if (colour)
            colour->SetColor(99);
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_TRUE(RunDioSettingsSheet(window));
    auto saved = CDoorWindowType::Load(UserFile("TEST/SEKIZ.DIO"));
    ASSERT_EQ(saved->Materials().size(), 8u);
    // The edited first row has the new colour. Index 6 still has 10 + 6 = 16 and index 7 its name,
    // which shows the hidden materials were written back unchanged.
    EXPECT_EQ(saved->Materials()[0]->colour, 99);
    EXPECT_EQ(saved->Materials()[6]->colour, 16);
    EXPECT_EQ(saved->Materials()[7]->name, "M7");
}

// Zero means different things in the two fields: a width of 0 is ignored and the old width stays,
// while an elevation of 0 is a real value and is stored.
TEST_F(DioSettingsSheetTest, CancelPutsTheSettingsBackAndZeroKeepsTheWidth)
{
    // All of the settings are copied, not just the door/window record, so a stray change elsewhere
    // would show as well.
    const std::vector<uint8_t> before(TheSettings().Data(), TheSettings().Data() + TheSettings().Size());
    driver.AnswerDialog([&](QDialog& d) {
        CScriptedModalDriver::SetItem(d, P::IDC_WIDTH, "2.5");
        CScriptedModalDriver::SetItem(d, P::IDC_ELEVATION, "0.9");
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    EXPECT_FALSE(RunDioSettingsSheet(window));
    EXPECT_EQ(std::vector<uint8_t>(TheSettings().Data(), TheSettings().Data() + TheSettings().Size()), before);

    // A known width is set first, so that the later check can tell a kept value from a default.
    Record().SetDouble(DioField::Width, 1.25);
    driver.AnswerDialog([&](QDialog& d) {
        CScriptedModalDriver::SetItem(d, P::IDC_WIDTH, "0");
        CScriptedModalDriver::SetItem(d, P::IDC_ELEVATION, "0");
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_TRUE(RunDioSettingsSheet(window));
    EXPECT_EQ(Record().GetDouble(DioField::Width), 1.25);
    EXPECT_EQ(Record().GetDouble(DioField::Elevation), 0.0);
}

TEST_F(DioSettingsSheetTest, AnObjectsNameIsUpperCasedAndCutTo39Characters)
{
    // The second case turns the dotless "ı", two bytes in UTF-8, into a plain "I". The third types
    // 45 letters and expects the first 39.
    const struct {
        std::string typed;
        std::string stored;
    } cases[] = {
        {"p12", "P12"},
        {"kapı", "KAPI"},
        {std::string(45, 'a'), std::string(39, 'A')},
    };
    for (const auto& c : cases) {
        std::string name = "P1";
        driver.AnswerDialog([&](QDialog& d) {
            EXPECT_EQ(CScriptedModalDriver::GetItem(d, T::IDC_NAME), "P1");
            CScriptedModalDriver::SetItem(d, T::IDC_NAME, c.typed);
            return CScriptedModalDriver::Press(IDOK)(d);
        });
        // Built directly with a pointer to the name, which the sheet shows on opening and writes
        // back on OK. The answer is queued beforehand because RunModal does not return until the
        // dialog is closed.
        CDoorWindowSettingsSheet sheet(window, &name);
        EXPECT_EQ(RunModal(sheet), IDOK);
        EXPECT_EQ(name, c.stored) << c.typed;
    }
}

TEST_F(DioSettingsSheetTest, AFailedWriteIsReported)
{
    // The user's data folder is a file: nothing can be written under it.
    std::ofstream(dir.File("tessaro")) << "x";
    driver.AnswerDialog([&](QDialog& d) {
        auto& sheet = dynamic_cast<CDoorWindowSettingsSheet&>(d);
        // Something has to differ first, as an unchanged type is not written and no error would
        // arise.
        if (sheet.GetType() && !sheet.GetType()->Parameters().empty())
            sheet.SetParameter(sheet.GetType()->Parameters()[0]->name,
                               sheet.GetType()->Parameters()[0]->value + 1.0);
        EXPECT_FALSE(sheet.SaveCurrentType());
        return IDCANCEL;
    });
    EXPECT_FALSE(RunDioSettingsSheet(window));
    const auto boxes = driver.Boxes();
    ASSERT_FALSE(boxes.empty());
    std::string expected;
    // The expected text is made from the same resource string with the user's path filled in, so
    // the message must name the file that could not be written.
    FormatResString(expected, CDoorWindowSettingsSheet::IDS_CANNOT_WRITE,
                    (GetUserDioFolder() + "/KAPI/TEKKANAT.DIO").c_str());
    EXPECT_EQ(boxes.front().text, expected);
}

namespace {

// A host whose door/window preview camera stands where a user left it.
class CCameraHost : public CDialogKitHost {
public:
    uint32_t GetColorRef(int) override { return 0; }
    double GetPenThickness(int) override { return 0.5; }
    void SetPenThickness(int, double) override {}
    QWidget* ActiveDrawingWidget() override { return nullptr; }
    PREVIEW_CAMERA* PreviewCamera(int kind) override
    {
        // Hands out the address of the host's own camera, so what the sheet stores there outlives
        // the sheet. Other kinds of preview get none.
        return kind == PREVIEW_DOOR_WINDOW ? &camera : nullptr;
    }
    PREVIEW_CAMERA camera{7.0, 20.0, 35.0};
};

} // namespace

void SendMouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               QPoint p)
{
    // Qt tells the button that caused an event from the buttons held during it: a press passes
    // left for both, a move passes none and left, a release passes left and none.
    QMouseEvent event(type, QPointF(p), w.mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    // sendEvent delivers at once, so the widget's state can be read on the next line without
    // running the event loop.
    QCoreApplication::sendEvent(&w, &event);
}

// The preview starts from the application's camera and leaves it where the user turned it,
// so the next opening of the sheet shows the type from there.
TEST_F(DioSettingsSheetTest, ThePreviewKeepsTheApplicationsCameraBetweenOpenings)
{
    CCameraHost host;
    CDialogKitHost* previous = SetDialogKitHost(&host);
    // The second round starts from the camera the first one left behind, which is what a reopened
    // sheet must show.
    for (int opening = 0; opening < 2; ++opening) {
        const PREVIEW_CAMERA before = host.camera;
        PREVIEW_CAMERA turned;
        driver.AnswerDialog([&](QDialog& d) {
            auto& sheet = dynamic_cast<CDoorWindowSettingsSheet&>(d);
            CGLPreviewButton* preview = sheet.Types().Preview();
            EXPECT_NE(preview, nullptr);
            if (!preview)
                return IDCANCEL;
            EXPECT_EQ(preview->Camera().distance, before.distance);
            EXPECT_EQ(preview->Camera().azimuth, before.azimuth);
            EXPECT_EQ(preview->Camera().polar, before.polar);
            // A drag of 10 pixels to the right and 20 up, enough to change both angles.
            SendMouse(*preview, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {50, 50});
            SendMouse(*preview, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {60, 30});
            SendMouse(*preview, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {60, 30});
            turned = preview->Camera();
            // Cancel is used on purpose: unlike the settings, the camera is kept even then.
            return IDCANCEL;
        });
        RunDioSettingsSheet(window);
        // Without a real turn the two comparisons with the host below would pass on an untouched
        // camera.
        EXPECT_NE(turned.azimuth, before.azimuth) << opening;
        EXPECT_EQ(host.camera.azimuth, turned.azimuth) << opening;
        EXPECT_EQ(host.camera.polar, turned.polar) << opening;
    }
    // The host is a local object, so the earlier one must be put back before this function ends.
    SetDialogKitHost(previous);
}

TEST_F(DioSettingsSheetTest, TheSheetFitsTheScreenAndScrollsItsTallestPage)
{
    // The placement page alone is taller than a 800 px screen leaves: the sheet keeps its
    // buttons in sight and lets the pages scroll.
    QSize opened;
    QRect available;
    bool scrolls = false;
    driver.AnswerDialog([&](QDialog& d) {
        available = d.screen()->availableGeometry();
        opened = d.size(); // the size it opens at
        // A page scrolls when its content needs more height than the scroll area shows; one such
        // page is enough.
        for (const QScrollArea* area : d.findChildren<QScrollArea*>())
            scrolls = scrolls || area->widget()->minimumSizeHint().height() > area->height();
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    RunDioSettingsSheet(window);
    // A default QSize is invalid, so this fails if the dialog was never opened.
    ASSERT_TRUE(opened.isValid());
    EXPECT_LE(opened.height(), available.height() - 40) << "screen " << available.height();
    // Not shrunk below what the screen leaves either: the pages are made as the sheet opens.
    EXPECT_GE(opened.height(), std::min(available.height() - 120, 850)) << "screen " << available.height();
    EXPECT_LE(opened.width(), available.width());
    EXPECT_EQ(scrolls, available.height() < 1000) << "screen " << available.height();
}
