#include "drafting/HatchEdgeIndex.h"
#include "drafting/HatchLineIndex.h"
#include "drafting/HatchRegion.h"
#include "geometry/Polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

HATCH_POLYGON Square(double x0, double y0, double x1, double y1)
{
    return HATCH_POLYGON{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

// The square 0..10 with the hole 4..6 x 4..6.
HATCH_REGION SquareWithHole()
{
    HATCH_REGION region;
    region.outer = Square(0, 0, 10, 10).points;
    region.holes.push_back(Square(4, 4, 6, 6));
    return region;
}

std::string Text(const std::vector<SEGMENT2D>& pieces)
{
    std::string text;
    char buffer[128];
    for (const SEGMENT2D& s : pieces) {
        std::snprintf(buffer, sizeof buffer, "(%g %g)-(%g %g) ", s.start.x, s.start.y, s.end.x, s.end.y);
        text += buffer;
    }
    return text;
}

double TotalLength(const std::vector<SEGMENT2D>& pieces)
{
    double total = 0.0;
    for (const SEGMENT2D& s : pieces)
        total += std::hypot(s.end.x - s.start.x, s.end.y - s.start.y);
    return total;
}

// A star-shaped outer polygon of n vertices about (50, 50) with radius 30..45, and holes
// (small squares) on a ring inside it: a region like a slab with many openings.
HATCH_REGION Star(int n, int holes, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> radius(30.0, 45.0);
    HATCH_REGION region;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        const double r = radius(random);
        region.outer.push_back({50.0 + r * std::cos(a), 50.0 + r * std::sin(a)});
    }
    for (int k = 0; k < holes; ++k) {
        const double a = 2.0 * M_PI * k / holes;
        const double r = 5.0 + 20.0 * (k % 7) / 7.0;
        const double cx = 50.0 + r * std::cos(a), cy = 50.0 + r * std::sin(a);
        region.holes.push_back(Square(cx - 0.3, cy - 0.3, cx + 0.3, cy + 0.3));
    }
    return region;
}

}  // namespace

// The cases of segment clipping against the square with a hole, with the region's kept
// intervals rule: ends and crossings sorted, intervals with their midpoint inside kept.
TEST(HatchRegion, SegmentClippingCases)
{
    HATCH_REGION region = SquareWithHole();
    HATCH_REGION line;    // two points: no region
    line.outer = {{0, 0}, {10, 0}};
    HATCH_REGION strip;   // a strip narrower than the segments that cross it
    strip.outer = Square(0, 0, 10, 0.2).points;
    HATCH_REGION triangle;
    triangle.outer = {{0, 0}, {10, 0}, {5, 10}};
    const struct {
        const char* what;
        const HATCH_REGION* region;
        SEGMENT2D segment;
        std::string expected;
    } cases[] = {
        {"inside, clear of the hole", &region, {{1, 1}, {3, 2}}, "(1 1)-(3 2) "},
        {"inside to outside", &region, {{8, 2}, {12, 2}}, "(8 2)-(10 2) "},
        {"outside to inside", &region, {{-2, 2}, {2, 2}}, "(0 2)-(2 2) "},
        {"through the hole", &region, {{1, 5}, {9, 5}}, "(1 5)-(4 5) (6 5)-(9 5) "},
        {"both ends in the hole", &region, {{4.5, 5}, {5.5, 5}}, ""},
        {"from the hole outwards", &region, {{5, 5}, {5, 8}}, "(5 6)-(5 8) "},
        {"wholly outside", &region, {{11, 1}, {12, 5}}, ""},
        // Both ends outside: the part across the region is kept (a segment used to be lost
        // wherever it crossed a region narrower than itself).
        {"both ends outside, across", &region, {{-1, 2}, {11, 2}}, "(0 2)-(10 2) "},
        {"across a narrow strip", &strip, {{5, -1}, {5, 1}}, "(5 0)-(5 0.2) "},
        {"region of two points", &line, {{1, 0}, {2, 0}}, ""},
        // Through a vertex from inside: the vertex splits nothing.
        {"through a vertex", &triangle, {{5, 5}, {5, 12}}, "(5 5)-(5 10) "},
        {"along a hole edge's line, outside the hole", &region, {{1, 4}, {3, 4}}, "(1 4)-(3 4) "},
    };
    for (const auto& c : cases) {
        std::vector<SEGMENT2D> out;
        ClipSegmentToRegion(c.segment, *c.region, out);
        EXPECT_EQ(Text(out), c.expected) << c.what;
        // The index gives the same pieces.
        CHatchEdgeIndex index(*c.region, 1.0);
        std::vector<SEGMENT2D> indexed;
        index.ClipSegment(c.segment, indexed);
        EXPECT_EQ(Text(indexed), c.expected) << c.what << " (index)";
    }
}

