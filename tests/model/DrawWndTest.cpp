#include "model/DrawWnd.h"

#include "drafting/Line.h"
#include "geometry/PointerMultiMap.h"

#include "model/Settings.h"
#include "model/Story.h"
#include "model/DrawTables.h"
#include "model/Node.h"
#include "support/RecordingOutputDevice.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

using DrawWndTest = WindowTest;

// The joints the window's index finds at p, and those a walk over every joint finds within the
// look-up's tolerance of p, both sorted: the two must be equal.
std::pair<std::vector<CNode*>, std::vector<CNode*>> FoundAndWalkedAt(CDrawWnd& window, const POINT2D& p)
{
    std::vector<CNode*> found, walked;
    const double tx = (std::fabs(p.x) + 1.0) * 1e-7, ty = (std::fabs(p.y) + 1.0) * 1e-7;
    for (CNode* node : window.GetNodes())
        if (std::fabs(node->GetX() - p.x) <= tx && std::fabs(node->GetY() - p.y) <= ty)
            walked.push_back(node);
    window.FindNodesAt(p.x, p.y, found);
    std::sort(walked.begin(), walked.end());
    std::sort(found.begin(), found.end());
    return {found, walked};
}

TEST_F(DrawWndTest, WorldToClientRoundsWithFloorOfPlusOneTenth)
{
    window->SetClientSize(640, 480);
    window->SetTransform(1.0, 1.0, 0.0, 0.0);
    struct Case {
        double x, y;
        double px, py;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0, 480.0},    // the origin maps to (0, h)
        {4.95, 0.0, 5.0, 480.0},   // 0.05 below a whole pixel rounds up
        {4.85, 0.0, 4.0, 480.0},
        {-0.95, 0.0, -1.0, 480.0},
        {0.0, 4.95, 0.0, 475.0},   // 475.05 + 0.1 -> 475
        {0.0, 4.85, 0.0, 475.0},   // 475.15 + 0.1 -> 475
        {0.0, 5.05, 0.0, 475.0},   // 474.95 + 0.1 -> 475
    };
    for (const Case& c : cases) {
        double px = 0.0, py = 0.0;
        window->WorldToClient(c.x, c.y, &px, &py);
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
    }

    // The inverse does not round; with an origin and scale it returns the world point.
    window->SetTransform(20.0, 20.0, -3.5, 2.25);
    double x = 0.0, y = 0.0;
    window->ClientToWorld(100.0, 300.0, &x, &y);
    EXPECT_DOUBLE_EQ(x, 100.0 / 20.0 - 3.5);
    EXPECT_DOUBLE_EQ(y, (480.0 - 300.0) / 20.0 + 2.25);
    double px = 0.0, py = 0.0;
    window->WorldToClient(x, y, &px, &py);
    EXPECT_EQ(px, 100.0);
    EXPECT_EQ(py, 300.0);
}

// Points far off the screen, and points that are not numbers, come out within +-2^30, so that
// every caller may convert them to int32 and add a grip's size.
TEST_F(DrawWndTest, WorldToClientClampsToTheDeviceRange)
{
    window->SetClientSize(640, 480);
    window->SetTransform(50.0, 50.0, 0.0, 0.0);
    constexpr double kLimit = 1073741824.0;
    const struct {
        double x, y;
        double px, py;
    } cases[] = {
        {1e300, 1e300, kLimit, -kLimit},
        {-1e300, -1e300, -kLimit, kLimit},
        {INFINITY, -INFINITY, kLimit, kLimit},
        {NAN, NAN, -kLimit, -kLimit},
        {1e9, 0.0, kLimit, 480.0},
        {2.0, 1.0, 100.0, 430.0},
    };
    for (const auto& c : cases) {
        double px = 0.0, py = 0.0;
        window->WorldToClient(c.x, c.y, &px, &py);
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
        EXPECT_LE(std::fabs(px) + 1000.0, double(INT32_MAX));
    }
    SetPrinting(true);
    double px = 0.0, py = 0.0;
    window->WorldToClient(INFINITY, NAN, &px, &py);
    SetPrinting(false);
    EXPECT_EQ(std::fabs(px), kLimit);
    EXPECT_EQ(py, -kLimit);
}

TEST_F(DrawWndTest, LengthsBetweenWorldAndPixels)
{
    window->SetTransform(20.0, 20.0, 0.3, 0.0);
    EXPECT_EQ(window->WorldLengthToPixels(0.0), 0);
    EXPECT_EQ(window->WorldLengthToPixels(1e-8), 0);
    EXPECT_EQ(window->WorldLengthToPixels(1.0), 20);
    EXPECT_EQ(window->WorldLengthToPixels(-0.5), -10);
    EXPECT_DOUBLE_EQ(window->PixelsToWorldLength(0), 0.0);
    EXPECT_DOUBLE_EQ(window->PixelsToWorldLength(5), 0.25);
    window->SetPickPixels(5);
    window->UpdatePickTolerance();
    EXPECT_DOUBLE_EQ(window->GetPickTolerance(), 0.25);
}

// While printing, the page layout of the plot settings maps world to page pixels without
// rounding: 1 : 100 at 600 dpi across (236.22 pixels per metre), another scale down, so that
// every field of the layout shows in the result.
TEST_F(DrawWndTest, PrintLayoutTransformIsTheInverseOfPageToWorld)
{
    CRawRecord view = TheSettings().Record(VIEW_SETTINGS);
    std::vector<uint8_t> saved(view.Data(), view.Data() + view.Size());
    const double perMetre = 236.22047244094488;
    view.SetInt(12, 7016);            // H
    view.SetDouble(16, -118.11);      // A
    view.SetDouble(24, 35.0);         // B
    view.SetDouble(48, 236.22);       // C
    view.SetDouble(56, 118.11);       // D
    view.SetDouble(64, perMetre);
    view.SetDouble(72, 300.0);
    SetPrinting(true);
    double px = 0.0, py = 0.0;
    window->WorldToClient(1.0, 2.0, &px, &py);
    // x: scale 236.2205 + C 236.22 + A -118.11; y: B 35 - D 118.11 + H 7016 - 2 * 300.
    EXPECT_NEAR(px, 354.33047244094488, 1e-9);
    EXPECT_NEAR(py, 6332.89, 1e-9);
    double x = 0.0, y = 0.0;
    window->ClientToWorld(px, py, &x, &y);
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_NEAR(y, 2.0, 1e-12);
    // One metre is the scale in pixels, not the scale plus a half.
    EXPECT_EQ(window->WorldLengthToPixels(10.0), int32_t(perMetre * 10.0 + 236.22 - 118.11) -
                                                     int32_t(236.22 - 118.11));
    SetPrinting(false);
    std::memcpy(view.Data(), saved.data(), saved.size());
}

TEST_F(DrawWndTest, NodeLookupUsesTheToleranceOfTheQueryPoint)
{
    CNode* a = window->FindOrCreateNode(0.0, 0.0);
    EXPECT_EQ(window->FindOrCreateNode(0.0, 0.0), a);
    EXPECT_EQ(window->FindOrCreateNode(1e-8, 0.0), a);
    EXPECT_EQ(window->FindOrCreateNode(0.0, -1e-8), a);
    EXPECT_EQ(window->GetNodes().GetCount(), 1);
    EXPECT_NE(window->FindOrCreateNode(1e-6, 0.0), a);
    EXPECT_EQ(window->GetNodes().GetCount(), 2);

    CNode* far = window->FindOrCreateNode(1000.0, 1000.0);
    EXPECT_EQ(window->FindOrCreateNode(1000.0001, 1000.0), far);
    EXPECT_EQ(window->FindOrCreateNode(1000.0, 999.9999), far);
    EXPECT_NE(window->FindOrCreateNode(1000.001, 1000.0), far);
    EXPECT_EQ(window->GetNodes().GetCount(), 4);

    // Joints take the project's ids.
    EXPECT_EQ(a->GetId(), 1);
    EXPECT_EQ(project.GetNextNodeId(), 5);
    EXPECT_EQ(window->FindNodeById(a->GetId()), a);
    EXPECT_EQ(window->FindObjectById(0), nullptr);
}

// Look-ups by point go through an index by position; joints moved, added or removed behind the
// window's back are still found (or not) where they are.
TEST_F(DrawWndTest, JointLookUpFollowsChangesMadeElsewhere)
{
    CNode* a = window->FindOrCreateNode(2.5, 3.5);
    CNode* b = window->FindOrCreateNode(0.9999999999, 0.0);   // on a cell border
    EXPECT_EQ(window->FindNodeAt(1.0, 0.0), b);
    a->SetPosition(-7.25, 100.0);
    EXPECT_EQ(window->FindNodeAt(2.5, 3.5), nullptr);
    EXPECT_EQ(window->FindNodeAt(-7.25, 100.0), a);
    auto direct = std::make_unique<CNode>(window.get(), 4.0, 4.0);
    direct->SetId(500);
    CNode* added = direct.get();
    window->GetNodes().Add(direct.release());
    EXPECT_EQ(window->FindNodeAt(4.0, 4.0), added);
    delete window->GetNodes().RemoveByKey(500);
    EXPECT_EQ(window->FindNodeAt(4.0, 4.0), nullptr);
    a->SavePosition();
    a->SetPosition(9.0, 9.0);
    a->RestorePosition();
    EXPECT_EQ(window->FindNodeAt(-7.25, 100.0), a);

    // Two joints at one point: the first in set order (id 1000 comes before id 1 with 1000
    // buckets).
    auto early = std::make_unique<CNode>(window.get(), -7.25, 100.0);
    early->SetId(1000);
    CNode* first = early.get();
    window->GetNodes().Add(early.release());
    EXPECT_EQ(window->FindNodeAt(-7.25, 100.0), first);
    // Far out and not finite: found by walking the set.
    CNode* far = window->CreateNode(3e9, -4e9);
    EXPECT_EQ(window->FindNodeAt(3e9, -4e9), far);
    EXPECT_EQ(window->FindNodeAt(std::nan(""), 0.0), nullptr);
}

