// Text items: measuring and the alignment points.

#include "model/TextItem.h"
#include "platform/FontMapping.h"

#include <QFontMetricsF>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

TEST(TextItem, MeasureTextWidth)
{
    LOGFONT font;
    InitDefaultLogFont(font);
    const double whole = MeasureTextWidth("Kolon", -1, font, 0.2, 0.0);
    EXPECT_GT(whole, 0.2);
    EXPECT_LT(whole, 1.0);
    // Width scales with the letter height; the angle does not change it.
    EXPECT_NEAR(MeasureTextWidth("Kolon", -1, font, 0.4, 0.0), 2 * whole, 1e-9);
    EXPECT_NEAR(MeasureTextWidth("Kolon", -1, font, 0.2, 45.67), whole, 1e-9);
    // A prefix counts characters, not bytes ("Ş" is two bytes in UTF-8).
    EXPECT_LT(MeasureTextWidth("Kolon", 3, font, 0.2, 0.0), whole);
    EXPECT_NEAR(MeasureTextWidth("Şap", 1, font, 0.2, 0.0),
                MeasureTextWidth("Ş", -1, font, 0.2, 0.0), 1e-12);
    EXPECT_EQ(MeasureTextWidth("Kolon", -1, font, 0.0, 0.0), 0.0);
    EXPECT_LT(MeasureTextWidth("Kolon", -1, font, -0.2, 0.0), 0.0);
    EXPECT_EQ(MeasureTextWidth("", -1, font, 0.2, 0.0), 0.0);
}

// Widths are kept per face and text: a text measured again, in another face, as a prefix of a
// longer text or after another face was measured comes out exactly as Qt measures it afresh.
TEST(TextItem, KeptWidthsMatchAFreshMeasurement)
{
    LOGFONT plain;
    InitDefaultLogFont(plain);
    LOGFONT bold = plain;
    bold.weight = 700;
    auto fresh = [](const char* text, int32_t length, const LOGFONT& font) {
        LOGFONT measuring = font;
        measuring.height = -133;
        QFont qfont = LogFontToQFont(measuring);
        qfont.setKerning(false);
        qfont.setHintingPreference(QFont::PreferNoHinting);
        const QString s = QString::fromUtf8(text, qsizetype(TextPrefixBytes(text, length)));
        return QFontMetricsF(qfont).horizontalAdvance(s) / 100.0 * 0.25;
    };
    const struct {
        const char* text;
        int32_t length;
        const LOGFONT* font;
    } cases[] = {
        {"3.45", -1, &plain}, {"3.45", -1, &plain},   // the second is a kept width
        {"3.45", -1, &bold},                          // guards widths kept across faces
        {"3.45", 2, &plain},                          // guards a prefix kept as the whole text
        {"3.", -1, &plain},  {"Ölçek ĞÜŞİ", -1, &bold}, {"Ölçek ĞÜŞİ", 3, &bold},
        {"Ölç", -1, &plain}, {"", -1, &plain},      {"3.45", -1, &bold},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.text) + " / " + std::to_string(c.length) +
                                  (c.font == &bold ? " bold" : " plain");
        EXPECT_EQ(MeasureTextWidth(c.text, c.length, *c.font, 0.25, 0.0),
                  fresh(c.text, c.length, *c.font))
            << label;
    }
    // The faces differ, so a width kept for the wrong face would show.
    EXPECT_NE(MeasureTextWidth("Ölçek ĞÜŞİ", -1, plain, 1.0, 0.0),
              MeasureTextWidth("Ölçek ĞÜŞİ", -1, bold, 1.0, 0.0));
}

