// The joint check of STRNODE and ROTNODE looks for duplicates only near the objects at the
// joints; the pass over every object of each kind at the joints is its reference. Seeded plans
// of walls, beams and columns on a grid of joints beside the every-kind plan, with copies
// planted on the same joints, on joints of their own at the same place, on no joint, a hair
// off (inside and outside the tolerance) and beams at another elevation; then joints are moved
// onto other joints, onto grid points, a hair off them or anywhere, their objects following,
// and both checks must give the same answer for the moved joints, for each of them alone and
// for every joint of the plan.

#include "EditingTestSupport.h"

#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/TypeCodes.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "support/AddedWall.h"

#include <random>
#include <string>
#include <vector>

namespace {

class JointCheckTest : public EditingTest {
protected:
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    POINT2D GridPoint(int i, int j) const { return {m_left + 2.0 * i, kBottom + 2.0 * j}; }

    // The object's end leaves the joint it shares for a joint of its own at the same place.
    void GiveOwnJoint(CDrawObject& object, int end)
    {
        CNode* shared = object.GetNode(end);
        if (!shared)
            return;
        CNode* own = window->CreateNode(shared->GetX(), shared->GetY());
        shared->Detach(object);
        object.SetNodeId(end, own->GetId());
        own->Attach(object);
    }

    // How a planted copy is tied: to the joints at its place, to joints of its own there, or
    // to none.
    enum Tie { SHARED, OWN, LOOSE };
    void Tie(CDrawObject& object, enum Tie tie, int ends)
    {
        if (tie == LOOSE)
            return;
        object.ConnectRestored();
        if (tie == OWN)
            for (int end = 0; end < ends; ++end)
                GiveOwnJoint(object, end);
    }

    // A hair off: 0 (none), inside the tolerance of equal places, or just outside it.
    double Hair()
    {
        switch (Pick(4)) {
        case 0: return 4e-8;
        case 1: return 3e-7;
        default: return 0.0;
        }
    }

    void AddWall(POINT2D a, POINT2D b, enum Tie tie)
    {
        CWall* wall = MakeWallOfWindow(window, a, b);
        window->GetObjects().Add(wall);
        Tie(*wall, tie, 2);
    }
    void AddBeam(POINT2D a, POINT2D b, double elevation, enum Tie tie)
    {
        auto* beam = new CBeam(window, OBJ_BEAM, 5);
        beam->AssignNewId();
        beam->SetVertexXY(0, a.x, a.y);
        beam->SetVertexXY(1, b.x, b.y);
        beam->SetThickness(0.25);
        beam->SetDelta(0.125);
        beam->SetElevation(elevation);
        window->GetObjects().Add(beam);
        Tie(*beam, tie, 2);
    }
    void AddColumn(POINT2D at, enum Tie tie, double side = 0.3)
    {
        auto* column = new CColumn(window);
        column->AssignNewId();
        column->SetOrigin(at);
        window->GetObjects().Add(column);
        if (tie != LOOSE)
            column->ConnectNew();
        if (tie == OWN)
            GiveOwnJoint(*column, 0);
        column->SetRectangle(side, side, side / 2, side / 2);
    }

    // Walls, beams and columns on an n x n grid of joints, some planted twice (a column's copy
    // may have another section: it is the same column by its insertion point).
    void BuildGrid(int n)
    {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const POINT2D p = GridPoint(i, j);
                if (Pick(3) == 0)
                    AddColumn(p, SHARED);
                if (Pick(8) == 0)
                    AddColumn({p.x + Hair(), p.y - Hair()}, (enum Tie)Pick(3), 0.3 + 0.2 * Pick(2));
                for (const POINT2D& q : {GridPoint(i + 1, j), GridPoint(i, j + 1)}) {
                    if (i + 1 == n && q.x > p.x)
                        continue;
                    if (j + 1 == n && q.y > p.y)
                        continue;
                    switch (Pick(3)) {
                    case 0: AddWall(p, q, SHARED); break;
                    case 1: AddBeam(p, q, 0.5 * Pick(2), SHARED); break;
                    default: break;
                    }
                    if (Pick(10) == 0) {
                        const POINT2D from{p.x + Hair(), p.y}, to{q.x, q.y - Hair()};
                        const bool reversed = Pick(2) == 0;
                        if (Pick(2) == 0)
                            AddWall(reversed ? to : from, reversed ? from : to, (enum Tie)Pick(3));
                        else
                            AddBeam(reversed ? to : from, reversed ? from : to, 0.5 * Pick(2),
                                    (enum Tie)Pick(3));
                    }
                }
            }
    }

