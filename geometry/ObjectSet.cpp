#include "geometry/ObjectSet.h"
#include "geometry/ObjectSetKeyItems.h"

#include "geometry/ObjectPool.h"
#include "geometry/ObjectSetGrid.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

// How far ahead of the current item a walk fetches: far enough to hide a memory access
// behind the work on the items in between, near enough to stay in the cache.
constexpr size_t kFetchAhead = 8;

// Widening that keeps a NaN (a NaN side must let its block through).
inline void WidenLow(float& low, float value)
{
    if (!(value >= low) && low == low)
        low = value;
}

inline void WidenHigh(float& high, float value)
{
    if (!(value <= high) && high == high)
        high = value;
}

// ---- the grid of the kept boxes ----
// A block keeps each side v of a box as the number q of the cell of 2^e that holds it,
// q = floor(v / 2^e) + 32768: cell q covers [(q - 32768) 2^e, (q - 32767) 2^e), and the
// first and last cells reach on to -inf and +inf (a side beyond the grid is kept there,
// still inside its cell). Scaling by a power of two is exact, so the cell is too; a filter
// turns a box away only when a side's whole closed cell lies beyond the bound, so it never
// turns away a box the exact test would take. A block starts on the grid that holds its
// first box with cells of 1/8192 to 1/16384 of its largest coordinate (or on the coarser grid
// of the block made before it, up to 16 times coarser); a box beyond it makes
// the block's grid coarser, which only renumbers the cells kept (a cell of the coarser grid
// holds whole cells of the finer one). Sides beyond the model's coordinate limit go to the
// open cells and coarsen nothing (one stray box would otherwise blur its whole block).
constexpr int kMinExponent = -60;
constexpr double kGridLimit = kModelCoordinateLimit;
constexpr uint16_t kLastCell = 65535;
constexpr int kZeroCell = 32768;
// A box with a NaN side: xmin above xmax, which every filter lets through.
constexpr KEPT_BOX kPassesAll{kLastCell, kLastCell, 0, 0};

// 2^exponent, exactly (no call into the maths library: objects are kept by the million).
inline double Pow2(int exponent)
{
    return std::bit_cast<double>(uint64_t(1023 + exponent) << 52);
}

// floor(d) + zero (ceil with up), clamped to the cell numbers.
inline uint16_t ToCell(double d, bool up, int zero)
{
    if (!(d > -zero - 1.0))
        return 0;
    if (d >= kLastCell - zero)
        return kLastCell;
    int i = static_cast<int>(d);   // toward zero
    if (up ? i < d : i > d)
        i += up ? 1 : -1;
    return static_cast<uint16_t>(std::clamp(i + zero, 0, int(kLastCell)));
}

// ToCell for a filter's bound, one copy called for each side. A filter is put on the grid
// once per look-up and per change of a block's scale, so its size counts where its speed
// does not: a click after a pass over a large plan fetches each of its lines from memory.
[[gnu::noinline]] uint16_t BoundCell(double d, bool up)
{
    return ToCell(d, up, up ? kZeroCell - 1 : kZeroCell);
}

inline uint16_t CellOf(double v, double scale)
{
    const double d = v * scale;
    // A negative side so small that the product became zero still lies below zero.
    return d == 0 && v < 0 ? uint16_t(kZeroCell - 1) : ToCell(d, false, kZeroCell);
}

inline float CellLow(uint16_t q, int exponent)
{
    return q == 0 ? -__builtin_inff() : static_cast<float>(double(int(q) - kZeroCell) * Pow2(exponent));
}

inline float CellHigh(uint16_t q, int exponent)
{
    return q == kLastCell ? __builtin_inff()
                          : static_cast<float>(double(int(q) - kZeroCell + 1) * Pow2(exponent));
}

inline bool HasNaN(const BOX2D& box)
{
    return box.xmin != box.xmin || box.ymin != box.ymin || box.xmax != box.xmax || box.ymax != box.ymax;
}

// The finest grid on which every side of the box within the limit lies inside (not in the
// open cells), with room to spare.
int GridFor(const BOX2D& box)
{
    int exponent = kMinExponent;
    for (double v : {box.xmin, box.ymin, box.xmax, box.ymax}) {
        const double a = std::fabs(v);
        // The binary exponent from the bits (below the normal range it only gets smaller).
        if (a > 0 && a < kGridLimit)
            exponent = std::max(exponent, int(std::bit_cast<uint64_t>(a) >> 52) - 1023 - 13);
    }
    return exponent;
}

KEPT_BOX OnGrid(const BOX2D& box, int exponent)
{
    const double scale = Pow2(-exponent);
    return KEPT_BOX{CellOf(box.xmin, scale), CellOf(box.ymin, scale), CellOf(box.xmax, scale),
                    CellOf(box.ymax, scale)};
}

// The cell of a grid 2^shift times coarser that holds cell q.
inline uint16_t Coarser(uint16_t q, int shift)
{
    if (shift <= 0 || q == 0 || q == kLastCell)
        return q;
    return static_cast<uint16_t>(((int(q) - kZeroCell) >> std::min(shift, 16)) + kZeroCell);
}

inline KEPT_BOX Coarser(const KEPT_BOX& box, int shift)
{
    return KEPT_BOX{Coarser(box.xmin, shift), Coarser(box.ymin, shift), Coarser(box.xmax, shift),
                    Coarser(box.ymax, shift)};
}

// The four sides at once: a side below its low bound or above its high one leaves a lane
// set in the comparison.
inline bool PassesCells(const CELL_BOUNDS& cells, const KEPT_BOX& box)
{
    using Lanes = uint16_t __attribute__((vector_size(8)));
    Lanes sides, lows, highs;
    std::memcpy(&sides, &box, sizeof sides);
    std::memcpy(&lows, cells.low, sizeof lows);
    std::memcpy(&highs, cells.high, sizeof highs);
    const Lanes beyond = (sides < lows) | (sides > highs);
    uint64_t any;
    std::memcpy(&any, &beyond, sizeof any);
    return any == 0 || box.xmin > box.xmax;
}

// The closed ends of the cells of a kept box (NaN throughout when it passes every filter).
void CellEnds(const KEPT_BOX& box, int exponent, SET_BOX* low, SET_BOX* high)
{
    if (box.xmin > box.xmax) {
        const float nan = __builtin_nanf("");
        *low = *high = SET_BOX{nan, nan, nan, nan};
        return;
    }
    *low = SET_BOX{CellLow(box.xmin, exponent), CellLow(box.ymin, exponent),
                   CellLow(box.xmax, exponent), CellLow(box.ymax, exponent)};
    *high = SET_BOX{CellHigh(box.xmin, exponent), CellHigh(box.ymin, exponent),
                    CellHigh(box.xmax, exponent), CellHigh(box.ymax, exponent)};
}

inline void FetchItem(const void* item)
{
    // The first two cache lines hold what the walks read first (type, flags, box).
    FetchBytes<0, 128>(item);
}

} // namespace

// ---- the grid of the kept boxes ----
// The grid holds each item under the closed ends of its kept cells: a kept box that passes a
// filter reaches, side by side, the filter's bounds, so the item lies in a cell of the
// region the bounds span. Every change of a kept box or of a block's grid reaches it.

struct ObjectSetGridAccess {
    // From this many items on a small filtered walk goes through the grid.
    static constexpr int32_t kIndexFrom = 64;

    static uint64_t Place(size_t bucket, size_t slot) { return (uint64_t(bucket) << 32) | uint64_t(slot); }

    static SET_BOX IndexBox(const CObjectSet::Bucket& bucket, size_t slot)
    {
        SET_BOX low, high;
        CellEnds(bucket.boxes[slot], bucket.ranges[slot / CObjectSet::kBlock].exponent, &low, &high);
        return SET_BOX{low.xmin, low.ymin, high.xmax, high.ymax};
    }

