#pragma once
// A window's joints by id, kept from one regeneration to the next.

#include "geometry/ObjectSet.h"
#include "geometry/Prefetch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CNode;

// Every object looks its joints up by id each time it follows them; in a large drawing each
// look-up through the set's index waits for memory three times. A pass that walks every joint
// in set order anyway takes them down in an array indexed by id, which then answers for the
// set while its change count holds (no joint came or went; a joint's id does not change while
// it is in the set): an entry is what the set's Lookup gives, a null entry or an id past the
// array a joint the set does not hold. The first joint in set order with an id is the one
// taken down, as Lookup finds it. Joints whose ids lie far apart stay with the index.
class CJointsById {
public:
    // True while the array answers for the set.
    bool Covers(const CNodeSet& set) const
    {
        return m_set == &set && m_setChanges == set.GetChangeCount();
    }
    // The joint with the id; only while the array covers the set.
    CNode* At(int32_t id) const
    {
        return uint32_t(id) < m_items.size() ? m_items[uint32_t(id)] : nullptr;
    }
    // Asks memory for the id's entry (a pass that knows its ids well ahead).
    void FetchEntryOf(int32_t id) const
    {
        if (uint32_t(id) < m_items.size())
            FetchLine(&m_items[uint32_t(id)]);
    }

    // Taking the joints down: StartNoting before a walk over every joint of the set in set
    // order, Note for each, FinishNoting after it. The array answers only if the walk left
    // the set as it found it and every id fitted.
    void StartNoting(const CNodeSet& set)
    {
        m_set = &set;
        m_setChanges = kNone;
        m_notingChanges = set.GetChangeCount();
        m_limit = size_t(set.GetCount()) * 4 + 4096;
        m_fits = true;
        m_items.assign(std::min(m_limit, size_t(set.GetCount()) + 1), nullptr);
    }
    void Note(CNode* node, int32_t id)
    {
        if (uint32_t(id) >= m_items.size()) {
            if (uint32_t(id) >= m_limit) {   // also a negative id
                m_fits = false;
                return;
            }
            m_items.resize(std::min(m_limit, std::max(size_t(id) + 1, m_items.size() * 2)),
                           nullptr);
        }
        if (!m_items[uint32_t(id)])
            m_items[uint32_t(id)] = node;
    }
    void FinishNoting(const CNodeSet& set)
    {
        if (m_set == &set && m_fits && set.GetChangeCount() == m_notingChanges)
            m_setChanges = m_notingChanges;
    }

private:
    static constexpr uint64_t kNone = ~uint64_t(0);
    const CNodeSet* m_set = nullptr;
    uint64_t m_setChanges = kNone;
    uint64_t m_notingChanges = kNone;
    size_t m_limit = 0;
    bool m_fits = false;
    std::vector<CNode*> m_items;
};
