// The first OpenGL view of a plan of 1k, 10k and 100k columns (six polygons each), stage by
// stage, off-screen at the default camera and 640 x 480:
// - the whole first view: the scene built, prepared and drawn, the frame read back;
// - the scene build alone (CRenderer::BuildScene);
// - the first frame of a scene just built (preparation, drawing and read-back);
// - a later frame of the same scene (an orbit or zoom), read back too;
// - an open view resized, then its camera moved, with the draws and scene builds each takes;
// - the references in the same run: the same polygons as triangle fans through glBegin/glEnd,
//   and as one array of triangles through glDrawArrays, each with normals and colours.
// Per polygon, the first view at 100k should stay within 1.5x of 1k.
#include "BenchSupport.h"
#include "OffscreenGLContext.h"

#include "app/PictureWnd.h"
#include "model/Settings.h"
#include "geometry/ObjectPool.h"
#include "render/Renderer.h"

#include <QApplication>
#include <QMdiArea>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kBay = 4.0;

// One story of columns on a square grid of bays.
struct Plan : BENCH_PROJECT {
    int polygons = 0;

    Plan(int columns, bool)
    {
        int side = 1;
        while (side * side < columns)
            ++side;
        for (int i = 0; i < columns; ++i)
            AddColumnAt(window, {(i % side) * kBay, (i / side) * kBay}, 0.3, 0.5);
        window->Regenerate();
        CRenderer scene(CRenderer::KIND_OPENGL, "bench");
        scene.BuildScene(*project);
        for (const auto& story : scene.Stories())
            for (const auto& group : story->groups)
                polygons += group->PolygonCount();
    }
};

Plan& PlanOf(const benchmark::State& state)
{
    return CachedPlan<Plan>(int(state.range(0)), false);
}

std::unique_ptr<CRenderer> NewView()
{
    auto renderer = std::make_unique<CRenderer>(CRenderer::KIND_OPENGL, "bench");
    renderer->SetSwapBuffers(false);   // the frame is read back, as the window's picture is
    return renderer;
}

void Count(benchmark::State& state, const Plan& plan)
{
    state.SetItemsProcessed(state.iterations() * int64_t(plan.polygons));
    state.counters["polygons"] = double(plan.polygons);
}

void BM_FirstView(benchmark::State& state)
{
    BENCH_GL_CONTEXT gl(kWidth, kHeight);
    Plan& plan = PlanOf(state);
    for (auto _ : state) {
        auto view = NewView();
        view->RenderOpenGL(true, plan.project.get(), kWidth, kHeight);
        glFinish();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    Count(state, plan);
}

// Untimed scenes kept until the pool maps a region of its own: those take the pages that
// earlier scenes left to it, so that what is built after lands on memory never touched.
void UseUpWarmPages(const Plan& plan, std::vector<std::unique_ptr<CRenderer>>& kept)
{
    const size_t mapped = ObjectPool::RegionBytes();
    while (ObjectPool::RegionBytes() <= mapped) {
        kept.push_back(NewView());
        kept.back()->BuildScene(*plan.project);
    }
}

// As the program's first view: the scene lands on memory never touched before, so the system
// zeroes every page of it on the way. Every view is kept.
void BM_FirstViewFreshMemory(benchmark::State& state)
{
    BENCH_GL_CONTEXT gl(kWidth, kHeight);
    Plan& plan = PlanOf(state);
    std::vector<std::unique_ptr<CRenderer>> kept;
    UseUpWarmPages(plan, kept);
    for (auto _ : state) {
        auto view = NewView();
        view->RenderOpenGL(true, plan.project.get(), kWidth, kHeight);
        glFinish();
        kept.push_back(std::move(view));
    }
    kept.clear();
    Count(state, plan);
}

void BM_BuildScene(benchmark::State& state)
{
    Plan& plan = PlanOf(state);
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = ObjectPool::LiveBytes();
        auto view = NewView();
        view->BuildScene(*plan.project);
        benchmark::DoNotOptimize(view->GetNextPolygonId());
        state.PauseTiming();
        bytes = ObjectPool::LiveBytes() - before;
        view.reset();
        state.ResumeTiming();
    }
    Count(state, plan);
    // What the scene takes from the pool: the pages a first view has the system zero.
    state.counters["pool_bytes_per_polygon"] = double(bytes) / std::max(plan.polygons, 1);
}

// The scene build on memory never touched before, as in BM_FirstViewFreshMemory.
void BM_BuildSceneFreshMemory(benchmark::State& state)
{
    Plan& plan = PlanOf(state);
    std::vector<std::unique_ptr<CRenderer>> kept;
    UseUpWarmPages(plan, kept);
    for (auto _ : state) {
        kept.push_back(NewView());
        kept.back()->BuildScene(*plan.project);
    }
    kept.clear();
    Count(state, plan);
}

void BM_FirstFrameOfBuiltScene(benchmark::State& state)
{
    BENCH_GL_CONTEXT gl(kWidth, kHeight);
    Plan& plan = PlanOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = NewView();
        view->BuildScene(*plan.project);
        state.ResumeTiming();
        view->RenderOpenGL(false, nullptr, kWidth, kHeight);
        glFinish();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    Count(state, plan);
}

void BM_LaterFrame(benchmark::State& state)
{
    BENCH_GL_CONTEXT gl(kWidth, kHeight);
    Plan& plan = PlanOf(state);
    auto view = NewView();
    view->RenderOpenGL(true, plan.project.get(), kWidth, kHeight);
    for (auto _ : state) {
        view->RenderOpenGL(false, nullptr, kWidth, kHeight);
        glFinish();
    }
    Count(state, plan);
}

