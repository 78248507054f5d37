// Saving and opening a project of 100k lines, next to writing and reading the same number of
// bytes with plain buffered I/O (what the disk and the C library allow at best). The save
// ends with fsync, as a save that must survive a crash does; the plain write is measured
// with and without it.
#include "drafting/Line.h"
#include "model/LineType.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/DrawWnd.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLines = 100000;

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

// One project for every run: two stories, 100k lines in a 100 m square on the first.
CProject& Project()
{
    static CProject* project = [] {
        auto* p = new CProject("Bench");
        SetCurrentProject(p);
        p->InsertStory(0, true);
        CDrawWnd* window = p->GetStory(0)->GetWindow();
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> coord(0.0, 100.0);
        for (int i = 0; i < kLines; ++i) {
            auto* line = new CLine(window);
            line->SetVertex(0, coord(rng), coord(rng), 0.0);
            line->SetVertex(1, coord(rng), coord(rng), 0.0);
            line->AssignNewId();
            line->SetColour(1 + i % 7);
            if (i % 10 == 0)
                line->SetLineType(FindLineType("DASHED"));
            window->GetObjects().Add(line);
        }
        return p;
    }();
    return *project;
}

const std::string& SavedProject()
{
    static const std::string path = [] {
        const std::string p = BenchFile("saved.prj");
        if (!Project().Save(p))
            std::abort();
        return p;
    }();
    return path;
}

int64_t FileSize(const std::string& path)
{
    return static_cast<int64_t>(std::filesystem::file_size(path));
}

// With the argument 1 the backup option is on (the program's default): every save first
// copies the previous file to the ".bak" name.
void BM_SaveProject(benchmark::State& state)
{
    CProject& project = Project();
    const std::string path = BenchFile("save.prj");
    const GENERAL_OPTIONS options = TheGeneralOptions();
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::MakeBackup, state.range(0) != 0 ? 1 : 0);
    for (auto _ : state) {
        if (!project.Save(path))
            state.SkipWithError("save failed");
    }
    TheGeneralOptions() = options;
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["file_MB"] = double(FileSize(path)) / 1e6;
}
BENCHMARK(BM_SaveProject)->ArgName("backup")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenProject(benchmark::State& state)
{
    const std::string& path = SavedProject();
    for (auto _ : state) {
        auto project = std::make_unique<CProject>(true, path);
        if (project->GetStoryCount() != 2)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(project->GetStory(0)->GetWindow()->GetObjects().GetCount());
        // Closing the project is not part of opening it.
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<char> SavedBytes()
{
    const std::string& path = SavedProject();
    std::vector<char> data(size_t(FileSize(path)));
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        if (std::fread(data.data(), 1, data.size(), in) != data.size())
            std::abort();
        std::fclose(in);
    }
    return data;
}

// The physical limit of writing: the saved file's bytes from memory in 64 KiB pieces with the
// C library's buffered writes; with the argument 1 also fsync before the close.
void BM_PlainWrite(benchmark::State& state)
{
    const std::vector<char> data = SavedBytes();
    const bool sync = state.range(0) != 0;
    const std::string path = BenchFile("plain.prj");
    for (auto _ : state) {
        FILE* out = std::fopen(path.c_str(), "wb");
        for (size_t done = 0; done < data.size();) {
            const size_t n = std::min<size_t>(64 * 1024, data.size() - done);
            std::fwrite(data.data() + done, 1, n, out);
            done += n;
        }
        std::fflush(out);
        if (sync)
            ::fsync(fileno(out));
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(data.size()));
}
BENCHMARK(BM_PlainWrite)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The physical limit of reading: the saved file read whole with buffered reads.
void BM_PlainRead(benchmark::State& state)
{
    const std::string& path = SavedProject();
    std::vector<char> data(size_t(FileSize(path)));
    for (auto _ : state) {
        FILE* in = std::fopen(path.c_str(), "rb");
        size_t done = 0;
        while (size_t n = std::fread(data.data() + done, 1, std::min<size_t>(64 * 1024, data.size() - done), in))
            done += n;
        std::fclose(in);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(data.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(std::filesystem::path(BenchFile("x")).parent_path());
    return 0;
}
