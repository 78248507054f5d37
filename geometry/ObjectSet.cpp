#include "geometry/ObjectSet.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

namespace {

// How far ahead of the current item a walk fetches: far enough to hide a memory access
// behind the work on the items in between, near enough to stay in the cache.
constexpr size_t kFetchAhead = 8;

// Widening that keeps a NaN (a NaN side must let its block through).
inline void WidenLow(float& low, float value)
{
    if (!(value >= low) && low == low)
        low = value;
}

inline void WidenHigh(float& high, float value)
{
    if (!(value <= high) && high == high)
        high = value;
}

inline void FetchItem(const void* item)
{
    // The first two cache lines hold what the walks read first (type, flags, box).
    FetchBytes<0, 128>(item);
}

} // namespace

// ---- kept boxes ----

float CBoxFilter::Round(double value)
{
    // Monotonic: values beyond the float range go to the infinities (a plain conversion
    // would be undefined there), NaN stays NaN.
    if (value > double(FLT_MAX))
        return __builtin_inff();
    if (value < -double(FLT_MAX))
        return -__builtin_inff();
    return static_cast<float>(value);
}

SET_BOX CBoxFilter::Round(const BOX2D& box)
{
    return SET_BOX{Round(box.xmin), Round(box.ymin), Round(box.xmax), Round(box.ymax)};
}

CBoxFilter& CBoxFilter::AtLeast(Side side, double value)
{
    const float bound = Round(value);
    if (bound > m_low[side])
        m_low[side] = bound;
    return *this;
}

CBoxFilter& CBoxFilter::AtMost(Side side, double value)
{
    const float bound = Round(value);
    if (bound < m_high[side])
        m_high[side] = bound;
    return *this;
}

CObjectSet::CObjectSet(int32_t bucketCount, bool withBoxes)
    : m_buckets(static_cast<size_t>(bucketCount > 0 ? bucketCount : 1)), m_withBoxes(withBoxes)
{
}

CObjectSet::~CObjectSet() = default;

int32_t CObjectSet::GetKey(const void*) const
{
    return 0;
}

void CObjectSet::DisposeItem(void*) {}

BOX2D CObjectSet::GetItemBox(const void*) const
{
    return BOX2D{};
}

void CObjectSet::SetItemPlace(void*, CObjectSet*, uint32_t) {}

void CObjectSet::KeepBox(Bucket& bucket, size_t slot, const SET_BOX& box)
{
    bucket.boxes[slot] = box;
    const size_t block = slot / kBlock;
    if (block == bucket.ranges.size()) {
        bucket.ranges.push_back(BLOCK_RANGE{box, box});
        return;
    }
    BLOCK_RANGE& range = bucket.ranges[block];
    WidenLow(range.low.xmin, box.xmin);
    WidenLow(range.low.ymin, box.ymin);
    WidenLow(range.low.xmax, box.xmax);
    WidenLow(range.low.ymax, box.ymax);
    WidenHigh(range.high.xmin, box.xmin);
    WidenHigh(range.high.ymin, box.ymin);
    WidenHigh(range.high.xmax, box.xmax);
    WidenHigh(range.high.ymax, box.ymax);
}

void CObjectSet::UpdateBox(int32_t key, uint32_t slot, const void* item, const BOX2D& box)
{
    if (!m_withBoxes)
        return;
    Bucket& bucket = m_buckets[BucketOf(key)];
    if (slot < bucket.entries.size() && bucket.entries[slot].item == item)
        KeepBox(bucket, slot, CBoxFilter::Round(box));
}

bool CObjectSet::GetKeptBox(const void* item, SET_BOX* box) const
{
    if (!m_withBoxes || !item)
        return false;
    const Bucket& bucket = m_buckets[BucketOf(GetKey(item))];
    for (size_t i = 0; i < bucket.entries.size(); ++i)
        if (bucket.entries[i].item == item) {
            *box = bucket.boxes[i];
            return true;
        }
    return false;
}

size_t CObjectSet::BucketOf(int32_t key) const
{
    // Keys are never negative; should one be, it still gets a bucket inside the array
    // (Lookup and RemoveByKey do not look for negative keys).
    const int32_t count = GetBucketCount();
    const int32_t b = key % count;
    return static_cast<size_t>(b < 0 ? b + count : b);
}

