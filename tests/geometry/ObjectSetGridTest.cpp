#include "geometry/ObjectPool.h"
#include "geometry/ObjectSet.h"
#include "geometry/ObjectSetGrid.h"
#include "geometry/Records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

// A filtered walk that takes its items from the grid must visit exactly what the pass over
// every kept box visits, in the same order: plans of touching, degenerate, huge, NaN and far
// boxes, queried before and after boxes move, items leave and come back, and while a walk
// adds, removes and moves items.

namespace {

struct Placed {
    int32_t id;
    BOX2D box{};
    CObjectSet* set = nullptr;
    uint32_t slot = 0;
    void SetBox(const BOX2D& b)
    {
        box = b;
        if (set)
            set->UpdateBox(id, slot, this, b);
    }
};
int32_t ObjectSetKey(const Placed& p) { return p.id; }

class CPlacedSet : public CTypedObjectSet<Placed> {
public:
    CPlacedSet() : CTypedObjectSet<Placed>(1000, true) {}
    BOX2D GetItemBox(const void* item) const override { return static_cast<const Placed*>(item)->box; }
    void SetItemPlace(void* item, CObjectSet* set, uint32_t slot) override
    {
        static_cast<Placed*>(item)->set = set;
        static_cast<Placed*>(item)->slot = slot;
    }
    Placed* Put(int32_t id, double x0, double y0, double x1, double y1)
    {
        Placed* p = new Placed{id};
        p->box.Set(x0, y0, x1, y1);
        Add(p);
        return p;
    }
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A 30 x 30 grid of unit squares touching at their edges, the corner points of every third
// square, and the awkward ones: a box over the whole plan, NaN sides, an inverted box, open
// sides, far boxes (their blocks go over to coarse grids) and boxes beyond the float range.
void MakePlan(CPlacedSet& set)
{
    int32_t id = 1;
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 30; ++i)
            set.Put(id++, i, j, i + 1, j + 1);
    for (int j = 0; j <= 30; j += 3)
        for (int i = 0; i <= 30; i += 3)
            set.Put(id++, i, j, i, j);
    set.Put(id++, -5, -5, 35, 35);
    set.Put(id++, kNaN, 3, 4, 4);
    set.Put(id++, 3, 3, kNaN, kNaN);
    set.Put(id++, 8, 8, 7, 7);
    set.Put(id++, 10, 10, kInf, 11);
    set.Put(id++, -kInf, 12, 11, 12.5);
    set.Put(id++, 1e6, 1e6, 1e6 + 1, 1e6 + 1);
    set.Put(id++, -3e8, 5, -3e8 + 2, 6);
    set.Put(id++, 4, 4, 1e40, 4.5);
    // Long walls across the plan (more cells than a grid entry may cover).
    set.Put(id++, 0, 15.25, 30, 15.5);
    set.Put(id++, 20.5, 0, 20.75, 30);
}

struct QUERY {
    const char* name;
    CBoxFilter filter;
    bool small;   // expected to take its items from the grid
};

CBoxFilter Pick(double x, double y)
{
    CBoxFilter f;
    f.AtMost(CBoxFilter::XMIN, x).AtLeast(CBoxFilter::XMAX, x);
    f.AtMost(CBoxFilter::YMIN, y).AtLeast(CBoxFilter::YMAX, y);
    return f;
}

// Boxes that meet the rectangle.
CBoxFilter Crossing(double x0, double y0, double x1, double y1)
{
    CBoxFilter f;
    f.AtMost(CBoxFilter::XMIN, x1).AtLeast(CBoxFilter::XMAX, x0);
    f.AtMost(CBoxFilter::YMIN, y1).AtLeast(CBoxFilter::YMAX, y0);
    return f;
}

// Boxes wholly inside the rectangle.
CBoxFilter Inside(double x0, double y0, double x1, double y1)
{
    CBoxFilter f;
    f.AtLeast(CBoxFilter::XMIN, x0).AtLeast(CBoxFilter::YMIN, y0);
    f.AtMost(CBoxFilter::XMAX, x1).AtMost(CBoxFilter::YMAX, y1);
    return f;
}

std::vector<QUERY> Queries()
{
    CBoxFilter onlyLeft;
    onlyLeft.AtMost(CBoxFilter::XMIN, 2.0);
    return {
        {"pick inside a square", Pick(4.5, 7.5), true},
        {"pick on a shared edge", Pick(6.0, 7.5), true},
        {"pick on a corner point", Pick(9.0, 9.0), true},
        {"pick at the plan's corner", Pick(0.0, 0.0), true},
        {"pick on a long wall", Pick(20.6, 2.5), true},
        {"pick just off the grid's edge", Pick(30.0 + 1e-7, 14.0), true},
        {"degenerate window on an edge", Crossing(12.0, 12.0, 12.0, 12.0), true},
        {"crossing window", Crossing(10.5, 10.5, 13.0, 12.0), true},
        {"window inside, on square edges", Inside(3.0, 3.0, 6.0, 6.0), true},
        {"window inside, a hair short", Inside(3.0 + 1e-6, 3.0, 6.0 - 1e-6, 6.0), true},
        {"far outside", Pick(5e7, -5e7), true},
        {"at the far box", Pick(1e6 + 0.5, 1e6 + 0.5), true},
        {"at the box beyond the plan's left", Pick(-3e8 + 1, 5.5), true},
        {"bounds that cross", Crossing(14.0, 3.0, 13.0, 4.0), true},
        {"window over a few squares", Crossing(2, 2, 9, 9), true},
        {"window over everything", Crossing(-1e9, -1e9, 1e9, 1e9), false},
        {"one side unbounded", onlyLeft, false},
        {"no bounds", CBoxFilter{}, false},
    };
}

std::vector<int32_t> Walk(const CPlacedSet& set, const CBoxFilter& filter, bool* indexed = nullptr)
{
    std::vector<int32_t> ids;
    CPlacedSet::Iterator it(&set, filter);
    if (indexed)
        *indexed = it.IsIndexed();
    for (; it != set.end(); ++it)
        ids.push_back((*it)->id);
    return ids;
}

std::vector<int32_t> WholeWalk(const CPlacedSet& set, const CBoxFilter& filter)
{
    std::vector<int32_t> ids;
    for (CPlacedSet::Iterator it(&set, filter, CObjectSet::Iterator::WholeSet{}); it != set.end(); ++it)
        ids.push_back((*it)->id);
    return ids;
}

// The items near the filter's region hold every one the walk visits, in the walk's order,
// among others of the grid's cells; visiting them gives them as gathering them does.
void ExpectNearHoldsTheWalk(const CPlacedSet& set, const CBoxFilter& filter, const std::string& label)
{
    const std::vector<int32_t> whole = WholeWalk(set, filter);
    std::vector<void*> near;
    set.CollectNear(filter, near);
    std::vector<int32_t> nearIds;
    for (void* item : near)
        nearIds.push_back(static_cast<Placed*>(item)->id);
    auto next = nearIds.begin();
    for (int32_t id : whole) {
        next = std::find(next, nearIds.end(), id);
        ASSERT_NE(next, nearIds.end()) << label << ": " << id << " missing or out of order";
        ++next;
    }
    std::vector<int32_t> visitedIds;
    set.VisitNear(filter, [&visitedIds](void* item) { visitedIds.push_back(static_cast<Placed*>(item)->id); });
    EXPECT_EQ(visitedIds, nearIds) << label;
}

void ExpectSameWalks(const CPlacedSet& set, const std::string& stage)
{
    for (const QUERY& q : Queries()) {
        bool indexed = false;
        const std::vector<int32_t> fromGrid = Walk(set, q.filter, &indexed);
        const std::vector<int32_t> whole = WholeWalk(set, q.filter);
        EXPECT_EQ(fromGrid, whole) << stage << ": " << q.name;
        EXPECT_EQ(indexed, q.small) << stage << ": " << q.name;
        // Gathered in one pass (from the grid for the small queries).
        std::vector<void*> collected;
        set.CollectPassing(q.filter, collected);
        std::vector<int32_t> collectedIds;
        for (void* item : collected)
            collectedIds.push_back(static_cast<Placed*>(item)->id);
        EXPECT_EQ(collectedIds, whole) << stage << ": " << q.name;
        ExpectNearHoldsTheWalk(set, q.filter, stage + ": " + q.name);
    }
}

} // namespace

