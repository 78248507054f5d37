/*
 * Checks the number-to-text helpers through tables of input and expected result. Trimming and
 * cutting work on finished text, while rounding works on the value; DecimalText and FormatNumber
 * go from value to text.
 */
#include "utilities/NumberText.h"

#include <gtest/gtest.h>

// Zeros are removed only behind a decimal point, so "100" and "1,500" stay whole, and a point left
// at the end goes with them unless it is all there is. Leading spaces go, a leading tab stays.
TEST(NumberText, TrimNumberText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"   12.500000", "12.5"}, {"3.000000", "3"},   {"0.000000", "0"},     {"-0.000000", "-0"},
        {"12.340100", "12.3401"}, {".000", "."},       {"1.500", "1.5"},      {"100", "100"},
        {"1,500", "1,500"},       {"0", "0"},          {"", ""},              {"  7", "7"},
        {"\t1.50", "\t1.5"},      {"2.", "2"},         {"100.000", "100"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        TrimNumberText(text);
        EXPECT_EQ(text, out) << "input \"" << in << "\"";
    }
}

// Digits are dropped, not rounded: "12.3456" to 2 gives "12.34", not "12.35". A comma also counts
// as the decimal sign, and -1 acts like 0.
TEST(NumberText, CutDecimals)
{
    struct Case {
        const char* in;
        int decimals;
        const char* out;
    } cases[] = {
        {"12.3456", 2, "12.34"}, {"12.3456", 0, "12"}, {"12,3456", 1, "12,3"}, {"12.3", 3, "12.3"},
        {"12", 2, "12"},         {"", 2, ""},          {"1.25", -1, "1"},      {"1.25", 2, "1.25"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        CutDecimals(text, c.decimals);
        EXPECT_EQ(text, c.out) << c.in << " with " << c.decimals;
    }
}

TEST(NumberText, RoundToDecimals)
{
    struct Case {
        int decimals;
        double value, expected;
    } cases[] = {
        {1, 1.25, 1.3}, {0, -2.5, -3.0}, {0, 2.5, 3.0}, {2, 1.234, 1.23}, {0, 0.0, 0.0},
        {0, -0.4, 0.0}, {3, -1.0005, -1.001}, {0, 2.4999, 2.0},
        // Beyond 2^31 after scaling: no integer conversion to overflow or flip the sign.
        {0, 3e9, 3e9}, {0, -3e9 - 0.5, -3e9 - 1.0}, {2, 2.5e7, 2.5e7}, {3, -1e12, -1e12},
        {0, 1e300, 1e300}, {0, 4294967296.5, 4294967297.0},
        // Decimal halves stored just below themselves round as typed.
        {2, 2.675, 2.68}, {2, -2.675, -2.68}, {2, 1.005, 1.01}, {2, 0.125, 0.13},
        {2, 2.6749, 2.67},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.decimals, c.value), c.expected) << c.value << " to " << c.decimals;
}

TEST(NumberText, DecimalTextRoundsAsTyped)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.125, 2, "0.13"}, {2.675, 2, "2.68"}, {1.005, 2, "1.01"}, {-1.005, 2, "-1.01"},
        {1.5, 0, "2"}, {3.0, 3, "3.000"}, {1e9, 2, "1000000000.00"},
        // Rounding to zero shows no minus sign.
        {-0.001, 2, "0.00"}, {-0.0, 0, "0"},
        // Decimals are kept to 0..20.
        {1.25, -1, "1"}, {0.5, 25, "0.50000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalText(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
}

TEST(NumberText, FormatNumberTidiesInTheCLocale)
{
    EXPECT_EQ(FormatNumber(2.5), "2.5");
    EXPECT_EQ(FormatNumber(3.0, "%10.10f"), "3");
    EXPECT_EQ(FormatNumber(0.1, "%9.20f").substr(0, 4), "0.10");
    // 1e300 written out has 301 digits before the point, so the text must not be limited by a
    // short buffer.
    EXPECT_EQ(FormatNumber(1e300, "%f").size(), 301u + 0u);
}
