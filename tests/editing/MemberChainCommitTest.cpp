// Members drawn as chains over the every-kind plan (beams, panels, tie beams and strip
// foundations, several members a chain): each member committed leaves the plan as a whole
// regeneration leaves it, to the saved byte, also where it meets, crosses or splits the
// standing beams, walls and columns; undoing the members one by one gives back every plan on
// the way, and redoing them every plan after.

#include "EditingTestSupport.h"

#include "model/Settings.h"
#include "structure/BeamCommand.h"
#include "structure/FoundationCommand.h"
#include "support/SavedPlanBytes.h"
#include "support/SettingsRecordGuard.h"

#include <random>

namespace {

constexpr uint32_t kEnter = 13, kEsc = 27;

class MemberChainCommitTest : public EditingTest, public ::testing::WithParamInterface<unsigned> {
protected:
    MemberChainCommitTest()
    {
        // Beams are drawn in the formwork plan; members level with the floor ask nothing.
        project.SetWorkingMode(1);
        for (SettingsRecord r : {BEAM_DEFAULTS, PANEL_DEFAULTS, TIE_BEAM_DEFAULTS})
            TheSettings().Record(r).SetDouble(BeamField::Elevation, 0.0);
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        window->Regenerate();
    }
    ~MemberChainCommitTest() override { window->SetSnap(CDrawWnd::SNAP_NEAREST, false); }

    // The chain commands of every member kind.
    void StartChain(int kind)
    {
        std::unique_ptr<CCommand> command;
        switch (kind) {
        case 0: command = std::make_unique<CBeamCommand>(window, "BEAM MULTI"); break;
        case 1: command = std::make_unique<CBeamCommand>(window, "PANEL"); break;
        case 2: command = std::make_unique<CBeamCommand>(window, "CONNECTION_BEAM"); break;
        default: command = std::make_unique<CFoundationCommand>(window, "FOUNDATION MULTI"); break;
        }
        window->StartCommand(std::move(command));
    }
    std::vector<CDrawObject*> Members() const
    {
        std::vector<CDrawObject*> out;
        for (CDrawObject* object : window->GetObjects())
            if ((object->GetType() == OBJ_BEAM || object->GetType() == OBJ_TIE_BEAM ||
                 object->GetType() == OBJ_STRIP_FOUNDATION || object->GetType() == OBJ_WALL) &&
                object->GetVertexCount() >= 2)
                out.push_back(object);
        return out;
    }
    // A point of a chain: anywhere in and about the plan, on a column's joint, at a standing
    // member's end, or on its axis with the nearest snap (which splits it there).
    POINT2D NextPoint(bool& nearest)
    {
        nearest = false;
        const std::vector<CDrawObject*> members = Members();
        switch (std::uniform_int_distribution<int>(0, members.empty() ? 1 : 4)(random)) {
        case 0: {
            std::uniform_int_distribution<int> x(-10, 110), y(-10, 70);
            return {x(random) / 10.0, y(random) / 10.0};
        }
        case 1: {
            const POINT2D corners[] = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
            return corners[std::uniform_int_distribution<int>(0, 3)(random)];
        }
        case 2: {
            const CDrawObject* m = members[std::uniform_int_distribution<size_t>(0, members.size() - 1)(random)];
            const int end = std::uniform_int_distribution<int>(0, 1)(random);
            return {m->X(end), m->Y(end)};
        }
        default: {
            const CDrawObject* m = members[std::uniform_int_distribution<size_t>(0, members.size() - 1)(random)];
            const double s = std::uniform_int_distribution<int>(2, 8)(random) / 10.0;
            nearest = true;
            return {m->X(0) + s * (m->X(1) - m->X(0)), m->Y(0) + s * (m->Y(1) - m->Y(0))};
        }
        }
    }
    void ClickAt(const POINT2D& p, bool nearest)
    {
        window->SetSnap(CDrawWnd::SNAP_NEAREST, nearest);
        Move(p.x, p.y);
        Click(p.x, p.y);
        window->SetSnap(CDrawWnd::SNAP_NEAREST, false);
    }

    std::mt19937 random;

private:
    CSettingsRecordGuard m_saved{BEAM_DEFAULTS, PANEL_DEFAULTS, TIE_BEAM_DEFAULTS, STRIP_FOUNDATION_DEFAULTS,
                                 DRAFTING_DEFAULTS};
};

TEST_P(MemberChainCommitTest, EachMemberLeavesThePlanAsAWholeRegenerationAndUndoesToThePlanBefore)
{
    random.seed(GetParam());
    window->ClearUndo();
    std::vector<SAVED_PLAN> states{SavePlanBytes(*window)};
    std::vector<std::string> madeBy{"the plan"};
    for (int chain = 0; chain < 4; ++chain) {
        const int kind = std::uniform_int_distribution<int>(0, 3)(random);
        StartChain(kind);
        bool nearest = false;
        const POINT2D first = NextPoint(nearest);
        ClickAt(first, nearest);
        for (int n = std::uniform_int_distribution<int>(2, 4)(random); n > 0 && Running(); --n) {
            const int32_t before = window->GetUndoCurrent();
            const POINT2D p = NextPoint(nearest);
            ClickAt(p, nearest);
            Key(kEnter);
            if (window->GetUndoCurrent() == before)
                continue;   // a point the chain refused: the member keeps hanging
            const std::string what = "chain " + std::to_string(chain) + " of kind " + std::to_string(kind) +
                                     ", member to (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
            SCOPED_TRACE(what);
            const SAVED_PLAN local = SavePlanBytes(*window);
            window->Regenerate();
            ASSERT_EQ(CompareSavedPlans(local, SavePlanBytes(*window)), "") << "a whole regeneration changed the plan";
            ASSERT_EQ(CompareNamingCounters(states.back(), local), "");
            states.push_back(local);
            madeBy.push_back(what);
        }
        Key(kEsc);
        window->CancelCommands();
    }
    ASSERT_GT(states.size(), 1u);
    ASSERT_EQ(CheckPlanConsistency(*window, true), "");
    // Each member is one undo step: back through every plan; only the step undone last can be
    // redone, so each is redone (the plan after it) and undone again on the way. The names the
    // members took stay taken: the naming counters stay as the last member left them.
    for (size_t at = states.size() - 1; at > 0; --at) {
        window->Undo();
        ASSERT_EQ(CompareSavedPlans(states[at - 1], SavePlanBytes(*window), &states.back()), "")
            << "undoing " << madeBy[at];
        window->Redo();
        ASSERT_EQ(CompareSavedPlans(states[at], SavePlanBytes(*window), &states.back()), "")
            << "redoing " << madeBy[at];
        window->Undo();
        ASSERT_EQ(CompareSavedPlans(states[at - 1], SavePlanBytes(*window), &states.back()), "")
            << "undoing again " << madeBy[at];
    }
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, MemberChainCommitTest, ::testing::Range(1u, 41u));

}  // namespace
