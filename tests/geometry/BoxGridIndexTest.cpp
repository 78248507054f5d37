// CBoxGridIndex against the plain walk over every box: random boxes of mixed sizes (long ones
// kept aside, points, boxes far out), random queries, entries removed on the way; the result is
// the walk's, in ascending order.

#include "geometry/BoxGridIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

BOX2D Box(double x0, double y0, double x1, double y1)
{
    BOX2D b;
    b.Set(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    return b;
}

bool Meets(const BOX2D& a, const BOX2D& b)
{
    return a.xmax >= b.xmin && a.xmin <= b.xmax && a.ymax >= b.ymin && a.ymin <= b.ymax;
}

}  // namespace

TEST(BoxGridIndex, FindsWhatThePlainWalkFinds)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-50, 50), size(0, 2), large(0, 80);
    std::vector<BOX2D> boxes;
    for (int i = 0; i < 3000; ++i) {
        const double x = at(random), y = at(random);
        const int kind = i % 10;
        if (kind == 0)
            boxes.push_back(Box(x, y, x + large(random), y + large(random)));   // across many cells
        else if (kind == 1)
            boxes.push_back(Box(x, y, x, y));                                     // a point
        else if (kind == 2)
            boxes.push_back(Box(x, y, x, y + size(random)));                      // a vertical line
        else
            boxes.push_back(Box(x, y, x + size(random), y + size(random)));
    }
    boxes.push_back(Box(1e6, 1e6, 1e6 + 1, 1e6 + 1));   // far from the rest
    CBoxGridIndex index(boxes);
    std::vector<bool> removed(boxes.size(), false);
    std::vector<int32_t> found;
    for (int q = 0; q < 400; ++q) {
        if (q % 4 == 0) {
            const int32_t id = std::uniform_int_distribution<int32_t>(0, int32_t(boxes.size()) - 1)(random);
            index.Remove(id);
            removed[size_t(id)] = true;
        }
        const double x = at(random), y = at(random);
        const BOX2D query = q % 7 == 0 ? Box(-1e7, -1e7, 1e7, 1e7) : Box(x, y, x + size(random) * 3, y + size(random));
        index.Query(query, found);
        std::vector<int32_t> expected;
        for (int32_t id = 0; id < int32_t(boxes.size()); ++id)
            if (!removed[size_t(id)] && Meets(boxes[size_t(id)], query))
                expected.push_back(id);
        ASSERT_EQ(found, expected) << "query " << q;
    }
    // Borders count: a box touching the query at an edge is found.
    index.Query(Box(boxes[5].xmax, boxes[5].ymax, boxes[5].xmax + 1, boxes[5].ymax + 1), found);
    EXPECT_TRUE(removed[5] || std::find(found.begin(), found.end(), 5) != found.end());
    CBoxGridIndex empty({});
    empty.Query(Box(0, 0, 1, 1), found);
    EXPECT_TRUE(found.empty());
}