    // Keeps the grid current for the slots [first, end) of the bucket.
    static void Keep(const CObjectSet& set, size_t bucketIndex, size_t first, size_t end)
    {
        if (!set.m_grid)
            return;
        const CObjectSet::Bucket& bucket = set.m_buckets[bucketIndex];
        for (size_t slot = first; slot < end; ++slot)
            if (bucket.entries[slot].item)
                set.m_grid->Keep(Place(bucketIndex, slot), IndexBox(bucket, slot));
        DropWhenStale(set);
    }

    static void Erase(const CObjectSet& set, size_t bucketIndex, size_t first, size_t end)
    {
        if (!set.m_grid)
            return;
        for (size_t slot = first; slot < end; ++slot)
            set.m_grid->Erase(Place(bucketIndex, slot));
        DropWhenStale(set);
    }

    // After many changes (a full regeneration moves every box) the grid is laid out afresh when
    // a walk next needs it, instead of following each change. Edits moving a plan little by
    // little never get there: from half the way on the grid folds the changes into its lay-out
    // a slice per change, done before the rest of the way is gone. Not while a pass over every
    // item holds it, nor once the set has grown or shrunk far from the lay-out's cells.
    static void DropWhenStale(const CObjectSet& set)
    {
        if (!set.m_grid)
            return;
        CObjectSetGrid& grid = *set.m_grid;
        const size_t limit = DriftLimit(set);
        const size_t changes = grid.Changes();
        if (changes > limit) {
            set.m_grid.reset();
            return;
        }
        if (changes > limit / 2 && !grid.IsCompacting() && FitsCells(set, grid))
            grid.Compact(limit - changes);
    }

    // The drift at which the grid is dropped; from half of it on, it folds its changes in.
    static size_t DriftLimit(const CObjectSet& set) { return size_t(set.m_count) / 4 + 256; }

    // Whether the set's count is still near the one the grid's cells were sized for.
    static bool FitsCells(const CObjectSet& set, const CObjectSetGrid& grid)
    {
        const size_t count = size_t(set.m_count), laidOut = grid.LaidOutCount();
        return count <= 2 * laidOut + 256 && 2 * count + 256 >= laidOut;
    }

    static void Build(const CObjectSet& set)
    {
        std::vector<std::pair<uint64_t, SET_BOX>> items;
        items.reserve(size_t(set.m_count));
        for (size_t b = 0; b < set.m_buckets.size(); ++b) {
            const CObjectSet::Bucket& bucket = set.m_buckets[b];
            for (size_t slot = 0; slot < bucket.entries.size(); ++slot)
                if (bucket.entries[slot].item)
                    items.emplace_back(Place(b, slot), IndexBox(bucket, slot));
        }
        set.m_grid = std::make_unique<CObjectSetGrid>(items);
    }

    // A grid sized for a set much smaller or larger (one grown item by item) is laid out
    // afresh too: the pass has walked every item anyway. So is one that has drifted as far as
    // where it would begin folding its changes in (many items added since its lay-out, say):
    // otherwise the edits after the pass would each pay a slice of that folding.
    static void LayOut(const CObjectSet& set)
    {
        if (set.m_grid && (!FitsCells(set, *set.m_grid) || set.m_grid->IsCompacting() ||
                           set.m_grid->Changes() > DriftLimit(set) / 2))
            set.m_grid.reset();
        if (set.m_grid)
            set.m_grid->Hold(false);
        else if (set.m_withBoxes && set.m_count >= kIndexFrom)
            Build(set);
    }

    static void Hold(const CObjectSet& set)
    {
        if (set.m_grid)
            set.m_grid->Hold(true);
    }

    static const CObjectSetGrid* Grid(const CObjectSet& set) { return set.m_grid.get(); }
    static bool Has(const CObjectSet& set) { return set.m_grid != nullptr; }

    // Whether the region looks small beside the plan, judged from a few hundred kept boxes
    // spread over the set: a repaint of the whole plan must not lay a grid out (nor lay it out
    // again after every regeneration) that it will not use.
    static bool SmallBeside(const CObjectSet& set, const SET_BOX& region)
    {
        constexpr size_t kSamples = 256;
        const size_t stride = std::max<size_t>(1, size_t(set.m_count) / kSamples);
        float xmin = __builtin_inff(), ymin = __builtin_inff(), xmax = -__builtin_inff(), ymax = -__builtin_inff();
        size_t seen = 0;
        for (size_t b = 0; b < set.m_buckets.size(); ++b) {
            const CObjectSet::Bucket& bucket = set.m_buckets[b];
            for (size_t slot = seen % stride; slot < bucket.entries.size(); slot += stride) {
                const SET_BOX box = IndexBox(bucket, slot);
                if (bucket.entries[slot].item && std::isfinite(box.xmin) && std::isfinite(box.ymin) &&
                    std::isfinite(box.xmax) && std::isfinite(box.ymax)) {
                    xmin = std::min(xmin, box.xmin);
                    ymin = std::min(ymin, box.ymin);
                    xmax = std::max(xmax, box.xmax);
                    ymax = std::max(ymax, box.ymax);
                }
            }
            seen += bucket.entries.size();
        }
        if (!(xmin <= xmax && ymin <= ymax))
            return true;
        auto share = [](float low, float high, float from, float to) {
            const double overlap = std::min<double>(std::max(low, high), to) - std::max<double>(std::min(low, high), from);
            return to > from ? std::clamp(overlap / (double(to) - double(from)), 0.0, 1.0) : 1.0;
        };
        return share(region.xmin, region.xmax, xmin, xmax) * share(region.ymin, region.ymax, ymin, ymax) <= 0.25;
    }

    // The places, in set order, of the items the pass over every kept box would visit with
    // the filter; false when the filter leaves too much of the set for the grid to pay.
    static bool Collect(const CObjectSet& set, const CBoxFilter& filter, std::vector<uint64_t>& hits)
    {
        if (!CollectCells(set, filter, hits))
            return false;
        // The test of the pass over every box, on each candidate.
        int exponent = INT32_MIN;
        CELL_BOUNDS cells{};
        size_t kept = 0;
        for (uint64_t place : hits) {
            const CObjectSet::Bucket& bucket = set.m_buckets[size_t(place >> 32)];
            const size_t slot = size_t(uint32_t(place));
            const CObjectSet::BLOCK_RANGE& range = bucket.ranges[slot / CObjectSet::kBlock];
            if (!bucket.entries[slot].item || !filter.MayPass(range.low, range.high))
                continue;
            if (range.exponent != exponent) {
                exponent = range.exponent;
                cells = filter.OnGrid(exponent);
            }
            if (PassesCells(cells, bucket.boxes[slot]))
                hits[kept++] = place;
        }
        hits.resize(kept);
        return true;
    }

    // The region a passing box reaches ([xmin, xmax] x [ymin, ymax], or spans when the bounds
    // cross), with the grid laid out to answer for it; false when no grid answers.
    static bool GridRegion(const CObjectSet& set, const CBoxFilter& filter, SET_BOX& region)
    {
        if (!set.m_withBoxes || set.m_count < kIndexFrom)
            return false;
        const float lx = std::max(filter.m_low[CBoxFilter::XMIN], filter.m_low[CBoxFilter::XMAX]);
        const float hx = std::min(filter.m_high[CBoxFilter::XMIN], filter.m_high[CBoxFilter::XMAX]);
        const float ly = std::max(filter.m_low[CBoxFilter::YMIN], filter.m_low[CBoxFilter::YMAX]);
        const float hy = std::min(filter.m_high[CBoxFilter::YMIN], filter.m_high[CBoxFilter::YMAX]);
        // An unbounded side covers the plan: no grid is laid out for it.
        if (!std::isfinite(lx) && !std::isfinite(hx))
            return false;
        if (!std::isfinite(ly) && !std::isfinite(hy))
            return false;
        region = SET_BOX{lx, ly, hx, hy};
        if (!set.m_grid) {
            if (!SmallBeside(set, region))
                return false;
            Build(set);
        }
        return true;
    }

