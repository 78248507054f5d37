// Joining a joint again whose members are already mitred there changes nothing. A regeneration
// joins a joint a second time when a join frees an end and the members of a neighbouring joint
// are rebuilt: those it does not rebuild are joined twice. Members meeting at a sharp angle
// have their sides drawn out far past the joint, often beyond their middle, where the end
// nearest the joint is no longer the end the first join moved. Seeded fans of members of each
// kind that joins (walls, beams, strip foundations and their slab edges), short and at sharp
// angles; the oracle is the outline and corners each member had after a whole regeneration.

#include "structure/StructureTestSupport.h"

#include "architecture/Wall.h"
#include "model/Node.h"
#include "model/ObjectFields.h"
#include "structure/Beam.h"
#include "structure/StripFoundation.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

enum MemberKind { WALL, ARCH_EDGE, BEAM, STRUCT_EDGE, STRIP, RAFT_EDGE, KIND_COUNT };

// Every number a member's join may move, bit for bit: its outlines and its four corners.
std::vector<double> JoinedNumbers(CDrawObject& member)
{
    std::vector<double> numbers;
    for (int which : {0, 1})
        if (const OUTLINE_LIST* outline = GetOutlineList(member, which))
            for (const OUTLINE_SEGMENT& piece : *outline)
                numbers.insert(numbers.end(), {double(piece.edge), piece.segment.start.x, piece.segment.start.y,
                                               piece.segment.end.x, piece.segment.end.y});
    if (const OBJECT_FIELDS* fields = GetObjectFields(member); fields && fields->cornerPoint)
        for (int corner : {0, 1, 3, 4}) {
            const POINT2D p = fields->cornerPoint(member, corner);
            numbers.insert(numbers.end(), {p.x, p.y});
        }
    numbers.push_back(double(member.GetFlags2()));
    return numbers;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

}  // namespace

class JoinAgainTest : public StructureTest, public ::testing::WithParamInterface<int> {
protected:
    CDrawObject& AddMember(MemberKind kind, POINT2D a, POINT2D b)
    {
        CDrawObject* member = nullptr;
        switch (kind) {
        case WALL:
        case ARCH_EDGE: {
            auto* wall = new CWall(window, kind == WALL ? OBJ_WALL : OBJ_ARCH_SLAB_EDGE);
            if (kind == WALL) {
                wall->SetThickness(0.2);
                wall->SetDelta(0.1);
            }
            member = wall;
            break;
        }
        case STRIP:
        case RAFT_EDGE:
            member = new CStripFoundation(window, kind == STRIP ? OBJ_STRIP_FOUNDATION : OBJ_RAFT_SLAB_EDGE);
            break;
        case STRUCT_EDGE:
            member = new CBeam(window, OBJ_STRUCT_SLAB_EDGE, OBJ_STRUCT_SLAB_EDGE);
            break;
        default: {
            auto* beam = new CBeam(window, OBJ_BEAM, 5);
            beam->SetThickness(0.25);
            beam->SetDelta(0.125);
            member = beam;
            break;
        }
        }
        member->AssignNewId();
        member->SetVertexXY(0, a.x, a.y);
        member->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(member);
        member->ConnectRestored();
        return *member;
    }
};

TEST_P(JoinAgainTest, AJointJoinedAgainKeepsItsMembersAsJoined)
{
    std::mt19937 random{unsigned(GetParam())};
    std::uniform_real_distribution<double> share(0.0, 1.0);
    // Fans of two to four members, each of a kind of one joint list (the kinds joined with
    // each other), side by side 100 m apart; every member out and in by turns.
    std::vector<CDrawObject*> members;
    for (int fan = 0; fan < 12; ++fan) {
        const MemberKind first = MemberKind(fan % KIND_COUNT);
        const MemberKind other = MemberKind(first % 2 == 0 ? first + 1 : first - 1);
        const POINT2D hub{100.0 * fan, 0.0};
        const int count = 2 + int(share(random) * 3.0);
        double angle = 360.0 * share(random);
        for (int i = 0; i < count; ++i) {
            // Mostly a few degrees from the one before, now and then wide.
            angle += share(random) < 0.75 ? 2.0 + 18.0 * share(random) : 60.0 + 120.0 * share(random);
            const double length = 0.6 + 3.0 * share(random);
            const POINT2D far{hub.x + length * std::cos(angle * M_PI / 180.0),
                              hub.y + length * std::sin(angle * M_PI / 180.0)};
            const MemberKind kind = share(random) < 0.3 ? other : first;
            members.push_back(i % 2 == 0 ? &AddMember(kind, hub, far) : &AddMember(kind, far, hub));
        }
    }
    window->Regenerate();
    std::vector<std::vector<double>> joined;
    for (CDrawObject* member : members)
        joined.push_back(JoinedNumbers(*member));
    std::vector<CNode*> joints;
    for (CNode* node : window->GetNodes())
        joints.push_back(node);
    for (CNode* node : joints) {
        node->SortLists();
        node->RecomputeJoints();
    }
    for (size_t m = 0; m < members.size(); ++m) {
        const int kind = members[m]->GetType();
        EXPECT_TRUE(SameBits(joined[m], JoinedNumbers(*members[m])))
            << "member " << members[m]->GetId() << " of type " << kind << " changed when joined again";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, JoinAgainTest, ::testing::Range(1, 41));
