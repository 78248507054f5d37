// The editing commands that cut, join or add objects regenerate only around what they took
// away, changed and added: after each step, its undo and its redo the plan must be the one a
// full regeneration makes, and a line far from the step must not be regenerated.

#include "CutJoinTestSupport.h"

#include "architecture/DoorWindowTestSupport.h"
#include "architecture/WallTrimCommand.h"
#include "editing/ArrayDuplication.h"
#include "editing/BreakCommand.h"
#include "editing/ChamferCommand.h"
#include "editing/CopyCommand.h"
#include "editing/FilletCommand.h"
#include "editing/GenexplodeCommand.h"
#include "editing/PasteCommand.h"
#include "editing/TrclmnCommand.h"
#include "editing/TrimCommand.h"
#include "model/ObjectClipboard.h"
#include "model/Settings.h"
#include "structure/Axis.h"
#include "structure/Column.h"
#include "support/DrawnPlan.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

struct STEP_ROW {
    const char* name;
    std::function<void()> step;
    bool wholeUndo = false;   // the undo brings back a kind the local road does not cover
};

}  // namespace

class CutJoinAddRegenerationTest : public CutJoinTest {
protected:
    CutJoinAddRegenerationTest() : guard({DRAFTING_DEFAULTS})
    {
        ObjectClipboard().Clear();
        sentinel = new CCountingLine(window);
        sentinel->AssignNewId();
        sentinel->SetVertexXY(0, 100, 100);
        sentinel->SetVertexXY(1, 101, 100);
        window->GetObjects().Add(sentinel);
    }
    ~CutJoinAddRegenerationTest() override { ObjectClipboard().Clear(); }

    // Every object but the far line, and every joint (negative ids).
    DRAWN_PLAN Snapshot() { return SnapshotDrawnPlan(*window, device, sentinel); }

    // Runs the step, then compares the plan as it left it against the same plan regenerated
    // whole (1e-12, relative); the far line must have been left alone.
    void ExpectAsAFullRegeneration(const std::string& when, const std::function<void()>& step, bool local = true)
    {
        const int before = sentinel->regenerations;
        step();
        const DRAWN_PLAN after = Snapshot();
        if (local) {
            EXPECT_EQ(sentinel->regenerations, before) << when << ": the whole plan was regenerated";
        }
        window->Regenerate();
        ExpectDrawnPlansAlike(*window, after, Snapshot(), when);
    }

    CSettingsRecordGuard guard;
    CCountingLine* sentinel = nullptr;
};