// The first joint in set order within the query's tolerance, found by walking every joint.
CNode* WalkForNodeAt(const CDrawWnd& window, double x, double y)
{
    const double tx = (std::fabs(x) + 1.0) * 1e-7;
    const double ty = (std::fabs(y) + 1.0) * 1e-7;
    for (CNode* node : window.GetNodes())
        if (std::fabs(node->GetX() - x) <= tx && std::fabs(node->GetY() - y) <= ty)
            return node;
    return nullptr;
}

// Every joint at a point through the position index against the walk over every joint, over
// seeded joints on and beside cell borders, twins, joints far out, joints made by CreateNode
// and copies made off the set and added (both keep the index current and sound).
TEST_F(DrawWndTest, AllJointsAtAPointAreThoseTheWalkFinds)
{
    uint32_t state = 12345u;
    const auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(n));
    };
    std::vector<POINT2D> places;
    for (int i = 0; i < 300; ++i) {
        // Cell borders, a hair either side, and far out where the index does not reach.
        const double base = double(next(20) - 10);
        const double hair[] = {0.0, 0.5e-7, -0.5e-7, 0.9999999999, 2e-7, 0.25};
        POINT2D p{base + hair[next(6)], double(next(5)) + hair[next(6)]};
        if (i % 50 == 49)
            p = {3e9 + next(3), -4e9};
        places.push_back(p);
        if (i % 3 == 0)
            window->CreateNode(p.x, p.y);
        else {
            CNode* made = window->CreateNode(p.x, p.y);
            window->AddNode(window->CopyNodeOffSet(*made).release());
        }
    }
    window->FindNodeAt(0.0, 0.0);   // the index built once
    for (int i = 0; i < 20; ++i)
        window->AddNode(window->CopyNodeOffSet(*window->FindNodeAt(places[size_t(i)].x, places[size_t(i)].y)).release());
    EXPECT_TRUE(window->IsNodeIndexSound());
    places.push_back({std::nan(""), 0.0});
    places.push_back({0.5, 0.5});
    for (const POINT2D& p : places) {
        const auto [found, walked] = FoundAndWalkedAt(*window, p);
        EXPECT_EQ(found, walked) << p.x << " " << p.y;
    }
}

// Look-ups at points just inside and just outside the tolerance of joints, at scales where the
// tolerance is far below, near and above the index's resolution of places inside a cell, and in
// two cells whose keys share the index's mark (each holding a joint at the same place inside
// it): every look-up finds exactly the joints a walk over every joint finds.
TEST_F(DrawWndTest, JointsNearTheToleranceAndUnderSharedMarksAreThoseTheWalkFinds)
{
    const auto cellKey = [](int32_t cx, int32_t cy) { return (uint64_t(uint32_t(cx)) << 32) | uint64_t(uint32_t(cy)); };
    // Two cells within a million units of the origin whose keys share a mark, found among
    // seeded cells there (cells side by side never do).
    std::vector<std::pair<uint32_t, uint64_t>> marks;
    uint32_t cellState = 97531u;
    const auto nextCell = [&cellState] {
        cellState = cellState * 1664525u + 1013904223u;
        return int32_t(cellState % 2000001u) - 1000000;
    };
    for (int i = 0; i < 300000; ++i) {
        const int32_t cx = nextCell(), cy = nextCell();
        marks.emplace_back(CPointerMultiMap::MarkOf(cellKey(cx, cy)), cellKey(cx, cy));
    }
    std::sort(marks.begin(), marks.end());
    const auto twin = std::adjacent_find(marks.begin(), marks.end(), [](const auto& a, const auto& b) {
        return a.first == b.first && a.second != b.second;
    });
    ASSERT_NE(twin, marks.end()) << "no two cells share a mark";
    std::vector<POINT2D> places;
    for (const uint64_t key : {twin->second, std::next(twin)->second})
        places.push_back({double(int32_t(key >> 32)) + 0.375, double(int32_t(uint32_t(key))) + 0.625});

    uint32_t state = 2468u;
    const auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(n));
    };
    for (const double scale : {0.0, 3.0, 150.0, 1e4, 1e6}) {
        for (int i = 0; i < 40; ++i) {
            // A place on a 65536th of a cell, or a hair beside one.
            const double step = 1.0 / 65536.0;
            const double fx = next(65536) * step + (next(3) - 1) * 1e-12;
            const double fy = next(65536) * step + (next(3) - 1) * 1e-12;
            places.push_back({scale + double(next(4)) + fx, -scale + double(next(4)) + fy});
        }
    }
    for (const POINT2D& p : places)
        window->CreateNode(p.x, p.y);
    window->FindNodeAt(0.0, 0.0);   // the index built once
    ASSERT_TRUE(window->IsNodeIndexSound());
    std::vector<POINT2D> probes;
    for (const POINT2D& p : places) {
        const double tx = (std::fabs(p.x) + 1.0) * 1e-7, ty = (std::fabs(p.y) + 1.0) * 1e-7;
        for (const double fraction : {0.0, 0.5, 0.999999, 1.000001, 2.0})
            for (const int side : {-1, 1}) {
                probes.push_back({p.x + side * fraction * tx, p.y});
                probes.push_back({p.x, p.y + side * fraction * ty});
                probes.push_back({p.x + side * fraction * tx, p.y - side * fraction * ty});
            }
    }
    for (const POINT2D& q : probes) {
        const auto [found, walked] = FoundAndWalkedAt(*window, q);
        ASSERT_EQ(found, walked) << q.x << " " << q.y;
    }
}

// A joint moved on its own is taken out of its cell of the position index and put into its
// new one: the index stays current (no rebuild at the next look-up) and holds what a rebuild
// would, and look-ups by position answer as a walk does.
TEST_F(DrawWndTest, AJointMovedOnItsOwnIsReindexedInPlace)
{
    enum HOW { MOVED, MOVED_AND_RESTORED, MOVED_TWICE };
    struct MOVE_CASE {
        const char* name;
        POINT2D from, to;
        HOW how;
    };
    const MOVE_CASE cases[] = {
        {"within a cell", {2.25, 3.25}, {2.75, 3.5}, MOVED},
        {"across cells", {2.25, 3.25}, {-5.5, 7.125}, MOVED},
        // Two joints at one place, then merged.
        {"onto another joint's place", {2.25, 3.25}, {6.0, 6.0}, MOVED},
        {"onto a cell edge", {2.25, 3.25}, {4.0, -1.0}, MOVED},
        // Found from the next cell's edge too, within the tolerance.
        {"just short of a cell edge", {2.25, 3.25}, {0.9999999999, 0.0}, MOVED},
        {"far outside the indexed area", {2.25, 3.25}, {3e9, -4e9}, MOVED},
        {"in from far outside", {3e9, -4e9}, {2.25, 3.25}, MOVED},
        {"not a number", {2.25, 3.25}, {std::nan(""), 1.0}, MOVED},
        // A step and its undo: the saved place put back.
        {"moved then put back", {2.25, 3.25}, {-5.5, 7.125}, MOVED_AND_RESTORED},
        {"moved across and back", {2.25, 3.25}, {9.5, 3.25}, MOVED_TWICE},
    };
    const POINT2D others[] = {{6.0, 6.0}, {4.5, -0.5}, {1.0, 0.0}, {2.5, 3.5}, {-5.0, 7.0}};
    for (const MOVE_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "ZEMİN KAT");
        for (const POINT2D& p : others)
            window->CreateNode(p.x, p.y);
        CNode* node = window->CreateNode(c.from.x, c.from.y);
        window->FindNodeAt(0.0, 0.0);   // the index is built
        ASSERT_TRUE(window->IsNodeIndexSound());

        node->SavePosition();
        window->MoveNode(node, c.to.x, c.to.y);
        EXPECT_TRUE(window->IsNodeIndexSound()) << "after the move";
        if (c.how == MOVED_AND_RESTORED)
            node->RestorePosition();
        if (c.how == MOVED_TWICE)
            window->MoveNode(node, c.from.x, c.from.y);
        EXPECT_TRUE(window->IsNodeIndexSound()) << "after the move back";

        std::vector<POINT2D> probes = {c.from, c.to, {c.to.x + 5e-8, c.to.y}, {std::floor(c.to.x), c.to.y}};
        for (const POINT2D& p : others)
            probes.push_back(p);
        for (const POINT2D& p : probes)
            EXPECT_EQ(window->FindNodeAt(p.x, p.y), WalkForNodeAt(*window, p.x, p.y))
                << "at " << p.x << ", " << p.y;
        window->MergeDuplicateNodes(node);
        EXPECT_TRUE(window->IsNodeIndexSound()) << "after merging";
        if (std::isfinite(node->GetX())) {
            EXPECT_EQ(window->FindNodeAt(node->GetX(), node->GetY()), node);
        }
    }

    // A copy of a joint (a record keeps one) is not in the set: moving it leaves the index to
    // be rebuilt, and no look-up finds the copy.
    window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "ZEMİN KAT");
    CNode* kept = window->CreateNode(2.25, 3.25);
    std::unique_ptr<CNode> copy = kept->Clone();
    window->FindNodeAt(0.0, 0.0);   // built after the copy was made
    ASSERT_TRUE(window->IsNodeIndexSound());
    window->MoveNode(copy.get(), 8.5, 8.5);
    EXPECT_FALSE(window->IsNodeIndexSound());
    EXPECT_EQ(window->FindNodeAt(8.5, 8.5), nullptr);
    EXPECT_EQ(window->FindNodeAt(2.25, 3.25), kept);
    EXPECT_TRUE(window->IsNodeIndexSound());
}

