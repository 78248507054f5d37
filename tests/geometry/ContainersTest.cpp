#include "geometry/FetchAhead.h"
#include "geometry/IdSet.h"
#include "geometry/ItemList.h"
#include "geometry/ObjectSet.h"
#include "geometry/PointerIndex.h"
#include "geometry/PointerMultiMap.h"
#include "geometry/PointerSet.h"
#include "geometry/Records.h"
#include "geometry/SmallArray.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Items are the characters of a string; a list is written as its items with the current
// one in brackets, e.g. "A[B]C".
char Items[] = "ABCDEFGHIJ";
void* Item(char c) { return &Items[c - 'A']; }

void Fill(CItemList& list, const std::string& items, int currentIndex)
{
    for (char c : items)
        list.AddTail(Item(c));
    list.SetPosition(0);
    for (int i = 0; i < currentIndex; ++i)
        list.StepNext();
}

std::string Show(const CItemList& list)
{
    std::string out;
    int n = 0;
    const CItemList::Node* prev = nullptr;
    for (const CItemList::Node* node = list.head; node; node = node->next, ++n) {
        EXPECT_EQ(node->prev, prev) << "broken back link";
        prev = node;
        const char c = *static_cast<const char*>(node->data);
        out += node == list.current ? std::string("[") + c + "]" : std::string(1, c);
    }
    EXPECT_EQ(list.tail, prev);
    EXPECT_EQ(list.count, n);
    if (n == 0) {
        EXPECT_EQ(list.current, nullptr);
    }
    return out;
}

}  // namespace

TEST(ItemList, InsertModes)
{
    struct Case {
        const char* before;
        int current;
        int mode;
        const char* after;
    } cases[] = {
        {"", 0, 0, "[X]"},       {"", 0, 2, "[X]"},       {"", 0, 3, "[X]"},       {"", 0, 7, "[X]"},
        {"ABC", 1, 0, "[X]ABC"}, {"ABC", 1, 1, "ABC[X]"}, {"ABC", 1, 2, "AB[X]C"}, {"ABC", 1, 3, "A[X]BC"},
        {"ABC", 1, 4, "ABC[X]"}, {"ABC", 1, 9, "ABC[X]"},
        {"ABC", 0, 3, "[X]ABC"},  // before the current head: new head
        {"ABC", 2, 2, "ABC[X]"},  // after the current tail: new tail
        {"A", 0, 2, "A[X]"},      {"A", 0, 3, "[X]A"},
    };
    Items[9] = 'X';
    for (const Case& c : cases) {
        CItemList list;
        Fill(list, c.before, c.current);
        const int count = list.Insert(c.mode, &Items[9]);
        EXPECT_EQ(Show(list), c.after) << c.before << " at " << c.current << " mode " << c.mode;
        EXPECT_EQ(count, list.count);
    }
}

TEST(ItemList, RemoveWhichThen)
{
    struct Case {
        const char* before;
        int current;
        int which, then;
        char removed;  // 0 for none
        const char* after;
    } cases[] = {
        {"", 0, 0, 0, 0, ""},
        {"ABC", 2, 2, 0, 0, "AB[C]"},   // nothing after the tail: no change
        {"ABC", 0, 3, 0, 0, "[A]BC"},   // nothing before the head
        {"ABCD", 1, 0, 0, 'A', "[B]CD"},
        {"ABCD", 1, 1, 4, 'D', "A[B]C"},
        {"ABCD", 1, 4, 2, 'B', "A[C]D"},
        {"ABCD", 3, 4, 2, 'D', "[A]BC"},  // the current tail goes: the head is next
        {"ABCD", 0, 4, 3, 'A', "BC[D]"},  // the current head goes: the tail is previous
        {"ABCD", 2, 4, 3, 'C', "A[B]D"},
        {"ABCD", 1, 4, 0, 'B', "[A]CD"},
        {"ABCD", 1, 4, 1, 'B', "AC[D]"},
        {"ABCD", 1, 4, 4, 'B', "A[C]D"},  // current must not stay on the freed node
        {"ABCD", 1, 2, 4, 'C', "A[B]D"},
        {"ABCD", 1, 2, 2, 'C', "AB[D]"},  // next of current after the unlink
        {"ABC", 1, 2, 4, 'C', "A[B]"},    // the node after current was the tail
        {"ABC", 1, 3, 4, 'A', "[B]C"},    // the node before current was the head
        {"ABC", 1, 3, 3, 'A', "B[C]"},   // current lost its predecessor: the tail
        {"A", 0, 4, 2, 'A', ""},
    };
    for (const Case& c : cases) {
        CItemList list;
        Fill(list, c.before, c.current);
        void* data = list.Remove(c.which, c.then);
        const std::string label =
            std::string(c.before) + " at " + std::to_string(c.current) + " remove " +
            std::to_string(c.which) + "," + std::to_string(c.then);
        EXPECT_EQ(data, c.removed ? Item(c.removed) : nullptr) << label;
        EXPECT_EQ(Show(list), c.after) << label;
    }
}

TEST(ItemList, PositioningAndStatus)
{
    struct Case {
        const char* items;
        int current;
        int how;
        int position;     // index of current afterwards
        int result;       // SetPosition: index of the node returned, -1 null
        int status;       // MoveCurrent
    } cases[] = {
        {"ABC", 1, 0, 0, 0, 0},  {"ABC", 1, 1, 2, 2, 1},
        {"ABC", 0, 2, 1, 0, 2},  {"ABC", 2, 2, 0, 0, 0},   // wraps to the head, returns the head
        {"ABC", 2, 3, 1, 1, 3},  {"ABC", 0, 3, 2, -1, 1},  // wraps to the tail, returns null
        {"ABC", 1, 4, 1, 0, 4},  {"ABC", 1, 7, 1, 0, 7},
        {"A", 0, 2, 0, 0, 0},    {"A", 0, 3, 0, -1, 1},
    };
    for (const Case& c : cases) {
        CItemList a, b;
        Fill(a, c.items, c.current);
        Fill(b, c.items, c.current);
        CItemList::Node* node = a.SetPosition(c.how);
        const int status = b.MoveCurrent(c.how);
        int position = 0, result = -1, i = 0;
        for (CItemList::Node* n = a.head; n; n = n->next, ++i) {
            if (n == a.current)
                position = i;
            if (n == node)
                result = i;
        }
        EXPECT_EQ(position, c.position) << c.items << " " << c.current << " how " << c.how;
        EXPECT_EQ(result, c.result) << c.items << " " << c.current << " how " << c.how;
        EXPECT_EQ(status, c.status) << c.items << " " << c.current << " how " << c.how;
        EXPECT_EQ(Show(a), Show(b)) << "MoveCurrent moves like SetPosition";
    }
    CItemList empty;
    EXPECT_EQ(empty.SetPosition(0), nullptr);
    EXPECT_EQ(empty.SetPosition(3), nullptr);
    EXPECT_EQ(empty.MoveCurrent(2), 1);
    EXPECT_EQ(empty.MoveCurrent(9), 1);
    empty.StepNext();
    EXPECT_EQ(empty.RemoveHead(), nullptr);
}

TEST(ItemList, RemoveHeadAndRemoveItem)
{
    CItemList list;
    Fill(list, "ABC", 2);
    EXPECT_EQ(list.RemoveHead(), Item('A'));
    EXPECT_EQ(Show(list), "[B]C");

    CItemList repeated;
    Fill(repeated, "ABAC", 3);
    repeated.RemoveItem(Item('A'));
    EXPECT_EQ(Show(repeated), "[B]C");

    CItemList all;
    Fill(all, "AAA", 1);
    all.RemoveItem(Item('A'));
    EXPECT_EQ(Show(all), "");

    CItemList tailMatch;
    Fill(tailMatch, "BCA", 0);
    tailMatch.RemoveItem(Item('A'));
    EXPECT_EQ(Show(tailMatch), "[B]C");
}

TEST(ItemList, DestroyRefusesAListWithNodes)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);

    CItemList* list = CItemList::Create();
    ASSERT_NE(list, nullptr);
    list->AddTail(Item('A'));
    EXPECT_EQ(CItemList::Destroy(list), 8);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "TESSARO Internal debug error 100");
    EXPECT_EQ(driver.Boxes()[0].caption, "Unexpected error");
    EXPECT_EQ(driver.Boxes()[0].flags, MB_OK);
    EXPECT_EQ(driver.Boxes()[0].owner, nullptr);
    EXPECT_EQ(driver.BeepCount(), 1);
    EXPECT_EQ(list->count, 1);  // intact

    EXPECT_EQ(list->RemoveHead(), Item('A'));
    EXPECT_EQ(CItemList::Destroy(list), 0);
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

