// Labels, level marks and section level marks made with the mouse in a story window of the
// main frame and undone: each command started by its id, its clicks sent to the view (the
// label's text through the scripted input box), the annotation painted, then one undo step
// that gives back the picture of before. With TESSARO_SCREENSHOTS set to a folder the window
// is saved there after each placement.

#include "app/MainFrame.h"
#include "drafting/LabelCommand.h"
#include "drafting/LdimCommand.h"
#include "drafting/SelevCommand.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/ScriptedModalDriver.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

TEST(AnnotationOnScreen, LabelLevelMarkAndSectionLevelMarkMadeWithTheMouseAndUndone)
{
    const CDefaultSettingsScope defaults{LABEL_DEFAULTS, LEVEL_DEFAULTS, SECTION_LEVEL_DEFAULTS};
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CProject project("etiket");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    struct Case {
        int32_t commandId;
        int32_t type;
        std::vector<QPoint> clicks;  // from the middle of the view
        const char* text;            // typed into the input box, or null
        const char* screenshot;
    };
    const Case cases[] = {
        {CLabelCommand::ID_LABEL, OBJ_LABEL, {{-60, 40}, {0, -20}, {80, -20}}, "Beton", "label.png"},
        {CLdimCommand::ID_LDIM, OBJ_LEVEL_MARK, {{0, 0}}, nullptr, "level-mark.png"},
        {CSelevCommand::ID_SELEV, OBJ_SECTION_LEVEL_MARK, {{0, 0}, {60, -30}}, nullptr, "section-level-mark.png"},
    };
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        const QPoint middle(view->width() / 2, view->height() / 2);
        const QImage empty = view->grab().toImage();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.commandId);
            if (c.text)
                driver.AnswerInput(true, c.text);
            plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(c.commandId, plan)));
            for (const QPoint& click : c.clicks)
                LeftClickAt(view, middle + click);
            ProcessEventsFor(300);
            EXPECT_TRUE(driver.AllAnswersUsed());
            int made = 0;
            for (CDrawObject* o : plan->GetObjects())
                made += o->GetType() == c.type ? 1 : 0;
            ASSERT_EQ(made, 1);
            plan->Invalidate();
            ProcessEventsFor(300);
            SaveScreenshot(view, c.screenshot);
            EXPECT_NE(view->grab().toImage(), empty);

            plan->Undo();
            plan->Invalidate();
            ProcessEventsFor(300);
            EXPECT_TRUE(plan->GetObjects().begin() == plan->GetObjects().end());
            EXPECT_EQ(view->grab().toImage(), empty);
        }
    }
    SetCurrentProject(nullptr);
}
