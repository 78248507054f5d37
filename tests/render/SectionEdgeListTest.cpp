#include "render/SectionEdgeList.h"

#include "render/SectionTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace section_test;

std::unique_ptr<SECTION_EDGE> Piece(const POINT3D& a, const POINT3D& b, const FACE_POLYGON* owner)
{
    auto edge = NewSectionEdge(a.x, a.z, b.x, b.z);
    edge->unsplit = {a, b};
    edge->owner = owner;
    return edge;
}

TEST(SectionEdgeList, EqualAxisParallelPiecesBecomeOneAndSlopedOnesStayTwo)
{
    FACE_GROUP group;
    group.jointClass = FACE_STYLE_CONCRETE;
    FACE_POLYGON front, other;
    front.group = other.group = &group;
    front.plane = {0.0, -1.0, 0.0, 1.0};
    other.plane = {1.0, 0.0, 0.0, -2.0};
    struct Case {
        const char* name;
        POINT3D a, b;
        int live;
    };
    const Case cases[] = {
        {"horizontal", {0, 1, 0}, {2, 1, 0}, 1},
        {"vertical", {2, 1, 0}, {2, 1, 3}, 1},
        {"sloped", {0, 1, 0}, {2, 1, 3}, 2},
    };
    for (const Case& c : cases) {
        CSectionEdgeList list;
        list.Add(Piece(c.a, c.b, &front));
        // The same edge run the other way, from a face of another plane.
        list.Add(Piece(c.b, c.a, &other));
        EXPECT_EQ(int(list.Live().size()), c.live) << c.name;
        if (c.live == 1) {
            EXPECT_TRUE(list.Live()[0]->merged) << c.name;
            EXPECT_TRUE(list.Live()[0]->visible) << c.name;
        }
    }
    // Coplanar faces of one joint class: a seam, hidden, and it stays hidden when a third face
    // (another plane) shares the edge.
    CSectionEdgeList list;
    FACE_POLYGON next;
    next.group = &group;
    next.plane = front.plane;
    list.Add(Piece({2, 1, 0}, {2, 1, 3}, &front));
    list.Add(Piece({2, 1, 0}, {2, 1, 3}, &next));
    ASSERT_EQ(list.Live().size(), 1u);
    EXPECT_FALSE(list.Live()[0]->visible);
    list.Add(Piece({2, 1, 3}, {2, 1, 0}, &other));
    ASSERT_EQ(list.Live().size(), 1u);
    EXPECT_FALSE(list.Live()[0]->visible);
}

TEST(SectionEdgeList, ASplitPieceKeepsItsUnsplitEdgeAndDepth)
{
    CSectionEdgeList list;
    list.MakeGrid({0.0, 0.0, 10.0, 10.0}, 100);
    const int32_t index = list.Add(Piece({0, 0, 0}, {10, 4, 0}, nullptr));
    list.AddToGrid(index);
    EXPECT_EQ(list.Split(index, {0.0, 0.0}), -1);   // at an end: nothing
    const int32_t rest = list.Split(index, {2.5, 0.0});
    ASSERT_GE(rest, 0);
    EXPECT_DOUBLE_EQ(list.At(index)->segment.end.x, 2.5);
    EXPECT_DOUBLE_EQ(list.At(rest)->segment.start.x, 2.5);
    EXPECT_DOUBLE_EQ(list.At(rest)->DepthAt({5.0, 0.0}), 2.0);
    // The rest is listed in the cells it crosses.
    int c0, r0, c1, r1;
    list.CellRange(*list.At(rest), c0, r0, c1, r1);
    EXPECT_EQ(c0, 24);
    EXPECT_EQ(c1, 99);
}

TEST(SectionEdgeList, AGridSizedToALargeSectionDrawsWhatTheHundredCellGridDraws)
{
    // 1,500 boxes at random places about a straight line, some of them cut: more than 10,000
    // pieces projected, so the sized grid is finer than 100 x 100. Guards the grid's cell
    // listing and the splits of axis-parallel pieces, which once drifted off their level and
    // made the result depend on the order of the tests.
    const auto run = [](int side, int boxes, int& gridSide) {
        SECTION_LINE line = MakeLine({{-1.0, 0.0}, {101.0, 0.0}});
        CSectionJob job(&line, nullptr, CSectionJob::MODE_SECTION);
        job.SetGridSide(side);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> at(0.0, 100.0), deep(-1.0, 30.0), size(0.2, 3.0);
        for (int i = 0; i < boxes; ++i) {
            const double x = at(rng), y = deep(rng), w = size(rng), h = size(rng);
            AddBox(job, x, y, x + w, y + w, 0.0, h);
        }
        EXPECT_TRUE(job.CutAndHide());
        gridSide = job.Edges().GridSide();
        return VisibleLines(job);
    };
    int sizedSide = 0, fixedSide = 0, oneSide = 0;
    const std::vector<LINE_OUT> sized = run(0, 1500, sizedSide);
    const std::vector<LINE_OUT> fixed = run(100, 1500, fixedSide);
    // On fewer boxes, one cell: every piece tested against every other, what the grid must
    // not lose.
    const std::vector<LINE_OUT> few = run(100, 150, fixedSide);
    const std::vector<LINE_OUT> all = run(1, 150, oneSide);
    EXPECT_GT(sizedSide, 100);
    EXPECT_FALSE(sized.empty());
    EXPECT_TRUE(SameLines(sized, fixed)) << sized.size() << " against " << fixed.size();
    EXPECT_TRUE(SameLines(all, few)) << all.size() << " against " << few.size();
}

} // namespace
