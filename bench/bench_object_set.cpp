// CObjectSet with drawing-sized contents: insert, find by id and iterate 100k objects.
#include "geometry/ObjectSet.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Item {
    int32_t id;
};
int32_t ObjectSetKey(const Item& item) { return item.id; }

using Set = CTypedObjectSet<Item>;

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
        for (int32_t id : ids)
            delete set.RemoveByKey(id);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_Insert)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindById)->Arg(1000)->Arg(100000);
BENCHMARK(BM_FindMissingId)->Arg(100000);
BENCHMARK(BM_Iterate)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveAll)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
