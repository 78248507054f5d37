// Every dialog the menus open, and every running command's settings dialog, fits a 1280 x 800
// screen with its title bar: each menu entry is chosen in a project with an open plan, the
// settings button is pressed while the command it started runs, and each dialog that comes up
// is shown, measured and cancelled. The dialogs opened from other dialogs, or only with a
// camera, a camera path, a section or a stair at hand, are opened by their runners.

#include "app/MainFrame.h"
#include "app/toolbars/ZelMenuBar.h"
#include "drafting/Line.h"
#include "model/Command.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/SectionFields.h"
#include "platform/Profile.h"
#include "render/CameraPath.h"
#include "render/LightSource.h"
#include "render/Renderer.h"
#include "render/dialogs/CameraAnimDlg.h"
#include "render/dialogs/OpenGLSettingsDlg.h"
#include "render/dialogs/RenderSettingsSheet.h"
#include "render/dialogs/SectionListDlg.h"
#include "render/dialogs/SectionSheet.h"
#include "render/dialogs/SectionViewDlg.h"
#include "stair/StairDefinition.h"
#include "stair/StairDialogs.h"
#include "support/TestEnvironment.h"
#include "widgets/ColorButton.h"
#include "widgets/HatchOptionsDlg.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
constexpr int kTitleBar = 30; // what a window manager's title bar takes above the dialog

// Menu entries left out: those that end the program, start another, or close or replace the
// project the walk runs in.
const std::set<unsigned> kLeftOut = {
    57665, // exit
    14270, // help (another program)
    11290, // new project
    11310, // close project
    12470, // close all windows
    11380, // the working-mode switch: the walk runs in both modes instead
    14340, // sketch mode, in which only the sketch commands run
};

std::vector<unsigned> MenuCommandIds(CMainFrame& frame)
{
    std::vector<unsigned> ids;
    std::function<void(CZelPopupMenu*)> walk = [&](CZelPopupMenu* popup) {
        popup->Rebuild();
        for (QAction* action : popup->actions()) {
            if (auto* sub = qobject_cast<CZelPopupMenu*>(action->menu())) {
                walk(sub);
                continue;
            }
            bool ok = false;
            const unsigned id = action->data().toUInt(&ok);
            // Window lists and recent files name what is open, not a dialog of their own.
            if (ok && id != 0 && !(id >= 3000 && id <= 4510) && !(id >= 57600 && id <= 57700 && id != 57665))
                ids.push_back(id);
        }
    };
    for (CZelToolbarMenuButton* button : frame.MenuBarOfFrame()->Buttons())
        if (CZelPopupMenu* popup = frame.MenuBarOfFrame()->PopupOf(button))
            walk(popup);
    return ids;
}

void AddLines(CDrawWnd* window, int n)
{
    for (int i = 0; i < n; ++i) {
        auto* line = new CLine(window);
        line->SetVertex(0, i * 1.0, 0.0, 0.0);
        line->SetVertex(1, i * 1.0 + 0.5, 4.0, 0.0);
        line->AssignNewId();
        window->GetObjects().Add(line);
        line->ConnectNew();
    }
}

struct MEASURED {
    unsigned command;
    std::string title;
    std::string className;
    QSize size;
};

class DialogScreenFit : public ::testing::Test {
protected:
    DialogScreenFit() : driverScope(driver)
    {
        SetProfileFilePath(dir.File("profile.ini"));
        frame = std::make_unique<CMainFrame>();
        frame->OnCreate();
        frame->resize(kScreenWidth, kScreenHeight);
        frame->show();
    }
    ~DialogScreenFit() override
    {
        frame.reset();
        SetCurrentProject(nullptr);
        SetProfileFilePath({});
    }
    CDrawWnd* Plan()
    {
        CProject* project = CurrentProject();
        if (!project || !project->GetStory(0)->GetWindow()) {
            frame->CloseAllWindows();
            frame->DeleteProject();
            auto fresh = std::make_unique<CProject>("EV");
            project = fresh.get();
            frame->SetProject(std::move(fresh));
            project->GetStory(0)->OpenWindow(true);
            QApplication::processEvents();
        }
        return project->GetStory(0)->GetWindow();
    }
    // Queues steps that show each dialog as the user would get it, measure it and cancel it.
    void MeasureNextDialogs(unsigned command)
    {
        driver.Clear();
        for (int i = 0; i < 8; ++i)
            driver.AnswerDialog([this, command](QDialog& dialog) {
                // Not shown (the previews need OpenGL): the size it was given, or the size its
                // layout asks for.
                dialog.ensurePolished();
                if (dialog.layout())
                    dialog.layout()->activate();
                const QSize size = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
                measured.push_back({command, dialog.windowTitle().toStdString(), dialog.metaObject()->className(), size});
                return int(IDCANCEL);
            });
    }

    // Every measured dialog fits the screen with its title bar.
    void ExpectAllFit() const
    {
        std::ostringstream table;
        for (const MEASURED& m : measured) {
            table << m.command << " " << m.className << " \"" << m.title << "\" " << m.size.width() << " x "
                  << m.size.height() << "\n";
            EXPECT_LE(m.size.width(), kScreenWidth) << m.command << " " << m.className << " " << m.title;
            EXPECT_LE(m.size.height() + kTitleBar, kScreenHeight) << m.command << " " << m.className << " " << m.title;
        }
        // DIALOG_SIZES=1 prints the table of what was measured.
        if (std::getenv("DIALOG_SIZES"))
            std::printf("%s", table.str().c_str());
    }

