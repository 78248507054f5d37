// CObjectSet with drawing-sized contents: insert, find by id and iterate 100k objects; and a
// pick's filtered walk over a set of boxes on a square grid: the first one, which lays the
// set's grid of cells out, the ones after it, and the pass over every kept box (reference).
#include "geometry/ObjectSet.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Measures an object set in two settings: small items found by id, and boxed items walked through
// a filter. The id benchmarks fill a set with shuffled ids from 1 to n, then time filling, looking
// up, iterating or removing. The box benchmarks lay out a grid and count what passes a filter for
// one point, either on a fresh set or on one already walked. Items are allocated here and handed
// over with Add; only those taken back with RemoveByKey are deleted here.
struct Item {
    int32_t id;
};
int32_t ObjectSetKey(const Item& item) { return item.id; }

using Set = CTypedObjectSet<Item>;

// Returns 1 to n in an order that the fixed seed makes the same on every call, so runs compare
// like with like and two calls with equal n agree.
std::vector<int32_t> ShuffledIds(int n)
{
    std::vector<int32_t> ids(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        ids[static_cast<size_t>(i)] = i + 1;
    std::shuffle(ids.begin(), ids.end(), std::mt19937(42));
    return ids;
}

void BM_Insert(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<int32_t> ids = ShuffledIds(n);
    for (auto _ : state) {
        // The set is built and destroyed inside the timed loop, so allocating the items and
        // tearing the set down count as well.
        Set set(1000);
        for (int32_t id : ids)
            set.Add(new Item{id});
        benchmark::DoNotOptimize(set.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FindById(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Set set(1000);
    for (int32_t id : ShuffledIds(n))
        set.Add(new Item{id});
    // The same n gives the same order as the filling above, so the probes follow the order of
    // insertion and each id is present.
    const std::vector<int32_t> probes = ShuffledIds(n);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.Lookup(probes[i]));
        if (++i == probes.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FindMissingId(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Set set(1000);
    for (int32_t id : ShuffledIds(n))
        set.Add(new Item{id});
    int32_t probe = n + 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.Lookup(probe));
        // Cycles through n + 1 to 2n, all above the largest stored id: with n = 100000, from
        // 100001 to 200000 and back.
        probe = probe < 2 * n ? probe + 1 : n + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Iterate(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Set set(1000);
    for (int32_t id : ShuffledIds(n))
        set.Add(new Item{id});
    for (auto _ : state) {
        // Needs 64 bits: the ids 1 to 100000 add up to 5000050000, beyond the range of int32_t.
        int64_t sum = 0;
        for (const Item* item : set)
            sum += item->id;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_RemoveAll(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<int32_t> ids = ShuffledIds(n);
    for (auto _ : state) {
        state.PauseTiming();
        Set set(1000);
        for (int32_t id : ids)
            set.Add(new Item{id});
        state.ResumeTiming();
        // RemoveByKey hands the item back and the caller deletes it, so the time covers both. The
        // set is empty when its destructor runs.
        for (int32_t id : ids)
            delete set.RemoveByKey(id);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

struct Boxed {
    int32_t id;
    BOX2D box;
};
int32_t ObjectSetKey(const Boxed& item) { return item.id; }

class CBoxedSet : public CTypedObjectSet<Boxed> {
public:
    CBoxedSet() : CTypedObjectSet<Boxed>(1000, true) {}
    // The cast is valid only because Boxed items alone are added; the pointer must be the one
    // given to Add.
    BOX2D GetItemBox(const void* item) const override { return static_cast<const Boxed*>(item)->box; }
};

// n unit boxes on a square grid, one unit apart.
std::unique_ptr<CBoxedSet> BoxGrid(int n)
{
    auto set = std::make_unique<CBoxedSet>();
    // Rounding down and adding one gives enough columns for n boxes in at most that many rows, and
    // never a zero divisor: 1000 gives 32, 100000 gives 317.
    const int side = int(std::sqrt(double(n))) + 1;
    set->Reserve(n);
    for (int i = 0; i < n; ++i) {
        const double x = 2.0 * (i % side), y = 2.0 * (i / side);
        set->Add(new Boxed{i + 1, BOX2D{x, y, x + 1.0, y + 1.0}});
    }
    return set;
}

// Passes boxes that contain the point: the lower bounds must not exceed it and the upper ones must
// not fall below it. At x = 10.5 a box from 10 to 11 passes, while one from 12 to 13 fails on
// XMIN.
CBoxFilter PickAt(double x, double y)
{
    CBoxFilter filter;
    filter.AtMost(CBoxFilter::XMIN, x).AtLeast(CBoxFilter::XMAX, x);
    filter.AtMost(CBoxFilter::YMIN, y).AtLeast(CBoxFilter::YMAX, y);
    return filter;
}

// The iterator must belong to the given set, whose end() stops the count.
int CountPassing(const CBoxedSet& set, CObjectSet::Iterator it)
{
    int found = 0;
    for (; it != set.end(); ++it)
        ++found;
    return found;
}

void BM_FirstSmallWalk(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Every round needs a set that has never been walked, as the layout is made only once per
        // set. Building and freeing it stay outside the timing.
        std::unique_ptr<CBoxedSet> set = BoxGrid(n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CountPassing(*set, CObjectSet::Iterator(set.get(), PickAt(10.5, 10.5))));
        state.PauseTiming();
        set.reset();
        state.ResumeTiming();
    }
}

void SmallWalk(benchmark::State& state, bool whole)
{
    const int n = int(state.range(0));
    std::unique_ptr<CBoxedSet> set = BoxGrid(n);
    const CBoxFilter filter = PickAt(10.5, 10.5);
    // This untimed walk gets the layout done, so the loop measures only later walks. The point
    // lies inside the box from (10, 10) to (11, 11), column 5 of row 5, so one box should be found
    // at each size.
    int found = CountPassing(*set, CObjectSet::Iterator(set.get(), filter));
    for (auto _ : state) {
        found = whole ? CountPassing(*set, CObjectSet::Iterator(set.get(), filter, CObjectSet::Iterator::WholeSet{}))
                      : CountPassing(*set, CObjectSet::Iterator(set.get(), filter));
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}

void BM_SmallWalk(benchmark::State& state) { SmallWalk(state, false); }
void BM_SmallWalkOverEveryBox(benchmark::State& state) { SmallWalk(state, true); }

BENCHMARK(BM_Insert)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindById)->Arg(1000)->Arg(100000);
BENCHMARK(BM_FindMissingId)->Arg(100000);
BENCHMARK(BM_Iterate)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveAll)->Arg(100000)->Unit(benchmark::kMillisecond);
// The fixed count bounds the untimed building of up to a million boxes per round, which the
// library would not see when choosing a count from measured time.
BENCHMARK(BM_FirstSmallWalk)->Arg(1000)->Arg(100000)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallWalk)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallWalkOverEveryBox)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
