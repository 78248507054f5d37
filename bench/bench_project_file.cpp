// Saving and opening a project of 100k lines, each on its two joints as the drawing command
// leaves them, next to writing and reading the same bytes with plain buffered I/O (what the
// disk and the C library allow at best).
//
// - The save ends with fsync, as a save that must survive a crash does; the plain write is
//   measured with and without it.
// - The open is measured in this process and in a fresh one (this program started again with
//   --open-child: its heap starts empty, as the user's program does), each with the file in
//   the page cache and evicted from it (posix_fadvise); the plain read likewise.
// - The fresh process also reports its resident memory before and after the open.
#include "BenchSupport.h"
#include "drafting/Line.h"
#include "model/LineType.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/DrawWnd.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// One project for every run: two stories, 100k lines in a 100 m square on the first, each
// joined to the joints at its ends as a new line is (ConnectNew).
CProject& Project()
{
    static CProject* project = [] {
        auto* p = new CProject("Bench");
        SetCurrentProject(p);
        p->InsertStory(0, true);
        CDrawWnd* window = p->GetStory(0)->GetWindow();
        std::mt19937 rng(7);
        for (int i = 0; i < kLines; ++i)
            AddRandomLine(window, rng, [i](CLine& line) {
                line.SetColour(1 + i % 7);
                if (i % 10 == 0)
                    line.SetLineType(FindLineType("DASHED"));
            });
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

// Drops the file's pages from the page cache (written back first), so that the next read
// comes from the disk.
void Evict(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Resident memory of this process in bytes.
int64_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return int64_t(resident) * sysconf(_SC_PAGESIZE);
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

// With the argument 1 the file is evicted from the page cache before every open.
void BM_OpenProject(benchmark::State& state)
{
    const std::string& path = SavedProject();
    const bool evicted = state.range(0) != 0;
    for (auto _ : state) {
        if (evicted) {
            state.PauseTiming();
            Evict(path);
            state.ResumeTiming();
        }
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
BENCHMARK(BM_OpenProject)->ArgName("evicted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The open in a fresh process: the time of the open alone, as the child measures it.
void BM_OpenProjectFreshProcess(benchmark::State& state)
{
    const std::string& path = SavedProject();
    const bool evicted = state.range(0) != 0;
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        state.SkipWithError("no /proc/self/exe");
        return;
    }
    double residentBefore = 0, residentAfter = 0;
    for (auto _ : state) {
        if (evicted)
            Evict(path);
        const std::string report = BenchFile("child.txt");
        char arg0[] = "bench_project_file";
        char arg1[] = "--open-child";
        std::vector<char*> argv = {arg0, arg1, const_cast<char*>(path.c_str()),
                                   const_cast<char*>(report.c_str()), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, self, nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("child failed");
            break;
        }
        double seconds = 0, before = 0, after = 0;
        FILE* in = std::fopen(report.c_str(), "r");
        if (!in || std::fscanf(in, "%lf %lf %lf", &seconds, &before, &after) != 3) {
            state.SkipWithError("no report");
            if (in)
                std::fclose(in);
            break;
        }
        std::fclose(in);
        state.SetIterationTime(seconds);
        residentBefore = before;
        residentAfter = after;
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    const double file = double(FileSize(path));
    state.counters["file_MB"] = file / 1e6;
    state.counters["rss_before_MB"] = residentBefore / 1e6;
    state.counters["rss_after_MB"] = residentAfter / 1e6;
    // What the open added to the resident memory, per byte of the file.
    state.counters["rss_growth_per_file_byte"] = (residentAfter - residentBefore) / file;
}
BENCHMARK(BM_OpenProjectFreshProcess)
    ->ArgName("evicted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The child: opens the project once and writes seconds, resident bytes before and after.
int OpenChild(const char* path, const char* report)
{
    const int64_t before = ResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    auto project = std::make_unique<CProject>(true, path);
    const auto stop = std::chrono::steady_clock::now();
    const int64_t after = ResidentBytes();
    if (project->GetStoryCount() != 2)
        return 1;
    FILE* out = std::fopen(report, "w");
    if (!out)
        return 1;
    std::fprintf(out, "%.9f %lld %lld\n", std::chrono::duration<double>(stop - start).count(),
                 static_cast<long long>(before), static_cast<long long>(after));
    std::fclose(out);
    // The process ends without closing the project, as the measurement needs no more.
    std::_Exit(0);
}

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

// The physical limit of reading: the saved file read whole with buffered reads into a
// buffer that exists already; with the argument 1 the file is evicted first.
void BM_PlainRead(benchmark::State& state)
{
    const std::string& path = SavedProject();
    const bool evicted = state.range(0) != 0;
    std::vector<char> data(size_t(FileSize(path)));
    for (auto _ : state) {
        if (evicted) {
            state.PauseTiming();
            Evict(path);
            state.ResumeTiming();
        }
        FILE* in = std::fopen(path.c_str(), "rb");
        size_t done = 0;
        while (size_t n = std::fread(data.data() + done, 1, std::min<size_t>(64 * 1024, data.size() - done), in))
            done += n;
        std::fclose(in);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(data.size()));
}
BENCHMARK(BM_PlainRead)->ArgName("evicted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_NUMERIC, "C");
    if (argc == 4 && std::strcmp(argv[1], "--open-child") == 0)
        return OpenChild(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(std::filesystem::path(BenchFile("x")).parent_path());
    return 0;
}
