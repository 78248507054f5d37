#include "geometry/ObjectSet.h"

CObjectSet::CObjectSet(int32_t bucketCount)
    : m_buckets(static_cast<size_t>(bucketCount > 0 ? bucketCount : 1))
{
}

CObjectSet::~CObjectSet()
{
    FreeNodes();
}

int32_t CObjectSet::GetKey(const void*) const
{
    return 0;
}

void CObjectSet::DisposeItem(void*) {}

int32_t CObjectSet::BucketOf(int32_t key) const
{
    // Keys are never negative; should one be, it still gets a bucket inside the array
    // (Lookup and RemoveByKey do not look for negative keys).
    const int32_t b = key % GetBucketCount();
    return b < 0 ? b + GetBucketCount() : b;
}

void CObjectSet::Reserve(int n)
{
    if (n > 0)
        m_keys.reserve(m_keys.size() + size_t(n));
}

int CObjectSet::Add(void* item)
{
    const int32_t key = GetKey(item);
    const int32_t b = BucketOf(key);
    Node* node = new Node{nullptr, item, nullptr, key};
    Run& run = m_buckets[static_cast<size_t>(b)];
    if (run.first) {
        // After the last node of the run.
        Node* last = run.last;
        node->prev = last;
        node->next = last->next;
        if (last->next)
            last->next->prev = node;
        last->next = node;
        run.last = node;
    } else {
        // A new run between the nearest non-empty buckets below and above.
        run.first = run.last = node;
        for (int32_t j = b - 1; j >= 0; --j) {
            if (Node* below = m_buckets[static_cast<size_t>(j)].last) {
                node->prev = below;
                break;
            }
        }
        for (int32_t k = b + 1; k < GetBucketCount(); ++k) {
            if (Node* above = m_buckets[static_cast<size_t>(k)].first) {
                node->next = above;
                break;
            }
        }
        if (node->prev)
            node->prev->next = node;
        else
            m_head = node;
        if (node->next)
            node->next->prev = node;
    }
    KeyEntry& entry = m_keys[key];
    if (entry.count++ == 0)
        entry.first = node;
    ++m_changes;
    return ++m_count;
}

void* CObjectSet::RemoveByKey(int32_t key)
{
    if (key % GetBucketCount() < 0)
        return nullptr;
    auto found = m_keys.find(key);
    if (found == m_keys.end())
        return nullptr;
    Node* node = found->second.first;
    const int32_t b = BucketOf(key);

    if (--found->second.count == 0) {
        m_keys.erase(found);
    } else {
        // The next node of the run with the same key becomes the first one.
        Node* same = node->next;
        while (same->key != key)
            same = same->next;
        found->second.first = same;
    }

    Run& run = m_buckets[static_cast<size_t>(b)];
    if (run.first == node)
        run.first = node->next && BucketOf(node->next->key) == b ? node->next : nullptr;
    if (run.last == node)
        run.last = node->prev && BucketOf(node->prev->key) == b ? node->prev : nullptr;
    if (node->prev)
        node->prev->next = node->next;
    else
        m_head = node->next;
    if (node->next)
        node->next->prev = node->prev;

    void* item = node->item;
    delete node;
    --m_count;
    ++m_changes;
    return item;
}

void* CObjectSet::Lookup(int32_t key) const
{
    if (key % GetBucketCount() < 0)
        return nullptr;
    auto found = m_keys.find(key);
    return found == m_keys.end() ? nullptr : found->second.first->item;
}

bool CObjectSet::Contains(const void* item) const
{
    Node* node = GetFirstNode();
    for (int i = 0; i < m_count && node; ++i, node = node->next) {
        if (node->item == item)
            return true;
    }
    return false;
}

void CObjectSet::FreeNodes()
{
    Node* node = m_head;
    while (node) {
        Node* next = node->next;
        delete node;
        node = next;
    }
    m_head = nullptr;
    for (Run& run : m_buckets)
        run = Run{};
    m_keys.clear();
    m_count = 0;
    ++m_changes;
}

void CObjectSet::DisposeAll()
{
    for (Node* node = m_head; node; node = node->next) {
        if (node->item)
            DisposeItem(node->item);
    }
    FreeNodes();
}
