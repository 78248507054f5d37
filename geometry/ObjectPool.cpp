#include "geometry/ObjectPool.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

// Under AddressSanitizer the pool tells it what it knows: a block is addressable only while it
// is handed out (so that a use after free or an overflow into the next block is reported), and
// the regions are roots the leak check scans (so that what objects own is not taken for leaked).
#if defined(__SANITIZE_ADDRESS__)
#define POOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_SANITIZED 1
#endif
#endif
#ifdef POOL_SANITIZED
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

#ifdef POOL_SANITIZED
void Poison(void* start, size_t length) { ASAN_POISON_MEMORY_REGION(start, length); }
void Unpoison(void* start, size_t length) { ASAN_UNPOISON_MEMORY_REGION(start, length); }
void RegisterRegion(void* start, size_t length) { __lsan_register_root_region(start, length); }
#else
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
void RegisterRegion(void*, size_t) {}
#endif

constexpr size_t kAlign = 16;
// Blocks this large (drawing objects, joints) start on a cache line and fill whole lines: the
// fields a pass reads at the start of an object then span as few lines as they can, and no
// line is shared with a neighbour's tail.
constexpr size_t kLineAlignedFrom = 128;
constexpr size_t kLine = 64;
// Larger blocks come from the ordinary heap. A wall (about a kilobyte and a half, its outline
// and plaster kept inside it) is pooled: on the heap it would start anywhere in a line, and
// the fields a joint's edit reads of it would spread over one more line at each end.
constexpr size_t kMaxPooled = 2048;
constexpr size_t kRegionSize = size_t(2) << 20;
constexpr size_t kClasses = kMaxPooled / kAlign + 1;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, kClasses> freeLists{};
    std::vector<char*> regions;
    size_t region = 0;       // the region blocks are cut from
    char* cursor = nullptr;  // next free byte of that region
    char* limit = nullptr;
    size_t liveBytes = 0;
    size_t liveBlocks = 0;
    size_t freeBytes = 0;    // in the free lists
    size_t handedOut = 0;    // regions [0, handedOut) are cut from or handed out (RegionAhead)

    // A new region at the end of the list; false when the system gives none.
    bool MapRegion()
    {
        // Twice the size, so that a 2 MiB aligned region fits inside; the rest goes back.
        void* raw = ::mmap(nullptr, 2 * kRegionSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return false;
        char* start = static_cast<char*>(raw);
        char* aligned = reinterpret_cast<char*>(
            (reinterpret_cast<uintptr_t>(start) + kRegionSize - 1) & ~uintptr_t(kRegionSize - 1));
        if (aligned > start)
            ::munmap(start, size_t(aligned - start));
        char* end = start + 2 * kRegionSize;
        if (end > aligned + kRegionSize)
            ::munmap(aligned + kRegionSize, size_t(end - (aligned + kRegionSize)));
#ifdef MADV_HUGEPAGE
        ::madvise(aligned, kRegionSize, MADV_HUGEPAGE);
#endif
        Poison(aligned, kRegionSize);
        RegisterRegion(aligned, kRegionSize);
        regions.push_back(aligned);
        return true;
    }

    bool NextRegion()
    {
        // The first region may have been mapped (handed out) before anything was cut.
        const size_t next = cursor ? region + 1 : 0;
        if (next < regions.size())
            region = next;
        else if (MapRegion())
            region = regions.size() - 1;
        else
            return false;
        handedOut = std::max(handedOut, region + 1);
        cursor = regions[region];
        limit = cursor + kRegionSize;
        return true;
    }

    // Everything was freed: the regions are cut from the start again, their pages handed
    // back to the system until they are written again.
    void Reset()
    {
        freeLists.fill(nullptr);
        freeBytes = 0;
        for (char* r : regions) {
#ifdef MADV_FREE
            ::madvise(r, kRegionSize, MADV_FREE);
#else
            ::madvise(r, kRegionSize, MADV_DONTNEED);
#endif
            Poison(r, kRegionSize);
        }
        region = 0;
        cursor = regions.empty() ? nullptr : regions[0];
        limit = regions.empty() ? nullptr : regions[0] + kRegionSize;
        handedOut = regions.empty() ? 0 : 1;
    }
};

Pool& ThePool()
{
    // Never destroyed: objects of static lifetime may be deleted after it would be.
    static Pool* pool = new Pool;
    return *pool;
}

// The pool of the blocks kept apart from the plan's (ObjectPool::AllocateApart).
Pool& TheApartPool()
{
    static Pool* pool = new Pool;
    return *pool;
}

size_t BytesOf(size_t size)
{
    const size_t step = size >= kLineAlignedFrom ? kLine : kAlign;
    return (size + step - 1) / step * step;
}

