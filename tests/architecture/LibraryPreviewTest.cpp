// The wire-frame previews of library items: view normalisation past the poles and round the
// circle, the six axis views against the general view matrix (the same picture, turned at
// most, seen from in front), the fit, hidden edges, and turning that keeps the scale.

#include "architecture/LibraryPreview.h"

#include "geometry/Geometry3D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.1415926536;

// A box of w x d x h with all its edges visible except those of the mask on its top.
LIBRARY_FILE* Box(double w, double d, double h, int topMask = 0)
{
    auto* mesh = new LIBRARY_FILE;
    mesh->width = w;
    mesh->depth = d;
    mesh->height = h;
    auto quad = [&](POINT3D a, POINT3D b, POINT3D c, POINT3D e, int mask) {
        FACE3D f;
        f.corners[0] = a;
        f.corners[1] = b;
        f.corners[2] = c;
        f.corners[3] = e;
        f.edgeMask = mask;
        mesh->faces.push_back(f);
    };
    quad({0, 0, 0}, {w, 0, 0}, {w, d, 0}, {0, d, 0}, 0);
    quad({0, 0, h}, {w, 0, h}, {w, d, h}, {0, d, h}, topMask);
    quad({0, 0, 0}, {w, 0, 0}, {w, 0, h}, {0, 0, h}, 0);
    return mesh;
}

// The pictures of the points through the matrix from the eye at half the view's position.
std::vector<POINT2D> Picture(const CMatrix4& m, const POINT3D& view, const std::vector<POINT3D>& points)
{
    POINT3D eye;
    SphericalToCartesian(view, eye);
    eye.Set(eye.x / 2, eye.y / 2, eye.z / 2);
    std::vector<POINT2D> picture;
    for (const POINT3D& p : points) {
        POINT3D q;
        EXPECT_EQ(ProjectPerspective(p, eye, m, q), 0);
        EXPECT_GT(q.z, 0) << "in front of the eye";
        picture.push_back(POINT2D{q.x, q.y});
    }
    return picture;
}

// The general view matrix, written out: rows are the images of x, y, z and the translation.
CMatrix4 GeneralMatrix(double r, double theta, double phi)
{
    const double st = std::sin(theta), ct = std::cos(theta), sp = std::sin(phi), cp = std::cos(phi);
    const double rows[4][4] = {{-st, -cp * ct, -sp * ct, 0}, {ct, -cp * st, -sp * st, 0}, {0, sp, -cp, 0}, {0, 0, r, 1}};
    CMatrix4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m.m[i][j] = rows[i][j];
    return m;
}

