// The view commands that run on top of another command: pan, references, zoom, local point,
// joint selection. Each is started through the factory on a scripted window and fed clicks.

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/UndoRecord.h"
#include "view/RefCommand.h"

#include <cmath>
#include <memory>

namespace {

class TransparentCommandsTest : public CommandTest {
protected:
    // Starts the command of the id through the factory; returns it while it runs (null once
    // it has ended).
    CCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr) << id;
        if (!command)
            return nullptr;
        CCommand* started = command.get();
        window->StartCommand(std::move(command));
        return window->GetCommand() == started ? started : nullptr;
    }
    const COORDINATE_INPUT& Input() const { return window->GetCoordinateInput(); }
    size_t HistorySize() const { return window->GetZoomHistory().size(); }
};

} // namespace

TEST_F(TransparentCommandsTest, PanMovesTheViewAsOneUndoStepOfThreeRecords)
{
    CTwoPointCommand* underneath = StartTwoPoint();
    const size_t before = HistorySize();
    const ZOOM_RECORD last = window->GetZoomHistory().back();
    ASSERT_NE(Start(13080), nullptr);
    EXPECT_TRUE(window->GetTransparentCommand() != nullptr);
    Click(10.0, 10.0);
    Move(15.0, 12.0);
    Click(15.0, 12.0);

    EXPECT_EQ(window->GetTransparentCommand(), nullptr);
    EXPECT_EQ(window->GetCurrentCommand(), underneath) << "the command underneath resumes";
    EXPECT_TRUE(underneath->points.empty()) << "the pan's clicks are not the drawing command's";
    ASSERT_EQ(HistorySize(), before + 1);
    const ZOOM_RECORD& moved = window->GetZoomHistory().back();
    EXPECT_DOUBLE_EQ(moved.factor, 1.0);
    EXPECT_NEAR(moved.x1, last.x1 - 5.0, 1e-9);
    EXPECT_NEAR(moved.y1, last.y1 - 2.0, 1e-9);
    EXPECT_NEAR(moved.x2, last.x2 - 5.0, 1e-9);
    EXPECT_NEAR(moved.y2, last.y2 - 2.0, 1e-9);
    ASSERT_EQ(window->GetUndoTop(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(window->GetUndoRecord(i)->GetGroupIndex(), i);

    window->Undo();
    EXPECT_EQ(window->GetUndoCurrent(), 0) << "one step undoes all three records";
    EXPECT_EQ(HistorySize(), before);
    EXPECT_EQ(status.Last(), "Kaydırma geri alındı.");
    window->Redo();
    EXPECT_EQ(window->GetUndoCurrent(), 3);
    EXPECT_EQ(status.Last(), "Kaydırma ileri alındı.");
}

TEST_F(TransparentCommandsTest, APanOntoItsOwnStartDoesNothing)
{
    const size_t before = HistorySize();
    ASSERT_NE(Start(13080), nullptr);
    Click(10.0, 10.0);
    Click(10.0, 10.0);
    EXPECT_EQ(window->GetTransparentCommand(), nullptr);
    EXPECT_EQ(HistorySize(), before);
    EXPECT_EQ(window->GetUndoTop(), 0);
}

TEST_F(TransparentCommandsTest, ReferenceCommandsToggleTheirAid)
{
    // Each step starts a command and then gives two points when it still runs.
    struct Step {
        int32_t id;
        bool perpendicularAfter;
        bool parallelAfter;
        bool angleLockAfter;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"PERP twice: on, then off",
         {{13450, true, false, true}, {13450, false, false, false}}},
        {"PARL twice: on, then off",
         {{13460, false, true, true}, {13460, false, false, false}}},
        {"PARL replaces PERP", {{13450, true, false, true}, {13460, false, true, true}}},
        {"PERP replaces PARL", {{13460, false, true, true}, {13450, true, false, true}}},
    };
    for (const Case& c : cases) {
        window->GetCoordinateInput() = COORDINATE_INPUT{};
        for (const Step& step : c.steps) {
            if (Start(step.id)) {
                Click(2.0, 2.0);
                Click(12.0, 2.0);
            }
            EXPECT_EQ(window->GetTransparentCommand(), nullptr) << c.what;
            EXPECT_EQ(Input().perpendicularReference != 0, step.perpendicularAfter) << c.what;
            EXPECT_EQ(Input().parallelReference != 0, step.parallelAfter) << c.what;
            EXPECT_EQ(Input().locks[COORDINATE_INPUT::ANGLE] != 0, step.angleLockAfter) << c.what;
        }
    }
}

TEST_F(TransparentCommandsTest, ReferenceAnglesFromAnObjectAndFromTwoPoints)
{
    const double c30 = std::cos(M_PI / 6.0) * 10.0, s30 = std::sin(M_PI / 6.0) * 10.0;
    AddLine(1.0, 1.0, 1.0 + c30, 1.0 + s30);
    struct Case {
        int32_t id;
        bool onObject;
        double angle;
    };
    for (const Case& c : {Case{13460, true, 30.0}, Case{13450, true, 120.0},
                          Case{13460, false, 45.0}, Case{13450, false, 135.0}}) {
        window->GetCoordinateInput() = COORDINATE_INPUT{};
        CCommand* reference = Start(c.id);
        ASSERT_NE(reference, nullptr);
        if (c.onObject) {
            // The object under the cursor is the reference: one click is enough.
            Click(1.0 + c30 / 2.0, 1.0 + s30 / 2.0);
        } else {
            Click(20.0, 2.0);
            Click(20.0, 2.0);   // the same point again is refused, the command waits
            EXPECT_EQ(status.Last(), "Başlangıç ve bitiş noktaları aynı olamaz !");
            EXPECT_NE(window->GetTransparentCommand(), nullptr);
            Click(25.0, 7.0);
        }
        EXPECT_EQ(window->GetTransparentCommand(), nullptr);
        EXPECT_NEAR(Input().values[COORDINATE_INPUT::ANGLE], c.angle, 1e-9) << c.id;
        EXPECT_EQ(Input().locks[COORDINATE_INPUT::ANGLE], 1);
    }
}

TEST_F(TransparentCommandsTest, ZoomVariantsAndTheirUndoRecords)
{
    AddLine(0.0, 0.0, 30.0, 20.0);
    window->UpdateExtents();
    const size_t start = HistorySize();

    // A zoom window: two clicks, one record in the history and one undo record.
    ASSERT_NE(Start(13020), nullptr);
    Click(5.0, 5.0);
    Click(15.0, 12.0);
    EXPECT_EQ(window->GetTransparentCommand(), nullptr);
    EXPECT_EQ(HistorySize(), start + 1);
    EXPECT_EQ(window->GetUndoTop(), 1);
    const ZOOM_RECORD& zoomed = window->GetZoomHistory().back();
    EXPECT_DOUBLE_EQ(zoomed.x1, 5.0);
    EXPECT_DOUBLE_EQ(zoomed.y2, 12.0);

    // Extents: a second record and undo record, at once.
    EXPECT_EQ(Start(13030), nullptr) << "done in Start";
    EXPECT_EQ(HistorySize(), start + 2);
    EXPECT_EQ(window->GetUndoTop(), 2);

    // Previous: one step back, with a zoom-back undo record.
    EXPECT_EQ(Start(13040), nullptr);
    EXPECT_EQ(HistorySize(), start + 1);
    EXPECT_EQ(window->GetUndoTop(), 3);
    window->Undo();
    EXPECT_EQ(HistorySize(), start + 2) << "undoing the step back zooms in again";
    window->Redo();

    // All: back to the first record, no undo record.
    EXPECT_EQ(Start(13050), nullptr);
    EXPECT_EQ(HistorySize(), 1u);
    EXPECT_EQ(window->GetUndoTop(), 3);
    // Previous with one record left: nothing recorded, the window says so.
    EXPECT_EQ(Start(13040), nullptr);
    EXPECT_EQ(window->GetUndoTop(), 3);
    EXPECT_EQ(HistorySize(), 1u);
}

TEST_F(TransparentCommandsTest, ZoomSelectionReplacesTheCommandAndFitsTheSelection)
{
    CLine* line = AddLine(10.0, 10.0, 50.0, 30.0);
    CTwoPointCommand* underneath = StartTwoPoint();
    // Nothing selected: the command ends without zooming, and the drawing command is gone.
    const size_t before = HistorySize();
    EXPECT_EQ(Start(14360), nullptr);
    EXPECT_EQ(HistorySize(), before);
    EXPECT_NE(window->GetCurrentCommand(), static_cast<CCommand*>(underneath));
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());

    line->Select();
    window->SetSelectedCount(window->RebuildSelection());
    EXPECT_EQ(Start(14360), nullptr);
    ASSERT_EQ(HistorySize(), before + 1);
    const ZOOM_RECORD& fitted = window->GetZoomHistory().back();
    const BOX2D& box = line->GetBox();
    const double margin = 0.025 * (box.xmax - box.xmin);
    EXPECT_NEAR(fitted.x1, box.xmin - margin, 1e-9);
    EXPECT_NEAR(fitted.y1, box.ymin - margin, 1e-9);
    EXPECT_NEAR(fitted.x2, box.xmax + margin, 1e-9);
    EXPECT_NEAR(fitted.y2, box.ymax + margin, 1e-9);
    EXPECT_EQ(window->GetUndoTop(), 1);
}

