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
//
// A set of items with a box in the plane (the drawing objects) also keeps, beside each
// pointer, a coarse copy of the item's box (8 bytes: each side as a cell of a grid), so that
// a pick or a window selection can pass over the items it cannot meet reading the arrays in
// sequence, without touching the items. Such a set tells each item where it lies
// (SetItemPlace), and the item hands every change of its box to UpdateBox.
//
// A filtered walk over a small part of a large set finds its items through a grid of cells
// (CObjectSetGrid, built at the first such walk and kept current from then on), so that it
// costs what it finds, not the set; it still visits exactly what the pass over every kept
// box visits, in set order.

#include "geometry/Prefetch.h"
#include "geometry/Records.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

// A box in floats: a box rounded for a filter, or the sides of a block of kept boxes.
struct SET_BOX {
    float xmin = 0.0f;
    float ymin = 0.0f;
    float xmax = 0.0f;
    float ymax = 0.0f;
};

// A pass over the kept boxes that never turns away an item an exact test on its box would
// take: every bound and every box side is rounded to float in the same (monotonic) way, and
// a bound x < b or x <= b both become x <= b, so rounding can only let more items through.
// A NaN side passes (the exact test behind it decides).
// A kept box: each side of an item's box as the number of the cell of its block's grid that
// holds it (see ObjectSet.cpp). A box with a NaN side is kept with xmin above xmax, which
// every filter lets through.
struct KEPT_BOX {
    uint16_t xmin = 0;
    uint16_t ymin = 0;
    uint16_t xmax = 0;
    uint16_t ymax = 0;
};

// A filter's bounds as cell numbers of one grid: a kept box passes when no side lies below
// its low bound or above its high one (a side's whole cell beyond the filter's bound).
struct CELL_BOUNDS {
    uint16_t low[4];
    uint16_t high[4];
};

class CBoxFilter {
public:
    enum Side { XMIN, YMIN, XMAX, YMAX };
    // Lets through only boxes whose side may be at least / at most the value.
    CBoxFilter& AtLeast(Side side, double value);
    CBoxFilter& AtMost(Side side, double value);
    bool Passes(const SET_BOX& box) const
    {
        // Branch-free: the four sides against their bounds at once.
        return !((box.xmin < m_low[0]) | (box.ymin < m_low[1]) | (box.xmax < m_low[2]) |
                 (box.ymax < m_low[3]) | (box.xmin > m_high[0]) | (box.ymin > m_high[1]) |
                 (box.xmax > m_high[2]) | (box.ymax > m_high[3]));
    }
    // Some box whose sides lie between low and high (side by side) may pass.
    bool MayPass(const SET_BOX& low, const SET_BOX& high) const
    {
        return !((high.xmin < m_low[0]) | (high.ymin < m_low[1]) | (high.xmax < m_low[2]) |
                 (high.ymax < m_low[3]) | (low.xmin > m_high[0]) | (low.ymin > m_high[1]) |
                 (low.xmax > m_high[2]) | (low.ymax > m_high[3]));
    }
    static float Round(double value);
    static SET_BOX Round(const BOX2D& box);
    // The bounds on the grid of cells of 2^exponent (the kept boxes of one block).
    CELL_BOUNDS OnGrid(int exponent) const;

private:
    friend struct ObjectSetGridAccess;
    float m_low[4] = {-__builtin_inff(), -__builtin_inff(), -__builtin_inff(), -__builtin_inff()};
    float m_high[4] = {__builtin_inff(), __builtin_inff(), __builtin_inff(), __builtin_inff()};
};

class CObjectSetGrid;

class CObjectSet {
public:
    // withBoxes: the items have boxes (GetItemBox), kept beside the pointers.
    explicit CObjectSet(int32_t bucketCount, bool withBoxes = false);
    // Frees the set's storage (never the items: the owning kinds dispose of them first).
    virtual ~CObjectSet();
    CObjectSet(const CObjectSet&) = delete;
    CObjectSet& operator=(const CObjectSet&) = delete;

