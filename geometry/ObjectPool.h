#pragma once
// Storage for the many small blocks of a plan: drawing objects and joints take their memory
// from here (their classes' operator new and delete).
//
// A plan of a million objects read from a file would otherwise cost a million heap blocks,
// each with its allocator header, scattered wherever the heap has room. Here blocks are cut
// one after the other from 2 MiB regions (asked for as huge pages where the system grants
// them): objects made one after the other (a file read in set order) lie one after the other
// in memory, so that walks stream through them, and a new region costs one page fault
// instead of 512. A freed block is kept for the next block of its size class; when the last
// block is freed (a plan closed) every region is handed back lazily (MADV_FREE), kept for
// the next plan unless the system needs the memory first.
//
// Objects are made and deleted on the program's one thread; the pool takes no lock.

#include <cstddef>
#include <new>

namespace ObjectPool {

// A block of at least size bytes, aligned to 16; one of 128 bytes or more (a joint, a drawing
// object) starts on a cache line and fills its last line alone. Never null (throws
// std::bad_alloc).
void* Allocate(size_t size);
// Gives back a block of Allocate(size), size as asked then.
void Free(void* block, size_t size) noexcept;
// The same from a second pool with regions of its own, for small blocks that are made one by
// one as the user works and are not part of the plan (the undo history's records): cut one
// after the other there, a step's blocks share lines with those of the step before instead of
// coming from the heap's free lists, which on a large plan lie in memory out of the cache, and
// they do not come between the plan's objects. Not counted in LiveBytes or RegionBytes.
void* AllocateApart(size_t size);
void FreeApart(void* block, size_t size) noexcept;
// Bytes in blocks handed out and not freed (rounded to the size classes).
size_t LiveBytes();
// Bytes of the regions taken from the system.
size_t RegionBytes();

// Pages of the pool.
struct Pages {
    void* start = nullptr;
    size_t length = 0;
};
// For a reader about to make blocks of about `expected` bytes more (a file whose records are
// made into objects and joints: those take at least as many bytes here as their records take
// in the file): the region the blocks will reach next, when they will surely reach it and it
// is the next one to be cut from; otherwise no pages. A region is handed out once, until the
// pool is cut from the start again. Another thread may then populate it (Populate), so that
// the system zeroes its pages there instead of at the first write into them; a region handed
// out and never reached would only hold memory, which is why the estimate must not be high.
Pages RegionAhead(size_t expected);
// Makes the whole pages inside the range present and writable without writing to them (on any
// thread, also while blocks in them are in use); nothing where the system cannot do that. A
// large block about to be written whole (any block of the caller's, not only the pool's)
// costs one call here instead of a page fault per page.
void Populate(Pages pages) noexcept;

} // namespace ObjectPool

// An allocator over the pool, for the small arrays of blocks that are made by the hundred
// thousand and freed together (the faces of a section): the heap would hand them fresh pages
// on every build and take the pages back on every free. Apart, over the pool kept apart from
// the plan's objects, for blocks that come and go one by one as the plan is edited (the block
// one frees is the next one handed out for its size, still in the cache).
template <class T, bool Apart = false>
struct PoolAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = PoolAllocator<U, Apart>;
    };

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U, Apart>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const size_t bytes = n * sizeof(T);
        return static_cast<T*>(Apart ? ObjectPool::AllocateApart(bytes) : ObjectPool::Allocate(bytes));
    }
    void deallocate(T* block, size_t n) noexcept
    {
        if constexpr (Apart)
            ObjectPool::FreeApart(block, n * sizeof(T));
        else
            ObjectPool::Free(block, n * sizeof(T));
    }

    template <class U>
    bool operator==(const PoolAllocator<U, Apart>&) const noexcept
    {
        return true;
    }
};