// ---- the index: linear probing over a power-of-two table, at most 13/16 full ----
// (Fibonacci hashing spreads the dense ids of a drawing so evenly that probe runs stay short
// at that load; 100k objects and their 200k joints then fit tables of 128k and 256k slots.)

namespace {

constexpr size_t MaxLoad(size_t size)
{
    return size / 16 * 13;
}

} // namespace

size_t CObjectSet::HomeOf(int32_t key) const
{
    // Fibonacci hashing of runs of eight ids: ids are dense and sequential, the product spreads
    // the runs evenly, and the ids of a run keep neighbouring slots (an object's joints, made
    // together, are looked up from one cache line).
    constexpr int kRunBits = 3;
    const uint64_t run = uint64_t(uint32_t(key)) >> kRunBits;
    const size_t first = static_cast<size_t>((run * 0x9E3779B97F4A7C15ull) >> (m_indexShift + kRunBits));
    return (first << kRunBits) | (uint32_t(key) & ((1u << kRunBits) - 1));
}

size_t CObjectSet::FindIndex(int32_t key) const
{
    if (m_index.empty())
        return SIZE_MAX;
    const size_t mask = m_index.size() - 1;
    for (size_t i = HomeOf(key);; i = (i + 1) & mask) {
        const IndexSlot& slot = m_index[i];
        if (slot.slot == kEmpty)
            return SIZE_MAX;
        if (slot.key == key)
            return i;
    }
}

void CObjectSet::GrowIndex(size_t items)
{
    size_t size = 16;
    int shift = 60;
    while (items > MaxLoad(size)) {
        size *= 2;
        --shift;
    }
    if (size <= m_index.size())
        return;
    std::vector<IndexSlot> old(size, IndexSlot{0, kEmpty});
    old.swap(m_index);
    m_indexShift = shift;
    const size_t mask = size - 1;
    for (const IndexSlot& slot : old) {
        if (slot.slot == kEmpty)
            continue;
        size_t i = HomeOf(slot.key);
        while (m_index[i].slot != kEmpty)
            i = (i + 1) & mask;
        m_index[i] = slot;
    }
}

void CObjectSet::EraseIndexAt(size_t position)
{
    // Backward shift: later members of the probe run move up so that no search stops early.
    const size_t mask = m_index.size() - 1;
    size_t hole = position;
    for (size_t j = (hole + 1) & mask; m_index[j].slot != kEmpty; j = (j + 1) & mask) {
        const size_t home = HomeOf(m_index[j].key);
        // The entry stays when its home lies cyclically in (hole, j].
        const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (!stays) {
            m_index[hole] = m_index[j];
            hole = j;
        }
    }
    m_index[hole].slot = kEmpty;
    --m_indexUsed;
}

// ---- adding, finding, removing ----

void CObjectSet::Reserve(int n)
{
    if (n <= 0)
        return;
    const size_t items = size_t(m_count) + size_t(n);
    GrowIndex(items);
    // Room in every array only for drawing-sized sets, where ids spread evenly over the
    // buckets; small sets grow as they go.
    if (items >= 8 * m_buckets.size()) {
        const size_t perBucket = items / m_buckets.size() + 2;
        for (Bucket& bucket : m_buckets) {
            bucket.entries.reserve(bucket.entries.size() - bucket.holes + perBucket);
            if (m_withBoxes) {
                bucket.boxes.reserve(bucket.entries.capacity());
                bucket.ranges.reserve(bucket.entries.capacity() / kBlock + 1);
            }
        }
    }
}

int CObjectSet::Add(void* item)
{
    const int32_t key = GetKey(item);
    Bucket& bucket = m_buckets[BucketOf(key)];
    if (m_walks == 0 && bucket.holes > 0 && bucket.holes * 2 >= bucket.entries.size())
        Compact(bucket);
    const uint32_t slot = static_cast<uint32_t>(bucket.entries.size());
    bucket.entries.push_back(Entry{item});
    if (m_withBoxes) {
        bucket.boxes.emplace_back();
        KeepBox(bucket, slot, CBoxFilter::Round(GetItemBox(item)));
        SetItemPlace(item, this, slot);
    }
    // One probe run finds the key or the free slot where it goes.
    if (m_indexUsed + 1 > MaxLoad(m_index.size()))
        GrowIndex(m_indexUsed + 1);
    const size_t mask = m_index.size() - 1;
    size_t i = HomeOf(key);
    for (; m_index[i].slot != kEmpty; i = (i + 1) & mask)
        if (m_index[i].key == key)
            break;
    if (m_index[i].slot == kEmpty) {
        m_index[i] = IndexSlot{key, slot};
        ++m_indexUsed;
    } else {
        m_index[i].slot |= kMoreBit;   // the earlier item stays the first
    }
    // A file read in set order adds a bucket's keys one after the other, and a drawing's ids
    // are dense: the next key is most likely this one plus the bucket count. Its index slot,
    // which lies anywhere in the table, is fetched now.
    __builtin_prefetch(&m_index[HomeOf(int32_t(uint32_t(key) + uint32_t(m_buckets.size())))]);
    ++m_changes;
    return ++m_count;
}