    // The places CollectCells would give, read where the grid keeps them: true when the
    // filter's region lies in one cell whose places (those of the lay-out, then those entered
    // since) come in set order, CObjectSetGrid::kGone where one left.
    static bool OneOrderedCell(const CObjectSet& set, const CBoxFilter& filter, CObjectSetGrid::PLACES cell[2])
    {
        SET_BOX region{};
        if (!GridRegion(set, filter, region) || !set.m_grid->OneCell(region, cell))
            return false;
        uint64_t previous = 0;
        bool any = false;
        for (int part = 0; part < 2; ++part)
            for (const uint64_t* it = cell[part].first; it != cell[part].second; ++it) {
                if (*it == CObjectSetGrid::kGone)
                    continue;
                if (any && *it <= previous)
                    return false;
                previous = *it;
                any = true;
            }
        return true;
    }

    // The places, in set order and each once, of the grid's cells that the filter's region
    // meets: every item the pass over every kept box would visit with the filter, and some
    // near them that it would not. False as Collect.
    static bool CollectCells(const CObjectSet& set, const CBoxFilter& filter, std::vector<uint64_t>& hits)
    {
        SET_BOX region{};
        if (!GridRegion(set, filter, region))
            return false;
        hits.clear();
        if (!set.m_grid->Collect(region, hits))
            return false;
        // A look-up near a point reads one cell, laid out in set order: its places come in
        // order already, and the sort's own code would be most of what the look-up runs.
        if (std::adjacent_find(hits.begin(), hits.end(), std::greater_equal<uint64_t>()) != hits.end()) {
            std::sort(hits.begin(), hits.end());
            hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        }
        return true;
    }

    // The items with the key, for CollectItemsWithKey.
    static void CollectWithKey(const CObjectSet& set, int32_t key,
                               std::vector<std::pair<uint64_t, void*>>& found)
    {
        const size_t at = set.FindIndex(key);
        if (at == SIZE_MAX)
            return;
        const size_t bucket = set.BucketOf(key);
        const std::vector<CObjectSet::Entry>& entries = set.m_buckets[bucket].entries;
        const uint32_t first = set.m_index[at].slot & ~CObjectSet::kMoreBit;
        found.emplace_back(Place(bucket, first), entries[first].item);
        if (!(set.m_index[at].slot & CObjectSet::kMoreBit))
            return;
        for (size_t i = size_t(first) + 1; i < entries.size(); ++i)
            if (entries[i].item && set.GetKey(entries[i].item) == key)
                found.emplace_back(Place(bucket, i), entries[i].item);
    }
};

void LayOutObjectSetGrid(const CObjectSet& set)
{
    ObjectSetGridAccess::LayOut(set);
}

bool HasObjectSetGrid(const CObjectSet& set)
{
    return ObjectSetGridAccess::Has(set);
}

const CObjectSetGrid* GetObjectSetGrid(const CObjectSet& set)
{
    return ObjectSetGridAccess::Grid(set);
}

void HoldObjectSetGrid(const CObjectSet& set)
{
    ObjectSetGridAccess::Hold(set);
}

void CollectItemsWithKey(const CObjectSet& set, int32_t key,
                         std::vector<std::pair<uint64_t, void*>>& found)
{
    ObjectSetGridAccess::CollectWithKey(set, key, found);
}

// ---- kept boxes ----

float CBoxFilter::Round(double value)
{
    // Monotonic: values beyond the float range go to the infinities (a plain conversion
    // would be undefined there), NaN stays NaN.
    if (value > double(FLT_MAX))
        return __builtin_inff();
    if (value < -double(FLT_MAX))
        return -__builtin_inff();
    return static_cast<float>(value);
}

SET_BOX CBoxFilter::Round(const BOX2D& box)
{
    return SET_BOX{Round(box.xmin), Round(box.ymin), Round(box.xmax), Round(box.ymax)};
}

CBoxFilter& CBoxFilter::AtLeast(Side side, double value)
{
    const float bound = Round(value);
    if (bound > m_low[side])
        m_low[side] = bound;
    return *this;
}

CBoxFilter& CBoxFilter::AtMost(Side side, double value)
{
    const float bound = Round(value);
    if (bound < m_high[side])
        m_high[side] = bound;
    return *this;
}

CELL_BOUNDS CBoxFilter::OnGrid(int exponent) const
{
    // A side is turned away below the bound when its cell's upper end is (cell < low), above
    // it when its cell's lower end is (cell > high).
    const double scale = Pow2(-exponent);
    CELL_BOUNDS cells;
    for (int i = 0; i < 4; ++i) {
        cells.low[i] = BoundCell(double(m_low[i]) * scale, true);
        cells.high[i] = BoundCell(double(m_high[i]) * scale, false);
    }
    return cells;
}

CObjectSet::CObjectSet(int32_t bucketCount, bool withBoxes)
    : m_buckets(static_cast<size_t>(bucketCount > 0 ? bucketCount : 1)), m_withBoxes(withBoxes)
{
}

CObjectSet::~CObjectSet() = default;

int32_t CObjectSet::GetKey(const void*) const
{
    return 0;
}

void CObjectSet::DisposeItem(void*) {}

BOX2D CObjectSet::GetItemBox(const void*) const
{
    return BOX2D{};
}

void CObjectSet::SetItemPlace(void*, CObjectSet*, uint32_t) {}

namespace {

void Widen(SET_BOX& low, SET_BOX& high, const SET_BOX& cellLow, const SET_BOX& cellHigh)
{
    WidenLow(low.xmin, cellLow.xmin);
    WidenLow(low.ymin, cellLow.ymin);
    WidenLow(low.xmax, cellLow.xmax);
    WidenLow(low.ymax, cellLow.ymax);
    WidenHigh(high.xmin, cellHigh.xmin);
    WidenHigh(high.ymin, cellHigh.ymin);
    WidenHigh(high.xmax, cellHigh.xmax);
    WidenHigh(high.ymax, cellHigh.ymax);
}

constexpr SET_BOX kEmptyLow{__builtin_inff(), __builtin_inff(), __builtin_inff(), __builtin_inff()};
constexpr SET_BOX kEmptyHigh{-__builtin_inff(), -__builtin_inff(), -__builtin_inff(), -__builtin_inff()};

} // namespace

void CObjectSet::MakeRanges(Bucket& bucket, size_t firstBlock, size_t endBlock)
{
    for (size_t block = firstBlock; block < endBlock; ++block) {
        BLOCK_RANGE& range = bucket.ranges[block];
        range.low = kEmptyLow;
        range.high = kEmptyHigh;
        const size_t end = std::min(bucket.boxes.size(), (block + 1) * kBlock);
        for (size_t slot = block * kBlock; slot < end; ++slot) {
            SET_BOX low, high;
            CellEnds(bucket.boxes[slot], range.exponent, &low, &high);
            Widen(range.low, range.high, low, high);
        }
    }
}

void CObjectSet::WidenRangeHull(const Bucket& bucket, size_t firstBlock, size_t endBlock)
{
    for (size_t block = firstBlock; block < endBlock; ++block)
        Widen(m_rangeHullLow, m_rangeHullHigh, bucket.ranges[block].low, bucket.ranges[block].high);
}

