#pragma once
// Positions of pointers in a list, in one flat table (open addressing, linear probing): a
// command that keeps a quarter of a million selected objects by their place in its list finds
// one with a single probe, and building the table takes one block, not one per object. Only
// ever added to: a caller that clears a place in its list checks the list when it looks up.

#include "geometry/FlatTableSize.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPointerIndex {
public:
    // Notes the pointer at the position; a pointer already there keeps its first position.
    void Insert(const void* p, int32_t position)
    {
        if (!p)
            return;
        if (m_used + 1 > MaxLoad(m_slots.size()))
            Grow(m_used + 1);
        const size_t mask = m_slots.size() - 1;
        size_t i = HomeOf(p);
        for (; m_slots[i].pointer; i = (i + 1) & mask)
            if (m_slots[i].pointer == p)
                return;
        m_slots[i] = SLOT{p, position};
        ++m_used;
    }
    // The position noted for the pointer, or -1.
    int32_t Find(const void* p) const
    {
        if (!p || m_slots.empty())
            return -1;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = HomeOf(p); m_slots[i].pointer; i = (i + 1) & mask)
            if (m_slots[i].pointer == p)
                return m_slots[i].position;
        return -1;
    }
    size_t Size() const { return m_used; }
    void Reserve(size_t n) { Grow(n); }

private:
    struct SLOT {
        const void* pointer = nullptr;   // null: free
        int32_t position = -1;
    };
    static constexpr size_t MaxLoad(size_t size) { return FlatTableMaxLoad(size); }
    size_t HomeOf(const void* p) const
    {
        // Fibonacci hashing of the address (its low bits are alignment), as CPointerSet.
        return static_cast<size_t>((uint64_t(reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull) >>
                                   m_shift);
    }
    void Grow(size_t items)
    {
        const FLAT_TABLE_SIZE size = FlatTableSizeFor(items);
        if (size.slotCount <= m_slots.size())
            return;
        std::vector<SLOT> old(size.slotCount);
        old.swap(m_slots);
        m_shift = size.shift;
        const size_t mask = size.slotCount - 1;
        for (const SLOT& slot : old) {
            if (!slot.pointer)
                continue;
            size_t i = HomeOf(slot.pointer);
            while (m_slots[i].pointer)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<SLOT> m_slots;   // a power of two in size, or empty
    int m_shift = 64;
    size_t m_used = 0;
};
