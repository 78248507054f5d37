// Painting 10k text objects (two lines each) into a drawing window's backing image through
// the window's screen device, next to a bare QPainter loop that draws the same 20k strings at
// the same pixels in the same fonts (the practical limit).
#include "BenchSupport.h"
#include "PaintBenchSupport.h"

#include "drafting/Text.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/TextItem.h"
#include "platform/FontMapping.h"
#include "view/WindowDevice.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = PAINTED_WINDOW::kWidth;
constexpr int kHeight = PAINTED_WINDOW::kHeight;
constexpr int kTexts = 10000;
constexpr int kColumns = 100;

struct Drawing : PAINTED_WINDOW {
    Drawing()
    {
        for (int i = 0; i < kTexts; ++i) {
            auto text = std::make_unique<CText>(window.get());
            text->AssignNewId();
            const double x = (i % kColumns) * 2.0;
            const double y = (i / kColumns) * 1.5;
            text->SetVertexXY(0, x, y);
            text->SetVertexXY(1, x + 1.0, y);
            text->SetLetterHeight(0.5);
            text->SetText("K" + std::to_string(i) + "\rKat");
            text->UpdateExtents();
            window->GetObjects().Add(text.release());
        }
        ShowRect(-1.0, -1.0, kColumns * 2.0 + 1.0, (kTexts / kColumns) * 1.5 + 1.0);
    }
};

Drawing& TheDrawing()
{
    static Drawing drawing;
    SetCurrentProject(&drawing.project);
    return drawing;
}

void BM_FullRepaint10kTexts(benchmark::State& state)
{
    Drawing& d = TheDrawing();
    for (auto _ : state)
        d.FullRepaint();
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_FullRepaint10kTexts)->Unit(benchmark::kMillisecond);

// The same strings at the same pixels in the same font, drawn by a bare loop.
void BM_BareQPainter10kTexts(benchmark::State& state)
{
    Drawing& d = TheDrawing();
    struct Placed {
        QPoint at;
        QString text;
    };
    std::vector<Placed> placed;
    for (const CDrawObject* object : d.window->GetObjects()) {
        const auto* text = static_cast<const CText*>(object);
        for (int32_t i = 0; i <= text->GetLineCount(); ++i) {
            const POINT2D start = text->LineStart(i);
            double px = 0, py = 0;
            d.window->WorldToClient(start.x, start.y, &px, &py);
            placed.push_back({QPoint(int(px), int(py)), QString::fromStdString(text->GetLine(i))});
        }
    }
    LOGFONT logFont;
    InitDefaultLogFont(logFont);
    logFont.height = -d.window->WorldLengthToPixels(0.5 * 1.3333333333);
    const QFont font = LogFontToQFont(logFont);
    QImage& image = d.Device().Image();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (const Placed& p : placed)
            painter.drawText(p.at, p.text);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_BareQPainter10kTexts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