TEST(ItemList, DrainList)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    auto block = [] { return std::malloc(16); };

    CItemList* wrongKind = CItemList::Create();
    wrongKind->AddTail(Item('A'));
    EXPECT_EQ(DrainList(wrongKind, 7), 9);
    EXPECT_EQ(wrongKind->count, 1);
    wrongKind->RemoveHead();
    EXPECT_EQ(DrainList(wrongKind, 7), 0);  // an empty list of any kind is destroyed

    CItemList* points = CItemList::Create();
    for (int i = 0; i < 3; ++i)
        points->AddTail(block());
    EXPECT_EQ(DrainList(points, 62), 0);
    EXPECT_TRUE(driver.Boxes().empty());

    // A null pointer stops the draining; the refused destroy is reported.
    CItemList* gap = CItemList::Create();
    gap->AddTail(block());
    gap->AddTail(nullptr);
    void* kept = block();
    gap->AddTail(kept);
    EXPECT_EQ(DrainList(gap, 50), 9);
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(gap->count, 1);
    std::free(gap->RemoveHead());
    EXPECT_EQ(CItemList::Destroy(gap), 0);
}

namespace {

struct Keyed {
    int32_t id;
    int* deleted = nullptr;
    // For a set with boxes: the item's box and where the set said it lies.
    BOX2D box{};
    CObjectSet* set = nullptr;
    uint32_t slot = 0;
    // Whether the item takes part in a hull (an invisible object does not).
    bool counts = true;
    ~Keyed()
    {
        if (deleted)
            ++*deleted;
    }
    // Every box change goes to the set that holds the item.
    void SetBox(const BOX2D& b)
    {
        box = b;
        if (set)
            set->UpdateBox(id, slot, this, b);
    }
};
int32_t ObjectSetKey(const Keyed& k) { return k.id; }

class CBoxedSet : public CTypedObjectSet<Keyed> {
public:
    explicit CBoxedSet(int32_t buckets) : CTypedObjectSet<Keyed>(buckets, true) {}
    BOX2D GetItemBox(const void* item) const override { return static_cast<const Keyed*>(item)->box; }
    void SetItemPlace(void* item, CObjectSet* set, uint32_t slot) override
    {
        static_cast<Keyed*>(item)->set = set;
        static_cast<Keyed*>(item)->slot = slot;
    }
};

// The cells the set keeps for an item hold each side of its box, and sides within the model's
// coordinates lie in cells no wider than maxWidth; a box with a NaN side, or one with xmin
// above xmax, may be kept as passing every filter (NaN cells). Returns a description of the
// first fault, or "".
std::string KeptCellsFault(const CObjectSet& set, const Keyed* k, double maxWidth)
{
    SET_BOX low, high;
    if (!set.GetKeptBox(k, &low, &high))
        return "no kept box";
    const double sides[4] = {k->box.xmin, k->box.ymin, k->box.xmax, k->box.ymax};
    const float lows[4] = {low.xmin, low.ymin, low.xmax, low.ymax};
    const float highs[4] = {high.xmin, high.ymin, high.xmax, high.ymax};
    if (std::isnan(lows[0])) {
        const bool mayPassAll = std::isnan(sides[0]) || std::isnan(sides[1]) || std::isnan(sides[2]) ||
                                std::isnan(sides[3]) || sides[0] > sides[2];
        return mayPassAll ? "" : "kept as passing every filter";
    }
    for (int i = 0; i < 4; ++i) {
        if (!(double(lows[i]) <= sides[i] && sides[i] <= double(highs[i])))
            return "side " + std::to_string(i) + " outside its cell";
        if (std::fabs(sides[i]) <= 1e9 && !(double(highs[i]) - double(lows[i]) <= maxWidth))
            return "side " + std::to_string(i) + " in a wide cell";
    }
    return "";
}

// A filter passes a kept box when some box with sides in its cells may pass.
bool PassesKept(const CObjectSet& set, const CBoxFilter& filter, const Keyed* k)
{
    SET_BOX low, high;
    return set.GetKeptBox(k, &low, &high) && filter.MayPass(low, high);
}

std::vector<int32_t> Order(const CTypedObjectSet<Keyed>& set)
{
    std::vector<int32_t> ids;
    for (const Keyed* k : set)
        ids.push_back(k->id);
    EXPECT_EQ(int(ids.size()), set.GetCount()) << "walk and count differ";
    return ids;
}

}  // namespace

TEST(ObjectSet, ChainOrderIsBucketOrderThenAdditionOrder)
{
    int deleted = 0;
    {
        CTypedObjectSet<Keyed> set(1000);
        for (int32_t id : {1000, 2, 1002, 5})
            set.Add(new Keyed{id, &deleted});
        EXPECT_EQ(Order(set), (std::vector<int32_t>{1000, 2, 1002, 5}));

        Keyed* two = set.RemoveByKey(2);
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(deleted, 0);  // handed back, not disposed of
        delete two;
        EXPECT_EQ(Order(set), (std::vector<int32_t>{1000, 1002, 5}));
        EXPECT_EQ(set.Lookup(1002)->id, 1002);
        EXPECT_EQ(set.Lookup(2), nullptr);

        set.Add(new Keyed{3, &deleted});
        set.Add(new Keyed{1, &deleted});
        set.Add(new Keyed{2002, &deleted});
        set.Add(new Keyed{999, &deleted});
        EXPECT_EQ(Order(set), (std::vector<int32_t>{1000, 1, 1002, 2002, 3, 5, 999}));

        // Removing the first of a run at the front of the chain and the last of the chain.
        delete set.RemoveByKey(1000);
        delete set.RemoveByKey(999);
        EXPECT_EQ(Order(set), (std::vector<int32_t>{1, 1002, 2002, 3, 5}));
        delete set.RemoveByKey(1);
        delete set.RemoveByKey(1002);
        EXPECT_EQ(Order(set), (std::vector<int32_t>{2002, 3, 5}));
        EXPECT_EQ(set.RemoveByKey(7), nullptr);
        EXPECT_EQ(set.RemoveByKey(-3), nullptr);
        EXPECT_EQ(set.Lookup(-3), nullptr);
        EXPECT_EQ(deleted, 5);
    }
    EXPECT_EQ(deleted, 8);  // the set deletes what it still holds
}

TEST(ObjectSet, DuplicateKeysAndContains)
{
    CTypedObjectSet<Keyed> set(1000);
    EXPECT_FALSE(set.Contains(nullptr));
    Keyed* first = new Keyed{7};
    Keyed* second = new Keyed{7};
    set.Add(first);
    set.Add(new Keyed{1007});
    set.Add(second);
    EXPECT_EQ(Order(set), (std::vector<int32_t>{7, 1007, 7}));
    EXPECT_EQ(set.Lookup(7), first);
    EXPECT_TRUE(set.Contains(second));
    Keyed stranger{7};
    EXPECT_FALSE(set.Contains(&stranger));
    EXPECT_EQ(set.RemoveByKey(7), first);
    delete first;
    EXPECT_EQ(set.Lookup(7), second);
    EXPECT_EQ(set.GetCount(), 2);
}

TEST(ObjectSet, IterationMayRemoveTheCurrentItem)
{
    CTypedObjectSet<Keyed> set(10);
    for (int32_t id = 0; id < 30; ++id)
        set.Add(new Keyed{id});
    std::vector<int32_t> seen;
    for (Keyed* k : set) {
        seen.push_back(k->id);
        if (k->id % 3 == 0)
            delete set.RemoveByKey(k->id);
    }
    EXPECT_EQ(seen.size(), 30u);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 10);  // bucket order
    EXPECT_EQ(set.GetCount(), 20);
}

TEST(ObjectSet, BaseSetKeysEverythingZeroAndOwnsNothing)
{
    CObjectSet set(1000);
    int a = 1, b = 2;
    set.Add(&a);
    set.Add(&b);
    EXPECT_EQ(set.Lookup(0), &a);
    EXPECT_EQ(set.RemoveByKey(0), &a);
    EXPECT_EQ(*set.begin(), &b);
}

