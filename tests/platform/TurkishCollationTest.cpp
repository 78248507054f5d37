#include "platform/TurkishCollation.h"

#include <gtest/gtest.h>

TEST(TurkishCollation, OrdersByTheTurkishAlphabetIgnoringCase)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Çizgi", "Daire", -1},      // ç between c and d
        {"Cam", "Çatı", -1},
        {"Göz", "Ğ", -1},            // ğ after g
        {"Işık", "İç", -1},          // ı before i
        {"ışık", "IŞIK", 0},         // I is the capital of ı
        {"iç", "İÇ", 0},             // İ is the capital of i
        {"Öl", "Pa", -1},            // ö between o and p
        {"Oz", "Öa", -1},
        {"Şa", "Ta", -1},            // ş between s and t
        {"Sz", "Şa", -1},
        {"Uz", "Üa", -1},
        {"Yük", "Yazı", 1},
        {"Temel", "Tekil Temel", 1},
        {"Kat 2", "Kat 10", 1},      // digits compare as characters
        {"Kat", "Kat 1", -1},        // a prefix first
        {"a", "A", 0},
        {"â", "a", 1},               // an accent only breaks a tie
        {"âb", "ac", -1},
        {" x", "1", -1},             // blanks and symbols before digits, digits before letters
        {"9", "a", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int r = CompareTurkishNoCase(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        const int back = CompareTurkishNoCase(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}