// Each window's position index goes stale only at moves of its own joints: a seeded run of
// moves in two windows (two stories), by MoveNode and by a bare SetPosition, with joints handed
// to the other window while they stay in this set and joints of the other window added here.
// After every move each window answers look-ups as the walk over its joints does, and a move
// in the other window leaves an index with only its own joints current (no rebuild).
TEST_F(DrawWndTest, OnlyAWindowsOwnJointMovesMakeItsJointIndexStale)
{
    auto other = std::make_unique<CDrawWnd>(StoryTag(), 1003, "1. KAT");
    CDrawWnd* windows[2] = {window.get(), other.get()};
    uint32_t state = 777u;
    const auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(n));
    };
    const auto place = [&next]() {
        const double hair[] = {0.0, 0.5e-7, -0.5e-7, 0.25, 0.9999999999};
        return POINT2D{double(next(12) - 6) + hair[next(5)], double(next(6)) + hair[next(5)]};
    };
    for (CDrawWnd* w : windows)
        for (int i = 0; i < 40; ++i) {
            const POINT2D p = place();
            w->CreateNode(p.x, p.y);
        }
    enum OP { MOVE_NODE, SET_POSITION, HANDED_OVER_THEN_MOVED, OTHERS_JOINT_ADDED_THEN_MOVED, OP_COUNT };
    int seen[OP_COUNT] = {};
    int keptCurrent = 0;
    for (int round = 0; round < 400; ++round) {
        CDrawWnd& here = *windows[next(2)];
        CDrawWnd& there = &here == windows[0] ? *windows[1] : *windows[0];
        for (CDrawWnd* w : windows)
            w->FindNodeAt(0.0, 0.0);   // both indexes current before the move
        std::vector<CNode*> joints;
        for (CNode* j : here.GetNodes())
            joints.push_back(j);
        CNode* node = joints[size_t(next(int(joints.size())))];
        const POINT2D from{node->GetX(), node->GetY()};
        const POINT2D to = place();
        // Foreign joints are rare, as in use; once one is in a set that index heeds every move.
        const OP op = OP(round % 37 == 36 ? 2 + next(2) : next(2));
        ++seen[op];
        switch (op) {
        case MOVE_NODE: here.MoveNode(node, to.x, to.y); break;
        case SET_POSITION: node->SetPosition(to.x, to.y); break;
        case HANDED_OVER_THEN_MOVED:
            node->SetWindow(&there);
            node->SetPosition(to.x, to.y);
            break;
        case OTHERS_JOINT_ADDED_THEN_MOVED: {
            auto* foreign = new CNode(&there, from.x, from.y);
            foreign->AssignNewId();
            here.AddNode(foreign);
            here.FindNodeAt(0.0, 0.0);
            foreign->SetPosition(to.x, to.y);
            break;
        }
        default: break;
        }
        if (there.IsNodeIndexSound())
            ++keptCurrent;
        for (CDrawWnd* w : windows) {
            std::vector<POINT2D> probes = {from, to, {0.5, 0.5}};
            for (CNode* j : w->GetNodes())
                probes.push_back({j->GetX(), j->GetY()});
            std::vector<CNode*> found;
            for (const POINT2D& p : probes) {
                std::vector<CNode*> walked;
                const double tx = (std::fabs(p.x) + 1.0) * 1e-7, ty = (std::fabs(p.y) + 1.0) * 1e-7;
                for (CNode* j : w->GetNodes())
                    if (std::fabs(j->GetX() - p.x) <= tx && std::fabs(j->GetY() - p.y) <= ty)
                        walked.push_back(j);
                w->FindNodesAt(p.x, p.y, found);
                std::sort(walked.begin(), walked.end());
                std::sort(found.begin(), found.end());
                EXPECT_EQ(found, walked) << "round " << round << " op " << op << " at " << p.x << ", " << p.y;
            }
            EXPECT_TRUE(w->IsNodeIndexSound()) << "round " << round;
        }
    }
    for (int op = 0; op < OP_COUNT; ++op)
        EXPECT_GE(seen[op], 3) << op;
    // Before the first foreign joint, a move in one window left the other's index current.
    EXPECT_GE(keptCurrent, 30);
    // The set holding joints of the other window goes first, while that window still stands.
    window.reset();
}

TEST_F(DrawWndTest, MergingTwinJointsMovesTheirObjectsOver)
{
    CProbeObject* first = Add(OBJ_WALL, {{0, 0}, {5, 0}}, true);
    CNode* kept = window->FindNodeAt(5, 0);
    // A twin at the same place, as a joint drag leaves it.
    CNode* twin = window->CreateNode(5.0, 0.0);
    CProbeObject* second = Add(OBJ_WALL, {{5, 0}, {5, 5}});
    second->AddNode(twin, true);
    second->AddNode(window->FindOrCreateNode(5, 5), true);
    const int32_t twinId = twin->GetId();
    const int before = window->GetNodes().GetCount();
    window->SetSnappedNode(twin);

    EXPECT_EQ(window->MergeDuplicateNodes(kept), kept);
    EXPECT_EQ(window->GetNodes().GetCount(), before - 1);
    EXPECT_EQ(window->FindNodeById(twinId), nullptr);
    EXPECT_EQ(window->GetSnappedNode(), nullptr);
    EXPECT_EQ(first->GetNodeId(1), kept->GetId());
    EXPECT_EQ(second->GetNodeId(0), kept->GetId());
    EXPECT_EQ(kept->GetList(NODE_LIST_WALLS).size(), 2u);

    // A joint without a twin leaves the set unchanged.
    const int count = window->GetNodes().GetCount();
    window->MergeDuplicateNodes(window->FindNodeAt(0, 0));
    EXPECT_EQ(window->GetNodes().GetCount(), count);
}

TEST_F(DrawWndTest, MergingKeepsTheDefiningAxesOfEitherJoint)
{
    CProbeObject* axisA = Add(OBJ_AXIS, {{-1, 0}, {10, 0}});
    CProbeObject* axisB = Add(OBJ_AXIS, {{0, -1}, {0, 10}});
    CNode* crossing = window->CreateNode(0.0, 0.0, axisA, axisB);
    window->CreateNode(0.0, 0.0);
    // The plain twin is merged into the crossing: the crossing keeps its axes.
    window->MergeDuplicateNodes(crossing);
    EXPECT_EQ(crossing->GetDefiningObjectA(), axisA->GetId());
    EXPECT_EQ(crossing->GetDefiningObjectB(), axisB->GetId());
    // The crossing merged into a plain joint hands its axes over.
    CNode* plain = window->CreateNode(0.0, 0.0);
    window->MergeDuplicateNodes(plain);
    EXPECT_EQ(window->GetNodes().GetCount(), 1);
    EXPECT_EQ(plain->GetDefiningObjectA(), axisA->GetId());
    EXPECT_EQ(plain->GetDefiningObjectB(), axisB->GetId());
}

TEST_F(DrawWndTest, FreeJointsAreRemoved)
{
    Add(OBJ_LINE, {{0, 0}, {1, 0}}, true);
    CNode* loose = window->FindOrCreateNode(7.0, 7.0);
    loose->SetFlags(NODEF_SELECTED, true);
    window->SetSnappedNode(loose);
    CNode* used = window->FindNodeAt(0, 0);
    used->SetFlags(NODEF_SELECTED, true);
    window->RemoveFreeNodes();
    EXPECT_EQ(window->GetNodes().GetCount(), 2);
    EXPECT_EQ(window->FindNodeAt(7.0, 7.0), nullptr);
    EXPECT_EQ(window->GetSnappedNode(), nullptr);
    EXPECT_EQ(window->GetSelectedNodeIds(), std::vector<int32_t>{used->GetId()});
}