void* CObjectSet::RemoveByKey(int32_t key)
{
    if (key % GetBucketCount() < 0)
        return nullptr;
    const size_t at = FindIndex(key);
    if (at == SIZE_MAX)
        return nullptr;
    return RemoveAt(key, m_index[at].slot & ~kMoreBit);
}

bool CObjectSet::Remove(const void* item)
{
    if (!item)
        return false;
    const int32_t key = GetKey(item);
    const size_t at = FindIndex(key);
    if (at == SIZE_MAX)
        return false;
    const std::vector<Entry>& entries = m_buckets[BucketOf(key)].entries;
    for (size_t i = m_index[at].slot & ~kMoreBit; i < entries.size(); ++i)
        if (entries[i].item == item) {
            RemoveAt(key, uint32_t(i));
            return true;
        }
    return false;
}

void* CObjectSet::RemoveAt(int32_t key, uint32_t slot)
{
    Bucket& bucket = m_buckets[BucketOf(key)];
    void* item = bucket.entries[slot].item;
    bucket.entries[slot].item = nullptr;
    ++bucket.holes;
    ++m_holes;
    if (m_withBoxes)
        SetItemPlace(item, nullptr, 0);

    const size_t at = FindIndex(key);
    const uint32_t first = m_index[at].slot & ~kMoreBit;
    if (slot == first) {
        if (m_index[at].slot & kMoreBit) {
            // The next item with the key becomes the first; the bit stays while a third
            // follows.
            uint32_t next = kEmpty;
            bool more = false;
            for (size_t i = size_t(slot) + 1; i < bucket.entries.size(); ++i) {
                const Entry& entry = bucket.entries[i];
                if (entry.item && GetKey(entry.item) == key) {
                    if (next == kEmpty) {
                        next = uint32_t(i);
                    } else {
                        more = true;
                        break;
                    }
                }
            }
            if (next == kEmpty)
                EraseIndexAt(at);
            else
                m_index[at].slot = next | (more ? kMoreBit : 0);
        } else {
            EraseIndexAt(at);
        }
    }
    // A later item of a repeated key leaves the first where it is (its bit may now claim
    // one item too many, which only costs the scan above).

    if (m_walks == 0 && bucket.holes * 2 >= bucket.entries.size())
        Compact(bucket);
    --m_count;
    ++m_changes;
    return item;
}

void* CObjectSet::Lookup(int32_t key) const
{
    if (key % GetBucketCount() < 0)
        return nullptr;
    const size_t at = FindIndex(key);
    if (at == SIZE_MAX)
        return nullptr;
    return m_buckets[BucketOf(key)].entries[m_index[at].slot & ~kMoreBit].item;
}

void CObjectSet::FetchIndexOf(int32_t key) const
{
    if (!m_index.empty())
        __builtin_prefetch(&m_index[HomeOf(key)]);
}

void CObjectSet::FetchSlotOf(int32_t key) const
{
    if (key % GetBucketCount() < 0)
        return;
    const size_t at = FindIndex(key);
    if (at != SIZE_MAX)
        __builtin_prefetch(&m_buckets[BucketOf(key)].entries[m_index[at].slot & ~kMoreBit]);
}

bool CObjectSet::Contains(const void* item) const
{
    if (!item)
        return false;
    for (const Bucket& bucket : m_buckets)
        for (const Entry& entry : bucket.entries)
            if (entry.item == item)
                return true;
    return false;
}

