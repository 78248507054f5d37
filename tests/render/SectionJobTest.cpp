#include "render/SectionJob.h"

#include "geometry/Tolerance.h"
#include "render/FaceCutter.h"
#include "render/PolygonUnion.h"
#include "render/SectionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using namespace section_test;

// Runs a full section of whatever the test put into the job (no collecting, no output).
struct SectionRun {
    explicit SectionRun(std::vector<POINT2D> points, double angle = 0.0, int32_t keepLeft = 1)
        : line(MakeLine(std::move(points), angle, keepLeft)), job(&line, nullptr, CSectionJob::MODE_SECTION)
    {
    }
    std::vector<LINE_OUT> Run()
    {
        EXPECT_TRUE(job.CutAndHide());
        return VisibleLines(job);
    }
    SECTION_LINE line;
    CSectionJob job;
};

int CountLines(const std::vector<LINE_OUT>& lines, int colour)
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const LINE_OUT& l) { return l.colour == colour; }));
}

TEST(SectionJob, AColumnOnAStraightLineGivesOneHatchedRectangleAndKeepsItsBackHalf)
{
    SectionRun run({{0.0, 0.0}, {5.0, 0.0}});
    AddBox(run.job, 2.0, -0.2, 2.4, 0.2, 0.0, 3.0);
    const std::vector<LINE_OUT> lines = run.Run();

    // Section coordinates start at the frontmost corner: the column spans x 0..0.4.
    ASSERT_EQ(run.job.SectionPolygons().size(), 1u);
    const SECTION_POLYGON& cut = run.job.SectionPolygons()[0];
    EXPECT_EQ(cut.hatchKind, FACE_STYLE_CONCRETE);
    EXPECT_EQ(cut.points.size(), 4u);
    const BOX2D box = BoxOf(cut.points);
    EXPECT_NEAR(box.xmin, 0.0, 1e-9);
    EXPECT_NEAR(box.xmax, 0.4, 1e-9);
    EXPECT_NEAR(box.ymin, 0.0, 1e-9);
    EXPECT_NEAR(box.ymax, 3.0, 1e-9);

    // What stays of the column lies behind the cut, at depth 0.2..0.4.
    int live = 0;
    for (const auto& face : run.job.Groups()[0]->faces) {
        if (face->id == -1)
            continue;
        ++live;
        for (const POINT3D& p : face->vertices)
            EXPECT_GE(p.y, 0.2 - 1e-9);
    }
    EXPECT_EQ(live, 5);   // back, two cut sides, cut bottom and top

    // The cut outline in the cut colour; nothing of the column inside or along it; the
    // ground line on either side.
    const double m = 0.4;
    const std::vector<LINE_OUT> expected = {
        {-m / 3.0, 0.0, 0.0, 0.0, 235}, {0.0, 0.0, 0.0, 3.0, 1}, {0.0, 0.0, 0.4, 0.0, 1},
        {0.0, 3.0, 0.4, 3.0, 1},        {0.4, 0.0, 0.4, 3.0, 1}, {0.4, 0.0, 4.0 * m / 3.0, 0.0, 235},
    };
    EXPECT_TRUE(SameLines(lines, expected)) << Describe(lines);
}

TEST(SectionJob, AWallFlushWithAColumnShowsASeamOnlyBetweenJointClasses)
{
    struct Case {
        const char* name;
        int32_t wallJoint;
        int seams;
    };
    const Case cases[] = {
        {"same joint class", FACE_STYLE_CONCRETE, 0},
        {"another joint class", FACE_STYLE_NONE, 1},
    };
    for (const Case& c : cases) {
        // Seen from the front, both front faces in the plane y = 1; nothing is cut.
        SectionRun run({{-1.0, 0.0}, {10.0, 0.0}});
        AddBox(run.job, 0.0, 1.0, 0.4, 1.4, 0.0, 3.0);
        AddBox(run.job, 0.4, 1.0, 4.0, 1.2, 0.0, 3.0, FACE_STYLE_WALL, c.wallJoint);
        const std::vector<LINE_OUT> lines = run.Run();
        const int seams = int(std::count_if(lines.begin(), lines.end(), [](const LINE_OUT& l) {
            return Near(l.x0, 0.4) && Near(l.x1, 0.4);
        }));
        EXPECT_EQ(seams, c.seams) << c.name << "\n" << Describe(lines);
        EXPECT_TRUE(run.job.SectionPolygons().empty()) << c.name;
        // The outline of the two: the top across and both ends over the ground line (which
        // the bottom edges join).
        EXPECT_EQ(int(lines.size()), 4 + c.seams) << c.name << "\n" << Describe(lines);
    }
}