// The ends of the characters, measured once, are where measuring each prefix puts them: for
// Turkish letters, a length shorter than the text, and no letter height.
TEST(TextItem, PrefixWidthsMeasuredOnceMatchEachPrefix)
{
    LOGFONT font;
    InitDefaultLogFont(font);
    const struct {
        const char* text;
        int32_t length;
        double height;
    } cases[] = {
        {"Ölçek 1/50 ĞÜŞİ ğüşı", -1, 0.2}, {"Kolon Ş-12", 7, 0.5}, {"Kat", 10, 1.0},
        {"Kat", -1, 0.0}, {"", -1, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<double> ends = MeasureTextPrefixWidths(c.text, c.length, font, c.height);
        const int32_t all = TextCharCount(c.text);
        ASSERT_EQ(int32_t(ends.size()), c.length < 0 ? all : std::min(c.length, all));
        for (size_t k = 0; k < ends.size(); ++k)
            EXPECT_NEAR(ends[k], MeasureTextWidth(c.text, int32_t(k) + 1, font, c.height, 0.0),
                        1e-6 * c.height)
                << "character " << k;
    }
}

TEST(TextItem, StartAndBaselinePoints)
{
    TEXT_ITEM item;
    InitTextItem(item);
    EXPECT_EQ(item.colour, 7);
    EXPECT_EQ(item.vAlign, TEXT_ALIGN_BASELINE);
    EXPECT_EQ(item.font.GetFaceName(), "Times New Roman");
    item.text = "Duvar";
    item.x = 1.0;
    item.y = 2.0;
    item.angle = 90.0;
    const double w = MeasureTextWidth(item.text, -1, item.font, item.height, 0.0);

    struct Case {
        int32_t align;
        double back;  // how far the start lies behind the point along the text
    };
    for (const Case c : {Case{TEXT_ALIGN_LEFT, 0.0}, Case{TEXT_ALIGN_RIGHT, w},
                         Case{TEXT_ALIGN_CENTRE, w / 2}}) {
        item.hAlign = c.align;
        double x, y;
        TextItemStartPoint(item, x, y);
        EXPECT_NEAR(x, 1.0, 1e-9) << c.align;
        EXPECT_NEAR(y, 2.0 - c.back, 1e-9) << c.align;
    }

    item.angle = 0.0;
    for (const int32_t v : {TEXT_ALIGN_TOP, TEXT_ALIGN_BOTTOM}) {
        item.vAlign = v;
        double x, y;
        TextItemBaselinePoint(item, x, y);
        EXPECT_NEAR(x, 1.0, 1e-12);
        EXPECT_NEAR(y, 2.0 - 0.2, 1e-12);
    }
    item.vAlign = TEXT_ALIGN_BASELINE;
    double x, y;
    TextItemBaselinePoint(item, x, y);
    EXPECT_EQ(y, 2.0);
}

// ---- box corners, the perpendicular offset and fitting, with exact widths ----

#include "support/FixedTextMeasurer.h"
#include "support/RecordingOutputDevice.h"

TEST(TextItem, CornersPerAlignmentAndOffset)
{
    CFixedTextMeasurer measurer;
    CRecordingOutputDevice device(nullptr);
    struct Case {
        int32_t h, v;
        double angle, offset;
        POINT2D c0, c2;   // start of the baseline, top at the end
    };
    // "Duvar" at height 0.2 is 0.5 wide; the point is (1, 2).
    const Case cases[] = {
        {TEXT_ALIGN_LEFT, TEXT_ALIGN_BASELINE, 0, 0, {1, 2}, {1.5, 2.2}},
        {TEXT_ALIGN_RIGHT, TEXT_ALIGN_BASELINE, 0, 0, {0.5, 2}, {1, 2.2}},
        {TEXT_ALIGN_CENTRE, TEXT_ALIGN_BASELINE, 0, 0, {0.75, 2}, {1.25, 2.2}},
        {TEXT_ALIGN_LEFT, TEXT_ALIGN_TOP, 0, 0, {1, 1.8}, {1.5, 2}},
        {TEXT_ALIGN_LEFT, TEXT_ALIGN_BOTTOM, 0, 0, {1, 2}, {1.5, 2.2}},
        {TEXT_ALIGN_LEFT, TEXT_ALIGN_BASELINE, 90, 0, {1, 2}, {0.8, 2.5}},
        {TEXT_ALIGN_RIGHT, TEXT_ALIGN_TOP, 90, 0, {1.2, 1.5}, {1, 2}},
        // The offset lifts baseline texts, lowers top-aligned ones, leaves bottom-aligned ones.
        {TEXT_ALIGN_LEFT, TEXT_ALIGN_BASELINE, 0, 0.1, {1, 2.1}, {1.5, 2.3}},
        {TEXT_ALIGN_LEFT, TEXT_ALIGN_TOP, 0, 0.1, {1, 1.7}, {1.5, 1.9}},
        {TEXT_ALIGN_LEFT, TEXT_ALIGN_BOTTOM, 0, 0.1, {1, 2}, {1.5, 2.2}},
    };
    for (const Case& c : cases) {
        TEXT_ITEM item;
        InitTextItem(item);
        item.text = "Duvar";
        item.x = 1;
        item.y = 2;
        item.hAlign = c.h;
        item.vAlign = c.v;
        item.angle = c.angle;
        item.offset = c.offset;
        POINT2D corners[4];
        if (c.offset == 0.0)
            TextItemCorners(item, corners);
        else
            device.GetTextCorners(&item, corners);
        const std::string label = std::to_string(c.h) + "/" + std::to_string(c.v) + " at " +
                                  std::to_string(c.angle) + " offset " + std::to_string(c.offset);
        EXPECT_NEAR(corners[0].x, c.c0.x, 1e-9) << label;
        EXPECT_NEAR(corners[0].y, c.c0.y, 1e-9) << label;
        EXPECT_NEAR(corners[2].x, c.c2.x, 1e-9) << label;
        EXPECT_NEAR(corners[2].y, c.c2.y, 1e-9) << label;
        // Opposite sides are equal: a rectangle standing on the baseline.
        EXPECT_NEAR(corners[1].x - corners[0].x, corners[2].x - corners[3].x, 1e-9) << label;
        EXPECT_NEAR(corners[1].y - corners[0].y, corners[2].y - corners[3].y, 1e-9) << label;
    }
    // Only the characters the length counts, when asked.
    TEXT_ITEM item;
    InitTextItem(item);
    item.text = "Duvar";
    POINT2D corners[4];
    TextItemCorners(item, corners, 2);
    EXPECT_NEAR(corners[1].x, 0.2, 1e-12);
}

TEST(TextItem, FitToWidth)
{
    CFixedTextMeasurer measurer;
    struct Case {
        const char* text;
        int32_t length;
        double angle;
        double height, x, y;   // after fitting, from (0, 0) with width 1.0 in the height
    };
    const double down = 20.0 / 43.0;
    const Case cases[] = {
        {"ABCD", -1, 0, 0.375, 0, -0.375 * down},
        {"ABCD", 2, 0, 0.75, 0, -0.75 * down},
        {"ABCD", -1, 90, 0.375, 0.5 * 0.375, 0},
        // An empty text keeps the width as its height.
        {"", -1, 0, 1.0, 0, -down},
    };
    for (const Case& c : cases) {
        TEXT_ITEM item;
        InitTextItem(item);
        item.text = c.text;
        item.length = c.length;
        item.angle = c.angle;
        item.height = 1.0;
        FitTextItemToWidth(item);
        EXPECT_DOUBLE_EQ(item.height, c.height) << c.text << " " << c.length;
        EXPECT_EQ(item.hAlign, TEXT_ALIGN_CENTRE);
        EXPECT_NEAR(item.x, c.x, 1e-12) << c.text << " " << c.angle;
        EXPECT_NEAR(item.y, c.y, 1e-12) << c.text << " " << c.angle;
    }
}
