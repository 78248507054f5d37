/*
 * Builds a QFont from a stored font record, first swapping known Windows face names for
 * substitutes through LookAlikeFace.
 */
#include "platform/FontMapping.h"

#include <algorithm>
#include <cstdlib>

std::string LookAlikeFace(const std::string& windowsFace)
{
    struct Pair {
        const char* windows;
        const char* installed;
    };
    static const Pair pairs[] = {
        {"TIMES NEW ROMAN", "Liberation Serif"}, {"TIMES NEW ROMAN TUR", "Liberation Serif"},
        {"ARIAL", "Liberation Sans"},            {"ARIAL TUR", "Liberation Sans"},
        {"COURIER NEW", "Liberation Mono"},      {"COURIER NEW TUR", "Liberation Mono"},
        {"MS SANS SERIF", "DejaVu Sans"},        {"TAHOMA", "DejaVu Sans"},
        {"VERDANA", "DejaVu Sans"},
    };
    // Face names compare without regard to ASCII case.
    std::string upper = windowsFace;
    // Only a to z change, so the result does not depend on the locale's rules for "i", and UTF-8
    // bytes pass unaltered.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    for (const Pair& p : pairs)
        if (upper == p.windows)
            return p.installed;
    return windowsFace;
}

QFont LogFontToQFont(const LOGFONT& font)
{
    QFont f(QString::fromStdString(LookAlikeFace(font.GetFaceName())));
    // The sign is dropped, so -26 and 26 both give 26 pixels. Qt requires a size above zero, hence
    // at least 1.
    f.setPixelSize(std::max(1, std::abs(font.height)));
    // Weight 0 leaves Qt's default; others are held to its range of 1 to 1000.
    if (font.weight > 0)
        f.setWeight(QFont::Weight(std::clamp(int(font.weight), 1, 1000)));
    f.setItalic(font.italic != 0);
    f.setUnderline(font.underline != 0);
    f.setStrikeOut(font.strikeOut != 0);
    return f;
}