// The scene's polygons with the projection, state and lights of a drawn frame left in the
// context, for the references.
struct KeptScene {
    std::unique_ptr<CRenderer> view = NewView();
    std::vector<const RENDER_POLYGON*> polygons;

    explicit KeptScene(const Plan& plan)
    {
        view->RenderOpenGL(true, plan.project.get(), kWidth, kHeight);
        for (const auto& story : view->Stories())
            for (const auto& group : story->groups)
                for (const auto& polygon : group->polygons)
                    polygons.push_back(polygon.get());
    }
};

void BM_BareFans(benchmark::State& state)
{
    BENCH_GL_CONTEXT gl(kWidth, kHeight);
    Plan& plan = PlanOf(state);
    KeptScene scene(plan);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const RENDER_POLYGON* p : scene.polygons) {
            glNormal3d(p->plane.a, p->plane.b, p->plane.c);
            glColor3ub(p->red, p->green, p->blue);
            glBegin(GL_TRIANGLE_FAN);
            for (const POINT3D& v : p->vertices)
                glVertex3d(v.x, v.y, v.z);
            glEnd();
        }
        glFinish();
    }
    Count(state, plan);
}

// The same triangles copied into one array each time and drawn by one call: the floor of
// handing the scene to GL.
void BM_BareTriangleArray(benchmark::State& state)
{
    BENCH_GL_CONTEXT gl(kWidth, kHeight);
    Plan& plan = PlanOf(state);
    KeptScene scene(plan);
    struct VERTEX {
        float x, y, z, nx, ny, nz;
        uint8_t rgba[4];
    };
    std::vector<VERTEX> vertices;
    for (auto _ : state) {
        vertices.clear();
        for (const RENDER_POLYGON* p : scene.polygons) {
            const auto& v = p->vertices;
            for (size_t i = 1; i + 1 < v.size(); ++i)
                for (const POINT3D* q : {&v[0], &v[i], &v[i + 1]})
                    vertices.push_back({float(q->x), float(q->y), float(q->z), float(p->plane.a), float(p->plane.b),
                                        float(p->plane.c), {p->red, p->green, p->blue, 255}});
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(VERTEX), &vertices[0].x);
        glNormalPointer(GL_FLOAT, sizeof(VERTEX), &vertices[0].nx);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(VERTEX), vertices[0].rgba);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glFinish();
    }
    Count(state, plan);
}

// The user drags an open view's border, then orbits: one resize and one camera move a turn.
// The line view's client area stands in for the OpenGL one, which the off-screen platform
// cannot show; the view renderer draws the OpenGL view into this context, as the program's
// draws into its own. Next to BM_LaterFrame: each draw of the kept scene costs about that.
void BM_ResizeThenOrbit(benchmark::State& state)
{
    BENCH_GL_CONTEXT gl(kWidth, kHeight);
    Plan& plan = PlanOf(state);
    int draws = 0, builds = 0, resizeDraws = 0, resizeBuilds = 0;
    const CPictureWnd::ViewRenderer previous = CPictureWnd::SetViewRenderer(
        [&](CRenderer& renderer, int32_t, int width, int height, bool, uint32_t) {
            CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
            settings.SetInt(RenderField::ResolutionX, width);
            settings.SetInt(RenderField::ResolutionY, height);
            const bool rebuild = renderer.Stories().empty();
            renderer.ApplySettings();
            renderer.SetSwapBuffers(false);
            renderer.RenderOpenGL(rebuild, plan.project.get(), width, height);
            glFinish();
            ++draws;
            builds += rebuild ? 1 : 0;
            return QImage(width, height, QImage::Format_RGB32);
        });
    QMdiArea area;
    area.resize(kWidth + 200, kHeight + 200);
    area.show();
    auto* view = new CPictureWnd(nullptr, kWidth - 40, kHeight - 40);
    view->setAttribute(Qt::WA_DeleteOnClose, false);
    view->SetMode(CCameraView::MODE_PERSPECTIVE);
    view->SetAskOnClose(false);
    area.addSubWindow(view);
    view->Create("bench", false);
    QApplication::processEvents();
    draws = builds = 0;   // the first view's own
    const QSize sizes[2] = {view->size(), view->size() + QSize(40, 40)};
    int turn = 0;
    for (auto _ : state) {
        const int before = draws, buildsBefore = builds;
        view->resize(sizes[++turn % 2]);
        QApplication::processEvents();
        resizeDraws += draws - before;
        resizeBuilds += builds - buildsBefore;
        view->FollowCamera();
    }
    const double turns = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["draws_per_resize"] = resizeDraws / turns;
    state.counters["builds_per_resize"] = resizeBuilds / turns;
    state.counters["draws_per_turn"] = draws / turns;
    state.counters["builds_per_turn"] = builds / turns;
    delete view;
    CPictureWnd::SetViewRenderer(previous);
    Count(state, plan);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareFans)->Apply(Sizes);
BENCHMARK(BM_BareTriangleArray)->Apply(Sizes);
BENCHMARK(BM_BuildScene)->Apply(Sizes);
BENCHMARK(BM_FirstFrameOfBuiltScene)->Apply(Sizes);
BENCHMARK(BM_FirstView)->Apply(Sizes);
BENCHMARK(BM_LaterFrame)->Apply(Sizes);
BENCHMARK(BM_ResizeThenOrbit)->Apply(Sizes);
BENCHMARK(BM_BuildSceneFreshMemory)->Arg(1000)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSceneFreshMemory)->Arg(10000)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSceneFreshMemory)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstViewFreshMemory)->Arg(1000)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstViewFreshMemory)->Arg(10000)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstViewFreshMemory)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen<QApplication>(argc, argv);
}
