#include "geometry/ItemList.h"
#include "geometry/Polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

const std::vector<POINT2D> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<POINT2D> kDiamond = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

int N(const std::vector<POINT2D>& v)
{
    return static_cast<int>(v.size());
}

}  // namespace

TEST(Polygons, PointInPolygonRayCases)
{
    // A U shape whose notch has a horizontal floor at y = 1 and a horizontal top run at y = 2.
    const std::vector<POINT2D> u = {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // A square whose bottom-right corner lies on the ray of points level with it.
    const std::vector<POINT2D> step = {{0, 0}, {2, 0}, {2, 1}, {4, 1}, {4, 3}, {0, 3}};
    struct Case {
        const std::vector<POINT2D>* polygon;
        POINT2D point;
        bool inside;
    } cases[] = {
        {&kSquare, {0.5, 0.5}, true},
        {&kSquare, {1.5, 0.5}, false},
        {&kSquare, {-0.5, 0.5}, false},
        {&kDiamond, {-0.5, 0}, true},    // the vertex (1, 0) on the ray, neighbours on both sides
        {&kDiamond, {0.5, 0}, true},
        {&kDiamond, {-1.5, 0}, false},   // two vertices on the ray, the last one of the array
        {&kDiamond, {0, 0.99}, true},
        {&kDiamond, {0, 1.5}, false},
        {&u, {0.5, 1}, true},            // level with the notch floor, left of it: run counted once
        {&u, {1.5, 1.5}, false},         // in the notch
        {&u, {0.5, 0.5}, true},
        {&u, {2.5, 1}, true},
        {&u, {-1, 2}, false},            // level with the top runs: the boundary only touches
        {&u, {-1, 1}, false},
        {&step, {1, 1}, true},           // level with the horizontal edge (2,1)-(4,1)
        {&step, {3, 2}, true},
        {&step, {3, 0.5}, false},
        {&step, {-1, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInPolygon(c.point, c.polygon->data(), N(*c.polygon)), c.inside)
            << c.point.x << "," << c.point.y << " in polygon of " << c.polygon->size();
    EXPECT_FALSE(IsPointInPolygon({0, 0}, kSquare.data(), 0));

    uint8_t code = 99;
    EXPECT_TRUE(ClassifyPointInPolygon({0.5, 0.5}, kSquare.data(), 4, &code));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(ClassifyPointInPolygon({0, 0.5}, kSquare.data(), 4, &code));  // left edge: ray says out
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(ClassifyPointInPolygon({1, 1}, kSquare.data(), 4, &code));    // a vertex
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(ClassifyPointInPolygon({2, 2}, kSquare.data(), 4, &code));
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(ClassifyPointInPolygon({0, 0}, kSquare.data(), 2, &code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(IsPointOnPolygonEdge({0.5, 0}, kSquare.data(), 4));
    EXPECT_FALSE(IsPointOnPolygonEdge({0.5, 0}, kSquare.data(), 2));
}

TEST(Polygons, ClipSegmentByPolygon)
{
    const std::vector<POINT2D> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    struct Case {
        SEGMENT2D in;
        int result;
        SEGMENT2D first, second;
    } cases[] = {
        {{{-2, 2}, {6, 2}}, 2, {{-2, 2}, {0, 2}}, {{4, 2}, {6, 2}}},   // straight through
        {{{1, 1}, {3, 3}}, 0, {}, {}},                                 // inside
        {{{2, 2}, {6, 2}}, 1, {{4, 2}, {6, 2}}, {}},                   // starts inside
        {{{6, 2}, {2, 2}}, 1, {{6, 2}, {4, 2}}, {}},                   // ends inside
        {{{-2, -2}, {6, -2}}, 1, {{-2, -2}, {6, -2}}, {}},             // outside
        {{{0, 0}, {4, 0}}, 0, {}, {}},                                 // along an edge
        {{{4, 2}, {8, 2}}, 1, {{4, 2}, {8, 2}}, {}},                   // starts on an edge
    };
    for (const Case& c : cases) {
        SEGMENT2D s = c.in, second{{9, 9}, {9, 9}};
        const int result = ClipSegmentByPolygon(square.data(), 4, s, second);
        EXPECT_EQ(result, c.result) << c.in.start.x << "," << c.in.start.y;
        if (result >= 1) {
            EXPECT_NEAR(s.start.x, c.first.start.x, 1e-12);
            EXPECT_NEAR(s.start.y, c.first.start.y, 1e-12);
            EXPECT_NEAR(s.end.x, c.first.end.x, 1e-12);
            EXPECT_NEAR(s.end.y, c.first.end.y, 1e-12);
        }
        if (result == 2) {
            EXPECT_NEAR(second.start.x, c.second.start.x, 1e-12);
            EXPECT_NEAR(second.end.x, c.second.end.x, 1e-12);
        }
    }
}

// A member's side cut by the columns at both its ends ends the same to the last bit whichever
// column cuts first, when the crossings are taken on the side as it was built (its carrier):
// sides at many angles, each between two squares standing over its ends.
TEST(Polygons, CutsTakenOnTheCarrierDoNotDependOnTheirOrder)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> turn(0.0, 6.283185307179586), reach(2.0, 40.0), shift(-5.0, 5.0);
    auto square = [](const POINT2D& c) {
        return std::vector<POINT2D>{{c.x - 0.2, c.y - 0.2}, {c.x + 0.2, c.y - 0.2}, {c.x + 0.2, c.y + 0.2},
                                    {c.x - 0.2, c.y + 0.2}};
    };
    for (int i = 0; i < 200; ++i) {
        const double a = turn(random), length = reach(random);
        const POINT2D p{shift(random), shift(random)};
        const POINT2D q{p.x + length * std::cos(a), p.y + length * std::sin(a)};
        // The side 0.125 left of the axis from p to q.
        const double nx = -0.125 * std::sin(a), ny = 0.125 * std::cos(a);
        const SEGMENT2D built{{p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}};
        const std::vector<POINT2D> atStart = square(p), atEnd = square(q);
        auto cut = [&built](const std::vector<POINT2D>& first, const std::vector<POINT2D>& then) {
            SEGMENT2D side = built, rest;
            EXPECT_EQ(ClipSegmentByPolygon(first.data(), 4, side, rest, &built), 1);
            EXPECT_EQ(ClipSegmentByPolygon(then.data(), 4, side, rest, &built), 1);
            return side;
        };
        const SEGMENT2D startFirst = cut(atStart, atEnd), endFirst = cut(atEnd, atStart);
        SCOPED_TRACE(i);
        EXPECT_EQ(startFirst.start.x, endFirst.start.x);
        EXPECT_EQ(startFirst.start.y, endFirst.start.y);
        EXPECT_EQ(startFirst.end.x, endFirst.end.x);
        EXPECT_EQ(startFirst.end.y, endFirst.end.y);
    }
}

TEST(Polygons, OverlapCentroidAndMeans)
{
    const std::vector<POINT2D> big = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<POINT2D> small = {{4, 4}, {6, 4}, {6, 6}, {4, 6}};
    const std::vector<POINT2D> crossing = {{8, 8}, {12, 8}, {12, 12}, {8, 12}};
    const std::vector<POINT2D> apart = {{20, 20}, {21, 20}, {21, 21}};
    EXPECT_TRUE(PolygonsOverlap(small.data(), 4, big.data(), 4));
    EXPECT_FALSE(PolygonsOverlap(big.data(), 4, small.data(), 4));  // one-sided
    EXPECT_TRUE(PolygonsOverlap(big.data(), 4, crossing.data(), 4));
    EXPECT_FALSE(PolygonsOverlap(big.data(), 4, apart.data(), 3));

    double x, y;
    const std::vector<POINT2D> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    PolygonCentroid(ell.data(), 6, x, y);
    EXPECT_NEAR(x, 5.0 / 6, 1e-12);
    EXPECT_NEAR(y, 5.0 / 6, 1e-12);
    std::vector<POINT2D> reversed(ell.rbegin(), ell.rend());
    PolygonCentroid(reversed.data(), 6, x, y);
    EXPECT_NEAR(x, 5.0 / 6, 1e-12);
    EXPECT_EQ(ell[0].x, 0);  // the caller's array is not touched
    // Without area: the mean of the vertices, not a division by zero.
    const std::vector<POINT2D> flat = {{0, 0}, {1, 0}, {5, 0}};
    PolygonCentroid(flat.data(), 3, x, y);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 0);
    PolygonCentroid(flat.data(), 2, x, y);
    EXPECT_DOUBLE_EQ(x, 0.5);

    const POINT2D mean = VertexMean(kDiamond.data(), 4);
    EXPECT_DOUBLE_EQ(mean.x, 0);
    EXPECT_DOUBLE_EQ(MeanRadius(kDiamond.data(), 4), 1);
}

TEST(Polygons, Offsetting)
{
    std::vector<POINT2D> square = kSquare;
    OffsetPolygon(square.data(), 4, 0.5);
    const std::vector<POINT2D> expected = {{-0.5, -0.5}, {-0.5, 1.5}, {1.5, 1.5}, {1.5, -0.5}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(square[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(square[i].y, expected[i].y, 1e-12) << i;
    }
    std::vector<POINT2D> shrink = kSquare;
    OffsetPolygon(shrink.data(), 4, -0.25);
    EXPECT_NEAR(shrink[0].x, 0.25, 1e-12);
    EXPECT_NEAR(shrink[2].y, 0.75, 1e-12);

    // Only the flagged edge moves, wherever the polygon starts and whichever way it runs.
    // The caller's polygon: counter-clockwise, starting top right; flag the edge (0,1)-(0,0).
    std::vector<POINT2D> rotated = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    const uint8_t flags[4] = {0, 1, 0, 0};
    OffsetPolygonEdges(rotated.data(), 4, 0.5, flags);
    const std::vector<POINT2D> moved = {{-0.5, 0}, {-0.5, 1}, {1, 1}, {1, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(rotated[i].x, moved[i].x, 1e-12) << i;
        EXPECT_NEAR(rotated[i].y, moved[i].y, 1e-12) << i;
    }

    SEGMENT2D edges[4] = {{{0, 0}, {0, 1}}, {{0, 1}, {1, 1}}, {{1, 1}, {1, 0}}, {{1, 0}, {0, 0}}};
    OffsetEdges(edges, 4, 5e-8);  // within 1e-7 of zero: nothing moves
    EXPECT_EQ(edges[0].start.x, 0);
}

TEST(Polygons, OrientationAndSorting)
{
    EXPECT_EQ(IsPolygonClockwise(kSquare.data(), 4), 0);
    const std::vector<POINT2D> cw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_EQ(IsPolygonClockwise(cw.data(), 4), 1);
    const std::vector<POINT2D> triCcw = {{0, 0}, {2, 0}, {1, 1}};
    const std::vector<POINT2D> triCw = {{0, 0}, {1, 1}, {2, 0}};
    EXPECT_EQ(IsPolygonClockwise(triCcw.data(), 3), 0);
    EXPECT_EQ(IsPolygonClockwise(triCw.data(), 3), 1);
    const std::vector<POINT2D> line = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_EQ(IsPolygonClockwise(line.data(), 3), 1);  // degenerate
    const std::vector<POINT2D> startsHigh = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};  // ccw
    EXPECT_EQ(IsPolygonClockwise(startsHigh.data(), 4), 0);

    std::vector<POINT2D> vertical = {{0.01, 5}, {0, 1}, {-0.01, 3}, {0, -2}};
    SortPointsAlongLine(vertical.data(), 4);
    EXPECT_EQ(vertical[0].y, -2);
    EXPECT_EQ(vertical[3].y, 5);
    std::vector<POINT2D> horizontal = {{5, 0}, {1, 0.1}, {3, 0}};
    SortPointsAlongLine(horizontal.data(), 3);
    EXPECT_EQ(horizontal[0].x, 1);
    EXPECT_EQ(horizontal[2].x, 5);

    std::vector<POINT2D> around = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    SortPointsByAngle({0, 0}, around.data(), 4);
    EXPECT_EQ(around[0].x, 1);   // 0
    EXPECT_EQ(around[1].y, 1);   // 90
    EXPECT_EQ(around[2].x, -1);  // 180
    EXPECT_EQ(around[3].y, -1);  // 270

    std::vector<POINT3D> pts = {{5, 0, 0}, {0, 0, 1}, {0, 3, 0}};
    SortPoints3DByDistance({0, 0, 0}, pts.data(), 3);
    EXPECT_EQ(pts[0].z, 1);
    EXPECT_EQ(pts[2].x, 5);

    // Equal keys keep the first met in front.
    std::vector<POINT2D> ties = {{1, 7}, {1.00000005, 8}, {0.5, 9}};
    ExchangeSort(ties.data(), 3, [](const POINT2D& p) { return p.x; });
    EXPECT_EQ(ties[0].y, 9);
    EXPECT_EQ(ties[1].y, 8);  // moved there by the exchange with 0.5
    EXPECT_EQ(ties[2].y, 7);
}

TEST(Polygons, AreaAndLinePieces)
{
    const std::vector<POINT2D> closed = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    EXPECT_DOUBLE_EQ(PolygonArea(closed.data(), 5), 1);
    EXPECT_EQ(PolygonArea(closed.data(), 4), 0);  // not closed
    const std::vector<POINT2D> far = {{1e6, 1e6}, {1e6 + 3, 1e6}, {1e6 + 3, 1e6 + 2}, {1e6, 1e6}};
    EXPECT_DOUBLE_EQ(PolygonArea(far.data(), 4), 3);

    // A U: a horizontal line through both arms gives two pieces.
    const std::vector<POINT2D> u = {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    CItemList* list = CItemList::Create();
    AddLinePiecesInPolygon(LINE2D{0, 1, -1.5}, u.data(), 8, list);
    ASSERT_EQ(list->GetCount(), 2);
    const auto* first = static_cast<const SEGMENT2D*>(list->head->data);
    const auto* second = static_cast<const SEGMENT2D*>(list->tail->data);
    EXPECT_DOUBLE_EQ(first->start.x, 0);
    EXPECT_DOUBLE_EQ(first->end.x, 1);
    EXPECT_DOUBLE_EQ(second->start.x, 2);
    EXPECT_DOUBLE_EQ(second->end.x, 3);
    AddLinePiecesInPolygon(LINE2D{0, 1, -5}, u.data(), 8, list);  // misses the box
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(DrainList(list, 62), 0);
}