TEST(ObjectSet, MatchesThePlainBucketChainUnderRandomEdits)
{
    // Reference: one list per bucket in order of addition, concatenated in bucket order; a
    // walk goes to the item that followed the current one when it arrived there.
    // Boxes: the cells kept beside each pointer must hold the item's box through adds,
    // removes, box changes (also during walks) and closing of holes, and a walk over the items
    // that pass a filter must visit exactly those whose kept cells may pass.
    const int32_t buckets = 7;
    std::vector<std::vector<Keyed*>> model(buckets);
    CBoxedSet set(buckets);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    // Few keys (many duplicates) first, then many (the arrays grow, holes are closed).
    int32_t keyRange = 40;
    auto chain = [&model] {
        std::vector<Keyed*> all;
        for (const auto& r : model)
            all.insert(all.end(), r.begin(), r.end());
        return all;
    };
    auto firstWithKey = [&model](int32_t key) -> Keyed* {
        for (Keyed* item : model[static_cast<size_t>(key % buckets)])
            if (item->id == key)
                return item;
        return nullptr;
    };
    // Small boxes on a 20 x 20 field, some with a NaN side, a side beyond the float range or
    // one that differs from a neighbour below float precision; now and then one far out
    // (its block goes over to a coarser grid) or tiny.
    auto randomBox = [&] {
        const double x = double(next() % 20), y = double(next() % 20);
        BOX2D b;
        b.Set(x, y, x + double(next() % 5), y + double(next() % 5));
        switch (next() % 20) {
        case 0: b.xmin = std::nan(""); break;
        case 1: b.xmax = 1e300; break;
        case 2: b.ymin = -1e300; break;
        case 3: b.ymin = y + 1e-9; break;
        case 4: b.xmax = x - 1e-9; break;
        case 5: b.Set(-x * 1e-12, y * 1e-300, 0.0, 1e-310); break;
        case 6: if (next() % 8 == 0) b.xmax = x * 1e5; break;
        default: break;
        }
        return b;
    };
    // Cells of 1/8192 of the field or finer, up to 128 in a block that took a far box.
    const double coarsest = 128;
    auto randomFilter = [&] {
        const double x = double(next() % 20) + 1e-9, y = double(next() % 20);
        CBoxFilter filter;
        switch (next() % 3) {
        case 0:   // a pick
            filter.AtMost(CBoxFilter::XMIN, x).AtLeast(CBoxFilter::XMAX, x);
            filter.AtMost(CBoxFilter::YMIN, y).AtLeast(CBoxFilter::YMAX, y);
            break;
        case 1:   // a window
            filter.AtLeast(CBoxFilter::XMIN, x - 6).AtLeast(CBoxFilter::YMIN, y - 6);
            filter.AtMost(CBoxFilter::XMAX, x + 6).AtMost(CBoxFilter::YMAX, y + 6);
            break;
        default:  // everything
            break;
        }
        return filter;
    };
    auto passes = [&set](const CBoxFilter& filter, const Keyed* k) { return PassesKept(set, filter, k); };
    auto add = [&](int32_t key) {
        Keyed* k = new Keyed{key};
        k->box = randomBox();
        set.Add(k);
        model[static_cast<size_t>(key % buckets)].push_back(k);
    };
    auto removeFirst = [&](int32_t key) {
        Keyed* expected = firstWithKey(key);
        if (expected) {
            auto& run = model[static_cast<size_t>(key % buckets)];
            run.erase(std::find(run.begin(), run.end(), expected));
        }
        Keyed* removed = set.RemoveByKey(key);
        EXPECT_EQ(removed, expected) << "key " << key;
        delete removed;
    };
    auto check = [&](int step) {
        std::vector<Keyed*> actual;
        for (Keyed* k : set)
            actual.push_back(k);
        ASSERT_EQ(actual, chain()) << "step " << step;
        ASSERT_EQ(set.GetCount(), int(actual.size()));
        for (int32_t k = 0; k < keyRange; ++k)
            ASSERT_EQ(set.Lookup(k), firstWithKey(k)) << "key " << k << " step " << step;
        for (Keyed* k : actual)
            ASSERT_EQ(KeptCellsFault(set, k, coarsest), "") << "key " << k->id << " step " << step;
        const CBoxFilter filter = randomFilter();
        std::vector<Keyed*> passing, expected;
        for (Keyed* k : set.Passing(filter))
            passing.push_back(k);
        for (Keyed* k : actual)
            if (passes(filter, k))
                expected.push_back(k);
        ASSERT_EQ(passing, expected) << "step " << step;
        // Gathered in one pass, after what the vector already held.
        std::vector<void*> collected{nullptr}, held{nullptr};
        set.CollectPassing(filter, collected);
        held.insert(held.end(), expected.begin(), expected.end());
        ASSERT_EQ(collected, held) << "step " << step;
    };
    auto changeBox = [&](int32_t key) {
        if (Keyed* k = firstWithKey(key))
            k->SetBox(randomBox());
    };

    for (int step = 0; step < 4000; ++step) {
        if (step == 2000) {
            // Many keys from now on: the index is made just large enough for them, then grows.
            keyRange = 600;
            set.Reserve(300);
        }
        const int32_t key = static_cast<int32_t>(next() % uint32_t(keyRange));
        const uint32_t what = next() % 20;
        if (what < 12) {
            add(key);
        } else if (what < 17) {
            removeFirst(key);
        } else if (what == 17) {
            changeBox(key);
        } else if (what == 18) {
            // A walk over the items that pass a filter, editing as it goes (boxes too, of
            // the item it goes to next among others): the next item is the first from the
            // one that followed on arrival whose box passes when the walk moves on.
            const CBoxFilter filter = randomFilter();
            auto successor = [&chain](Keyed* k) -> Keyed* {
                const std::vector<Keyed*> all = chain();
                auto at = std::find(all.begin(), all.end(), k);
                return at == all.end() || at + 1 == all.end() ? nullptr : *(at + 1);
            };
            auto firstPassingFrom = [&](Keyed* k) {
                while (k && !passes(filter, k))
                    k = successor(k);
                return k;
            };
            const std::vector<Keyed*> before = chain();
            Keyed* current = firstPassingFrom(before.empty() ? nullptr : before.front());
            Keyed* following = current ? successor(current) : nullptr;
            int visits = 0;
            for (Keyed* k : set.Passing(filter)) {
                ASSERT_EQ(k, current) << "step " << step << " filtered visit " << visits;
                ++visits;
                const uint32_t edit = next() % 6;
                const int32_t other = static_cast<int32_t>(next() % uint32_t(keyRange));
                if (edit == 0 && firstWithKey(k->id) != following)
                    removeFirst(k->id);
                else if (edit == 1)
                    add(other);
                else if (edit == 2 && firstWithKey(other) != following)
                    removeFirst(other);
                else if (edit == 3 && following)
                    following->SetBox(randomBox());
                else if (edit == 4)
                    changeBox(other);
                current = firstPassingFrom(following);
                following = current ? successor(current) : nullptr;
            }
            ASSERT_EQ(current, nullptr) << "filtered walk ended early, step " << step;
        } else {
            // A walk that edits as it goes: removes the current item, adds, removes others
            // (never the one it goes to next, which the plain chain could not survive).
            std::vector<Keyed*> before = chain();
            Keyed* current = before.empty() ? nullptr : before.front();
            auto successor = [&chain](Keyed* k) -> Keyed* {
                const std::vector<Keyed*> all = chain();
                auto at = std::find(all.begin(), all.end(), k);
                return at == all.end() || at + 1 == all.end() ? nullptr : *(at + 1);
            };
            Keyed* following = current ? successor(current) : nullptr;
            int visits = 0;
            for (Keyed* k : set) {
                ASSERT_EQ(k, current) << "step " << step << " visit " << visits;
                ++visits;
                const uint32_t edit = next() % 6;
                const int32_t other = static_cast<int32_t>(next() % uint32_t(keyRange));
                if (edit <= 1 && firstWithKey(k->id) != following)
                    removeFirst(k->id);
                else if (edit == 2)
                    add(other);
                else if (edit == 3 && firstWithKey(other) != following)
                    removeFirst(other);
                else if (edit == 4)
                    changeBox(other);
                current = following;
                following = current ? successor(current) : nullptr;
            }
            ASSERT_EQ(current, nullptr) << "walk ended early, step " << step;
        }
        if (step % 50 == 0 || step > 3950 || what >= 17)
            check(step);
    }
}

