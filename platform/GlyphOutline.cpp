/*
 * Extracts glyph shapes from a raw font made at a fixed size and hands them out from a cache.
 * GetGlyphOutline rebuilds the font when the face changes, looks the character up, and on a miss
 * has OutlineOfPath turn Qt's path into polygons. The cache is a single static without a lock, so
 * calls must not overlap between threads.
 */
#include "platform/GlyphOutline.h"

#include "platform/FontMapping.h"

#include <QPainterPath>
#include <QRawFont>

#include <cmath>
#include <map>
#include <optional>

namespace {

constexpr double kUnitsPerHeight = 100.0;

// Height is left out because outlines are made at one size, so a change of height alone keeps the
// cache. The name is compared over its whole field, including bytes after the NUL.
bool SameFace(const LOGFONT& a, const LOGFONT& b)
{
    return a.weight == b.weight && a.italic == b.italic && a.charSet == b.charSet &&
           a.faceName == b.faceName;
}

std::vector<GLYPH_POLYGON> OutlineOfPath(const QPainterPath& path)
{
    std::vector<GLYPH_POLYGON> polygons;
    // Qt's y axis points down, the outlines' up.
    const auto flip = [](double x, double y) { return GLYPH_POINT{x, -y}; };
    GLYPH_POINT last{};
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            polygons.push_back({flip(e.x, e.y), {}});
            last = polygons.back().start;
            continue;
        }
        if (polygons.empty())
            polygons.push_back({last, {}});
        std::vector<GLYPH_POINT>& pts = polygons.back().points;
        if (e.isLineTo()) {
            last = flip(e.x, e.y);
            // A cubic spans three path elements: this one holds the first control point, the next
            // two the second control point and the end. The loop's own step adds to the i += 2
            // below.
            pts.push_back(last);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const GLYPH_POINT c1 = flip(e.x, e.y);
            const QPainterPath::Element e2 = path.elementAt(i + 1);
            const QPainterPath::Element e3 = path.elementAt(i + 2);
            const GLYPH_POINT c2 = flip(e2.x, e2.y);
            const GLYPH_POINT end = flip(e3.x, e3.y);
            i += 2;
            // TrueType outlines are quadratic; the path holds them raised to cubics, from
            // which the one control point comes back exactly.
            const GLYPH_POINT q1{(3 * c1.x - last.x) / 2, (3 * c1.y - last.y) / 2};
            const GLYPH_POINT q2{(3 * c2.x - end.x) / 2, (3 * c2.y - end.y) / 2};
            // Start 0, control 3 and end 6 are raised to c1 = 2 and c2 = 4; from these q1 = (6 -
            // 0) / 2 = 3 and q2 = (12 - 6) / 2 = 3 agree. If they differ, the piece is a true
            // cubic and keeps both control points.
            if (std::fabs(q1.x - q2.x) <= 1e-3 && std::fabs(q1.y - q2.y) <= 1e-3) {
                pts.push_back(q1);
            } else {
                pts.push_back(c1);
                pts.push_back(c2);
            }
            pts.push_back(end);
            last = end;
        }
    }
    // A path closes each polygon with a line back to its start: the polygon closes anyway.
    for (GLYPH_POLYGON& polygon : polygons) {
        if (!polygon.points.empty()) {
            const GLYPH_POINT& p = polygon.points.back();
            if (p.x == polygon.start.x && p.y == polygon.start.y)
                polygon.points.pop_back();
        }
    }
    return polygons;
}

} // namespace

const std::vector<GLYPH_POLYGON>* GetGlyphOutline(const LOGFONT& font, uint32_t codePoint)
{
    // A drawing pass outlines many characters of few faces: keep the last face and its glyphs.
    struct Cache {
        LOGFONT font;
        std::optional<QRawFont> raw;
        std::map<uint32_t, std::vector<GLYPH_POLYGON>> glyphs;
    };
    static Cache cache;
    if (!cache.raw || !SameFace(cache.font, font)) {
        LOGFONT outlined = font;
        outlined.height = -static_cast<int32_t>(kUnitsPerHeight);
        QFont qfont = LogFontToQFont(outlined);
        // Hinting would shift the points to the pixel grid of the 100-pixel size.
        qfont.setHintingPreference(QFont::PreferNoHinting);
        cache.raw = QRawFont::fromFont(qfont);
        cache.font = font;
        // The glyphs belong to the previous face; clearing them ends the life of the pointers
        // returned for it.
        cache.glyphs.clear();
    }
    // An invalid font stays cached too, so asking again for the same face returns null without
    // building it anew.
    if (!cache.raw->isValid())
        return nullptr;
    const auto found = cache.glyphs.find(codePoint);
    if (found != cache.glyphs.end())
        return &found->second;
    std::vector<GLYPH_POLYGON> outline;
    const char32_t ch = static_cast<char32_t>(codePoint);
    const QList<quint32> indexes = cache.raw->glyphIndexesForString(QString::fromUcs4(&ch, 1));
    // Index 0 is the font's missing-glyph shape. The outline then stays empty and is cached like
    // the others.
    if (!indexes.isEmpty() && indexes.front() != 0)
        outline = OutlineOfPath(cache.raw->pathForGlyph(indexes.front()));
    // Map entries do not move when others are added, so earlier pointers survive further
    // characters of the same face.
    return &cache.glyphs.emplace(codePoint, std::move(outline)).first->second;
}
