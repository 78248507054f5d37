// The ray tracer on generated scenes of 1k, 10k and 50k polygons (closed boxes and open
// panels on a grid, seen from above at an angle) lit by the sun and four lights with
// shadows: rays per second of the indexed tracer at 1 to 8 threads, of the reference mode
// (the plain loops) and of Embree on the same triangles in the same run (primary ray and one
// shadow ray per light at every hit, one thread). Each preparation pass is timed alone per
// polygon: the time per polygon should stay flat from 1k to 50k.
#include "model/Settings.h"
#include "model/SettingsRanges.h"
#include "render/RayContext.h"
#include "render/Renderer.h"
#include "tests/support/RenderBoxSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sys/resource.h>
#include <functional>
#include <memory>
#include <vector>

#ifdef HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace {

// CPU seconds of the whole process (every tracing thread): on a shared machine this tells
// the work from the waiting.
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void SetUpSettings(int width, int height, int side)
{
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    record.SetInt(RenderField::ResolutionX, width);
    record.SetInt(RenderField::ResolutionY, height);
    record.SetDouble(RenderField::EyeX, side);
    record.SetDouble(RenderField::EyeY, -0.3 * side);
    record.SetDouble(RenderField::EyeZ, 0.5 * side + 5);
    record.SetDouble(RenderField::AngleX, -35.0);
    record.SetDouble(RenderField::AngleY, 0.0);
    record.SetDouble(RenderField::AngleZ, 0.0);
    record.SetByte(RenderField::Shadows, 1);
    record.SetByte(RenderField::ApproxShadows, 0);
    record.SetByte(RenderField::AntiAlias, 1);
    record.SetByte(RenderField::Fog, 0);
    record.SetByte(RenderField::FastRender, 0);
    record.SetByte(RenderField::SkyBitmap, 0);
    record.SetByte(RenderField::Night, 0);
    record.SetText(RenderField::GroundTexture, RenderField::GroundTextureSize, "");
}

int GridSide(int polygons)
{
    const int objects = polygons * 5 / 25 + 1;
    return int(std::ceil(std::sqrt(double(objects))));
}

// Boxes of six faces and, every fifth object, an open panel, until the count is reached.
void BuildScene(CRenderer& renderer, int polygons)
{
    const int side = GridSide(polygons);
    int made = 0;
    for (int i = 0; made < polygons; ++i) {
        const double x = 2.0 * (i % side), y = 2.0 * (i / side);
        if (i % 5 == 4) {
            renderer.BeginGroup()->closed = 0;
            auto panel = NewRenderPolygon(0);
            panel->vertices = {{x, y, 0}, {x + 1.5, y + 0.5, 0}, {x + 1.5, y + 0.5, 2.5}, {x, y, 2.5}};
            panel->red = 200;
            renderer.AddPolygon(std::move(panel), "", false);
            ++made;
            continue;
        }
        const double h = 1.0 + (i * 7 % 5) * 0.5;
        AddRenderBox(renderer, {x, y, 0}, {x + 1, y + 1, h}, uint8_t(100 + i % 100));
        made += 6;
    }
    for (int l = 0; l < 4; ++l) {
        auto light = std::make_unique<RENDER_LIGHT>();
        light->position = {side * (0.5 + l % 2), side * (0.5 + l / 2), 6.0};
        light->nearRange = 5;
        light->farRange = 4.0 * side;
        light->colour[0] = light->colour[1] = light->colour[2] = 0.5;
        renderer.AddLight(std::move(light));
    }
}

std::unique_ptr<CRenderer> MakeRenderer(int polygons, int width, int height)
{
    // Pictures in memory only: no picture window.
    SetRayTraceWindowMaker(nullptr);
    SetUpSettings(width, height, GridSide(polygons));
    auto renderer = std::make_unique<CRenderer>(CRenderer::KIND_RAY_TRACE, "bench");
    BuildScene(*renderer, polygons);
    return renderer;
}

