// A text typed with the mouse and keyboard into a story window of the main frame: TEXT started
// by its id, two clicks, two lines typed, Enter on the empty third line; the text painted, then
// undone. With TESSARO_SCREENSHOTS set to a folder the window is saved there on the way.

#include "app/MainFrame.h"
#include "drafting/Text.h"
#include "drafting/TextCommands.h"
#include "geometry/ColorPalette.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/WindowDevice.h"

#include "ViewTestSupport.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>
#include <memory>

namespace {

// Types the text as key presses and releases: letters with their text, Enter as the key.
void Type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        const bool enter = c == QChar('\n');
        const int key = enter ? Qt::Key_Return
                              : (c.isLetter() && c.unicode() < 128 ? int(c.toUpper().unicode())
                                                                  : int(Qt::Key_unknown));
        const QString typed = enter ? QString("\r") : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
}

std::vector<CText*> Texts(const CDrawWnd& plan)
{
    std::vector<CText*> texts;
    for (CDrawObject* o : plan.GetObjects())
        if (o->GetType() == OBJ_TEXT)
            texts.push_back(static_cast<CText*>(o));
    return texts;
}


} // namespace

TEST(TextOnScreen, TypedWithMouseAndKeysThenUndone)
{
    const CSettingsRecordGuard kept{DRAFTING_DEFAULTS};
    CRawRecord defaults = TheSettings().Record(DRAFTING_DEFAULTS);
    defaults.SetInt(DraftingField::DraftColour, 1);
    defaults.SetDouble(DraftingField::TextHeight, 1.0);
    CProject project("yazi");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(plan->IsPainted());

        std::unique_ptr<CCommand> command(CreateCommand(CTextCommand::ID_TEXT, plan));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), "TEXT");
        plan->StartCommand(std::move(command));
        const int w = view->width(), h = view->height();
        const QPoint start(w / 4, h / 2);
        LeftClickAt(view, start);
        LeftClickAt(view, start + QPoint(w / 4, 0));
        // A character the code page cannot hold is refused with the beep.
        const int beeps = DefaultTestDriver().BeepCount();
        Type(view, QString::fromUtf8("Kat planı\nÖlçekΩ"));
        EXPECT_EQ(DefaultTestDriver().BeepCount(), beeps + 1);
        ProcessEventsFor(200);
        SaveScreenshot(view, "text-typing.png");
        ASSERT_EQ(Texts(*plan).size(), 1u);
        EXPECT_TRUE(Texts(*plan)[0]->IsTyping());
        Type(view, "\n\n");
        ProcessEventsFor(300);
        ASSERT_EQ(Texts(*plan).size(), 1u);
        CText* text = Texts(*plan)[0];
        EXPECT_EQ(text->GetText(), "Kat planı\rÖlçek");
        EXPECT_FALSE(text->IsTyping());
        EXPECT_TRUE(plan->GetCommand()->IsIdle());
        SaveScreenshot(view, "text-made.png");

        // The letters are painted in the text's colour right of the insertion point, on both
        // lines.
        const QImage image = view->grab().toImage();
        const QColor ink = ColorRefToQColor(ProjectHost().GetColorRef(1));
        const int lineHeight = plan->WorldLengthToPixels(1.0);
        ASSERT_GT(lineHeight, 4);
        const QRect firstLine(start.x(), start.y() - lineHeight, w / 3, lineHeight);
        const QRect secondLine(start.x(), start.y() + lineHeight / 5, w / 3, lineHeight);
        EXPECT_GT(CountColour(image, firstLine, ink), 20);
        EXPECT_GT(CountColour(image, secondLine, ink), 20);
        // A full repaint shows the same.
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_GT(CountColour(view->grab().toImage(), secondLine, ink), 20);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_TRUE(Texts(*plan).empty());
        SaveScreenshot(view, "text-undone.png");
        const QImage after = view->grab().toImage();
        EXPECT_EQ(CountColour(after, firstLine, ink), 0);
        EXPECT_EQ(CountColour(after, secondLine, ink), 0);
    }
    SetCurrentProject(nullptr);
}