size_t ClassOf(size_t size)
{
    return BytesOf(size) / kAlign;
}

void* AllocateFrom(Pool& pool, size_t size)
{
    if (size == 0)
        size = 1;
    if (size > kMaxPooled)
        return ::operator new(size);
    const size_t cls = ClassOf(size);
    const size_t bytes = cls * kAlign;
    void* block = nullptr;
    if (FreeBlock* reused = pool.freeLists[cls]) {
        Unpoison(reused, sizeof(FreeBlock));
        FreeBlock* next = reused->next;
        pool.freeLists[cls] = next;
        pool.freeBytes -= bytes;
        block = reused;
        // Blocks given back by a closed plan are cold: the next one of the class is fetched
        // now (its link is read by the next allocation, the object written into it then),
        // not when it is asked for.
        if (next) {
            __builtin_prefetch(next, 1);
            if (bytes > 64)
                __builtin_prefetch(reinterpret_cast<char*>(next) + 64, 1);
        }
    } else {
        // Regions start on a line: a line-aligned block skips at most 48 bytes to the next.
        const bool lineAligned = bytes >= kLineAlignedFrom;
        auto start = [&pool, lineAligned] {
            const uintptr_t at = reinterpret_cast<uintptr_t>(pool.cursor);
            return lineAligned ? pool.cursor + (kLine - at % kLine) % kLine : pool.cursor;
        };
        if (!pool.cursor || pool.limit - start() < ptrdiff_t(bytes)) {
            // The tail of the region that is too short stays unused.
            if (!pool.NextRegion())
                throw std::bad_alloc();
        }
        pool.cursor = start();
        block = pool.cursor;
        pool.cursor += bytes;
    }
    // Only the bytes asked for: the rest of the size class stays poisoned.
    Poison(block, bytes);
    Unpoison(block, size);
    pool.liveBytes += bytes;
    ++pool.liveBlocks;
    return block;
}

void FreeTo(Pool& pool, void* block, size_t size) noexcept
{
    if (!block)
        return;
    if (size == 0)
        size = 1;
    if (size > kMaxPooled) {
        ::operator delete(block);
        return;
    }
    const size_t cls = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    Unpoison(freed, sizeof(FreeBlock));
    freed->next = pool.freeLists[cls];
    pool.freeLists[cls] = freed;
    Poison(freed, cls * kAlign);
    pool.liveBytes -= cls * kAlign;
    pool.freeBytes += cls * kAlign;
    // A plan closed: unless the pool never grew past half a region (a few objects made and
    // deleted, as dialogs and tests do), its pages go back.
    if (--pool.liveBlocks == 0 &&
        (pool.regions.size() > 1 || pool.cursor - pool.regions[0] > ptrdiff_t(kRegionSize / 2)))
        pool.Reset();
}

} // namespace

namespace ObjectPool {

void* Allocate(size_t size)
{
    return AllocateFrom(ThePool(), size);
}

void Free(void* block, size_t size) noexcept
{
    FreeTo(ThePool(), block, size);
}

void* AllocateApart(size_t size)
{
    return AllocateFrom(TheApartPool(), size);
}

void FreeApart(void* block, size_t size) noexcept
{
    FreeTo(TheApartPool(), block, size);
}

size_t LiveBytes()
{
    return ThePool().liveBytes;
}

size_t RegionBytes()
{
    return ThePool().regions.size() * kRegionSize;
}

Pages RegionAhead(size_t expected)
{
    Pool& pool = ThePool();
    // Room for blocks without a region not cut from yet (free blocks of any size counted:
    // the estimate may only come out low), and regions handed out before.
    const size_t firstUncut = pool.cursor ? pool.region + 1 : 0;
    size_t room = pool.freeBytes + size_t(pool.limit - pool.cursor);
    if (pool.handedOut > firstUncut)
        room += (pool.handedOut - firstUncut) * kRegionSize;
    // One region ahead at most, and only one the blocks will reach by more than a little.
    constexpr size_t kSurely = 64 * 1024;
    if (room >= kRegionSize || expected < room + kSurely)
        return {};
    const size_t next = std::max(pool.handedOut, firstUncut);
    if (next == pool.regions.size() && !pool.MapRegion())
        return {};
    pool.handedOut = next + 1;
    return Pages{pool.regions[next], kRegionSize};
}

void Populate(Pages pages) noexcept
{
#ifdef MADV_POPULATE_WRITE
    static const uintptr_t pageSize = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(pages.start);
    const uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (start + pages.length) & ~(pageSize - 1);
    if (pages.start && end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)pages;
#endif
}

} // namespace ObjectPool
