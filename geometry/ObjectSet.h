#pragma once
// A keyed hash set of object pointers walked in ONE fixed order: ascending key modulo the
// bucket count, then order of addition (with 1000 buckets id 1000 comes before id 1, and
// id 1002 follows id 2 in the same run). The files and the tie-breaks of the drawing rely on
// that order.
//
// Drawings hold up to a million objects while the bucket count stays at 1000, so the set is
// built for walking at memory speed: each bucket keeps its items in one array in order of
// addition, and a walk reads the arrays one after the other (the items a walk is about to
// reach are fetched ahead). Beside the arrays an open-addressing index from key to array
// slot makes adding, finding and removing O(1); neither keeps a heap block per item.
//
// A removal leaves a hole in its bucket's array, which walks skip; the array closes its holes
// once they make up half of it, never while a walk is under way. A walk may therefore remove
// (RemoveByKey) the item it is at, as the classic loops do, and items added meanwhile are
// reached exactly when the plain chain of buckets would reach them: items of later buckets,
// and items of the current bucket unless the current item was the last of its run.
// An item's key is read when it is added and, from the item, when its array closes holes
// (ids do not change while an object is in its set). The arrays hold only the pointers:
// a million objects cost 8 bytes each there, and the index beside them 8 bytes per slot.

#include <cstddef>
#include <cstdint>
#include <vector>

class CObjectSet {
public:
    explicit CObjectSet(int32_t bucketCount);
    // Frees the set's storage (never the items: the owning kinds dispose of them first).
    virtual ~CObjectSet();
    CObjectSet(const CObjectSet&) = delete;
    CObjectSet& operator=(const CObjectSet&) = delete;

    // The 32-bit key of an item; the base returns 0.
    virtual int32_t GetKey(const void* item) const;
    // Disposes of one item; the base does nothing.
    virtual void DisposeItem(void* item);

    // Adds the item after the items of its key's run (duplicate keys are not refused);
    // returns the new count.
    int Add(void* item);
    // Makes room for n more items (a reader that knows its count).
    void Reserve(int n);
    // Removes the first item, in set order, that has the key and returns it (not disposed
    // of: it now belongs to the caller); null when there is none or the key is negative.
    void* RemoveByKey(int32_t key);
    // Removes exactly this item (not disposed of); false when the set does not hold it.
    bool Remove(const void* item);
    // The first item, in set order, with the key; null when there is none.
    void* Lookup(int32_t key) const;
    // True when the set holds exactly this pointer (linear).
    bool Contains(const void* item) const;
    int GetCount() const { return m_count; }
    // Grows with every addition and removal (indexes kept beside the set compare it).
    uint64_t GetChangeCount() const { return m_changes; }
    int32_t GetBucketCount() const { return static_cast<int32_t>(m_buckets.size()); }

    // A walk in set order. While an iterator that is not the end lives, the arrays keep
    // their holes (slots stay where they are).
    class Iterator {
    public:
        Iterator() = default;   // the end
        explicit Iterator(const CObjectSet* set);
        Iterator(const Iterator& other);
        Iterator& operator=(const Iterator& other);
        ~Iterator() { Leave(); }
        void* operator*() const { return m_set->m_buckets[m_bucket].entries[m_slot].item; }
        Iterator& operator++();
        bool operator==(const Iterator& other) const
        {
            return m_set == other.m_set && m_bucket == other.m_bucket && m_slot == other.m_slot;
        }
        bool operator!=(const Iterator& other) const { return !(*this == other); }

    private:
        // The first item at or after (bucket, slot); false when there is none.
        bool Settle(size_t& bucket, size_t& slot) const;
        // Finds where the walk goes after the current item and fetches items ahead.
        void LookAhead();
        // Becomes the end; the set may close its holes again.
        void Leave();

