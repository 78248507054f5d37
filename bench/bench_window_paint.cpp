// Painting a drawing window: a full repaint into the backing image (the plan through the
// window's screen device, as the widget's repaint does) of 1k, 10k and 100k drafting lines
// and of 10k and 100k mixed objects (walls on joints, beams, inside dimensions, texts), with the
// whole plan in view and zoomed in on a tenth of it. Each iteration also draws the same
// visible lines in pixels with a bare QPainter loop into the same kind of image (the
// practical limit), so that each repaint stands beside its reference measured under the same
// load: the time is the repaint's, "bare_ms" the loop's, "ratio" the repaint over the loop.
// The same three in this thread's processor time ("cpu_ms", "bare_cpu_ms", "cpu_ratio"): on a
// loaded machine the wall clock also counts the waits for a core.
// For the mixed plan the loop draws only the lines; a second loop, "text_ms", draws the
// visible texts with bare drawText calls in the fonts and at the points the repaint draws
// them ("text_ratio" the repaint over both loops together). The mixed plan is also repainted
// just after each of a series of zooms, when its texts come in fonts of new sizes.
// Then a rubber band drawn and erased by inversion over a window of 100k lines next to the
// same over an empty window (it never repaints the plan, so both cost the same).
#include "BenchSupport.h"
#include "PaintBenchSupport.h"

#include "architecture/Wall.h"
#include "drafting/Dimension.h"
#include "drafting/Line.h"
#include "drafting/Text.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "structure/Beam.h"
#include "tests/support/TextRecordingSurface.h"
#include "view/WindowDevice.h"

#include <QGuiApplication>
#include <QLine>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

namespace {

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A plan in a painted window, with the extent of what it holds.
struct Drawing : PAINTED_WINDOW {
    double width = 0.0;
    double height = 0.0;
    int objects = 0;

    void ShowWhole() { ShowRect(-1.0, -1.0, width + 1.0, height + 1.0); }
    // The lower left tenth of the plan's area.
    void ShowTenth()
    {
        const double side = std::sqrt(0.1);
        ShowRect(-1.0, -1.0, width * side, height * side);
    }
};

// n drafting lines spread over a plan of about 4:3 (no joints: a repaint draws joints only
// when a unit spans 9 pixels, which it does not here).
struct LinePlan : Drawing {
    LinePlan(int n, bool /*unused*/)
    {
        const int columns = std::max(1, int(std::ceil(std::sqrt(n * 4.0 / 3.0))));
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
        objects = n;
        width = columns * 0.5;
        height = ((n + columns - 1) / columns) * 0.5;
        ShowWhole();
    }
};

// n x n rooms of 4 m: walls on shared joints round every room, a beam across each room on
// joints of its own, an inside dimension across each room between its side walls, and two
// texts in each room (6 n^2 + 2 n objects).
struct MixedPlan : Drawing {
    MixedPlan(int n, bool /*unused*/)
    {
        TheSettings().InitRecord(DIMENSION_DEFAULTS);
        CDrawWnd* w = window.get();
        constexpr double kRoom = 4.0;
        std::vector<CWall*> up;   // [column * n + row]: the wall along y at the column
        auto wall = [&](POINT2D a, POINT2D b) {
            auto* wall = new CWall(w, OBJ_WALL);
            wall->SetThickness(0.2);
            wall->SetDelta(0.1);
            AddOnJoints(w, wall, a, b);
            ++objects;
            return wall;
        };
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j < n; ++j) {
                wall({kRoom * j, kRoom * i}, {kRoom * (j + 1), kRoom * i});
                up.push_back(wall({kRoom * i, kRoom * j}, {kRoom * i, kRoom * (j + 1)}));
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double x = kRoom * i, y = kRoom * j;
                auto* beam = new CBeam(w, OBJ_BEAM, 5);
                beam->SetThickness(0.25);
                beam->SetDelta(0.125);
                AddOnJoints(w, beam, {x + 0.5, y + 2.5}, {x + 3.5, y + 2.5});
                for (int t = 0; t < 2; ++t) {
                    auto* text = new CText(w);
                    text->SetText(t == 0 ? "Oda " + std::to_string(i * n + j) : "15.21 m2");
                    text->SetLetterHeight(0.3);
                    text->SetVertexXY(0, x + 0.6, y + 0.6 + 0.5 * t);
                    text->AssignNewId();
                    w->GetObjects().Add(text);
                }
                objects += 3;
            }
        w->Regenerate();
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double x = kRoom * i, y = kRoom * j;
                auto* d = new CDimension(w, OBJ_INSIDE_DIMENSION);
                d->AssignNewId();
                d->SetVertexXY(0, x - 0.5, y + 1.5);
                d->SetVertexXY(1, x + kRoom + 0.5, y + 1.5);
                d->OrientForReading();
                w->GetObjects().Add(d);
                d->AddParent(*up[size_t(i * n + j)], true);
                d->AddParent(*up[size_t((i + 1) * n + j)], true);
                ++objects;
            }
        w->Regenerate();
        width = height = kRoom * n;
        ShowWhole();
    }
};

