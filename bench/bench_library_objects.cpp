// Library objects: drawing 1k and 10k placed items (a 16-face box-and-cylinder item) into a
// device that draws face edges as lines, and adding them to a render scene, next to drawing
// the same items' faces as plain lines straight from their meshes (the reference). Time per
// item should stay flat from 1k to 10k.
#include "architecture/LibraryObject.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/Project.h"
#include "render/Renderer.h"
#include "utilities/FileRoutines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// Times three uses of the same placed items: drawing them through the window's device, sending
// their mesh edges to that device by hand, and adding them to a renderer. Before its timed loop
// each benchmark builds a SCENE, which writes one encoded item into a temporary folder, creates
// the objects and removes the folder again. The device paints nothing; it adds coordinates into a
// sum, which the two drawing benchmarks read at the end so that the calls keep an observable
// result. A SCENE sets the current project and the program folder through free functions, so two
// of them should not be alive together.
class CLineCounter : public COutputDevice {
public:
    explicit CLineCounter(CDrawWnd* owner) : COutputDevice(owner, 0) {}
    void DrawSolidLine(double x1, double y1, double x2, double y2) override { sum += x1 + y1 + x2 + y2; }
    void DrawSolidCircle(double cx, double cy, double r) override { sum += cx + cy + r; }
    void DrawFace(const FACE3D* face, double dx, double dy) override { DrawFaceEdges(*face, dx, dy); }
    double sum = 0.0;
};

LIBRARY_FILE BenchItem()
{
    LIBRARY_FILE m;
    m.displayName = "Bench item";
    m.width = 1;
    m.depth = 1;
    m.height = 1;
    for (int i = 0; i < 16; ++i) {
        const double a0 = 2 * M_PI * i / 16, a1 = 2 * M_PI * (i + 1) / 16;
        FACE3D f;
        // The corners run bottom a0, bottom a1, top a1, top a0, so neighbouring faces share an
        // upright side. For i = 4, a0 is pi/2 and the face starts at (0.5, 1, 0). Radius 0.5 round
        // (0.5, 0.5) keeps the cylinder within the 1 x 1 x 1 size set above.
        f.corners[0].Set(0.5 + 0.5 * std::cos(a0), 0.5 + 0.5 * std::sin(a0), 0);
        f.corners[1].Set(0.5 + 0.5 * std::cos(a1), 0.5 + 0.5 * std::sin(a1), 0);
        f.corners[2].Set(0.5 + 0.5 * std::cos(a1), 0.5 + 0.5 * std::sin(a1), 1);
        f.corners[3].Set(0.5 + 0.5 * std::cos(a0), 0.5 + 0.5 * std::sin(a0), 1);
        f.edgeMask = 10;
        m.faces.push_back(f);
    }
    m.circles.push_back({POINT3D{0.5, 0.5, 1}, 0.5});
    return m;
}

struct SCENE {
    CProject project;
    CDrawWnd window{nullptr, 0, "plan"};
    // Declared after the window whose address it takes, and so destroyed before it. The objects
    // come last because they hold to the same window.
    CLineCounter device{&window};
    std::vector<std::unique_ptr<CLibraryObject>> objects;

    explicit SCENE(int n)
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char folder[] = "/tmp/bench_library_XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        SetProgramFolder(folder);
        ::mkdir((std::string(folder) + "/KTP").c_str(), 0755);
        const std::vector<uint8_t> bytes = EncodeLibraryFile(BenchItem());
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the first object is created.
        std::ofstream(std::string(folder) + "/KTP/3DDOL3.ZLB", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        window.SetOutputDevice(&device);
        SetCurrentProject(&project);
        for (int i = 0; i < n; ++i) {
            auto object = std::make_unique<CLibraryObject>(&window);
            // Rows of 100, two units apart: object 250 lands at (100, 4). Items one unit wide
            // therefore never overlap.
            object->SetVertexXY(0, 2.0 * (i % 100), 2.0 * (i / 100));
            objects.push_back(std::move(object));
        }
        ::remove((std::string(folder) + "/KTP/3DDOL3.ZLB").c_str());
        ::rmdir((std::string(folder) + "/KTP").c_str());
        ::rmdir(folder);
    }
    ~SCENE()
    {
        // Members are destroyed after this body, so the project and the device are detached here
        // while both still exist.
        SetCurrentProject(nullptr);
        window.SetOutputDevice(nullptr);
        ClearLibraryCache();
    }
};

void BM_LibraryDraw(benchmark::State& state)
{
    SCENE scene(int(state.range(0)));
    for (auto _ : state)
        for (auto& object : scene.objects)
            object->Draw();
    benchmark::DoNotOptimize(scene.device.sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Reference: the same faces' edges as plain lines, no object in between.
void BM_LibraryFacesAsLines(benchmark::State& state)
{
    SCENE scene(int(state.range(0)));
    for (auto _ : state)
        for (auto& object : scene.objects) {
            const double x0 = object->X(0), y0 = object->Y(0);
            // All four sides of every face are drawn without consulting edgeMask, k = 3 leading
            // back to corner 0. That makes 16 * 4 = 64 lines per item.
            for (const FACE3D& f : object->GetMesh()->faces)
                for (int k = 0; k < 4; ++k)
                    scene.device.DrawSolidLine(f.corners[k].x + x0, f.corners[k].y + y0,
                                               f.corners[(k + 1) % 4].x + x0, f.corners[(k + 1) % 4].y + y0);
        }
    benchmark::DoNotOptimize(scene.device.sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LibraryRender(benchmark::State& state)
{
    SCENE scene(int(state.range(0)));
    for (auto _ : state) {
        // A new renderer each round keeps polygons from piling up across rounds; making and
        // destroying it is part of the measured time.
        CRenderer renderer(CRenderer::KIND_OPENGL, "bench");
        for (auto& object : scene.objects) {
            renderer.SetLift(0.0);
            object->AddRenderMesh(&renderer);
        }
        benchmark::DoNotOptimize(renderer.GetNextPolygonId());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_LibraryDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryFacesAsLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryRender)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
