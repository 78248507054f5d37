#include "geometry/Curves.h"
#include "geometry/ItemList.h"
#include "geometry/Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

TEST(Curves, BezierPoints)
{
    const POINT2D arch[] = {{0, 0}, {1, 2}, {2, 0}};
    POINT2D out[3];
    ASSERT_EQ(BezierPoints(arch, 3, 3, out), 0);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_DOUBLE_EQ(out[1].x, 1);
    EXPECT_DOUBLE_EQ(out[1].y, 1);
    EXPECT_EQ(out[2].x, 2);
    EXPECT_EQ(out[2].y, 0);

    // The end points are exact for any count; 30 control points are accepted.
    std::vector<POINT2D> many(31);
    for (int i = 0; i < 31; ++i)
        many[static_cast<size_t>(i)].Set(i * 1.5, std::sin(i));
    std::vector<POINT2D> samples(7);
    ASSERT_EQ(BezierPoints(many.data(), 30, 7, samples.data()), 0);
    EXPECT_EQ(samples[0].x, many[0].x);
    EXPECT_EQ(samples[0].y, many[0].y);
    EXPECT_NEAR(samples[6].x, many[29].x, 1e-9);
    EXPECT_NEAR(samples[6].y, many[29].y, 1e-9);
    // A straight control polygon at even steps gives evenly spaced samples.
    std::vector<POINT2D> straight(10);
    for (int i = 0; i < 10; ++i)
        straight[static_cast<size_t>(i)].Set(i, 2 * i);
    ASSERT_EQ(BezierPoints(straight.data(), 10, 7, samples.data()), 0);
    for (int j = 0; j < 7; ++j) {
        EXPECT_NEAR(samples[static_cast<size_t>(j)].x, 9.0 * j / 6, 1e-9);
        EXPECT_NEAR(samples[static_cast<size_t>(j)].y, 18.0 * j / 6, 1e-9);
    }

    POINT2D untouched[1] = {{7, 7}};
    EXPECT_EQ(BezierPoints(many.data(), 31, 1, untouched), GEO_TOO_MANY_BEZIER_POINTS);
    EXPECT_EQ(BezierPoints(arch, 2, 1, untouched), GEO_TOO_FEW_BEZIER_POINTS);
    EXPECT_EQ(untouched[0].x, 7);
    ASSERT_EQ(BezierPoints(arch, 3, 1, untouched), 0);  // one sample: the first point
    EXPECT_EQ(untouched[0].y, 0);

    EXPECT_EQ(FactorialOf(13), 6227020800.0);
    EXPECT_EQ(FactorialOf(14), 14 * 6227020800.0);
    EXPECT_EQ(FactorialOf(0), 1);
    EXPECT_EQ(FactorialOf(-3), 1);
}