    // The 32-bit key of an item; the base returns 0.
    virtual int32_t GetKey(const void* item) const;
    // Disposes of one item; the base does nothing.
    virtual void DisposeItem(void* item);
    // For a set with boxes: the item's box, and telling the item where it now lies (set and
    // array slot, to hand to UpdateBox) or, with a null set, that it left. The base: an
    // all-zero box, nothing told.
    virtual BOX2D GetItemBox(const void* item) const;
    virtual void SetItemPlace(void* item, CObjectSet* set, uint32_t slot);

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
    // A look-up in three steps for walks that know, well ahead, the keys they will look up:
    // each step asks memory for what the next one reads (the index slot of the key, then
    // the array slot it names, then the first bytes [0, EndByte) of the item), so that
    // Lookup finds everything in the cache. They change nothing and may be skipped.
    void FetchIndexOf(int32_t key) const;
    void FetchSlotOf(int32_t key) const;
    template <size_t EndByte = 128>
    void FetchItemOf(int32_t key) const
    {
        if (const void* item = Lookup(key))
            FetchBytes<0, EndByte>(item);
    }
    // True when the set holds exactly this pointer (linear).
    bool Contains(const void* item) const;
    // Where the item comes in a walk in set order: a smaller number comes first (the walk's
    // bucket and array slot); UINT64_MAX when the set does not hold the item. Found through
    // the key's index (linear only among items sharing a key).
    uint64_t OrderOf(const void* item) const;
    int GetCount() const { return m_count; }
    // Grows with every addition and removal (indexes kept beside the set compare it).
    uint64_t GetChangeCount() const { return m_changes; }
    int32_t GetBucketCount() const { return static_cast<int32_t>(m_buckets.size()); }
    bool HasBoxes() const { return m_withBoxes; }

    // The item with the key, at the slot the set gave it, has a new box: the copy beside its
    // pointer follows (nothing when the item is not at that slot).
    void UpdateBox(int32_t key, uint32_t slot, const void* item, const BOX2D& box);
    // The cells the set keeps for the item's box (for checks): each side lies between low and
    // high (an open cell reaches to an infinity; NaN throughout when every filter lets the
    // item through); false when the set keeps none for it.
    bool GetKeptBox(const void* item, SET_BOX* low, SET_BOX* high) const;
    // The range of the block of kept boxes the item's box is in (for checks): no box of the
    // block has a side beyond it; false when the set keeps none for the item.
    bool GetBlockRange(const void* item, SET_BOX* low, SET_BOX* high) const;

    // The walk of a hull that only ever grows (the extents of a drawing): visits, in set order,
    // every item whose box may reach beyond the bounds as they stand when the walk gets there,
    // and passes over the others without touching them: an item passed over has, side by
    // side, xmin > bounds.xmin, ymin > bounds.ymin, xmax < bounds.xmax and ymax < bounds.ymax
    // (strictly, so that no fmin, fmax or comparison could take a side from it), whatever the
    // visit would make of it. The visit may widen the bounds (the walk reads them again after
    // each visit) and must not change the set. While a side of the bounds is still at an
    // empty hull's sentinel (+1.7e200 for xmin, say) nothing is passed over. Items whose box
    // has a NaN side are always visited; a set without boxes visits every item.
    void ForEachBeyond(const BOX2D& bounds, void (*visit)(void* context, void* item),
                       void* context) const;
    template <class Visit>
    void ForEachBeyond(const BOX2D& bounds, Visit&& visit) const
    {
        using Body = std::remove_reference_t<Visit>;
        ForEachBeyond(
            bounds, [](void* body, void* item) { (*static_cast<Body*>(body))(item); },
            const_cast<void*>(static_cast<const void*>(&visit)));
    }

private:
    struct Entry;

public:
    // A walk in set order. While an iterator that is not the end lives, the arrays keep
    // their holes (slots stay where they are).
    class Iterator {
    public:
        Iterator() = default;   // the end
        explicit Iterator(const CObjectSet* set);
        // A walk that passes over the items whose kept box fails the filter (as if the body
        // skipped them); a set without boxes walks every item. A filter that leaves little
        // of a large set takes its items from the grid.
        Iterator(const CObjectSet* set, const CBoxFilter& filter);
        // The same walk reading every kept box, never the grid (for checks and measurements).
        struct WholeSet {};
        Iterator(const CObjectSet* set, const CBoxFilter& filter, WholeSet);
        // A walk that fetches nothing ahead on its own: for passes that ask memory for just
        // the bytes they read (ForEachAsking), which the built-in fetch of an item's first
        // two lines would only add to.
        struct NoFetch {};
        Iterator(const CObjectSet* set, NoFetch);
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
        // The item `distance` array slots after the current one (holes count as slots), or
        // null (a hole, past the end, or the end iterator): what the walk is about to reach,
        // for passes that ask memory for it early. A staged pass asks this several times for
        // every item: the slot nearly always lies in the bucket in hand, read here without a
        // call; only a slot past the bucket's end goes on to the buckets after it.
        void* Ahead(size_t distance) const
        {
            if (m_set) {
                const std::vector<Entry>& entries = m_set->m_buckets[m_bucket].entries;
                if (m_slot + distance < entries.size())
                    return entries[m_slot + distance].item;
            }
            return AheadPastBucket(distance);
        }
        // Ahead for several distances from the same place: the bucket's array and the slot
        // are read once (a staged pass asks for three or four distances per item).
        class Lookout {
        public:
            void* Ahead(size_t distance) const
            {
                if (m_slot + distance < m_count)
                    return m_entries[m_slot + distance].item;
                return m_walk->AheadPastBucket(distance);
            }