TEST(ObjectSetGrid, WalksFromTheGridVisitWhatThePassOverEveryBoxVisits)
{
    CPlacedSet set;
    MakePlan(set);
    ExpectSameWalks(set, "fresh plan");
    // The rows found what they should: the edge pick finds both squares and the corner point
    // three squares' corners, besides the boxes that pass everything.
    EXPECT_GE(Walk(set, Pick(6.0, 7.5)).size(), 2u);

    struct EDIT {
        const char* stage;
        std::function<void(CPlacedSet&)> apply;
    };
    const std::vector<EDIT> edits = {
        // Boxes moved after the grid was laid out: into a query, out of it, far away, to NaN.
        {"boxes moved",
         [](CPlacedSet& s) {
             s.Lookup(1)->SetBox(BOX2D{4.2, 7.2, 4.8, 7.8});
             s.Lookup(2)->SetBox(BOX2D{1e7, 1e7, 1e7 + 1, 1e7 + 1});
             s.Lookup(3)->SetBox(BOX2D{kNaN, kNaN, kNaN, kNaN});
             s.Lookup(4)->SetBox(BOX2D{-1e3, -1e3, 1e3, 1e3});
             s.Lookup(500)->SetBox(BOX2D{5e7, -5e7, 5e7, -5e7});
         }},
        // Items removed and added back (their places move to the ends of their buckets),
        // and new ones beyond the grid the boxes were laid out on.
        {"removed and re-added",
         [](CPlacedSet& s) {
             for (int32_t id : {10, 11, 40, 41, 1001}) {
                 Placed* p = s.RemoveByKey(id);
                 ASSERT_NE(p, nullptr);
                 s.Add(p);
             }
             delete s.RemoveByKey(200);
             s.Put(5000, 60, 60, 61, 61);
             s.Put(5001, 4.5, 7.5, 4.5, 7.5);
             s.Put(5002, -100, 7, -99, 8);
         }},
        // Every box moves: the grid is laid out afresh.
        {"every box moved",
         [](CPlacedSet& s) {
             std::vector<Placed*> all;
             for (Placed* p : s)
                 all.push_back(p);
             for (Placed* p : all)
                 p->SetBox(BOX2D{p->box.xmin + 0.5, p->box.ymin, p->box.xmax + 0.5, p->box.ymax});
         }},
        // The newest items taken back and made again, over and over (undo and redo): each
        // leaves the end of its bucket and comes back there; two taken back at once leave
        // the bucket's last slots empty, the one before the last removed first.
        {"newest taken back and made again",
         [](CPlacedSet& s) {
             for (int32_t id = 6000; id < 6010; ++id)
                 s.Put(id, id - 6000 + 0.25, 2.25, id - 6000 + 0.5, 2.5);
             s.Put(7009, 4.25, 7.25, 4.5, 7.5);   // after 6009 in its bucket
             for (int round = 0; round < 300; ++round) {
                 Placed* last = s.RemoveByKey(7009);
                 s.Add(last);
                 Placed* before = s.RemoveByKey(6009);
                 Placed* newest = s.RemoveByKey(7009);
                 ASSERT_TRUE(before && newest);
                 s.Add(before);
                 s.Add(newest);
             }
             delete s.RemoveByKey(6008);
         }},
        // Many removals: the buckets close their holes and the places are renumbered.
        {"holes closed",
         [](CPlacedSet& s) {
             for (int32_t id = 1; id <= 900; ++id)
                 if (id % 4 != 0)
                     delete s.RemoveByKey(id);
         }},
    };
    for (const EDIT& edit : edits) {
        edit.apply(set);
        ExpectSameWalks(set, edit.stage);
    }
}

