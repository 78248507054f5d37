#include "DraftingTestSupport.h"
#include "StandInKinds.h"
#include "drafting/Hatch.h"
#include "drafting/HatchCommand.h"
#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/UndoRecords.h"

#include <functional>

namespace {

class HatchCommandTest : public CommandTest {
protected:
    HatchCommandTest()
    {
        const CRawRecord record = TheSettings().Record(HATCH_DEFAULTS);
        m_defaults.assign(record.Data(), record.Data() + record.Size());
        s_settingsRuns = 0;
        m_previousDialog = SetHatchSettingsDialog([](CDrawWnd*) {
            ++s_settingsRuns;
            return false;
        });
    }
    ~HatchCommandTest() override
    {
        SetHatchSettingsDialog(m_previousDialog);
        CRawRecord record = TheSettings().Record(HATCH_DEFAULTS);
        std::copy(m_defaults.begin(), m_defaults.end(), record.Data());
    }
    // Started as the program starts it: made by the factory from its id.
    CHatchCommand* StartHatch(int32_t id, const std::string& name)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        auto* started = dynamic_cast<CHatchCommand*>(command.get());
        EXPECT_NE(started, nullptr) << id;
        if (!started)
            return nullptr;
        EXPECT_EQ(started->GetName(), name);
        EXPECT_EQ(started->GetCommandId(), id);
        window->StartCommand(std::move(command));
        return started;
    }
    std::vector<CHatch*> Hatches() const
    {
        std::vector<CHatch*> hatches;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == OBJ_HATCH)
                hatches.push_back(static_cast<CHatch*>(o));
        return hatches;
    }

    static inline int s_settingsRuns = 0;

private:
    HatchSettingsDialog m_previousDialog = nullptr;
    std::vector<uint8_t> m_defaults;
};

}  // namespace

