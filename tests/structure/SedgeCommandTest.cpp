// The slab edge command driven through the window's mouse and keys: the kind of edge each
// working mode draws, chains of edges, refused points, an edge that exists already, members
// split where an edge snapped onto them (undone in one step), the chain's local undo, and Esc.

#include "architecture/Wall.h"
#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Node.h"
#include "model/UndoRecords.h"
#include "platform/StringTable.h"
#include "structure/Beam.h"
#include "structure/MemberCommandTestSupport.h"
#include "structure/SedgeCommand.h"
#include "structure/SlabEdgeKind.h"
#include "support/SettingsRecordGuard.h"

namespace {

constexpr uint32_t kEsc = 27;

class SedgeCommandTest : public CommandTest {
protected:
    SedgeCommandTest() { project.SetWorkingMode(CProject::MODE_FORMWORK); }
    ~SedgeCommandTest() override { window->CancelCommands(); }

    CSedgeCommand* Start()
    {
        std::unique_ptr<CCommand> command(CreateCommand(CSedgeCommand::ID_SEDGE, window.get()));
        auto* started = dynamic_cast<CSedgeCommand*>(command.get());
        EXPECT_NE(started, nullptr);
        window->StartCommand(std::move(command));
        return started;
    }
    std::vector<CDrawObject*> OfType(int32_t type) const
    {
        std::vector<CDrawObject*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == type)
                out.push_back(o);
        return out;
    }
    CDrawObject* Find(int32_t type, POINT2D a, POINT2D b) const
    {
        for (CDrawObject* o : OfType(type))
            if (HasMemberEnds(*o, a, b))
                return o;
        return nullptr;
    }
    bool Idle() const { return window->GetCurrentCommand()->IsIdle(); }
    CDrawObject* AddMember(int32_t type, POINT2D a, POINT2D b)
    {
        CDrawObject* member = AddWallOrBeam(window.get(), type, a, b);
        window->Regenerate();
        return member;
    }

private:
    CSettingsRecordGuard m_saved{BEAM_DEFAULTS, WALL_DEFAULTS};
};

}  // namespace

// Each mode's edges: the class, type and subtype, and the layer kind the command uses.
TEST_F(SedgeCommandTest, WorkingModeChoosesTheEdgeKind)
{
    const struct {
        int32_t mode, type;
    } cases[] = {{CProject::MODE_FORMWORK, OBJ_STRUCT_SLAB_EDGE},
                 {CProject::MODE_ARCHITECTURAL, OBJ_ARCH_SLAB_EDGE}};
    for (const auto& c : cases) {
        project.SetWorkingMode(c.mode);
        CSedgeCommand* command = Start();
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetObjectKind(), c.type);
        EXPECT_EQ(command->GetCursorId(), CSedgeCommand::CURSOR_SEDGE);
        EXPECT_EQ(command->GetContextToolbarId(), CSedgeCommand::TOOLBAR_SLAB);
        EXPECT_EQ(status.Last(), ResText(CSedgeCommand::IDS_FIRST_POINT));
        RunScript({script::ClickAt{1, 1}, script::ClickAt{9, 1}, kEsc});
        CDrawObject* edge = Find(c.type, {1, 1}, {9, 1});
        ASSERT_NE(edge, nullptr) << c.mode;
        if (c.type == OBJ_STRUCT_SLAB_EDGE) {
            ASSERT_NE(dynamic_cast<CBeam*>(edge), nullptr);
            EXPECT_EQ(static_cast<CBeam*>(edge)->GetSubtype(), OBJ_STRUCT_SLAB_EDGE);
        } else {
            EXPECT_NE(dynamic_cast<CWall*>(edge), nullptr);
        }
    }
}