// A walk whose body adds, removes and moves items goes on exactly as the pass over every box:
// two equal plans, one walked from the grid and one over every box, get the same edits at the
// same visits.
TEST(ObjectSetGrid, WalkThatEditsTheSetVisitsWhatThePassOverEveryBoxVisits)
{
    struct CASE {
        const char* name;
        CBoxFilter filter;
        // The edit at the n-th visit of the item, on the plan walked.
        std::function<void(CPlacedSet&, Placed*, int)> edit;
    };
    const std::vector<CASE> cases = {
        {"removes the item it is at", Crossing(3, 3, 6, 6),
         [](CPlacedSet& s, Placed* p, int) { delete s.RemoveByKey(p->id); }},
        {"removes the item after it", Crossing(3, 3, 6, 6),
         [](CPlacedSet& s, Placed* p, int) { delete s.RemoveByKey(p->id + 1000); }},
        // Added in this bucket and in later ones, inside the query: met as the plain walk
        // meets them (not when the current item was the last of its bucket).
        {"adds items inside the query", Crossing(3, 3, 6, 6),
         [](CPlacedSet& s, Placed* p, int n) {
             if (n < 6) {
                 s.Put(p->id + 2000, 4, 4, 5, 5);
                 s.Put(p->id + 3001, 4, 4, 4, 4);
             }
         }},
        // A box ahead moved into the query, another out of it.
        {"moves boxes ahead", Pick(4.5, 4.5),
         [](CPlacedSet& s, Placed*, int n) {
             if (n == 0) {
                 s.Lookup(700)->SetBox(BOX2D{4, 4, 5, 5});
                 s.Lookup(125)->SetBox(BOX2D{50, 50, 51, 51});
             }
         }},
        // Removed and added back at once: the item comes again later in its bucket.
        {"re-adds the item it is at", Pick(9.0, 9.0),
         [](CPlacedSet& s, Placed* p, int n) {
             if (n < 3) {
                 Placed* again = s.RemoveByKey(p->id);
                 s.Add(again);
             }
         }},
    };
    for (const CASE& c : cases) {
        CPlacedSet fromGrid, whole;
        MakePlan(fromGrid);
        MakePlan(whole);
        // The grid is laid out before the walk (a first small walk lays it out).
        Walk(fromGrid, Pick(1.5, 1.5));
        std::vector<int32_t> seenGrid, seenWhole;
        int n = 0;
        CPlacedSet::Iterator it(&fromGrid, c.filter);
        EXPECT_TRUE(it.IsIndexed()) << c.name;
        for (; it != fromGrid.end(); ++it, ++n) {
            seenGrid.push_back((*it)->id);
            c.edit(fromGrid, *it, n);
            ASSERT_LT(n, 10000) << c.name;
        }
        n = 0;
        for (CPlacedSet::Iterator w(&whole, c.filter, CObjectSet::Iterator::WholeSet{}); w != whole.end();
             ++w, ++n) {
            seenWhole.push_back((*w)->id);
            c.edit(whole, *w, n);
            ASSERT_LT(n, 10000) << c.name;
        }
        EXPECT_EQ(seenGrid, seenWhole) << c.name;
        EXPECT_FALSE(seenGrid.empty()) << c.name;
        // And the plans left behind answer the same.
        for (const QUERY& q : Queries())
            EXPECT_EQ(Walk(fromGrid, q.filter), WholeWalk(whole, q.filter)) << c.name << ", then " << q.name;
    }
}