        private:
            friend class Iterator;
            const Iterator* m_walk = nullptr;
            const Entry* m_entries = nullptr;
            size_t m_count = 0;
            size_t m_slot = 0;
        };
        Lookout LookingAhead() const
        {
            Lookout lookout;
            lookout.m_walk = this;
            if (m_set) {
                const std::vector<Entry>& entries = m_set->m_buckets[m_bucket].entries;
                lookout.m_entries = entries.data();
                lookout.m_count = entries.size();
                lookout.m_slot = m_slot;
            }
            return lookout;
        }
        // The walk takes its items from the grid (for checks).
        bool IsIndexed() const { return m_indexed; }

    private:
        // The first item at or after (bucket, slot); false when there is none.
        bool Settle(size_t& bucket, size_t& slot) const;
        // Ahead for a slot beyond the current bucket's array (or the end iterator).
        void* AheadPastBucket(size_t distance) const;
        // Finds where the walk goes after the current item and fetches items ahead.
        void LookAhead();
        // Becomes the end; the set may close its holes again.
        void Leave();
        // The plain walk, with or without its own fetch ahead.
        Iterator(const CObjectSet* set, bool fetch);
        // Finds the first item of a filtered walk over every kept box.
        void Start();
        // The first item at or after (bucket, slot) that passes the filter.
        bool SettleFiltered(size_t& bucket, size_t& slot) const;
        // Moves the scout on to the next item that passes, and fetches it.
        void Scout();

        const CObjectSet* m_set = nullptr;   // null at the end
        size_t m_bucket = 0;
        size_t m_slot = 0;
        // Where the walk goes next, found on arrival here (a removal of the current item
        // or an addition behind it does not change it); m_nextValid false: the end.
        size_t m_nextBucket = 0;
        size_t m_nextSlot = 0;
        bool m_nextValid = false;
        bool m_fetch = true;
        // A filtered walk: its filter, and the scout running some passing items ahead of it
        // to fetch them (only a hint: it does not decide what the walk visits).
        bool m_filtered = false;
        CBoxFilter m_filter;
        // The filter on the grid of the block in hand (blocks mostly share one grid).
        mutable int m_gridExponent = INT32_MIN;
        mutable CELL_BOUNDS m_cells{};
        size_t m_scoutBucket = 0;
        size_t m_scoutSlot = 0;
        // A walk from the grid: the places (bucket << 32 | slot) whose kept box passed, in set
        // order, the one in hand, and the set's count of changes to its kept boxes when they
        // were found. Once that count moves the walk goes on as the pass over every box.
        bool m_indexed = false;
        std::vector<uint64_t> m_hits;
        size_t m_hit = 0;
        uint64_t m_boxChangesSeen = 0;
        friend struct ObjectSetGridAccess;
    };
    Iterator begin() const { return Iterator(this); }
    Iterator end() const { return Iterator(); }

