// Leaving out, before any splitting, the pieces that one nearer face covers must not change a
// section: each scene is cut with and without it and the drawn lines compared in their order,
// with their colours, and the hatches bit for bit. A line's end may differ in its last bits:
// where a covered piece crossed it at the same point as a visible one, the visible one now
// places the split. The hiding test in one pass over the faces, the pieces' midpoints in a
// grid, must give the very bits the walk over every face of the groups near a piece gives,
// and so must leaving out whole a face whose every piece is covered against leaving out its
// pieces one by one.
#include "render/HiddenLines.h"

#include "architecture/Wall.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Story.h"
#include "render/CoveringFaceGrid.h"
#include "render/HiddenPointGrid.h"
#include "render/SectionTestSupport.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/Slab.h"
#include "structure/SlabCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using namespace section_test;

// A drawn line as the output gets it, in the order it is drawn.
struct DRAWN {
    SEGMENT2D segment;
    int32_t colour;
};

// Ends equal within the slack (far below a drawing's precision, or 0 for the same bits).
bool SameLine(const DRAWN& a, const DRAWN& b, double slack)
{
    const auto near = [slack](double u, double v) { return std::fabs(u - v) <= slack; };
    return near(a.segment.start.x, b.segment.start.x) &&
           near(a.segment.start.y, b.segment.start.y) && near(a.segment.end.x, b.segment.end.x) &&
           near(a.segment.end.y, b.segment.end.y) && a.colour == b.colour;
}

struct OUTPUT {
    std::vector<DRAWN> lines;
    std::vector<std::vector<POINT2D>> hatches;
};

OUTPUT OutputOf(const CSectionJob& job)
{
    OUTPUT out;
    for (const SECTION_EDGE* edge : job.Edges().Live())
        if (edge->visible)
            out.lines.push_back({edge->segment, edge->colour});
    for (const SECTION_POLYGON& polygon : job.SectionPolygons())
        out.hatches.push_back(polygon.points);
    return out;
}

std::string Mismatch(const OUTPUT& a, const OUTPUT& b, double slack = 1e-9)
{
    const auto text = [](const DRAWN& l) {
        const SEGMENT2D& s = l.segment;
        char buf[200];
        std::snprintf(buf, sizeof buf, "(%.17g,%.17g)-(%.17g,%.17g)", s.start.x, s.start.y,
                      s.end.x, s.end.y);
        return std::string(buf);
    };
    for (size_t i = 0; i < std::min(a.lines.size(), b.lines.size()); ++i)
        if (!SameLine(a.lines[i], b.lines[i], slack))
            return "line " + std::to_string(i) + " was " + text(a.lines[i]) + ", now " +
                   text(b.lines[i]);
    if (a.lines.size() != b.lines.size())
        return std::to_string(a.lines.size()) + " lines against " + std::to_string(b.lines.size());
    if (a.hatches.size() != b.hatches.size())
        return "hatch count differs";
    for (size_t i = 0; i < a.hatches.size(); ++i)
        if (a.hatches[i].size() != b.hatches[i].size() ||
            std::memcmp(a.hatches[i].data(), b.hatches[i].data(),
                        a.hatches[i].size() * sizeof(POINT2D)) != 0)
            return "hatch " + std::to_string(i) + " differs";
    return {};
}

using Scene = std::function<void(CSectionJob&)>;

// The scene cut along the line, with covered pieces left out or not (wholly covered faces
// whole or piece by piece), hidden in one pass over the faces or by the walk near each piece.
OUTPUT Cut(const std::vector<POINT2D>& points, const Scene& scene, bool cull, bool grid = true,
           bool wholeFaces = true)
{
    SECTION_LINE line = MakeLine(points);
    CSectionJob job(&line, nullptr, CSectionJob::MODE_SECTION);
    job.SetCullCoveredEdges(cull);
    job.SetHideThroughFaceGrid(grid);
    job.SetLeaveOutCoveredFaces(wholeFaces);
    scene(job);
    EXPECT_TRUE(job.CutAndHide());
    return OutputOf(job);
}

