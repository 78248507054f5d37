// The stair editor's owner-drawn previews read back by pixels: the plan of a shipped template
// inside its scaled extents, an empty plan and a missing profile as field and frame only, the
// profiles with their red origin cross and blue outline, and the fitting map's edge cases.

#include "stair/dialogs/StairProfilePreview.h"

#include "stair/StairDefinition.h"
#include "stair/StairTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 180;

QImage Render(const CStairProfilePreview& preview)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    preview.Paint(painter, kWidth, kHeight);
    return image;
}

int Count(const QImage& image, const std::function<bool(QColor, int, int)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y), x, y) ? 1 : 0;
    return n;
}

bool InFrame(int x, int y)
{
    return x <= 3 || y <= 3 || x >= kWidth - 4 || y >= kHeight - 4;
}

// Only the white field inside and the black frame at the edge.
void ExpectFieldAndFrameOnly(const QImage& image, const char* what)
{
    EXPECT_EQ(Count(image, [](QColor c, int x, int y) { return !InFrame(x, y) && c != QColor(Qt::white); }), 0) << what;
    EXPECT_EQ(image.pixelColor(2, kHeight / 2), QColor(Qt::black)) << what;
    EXPECT_EQ(image.pixelColor(kWidth / 2, 2), QColor(Qt::black)) << what;
}

std::unique_ptr<CStairDefinition> Shipped(const char* name)
{
    CScriptedModalDriver quiet;
    CModalDriverScope scope(quiet);
    auto d = std::make_unique<CStairDefinition>();
    d->ReadText(SourceDir() + "/data/STAIR/" + name);
    d->Regenerate2D(true);
    return d;
}

} // namespace

TEST(StairProfilePreviewTest, ThePlanLiesInsideItsScaledExtents)
{
    for (const char* name : {"DUZ.TWR", "L_SAHANLIKLI.TWR", "EGRI.TWR"}) {
        auto d = Shipped(name);
        CStairProfilePreview preview(CStairProfilePreview::PLAN);
        preview.SetDefinition(d.get());
        const QImage image = Render(preview);
        BOX2D box;
        d->GetPlanExtents(box);
        const STAIR_PREVIEW_MAP map = StairPreviewMap(box.xmin, box.ymin, box.xmax, box.ymax, kWidth, kHeight, 0.95);
        ASSERT_TRUE(map.valid) << name;
        const double left = map.X(box.xmin), right = map.X(box.xmax), top = map.Y(box.ymax), bottom = map.Y(box.ymin);
        const auto dark = [](QColor c) { return c.red() < 120 && c.green() < 120 && c.blue() < 120; };
        const int inside = Count(image, [&](QColor c, int x, int y) {
            return !InFrame(x, y) && dark(c) && x >= left - 2 && x <= right + 2 && y >= top - 2 && y <= bottom + 2;
        });
        const int outside = Count(image, [&](QColor c, int x, int y) {
            return !InFrame(x, y) && dark(c) && (x < left - 2 || x > right + 2 || y < top - 2 || y > bottom + 2);
        });
        EXPECT_GT(inside, 200) << name;
        EXPECT_EQ(outside, 0) << name;
        // Fitted: the extents fill 95% of one direction.
        EXPECT_TRUE(std::abs((right - left) - 0.95 * kWidth) < 2 || std::abs((bottom - top) - 0.95 * kHeight) < 2)
            << name;
    }
}

TEST(StairProfilePreviewTest, NothingToShowLeavesTheFieldAndTheFrame)
{
    CStairDefinition empty;
    empty.Regenerate2D(true);
    for (auto variant : {CStairProfilePreview::PLAN, CStairProfilePreview::HANDRAIL, CStairProfilePreview::BALUSTER}) {
        CStairProfilePreview preview(variant);
        ExpectFieldAndFrameOnly(Render(preview), "no definition");
        preview.SetDefinition(&empty);
        ExpectFieldAndFrameOnly(Render(preview), "empty definition");
    }
    // A profile of one point has no extent.
    CStairDefinition dot;
    dot.SetProfilePoints(std::vector<POINT2D>{{0.1, 0.1}}, std::vector<POINT2D>{{0.1, 0.1}, {0.1, 0.1}});
    for (auto variant : {CStairProfilePreview::HANDRAIL, CStairProfilePreview::BALUSTER}) {
        CStairProfilePreview preview(variant);
        preview.SetDefinition(&dot);
        ExpectFieldAndFrameOnly(Render(preview), "a point");
    }
}

TEST(StairProfilePreviewTest, ProfilesShowARedOriginAndABlueOutline)
{
    CStairDefinition d;
    // A baluster of no width (a line up its axis) still shows: its height gives the scale.
    d.SetProfilePoints(std::vector<POINT2D>{{-0.02, 0}, {0.02, 0}, {0.02, -0.04}, {-0.02, -0.04}},
                       std::vector<POINT2D>{{0, 0}, {0, 1}});
    for (auto variant : {CStairProfilePreview::HANDRAIL, CStairProfilePreview::BALUSTER}) {
        CStairProfilePreview preview(variant);
        preview.SetDefinition(&d);
        const QImage image = Render(preview);
        const int red = Count(image, [](QColor c, int, int) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; });
        const int blue = Count(image, [](QColor c, int, int) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; });
        EXPECT_GT(red, 6) << variant;
        EXPECT_GT(blue, 40) << variant;
    }
}

TEST(StairProfilePreviewTest, TheFittingMapTakesTheOtherRatioForAZeroExtent)
{
    struct CASE {
        double xmin, ymin, xmax, ymax;
        bool valid;
        double scale;
    };
    const CASE cases[] = {
        {0, 0, 2, 1, true, 0.95 * 120},        // the width decides
        {0, 0, 1, 2, true, 0.95 * 90},         // the height decides
        {0, 0, 0, 2, true, 0.95 * 90},         // no width: the height's ratio
        {0, 0, 4, 0, true, 0.95 * 60},         // no height: the width's ratio
        {1, 1, 1, 1, false, 0},                // a point
        {1.7e200, 1.7e200, -1.7e200, -1.7e200, false, 0},   // an empty plan's box
    };
    for (const CASE& c : cases) {
        const STAIR_PREVIEW_MAP map = StairPreviewMap(c.xmin, c.ymin, c.xmax, c.ymax, kWidth, kHeight, 0.95);
        EXPECT_EQ(map.valid, c.valid) << c.xmin << " " << c.xmax;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(map.scale, c.scale);
            // The centre lands 3 pixels right of and below the surface centre.
            EXPECT_DOUBLE_EQ(map.X((c.xmin + c.xmax) / 2), kWidth / 2 + 3.0);
            EXPECT_DOUBLE_EQ(map.Y((c.ymin + c.ymax) / 2), kHeight / 2 + 3.0);
        }
    }
}
