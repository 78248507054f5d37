#include "model/DrawWnd.h"

#include "drafting/Line.h"
#include "geometry/ObjectSetGrid.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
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

} // namespace