void CObjectSet::KeepBox(Bucket& bucket, size_t slot, const BOX2D& box)
{
    const bool passesAll = HasNaN(box);
    const int grid = passesAll ? kMinExponent : GridFor(box);
    const size_t block = slot / kBlock;
    bool coarsened = false;
    if (block == bucket.ranges.size()) {
        // The boxes of a block lie all over the drawing (ids far apart): it starts on the grid
        // of the block made before it (the bucket's last, or the previous bucket's, as a file
        // read in set order makes them), so that it seldom has to go coarser, but at most 16
        // times coarser than its own box needs (a stray far box blurs few blocks).
        const Bucket* before = &bucket;
        if (bucket.ranges.empty() && &bucket != m_buckets.data())
            before = &bucket - 1;
        const int inherited = before->ranges.empty() ? grid : before->ranges.back().exponent;
        const int start = std::max(grid, std::min(inherited, grid + 4));
        bucket.ranges.push_back(BLOCK_RANGE{kEmptyLow, kEmptyHigh, start});
    } else if (grid > bucket.ranges[block].exponent) {
        // The box lies beyond the block's grid: the block goes over to a coarser one.
        const int shift = grid - bucket.ranges[block].exponent;
        const size_t end = std::min(bucket.boxes.size(), (block + 1) * kBlock);
        for (size_t i = block * kBlock; i < end; ++i)
            bucket.boxes[i] = Coarser(bucket.boxes[i], shift);
        bucket.ranges[block].exponent = grid;
        coarsened = true;
    }
    BLOCK_RANGE& range = bucket.ranges[block];
    const KEPT_BOX kept = passesAll ? kPassesAll : OnGrid(box, range.exponent);
    const KEPT_BOX before = bucket.boxes[slot];
    bucket.boxes[slot] = kept;
    const size_t bucketIndex = size_t(&bucket - m_buckets.data());
    if (coarsened) {
        // Made again from the boxes the block keeps now: the slot's old box (or the zeroes of
        // a slot just added) must not widen it.
        MakeRanges(bucket, block, block + 1);
        WidenRangeHull(bucket, block, block + 1);
        ++m_boxChanges;
        ObjectSetGridAccess::Keep(*this, bucketIndex, block * kBlock,
                                  std::min(bucket.entries.size(), (block + 1) * kBlock));
        return;
    }
    if (std::memcmp(&before, &kept, sizeof kept) != 0) {
        ++m_boxChanges;
        ObjectSetGridAccess::Keep(*this, bucketIndex, slot, slot + 1);
    }
    SET_BOX low, high;
    CellEnds(kept, range.exponent, &low, &high);
    Widen(range.low, range.high, low, high);
    Widen(m_rangeHullLow, m_rangeHullHigh, low, high);
}

void CObjectSet::UpdateBox(int32_t key, uint32_t slot, const void* item, const BOX2D& box)
{
    if (!m_withBoxes)
        return;
    Bucket& bucket = m_buckets[BucketOf(key)];
    if (slot < bucket.entries.size() && bucket.entries[slot].item == item)
        KeepBox(bucket, slot, box);
}

const CObjectSet::Bucket* CObjectSet::KeptSlotOf(const void* item, size_t* slot) const
{
    if (!m_withBoxes || !item)
        return nullptr;
    const Bucket& bucket = m_buckets[BucketOf(GetKey(item))];
    *slot = SlotOf(item, bucket);
    return *slot == SIZE_MAX ? nullptr : &bucket;
}

bool CObjectSet::GetKeptBox(const void* item, SET_BOX* low, SET_BOX* high) const
{
    size_t i = 0;
    const Bucket* bucket = KeptSlotOf(item, &i);
    if (!bucket)
        return false;
    CellEnds(bucket->boxes[i], bucket->ranges[i / kBlock].exponent, low, high);
    return true;
}

bool CObjectSet::GetBlockRange(const void* item, SET_BOX* low, SET_BOX* high) const
{
    size_t i = 0;
    const Bucket* bucket = KeptSlotOf(item, &i);
    if (!bucket)
        return false;
    *low = bucket->ranges[i / kBlock].low;
    *high = bucket->ranges[i / kBlock].high;
    return true;
}

size_t CObjectSet::SlotOf(const void* item, const Bucket& bucket) const
{
    for (size_t i = 0; i < bucket.entries.size(); ++i)
        if (bucket.entries[i].item == item)
            return i;
    return SIZE_MAX;
}

uint64_t CObjectSet::OrderOf(const void* item) const
{
    if (!item)
        return UINT64_MAX;
    const int32_t key = GetKey(item);
    if (key % GetBucketCount() < 0)
        return UINT64_MAX;
    const size_t at = FindIndex(key);
    if (at == SIZE_MAX)
        return UINT64_MAX;
    const size_t bucketIndex = BucketOf(key);
    const Bucket& bucket = m_buckets[bucketIndex];
    size_t slot = m_index[at].slot & ~kMoreBit;
    if (bucket.entries[slot].item != item)
        slot = SlotOf(item, bucket);
    if (slot == SIZE_MAX)
        return UINT64_MAX;
    return (uint64_t(bucketIndex) << 32) | uint64_t(slot);
}

size_t CObjectSet::BucketOf(int32_t key) const
{
    // Keys are never negative; should one be, it still gets a bucket inside the array
    // (Lookup and RemoveByKey do not look for negative keys).
    const int32_t count = GetBucketCount();
    const int32_t b = key % count;
    return static_cast<size_t>(b < 0 ? b + count : b);
}

// ---- the index: linear probing, at most 7/8 full ----
// (Fibonacci hashing spreads the dense ids of a drawing so evenly that probe runs stay short
// at that load. The table may have any size, so that a reader that knows its count gets a
// table just large enough: 100k objects and their 200k joints take 114k and 229k slots.)

namespace {

// Tables from this size on have their pages populated at once (ObjectPool::Populate).
constexpr size_t kPopulateFrom = 64 * 1024;

constexpr size_t MaxLoad(size_t size)
{
    return size / 8 * 7;
}

// The smallest table that holds the items.
constexpr size_t TableFor(size_t items)
{
    return std::max<size_t>(16, (items + 6) / 7 * 8);
}

} // namespace

size_t CObjectSet::HomeOf(int32_t key) const
{
    // Fibonacci hashing of runs of eight ids: ids are dense and sequential, the product spreads
    // the runs evenly over the table (its upper half scaled to the table's size, a multiple of
    // eight), and the ids of a run keep neighbouring slots (an object's joints, made together,
    // are looked up from one cache line).
    constexpr int kRunBits = 3;
    const uint64_t run = uint64_t(uint32_t(key)) >> kRunBits;
    const uint64_t spread = (run * 0x9E3779B97F4A7C15ull) >> 32;
    const size_t first = static_cast<size_t>((spread * (m_index.size() >> kRunBits)) >> 32);
    return (first << kRunBits) | (uint32_t(key) & ((1u << kRunBits) - 1));
}

size_t CObjectSet::FindIndex(int32_t key) const
{
    if (m_index.empty())
        return SIZE_MAX;
    for (size_t i = HomeOf(key);; i = NextIndex(i)) {
        const IndexSlot& slot = m_index[i];
        if (slot.slot == kEmpty)
            return SIZE_MAX;
        if (slot.key == key)
            return i;
    }
}

void CObjectSet::GrowIndex(size_t items, bool exact)
{
    if (items <= MaxLoad(m_index.size()))
        return;
    // Exactly as large as asked for (a reader that knows its count), but never less than
    // half as large again, so that growing item by item stays linear; otherwise twice.
    const size_t current = m_index.size();
    // A multiple of eight, as the hashing of runs of eight ids needs.
    const size_t size = std::max(TableFor(items), exact ? (current + current / 2 + 7) / 8 * 8 : 2 * current);
    std::vector<IndexSlot> old;
    old.reserve(size);
    // A large table is fresh memory, written whole right away.
    if (size * sizeof(IndexSlot) >= kPopulateFrom)
        ObjectPool::Populate({old.data(), size * sizeof(IndexSlot)});
    old.assign(size, IndexSlot{0, kEmpty});
    old.swap(m_index);
    for (const IndexSlot& slot : old) {
        if (slot.slot == kEmpty)
            continue;
        size_t i = HomeOf(slot.key);
        while (m_index[i].slot != kEmpty)
            i = NextIndex(i);
        m_index[i] = slot;
    }
}

