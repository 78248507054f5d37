// Writes the surface textures the program ships (data/TEXTURES) and their definitions
// (data/textures.ini). "make_textures FOLDER" writes them under FOLDER; "make_textures --check
// FOLDER" writes them into a temporary folder and fails unless every file in FOLDER matches
// byte for byte (CTest runs this, so the shipped files always come from this source).
//
// Every picture is drawn from a fixed seed, so the bytes never change. Sides are powers of
// two (OpenGL resamples others). GLASS is 8-bit: index 3 is where the ray tracer sees through.

#include "platform/Cp1254.h"
#include "platform/LittleEndian.h"
#include "tools/GeneratorMain.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// A small fixed generator: the same numbers on every machine and compiler.
struct NOISE {
    uint32_t state;
    explicit NOISE(uint32_t seed) : state(seed) {}
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // -range .. range
    int Jitter(int range) { return int(Next() % uint32_t(2 * range + 1)) - range; }
};

struct RGB {
    int r, g, b;
};

uint8_t Clamp(int v)
{
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Rows top first as drawn; the file stores the bottom row first.
struct PICTURE {
    int width = 0;
    int height = 0;
    std::vector<RGB> texels;
    std::vector<uint8_t> indices;   // 8-bit pictures
    std::vector<RGB> palette;

    PICTURE(int w, int h) : width(w), height(h), texels(size_t(w * h)), indices(size_t(w * h)) {}
    RGB& At(int x, int y) { return texels[size_t(y * width + x)]; }
};

void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

std::vector<uint8_t> Encode(const PICTURE& p, bool indexed)
{
    const int bits = indexed ? 8 : 24;
    const uint32_t stride = uint32_t((p.width * bits + 31) / 32 * 4);
    const uint32_t table = indexed ? 256 * 4 : 0;
    const uint32_t offset = 54 + table;
    std::vector<uint8_t> b(offset + size_t(stride) * uint32_t(p.height), 0);
    PutU16(b, 0, 19778);
    PutInt32LE(&b[2], int32_t(b.size()));
    PutInt32LE(&b[10], int32_t(offset));
    PutInt32LE(&b[14], 40);
    PutInt32LE(&b[18], p.width);
    PutInt32LE(&b[22], p.height);
    PutU16(b, 26, 1);
    PutU16(b, 28, uint16_t(bits));
    PutInt32LE(&b[34], int32_t(stride * uint32_t(p.height)));
    PutInt32LE(&b[38], 2835);
    PutInt32LE(&b[42], 2835);
    if (indexed) {
        PutInt32LE(&b[46], 256);
        for (size_t i = 0; i < p.palette.size() && i < 256; ++i) {
            b[54 + 4 * i] = Clamp(p.palette[i].b);
            b[54 + 4 * i + 1] = Clamp(p.palette[i].g);
            b[54 + 4 * i + 2] = Clamp(p.palette[i].r);
        }
    }
    for (int row = 0; row < p.height; ++row) {
        const int y = p.height - 1 - row;
        uint8_t* dst = &b[offset + size_t(row) * stride];
        for (int x = 0; x < p.width; ++x) {
            if (indexed) {
                dst[x] = p.indices[size_t(y * p.width + x)];
            } else {
                const RGB& c = p.texels[size_t(y * p.width + x)];
                dst[3 * x] = Clamp(c.b);
                dst[3 * x + 1] = Clamp(c.g);
                dst[3 * x + 2] = Clamp(c.r);
            }
        }
    }
    return b;
}

// Courses of bricks 32 by 8 texels with a texel of mortar, every other course shifted half a brick.
PICTURE Brick()
{
    PICTURE p(128, 64);
    NOISE n(101);
    std::vector<int> shade(64);
    for (int& s : shade)
        s = n.Jitter(18);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int course = y / 8;
            const int xs = (x + (course % 2) * 16) % 128;
            const bool mortar = y % 8 == 7 || xs % 32 == 31;
            const int s = shade[size_t(course * 4 + xs / 32) % shade.size()] + n.Jitter(10);
            p.At(x, y) = mortar ? RGB{190 + s / 3, 184 + s / 3, 170 + s / 3} : RGB{158 + s, 70 + s / 2, 48 + s / 2};
        }
    return p;
}

// Boards along the width, their grain waving across.
PICTURE Wood()
{
    PICTURE p(128, 128);
    NOISE n(202);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int board = y / 32;
            const double wave = std::sin((x + board * 37) * 0.098) * 3.0 + (y % 32);
            const int grain = int(std::fabs(std::sin(wave * 0.9)) * 26.0);
            const bool joint = y % 32 == 31;
            const int s = n.Jitter(6) - grain;
            p.At(x, y) = joint ? RGB{92, 58, 32} : RGB{186 + s, 132 + s, 78 + s / 2};
        }
    return p;
}

