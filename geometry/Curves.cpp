/*
 * Computes points on Bezier and B-spline curves and fits a B-spline through given points.
 * InterpolateBSpline derives parameters and knots from the points, fills a banded matrix by way of
 * FindKnotSpan and BSplineBasis, and gets the control points from FactorBandLU followed by
 * BandSolve. BSPLINE::Evaluate uses the same span and basis routines, so a fitted curve is read by
 * the rule that built it. SampleCubicBSpline stands apart: it works on item lists with evenly
 * spaced knots and needs no knot array.
 */
#include "geometry/Curves.h"

#include "geometry/ItemList.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

// Factorials up to 13 come from the table and larger ones are multiplied up as doubles, which
// round once the value outgrows their 53 bits. A negative n counts as 0.
double FactorialOf(int n)
{
    static const double table[14] = {1.0,     1.0,      2.0,       6.0,        24.0,
                                     120.0,   720.0,    5040.0,    40320.0,    362880.0,
                                     3628800.0, 39916800.0, 479001600.0, 6227020800.0};
    if (n < 0)
        return 1.0;
    if (n < 14)
        return table[n];
    double f = 1.0;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}

// Writes m points at even steps of t, both ends included; points must have room for m. A single
// point is the curve's start.
int BezierPoints(const POINT2D* control, int n, int m, POINT2D* points)
{
    // The limit is also the size of the binomial array below.
    if (n > 30)
        return GEO_TOO_MANY_BEZIER_POINTS;
    if (n < 3)
        return GEO_TOO_FEW_BEZIER_POINTS;
    const int d = n - 1;
    double binomial[30];
    for (int i = 0; i <= d; ++i)
        binomial[i] = FactorialOf(d) / (FactorialOf(i) * FactorialOf(d - i));
    for (int j = 0; j < m; ++j) {
        const double t = m > 1 ? static_cast<double>(j) / (m - 1) : 0.0;
        double x, y;
        // Horner's scheme from the nearer end keeps r = t / (1 - t) at most 1.
        if (t <= kBezierHalf) {
            // Dividing the Bernstein sum by (1 - t)^d leaves a polynomial in r, and the power is
            // multiplied back at the end. For three control points and t = 0.25, r is 1/3 and the
            // factor 0.5625, which gives the weights 0.5625, 0.375 and 0.0625.
            const double r = t / (1.0 - t);
            x = binomial[d] * control[d].x;
            y = binomial[d] * control[d].y;
            for (int i = d - 1; i >= 0; --i) {
                x = x * r + binomial[i] * control[i].x;
                y = y * r + binomial[i] * control[i].y;
            }
            const double f = std::pow(1.0 - t, d);
            x *= f;
            y *= f;
        } else {
            // The mirror image: control points are taken from the first to the last and t^d is the
            // factor put back.
            const double r = (1.0 - t) / t;
            x = binomial[0] * control[0].x;
            y = binomial[0] * control[0].y;
            for (int i = 1; i <= d; ++i) {
                x = x * r + binomial[i] * control[i].x;
                y = y * r + binomial[i] * control[i].y;
            }
            const double f = std::pow(t, d);
            x *= f;
            y *= f;
        }
        points[j].Set(x, y);
    }
    return GEO_OK;
}

