// Painting a drawing window of 100k drafting lines: a full repaint into the backing image
// (grid, origin marker, every line through the window's screen device), next to a bare
// QPainter loop that draws the same 100k pixel lines into the same image (the practical
// limit); the same zoomed in on a tenth of the plan, next to a bare loop over the lines in
// view; and a rubber band drawn and erased by inversion over a window holding 100k lines
// next to the same over an empty window (it never repaints the plan, so both cost the same).
#include "BenchSupport.h"
#include "PaintBenchSupport.h"

#include "drafting/Line.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "view/WindowDevice.h"

#include <QGuiApplication>
#include <QLine>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = PAINTED_WINDOW::kWidth;
constexpr int kHeight = PAINTED_WINDOW::kHeight;

// A plain window of n lines spread over the view (no joints: a repaint draws joints only
// when a unit spans 9 pixels, which it does not here).
struct Drawing : PAINTED_WINDOW {
    explicit Drawing(int n)
    {
        const int columns = 400;
        for (int i = 0; i < n; ++i) {
            const double x = (i % columns) * 0.5;
            const double y = (i / columns) * 0.5;
            auto line = std::make_unique<CLine>(window.get());
            line->AssignNewId();
            line->SetVertexXY(0, x, y);
            line->SetVertexXY(1, x + 0.4, y + 0.15 * ((i % 3) - 1));
            line->UpdateExtents();
            window->GetObjects().Add(line.release());
        }
        ShowRect(-1.0, -1.0, columns * 0.5 + 1.0, (n / columns) * 0.5 + 1.0);
    }
};

Drawing& DrawingOf(int n)
{
    static std::unique_ptr<Drawing> drawings[2];
    std::unique_ptr<Drawing>& slot = drawings[n == 0 ? 0 : 1];
    if (!slot)
        slot = std::make_unique<Drawing>(n);
    SetCurrentProject(&slot->project);
    return *slot;
}

void BM_FullRepaint100kLines(benchmark::State& state)
{
    Drawing& d = DrawingOf(100000);
    for (auto _ : state)
        d.FullRepaint();
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_FullRepaint100kLines)->Unit(benchmark::kMillisecond);

// The same lines in pixels, drawn by a bare loop into the same image: the limit.
void BM_BareQPainter100kLines(benchmark::State& state)
{
    Drawing& d = DrawingOf(100000);
    d.FullRepaint();
    std::vector<QLine> lines;
    lines.reserve(100000);
    for (const CDrawObject* object : d.window->GetObjects()) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        d.window->WorldToClient(object->X(0), object->Y(0), &x0, &y0);
        d.window->WorldToClient(object->X(1), object->Y(1), &x1, &y1);
        lines.emplace_back(int(x0 + 0.5), int(y0 + 0.5), int(x1 + 0.5), int(y1 + 0.5));
    }
    QImage& image = d.Device().Image();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::FlatCap));
        for (const QLine& line : lines)
            painter.drawLine(line);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_BareQPainter100kLines)->Unit(benchmark::kMillisecond);

// The same plan zoomed in on a tenth of its area (its lower left corner): the repaint against
// a bare loop over the lines that reach into the view.
Drawing& ZoomedDrawing()
{
    static std::unique_ptr<Drawing> drawing;
    if (!drawing) {
        drawing = std::make_unique<Drawing>(100000);
        drawing->ShowRect(-1.0, -1.0, 62.0, 39.0);
    }
    SetCurrentProject(&drawing->project);
    return *drawing;
}

void BM_ZoomedRepaint100kLines(benchmark::State& state)
{
    Drawing& d = ZoomedDrawing();
    for (auto _ : state)
        d.FullRepaint();
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ZoomedRepaint100kLines)->Unit(benchmark::kMillisecond);

void BM_BareQPainterZoomed(benchmark::State& state)
{
    Drawing& d = ZoomedDrawing();
    d.FullRepaint();
    std::vector<QLine> lines;
    for (const CDrawObject* object : d.window->GetObjects()) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        d.window->WorldToClient(object->X(0), object->Y(0), &x0, &y0);
        d.window->WorldToClient(object->X(1), object->Y(1), &x1, &y1);
        if (std::max(x0, x1) < 0 || std::min(x0, x1) > kWidth || std::max(y0, y1) < 0 ||
            std::min(y0, y1) > kHeight)
            continue;
        lines.emplace_back(int(x0 + 0.5), int(y0 + 0.5), int(x1 + 0.5), int(y1 + 0.5));
    }
    QImage& image = d.Device().Image();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::FlatCap));
        for (const QLine& line : lines)
            painter.drawLine(line);
    }
    state.counters["visible"] = double(lines.size());
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_BareQPainterZoomed)->Unit(benchmark::kMillisecond);

// A rubber band: a line and a circle drawn by inversion, then drawn again to erase them.
void RubberBand(Drawing& d)
{
    CDrawWnd& window = *d.window;
    window.BeginDeviceDraw();
    COutputDevice* device = window.GetOutputDevice();
    const int previous = device->SetROP2(R2_NOT);
    device->SetPen(1, 0, 1);
    for (int pass = 0; pass < 2; ++pass) {
        device->DrawSolidLine(10.0, 10.0, 150.0, 90.0);
        device->DrawSolidCircle(100.0, 50.0, 20.0);
    }
    device->SetROP2(previous);
    window.EndDeviceDraw();
}

void BM_RubberBandOver100kLines(benchmark::State& state)
{
    Drawing& d = DrawingOf(100000);
    d.FullRepaint();
    for (auto _ : state)
        RubberBand(d);
}
BENCHMARK(BM_RubberBandOver100kLines)->Unit(benchmark::kMicrosecond);

void BM_RubberBandOverEmptyWindow(benchmark::State& state)
{
    Drawing& d = DrawingOf(0);
    d.FullRepaint();
    for (auto _ : state)
        RubberBand(d);
}
BENCHMARK(BM_RubberBandOverEmptyWindow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