        const CObjectSet* m_set = nullptr;   // null at the end
        size_t m_bucket = 0;
        size_t m_slot = 0;
        // Where the walk goes next, found on arrival here (a removal of the current item
        // or an addition behind it does not change it); m_nextValid false: the end.
        size_t m_nextBucket = 0;
        size_t m_nextSlot = 0;
        bool m_nextValid = false;
    };
    Iterator begin() const { return Iterator(this); }
    Iterator end() const { return Iterator(); }

protected:
    // Disposes of every item, frees the storage, count 0 (for the owning kinds' destructors).
    void DisposeAll();

private:
    struct Entry {
        void* item;      // null: a hole left by a removal
    };
    struct Bucket {
        std::vector<Entry> entries;
        uint32_t holes = 0;
    };
    // One index slot: the key and the array slot of its first item in set order.
    struct IndexSlot {
        int32_t key;
        uint32_t slot;   // kEmpty, or the array slot with kMoreBit when more items share the key
    };
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr uint32_t kMoreBit = 0x80000000u;

    size_t BucketOf(int32_t key) const;
    // Index position of the key, or SIZE_MAX.
    size_t FindIndex(int32_t key) const;
    void EraseIndexAt(size_t position);
    void GrowIndex(size_t items);
    // Takes the item out of its bucket's array (a hole) and out of the index.
    void* RemoveAt(int32_t key, uint32_t slot);
    size_t HomeOf(int32_t key) const;
    // Closes the holes of one bucket's array (no walk may be under way).
    void Compact(Bucket& bucket);
    void CompactAfterWalks();
    void Clear();

    std::vector<Bucket> m_buckets;
    std::vector<IndexSlot> m_index;   // a power of two in size, or empty
    int m_indexShift = 64;
    size_t m_indexUsed = 0;
    int32_t m_count = 0;
    uint32_t m_holes = 0;
    mutable int32_t m_walks = 0;
    uint64_t m_changes = 0;
};

// An owning set of T, keyed by ObjectSetKey(const T&), that deletes its items. Its members
// are instantiated only where T is complete.
template <class T>
class CTypedObjectSet : public CObjectSet {
public:
    explicit CTypedObjectSet(int32_t bucketCount = 1000) : CObjectSet(bucketCount) {}
    ~CTypedObjectSet() override { DisposeAll(); }

    int32_t GetKey(const void* item) const override
    {
        return ObjectSetKey(*static_cast<const T*>(item));
    }
    void DisposeItem(void* item) override { delete static_cast<T*>(item); }

    int Add(T* item) { return CObjectSet::Add(item); }
    T* RemoveByKey(int32_t key) { return static_cast<T*>(CObjectSet::RemoveByKey(key)); }
    T* Lookup(int32_t key) const { return static_cast<T*>(CObjectSet::Lookup(key)); }

    // Walks in set order; the body may remove (RemoveByKey) the item it is given.
    class Iterator : public CObjectSet::Iterator {
    public:
        using CObjectSet::Iterator::Iterator;
        T* operator*() const { return static_cast<T*>(CObjectSet::Iterator::operator*()); }
        Iterator& operator++()
        {
            CObjectSet::Iterator::operator++();
            return *this;
        }
    };
    Iterator begin() const { return Iterator(this); }
    Iterator end() const { return Iterator(); }
};

// The two kinds of the drawing window: objects keyed by their id, joints keyed by theirs,
// 1000 buckets each, deleting their items. Geometry knows neither class: the model defines
// ObjectSetKey for both and these constructors and destructors where CDrawObject and CNode
// are complete (the template members are instantiated there).
class CDrawObject;
class CNode;
int32_t ObjectSetKey(const CDrawObject& object);
int32_t ObjectSetKey(const CNode& node);

class CDrawObjectSet : public CTypedObjectSet<CDrawObject> {
public:
    CDrawObjectSet();  // CTypedObjectSet<CDrawObject>(1000)
    ~CDrawObjectSet() override;
};

class CNodeSet : public CTypedObjectSet<CNode> {
public:
    CNodeSet();  // CTypedObjectSet<CNode>(1000)
    ~CNodeSet() override;
};
