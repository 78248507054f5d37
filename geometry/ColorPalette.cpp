#include "geometry/ColorPalette.h"

namespace {

// A component in [0, 1] (or, on the grey ramp, below 0) as its stored byte: truncated
// towards zero, then the lowest 8 bits.
uint8_t ByteOf(double component)
{
    return static_cast<uint8_t>(static_cast<int>(component * 255.0) & 0xFF);
}

}  // namespace

void ColorIndexToRGB(int index, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    // An index beyond the palette (from a damaged file or an object made elsewhere) takes the
    // nearest end of it: a far index would overflow the grey ramp's conversion to a byte.
    if (index > 500)
        index = 500;
    double r = 0.0, g = 0.0, b = 0.0;
    if (index == 500 || index < 0) {
        // black
    } else if (index == 28) {
        red = green = blue = 210;
        return;
    } else if (index == 26) {
        red = green = blue = 230;
        return;
    } else if (index < 10) {
        static const double fixed[10][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0.3, 0.3, 0.3}, {0, 0, 0}};
        r = fixed[index][0];
        g = fixed[index][1];
        b = fixed[index][2];
    } else if (index < 230) {
        double h = (index - 10) * 0.1;
        if (h >= 24.0)
            h -= 24.0;
        h *= 0.25;
        const int sector = static_cast<int>(h);
        const double f = h - sector;
        static const float values[5] = {1.0f, 0.65f, 0.5f, 0.3f, 0.15f};
        const double v = values[(index % 10) / 2];
        const double s = index % 2 == 0 ? 1.0 : 0.5;
        const double p = (1.0 - s) * v;
        const double q = (1.0 - f * s) * v;
        const double t = (1.0 - (1.0 - f) * s) * v;
        switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    } else {
        r = g = b = 1.0 - (index - 227) * 0.1111111111111111;
    }
    red = ByteOf(r);
    green = ByteOf(g);
    blue = ByteOf(b);
}

uint32_t PrintGreyOf(int red, int green, int blue)
{
    double grey = (red + green + blue) * 0.333 * 1.5;
    if (grey > 215.0)
        grey = 215.0;
    if (grey < 130.0)
        grey = 130.0;
    const uint32_t g = static_cast<uint32_t>(grey);
    return g | (g << 8) | (g << 16);
}