// Removing free joints looks at the joints a step touched when it can rely on nothing else
// having freed one, and walks every joint otherwise: after each kind of step the joints left
// and the list of selected joints are what a walk over every joint makes of them.
TEST_F(DrawWndTest, FreeJointsRemovedAfterEachKindOfStepMatchAWalkOverEveryJoint)
{
    std::vector<std::unique_ptr<CDrawObject>> taken;
    auto line = [&](double y) { return Add(OBJ_LINE, {{0, y}, {1, y}}, true); };
    auto loneJoint = [&](double x, double y, CDrawObject& object, int32_t id) {
        auto node = std::make_unique<CNode>(window.get(), x, y);
        node->SetId(id);
        node->Attach(object);
        CNode* result = node.get();
        window->GetNodes().Add(node.release());
        return result;
    };
    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"nothing changed", [] {}},
        {"a joint made and left free", [&] { window->FindOrCreateNode(50, 50); }},
        {"a member detached from its joint", [&] {
             CProbeObject* a = line(1);
             window->RemoveFreeNodes();
             a->GetNode(1)->Detach(*a);
         }},
        {"a list emptied through its reference", [&] {
             CProbeObject* a = line(2);
             window->RemoveFreeNodes();
             a->GetNode(0)->GetList(NODE_LIST_OTHERS).clear();
         }},
        {"a crossing joint whose axes it no longer names", [&] {
             CProbeObject* ax = Add(OBJ_AXIS, {{-1, 20}, {10, 20}});
             CProbeObject* ay = Add(OBJ_AXIS, {{0, 19}, {0, 30}});
             CNode* crossing = window->CreateNode(0, 20, ax, ay);
             window->RemoveFreeNodes();
             crossing->ClearDefiningObjects();
         }},
        // Guards the walk: the object leaves the set, its joints still list it.
        {"an object taken out of the set", [&] {
             CProbeObject* a = line(3);
             window->RemoveFreeNodes();
             window->GetObjects().Remove(a);
             taken.emplace_back(a);
         }},
        // Guards the walk: a joint that came into the set by no joint operation of the window.
        {"a free joint put into the set directly", [&] {
             auto node = std::make_unique<CNode>(window.get(), 60, 60);
             node->AssignNewId();
             window->GetNodes().Add(node.release());
         }},
        {"a selected joint freed", [&] {
             CProbeObject* a = line(4);
             a->GetNode(0)->Select();
             a->GetNode(1)->Select();
             window->RemoveFreeNodes();
             a->GetNode(1)->Detach(*a);
         }},
        {"a joint selected and another freed", [&] {
             CProbeObject* a = line(5);
             window->RemoveFreeNodes();
             a->GetNode(0)->Select();
             a->GetNode(1)->Detach(*a);
         }},
        // Guards the look-up by id: a free joint whose id another joint has.
        {"two joints sharing an id", [&] {
             CProbeObject* a = line(6);
             CProbeObject* b = line(7);
             CNode* twin = loneJoint(1, 7.5, *b, a->GetNodeId(0));
             window->RemoveFreeNodes();
             twin->Detach(*b);
         }},
        {"more joints made than are noted one by one", [&] {
             for (int i = 0; i < 5000; ++i)
                 window->FindOrCreateNode(100 + i, 100);
         }},
        {"after the walks, a joint made free again", [&] {
             CProbeObject* a = line(8);
             window->RemoveFreeNodes();
             window->RemoveFreeNodes();
             a->GetNode(0)->Detach(*a);
             window->FindOrCreateNode(70, 70);
         }},
    };
    line(0);
    window->RemoveFreeNodes();
    for (const auto& s : steps) {
        s.step();
        std::vector<int32_t> kept, selected;
        for (const CNode* node : window->GetNodes())
            if (!node->IsUnused()) {
                kept.push_back(node->GetId());
                if (node->IsSelected())
                    selected.push_back(node->GetId());
            }
        const int before = window->GetNodes().GetCount();
        window->RemoveFreeNodes();
        std::vector<int32_t> left;
        for (const CNode* node : window->GetNodes())
            left.push_back(node->GetId());
        EXPECT_EQ(left, kept) << s.name;
        EXPECT_EQ(window->GetSelectedNodeIds(), selected) << s.name;
        EXPECT_LE(window->GetNodes().GetCount(), before) << s.name;
    }
    // The steps that free a joint did free one (the table is no table of no-ops).
    EXPECT_EQ(window->FindNodeAt(50, 50), nullptr);
    EXPECT_EQ(window->FindNodeAt(60, 60), nullptr);
    EXPECT_EQ(window->FindNodeAt(1, 1), nullptr);
    EXPECT_EQ(window->FindNodeAt(70, 70), nullptr);
    EXPECT_EQ(window->FindNodeAt(4000, 100), nullptr);
    for (auto& object : taken)
        window->GetObjects().Add(object.release());
}

TEST_F(DrawWndTest, NearestJointWithinThePickToleranceLaterWinsTies)
{
    window->SetPickTolerance(0.5);
    CNode* left = window->CreateNode(-0.3, 0.0);
    CNode* right = window->CreateNode(0.3, 0.0);
    window->CreateNode(0.0, 0.6);
    EXPECT_EQ(window->FindNearestNode({0.0, 0.0}), right);
    EXPECT_EQ(window->FindNearestNode({-0.1, 0.0}), left);
    EXPECT_EQ(window->FindNearestNode({0.0, -0.5}), nullptr);
    right->SetFlags(NODEF_ACTIVE, false);
    EXPECT_EQ(window->FindNearestNode({0.0, 0.0}), left);
}

TEST_F(DrawWndTest, SelectionIsRebuiltFromTheFlags)
{
    CProbeObject* a = Add(OBJ_LINE, {{0, 0}, {1, 0}});
    Add(OBJ_LINE, {{0, 1}, {1, 1}});
    CProbeObject* c = Add(OBJ_LINE, {{0, 2}, {1, 2}});
    a->SetFlags(OBJF_SELECTED, true);
    c->SetFlags(OBJF_SELECTED, true);
    EXPECT_EQ(window->RebuildSelection(), 2);
    EXPECT_EQ(window->CountSelected(), 2);
    EXPECT_EQ(window->GetSelectedObjectIds(), (std::vector<int32_t>{a->GetId(), c->GetId()}));

    // Clearing the lists deselects what is still in the drawing.
    delete window->GetObjects().RemoveByKey(c->GetId());
    window->RedrawSelectionSets();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(window->GetSelectedObjectIds().empty());
}

TEST_F(DrawWndTest, SelectionListsFollowTheWalkForSharedNegativeAndEnteringIds)
{
    // The lists as a walk over every object makes them, in set order.
    const auto walked = [this] {
        std::vector<int32_t> ids;
        for (const CDrawObject* object : window->GetObjects())
            if (object->IsSelected())
                ids.push_back(object->GetId());
        return ids;
    };
    const auto withId = [this](int32_t id, bool selected) {
        auto object = std::make_unique<CProbeObject>(window.get(), OBJ_LINE, &log);
        object->SetId(id);
        object->AppendVertex(0, 0, 0);
        object->AppendVertex(1, 0, 0);
        object->SetFlags(OBJF_SELECTED, selected);   // before it is in the set
        CProbeObject* result = object.get();
        window->GetObjects().Add(object.release());
        return result;
    };
    CProbeObject* first = Add(OBJ_LINE, {{0, 0}, {1, 0}});
    const struct {
        const char* name;
        std::function<void()> step;
        size_t selected;
    } steps[] = {
        {"selected before entering the set", [&] { withId(3001, true); }, 1},
        // Guards the look-up by id: the second object with an id is found too.
        {"a second object with a selected object's id", [&] { withId(3001, true); }, 2},
        {"an unselected twin of the first", [&] {
             withId(first->GetId(), false)->Select();
         }, 3},
        // Lookup refuses negative ids; the walk lists them.
        {"a negative id", [&] { withId(-7, true); }, 4},
        {"ids of the same bucket selected against their order", [&] {
             withId(2000 + first->GetId() % 1000, false);
             Add(OBJ_LINE, {{0, 5}, {1, 5}})->Select();
             first->Select();
         }, 6},
        {"a selected object taken out and put back", [&] {
             CDrawObject* taken = window->GetObjects().RemoveByKey(first->GetId());
             window->GetObjects().Add(taken);
         }, 6},
        {"a selected object deleted", [&] {
             delete window->GetObjects().RemoveByKey(3001);
         }, 5},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(walked().size(), s.selected) << s.name;
        EXPECT_EQ(window->CountSelected(), int32_t(walked().size())) << s.name;
        EXPECT_EQ(window->RebuildSelection(), int32_t(walked().size())) << s.name;
        EXPECT_EQ(window->GetSelectedObjectIds(), walked()) << s.name;
    }
}

TEST_F(DrawWndTest, ExtentsCoverVisibleObjectsWidenedByThreeTenthsOfAPercent)
{
    window->UpdateExtents();
    EXPECT_EQ(window->GetExtentsMin().x, 1.7e200);
    EXPECT_EQ(window->GetExtentsMax().y, -1.7e200);

    Add(OBJ_LINE, {{0, 0}, {10, 0}});
    Add(OBJ_LINE, {{2, -5}, {2, 15}});
    Add(OBJ_LIGHT, {{100, 100}});                 // lights and cameras are left out
    Add(OBJ_LINE, {{-50, 0}, {-40, 0}})->SetFlags(OBJF_HIDDEN, true);
    window->UpdateExtents();
    EXPECT_DOUBLE_EQ(window->GetExtentsMin().x, 5.0 - 10.0 * 1.003 * 0.5);
    EXPECT_DOUBLE_EQ(window->GetExtentsMax().x, 5.0 + 10.0 * 1.003 * 0.5);
    EXPECT_DOUBLE_EQ(window->GetExtentsMin().y, 5.0 - 20.0 * 1.003 * 0.5);
    EXPECT_DOUBLE_EQ(window->GetExtentsMax().y, 5.0 + 20.0 * 1.003 * 0.5);
    // The drawing settings record keeps the same extents.
    EXPECT_EQ(window->GetDrawTables().GetDrawingSettings().extentsMax.x,
              window->GetExtentsMax().x);
}