// Visiting the items near a point reads a cell where the grid keeps it when it can (one cell,
// its places of the lay-out and those entered since in set order) and gathers them
// otherwise: either way it gives what the gathering gives, which holds the walk. A seeded
// plan of small boxes (no box on the list every query reads) takes random edits between
// rounds of picks and small windows: boxes moved a little or far, items removed, new ones
// added, the newest taken back and made again, enough changes for the grid to fold them in.
TEST(ObjectSetGrid, VisitingNearAPointGivesWhatTheGatheringGives)
{
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> place(0.0, 40.0), size(0.0, 0.6), wide(-1.0, 41.0);
    CPlacedSet set;
    std::vector<int32_t> ids;
    int32_t nextId = 1;
    auto add = [&] {
        const double x = place(random), y = place(random);
        set.Put(nextId, x, y, x + size(random), y + size(random));
        ids.push_back(nextId++);
    };
    for (int i = 0; i < 1500; ++i)
        add();
    size_t inPlace = 0, queries = 0;
    for (int round = 0; round < 40; ++round) {
        for (int q = 0; q < 60; ++q, ++queries) {
            const double x = wide(random), y = wide(random);
            const double reach = q % 3 == 0 ? 0.0 : 0.05 * double(q % 4);
            const CBoxFilter filter = Crossing(x - reach, y - reach, x + reach, y + reach);
            ExpectNearHoldsTheWalk(set, filter, "round " + std::to_string(round) + ", query " + std::to_string(q));
            CObjectSetGrid::PLACES cell[2];
            if (const CObjectSetGrid* grid = GetObjectSetGrid(set))
                inPlace += grid->OneCell(SET_BOX{float(x - reach), float(y - reach), float(x + reach), float(y + reach)},
                                         cell);
        }
        for (int e = 0; e < 25; ++e) {
            const size_t at = size_t(random() % ids.size());
            Placed* p = set.Lookup(ids[at]);
            ASSERT_NE(p, nullptr);
            switch (random() % 5) {
            case 0: {
                const double dx = size(random) - 0.3;
                p->SetBox(BOX2D{p->box.xmin + dx, p->box.ymin, p->box.xmax + dx, p->box.ymax});
                break;
            }
            case 1: {
                const double x = place(random), y = place(random);
                p->SetBox(BOX2D{x, y, x + 0.2, y + 0.3});
                break;
            }
            case 2:
                delete set.RemoveByKey(ids[at]);
                ids.erase(ids.begin() + std::ptrdiff_t(at));
                break;
            case 3:
                add();
                break;
            default: {
                Placed* newest = set.RemoveByKey(ids.back());
                ASSERT_NE(newest, nullptr);
                set.Add(newest);
                break;
            }
            }
        }
    }
    // The cell is read where it lies for a good part of the queries, gathered for the rest.
    EXPECT_GT(inPlace, queries / 4);
    EXPECT_LT(inPlace, queries);
}

// A set growing outward one item at a time, as a plan drawn wall by wall does, well past the
// area the grid was first laid out over and past its spare cells: after every addition the
// walks near the newest item, back at the start, ahead of the growth and across the whole
// plan visit what the pass over every box visits, and the small ones come from the grid.
TEST(ObjectSetGrid, WalksKeepUpWithASetGrowingOutward)
{
    struct GROWTH {
        const char* name;
        double dx, dy;   // where the n-th square goes: (n mod 40) along one way, n / 40 rows the other
    };
    const GROWTH growths[] = {
        {"rows upward", 1.0, 1.0},
        {"rows downward and leftward", -1.0, -1.0},
        // Rows far apart: each row lies beyond the last lay-out's spare cells.
        {"rows far apart", 1.0, 25.0},
    };
    for (const GROWTH& g : growths) {
        CPlacedSet set;
        for (int32_t n = 0; n < 2400; ++n) {
            const double x = g.dx * (n % 40), y = g.dy * (n / 40);
            set.Put(n + 1, std::min(x, x + g.dx * 0.9), y, std::max(x, x + g.dx * 0.9), y + 0.9);
            if (set.GetCount() < 64 || (n % 7 != 0 && n < 2300))
                continue;
            const std::vector<std::pair<const char*, CBoxFilter>> queries = {
                {"pick at the newest", Pick(x + g.dx * 0.45, y + 0.45)},
                {"window round the newest", Crossing(x - 2.0, y - 2.0, x + 2.0, y + 2.0)},
                {"pick at the first", Pick(0.45 * g.dx, 0.45)},
                {"pick ahead of the growth", Pick(x + 5.0 * g.dx, y + 3.0 * g.dy)},
                {"window over everything", Crossing(-1e6, -1e6, 1e6, 1e6)},
            };
            for (const auto& [name, filter] : queries)
                ASSERT_EQ(Walk(set, filter), WholeWalk(set, filter)) << g.name << ", " << n + 1 << " items: " << name;
            bool indexed = false;
            Walk(set, queries[0].second, &indexed);
            EXPECT_TRUE(indexed) << g.name << ", " << n + 1 << " items";
        }
    }
}