// Four square tiles with grout between them.
PICTURE Tiles()
{
    PICTURE p(64, 64);
    NOISE n(303);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool grout = x % 32 >= 30 || y % 32 >= 30;
            const int s = n.Jitter(5);
            p.At(x, y) = grout ? RGB{150 + s, 150 + s, 146 + s} : RGB{228 + s, 224 + s, 212 + s};
        }
    return p;
}

// Blades of green in many shades.
PICTURE Grass()
{
    PICTURE p(128, 128);
    NOISE n(404);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int s = n.Jitter(30);
            p.At(x, y) = RGB{62 + s / 2, 128 + s, 44 + s / 3};
        }
    return p;
}

// Grey with a fine grain and a few darker pores.
PICTURE Concrete()
{
    PICTURE p(128, 128);
    NOISE n(505);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int s = n.Jitter(12);
            if (n.Next() % 97 == 0)
                s -= 40;
            p.At(x, y) = RGB{160 + s, 160 + s, 156 + s};
        }
    return p;
}

// Rows of round-ended roof tiles, each row's lower edge shadowed.
PICTURE Roof()
{
    PICTURE p(128, 64);
    NOISE n(606);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int row = y / 16;
            const int xs = (x + (row % 2) * 8) % 16;
            const double arc = 3.0 * std::sin(xs / 16.0 * 3.14159265358979);
            const int down = y % 16;
            const bool shadow = down > 12 - int(arc);
            const int s = n.Jitter(8) - down * 2;
            p.At(x, y) = shadow ? RGB{96 + s, 40 + s / 2, 28 + s / 2} : RGB{182 + s, 84 + s / 2, 52 + s / 2};
        }
    return p;
}

// Clear pane (index 3) with a frame and faint diagonal streaks of reflection.
PICTURE Glass()
{
    PICTURE p(64, 64);
    p.palette.assign(256, RGB{0, 0, 0});
    for (int i = 0; i < 256; ++i)
        p.palette[size_t(i)] = RGB{i, i, i};
    p.palette[3] = RGB{200, 228, 236};    // seen through by the ray tracer
    p.palette[4] = RGB{226, 242, 248};    // reflection
    p.palette[5] = RGB{120, 140, 150};    // frame
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint8_t index = 3;
            if ((x + y) % 24 < 2)
                index = 4;
            if (x < 2 || y < 2 || x >= 62 || y >= 62)
                index = 5;
            p.indices[size_t(y * p.width + x)] = index;
        }
    return p;
}

struct SHIPPED {
    const char* file;
    const char* description;
    const char* width;           // as "%f" writes it
    std::function<PICTURE()> draw;
    bool indexed;
};

const std::vector<SHIPPED>& Shipped()
{
    static const std::vector<SHIPPED> list = {
        {"BRICK.BMP", "Tuğla duvar", "1.000000", Brick, false},
        {"WOOD.BMP", "Ahşap kaplama", "1.000000", Wood, false},
        {"TILES.BMP", "Seramik karo", "0.600000", Tiles, false},
        {"GRASS.BMP", "Çim", "2.000000", Grass, false},
        {"CONCRETE.BMP", "Beton", "2.000000", Concrete, false},
        {"ROOF.BMP", "Kiremit", "1.200000", Roof, false},
        // Above 10000: see-through, 1 m wide.
        {"GLASS.BMP", "Cam", "10001.000000", Glass, true},
    };
    return list;
}

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

bool WriteAll(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder / "TEXTURES", error);
    if (error)
        return false;
    std::string ini = "[Tessaro Texture Definitions]\r\n";
    for (const SHIPPED& s : Shipped()) {
        const std::vector<uint8_t> bmp = Encode(s.draw(), s.indexed);
        if (!WriteBytes(folder / "TEXTURES" / s.file, std::string(bmp.begin(), bmp.end())))
            return false;
        ini += std::string(s.file) + "=" + Utf8ToCp1254(s.description) + "," + s.width + "\r\n";
    }
    return WriteBytes(folder / "textures.ini", ini);
}

} // namespace

int main(int argc, char* argv[])
{
    std::vector<std::string> files = {"textures.ini"};
    for (const SHIPPED& s : Shipped())
        files.push_back(std::string("TEXTURES/") + s.file);
    return RunDataGenerator(argc, argv, "make_textures", &WriteAll, files);
}