void CObjectSet::Compact(Bucket& bucket)
{
    std::vector<Entry>& entries = bucket.entries;
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry entry = entries[i];
        if (!entry.item)
            continue;
        if (i != kept) {
            entries[kept] = entry;
            if (m_withBoxes) {
                bucket.boxes[kept] = bucket.boxes[i];
                SetItemPlace(entry.item, this, uint32_t(kept));
            }
            // Only the first item of a key is in the index.
            const size_t at = FindIndex(GetKey(entry.item));
            if (at != SIZE_MAX && (m_index[at].slot & ~kMoreBit) == i)
                m_index[at].slot = uint32_t(kept) | (m_index[at].slot & kMoreBit);
        }
        ++kept;
    }
    entries.resize(kept);
    if (entries.capacity() > 4 * kept + 16)
        entries.shrink_to_fit();
    if (m_withBoxes) {
        bucket.boxes.resize(kept);
        if (bucket.boxes.capacity() > 4 * kept + 16)
            bucket.boxes.shrink_to_fit();
        // The ranges are made again from the boxes left (they were only ever widened).
        bucket.ranges.clear();
        for (size_t i = 0; i < kept; ++i)
            KeepBox(bucket, i, bucket.boxes[i]);
    }
    m_holes -= bucket.holes;
    bucket.holes = 0;
}

void CObjectSet::CompactAfterWalks()
{
    // Holes left by walks that removed items: closed at once when they are many, so that
    // the walks after read no more than they must.
    if (m_holes < 64 || size_t(m_holes) * 4 < size_t(m_count))
        return;
    for (Bucket& bucket : m_buckets)
        if (bucket.holes > 0)
            Compact(bucket);
}

void CObjectSet::Clear()
{
    for (Bucket& bucket : m_buckets)
        bucket = Bucket{};
    m_index.clear();
    m_index.shrink_to_fit();
    m_indexShift = 64;
    m_indexUsed = 0;
    m_count = 0;
    m_holes = 0;
    ++m_changes;
}

void CObjectSet::DisposeAll()
{
    for (Bucket& bucket : m_buckets)
        for (Entry& entry : bucket.entries)
            if (entry.item)
                DisposeItem(entry.item);
    Clear();
}

// ---- walks ----

CObjectSet::Iterator::Iterator(const CObjectSet* set) : m_set(set)
{
    ++m_set->m_walks;
    if (!Settle(m_bucket, m_slot)) {
        Leave();
        return;
    }
    LookAhead();
}

CObjectSet::Iterator::Iterator(const CObjectSet* set, const CBoxFilter& filter)
    : m_set(set), m_filtered(set->m_withBoxes), m_filter(filter)
{
    ++m_set->m_walks;
    if (!(m_filtered ? SettleFiltered(m_bucket, m_slot) : Settle(m_bucket, m_slot))) {
        Leave();
        return;
    }
    if (m_filtered) {
        m_scoutBucket = m_bucket;
        m_scoutSlot = m_slot;
        for (size_t i = 1; i < kFetchAhead; ++i)
            Scout();
    }
    LookAhead();
}

CObjectSet::Iterator::Iterator(const Iterator& other)
    : m_set(other.m_set), m_bucket(other.m_bucket), m_slot(other.m_slot),
      m_nextBucket(other.m_nextBucket), m_nextSlot(other.m_nextSlot),
      m_nextValid(other.m_nextValid), m_filtered(other.m_filtered), m_filter(other.m_filter),
      m_scoutBucket(other.m_scoutBucket), m_scoutSlot(other.m_scoutSlot)
{
    if (m_set)
        ++m_set->m_walks;
}

CObjectSet::Iterator& CObjectSet::Iterator::operator=(const Iterator& other)
{
    if (this != &other) {
        if (other.m_set)
            ++other.m_set->m_walks;
        Leave();
        m_set = other.m_set;
        m_bucket = other.m_bucket;
        m_slot = other.m_slot;
        m_nextBucket = other.m_nextBucket;
        m_nextSlot = other.m_nextSlot;
        m_nextValid = other.m_nextValid;
        m_filtered = other.m_filtered;
        m_filter = other.m_filter;
        m_scoutBucket = other.m_scoutBucket;
        m_scoutSlot = other.m_scoutSlot;
    }
    return *this;
}

