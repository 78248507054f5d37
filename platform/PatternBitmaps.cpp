/*
 * Builds the table of hatch patterns once and answers lookups from it. BuildTable first places the
 * ids whose bits are given outright, then walks the rules of Candidates in order and puts each new
 * pattern into the next free slot. A rule only says which pixels are black, and FromBlack turns it
 * into bytes. The id of a generated pattern thus depends on the order of the rules, so one
 * inserted or removed early shifts those after it to other ids.
 */
#include "platform/PatternBitmaps.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kCount = IDB_PATTERN_LAST - IDB_PATTERN_FIRST + 1;

// A pattern from a rule that tells which pixels are black.
PATTERN_BITS FromBlack(const std::function<bool(int x, int y)>& black)
{
    PATTERN_BITS bits{};
    for (int y = 0; y < 8; ++y) {
        // A black pixel leaves its bit 0: a rule true only at x = 0 gives 0x7F, since 0x80 stays
        // clear and the other seven bits are set.
        uint8_t row = 0;
        for (int x = 0; x < 8; ++x)
            if (!black(x, y))
                row |= uint8_t(0x80 >> x);
        bits[size_t(y)] = row;
    }
    return bits;
}

// Our own plain patterns, in the order they fill the free ids. The periods divide 8 so
// that every pattern tiles without seams.
std::vector<PATTERN_BITS> Candidates()
{
    std::vector<PATTERN_BITS> out;
    auto add = [&](const std::function<bool(int, int)>& f) { out.push_back(FromBlack(f)); };
    // t stays below p, as t = p would be solid: periods 8 and 4 give thicknesses 1 to 3, period 2
    // only 1.
    for (int p : {8, 4, 2})
        for (int t = 1; t < p && t <= 3; ++t) {
            add([=](int, int y) { return y % p < t; });           // horizontal lines
            add([=](int x, int) { return x % p < t; });           // vertical lines
        }
    for (int p : {8, 4})
        for (int t = 1; t < p && t <= 3; ++t) {
            add([=](int x, int y) { return (x + y) % p < t; });   // rising diagonals
            // The + 8 keeps the left operand of % from going negative: at x = 0, y = 7 the bare
            // difference would give -7 % 8 = -7, which is below t and so black, while 1 % 8 = 1 is
            // the true place in the period.
            add([=](int x, int y) { return (x - y + 8) % p < t; }); // falling diagonals
        }
    for (int p : {8, 4}) {
        add([=](int x, int y) { return x % p == 0 || y % p == 0; });               // grid
        add([=](int x, int y) { return (x + y) % p == 0 || (x - y + 8) % p == 0; }); // diagonal grid
    }
    add([](int x, int y) { return x % 8 < 2 || y % 8 < 2; });                    // heavy grid
    for (std::pair<int, int> step : {std::pair{8, 8}, {4, 4}, {2, 2}, {4, 2}, {2, 4}, {8, 4}, {4, 8}, {8, 2}, {2, 8}})
        add([px = step.first, py = step.second](int x, int y) { return x % px == 0 && y % py == 0; }); // dots
    // With period 4 the row y = 4 is shifted by 1 * 4 / 2 = 2, so its dots stand at x = 2 and 6,
    // between those of row 0. With period 8 only row 0 has dots, which repeats the 8 by 8 dots
    // above and is dropped in BuildTable.
    for (int p : {8, 4})
        add([=](int x, int y) { return y % p == 0 && (x + (y / p % 2) * p / 2) % p == 0; }); // staggered dots
    add([](int x, int y) { return y % 4 == 0 || (x % 8 == (y < 4 ? 0 : 4)); });   // bricks
    add([](int x, int y) { return y % 8 == 0 || (x % 8 == 0 && y < 4) || (x % 8 == 4 && y >= 4) || y == 4; });
    add([](int x, int y) { return y == (x < 4 ? x : 7 - x) * 1; });                // zigzag
    add([](int x, int y) { return x == (y < 4 ? y : 7 - y); });                    // vertical zigzag
    add([](int x, int y) { return y % 4 == 0 && x < 4; });                         // dashes
    add([](int x, int y) { return x % 4 == 0 && y < 4; });                         // vertical dashes
    add([](int x, int y) { return y % 4 == 0 && (x + (y / 4) * 4) % 8 < 4; });      // staggered dashes
    add([](int x, int y) { return x % 4 == 0 && (y + (x / 4) * 4) % 8 < 4; });
    add([](int x, int y) { return (x < 4) == (y < 4) ? y % 2 == 0 : x % 2 == 0; }); // basket weave
    add([](int, int) { return true; });                                            // solid
    for (int p : {8, 4, 2})
        add([=](int x, int y) { return !(x % p == 0 && y % p == 0); });           // white dots on black
    add([](int x, int y) { return (x % 4 < 2) != (y % 4 < 2); });                 // coarse checkerboard
    add([](int x, int y) { return (x < 4) != (y < 4); });                         // big checkerboard
    add([](int x, int y) { return (x + y) % 8 == 0 || x % 8 == 0; });             // diagonal and vertical
    add([](int x, int y) { return (x + y) % 8 == 0 || y % 8 == 0; });             // diagonal and horizontal
    add([](int x, int y) { return (x == 3 || x == 4) && (y == 3 || y == 4); });    // blocks
    add([](int x, int y) { return x % 8 < 4 && y % 8 < 4 && (x + y) % 2 == 0; });
    return out;
}

std::array<PATTERN_BITS, kCount> BuildTable()
{
    // Zero bytes mean solid black, so a slot left unfilled would show as solid; 59 distinct
    // candidates for 57 free slots keep that from happening.
    std::array<PATTERN_BITS, kCount> table{};
    std::array<bool, kCount> fixed{};
    auto set = [&](unsigned id, PATTERN_BITS bits) {
        table[id - IDB_PATTERN_FIRST] = bits;
        fixed[id - IDB_PATTERN_FIRST] = true;
    };
    set(25000, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    set(25001, {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD});
    set(25002, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
    set(25005, {0xAE, 0x5D, 0xBA, 0x75, 0xEA, 0xD5, 0xAB, 0x57});
    set(25035, table[1]);

    std::vector<PATTERN_BITS> used;
    for (size_t i = 0; i < table.size(); ++i)
        if (fixed[i])
            used.push_back(table[i]);
    size_t next = 0;
    for (const PATTERN_BITS& bits : Candidates()) {
        while (next < table.size() && fixed[next])
            ++next;
        if (next >= table.size())
            break;
        // A repeated pattern is skipped without moving next, so no slot is lost to it.
        if (std::find(used.begin(), used.end(), bits) != used.end())
            continue;
        used.push_back(bits);
        table[next++] = bits;
    }
    return table;
}

} // namespace

const PATTERN_BITS& PatternBitmap(unsigned id)
{
    static const std::array<PATTERN_BITS, kCount> table = BuildTable();
    // An id of 90536 (25000 + 65536) becomes 25000 here. The range check has to follow the mask,
    // as it keeps the index below within the table.
    id &= 0xFFFF;
    if (id < IDB_PATTERN_FIRST || id > IDB_PATTERN_LAST)
        id = IDB_PATTERN_BLANK;
    return table[id - IDB_PATTERN_FIRST];
}