    // Where a moved joint goes: onto another joint, a grid point, a hair off one or anywhere.
    POINT2D Destination(const std::vector<CNode*>& joints, int n)
    {
        switch (Pick(4)) {
        case 0: {
            const CNode* other = joints[size_t(Pick(int(joints.size())))];
            return {other->GetX(), other->GetY()};
        }
        case 1: return GridPoint(Pick(n), Pick(n));
        case 2: {
            const POINT2D p = GridPoint(Pick(n), Pick(n));
            return {p.x + Hair(), p.y + Hair()};
        }
        default: return {m_left + 0.25 * Pick(8 * n), kBottom + 0.25 * Pick(8 * n)};
        }
    }

    static std::vector<const CNode*> Const(const std::vector<CNode*>& joints)
    {
        return {joints.begin(), joints.end()};
    }

    // Each seed's grid lies right of the plan and of the grids before it.
    double m_left = 0.0;
    static constexpr double kBottom = 20.0;
    std::mt19937 random;
};

TEST_F(JointCheckTest, FindsWhatThePassOverEveryObjectOfEachKindFinds)
{
    int sound = 0, unsound = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random.seed(seed);
        m_left = 10.0 + 20.0 * seed;
        const int n = 4 + Pick(5);
        BuildGrid(n);
        window->Regenerate();
        std::vector<CNode*> joints, every;
        for (CNode* node : window->GetNodes()) {
            every.push_back(node);
            if (node->GetX() > m_left - 1.0)
                joints.push_back(node);
        }
        for (const CNode* joint : joints) {
            const bool expected = CheckNodesWalkingEachKind({joint});
            EXPECT_EQ(CheckNodes({joint}), expected) << "joint " << joint->GetId();
            ++(expected ? sound : unsound);
        }
        for (int edit = 0; edit < 40; ++edit) {
            SCOPED_TRACE("edit " + std::to_string(edit));
            std::vector<CNode*> moved;
            for (int k = 1 + Pick(3); k > 0; --k)
                moved.push_back(joints[size_t(Pick(int(joints.size())))]);
            std::vector<POINT2D> before;
            for (CNode* joint : moved) {
                before.push_back({joint->GetX(), joint->GetY()});
                const POINT2D to = Destination(joints, n);
                window->MoveNode(joint, to.x, to.y);
            }
            for (CNode* joint : moved)
                joint->MoveAttachedObjects();
            const bool expected = CheckNodesWalkingEachKind(Const(moved));
            EXPECT_EQ(CheckNodes(Const(moved)), expected);
            ++(expected ? sound : unsound);
            for (const CNode* joint : moved)
                EXPECT_EQ(CheckNodes({joint}), CheckNodesWalkingEachKind({joint}))
                    << "joint " << joint->GetId();
            // Half the edits stay, so that later ones start from moved plans.
            if (Pick(2) == 0) {
                for (size_t i = moved.size(); i-- > 0;)
                    window->MoveNode(moved[i], before[i].x, before[i].y);
                for (CNode* joint : moved)
                    joint->MoveAttachedObjects();
            }
        }
        EXPECT_EQ(CheckNodes(Const(every)), CheckNodesWalkingEachKind(Const(every)));
        for (const CNode* joint : every)
            EXPECT_EQ(CheckNodes({joint}), CheckNodesWalkingEachKind({joint}))
                << "joint " << joint->GetId();
    }
    // Both answers came up often, so the comparison means something.
    EXPECT_GT(sound, 100);
    EXPECT_GT(unsound, 100);
}

}  // namespace