void CObjectSet::EraseIndexAt(size_t position)
{
    // Backward shift: later members of the probe run move up so that no search stops early.
    size_t hole = position;
    for (size_t j = NextIndex(hole); m_index[j].slot != kEmpty; j = NextIndex(j)) {
        const size_t home = HomeOf(m_index[j].key);
        // The entry stays when its home lies cyclically in (hole, j].
        const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (!stays) {
            m_index[hole] = m_index[j];
            hole = j;
        }
    }
    m_index[hole].slot = kEmpty;
    --m_indexUsed;
}

// ---- adding, finding, removing ----

void CObjectSet::Reserve(int n)
{
    if (n <= 0)
        return;
    const size_t items = size_t(m_count) + size_t(n);
    GrowIndex(items, true);
    // Room in every array only for drawing-sized sets, where ids spread evenly over the
    // buckets; small sets grow as they go.
    if (items >= 8 * m_buckets.size()) {
        const size_t perBucket = items / m_buckets.size() + 2;
        for (Bucket& bucket : m_buckets) {
            bucket.entries.reserve(bucket.entries.size() - bucket.holes + perBucket);
            if (m_withBoxes) {
                bucket.boxes.reserve(bucket.entries.capacity());
                bucket.ranges.reserve(bucket.entries.capacity() / kBlock + 1);
            }
        }
    }
}

int CObjectSet::Add(void* item)
{
    const int32_t key = GetKey(item);
    Bucket& bucket = m_buckets[BucketOf(key)];
    if (m_walks == 0 && bucket.holes > 0 && bucket.holes * 2 >= bucket.entries.size())
        Compact(bucket);
    const uint32_t slot = static_cast<uint32_t>(bucket.entries.size());
    bucket.entries.push_back(Entry{item});
    if (m_withBoxes) {
        bucket.boxes.emplace_back();
        KeepBox(bucket, slot, GetItemBox(item));
        SetItemPlace(item, this, slot);
        ObjectSetGridAccess::Keep(*this, size_t(&bucket - m_buckets.data()), slot, slot + 1);
    }
    ++m_boxChanges;
    // One probe run finds the key or the free slot where it goes.
    GrowIndex(m_indexUsed + 1, false);
    size_t i = HomeOf(key);
    for (; m_index[i].slot != kEmpty; i = NextIndex(i))
        if (m_index[i].key == key)
            break;
    if (m_index[i].slot == kEmpty) {
        m_index[i] = IndexSlot{key, slot};
        ++m_indexUsed;
    } else {
        m_index[i].slot |= kMoreBit;   // the earlier item stays the first
    }
    // A file read in set order adds a bucket's keys one after the other, and a drawing's ids
    // are dense: the keys that follow are most likely this one plus multiples of the bucket
    // count. The index slot of one a few items on, which lies anywhere in the table, is
    // fetched now (the next item's would still be on its way when that item is added).
    constexpr uint32_t kKeysAhead = 4;
    __builtin_prefetch(
        &m_index[HomeOf(int32_t(uint32_t(key) + kKeysAhead * uint32_t(m_buckets.size())))]);
    ++m_changes;
    return ++m_count;
}

void* CObjectSet::RemoveByKey(int32_t key)
{
    if (key % GetBucketCount() < 0)
        return nullptr;
    const size_t at = FindIndex(key);
    if (at == SIZE_MAX)
        return nullptr;
    return RemoveAt(key, m_index[at].slot & ~kMoreBit);
}

bool CObjectSet::Remove(const void* item)
{
    if (!item)
        return false;
    const int32_t key = GetKey(item);
    const size_t at = FindIndex(key);
    if (at == SIZE_MAX)
        return false;
    const std::vector<Entry>& entries = m_buckets[BucketOf(key)].entries;
    for (size_t i = m_index[at].slot & ~kMoreBit; i < entries.size(); ++i)
        if (entries[i].item == item) {
            RemoveAt(key, uint32_t(i));
            return true;
        }
    return false;
}

void* CObjectSet::RemoveAt(int32_t key, uint32_t slot)
{
    Bucket& bucket = m_buckets[BucketOf(key)];
    void* item = bucket.entries[slot].item;
    bucket.entries[slot].item = nullptr;
    ++bucket.holes;
    ++m_holes;
    if (m_withBoxes) {
        SetItemPlace(item, nullptr, 0);
        ObjectSetGridAccess::Erase(*this, size_t(&bucket - m_buckets.data()), slot, size_t(slot) + 1);
    }

    const size_t at = FindIndex(key);
    const uint32_t first = m_index[at].slot & ~kMoreBit;
    if (slot == first) {
        if (m_index[at].slot & kMoreBit) {
            // The next item with the key becomes the first; the bit stays while a third
            // follows.
            uint32_t next = kEmpty;
            bool more = false;
            for (size_t i = size_t(slot) + 1; i < bucket.entries.size(); ++i) {
                const Entry& entry = bucket.entries[i];
                if (entry.item && GetKey(entry.item) == key) {
                    if (next == kEmpty) {
                        next = uint32_t(i);
                    } else {
                        more = true;
                        break;
                    }
                }
            }
            if (next == kEmpty)
                EraseIndexAt(at);
            else
                m_index[at].slot = next | (more ? kMoreBit : 0);
        } else {
            EraseIndexAt(at);
        }
    }
    // A later item of a repeated key leaves the first where it is (its bit may now claim
    // one item too many, which only costs the scan above).

    // Holes at the end of the array are cut off at once: taking back the latest addition (an
    // undo) leaves no hole, so that undoing and redoing it never makes the bucket close its
    // holes, a pass as long as the bucket. A block left empty goes; one left part full keeps
    // its range (never narrower than its boxes).
    if (m_walks == 0 && slot + 1 == bucket.entries.size()) {
        size_t size = slot;
        while (size > 0 && !bucket.entries[size - 1].item)
            --size;
        const uint32_t dropped = uint32_t(bucket.entries.size() - size);
        bucket.entries.resize(size);
        bucket.holes -= dropped;
        m_holes -= dropped;
        if (m_withBoxes) {
            bucket.boxes.resize(size);
            bucket.ranges.resize((size + kBlock - 1) / kBlock);
        }
    }
    if (m_walks == 0 && bucket.holes * 2 >= bucket.entries.size())
        Compact(bucket);
    --m_count;
    ++m_changes;
    return item;
}

void* CObjectSet::Lookup(int32_t key) const
{
    if (key % GetBucketCount() < 0)
        return nullptr;
    const size_t at = FindIndex(key);
    if (at == SIZE_MAX)
        return nullptr;
    return m_buckets[BucketOf(key)].entries[m_index[at].slot & ~kMoreBit].item;
}

void CObjectSet::FetchIndexOf(int32_t key) const
{
    if (!m_index.empty())
        __builtin_prefetch(&m_index[HomeOf(key)]);
}

void CObjectSet::FetchSlotOf(int32_t key) const
{
    if (key % GetBucketCount() < 0)
        return;
    const size_t at = FindIndex(key);
    if (at != SIZE_MAX)
        __builtin_prefetch(&m_buckets[BucketOf(key)].entries[m_index[at].slot & ~kMoreBit]);
}