TEST(Curves, SampleCubicBSpline)
{
    auto make = [](int n) {
        CItemList* list = CItemList::Create();
        for (int i = 0; i < n; ++i) {
            auto* p = static_cast<BSPLINE_SAMPLE*>(std::malloc(sizeof(BSPLINE_SAMPLE)));
            *p = {i, 1.0 * i, 1.0 * i * i, 2.0};
            list->AddTail(p);
        }
        return list;
    };
    struct Case {
        int n, requested, produced;
    } cases[] = {
        {6, 10, 13},  // raised to 12, k = 4
        {6, 12, 13},
        {4, 5, 7},    // raised to 6, one segment of k = 6
        {6, 50, 52},  // the camera path's counts: 4 keys with 50 give 52
        {6, 20, 19},  // 4 keys with 20: q = 6, 19 points
        {5, 50, 51},  // 3 keys with 50: raised to 51, q = 25
        {4, 50, 51},  // 2 keys with 50
        {6, 0, 1},    // nothing asked: the start only
        {3, 10, 0},   // too few control points
    };
    for (const Case& c : cases) {
        CItemList* control = make(c.n);
        CItemList* samples = CItemList::Create();
        int count = c.requested;
        ASSERT_EQ(SampleCubicBSpline(c.n, control, count, samples), 0);
        EXPECT_EQ(count, c.produced) << c.n << " points, " << c.requested << " asked";
        EXPECT_EQ(samples->GetCount(), c.produced);
        // The uniform cubic B-spline reproduces polynomials up to degree 2 up to a shift: of
        // control points (i, i^2) every sample, at the curve's parameter u (1 .. n - 2), lies at
        // (u, u^2 + 1/3). Interior samples check every term of the cubic.
        const int perSegment = c.n > 3 ? (c.produced - 1) / (c.n - 3) : 0;
        int expectedNumber = 0;
        for (CItemList::Node* node = samples->head; node; node = node->next) {
            const auto* s = static_cast<const BSPLINE_SAMPLE*>(node->data);
            const double u = 1.0 + (perSegment > 0 ? double(s->number) / perSegment : 0.0);
            EXPECT_EQ(s->number, expectedNumber++);
            EXPECT_NEAR(s->x, u, 1e-12) << c.n << " points, sample " << s->number;
            EXPECT_NEAR(s->y, u * u + 1.0 / 3.0, 1e-12) << c.n << " points, sample " << s->number;
            EXPECT_DOUBLE_EQ(s->z, 2.0);
        }
        if (c.produced > 1) {
            // The curve starts at (P0 + 4 P1 + P2) / 6 and ends likewise at the other end.
            const auto* first = static_cast<const BSPLINE_SAMPLE*>(samples->head->data);
            const auto* last = static_cast<const BSPLINE_SAMPLE*>(samples->tail->data);
            EXPECT_NEAR(first->x, 1.0, 1e-12);
            EXPECT_NEAR(last->x, c.n - 2.0, 1e-12);
        }
        EXPECT_EQ(DrainList(control, 62), 0);
        EXPECT_EQ(DrainList(samples, 62), 0);
    }
    int count = 5;
    EXPECT_EQ(SampleCubicBSpline(6, nullptr, count, nullptr), 1);
}