// The screen device that only notes each line in the pixels it would draw, after the window's
// transform and the clipping: the bare loop's lines.
class CLineCollector : public CScreenDevice {
public:
    CLineCollector(CDrawWnd* owner, QPainter* painter) : CScreenDevice(owner, painter) {}
    void DrawSolidLine(double x1, double y1, double x2, double y2) override
    {
        if (!IsLayerOn() || !GetOwner())
            return;
        double px1 = 0.0, py1 = 0.0, px2 = 0.0, py2 = 0.0;
        GetOwner()->WorldToClient(x1, y1, &px1, &py1);
        GetOwner()->WorldToClient(x2, y2, &px2, &py2);
        if (ClipSegment(&px1, &py1, &px2, &py2))
            lines.emplace_back(int(px1 + 0.5), int(py1 + 0.5), int(px2 + 0.5), int(py2 + 0.5));
    }
    std::vector<QLine> lines;
};

std::vector<PLACED_TEXT> VisibleTexts(Drawing& d)
{
    CTextRecordingSurface surface(PAINTED_WINDOW::kWidth, PAINTED_WINDOW::kHeight);
    QPainter painter(&surface);
    CScreenDevice screen(d.window.get(), &painter);
    d.window->OnPaint(screen);
    painter.end();
    return surface.TakeTexts();
}

// The texts drawn one drawText call each, the font and transform set only when they change.
void BareTextLoop(QImage& image, const std::vector<PLACED_TEXT>& texts)
{
    QPainter painter(&image);
    painter.setPen(Qt::black);
    const QFont* font = nullptr;
    for (const PLACED_TEXT& t : texts) {
        if (!font || *font != t.font)
            painter.setFont(*(font = &t.font));
        if (t.transform.type() <= QTransform::TxTranslate) {
            painter.drawText(t.at + QPointF(t.transform.dx(), t.transform.dy()), t.text);
        } else {
            painter.setTransform(t.transform);
            painter.drawText(t.at, t.text);
            painter.resetTransform();
        }
    }
}

std::vector<QLine> VisibleLines(Drawing& d)
{
    QImage scratch(PAINTED_WINDOW::kWidth, PAINTED_WINDOW::kHeight, QImage::Format_RGB32);
    QPainter painter(&scratch);
    CLineCollector collector(d.window.get(), &painter);
    d.window->OnPaint(collector);
    return std::move(collector.lines);
}

void BareLoop(QImage& image, const std::vector<QLine>& lines)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::FlatCap));
    for (const QLine& line : lines)
        painter.drawLine(line);
}

