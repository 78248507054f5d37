// The trim of a member's side at a joint: a member whose neighbours are joined again at one of
// its joints (a local regeneration after a step beside it) keeps the outline a whole
// regeneration gives it, to the last bit, also where its side is trimmed to a point between
// its two joints.

#include "structure/StructureTestSupport.h"

#include "model/LocalRegeneration.h"
#include "model/Node.h"
#include "structure/Beam.h"
#include "support/SavedPlanBytes.h"

#include <cmath>
#include <map>
#include <random>

namespace {

class MemberSideTrimTest : public StructureTest {
protected:
    MemberSideTrimTest() { project.SetWorkingMode(CProject::MODE_FORMWORK); }

    CBeam& MakeMember(const POINT2D& a, const POINT2D& b, double width, double delta, int32_t type)
    {
        auto* beam = new CBeam(window, type, 5);
        beam->AssignNewId();
        beam->SetVertexXY(0, a.x, a.y);
        beam->SetVertexXY(1, b.x, b.y);
        beam->SetThickness(width);
        beam->SetDelta(delta);
        window->GetObjects().Add(beam);
        beam->ConnectRestored();
        return *beam;
    }

    // Every member's outline, number by number, by the member's id.
    std::map<int32_t, std::vector<double>> Outlines() const
    {
        std::map<int32_t, std::vector<double>> outlines;
        for (const CDrawObject* object : window->GetObjects()) {
            std::vector<double>& numbers = outlines[object->GetId()];
            for (const OUTLINE_SEGMENT& piece : object->GetOutline())
                numbers.insert(numbers.end(), {double(piece.edge), piece.segment.start.x, piece.segment.start.y,
                                               piece.segment.end.x, piece.segment.end.y});
        }
        return outlines;
    }
    // The ids of the members whose outlines differ from those given ("" when none does).
    std::string OtherOutlines(const std::map<int32_t, std::vector<double>>& expected) const
    {
        std::string ids;
        for (const auto& [id, numbers] : Outlines())
            if (const auto found = expected.find(id); found == expected.end() || found->second != numbers)
                ids += " " + std::to_string(id);
        return ids;
    }
};

// Three members round a triangle, as wide as twice the radius of the circle inside it: the
// inner sides of all three meet in its centre, so each is trimmed to (nearly) a point, its
// two ends a few last bits apart. A spur leaves each corner outwards. Seeded triangles of
// every shape, size, place and turn, of beams and tie beams, centred on their axes or a
// little off them; each spur in turn is what a step touched: the local regeneration builds
// it and the two sides at its corner again, and joins the third side, and the other spurs,
// again at their joints with their outlines as they stand. The plan then saves, and every
// outline stands, as after a whole regeneration.
TEST_F(MemberSideTrimTest, ASideTrimmedToAPointIsJoinedAgainAsAWholeRegenerationJoinsIt)
{
    std::mt19937 random(97);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0), share(0.0, 1.0);
    for (int n = 0; n < 48; ++n) {
        SCOPED_TRACE("triangle " + std::to_string(n));
        // A triangle no side of which is too short nor any angle too flat.
        const double size = 0.5 + 4.0 * share(random);
        const double turn = 6.283185307179586 * share(random);
        // Each triangle stands apart from the others.
        const POINT2D centre{100.0 * n + coordinate(random), coordinate(random)};
        POINT2D p[3];
        for (int i = 0; i < 3; ++i) {
            const double a = turn + 2.0943951023931953 * (i + 0.6 * (share(random) - 0.5));
            const double r = size * (0.7 + 0.6 * share(random));
            p[i] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
        }
        const double ab = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
        const double bc = std::hypot(p[2].x - p[1].x, p[2].y - p[1].y);
        const double ca = std::hypot(p[0].x - p[2].x, p[0].y - p[2].y);
        const double area = std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) / 2.0;
        const double width = 4.0 * area / (ab + bc + ca);
        // Centred, or off the axis by a hair (the sides then end a little apart).
        const double off = n % 3 == 0 ? 0.0 : (n % 3 == 1 ? 1e-9 : -1e-6) * width;
        const int32_t type = n % 2 == 0 ? OBJ_BEAM : OBJ_TIE_BEAM;
        const POINT2D inner{(bc * p[0].x + ca * p[1].x + ab * p[2].x) / (ab + bc + ca),
                            (bc * p[0].y + ca * p[1].y + ab * p[2].y) / (ab + bc + ca)};
        for (int i = 0; i < 3; ++i)
            MakeMember(p[i], p[(i + 1) % 3], width, width / 2.0 + off, type);
        std::vector<CBeam*> spurs;
        for (const POINT2D& corner : p) {
            const double dx = corner.x - inner.x, dy = corner.y - inner.y;
            const double length = std::hypot(dx, dy);
            spurs.push_back(&MakeMember(corner, {corner.x + dx / length, corner.y + dy / length}, width,
                                        width / 2.0, type));
        }
        window->Regenerate();
        const SAVED_PLAN whole = SavePlanBytes(*window);
        const auto wholeOutlines = Outlines();
        for (CBeam* member : spurs) {
            SCOPED_TRACE("spur " + std::to_string(member->GetId()));
            CLocalRegeneration around;
            around.Note(*member);
            ASSERT_TRUE(around.Run(*window));
            EXPECT_EQ(CompareSavedPlans(whole, SavePlanBytes(*window)), "");
            EXPECT_EQ(OtherOutlines(wholeOutlines), "");
            window->Regenerate();
        }
    }
}

}  // namespace