// A chain: each edge starts on the joint where the last one ended, each is one undo step,
// and a point on the base point is refused with 20330 while the edge keeps following.
TEST_F(SedgeCommandTest, ChainOfEdgesEachOneUndoStep)
{
    const int32_t undoBefore = window->GetUndoCurrent();
    CSedgeCommand* command = Start();
    Click(2, 2);
    EXPECT_EQ(status.Last(), ResText(CSedgeCommand::IDS_SECOND_POINT));
    Click(2, 2);
    EXPECT_EQ(status.Last(), ResText(CSedgeCommand::IDS_SAME_POINTS));
    EXPECT_EQ(command->GetPointCount(), 1);
    EXPECT_TRUE(OfType(OBJ_STRUCT_SLAB_EDGE).empty());
    RunScript({script::ClickAt{12, 2}, script::ClickAt{12, 10}, script::MoveTo{5, 10}});
    CDrawObject* first = Find(OBJ_STRUCT_SLAB_EDGE, {2, 2}, {12, 2});
    CDrawObject* second = Find(OBJ_STRUCT_SLAB_EDGE, {12, 2}, {12, 10});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int32_t shared = first->GetNodeId(first->X(0) == 12 ? 0 : 1);
    EXPECT_TRUE(second->GetNodeId(0) == shared || second->GetNodeId(1) == shared);
    EXPECT_EQ(command->GetChainPoints().size(), 3u);
    ASSERT_NE(command->GetEdge(), nullptr);
    EXPECT_DOUBLE_EQ(command->GetEdge()->X(0), 12.0);
    EXPECT_DOUBLE_EQ(command->GetEdge()->Y(0), 10.0);
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore + 2);
    Key(kEsc);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(OfType(OBJ_STRUCT_SLAB_EDGE).size(), 2u);
    window->Undo();
    EXPECT_EQ(OfType(OBJ_STRUCT_SLAB_EDGE).size(), 1u);
    window->Undo();
    EXPECT_TRUE(OfType(OBJ_STRUCT_SLAB_EDGE).empty());
}

// An edge equal to one in the drawing (either way round) is not added and ends the command.
TEST_F(SedgeCommandTest, DuplicateEdgeEndsTheCommand)
{
    Start();
    RunScript({script::ClickAt{2, 2}, script::ClickAt{12, 2}, kEsc});
    ASSERT_EQ(OfType(OBJ_STRUCT_SLAB_EDGE).size(), 1u);
    const int32_t undoBefore = window->GetUndoCurrent();
    const int joints = window->GetNodes().GetCount();
    Start();
    RunScript({script::ClickAt{12, 2}, script::ClickAt{2, 2}});
    EXPECT_TRUE(Idle());
    EXPECT_EQ(OfType(OBJ_STRUCT_SLAB_EDGE).size(), 1u);
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
    EXPECT_EQ(window->GetNodes().GetCount(), joints);
}