    // Appends to out, in set order, exactly the items a walk with the filter visits
    // (Iterator(set, filter)), found in one pass over the kept boxes (or from the grid, as
    // the walk would) without a walk's step-by-step bookkeeping and fetching ahead: for a
    // caller that takes every item first and visits them afterwards (the repaint).
    void CollectPassing(const CBoxFilter& filter, std::vector<void*>& out) const;
    // Appends to out, in set order, every item CollectPassing appends and, where the grid
    // answers, the other items of the grid cells the filter meets as well, their kept boxes
    // unread: for a caller that tests each item's exact box itself (a box the exact test takes
    // always has a kept box the filter passes), so that it reads the items near the region and
    // not also the set's boxes and block ranges beside them.
    void CollectNear(const CBoxFilter& filter, std::vector<void*>& out) const;
    // Visits what CollectNear appends, in the same order.
    void VisitNear(const CBoxFilter& filter, void (*visit)(void* context, void* item), void* context) const;
    template <class Visit>
    void VisitNear(const CBoxFilter& filter, Visit&& visit) const
    {
        using Body = std::remove_reference_t<Visit>;
        VisitNear(
            filter, [](void* body, void* item) { (*static_cast<Body*>(body))(item); },
            const_cast<void*>(static_cast<const void*>(&visit)));
    }

protected:
    // Disposes of every item, frees the storage, count 0 (for the owning kinds' destructors).
    void DisposeAll();

private:
    struct Entry {
        void* item;      // null: a hole left by a removal
    };
    // Of a block of kBlock entries: the grid its boxes are kept on (cells of 2^exponent), and
    // each side's lowest and highest cell end over the boxes kept there (NaN when one lets
    // every filter through). Only ever widened until the bucket closes its holes or a walk of a
    // hull finds all the block's boxes inside (both make it again), so it may be wider than its
    // boxes, never narrower.
    struct BLOCK_RANGE {
        SET_BOX low;
        SET_BOX high;
        int32_t exponent;
    };
    static constexpr size_t kBlock = 32;
    // An addition reads the count of holes and writes the array's end: the count comes first
    // so that both lie in the record's first cache line (a set without boxes touches no other;
    // at a hundred thousand objects each record an edit reaches is cold).
    struct Bucket {
        uint32_t holes = 0;
        std::vector<Entry> entries;
        std::vector<KEPT_BOX> boxes;        // a set with boxes: one per entry
        std::vector<BLOCK_RANGE> ranges;    // and one per block of entries
    };
    // Keeps the box at the slot, on its block's grid (made coarser when the box lies beyond
    // it), widening the block's range.
    void KeepBox(Bucket& bucket, size_t slot, const BOX2D& box);
    // Makes the ranges of the bucket's blocks [firstBlock, endBlock) again from their kept boxes.
    static void MakeRanges(Bucket& bucket, size_t firstBlock, size_t endBlock);
    // Widens the hull of the ranges by those of the bucket's blocks [firstBlock, endBlock).
    void WidenRangeHull(const Bucket& bucket, size_t firstBlock, size_t endBlock);
    // One index slot: the key and the array slot of its first item in set order.
    struct IndexSlot {
        int32_t key;
        uint32_t slot;   // kEmpty, or the array slot with kMoreBit when more items share the key
    };
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr uint32_t kMoreBit = 0x80000000u;

    size_t BucketOf(int32_t key) const;
    // The array slot of exactly this item in its bucket (linear), or SIZE_MAX.
    size_t SlotOf(const void* item, const Bucket& bucket) const;
    // The bucket and array slot of the item when the set keeps a box for it; null otherwise.
    const Bucket* KeptSlotOf(const void* item, size_t* slot) const;
    // Index position of the key, or SIZE_MAX.
    size_t FindIndex(int32_t key) const;
    void EraseIndexAt(size_t position);
    // Room in the index for the items (exact: no more than needed, for a known count).
    void GrowIndex(size_t items, bool exact);
    size_t NextIndex(size_t i) const { return i + 1 == m_index.size() ? 0 : i + 1; }
    // Takes the item out of its bucket's array (a hole) and out of the index.
    void* RemoveAt(int32_t key, uint32_t slot);
    size_t HomeOf(int32_t key) const;
    // Closes the holes of one bucket's array (no walk may be under way).
    void Compact(Bucket& bucket);
    void CompactAfterWalks();
    void Clear();

    std::vector<Bucket> m_buckets;
    std::vector<IndexSlot> m_index;   // empty, or at least 16 slots
    size_t m_indexUsed = 0;
    int32_t m_count = 0;
    uint32_t m_holes = 0;
    mutable int32_t m_walks = 0;
    uint64_t m_changes = 0;
    // Grows with every change of what a filtered walk would visit other than a removal:
    // additions, kept boxes or block grids changed, holes closed.
    uint64_t m_boxChanges = 0;
    bool m_withBoxes = false;
    // Over every block's range: each side's lowest and highest cell end (NaN when one lets every
    // filter through). Only ever widened, never narrower than a block's range: when bounds hold
    // it strictly, a walk for the items beyond them has no block to look into.
    SET_BOX m_rangeHullLow{__builtin_inff(), __builtin_inff(), __builtin_inff(), __builtin_inff()};
    SET_BOX m_rangeHullHigh{-__builtin_inff(), -__builtin_inff(), -__builtin_inff(), -__builtin_inff()};
    // The grid of the kept boxes; null until a walk needs it, and again after many changes.
    mutable std::unique_ptr<CObjectSetGrid> m_grid;
    friend struct ObjectSetGridAccess;
};