void CObjectSet::Iterator::Leave()
{
    if (!m_set)
        return;
    const CObjectSet* set = m_set;
    m_set = nullptr;
    m_bucket = m_slot = 0;
    m_nextValid = false;
    if (--set->m_walks == 0 && set->m_holes > 0)
        const_cast<CObjectSet*>(set)->CompactAfterWalks();
}

bool CObjectSet::Iterator::Settle(size_t& bucket, size_t& slot) const
{
    const std::vector<Bucket>& buckets = m_set->m_buckets;
    for (; bucket < buckets.size(); ++bucket, slot = 0) {
        const std::vector<Entry>& entries = buckets[bucket].entries;
        for (; slot < entries.size(); ++slot)
            if (entries[slot].item)
                return true;
    }
    return false;
}

void* CObjectSet::Iterator::Ahead(size_t distance) const
{
    if (!m_set)
        return nullptr;
    const std::vector<Bucket>& buckets = m_set->m_buckets;
    size_t bucket = m_bucket;
    size_t slot = m_slot + distance;
    while (slot >= buckets[bucket].entries.size()) {
        slot -= buckets[bucket].entries.size();
        if (++bucket == buckets.size())
            return nullptr;
    }
    return buckets[bucket].entries[slot].item;
}

bool CObjectSet::Iterator::SettleFiltered(size_t& bucket, size_t& slot) const
{
    const std::vector<Bucket>& buckets = m_set->m_buckets;
    for (; bucket < buckets.size(); ++bucket, slot = 0) {
        const Bucket& b = buckets[bucket];
        const Entry* entries = b.entries.data();
        const SET_BOX* boxes = b.boxes.data();
        const BLOCK_RANGE* ranges = b.ranges.data();
        const size_t n = b.entries.size();
        while (slot < n) {
            // A block no box of which can pass is passed over whole.
            const size_t block = slot / kBlock;
            const size_t blockEnd = std::min(n, (block + 1) * kBlock);
            if (!m_filter.MayPass(ranges[block].low, ranges[block].high)) {
                slot = blockEnd;
                continue;
            }
            for (; slot < blockEnd; ++slot)
                if (m_filter.Passes(boxes[slot]) && entries[slot].item)
                    return true;
        }
    }
    return false;
}

void CObjectSet::Iterator::Scout()
{
    if (m_scoutBucket < m_bucket || (m_scoutBucket == m_bucket && m_scoutSlot < m_slot)) {
        m_scoutBucket = m_bucket;
        m_scoutSlot = m_slot;
    }
    size_t bucket = m_scoutBucket;
    size_t slot = m_scoutSlot + 1;
    if (SettleFiltered(bucket, slot)) {
        FetchItem(m_set->m_buckets[bucket].entries[slot].item);
        m_scoutBucket = bucket;
        m_scoutSlot = slot;
    } else {
        m_scoutBucket = m_set->m_buckets.size();
        m_scoutSlot = 0;
    }
}

void CObjectSet::Iterator::LookAhead()
{
    m_nextBucket = m_bucket;
    m_nextSlot = m_slot + 1;
    m_nextValid = Settle(m_nextBucket, m_nextSlot);
    if (m_filtered) {
        // The items this walk will visit, not the next ones in the arrays.
        Scout();
        return;
    }
    // The item kFetchAhead slots on, in this bucket's array or at the start of the next.
    const std::vector<Bucket>& buckets = m_set->m_buckets;
    const std::vector<Entry>& entries = buckets[m_bucket].entries;
    const Entry* ahead = nullptr;
    if (m_slot + kFetchAhead < entries.size()) {
        ahead = &entries[m_slot + kFetchAhead];
    } else if (m_bucket + 1 < buckets.size()) {
        const size_t slot = m_slot + kFetchAhead - entries.size();
        if (slot < buckets[m_bucket + 1].entries.size())
            ahead = &buckets[m_bucket + 1].entries[slot];
    }
    if (ahead && ahead->item)
        FetchItem(ahead->item);
}

CObjectSet::Iterator& CObjectSet::Iterator::operator++()
{
    if (!m_set)
        return *this;
    m_bucket = m_nextBucket;
    m_slot = m_nextSlot;
    // The item found on arrival may have been removed since: the walk goes on after it.
    if (!m_nextValid || !(m_filtered ? SettleFiltered(m_bucket, m_slot) : Settle(m_bucket, m_slot))) {
        Leave();
        return *this;
    }
    LookAhead();
    return *this;
}
