// QREPORT in the program's main frame (offscreen, or on an X server): the "Metraj" entry of the
// "Oluştur" menu clicked with the mouse writes the report command file of the story and starts
// the report program on it.

#include "app/MainFrame.h"
#include "editing/QreportCommand.h"
#include "editing/ReportFile.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Story.h"
#include "platform/CacheFolder.h"
#include "platform/Profile.h"
#include "structure/Slab.h"
#include "support/EditingPlan.h"
#include "support/FrameTestSupport.h"
#include "support/TestEnvironment.h"
#include "view/DrawWndView.h"
#include "view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QMenu>

#include <fstream>
#include <sstream>

namespace {

// Filled by RecordStart as one flat list: the program, the folder, then the arguments in order.
// The click in the menu is checked through it at the end of the test.
std::vector<std::string> g_started;

// Takes the launcher's place, so no process is started, and answers true as for a start that
// worked. It replaces the list instead of adding to it, so only the last start is kept.
bool RecordStart(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder)
{
    g_started = {program, folder};
    g_started.insert(g_started.end(), arguments.begin(), arguments.end());
    return true;
}

} // namespace

TEST(QreportInFrame, TheMenuEntryClickedWritesTheFileAndStartsTheReportProgram)
{
    CTempDir cache;
    const std::string previousFolder = SetUserCacheFolder(cache.Path());
    const ReportLauncher previousLauncher = SetReportLauncher(&RecordStart);
    // The list is global: an entry left from an earlier run in the same process could pass for
    // this one's start.
    g_started.clear();
    CProject project("metraj");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    const EVERY_KIND_PLAN ids = BuildEveryKindPlan(*plan);
    auto* room = new CSlab(plan, CSlab::KIND_ROOM);
    room->AssignNewId();
    room->SetName("Salon");
    // Drops whatever vertices the new slab may have, so its outline is just the four corners added
    // next.
    room->RemoveVertices(room->GetVertexCount());
    for (const POINT2D& p : {POINT2D{0.1, 0.1}, POINT2D{9.9, 0.1}, POINT2D{9.9, 5.9}, POINT2D{0.1, 5.9}})
        room->AppendVertex(p.x, p.y, 0.0);
    for (int32_t id : ids.walls)
        room->AddParent(*plan->FindObjectById(id), true);
    plan->GetObjects().Add(room);
    {
        // Set before the frame is built, so that its profile is already the one in the temporary
        // folder.
        SetProfileFilePath(cache.File("profile.ini"));
        CMainFrame frame;
        frame.OnCreate();
        frame.move(0, 0);
        ASSERT_NE(OpenStoryOnScreen(frame, *project.GetStory(0), 200), nullptr);
        QAction* entry = FrameMenuAction(frame, CQreportCommand::ID_QREPORT);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text().toStdString(), "&Metraj");
        ASSERT_TRUE(entry->isEnabled());
        auto* menu = qobject_cast<QMenu*>(entry->parent());
        ASSERT_NE(menu, nullptr);
        // popup() returns at once, where exec() would wait for a choice and the test could not
        // send the mouse events.
        menu->popup(frame.mapToGlobal(QPoint(40, 40)));
        ProcessEventsFor(100);
        ASSERT_TRUE(menu->isVisible());
        // The popup fills itself again as it opens: the entry is found anew.
        entry = nullptr;
        for (QAction* action : menu->actions())
            if (action->data().toUInt() == CQreportCommand::ID_QREPORT)
                entry = action;
        ASSERT_NE(entry, nullptr);
        // actionGeometry() is in the menu's own coordinates, which is why the events go to the
        // menu and not to the frame.
        const QPoint at = menu->actionGeometry(entry).center();
        // The move makes the entry the menu's current one; the release then triggers it.
        SendLeftMouse(menu, QEvent::MouseMove, at);
        SendLeftMouse(menu, QEvent::MouseButtonPress, at);
        SendLeftMouse(menu, QEvent::MouseButtonRelease, at);
        ProcessEventsFor(200);
        EXPECT_EQ(plan->GetCommand(), plan->GetIdleCommand());
    }
    // Binary mode keeps the \r\n pairs that the checks below look for.
    std::ifstream in(cache.File("zelrpt.tmp"), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_NE(bytes.str().find("ZEL_CMD_PRINT_DATA\r\nSalon\r\n0\r\n4\r\n"), std::string::npos);
    EXPECT_TRUE(bytes.str().ends_with("ZEL_CMD_END_REPORT\r\n"));
    // The file is passed by its bare name, with its folder given separately.
    EXPECT_EQ(g_started, (std::vector<std::string>{CReportFile::ProgramPath(), cache.Path(), "zelrpt.tmp"}));
    SetReportLauncher(previousLauncher);
    SetUserCacheFolder(previousFolder);
    // The project is a local of this test, so the global pointer must let go of it before it is
    // destroyed.
    SetCurrentProject(nullptr);
    SetProfileFilePath({});
}
