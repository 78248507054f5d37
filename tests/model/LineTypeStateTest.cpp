// Dash patterns: the half-first-element state and the fitting onto lines, circles and arcs.

#include "model/LineType.h"
#include "model/LineTypeState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

LINETYPE_STATE StateOf(const char* name, int /*slot*/)
{
    LINETYPE_STATE state;
    LoadLineTypeState(state, *FindLineType(name));
    return state;
}

struct Piece {
    bool down;
    double from, to;  // as fractions of the line
};

std::vector<Piece> PiecesOnX(const LINETYPE_STATE& state, double length)
{
    std::vector<Piece> pieces;
    const DASH_RESULT r = FitDashedLine(state, 0.0, 0.0, length, 0.0, [&](const DASH_PIECE& p) {
        pieces.push_back({p.penDown, p.x0 / length, p.x1 / length});
    });
    EXPECT_EQ(r, DASH_PIECES);
    return pieces;
}

} // namespace

TEST(LineTypeState, DashedIsHalfFirstElementOnBothEnds)
{
    const LINETYPE_STATE s = StateOf("DASHED", 10);
    ASSERT_EQ(s.elementCount, 3);
    EXPECT_DOUBLE_EQ(s.patternLength, 0.375);
    const double lengths[] = {0.125, 0.125, 0.125};
    const int down[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(s.elementLength[i], lengths[i]) << i;
        EXPECT_EQ(s.penDown[i], down[i]) << i;
    }

    // BORDER keeps its dot (stored 0) as a drawn element of no length.
    const LINETYPE_STATE b = StateOf("BORDER", 1);
    ASSERT_EQ(b.elementCount, 7);
    EXPECT_DOUBLE_EQ(b.elementLength[4], 0.0);
    EXPECT_EQ(b.penDown[4], 1);
    EXPECT_DOUBLE_EQ(b.elementLength[6], 0.125);

    const LINETYPE_STATE c = StateOf("CONTINUOUS", 0);
    EXPECT_EQ(c.patternLength, 0.0);
}

TEST(LineTypeState, DashedLinePieces)
{
    const LINETYPE_STATE s = StateOf("DASHED", 10);
    struct Case {
        double length;
        std::vector<Piece> expected;
    };
    const Case cases[] = {
        // Two patterns stretched by 1 / 2 / 0.375: drawn 0-1/6, 1/3-2/3 (two halves), 5/6-1.
        {1.0,
         {{true, 0, 1.0 / 6}, {false, 1.0 / 6, 2.0 / 6}, {true, 2.0 / 6, 3.0 / 6},
          {true, 3.0 / 6, 4.0 / 6}, {false, 4.0 / 6, 5.0 / 6}, {true, 5.0 / 6, 1.0}}},
        // Shorter than one pattern: one pattern shrunk by 0.8, drawn 0-0.1 and 0.2-0.3.
        {0.3, {{true, 0, 1.0 / 3}, {false, 1.0 / 3, 2.0 / 3}, {true, 2.0 / 3, 1.0}}},
        // An exact multiple is drawn unscaled.
        {0.75,
         {{true, 0, 1.0 / 6}, {false, 1.0 / 6, 2.0 / 6}, {true, 2.0 / 6, 3.0 / 6},
          {true, 3.0 / 6, 4.0 / 6}, {false, 4.0 / 6, 5.0 / 6}, {true, 5.0 / 6, 1.0}}},
    };
    for (const Case& c : cases) {
        const std::vector<Piece> got = PiecesOnX(s, c.length);
        ASSERT_EQ(got.size(), c.expected.size()) << c.length;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].down, c.expected[i].down) << c.length << " piece " << i;
            EXPECT_NEAR(got[i].from, c.expected[i].from, 1e-12) << c.length << " piece " << i;
            EXPECT_NEAR(got[i].to, c.expected[i].to, 1e-12) << c.length << " piece " << i;
        }
    }
}

TEST(LineTypeState, RemainderAboveHalfUnitAddsAShrunkPattern)
{
    // CENTER: pattern 1.0; a line of 2.7 leaves 0.7 > 0.50000015, so three patterns of 0.9.
    const LINETYPE_STATE s = StateOf("CENTER", 4);
    int drawn = 0;
    double end = 0.0;
    FitDashedLine(s, 0.0, 0.0, 2.7, 0.0, [&](const DASH_PIECE& p) {
        drawn += p.penDown ? 1 : 0;
        end = p.x1;
    });
    EXPECT_EQ(drawn, 3 * 3);
    EXPECT_NEAR(end, 2.7, 1e-12);
}

TEST(LineTypeState, SolidCasesAndDots)
{
    const LINETYPE_STATE cont = StateOf("CONTINUOUS", 0);
    EXPECT_EQ(FitDashedLine(cont, 0, 0, 1, 0, [](const DASH_PIECE&) { FAIL(); }),
              DASH_SOLID_PATTERN);
    const LINETYPE_STATE dashed = StateOf("DASHED", 10);
    EXPECT_EQ(FitDashedLine(dashed, 0, 0, 1e-8, 0, [](const DASH_PIECE&) { FAIL(); }),
              DASH_SOLID_SHORT);
    // A line far too long to dash is drawn solid rather than walked piece by piece.
    EXPECT_EQ(FitDashedLine(dashed, 0, 0, 1e9, 0, [](const DASH_PIECE&) { FAIL(); }),
              DASH_SOLID_PATTERN);

    // BORDER's dot shows as a piece 0.008 of the line long (vertical line: x stays).
    const LINETYPE_STATE border = StateOf("BORDER", 1);
    std::vector<DASH_PIECE> dots;
    FitDashedLine(border, 1.0, 0.0, 1.0, 0.875, [&](const DASH_PIECE& p) {
        if (p.penDown && p.y0 == p.y1 - 0.008 * 0.875)
            dots.push_back(p);
    });
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].x1, 1.0);
}

TEST(LineTypeState, DashedCircleAndArc)
{
    const LINETYPE_STATE s = StateOf("DASHED", 10);
    // Circumference an exact multiple of the pattern: elements unchanged, the last one ending
    // at 360.0014 degrees.
    const double radius = 0.375 * 8 / 6.2831853072;
    std::vector<std::pair<double, double>> arcs;
    ASSERT_TRUE(FitDashedCircle(s, 10, radius, [&](double a, double b) { arcs.push_back({a, b}); }));
    ASSERT_EQ(arcs.size(), 16u);
    EXPECT_NEAR(arcs[0].second - arcs[0].first, 0.125 * 57.296 / radius, 1e-9);
    EXPECT_NEAR(arcs.back().second, 360.0014, 5e-5);

    // Solid: continuous, or a circle shorter than one pattern.
    EXPECT_FALSE(FitDashedCircle(StateOf("CONTINUOUS", 0), 0, 1.0, [](double, double) {}));
    EXPECT_FALSE(FitDashedCircle(s, 10, 0.05, [](double, double) {}));
    EXPECT_FALSE(FitDashedArc(s, 10, 1.0, 0.0, 10.0, [](double, double) {}));

    // An arc across 0 degrees starts at its start angle and ends near its end.
    arcs.clear();
    ASSERT_TRUE(FitDashedArc(s, 10, 1.0, 350.0, 80.0, [&](double a, double b) { arcs.push_back({a, b}); }));
    ASSERT_FALSE(arcs.empty());
    EXPECT_DOUBLE_EQ(arcs.front().first, 350.0);
    EXPECT_NEAR(arcs.back().second, 440.0, 0.1);
}
