#pragma once
// The command line shared by the programs that write the shipped data files:
//   NAME FOLDER          writes every file into FOLDER
//   NAME --check FOLDER  writes them into a temporary folder and compares them byte for byte
//                        with those in FOLDER (a CTest keeps the shipped files regenerable)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

inline std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// writeAll writes every file under the folder it is given; files are their paths under it.
inline int RunDataGenerator(int argc, char* argv[], const char* name,
                            const std::function<bool(const std::filesystem::path&)>& writeAll,
                            const std::vector<std::string>& files)
{
    if (argc == 2)
        return writeAll(argv[1]) ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == "--check") {
        const std::filesystem::path temp = std::filesystem::temp_directory_path() /
                                           (std::string(name) + "_check_" + std::to_string(::getpid()));
        const bool written = writeAll(temp);
        bool same = written;
        for (const std::string& file : files) {
            if (!written)
                break;
            const auto fresh = FileBytes(temp / file);
            const auto stored = FileBytes(std::filesystem::path(argv[2]) / file);
            if (fresh.empty() || fresh != stored) {
                std::fprintf(stderr, "%s differs from what the generator writes\n", file.c_str());
                same = false;
            }
        }
        std::filesystem::remove_all(temp);
        return same ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s FOLDER | --check FOLDER\n", name);
    return 2;
}