TEST_F(DrawWndTest, ExtentsOfALargePlanAreThoseOfATestOfEveryObject)
{
    // A plan of some thousands of lines with lights, camera paths and hidden lines beyond its
    // edges, edited between updates: the extents must be bit for bit those of a test of every
    // object (sides that tie with signed zeros and NaN sides included).
    std::vector<CProbeObject*> objects;
    uint32_t seed = 99;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    // The extents a test of every object makes: the hull of the boxes that count, widened
    // about its centre; the sentinels when nothing counts.
    auto expected = [&](double want[4]) {
        BOX2D hull{1.7e200, 1.7e200, -1.7e200, -1.7e200};
        bool any = false;
        for (const CDrawObject* object : window->GetObjects()) {
            const int32_t type = object->GetType();
            if (type == OBJ_LIGHT || type == OBJ_CAMERA_PATH || !object->IsVisible())
                continue;
            const BOX2D& box = object->GetBox();
            hull = BOX2D{std::fmin(hull.xmin, box.xmin), std::fmin(hull.ymin, box.ymin),
                         std::fmax(hull.xmax, box.xmax), std::fmax(hull.ymax, box.ymax)};
            any = true;
        }
        const double halfX = (hull.xmax - hull.xmin) * 1.003 * 0.5;
        const double halfY = (hull.ymax - hull.ymin) * 1.003 * 0.5;
        const double centreX = (hull.xmax + hull.xmin) * 0.5;
        const double centreY = (hull.ymax + hull.ymin) * 0.5;
        want[0] = any ? centreX - halfX : hull.xmin;
        want[1] = any ? centreY - halfY : hull.ymin;
        want[2] = any ? centreX + halfX : hull.xmax;
        want[3] = any ? centreY + halfY : hull.ymax;
    };
    auto check = [&](int round) {
        double want[4];
        expected(want);
        window->UpdateExtents();
        const double got[4] = {window->GetExtentsMin().x, window->GetExtentsMin().y,
                               window->GetExtentsMax().x, window->GetExtentsMax().y};
        for (int side = 0; side < 4; ++side)
            ASSERT_EQ(std::memcmp(&got[side], &want[side], sizeof(double)), 0)
                << "round " << round << " side " << side << ": " << got[side] << " instead of "
                << want[side];
    };
    // An object whose box has only NaN sides counts without widening the sentinels; it goes
    // again before the plan is drawn.
    check(-2);
    CProbeObject* undefined = Add(OBJ_LINE, {{0, 0}, {1, 1}});
    undefined->SetBox(BOX2D{NAN, NAN, NAN, NAN});
    check(-1);
    EXPECT_NE(window->GetExtentsMin().x, 1.7e200);
    delete window->GetObjects().RemoveByKey(undefined->GetId());
    for (int i = 0; i < 3000; ++i) {
        const double x = double(i % 60) - 30.0, y = double(i / 60) - 25.0;
        objects.push_back(Add(OBJ_LINE, {{x, y}, {x + 0.5, y + 0.25}}));
    }
    // Beyond every edge, objects that never count.
    const int32_t kinds[] = {OBJ_LIGHT, OBJ_CAMERA_PATH, OBJ_LINE};
    for (int i = 0; i < 12; ++i) {
        const double far = 100.0 + i;
        const POINT2D at = i % 4 == 0 ? POINT2D{far, 0} : i % 4 == 1 ? POINT2D{-far, 0}
                         : i % 4 == 2 ? POINT2D{0, far} : POINT2D{0, -far};
        CProbeObject* object = Add(kinds[i % 3], {at, {at.x + 1, at.y + 1}});
        if (kinds[i % 3] == OBJ_LINE)
            object->SetFlags(OBJF_HIDDEN, true);
    }
    check(0);
    for (int round = 1; round <= 40; ++round) {
        for (int edit = 0; edit < 10; ++edit) {
            CProbeObject* object = objects[next() % objects.size()];
            const double x = double(next() % 90) - 45.0, y = double(next() % 90) - 45.0;
            switch (next() % 6) {
            case 0: object->SetBox(BOX2D{x, y, x + 1.0, y + 1.0}); break;
            case 1: object->SetFlags(OBJF_HIDDEN, !object->HasFlags(OBJF_HIDDEN)); break;
            case 2: object->SetBox(BOX2D{-0.0, y, 0.0, y}); break;
            case 3: object->SetBox(BOX2D{NAN, y, x, NAN}); break;
            case 4: object->SetBox(BOX2D{-1e300, -1e300, 1e300, 1e300}); object->SetFlags(OBJF_HIDDEN, true); break;
            default: delete window->GetObjects().RemoveByKey(object->GetId());
                     objects.erase(std::find(objects.begin(), objects.end(), object));
                     objects.push_back(Add(OBJ_LINE, {{x, y}, {x, y}}));
                     break;
            }
        }
        check(round);
    }
}

TEST_F(DrawWndTest, RegenerationRunsEachStepOverTheWholeDrawing)
{
    CCountingHost host;
    window->SetHost(&host);
    window->SetFrameExists(true);
    SetProjectChanged(false);
    Add(OBJ_LINE, {{0, 0}, {1, 0}});
    Add(OBJ_LINE, {{0, 1}, {1, 1}});
    window->Regenerate();
    const std::vector<std::string> story = {
        "follow-nodes 1", "regenerate 1", "follow-nodes 2", "regenerate 2",
        "follow-parents 1", "follow-parents 2", "finish 1", "draw 1", "finish 2", "draw 2"};
    EXPECT_EQ(log, story);
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ(host.invalidations, 1);
    EXPECT_DOUBLE_EQ(window->GetExtentsMax().x, 0.5 + 1.003 * 0.5);

    // A plain drawing runs every pass over all objects before the next.
    log.clear();
    window->SetStory(nullptr);
    window->Regenerate();
    const std::vector<std::string> plain = {
        "follow-nodes 1", "follow-nodes 2", "regenerate 1", "regenerate 2",
        "follow-parents 1", "follow-parents 2", "finish 1", "draw 1", "finish 2", "draw 2"};
    EXPECT_EQ(log, plain);
    window->SetHost(nullptr);
}

TEST_F(DrawWndTest, RegeneratingAnEmptyDrawingKeepsTheSentinelExtents)
{
    SetProjectChanged(false);
    window->Regenerate();
    EXPECT_EQ(window->GetExtentsMin().x, 1.7e200);
    EXPECT_EQ(window->GetExtentsMin().y, 1.7e200);
    EXPECT_EQ(window->GetExtentsMax().x, -1.7e200);
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(DrawWndTest, RegenerationFollowsMovedJoints)
{
    CProbeObject* line = Add(OBJ_LINE, {{0, 0}, {4, 0}}, true);
    window->FindNodeAt(4, 0)->SetPosition(4, 3);
    window->Regenerate();
    EXPECT_EQ(line->Y(1), 3.0);
    EXPECT_EQ(line->GetBox().ymax, 3.0);
}

TEST_F(DrawWndTest, RegenerationOfALargeDrawingKeepsItsOrderAndFollowsItsJoints)
{
    // Large enough for the passes to fetch objects and joints ahead: still every call in set
    // order, pass after pass, and every line at its joints, some of which moved.
    const int count = 40000;
    std::vector<CProbeObject*> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double x = (i % 200) * 3.0;
        const double y = (i / 200) * 3.0;
        lines.push_back(Add(OBJ_LINE, {{x, y}, {x + 1.0, y + 1.0}}, true));
    }
    for (int i = 0; i < count; i += 7) {
        CNode* node = lines[size_t(i)]->GetNode(1);
        ASSERT_NE(node, nullptr);
        node->SetPosition(node->GetX() + 0.5, node->GetY() - 0.25);
    }
    log.clear();
    window->Regenerate();

    std::vector<std::string> expected;
    for (const char* first : {"follow-nodes", "follow-parents", "finish"})
        for (CDrawObject* object : window->GetObjects()) {
            const std::string id = " " + std::to_string(object->GetId());
            expected.push_back(first + id);
            if (std::strcmp(first, "follow-nodes") == 0)
                expected.push_back("regenerate" + id);
            if (std::strcmp(first, "finish") == 0)
                expected.push_back("draw" + id);
        }
    ASSERT_EQ(log.size(), expected.size());
    size_t firstDifference = 0;
    while (firstDifference < log.size() && log[firstDifference] == expected[firstDifference])
        ++firstDifference;
    EXPECT_EQ(firstDifference, log.size()) << "first difference: " << log[firstDifference]
                                           << " instead of " << expected[firstDifference];

    int away = 0;
    for (int i = 0; i < count; ++i) {
        const CProbeObject& line = *lines[size_t(i)];
        for (int end : {0, 1}) {
            const CNode* node = line.GetNode(end);
            away += !node || line.X(end) != node->GetX() || line.Y(end) != node->GetY();
        }
        away += line.GetBox().xmax != std::max(line.X(0), line.X(1));
    }
    EXPECT_EQ(away, 0);
    EXPECT_EQ(lines[7]->X(1), 22.5);
    EXPECT_EQ(lines[7]->Y(1), 0.75);
}

// The calls a regeneration makes on the probes of the window, as the set now orders them:
// the first pass, then the passes after the joints'.
std::vector<std::string> ProbePasses(const CDrawWnd& window, bool firstPass)
{
    std::vector<std::string> expected;
    auto each = [&window, &expected](std::initializer_list<const char*> steps) {
        for (const CDrawObject* object : window.GetObjects())
            if (dynamic_cast<const CProbeObject*>(object))
                for (const char* step : steps)
                    expected.push_back(step + (" " + std::to_string(object->GetId())));
    };
    if (firstPass)
        each({"follow-nodes", "regenerate"});
    each({"follow-parents"});
    each({"finish", "draw"});
    return expected;
}

TEST_F(DrawWndTest, LinesTakeTheirBoxesAsTheyFollowAndTheOtherObjectsKeepTheirPasses)
{
    // Small and large enough for the passes to fetch ahead; lines with joints of their own,
    // every fifth object a probe that logs its passes, some joints moved.
    for (const int count : {60, 40000}) {
        SCOPED_TRACE(count);
        window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "ZEMİN KAT");
        std::vector<CLine*> lines;
        for (int i = 0; i < count; ++i) {
            const double x = (i % 200) * 3.0;
            const double y = (i / 200) * 3.0;
            if (i % 5 == 0) {
                Add(OBJ_LINE, {{x, y}, {x + 1.0, y}}, true);
                continue;
            }
            auto line = std::make_unique<CLine>(window.get());
            line->AssignNewId();
            line->SetVertexXY(0, x, y);
            line->SetVertexXY(1, x + 1.0, y + 1.0);
            lines.push_back(line.get());
            window->GetObjects().Add(line.release());
            lines.back()->ConnectNew();
            lines.back()->UpdateExtents();
        }
        for (size_t i = 0; i < lines.size(); i += 7) {
            CNode* node = lines[i]->GetNode(1);
            ASSERT_NE(node, nullptr);
            node->SetPosition(node->GetX() + 0.5, node->GetY() - 0.25);
        }
        log.clear();
        window->Regenerate();
        EXPECT_EQ(log, ProbePasses(*window, true));

        // Every line at its joints with the box of where it is now: taking the box again
        // changes nothing.
        int stale = 0;
        for (CLine* line : lines) {
            for (int end : {0, 1}) {
                const CNode* node = line->GetNode(end);
                stale += !node || line->X(end) != node->GetX() || line->Y(end) != node->GetY();
            }
            const BOX2D box = line->GetBox();
            line->UpdateExtents();
            stale += std::memcmp(&box, &line->GetBox(), sizeof box) != 0;
        }
        EXPECT_EQ(stale, 0);
        // The eighth line (object 9, from (27, 0)) had its end joint moved.
        EXPECT_EQ(lines[7]->X(1), 28.5);
        EXPECT_EQ(lines[7]->Y(1), 0.75);
        EXPECT_EQ(lines[7]->GetBox().xmax, 28.5);
    }
}

