#include "model/ObjectsByKind.h"

#include "geometry/ObjectSet.h"
#include "model/DrawObject.h"

#include <algorithm>

namespace {
// Changes noted without a query beyond this share of the set are dropped for a walk.
constexpr size_t kSlack = 64;
}

CObjectsByKind::CObjectsByKind(const CDrawObjectSet& set)
    : m_set(set), m_followedCount(set.GetChangeCount())
{
}

int32_t CObjectsByKind::BucketOf(const CDrawObject& object) const
{
    const int32_t count = m_set.GetBucketCount();
    const int32_t b = ObjectSetKey(object) % count;
    return b < 0 ? b + count : b;
}

void CObjectsByKind::Added(const CDrawObject& object)
{
    Note(CHANGE{&object, BucketOf(object), object.GetType(), 0, CHANGE::ADDED}, true);
}

void CObjectsByKind::Removed(const CDrawObject& object)
{
    Note(CHANGE{&object, BucketOf(object), object.GetType(), 0, CHANGE::REMOVED}, true);
}

void CObjectsByKind::KindChanged(const CDrawObject& object, int32_t oldType)
{
    Note(CHANGE{&object, BucketOf(object), oldType, object.GetType(), CHANGE::KIND}, false);
}

void CObjectsByKind::Note(const CHANGE& change, bool counted)
{
    if (m_set.GetChangeCount() != m_followedCount) {
        LoseTrack();
        m_followedCount = m_set.GetChangeCount();
    }
    if (counted)
        m_followedCount = m_set.GetChangeCount() + 1;
    switch (change.kind) {
    case CHANGE::ADDED:
        Count(change.type, 1);
        break;
    case CHANGE::REMOVED:
        Count(change.type, -1);
        break;
    case CHANGE::KIND:
        Count(change.type, -1);
        Count(change.newType, 1);
        break;
    }
    if (m_lists.empty())
        return;
    if (m_changes.size() > size_t(m_set.GetCount()) / 2 + kSlack) {
        DropAll();
        return;
    }
    m_changes.push_back(change);
}

void CObjectsByKind::Count(int32_t type, int delta)
{
    if (!m_countsCurrent)
        return;
    size_t& count = m_counts[type];
    // Taking away an object the counts never had: they no longer match the set.
    if (delta < 0 && count == 0)
        m_countsCurrent = false;
    else
        count = delta < 0 ? count - 1 : count + 1;
}

void CObjectsByKind::LoseTrack()
{
    DropAll();
    m_counts.clear();
    m_countsCurrent = false;
}

size_t CObjectsByKind::CountOf(int32_t type)
{
    if (m_set.GetChangeCount() != m_followedCount) {
        LoseTrack();
        m_followedCount = m_set.GetChangeCount();
    }
    if (!m_countsCurrent) {
        m_counts.clear();
        for (const CDrawObject* object : m_set)
            ++m_counts[object->GetType()];
        m_countsCurrent = true;
    }
    const auto it = m_counts.find(type);
    return it == m_counts.end() ? 0 : it->second;
}

void CObjectsByKind::DropAll()
{
    for (auto& [type, list] : m_lists) {
        list.current = false;
        list.objects.clear();
        list.objects.shrink_to_fit();
        list.buckets.clear();
        list.buckets.shrink_to_fit();
    }
    m_changes.clear();
    m_moved = 0;
}

const std::vector<CDrawObject*>& CObjectsByKind::OfKind(int32_t type)
{
    if (m_set.GetChangeCount() != m_followedCount) {
        LoseTrack();
        m_followedCount = m_set.GetChangeCount();
    }
    m_moved = 0;
    for (const CHANGE& change : m_changes) {
        Apply(change);
        if (m_moved > size_t(m_set.GetCount()) + kSlack) {
            DropAll();
            break;
        }
    }
    m_changes.clear();
    KIND_LIST& list = m_lists[type];
    if (!list.current) {
        // A kind the counts (while they follow the set) say it does not hold needs no walk:
        // its list is empty. A large plan's first regeneration asks for kinds most plans lack
        // (columns, strip foundations), and each walk would read every object once.
        const auto counted = m_counts.find(type);
        if (m_countsCurrent && (counted == m_counts.end() || counted->second == 0)) {
            list.objects.clear();
            list.buckets.clear();
            list.current = true;
        } else {
            MakeFromWalk(type, list);
        }
    }
    return list.objects;
}

void CObjectsByKind::Apply(const CHANGE& change)
{
    auto listOf = [&](int32_t type) -> KIND_LIST* {
        auto it = m_lists.find(type);
        return it != m_lists.end() && it->second.current ? &it->second : nullptr;
    };
    switch (change.kind) {
    case CHANGE::ADDED:
        if (KIND_LIST* list = listOf(change.type))
            Insert(*list, change);
        break;
    case CHANGE::REMOVED:
        if (KIND_LIST* list = listOf(change.type))
            Erase(*list, change);
        break;
    case CHANGE::KIND:
        if (KIND_LIST* list = listOf(change.type))
            Erase(*list, change);
        // Where it goes among its bucket's objects of the new kind depends on when each was
        // added, which no list keeps: that kind is walked again (kinds seldom change).
        if (KIND_LIST* list = listOf(change.newType))
            list->current = false;
        break;
    }
}

void CObjectsByKind::Insert(KIND_LIST& list, const CHANGE& change)
{
    const auto at = std::upper_bound(list.buckets.begin(), list.buckets.end(), change.bucket);
    const size_t i = size_t(at - list.buckets.begin());
    m_moved += list.buckets.size() - i;
    list.buckets.insert(at, change.bucket);
    list.objects.insert(list.objects.begin() + ptrdiff_t(i), const_cast<CDrawObject*>(change.object));
}

void CObjectsByKind::Erase(KIND_LIST& list, const CHANGE& change)
{
    const auto [first, last] =
        std::equal_range(list.buckets.begin(), list.buckets.end(), change.bucket);
    const size_t begin = size_t(first - list.buckets.begin());
    const size_t end = size_t(last - list.buckets.begin());
    for (size_t i = begin; i < end; ++i)
        if (list.objects[i] == change.object) {
            m_moved += list.buckets.size() - i;
            list.buckets.erase(list.buckets.begin() + ptrdiff_t(i));
            list.objects.erase(list.objects.begin() + ptrdiff_t(i));
            return;
        }
    // Not where it should be: the list no longer matches the set.
    list.current = false;
}

void CObjectsByKind::MakeFromWalk(int32_t type, KIND_LIST& list)
{
    list.objects.clear();
    list.buckets.clear();
    for (CDrawObject* object : m_set)
        if (object->GetType() == type) {
            list.objects.push_back(object);
            list.buckets.push_back(BucketOf(*object));
        }
    list.current = true;
}
