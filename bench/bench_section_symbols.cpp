// Repainting a story plan of 100k lines with 500 section lines (each three legs in a dashed
// line type, two open end marks and two labels) next to the same plan in which each symbol's
// strokes are plain lines of the plan (nine a section, no labels): the section marks should
// cost about what their strokes cost as objects.
#include "BenchSupport.h"
#include "PaintBenchSupport.h"

#include "drafting/Line.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/SectionFields.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kLines = 100000;
constexpr int kSections = 500;
constexpr int kColumns = 400;

struct Plan : PAINTED_WINDOW {
    explicit Plan(bool symbols)
    {
        window->SetWindowKind(CDrawWnd::KIND_STORY_PLAN);
        for (int i = 0; i < kLines; ++i) {
            const double x = (i % kColumns) * 0.5, y = (i / kColumns) * 0.5;
            AddLine(x, y, x + 0.4, y + 0.15 * ((i % 3) - 1));
        }
        TheSettings().InitRecord(SECTION_DEFAULTS);
        const CRawRecord global = TheSettings().Record(SECTION_DEFAULTS);
        for (int k = 0; k < kSections; ++k) {
            const double x = (k % 25) * 8.0, y = (k / 25) * 6.0;
            SECTION_LINE line;
            line.points = {{x, y}, {x + 3, y}, {x + 3, y + 1}, {x + 6, y + 1}};
            std::memcpy(line.settings.data(), global.Data(), line.settings.size());
            CRawRecord r(line.settings.data(), line.settings.size());
            r.SetText(SectionField::Description, SectionField::NameField, std::to_string(k + 1));
            r.SetDouble(SectionField::EndMarkSize, 0.3);
            if (symbols) {
                project.sectionLines.push_back(line);
                continue;
            }
            // The same strokes as plain lines: the legs and each mark's three sides.
            for (size_t i = 1; i < line.points.size(); ++i)
                AddLine(line.points[i - 1].x, line.points[i - 1].y, line.points[i].x, line.points[i].y);
            const POINT2D ends[2] = {line.points.front(), line.points.back()};
            for (int e = 0; e < 2; ++e) {
                const double a = e == 0 ? 0.1 : -0.1;
                const POINT2D t[3] = {{ends[e].x + a - 0.1, ends[e].y + 0.1},
                                      {ends[e].x + a + 0.1, ends[e].y + 0.1},
                                      {ends[e].x + a, ends[e].y + 0.3}};
                for (int s = 0; s < 3; ++s)
                    AddLine(t[s].x, t[s].y, t[(s + 1) % 3].x, t[(s + 1) % 3].y);
            }
        }
        ShowRect(-1.0, -1.0, kColumns * 0.5 + 1.0, (kLines / kColumns) * 0.5 + 1.0);
    }
    void AddLine(double x0, double y0, double x1, double y1)
    {
        auto line = std::make_unique<CLine>(window.get());
        line->AssignNewId();
        line->SetVertexXY(0, x0, y0);
        line->SetVertexXY(1, x1, y1);
        line->UpdateExtents();
        window->GetObjects().Add(line.release());
    }
};

Plan& PlanOf(bool symbols)
{
    static std::unique_ptr<Plan> plans[2];
    std::unique_ptr<Plan>& slot = plans[symbols ? 1 : 0];
    if (!slot)
        slot = std::make_unique<Plan>(symbols);
    SetCurrentProject(&slot->project);
    return *slot;
}

void BM_Repaint100kLinesWith500SectionSymbols(benchmark::State& state)
{
    Plan& plan = PlanOf(true);
    for (auto _ : state)
        plan.FullRepaint();
}
BENCHMARK(BM_Repaint100kLinesWith500SectionSymbols)->Unit(benchmark::kMillisecond);

// Reference: the symbols' strokes as 4,500 more lines of the plan.
void BM_Repaint100kLinesWithTheStrokesAsLines(benchmark::State& state)
{
    Plan& plan = PlanOf(false);
    for (auto _ : state)
        plan.FullRepaint();
}
BENCHMARK(BM_Repaint100kLinesWithTheStrokesAsLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