TEST(ObjectSet, BoxFilterNeverRejectsWhatTheExactTestTakes)
{
    // side > bound (at least) or side < bound (at most) in doubles: the filter must let the
    // box through, however close the two are; far apart, the wrong side is turned away.
    const double nan = std::nan("");
    struct Case {
        const char* name;
        double side, bound;
        bool atLeast;
        bool passes;
    };
    const Case cases[] = {
        {"just above, below float precision", 1.0 + 1e-12, 1.0, true, true},
        {"just below, below float precision", 1.0 - 1e-12, 1.0, false, true},
        {"between two floats above 2^24", 16777216.75, 16777216.5, true, true},
        {"beyond the float range", 1e300, 1e299, true, true},
        {"both below minus the float range", -1e299, -1e300, true, true},
        {"at most, beyond the float range", -1e300, -1e299, false, true},
        {"negative zero against zero", -0.0, 0.0, false, true},
        {"NaN side", nan, 5.0, true, true},
        {"NaN bound", 5.0, nan, false, true},
        {"far below", 0.0, 1.0, true, false},
        {"far above", 2.0, 1.0, false, false},
        {"huge below a finite bound", -1e300, 1.0, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (int side = CBoxFilter::XMIN; side <= CBoxFilter::YMAX; ++side) {
            BOX2D box;
            box.Set(0.5, 0.5, 0.5, 0.5);
            (&box.xmin)[side] = test.side;
            CBoxFilter filter;
            if (test.atLeast)
                filter.AtLeast(CBoxFilter::Side(side), test.bound);
            else
                filter.AtMost(CBoxFilter::Side(side), test.bound);
            EXPECT_EQ(filter.Passes(CBoxFilter::Round(box)), test.passes) << "side " << side;
        }
    }
    // A set without boxes walks every item whatever the filter.
    CTypedObjectSet<Keyed> plain(10);
    for (int32_t id = 0; id < 5; ++id)
        plain.Add(new Keyed{id});
    CBoxFilter none;
    none.AtLeast(CBoxFilter::XMIN, 1e9);
    int walked = 0;
    for (Keyed* k : plain.Passing(none))
        walked += k != nullptr;
    EXPECT_EQ(walked, 5);
    delete plain.RemoveByKey(2);
    std::vector<void*> collected;
    plain.CollectPassing(none, collected);
    std::vector<void*> everyItem;
    for (Keyed* k : plain)
        everyItem.push_back(k);
    EXPECT_EQ(collected, everyItem);
    EXPECT_EQ(collected.size(), 4u);
}

TEST(ObjectSet, KeptBoxesOfEveryKindLetThroughWhatTheExactTestTakes)
{
    // One bucket, so that the boxes share blocks: the first block starts on the fine grid of a
    // small box near the origin; the wide and far boxes make it coarser, which must keep the
    // small boxes inside their cells. Each box must pass a pick at each of its corners and a
    // window that is exactly the box; a pick far from every box of building coordinates must
    // turn them away.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        const char* name;
        BOX2D box;
        // What a pick far from the building does: turns the box away, takes it (the exact
        // test would), or either (a box that may be kept as passing every filter).
        enum { AWAY, TAKEN, EITHER } farPick;
    };
    const Case cases[] = {
        {"small near the origin", {0.25, 0.5, 1.75, 2.0}, Case::AWAY},
        {"a point", {3.0, -3.0, 3.0, -3.0}, Case::AWAY},
        {"tiny sides", {-1e-300, 1e-300, 5e-324, 1e-200}, Case::AWAY},
        {"negative tiny sides", {-5e-324, -1e-310, -0.0, 0.0}, Case::AWAY},
        {"a building far from the origin", {5e6, -5e6, 5e6 + 12.5, -5e6 + 0.001}, Case::AWAY},
        {"wider than the block's grid", {-1e6, -2e6, 1e6, 2e6}, Case::AWAY},
        {"sides near the coordinate limit", {-999999999.5, 0.0, 999999999.5, 1.0}, Case::AWAY},
        {"beyond the coordinate limit", {2e9, 2e9, 3e9, 3e9}, Case::AWAY},
        {"beyond the float range", {-1e300, -1e39, 1e39, 1e300}, Case::TAKEN},
        {"infinite sides", {-inf, -inf, inf, inf}, Case::TAKEN},
        {"an infinite left side only", {-inf, 4.0, 8.0, 9.0}, Case::AWAY},
        {"a NaN side", {1.0, nan, 2.0, 3.0}, Case::EITHER},
        {"all NaN", {nan, nan, nan, nan}, Case::EITHER},
        {"xmin above xmax", {7.0, 1.0, 6.0, 2.0}, Case::EITHER},
        {"small again after the coarse ones", {0.125, 0.125, 0.25, 0.25}, Case::AWAY},
    };
    CBoxedSet set(1);
    std::vector<Keyed*> items;
    auto check = [&](const Case& test, Keyed* k) {
        SCOPED_TRACE(test.name);
        const BOX2D& b = test.box;
        EXPECT_EQ(KeptCellsFault(set, k, 65536), "");
        std::vector<CBoxFilter> takes;
        for (double x : {b.xmin, b.xmax})
            for (double y : {b.ymin, b.ymax}) {
                CBoxFilter pick;
                pick.AtMost(CBoxFilter::XMIN, x).AtLeast(CBoxFilter::XMAX, x);
                pick.AtMost(CBoxFilter::YMIN, y).AtLeast(CBoxFilter::YMAX, y);
                takes.push_back(pick);
            }
        CBoxFilter window;
        window.AtLeast(CBoxFilter::XMIN, b.xmin).AtLeast(CBoxFilter::YMIN, b.ymin);
        window.AtMost(CBoxFilter::XMAX, b.xmax).AtMost(CBoxFilter::YMAX, b.ymax);
        takes.push_back(window);
        for (size_t f = 0; f < takes.size(); ++f) {
            bool found = false;
            for (Keyed* passing : set.Passing(takes[f]))
                found |= passing == k;
            // (A box with a NaN side passes every filter.)
            EXPECT_TRUE(found) << "filter " << f;
        }
        CBoxFilter far;
        far.AtMost(CBoxFilter::XMIN, 3e7).AtLeast(CBoxFilter::XMAX, 3e7);
        far.AtMost(CBoxFilter::YMIN, 3e7).AtLeast(CBoxFilter::YMAX, 3e7);
        bool farFound = false;
        for (Keyed* passing : set.Passing(far))
            farFound |= passing == k;
        if (test.farPick != Case::EITHER) {
            EXPECT_EQ(farFound, test.farPick == Case::TAKEN);
        }
    };
    int32_t id = 0;
    for (const Case& test : cases) {
        Keyed* k = new Keyed{id++};
        k->box = test.box;
        set.Add(k);
        items.push_back(k);
        check(test, k);
    }
    for (size_t i = 0; i < items.size(); ++i)
        check(cases[i], items[i]);
    // The same boxes given again through box changes, in reverse order, after the block went
    // coarse; then with holes closed.
    for (size_t i = items.size(); i-- > 0;)
        items[i]->SetBox(cases[i].box);
    for (size_t i = 0; i < items.size(); ++i)
        check(cases[i], items[i]);
    for (int32_t extra = 100; extra < 140; ++extra) {
        set.Add(new Keyed{extra});
        delete set.RemoveByKey(extra);
    }
    for (size_t i = 0; i < items.size(); ++i)
        check(cases[i], items[i]);
}

