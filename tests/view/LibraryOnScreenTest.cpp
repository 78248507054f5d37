// A shipped bed placed with the mouse in a story window of the main frame: "LIBRARY" started
// by its id, the bed dragged to its place, clicked down, turned with Enter and the pointer,
// clicked again, painted, then undone, which leaves the picture as it was. With
// TESSARO_SCREENSHOTS set to a folder the window is saved there after each step.

#include "app/MainFrame.h"
#include "architecture/LibraryCommand.h"
#include "architecture/LibraryObject.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

TEST(LibraryOnScreen, BedPlacedWithTheMouseTurnedAndUndone)
{
    const CRawRecord saved = TheSettings().Record(LIBRARY_DEFAULTS);
    const std::vector<uint8_t> savedDefaults(saved.Data(), saved.Data() + saved.Size());
    const std::string savedFolder = GetProgramFolder();
    SetProgramFolder(SourceDir() + "/data");
    ClearLibraryCache();
    CRawRecord defaults = TheSettings().Record(LIBRARY_DEFAULTS);
    defaults.SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, "YATAK1.ZLB");
    defaults.SetInt(LibraryField::InsertionMode, 3);
    defaults.SetDouble(LibraryField::Angle, 0.0);
    // Two clicks: the first sets the bed down, the second commits it.
    const uint8_t fastDrawing = TheSettings().Record(DRAFTING_DEFAULTS).GetByte(DraftingField::FastDrawing);
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);

    CProject project("yatak odası");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->ZoomToRect(-1, -1, 9, 7);
        ProcessEventsFor(300);
        const QImage before = view->grab().toImage();
        auto pixel = [&](double x, double y) { return ClientPixel(*plan, x, y); };

        std::unique_ptr<CCommand> command(CreateCommand(CLibraryCommand::ID_LIBRARY, plan));
        ASSERT_NE(command, nullptr);
        auto* library = dynamic_cast<CLibraryCommand*>(command.get());
        ASSERT_NE(library, nullptr);
        plan->StartCommand(std::move(command));
        SendLeftMouse(view, QEvent::MouseMove, pixel(1, 1));
        SendLeftMouse(view, QEvent::MouseMove, pixel(3, 2));
        ProcessEventsFor(100);
        // The bed's outline follows the pointer.
        const QImage dragging = view->grab().toImage();
        EXPECT_GT(ChangedAround(before, dragging, pixel(3, 2), 4), 0);
        SaveScreenshot(view, "library-dragging.png");

        LeftClickAt(view, pixel(3, 2));
        PressKey(view, Qt::Key_Return, "\r");
        SendLeftMouse(view, QEvent::MouseMove, pixel(3, 5));
        ProcessEventsFor(100);
        EXPECT_NEAR(library->GetObject()->GetAngle(), 90.0, 1e-6);
        SaveScreenshot(view, "library-turning.png");
        LeftClickAt(view, pixel(3, 5));
        ProcessEventsFor(300);
        ASSERT_EQ(CountObjectsOfType(*plan, OBJ_LIBRARY_OBJECT), 1);
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "library-placed.png");
        const QImage placed = view->grab().toImage();
        // The bed (0.9 wide, 2 long) turned by 90 degrees about (3, 2): its foot edge lies along
        // y = 2 left of the insertion point, where it would have had its head end unturned.
        EXPECT_GT(ChangedAround(before, placed, pixel(2.0, 2.0), 4), 0);
        EXPECT_EQ(ChangedAround(before, placed, pixel(3.45, 4.0), 4), 0);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_EQ(CountObjectsOfType(*plan, OBJ_LIBRARY_OBJECT), 0);
        SaveScreenshot(view, "library-undone.png");
        EXPECT_TRUE(view->grab().toImage() == before);
    }
    SetCurrentProject(nullptr);
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, fastDrawing);
    ClearLibraryCache();
    SetProgramFolder(savedFolder);
    CRawRecord record = TheSettings().Record(LIBRARY_DEFAULTS);
    std::copy(savedDefaults.begin(), savedDefaults.end(), record.Data());
}