// Polygons given by clicks: a click near the first corner closes the polygon only once it has
// three corners (before that it is a corner like any other); the closing click adds none.
TEST_F(HatchCommandTest, ClicksGiveCornersAndCloseNearTheFirst)
{
    const struct {
        const char* what;
        std::vector<POINT2D> clicks;
        bool done;
        int vertices;   // of the finished hatch, or of the one in progress
        bool lines;     // the finished hatch has fill lines (it has an area)
    } cases[] = {
        {"three corners, then the first again", {{2, 2}, {20, 2}, {20, 15}, {2.3, 2.2}}, true, 3, true},
        {"the first again after two corners is a corner", {{2, 2}, {20, 2}, {2, 2}}, false, 3, false},
        {"... and after that it closes", {{2, 2}, {20, 2}, {2, 2}, {2, 2}}, true, 3, false},
        {"outside the pick tolerance: a corner", {{2, 2}, {20, 2}, {20, 15}, {2.6, 2}}, false, 4, false},
        {"four corners", {{2, 2}, {20, 2}, {20, 15}, {2, 15}, {2, 2}}, true, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->CancelCommands();
        for (CHatch* h : Hatches())
            delete window->GetObjects().RemoveByKey(h->GetId());
        const int32_t undoBefore = window->GetUndoTop();
        CHatchCommand* command = StartHatch(CHatchCommand::ID_HATCH, "HATCH");
        for (const POINT2D& p : c.clicks)
            Click(p.x, p.y);
        const std::vector<CHatch*> hatches = Hatches();
        if (c.done) {
            ASSERT_EQ(hatches.size(), 1u);
            EXPECT_EQ(hatches[0]->GetVertexCount(), c.vertices);
            EXPECT_EQ(hatches[0]->GetKind(), CHatch::KIND_PARAMETRIC);
            EXPECT_EQ(hatches[0]->GetSegments().empty(), !c.lines);
            EXPECT_EQ(window->GetUndoTop(), undoBefore + 1);
            EXPECT_TRUE(window->GetCommand()->IsIdle());
        } else {
            EXPECT_TRUE(hatches.empty());
            ASSERT_EQ(window->GetCommand(), command);
            ASSERT_NE(command->GetHatchInProgress(), nullptr);
            EXPECT_EQ(command->GetHatchInProgress()->GetVertexCount(), c.vertices);
        }
    }
}

// Local undo steps back one corner at a time and finally to the start; Esc drops the hatch in
// progress; a finished hatch goes with one UNDO and comes back with REDO.
TEST_F(HatchCommandTest, LocalUndoEscapeAndUndo)
{
    CHatchCommand* command = StartHatch(CHatchCommand::ID_HATCH, "HATCH");
    for (const POINT2D& p : {POINT2D{2, 2}, POINT2D{20, 2}, POINT2D{20, 15}})
        Click(p.x, p.y);
    for (const int expected : {2, 1}) {
        command->LocalUndo();
        ASSERT_NE(command->GetHatchInProgress(), nullptr);
        EXPECT_EQ(command->GetHatchInProgress()->GetVertexCount(), expected);
        EXPECT_EQ(command->GetBasePoint().x, expected == 2 ? 20.0 : 2.0);
    }
    command->LocalUndo();
    EXPECT_EQ(command->GetHatchInProgress(), nullptr);
    EXPECT_EQ(command->GetPointCount(), 0);
    // The next click is a first corner again.
    Click(5, 5);
    EXPECT_EQ(command->GetHatchInProgress()->GetVertexCount(), 1);
    Key(27);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    EXPECT_TRUE(Hatches().empty());

    StartHatch(CHatchCommand::ID_HATCH_BITMAP, "HATCH BITMAP");
    for (const POINT2D& p : {POINT2D{2, 2}, POINT2D{20, 2}, POINT2D{20, 15}, POINT2D{2, 2}})
        Click(p.x, p.y);
    ASSERT_EQ(Hatches().size(), 1u);
    EXPECT_EQ(Hatches()[0]->GetKind(), CHatch::KIND_BITMAP);
    window->Undo();
    EXPECT_TRUE(Hatches().empty());
    window->Redo();
    EXPECT_EQ(Hatches().size(), 1u);
}

// "HATCH USER" clicked inside a slab hatches the whole slab with its pattern, its opening cut
// out, following the slab, as one undo step.
TEST_F(HatchCommandTest, SlabClickHatchesTheWholeSlab)
{
    CStandInKinds standIns{OBJ_SLAB, OBJ_SLAB_HOLE};
    auto* slab = new CStandInObject(window.get(), OBJ_SLAB, {{1, 1}, {30, 1}, {30, 20}, {1, 20}});
    auto* opening = new CStandInObject(window.get(), OBJ_SLAB_HOLE, {{10, 5}, {15, 5}, {15, 10}, {10, 10}});
    window->GetObjects().Add(slab);
    window->GetObjects().Add(opening);
    slab->AddChild(*opening);
    slab->UpdateExtents();
    opening->UpdateExtents();
    HATCH_PATTERN pattern;
    const int32_t undoBefore = window->GetUndoTop();
    CHatchCommand* command = StartHatch(CHatchCommand::ID_HATCH_USER, "HATCH USER");
    EXPECT_EQ(command->GetKind(), CHatch::KIND_PATTERN);
    Click(20, 15);
    ASSERT_EQ(Hatches().size(), 1u);
    CHatch* hatch = Hatches()[0];
    EXPECT_EQ(hatch->GetKind(), CHatch::KIND_PATTERN);
    EXPECT_EQ(hatch->GetParentId(0), slab->GetId());
    EXPECT_EQ(hatch->GetVertexCount(), 4);
    EXPECT_EQ(hatch->GetRegion().holes.size(), 1u);
    EXPECT_EQ(window->GetUndoTop(), undoBefore + 1);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    window->Undo();
    EXPECT_TRUE(Hatches().empty());
}

// "HATCH SETTINGS" opens the settings and goes on as "HATCH" (13420) whatever the answer:
// Enter in the idle state afterwards asks for 13420.
TEST_F(HatchCommandTest, SettingsThenEnterRepeatsTheLineHatch)
{
    CHatchCommand* command = StartHatch(CHatchCommand::ID_HATCH_SETTINGS, "HATCH SETTINGS");
    EXPECT_EQ(s_settingsRuns, 1);
    EXPECT_EQ(command->GetCommandId(), CHatchCommand::ID_HATCH);
    EXPECT_EQ(command->GetKind(), CHatch::KIND_PARAMETRIC);
    EXPECT_EQ(command->GetCursorId(), CHatchCommand::CURSOR_HATCH);
    Key(27);
    ASSERT_TRUE(window->GetCommand()->IsIdle());
    frame.commands.clear();
    Key(13);
    EXPECT_EQ(frame.commands, (std::vector<int32_t>{CHatchCommand::ID_HATCH}));
}

// The cross at the first corner is drawn inverted with the band and so taken away by the next
// drawing of it: none stays on the screen after Esc or after the hatch is finished.
TEST_F(HatchCommandTest, FirstCornerCrossLeavesNoTrace)
{
    const std::vector<POINT2D> closing{{2, 2}, {20, 2}, {20, 15}, {2, 2}};
    const std::vector<POINT2D> cancelled{{2, 2}, {20, 2}};
    for (const auto* clicks : {&closing, &cancelled}) {
        SCOPED_TRACE(clicks == &closing ? "finished" : "Esc");
        device.Clear();
        StartHatch(CHatchCommand::ID_HATCH, "HATCH");
        for (const POINT2D& p : *clicks)
            Click(p.x, p.y);
        if (clicks == &cancelled)
            Key(27);
        ASSERT_TRUE(window->GetCommand()->IsIdle());
        int mode = 13;   // R2_COPYPEN
        int strokes = 0;
        for (const RECORDED_CALL& call : device.Calls()) {
            if (call.op == "SetROP2")
                mode = int(call.args.at(0));
            if (call.op == "LineTo") {
                EXPECT_EQ(mode, 6) << "a stroke of the cross painted over (not R2_NOT)";
                ++strokes;
            }
        }
        // Two strokes a cross, and each cross drawn is drawn again to take it away.
        EXPECT_GT(strokes, 0);
        EXPECT_EQ(strokes % 4, 0);
    }
}