TEST(ObjectSet, BlockRangeIsTheHullOfItsKeptBoxesAfterTheGridGoesCoarser)
{
    // One bucket, one block: small boxes away from the origin, then a box that makes the
    // block's grid coarser, added or given to an item already there. The block's range must
    // be exactly the hull of the cells its boxes are kept in now: neither the zeroes of the
    // slot being added nor the changed item's old box may widen it.
    struct Case {
        const char* name;
        bool byChange;
    };
    const Case cases[] = {{"coarse box added", false}, {"box changed to a coarse one", true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CBoxedSet set(1);
        std::vector<Keyed*> items;
        for (int32_t id = 0; id < 6; ++id) {
            Keyed* k = new Keyed{id};
            k->box = BOX2D{100.0 + id, 200.0, 101.5 + id, 201.0};
            set.Add(k);
            items.push_back(k);
        }
        const BOX2D coarse{5000.0, 6000.0, 9.0e5, 8.0e5};
        if (test.byChange) {
            items[2]->SetBox(coarse);
        } else {
            Keyed* k = new Keyed{6};
            k->box = coarse;
            set.Add(k);
            items.push_back(k);
        }
        SET_BOX hullLow{INFINITY, INFINITY, INFINITY, INFINITY};
        SET_BOX hullHigh{-INFINITY, -INFINITY, -INFINITY, -INFINITY};
        for (Keyed* k : items) {
            SET_BOX low, high;
            ASSERT_TRUE(set.GetKeptBox(k, &low, &high));
            hullLow = {std::min(hullLow.xmin, low.xmin), std::min(hullLow.ymin, low.ymin),
                       std::min(hullLow.xmax, low.xmax), std::min(hullLow.ymax, low.ymax)};
            hullHigh = {std::max(hullHigh.xmin, high.xmin), std::max(hullHigh.ymin, high.ymin),
                        std::max(hullHigh.xmax, high.xmax), std::max(hullHigh.ymax, high.ymax)};
        }
        SET_BOX low, high;
        ASSERT_TRUE(set.GetBlockRange(items[0], &low, &high));
        EXPECT_EQ(low.xmin, hullLow.xmin);
        EXPECT_EQ(low.ymin, hullLow.ymin);
        EXPECT_EQ(low.xmax, hullLow.xmax);
        EXPECT_EQ(low.ymax, hullLow.ymax);
        EXPECT_EQ(high.xmin, hullHigh.xmin);
        EXPECT_EQ(high.ymin, hullHigh.ymin);
        EXPECT_EQ(high.xmax, hullHigh.xmax);
        EXPECT_EQ(high.ymax, hullHigh.ymax);
        EXPECT_GT(low.xmin, 0.0f);
    }
}

namespace {

// The hull of the boxes of the items that count, as a drawing's extents are made: fmin and
// fmax side by side from sentinels, and whether any item counted.
struct Hull {
    BOX2D box{1.7e200, 1.7e200, -1.7e200, -1.7e200};
    bool any = false;
    void Take(const Keyed& k)
    {
        if (!k.counts)
            return;
        box = BOX2D{std::fmin(box.xmin, k.box.xmin), std::fmin(box.ymin, k.box.ymin),
                    std::fmax(box.xmax, k.box.xmax), std::fmax(box.ymax, k.box.ymax)};
        any = true;
    }
    bool operator==(const Hull& other) const
    {
        return any == other.any && std::memcmp(&box, &other.box, sizeof box) == 0;
    }
};

std::string Describe(const Hull& hull)
{
    char text[200];
    std::snprintf(text, sizeof text, "%a %a %a %a any %d", hull.box.xmin, hull.box.ymin,
                  hull.box.xmax, hull.box.ymax, int(hull.any));
    return text;
}

// The hull by the walk that passes over the items inside it; the items visited are listed.
Hull HullPassingOver(const CObjectSet& set, std::unordered_set<const Keyed*>* visited)
{
    Hull hull;
    set.ForEachBeyond(hull.box, [&](void* item) {
        visited->insert(static_cast<const Keyed*>(item));
        hull.Take(*static_cast<const Keyed*>(item));
    });
    return hull;
}

// Whether some fmin or fmax could take a side from the box: it does not lie strictly inside.
bool ReachesOut(const BOX2D& box, const BOX2D& hull)
{
    return !(box.xmin > hull.xmin && box.ymin > hull.ymin && box.xmax < hull.xmax &&
             box.ymax < hull.ymax);
}

}  // namespace

TEST(ObjectSet, HullWalkMakesTheHullOfTheWalkOverEveryItem)
{
    // Plans of several kinds edited at random (items added, removed, moved, made to count or
    // not), the hull made by the walk that passes over items must be bit for bit the hull of
    // the plain walk, and an item passed over must lie strictly inside that hull.
    struct Plan {
        const char* name;
        double origin, size;   // boxes on [origin, origin + size)^2 in steps of size / 64
        int32_t buckets;
        int keys;
    };
    const Plan plans[] = {
        {"small field, few buckets", 0.0, 20.0, 3, 300},
        {"about the origin (signed zeros at the edges)", -8.0, 16.0, 7, 400},
        {"far from the origin", 3.0e6, 500.0, 5, 400},
        {"many buckets of one item or none", -1.0e3, 2.0e3, 1000, 600},
    };
    for (const Plan& plan : plans) {
        SCOPED_TRACE(plan.name);
        CBoxedSet set(plan.buckets);
        std::vector<Keyed*> items;
        uint32_t seed = 777;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        const double step = plan.size / 64.0;
        auto randomBox = [&] {
            const double x = plan.origin + step * double(next() % 64);
            const double y = plan.origin + step * double(next() % 64);
            BOX2D b{x, y, x + step * double(next() % 4), y + step * double(next() % 4)};
            switch (next() % 24) {
            case 0: b.xmin = std::nan(""); break;
            case 1: b.ymax = std::nan(""); break;
            case 2: b = BOX2D{NAN, NAN, NAN, NAN}; break;
            case 3: b.xmax = 1e300; break;              // beyond the grid: an open cell
            case 4: b.ymin = -INFINITY; break;
            case 5: b.xmin = -0.0; b.xmax = 0.0; break;  // ties of signed zeros
            case 6: b.ymin = 0.0; b.ymax = -0.0; break;
            case 7: b.xmax = x * 1e5 + 1e4; break;       // the block's grid goes coarser
            case 8: b = BOX2D{x, y, x - step, y - step}; break;   // xmin above xmax
            case 9: b.ymax = std::nextafter(b.ymax, 1e300); break;
            default: break;
            }
            return b;
        };
        auto add = [&] {
            Keyed* k = new Keyed{int32_t(next() % uint32_t(plan.keys))};
            k->box = randomBox();
            k->counts = next() % 5 != 0;
            set.Add(k);
            items.push_back(k);
        };
        auto check = [&](int round) {
            Hull plain;
            for (const Keyed* k : set)
                plain.Take(*k);
            std::unordered_set<const Keyed*> visited;
            const Hull passing = HullPassingOver(set, &visited);
            ASSERT_TRUE(passing == plain) << "round " << round << ": " << Describe(passing)
                                          << " instead of " << Describe(plain);
            for (const Keyed* k : set) {
                if (!visited.count(k)) {
                    ASSERT_FALSE(ReachesOut(k->box, plain.box)) << "round " << round << " key " << k->id;
                }
            }
        };
        check(-1);   // the empty plan
        add();
        check(0);    // one item
        for (int round = 1; round < 120; ++round) {
            for (int edit = 0; edit < 12; ++edit) {
                const uint32_t what = next() % 10;
                if (what < 5 || items.empty()) {
                    add();
                } else if (what < 7) {
                    const size_t at = next() % items.size();
                    ASSERT_TRUE(set.Remove(items[at]));
                    delete items[at];
                    items.erase(items.begin() + long(at));
                } else if (what < 9) {
                    items[next() % items.size()]->SetBox(randomBox());
                } else {
                    // An item at an extreme stops counting, or starts again.
                    Keyed* k = items[next() % items.size()];
                    k->counts = !k->counts;
                    if (next() % 2)
                        k->SetBox(BOX2D{plan.origin - plan.size, plan.origin - plan.size,
                                        plan.origin + 2 * plan.size, plan.origin + 2 * plan.size});
                }
            }
            check(round);
        }
    }
}

TEST(ObjectSet, WalkBeyondFixedBoundsVisitsWhatThePlainWalkFinds)
{
    // Plans edited at random (items added, removed, moved, some far out and back), each round
    // asked for the items beyond a table of fixed bounds: the walk's visits, cut down by the
    // exact test, must be exactly the items the plain walk over every item finds not strictly
    // inside. Bounds far around a plan of ordinary boxes are passed over whole; with boxes
    // beyond the grid or with NaN sides they never are.
    struct Plan {
        const char* name;
        double origin, size;
        int32_t buckets;
        int keys;
        bool odd;   // boxes with NaN or infinite sides, beyond the grid, or inverted
    };
    const Plan plans[] = {
        {"ordinary boxes, few buckets", 0.0, 20.0, 3, 300, false},
        {"ordinary boxes about the origin, many buckets", -1.0e3, 2.0e3, 1000, 3000, false},
        {"odd boxes among them", -8.0, 16.0, 7, 400, true},
        {"far from the origin with odd boxes", 3.0e6, 500.0, 1000, 600, true},
    };
    for (const Plan& plan : plans) {
        SCOPED_TRACE(plan.name);
        CBoxedSet set(plan.buckets);
        std::vector<Keyed*> items;
        uint32_t seed = 2024;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        const double step = plan.size / 64.0;
        auto randomBox = [&] {
            const double x = plan.origin + step * double(next() % 64);
            const double y = plan.origin + step * double(next() % 64);
            BOX2D b{x, y, x + step * double(next() % 4), y + step * double(next() % 4)};
            if (plan.odd) {
                switch (next() % 16) {
                case 0: b.xmin = std::nan(""); break;
                case 1: b.xmax = 1e300; break;
                case 2: b.ymin = -INFINITY; break;
                case 3: b = BOX2D{x, y, x - step, y - step}; break;
                default: break;
                }
            }
            return b;
        };
        const double o = plan.origin, e = plan.origin + plan.size + 4 * step;
        const BOX2D bounds[] = {
            {o - step, o - step, e + step, e + step},            // around every ordinary box
            {o, o, e, e},                                        // touching the edge ones
            {o, o, o + plan.size / 2, o + plan.size / 2},        // cutting through the plan
            {o + 4 * plan.size, o, o + 5 * plan.size, e},        // beside it
            {-1e9, -1e9, 1e9, 1e9},                              // far around it
        };
        auto check = [&](int round) {
            for (size_t b = 0; b < std::size(bounds); ++b) {
                std::unordered_set<const Keyed*> visited;
                set.ForEachBeyond(bounds[b], [&visited](void* item) {
                    visited.insert(static_cast<const Keyed*>(item));
                });
                std::unordered_set<const Keyed*> found, expected;
                for (const Keyed* k : visited)
                    if (ReachesOut(k->box, bounds[b]))
                        found.insert(k);
                for (const Keyed* k : set)
                    if (ReachesOut(k->box, bounds[b]))
                        expected.insert(k);
                ASSERT_TRUE(found == expected) << "round " << round << " bounds " << b << ": "
                                               << found.size() << " found, " << expected.size()
                                               << " beyond";
                if (!plan.odd && b == std::size(bounds) - 1)
                    ASSERT_TRUE(visited.empty()) << "round " << round << ": " << visited.size();
            }
        };
        check(-1);
        for (int round = 0; round < 80; ++round) {
            for (int edit = 0; edit < 12; ++edit) {
                const uint32_t what = next() % 10;
                if (what < 5 || items.empty()) {
                    Keyed* k = new Keyed{int32_t(next() % uint32_t(plan.keys))};
                    k->box = randomBox();
                    set.Add(k);
                    items.push_back(k);
                } else if (what < 7) {
                    const size_t at = next() % items.size();
                    ASSERT_TRUE(set.Remove(items[at]));
                    delete items[at];
                    items.erase(items.begin() + long(at));
                } else if (what < 9) {
                    items[next() % items.size()]->SetBox(randomBox());
                } else {
                    // Out beyond the cutting bounds and the plan, then back at the next edit of it.
                    Keyed* k = items[next() % items.size()];
                    k->SetBox(BOX2D{o + 4.5 * plan.size, o, o + 4.5 * plan.size + step, o + step});
                }
            }
            check(round);
        }
    }
}

TEST(ObjectSet, HullWalkPassesOverWhatCannotWidenTheHull)
{
    // 20000 boxes strewn over a 200 x 100 grid in 1000 buckets, each first kept at the origin
    // (a corner of the plan) and then moved: once the first buckets have spread the hull over
    // the plan, only the boxes at its edges are read, and the blocks all of whose boxes lie
    // inside get ranges that no longer reach the origin. An item moved beyond the edge, or a
    // box with a NaN side, is read wherever it lies; so is every item of a set without boxes.
    auto fill = [](CTypedObjectSet<Keyed>& set, std::vector<Keyed*>& items) {
        uint32_t seed = 4242;
        for (int32_t id = 0; id < 20000; ++id) {
            Keyed* k = new Keyed{id};
            k->box = BOX2D{0.0, 0.0, 0.5, 0.5};
            set.Add(k);
            seed = seed * 1103515245u + 12345u;
            const double x = double((seed >> 8) % 200), y = double((seed >> 20) % 100);
            k->SetBox(BOX2D{x, y, x + 0.5, y + 0.5});
            items.push_back(k);
        }
    };
    CBoxedSet set(1000);
    std::vector<Keyed*> items;
    fill(set, items);
    auto blocksClearOfTheOrigin = [&] {
        int clear = 0;
        for (size_t i = 0; i < items.size(); i += 32) {
            SET_BOX low, high;
            EXPECT_TRUE(set.GetBlockRange(items[i], &low, &high));
            clear += low.xmin > 0.0f || low.ymin > 0.0f;
        }
        return clear;
    };
    EXPECT_EQ(blocksClearOfTheOrigin(), 0);
    std::unordered_set<const Keyed*> visited;
    Hull hull = HullPassingOver(set, &visited);
    EXPECT_EQ(hull.box.xmin, 0.0);
    EXPECT_EQ(hull.box.ymax, 99.5);
    EXPECT_LT(visited.size(), 2000u);
    EXPECT_GT(blocksClearOfTheOrigin(), int(items.size() / 32 / 2));
    std::unordered_set<const Keyed*> again;
    EXPECT_TRUE(HullPassingOver(set, &again) == hull);
    EXPECT_LE(again.size(), visited.size());

    Keyed* middle = items[10100];
    middle->SetBox(BOX2D{100.0, 50.0, 250.0, 50.5});
    Keyed* other = items[5050];
    other->SetBox(BOX2D{50.0, NAN, 50.5, 25.5});
    visited.clear();
    hull = HullPassingOver(set, &visited);
    EXPECT_EQ(hull.box.xmax, 250.0);
    EXPECT_TRUE(visited.count(middle));
    EXPECT_TRUE(visited.count(other));

    CTypedObjectSet<Keyed> plainSet(1000);
    std::vector<Keyed*> plainItems;
    fill(plainSet, plainItems);
    visited.clear();
    hull = HullPassingOver(plainSet, &visited);
    EXPECT_EQ(visited.size(), 20000u);
    EXPECT_EQ(hull.box.xmax, 199.5);
}

TEST(ObjectSet, WalkSurvivesRemovalOfItsNextItemAndClosesHolesAfter)
{
    // 1000 buckets, 5000 items: a walk that removes the item after the current one as
    // well goes on with the one after that; the holes are closed once the walk is over.
    CTypedObjectSet<Keyed> set(1000);
    for (int32_t id = 1; id <= 5000; ++id)
        set.Add(new Keyed{id});
    std::vector<int32_t> seen;
    for (Keyed* k : set) {
        seen.push_back(k->id);
        const int32_t id = k->id;
        delete set.RemoveByKey(id);
        if (id + 1000 <= 5000)
            delete set.RemoveByKey(id + 1000);   // the next item of the same run
    }
    // Runs 1000, 2000, ... 5000 of bucket 0: every other one is visited.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], 1000);
    EXPECT_EQ(seen[1], 3000);
    EXPECT_EQ(seen[2], 5000);
    EXPECT_EQ(set.GetCount(), 0);
    for (int32_t id = 1; id <= 5000; id += 499)
        EXPECT_EQ(set.Lookup(id), nullptr);
    set.Add(new Keyed{7});
    set.Add(new Keyed{1007});
    EXPECT_EQ(Order(set), (std::vector<int32_t>{7, 1007}));
    EXPECT_EQ(set.Lookup(1007)->id, 1007);
}

TEST(ObjectSet, AheadNamesTheItemsTheWalkReachesLater)
{
    // Keys spread so that some buckets are empty and runs differ in length; distances that
    // stay in a run, cross into the next buckets, and go past the end.
    struct Case {
        int32_t buckets;
        std::vector<int32_t> keys;
    };
    const Case cases[] = {
        {7, {0, 7, 14, 3, 10, 6}},
        {7, {5}},
        {1000, {1, 1001, 2001, 3, 999, 1999}},
        {3, {0, 3, 6, 9, 12, 1, 4, 2}},
    };
    for (const Case& c : cases) {
        CTypedObjectSet<Keyed> set(c.buckets);
        for (int32_t key : c.keys)
            set.Add(new Keyed{key});
        std::vector<Keyed*> walk;
        for (Keyed* k : set)
            walk.push_back(k);
        size_t i = 0;
        for (auto it = set.begin(); it != set.end(); ++it, ++i)
            for (size_t d : {0u, 1u, 2u, 5u, 40u}) {
                Keyed* expected = i + d < walk.size() ? walk[i + d] : nullptr;
                EXPECT_EQ(it.Ahead(d), expected)
                    << c.buckets << " buckets, position " << i << ", distance " << d;
                // The staged walks' way: the bucket read once for several distances.
                EXPECT_EQ(it.LookingAhead().Ahead(d), expected)
                    << c.buckets << " buckets, position " << i << ", distance " << d;
            }
        EXPECT_EQ(set.end().Ahead(0), nullptr);
        EXPECT_EQ(set.end().LookingAhead().Ahead(0), nullptr);
    }

    // A removed item is a hole: never named again.
    CTypedObjectSet<Keyed> set(10);
    for (int32_t id = 0; id < 30; ++id)
        set.Add(new Keyed{id});
    int holes = 0;
    for (auto it = set.begin(); it != set.end(); ++it) {
        const int32_t id = (*it)->id;
        if (id + 10 >= 30)
            continue;
        // The item after it in its run, until now what Ahead(1) named.
        Keyed* next = set.RemoveByKey(id + 10);
        ASSERT_EQ(it.Ahead(1), nullptr) << id;
        holes += next != nullptr;
        delete next;
    }
    EXPECT_EQ(holes, 10);   // 0..9 each removed the item after it; those were never reached
}

TEST(ObjectSet, StagedLookUpsChangeNothing)
{
    CTypedObjectSet<Keyed> empty(1000);
    for (int32_t key : {0, 5, -3}) {
        empty.FetchIndexOf(key);
        empty.FetchSlotOf(key);
        empty.FetchItemOf(key);
    }
    EXPECT_EQ(empty.GetCount(), 0);

    CTypedObjectSet<Keyed> set(1000);
    for (int32_t id : {7, 1007, 7, 12})
        set.Add(new Keyed{id});
    delete set.RemoveByKey(12);
    const uint64_t changes = set.GetChangeCount();
    const Keyed* seven = set.Lookup(7);
    for (int32_t key : {7, 1007, 12, 99, -1, 2147483647}) {
        set.FetchIndexOf(key);
        set.FetchSlotOf(key);
        set.FetchItemOf<256>(key);
    }
    EXPECT_EQ(set.GetChangeCount(), changes);
    EXPECT_EQ(set.Lookup(7), seven);
    EXPECT_EQ(Order(set), (std::vector<int32_t>{7, 1007, 7}));
}

TEST(ObjectSet, WalkWithStagesVisitsWhatThePlainWalkVisits)
{
    // The same edits made by a plain walk and by a walk with stages, on two equal sets: the
    // same items in the same order, and every stage sees a live item the walk reaches later.
    struct Edits {
        int32_t buckets;
        int32_t items;
        int removeCurrentEvery;   // 0: never
        int addEvery;
        int removeOtherEvery;
    };
    const Edits table[] = {
        {7, 60, 0, 0, 0},      // no edits: stages see exactly the items `distance` on
        {7, 60, 3, 0, 0},      // the current item removed
        {10, 80, 0, 4, 0},     // items added into runs ahead and behind
        {10, 80, 2, 5, 7},     // all three, with other items removed (never the next one)
        {1000, 3000, 3, 11, 13},
    };
    for (const Edits& e : table) {
        CTypedObjectSet<Keyed> plain(e.buckets);
        CTypedObjectSet<Keyed> staged(e.buckets);
        for (int32_t id = 0; id < e.items; ++id) {
            plain.Add(new Keyed{id});
            staged.Add(new Keyed{id});
        }
        std::vector<Keyed*> before;
        for (Keyed* k : staged)
            before.push_back(k);
        auto edit = [&e](CTypedObjectSet<Keyed>& set, Keyed* k, int visit,
                         std::vector<int32_t>& seen) {
            seen.push_back(k->id);
            const int32_t id = k->id;
            if (e.addEvery && visit % e.addEvery == 0)
                set.Add(new Keyed{id + 7 * e.buckets + 1000000});
            if (e.removeOtherEvery && visit % e.removeOtherEvery == 0)
                delete set.RemoveByKey(id + 2 * e.buckets);   // a later item of the run
            if (e.removeCurrentEvery && visit % e.removeCurrentEvery == 0)
                delete set.RemoveByKey(id);
        };
        std::vector<int32_t> plainSeen;
        int visit = 0;
        for (Keyed* k : plain)
            edit(plain, k, visit++, plainSeen);

        // Over the set's own walk and over the walk that fetches nothing ahead (a third
        // equal set), which the staged passes of a large drawing take.
        CTypedObjectSet<Keyed> unfetched(e.buckets);
        for (int32_t id = 0; id < e.items; ++id)
            unfetched.Add(new Keyed{id});
        auto stagedWalk = [&](CTypedObjectSet<Keyed>& set, const auto& range) {
            SCOPED_TRACE(&set == &staged ? "fetching" : "not fetching");
            std::vector<int32_t> stagedSeen;
            std::vector<std::pair<size_t, Keyed*>> near;   // (visit, item given to the stage)
            int stagedVisit = 0;
            bool allLive = true;
            ForEachAsking(
                range,
                [&](Keyed* k) { edit(set, k, stagedVisit++, stagedSeen); },
                Ahead<3>([&](Keyed* k) {
                    near.emplace_back(size_t(stagedVisit), k);
                    allLive = allLive && set.Contains(k);
                }),
                Ahead<9>([&](Keyed* k) { allLive = allLive && set.Contains(k); }));
            EXPECT_EQ(stagedSeen, plainSeen) << e.buckets << " buckets, " << e.items << " items";
            EXPECT_TRUE(allLive);
            if (!e.removeCurrentEvery && !e.addEvery && !e.removeOtherEvery) {
                ASSERT_EQ(near.size(), before.size() - 3);
                for (const auto& [at, k] : near)
                    EXPECT_EQ(k->id, before[at + 3]->id) << "visit " << at;
            }
        };
        stagedWalk(staged, staged);
        stagedWalk(unfetched, unfetched.WithoutFetching());
    }
}

TEST(ItemList, ContainsCopyEmptyAndSegmentRecords)
{
    CItemList list;
    Fill(list, "ABCD", 2);
    EXPECT_TRUE(ListContains(&list, Item('D')));
    EXPECT_FALSE(ListContains(&list, Item('E')));
    EXPECT_FALSE(ListContains(nullptr, Item('A')));
    EXPECT_EQ(Show(list), "AB[C]D");   // the current node stays

    CItemList* copy = CopyItemList(&list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Show(*copy), "ABC[D]");
    EXPECT_EQ(Show(list), "[A]BCD");   // the source ends at its head
    DestroyItemList(copy);

    RemoveAllItems(&list);
    EXPECT_EQ(Show(list), "");
    CItemList* empty = CopyItemList(&list);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetCount(), 0);
    DestroyItemList(empty);

    CItemList* segments = CItemList::Create();
    SEGMENT2D s;
    s.Set(1, 2, 3, 4);
    ASSERT_TRUE(AddSegmentRecord(segments, 77, s));
    ASSERT_TRUE(AddSegmentRecord(segments, 78, s));
    const auto* record = static_cast<const SEGMENT_RECORD*>(segments->tail->data);
    EXPECT_EQ(record->value, 78);
    EXPECT_EQ(record->flag, 1);
    EXPECT_EQ(record->segment.end.y, 4.0);
    while (segments->GetCount() > 0)
        std::free(segments->RemoveHead());
    CItemList::Destroy(segments);
}