// A segment lying along a boundary edge, both ends on the boundary: kept exactly when its
// midpoint tests inside the outer polygon.
TEST(HatchRegion, SegmentAlongTheBoundaryFollowsItsMidpoint)
{
    const HATCH_REGION region = SquareWithHole();
    for (const SEGMENT2D segment : {SEGMENT2D{{2, 0}, {8, 0}}, SEGMENT2D{{10, 2}, {10, 8}},
                                    SEGMENT2D{{8, 10}, {2, 10}}, SEGMENT2D{{0, 8}, {0, 2}}}) {
        std::vector<SEGMENT2D> out;
        ClipSegmentToRegion(segment, region, out);
        const POINT2D middle{(segment.start.x + segment.end.x) / 2, (segment.start.y + segment.end.y) / 2};
        const bool inside = IsPointInPolygon(middle, region.outer.data(), 4);
        EXPECT_EQ(out.size(), inside ? 1u : 0u) << Text({segment});
    }
}

TEST(HatchRegion, LineClippingMovesOffTheVerticesAndTakesPairs)
{
    const HATCH_REGION region = SquareWithHole();
    LINE2D horizontal;
    horizontal.FromPoints({0, 5}, {1, 5});
    horizontal.Normalize();
    LINE2D diagonal;   // through the corners (0, 0) and (10, 10) and two corners of the hole
    diagonal.FromPoints({0, 0}, {1, 1});
    diagonal.Normalize();
    LINE2D outside;
    outside.FromPoints({0, 20}, {1, 20});
    outside.Normalize();
    const struct {
        const char* what;
        LINE2D line;
        int pieces;
        double length;
    } cases[] = {
        {"across the hole", horizontal, 2, 8.0},
        {"through corners", diagonal, 2, (10.0 - 2.0) * std::sqrt(2.0)},
        {"outside", outside, 0, 0.0},
    };
    for (const auto& c : cases) {
        std::vector<SEGMENT2D> out;
        ClipLineToRegion(c.line, region, out);
        ASSERT_EQ(int(out.size()), c.pieces) << c.what << " " << Text(out);
        EXPECT_NEAR(TotalLength(out), c.length, 1e-3) << c.what;
        for (const SEGMENT2D& s : out) {
            // Every piece lies on the line moved by 1.7e-5.
            EXPECT_NEAR(c.line.Evaluate(s.start), -kHatchLineShift, 1e-12) << c.what;
            EXPECT_NEAR(c.line.Evaluate(s.end), -kHatchLineShift, 1e-12) << c.what;
        }
        CHatchLineIndex index(region, c.line.a, c.line.b, 1.0);
        std::vector<SEGMENT2D> indexed;
        index.ClipLine(c.line, indexed);
        EXPECT_EQ(Text(indexed), Text(out)) << c.what << " (index)";
    }
}

