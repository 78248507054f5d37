// An ARRAY run in the program shows "Objeler çoğaltılıyor." in the progress dialog over its
// copies, and Esc answered Yes stops it with the plan and its history as they were.
#include "app/ArrayProgressDlg.h"
#include "app/MainFrame.h"
#include "app/ProgressDlg.h"
#include "drafting/Line.h"
#include "editing/ArrayDuplication.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Story.h"
#include "platform/ModalDriver.h"
#include "platform/ScriptedModalDriver.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QWindow>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

CMainFrame* g_frame = nullptr;
int g_escAtStep = 0;       // 0: never
std::string g_firstLine;

// The program's progress, with Esc pressed in its dialog before the chosen copy is counted.
class CEscPressingProgress : public CArrayProgressDlg {
public:
    bool Step() override
    {
        CProgressDlg* dialog = g_frame->ProgressDialog();
        if (dialog && g_firstLine.empty())
            g_firstLine = dialog->LineText(0);
        if (dialog && ++m_steps == g_escAtStep) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &esc);
        }
        return CArrayProgressDlg::Step();
    }

private:
    int m_steps = 0;
};

std::unique_ptr<CArrayProgress> MakeEscPressingProgress()
{
    return std::make_unique<CEscPressingProgress>();
}

class ArrayProgressDlgTest : public ::testing::Test {
protected:
    ArrayProgressDlgTest() : driverScope(driver)
    {
        frame = std::make_unique<CMainFrame>();
        frame->OnCreate();
        g_frame = frame.get();
        SetCurrentProject(&project);
        window = project.InsertStory(0, true)->GetWindow();
        previousMaker = SetArrayProgressMaker(&MakeEscPressingProgress);
        auto line = std::make_unique<CLine>(window);
        line->SetVertexXY(0, 0, 0);
        line->SetVertexXY(1, 1, 0);
        line->AssignNewId();
        CDrawObject* added = line.release();
        window->GetObjects().Add(added);
        added->ConnectNew();
        added->Regenerate();
        added->UpdateExtents();
        lineId = added->GetId();
    }
    ~ArrayProgressDlgTest() override
    {
        SetArrayProgressMaker(previousMaker);
        SetCurrentProject(nullptr);
        g_frame = nullptr;
        frame.reset();
    }
    void SelectLine()
    {
        window->FindObjectById(lineId)->Select();
        window->RebuildSelection();
    }

    CScriptedModalDriver driver;
    CModalDriverScope driverScope;
    std::unique_ptr<CMainFrame> frame;
    CProject project;
    CDrawWnd* window = nullptr;
    ArrayProgressMaker previousMaker = nullptr;
    int32_t lineId = 0;
};

TEST_F(ArrayProgressDlgTest, ARunShowsItsProgressAndEscWithYesLeavesThePlanAsItWas)
{
    struct Case {
        const char* name;
        int escAt;
        int answer;
        int32_t made;
    };
    const Case cases[] = {
        {"left alone", 0, 0, 50},
        {"Esc, then No", 7, IDNO, 50},
        {"Esc, then Yes", 7, IDYES, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->ClearUndo();
        const int objects = window->GetObjects().GetCount();
        driver.Clear();
        if (c.answer)
            driver.AnswerBox(c.answer);
        g_escAtStep = c.escAt;
        g_firstLine.clear();
        SelectLine();
        EXPECT_EQ(CArrayDuplication::Run(*window, 50, 2, 0, CArrayDuplication::TYPE_BETWEEN), c.made);
        EXPECT_EQ(g_firstLine, "Objeler çoğaltılıyor.");
        EXPECT_EQ(frame->ProgressNesting(), 0);
        EXPECT_EQ(window->GetObjects().GetCount(), objects + c.made);
        if (c.made)
            EXPECT_GT(window->GetUndoTop(), c.made);
        else
            EXPECT_EQ(window->GetUndoTop(), 0);
        if (c.escAt) {
            ASSERT_EQ(driver.Boxes().size(), 1u);
            EXPECT_EQ(driver.Boxes()[0].text, "İşlemden Vazgeçilsin mi ?");
        }
        if (c.made)
            window->Undo();
        EXPECT_EQ(window->GetObjects().GetCount(), objects);
    }
}

// ARRAY runs from its dialog's OK, with that dialog still modal. Qt blocks every window that
// the modal one is not an ancestor of (transients included): a progress dialog so blocked is
// drawn under the dialog and never sees the Esc that stops the run. Whatever modal window is
// up when an operation begins, its progress must stay reachable, and a modal window that goes
// first must not leave the frame holding a dead progress dialog.
TEST_F(ArrayProgressDlgTest, AProgressBegunUnderAModalDialogIsNotBlockedByIt)
{
    for (const bool modalGoesFirst : {false, true}) {
        SCOPED_TRACE(modalGoesFirst ? "modal dialog deleted first" : "progress ended first");
        auto modal = std::make_unique<QDialog>(frame.get());
        modal->setModal(true);
        modal->show();
        ASSERT_NE(QGuiApplication::modalWindow(), nullptr);

        CProgressDlg* progress = frame->BeginProgress(1);
        ASSERT_NE(progress, nullptr);
        ASSERT_NE(progress->windowHandle(), nullptr);
        EXPECT_TRUE(QGuiApplication::modalWindow()->isAncestorOf(progress->windowHandle(),
                                                                 QWindow::IncludeTransients));
        // Esc asks its question over the progress, not over the frame the dialogs cover.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(progress, &esc);
        const size_t boxesBefore = driver.Boxes().size();
        EXPECT_TRUE(progress->CancelRequested());
        ASSERT_EQ(driver.Boxes().size(), boxesBefore + 1);
        const QWidget* owner = driver.Boxes().back().owner;
        ASSERT_NE(owner, nullptr);
        EXPECT_TRUE(owner == progress || progress->isAncestorOf(owner));
        if (modalGoesFirst) {
            modal.reset();
            EXPECT_EQ(frame->ProgressDialog(), nullptr);
        }
        frame->EndProgress();
        EXPECT_EQ(frame->ProgressNesting(), 0);
        EXPECT_EQ(frame->ProgressDialog(), nullptr);
    }
}

} // namespace