// Twice the signed area of the triangle.
double Cross(const POINT2D& a, const POINT2D& b, const POINT2D& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

double Distance(const POINT2D& a, const POINT2D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

TEST(LibraryPreviewTest, NormalisationGoesOverThePolesAndRoundTheCircle)
{
    const struct {
        double theta, phi, wantTheta, wantPhi;
    } cases[] = {
        {1.0, 1.0, 1.0, 1.0},                           // inside: unchanged
        {0.0, kPi, 0.0, kPi},                           // on the pole: unchanged
        {0.0, kPi + 2e-7, 0.0, kPi + 2e-7},             // within the tolerance
        {0.5, kPi + 0.1, 0.5 + kPi, 0.1},               // past the bottom: to the other side
        {4.0, kPi + 0.1, 4.0 + kPi - 2 * kPi, 0.1},     // ... and back into the circle
        {0.5, -0.1, 0.5 + kPi, kPi - 0.1},              // past the top
        {0.0, -0.5e-7, 0.0, -0.5e-7},                   // within 1e-7 of 0
        {2 * kPi + 0.1, 1.0, 0.1, 1.0},                 // theta past a full turn
        {-0.1, 1.0, 2 * kPi - 0.1, 1.0},                // theta below 0
        {2 * kPi, 1.0, 2 * kPi, 1.0},                   // exactly 2 pi stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theta << ", " << c.phi);
        POINT3D view{2.0, c.theta, c.phi};
        NormalizePreviewView(view);
        EXPECT_DOUBLE_EQ(view.x, 2.0);
        EXPECT_NEAR(view.y, c.wantTheta, 1e-12);
        EXPECT_NEAR(view.z, c.wantPhi, 1e-12);
    }
}

TEST(LibraryPreviewTest, AxisViewsShowWhatTheGeneralMatrixShows)
{
    // Corners of an irregular solid: its picture's shape must not depend on the matrix used.
    const std::vector<POINT3D> points = {{0, 0, 0}, {1.2, 0, 0}, {1.2, 0.7, 0}, {0, 0.7, 0.4},
                                         {0.3, 0.2, 0.9}, {0.9, 0.5, 0.6}};
    const struct {
        double theta, phi;
        int view;
    } cases[] = {
        {0, 0, 0}, {0, kPi, 1}, {1.5707963268, 1.5707963268, 2}, {0, 1.5707963268, 3},
        {4.7123889804, 1.5707963268, 4}, {kPi, 1.5707963268, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        EXPECT_EQ(PreviewSpecialView(c.theta, c.phi), c.view);
        // Just outside the tolerances the general matrix takes over.
        EXPECT_EQ(PreviewSpecialView(c.theta + 1e-6, c.phi), -1);
        EXPECT_EQ(PreviewSpecialView(c.theta, c.phi + 1e-6), -1);

        const double r = 6.0;
        const POINT3D view{r, c.theta, c.phi};
        const std::vector<POINT2D> special = Picture(BuildPreviewViewMatrix(r, c.theta, c.phi), view, points);
        const std::vector<POINT2D> reference = Picture(GeneralMatrix(r, c.theta, c.phi), view, points);
        // The same picture up to turning it: every distance between two points.
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j)
                EXPECT_NEAR(Distance(special[i], special[j]), Distance(reference[i], reference[j]), 1e-6)
                    << i << "-" << j;
        // ... turned at most, never mirrored: every triangle keeps its sense of rotation.
        for (size_t j = 1; j + 1 < points.size(); ++j) {
            const double a = Cross(special[0], special[j], special[j + 1]);
            const double b = Cross(reference[0], reference[j], reference[j + 1]);
            EXPECT_GT(a * b, 0) << j;
        }
    }
}

TEST(LibraryPreviewTest, FitScaleTakesTheSmallerAxisScale)
{
    const struct {
        double ex, ey;
        int w, h;
        double want;
    } cases[] = {
        {2.0, 1.0, 100, 100, 50.0},     // x limits
        {1.0, 2.0, 100, 100, 50.0},     // y limits
        {1.0, 1.0, 100, 50, 50.0},
        {0.0, 1.0, 100, 80, 80.0},      // no width: 0.0001 stands in, y limits
        {0.0, 0.0, 100, 80, 800000.0},  // nothing: both stand-ins
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PreviewFitScale(c.ex, c.ey, c.w, c.h), c.want) << c.ex << " x " << c.ey;
}

TEST(LibraryPreviewTest, ItemIsFittedSeenFromItsCornerAndTurnsKeepingTheScale)
{
    LIBRARY_PREVIEW preview;
    preview.drawWidth = 104;
    preview.drawHeight = 84;
    preview.SetLibrary(Box(2.0, 1.0, 0.5));
    // The first view looks from (2w, -d, 2h).
    POINT3D first;
    CartesianToSpherical(POINT3D{4.0, -1.0, 1.0}, first);
    EXPECT_NEAR(preview.view.x, first.x, 1e-12);
    EXPECT_NEAR(preview.view.y, first.y, 1e-12);
    EXPECT_NEAR(preview.view.z, first.z, 1e-12);
    // Three faces of four visible edges.
    EXPECT_EQ(preview.segments.size(), 12u);
    // Fitted: inside the area and filling it on one axis.
    EXPECT_LE(preview.extentX, 104 + 1e-9);
    EXPECT_LE(preview.extentY, 84 + 1e-9);
    EXPECT_TRUE(std::fabs(preview.extentX - 104) < 1e-6 || std::fabs(preview.extentY - 84) < 1e-6);
    double minX = 1e9, minY = 1e9;
    for (const SEGMENT2D& s : preview.segments)
        for (const POINT2D& p : {s.start, s.end}) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            EXPECT_LE(p.x, preview.extentX + 1e-9);
            EXPECT_LE(p.y, preview.extentY + 1e-9);
        }
    EXPECT_NEAR(minX, 0, 1e-9);
    EXPECT_NEAR(minY, 0, 1e-9);

    // Ten ticks to the left: 50 degrees of azimuth, the scale kept.
    const double fit = preview.fit, theta = preview.view.y;
    for (int i = 0; i < 10; ++i)
        preview.Turn(LIBRARY_PREVIEW::Left);
    EXPECT_NEAR(preview.view.y, std::fmod(theta + 50 * 0.01745329252, 2 * kPi), 1e-9);
    EXPECT_DOUBLE_EQ(preview.fit, fit);
    EXPECT_EQ(preview.segments.size(), 12u);
    // Up and down undo each other; no direction does nothing.
    const POINT3D before = preview.view;
    preview.Turn(LIBRARY_PREVIEW::Up);
    preview.Turn(LIBRARY_PREVIEW::Down);
    preview.Turn(LIBRARY_PREVIEW::None);
    EXPECT_NEAR(preview.view.z, before.z, 1e-12);
    EXPECT_NEAR(preview.view.y, before.y, 1e-12);

    // A new item is fitted afresh.
    preview.SetLibrary(Box(0.5, 0.5, 2.0));
    EXPECT_NE(preview.fit, fit);
    preview.SetLibrary(nullptr);
    EXPECT_TRUE(preview.segments.empty());
    int lines = 0;
    preview.DrawLines([&](int, int, int, int) { ++lines; });
    EXPECT_EQ(lines, 0);
}

TEST(LibraryPreviewTest, HiddenEdgesAreLeftOutAndAnItemWithoutFacesShowsItsPlan)
{
    const struct {
        int mask;
        size_t segments;
    } masks[] = {{0, 12}, {1, 11}, {5, 10}, {15, 8}};
    for (const auto& m : masks) {
        LIBRARY_PREVIEW preview;
        preview.drawWidth = preview.drawHeight = 100;
        preview.SetLibrary(Box(1, 1, 1, m.mask));
        EXPECT_EQ(preview.segments.size(), m.segments) << m.mask;
    }

    auto* plan = new LIBRARY_FILE;
    plan->width = 2.0;
    plan->depth = 1.0;
    SEGMENT3D line;
    line.Set(0, 0, 0, 2, 1, 0);
    plan->lines.push_back(line);
    plan->circles.push_back({POINT3D{1, 0.5, 0}, 0.25});
    LIBRARY_PREVIEW preview;
    preview.drawWidth = 100;
    preview.drawHeight = 100;
    preview.SetLibrary(plan);
    EXPECT_TRUE(preview.segments.empty());
    EXPECT_DOUBLE_EQ(preview.fit, 50.0);
    std::vector<std::array<int, 4>> lines;
    preview.DrawLines([&](int x0, int y0, int x1, int y1) { lines.push_back({x0, y0, x1, y1}); });
    ASSERT_EQ(lines.size(), 39u + 1u); // the circle in 39 pieces, then the line
    // The line from the plan's lower left to its upper right, y down, centred in the area.
    EXPECT_EQ(lines.back(), (std::array<int, 4>{3, 78, 103, 28}));
}