bool CObjectSet::Contains(const void* item) const
{
    if (!item)
        return false;
    for (const Bucket& bucket : m_buckets)
        for (const Entry& entry : bucket.entries)
            if (entry.item == item)
                return true;
    return false;
}

void CObjectSet::Compact(Bucket& bucket)
{
    std::vector<Entry>& entries = bucket.entries;
    // The bucket's places change: it leaves the grid and comes back at its new slots.
    const size_t bucketIndex = size_t(&bucket - m_buckets.data());
    ObjectSetGridAccess::Erase(*this, bucketIndex, 0, entries.size());
    ++m_boxChanges;
    // A block of the closed array takes the coarsest grid of the blocks its boxes come from.
    std::vector<int32_t> fromGrid, toGrid;
    if (m_withBoxes) {
        fromGrid.reserve(bucket.ranges.size());
        for (const BLOCK_RANGE& range : bucket.ranges)
            fromGrid.push_back(range.exponent);
        toGrid.assign(fromGrid.size(), kMinExponent);
        size_t to = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].item) {
                toGrid[to / kBlock] = std::max(toGrid[to / kBlock], fromGrid[i / kBlock]);
                ++to;
            }
    }
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry entry = entries[i];
        if (!entry.item)
            continue;
        if (m_withBoxes)
            bucket.boxes[kept] = Coarser(bucket.boxes[i], toGrid[kept / kBlock] - fromGrid[i / kBlock]);
        if (i != kept) {
            entries[kept] = entry;
            if (m_withBoxes)
                SetItemPlace(entry.item, this, uint32_t(kept));
            // Only the first item of a key is in the index.
            const size_t at = FindIndex(GetKey(entry.item));
            if (at != SIZE_MAX && (m_index[at].slot & ~kMoreBit) == i)
                m_index[at].slot = uint32_t(kept) | (m_index[at].slot & kMoreBit);
        }
        ++kept;
    }
    entries.resize(kept);
    if (entries.capacity() > 4 * kept + 16)
        entries.shrink_to_fit();
    if (m_withBoxes) {
        bucket.boxes.resize(kept);
        if (bucket.boxes.capacity() > 4 * kept + 16)
            bucket.boxes.shrink_to_fit();
        // The ranges are made again from the boxes left (they were only ever widened).
        bucket.ranges.resize((kept + kBlock - 1) / kBlock);
        for (size_t block = 0; block < bucket.ranges.size(); ++block)
            bucket.ranges[block].exponent = toGrid[block];
        // A block may have gone over to a coarser grid: its range can reach beyond the hull.
        MakeRanges(bucket, 0, bucket.ranges.size());
        WidenRangeHull(bucket, 0, bucket.ranges.size());
        ObjectSetGridAccess::Keep(*this, bucketIndex, 0, kept);
    }
    m_holes -= bucket.holes;
    bucket.holes = 0;
}

void CObjectSet::CompactAfterWalks()
{
    // Holes left by walks that removed items: closed at once when they are many, so that
    // the walks after read no more than they must.
    if (m_holes < 64 || size_t(m_holes) * 4 < size_t(m_count))
        return;
    for (Bucket& bucket : m_buckets)
        if (bucket.holes > 0)
            Compact(bucket);
}

void CObjectSet::Clear()
{
    for (Bucket& bucket : m_buckets)
        bucket = Bucket{};
    m_index.clear();
    m_index.shrink_to_fit();
    m_indexUsed = 0;
    m_count = 0;
    m_holes = 0;
    m_rangeHullLow = kEmptyLow;
    m_rangeHullHigh = kEmptyHigh;
    ++m_changes;
    ++m_boxChanges;
    m_grid.reset();
}

void CObjectSet::DisposeAll()
{
    for (Bucket& bucket : m_buckets)
        for (Entry& entry : bucket.entries)
            if (entry.item)
                DisposeItem(entry.item);
    Clear();
}

// ---- walks ----

CObjectSet::Iterator::Iterator(const CObjectSet* set) : Iterator(set, true)
{
}

CObjectSet::Iterator::Iterator(const CObjectSet* set, NoFetch) : Iterator(set, false)
{
}

CObjectSet::Iterator::Iterator(const CObjectSet* set, bool fetch) : m_set(set), m_fetch(fetch)
{
    ++m_set->m_walks;
    if (!Settle(m_bucket, m_slot)) {
        Leave();
        return;
    }
    LookAhead();
}

CObjectSet::Iterator::Iterator(const CObjectSet* set, const CBoxFilter& filter)
    : m_set(set), m_filtered(set->m_withBoxes), m_filter(filter)
{
    ++m_set->m_walks;
    if (ObjectSetGridAccess::Collect(*set, filter, m_hits)) {
        m_indexed = true;
        m_boxChangesSeen = set->m_boxChanges;
        m_hit = 0;
        if (m_hits.empty()) {
            Leave();
            return;
        }
        m_bucket = size_t(m_hits[0] >> 32);
        m_slot = size_t(uint32_t(m_hits[0]));
        LookAhead();
        return;
    }
    m_hits.clear();
    Start();
}

CObjectSet::Iterator::Iterator(const CObjectSet* set, const CBoxFilter& filter, WholeSet)
    : m_set(set), m_filtered(set->m_withBoxes), m_filter(filter)
{
    ++m_set->m_walks;
    Start();
}

void CObjectSet::Iterator::Start()
{
    if (!(m_filtered ? SettleFiltered(m_bucket, m_slot) : Settle(m_bucket, m_slot))) {
        Leave();
        return;
    }
    if (m_filtered) {
        m_scoutBucket = m_bucket;
        m_scoutSlot = m_slot;
        for (size_t i = 1; i < kFetchAhead; ++i)
            Scout();
    }
    LookAhead();
}

CObjectSet::Iterator::Iterator(const Iterator& other)
    : m_set(other.m_set), m_bucket(other.m_bucket), m_slot(other.m_slot),
      m_nextBucket(other.m_nextBucket), m_nextSlot(other.m_nextSlot),
      m_nextValid(other.m_nextValid), m_fetch(other.m_fetch), m_filtered(other.m_filtered),
      m_filter(other.m_filter),
      m_scoutBucket(other.m_scoutBucket), m_scoutSlot(other.m_scoutSlot),
      m_indexed(other.m_indexed), m_hits(other.m_hits), m_hit(other.m_hit),
      m_boxChangesSeen(other.m_boxChangesSeen)
{
    if (m_set)
        ++m_set->m_walks;
}

CObjectSet::Iterator& CObjectSet::Iterator::operator=(const Iterator& other)
{
    if (this != &other) {
        if (other.m_set)
            ++other.m_set->m_walks;
        Leave();
        m_set = other.m_set;
        m_bucket = other.m_bucket;
        m_slot = other.m_slot;
        m_nextBucket = other.m_nextBucket;
        m_nextSlot = other.m_nextSlot;
        m_nextValid = other.m_nextValid;
        m_fetch = other.m_fetch;
        m_filtered = other.m_filtered;
        m_filter = other.m_filter;
        m_gridExponent = INT32_MIN;
        m_scoutBucket = other.m_scoutBucket;
        m_scoutSlot = other.m_scoutSlot;
        m_indexed = other.m_indexed;
        m_hits = other.m_hits;
        m_hit = other.m_hit;
        m_boxChangesSeen = other.m_boxChangesSeen;
    }
    return *this;
}

void CObjectSet::Iterator::Leave()
{
    if (!m_set)
        return;
    const CObjectSet* set = m_set;
    m_set = nullptr;
    m_bucket = m_slot = 0;
    m_nextValid = false;
    if (--set->m_walks == 0 && set->m_holes > 0)
        const_cast<CObjectSet*>(set)->CompactAfterWalks();
}