TEST_F(CutJoinAddRegenerationTest, EachStepUndoAndRedoLeaveThePlanAsAFullRegeneration)
{
    // The objects each row works on, beside the every-kind plan (above y = 10) or in it.
    // A line joined at both ends to others, broken in its middle.
    AddLine(10, 24, 12, 24);
    AddLine(12, 24, 20, 24);
    AddLine(20, 24, 20, 28);
    AddCircle(34, 24, 2);
    // A line and the cutter across it.
    AddLine(22, 28, 30, 28);
    const int32_t cutter = AddLine(26, 27, 26, 29);
    // Two corners of two lines apart, each line meeting another at its other end.
    for (const double x : {0.0, 14.0}) {
        AddLine(x + 0, 12, x + 2, 14);
        AddLine(x + 2, 14, x + 7, 14);
        AddLine(x + 8, 15, x + 8, 20);
        AddLine(x + 8, 20, x + 12, 20);
    }
    // A T of walls, the wall split holding a door, the wall extended leaving another that met
    // it there.
    std::vector<CWall*> tee =
        AddWalls({{{24, 12}, {34, 12}}, {{30, 13}, {30, 19}}, {{30, 19}, {34, 19}}, {{26, 13}, {30, 13}}});
    auto* door = new CDoorWindow(window);
    door->AssignNewId();
    door->SetReference(CDoorWindow::REFERENCE_AXIS);
    door->SetMeasuredFrom(CDoorWindow::FROM_START);
    door->SetDistance(1.0);
    door->SetWidth(1.0);
    door->SetHeight(2.1);
    door->SetDoorType(OpeningType(4));
    window->GetObjects().Add(door);
    door->AddParent(*tee[0], true);
    // Axes above the plan's (10, 6) and (0, 6) columns, for their top edges: one parallel to
    // the edge, one sloped (the column becomes a polygon one).
    for (const auto& [a, b] : {std::pair<POINT2D, POINT2D>{{8.5, 6.5}, {12.5, 6.5}}, {{-1.5, 6.4}, {1.5, 6.6}}}) {
        auto* axis = new CAxis(window);
        axis->AssignNewId();
        axis->SetExtendToBorder(false);
        axis->SetVertexXY(0, a.x, a.y);
        axis->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(axis);
        axis->Rejoin();
    }
    window->Regenerate();

    CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    drafting.SetByte(DraftingField::PasteTakesCoordinates, 1);
    drafting.SetDouble(DraftingField::ChamferDistance1, 1.0);
    drafting.SetDouble(DraftingField::ChamferDistance2, 1.5);
    const auto join = [this](int32_t id, double radius, double x) {
        TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(DraftingField::FilletRadius, radius);
        Start(id);
        Click(x + 4, 14);
        Click(x + 8, 17);
        if (Running())
            Click(x + 8, 17);
    };
    const STEP_ROW rows[] = {
        {"BREAK of a line joined at both ends",
         [&] {
             Start(CBreakCommand::ID_BREAK);
             Click(13, 24);
             Click(14, 24);
             Click(17, 24);
         }},
        {"BREAK of a circle",
         [&] {
             Start(CBreakCommand::ID_BREAK);
             Click(36, 24);
             Click(36, 24);
             Click(34, 26);
         }},
        {"FILLET of two lines", [&] { join(CFilletCommand::ID_FILLET, 0.0, 0); }},
        {"FILLET of two lines with an arc", [&] { join(CFilletCommand::ID_FILLET, 1.0, 14); }},
        {"CHAMFER of two lines", [&] { join(CChamferCommand::ID_CHAMFER, 0.0, 0); }},
        // The column at a corner of walls and beams: everything it cuts there is cut again.
        {"TRCLMN of a corner column's top edge",
         [&] {
             Start(CTrclmnCommand::ID_TRCLMN);
             Click(10, 6);
             Click(10, 6.2);
             Click(12, 6.5);
         }},
        {"TRCLMN of a corner column's top edge to a sloped axis",
         [&] {
             Start(CTrclmnCommand::ID_TRCLMN);
             Click(0, 6);
             Click(0, 6.2);
             Click(1, 6.6);
             EXPECT_EQ(Object(plan.columns[3]), nullptr) << "the column was not replaced";
         }},
        // The copies land on the joints of the plan's two lines.
        {"ARRAY of a column",
         [&] {
             SelectObjects({plan.columns[0]});
             EXPECT_EQ(CArrayDuplication::Run(*window, 2, 2, 2, CArrayDuplication::TYPE_BETWEEN), 2);
         }},
        // One of the pasted lines shares a joint with the plan's lines.
        {"PASTE of two lines and a column",
         [&] {
             SelectObjects({plan.lines[0], plan.lines[1], plan.columns[3]});
             Start<CCopyCommand>(CCopyCommand::ID_COPY);
             Click(0, 0);
             Start<CPasteCommand>(CPasteCommand::ID_PASTE);
             Click(0, 0);
             Move(3, 1);
             Click(2, 0);
         }},
        {"WALLTRIM at a T, the split wall holding a door",
         [&] {
             Start(CWallTrimCommand::ID_WALLTRIM);
             Click(33, 12);
             Click(30, 16);
         }},
        {"GENEXPLODE of a block",
         [&] {
             SelectObjects({plan.block});
             Start<CGenexplodeCommand>(CGenexplodeCommand::ID_GENEXPLODE);
             EndSelection();
         }},
        {"TRIM of a line by another (the boundary commands)",
         [&] {
             SelectObjects({cutter});
             Start<CTrimCommand>(CTrimCommand::ID_TRIM);
             EndSelection();
             Click(23, 28);
             Key(27);
         }},
    };
    for (const STEP_ROW& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t records = window->GetUndoCurrent();
        ExpectAsAFullRegeneration("the step", row.step);
        EXPECT_FALSE(Running());
        ASSERT_GT(window->GetUndoCurrent(), records) << "no step was made";
        EXPECT_EQ(CheckPlanConsistency(*window, false), "");
        ExpectAsAFullRegeneration("its undo", [this] { window->Undo(); }, !row.wholeUndo);
        ExpectAsAFullRegeneration("its redo", [this] { window->Redo(); });
        EXPECT_EQ(CheckPlanConsistency(*window, false), "");
    }
}

// Esc after a pick gives the step up: nothing changed, so only what was picked is brought up to
// date, never the whole plan, and no step is recorded.
TEST_F(CutJoinAddRegenerationTest, EscAfterAPickRegeneratesOnlyWhatWasPicked)
{
    AddLine(0, 12, 2, 14);
    AddLine(2, 14, 7, 14);
    AddLine(8, 15, 8, 20);
    window->Regenerate();
    const struct {
        const char* name;
        int32_t command;
        int clicks;   // picks made before Esc
    } rows[] = {
        {"BREAK after picking the line", CBreakCommand::ID_BREAK, 1},
        {"BREAK after its first point", CBreakCommand::ID_BREAK, 2},
        {"FILLET after the first line", CFilletCommand::ID_FILLET, 1},
        {"CHAMFER after the first line", CChamferCommand::ID_CHAMFER, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t records = window->GetUndoCurrent();
        ExpectAsAFullRegeneration("Esc", [&] {
            Start(row.command);
            Click(4, 14);
            if (row.clicks > 1)
                Click(5, 14);
            ASSERT_TRUE(Running());
            Key(27);
        });
        EXPECT_FALSE(Running());
        EXPECT_EQ(window->GetUndoCurrent(), records) << "a step was recorded";
    }
}