// The grid is laid out again once it has drifted far from its lay-out. Taking back what was
// added since and adding it again (undo and redo) must not count as drift, or a long run of
// undo and redo would end in a pause of a whole lay-out; boxes that move do count.
TEST(ObjectSetGrid, DriftCountsWhatMovedNotWhatCameBack)
{
    std::vector<std::pair<uint64_t, SET_BOX>> items;
    for (uint64_t i = 0; i < 400; ++i)
        items.emplace_back(i, SET_BOX{float(i % 20), float(i / 20), float(i % 20) + 0.5f, float(i / 20) + 0.5f});
    const uint64_t kWide = 1000;   // a box over the whole plan goes to the list every query reads
    items.emplace_back(kWide, SET_BOX{-1.0f, -1.0f, 21.0f, 21.0f});
    CObjectSetGrid grid(items);
    EXPECT_EQ(grid.Changes(), 0u);

    struct ROUND {
        const char* name;
        uint64_t place;
        SET_BOX box;
        size_t drift;   // after any number of rounds
    };
    const ROUND rounds[] = {
        {"a new place", 5000, SET_BOX{3.25f, 3.25f, 3.5f, 3.5f}, 1},
        {"a new wide place", 5001, SET_BOX{-2.0f, -2.0f, 22.0f, 22.0f}, 2},
        // A laid-out place taken out leaves a gap in the lay-out; back in, it fills it again.
        {"a laid-out place", 7, SET_BOX{7.0f, 0.0f, 7.5f, 0.5f}, 2},
        // One on the list every query reads leaves it and comes back to it: no drift either.
        {"the laid-out wide place", kWide, SET_BOX{-1.0f, -1.0f, 21.0f, 21.0f}, 2},
    };
    for (const ROUND& r : rounds) {
        for (int n = 0; n < 1000; ++n) {
            grid.Erase(r.place);
            grid.Keep(r.place, r.box);
        }
        EXPECT_EQ(grid.Changes(), r.drift) << r.name;
        std::vector<uint64_t> found;
        ASSERT_TRUE(grid.Collect(SET_BOX{r.box.xmin, r.box.ymin, r.box.xmin, r.box.ymin}, found)) << r.name;
        EXPECT_EQ(std::count(found.begin(), found.end(), r.place) > 0, true) << r.name;
    }
    // Boxes moving to other cells, as a whole regeneration moves them, do count.
    for (uint64_t i = 100; i < 200; ++i)
        grid.Keep(i, SET_BOX{float(i % 20) + 0.5f, float(i / 20), float(i % 20) + 1.0f, float(i / 20) + 0.5f});
    EXPECT_GE(grid.Changes(), 4u + 100u);
}