TEST(Curves, KnotSpansAndBasis)
{
    const double knots[] = {0, 0, 0, 0.5, 1, 1, 1};
    struct Case {
        double t;
        int side, span;
    } cases[] = {
        {0.25, 1, 2}, {0.5, 1, 3}, {1, 1, 3}, {0, 1, 2}, {0.5, -1, 2}, {0.75, -1, 3},
        {-1, 1, 2},   {2, 1, 3},   {0.9999, 1, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindKnotSpan(knots, 6, 3, c.t, c.side), c.span) << c.t << " side " << c.side;

    // A longer vector searched from the top.
    const double longKnots[] = {0, 0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 1, 1};
    EXPECT_EQ(FindKnotSpan(longKnots, 14, 3, 0.85, 1), 10);
    EXPECT_EQ(FindKnotSpan(longKnots, 14, 3, 0.8, -1), 9);
    EXPECT_EQ(FindKnotSpan(longKnots, 14, 3, 0.15, 1), 3);

    double n[3];
    BSplineBasis(knots, 2, 2, 0.25, n);
    EXPECT_NEAR(n[0] + n[1] + n[2], 1, 1e-12);  // partition of unity
    EXPECT_NEAR(n[0], 0.25, 1e-12);
    BSplineBasis(knots, 2, 0, 0.25, n);
    EXPECT_EQ(n[0], 1);
}

TEST(Curves, InterpolateBSpline)
{
    std::unique_ptr<BSPLINE> spline;
    const POINT3D three[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    EXPECT_EQ(InterpolateBSpline(three, 3, 3, spline), GEO_INVALID_ARGUMENT);
    EXPECT_EQ(spline, nullptr);
    const POINT3D five[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    EXPECT_EQ(InterpolateBSpline(five, 5, 7, spline), GEO_INVALID_ARGUMENT);
    EXPECT_EQ(InterpolateBSpline(five, 5, 0, spline), GEO_INVALID_ARGUMENT);
    const POINT3D same[] = {{1, 1, 0}, {1, 1, 5}, {1, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(InterpolateBSpline(same, 4, 2, spline), 2);
    EXPECT_EQ(spline, nullptr);

    const POINT3D two[] = {{0, 0, 0}, {1, 0, 0}};
    ASSERT_EQ(InterpolateBSpline(two, 2, 1, spline), 0);
    EXPECT_EQ(spline->controlPoints, (std::vector<double>{0, 0, 1, 0}));
    EXPECT_EQ(spline->knots, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(spline->straight, 1);
    EXPECT_EQ(spline->open, 1);

    // Degrees 2 and 3 pass through every data point at its parameter, and through the ends
    // exactly; evaluated points are planar.
    const POINT3D wave[] = {{0, 0, 9}, {1, 2, 9}, {3, 3, 9}, {4, 1, 9}, {6, 0, 9}, {7, 2, 9}};
    for (int degree : {2, 3, 5}) {
        ASSERT_EQ(InterpolateBSpline(wave, 6, degree, spline), 0) << degree;
        EXPECT_EQ(spline->lastControl, 5);
        EXPECT_EQ(spline->lastKnot, 6 + degree);
        EXPECT_EQ(spline->dimension, 2);
        POINT3D p;
        spline->Evaluate(p, 0.0);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(p.z, 0);
        spline->Evaluate(p, 1.0);
        EXPECT_EQ(p.x, 7);
        EXPECT_EQ(p.y, 2);
        // Interior data points at their chord-length parameters.
        double total = 0, u[6] = {0};
        for (int i = 1; i < 6; ++i)
            u[i] = total += std::hypot(wave[i].x - wave[i - 1].x, wave[i].y - wave[i - 1].y);
        for (int i = 1; i < 5; ++i) {
            spline->Evaluate(p, u[i] / total);
            EXPECT_NEAR(p.x, wave[i].x, 1e-9) << "degree " << degree << " point " << i;
            EXPECT_NEAR(p.y, wave[i].y, 1e-9) << "degree " << degree << " point " << i;
            EXPECT_EQ(p.z, 0);
        }
    }

    const POINT3D ring[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}};
    ASSERT_EQ(InterpolateBSpline(ring, 4, 2, spline), 0);
    EXPECT_EQ(spline->open, 0);
}

TEST(Curves, BandFactorisation)
{
    // A tridiagonal system (p = 1): 2 on the diagonal, -1 beside it; the outer places of the
    // first and last rows hold a marker that must be neither read nor written.
    const int n = 5, p = 1;
    const double marker = 12345;
    std::vector<double> a(static_cast<size_t>(n * (2 * p + 1)));
    for (int i = 0; i < n; ++i) {
        a[static_cast<size_t>(3 * i)] = i == 0 ? marker : -1;
        a[static_cast<size_t>(3 * i + 1)] = 2;
        a[static_cast<size_t>(3 * i + 2)] = i == n - 1 ? marker : -1;
    }
    ASSERT_EQ(FactorBandLU(a.data(), n, p), 0);
    EXPECT_EQ(a[0], marker);
    EXPECT_EQ(a[a.size() - 1], marker);
    const double x[] = {1, 2, 3, 4, 5};
    double rhs[5], solution[5];
    for (int i = 0; i < n; ++i)
        rhs[i] = 2 * x[i] - (i > 0 ? x[i - 1] : 0) - (i < n - 1 ? x[i + 1] : 0);
    BandSolve(a.data(), n, p, rhs, solution);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(solution[i], x[i], 1e-12);

    std::vector<double> singular = {0, 0, 1, 1, 1, 0};  // first pivot 0
    const std::vector<double> before = singular;
    EXPECT_EQ(FactorBandLU(singular.data(), 2, 1), 1);
    EXPECT_EQ(singular, before);  // untouched at the first pivot
    std::vector<double> nanPivot = {0, NAN, 1, 1, 1, 0};
    EXPECT_EQ(FactorBandLU(nanPivot.data(), 2, 1), 1);
    std::vector<double> one = {0, 0, 0};
    EXPECT_EQ(FactorBandLU(one.data(), 1, 1), 0);  // n = 1: nothing tested
    EXPECT_EQ(FactorBandLU(one.data(), 3, 0), 0);  // p = 0 likewise
}
