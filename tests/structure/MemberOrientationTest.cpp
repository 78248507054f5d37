// Beams, strip foundations and axes turned round as they regenerate, so that they point to the
// right or straight up (a reversed member the other way): the angle they keep is that of the
// ends they are left with. A member whose joint was dragged past its other end is turned by the
// next regeneration; the one after finds it turned already and must leave every bit of its
// angle as it was (a local regeneration turns what a whole one then finds turned), and a twin
// drawn the other way round from the start has the same angle to the bit.

#include "structure/StructureTestSupport.h"
#include "support/ClearedPlan.h"

#include "model/Node.h"
#include "structure/Axis.h"
#include "structure/Beam.h"
#include "structure/StripFoundation.h"

#include <cmath>
#include <cstring>
#include <random>

namespace {

// The direction from the first end to the second as this test works it out, in [0, 360).
double DirectionOf(const CDrawObject& object)
{
    const double pi = std::acos(-1.0);
    double a = std::atan2(object.Y(1) - object.Y(0), object.X(1) - object.X(0)) * 180.0 / pi;
    if (a < 0.0)
        a += 360.0;
    return a;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Where the dragged end goes, from the member's fixed end at the origin: every fifteen degrees
// exactly (straight up and down among them), then a seeded spread of directions and lengths,
// on the tenth-unit grid clicks give and off it.
std::vector<POINT2D> DraggedEnds()
{
    std::vector<POINT2D> ends;
    const double pi = std::acos(-1.0);
    for (int degrees = 0; degrees < 360; degrees += 15)
        ends.push_back({4.0 * std::cos(degrees * pi / 180.0), 4.0 * std::sin(degrees * pi / 180.0)});
    ends.push_back({0.0, 3.0});
    ends.push_back({0.0, -3.0});
    std::mt19937 random(97);
    std::uniform_int_distribution<int> grid(-120, 120);
    std::uniform_real_distribution<double> anywhere(-12.0, 12.0);
    for (int i = 0; i < 120; ++i) {
        POINT2D p = i % 2 ? POINT2D{grid(random) / 10.0, grid(random) / 10.0}
                          : POINT2D{anywhere(random), anywhere(random)};
        if (std::hypot(p.x, p.y) > 0.5)
            ends.push_back(p);
    }
    return ends;
}

class MemberOrientationTest : public StructureTest {
protected:
    MemberOrientationTest() { project.SetWorkingMode(CProject::MODE_FORMWORK); }

    // A member of the kind on its joints, from `at` one unit to the right.
    CDrawObject& MakeMember(int32_t kind, POINT2D at, bool reversed)
    {
        CDrawObject* member = kind == OBJ_BEAM ? static_cast<CDrawObject*>(new CBeam(window, OBJ_BEAM, 5))
                                               : new CStripFoundation(window, OBJ_STRIP_FOUNDATION);
        member->AssignNewId();
        member->SetVertexXY(0, at.x, at.y);
        member->SetVertexXY(1, at.x + 1.0, at.y);
        member->SetThickness(0.25);
        member->SetDelta(0.125);
        member->SetFlags2(OBJF2_REVERSED, reversed);
        window->GetObjects().Add(member);
        member->ConnectRestored();
        return *member;
    }
    CAxis& MakeAxis(POINT2D from, POINT2D to)
    {
        auto* axis = new CAxis(window);
        axis->AssignNewId();
        axis->SetExtendToBorder(false);
        axis->SetVertexXY(0, from.x, from.y);
        axis->SetVertexXY(1, to.x, to.y);
        window->GetObjects().Add(axis);
        return *axis;
    }

    // The joint of the member's end that is not at `from` moved to `to`, as a joint edit drags it.
    void DragFreeEnd(CDrawObject& member, POINT2D from, POINT2D to)
    {
        for (int n = 0; n < member.GetNodeCount(); ++n)
            if (CNode* node = member.GetNode(n); node && (node->GetX() != from.x || node->GetY() != from.y)) {
                window->MoveNode(node, to.x, to.y);
                return;
            }
        ADD_FAILURE() << "no free end";
    }
    // Every object gone from the plan.
    void ClearPlan()
    {
        RemoveEveryObject(*window);
    }

    CSettingsRecordGuard m_saved{BEAM_DEFAULTS, STRIP_FOUNDATION_DEFAULTS, AXIS_DEFAULTS};
};

struct TURNED {
    CDrawObject* object;
    POINT2D from, to;   // the ends the object was given, fixed end first
    bool reversed;
};

// After a regeneration: the object lies over the ends it was given, pointing to the right or
// straight up (the other way when reversed), its angle that of its ends.
void ExpectTurnedRightward(const TURNED& t, const char* kind)
{
    SCOPED_TRACE(std::string(kind) + " to (" + std::to_string(t.to.x) + ", " + std::to_string(t.to.y) +
                 (t.reversed ? "), reversed" : ")"));
    const CDrawObject& o = *t.object;
    const double turnedEnds = std::hypot(o.X(0) - t.to.x, o.Y(0) - t.to.y) + std::hypot(o.X(1) - t.from.x, o.Y(1) - t.from.y);
    const double givenEnds = std::hypot(o.X(0) - t.from.x, o.Y(0) - t.from.y) + std::hypot(o.X(1) - t.to.x, o.Y(1) - t.to.y);
    EXPECT_LT(std::min(turnedEnds, givenEnds), 1e-12);
    const double dx = o.X(1) - o.X(0), dy = o.Y(1) - o.Y(0);
    const bool rightOrUp = dx > 1e-9 || (std::fabs(dx) <= 1e-9 && dy > 0.0);
    EXPECT_EQ(rightOrUp, !t.reversed);
    const double a = o.GetPlanAngle();
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 360.0);
    const double off = std::fabs(a - DirectionOf(o));
    EXPECT_LT(std::min(off, 360.0 - off), 1e-9);
}

TEST_F(MemberOrientationTest, ATurnedMemberKeepsItsAngleThroughTheNextRegenerationAndMatchesItsTwin)
{
    const std::vector<POINT2D> ends = DraggedEnds();
    std::vector<TURNED> turned;
    double x = 0.0;
    for (int32_t kind : {OBJ_BEAM, OBJ_STRIP_FOUNDATION}) {
        for (size_t i = 0; i < ends.size(); ++i) {
            // Members far apart, so that no two share a joint.
            const POINT2D from{x, 0.0};
            x += 40.0;
            const POINT2D to{from.x + ends[i].x, from.y + ends[i].y};
            const bool reversed = kind == OBJ_BEAM && i % 3 == 2;
            CDrawObject& member = MakeMember(kind, from, reversed);
            turned.push_back({&member, from, to, reversed});
        }
    }
    window->Regenerate();
    // Each member's second joint dragged to its place, as a joint edit does, and axes drawn
    // as the table goes, then the plan regenerated: what points left is turned round by it.
    for (TURNED& t : turned)
        DragFreeEnd(*t.object, t.from, t.to);
    for (size_t i = 0; i < ends.size(); ++i) {
        const POINT2D from{x, 100.0};
        x += 40.0;
        const POINT2D to{from.x + ends[i].x, from.y + ends[i].y};
        turned.push_back({&MakeAxis(from, to), from, to, false});
    }
    window->Regenerate();
    std::vector<double> angles;
    std::vector<std::vector<double>> places;
    for (const TURNED& t : turned) {
        ExpectTurnedRightward(t, t.object->GetType() == OBJ_BEAM ? "beam" : t.object->GetType() == OBJ_AXIS ? "axis" : "strip");
        angles.push_back(t.object->GetPlanAngle());
        places.push_back({t.object->X(0), t.object->Y(0), t.object->X(1), t.object->Y(1)});
    }
    // A regeneration that finds them turned already changes no bit of their ends or angles.
    window->Regenerate();
    for (size_t i = 0; i < turned.size(); ++i) {
        const CDrawObject& o = *turned[i].object;
        SCOPED_TRACE("object " + std::to_string(o.GetId()) + " of type " + std::to_string(o.GetType()));
        EXPECT_TRUE(SameBits(o.GetPlanAngle(), angles[i])) << o.GetPlanAngle() << " was " << angles[i];
        EXPECT_EQ((std::vector<double>{o.X(0), o.Y(0), o.X(1), o.Y(1)}), places[i]);
    }
    // A twin drawn from the start the way the turned one was left, in a plan of its own (the
    // same ends, so the same numbers), takes the same angle.
    struct LEFT {
        int32_t type;
        bool reversed;
        std::vector<double> place;
        double angle;
    };
    std::vector<LEFT> left;
    for (size_t i = 0; i < turned.size(); ++i)
        left.push_back({turned[i].object->GetType(), turned[i].reversed, places[i], angles[i]});
    ClearPlan();
    std::vector<CDrawObject*> twins;
    for (const LEFT& l : left) {
        const POINT2D from{l.place[0], l.place[1]}, to{l.place[2], l.place[3]};
        if (l.type == OBJ_AXIS) {
            twins.push_back(&MakeAxis(from, to));
        } else {
            twins.push_back(&MakeMember(l.type, from, l.reversed));
            DragFreeEnd(*twins.back(), from, to);
        }
    }
    window->Regenerate();
    for (size_t i = 0; i < twins.size(); ++i) {
        const CDrawObject& twin = *twins[i];
        SCOPED_TRACE("twin of type " + std::to_string(left[i].type) + " to (" + std::to_string(left[i].place[2]) + ", " +
                     std::to_string(left[i].place[3]) + ")");
        EXPECT_EQ((std::vector<double>{twin.X(0), twin.Y(0), twin.X(1), twin.Y(1)}), left[i].place);
        EXPECT_TRUE(SameBits(twin.GetPlanAngle(), left[i].angle)) << twin.GetPlanAngle() << " against " << left[i].angle;
    }
}

}  // namespace