bool CObjectSet::Iterator::Settle(size_t& bucket, size_t& slot) const
{
    const std::vector<Bucket>& buckets = m_set->m_buckets;
    for (; bucket < buckets.size(); ++bucket, slot = 0) {
        const std::vector<Entry>& entries = buckets[bucket].entries;
        for (; slot < entries.size(); ++slot)
            if (entries[slot].item)
                return true;
    }
    return false;
}

void* CObjectSet::Iterator::AheadPastBucket(size_t distance) const
{
    if (!m_set)
        return nullptr;
    const std::vector<Bucket>& buckets = m_set->m_buckets;
    size_t bucket = m_bucket;
    size_t slot = m_slot + distance;
    while (slot >= buckets[bucket].entries.size()) {
        slot -= buckets[bucket].entries.size();
        if (++bucket == buckets.size())
            return nullptr;
    }
    return buckets[bucket].entries[slot].item;
}

bool CObjectSet::Iterator::SettleFiltered(size_t& bucketAt, size_t& slotAt) const
{
    // Local copies: the loop over the kept boxes keeps them in registers instead of storing
    // the slot through the reference on every box.
    size_t bucket = bucketAt;
    size_t slot = slotAt;
    const std::vector<Bucket>& buckets = m_set->m_buckets;
    for (; bucket < buckets.size(); ++bucket, slot = 0) {
        const Bucket& b = buckets[bucket];
        const Entry* entries = b.entries.data();
        const KEPT_BOX* boxes = b.boxes.data();
        const BLOCK_RANGE* ranges = b.ranges.data();
        const size_t n = b.entries.size();
        while (slot < n) {
            // A block no box of which can pass is passed over whole.
            const size_t block = slot / kBlock;
            const size_t blockEnd = std::min(n, (block + 1) * kBlock);
            if (!m_filter.MayPass(ranges[block].low, ranges[block].high)) {
                slot = blockEnd;
                continue;
            }
            if (ranges[block].exponent != m_gridExponent) {
                m_gridExponent = ranges[block].exponent;
                m_cells = m_filter.OnGrid(m_gridExponent);
            }
            for (; slot < blockEnd; ++slot)
                if (PassesCells(m_cells, boxes[slot]) && entries[slot].item) {
                    bucketAt = bucket;
                    slotAt = slot;
                    return true;
                }
        }
    }
    bucketAt = bucket;
    slotAt = slot;
    return false;
}

void CObjectSet::Iterator::Scout()
{
    if (m_scoutBucket < m_bucket || (m_scoutBucket == m_bucket && m_scoutSlot < m_slot)) {
        m_scoutBucket = m_bucket;
        m_scoutSlot = m_slot;
    }
    size_t bucket = m_scoutBucket;
    size_t slot = m_scoutSlot + 1;
    if (SettleFiltered(bucket, slot)) {
        FetchItem(m_set->m_buckets[bucket].entries[slot].item);
        m_scoutBucket = bucket;
        m_scoutSlot = slot;
    } else {
        m_scoutBucket = m_set->m_buckets.size();
        m_scoutSlot = 0;
    }
}

void CObjectSet::Iterator::LookAhead()
{
    m_nextBucket = m_bucket;
    m_nextSlot = m_slot + 1;
    m_nextValid = Settle(m_nextBucket, m_nextSlot);
    if (m_indexed) {
        if (m_hit + kFetchAhead < m_hits.size()) {
            const uint64_t place = m_hits[m_hit + kFetchAhead];
            if (const void* item = m_set->m_buckets[size_t(place >> 32)].entries[size_t(uint32_t(place))].item)
                FetchItem(item);
        }
        return;
    }
    if (m_filtered) {
        // The items this walk will visit, not the next ones in the arrays.
        Scout();
        return;
    }
    if (!m_fetch)
        return;
    // The item kFetchAhead slots on, in this bucket's array or at the start of the next.
    const std::vector<Bucket>& buckets = m_set->m_buckets;
    const std::vector<Entry>& entries = buckets[m_bucket].entries;
    const Entry* ahead = nullptr;
    if (m_slot + kFetchAhead < entries.size()) {
        ahead = &entries[m_slot + kFetchAhead];
    } else if (m_bucket + 1 < buckets.size()) {
        const size_t slot = m_slot + kFetchAhead - entries.size();
        if (slot < buckets[m_bucket + 1].entries.size())
            ahead = &buckets[m_bucket + 1].entries[slot];
    }
    if (ahead && ahead->item)
        FetchItem(ahead->item);
}

CObjectSet::Iterator& CObjectSet::Iterator::operator++()
{
    if (!m_set)
        return *this;
    if (m_indexed) {
        if (m_set->m_boxChanges == m_boxChangesSeen) {
            // Nothing came in and no kept box moved: the places found are still what the pass
            // over every box would visit, but for items removed since (holes now).
            while (++m_hit < m_hits.size()) {
                const size_t bucket = size_t(m_hits[m_hit] >> 32);
                const size_t slot = size_t(uint32_t(m_hits[m_hit]));
                if (m_set->m_buckets[bucket].entries[slot].item) {
                    m_bucket = bucket;
                    m_slot = slot;
                    LookAhead();
                    return *this;
                }
            }
            Leave();
            return *this;
        }
        // The body added items or moved a box: the walk goes on from the next item as the pass
        // over every box does, so that it meets what that pass would meet.
        m_indexed = false;
        m_hits.clear();
        m_scoutBucket = m_bucket;
        m_scoutSlot = m_slot;
    }
    m_bucket = m_nextBucket;
    m_slot = m_nextSlot;
    // The item found on arrival may have been removed since: the walk goes on after it.
    if (!m_nextValid || !(m_filtered ? SettleFiltered(m_bucket, m_slot) : Settle(m_bucket, m_slot))) {
        Leave();
        return *this;
    }
    LookAhead();
    return *this;
}

// ---- the walk of a growing hull ----

namespace {

// The smallest cell whose whole closed cell lies above v on the grid of 2^exponent (a side
// kept there is > v), or 65536 when none is (cell 0 reaches to -inf). Rounding of the scaled
// bound can only raise the result: no side kept below it is taken for inside.
inline int FirstCellAbove(double v, int exponent)
{
    const double d = v * Pow2(-exponent);
    if (!(d < double(kLastCell - kZeroCell)))
        return kLastCell + 1;
    if (d < -double(kZeroCell))
        return 1;
    return std::max(int(std::floor(d)) + 1 + kZeroCell, 1);
}

// The largest cell whose whole closed cell lies below v, or -1 when none is (the last cell
// reaches to +inf).
inline int LastCellBelow(double v, int exponent)
{
    const double d = v * Pow2(-exponent);
    if (!(d > -double(kZeroCell - 1)))
        return -1;
    if (d > double(kLastCell - kZeroCell + 1))
        return kLastCell - 1;
    return std::min(int(std::ceil(d)) - 2 + kZeroCell, int(kLastCell) - 1);
}

// The bounds of a hull on one grid: a kept box lies strictly inside when its low sides are
// in cells from `low` on and its high sides in cells up to `high` (lanes of xmin, ymin, xmax,
// ymax; the lanes not bounded are open).
struct HULL_CELLS {
    uint16_t low[4] = {};
    uint16_t high[4] = {};
    bool any = false;   // false: no kept box lies inside
};

HULL_CELLS HullOnGrid(const BOX2D& bounds, int exponent)
{
    HULL_CELLS cells;
    const int xmin = FirstCellAbove(bounds.xmin, exponent);
    const int ymin = FirstCellAbove(bounds.ymin, exponent);
    const int xmax = LastCellBelow(bounds.xmax, exponent);
    const int ymax = LastCellBelow(bounds.ymax, exponent);
    cells.any = xmin <= kLastCell && ymin <= kLastCell && xmax >= 0 && ymax >= 0;
    if (!cells.any)
        return cells;
    cells.low[0] = uint16_t(xmin);
    cells.low[1] = uint16_t(ymin);
    cells.low[2] = cells.low[3] = 0;
    cells.high[0] = cells.high[1] = kLastCell;
    cells.high[2] = uint16_t(xmax);
    cells.high[3] = uint16_t(ymax);
    return cells;
}

// The kept box lies strictly inside the hull. The box kept for a NaN side (xmin above xmax)
// never does: its cells say nothing of the box. (The cells are compared as signed lanes, off
// by 32768, which plain SSE2 compares at once.)
inline bool InsideHull(const HULL_CELLS& cells, const KEPT_BOX& box)
{
    using Lanes = int16_t __attribute__((vector_size(8)));
    const Lanes bias = {INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN};
    Lanes sides, lows, highs;
    std::memcpy(&sides, &box, sizeof sides);
    std::memcpy(&lows, cells.low, sizeof lows);
    std::memcpy(&highs, cells.high, sizeof highs);
    sides ^= bias;
    lows ^= bias;
    highs ^= bias;
    const Lanes beyond = (sides < lows) | (sides > highs);
    uint64_t any;
    std::memcpy(&any, &beyond, sizeof any);
    return any == 0 && box.xmin <= box.xmax;
}

// Every box the range covers lies strictly inside the bounds (false for a range with a NaN).
inline bool RangeInside(const SET_BOX& low, const SET_BOX& high, const BOX2D& bounds)
{
    return (double(low.xmin) > bounds.xmin) & (double(low.ymin) > bounds.ymin) &
           (double(high.xmax) < bounds.xmax) & (double(high.ymax) < bounds.ymax);
}

} // namespace