// Whole pictures of 320 x 240 with the index: range(0) polygons, range(1) threads.
void BM_RayTrace(benchmark::State& state)
{
    const int polygons = int(state.range(0));
    int64_t rays = 0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto renderer = MakeRenderer(polygons, 320, 240);
        renderer->SetThreadCount(int(state.range(1)));
        renderer->PrepareRayTrace();
        state.ResumeTiming();
        // The preparation is timed on its own below: here only the picture.
        const double cpu = ProcessCpuSeconds();
        benchmark::DoNotOptimize(renderer->RayTrace());
        cpuSeconds += ProcessCpuSeconds() - cpu;
        rays += 320 * 240;
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
    state.counters["rays/s"] = benchmark::Counter(double(rays), benchmark::Counter::kIsRate);
    state.counters["rays/cpu-s"] = double(rays) / std::max(cpuSeconds, 1e-9);
}

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// An empty plan at the largest picture side the settings take (range(0) = 1) and, as the
// reference in the same run, at 1024 (range(0) = 0): the growth of the peak resident memory
// over the run, and the share of the CPU time the calling thread spends (the rows are traced
// and made into picture bytes on the workers).
void BM_LargestPicture(benchmark::State& state)
{
    const int side = state.range(0) ? kMaxPictureSide : 1024;
    double callerCpu = 0.0, allCpu = 0.0;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        auto renderer = MakeRenderer(0, side, side);
        const double thread = ThreadCpuSeconds(), process = ProcessCpuSeconds();
        benchmark::DoNotOptimize(renderer->RayTrace());
        callerCpu += ThreadCpuSeconds() - thread;
        allCpu += ProcessCpuSeconds() - process;
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["peak MB growth"] = double(after.ru_maxrss - before.ru_maxrss) / 1024.0;
    state.counters["caller cpu %"] = 100.0 * callerCpu / std::max(allCpu, 1e-9);
}

// The plain loops of the reference mode, one thread, a smaller picture.
void BM_RayTraceReference(benchmark::State& state)
{
    const int polygons = int(state.range(0));
    int64_t rays = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto renderer = MakeRenderer(polygons, 80, 60);
        renderer->SetThreadCount(1);
        renderer->SetReferenceMode(true);
        renderer->PrepareRayTrace();
        state.ResumeTiming();
        benchmark::DoNotOptimize(renderer->RayTrace());
        rays += 80 * 60;
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
    state.counters["rays/s"] = benchmark::Counter(double(rays), benchmark::Counter::kIsRate);
}

