// A seeded random sequence of TRIM, EXTEND, BREAK, FILLET and CHAMFER steps over the every-kind
// plan with lines, arcs and circles scattered beside it, fed by scripted points on the window's
// pixels: after every step the plan's links are sound and no joint is left free, its undo gives
// the plan before it and its redo the plan after it; undoing everything gives every plan on the
// way back to the first.

#include "CutJoinTestSupport.h"
#include "UndoTrail.h"

#include "editing/BreakCommand.h"
#include "editing/ChamferCommand.h"
#include "editing/ExtendCommand.h"
#include "editing/FilletCommand.h"
#include "editing/TrimCommand.h"
#include "support/SettingsRecordGuard.h"

#include <random>

namespace {

class CutJoinRandom : public CutJoinTest {
protected:
    CutJoinRandom() : guard({DRAFTING_DEFAULTS}) {}

    POINT2D Somewhere()
    {
        std::uniform_int_distribution<int> x(110, 390), y(10, 290);
        return {x(random) / 10.0, y(random) / 10.0};
    }
    // A point on one of the drafting objects beside the plan (on its first vertex's side).
    POINT2D OnSomething()
    {
        std::vector<CDrawObject*> drafts;
        for (CDrawObject* o : window->GetObjects())
            if (!planIds.count(o->GetId()) && (o->GetType() == OBJ_LINE || o->GetType() == OBJ_ARC ||
                                                o->GetType() == OBJ_CIRCLE))
                drafts.push_back(o);
        if (drafts.empty())
            return Somewhere();
        CDrawObject* o = drafts[std::uniform_int_distribution<size_t>(0, drafts.size() - 1)(random)];
        const double t = std::uniform_real_distribution<double>(0.1, 0.9)(random);
        if (o->GetType() == OBJ_LINE)
            return {o->X(0) + t * (o->X(1) - o->X(0)), o->Y(0) + t * (o->Y(1) - o->Y(0))};
        return {o->X(0), o->Y(0)};
    }
    void SelectSomeDrafts()
    {
        for (CDrawObject* o : window->GetObjects())
            if (!planIds.count(o->GetId()) && std::uniform_int_distribution<int>(0, 2)(random) == 0)
                o->Select();
        window->RebuildSelection();
    }
    std::string Step(int kind)
    {
        switch (kind) {
        case 0:
        case 1: {
            SelectSomeDrafts();
            Start(kind == 0 ? int32_t(CTrimCommand::ID_TRIM) : int32_t(CExtendCommand::ID_EXTEND));
            EndSelection();
            for (int i = 0; i < 3; ++i) {
                const POINT2D p = i == 2 ? Somewhere() : OnSomething();
                Click(p.x, p.y);
                if (kind == 0 && i == 2) {
                    const POINT2D q = Somewhere();
                    Move(q.x, q.y);
                    Click(q.x, q.y);
                }
            }
            Key(27);
            return kind == 0 ? "trim" : "extend";
        }
        case 2: {
            Start(CBreakCommand::ID_BREAK);
            const POINT2D p = OnSomething(), q = OnSomething(), r = Somewhere();
            Click(p.x, p.y);
            Click(q.x, q.y);
            Click(r.x, r.y);
            return "break";
        }
        case 3: {
            TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(DraftingField::FilletRadius,
                                                              std::uniform_int_distribution<int>(0, 3)(random) * 0.25);
            Start(CFilletCommand::ID_FILLET);
            const POINT2D p = OnSomething(), q = OnSomething(), r = Somewhere();
            Click(p.x, p.y);
            Click(q.x, q.y);
            Move(r.x, r.y);
            Click(r.x, r.y);
            return "fillet";
        }
        default: {
            Start(CChamferCommand::ID_CHAMFER);
            const POINT2D p = OnSomething(), q = OnSomething();
            Click(p.x, p.y);
            Click(q.x, q.y);
            return "chamfer";
        }
        }
    }

    CSettingsRecordGuard guard;
    std::mt19937 random;
};

}  // namespace

TEST_F(CutJoinRandom, EveryStepUndoesAndRedoesToTheSamePlan)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        random.seed(seed);
        ClearDrafts();
        for (int i = 0; i < 14; ++i) {
            const POINT2D a = Somewhere(), b = Somewhere();
            const int shape = std::uniform_int_distribution<int>(0, 3)(random);
            if (shape <= 1)
                AddLine(a.x, a.y, b.x, b.y);
            else if (shape == 2)
                AddCircle(a.x, a.y, std::uniform_int_distribution<int>(5, 40)(random) / 10.0);
            else
                AddArc(a.x, a.y, std::uniform_int_distribution<int>(5, 40)(random) / 10.0,
                       std::uniform_int_distribution<int>(0, 359)(random), std::uniform_int_distribution<int>(0, 359)(random));
        }
        window->ClearUndo();
        CUndoTrail trail(*window, false);
        int steps = 0;
        for (int i = 0; i < 40; ++i) {
            const std::string what = Step(std::uniform_int_distribution<int>(0, 4)(random));
            window->CancelCommands();
            window->DeselectAllObjects();
            window->RebuildSelection();
            SCOPED_TRACE(std::to_string(i) + " " + what);
            // A redo leaves the joints of the objects it takes away; a step that changed
            // something removes them with its own.
            const bool changed = trail.Moved();
            ASSERT_EQ(CheckPlanConsistency(*window, changed), "");
            if (!changed) {
                ASSERT_EQ(trail.Check(), "");
                continue;
            }
            ++steps;
            // One step is one group: undo takes it back at once, redo brings it again.
            const size_t at = trail.At();
            ASSERT_EQ(trail.Stepped(std::to_string(i) + " " + what), "");
            // The step is one undo step.
            ASSERT_EQ(trail.At(), at + 1);
            trail.Undo();
            ASSERT_EQ(trail.Check(), "") << "undo";
            EXPECT_EQ(CheckPlanConsistency(*window, false), "") << "undo";
            trail.Redo();
            ASSERT_EQ(trail.Check(), "") << "redo";
            EXPECT_EQ(CheckPlanConsistency(*window, false), "") << "redo";
        }
        EXPECT_EQ(trail.UndoAll(), "");
        EXPECT_EQ(window->GetUndoCurrent(), 0);
        EXPECT_GT(steps, 5);
    }
}
