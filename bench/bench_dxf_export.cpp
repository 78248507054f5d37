// DXF export of a drawing of 100k lines (the program's lines, each on its two joints as the
// drawing command leaves it) and 10k texts, next to writing the same number of bytes with
// plain buffered writes (what the disk and the C library allow at best).
// bench/dxf_ezdxf_stream.py writes the same entities with the reader's streaming writer.
#include "BenchSupport.h"

#include "drafting/Line.h"
#include "model/Project.h"
#include "model/TextItem.h"
#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/LineType.h"
#include "model/DrawWnd.h"
#include "view/DxfDevice.h"
#include "view/DxfExport.h"
#include "view/DxfFile.h"
#include "model/OutputDevice.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kTexts = 10000;

class CBenchText : public CDrawObject {
public:
    CBenchText(CDrawWnd* w, double x, double y, std::string text) : CDrawObject(w, 0),
        m_text(std::move(text))
    {
        SetType(OBJ_TEXT);
        AppendVertex(x, y, 0);
        BOX2D box;
        box.Set(x, y, x + 1, y + 0.2);
        SetBox(box);
    }
    std::unique_ptr<CDrawObject> Clone() const override { return nullptr; }
    void Draw() override
    {
        TEXT_ITEM item;
        InitTextItem(item);
        item.x = X(0);
        item.y = Y(0);
        item.text = m_text.c_str();
        item.colour = GetColour();
        item.angle = 30.0;
        m_window->GetOutputDevice()->DrawText(&item);
    }
    std::string m_text;
};

// One drawing for every run: 100k lines in a 100 m square and 10k texts.
CDrawWnd& Drawing()
{
    static CDrawWnd* wnd = [] {
        static CProject project;
        SetCurrentProject(&project);
        static int storyTag = 0;
        auto* w = new CDrawWnd(reinterpret_cast<CStory*>(&storyTag), 1002, "bench");
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> coord(0.0, 100.0);
        for (int i = 0; i < kLines; ++i) {
            auto* line = new CLine(w);
            line->AssignNewId();
            line->SetVertex(0, coord(rng), coord(rng), 0.0);
            line->SetVertex(1, coord(rng), coord(rng), 0.0);
            line->SetColour(1 + i % 7);
            if (i % 10 == 0)
                line->SetLineType(FindLineType("DASHED"));
            w->GetObjects().Add(line);
            line->ConnectNew();
            line->UpdateExtents();
        }
        int32_t id = project.TakeNextObjectId();
        const char* words[] = {"Kolon S12", "Kiriş K101", "Döşeme", "Duvar 25", "Aks A"};
        for (int i = 0; i < kTexts; ++i) {
            auto* text = new CBenchText(w, coord(rng), coord(rng), words[i % 5]);
            text->SetId(id++);
            w->GetObjects().Add(text);
        }
        return w;
    }();
    return *wnd;
}

std::string BenchFile(const char* name)
{
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return dir + "/" + name;
}

// Over the file of the previous run (replace:1), or into a new file (replace:0: the previous
// one is removed before each run, outside the measured time).
void BM_ExportDxf(benchmark::State& state)
{
    const DXF_OPTIONS options{state.range(0) != 0, false};
    const bool replace = state.range(1) != 0;
    CDrawWnd& wnd = Drawing();
    const std::string path = BenchFile(options.objectsAsBlocks ? "blocks.dxf" : "export.dxf");
    for (auto _ : state) {
        if (!replace) {
            state.PauseTiming();
            std::filesystem::remove(path);
            state.ResumeTiming();
        }
        if (ExportDxf(wnd, path, options) != DXF_WRITTEN)
            state.SkipWithError("export failed");
    }
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["entities_per_s"] =
        benchmark::Counter(double(kLines + kTexts), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExportDxf)
    ->ArgNames({"blocks", "replace"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What the export costs before any byte is formatted: every object drawn through a device
// that discards what it gets; in the plain set walk (exportWalk:0) or in the export's own
// walk, which fetches the objects' fields ahead (1).
void BM_DrawOnly(benchmark::State& state)
{
    const bool exportWalk = state.range(0) != 0;
    struct CNullDevice : COutputDevice {
        CNullDevice(CDrawWnd* w) : COutputDevice(w, DEVICE_DXF) {}
        void DrawLine(double x1, double, double, double) override { sum += x1; }
        void DrawText(TEXT_ITEM* item) override { sum += item->x; }
        double sum = 0;
    };
    CDrawWnd& wnd = Drawing();
    for (auto _ : state) {
        CNullDevice device(&wnd);
        COutputDevice* previous = wnd.SetOutputDevice(&device);
        if (exportWalk) {
            CDxfDevice::ForEachExported(wnd, [](CDrawObject* object) { object->Render(false); });
        } else {
            for (CDrawObject* object : wnd.GetObjects())
                object->Render(false);
        }
        wnd.SetOutputDevice(previous);
        benchmark::DoNotOptimize(device.sum);
    }
}
BENCHMARK(BM_DrawOnly)->ArgName("exportWalk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();


// The physical limit: the same number of bytes as the export without blocks, written from
// memory in 1 MiB pieces with the C library's buffered writes; over the previous run's file
// (replace:1, which the opening empties) or into a new file (0, as the export above).
void BM_PlainWrite(benchmark::State& state)
{
    const bool replace = state.range(0) != 0;
    const std::string source = BenchFile("export.dxf");
    if (!std::filesystem::exists(source))
        ExportDxf(Drawing(), source, {false, false});
    const size_t bytes = std::filesystem::file_size(source);
    std::vector<char> data(bytes, 'x');
    if (FILE* in = std::fopen(source.c_str(), "rb")) {
        if (std::fread(data.data(), 1, bytes, in) != bytes)
            state.SkipWithError("short read");
        std::fclose(in);
    }
    const std::string path = BenchFile("plain.dxf");
    for (auto _ : state) {
        if (!replace) {
            state.PauseTiming();
            std::filesystem::remove(path);
            state.ResumeTiming();
        }
        FILE* out = std::fopen(path.c_str(), "wb");
        for (size_t done = 0; done < bytes;) {
            const size_t n = std::min<size_t>(1 << 20, bytes - done);
            std::fwrite(data.data() + done, 1, n, out);
            done += n;
        }
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_PlainWrite)->ArgName("replace")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The export's numbers alone: 1M drawing coordinates formatted as "%.6f" lines by the file's
// formatter (0), next to the C library's snprintf (1) and the standard to_chars (2), which
// print the same bytes.
void BM_FormatNumbers(benchmark::State& state)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> coord(-200.0, 200.0);
    std::vector<double> values(1000000);
    for (double& v : values)
        v = coord(rng);
    std::vector<char> out(values.size() * 16 + CDxfFile::kMaxNumberLine);
    const int64_t way = state.range(0);
    for (auto _ : state) {
        char* p = out.data();
        for (double v : values) {
            if (way == 0) {
                p = CDxfFile::FormatFixed(p, v);
            } else if (way == 1) {
                p += std::snprintf(p, 40, "%.6f\r\n", v);
            } else {
                p = std::to_chars(p, p + 40, v, std::chars_format::fixed, 6).ptr;
                *p++ = '\r';
                *p++ = '\n';
            }
        }
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(values.size()));
}
BENCHMARK(BM_FormatNumbers)->ArgName("snprintf1_tochars2")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = RunBenchmarksOffscreen(argc, argv);
    std::filesystem::remove_all(std::filesystem::path(BenchFile("x")).parent_path());
    return result;
}
