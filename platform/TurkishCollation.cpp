/*
 * Sorts Turkish text by giving every code page 1254 byte a weight and comparing weights, not
 * bytes. CompareTurkishNoCase converts both UTF-8 texts to that one-byte code page, folds each
 * byte to lower case and looks it up in a table built once on first use. Letters are compared
 * first, then length, and accents only when all else is equal.
 */
#include "platform/TurkishCollation.h"

#include "platform/Cp1254.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

// The primary weight orders letters, digits and symbols; the secondary tells accented variants of
// one letter apart.
struct Weight {
    uint16_t primary = 0;
    uint8_t secondary = 0;
};

// Lower-case form of a code page 1254 byte, Turkish style.
unsigned char FoldCase(unsigned char c)
{
    if (c == 'I')
        return 0xFD;   // dotless i
    // This must come before the 0xC0 to 0xDE range, which would turn 0xDD into 0xFD, the dotless
    // i. In the same way 'I' is caught before the A to Z range, which would give 'i'.
    if (c == 0xDD)
        return 'i';    // capital I with dot
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 0x20);
    // 0xD7 is the multiplication sign; adding 0x20 would make it the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);   // also Ğ 0xD0 and Ş 0xDE
    if (c == 0x8A || c == 0x8C)
        return static_cast<unsigned char>(c + 0x10);   // Š, Œ
    if (c == 0x9F)
        return 0xFF;   // Ÿ
    return c;
}

const std::array<Weight, 256>& Weights()
{
    static const std::array<Weight, 256> table = [] {
        std::array<Weight, 256> w{};
        // Everything that is neither digit nor letter sorts first, by its byte.
        for (int b = 0; b < 256; ++b)
            w[size_t(b)] = {uint16_t(b), 0};
        // Symbols keep weights up to 255, so digits from 300 and letters from 400 cannot collide
        // with them.
        for (int d = 0; d <= 9; ++d)
            w[size_t('0' + d)] = {uint16_t(300 + d), 0};
        // Letters of the alphabet in order, each with its accented variants.
        const std::initializer_list<std::initializer_list<unsigned char>> alphabet = {
            {'a', 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6}, {'b'}, {'c'}, {0xE7},
            {'d'}, {'e', 0xE8, 0xE9, 0xEA, 0xEB}, {'f', 0x83}, {'g'}, {0xF0}, {'h'},
            {0xFD}, {'i', 0xEC, 0xED, 0xEE, 0xEF}, {'j'}, {'k'}, {'l'}, {'m'},
            {'n', 0xF1}, {'o', 0xF2, 0xF3, 0xF4, 0xF5, 0x9C, 0xF8}, {0xF6}, {'p'}, {'q'},
            {'r'}, {'s', 0x9A, 0xDF}, {0xFE}, {'t'}, {'u', 0xF9, 0xFA, 0xFB}, {0xFC},
            {'v'}, {'w'}, {'x'}, {'y', 0xFF}, {'z'},
        };
        uint16_t rank = 400;
        for (const auto& letter : alphabet) {
            uint8_t accent = 0;
            // The place in the list is the accent: 'a' gets {400, 0} and 0xE2 (â) gets {400, 3},
            // while 'b' starts at {402, 0}.
            for (unsigned char c : letter)
                w[c] = {rank, accent++};
            rank += 2;
        }
        return w;
    }();
    return table;
}

}  // namespace

int CompareTurkishNoCase(std::string_view a, std::string_view b)
{
    const std::string x = Utf8ToCp1254(a);
    const std::string y = Utf8ToCp1254(b);
    const auto& w = Weights();
    auto weightAt = [&](const std::string& s, size_t i) {
        return w[FoldCase(static_cast<unsigned char>(s[i]))];
    };
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        const Weight wx = weightAt(x, i);
        const Weight wy = weightAt(y, i);
        if (wx.primary != wy.primary)
            return wx.primary < wy.primary ? -1 : 1;
    }
    // Length decides before accents do: "kâr" sorts before "kara" because it is shorter, and after
    // "kar" only in the accent pass below.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i) {
        const Weight wx = weightAt(x, i);
        const Weight wy = weightAt(y, i);
        if (wx.secondary != wy.secondary)
            return wx.secondary < wy.secondary ? -1 : 1;
    }
    return 0;
}
