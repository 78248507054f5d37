// A block of 100k line records painted as the screen paints it, next to 100k line objects of
// the same lines painted the same way (the reference: the block should stay within twice
// their time); and 1,000 placed bitmaps naming one BMP file brought up to date, next to the
// same objects whose file is already loaded (the file is read once either way).
#include "BenchSupport.h"
#include "PaintBenchSupport.h"

#include "drafting/BitmapObject.h"
#include "drafting/Block.h"
#include "drafting/Line.h"
#include "platform/Dib.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kLines = 100000;
constexpr int kColumns = 400;

// The line i of the grid both plans draw: short diagonal strokes over 400 x 250 cells.
void GridLine(int i, double& x0, double& y0, double& x1, double& y1)
{
    x0 = (i % kColumns) * 1.0;
    y0 = (i / kColumns) * 1.0;
    x1 = x0 + 0.8;
    y1 = y0 + 0.6;
}

struct LinePlan : PAINTED_WINDOW {
    explicit LinePlan(bool asBlock)
    {
        if (asBlock) {
            auto block = std::make_unique<CBlock>(window.get());
            block->AssignNewId();
            for (int i = 0; i < kLines; ++i) {
                double x0, y0, x1, y1;
                GridLine(i, x0, y0, x1, y1);
                block->AddLine(x0, y0, x1, y1, 1 + i % 7);
            }
            CBlock* added = block.get();
            window->GetObjects().Add(block.release());
            added->UpdateExtents();
        } else {
            for (int i = 0; i < kLines; ++i) {
                double x0, y0, x1, y1;
                GridLine(i, x0, y0, x1, y1);
                auto line = std::make_unique<CLine>(window.get());
                line->AssignNewId();
                line->SetColour(1 + i % 7);
                line->SetVertexXY(0, x0, y0);
                line->SetVertexXY(1, x1, y1);
                CLine* added = line.get();
                window->GetObjects().Add(line.release());
                added->UpdateExtents();
            }
        }
        ShowRect(0, 0, kColumns, kLines / kColumns);
    }
};

void BM_PaintBlockOf100kLineRecords(benchmark::State& state)
{
    LinePlan plan(true);
    for (auto _ : state)
        plan.FullRepaint();
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PaintBlockOf100kLineRecords)->Unit(benchmark::kMillisecond);

// Reference: the same lines as 100k line objects.
void BM_Paint100kLineObjects(benchmark::State& state)
{
    LinePlan plan(false);
    for (auto _ : state)
        plan.FullRepaint();
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Paint100kLineObjects)->Unit(benchmark::kMillisecond);

std::string PictureFile()
{
    static const std::string path = [] {
        const std::string file = "/tmp/bench_bitmaps_" + std::to_string(getpid()) + ".bmp";
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(qRgb(90, 140, 200));
        const std::vector<uint8_t> bytes = CDib::EncodeBmp24(image);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }();
    return path;
}

// 1,000 bitmaps of one file placed and brought up to date; the file reads per run are
// reported (1: the first object reads it, the others share it).
void BM_Place1000BitmapsOfOneFile(benchmark::State& state)
{
    BENCH_PROJECT plan;
    const std::string file = PictureFile();
    double reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<CBitmapObject>> objects;
        for (int i = 0; i < 1000; ++i) {
            objects.push_back(std::make_unique<CBitmapObject>(plan.window));
            objects.back()->SetFileName(file);
            objects.back()->SetVertexXY(0, i * 4.0, 0);
        }
        const uint64_t before = BitmapFileReads();
        state.ResumeTiming();
        for (auto& object : objects)
            object->Rejoin();
        reads += double(BitmapFileReads() - before);
        state.PauseTiming();
        objects.clear();
        state.ResumeTiming();
    }
    state.counters["file_reads_per_run"] = reads / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Place1000BitmapsOfOneFile)->Unit(benchmark::kMillisecond);

// Reference: one CDib loaded from the same file, as every object would without sharing.
void BM_LoadOnePictureOfTheFile(benchmark::State& state)
{
    const std::string file = PictureFile();
    for (auto _ : state) {
        CDib dib(file);
        benchmark::DoNotOptimize(dib.Width());
    }
}
BENCHMARK(BM_LoadOnePictureOfTheFile)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = RunBenchmarksOffscreen<QApplication>(argc, argv);
    std::remove(PictureFile().c_str());
    return result;
}
