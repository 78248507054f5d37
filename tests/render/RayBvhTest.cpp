#include "render/RayBvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

namespace {

// The ray origin + t direction meets the closed box for some t in [0, tMax]; a zero direction
// component needs the origin inside that slab.
bool MeetsBox(const BOX3D& box, const POINT3D& o, const POINT3D& d, double tMax)
{
    const double lows[3] = {box.xmin, box.ymin, box.zmin};
    const double highs[3] = {box.xmax, box.ymax, box.zmax};
    const double origin[3] = {o.x, o.y, o.z};
    const double direction[3] = {d.x, d.y, d.z};
    double t0 = 0.0, t1 = tMax;
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0) {
            if (origin[axis] < lows[axis] || origin[axis] > highs[axis])
                return false;
            continue;
        }
        double a = (lows[axis] - origin[axis]) / direction[axis];
        double b = (highs[axis] - origin[axis]) / direction[axis];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 <= t1;
}

// Boxes on a grid (so that rays run exactly along their sides), some flat, some sharing one
// centre, and rays along the axes and diagonals from corners and sides: the index proposes
// every box the ray meets. The second grid's coordinates are no floats, so the node boxes
// must round outwards.
TEST(RayBvh, ProposesEveryBoxTheRayMeetsAlsoAlongTheirSides)
{
    std::mt19937 random(79);
    std::uniform_int_distribution<int> cell(0, 12);
    std::uniform_int_distribution<int> size(0, 3);   // 0: flat along that axis
    struct Grid {
        double origin, step;
    };
    for (const Grid grid : {Grid{0.0, 1.0}, Grid{12345.678, 0.1}}) {
        for (const int count : {1, 3, 17, 300}) {
            const auto at = [&](double k) { return grid.origin + k * grid.step; };
            std::vector<BOX3D> boxes;
            for (int i = 0; i < count; ++i) {
                const int x = cell(random), y = cell(random), z = cell(random);
                boxes.push_back({at(x), at(y), at(z), at(x + size(random)), at(y + size(random)), at(z + size(random))});
            }
            // Boxes about one centre: no bin separates them.
            for (int i = 0; i < 9; ++i)
                boxes.push_back({at(5 - i), at(5 - i), at(5), at(5 + i), at(5 + i), at(5)});
            CRayBvh index;
            index.Build(boxes);
            std::vector<int32_t> stack;
            // The last runs along x by so little that its inverse overflows: it must be
            // taken as not moving along x.
            const POINT3D directions[] = {{1, 0, 0},  {0, -1, 0}, {0, 0, 1},  {1, 1, 0},        {0, 1, -1},
                                          {-1, 0, 1}, {1, 2, 3},  {-0.0, 0.0, -1}, {1e-310, 1, 0}};
            int rays = 0, met = 0;
            for (const BOX3D& from : boxes)
                for (const POINT3D origin : {POINT3D{from.xmin, from.ymin, from.zmin},
                                             POINT3D{from.xmax, (from.ymin + from.ymax) / 2, from.zmin - 1}})
                    for (const POINT3D& d : directions)
                        for (const double range : {1e30, 4.0}) {
                            std::set<int32_t> proposed, farFirst;
                            double tMax = range;
                            index.Traverse(origin, d, tMax, stack, [&](int32_t item) {
                                proposed.insert(item);
                                return true;
                            });
                            tMax = range;
                            index.Traverse(
                                origin, d, tMax, stack,
                                [&](int32_t item) {
                                    farFirst.insert(item);
                                    return true;
                                },
                                CRayBvh::ORDER::FarthestFirst);
                            EXPECT_EQ(farFirst, proposed) << "either order offers the same items";
                            for (size_t i = 0; i < boxes.size(); ++i)
                                if (MeetsBox(boxes[i], origin, d, range)) {
                                    ++met;
                                    EXPECT_TRUE(proposed.count(int32_t(i)))
                                        << count << " boxes, box " << i << " from (" << origin.x << ", " << origin.y << ", "
                                        << origin.z << ") along (" << d.x << ", " << d.y << ", " << d.z << ")";
                                }
                            ++rays;
                        }
            EXPECT_GT(met, rays / 2) << count << " boxes";
        }
    }
}

} // namespace