// A seeded run of steps, each moving, adding or erasing a few items, is taken back step by step
// and made again, as undo and redo do. After every step the walks from the grid visit what the
// pass over every box visits. Without erasures (an erased item comes back at a new place, and
// its bucket may close its holes), once every step is taken back the grid has not drifted at
// all: the items came back to the gaps they left and none sits among the additions, so no
// folding draws nearer; and each cell of the squares still holds its places in set order, as
// laid out, for the look-up of one cell. The plan lies where every box the steps make keeps to
// the grid its block started on (a block made coarser stays so, and its boxes' cells with it).
TEST(ObjectSetGrid, StepsTakenBackLeaveTheGridAsLaidOut)
{
    constexpr double kAt = 70.0;   // the squares' corner: boxes stay within [50, 125)
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CPlacedSet set;
        int32_t id = 1;
        for (int j = 0; j < 30; ++j)
            for (int i = 0; i < 30; ++i)
                set.Put(id++, kAt + i, kAt + j, kAt + i + 1, kAt + j + 1);
        for (int j = 0; j <= 30; j += 3)
            for (int i = 0; i <= 30; i += 3)
                set.Put(id++, kAt + i, kAt + j, kAt + i, kAt + j);
        set.Put(id++, kAt, kAt + 15.25, kAt + 30, kAt + 15.5);   // on the list every query reads
        Walk(set, Pick(kAt + 1.5, kAt + 1.5));
        const CObjectSetGrid* grid = GetObjectSetGrid(set);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Changes(), 0u);
        const bool erasing = seed % 2 == 0;
        std::mt19937 random(seed);
        auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        auto within = [&random](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };

        // What a step did, to take it back and make it again.
        struct EDIT {
            int32_t id;
            BOX2D before, after;   // a move
            bool added = false, erased = false;
        };
        std::vector<std::vector<EDIT>> steps;
        std::vector<Placed*> out;   // erased items, kept to come back
        int32_t nextId = 5000;
        auto apply = [&](const EDIT& e, bool forward) {
            const bool comes = forward ? e.added : e.erased;
            const bool goes = forward ? e.erased : e.added;
            if (comes) {
                auto it = std::find_if(out.begin(), out.end(), [&e](const Placed* p) { return p->id == e.id; });
                Placed* p = it == out.end() ? new Placed{e.id, e.after} : *it;
                if (it != out.end())
                    out.erase(it);
                set.Add(p);
            } else if (goes) {
                Placed* p = set.RemoveByKey(e.id);
                ASSERT_NE(p, nullptr);
                out.push_back(p);
            } else {
                set.Lookup(e.id)->SetBox(forward ? e.after : e.before);
            }
        };
        auto check = [&](const EDIT& e, const std::string& stage) {
            for (const BOX2D& b : {e.before, e.after}) {
                const CBoxFilter look = Crossing(b.xmin - 0.5, b.ymin - 0.5, b.xmax + 0.5, b.ymax + 0.5);
                ASSERT_EQ(Walk(set, look), WholeWalk(set, look)) << stage;
                const CBoxFilter at = Pick(0.5 * (b.xmin + b.xmax), 0.5 * (b.ymin + b.ymax));
                ASSERT_EQ(Walk(set, at), WholeWalk(set, at)) << stage;
            }
        };
        auto checkEverywhere = [&](const std::string& stage) {
            for (double y = kAt - 1.0; y <= kAt + 31.0; y += 1.25)
                for (double x = kAt - 1.0; x <= kAt + 31.0; x += 1.25) {
                    for (const CBoxFilter& f : {Pick(x, y), Crossing(x, y, x + 2.0, y + 1.0), Inside(x, y, x + 3.0, y + 3.0)}) {
                        bool indexed = false;
                        ASSERT_EQ(Walk(set, f, &indexed), WholeWalk(set, f)) << stage << " at " << x << ", " << y;
                        ASSERT_TRUE(indexed) << stage;
                    }
                }
        };
        for (int s = 0; s < 25; ++s) {
            std::vector<EDIT> step;
            // Items of one neighbourhood, as a step's edits are: several may share a cell.
            const int32_t around = 1 + below(900);
            for (int n = 1 + below(4); n > 0; --n) {
                EDIT e{};
                const int kind = below(10);
                if (kind == 0) {
                    e.id = nextId++;
                    e.added = true;
                    const double x = within(kAt - 2.0, kAt + 32.0), y = within(kAt - 2.0, kAt + 32.0);
                    e.after = BOX2D{x, y, x + 0.25 * below(8), y + 0.25 * below(8)};
                } else {
                    e.id = std::clamp(around + below(5) - 2 + 30 * (below(3) - 1), 1, 900);
                    if (std::any_of(step.begin(), step.end(), [&e](const EDIT& o) { return o.id == e.id; }) ||
                        !set.Lookup(e.id))
                        continue;
                    e.before = set.Lookup(e.id)->box;
                    if (kind == 1 && erasing) {
                        e.erased = true;
                    } else {
                        // Nudged within its cell, to the next cells, or far across the plan.
                        const double reach = kind < 5 ? 0.1 : kind < 8 ? 1.5 : 20.0;
                        const double dx = within(-reach, reach), dy = within(-reach, reach);
                        e.after = BOX2D{e.before.xmin + dx, e.before.ymin + dy, e.before.xmax + dx, e.before.ymax + dy};
                    }
                }
                apply(e, true);
                step.push_back(e);
            }
            for (const EDIT& e : step)
                check(e, "step " + std::to_string(s));
            steps.push_back(step);
        }
        checkEverywhere("after the steps");
        auto takeBackAll = [&](const std::string& stage) {
            for (auto step = steps.rbegin(); step != steps.rend(); ++step)
                for (auto e = step->rbegin(); e != step->rend(); ++e) {
                    apply(*e, false);
                    check(*e, stage);
                }
        };
        auto expectAsLaidOut = [&](const std::string& stage) {
            if (erasing)
                return;
            EXPECT_EQ(grid->Changes(), 0u) << stage;
            // Each square's cell as a one-cell look-up finds it: its places in order.
            for (int j = 0; j < 30; ++j)
                for (int i = 0; i < 30; ++i) {
                    const float x = float(kAt + i + 0.5), y = float(kAt + j + 0.5);
                    CObjectSetGrid::PLACES cell[2];
                    if (!grid->OneCell(SET_BOX{x, y, x, y}, cell))
                        continue;
                    std::vector<uint64_t> places;
                    for (int part = 0; part < 2; ++part)
                        for (const uint64_t* it = cell[part].first; it != cell[part].second; ++it)
                            if (*it != CObjectSetGrid::kGone)
                                places.push_back(*it);
                    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << stage << ", cell at " << x << ", " << y;
                }
        };
        takeBackAll("taking back");
        checkEverywhere("taken back");
        ASSERT_EQ(GetObjectSetGrid(set), grid);
        ASSERT_EQ(grid->Compactions(), 0u);
        expectAsLaidOut("taken back");
        // Made again and taken back again: the same.
        for (const std::vector<EDIT>& step : steps)
            for (const EDIT& e : step)
                apply(e, true);
        checkEverywhere("made again");
        takeBackAll("taking back again");
        checkEverywhere("taken back again");
        expectAsLaidOut("taken back again");
        for (Placed* p : out)
            delete p;
    }
}