// The small array against std::vector under random edits that carry it back and forth
// across its inline room, with copies and moves taken in both states.
TEST(SmallArray, MatchesAVectorAcrossInlineAndHeapStates)
{
    static_assert(sizeof(CSmallArray<int32_t, 2>) == 12, "two ids and a count");
    static_assert(alignof(CSmallArray<int32_t, 2>) == 4, "aligned as an id");
    static_assert(sizeof(CSmallArray<POINT3D, 2>) == 56, "two points and a count");
    CSmallArray<int32_t, 2> array;
    std::vector<int32_t> model;
    uint32_t seed = 7;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 5000; ++step) {
        const int32_t value = int32_t(next(1000)) - 500;
        switch (next(9)) {
        case 0:
        case 1:
            array.push_back(value);
            model.push_back(value);
            break;
        case 2: {
            const size_t at = next(uint32_t(model.size() + 1));
            array.insert(array.begin() + at, value);
            model.insert(model.begin() + long(at), value);
            break;
        }
        case 3:
            if (!model.empty()) {
                const size_t at = next(uint32_t(model.size()));
                array.erase(array.begin() + at);
                model.erase(model.begin() + long(at));
            }
            break;
        case 4: {
            const int32_t limit = value;
            array.EraseIf([limit](int32_t v) { return v < limit; });
            std::erase_if(model, [limit](int32_t v) { return v < limit; });
            break;
        }
        case 5: {
            const size_t n = next(6);
            array.resize(n, value);
            model.resize(n, value);
            break;
        }
        case 6: {
            CSmallArray<int32_t, 2> copy(array);
            array = CSmallArray<int32_t, 2>();
            EXPECT_TRUE(array.IsInline());
            array = std::move(copy);
            EXPECT_TRUE(copy.empty() && copy.IsInline());
            break;
        }
        case 7:
            array.shrink_to_fit();
            EXPECT_EQ(array.IsInline(), model.size() <= 2);
            break;
        default:
            if (next(8) == 0) {
                array.clear();
                model.clear();
            }
            break;
        }
        ASSERT_EQ(array.size(), model.size()) << "step " << step;
        ASSERT_TRUE(std::equal(array.begin(), array.end(), model.begin(), model.end())) << "step " << step;
        ASSERT_GE(array.capacity(), array.size());
    }
}

