// The search for a line extension's boundaries against the walk over every boundary: over seeded
// plans of lines in a few directions (many on shared lines, so crossings tie), nearly parallel
// ones, arcs and circles (few, and enough for their box index) and replaced boundaries, every
// first boundary holding the nearest crossing beyond either end of a picked line is among those
// found, and choosing among those found gives exactly the ends the walk gives.

#include "CutJoinTestSupport.h"

#include "drafting/ObjectIntersections.h"
#include "editing/ExtendSearch.h"

#include <cmath>
#include <random>

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

// The nearest crossing beyond each end of the line among the given boundaries, as EXTEND chooses
// it (the first in boundary order wins a tie), with every boundary position holding it.
struct NEAREST {
    bool found[2] = {false, false};
    POINT2D point[2];
    std::set<int32_t> holders[2];
};

NEAREST Nearest(const CDrawObject& line, const std::vector<CDrawObject*>& slots, const std::vector<int32_t>& asked)
{
    SEGMENT2D s;
    line.GetSegment(&s);
    const bool steep = std::fabs(s.end.y - s.start.y) >= std::fabs(s.end.x - s.start.x);
    const auto key = [steep](const POINT2D& p) { return steep ? p.y : p.x; };
    const bool startLow = key(s.start) <= key(s.end);
    const POINT2D low = startLow ? s.start : s.end, high = startLow ? s.end : s.start;
    NEAREST n;
    std::vector<POINT2D> crossings;
    for (int32_t position : asked) {
        const CDrawObject* boundary = slots[size_t(position)];
        if (!boundary || boundary == &line)
            continue;
        crossings.clear();
        IntersectObjectsForExtend(line, *boundary, crossings);
        for (const POINT2D& p : crossings) {
            const int side = key(p) < key(low) ? 0 : key(p) > key(high) ? 1 : -1;
            if (side < 0)
                continue;
            const bool nearer = !n.found[side] || (side == 0 ? key(p) > key(n.point[0]) : key(p) < key(n.point[1]));
            if (nearer) {
                n.point[side] = p;
                n.holders[side].clear();
            }
            if (nearer || key(p) == key(n.point[side]))
                n.holders[side].insert(position);
            n.found[side] = true;
        }
    }
    return n;
}

}  // namespace

class ExtendSearchTest : public CutJoinTest {};

TEST_F(ExtendSearchTest, FindsWhatTheWalkOverEveryBoundaryFinds)
{
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ClearDrafts();
        std::mt19937 random(seed);
        const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
        const auto lattice = [&](int n) { return double(std::uniform_int_distribution<int>(0, n)(random)); };
        const double skew = uniform(1.0, 89.0);
        const std::vector<double> angles = {0.0, 90.0, 45.0, skew, skew + 1e-6, 180.0 + skew};
        std::vector<CDrawObject*> slots;
        for (int i = 0; i < 400; ++i) {
            // On a lattice, so that many boundaries share one infinite line.
            const POINT2D p{20.0 + lattice(40), 20.0 + lattice(40)};
            const double a = i % 40 == 39 ? uniform(0.0, 360.0) : angles[size_t(i) % angles.size()] * kRad;
            const double length = 0.5 + lattice(4);
            slots.push_back(Object(AddLine(p.x, p.y, p.x + length * std::cos(a), p.y + length * std::sin(a))));
        }
        const int others = seed % 2 ? 60 : 5;
        for (int i = 0; i < others; ++i) {
            const POINT2D c{20.0 + uniform(0, 40), 20.0 + uniform(0, 40)};
            slots.push_back(i % 3 ? Object(AddArc(c.x, c.y, uniform(0.5, 3.0), uniform(0, 360), uniform(0, 360)))
                                  : Object(AddCircle(c.x, c.y, uniform(0.5, 3.0))));
        }
        std::shuffle(slots.begin(), slots.end(), random);
        const CExtendSearch search(slots);
        ASSERT_TRUE(search.IsUseful());
        // Boundaries replaced after the search was built.
        for (int i = 0; i < 15; ++i)
            slots[size_t(std::uniform_int_distribution<int>(0, int(slots.size()) - 1)(random))] = nullptr;
        std::vector<CDrawObject*> targets;
        for (int i = 0; i < 40; ++i) {
            const POINT2D p{uniform(15.0, 65.0), uniform(15.0, 65.0)};
            double a = i % 4 == 3 ? uniform(0.0, 360.0) : angles[size_t(i) % angles.size()] * kRad;
            if (i % 7 == 6)
                a += 1.5e-7;   // nearly parallel to a group
            const double length = uniform(0.1, 3.0);
            targets.push_back(Object(AddLine(p.x, p.y, p.x + length * std::cos(a), p.y + length * std::sin(a))));
        }
        for (CDrawObject* boundary : slots)
            if (boundary && boundary->GetType() == OBJ_LINE && targets.size() < 60)
                targets.push_back(boundary);   // a boundary picked itself
        std::vector<int32_t> every(slots.size()), found;
        size_t asked = 0;
        for (size_t i = 0; i < slots.size(); ++i)
            every[i] = int32_t(i);
        for (const CDrawObject* target : targets) {
            SCOPED_TRACE("target " + Describe(*target, false));
            search.Candidates(slots, *target, found);
            ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
            const NEAREST walk = Nearest(*target, slots, every), searched = Nearest(*target, slots, found);
            for (int side = 0; side < 2; ++side) {
                EXPECT_EQ(searched.found[side], walk.found[side]);
                if (!walk.found[side])
                    continue;
                EXPECT_EQ(searched.point[side].x, walk.point[side].x);
                EXPECT_EQ(searched.point[side].y, walk.point[side].y);
                // The first boundary holding the nearest crossing is the one chosen.
                const int32_t first = *walk.holders[side].begin();
                EXPECT_TRUE(std::binary_search(found.begin(), found.end(), first)) << "missed " << first;
            }
            asked += found.size();
        }
        // Far fewer than all are asked (a line nearly parallel to a group asks all of it).
        EXPECT_LT(asked, targets.size() * slots.size() / 8);
    }
}