template <class Plan>
void Repaint(benchmark::State& state, bool tenth)
{
    Plan& d = CachedPlan<Plan>(int(state.range(0)), false);
    SetCurrentProject(&d.project);
    if (tenth)
        d.ShowTenth();
    else
        d.ShowWhole();
    d.FullRepaint();
    const std::vector<QLine> lines = VisibleLines(d);
    const std::vector<PLACED_TEXT> texts = VisibleTexts(d);
    QImage bareImage(PAINTED_WINDOW::kWidth, PAINTED_WINDOW::kHeight, QImage::Format_RGB32);
    using Clock = std::chrono::steady_clock;
    double repaintSeconds = 0.0, bareSeconds = 0.0, textSeconds = 0.0;
    double repaintCpu = 0.0, bareCpu = 0.0;
    for (auto _ : state) {
        const double c0 = ThreadCpuSeconds();
        const auto t0 = Clock::now();
        d.FullRepaint();
        const auto t1 = Clock::now();
        const double c1 = ThreadCpuSeconds();
        BareLoop(bareImage, lines);
        const auto t2 = Clock::now();
        const double c2 = ThreadCpuSeconds();
        repaintCpu += c1 - c0;
        bareCpu += c2 - c1;
        if (!texts.empty())
            BareTextLoop(bareImage, texts);
        const auto t3 = Clock::now();
        const double repaint = std::chrono::duration<double>(t1 - t0).count();
        repaintSeconds += repaint;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        textSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(repaint);
    }
    const double n = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["objects"] = d.objects;
    state.counters["lines"] = double(lines.size());
    state.counters["bare_ms"] = bareSeconds / n * 1e3;
    state.counters["ratio"] = bareSeconds > 0.0 ? repaintSeconds / bareSeconds : 0.0;
    state.counters["cpu_ms"] = repaintCpu / n * 1e3;
    state.counters["bare_cpu_ms"] = bareCpu / n * 1e3;
    state.counters["cpu_ratio"] = bareCpu > 0.0 ? repaintCpu / bareCpu : 0.0;
    if (!texts.empty()) {
        state.counters["texts"] = double(texts.size());
        state.counters["text_ms"] = textSeconds / n * 1e3;
        state.counters["text_ratio"] = repaintSeconds / (bareSeconds + textSeconds);
    }
}

void BM_FullRepaintLines(benchmark::State& state)
{
    Repaint<LinePlan>(state, false);
}
BENCHMARK(BM_FullRepaintLines)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ZoomedRepaintLines(benchmark::State& state)
{
    Repaint<LinePlan>(state, true);
}
BENCHMARK(BM_ZoomedRepaintLines)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// 41 x 41 rooms: 10,168 objects; 129 x 129 rooms: 100,104 objects.
void BM_FullRepaintMixed(benchmark::State& state)
{
    Repaint<MixedPlan>(state, false);
}
BENCHMARK(BM_FullRepaintMixed)->Arg(41)->Arg(129)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ZoomedRepaintMixed(benchmark::State& state)
{
    Repaint<MixedPlan>(state, true);
}
BENCHMARK(BM_ZoomedRepaintMixed)->Arg(41)->Arg(129)->UseManualTime()->Unit(benchmark::kMillisecond);

// A repaint just after a zoom: the view steps through ten scales from 32 to 17 pixels a
// metre, so that most repaints draw their texts in a font size the one before did not use
// (the time of laying texts out afresh; no reference).
void BM_RepaintMixedAfterZoom(benchmark::State& state)
{
    MixedPlan& d = CachedPlan<MixedPlan>(int(state.range(0)), false);
    SetCurrentProject(&d.project);
    int step = 0;
    for (auto _ : state) {
        const double side = 40.0 * (1.0 + 0.1 * (step++ % 10));
        d.window->SetViewRect(0.0, 0.0, side, side * 0.75);
        d.FullRepaint();
    }
}
BENCHMARK(BM_RepaintMixedAfterZoom)->Arg(41)->Arg(129)->Unit(benchmark::kMillisecond);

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

void BM_RubberBandOverLines(benchmark::State& state)
{
    LinePlan& d = CachedPlan<LinePlan>(int(state.range(0)), false);
    SetCurrentProject(&d.project);
    d.ShowWhole();
    d.FullRepaint();
    for (auto _ : state)
        RubberBand(d);
}
BENCHMARK(BM_RubberBandOverLines)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