// How many pieces of the scene one nearer face covers.
int32_t CoveredCount(const std::vector<POINT2D>& points, const Scene& scene)
{
    SECTION_LINE line = MakeLine(points);
    CSectionJob job(&line, nullptr, CSectionJob::MODE_SECTION);
    scene(job);
    job.ToSectionCoordinates();
    job.PrepareFaces();
    EXPECT_TRUE(job.CutFacesPhase());
    EXPECT_TRUE(ProjectFacesPhase(job));
    ProjectExtraLines(job);
    return CullCoveredEdges(job);
}

// A face with the plan points at the heights, in the current group.
FACE_POLYGON* AddPlanFace(CSectionJob& job, std::vector<POINT3D> points)
{
    auto face = NewFacePolygon(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        face->vertices[i] = points[i];
    return job.AddFace(std::move(face), true);
}

TEST(HiddenLines, LeavingOutCoveredPiecesKeepsSmallScenesAsTheyWere)
{
    struct Case {
        const char* name;
        Scene scene;
        bool covers;   // some piece is covered by a single nearer face
    };
    const Case cases[] = {
        {"a column exactly behind another",
         [](CSectionJob& job) {
             AddBox(job, 2.0, 1.0, 2.4, 1.4, 0.0, 3.0);
             AddBox(job, 2.0, 5.0, 2.4, 5.4, 0.0, 3.0);
         },
         true},
        {"touching boxes, a smaller one behind them",
         [](CSectionJob& job) {
             AddBox(job, 1.0, 1.0, 2.0, 1.4, 0.0, 3.0);
             AddBox(job, 2.0, 1.0, 3.0, 1.4, 0.0, 3.0);
             AddBox(job, 1.5, 4.0, 2.5, 4.4, 0.5, 2.5);
         },
         true},
        // Coplanar front faces of one joint class: their shared edge is a seam.
        {"coplanar walls in front of a beam",
         [](CSectionJob& job) {
             AddBox(job, 0.0, 1.0, 2.0, 1.2, 0.0, 3.0, FACE_STYLE_WALL, FACE_STYLE_WALL);
             AddBox(job, 2.0, 1.0, 4.0, 1.2, 0.0, 3.0, FACE_STYLE_WALL, FACE_STYLE_WALL);
             AddBox(job, 0.5, 3.0, 3.5, 3.3, 2.5, 3.0);
         },
         true},
        // The slab's top and bottom are seen edge-on and hide nothing.
        {"an edge-on slab over a box",
         [](CSectionJob& job) {
             AddBox(job, 0.0, 1.0, 6.0, 5.0, 3.0, 3.2);
             AddBox(job, 2.0, 3.0, 2.4, 3.4, 0.0, 3.0);
             AddBox(job, 2.0, 6.0, 2.4, 6.4, 0.0, 3.2);
         },
         true},
        // The boxes behind show through the hole: a face with a hole covers nothing, only
        // each box's front face its back.
        {"a wall face with a window",
         [](CSectionJob& job) {
             job.BeginGroup()->hatchKind = FACE_STYLE_WALL;
             FACE_POLYGON* face =
                 AddPlanFace(job, {{0, 1, 0}, {6, 1, 0}, {6, 1, 3}, {0, 1, 3}});
             auto hole = NewFaceOutline(4);
             hole->points = {{2, 1, 1}, {4, 1, 1}, {4, 1, 2}, {2, 1, 2}};
             face->AddHole(std::move(hole), &job);
             AddBox(job, 2.5, 3.0, 3.0, 3.4, 0.0, 3.0);
             AddBox(job, 4.5, 3.0, 5.0, 3.4, 0.0, 3.0);
         },
         true},
        {"a column the line cuts, one behind it",
         [](CSectionJob& job) {
             AddBox(job, 2.0, -0.2, 2.4, 0.2, 0.0, 3.0);
             AddBox(job, 2.0, 3.0, 2.4, 3.4, 0.0, 3.0);
             AddBox(job, 1.9, 6.0, 2.5, 6.4, 0.0, 3.0);
         },
         true},
        // A sloped roof face in front: covers the low box wholly, the tall one partly.
        {"a sloped face in front of boxes",
         [](CSectionJob& job) {
             job.BeginGroup()->hatchKind = FACE_STYLE_ROOF;
             AddPlanFace(job, {{0, 1, 0}, {6, 1, 0}, {6, 3, 4}, {0, 3, 4}});
             AddBox(job, 1.0, 5.0, 2.0, 5.4, 0.0, 2.0);
             AddBox(job, 3.0, 5.0, 4.0, 5.4, 0.0, 6.0);
         },
         true},
        // A concave face covers nothing: the piece behind its notch shows.
        {"an L-shaped face",
         [](CSectionJob& job) {
             job.BeginGroup()->hatchKind = FACE_STYLE_WALL;
             AddPlanFace(job, {{0, 1, 0}, {4, 1, 0}, {4, 1, 1}, {1, 1, 1}, {1, 1, 3}, {0, 1, 3}});
             job.AddLine3D({{0.2, 4.0, 0.5}, {0.8, 4.0, 2.5}});
             job.AddLine3D({{0.2, 4.0, 0.5}, {3.8, 4.0, 2.5}});
         },
         false},
        // Loose lines behind a wall, one along its outline, one through it, one in front.
        {"loose lines",
         [](CSectionJob& job) {
             AddBox(job, 0.0, 2.0, 4.0, 2.2, 0.0, 3.0, FACE_STYLE_WALL, FACE_STYLE_WALL);
             job.AddLine3D({{1.0, 5.0, 1.0}, {3.0, 5.0, 1.0}});
             job.AddLine3D({{0.0, 5.0, 0.0}, {4.0, 5.0, 3.0}});
             job.AddLine3D({{-1.0, 5.0, 2.0}, {5.0, 5.0, 2.0}});
             job.AddLine3D({{1.0, 1.0, 1.5}, {3.0, 1.0, 1.5}});
             job.AddLine3D({{1.0, 1.0, 2.0}, {3.0, 4.0, 2.0}});
         },
         true},
    };
    const std::vector<POINT2D> line = {{-1.0, 0.0}, {10.0, 0.0}};
    for (const Case& c : cases) {
        const OUTPUT before = Cut(line, c.scene, false, false);
        const OUTPUT after = Cut(line, c.scene, true);
        EXPECT_EQ(Mismatch(before, after), "") << c.name;
        EXPECT_EQ(Mismatch(Cut(line, c.scene, true, false), after, 0.0), "")
            << c.name << ", hidden through the grid";
        EXPECT_EQ(Mismatch(Cut(line, c.scene, true, true, false), after, 0.0), "")
            << c.name << ", covered faces left out whole";
        EXPECT_FALSE(before.lines.empty()) << c.name;
        EXPECT_EQ(CoveredCount(line, c.scene) > 0, c.covers) << c.name;
    }
}

TEST(HiddenLines, AFaceCoversAPieceOnlyWhollyAndFromInFront)
{
    // One face at depth 2, x 0..4, z 0..3, seen face-on; pieces at depth 5 unless given.
    SECTION_LINE line = MakeLine({{-1.0, 0.0}, {10.0, 0.0}});
    CSectionJob job(&line, nullptr, CSectionJob::MODE_SECTION);
    FACE_POLYGON* face = AddPlanFace(job, {{0, 2, 0}, {4, 2, 0}, {4, 2, 3}, {0, 2, 3}});
    ComputeFacePlane(*face);
    face->projected = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    const CCoveringFaceGrid grid(job);
    ASSERT_EQ(grid.FaceCount(), 1);

    struct Case {
        const char* name;
        POINT3D a, b;
        bool covered;
    };
    const Case cases[] = {
        {"inside", {1, 5, 1}, {3, 5, 2}, true},
        {"along the outline", {0, 5, 0}, {0, 5, 3}, true},
        {"a diagonal corner to corner", {0, 5, 0}, {4, 5, 3}, true},
        {"one end outside", {1, 5, 1}, {5, 5, 1}, false},
        {"both ends outside, across", {-1, 5, 1}, {5, 5, 1}, false},
        {"just outside the outline", {4.001, 5, 0}, {4.001, 5, 3}, false},
        {"in front", {1, 1, 1}, {3, 1, 1}, false},
        {"on the face itself", {1, 2, 1}, {3, 2, 1}, false},
        // Rising from in front to behind: part of it stays visible.
        {"piercing the face", {1, 1, 1}, {3, 5, 1}, false},
        {"one end as deep as the face", {1, 2, 1}, {3, 5, 1}, false},
    };
    for (const Case& c : cases) {
        auto edge = NewSectionEdge(c.a.x, c.a.z, c.b.x, c.b.z);
        edge->unsplit = {c.a, c.b};
        EXPECT_EQ(grid.Covers(*edge), c.covered) << c.name;
    }
    const double nan = std::nan("");
    auto broken = NewSectionEdge(1.0, 1.0, nan, 2.0);
    broken->unsplit = {{1, 5, 1}, {nan, 5, 2}};
    EXPECT_FALSE(grid.Covers(*broken)) << "a piece with no finite end";

    // A damaged face with a point not finite gets no cell.
    face->projected[2].x = nan;
    EXPECT_EQ(CCoveringFaceGrid(job).FaceCount(), 0);
}

TEST(HiddenLines, AFaceHidesAPointOnlyWhereItHoldsItAndLiesNearer)
{
    SECTION_LINE line = MakeLine({{-1.0, 0.0}, {10.0, 0.0}});
    CSectionJob job(&line, nullptr, CSectionJob::MODE_SECTION);
    // A face in plan points (x, depth, z), seen at (x, z).
    const auto add = [&](std::vector<POINT3D> points) {
        FACE_POLYGON* face = AddPlanFace(job, points);
        ComputeFacePlane(*face);
        for (const POINT3D& p : points)
            face->projected.push_back({p.x, p.z});
        return face;
    };
    // A wall face at depth 2 with a window, a roof face rising from depth 1 to 5, a face
    // seen from the side, a row of small faces at depth 5, and a face at depth 8 across all
    // of them and every cell of the points.
    job.BeginGroup();
    FACE_POLYGON* wall = add({{0, 2, 0}, {4, 2, 0}, {4, 2, 3}, {0, 2, 3}});
    auto hole = NewFaceOutline(4);
    hole->points = {{1, 2, 1}, {2, 2, 1}, {2, 2, 2}, {1, 2, 2}};
    wall->AddHole(std::move(hole), &job);
    wall->holes.back()->projected = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    job.BeginGroup();
    add({{6, 1, 0}, {8, 1, 0}, {8, 5, 4}, {6, 5, 4}});
    add({{70, 1, 0}, {70, 6, 0}, {70, 6, 3}, {70, 1, 3}});
    job.BeginGroup();
    for (int i = 0; i < 400; ++i)
        add({{20.0 + i * 0.1, 5, 0}, {20.05 + i * 0.1, 5, 0}, {20.05 + i * 0.1, 5, 0.05},
             {20.0 + i * 0.1, 5, 0.05}});
    job.BeginGroup();
    add({{-10, 8, -10}, {60, 8, -10}, {60, 8, 20}, {-10, 8, 20}});
    ComputeGroupBoxes(job);

    const double nan = std::nan("");
    struct Case {
        const char* name;
        POINT2D point;
        double depth;
        bool hidden;
    };
    const Case cases[] = {
        {"behind the wall", {3, 2.5}, 5, true},
        {"in front of the wall", {3, 2.5}, 1, false},
        {"at the wall's depth within the tolerance", {3, 2.5}, 2 + 1e-7, false},
        {"on the wall's outline", {4, 1.5}, 5, true},
        {"just outside the wall", {4.001, 1.5}, 5, false},
        {"through the window, before the far face", {1.5, 1.5}, 5, false},
        // Only the face across every cell hides it.
        {"through the window, behind the far face", {1.5, 1.5}, 9, true},
        {"behind the roof's low edge", {7, 0.5}, 4.5, true},
        // The roof's plane lies at 4.9 there: the bound from its low corner must not hide the
        // point.
        {"in front of the roof's high edge", {7, 3.9}, 4.5, false},
        {"behind the roof's high edge", {7, 3.9}, 5.5, true},
        {"behind a small face", {30.02, 0.02}, 6, true},
        {"in front of a small face", {30.02, 0.02}, 4, false},
        {"between the small faces, before the far face", {30.075, 0.02}, 6, false},
        // Seen from the side a face lies at 1e50 in the hiding test.
        {"on a face seen from the side", {70, 1}, 9, false},
        {"on a face seen from the side, deeper still", {70, 1}, 1e51, true},
        {"a point not a number", {nan, 1}, 9, false},
        {"a depth not a number", {3, 2.5}, nan, false},
    };
    std::vector<POINT2D> points;
    std::vector<double> limits;
    for (const Case& c : cases) {
        points.push_back(c.point);
        limits.push_back(c.depth - Tol(c.depth));
    }
    CHiddenPointGrid grid(points, limits);
    grid.MarkHidden(job);
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(grid.IsHidden(k), cases[k].hidden) << cases[k].name;
}

TEST(HiddenLines, LargeFacesAmongSmallOnesKeepTheCoveringGridSmall)
{
    // 4000 small faces set the cell size; 400 faces across the whole drawing would each fill
    // every cell of their rows.
    SECTION_LINE line = MakeLine({{-1.0, 0.0}, {10.0, 0.0}});
    CSectionJob job(&line, nullptr, CSectionJob::MODE_SECTION);
    const auto add = [&](double x0, double z0, double x1, double z1, double depth) {
        FACE_POLYGON* face = AddPlanFace(
            job, {{x0, depth, z0}, {x1, depth, z0}, {x1, depth, z1}, {x0, depth, z1}});
        ComputeFacePlane(*face);
        face->projected = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    };
    for (int i = 0; i < 4000; ++i)
        add((i % 200) * 0.5, (i / 200) * 0.5, (i % 200) * 0.5 + 0.4, (i / 200) * 0.5 + 0.4, 5.0);
    for (int i = 0; i < 400; ++i)
        add(0.0, 0.0, 100.0, 10.0, 10.0 + i);
    const CCoveringFaceGrid grid(job);
    EXPECT_LE(grid.EntryCount(), 32 * 4400 + 65536);

    // The small faces still cover what lies behind them.
    auto edge = NewSectionEdge(0.1, 0.1, 0.3, 0.3);
    edge->unsplit = {{0.1, 8.0, 0.1}, {0.3, 8.0, 0.3}};
    EXPECT_TRUE(grid.Covers(*edge));
}

// A story of grid x grid columns on 4 m bays, a beam on every bay edge, a wall under each
// and a slab in every bay: the deep plan the section benchmark cuts.
void AddDeepPlan(CDrawWnd* plan, int grid)
{
    constexpr double bay = 4.0;
    const auto joints = [plan](CDrawObject* object, POINT2D a, POINT2D b) {
        object->AssignNewId();
        object->SetVertexXY(0, a.x, a.y);
        object->SetVertexXY(1, b.x, b.y);
        plan->GetObjects().Add(object);
        for (int end = 0; end < 2; ++end) {
            CNode* node = plan->FindOrCreateNode(object->X(end), object->Y(end));
            object->SetNodeId(end, node->GetId());
            node->Attach(*object);
        }
    };
    for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j) {
            auto* column = new CColumn(plan);
            column->AssignNewId();
            column->SetOrigin({i * bay, j * bay});
            plan->GetObjects().Add(column);
            column->ConnectNew();
            column->SetRectangle(0.4, 0.4, 0.2, 0.2);
        }
    std::vector<CDrawObject*> bottom(size_t(grid * grid), nullptr);
    const auto beam = [&](POINT2D a, POINT2D b) {
        auto* member = new CBeam(plan, OBJ_BEAM, 5);
        member->SetThickness(0.25);
        member->SetDelta(0.125);
        joints(member, a, b);
        return member;
    };
    const auto wall = [&](POINT2D a, POINT2D b) {
        auto* w = new CWall(plan, OBJ_WALL);
        w->SetThickness(0.2);
        w->SetDelta(0.1);
        joints(w, a, b);
    };
    for (int i = 0; i < grid; ++i)
        for (int j = 0; j + 1 < grid; ++j) {
            bottom[size_t(i * grid + j)] = beam({j * bay, i * bay}, {(j + 1) * bay, i * bay});
            beam({i * bay, j * bay}, {i * bay, (j + 1) * bay});
            wall({j * bay, i * bay}, {(j + 1) * bay, i * bay});
            wall({i * bay, j * bay}, {i * bay, (j + 1) * bay});
        }
    plan->Regenerate();
    for (int i = 0; i + 1 < grid; ++i)
        for (int j = 0; j + 1 < grid; ++j) {
            auto slab = std::make_unique<CSlab>(plan, CSlab::KIND_SLAB);
            std::vector<CDrawObject*> chain;
            if (!CSlabCommand::WalkBoundary(*bottom[size_t(i * grid + j)], *slab,
                                            CSlab::SIDE_LEFT, &chain))
                continue;
            slab->AssignNewId();
            for (CDrawObject* member : chain)
                slab->AddParent(*member, true);
            plan->GetObjects().Add(slab.release());
        }
    plan->Regenerate();
}

