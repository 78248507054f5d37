#include "model/TextItem.h"

#include "platform/FontMapping.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

constexpr double kDegToRad = 0.01745329252;
constexpr double kMeasurePixels = 133.0;

bool SameFace(const LOGFONT& a, const LOGFONT& b)
{
    return a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
           a.strikeOut == b.strikeOut && a.charSet == b.charSet && a.faceName == b.faceName;
}

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The widths measured in the face, per text: shaping a text costs far more than a look-up,
// and a plan repeats the same few texts (dimension values, names) thousands of times.
using WIDTH_CACHE = std::unordered_map<std::string, double, TextHash, std::equal_to<>>;

// Enough for every distinct text of a large plan; beyond it the widths start again.
constexpr size_t kCachedWidths = 1 << 16;

struct MEASURING_FACE {
    LOGFONT font;
    std::optional<QFontMetricsF> metrics;
    WIDTH_CACHE widths;
};

// Building a font and its metrics costs far more than measuring, and a drawing pass measures
// many texts in one face: keep the metrics of the last face.
MEASURING_FACE& MeasuringFace(const LOGFONT& font)
{
    static MEASURING_FACE face;
    if (!face.metrics || !SameFace(face.font, font)) {
        LOGFONT measuring = font;
        measuring.height = -static_cast<int32_t>(kMeasurePixels);
        QFont qfont = LogFontToQFont(measuring);
        qfont.setKerning(false);
        qfont.setHintingPreference(QFont::PreferNoHinting);
        face.metrics.emplace(qfont);
        face.font = font;
        face.widths.clear();
    }
    return face;
}

const QFontMetricsF& MeasuringMetrics(const LOGFONT& font)
{
    return *MeasuringFace(font).metrics;
}

} // namespace

void InitTextItem(TEXT_ITEM& item)
{
    item = TEXT_ITEM{};
    InitDefaultLogFont(item.font);
}

int32_t TextCharCount(const char* text)
{
    if (!text)
        return 0;
    int32_t count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if ((*p & 0xC0) != 0x80)
            ++count;
    return count;
}

size_t TextPrefixBytes(const char* text, int32_t count)
{
    if (!text)
        return 0;
    const size_t all = std::strlen(text);
    if (count < 0)
        return all;
    size_t i = 0;
    int32_t seen = 0;
    while (i < all) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count)
                break;
            ++seen;
        }
        ++i;
    }
    return i;
}

namespace {

double FontAdvance(const char* text, int32_t length, const LOGFONT& font)
{
    MEASURING_FACE& face = MeasuringFace(font);
    if (face.metrics->height() <= 0.0)
        return 0.0;
    const std::string_view bytes(text, TextPrefixBytes(text, length));
    if (const auto it = face.widths.find(bytes); it != face.widths.end())
        return it->second;
    const QString s = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const double advance = face.metrics->horizontalAdvance(s) / 100.0;
    if (face.widths.size() >= kCachedWidths)
        face.widths.clear();
    face.widths.emplace(bytes, advance);
    return advance;
}

TextMeasurer g_measurer = nullptr;

} // namespace

TextMeasurer SetTextMeasurer(TextMeasurer measurer)
{
    const TextMeasurer previous = g_measurer;
    g_measurer = measurer;
    return previous;
}

double MeasureTextWidth(const char* text, int32_t length, const LOGFONT& font, double height,
                        double /*angle*/)
{
    if (std::fabs(height) <= 1e-7 || !text)
        return 0.0;
    return (g_measurer ? g_measurer : &FontAdvance)(text, length, font) * height;
}

std::vector<double> MeasureTextPrefixWidths(const char* text, int32_t length, const LOGFONT& font,
                                            double height)
{
    const int32_t all = TextCharCount(text);
    const int32_t n = length < 0 ? all : std::min(length, all);
    std::vector<double> widths(size_t(std::max(n, 0)), 0.0);
    if (n <= 0 || std::fabs(height) <= 1e-7)
        return widths;
    if (g_measurer) {
        // The measurers of the tests are cheap; asked per prefix they give exactly their widths.
        for (int32_t k = 0; k < n; ++k)
            widths[size_t(k)] = g_measurer(text, k + 1, font) * height;
        return widths;
    }
    const QFontMetricsF& metrics = MeasuringMetrics(font);
    if (metrics.height() <= 0.0)
        return widths;
    // Kerning is off in the measuring face, so a prefix is as wide as its characters together.
    const QString s = QString::fromUtf8(text, static_cast<qsizetype>(TextPrefixBytes(text, n)));
    double end = 0.0;
    size_t k = 0;
    for (qsizetype i = 0; i < s.size() && k < widths.size();) {
        // A character outside the basic plane takes two UTF-16 units.
        const qsizetype units = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        end += units == 1 ? metrics.horizontalAdvance(s[i]) : metrics.horizontalAdvance(s.mid(i, 2));
        i += units;
        widths[k++] = end / 100.0 * height;
    }
    // Bytes that are no UTF-8 gave fewer characters: the rest end where the text ends.
    for (; k < widths.size(); ++k)
        widths[k] = k == 0 ? 0.0 : widths[k - 1];
    return widths;
}

void TextItemStartPoint(const TEXT_ITEM& item, double& x, double& y)
{
    x = item.x;
    y = item.y;
    if (item.hAlign == TEXT_ALIGN_LEFT)
        return;
    double w = MeasureTextWidth(item.text, -1, item.font, item.height, 0.0);
    if (item.hAlign == TEXT_ALIGN_CENTRE)
        w *= 0.5;
    const double a = item.angle * kDegToRad;
    x = item.x - w * std::cos(a);
    y = item.y - w * std::sin(a);
}

void TextItemBaselinePoint(const TEXT_ITEM& item, double& x, double& y)
{
    x = item.x;
    y = item.y;
    if (item.vAlign == TEXT_ALIGN_BASELINE)
        return;
    const double a = item.angle * kDegToRad;
    x = item.x + item.height * std::sin(a);
    y = item.y - item.height * std::cos(a);
}

void TextItemCorners(const TEXT_ITEM& item, POINT2D corners[4], int32_t length)
{
    const double w = MeasureTextWidth(item.text, length, item.font, item.height, item.angle);
    const double h = item.height;
    const double t = item.angle * kDegToRad;
    const double c = std::cos(t);
    const double s = std::sin(t);
    corners[0] = {item.x, item.y};
    corners[1] = {corners[0].x + w * c, corners[0].y + w * s};
    corners[2] = {corners[1].x - h * s, corners[1].y + h * c};
    corners[3] = {corners[2].x - w * c, corners[2].y - w * s};
    double u = 0.0;
    if (item.hAlign == TEXT_ALIGN_RIGHT)
        u = w;
    else if (item.hAlign == TEXT_ALIGN_CENTRE)
        u = w / 2;
    const double v = item.vAlign == TEXT_ALIGN_TOP ? h : 0.0;
    const double dx = -u * c + v * s;
    const double dy = -u * s - v * c;
    for (int i = 0; i < 4; ++i) {
        corners[i].x += dx;
        corners[i].y += dy;
    }
}

void FitTextItemToWidth(TEXT_ITEM& item)
{
    const int32_t n = item.length == -1 ? TextCharCount(item.text) : item.length;
    if (n != 0)
        item.height = 1.5 * item.height / n;
    item.hAlign = TEXT_ALIGN_CENTRE;
    const double a = item.angle * kDegToRad;
    // 20/43 of the height down, not half: the caption's visual middle sits above the baseline.
    item.x += 0.5 * item.height * std::sin(a);
    item.y -= 0.46511627906976744 * item.height * std::cos(a);
}