// Many small edits that together move the plan several times over fold into the grid's
// lay-out a few cells at a time: the grid is never dropped (no walk pays a whole lay-out),
// and every walk, taken before, during and after each folding, visits what the pass over
// every box visits. A pass over every item holding the grid still drops it as before.
TEST(ObjectSetGrid, SmallEditsFoldIntoTheLayOutWithoutLayingItOutAgain)
{
    CPlacedSet set;
    MakePlan(set);
    Walk(set, Pick(1.5, 1.5));
    const CObjectSetGrid* grid = GetObjectSetGrid(set);
    ASSERT_NE(grid, nullptr);
    double x0 = 0, y0 = 0, side = 0;
    grid->GetCells(&x0, &y0, &side);
    ASSERT_GT(side, 0.0);
    auto onEdge = [&](int column, int row) { return POINT2D{x0 + column * side, y0 + row * side}; };

    struct EDIT {
        const char* name;
        std::function<void(CPlacedSet&, int round)> apply;
        // Where to look after it, beside the plan's own queries.
        std::function<CBoxFilter(int round)> look;
    };
    const std::vector<EDIT> edits = {
        // Squares moved to exactly one cell, every side on a line between cells, then a
        // point on a cell corner.
        {"squares onto cell edges",
         [&](CPlacedSet& s, int r) {
             for (int k = 0; k < 5; ++k) {
                 const int32_t id = 1 + (r * 7 + k * 131) % 900;
                 const POINT2D a = onEdge(id % 30, (id / 30) % 30);
                 s.Lookup(id)->SetBox(BOX2D{a.x, a.y, a.x + side, a.y + side});
             }
             const POINT2D p = onEdge(r % 31, (r / 31) % 31);
             s.Lookup(901 + r % 121)->SetBox(BOX2D{p.x, p.y, p.x, p.y});
         },
         [&](int r) {
             const POINT2D p = onEdge(r % 31, (r / 31) % 31);
             return Pick(p.x, p.y);
         }},
        // A square sent far outside the grid on one round and back the next.
        {"far outside and back",
         [](CPlacedSet& s, int r) {
             const int32_t id = 1 + (r / 2 * 13) % 900;
             const double x = (id - 1) % 30, y = (id - 1) / 30;
             s.Lookup(id)->SetBox(r % 2 ? BOX2D{x, y, x + 1, y + 1} : BOX2D{4e6 + r, -4e6, 4e6 + r + 1, -4e6 + 1});
         },
         [](int r) { return Pick(4e6 + r + 0.5, -4e6 + 0.5); }},
        // One square moved on every round, across cells.
        {"one square moved many times",
         [](CPlacedSet& s, int r) {
             const double x = (r * 7) % 29 + 0.25, y = (r * 3) % 29 + 0.25;
             s.Lookup(450)->SetBox(BOX2D{x, y, x + 0.5, y + 0.5});
         },
         [](int r) { return Pick((r * 7) % 29 + 0.5, (r * 3) % 29 + 0.5); }},
        // An item out of the set and back (a new place at its bucket's end).
        {"taken out and back",
         [](CPlacedSet& s, int r) {
             Placed* p = s.RemoveByKey(1 + (r * 17) % 900);
             ASSERT_NE(p, nullptr);
             s.Add(p);
         },
         [](int r) {
             const int32_t id = 1 + (r * 17) % 900;
             return Crossing(id % 30 - 1.0, id / 30 - 1.0, id % 30 + 2.0, id / 30 + 2.0);
         }},
    };
    size_t compactions = 0, seenCompacting = 0;
    for (int round = 0; round < 400; ++round) {
        for (const EDIT& edit : edits) {
            edit.apply(set, round);
            const CBoxFilter look = edit.look(round);
            ASSERT_EQ(Walk(set, look), WholeWalk(set, look)) << edit.name << ", round " << round;
        }
        const std::string stage = "round " + std::to_string(round);
        ExpectSameWalks(set, stage);
        // The same grid throughout: dropped and laid out again, its count of foldings would
        // start afresh (even at the same address).
        ASSERT_EQ(GetObjectSetGrid(set), grid) << stage;
        ASSERT_GE(grid->Compactions(), compactions) << stage;
        compactions = grid->Compactions();
        seenCompacting += grid->IsCompacting();
    }
    EXPECT_GE(compactions, 3u);
    EXPECT_GT(seenCompacting, 0u);

    // A pass over every item, holding the grid, that moves every box by half a square: the
    // places of each cell fill the gaps those of the cell beside it left, so the grid keeps
    // up with no drift worth a lay-out, and is kept.
    HoldObjectSetGrid(set);
    std::vector<Placed*> all;
    for (Placed* p : set)
        all.push_back(p);
    for (Placed* p : all)
        p->SetBox(BOX2D{p->box.xmin + 0.5, p->box.ymin, p->box.xmax + 0.5, p->box.ymax});
    LayOutObjectSetGrid(set);
    ASSERT_NE(GetObjectSetGrid(set), nullptr);
    ExpectSameWalks(set, "after a pass moving every box");
    // One that spreads the plan to twice its size drops it (most places land in cells that
    // have no gaps); it is laid out afresh at the pass's end.
    HoldObjectSetGrid(set);
    for (Placed* p : all)
        p->SetBox(BOX2D{2.0 * p->box.xmin, 2.0 * p->box.ymin, 2.0 * p->box.xmax, 2.0 * p->box.ymax});
    EXPECT_EQ(GetObjectSetGrid(set), nullptr);
    LayOutObjectSetGrid(set);
    ASSERT_NE(GetObjectSetGrid(set), nullptr);
    EXPECT_FALSE(GetObjectSetGrid(set)->IsHeld());
    ExpectSameWalks(set, "after a pass over every item");
}

// A grid whose cells were sized for a much smaller set (one grown item by item without
// drifting far enough to be dropped) is laid out afresh by the owner's pass over every item;
// one that still fits is kept.
TEST(ObjectSetGrid, APassOverEveryItemLaysOutAGridSizedForASmallerSet)
{
    CPlacedSet set;
    int32_t id = 1;
    auto grow = [&](int32_t count) {
        for (int32_t n = 0; n < count; ++n, ++id)
            set.Put(id, id % 40, id / 40, id % 40 + 0.5, id / 40 + 0.5);
    };
    grow(64);
    Walk(set, Pick(1.25, 0.25));
    ASSERT_NE(GetObjectSetGrid(set), nullptr);
    ASSERT_EQ(GetObjectSetGrid(set)->LaidOutCount(), 64u);
    grow(40);
    LayOutObjectSetGrid(set);
    EXPECT_EQ(GetObjectSetGrid(set)->LaidOutCount(), 64u) << "still fits its cells";
    grow(300);
    ASSERT_NE(GetObjectSetGrid(set), nullptr) << "the additions alone must not drop it";
    LayOutObjectSetGrid(set);
    ASSERT_NE(GetObjectSetGrid(set), nullptr);
    EXPECT_EQ(GetObjectSetGrid(set)->LaidOutCount(), size_t(set.GetCount()));
    ExpectSameWalks(set, "laid out afresh");
}