// Openings that touch: one flush with the slab's edge and two that share an edge. Every
// line of a family, cut by the plain walk and by the index, keeps exactly the part of the
// line inside the region, piece by piece: no piece runs through an opening and none is lost.
TEST(HatchRegion, LinesKeepOutOfFlushAndNeighbouringOpenings)
{
    HATCH_REGION flush;
    flush.outer = Square(0, 0, 10, 10).points;
    flush.holes.push_back(Square(0, 3, 4, 7));   // on the left edge of the slab
    HATCH_REGION shared;
    shared.outer = Square(0, 0, 10, 10).points;
    shared.holes.push_back(Square(2, 3, 5, 7));
    shared.holes.push_back(Square(5, 3, 8, 7));   // the edge x = 5 is both openings'
    HATCH_REGION both;   // flush openings sharing an edge, reaching across the whole slab
    both.outer = Square(0, 0, 10, 10).points;
    both.holes.push_back(Square(0, 3, 5, 7));
    both.holes.push_back(Square(5, 3, 10, 7));
    const struct {
        const char* what;
        const HATCH_REGION& region;
    } cases[] = {{"flush opening", flush}, {"shared edge", shared}, {"flush and shared", both}};
    for (const auto& c : cases) {
        for (const double degrees : {0.0, 30.0, 90.0, 135.0}) {
            const double a = degrees * M_PI / 180.0;
            LINE2D base;
            base.FromPoints({0, 0}, {std::cos(a), std::sin(a)});
            base.Normalize();
            CHatchLineIndex index(c.region, base.a, base.b, 0.25);
            for (int k = -60; k <= 60; ++k) {
                LINE2D line = base;
                line.c = base.c + k * 0.25;
                std::vector<SEGMENT2D> plain, indexed;
                ClipLineToRegion(line, c.region, plain);
                index.ClipLine(line, indexed);
                const std::string where = std::string(c.what) + ", " + std::to_string(degrees) +
                                          " degrees, line " + std::to_string(k);
                ASSERT_EQ(Text(indexed), Text(plain)) << where;
                // The reference: a long segment on the moved line cut by its midpoint rule.
                LINE2D moved = line;
                moved.c += kHatchLineShift;
                const POINT2D foot{-moved.a * moved.c, -moved.b * moved.c};
                const POINT2D along{moved.b * 100.0, -moved.a * 100.0};
                std::vector<SEGMENT2D> reference;
                ClipSegmentToRegion({{foot.x - along.x, foot.y - along.y},
                                     {foot.x + along.x, foot.y + along.y}},
                                    c.region, reference);
                EXPECT_NEAR(TotalLength(plain), TotalLength(reference), 1e-6) << where;
                for (const SEGMENT2D& piece : plain) {
                    const POINT2D mid{(piece.start.x + piece.end.x) / 2,
                                      (piece.start.y + piece.end.y) / 2};
                    EXPECT_TRUE(c.region.Contains(mid)) << where << " " << Text({piece});
                }
            }
        }
    }
}

// The indexes against the plain walks on a region of many vertices and holes: every piece the
// same, for random segments of pattern size and for whole families of lines.
TEST(HatchRegion, IndexesGiveThePlainWalksPieces)
{
    const HATCH_REGION region = Star(400, 60, 7);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(0.0, 100.0), turn(0.0, 2.0 * M_PI), length(0.0, 3.0);
    CHatchEdgeIndex edges(region, 1.0);
    for (int k = 0; k < 20000; ++k) {
        const double x = place(random), y = place(random), a = turn(random), l = length(random);
        const SEGMENT2D s{{x, y}, {x + l * std::cos(a), y + l * std::sin(a)}};
        std::vector<SEGMENT2D> plain, indexed;
        ClipSegmentToRegion(s, region, plain);
        edges.ClipSegment(s, indexed);
        ASSERT_EQ(Text(indexed), Text(plain)) << "segment " << k << " " << Text({s});
    }
    for (const double degrees : {0.0, 30.0, 90.0, 135.0}) {
        const double a = degrees * M_PI / 180.0;
        LINE2D base;
        base.FromPoints({0, 0}, {std::cos(a), std::sin(a)});
        base.Normalize();
        CHatchLineIndex lines(region, base.a, base.b, 0.7);
        for (int k = -200; k <= 200; ++k) {
            LINE2D line = base;
            line.c = base.c + k * 0.7;
            std::vector<SEGMENT2D> plain, indexed;
            ClipLineToRegion(line, region, plain);
            lines.ClipLine(line, indexed);
            ASSERT_EQ(Text(indexed), Text(plain)) << degrees << " degrees, line " << k;
        }
    }
}

TEST(HatchRegion, EqualsComparesEveryPointWithinTolerance)
{
    const HATCH_REGION a = SquareWithHole();
    HATCH_REGION b = a;
    EXPECT_TRUE(a.Equals(b));
    b.holes[0].points[2].x += 5e-8;
    EXPECT_TRUE(a.Equals(b));
    b.holes[0].points[2].x += 1e-6;
    EXPECT_FALSE(a.Equals(b));
    HATCH_REGION c = a;
    c.holes.clear();
    EXPECT_FALSE(a.Equals(c));
}
