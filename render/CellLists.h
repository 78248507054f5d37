#pragma once
// Items listed by the cells of a grid in one array: cell c's items are
// entries[starts[c] .. starts[c + 1]), in item order. Counted first, then filled, so the
// lists cost two passes over the items and no block per cell.

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

// cellRange(i, c0, r0, c1, r1) gives the columns c0..c1 and rows r0..r1 item i lies in, or
// returns false for an item kept out of every cell.
template <class CellRange>
void FillCellLists(int32_t columns, int32_t rows, int32_t items, CellRange cellRange,
                   std::vector<int32_t>& starts, std::vector<int32_t>& entries)
{
    starts.assign(size_t(columns) * size_t(rows) + 1, 0);
    for (int32_t i = 0; i < items; ++i) {
        int32_t c0, r0, c1, r1;
        if (!cellRange(i, c0, r0, c1, r1))
            continue;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                ++starts[size_t(r) * size_t(columns) + size_t(c) + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    entries.resize(size_t(starts.back()));
    std::vector<int32_t> next(starts.begin(), starts.end() - 1);
    for (int32_t i = 0; i < items; ++i) {
        int32_t c0, r0, c1, r1;
        if (!cellRange(i, c0, r0, c1, r1))
            continue;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                entries[size_t(next[size_t(r) * size_t(columns) + size_t(c)]++)] = i;
    }
}