// On entry count is the wanted number of samples, on return the number made. Fewer than four
// control points make no curve, which gives count 0 and is not an error; a missing list returns 1
// and leaves count alone.
int SampleCubicBSpline(int n, CItemList* control, int& count, CItemList* samples)
{
    if (!control || !samples)
        return 1;
    n = std::min(n, control->GetCount());
    if (n < 4) {
        count = 0;
        return 0;
    }
    std::vector<const BSPLINE_SAMPLE*> p;
    p.reserve(static_cast<size_t>(n));
    control->SetPosition(0);
    for (CItemList::Node* node = control->current; node && static_cast<int>(p.size()) < n; node = node->next)
        p.push_back(static_cast<const BSPLINE_SAMPLE*>(node->data));

    // With n = 6 and count = 10 the request is rounded up to 12, so k is 4 steps on each of 3
    // segments, and 5 + 4 + 4 = 13 samples come out.
    const int multiple = n - 2;
    // Rounded up to a multiple in 64 bits: near the top of int the sum would overflow. A
    // multiple beyond int is taken one step down.
    int64_t rounded = (int64_t(std::max(count, 0)) + multiple - 1) / multiple * multiple;
    if (rounded > std::numeric_limits<int>::max())
        rounded -= multiple;
    const int requested = int(rounded);
    // A request of 0 gives the one sample at the start.
    const int k = requested / (n - 3);
    int number = 0;
    for (int s = 1; s <= n - 3; ++s) {
        const BSPLINE_SAMPLE& q0 = *p[static_cast<size_t>(s - 1)];
        const BSPLINE_SAMPLE& q1 = *p[static_cast<size_t>(s)];
        const BSPLINE_SAMPLE& q2 = *p[static_cast<size_t>(s + 1)];
        const BSPLINE_SAMPLE& q3 = *p[static_cast<size_t>(s + 2)];
        // Turns four neighbouring control values into the powers of t for one segment. At t = 0 it
        // gives (c0 + 4 c1 + c2) / 6 and at t = 1 (c1 + 4 c2 + c3) / 6, the start of the next
        // segment, so the curve joins up but in general misses its control points. Values 0, 6, 6,
        // 0 start at 5.
        auto coefficients = [](double c0, double c1, double c2, double c3, double a[4]) {
            a[3] = (3.0 * (c1 - c2) - c0 + c3) / 6.0;
            a[2] = (c0 - 2.0 * c1 + c2) / 2.0;
            a[1] = (c2 - c0) / 2.0;
            a[0] = (4.0 * c1 + c2 + c0) / 6.0;
        };
        double ax[4], ay[4], az[4];
        coefficients(q0.x, q1.x, q2.x, q3.x, ax);
        coefficients(q0.y, q1.y, q2.y, q3.y, ay);
        coefficients(q0.z, q1.z, q2.z, q3.z, az);
        // Later segments begin at step 1, as step 0 would repeat the last sample of the segment
        // before.
        for (int j = s == 1 ? 0 : 1; j <= k; ++j) {
            const double t = k > 0 ? static_cast<double>(j) / k : 0.0;
            // Allocated with malloc, so it has to be released with free, not delete.
            auto* sample = static_cast<BSPLINE_SAMPLE*>(std::malloc(sizeof(BSPLINE_SAMPLE)));
            if (!sample)
                break;
            sample->number = number++;
            sample->x = ((ax[3] * t + ax[2]) * t + ax[1]) * t + ax[0];
            sample->y = ((ay[3] * t + ay[2]) * t + ay[1]) * t + ay[0];
            sample->z = ((az[3] * t + az[2]) * t + az[1]) * t + az[0];
            samples->AddTail(sample);
        }
    }
    count = number;
    return 0;
}

// Finds the span holding t, where m is the last knot index, k is the degree plus one and the knots
// must ascend. On a knot, side -1 picks the span that ends there and any other side the one that
// starts there: with 0, 0, 0, 0.5, 1, 1, 1, k = 3 and t = 0.5 these are spans 2 and 3.
int FindKnotSpan(const double* knots, int m, int k, double t, int side)
{
    if (t <= knots[0])
        return k - 1;
    if (t >= knots[m])
        return m - k;
    const double* end = knots + m + 1;
    const double* after = side == -1 ? std::lower_bound(knots, end, t) : std::upper_bound(knots, end, t);
    const int span = static_cast<int>(after - knots) - 1;
    // Only spans k - 1 to m - k have a full set of k basis functions, so repeated end knots must
    // not lead outside them.
    return std::clamp(span, k - 1, m - k);
}