#ifdef HAVE_EMBREE
// Embree on the prepared scene's triangles (eye coordinates): the same primary rays, and at
// every hit one shadow ray towards each light; one thread.
void BM_Embree(benchmark::State& state)
{
    const int polygons = int(state.range(0));
    auto renderer = MakeRenderer(polygons, 320, 240);
    renderer->PrepareRayTrace();
    std::vector<float> vertices;
    std::vector<unsigned> triangles;
    for (const auto& story : renderer->Stories())
        for (const auto& group : story->groups)
            for (const auto& polygon : group->polygons) {
                if (polygon->id == -1)
                    continue;
                const unsigned first = unsigned(vertices.size() / 3);
                for (const POINT3D& v : polygon->vertices) {
                    vertices.push_back(float(v.x));
                    vertices.push_back(float(v.y));
                    vertices.push_back(float(v.z));
                }
                for (int i = 2; i < polygon->VertexCount(); ++i) {
                    triangles.push_back(first);
                    triangles.push_back(first + unsigned(i - 1));
                    triangles.push_back(first + unsigned(i));
                }
            }
    RTCDevice device = rtcNewDevice("threads=1");
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                           3 * sizeof(float), vertices.size() / 3));
    std::copy(vertices.begin(), vertices.end(), vb);
    auto* ib = static_cast<unsigned*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                              3 * sizeof(unsigned), triangles.size() / 3));
    std::copy(triangles.begin(), triangles.end(), ib);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    const int width = 320, height = 240;
    int64_t rays = 0;
    int64_t hits = 0;
    const double cpu = ProcessCpuSeconds();
    for (auto _ : state) {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const POINT3D pixel{(x - renderer->GetHalfWidth()) * renderer->GetPixelSize(), 0.4,
                                    (renderer->GetHalfHeight() - y) * renderer->GetPixelSize()};
                POINT3D d;
                renderer->GetViewMatrix().TransformPoint(pixel, d);
                RTCRayHit hit{};
                hit.ray.dir_x = float(d.x);
                hit.ray.dir_y = float(d.y);
                hit.ray.dir_z = float(d.z);
                hit.ray.tfar = 1e30f;
                hit.ray.mask = ~0u;
                hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                rtcIntersect1(scene, &context, &hit);
                if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID)
                    continue;
                ++hits;
                const float px = hit.ray.dir_x * hit.ray.tfar, py = hit.ray.dir_y * hit.ray.tfar,
                            pz = hit.ray.dir_z * hit.ray.tfar;
                for (const auto& light : renderer->Lights()) {
                    RTCRay shadow{};
                    shadow.org_x = float(light->position.x);
                    shadow.org_y = float(light->position.y);
                    shadow.org_z = float(light->position.z);
                    shadow.dir_x = px - shadow.org_x;
                    shadow.dir_y = py - shadow.org_y;
                    shadow.dir_z = pz - shadow.org_z;
                    shadow.tnear = 0.0f;
                    shadow.tfar = 0.999f;
                    shadow.mask = ~0u;
                    rtcOccluded1(scene, &context, &shadow);
                    benchmark::DoNotOptimize(shadow.tfar);
                }
            }
        rays += width * height;
    }
    state.counters["rays/s"] = benchmark::Counter(double(rays), benchmark::Counter::kIsRate);
    state.counters["rays/cpu-s"] = double(rays) / std::max(ProcessCpuSeconds() - cpu, 1e-9);
    state.counters["hit share"] = double(hits) / double(std::max<int64_t>(rays, 1));
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
}
BENCHMARK(BM_Embree)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// One preparation pass alone, after the passes before it: range(0) the pass, range(1) polygons.
void BM_PreparationPass(benchmark::State& state)
{
    const int pass = int(state.range(0));
    const int polygons = int(state.range(1));
    using PASS = void (CRenderer::*)();
    static const PASS passes[] = {&CRenderer::TranslateToEye,      &CRenderer::ComputeBoxes,
                                  &CRenderer::ComputePlanes,       &CRenderer::ProjectPolygons,
                                  &CRenderer::ProjectHoles,        &CRenderer::ComputeProjectedBoxes,
                                  &CRenderer::OrientNormals,       &CRenderer::RemoveBackFaces,
                                  &CRenderer::RemoveDuplicateFaces, &CRenderer::ComputeTextureAxes,
                                  &CRenderer::BuildRayIndex};
    static const char* names[] = {"TranslateToEye", "ComputeBoxes", "ComputePlanes", "ProjectPolygons",
                                  "ProjectHoles", "ComputeProjectedBoxes", "OrientNormals", "RemoveBackFaces",
                                  "RemoveDuplicateFaces", "ComputeTextureAxes", "BuildRayIndex"};
    state.SetLabel(names[pass]);
    for (auto _ : state) {
        state.PauseTiming();
        auto renderer = MakeRenderer(polygons, 320, 240);
        for (int i = 0; i < pass; ++i)
            ((*renderer).*passes[i])();
        state.ResumeTiming();
        ((*renderer).*passes[pass])();
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
    state.counters["ns/polygon"] =
        benchmark::Counter(double(polygons), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PassArguments(benchmark::internal::Benchmark* b)
{
    for (int pass = 0; pass < 11; ++pass)
        for (int polygons : {1000, 10000, 50000})
            b->Args({pass, polygons});
}

} // namespace

BENCHMARK(BM_RayTrace)
    ->Args({1000, 1})->Args({10000, 1})->Args({50000, 1})
    ->Args({10000, 2})->Args({10000, 4})->Args({10000, 8})->Args({50000, 2})->Args({50000, 4})->Args({50000, 8})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargestPicture)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RayTraceReference)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreparationPass)->Apply(PassArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