// An edge ending on a member of the kind's crossing type (snapped with the nearest snap)
// splits it there; one undo takes back the edge and the split together.
TEST_F(SedgeCommandTest, CrossingMemberSplitAndUndoneInOneStep)
{
    const struct {
        int32_t mode, crossingType, edgeType;
        double x;
    } cases[] = {{CProject::MODE_FORMWORK, OBJ_BEAM, OBJ_STRUCT_SLAB_EDGE, 10},
                 {CProject::MODE_ARCHITECTURAL, OBJ_WALL, OBJ_ARCH_SLAB_EDGE, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        project.SetWorkingMode(c.mode);
        CDrawObject* crossing = AddMember(c.crossingType, {c.x, 0}, {c.x, 20});
        const int32_t undoBefore = window->GetUndoCurrent();
        Start();
        Click(c.x - 8, 5);
        window->SetSnap(CDrawWnd::SNAP_NEAREST, true);
        Click(c.x + 0.1, 5);
        window->SetSnap(CDrawWnd::SNAP_NEAREST, false);
        Key(kEsc);
        EXPECT_NE(Find(c.edgeType, {c.x - 8, 5}, {c.x, 5}), nullptr);
        EXPECT_EQ(OfType(c.crossingType).size(), 2u);
        EXPECT_NE(Find(c.crossingType, {c.x, 0}, {c.x, 5}), nullptr);
        EXPECT_NE(Find(c.crossingType, {c.x, 5}, {c.x, 20}), nullptr);
        window->Undo();
        EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
        EXPECT_TRUE(OfType(c.edgeType).empty());
        ASSERT_EQ(OfType(c.crossingType).size(), 1u);
        EXPECT_EQ(OfType(c.crossingType)[0], crossing);
        EXPECT_TRUE(HasMemberEnds(*crossing, {c.x, 0}, {c.x, 20}));
    }
}

// Local undo takes back the last edge and goes on from its start; with one chain point it
// does nothing.
TEST_F(SedgeCommandTest, LocalUndoGoesBackAlongTheChain)
{
    CSedgeCommand* command = Start();
    RunScript({script::ClickAt{2, 2}, script::LocalUndo{}});
    EXPECT_EQ(command->GetChainPoints().size(), 1u);
    RunScript({script::ClickAt{12, 2}, script::ClickAt{12, 10}, script::LocalUndo{}});
    EXPECT_EQ(OfType(OBJ_STRUCT_SLAB_EDGE).size(), 1u);
    EXPECT_NE(Find(OBJ_STRUCT_SLAB_EDGE, {2, 2}, {12, 2}), nullptr);
    ASSERT_EQ(command->GetChainPoints().size(), 2u);
    EXPECT_DOUBLE_EQ(command->GetBasePoint().x, 12.0);
    EXPECT_DOUBLE_EQ(command->GetBasePoint().y, 2.0);
    // The chain goes on from there.
    RunScript({script::ClickAt{20, 2}, kEsc});
    EXPECT_NE(Find(OBJ_STRUCT_SLAB_EDGE, {12, 2}, {20, 2}), nullptr);
    EXPECT_EQ(OfType(OBJ_STRUCT_SLAB_EDGE).size(), 2u);
}

// Esc before the first point and while an edge follows the mouse: nothing is added and no
// joint is left behind.
TEST_F(SedgeCommandTest, EscAtEachStepLeavesNothing)
{
    const std::vector<std::vector<script::Step>> cases = {
        {kEsc},
        {script::ClickAt{3, 3}, kEsc},
        {script::ClickAt{3, 3}, script::MoveTo{8, 6}, kEsc},
    };
    for (const auto& steps : cases) {
        Start();
        RunScript(steps);
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(OfType(OBJ_STRUCT_SLAB_EDGE).empty());
        EXPECT_EQ(window->GetNodes().GetCount(), 0);
        EXPECT_EQ(window->GetUndoCurrent(), 0);
    }
}

// An end given inside a column hangs on the column's joint with an offset and is free of
// joins there; both points inside one column are refused with 24260.
TEST_F(SedgeCommandTest, EndsInsideColumns)
{
    CColumn* column = AddSquareColumn(window.get(), 5, 5);
    CSedgeCommand* command = Start();
    RunScript({script::ClickAt{5.2, 5.1}, script::ClickAt{4.8, 4.9}});
    EXPECT_EQ(status.Last(), ResText(CSedgeCommand::IDS_SAME_JOINTS));
    EXPECT_EQ(command->GetPointCount(), 1);
    EXPECT_TRUE(OfType(OBJ_STRUCT_SLAB_EDGE).empty());
    RunScript({script::ClickAt{15, 5}, kEsc});
    const std::vector<CDrawObject*> edges = OfType(OBJ_STRUCT_SLAB_EDGE);
    ASSERT_EQ(edges.size(), 1u);
    const CDrawObject& edge = *edges[0];
    const int columnEnd = edge.GetNodeId(0) == column->GetNodeId(0) ? 0 : 1;
    ASSERT_EQ(edge.GetNodeId(columnEnd), column->GetNodeId(0));
    EXPECT_TRUE(edge.HasFlags2(columnEnd == 0 ? OBJF2_LTRIM : OBJF2_RTRIM));
    EXPECT_FALSE(edge.HasFlags2(columnEnd == 0 ? OBJF2_RTRIM : OBJF2_LTRIM));
}
