// Slabs clicked into regions that the slab edge command helped to close, and a room closed
// by real walls: the slab command walks walls and architectural edges in the architectural
// mode and beams and structural edges in the formwork mode, and the slab takes the walk as
// its parents in one undo step.

#include "architecture/Wall.h"
#include "model/CommandTestSupport.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Beam.h"
#include "structure/MemberCommandTestSupport.h"
#include "structure/SedgeCommand.h"
#include "structure/Slab.h"
#include "structure/SlabCommand.h"
#include "support/SettingsRecordGuard.h"

#include <algorithm>

namespace {

constexpr uint32_t kEnter = 13, kEsc = 27;

class SlabInBayCommandTest : public CommandTest {
protected:
    SlabInBayCommandTest() : m_scope(driver)
    {
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        TheSettings().Record(SLAB_DEFAULTS2).SetDouble(Slab2Field::Level, 0.0);
        window->SetNamingCounter(COUNTER_SLAB, 1);
    }
    ~SlabInBayCommandTest() override
    {
        window->CancelCommands();
    }

    CDrawObject* AddMember(int32_t type, POINT2D a, POINT2D b)
    {
        return AddWallOrBeam(window.get(), type, a, b);
    }
    std::vector<CSlab*> Slabs() const
    {
        std::vector<CSlab*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == OBJ_SLAB)
                out.push_back(static_cast<CSlab*>(o));
        return out;
    }
    CDrawObject* Find(int32_t type, POINT2D a, POINT2D b) const
    {
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == type && HasMemberEnds(*o, a, b))
                return o;
        return nullptr;
    }

    CScriptedModalDriver driver;

private:
    CModalDriverScope m_scope;
    CSettingsRecordGuard m_saved{SLAB_DEFAULTS, SLAB_DEFAULTS2, DRAFTING_DEFAULTS, WALL_DEFAULTS,
                                 BEAM_DEFAULTS};
};

}  // namespace

// Three members and, as the fourth side, either a member of the same kind or an edge drawn
// with the slab edge command: the slab command walks all four, the slab's kind follows the
// mode, a room slab advances no counter, and one undo removes the slab and its child links.
TEST_F(SlabInBayCommandTest, SlabFollowsMembersAndDrawnEdges)
{
    const struct {
        const char* what;
        int32_t mode, memberType, edgeType;
        bool fourthIsEdge;
        int32_t kind;
        int32_t counterAfter;
    } cases[] = {
        {"room closed by walls", CProject::MODE_ARCHITECTURAL, OBJ_WALL, OBJ_ARCH_SLAB_EDGE, false,
         CSlab::KIND_ROOM, 1},
        {"room closed by an edge", CProject::MODE_ARCHITECTURAL, OBJ_WALL, OBJ_ARCH_SLAB_EDGE, true,
         CSlab::KIND_ROOM, 1},
        {"bay closed by an edge", CProject::MODE_FORMWORK, OBJ_BEAM, OBJ_STRUCT_SLAB_EDGE, true,
         CSlab::KIND_SLAB, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->CancelCommands();
        ASSERT_TRUE(Slabs().empty());
        project.SetWorkingMode(c.mode);
        // Each case in its own part of the plan.
        const double x0 = c.fourthIsEdge ? (c.mode == CProject::MODE_FORMWORK ? 24.0 : 12.0) : 0.0;
        const std::vector<CDrawObject*> sides = {AddMember(c.memberType, {x0, 0}, {x0 + 10, 0}),
                                                 AddMember(c.memberType, {x0 + 10, 0}, {x0 + 10, 8}),
                                                 AddMember(c.memberType, {x0 + 10, 8}, {x0, 8})};
        window->Regenerate();
        CDrawObject* fourth = nullptr;
        if (c.fourthIsEdge) {
            window->StartCommand(std::make_unique<CSedgeCommand>(window.get(), "SEDGE"));
            RunScript({script::ClickAt{x0, 8}, script::ClickAt{x0, 0}, kEsc});
            fourth = Find(c.edgeType, {x0, 8}, {x0, 0});
        } else {
            fourth = AddMember(c.memberType, {x0, 8}, {x0, 0});
            window->Regenerate();
        }
        ASSERT_NE(fourth, nullptr);
        const int32_t undoBefore = window->GetUndoCurrent();
        window->StartCommand(std::make_unique<CSlabCommand>(window.get(), "SLAB"));
        RunScript({script::ClickAt{x0 + 3, 3}, script::ClickAt{x0 + 4, 4}, kEnter});
        ASSERT_TRUE(window->GetCurrentCommand()->IsIdle());
        ASSERT_EQ(Slabs().size(), 1u);
        CSlab& slab = *Slabs()[0];
        EXPECT_EQ(slab.GetKind(), c.kind);
        ASSERT_EQ(slab.GetParentCount(), 4);
        std::vector<int32_t> parents;
        for (int i = 0; i < 4; ++i)
            parents.push_back(slab.GetParentId(i));
        for (CDrawObject* side : sides)
            EXPECT_NE(std::find(parents.begin(), parents.end(), side->GetId()), parents.end());
        EXPECT_NE(std::find(parents.begin(), parents.end(), fourth->GetId()), parents.end());
        EXPECT_GT(slab.GetArea(), 60.0);
        EXPECT_LT(slab.GetArea(), 80.0);
        EXPECT_EQ(window->GetNamingCounter(COUNTER_SLAB), c.counterAfter);
        EXPECT_EQ(window->GetUndoCurrent(), undoBefore + 1);
        window->Undo();
        EXPECT_TRUE(Slabs().empty());
        EXPECT_EQ(fourth->GetChildCount(), 0);
        window->SetNamingCounter(COUNTER_SLAB, 1);
    }
}
