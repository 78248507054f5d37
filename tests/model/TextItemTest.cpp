// Text items: measuring and the alignment points.

#include "model/TextItem.h"

#include <gtest/gtest.h>

#include <cmath>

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