TEST(PointerSet, MatchesAStandardSetUnderRandomEdits)
{
    // Pointers 16 bytes apart (as the pool hands out objects) and a few far away, inserted
    // and erased at random with the table growing through many sizes; erasing in the middle of
    // probe runs must leave every other member findable.
    std::vector<char> arena(16 * 5000);
    auto pointer = [&arena](uint32_t n) -> const void* {
        return n < 4900 ? &arena[16 * n] : reinterpret_cast<const void*>(uintptr_t(n) << 40);
    };
    CPointerSet set;
    std::unordered_set<const void*> model;
    uint32_t seed = 777;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int step = 0; step < 60000; ++step) {
        const uint32_t range = step < 30000 ? 5000 : 300;   // grow, then churn a small set
        const void* p = pointer(next() % range);
        set.Prefetch(p);   // only a hint: must change nothing, also on the empty table
        if (next() % 3 != 0)
            ASSERT_EQ(set.Insert(p), model.insert(p).second) << step;
        else
            ASSERT_EQ(set.Erase(p), model.erase(p) > 0) << step;
        ASSERT_EQ(set.Size(), model.size());
        if (step % 997 == 0) {
            for (uint32_t n = 0; n < 5000; ++n)
                ASSERT_EQ(set.Contains(pointer(n)), model.count(pointer(n)) != 0) << step << " " << n;
        }
    }
    EXPECT_FALSE(set.Contains(nullptr));
    EXPECT_FALSE(set.Erase(nullptr));
    set.Clear();
    set.Prefetch(pointer(1));
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_FALSE(set.Contains(pointer(1)));
    EXPECT_TRUE(set.Insert(pointer(1)));
}

