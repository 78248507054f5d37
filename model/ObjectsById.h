#pragma once
// A window's objects by id, taken down by a regeneration and kept for the next one.

#include "geometry/ObjectSet.h"
#include "geometry/Prefetch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CDrawObject;

// While a regeneration runs, its joints look their members up by id again and again (to sort,
// join and trim them); in a large drawing each look-up through the set's index waits for
// memory three times. The object pass, which reads every object anyway, notes each one in an
// array indexed by id; the later passes take their members from it while the set stays as it
// was (any addition or removal and they go back to the index). The first object in set order
// with an id is the one noted, as the index's look-up would find it.
//
// The array is kept from one regeneration to the next: while the set's change count holds
// (no object came or went; an object's id does not change while it is in the set) every entry
// is still what the index gives, and the next object pass need not note anything again. Noting
// anew writes an entry per object, scattered over the array in set order, after clearing the
// whole array: at a million objects that is as much memory traffic as a tenth of the pass.
class CObjectsById {
public:
    // True once a pass noted every object of the set and the set is as that pass left it:
    // the next pass need not note.
    bool Covers(const CDrawObjectSet& set) const
    {
        return m_complete && Answers(set);
    }
    // True while the entries may stand for the set's look-ups: the set is the one being
    // noted (or noted) and has not changed since the noting began. While a pass is still
    // noting, an object not yet met has a null entry (the caller asks the set).
    bool Answers(const CDrawObjectSet& set) const
    {
        return m_set == &set && m_changes == set.GetChangeCount();
    }

    // Taking the objects down: StartNoting before a walk over every object of the set in set
    // order, Note for each, FinishNoting after it. Ids past the limit stay with the index.
    void StartNoting(const CDrawObjectSet& set)
    {
        m_set = &set;
        m_changes = set.GetChangeCount();
        m_complete = false;
        m_limit = LimitFor(set.GetCount());
        m_items.assign(std::min(m_limit, size_t(set.GetCount()) + 1), nullptr);
    }
    void Note(CDrawObject* object, int32_t id)
    {
        if (uint32_t(id) >= m_items.size()) {
            if (uint32_t(id) >= m_limit)   // also a negative id
                return;
            m_items.resize(std::min(m_limit, std::max(size_t(id) + 1, m_items.size() * 2)),
                           nullptr);
        }
        if (!m_items[uint32_t(id)])
            m_items[uint32_t(id)] = object;
    }
    void FinishNoting(const CDrawObjectSet& set) { m_complete = Answers(set); }

    // Asks memory for the id's entry (a pass that knows its ids well ahead).
    void FetchEntryOf(int32_t id) const
    {
        if (uint32_t(id) < m_items.size())
            FetchLine(&m_items[uint32_t(id)]);
    }

    // While a regeneration runs: the table its look-ups by id (Resolved) take their objects
    // from, restored when the scope ends (a regeneration may run inside another).
    class Scope {
    public:
        explicit Scope(const CObjectsById* table) : m_outer(s_current) { s_current = table; }
        ~Scope() { s_current = m_outer; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const CObjectsById* const m_outer;
    };
    // The object noted with the id while a regeneration of the set runs and the table answers
    // for the set; null otherwise (the caller asks the set).
    static CDrawObject* Resolved(const CDrawObjectSet& set, int32_t id)
    {
        const CObjectsById* table = s_current;
        if (!table || !table->Answers(set) || uint32_t(id) >= table->m_items.size())
            return nullptr;
        return table->m_items[uint32_t(id)];
    }

private:
    static constexpr uint64_t kNone = ~uint64_t(0);
    // Ids are dense in a drawing; a set whose ids lie far apart keeps its look-ups in the
    // index rather than in a mostly empty array.
    static size_t LimitFor(int count) { return size_t(count) * 4 + 4096; }

    static inline thread_local const CObjectsById* s_current = nullptr;
    const CDrawObjectSet* m_set = nullptr;
    uint64_t m_changes = kNone;
    bool m_complete = false;
    size_t m_limit = 0;
    std::vector<CDrawObject*> m_items;
};
