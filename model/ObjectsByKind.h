#pragma once
// The objects of each kind asked for, in the order of the set that holds them, kept current
// with the set's changes: the set reports each addition, removal and kind change, and the
// next query of a kind applies what came since to its list. A list is made by one walk of
// the set the first time its kind is asked for, and again only when following the changes
// would cost more than that walk (a file read, say) or a change went unreported; a kind the
// counts below say the set lacks starts from an empty list instead.
//
// Beside the lists, the number of objects of every kind, kept with each change as it is told,
// so that asking whether a kind is there costs no walk even the first time; counted by a walk
// only after a change went unreported.
//
// Set order is bucket (the id's remainder by the number of buckets), then order of addition: an
// object added goes after every object of its bucket, so a list stays in order by inserting
// each addition after the last entry of its bucket. Each entry keeps its bucket beside it,
// since an entry whose removal is still to be applied may already be deleted.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CDrawObject;
class CDrawObjectSet;

class CObjectsByKind {
public:
    explicit CObjectsByKind(const CDrawObjectSet& set);

    const std::vector<CDrawObject*>& OfKind(int32_t type);
    // How many objects of the kind the set holds.
    size_t CountOf(int32_t type);

    // Told by the set before it counts the change.
    void Added(const CDrawObject& object);
    void Removed(const CDrawObject& object);
    // Changes no count of the set.
    void KindChanged(const CDrawObject& object, int32_t oldType);

private:
    struct CHANGE {
        const CDrawObject* object;
        int32_t bucket;
        int32_t type;       // the kind it was added or removed as; the old kind for a change
        int32_t newType;    // a kind change only
        enum Kind : uint8_t { ADDED, REMOVED, KIND } kind;
    };
    struct KIND_LIST {
        std::vector<CDrawObject*> objects;
        std::vector<int32_t> buckets;   // beside each object
        bool current = false;           // false: made again by a walk at the next query
    };

    // Takes one change of the set: noted for the next query, or, when the changes are
    // more than a walk of the set would cost, dropped with every list made stale.
    void Note(const CHANGE& change, bool counted);
    void Apply(const CHANGE& change);
    void Insert(KIND_LIST& list, const CHANGE& change);
    void Erase(KIND_LIST& list, const CHANGE& change);
    void MakeFromWalk(int32_t type, KIND_LIST& list);
    void DropAll();
    // A change went unreported: the lists and the counts are made again when next asked for.
    void LoseTrack();
    void Count(int32_t type, int delta);
    int32_t BucketOf(const CDrawObject& object) const;

    const CDrawObjectSet& m_set;
    std::unordered_map<int32_t, KIND_LIST> m_lists;
    std::vector<CHANGE> m_changes;
    std::unordered_map<int32_t, size_t> m_counts;
    bool m_countsCurrent = true;
    // The set's change count once every change noted so far is counted: any other count
    // means a change went unreported.
    uint64_t m_followedCount;
    // Entries moved while a query applies its changes; past the set's size a walk is cheaper.
    size_t m_moved = 0;
};
