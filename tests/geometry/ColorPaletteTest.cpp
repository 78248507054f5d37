/*
 * Checks the conversion of palette indexes to red, green and blue against a table of expected
 * colours, including indexes outside the palette, and the print grey at black, white and one grey
 * between them.
 */
#include "geometry/ColorPalette.h"

#include <gtest/gtest.h>

TEST(ColorPalette, IndexToRGB)
{
    struct Case {
        int index;
        int r, g, b;
    } cases[] = {
        {0, 0, 0, 0},       {1, 255, 0, 0},     {2, 255, 255, 0},   {3, 0, 255, 0},
        {4, 0, 255, 255},   {5, 0, 0, 255},     {6, 255, 0, 255},   {7, 255, 255, 255},
        {8, 76, 76, 76},    {9, 0, 0, 0},
        {10, 255, 0, 0},    {11, 255, 130, 127}, {12, 165, 8, 0},   {20, 255, 63, 0},
        {30, 255, 127, 0},  {50, 255, 255, 0},  {100, 0, 255, 63},  {150, 0, 127, 255},
        {200, 191, 0, 255}, {229, 38, 19, 29},
        {26, 230, 230, 230}, {28, 210, 210, 210}, {27, 76, 54, 38},
        {230, 170, 170, 170}, {231, 141, 141, 141}, {232, 113, 113, 113}, {233, 85, 85, 85},
        {234, 56, 56, 56},  {235, 28, 28, 28},  {236, 0, 0, 0},     {237, 228, 228, 228},
        {238, 200, 200, 200}, {239, 172, 172, 172}, {240, 143, 143, 143}, {241, 115, 115, 115},
        {242, 87, 87, 87},  {243, 58, 58, 58},  {500, 0, 0, 0},
        // Beyond the palette: the window device's rule, 500 at the top, black below 0.
        {501, 0, 0, 0},     {1000000000, 0, 0, 0}, {2147483647, 0, 0, 0}, {-1, 0, 0, 0},
        {-2147483647 - 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No expected component is 1, so an output the call leaves unwritten fails the comparison.
        uint8_t r = 1, g = 1, b = 1;
        ColorIndexToRGB(c.index, r, g, b);
        EXPECT_EQ(r, c.r) << "index " << c.index;
        EXPECT_EQ(g, c.g) << "index " << c.index;
        EXPECT_EQ(b, c.b) << "index " << c.index;
    }
}

TEST(ColorPalette, PrintGrey)
{
    // Multiplying by 0x010101 repeats the grey in all three low bytes: 130 is 0x82, giving
    // 0x828282.
    EXPECT_EQ(PrintGreyOf(0, 0, 0), 130u * 0x010101u);
    EXPECT_EQ(PrintGreyOf(255, 255, 255), 215u * 0x010101u);
    // A straight line from 130 to 215 would give about 163 here, so 149 pins a curve that is not
    // linear.
    EXPECT_EQ(PrintGreyOf(100, 100, 100), 149u * 0x010101u);
}
