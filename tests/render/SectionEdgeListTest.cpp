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
}

// A face in the plane through the vertical edge x = 2, y = 1 (z 0..3) that reaches from it in
// the plan direction (dx, dy), its vertices running so that the face lies to their left seen
// from the plane's normal.
std::unique_ptr<FACE_POLYGON> FaceFromEdge(FACE_GROUP* group, double dx, double dy)
{
    auto face = NewFacePolygon(4);
    face->group = group;
    face->vertices[0] = {2, 1, 0};
    face->vertices[1] = {2 + dx, 1 + dy, 0};
    face->vertices[2] = {2 + dx, 1 + dy, 3};
    face->vertices[3] = {2, 1, 3};
    ComputeFacePlane(*face);
    return face;
}

TEST(SectionEdgeList, AnEdgeIsDrawnWhenAnyTwoOfItsFacesMakeACrease)
{
    // Faces meeting at one vertical edge, given by the plan direction each reaches in from it
    // and the solid (group) it belongs to; all of one joint class unless told.
    struct Face {
        double dx, dy;
        int group;
    };
    struct Case {
        const char* name;
        std::vector<Face> faces;
        bool drawn;
        int32_t secondJoint = FACE_STYLE_CONCRETE;
    };
    const double r = std::sqrt(0.5);
    const std::vector<Case> cases = {
        {"a free corner", {{-1, 0, 0}, {0, 1, 0}}, true},
        {"a seam in one flat surface", {{-1, 0, 0}, {1, 0, 1}}, false},
        {"a seam between joint classes", {{-1, 0, 0}, {1, 0, 1}}, true, FACE_STYLE_WALL},
        // Outer faces, then the two mitre faces lying on each other: in every order.
        {"a mitred corner, outer faces first", {{-1, 0, 0}, {0, 1, 1}, {-r, r, 0}, {-r, r, 1}}, true},
        {"a mitred corner, mitres first", {{-r, r, 0}, {-r, r, 1}, {-1, 0, 0}, {0, 1, 1}}, true},
        {"a mitred corner, mixed", {{-1, 0, 0}, {-r, r, 0}, {-r, r, 1}, {0, 1, 1}}, true},
        // Two walls in line: their end faces lie on each other, their fronts make one surface.
        {"walls butting in line", {{-1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 1}}, false},
        {"walls butting in line, ends first", {{0, 1, 0}, {0, 1, 1}, {-1, 0, 0}, {1, 0, 1}}, false},
        // A column flush with a wall: the column's side lies on the wall's end.
        {"a wall flush with a column", {{-1, 0, 0}, {0, 1, 0}, {1, 0, 1}, {0, 1, 1}}, false},
        // The same solid listed twice: its corner stays.
        {"a solid listed twice", {{-1, 0, 0}, {0, 1, 0}, {-1, 0, 1}, {0, 1, 1}}, true},
    };
    for (const Case& c : cases) {
        FACE_GROUP groups[2];
        groups[0].jointClass = FACE_STYLE_CONCRETE;
        groups[1].jointClass = c.secondJoint;
        std::vector<std::unique_ptr<FACE_POLYGON>> faces;
        CSectionEdgeList list;
        for (const Face& f : c.faces) {
            faces.push_back(FaceFromEdge(&groups[f.group], f.dx, f.dy));
            const FACE_POLYGON& face = *faces.back();
            list.Add(Piece(face.vertices[3], face.vertices[0], &face));
        }
        ASSERT_EQ(list.Live().size(), 1u) << c.name;
        EXPECT_EQ(bool(list.Live()[0]->visible), c.drawn) << c.name;
    }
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
