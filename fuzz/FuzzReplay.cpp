// Replays a corpus through the fuzzing entry points in the normal build, so that every input
// the fuzzers found (and every fault once mended) stays fixed:
//     fuzz_replay CORPUS        runs CORPUS/<target>/* for every target
//     fuzz_replay --seeds DIR   writes the seed files the fuzzers start from into DIR/<target>/
// A file whose name starts with "refuse-" must be refused as damaged and one that starts with
// "accept-" or "seed-" must be read whole; any other file must only be read to its end.
#include "fuzz/FuzzTargets.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> FileNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--seeds")
        return WriteFuzzSeeds(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_replay CORPUS | fuzz_replay --seeds DIR\n");
        return 2;
    }
    const std::string corpus = argv[1];
    int failures = 0;
    size_t replayed = 0;
    for (const std::string& folder : FileNames(corpus)) {
        FuzzTarget target;
        if (!FuzzTargetFromName(folder, target))
            continue;
        for (const std::string& name : FileNames(corpus + "/" + folder)) {
            const std::vector<uint8_t> bytes = ReadAll(corpus + "/" + folder + "/" + name);
            const bool read = FuzzOne(target, bytes.data(), bytes.size());
            ++replayed;
            const bool mustRefuse = name.starts_with("refuse-");
            const bool mustRead = name.starts_with("accept-") || name.starts_with("seed-");
            if ((mustRefuse && read) || (mustRead && !read)) {
                std::fprintf(stderr, "%s/%s: %s\n", folder.c_str(), name.c_str(),
                             read ? "read, but must be refused" : "refused, but must be read");
                ++failures;
            }
        }
    }
    std::printf("%zu inputs replayed, %d failed\n", replayed, failures);
    return failures == 0 && replayed > 0 ? 0 : 1;
}
