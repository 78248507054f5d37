// The OpenGL view redrawing a kept scene of about 50k polygons off-screen (CRenderer::
// RenderOpenGL without rebuild, the frame left in the context), next to a bare
// glBegin/glEnd loop over the same quads with their normals and colours in the same run.
// The view should stay within twice the bare loop.
#include "OffscreenGLContext.h"

#include "model/Settings.h"
#include "render/Renderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSide = 400;

// Rows of wall panels before the camera: count quads in a grid of 250 a row, 1 m apart,
// 0.5 m wide, rows 2 m deep.
std::unique_ptr<CRenderer> MakeScene(int count)
{
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    record.SetDouble(RenderField::EyeX, 125.0);
    record.SetDouble(RenderField::EyeY, -20.0);
    record.SetDouble(RenderField::EyeZ, 10.0);
    record.SetInt(RenderField::ResolutionX, kSide);
    record.SetInt(RenderField::ResolutionY, kSide);
    auto renderer = std::make_unique<CRenderer>(CRenderer::KIND_OPENGL, "bench");
    for (int i = 0; i < count; ++i) {
        const double x = (i % 250) * 1.0;
        const double y = (i / 250) * 2.0;
        auto polygon = NewRenderPolygon(0);
        polygon->vertices = {{x, y, 0.0}, {x + 0.5, y, 0.0}, {x + 0.5, y, 3.0}, {x, y, 3.0}};
        polygon->red = uint8_t(40 + i % 200);
        polygon->green = 120;
        polygon->blue = 200;
        renderer->AddPolygon(std::move(polygon), "", false);
    }
    renderer->SetSwapBuffers(true);
    return renderer;
}

void BM_RenderOpenGLKeptScene(benchmark::State& state)
{
    BENCH_GL_CONTEXT gl(kSide, kSide);
    auto renderer = MakeScene(int(state.range(0)));
    renderer->RenderOpenGL(false, nullptr, kSide, kSide);    // normals made once, as a kept scene has them
    for (auto _ : state) {
        renderer->RenderOpenGL(false, nullptr, kSide, kSide);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareGLLoop(benchmark::State& state)
{
    BENCH_GL_CONTEXT gl(kSide, kSide);
    auto renderer = MakeScene(int(state.range(0)));
    renderer->RenderOpenGL(false, nullptr, kSide, kSide);    // the same projection, state and lights
    std::vector<const RENDER_POLYGON*> polygons;
    for (const auto& story : renderer->Stories())
        for (const auto& group : story->groups)
            for (const auto& polygon : group->polygons)
                polygons.push_back(polygon.get());
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const RENDER_POLYGON* p : polygons) {
            glNormal3d(p->plane.a, p->plane.b, p->plane.c);
            glColor3ub(p->red, p->green, p->blue);
            glBegin(GL_TRIANGLE_FAN);
            for (const POINT3D& v : p->vertices)
                glVertex3d(v.x, v.y, v.z);
            glEnd();
        }
        glFlush();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_RenderOpenGLKeptScene)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGLLoop)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
