#pragma once
// A set of pointers in one flat table (open addressing, linear probing): adding and removing
// take no heap block of their own, so a window selection that takes a quarter of a million
// objects into a command's list costs one probe per object, not an allocation and a free.

#include "geometry/FlatTableSize.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPointerSet {
public:
    // True when the pointer was not there before.
    bool Insert(const void* p)
    {
        if (m_used + 1 > MaxLoad(m_slots.size()))
            Grow(m_used + 1);
        const size_t mask = m_slots.size() - 1;
        size_t i = HomeOf(p);
        for (; m_slots[i]; i = (i + 1) & mask)
            if (m_slots[i] == p)
                return false;
        m_slots[i] = p;
        ++m_used;
        return true;
    }
    // True when the pointer was there.
    bool Erase(const void* p)
    {
        const size_t at = Find(p);
        if (at == SIZE_MAX)
            return false;
        // Backward shift: later members of the probe run move up so no search stops early.
        const size_t mask = m_slots.size() - 1;
        size_t hole = at;
        for (size_t j = (hole + 1) & mask; m_slots[j]; j = (j + 1) & mask) {
            const size_t home = HomeOf(m_slots[j]);
            const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
            if (!stays) {
                m_slots[hole] = m_slots[j];
                hole = j;
            }
        }
        m_slots[hole] = nullptr;
        --m_used;
        return true;
    }
    bool Contains(const void* p) const { return Find(p) != SIZE_MAX; }
    // Asks memory for the slot where every look-up of p starts, so that a caller that knows
    // its next pointers early finds their slots in the cache (a large table is probed at
    // random). Changes nothing; a table that grows before the look-up only wastes the fetch.
    void Prefetch(const void* p) const
    {
        // The shift stands for "has slots": GCC 12 drops a fetch guarded by the vector's
        // own emptiness test.
        if (m_shift < 64)
            __builtin_prefetch(m_slots.data() + HomeOf(p));
    }
    size_t Size() const { return m_used; }
    void Reserve(size_t n) { Grow(n); }
    // Empties the set and hands its table back.
    void Clear()
    {
        m_slots.clear();
        m_slots.shrink_to_fit();
        m_shift = 64;
        m_used = 0;
    }

private:
    static constexpr size_t MaxLoad(size_t size) { return FlatTableMaxLoad(size); }
    size_t HomeOf(const void* p) const
    {
        // Fibonacci hashing of the address (its low bits are alignment).
        return static_cast<size_t>((uint64_t(reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull) >>
                                   m_shift);
    }
    size_t Find(const void* p) const
    {
        if (!p || m_slots.empty())
            return SIZE_MAX;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = HomeOf(p); m_slots[i]; i = (i + 1) & mask)
            if (m_slots[i] == p)
                return i;
        return SIZE_MAX;
    }
    void Grow(size_t items)
    {
        const FLAT_TABLE_SIZE size = FlatTableSizeFor(items);
        if (size.slotCount <= m_slots.size())
            return;
        std::vector<const void*> old(size.slotCount, nullptr);
        old.swap(m_slots);
        m_shift = size.shift;
        const size_t mask = size.slotCount - 1;
        for (const void* p : old) {
            if (!p)
                continue;
            size_t i = HomeOf(p);
            while (m_slots[i])
                i = (i + 1) & mask;
            m_slots[i] = p;
        }
    }

    std::vector<const void*> m_slots;   // a power of two in size, or empty; null: free
    int m_shift = 64;
    size_t m_used = 0;
};