// An owning set of T, keyed by ObjectSetKey(const T&), that deletes its items. Its members
// are instantiated only where T is complete.
template <class T>
class CTypedObjectSet : public CObjectSet {
public:
    explicit CTypedObjectSet(int32_t bucketCount = 1000, bool withBoxes = false)
        : CObjectSet(bucketCount, withBoxes)
    {
    }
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
        T* Ahead(size_t distance) const
        {
            return static_cast<T*>(CObjectSet::Iterator::Ahead(distance));
        }
        Iterator& operator++()
        {
            CObjectSet::Iterator::operator++();
            return *this;
        }
    };
    Iterator begin() const { return Iterator(this); }
    Iterator end() const { return Iterator(); }

    // The walk over the items whose kept box passes the filter, for a range-for.
    class Filtered {
    public:
        Filtered(const CTypedObjectSet* set, const CBoxFilter& filter) : m_set(set), m_filter(filter) {}
        Iterator begin() const { return Iterator(m_set, m_filter); }
        Iterator end() const { return Iterator(); }

    private:
        const CTypedObjectSet* m_set;
        CBoxFilter m_filter;
    };
    Filtered Passing(const CBoxFilter& filter) const { return Filtered(this, filter); }

    // The walk in set order that fetches nothing ahead (see Iterator::NoFetch).
    class Unfetched {
    public:
        explicit Unfetched(const CTypedObjectSet* set) : m_set(set) {}
        Iterator begin() const { return Iterator(m_set, typename Iterator::NoFetch{}); }
        Iterator end() const { return Iterator(); }
        int GetCount() const { return m_set->GetCount(); }

    private:
        const CTypedObjectSet* m_set;
    };
    Unfetched WithoutFetching() const { return Unfetched(this); }
};

// The two kinds of the drawing window: objects keyed by their id, joints keyed by theirs,
// 1000 buckets each, deleting their items. Geometry knows neither class: the model defines
// ObjectSetKey for both and these constructors and destructors where CDrawObject and CNode
// are complete (the template members are instantiated there).
class CDrawObject;
class CNode;
int32_t ObjectSetKey(const CDrawObject& object);
int32_t ObjectSetKey(const CNode& node);

class CObjectsByKind;

class CDrawObjectSet : public CTypedObjectSet<CDrawObject> {
public:
    CDrawObjectSet();  // CTypedObjectSet<CDrawObject>(1000, with boxes)
    ~CDrawObjectSet() override;
    BOX2D GetItemBox(const void* item) const override;
    void SetItemPlace(void* item, CObjectSet* set, uint32_t slot) override;

    // The objects of one kind, in set order. The lists of the kinds asked for follow the
    // set's additions, removals and kind changes, so a query costs what changed since the
    // last one, not a walk of the set. The vector stays as it is until the next query.
    const std::vector<CDrawObject*>& OfKind(int32_t type) const;
    // How many objects of one kind the set holds, followed with every change (no walk).
    size_t CountOfKind(int32_t type) const;
    // An object of the set has changed kind (told by the object).
    void KindChanged(const CDrawObject& object, int32_t oldType);

    // The ids of the objects noted selected in this set, kept by the model
    // (CSelectedObjectIds): it may hold ids no longer selected or no longer here.
    struct KEPT_SELECTION {
        std::vector<int32_t> ids;
        size_t checked = 0;   // the list's length when last checked
    };
    KEPT_SELECTION& KeptSelection() const { return m_keptSelection; }

private:
    std::unique_ptr<CObjectsByKind> m_kinds;
    mutable KEPT_SELECTION m_keptSelection;
};

class CNodeSet : public CTypedObjectSet<CNode> {
public:
    CNodeSet();  // CTypedObjectSet<CNode>(1000)
    ~CNodeSet() override;
    // Adds the joint, noting it in the kept list when it comes selected (read, or put back
    // by an undo record).
    int Add(CNode* node);

    // The ids of the joints noted selected in this set, as for objects.
    CDrawObjectSet::KEPT_SELECTION& KeptSelection() const { return m_keptSelection; }

private:
    mutable CDrawObjectSet::KEPT_SELECTION m_keptSelection;
};