// A probe that, as it regenerates the first time, adds a probe to the window or takes itself
// out of it.
class CEditingProbe : public CProbeObject {
public:
    CEditingProbe(CDrawWnd* window, std::vector<std::string>* log, bool adds)
        : CProbeObject(window, OBJ_LINE, log), m_log(log), m_adds(adds)
    {
    }
    void Regenerate() override
    {
        CProbeObject::Regenerate();
        if (m_done)
            return;
        m_done = true;
        if (m_adds) {
            auto added = std::make_unique<CProbeObject>(m_window, OBJ_LINE, m_log);
            added->AssignNewId();
            added->AppendVertex(0.0, 0.0, 0.0);
            m_window->GetObjects().Add(added.release());
        } else {
            m_window->GetObjects().Remove(this);
            delete this;
        }
    }

private:
    std::vector<std::string>* m_log;
    bool m_adds;
    bool m_done = false;
};

TEST_F(DrawWndTest, PassesAfterAnObjectComesOrGoesWhileRegeneratingWalkTheWholeSet)
{
    // Objects noted in the first pass no longer stand for the set: the later passes take
    // every object the set holds then, the new one included and the one gone left out.
    for (const bool adds : {true, false}) {
        for (const int count : {40, 40000}) {
            SCOPED_TRACE(std::string(adds ? "adds" : "removes") + " " + std::to_string(count));
            window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "ZEMİN KAT");
            for (int i = 0; i < count; ++i) {
                const double x = i * 2.0;
                if (i % 4 != 0) {
                    auto line = std::make_unique<CLine>(window.get());
                    line->AssignNewId();
                    line->SetVertexXY(1, x, 1.0);
                    window->GetObjects().Add(line.release());
                } else if (i == count / 2) {
                    auto probe = std::make_unique<CEditingProbe>(window.get(), &log, adds);
                    probe->AssignNewId();
                    probe->AppendVertex(x, 0.0, 0.0);
                    window->GetObjects().Add(probe.release());
                } else {
                    Add(OBJ_LINE, {{x, 0.0}, {x, 1.0}});
                }
            }
            const size_t before = window->GetObjects().GetCount();
            log.clear();
            window->Regenerate();
            EXPECT_EQ(window->GetObjects().GetCount(), adds ? before + 1 : before - 1);
            const std::vector<std::string> later = ProbePasses(*window, false);
            const auto firstLater = std::find_if(log.begin(), log.end(), [](const std::string& s) {
                return s.rfind("follow-parents", 0) == 0;
            });
            EXPECT_EQ(std::vector<std::string>(firstLater, log.end()), later);
        }
    }
}

// A probe that, as it regenerates, lists an object that does not exist in one list of a joint
// (as a member attaching itself there meanwhile would change it).
class CListingProbe : public CProbeObject {
public:
    CListingProbe(CDrawWnd* window, CNode* joint, int list, int32_t id)
        : CProbeObject(window, OBJ_LINE), m_joint(joint), m_list(list), m_id(id)
    {
    }
    void Regenerate() override
    {
        CProbeObject::Regenerate();
        m_joint->GetList(m_list).push_back(m_id);
    }

private:
    CNode* m_joint;
    int m_list;
    int32_t m_id;
};

// Lines of length 1 in rows of 200, 3 apart, each on joints of its own.
std::vector<CLine*> AddRowsOfJoinedLines(CDrawWnd& window, int count)
{
    std::vector<CLine*> lines;
    for (int i = 0; i < count; ++i) {
        auto line = std::make_unique<CLine>(&window);
        line->AssignNewId();
        line->SetVertexXY(0, (i % 200) * 3.0, (i / 200) * 3.0);
        line->SetVertexXY(1, (i % 200) * 3.0 + 1.0, (i / 200) * 3.0);
        lines.push_back(line.get());
        window.GetObjects().Add(line.release());
        lines.back()->ConnectNew();
    }
    return lines;
}

TEST_F(DrawWndTest, JointsWhoseMembersChangeBeforeOrWhileRegeneratingAreSorted)
{
    // Sorting drops the ids whose objects are gone from the ordered lists. A joint of a line
    // gets such an id in one of them before the regeneration, or from a probe while the
    // objects regenerate (after the joints' first pass): either way it is sorted, and the
    // joint of another line, left alone, keeps its lists.
    constexpr int32_t kGone = 987654;
    for (const int list : {NODE_LIST_WALLS, NODE_LIST_BEAMS, NODE_LIST_STRIP_FOUNDATIONS}) {
        for (const bool whileRegenerating : {false, true}) {
            for (const int count : {40, 40000}) {
                SCOPED_TRACE(std::to_string(list) + (whileRegenerating ? " while " : " before ") +
                             std::to_string(count));
                window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "ZEMİN KAT");
                const std::vector<CLine*> lines = AddRowsOfJoinedLines(*window, count);
                CNode* joint = lines[size_t(count / 3)]->GetNode(1);
                CNode* other = lines[size_t(count / 4)]->GetNode(0);
                ASSERT_NE(joint, nullptr);
                ASSERT_NE(other, nullptr);
                if (whileRegenerating) {
                    auto probe = std::make_unique<CListingProbe>(window.get(), joint, list, kGone);
                    probe->AssignNewId();
                    probe->AppendVertex(0.0, 0.0, 0.0);
                    window->GetObjects().Add(probe.release());
                } else {
                    joint->GetList(list).push_back(kGone);
                }
                const NODE_LIST othersBefore = other->GetList(NODE_LIST_OTHERS);
                window->Regenerate();
                EXPECT_TRUE(std::as_const(*joint).GetList(list).empty());
                EXPECT_EQ(std::as_const(*joint).GetList(NODE_LIST_OTHERS).size(), 1u);
                EXPECT_EQ(std::as_const(*other).GetList(NODE_LIST_OTHERS), othersBefore);
            }
        }
    }
}

// A probe that, as it regenerates, takes another object out of the window (kept alive by the
// caller, so that a pass still holding it would find it rather than freed memory).
class CRemovingProbe : public CProbeObject {
public:
    CRemovingProbe(CDrawWnd* window, CDrawObject* removed)
        : CProbeObject(window, OBJ_LINE), m_removed(removed)
    {
    }
    void Regenerate() override
    {
        CProbeObject::Regenerate();
        if (m_removed && m_window->GetObjects().Remove(m_removed))
            m_removed = nullptr;
    }

private:
    CDrawObject* m_removed;
};

TEST_F(DrawWndTest, AMemberTakenOutWhileRegeneratingIsGoneForTheJointsPasses)
{
    // The first object in set order is met by the objects' pass before the probe takes it
    // out; a joint listing it among its walls must then find it gone (the id dropped), not
    // sort the object the pass met into its own list.
    for (const int count : {40, 40000}) {
        SCOPED_TRACE(count);
        window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "ZEMİN KAT");
        const std::vector<CLine*> lines = AddRowsOfJoinedLines(*window, count);
        CDrawObject* first = *window->GetObjects().begin();
        CNode* joint = lines[size_t(count / 3)]->GetNode(1);
        ASSERT_NE(joint, nullptr);
        ASSERT_NE(first, lines[size_t(count / 3)]);
        joint->GetList(NODE_LIST_WALLS).push_back(first->GetId());
        auto probe = std::make_unique<CRemovingProbe>(window.get(), first);
        probe->AssignNewId();
        probe->AppendVertex(0.0, 0.0, 0.0);
        window->GetObjects().Add(probe.release());
        window->Regenerate();
        std::unique_ptr<CDrawObject> removed(first);
        ASSERT_FALSE(window->GetObjects().Contains(first));
        EXPECT_EQ(window->FindObjectById(first->GetId()), nullptr);
        EXPECT_TRUE(std::as_const(*joint).GetList(NODE_LIST_WALLS).empty());
        EXPECT_EQ(std::as_const(*joint).GetList(NODE_LIST_OTHERS).size(), 1u);
    }
}

// A probe that, as it regenerates, takes a joint out of the window (kept alive by the caller)
// and puts in its place a new one with the same id elsewhere.
class CJointReplacingProbe : public CProbeObject {
public:
    explicit CJointReplacingProbe(CDrawWnd* window) : CProbeObject(window, OBJ_LINE) {}
    void Replace(CNode* removed, POINT2D at)
    {
        m_removed = removed;
        m_at = at;
    }
    void Regenerate() override
    {
        CProbeObject::Regenerate();
        if (!m_removed || !m_window->GetNodes().Remove(m_removed))
            return;
        auto added = std::make_unique<CNode>(m_window, m_at.x, m_at.y);
        added->SetId(m_removed->GetId());
        replacement = added.get();
        m_window->GetNodes().Add(added.release());
        m_removed = nullptr;
    }
    CNode* replacement = nullptr;

private:
    CNode* m_removed = nullptr;
    POINT2D m_at;
};