    CTempDir dir;
    CScriptedModalDriver driver;
    CModalDriverScope driverScope;
    std::unique_ptr<CMainFrame> frame;
    std::vector<MEASURED> measured;
};

} // namespace

TEST_F(DialogScreenFit, EveryDialogOfTheMenusAndOfTheRunningCommandsFitsA1280By800Screen)
{
    Plan();
    const std::vector<unsigned> ids = MenuCommandIds(*frame);
    ASSERT_GT(ids.size(), 100u);
    // The architectural plan's commands, then the formwork plan's.
    for (int32_t mode : {0, 1}) {
        for (unsigned id : ids) {
            if (kLeftOut.count(id))
                continue;
            CDrawWnd* plan = Plan();
            CurrentProject()->SetWorkingMode(mode);
            frame->ActivateDrawFrame(*plan);
            // Two selected lines, for the commands that work on a selection.
            if (plan->GetObjects().GetCount() == 0)
                AddLines(plan, 2);
            frame->OnCommand(11210);
            MeasureNextDialogs(id);
            frame->OnCommand(id);
            QApplication::processEvents();
            // A command that now runs in the plan has its settings behind the bar's settings button.
            plan = CurrentProject() ? CurrentProject()->GetStory(0)->GetWindow() : nullptr;
            if (plan && plan->GetCommand() && plan->GetCommand() != plan->GetIdleCommand()) {
                frame->OnCommand(CCommand::ID_PRIMITIVE_SETTINGS);
                QApplication::processEvents();
                if (plan == (CurrentProject() ? CurrentProject()->GetStory(0)->GetWindow() : nullptr))
                    plan->CancelCommands();
            }
            driver.Clear();
        }
    }
    // The walk reaches the plain dialogs and the object settings, not only a few.
    std::set<std::string> classes;
    for (const MEASURED& m : measured)
        classes.insert(m.className);
    EXPECT_GE(classes.size(), 42u);
    ExpectAllFit();
}

TEST_F(DialogScreenFit, TheDialogsOpenedFromOtherDialogsOrWithAnObjectAtHandFitA1280By800Screen)
{
    CDrawWnd* plan = Plan();
    // A camera for the render sheet and the section perspective, a camera path for the
    // animation, a section for the section dialogs.
    auto camera = std::make_unique<CLightSource>(plan, CLightSource::KIND_CAMERA);
    camera->SetVertex(0, 2.0, -8.0, 1.5);
    camera->SetNumber(1);
    plan->GetObjects().Add(camera.release());
    auto made = std::make_unique<CCameraPath>(plan);
    made->AddKey(0.0, -10.0, 1.6, 0.0, 90.0, 0.0);
    made->AddKey(2.0, -10.0, 1.6, 0.0, 80.0, 0.0);
    made->AssignNewId();
    CCameraPath& path = *made;
    plan->GetObjects().Add(made.release());
    TheSettings().InitRecord(SECTION_DEFAULTS);
    SECTION_LINE section;
    section.points = {{-1, 0}, {6, 0}};
    const CRawRecord global = TheSettings().Record(SECTION_DEFAULTS);
    std::memcpy(section.settings.data(), global.Data(), section.settings.size());
    CurrentProject()->sectionLines.push_back(section);
    CStairDefinition stair;
    const std::string stairs = std::string(SourceDir()) + "/data/STAIR/";
    stair.ReadText(stairs + "U_SAHANLIKLI.TWR");
    ASSERT_FALSE(stair.HasReadError());

    struct CASE {
        const char* what;
        const char* className; // the dialog the row must reach, so that no row passes unmeasured
        std::function<void()> open;
    };
    std::string title;
    const CASE cases[] = {
        {"colour pop-up of a colour button", "CColorPopupDlg",
         [&] {
             CColorPopupDlg popup(frame.get(), 7);
             popup.DoModal();
         }},
        {"hatch options with colours", "CHatchOptionsDlg",
         [&] {
             CHatchOptionsDlg options(frame.get(), true);
             options.DoModal();
         }},
        {"OpenGL settings of the render sheet", "COpenGLSettingsDlg", [&] { RunOpenGLSettingsDlg(frame.get()); }},
        {"render settings sheet, ray trace", "CRenderSettingsSheet",
         [&] { RunRenderSettingsSheet(CRenderer::KIND_RAY_TRACE, &title, false); }},
        {"render settings sheet, settings only", "CRenderSettingsSheet",
         [&] { RunRenderSettingsSheet(CRenderer::KIND_RAY_TRACE, &title, true); }},
        {"section settings sheet", "CSectionSheet", [&] { RunSectionSheetDlg(plan); }},
        {"section list", "CSectionListDlg", [&] { OpenSectionList(*plan); }},
        {"section perspective", "CSectionViewDlg", [&] { RunSectionViewDlg(CRenderer::KIND_PERSPECTIVE); }},
        {"camera animation", "CCameraAnimDlg", [&] { RunCameraAnimDlg(*plan, path); }},
        {"stair editor sheet", "CStairEditSheet", [&] { RunStairEditSheet(plan, &stair); }},
    };
    for (const CASE& c : cases) {
        const size_t before = measured.size();
        MeasureNextDialogs(0);
        c.open();
        QApplication::processEvents();
        driver.Clear();
        bool reached = false;
        for (size_t i = before; i < measured.size(); ++i)
            reached = reached || measured[i].className == c.className;
        EXPECT_TRUE(reached) << c.what << ": " << c.className << " did not come up";
    }
    ExpectAllFit();
}
