#pragma once
// A set of 32-bit ids in one flat table (open addressing, linear probing), for the notes a
// step keeps of what it touched: adding an id takes no heap block of its own, so noting the
// objects of a long run of picks costs a probe each, not an allocation carved from memory
// the plan's other blocks pushed out of the cache. Ids are only ever added (the set is
// emptied whole).

#include "geometry/FlatTableSize.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CIdSet {
public:
    // True when the id was not there before.
    bool Insert(int32_t id)
    {
        if (id == kFree) {
            const bool added = !m_hasFree;
            m_hasFree = true;
            return added;
        }
        if (m_used + 1 > MaxLoad(m_slots.size()))
            Grow(m_used + 1);
        const size_t mask = m_slots.size() - 1;
        size_t i = HomeOf(id);
        for (; m_slots[i] != kFree; i = (i + 1) & mask)
            if (m_slots[i] == id)
                return false;
        m_slots[i] = id;
        ++m_used;
        return true;
    }
    bool Contains(int32_t id) const
    {
        if (id == kFree)
            return m_hasFree;
        if (m_slots.empty())
            return false;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = HomeOf(id); m_slots[i] != kFree; i = (i + 1) & mask)
            if (m_slots[i] == id)
                return true;
        return false;
    }
    size_t Size() const { return m_used + (m_hasFree ? 1 : 0); }
    void Clear()
    {
        m_slots.clear();
        m_shift = 64;
        m_used = 0;
        m_hasFree = false;
    }

private:
    // The id that marks a free slot (0, the id of nothing, in most sets) is held apart.
    static constexpr int32_t kFree = 0;
    static constexpr size_t MaxLoad(size_t size) { return FlatTableMaxLoad(size); }
    size_t HomeOf(int32_t id) const
    {
        // Fibonacci hashing: the dense ids of objects made together spread over the table.
        return static_cast<size_t>((uint64_t(uint32_t(id)) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void Grow(size_t items)
    {
        const FLAT_TABLE_SIZE size = FlatTableSizeFor(items);
        if (size.slotCount <= m_slots.size())
            return;
        std::vector<int32_t> old(size.slotCount, kFree);
        old.swap(m_slots);
        m_shift = size.shift;
        const size_t mask = size.slotCount - 1;
        for (int32_t key : old) {
            if (key == kFree)
                continue;
            size_t i = HomeOf(key);
            while (m_slots[i] != kFree)
                i = (i + 1) & mask;
            m_slots[i] = key;
        }
    }

    std::vector<int32_t> m_slots;   // a power of two in size, or empty
    int m_shift = 64;
    size_t m_used = 0;       // in the table
    bool m_hasFree = false;  // the id kFree was added
};