// Raises the degree one step at a time in place, and leaves in values[r] the weight of control
// point span - degree + r; values needs degree + 1 places. With knots 0, 0, 0, 0.5, 1, 1, 1, span
// 2, degree 2 and t = 0.25, the weights go from 0.5, 0.5 to 0.25, 0.625, 0.125, which sum to 1.
void BSplineBasis(const double* knots, int span, int degree, double t, double* values)
{
    std::vector<double> left(static_cast<size_t>(degree + 1)), right(static_cast<size_t>(degree + 1));
    values[0] = 1.0;
    for (int j = 1; j <= degree; ++j) {
        left[j] = t - knots[span + 1 - j];
        right[j] = knots[span + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double sum = right[r + 1] + left[j - r];
            // Repeated knots can make the sum 0; such a term counts as 0 instead of becoming NaN.
            const double temp = sum != 0.0 ? values[r] / sum : 0.0;
            values[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        values[j] = saved;
    }
}

// Sums the degree + 1 control points that act on the span of t, weighted by the basis. A t beyond
// the knots is not refused: the polynomial of the end span simply runs on.
int BSPLINE::Evaluate(POINT3D& point, double t) const
{
    const int dim = dimension;
    double v[8] = {};
    const int used = std::min(dim, 8);
    // At the two ends the first or last control point is taken as it is, which fits knots that are
    // repeated at the ends.
    if (t == knots.front() || t == knots[static_cast<size_t>(lastKnot)]) {
        const size_t first = t == knots.front() ? 0 : static_cast<size_t>(lastControl) * static_cast<size_t>(dim);
        for (int c = 0; c < used; ++c)
            v[c] = controlPoints[first + static_cast<size_t>(c)];
    } else {
        const int span = FindKnotSpan(knots.data(), lastKnot, degree + 1, t, 1);
        std::vector<double> n(static_cast<size_t>(degree + 1));
        BSplineBasis(knots.data(), span, degree, t, n.data());
        for (int j = 0; j <= degree; ++j) {
            const size_t base = static_cast<size_t>(span - degree + j) * static_cast<size_t>(dim);
            for (int c = 0; c < used; ++c)
                v[c] += n[static_cast<size_t>(j)] * controlPoints[base + static_cast<size_t>(c)];
        }
    }
    // In a rational curve the last coordinate is the weight, and the others are stored already
    // multiplied by it.
    if (!polynomial && used > 1) {
        for (int c = 0; c < used - 1; ++c)
            v[c] /= v[used - 1];
    }
    // The planar flag keeps z at 0, so that the weight of an x, y, w point is not read as a
    // height.
    point.Set(v[0], used > 1 ? v[1] : 0.0, planar || used < 3 ? 0.0 : v[2]);
    return 0;
}

namespace {

// Place of element (i, j), both counted from 1, in rows of 2p + 1 values with the diagonal in the
// middle. It holds only for |j - i| <= p; with p = 1, element (2, 3) is at 3 + 2 = 5.
size_t BandIndex(int p, int i, int j)
{
    return static_cast<size_t>(i - 1) * static_cast<size_t>(2 * p + 1) + static_cast<size_t>(p + (j - i));
}

}  // namespace

// Splits the matrix in place into a lower factor, whose diagonal of ones is not stored, and an
// upper factor. Rows are never exchanged, which keeps the factors inside the band. A return of 1
// leaves the matrix partly overwritten.
int FactorBandLU(double* a, int n, int p)
{
    if (n == 1 || p == 0)
        return 0;
    for (int k = 1; k <= n; ++k) {
        for (int j = k; j <= std::min(k + p, n); ++j) {
            double sum = 0.0;
            // Starting at j - p keeps both factors of the product inside the band, as j is not
            // below k.
            for (int m = std::max(1, j - p); m <= k - 1; ++m)
                sum += a[BandIndex(p, k, m)] * a[BandIndex(p, m, j)];
            a[BandIndex(p, k, j)] -= sum;
        }
        const double pivot = a[BandIndex(p, k, k)];
        // NaN fails every comparison, so it needs its own test.
        if (std::fabs(pivot) <= 1e-11 || std::isnan(pivot))
            return 1;
        if (k < n) {
            for (int i = k + 1; i <= std::min(k + p, n); ++i) {
                double sum = 0.0;
                for (int m = std::max(1, i - p); m <= k - 1; ++m)
                    sum += a[BandIndex(p, i, m)] * a[BandIndex(p, m, k)];
                a[BandIndex(p, i, k)] = (a[BandIndex(p, i, k)] - sum) / pivot;
            }
        }
    }
    return 0;
}

// Needs the matrix as FactorBandLU left it. The forward pass does not divide, since the lower
// diagonal is all ones; the backward pass divides by the pivots.
void BandSolve(const double* a, int n, int p, const double* rhs, double* x)
{
    for (int i = 1; i <= n; ++i) {
        double v = rhs[i - 1];
        for (int m = std::max(1, i - p); m <= i - 1; ++m)
            v -= a[BandIndex(p, i, m)] * x[m - 1];
        x[i - 1] = v;
    }
    for (int i = n; i >= 1; --i) {
        double v = x[i - 1];
        for (int j = i + 1; j <= std::min(i + p, n); ++j)
            v -= a[BandIndex(p, i, j)] * x[j - 1];
        x[i - 1] = v / a[BandIndex(p, i, i)];
    }
}

int InterpolateBSpline(const POINT3D* d, int n, int p, std::unique_ptr<BSPLINE>& record)
{
    // The caller's former curve is dropped first, so after any refusal or failure the record is
    // empty.
    record.reset();
    if (p < 1 || n < p + 1 || p + 1 > 8)
        return GEO_INVALID_ARGUMENT;
    try {
        auto spline = std::make_unique<BSPLINE>();
        spline->lastControl = n - 1;
        spline->lastKnot = n + p;
        spline->degree = p;
        spline->polynomial = 1;
        const double ex = d[n - 1].x - d[0].x, ey = d[n - 1].y - d[0].y;
        // Ends within 1e-7 of each other (squared, 1e-14) mark the curve as closed; the fit itself
        // does not change.
        spline->open = ex * ex + ey * ey <= 1e-14 ? 0 : 1;
        spline->straight = 0;
        spline->planar = 1;
        spline->dimension = 2;

        // Chord-length parameters in the x-y plane.
        std::vector<double> u(static_cast<size_t>(n), 0.0);
        for (int i = 1; i < n; ++i) {
            const double dx = d[i].x - d[i - 1].x, dy = d[i].y - d[i - 1].y;
            u[static_cast<size_t>(i)] = u[static_cast<size_t>(i - 1)] + std::sqrt(dx * dx + dy * dy);
        }
        const double total = u.back();
        // Points that all coincide have no length to divide by.
        if (total <= kEps)
            return 2;
        for (double& v : u)
            v /= total;
        u.back() = 1.0;

        // Clamped, averaged knots.
        std::vector<double>& knots = spline->knots;
        knots.assign(static_cast<size_t>(n + p + 1), 0.0);
        for (int j = n; j <= n + p; ++j)
            knots[static_cast<size_t>(j)] = 1.0;
        // Each inner knot is the mean of p neighbouring parameters, so knots crowd where the
        // points do and the system stays solvable for distinct points. With n = 4 and p = 2 the
        // one inner knot is (u1 + u2) / 2.
        for (int j = p + 1; j <= n - 1; ++j) {
            double sum = 0.0;
            for (int i = j - p; i <= j - 1; ++i)
                sum += u[static_cast<size_t>(i)];
            knots[static_cast<size_t>(j)] = sum / p;
        }

        std::vector<double>& cp = spline->controlPoints;
        cp.assign(static_cast<size_t>(2 * n), 0.0);
        // A curve of degree 1 is the polyline itself, so the points serve as control points and
        // there is no system to solve.
        if (p == 1) {
            for (int i = 0; i < n; ++i) {
                cp[static_cast<size_t>(2 * i)] = d[i].x;
                cp[static_cast<size_t>(2 * i + 1)] = d[i].y;
            }
            spline->straight = n == 2 ? 1 : 0;
            record = std::move(spline);
            return GEO_OK;
        }

        const int w = p - 1;
        std::vector<double> band(static_cast<size_t>(n) * static_cast<size_t>(2 * w + 1), 0.0);
        // The first and last rows are identity rows, because the curve meets its end control
        // points exactly.
        band[BandIndex(w, 1, 1)] = 1.0;
        band[BandIndex(w, n, n)] = 1.0;
        double basis[9];
        for (int i = 1; i < n - 1; ++i) {
            const double t = u[static_cast<size_t>(i)];
            const int span = FindKnotSpan(knots.data(), n + p, p + 1, t, 1);
            BSplineBasis(knots.data(), span, p, t, basis);
            const int row = i + 1;
            for (int r = 0; r <= p; ++r) {
                const int column = span - p + r + 1;
                // The system is banded: basis values outside the band are zero.
                if (column >= 1 && column <= n && std::abs(column - row) <= w)
                    band[BandIndex(w, row, column)] = basis[r];
            }
        }
        // Two equal neighbouring points share a parameter and so make two equal rows, which leaves
        // no usable pivot.
        if (FactorBandLU(band.data(), n, w) != 0)
            return 2;
        std::vector<double> rhs(static_cast<size_t>(n)), solution(static_cast<size_t>(n));
        // The matrix depends only on the parameters, so one factoring serves both x and y.
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < n; ++i)
                rhs[static_cast<size_t>(i)] = c == 0 ? d[i].x : d[i].y;
            BandSolve(band.data(), n, w, rhs.data(), solution.data());
            for (int i = 0; i < n; ++i)
                cp[static_cast<size_t>(2 * i + c)] = solution[static_cast<size_t>(i)];
        }
        record = std::move(spline);
        return GEO_OK;
    } catch (const std::bad_alloc&) {
        record.reset();
        return GEO_OUT_OF_MEMORY;
    }
}