TEST_F(TransparentCommandsTest, LocalPointClearsTheAidsAndPutsThemBackWithLocalCoordinates)
{
    // A perpendicular reference holds the angle lock; X and length are typed for one point.
    auto setUp = [&] {
        COORDINATE_INPUT& input = window->GetCoordinateInput();
        input = COORDINATE_INPUT{};
        input.locks = {1, 0, 1, 1};
        input.values = {3.0, 0.0, 2.5, 30.0};
        input.perpendicularReference = 1;
        input.referenceAngle = 17.0;
    };
    struct Case {
        bool cancel;
        uint8_t localAfter;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        CTwoPointCommand* underneath = StartTwoPoint();
        setUp();
        ASSERT_NE(Start(13060), nullptr);
        EXPECT_EQ(Input().locks, (std::array<uint8_t, 4>{}));
        EXPECT_EQ(Input().perpendicularReference, 0);
        EXPECT_EQ(Input().referenceAngle, 0.0);
        EXPECT_EQ(status.Last(), "Lokal koordinat sisteminin orijin noktasını belirleyin.");
        if (c.cancel)
            Key(27);
        else
            Click(4.0, 6.0);
        EXPECT_EQ(window->GetTransparentCommand(), nullptr);
        EXPECT_EQ(window->GetCurrentCommand(), underneath);
        EXPECT_TRUE(underneath->points.empty());
        EXPECT_EQ(Input().localX, c.localAfter);
        EXPECT_EQ(Input().localY, c.localAfter);
        EXPECT_EQ(Input().perpendicularReference, 1);
        EXPECT_EQ(Input().locks[COORDINATE_INPUT::ANGLE], 1) << "held by the reference";
        EXPECT_DOUBLE_EQ(Input().values[COORDINATE_INPUT::ANGLE], 30.0);
        EXPECT_DOUBLE_EQ(Input().referenceAngle, 17.0);
        if (!c.cancel) {
            // Typed X and Y now count from the picked point.
            EXPECT_DOUBLE_EQ(Input().lastPoint.x, 4.0);
            EXPECT_DOUBLE_EQ(Input().lastPoint.y, 6.0);
        }
        window->CancelCommands();
    }
}

