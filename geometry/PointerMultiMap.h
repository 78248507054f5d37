#pragma once
// Pointers filed under 64-bit keys, any number under one key, in one flat table (open
// addressing, linear probing, removal by shifting the entries behind back): a window's joints
// by the cell they lie in. Finding a key's pointers reads its home slot and the few after it,
// mostly one cache line, where a map of vectors reads a bucket, a node and the vector's block,
// each a heap block of its own and, on a large plan, each likely out of the cache; filing one
// takes no heap block. The pointers of one key come in the order they were filed: a key's
// entries lie after its home slot in that order, no removal or growth reorders them.
//
// A slot is 16 bytes: the pointer, a note of 32 bits filed with it, and in place of the key
// the upper 32 bits of the key's hash (the bits its home slot is taken from), its mark. A
// caller that can tell from the note that it does not want a pointer passes over it without
// reading what it points to (a joint of the cell far from the point asked for, on a large
// plan most likely out of the cache). Two keys share a mark very seldom (the hash is a
// bijection of the 64 bits); when they do, a look-up of one also meets the other's pointers
// and a removal of a pointer under one also takes it from the other: callers that file a
// pointer under one key only and check what it points to are not misled.

#include "geometry/FlatTableSize.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPointerMultiMap {
public:
    // The mark a key is filed with.
    static uint32_t MarkOf(uint64_t key) { return uint32_t((key * 0x9E3779B97F4A7C15ull) >> 32); }

    // Files the pointer (not null) under the key, after the pointers already there, with the
    // note.
    void Insert(uint64_t key, void* pointer, uint32_t note = 0)
    {
        if (m_used + 1 > FlatTableMaxLoad(m_slots.size()))
            Grow(m_used + 1);
        Place(SLOT{MarkOf(key), note, pointer});
        ++m_used;
    }
    // Takes every entry of the pointer under the key's mark out.
    void Remove(uint64_t key, const void* pointer)
    {
        if (m_slots.empty())
            return;
        const uint32_t mark = MarkOf(key);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = HomeOf(mark); m_slots[i].pointer;) {
            if (m_slots[i].mark == mark && m_slots[i].pointer == pointer) {
                // The entry shifted into this slot is looked at next.
                EraseAt(i);
                --m_used;
            } else {
                i = (i + 1) & mask;
            }
        }
    }
    // Calls visit(pointer) for each pointer under the key's mark, in the order they were filed.
    template <class Visit>
    void ForEachOf(uint64_t key, Visit&& visit) const
    {
        ForEachNotedOf(key, [&visit](void* pointer, uint32_t) { visit(pointer); });
    }
    // Calls visit(pointer, note) for each pointer under the key's mark, in the order they were
    // filed.
    template <class Visit>
    void ForEachNotedOf(uint64_t key, Visit&& visit) const
    {
        if (m_slots.empty())
            return;
        const uint32_t mark = MarkOf(key);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = HomeOf(mark); m_slots[i].pointer; i = (i + 1) & mask)
            if (m_slots[i].mark == mark)
                visit(m_slots[i].pointer, m_slots[i].note);
    }
    // Calls visit(mark, pointer) for every entry, in no particular order.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (const SLOT& slot : m_slots)
            if (slot.pointer)
                visit(slot.mark, slot.pointer);
    }
    // Calls visit(mark, pointer, note) for every entry, in no particular order.
    template <class Visit>
    void ForEachNoted(Visit&& visit) const
    {
        for (const SLOT& slot : m_slots)
            if (slot.pointer)
                visit(slot.mark, slot.pointer, slot.note);
    }
    size_t Size() const { return m_used; }
    void Clear()
    {
        m_slots.clear();
        m_shift = 64;
        m_used = 0;
    }
    // Room for n entries without growing.
    void Reserve(size_t n) { Grow(n); }

private:
    struct SLOT {
        uint32_t mark = 0;
        uint32_t note = 0;
        void* pointer = nullptr;   // null: free
    };
    size_t HomeOf(uint32_t mark) const
    {
        // Fibonacci hashing: neighbouring cells land far apart. The home is the hash's upper
        // bits, all inside the mark (a table of up to 2^32 slots).
        return static_cast<size_t>((uint64_t(mark) << 32) >> m_shift);
    }
    void Place(const SLOT& entry)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = HomeOf(entry.mark);
        while (m_slots[i].pointer)
            i = (i + 1) & mask;
        m_slots[i] = entry;
    }
    // Frees slot i and moves back each entry of its run that may stand nearer its home, so
    // that no free slot lies between an entry and its home.
    void EraseAt(size_t i)
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t j = (i + 1) & mask; m_slots[j].pointer; j = (j + 1) & mask) {
            const size_t home = HomeOf(m_slots[j].mark);
            // The entry at j stays when its home lies in (i, j], going round the table.
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (!stays) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = SLOT{};
    }
    void Grow(size_t items)
    {
        const FLAT_TABLE_SIZE size = FlatTableSizeFor(items);
        if (size.slotCount <= m_slots.size())
            return;
        std::vector<SLOT> old(size.slotCount);
        old.swap(m_slots);
        m_shift = size.shift;
        if (old.empty())
            return;
        // Filed again run by run from a free slot on, so that a key's entries keep their order
        // even where a run wraps round the end of the old table.
        size_t start = 0;
        while (old[start].pointer)
            ++start;
        for (size_t n = 0, i = start; n < old.size(); ++n, i = (i + 1) & (old.size() - 1))
            if (old[i].pointer)
                Place(old[i]);
    }

    std::vector<SLOT> m_slots;   // a power of two in size, or empty
    int m_shift = 64;
    size_t m_used = 0;
};