TEST_F(DrawWndTest, AJointReplacedWhileRegeneratingIsTheOneLaterObjectsFollow)
{
    // The window's joints by id stand for the set only while no joint comes or goes. A probe
    // swaps a joint for another of the same id at a new place while the objects regenerate:
    // a line after it in set order must follow the new joint, as the set's index finds it,
    // in that regeneration and the next, and the look-up by id must give the new joint.
    for (const int count : {40, 40000}) {
        SCOPED_TRACE(count);
        window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "ZEMİN KAT");
        AddRowsOfJoinedLines(*window, count);
        window->Regenerate();   // what a first regeneration takes down is then in place
        auto probe = std::make_unique<CJointReplacingProbe>(window.get());
        probe->SetId(1000000);   // first in the set's first bucket: most lines come after it
        probe->AppendVertex(0.0, 0.0, 0.0);
        CJointReplacingProbe* added = probe.get();
        window->GetObjects().Add(probe.release());
        // The last line in set order, after the probe.
        CLine* line = nullptr;
        bool afterProbe = false;
        for (CDrawObject* object : window->GetObjects()) {
            if (object == added)
                afterProbe = true;
            else if (afterProbe)
                line = dynamic_cast<CLine*>(object);
        }
        ASSERT_NE(line, nullptr);
        CNode* joint = line->GetNode(0);
        ASSERT_NE(joint, nullptr);
        const int32_t id = joint->GetId();
        const POINT2D moved{joint->GetX() - 0.5, joint->GetY() + 0.25};
        added->Replace(joint, moved);
        window->Regenerate();
        std::unique_ptr<CNode> removed(joint);
        ASSERT_NE(added->replacement, nullptr);
        EXPECT_EQ(window->FindNodeById(id), added->replacement);
        EXPECT_EQ(line->X(0), moved.x);
        EXPECT_EQ(line->Y(0), moved.y);
        window->Regenerate();
        EXPECT_EQ(window->FindNodeById(id), added->replacement);
        EXPECT_EQ(line->X(0), moved.x);
        EXPECT_EQ(line->Y(0), moved.y);
    }
}

// A probe that looks an id up in the passes after the joints' (as a follower finds its
// parents) and, when told, swaps the object with that id for another of the same id as it
// regenerates.
class CIdLookingProbe : public CProbeObject {
public:
    CIdLookingProbe(CDrawWnd* window, int32_t id) : CProbeObject(window, OBJ_LINE), m_id(id) {}
    void SwapWhileRegenerating(CDrawObject* removed, CDrawObject* added)
    {
        m_removed = removed;
        m_added = added;
    }
    void Regenerate() override
    {
        CProbeObject::Regenerate();
        if (m_removed && m_window->GetObjects().Remove(m_removed)) {
            m_window->GetObjects().Add(m_added);
            m_removed = nullptr;
        }
    }
    void FollowParents() override
    {
        CProbeObject::FollowParents();
        found = m_window->FindObjectById(m_id);
    }
    CDrawObject* found = nullptr;

private:
    int32_t m_id;
    CDrawObject* m_removed = nullptr;
    CDrawObject* m_added = nullptr;
};

TEST_F(DrawWndTest, AnObjectReplacedBetweenOrWhileRegeneratingIsTheOneFoundById)
{
    // A large drawing's regeneration takes its objects down by id and keeps the table for the
    // next one while no object comes or goes. An object swapped for another of the same id,
    // between two regenerations or while one runs, must be the new one for every look-up by id
    // after the swap, in that regeneration and the next, as the set's index finds it.
    for (const bool whileRegenerating : {false, true}) {
        for (const int count : {40, 40000}) {
            SCOPED_TRACE(std::string(whileRegenerating ? "while " : "between ") +
                         std::to_string(count));
            window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "ZEMİN KAT");
            const std::vector<CLine*> lines = AddRowsOfJoinedLines(*window, count);
            CLine* target = lines[size_t(count / 3)];
            const int32_t id = target->GetId();
            auto probe = std::make_unique<CIdLookingProbe>(window.get(), id);
            probe->SetId(1000000);   // first in the set's first bucket: met before the target
            probe->AppendVertex(0.0, 0.0, 0.0);
            CIdLookingProbe* looking = probe.get();
            window->GetObjects().Add(probe.release());
            window->Regenerate();   // what a first regeneration takes down is then in place
            ASSERT_EQ(looking->found, target);

            auto replacement = std::make_unique<CLine>(window.get());
            replacement->SetId(id);
            replacement->SetVertexXY(0, -10.0, -10.0);
            replacement->SetVertexXY(1, -9.0, -10.0);
            CLine* added = replacement.get();
            if (whileRegenerating) {
                looking->SwapWhileRegenerating(target, replacement.release());
            } else {
                ASSERT_TRUE(window->GetObjects().Remove(target));
                window->GetObjects().Add(replacement.release());
            }
            window->Regenerate();
            const std::unique_ptr<CDrawObject> removed(target);
            ASSERT_FALSE(window->GetObjects().Contains(target));
            EXPECT_EQ(looking->found, added);
            EXPECT_EQ(window->FindObjectById(id), added);
            looking->found = nullptr;
            window->Regenerate();
            EXPECT_EQ(looking->found, added);
        }
    }
}

TEST_F(DrawWndTest, EachRegenerationSeesWhatChangedAtTheJointsSinceTheLastOne)
{
    // Between regenerations joints are fixed by objects, gain axes or ordered members, or are
    // added with their defining objects; a fixed joint follows its objects as they move. Every
    // regeneration after such a change leaves the joints as one of a fresh window would.
    constexpr int32_t kGone = 987654;
    for (const int count : {40, 40000}) {
        SCOPED_TRACE(count);
        window = std::make_unique<CDrawWnd>(StoryTag(), 1002, "ZEMİN KAT");
        const std::vector<CLine*> lines = AddRowsOfJoinedLines(*window, count);
        // Two lines on no joints, crossing at (-98, -99).
        auto freeLine = [this](double x0, double y0, double x1, double y1) {
            auto line = std::make_unique<CLine>(window.get());
            line->AssignNewId();
            line->SetVertexXY(0, x0, y0);
            line->SetVertexXY(1, x1, y1);
            CLine* added = line.get();
            window->GetObjects().Add(line.release());
            return added;
        };
        CLine* a = freeLine(-105, -99, -95, -99);
        CLine* b = freeLine(-98, -105, -98, -95);
        auto extra = std::make_unique<CNode>(window.get(), 0.0, 0.0, a, b);
        extra->AssignNewId();
        window->Regenerate();

        CNode* fixed = lines[size_t(count / 3)]->GetNode(1);
        ASSERT_NE(fixed, nullptr);
        fixed->SetDefiningObjects(a->GetId(), b->GetId());
        window->Regenerate();
        EXPECT_EQ(fixed->GetX(), -98.0);
        EXPECT_EQ(fixed->GetY(), -99.0);
        EXPECT_EQ(lines[size_t(count / 3)]->X(1), -98.0);

        // Nothing at the joints changed: the fixed joint still follows b.
        b->SetVertexXY(0, -97, -105);
        b->SetVertexXY(1, -97, -95);
        window->Regenerate();
        EXPECT_EQ(fixed->GetX(), -97.0);

        CNode* crossed = lines[size_t(count / 4)]->GetNode(0);
        crossed->GetList(NODE_LIST_AXES).push_back(b->GetId());
        window->Regenerate();
        EXPECT_TRUE(std::as_const(*crossed).GetList(NODE_LIST_AXES).empty());

        CNode* joined = lines[size_t(count / 5)]->GetNode(1);
        joined->GetList(NODE_LIST_WALLS).push_back(kGone);
        window->Regenerate();
        EXPECT_TRUE(std::as_const(*joined).GetList(NODE_LIST_WALLS).empty());

        // A joint made before the last regeneration and added after it.
        CNode* added = extra.get();
        window->GetNodes().Add(extra.release());
        window->Regenerate();
        EXPECT_EQ(added->GetX(), -97.0);
        EXPECT_EQ(added->GetY(), -99.0);

        // b erased: the fixed joints forget it and stay where they are, then stay fixed by a
        // alone (which fixes nothing).
        delete window->GetObjects().RemoveByKey(b->GetId());
        window->Regenerate();
        a->SetVertexXY(0, -105, -90);
        a->SetVertexXY(1, -95, -90);
        window->Regenerate();
        for (const CNode* node : {fixed, added}) {
            EXPECT_EQ(node->GetDefiningObjectB(), 0);
            EXPECT_EQ(node->GetX(), -97.0);
            EXPECT_EQ(node->GetY(), -99.0);
        }
    }
}

TEST_F(DrawWndTest, AxisBorderIsTheContourBoxWidenedByTheMargins)
{
    const std::vector<POINT2D> expected = {{-4, 20}, {-4, -4}, {26, -4}, {26, 20}};
    const std::vector<POINT2D>& border = window->GetAxisBorder();
    ASSERT_EQ(border.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(border[i].x, expected[i].x) << i;
        EXPECT_EQ(border[i].y, expected[i].y) << i;
    }
    window->GetBorderMargins() = {1.0, 2.0, 3.0, 0.5};
    window->SetContour({{5, 5}, {-1, 2}, {3, 9}});
    EXPECT_EQ(window->GetAxisBorder()[0].x, -2.0);
    EXPECT_EQ(window->GetAxisBorder()[0].y, 12.0);
    EXPECT_EQ(window->GetAxisBorder()[2].x, 7.0);
    EXPECT_EQ(window->GetAxisBorder()[2].y, 1.5);
}