TEST_F(TransparentCommandsTest, JointSelectionTogglesByClickAndByRectangle)
{
    AddLine(2.0, 2.0, 8.0, 2.0);
    AddLine(8.0, 2.0, 8.0, 9.0);
    CNode* a = window->FindNodeAt(2.0, 2.0);
    CNode* b = window->FindNodeAt(8.0, 2.0);
    CNode* c = window->FindNodeAt(8.0, 9.0);
    ASSERT_TRUE(a && b && c);
    ASSERT_NE(Start(11600), nullptr);
    EXPECT_EQ(status.Last(), "Düğüm noktalarını seçin.");

    Click(2.0, 2.0);
    EXPECT_TRUE(a->IsSelected());
    Click(2.0, 2.0);
    EXPECT_FALSE(a->IsSelected()) << "a click on a selected joint deselects it";

    // A rectangle from (1, 1) to (9, 5): a and b lie strictly inside, c outside.
    b->Select();
    Click(1.0, 1.0);
    Move(9.0, 5.0);
    Click(9.0, 5.0);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected()) << "toggled";
    EXPECT_FALSE(c->IsSelected());
    EXPECT_EQ(status.Last(), "2 düğüm noktası bulundu.");
    EXPECT_NE(window->GetTransparentCommand(), nullptr) << "stays for more clicks";

    // A joint on the rectangle's edge is not inside it.
    Click(8.0, 1.0);
    Click(9.0, 9.0);
    EXPECT_FALSE(c->IsSelected());

    // The right button hands back to the command underneath.
    window->OnRightButtonDown(false, Px(20.0), Py(20.0));
    EXPECT_EQ(window->GetTransparentCommand(), nullptr);
    EXPECT_TRUE(a->IsSelected()) << "the selection stays for the command underneath";
}
