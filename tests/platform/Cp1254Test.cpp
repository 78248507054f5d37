/*
 * Checks the conversion between code page 1254 and UTF-8, and the text helpers built around it.
 * Conversions are compared in both directions, so a wrong entry on either side shows up. Lengths
 * and cuts are counted in characters, while std::string sizes count bytes.
 */
#include "platform/Cp1254.h"

#include <gtest/gtest.h>

TEST(Cp1254, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // The string holds a zero byte at index 0, so it must travel as a std::string with its length;
    // a C string would end there.
    const std::string utf8 = Cp1254ToUtf8(all);
    EXPECT_EQ(Utf8Length(utf8), 256u);
    EXPECT_EQ(Utf8ToCp1254(utf8), all);
}

TEST(Cp1254, TurkishLettersAndSpecialBytes)
{
    struct Case {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {0xD0, "Ğ"}, {0xF0, "ğ"}, {0xDD, "İ"}, {0xFD, "ı"}, {0xDE, "Ş"}, {0xFE, "ş"},
        {0xC7, "Ç"}, {0xE7, "ç"}, {0xD6, "Ö"}, {0xF6, "ö"}, {0xDC, "Ü"}, {0xFC, "ü"},
        {0x80, "€"}, {0x8A, "Š"}, {0x9F, "Ÿ"}, {0xA0, "\u00A0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(Cp1254ToUtf8(std::string(1, char(c.byte))), c.utf8);
        EXPECT_EQ(Utf8ToCp1254(c.utf8), std::string(1, char(c.byte)));
    }
}

TEST(Cp1254, UnmappableAndMalformedTextBecomesQuestionMarks)
{
    // The literal is split before "b" because b is a hex digit and would be read as part of \x9E.
    // The three bytes of one unmappable character give a single question mark.
    EXPECT_EQ(Utf8ToCp1254("a\xE2\x88\x9E" "b"), "a?b");   // infinity sign
    EXPECT_EQ(Utf8ToCp1254("a\xFF" "b"), "a?b");           // not UTF-8
    EXPECT_EQ(Utf8ToCp1254("a\xC3"), "a?");                // cut character
    EXPECT_EQ(Utf8ToCp1254("日"), "?");
}

TEST(Cp1254, LengthAndTruncationCountCharacters)
{
    // Nine characters but ten bytes, since İ takes two in UTF-8.
    EXPECT_EQ(Utf8Length("ZEMİN KAT"), 9u);
    EXPECT_EQ(Utf8Truncate("İŞÇ", 2), "İŞ");
    EXPECT_EQ(Utf8Truncate("abc", 10), "abc");
    EXPECT_EQ(Utf8Truncate("abc", 0), "");
}

TEST(Cp1254, TurkishUpperCase)
{
    EXPECT_EQ(ToUpperTurkish("istanbul ılık çğöşü"), "İSTANBUL ILIK ÇĞÖŞÜ");
    EXPECT_EQ(ToUpperTurkish("İSİMSİZ proje 12"), "İSİMSİZ PROJE 12");
}

TEST(Cp1254, TurkishUpperCaseOfOneCharacter)
{
    // Code page 1254 bytes: i -> İ (0xDD), ı (0xFD) -> I, the other small letters their capital,
    // everything else unchanged.
    const unsigned char cases[][2] = {
        {'i', 0xDD}, {0xFD, 'I'}, {'a', 'A'}, {'z', 'Z'}, {'7', '7'}, {'&', '&'}, {'I', 'I'},
        {0xE7, 0xC7}, {0xF0, 0xD0}, {0xF6, 0xD6}, {0xFE, 0xDE}, {0xFC, 0xDC}, {0xDD, 0xDD},
        {0xDF, 0xDF}, {'?', '?'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(ToUpperTurkish(c[0])), int(c[1])) << int(c[0]);
}
