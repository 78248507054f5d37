#include "model/DrawWnd.h"

#include "drafting/Line.h"
#include "geometry/ObjectSetGrid.h"
#include "model/LocalRegeneration.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

// The window's look-ups near a point or in a small frame take their objects from the object
// set's grid; what they find must be what the pass over every kept box found, in the same
// order, as the lines follow moved joints, leave the window and come back. A regeneration
// that moved every box lays the grid out again itself, so that the next pick does not.

namespace {

using ObjectSetGridOnWindowTest = WindowTest;

std::vector<int32_t> Ids(const CDrawObjectSet& objects, const CBoxFilter& filter, bool whole, bool* indexed)
{
    std::vector<int32_t> ids;
    auto walk = [&](CDrawObjectSet::Iterator it) {
        if (indexed)
            *indexed = it.IsIndexed();
        for (; it != objects.end(); ++it)
            ids.push_back((*it)->GetId());
    };
    if (whole)
        walk(CDrawObjectSet::Iterator(&objects, filter, CObjectSet::Iterator::WholeSet{}));
    else
        walk(CDrawObjectSet::Iterator(&objects, filter));
    return ids;
}

CBoxFilter Frame(double x0, double y0, double x1, double y1)
{
    CBoxFilter f;
    f.AtLeast(CBoxFilter::XMIN, x0).AtLeast(CBoxFilter::YMIN, y0);
    f.AtMost(CBoxFilter::XMAX, x1).AtMost(CBoxFilter::YMAX, y1);
    return f;
}

TEST_F(ObjectSetGridOnWindowTest, LookUpsNearAPointFindWhatThePassOverEveryBoxFinds)
{
    // 20,000 lines on a grid of 3 x 3 squares, each with joints of its own; every third line
    // ends where the next begins (a shared point).
    std::vector<CLine*> lines;
    for (int i = 0; i < 20000; ++i) {
        const double x = (i % 200) * 3.0;
        const double y = (i / 200) * 3.0;
        auto line = std::make_unique<CLine>(window.get());
        line->AssignNewId();
        line->SetVertexXY(0, x, y);
        line->SetVertexXY(1, i % 3 == 0 ? x + 3.0 : x + 1.0, y + 1.0);
        lines.push_back(line.get());
        window->GetObjects().Add(line.release());
        lines.back()->ConnectNew();
        lines.back()->UpdateExtents();
    }
    window->Regenerate();

    struct QUERY {
        const char* name;
        CBoxFilter filter;
    };
    const std::vector<QUERY> queries = {
        {"on a line's middle", PointFilter({3.5, 0.5})},
        {"at a shared end", PointFilter({3.0, 1.0})},
        {"at a start joint", PointFilter({300.0, 150.0})},
        {"between lines", PointFilter({301.9, 151.9})},
        {"beyond the plan", PointFilter({-50.0, 1e5})},
        {"a frame of four squares", Frame(-0.5, -0.5, 5.5, 5.5)},
        {"a frame on line ends", Frame(3.0, 0.0, 6.0, 1.0)},
    };
    auto check = [&](const std::string& stage) {
        for (const QUERY& q : queries) {
            bool indexed = false;
            const std::vector<int32_t> found = Ids(window->GetObjects(), q.filter, false, &indexed);
            EXPECT_TRUE(indexed) << stage << ": " << q.name;
            EXPECT_EQ(found, Ids(window->GetObjects(), q.filter, true, nullptr)) << stage << ": " << q.name;
        }
    };
    check("placed");
    EXPECT_FALSE(Ids(window->GetObjects(), PointFilter({3.5, 0.5}), false, nullptr).empty());

    // Joints moved, as an edit elsewhere moves them; the window's regeneration follows.
    for (size_t i = 0; i < lines.size(); i += 97) {
        CNode* node = lines[i]->GetNode(1);
        ASSERT_NE(node, nullptr);
        node->SetPosition(3.5, 0.5);
    }
    window->Regenerate();
    check("joints moved");
    EXPECT_GE(Ids(window->GetObjects(), PointFilter({3.5, 0.5}), false, nullptr).size(), 100u);
    // Every joint moved by a third of a square: every box moves, the grid is dropped during
    // the regeneration and laid out again at its end, before any look-up asks for it.
    for (CNode* node : window->GetNodes())
        node->SetPosition(node->GetX() + 1.0, node->GetY());
    window->Regenerate();
    EXPECT_TRUE(HasObjectSetGrid(window->GetObjects()));
    check("every joint moved");

    // Lines out of the window and back in (they come last in their runs).
    for (size_t i = 1; i < lines.size(); i += 53) {
        window->GetObjects().Remove(lines[i]);
        window->GetObjects().Add(lines[i]);
    }
    check("taken out and put back");
    // And taken out for good.
    for (size_t i = 2; i < lines.size(); i += 5) {
        lines[i]->Disconnect();
        window->GetObjects().Remove(lines[i]);
        delete lines[i];
    }
    window->RemoveFreeNodes();
    check("many taken out");
}

// Many lines added after the grid was laid out leave it far drifted (it would fold them in a
// slice with every edit to come): the whole regeneration that follows, having walked every
// object, lays it out afresh. Then a seeded run of small steps, as a user makes them (a joint
// moved and its lines regenerated around it, a line added, a line erased), is taken back step
// by step and made again: after each step every look-up near it finds what the pass over every
// kept box finds and the extents are those of a plain walk over every object's box; taken
// back, the grid has drifted no more than the lines erased and put back account for.
TEST_F(ObjectSetGridOnWindowTest, StepsAfterAWholeRegenerationPayForWhatTheyChange)
{
    auto addLine = [&](double x0, double y0, double x1, double y1) {
        auto line = std::make_unique<CLine>(window.get());
        line->AssignNewId();
        line->SetVertexXY(0, x0, y0);
        line->SetVertexXY(1, x1, y1);
        CLine* added = line.get();
        window->GetObjects().Add(line.release());
        added->ConnectNew();
        added->UpdateExtents();
        return added;
    };
    // Rooms of 3 x 3 of lines sharing their corners' joints.
    constexpr int kSide = 50;
    for (int j = 0; j <= kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            addLine(i * 3.0, j * 3.0, (i + 1) * 3.0, j * 3.0);
            addLine(j * 3.0, i * 3.0, j * 3.0, (i + 1) * 3.0);
        }
    window->Regenerate();
    for (CDrawObject* object : window->GetObjects().Passing(PointFilter({1.5, 0.0})))
        (void)object;
    const CObjectSetGrid* grid = GetObjectSetGrid(window->GetObjects());
    ASSERT_NE(grid, nullptr);
    // A diagonal in two rooms of five: a fifth more objects, each an addition to the grid.
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            if ((i + j) % 5 < 2)
                addLine(i * 3.0, j * 3.0, (i + 1) * 3.0, (j + 1) * 3.0);
    grid = GetObjectSetGrid(window->GetObjects());
    ASSERT_NE(grid, nullptr);
    const size_t count = size_t(window->GetObjects().GetCount());
    ASSERT_TRUE(grid->IsCompacting() || grid->Changes() > (count / 4 + 256) / 2)
        << "far enough to fold the additions into the edits to come";
    window->Regenerate();
    grid = GetObjectSetGrid(window->GetObjects());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Changes(), 0u);
    EXPECT_FALSE(grid->IsCompacting());
    EXPECT_EQ(grid->LaidOutCount(), count);