TEST(IdSet, MatchesAStandardSetUnderRandomInsertions)
{
    // Dense ids (as objects are numbered), ids at both ends of the range and zero, inserted
    // at random while the table grows through many sizes; every id asked after each growth.
    const int32_t ends[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT32_MIN + 1, 1 << 30, -(1 << 30)};
    for (uint32_t seed : {5u, 91u, 2024u}) {
        CIdSet set;
        std::unordered_set<int32_t> model;
        uint32_t state = seed;
        auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
        auto id = [&](uint32_t n) { return n < 8 ? ends[n] : int32_t(n % 3 == 0 ? n * 1000 : n); };
        for (int step = 0; step < 20000; ++step) {
            const int32_t value = id(next() % (step < 10000 ? 20000 : 30000));
            ASSERT_EQ(set.Insert(value), model.insert(value).second) << seed << " " << step;
            ASSERT_EQ(set.Size(), model.size());
            if ((step & (step - 1)) == 0 || step % 4999 == 0) {
                for (uint32_t n = 0; n < 30000; ++n)
                    ASSERT_EQ(set.Contains(id(n)), model.count(id(n)) != 0) << seed << " " << step << " " << n;
            }
        }
        set.Clear();
        EXPECT_EQ(set.Size(), 0u);
        EXPECT_FALSE(set.Contains(ends[3]));
        EXPECT_TRUE(set.Insert(ends[3]));
        EXPECT_TRUE(set.Contains(ends[3]));
    }
}

TEST(PointerIndex, FindsTheFirstPositionOfEveryPointerInAList)
{
    // Lists of pointers 16 bytes apart (as the pool hands out objects), some far away, some
    // repeated and some null, of lengths that make the table grow through many sizes: each
    // pointer's position is its first in the list, every other pointer's is -1.
    std::vector<char> arena(16 * 5000);
    auto pointer = [&arena](uint32_t n) -> const void* {
        return n < 4900 ? &arena[16 * n] : reinterpret_cast<const void*>(uintptr_t(n) << 40);
    };
    uint32_t seed = 4242;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (size_t length : {size_t(0), size_t(1), size_t(12), size_t(13), size_t(700), size_t(4000)}) {
        std::vector<const void*> list;
        for (size_t i = 0; i < length; ++i)
            list.push_back(next() % 50 == 0 ? nullptr : pointer(next() % 5000));
        CPointerIndex index;
        if (length > 100)
            index.Reserve(length);
        for (size_t i = 0; i < list.size(); ++i)
            index.Insert(list[i], int32_t(i));
        std::vector<const void*> distinct(list);
        std::erase(distinct, nullptr);
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        EXPECT_EQ(index.Size(), distinct.size()) << length;
        for (uint32_t n = 0; n < 5000; ++n) {
            const auto at = std::find(list.begin(), list.end(), pointer(n));
            const int32_t expected = at == list.end() ? -1 : int32_t(at - list.begin());
            ASSERT_EQ(index.Find(pointer(n)), expected) << length << " " << n;
        }
        EXPECT_EQ(index.Find(nullptr), -1);
    }
}

TEST(PointerMultiMap, MatchesAListOfEntriesInFilingOrderUnderRandomEdits)
{
    // Keys of cells side by side and a few far apart (as joints lie on a plan), pointers filed
    // under them, some twice, and taken out at random while the table grows through many sizes
    // and later churns at one size, where removals shift runs that wrap round the table's end:
    // each key must give exactly its pointers in the order they were filed, as the list does.
    std::vector<char> arena(16 * 400);
    auto pointer = [&arena](uint32_t n) { return static_cast<void*>(&arena[16 * n]); };
    auto cellKey = [](uint32_t n) {
        const int32_t x = n % 7 == 0 ? -int32_t(n) : int32_t(n % 37), y = n % 11 == 0 ? 1 << 30 : int32_t(n / 37);
        return (uint64_t(uint32_t(x)) << 32) | uint64_t(uint32_t(y));
    };
    for (uint32_t seed : {3u, 1717u, 90210u}) {
        CPointerMultiMap map;
        std::vector<std::pair<uint64_t, void*>> model;   // in filing order
        uint32_t state = seed;
        auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
        const auto check = [&](int step) {
            ASSERT_EQ(map.Size(), model.size()) << seed << " " << step;
            for (uint32_t n = 0; n < 300; ++n) {
                const uint64_t key = cellKey(n);
                std::vector<void*> expected, found;
                for (const auto& [k, p] : model)
                    if (k == key)
                        expected.push_back(p);
                map.ForEachOf(key, [&](void* p) { found.push_back(p); });
                ASSERT_EQ(found, expected) << seed << " " << step << " key " << n;
            }
            // Every entry once, under its key's mark.
            std::vector<std::pair<uint64_t, void*>> every, sorted;
            for (const auto& [k, p] : model)
                sorted.emplace_back(CPointerMultiMap::MarkOf(k), p);
            map.ForEach([&](uint32_t mark, void* p) { every.emplace_back(mark, p); });
            std::sort(every.begin(), every.end());
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(every, sorted) << seed << " " << step;
        };
        for (int step = 0; step < 12000; ++step) {
            // Few keys early: long runs of one key; then many keys and a larger table.
            const uint32_t keys = step < 3000 ? 6 : 300;
            const uint64_t key = cellKey(next() % keys);
            const bool grow = step < 6000 ? next() % 4 != 0 : next() % 2 == 0;
            if (grow || model.empty()) {
                void* p = pointer(next() % 400);
                map.Insert(key, p);
                model.emplace_back(key, p);
            } else {
                // Mostly a pointer filed before, now and then one never filed under the key.
                const auto& [k, p] = model[next() % model.size()];
                const uint64_t takenKey = next() % 8 == 0 ? key : k;
                void* taken = p;
                map.Remove(takenKey, taken);
                std::erase_if(model, [&](const auto& e) { return e.first == takenKey && e.second == taken; });
            }
            if (step % 499 == 0 || step == 5999)
                check(step);
        }
        check(-1);
        map.Clear();
        EXPECT_EQ(map.Size(), 0u);
        map.Remove(cellKey(1), pointer(1));
        map.ForEachOf(cellKey(1), [](void*) { ADD_FAILURE() << "found in an empty map"; });
        map.Insert(cellKey(1), pointer(1));
        map.ForEachOf(cellKey(1), [&](void* p) { EXPECT_EQ(p, pointer(1)); });
    }
}

TEST(ObjectSet, EveryKeyWalksInTheBucketOfItsRemainder)
{
    // The walk runs bucket by bucket (key modulo the bucket count, negative keys counted from
    // the top), each bucket in the order its items came: for counts from one to 100003
    // and keys at both ends of their range.
    const int32_t counts[] = {1, 2, 7, 1000, 65536, 100003};
    const int32_t keys[] = {0, 1, 6, 7, 999, 1000, 1001, 65535, 65536, 999982, 999983, 123456789,
                            INT32_MAX - 1, INT32_MAX, -1, -7, -1000, INT32_MIN + 1, INT32_MIN};
    for (int32_t count : counts) {
        CTypedObjectSet<Keyed> set(count);
        std::vector<std::pair<int64_t, int32_t>> expected;   // (bucket, key) in adding order
        for (int32_t key : keys) {
            set.Add(new Keyed{key});
            const int64_t remainder = ((int64_t(key) % count) + count) % count;
            expected.emplace_back(remainder, key);
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int32_t> order;
        for (const auto& [bucket, key] : expected)
            order.push_back(key);
        EXPECT_EQ(Order(set), order) << count << " buckets";
        for (int32_t key : keys)
            if (key >= 0) {   // negative keys are walked but never looked up
                EXPECT_NE(set.Lookup(key), nullptr) << key << " in " << count << " buckets";
            }
    }
}
