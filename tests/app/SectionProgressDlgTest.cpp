// A section run in the program shows its phases in the progress dialog, and Esc with Yes stops
// it before a window is made.
#include "app/MainFrame.h"
#include "app/ProgressDlg.h"
#include "app/SectionProgressDlg.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Story.h"
#include "platform/ModalDriver.h"
#include "platform/ScriptedModalDriver.h"
#include "render/SectionTestSupport.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using namespace section_test;

// A box that looks at the progress dialog while the run collects it, and may press Esc there.
class CWatchingBox : public CDrawObject {
public:
    CWatchingBox(CDrawWnd* window, CMainFrame& frame, bool pressEsc)
        : CDrawObject(window, 0), m_frame(frame), m_pressEsc(pressEsc)
    {
        SetType(2);
    }
    std::unique_ptr<CDrawObject> Clone() const override { return nullptr; }
    // The job calls this in the middle of CutSection, so what is recorded here is the dialog's
    // state during the run. The test reads it back only afterwards.
    void AddSectionFaces(CFaceModel* model) override
    {
        // The faces go in before any Esc, so a run that ends with no window was stopped and did
        // not merely find nothing to cut.
        AddBox(*model, 0.0, -0.2, 0.4, 0.2, 0.0, 3.0);
        CProgressDlg* dialog = m_frame.ProgressDialog();
        // With no dialog, firstLine stays empty and lines stays 0, which fails the test's checks
        // on both.
        if (!dialog)
            return;
        firstLine = dialog->LineText(0);
        lines = dialog->LineCount();
        if (m_pressEsc) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the dialog handles Esc while the
            // job is still collecting.
            QApplication::sendEvent(dialog, &esc);
        }
    }

    std::string firstLine;
    int lines = 0;

private:
    CMainFrame& m_frame;
    bool m_pressEsc;
};

class SectionProgressDlgTest : public ::testing::Test {
protected:
    SectionProgressDlgTest() : driverScope(driver)
    {
        frame = std::make_unique<CMainFrame>();
        frame->OnCreate();
        SetCurrentProject(&project);
        window = project.InsertStory(0, true)->GetWindow();
    }
    // Members are destroyed in reverse order, which would take the project before the frame. The
    // explicit reset makes the frame go first, while the project still exists.
    ~SectionProgressDlgTest() override
    {
        SetCurrentProject(nullptr);
        frame.reset();
    }

    // Declared before driverScope, which is constructed from it and must be destroyed before it.
    CScriptedModalDriver driver;
    CModalDriverScope driverScope;
    std::unique_ptr<CMainFrame> frame;
    CProject project;
    CDrawWnd* window = nullptr;
};

TEST_F(SectionProgressDlgTest, ARunShowsItsPhasesAndEscWithYesStopsIt)
{
    struct Case {
        const char* name;
        bool pressEsc;
        // 0 queues no answer, for the case where no question is expected.
        int answer;
        size_t windows;
    };
    const Case cases[] = {
        {"left alone", false, 0, 1},
        {"Esc, then No", true, IDNO, 1},
        {"Esc, then Yes", true, IDYES, 0},
    };
    for (const Case& c : cases) {
        driver.Clear();
        if (c.answer)
            driver.AnswerBox(c.answer);
        auto* box = new CWatchingBox(window, *frame, c.pressEsc);
        box->SetId(1);
        window->GetObjects().Add(box);
        SECTION_LINE line = MakeLine({{-1.0, 0.0}, {6.0, 0.0}});
        CSectionJob job(&line, window, CSectionJob::MODE_SECTION);
        job.CutSection();
        EXPECT_EQ(box->firstLine, "Kesit alınıyor.") << c.name;
        EXPECT_EQ(box->lines, 2) << c.name;
        EXPECT_EQ(frame->ProgressNesting(), 0) << c.name;
        EXPECT_EQ(project.GetFurtherWindows().size(), c.windows) << c.name;
        if (c.pressEsc) {
            // Asserted rather than expected, because the next line indexes the first box.
            ASSERT_EQ(driver.Boxes().size(), 1u) << c.name;
            EXPECT_EQ(driver.Boxes()[0].text, "İşlemden Vazgeçilsin mi ?") << c.name;
        }
        // Loops over a copy of the list, since closing a window may change the project's own list.
        // Closing them lets the next case count from zero.
        for (const auto& made : std::vector<std::shared_ptr<CDrawWnd>>(project.GetFurtherWindows())) {
            made->SetAskOnClose(false);
            project.CloseWindow(made.get());
        }
        // Taken out of the window's objects before it is deleted, so the next case cuts only its
        // own box.
        window->GetObjects().Remove(box);
        delete box;
    }
}

} // namespace
