#pragma once
// A keyed hash set of object pointers whose nodes form ONE forward chain: the buckets'
// runs in ascending bucket order, each run in the order of addition. That order is the
// iteration order that the files and the tie-breaks of the drawing rely on:
// ascending key modulo the bucket count, then order of addition (with 1000 buckets id 1000
// comes before id 1, and id 1002 follows id 2 in the same run).
//
// Iteration as every caller does it: node = GetFirstNode(), then GetCount() times read
// node->item and follow node->next (read next before removing the current item).
//
// Drawings hold 100k objects while the bucket count stays at 1000, so besides the chain the
// set keeps the last node of every run, back links and an index from key to its first node:
// adding, finding and removing cost O(1) instead of a walk along a run of ~100 nodes. The
// chain and therefore the order are exactly those of the plain bucket chain. An item's key
// is read once, when it is added (ids do not change while an object is in its set).

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CObjectSet {
public:
    struct Node {
        Node* next = nullptr;
        void* item = nullptr;
        Node* prev = nullptr;
        int32_t key = 0;
    };

    explicit CObjectSet(int32_t bucketCount);
    // Frees the nodes (never the items: the owning kinds dispose of them first).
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
    // Makes room in the key index for n more items (a reader that knows its count).
    void Reserve(int n);
    // Removes the first node, in chain order, whose item has the key and returns the item
    // (not disposed of: it now belongs to the caller); null when there is none or the key
    // is negative.
    void* RemoveByKey(int32_t key);
    // The first item, in chain order, with the key; null when there is none.
    void* Lookup(int32_t key) const;
    // True when a node holds exactly this pointer (linear).
    bool Contains(const void* item) const;
    Node* GetFirstNode() const { return m_count > 0 ? m_head : nullptr; }
    int GetCount() const { return m_count; }
    // Grows with every addition and removal (indexes kept beside the set compare it).
    uint64_t GetChangeCount() const { return m_changes; }
    int32_t GetBucketCount() const { return static_cast<int32_t>(m_buckets.size()); }
    // First node of a bucket's run, null when the bucket is empty.
    Node* GetBucketHead(int32_t bucket) const { return m_buckets[static_cast<size_t>(bucket)].first; }

protected:
    // Disposes of every item, frees every node, count 0 (for the owning kinds' destructors).
    void DisposeAll();

private:
    struct Run {
        Node* first = nullptr;
        Node* last = nullptr;
    };
    struct KeyEntry {
        Node* first = nullptr;  // the earliest added node with the key
        int32_t count = 0;      // nodes with the key (duplicates are rare)
    };

    int32_t BucketOf(int32_t key) const;
    void FreeNodes();

    std::vector<Run> m_buckets;
    std::unordered_map<int32_t, KeyEntry> m_keys;
    Node* m_head = nullptr;
    int32_t m_count = 0;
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
    static T* ItemOf(const Node* node) { return static_cast<T*>(node->item); }

    // Walks the chain in set order. The next node is read before the body runs, so the
    // body may remove (RemoveByKey) the item it is given, as the classic loops do.
    class Iterator {
    public:
        explicit Iterator(Node* node) : m_node(node), m_next(node ? node->next : nullptr) {}
        T* operator*() const { return static_cast<T*>(m_node->item); }
        Iterator& operator++()
        {
            m_node = m_next;
            m_next = m_node ? m_node->next : nullptr;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }

    private:
        Node* m_node;
        Node* m_next;
    };
    Iterator begin() const { return Iterator(GetFirstNode()); }
    Iterator end() const { return Iterator(nullptr); }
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
