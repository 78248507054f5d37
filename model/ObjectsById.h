#pragma once
// The objects of a window's set by id, for the length of one regeneration pass.

#include "geometry/ObjectSet.h"
#include "geometry/Prefetch.h"
#include "model/DrawObject.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// While a regeneration runs, its joints look their members up by id again and again (to sort,
// join and trim them); in a large drawing each look-up through the set's index waits for
// memory three times. The object pass, which reads every object anyway, notes each one in an
// array indexed by id; the later passes take their members from it while the set stays as it
// was (any addition or removal and they go back to the index). The first object in set order
// with an id is the one noted, as the index's look-up would find it.
class CObjectsById {
public:
    explicit CObjectsById(const CDrawObjectSet& set)
        : m_set(set), m_changes(set.GetChangeCount()), m_limit(LimitFor(set.GetCount()))
    {
        m_items.resize(std::min(m_limit, size_t(set.GetCount()) + 1));
        s_current = this;
    }
    ~CObjectsById() { s_current = m_outer; }
    CObjectsById(const CObjectsById&) = delete;
    CObjectsById& operator=(const CObjectsById&) = delete;

    // Notes the object (one met in set order); ids past the limit stay with the index.
    void Note(CDrawObject* object)
    {
        const uint32_t id = uint32_t(object->GetId());
        if (id >= m_items.size()) {
            if (id >= m_limit)
                return;
            m_items.resize(std::min(m_limit, std::max(size_t(id) + 1, m_items.size() * 2)));
        }
        if (!m_items[id])
            m_items[id] = object;
    }
    // Asks memory for the id's entry (a pass that knows its ids well ahead).
    void FetchEntryOf(int32_t id) const
    {
        if (uint32_t(id) < m_items.size())
            FetchLine(&m_items[uint32_t(id)]);
    }
    // The object noted with the id while a regeneration of the set runs and the set has not
    // changed since; null otherwise (the caller asks the set).
    static CDrawObject* Resolved(const CDrawObjectSet& set, int32_t id)
    {
        const CObjectsById* table = s_current;
        if (!table || !table->Covers(set) || uint32_t(id) >= table->m_items.size())
            return nullptr;
        return table->m_items[uint32_t(id)];
    }
    // True while the noted objects stand for the set.
    bool Covers(const CDrawObjectSet& set) const
    {
        return &m_set == &set && m_changes == set.GetChangeCount();
    }

private:
    // Ids are dense in a drawing; a set whose ids lie far apart keeps its look-ups in the
    // index rather than in a mostly empty array.
    static size_t LimitFor(int count) { return size_t(count) * 4 + 4096; }

    static inline thread_local const CObjectsById* s_current = nullptr;
    const CObjectsById* const m_outer = s_current;
    const CDrawObjectSet& m_set;
    const uint64_t m_changes;
    const size_t m_limit;
    std::vector<CDrawObject*> m_items;
};
