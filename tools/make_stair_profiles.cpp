// Writes the railing profiles the program ships (data/STAIR): two handrail cross-sections
// (".HNR": across the rail and up, metres, the rail's top at y = 0) and two baluster profiles
// (".BAL": distance from the axis and height from the foot, metres). "make_stair_profiles
// FOLDER" writes them into FOLDER; "--check FOLDER" compares them byte for byte.

#include "tools/GeneratorMain.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct PROFILE_FILE {
    std::string name;
    const char* header;
    std::string comment;
    std::vector<std::pair<double, double>> points;
};

const double kPi = std::acos(-1.0);

std::string Format(const PROFILE_FILE& file)
{
    std::string text = std::string(file.header) + "\n1\n// " + file.comment + "\n";
    char line[64];
    for (const auto& [x, y] : file.points) {
        // "-0.0000" would differ from "0.0000" for the same point.
        std::snprintf(line, sizeof line, "%.4f|%.4f\n", std::fabs(x) < 5e-5 ? 0.0 : x,
                      std::fabs(y) < 5e-5 ? 0.0 : y);
        text += line;
    }
    return text;
}

// A round tube of 42.4 mm, closed.
PROFILE_FILE Tube()
{
    PROFILE_FILE file{"BORU.HNR", "TREADWRIGHT_HANDRAIL", "Boru kupeste, cap 42.4 mm", {}};
    const double r = 0.0212;
    for (int i = 0; i <= 24; ++i) {
        const double a = kPi / 2 + i * 2 * kPi / 24;
        file.points.emplace_back(r * std::cos(a), r * std::sin(a) - r);
    }
    return file;
}

// A wooden rail 60 mm wide and 45 mm high with its upper edges rounded (radius 12 mm), closed.
PROFILE_FILE WoodenRail()
{
    PROFILE_FILE file{"AHSAP.HNR", "TREADWRIGHT_HANDRAIL", "Ahsap kupeste, 60 x 45 mm", {}};
    const double w = 0.03, h = 0.045, r = 0.012;
    file.points.emplace_back(-w, -h);
    file.points.emplace_back(w, -h);
    for (int i = 0; i <= 6; ++i) {   // the right upper corner
        const double a = i * (kPi / 2) / 6;
        file.points.emplace_back(w - r + r * std::cos(a), -r + r * std::sin(a));
    }
    for (int i = 0; i <= 6; ++i) {   // the left upper corner
        const double a = kPi / 2 + i * (kPi / 2) / 6;
        file.points.emplace_back(-w + r + r * std::cos(a), -r + r * std::sin(a));
    }
    file.points.emplace_back(-w, -h);
    return file;
}

// A plain round bar of 16 mm, 1 m high (the builder scales the height).
PROFILE_FILE Bar()
{
    return PROFILE_FILE{"CUBUK.BAL", "TREADWRIGHT_BALUSTER", "Duz cubuk korkuluk, cap 16 mm",
                        {{0.0, 0.0}, {0.008, 0.0}, {0.008, 1.0}, {0.0, 1.0}}};
}

// A turned baluster: square-shouldered foot and head, a vase between them.
PROFILE_FILE Turned()
{
    PROFILE_FILE file{"TORNA.BAL", "TREADWRIGHT_BALUSTER", "Torna korkuluk, 1 m", {}};
    file.points = {{0.0, 0.0}, {0.025, 0.0}, {0.025, 0.12}, {0.018, 0.14}, {0.022, 0.16}};
    // The vase: widest low, a slender neck high.
    for (int i = 1; i <= 16; ++i) {
        const double t = i / 16.0;
        const double y = 0.16 + t * 0.62;
        const double x = 0.014 + 0.012 * std::sin(kPi * std::pow(t, 0.7)) * (1.0 - 0.5 * t);
        file.points.emplace_back(x, y);
    }
    for (const auto& p : std::vector<std::pair<double, double>>{
             {0.022, 0.80}, {0.018, 0.82}, {0.025, 0.84}, {0.025, 1.0}, {0.0, 1.0}})
        file.points.push_back(p);
    return file;
}

std::vector<PROFILE_FILE> ShippedProfiles()
{
    return {Tube(), WoodenRail(), Bar(), Turned()};
}

bool WriteAll(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const PROFILE_FILE& file : ShippedProfiles()) {
        const std::string text = Format(file);
        std::ofstream out(folder / file.name, std::ios::binary);
        out.write(text.data(), std::streamsize(text.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / file.name).c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    std::vector<std::string> files;
    for (const PROFILE_FILE& file : ShippedProfiles())
        files.push_back(file.name);
    return RunDataGenerator(argc, argv, "make_stair_profiles", &WriteAll, files);
}