void CObjectSet::CollectPassing(const CBoxFilter& filter, std::vector<void*>& out) const
{
    std::vector<uint64_t> hits;
    if (ObjectSetGridAccess::Collect(*this, filter, hits)) {
        // The grid's places hold items (Collect drops the holes), already in set order.
        for (uint64_t place : hits)
            out.push_back(m_buckets[size_t(place >> 32)].entries[size_t(uint32_t(place))].item);
        return;
    }
    out.reserve(out.size() + size_t(m_count));
    if (!m_withBoxes) {
        for (const Bucket& bucket : m_buckets)
            for (const Entry& entry : bucket.entries)
                if (entry.item)
                    out.push_back(entry.item);
        return;
    }
    // The test of SettleFiltered, block by block.
    int exponent = INT32_MIN;
    CELL_BOUNDS cells{};
    for (const Bucket& bucket : m_buckets) {
        const Entry* entries = bucket.entries.data();
        const KEPT_BOX* boxes = bucket.boxes.data();
        const size_t n = bucket.entries.size();
        for (size_t block = 0, slot = 0; slot < n; ++block) {
            const size_t blockEnd = std::min(n, slot + kBlock);
            const BLOCK_RANGE& range = bucket.ranges[block];
            if (!filter.MayPass(range.low, range.high)) {
                slot = blockEnd;
                continue;
            }
            if (range.exponent != exponent) {
                exponent = range.exponent;
                cells = filter.OnGrid(exponent);
            }
            for (; slot < blockEnd; ++slot)
                if (PassesCells(cells, boxes[slot]) && entries[slot].item)
                    out.push_back(entries[slot].item);
        }
    }
}

void CObjectSet::VisitNear(const CBoxFilter& filter, void (*visit)(void* context, void* item), void* context) const
{
    // A click's region mostly lies in one cell laid out in set order: its items are visited
    // straight from there, without the lists and their growing that a gathering takes (code
    // and heap a click would otherwise fetch first).
    CObjectSetGrid::PLACES cell[2];
    if (ObjectSetGridAccess::OneOrderedCell(*this, filter, cell)) {
        for (const CObjectSetGrid::PLACES& places : cell)
            for (const uint64_t* it = places.first; it != places.second; ++it)
                if (*it != CObjectSetGrid::kGone)
                    if (void* item = m_buckets[size_t(*it >> 32)].entries[size_t(uint32_t(*it))].item)
                        visit(context, item);
        return;
    }
    std::vector<void*> near;
    CollectNear(filter, near);
    for (void* item : near)
        visit(context, item);
}

void CObjectSet::CollectNear(const CBoxFilter& filter, std::vector<void*>& out) const
{
    std::vector<uint64_t> places;
    if (ObjectSetGridAccess::CollectCells(*this, filter, places)) {
        // Each place's item only: its kept box and its block's range lie in other lines of
        // memory, which a caller testing the exact box would read for nothing.
        for (uint64_t place : places)
            if (void* item = m_buckets[size_t(place >> 32)].entries[size_t(uint32_t(place))].item)
                out.push_back(item);
        return;
    }
    CollectPassing(filter, out);
}

void CObjectSet::ForEachBeyond(const BOX2D& bounds, void (*visit)(void* context, void* item),
                               void* context) const
{
    ++m_walks;
    if (!m_withBoxes) {
        for (const Bucket& bucket : m_buckets)
            for (const Entry& entry : bucket.entries)
                if (entry.item)
                    visit(context, entry.item);
    } else if (RangeInside(m_rangeHullLow, m_rangeHullHigh, bounds)) {
        // Every block's range lies strictly inside the bounds, so does every kept box: nothing
        // to visit. A step's check for objects beyond the model's limits costs this, not a
        // look at every block of a large plan.
    } else {
        // The items to visit wait in a short queue, fetched on entry, so that memory works on
        // several at once; the ones found meanwhile are judged by the bounds before those
        // visits, which can only have grown since (more visits, never fewer).
        constexpr size_t kQueue = 8;
        void* queue[kQueue];
        size_t queued = 0;   // queue[0, queued) in set order
        BOX2D seen = bounds;
        int exponent = INT32_MIN;
        HULL_CELLS cells{};
        auto visitFirst = [&] {
            void* item = queue[0];
            std::memmove(queue, queue + 1, (queued - 1) * sizeof(void*));
            --queued;
            visit(context, item);
            if (std::memcmp(&seen, &bounds, sizeof(BOX2D)) != 0) {
                seen = bounds;
                exponent = INT32_MIN;   // the cells again, at the next block
            }
        };
        for (const Bucket& bucket : m_buckets) {
            const Entry* entries = bucket.entries.data();
            const KEPT_BOX* boxes = bucket.boxes.data();
            const size_t n = bucket.entries.size();
            for (size_t block = 0, first = 0; first < n; ++block, first += kBlock) {
                const BLOCK_RANGE& range = bucket.ranges[block];
                if (RangeInside(range.low, range.high, seen))
                    continue;
                const size_t end = std::min(n, first + kBlock);
                bool allInside = true;
                for (size_t slot = first; slot < end; ++slot) {
                    if (range.exponent != exponent) {
                        exponent = range.exponent;
                        cells = HullOnGrid(seen, exponent);
                    }
                    if (cells.any && InsideHull(cells, boxes[slot]))
                        continue;
                    allInside = false;
                    void* item = entries[slot].item;
                    if (!item)
                        continue;
                    FetchItem(item);
                    if (queued == kQueue)
                        visitFirst();
                    queue[queued++] = item;
                }
                // A block's range only ever widens as its boxes move (it may still hold where
                // an object was first kept): made again from the boxes when they all lay
                // inside, it lets the walks after this one pass over the block.
                if (allInside)
                    MakeRanges(const_cast<Bucket&>(bucket), block, block + 1);
            }
        }
        while (queued > 0)
            visitFirst();
    }
    if (--m_walks == 0 && m_holes > 0)
        const_cast<CObjectSet*>(this)->CompactAfterWalks();
}
