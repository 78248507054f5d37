// Texts written as the lines of their glyph outlines (the DXF export's default), for a short
// and a long text, next to measuring the same text's width once (the least any placing of its
// characters costs). The time per character should not grow with the length of the text.
#include "BenchSupport.h"

#include "model/OutputDevice.h"
#include "model/TextItem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Counts the outline's strokes and draws nothing.
class CStrokeCounter : public COutputDevice {
public:
    CStrokeCounter() : COutputDevice(nullptr, DEVICE_DXF) {}
    void DrawSolidLine(double, double, double, double) override { ++strokes; }
    long strokes = 0;
};

std::string TextOf(int characters)
{
    const std::string words = "Kat planı ölçek 1/50 ĞÜŞİ çalışma ";
    std::string text;
    while (TextCharCount(text.c_str()) < characters)
        text += words;
    return text.substr(0, TextPrefixBytes(text.c_str(), characters));
}

void BM_TextOutline(benchmark::State& state)
{
    const std::string text = TextOf(int(state.range(0)));
    CStrokeCounter device;
    for (auto _ : state) {
        TEXT_ITEM item;
        InitTextItem(item);
        item.text = text.c_str();
        item.height = 0.5;
        device.DrawTextOutline(&item);
    }
    benchmark::DoNotOptimize(device.strokes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextOutline)->Arg(16)->Arg(256)->Arg(1022)->Unit(benchmark::kMicrosecond);

// The reference: the whole text measured once.
void BM_MeasureTextOnce(benchmark::State& state)
{
    const std::string text = TextOf(int(state.range(0)));
    TEXT_ITEM item;
    InitTextItem(item);
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureTextWidth(text.c_str(), -1, item.font, 0.5, 0.0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeasureTextOnce)->Arg(16)->Arg(256)->Arg(1022)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarksOffscreen(argc, argv); }