    // The joints of the plan by id: a step may take one out (its last line erased).
    std::vector<int32_t> joints;
    for (const CNode* node : window->GetNodes())
        joints.push_back(node->GetId());
    std::mt19937 random(2024u);
    auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto moveJoint = [&](CNode* node, double x, double y) {
        CLocalRegeneration notes;
        window->MoveNode(node, x, y);
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t id : std::as_const(*node).GetList(list))
                if (CDrawObject* object = window->GetObjects().Lookup(id))
                    notes.Note(*object);
        notes.RegenerateAround(*window);
    };
    struct STEP {
        CNode* joint = nullptr;
        POINT2D from{}, to{};        // a joint moved
        POINT2D a{}, b{};            // a line added or erased
        CDrawObject* line = nullptr;  // the line, while it is in the window
        bool add = false, erase = false;
    };
    auto extentsAsAWalk = [&](const std::string& stage) {
        double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
        for (const CDrawObject* object : window->GetObjects()) {
            if (!object->IsVisible())
                continue;
            const BOX2D& box = object->GetBox();
            xmin = std::fmin(xmin, box.xmin);
            ymin = std::fmin(ymin, box.ymin);
            xmax = std::fmax(xmax, box.xmax);
            ymax = std::fmax(ymax, box.ymax);
        }
        // Widened by 0.3 % about the centre, as the window keeps them.
        const double halfX = (xmax - xmin) * 1.003 * 0.5, centreX = (xmax + xmin) * 0.5;
        const double halfY = (ymax - ymin) * 1.003 * 0.5, centreY = (ymax + ymin) * 0.5;
        EXPECT_EQ(window->GetExtentsMin().x, centreX - halfX) << stage;
        EXPECT_EQ(window->GetExtentsMin().y, centreY - halfY) << stage;
        EXPECT_EQ(window->GetExtentsMax().x, centreX + halfX) << stage;
        EXPECT_EQ(window->GetExtentsMax().y, centreY + halfY) << stage;
    };
    auto lookUpsAsAWalk = [&](POINT2D at, const std::string& stage) {
        for (const CBoxFilter& filter : {PointFilter(at), Frame(at.x - 2.0, at.y - 2.0, at.x + 2.0, at.y + 2.0)}) {
            bool indexed = false;
            const std::vector<int32_t> found = Ids(window->GetObjects(), filter, false, &indexed);
            EXPECT_TRUE(indexed) << stage;
            ASSERT_EQ(found, Ids(window->GetObjects(), filter, true, nullptr)) << stage;
        }
    };
    auto apply = [&](STEP& step, bool forward, const std::string& stage) {
        if (step.joint) {
            const POINT2D p = forward ? step.to : step.from;
            moveJoint(step.joint, p.x, p.y);
        } else if (forward ? step.add : step.erase) {
            step.line = addLine(step.a.x, step.a.y, step.b.x, step.b.y);
            window->UpdateExtents();   // as the end of a command asks
        } else {
            step.line->Disconnect();
            window->GetObjects().Remove(step.line);
            delete step.line;
            step.line = nullptr;
            window->RemoveFreeNodes();
            window->UpdateExtents();
        }
        for (const POINT2D& p : {step.from, step.to, step.a, step.b})
            lookUpsAsAWalk(p, stage);
        extentsAsAWalk(stage);
    };
    std::vector<STEP> steps;
    std::vector<CDrawObject*> erasable;
    for (CDrawObject* object : window->GetObjects())
        erasable.push_back(object);
    for (int s = 0; s < 120; ++s) {
        STEP step;
        const int kind = below(8);
        if (kind < 5) {
            // Moved by a little, across a room, or out beyond the plan (the extents grow), never
            // onto another joint.
            step.joint = window->FindNodeById(joints[size_t(below(int(joints.size())))]);
            if (!step.joint)
                continue;
            step.from = {step.joint->GetX(), step.joint->GetY()};
            const double reach = kind < 3 ? 0.4 : kind < 4 ? 3.0 : 40.0;
            step.to = {step.from.x + reach * (below(200) - 99.5) / 100.0, step.from.y + reach * (below(200) - 99.5) / 100.0};
        } else if (kind < 7) {
            step.add = true;
            step.a = {below(kSide * 30) / 10.0 + 0.05, below(kSide * 30) / 10.0 + 0.05};
            step.b = {step.a.x + below(60) / 10.0 - 2.95, step.a.y + below(60) / 10.0 - 2.95};
        } else {
            // A line of the plan erased (one on the border may shrink the extents).
            const size_t at = size_t(below(int(erasable.size())));
            step.line = erasable[at];
            erasable.erase(erasable.begin() + ptrdiff_t(at));
            step.erase = true;
            step.a = {step.line->X(0), step.line->Y(0)};
            step.b = {step.line->X(1), step.line->Y(1)};
        }
        apply(step, true, "step " + std::to_string(s));
        steps.push_back(step);
    }
    auto takeBack = [&](const std::string& stage) {
        for (size_t s = steps.size(); s-- > 0;)
            apply(steps[s], false, stage + " " + std::to_string(s));
    };
    takeBack("taking back");
    size_t erased = 0;
    for (const STEP& step : steps)
        erased += step.erase;
    // Each line erased and put back is new to the grid: at most its entry and the gaps it left.
    EXPECT_LE(grid->Changes(), 2 * erased);
    EXPECT_EQ(GetObjectSetGrid(window->GetObjects()), grid);
    const size_t drift = grid->Changes();
    for (size_t s = 0; s < steps.size(); ++s)
        apply(steps[s], true, "making again " + std::to_string(s));
    takeBack("taking back again");
    EXPECT_LE(grid->Changes(), drift + 2 * erased);
}

} // namespace