// Whether a point lies on one of the lines (within 1e-6).
bool OnSomeLine(const std::vector<LINE_OUT>& lines, double x, double z)
{
    for (const LINE_OUT& l : lines) {
        const double dx = l.x1 - l.x0, dz = l.z1 - l.z0;
        const double length2 = dx * dx + dz * dz;
        double t = length2 > 0.0 ? ((x - l.x0) * dx + (z - l.z0) * dz) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        if (std::hypot(l.x0 + t * dx - x, l.z0 + t * dz - z) <= 1e-6)
            return true;
    }
    return false;
}

// Every drawn line lies on an expected one and every expected line is drawn, sampled along
// each line, whatever pieces either is made of.
::testing::AssertionResult DrawsTheSameLines(const std::vector<LINE_OUT>& drawn,
                                             const std::vector<LINE_OUT>& expected)
{
    const auto sampled = [](const std::vector<LINE_OUT>& from, const std::vector<LINE_OUT>& on,
                            const char* what) -> std::string {
        for (const LINE_OUT& l : from)
            for (int k = 0; k <= 64; ++k) {
                const double t = k / 64.0;
                const double x = l.x0 + t * (l.x1 - l.x0), z = l.z0 + t * (l.z1 - l.z0);
                if (!OnSomeLine(on, x, z))
                    return std::string(what) + " (" + std::to_string(x) + "," + std::to_string(z) + ")";
            }
        return {};
    };
    std::string fault = sampled(drawn, expected, "drawn where nothing is expected:");
    if (fault.empty())
        fault = sampled(expected, drawn, "expected but not drawn:");
    if (fault.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault << "\ndrawn:\n" << Describe(drawn);
}

TEST(SectionJob, FrontElevationsOfJoinedWallsKeepEveryOuterCorner)
{
    // Walls 0.2 thick and 3 high on the plan x 0..8, y 1..7, seen from the front (y below 1),
    // nothing cut. Mitred corners: each corner edge is shared by the two walls' outer faces,
    // which make the crease, and by their two mitre faces lying on each other.
    using Outline = std::vector<POINT2D>;
    const Outline front = {{0, 1}, {8, 1}, {7.8, 1.2}, {0.2, 1.2}};
    const Outline right = {{8, 1}, {8, 7}, {7.8, 6.8}, {7.8, 1.2}};
    const Outline back = {{8, 7}, {0, 7}, {0.2, 6.8}, {7.8, 6.8}};
    const Outline left = {{0, 7}, {0, 1}, {0.2, 1.2}, {0.2, 6.8}};
    const Outline frontSquareLeft = {{0, 1}, {8, 1}, {7.8, 1.2}, {0, 1.2}};
    const Outline rightSquareBack = {{8, 1}, {8, 7}, {7.8, 7}, {7.8, 1.2}};
    const Outline leftSquareBack = {{0, 7}, {0, 1}, {0.2, 1.2}, {0.2, 7}};
    // What every case shows: the ground line, the top and both outer ends.
    const std::vector<LINE_OUT> outline = {
        {-8.0 / 3.0, 0, 32.0 / 3.0, 0, 235}, {0, 3, 8, 3, 235}, {0, 0, 0, 3, 235}, {8, 0, 8, 3, 235}};
    struct Case {
        const char* name;
        std::vector<Outline> walls;
        std::vector<LINE_OUT> more;
    };
    const Case cases[] = {
        {"one free wall", {{{0, 1}, {8, 1}, {8, 1.2}, {0, 1.2}}}, {}},
        {"two walls in line, joined flush", {{{0, 1}, {4, 1}, {4, 1.2}, {0, 1.2}}, {{4, 1}, {8, 1}, {8, 1.2}, {4, 1.2}}}, {}},
        {"an L", {frontSquareLeft, rightSquareBack}, {}},
        {"a U", {leftSquareBack, front, rightSquareBack}, {}},
        {"a closed rectangle", {front, right, back, left}, {}},
        {"a T, its stem towards the viewer",
         {{{0, 6.8}, {8, 6.8}, {8, 7}, {0, 7}}, {{3.9, 1}, {4.1, 1}, {4.1, 6.8}, {3.9, 6.8}}},
         {{3.9, 0, 3.9, 3, 235}, {4.1, 0, 4.1, 3, 235}}},
    };
    for (const Case& c : cases) {
        SectionRun run({{-1.0, 0.0}, {10.0, 0.0}});
        for (const Outline& wall : c.walls)
            AddPrism(run.job, wall, 0.0, 3.0, FACE_STYLE_WALL);
        std::vector<LINE_OUT> expected = outline;
        expected.insert(expected.end(), c.more.begin(), c.more.end());
        EXPECT_TRUE(DrawsTheSameLines(run.Run(), expected)) << c.name;
    }
    // A free wall with a door 1 m wide and 2.1 m high from the floor: the door's outline is
    // drawn, its jambs and head seen edge-on, and the wall's ends stay.
    SectionRun run({{-1.0, 0.0}, {10.0, 0.0}});
    FACE_GROUP* wall = AddPrism(run.job, {{0, 1}, {8, 1}, {8, 1.2}, {0, 1.2}}, 0.0, 3.0, FACE_STYLE_WALL);
    for (const auto& face : wall->faces) {
        const double y = face->vertices[0].y;
        const bool side = std::all_of(face->vertices.begin(), face->vertices.end(),
                                      [y](const POINT3D& p) { return Near(p.y, y); });
        if (!side)
            continue;
        auto hole = NewFaceOutline(4);
        hole->points = {{3, y, 0}, {4, y, 0}, {4, y, 2.1}, {3, y, 2.1}};
        face->AddHole(std::move(hole), &run.job);
    }
    for (double x : {3.0, 4.0}) {
        auto jamb = NewFacePolygon(4);
        jamb->vertices[0] = {x, 1.0, 0.0};
        jamb->vertices[1] = {x, 1.2, 0.0};
        jamb->vertices[2] = {x, 1.2, 2.1};
        jamb->vertices[3] = {x, 1.0, 2.1};
        run.job.AddFace(std::move(jamb), true);
    }
    auto head = NewFacePolygon(4);
    head->vertices[0] = {3.0, 1.0, 2.1};
    head->vertices[1] = {4.0, 1.0, 2.1};
    head->vertices[2] = {4.0, 1.2, 2.1};
    head->vertices[3] = {3.0, 1.2, 2.1};
    run.job.AddFace(std::move(head), true);
    std::vector<LINE_OUT> expected = outline;
    expected.push_back({3, 0, 3, 2.1, 235});
    expected.push_back({4, 0, 4, 2.1, 235});
    expected.push_back({3, 2.1, 4, 2.1, 235});
    EXPECT_TRUE(DrawsTheSameLines(run.Run(), expected)) << "a wall with a door";
}

// Larger scenes: a few hundred boxes at random places, sizes and heights (none touching
// another), seen from the front and cut through the middle. The oracle knows only the boxes:
// no drawn point lies behind the front of a nearer box (the front of a box cut by the line is
// its cut face), and every point of a box's front outline that no nearer box covers is drawn.
TEST(SectionJob, LargeScenesDrawEveryVisibleCreaseAndNothingHidden)
{
    struct BOX {
        double x0, y0, z0, x1, y1, z1;
    };
    constexpr double kEdge = 1e-5;
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        const auto uniform = [&random](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
        std::vector<BOX> boxes;
        while (boxes.size() < 250) {
            const double x = uniform(0.0, 40.0), y = uniform(0.0, 30.0), z = uniform(0.1, 2.0);
            const BOX b{x, y, z, x + uniform(0.3, 3.0), y + uniform(0.3, 3.0), z + uniform(0.3, 4.0)};
            const bool apart = std::all_of(boxes.begin(), boxes.end(), [&b](const BOX& o) {
                return b.x0 > o.x1 + 0.05 || o.x0 > b.x1 + 0.05 || b.y0 > o.y1 + 0.05 || o.y0 > b.y1 + 0.05 ||
                       b.z0 > o.z1 + 0.05 || o.z0 > b.z1 + 0.05;
            });
            if (apart)
                boxes.push_back(b);
        }
        // The drawing's x and depth start at the smallest corner.
        double minX = 1e300, minY = 1e300;
        for (const BOX& b : boxes) {
            minX = std::min(minX, b.x0);
            minY = std::min(minY, b.y0);
        }
        for (double lineY : {-1.0, 15.0}) {
            const std::string name = "seed " + std::to_string(seed) + (lineY < 0.0 ? ", elevation" : ", cut at y 15");
            SectionRun run({{-5.0, lineY}, {50.0, lineY}});
            // What stays behind the line, in drawing coordinates.
            std::vector<BOX> kept;
            for (const BOX& b : boxes) {
                AddBox(run.job, b.x0, b.y0, b.x1, b.y1, b.z0, b.z1);
                if (b.y1 > lineY)
                    kept.push_back({b.x0 - minX, std::max(b.y0, lineY) - minY, b.z0, b.x1 - minX, b.y1 - minY, b.z1});
            }
            ASSERT_TRUE(run.job.CutAndHide()) << name;
            const auto coveredBy = [&kept](double x, double z, double depth, const BOX* self) {
                for (const BOX& b : kept)
                    if (&b != self && x > b.x0 + kEdge && x < b.x1 - kEdge && z > b.z0 + kEdge && z < b.z1 - kEdge &&
                        b.y0 < depth - kEdge)
                        return true;
                return false;
            };
            std::vector<LINE_OUT> drawn;
            int hiddenDrawn = 0;
            for (const SECTION_EDGE* edge : run.job.Edges().Live()) {
                if (!edge->visible)
                    continue;
                const SEGMENT2D& s = edge->segment;
                drawn.push_back({s.start.x, s.start.y, s.end.x, s.end.y, edge->colour});
                for (int k = 1; k < 8; ++k) {
                    const POINT2D p{s.start.x + (s.end.x - s.start.x) * k / 8.0, s.start.y + (s.end.y - s.start.y) * k / 8.0};
                    if (coveredBy(p.x, p.y, edge->DepthAt(p), nullptr) && ++hiddenDrawn <= 3)
                        ADD_FAILURE() << name << ": drawn behind a nearer box at (" << p.x << "," << p.y << ")";
                }
            }
            EXPECT_EQ(hiddenDrawn, 0) << name;
            // A sample next to another box's outline could go either way: it is skipped.
            const auto nearOutline = [&kept](double x, double z, const BOX* self) {
                for (const BOX& b : kept)
                    if (&b != self && x > b.x0 - kEdge && x < b.x1 + kEdge && z > b.z0 - kEdge && z < b.z1 + kEdge &&
                        (std::fabs(x - b.x0) < 1e-4 || std::fabs(x - b.x1) < 1e-4 || std::fabs(z - b.z0) < 1e-4 ||
                         std::fabs(z - b.z1) < 1e-4))
                        return true;
                return false;
            };
            int missing = 0, sampled = 0;
            for (const BOX& b : kept) {
                const double corners[4][2] = {{b.x0, b.z0}, {b.x1, b.z0}, {b.x1, b.z1}, {b.x0, b.z1}};
                for (int e = 0; e < 4; ++e)
                    for (int k = 1; k < 10; ++k) {
                        const double* a = corners[e];
                        const double* c = corners[(e + 1) % 4];
                        const double x = a[0] + (c[0] - a[0]) * k / 10.0, z = a[1] + (c[1] - a[1]) * k / 10.0;
                        if (coveredBy(x, z, b.y0, &b) || nearOutline(x, z, &b))
                            continue;
                        ++sampled;
                        if (!OnSomeLine(drawn, x, z) && ++missing <= 3)
                            ADD_FAILURE() << name << ": visible crease not drawn at (" << x << "," << z << ")";
                    }
            }
            EXPECT_EQ(missing, 0) << name;
            EXPECT_GT(sampled, 2000) << name;
        }
    }
}

TEST(SectionJob, ASteppedLineClosesASlabAtTheJog)
{
    // The slab spans y -5..5; the line cuts it at y -2, jogs at x 5 and cuts it at y 2.
    SectionRun run({{-1.0, -2.0}, {5.0, -2.0}, {5.0, 2.0}, {11.0, 2.0}});
    FACE_GROUP* slab = AddBox(run.job, 0.0, -5.0, 10.0, 5.0, 0.0, 0.2);
    run.Run();
    ASSERT_EQ(slab->sectionPolygons.size(), 2u);
    for (const SECTION_POLYGON& polygon : slab->sectionPolygons) {
        EXPECT_EQ(polygon.points.size(), 4u);
        const BOX2D box = BoxOf(polygon.points);
        EXPECT_NEAR(box.ymin, 0.0, 1e-9);
        EXPECT_NEAR(box.ymax, 0.2, 1e-9);
        EXPECT_NEAR(box.xmax - box.xmin, 5.0, 1e-9);
    }
    // The two halves are one concrete outline in the drawing.
    ASSERT_EQ(run.job.SectionPolygons().size(), 1u);
    EXPECT_EQ(run.job.SectionPolygons()[0].points.size(), 4u);
}

// A hip roof solid (a pyramid over 10 x 10 m, 3 m high) cut by a stepped line whose jog
// stands on the apex, where four roof faces meet, and one whose jog crosses a hip line: each
// jog gives one cut from the bottom to the roof, no cut of no length, and every cut outline
// has at least three corners.
TEST(SectionJob, AJogThroughARoofsApexOrHipCutsItOnce)
{
    struct Case {
        const char* name;
        std::vector<POINT2D> line;
    };
    const Case cases[] = {
        {"jog on the apex", {{-1, -3}, {5, -3}, {5, 0}, {11, 0}}},
        {"jogs on two hip lines", {{-1, -3}, {2, -3}, {2, 3}, {11, 3}}},
    };
    for (const Case& c : cases) {
        SectionRun run(c.line);
        FACE_GROUP* group = run.job.BeginGroup();
        group->hatchKind = FACE_STYLE_ROOF;
        group->jointClass = FACE_STYLE_ROOF;
        const POINT3D apex{5, 0, 3};
        const POINT3D base[4] = {{0, -5, 0}, {10, -5, 0}, {10, 5, 0}, {0, 5, 0}};
        for (int i = 0; i < 4; ++i) {
            auto face = NewFacePolygon(3);
            face->vertices[0] = base[i];
            face->vertices[1] = base[(i + 1) % 4];
            face->vertices[2] = apex;
            run.job.AddFace(std::move(face), true);
        }
        auto bottom = NewFacePolygon(4);
        for (int i = 0; i < 4; ++i)
            bottom->vertices[size_t(i)] = base[3 - i];
        run.job.AddFace(std::move(bottom), true);
        run.Run();
        int jogCuts = 0;
        for (const SEGMENT3D& cut : group->cutSegments) {
            EXPECT_FALSE(PointsEqual3D(cut.start, cut.end)) << c.name;
            if (std::fabs(cut.start.z - cut.end.z) > 1e-9 && Near(cut.start.x, cut.end.x))
                ++jogCuts;
        }
        EXPECT_GE(jogCuts, 2) << c.name;
        for (const SECTION_POLYGON& polygon : group->sectionPolygons)
            EXPECT_GE(polygon.points.size(), 3u) << c.name;
        ASSERT_FALSE(group->sectionPolygons.empty()) << c.name;
    }
}

TEST(SectionJob, ConcreteMembersMergeButWallsRoofsAndDoorsKeepApart)
{
    {
        // A beam whose top is flush with the column's: one outline of six corners.
        SectionRun run({{-1.0, 0.0}, {10.0, 0.0}});
        AddBox(run.job, 0.0, -0.2, 0.4, 0.2, 0.0, 3.0);
        AddBox(run.job, 0.0, -0.15, 5.0, 0.15, 2.5, 3.0);
        const std::vector<LINE_OUT> lines = run.Run();
        ASSERT_EQ(run.job.SectionPolygons().size(), 1u);
        const std::vector<POINT2D>& outline = run.job.SectionPolygons()[0].points;
        EXPECT_EQ(outline.size(), 6u);
        // No inner line where the beam meets the column.
        EXPECT_EQ(CountLines(lines, 1), 6) << Describe(lines);
    }
    {
        // A wall and a roof plane overlapping each keep their hatch.
        SectionRun run({{-1.0, 0.0}, {10.0, 0.0}});
        AddBox(run.job, 0.0, -0.2, 4.0, 0.2, 0.0, 3.0, FACE_STYLE_WALL);
        AddBox(run.job, 0.0, -3.0, 4.0, 3.0, 2.8, 3.1, FACE_STYLE_ROOF, FACE_STYLE_NONE);
        run.Run();
        EXPECT_EQ(run.job.SectionPolygons().size(), 2u);
    }
    {
        // A door leaf is cut but makes no section.
        SectionRun run({{-1.0, 0.0}, {10.0, 0.0}});
        FACE_GROUP* door = AddBox(run.job, 1.0, -0.05, 2.0, 0.05, 0.0, 2.1, FACE_STYLE_NONE);
        for (const auto& face : door->faces)
            face->makesSection = 0;
        run.Run();
        EXPECT_TRUE(door->cutSegments.empty());
        EXPECT_TRUE(run.job.SectionPolygons().empty());
    }
}

TEST(SectionJob, AnOpeningTheCutPassesThroughLeavesTwoOutlinesAndNoCutLineAcrossIt)
{
    // A slab x 0..10, y -5..5, 0.2 thick, with an opening x 4..6, y -1..1 in its top and
    // bottom faces and its four sides round the opening.
    SectionRun run({{-1.0, 0.0}, {11.0, 0.0}});
    CSectionJob& job = run.job;
    FACE_GROUP* slab = job.BeginGroup();
    slab->hatchKind = slab->jointClass = FACE_STYLE_CONCRETE;
    const POINT2D outer[4] = {{0, -5}, {10, -5}, {10, 5}, {0, 5}};
    const POINT2D inner[4] = {{4, -1}, {6, -1}, {6, 1}, {4, 1}};
    for (int i = 0; i < 4; ++i) {
        job.AddVerticalQuad(outer[i], outer[(i + 1) % 4], 0.0, 0.2);
        job.AddVerticalQuad(inner[(i + 1) % 4], inner[i], 0.0, 0.2);
    }
    for (double z : {0.0, 0.2}) {
        auto face = NewFacePolygon(4);
        auto hole = NewFaceOutline(4);
        for (int i = 0; i < 4; ++i) {
            face->vertices[size_t(i)] = {outer[i].x, outer[i].y, z};
            hole->points[size_t(i)] = {inner[i].x, inner[i].y, z};
        }
        job.AddFace(std::move(face), true)->AddHole(std::move(hole), &job);
    }
    const std::vector<LINE_OUT> lines = run.Run();
    ASSERT_EQ(job.SectionPolygons().size(), 2u);
    for (const SECTION_POLYGON& polygon : job.SectionPolygons()) {
        const BOX2D box = BoxOf(polygon.points);
        EXPECT_NEAR(box.xmax - box.xmin, 4.0, 1e-9);
        EXPECT_NEAR(box.ymax - box.ymin, 0.2, 1e-9);
    }
    // Across the opening only the far side of the opening shows (its top and bottom edges),
    // no edge of the opening along the cut.
    const auto across = std::count_if(lines.begin(), lines.end(), [](const LINE_OUT& l) {
        return Near(l.x0, 4.0) && Near(l.x1, 6.0) && Near(l.z0, l.z1);
    });
    EXPECT_EQ(across, 2) << Describe(lines);
    // The kept top face keeps the hole's far half as part of its outline.
    int keptTop = 0;
    for (const auto& face : slab->faces)
        if (face->id != -1 && std::fabs(face->plane.c) > 0.5 && face->vertices[0].z > 0.1)
            ++keptTop;
    EXPECT_EQ(keptTop, 1);
}

TEST(SectionJob, AReversedLineGivesTheSameDrawing)
{
    const auto build = [](CSectionJob& job) {
        AddBox(job, 2.0, -0.2, 2.4, 0.2, 0.0, 3.0);
        AddBox(job, 0.0, 1.0, 6.0, 1.2, 0.0, 2.5, FACE_STYLE_WALL);
        AddBox(job, 4.0, 3.0, 4.5, 3.5, 0.0, 3.0);
    };
    SectionRun forward({{0.0, 0.0}, {8.0, 0.0}});
    build(forward.job);
    // The same line drawn from its other end, keeping the same side (to its right).
    SectionRun reversed({{8.0, 0.0}, {0.0, 0.0}}, 180.0, 0);
    build(reversed.job);
    const std::vector<LINE_OUT> a = forward.Run();
    const std::vector<LINE_OUT> b = reversed.Run();
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(SameLines(a, b)) << Describe(a) << "--\n" << Describe(b);
}

TEST(SectionJob, WhatLiesInFrontGoesAndWhatLiesBeyondTheEndsOrFarStays)
{
    SectionRun run({{0.0, 0.0}, {5.0, 0.0}});
    FACE_GROUP* front = AddBox(run.job, 1.0, -3.0, 2.0, -2.0, 0.0, 1.0);
    FACE_GROUP* beyondEnd = AddBox(run.job, 20.0, 1.0, 21.0, 2.0, 0.0, 1.0);
    FACE_GROUP* far = AddBox(run.job, 8.0, 15.0, 9.0, 16.0, 0.0, 1.0);
    const std::vector<LINE_OUT> lines = run.Run();
    for (const auto& face : front->faces)
        EXPECT_EQ(face->id, -1);
    EXPECT_TRUE(std::any_of(beyondEnd->faces.begin(), beyondEnd->faces.end(),
                            [](const auto& face) { return face->id != -1; }));
    // Section x: the front box starts at 0, so x = plan x - 1. The far box (depth 18 from
    // the front) is drawn in the far colour, the one beyond the end in the visible colour.
    const auto box = [&](double x0, double x1, int colour) {
        return std::count_if(lines.begin(), lines.end(), [&](const LINE_OUT& l) {
            return l.colour == colour && l.x0 >= x0 - 1e-9 && l.x1 <= x1 + 1e-9 &&
                   !(Near(l.z0, 0.0) && Near(l.z1, 0.0));
        });
    };
    EXPECT_EQ(box(19.0, 20.0, 235), 3) << Describe(lines);   // two sides and the top
    EXPECT_EQ(box(7.0, 8.0, 8), 3) << Describe(lines);
    EXPECT_EQ(box(0.0, 1.0, 235) + box(0.0, 1.0, 8), 0) << Describe(lines);
    (void)far;
}

TEST(SectionJob, ALineBehindAFaceIsSplitAtItsOutline)
{
    SectionRun run({{-1.0, 0.0}, {10.0, 0.0}});
    AddBox(run.job, 2.0, 1.0, 4.0, 1.2, 0.0, 3.0, FACE_STYLE_WALL);
    // A loose line at depth 5 across the wall, at height 1.
    run.job.AddLine3D({{0.0, 5.0, 1.0}, {6.0, 5.0, 1.0}});
    const std::vector<LINE_OUT> lines = run.Run();
    // Section x = plan x - 0 (the line's own start lies at x 0 as the leftmost face corner
    // is at 2 and shifting uses the faces only): plan 0..2 and 4..6 stay.
    std::vector<LINE_OUT> atOne;
    for (const LINE_OUT& l : lines)
        if (Near(l.z0, 1.0) && Near(l.z1, 1.0))
            atOne.push_back(l);
    ASSERT_EQ(atOne.size(), 2u) << Describe(lines);
    EXPECT_NEAR(atOne[0].x1 - atOne[0].x0, 2.0, 1e-6);
    EXPECT_NEAR(atOne[1].x1 - atOne[1].x0, 2.0, 1e-6);
    EXPECT_NEAR(atOne[1].x0 - atOne[0].x1, 2.0, 1e-6);
}

TEST(SectionJob, BeyondTheCutFollowsTheLegsAndTheNearerLegAtAJog)
{
    SectionRun run({{0.0, 0.0}, {4.0, 0.0}, {4.0, 2.0}, {8.0, 2.0}});
    AddBox(run.job, 0.0, 0.0, 8.0, 3.0, 0.0, 1.0);
    run.job.ToSectionCoordinates();
    struct Case {
        const char* name;
        POINT3D point;
        bool beyond;
    };
    const Case cases[] = {
        {"on the first leg", {2.0, 0.0, 0.0}, true},
        {"in front of the first leg", {2.0, -0.1, 0.0}, false},
        {"behind the second leg", {6.0, 2.5, 0.0}, true},
        {"between the legs' depths on the second", {6.0, 1.0, 0.0}, false},
        // At the jog the nearer of its two legs counts.
        {"on the jog behind the nearer leg", {4.0, 1.0, 0.0}, true},
        {"on the jog in front of both", {4.0, -0.5, 0.0}, false},
        // The outer legs reach sideways without end.
        {"far left", {-1e6, 0.5, 0.0}, true},
        {"far right", {1e6, 2.5, 0.0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run.job.IsBeyondCut(c.point), c.beyond) << c.name;
}

TEST(SectionJob, ExtraLinesAreShortenedToTheCut)
{
    SectionRun run({{0.0, 0.0}, {4.0, 0.0}});
    AddBox(run.job, 0.0, 0.0, 4.0, 1.0, 0.0, 1.0);
    run.job.ToSectionCoordinates();
    struct Case {
        const char* name;
        SEGMENT3D line;
        bool stays;
        double startY, endY;
    };
    const Case cases[] = {
        {"wholly behind", {{1.0, 0.5, 0.0}, {2.0, 0.8, 0.0}}, true, 0.5, 0.8},
        {"wholly in front", {{1.0, -0.5, 0.0}, {2.0, -0.8, 0.0}}, false, 0.0, 0.0},
        {"crossing the cut", {{1.0, -1.0, 0.0}, {1.0, 1.0, 0.0}}, true, 0.0, 1.0},
        {"crossing the other way", {{1.0, 1.0, 0.0}, {1.0, -1.0, 0.0}}, true, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SEGMENT3D line = c.line;
        ASSERT_EQ(CutExtraLine(run.job, line), c.stays) << c.name;
        if (!c.stays)
            continue;
        EXPECT_NEAR(line.start.y, c.startY, 1e-9) << c.name;
        EXPECT_NEAR(line.end.y, c.endY, 1e-9) << c.name;
    }
}

TEST(SectionJob, FacePlanesAndDominantAxes)
{
    struct Case {
        const char* name;
        std::vector<POINT3D> points;
        int32_t id;   // after the computation
        int axis;
    };
    const Case cases[] = {
        {"floor", {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, 1, 2},
        {"wall along x", {{0, 2, 0}, {3, 2, 0}, {3, 2, 1}, {0, 2, 1}}, 1, 1},
        {"wall along y", {{2, 0, 0}, {2, 3, 0}, {2, 3, 1}, {2, 0, 1}}, 1, 0},
        // A roof at 45 degrees between y and z: y wins the tie.
        {"roof", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}, 1, 1},
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, -1, 3},
        {"two vertices", {{0, 0, 0}, {1, 0, 0}}, 1, 3},
    };
    for (const Case& c : cases) {
        auto face = NewFacePolygon(0);
        for (const POINT3D& p : c.points)
            face->AppendVertex(p);
        face->id = 1;
        ComputeFacePlane(*face);
        EXPECT_EQ(face->id, c.id) << c.name;
        EXPECT_EQ(face->dominantAxis, c.axis) << c.name;
        if (c.id == 1 && c.axis != 3) {
            const PLANE3D& p = face->plane;
            EXPECT_NEAR(p.a * p.a + p.b * p.b + p.c * p.c, 1.0, 1e-12) << c.name;
            for (const POINT3D& v : c.points)
                EXPECT_NEAR(p.a * v.x + p.b * v.y + p.c * v.z + p.d, 0.0, 1e-12) << c.name;
        }
    }
}

TEST(SectionJob, CutSegmentsAreTakenOnceAtALineVertex)
{
    // A slab whose edge runs exactly under the line's corner at x 4: each leg takes its part
    // once, and the jog adds the closing segments.
    SectionRun run({{0.0, 0.0}, {4.0, 0.0}, {4.0, 1.0}, {8.0, 1.0}});
    FACE_GROUP* slab = AddBox(run.job, 1.0, -1.0, 7.0, 2.0, 0.0, 0.5);
    run.Run();
    double along = 0.0;
    int vertical = 0;
    for (const SEGMENT3D& s : slab->cutSegments) {
        if (Near(s.start.x, s.end.x))
            ++vertical;
        else
            along += std::fabs(s.end.x - s.start.x);
    }
    // Top and bottom over x 1..7 on the two legs; the ends of the slab and the two jog ends.
    EXPECT_NEAR(along, 2 * 6.0, 1e-9);
    EXPECT_EQ(vertical, 4);
    EXPECT_EQ(slab->sectionPolygons.size(), 2u);
}

TEST(SectionJob, PolygonsMeetingAtAPointOrApartStaySeparate)
{
    struct Case {
        const char* name;
        std::vector<POINT2D> second;
        bool unites;
        size_t corners;
    };
    const std::vector<POINT2D> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Case cases[] = {
        {"overlapping", {{0.5, 0.5}, {2, 0.5}, {2, 2}, {0.5, 2}}, true, 8},
        {"sharing a side", {{1, 0}, {2, 0}, {2, 1}, {1, 1}}, true, 4},
        {"inside", {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}}, true, 4},
        {"at a corner", {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, false, 4},
        {"apart", {{3, 3}, {4, 3}, {4, 4}, {3, 4}}, false, 4},
    };
    for (const Case& c : cases) {
        std::vector<POINT2D> first = square;
        EXPECT_EQ(UnitePolygons(first, c.second), c.unites) << c.name;
        EXPECT_EQ(first.size(), c.corners) << c.name;
    }
}

} // namespace