// Picks that replace a short item by a longer one, as an extension does: the short item enters
// its cells, leaves them at once and the longer one enters those and the next, while earlier
// ones move or go and blocks of the undo records' sizes come and go from the same pool as the
// cells' additions. Through several foldings every walk near the picks visits what the pass
// over every box visits, and no record's block is written over by the grid's.
TEST(ObjectSetGrid, ItemsReplacedAsTheyCameKeepEveryCellTrue)
{
    std::mt19937 random(181226);
    std::uniform_real_distribution<double> place(0.0, 40.0), size(0.0, 0.6), step(-0.5, 0.5);
    CPlacedSet set;
    int32_t nextId = 1;
    for (; nextId <= 1500; ++nextId) {
        const double x = place(random), y = place(random);
        set.Put(nextId, x, y, x + size(random), y + size(random));
    }
    Walk(set, Pick(1.0, 1.0));
    const CObjectSetGrid* grid = GetObjectSetGrid(set);
    ASSERT_NE(grid, nullptr);

    struct RECORD {
        unsigned char* data;
        size_t size;
        unsigned char fill;
    };
    std::vector<RECORD> records;
    auto keepRecord = [&](size_t size) {
        auto* data = static_cast<unsigned char*>(ObjectPool::AllocateApart(size));
        const auto fill = static_cast<unsigned char>(records.size() * 37 + 1);
        std::memset(data, fill, size);
        records.push_back({data, size, fill});
    };
    auto recordsIntact = [&] {
        for (const RECORD& r : records)
            for (size_t k = 0; k < r.size; ++k)
                if (r.data[k] != r.fill)
                    return false;
        return true;
    };

    std::vector<int32_t> extended;
    for (int round = 0; round < 900; ++round) {
        const std::string stage = "round " + std::to_string(round);
        const double x = place(random), y = place(random);
        set.Put(nextId, x, y, x + 0.3, y);
        ASSERT_EQ(Walk(set, Pick(x + 0.1, y)), WholeWalk(set, Pick(x + 0.1, y))) << stage;
        delete set.RemoveByKey(nextId++);
        set.Put(nextId, x - 0.5, y, x + 1.5, y);
        extended.push_back(nextId++);
        for (const CBoxFilter& look : {Pick(x, y), Pick(x + 1.2, y), Crossing(x - 0.6, y - 0.1, x + 1.6, y + 0.1)})
            ASSERT_EQ(Walk(set, look), WholeWalk(set, look)) << stage;
        // What the cells under the pick hold lies in those cells: an item the grid still finds
        // where it no longer is (a place left behind) is far from them.
        double x0 = 0, y0 = 0, side = 0;
        grid->GetCells(&x0, &y0, &side);
        std::vector<void*> near;
        set.CollectNear(Pick(x + 1.2, y), near);
        for (void* item : near) {
            const BOX2D& box = static_cast<const Placed*>(item)->box;
            const double dx = std::max({box.xmin - (x + 1.2), (x + 1.2) - box.xmax, 0.0});
            const double dy = std::max({box.ymin - y, y - box.ymax, 0.0});
            ASSERT_LE(std::hypot(dx, dy), 1.5 * side) << stage << ": item " << static_cast<const Placed*>(item)->id;
        }
        // An earlier extension moved or taken off (undone), an item of the plan moved.
        const size_t at = size_t(random()) % extended.size();
        if (random() % 3 == 0) {
            delete set.RemoveByKey(extended[at]);
            extended.erase(extended.begin() + std::ptrdiff_t(at));
        } else {
            Placed* p = set.Lookup(extended[at]);
            const double dx = step(random), dy = step(random);
            p->SetBox(BOX2D{p->box.xmin + dx, p->box.ymin + dy, p->box.xmax + dx, p->box.ymax + dy});
        }
        Placed* old = set.Lookup(1 + int32_t(random() % 1500));
        if (old) {
            const double nx = place(random), ny = place(random);
            old->SetBox(BOX2D{nx, ny, nx + 0.4, ny + 0.2});
        }
        // The records of the step: made, and now and then some freed (an undo history cut).
        keepRecord(48 + 16 * (random() % 4));
        if (round % 7 == 6) {
            for (int k = 0; k < 3 && !records.empty(); ++k) {
                ObjectPool::FreeApart(records.back().data, records.back().size);
                records.pop_back();
            }
        }
        if (round % 50 == 49) {
            ExpectSameWalks(set, stage);
            ASSERT_TRUE(recordsIntact()) << stage;
        }
    }
    ASSERT_EQ(GetObjectSetGrid(set), grid) << "laid out again instead of folding";
    EXPECT_GE(grid->Compactions(), 2u);
    EXPECT_TRUE(recordsIntact());
    for (const RECORD& r : records)
        ObjectPool::FreeApart(r.data, r.size);
}
