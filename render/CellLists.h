#pragma once
// Items listed by the cells of a grid in one array: cell c's items are
// entries[starts[c] .. starts[c + 1]), in item order. Counted first, then filled, so the
// lists cost two passes over the items and no block per cell.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

// How many columns and rows a grid over a width x height area takes: cells about the size of
// a typical item (the median of the widths and heights given, which are reordered), at most
// 4096 a side and about four per item, so the grid stays in proportion to what it holds.
inline void SizeCellGrid(double width, double height, std::vector<double>& widths,
                         std::vector<double>& heights, size_t items, int32_t& columnCount,
                         int32_t& rowCount)
{
    constexpr double kMostPerAxis = 4096.0;
    constexpr double kCellsPerItem = 4.0;
    const auto median = [](std::vector<double>& values) {
        const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    };
    double columns =
        std::clamp(width / std::max(median(widths), width / kMostPerAxis), 1.0, kMostPerAxis);
    double rows =
        std::clamp(height / std::max(median(heights), height / kMostPerAxis), 1.0, kMostPerAxis);
    const double most = kCellsPerItem * double(items) + 16.0;
    if (columns * rows > most) {
        const double shrink = std::sqrt(most / (columns * rows));
        columns = std::max(1.0, columns * shrink);
        rows = std::max(1.0, rows * shrink);
    }
    columnCount = int32_t(std::ceil(columns));
    rowCount = int32_t(std::ceil(rows));
}

// cellRange(i, c0, r0, c1, r1) gives the columns c0..c1 and rows r0..r1 item i lies in, or
// returns false for an item kept out of every cell.
template <class CellRange>
void FillCellLists(int32_t columns, int32_t rows, int32_t items, CellRange cellRange,
                   std::vector<int32_t>& starts, std::vector<int32_t>& entries)
{
    // Every (cell, item) pair, in item order: counted first, then filled in the same order.
    auto eachPair = [&](auto visit) {
        for (int32_t i = 0; i < items; ++i) {
            int32_t c0, r0, c1, r1;
            if (!cellRange(i, c0, r0, c1, r1))
                continue;
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t c = c0; c <= c1; ++c)
                    visit(size_t(r) * size_t(columns) + size_t(c), i);
        }
    };
    starts.assign(size_t(columns) * size_t(rows) + 1, 0);
    eachPair([&](size_t cell, int32_t) { ++starts[cell + 1]; });
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    entries.resize(size_t(starts.back()));
    std::vector<int32_t> next(starts.begin(), starts.end() - 1);
    eachPair([&](size_t cell, int32_t i) { entries[size_t(next[cell]++)] = i; });
}