TEST(HiddenLines, DeepPlansCutAsTheyWereAlongAStraightAndASteppedLine)
{
    for (int grid : {13, 41}) {
        CProject project("deep");
        SetCurrentProject(&project);
        CStory* story = project.GetStory(0);
        story->SetHeight(3.0);
        AddDeepPlan(story->GetWindow(), grid);
        const double y = (grid / 2 - 0.5) * 4.0, end = grid * 4.0 + 5.0;
        const std::vector<std::vector<POINT2D>> lines = {
            {{-5.0, y}, {end, y}},
            {{-5.0, y - 4.0}, {end / 2, y - 4.0}, {end / 2, y}, {end, y}},
        };
        for (const std::vector<POINT2D>& points : lines) {
            // The old path, covered pieces left out, and both hidden in one pass; last,
            // covered pieces left out one by one, never their faces whole.
            OUTPUT out[4];
            int32_t listed[4] = {};
            for (int run = 0; run < 4; ++run) {
                SECTION_LINE line = MakeLine(points);
                CSectionJob job(&line, story->GetWindow(), CSectionJob::MODE_SECTION);
                job.SetCullCoveredEdges(run != 0);
                job.SetHideThroughFaceGrid(run >= 2);
                job.SetLeaveOutCoveredFaces(run != 3);
                job.CollectStories();
                ASSERT_TRUE(job.CutAndHide());
                out[run] = OutputOf(job);
                listed[run] = job.Edges().Count();
            }
            const std::string name =
                "grid " + std::to_string(grid) + (points.size() > 2 ? " stepped" : " straight");
            EXPECT_EQ(Mismatch(out[0], out[2]), "") << name;
            EXPECT_EQ(Mismatch(out[1], out[2], 0.0), "") << name << ", hidden through the grid";
            EXPECT_EQ(Mismatch(out[3], out[2], 0.0), "") << name << ", covered faces left out whole";
            // Most faces of a deep plan lie behind the front row and make no pieces.
            EXPECT_LT(listed[2], listed[3] / 2) << name;
            EXPECT_GT(out[0].lines.size(), 100u) << name;
            EXPECT_FALSE(out[0].hatches.empty()) << name;
        }
        SetCurrentProject(nullptr);
    }
}

} // namespace