TEST_F(DrawWndTest, NewWindowTakesTheSeededSettings)
{
    EXPECT_EQ(window->GetWindowKind(), CDrawWnd::KIND_STORY_PLAN);
    EXPECT_EQ(window->GetPickPixels(), 5);
    EXPECT_EQ(window->GetBackgroundColour(), 7);
    EXPECT_EQ(window->GetSelectionColour(), 5);
    EXPECT_EQ(window->GetGridColour(), 28);
    EXPECT_EQ(window->GetBorderColour(), 8);
    EXPECT_TRUE(window->IsGridShown());
    EXPECT_TRUE(window->IsContourShown());
    EXPECT_FALSE(window->IsAxisBorderShown());
    EXPECT_EQ(window->GetGridSpacingX(), 2.0);
    EXPECT_EQ(window->GetTrackingAperture(), 4.0);
    EXPECT_EQ(window->GetScrollPosition(false), 50);
    EXPECT_EQ(window->GetNamingCounter(COUNTER_FOUNDATION_SLAB), 1);
    EXPECT_STREQ(NamingCounterKeyword(COUNTER_CONSOLE_BEAM), "CONBEAM_COUNTER");
    EXPECT_EQ(window->GetZoomHistory().size(), 1u);
    const DRAWING_SETTINGS& settings = window->GetDrawTables().GetDrawingSettings();
    EXPECT_EQ(settings.limitsMin.x, -4.0);
    EXPECT_EQ(settings.limitsMax.y, 21.0);
    EXPECT_EQ(settings.extentsMin.x, 1.7e200);

    CDrawWnd plain(nullptr, 1003, "Çizim");
    EXPECT_EQ(plain.GetWindowKind(), CDrawWnd::KIND_PLAIN_2D);
}

TEST_F(DrawWndTest, SnapSwitchesAreExclusive)
{
    window->SetSnap(CDrawWnd::SNAP_MIDPOINT, true);
    window->SetSnap(CDrawWnd::SNAP_ENDPOINT, true);
    EXPECT_FALSE(window->IsSnapOn(CDrawWnd::SNAP_MIDPOINT));
    EXPECT_TRUE(window->IsSnapOn(CDrawWnd::SNAP_ENDPOINT));
    window->SetSnap(CDrawWnd::SNAP_ENDPOINT, false);
    EXPECT_FALSE(window->IsSnapOn(CDrawWnd::SNAP_ENDPOINT));
}

TEST_F(DrawWndTest, DevicesLocalLinesAndFlattening)
{
    auto own = std::make_unique<CLineRecordingDevice>(window.get());
    CLineRecordingDevice* device = own.get();
    window->SetOwnDevice(std::move(own));
    EXPECT_EQ(window->GetOutputDevice(), device);

    window->DrawLocalLine(10.0, 20.0, 90.0, {1.0, 0.0}, {2.0, 0.0});
    ASSERT_EQ(device->calls.size(), 1u);
    double x1, y1, x2, y2;
    ASSERT_EQ(std::sscanf(device->calls[0].c_str(), "line %lf %lf %lf %lf", &x1, &y1, &x2, &y2), 4);
    EXPECT_NEAR(x1, 10.0, 1e-9);
    EXPECT_NEAR(y1, 21.0, 1e-9);
    EXPECT_NEAR(x2, 10.0, 1e-9);
    EXPECT_NEAR(y2, 22.0, 1e-9);

    auto flatten = std::make_unique<CLineRecordingDevice>(window.get());
    CLineRecordingDevice* target = flatten.get();
    window->BeginFlatten(std::move(flatten));
    window->BeginDeviceDraw();
    EXPECT_EQ(window->GetOutputDevice(), target);
    EXPECT_EQ(target->calls, std::vector<std::string>{"begin"});
    window->EndFlatten();
    EXPECT_EQ(window->GetOutputDevice(), device);
    EXPECT_FALSE(window->IsFlattening());
}

TEST_F(DrawWndTest, HostHearsTitleCursorAndRepaints)
{
    CCountingHost host;
    window->SetHost(&host);
    window->SetName("1. KAT");
    window->Invalidate();
    EXPECT_TRUE(host.titles.empty());   // no frame yet
    EXPECT_EQ(host.invalidations, 0);
    window->SetFrameExists(true);
    window->SetName("2. KAT");
    window->Invalidate();
    EXPECT_EQ(host.titles, std::vector<std::string>{"2. KAT"});
    EXPECT_EQ(host.invalidations, 1);
    window->SetTransform(10.0, 10.0, 0.0, 0.0);
    window->MoveCursorTo(2.0, 3.0);
    EXPECT_EQ(host.cursorX, 20);
    EXPECT_EQ(host.cursorY, 450);
    window->SetHost(nullptr);
}

// Stories above and below, the formwork title and the reference outlines of the walls and
// room slabs of the story above and of the story itself.
TEST(StoryWindowTest, NeighboursTitleAndReferences)
{
    CProject project("PROJE");
    CProject* previous = CurrentProject();
    SetCurrentProject(&project);
    project.InsertStory(0, true);   // a story above the ground floor
    project.RenumberStories();
    project.UpdateElevations();
    ASSERT_EQ(project.GetStoryCount(), 2);
    CStory* upper = project.GetStory(0);
    CStory* ground = project.GetStory(1);
    ASSERT_EQ(project.GetBaseStoryIndex(), 1);
    CDrawWnd* top = upper->GetWindow();
    CDrawWnd* base = ground->GetWindow();
    EXPECT_EQ(base->GetUpperStoryWindow(), top);
    EXPECT_EQ(top->GetLowerStoryWindow(), base);
    EXPECT_EQ(top->GetUpperStoryWindow(), nullptr);
    EXPECT_EQ(base->GetLowerStoryWindow(), nullptr);

    {
        CProbeRegistration registration({OBJ_SLAB});
        auto wall = std::make_unique<CProbeObject>(top, OBJ_WALL);
        wall->AssignNewId();
        wall->AppendVertex(0, 0, 0);
        wall->AppendVertex(4, 0, 0);
        wall->GetOutline().push_back({{{0, 0.1}, {4, 0.1}}, 1, 1});
        wall->GetOutline().push_back({{{0, -0.1}, {4, -0.1}}, 3, 0});   // not marked
        CProbeObject* placed = wall.get();
        top->GetObjects().Add(wall.release());
        placed->ConnectAtVertices();
        auto room = std::make_unique<CProbeObject>(base, OBJ_SLAB);
        room->AssignNewId();
        for (POINT2D p : {POINT2D{0, 0}, POINT2D{3, 0}, POINT2D{3, 3}})
            room->AppendVertex(p.x, p.y, 0);
        base->GetObjects().Add(room.release());

        base->RefreshStoryTitle();
        EXPECT_EQ(base->GetTitle(), ground->GetName() + " TAVANI,  2.80 KOTU");
        EXPECT_EQ(base->GetReferenceSegments().size(), 1u + 3u);
        EXPECT_EQ(base->GetReferenceNodes().size(), 2u);
        base->SetLastRepeatableCommand(11230);
        base->ResetStoryTitle();
        EXPECT_EQ(base->GetTitle(), ground->GetName());
        EXPECT_TRUE(base->GetReferenceSegments().empty());
        EXPECT_EQ(base->GetLastRepeatableCommand(), 0);
    }
    SetCurrentProject(previous);
}

// A repaint passes over the objects whose kept box lies off the view: what it draws, and in
// which order, must be what a test of every object's box draws.
TEST_F(DrawWndTest, RepaintDrawsWhatATestOfEveryBoxDraws)
{
    CRecordingOutputDevice device(window.get());
    window->SetOutputDevice(&device);
    const double nan = std::nan("");
    // Boxes about the view (0, 0) - (10, 10).
    const BOX2D boxes[] = {
        {2, 2, 3, 3},               // inside
        {-5, 2, -1, 3},             // off to the left, right, below, above
        {11, 2, 12, 3},
        {2, -5, 3, -1},
        {2, 11, 3, 12},
        {-2, 2, 0, 3},              // on the left edge, the right edge, a corner
        {10, 2, 12, 3},
        {-2, -2, 0, 0},
        {-2, 2, -1e-12, 3},         // just off the left edge
        {-5, 4, 15, 6},             // wider than the view, taller, holding it
        {4, -5, 6, 15},
        {-5, -5, 15, 15},
        {nan, nan, nan, nan},       // never measured
        {1e8, 1e8, 1e8 + 1, 1e8 + 1},
    };
    std::vector<CProbeObject*> objects;
    int k = 0;
    for (int copy = 0; copy < 3; ++copy)
        for (const BOX2D& box : boxes) {
            const double cx = std::isnan(box.xmin) ? 5.0 : (box.xmin + box.xmax) / 2;
            const double cy = std::isnan(box.ymin) ? 5.0 : (box.ymin + box.ymax) / 2;
            CProbeObject* object = Add(OBJ_LINE, {{cx, cy}, {cx, cy}});
            object->SetBox(box);
            object->SetDrawPriority((k + copy) % 3);
            objects.push_back(object);
            ++k;
        }
    // Two passes the repaint never draws.
    objects[0]->SetDrawPriority(3);
    objects[static_cast<size_t>(std::size(boxes))]->SetDrawPriority(-1);
    const BOX2D views[] = {
        {0, 0, 10, 10},
        {2.5, 2.5, 2.6, 2.6},
        {-1.7e200, -1.7e200, 1.7e200, 1.7e200},   // printing: every object
        {1e8 + 0.5, 1e8 + 0.5, 1e8 + 0.6, 1e8 + 0.6},
    };
    for (const BOX2D& view : views) {
        std::vector<std::string> expected;
        for (int priority = 0; priority < 3; ++priority)
            for (CDrawObject* object : window->GetObjects())
                if (object->GetDrawPriority() == priority && object->BoxMeetsRect(view) &&
                    object->IsLayerOn())
                    expected.push_back("draw " + std::to_string(object->GetId()));
        log.clear();
        DrawObjectsByPriority(*window, view);
        EXPECT_EQ(log, expected) << "view " << view.xmin << " " << view.ymin;
        EXPECT_FALSE(expected.empty());
    }
    window->SetOutputDevice(nullptr);
}

} // namespace
