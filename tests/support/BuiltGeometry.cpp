/*
 * Flattens what the objects of a window have built into named lists of numbers and tells where two
 * such captures differ. TakeBuiltGeometry picks the parts by the object's kind and has AddOutline
 * and AddPoints turn pieces and points into doubles; CompareBuiltGeometry pairs objects by id and
 * their parts by position. The parts of a kind must therefore be added in a fixed order. The
 * captures hold copies, so they stay valid after the plan changes.
 */
#include "support/BuiltGeometry.h"

#include "architecture/Wall.h"
#include "model/DrawWnd.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/StripFoundation.h"

#include <cstring>
#include <sstream>

namespace {

using PARTS = std::vector<std::pair<std::string, std::vector<double>>>;

// Each piece: edge, visible, its segment, then the line its crossings are taken on (the
// segment itself until a cut notes one: a piece whose noted line is its segment is cut as
// one that has none).
void AddOutline(PARTS& parts, const char* name, const OUTLINE_LIST& outline)
{
    // Ten numbers go in for a piece, which lets a reported position be traced back: number 23 is
    // the fourth number of the third piece, its start y.
    std::vector<double> numbers;
    numbers.reserve(outline.size() * 10);
    for (const OUTLINE_SEGMENT& piece : outline) {
        const SEGMENT2D& carrier = outline.CarrierOf(piece);
        numbers.insert(numbers.end(),
                       {double(piece.edge), double(piece.visible), piece.segment.start.x,
                        piece.segment.start.y, piece.segment.end.x, piece.segment.end.y, carrier.start.x,
                        carrier.start.y, carrier.end.x, carrier.end.y});
    }
    parts.emplace_back(name, std::move(numbers));
}

void AddPoints(PARTS& parts, const char* name, const std::vector<POINT2D>& points)
{
    // Pairs of x and y in the order given, so number 5 of a report is the y of the third point.
    std::vector<double> numbers;
    for (const POINT2D& p : points)
        numbers.insert(numbers.end(), {p.x, p.y});
    parts.emplace_back(name, std::move(numbers));
}

// Compares bits and not values: 0.0 and -0.0 count as different, and a not-a-number matches one
// with the same bits. The test for empty keeps memcmp from being given a null pointer.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Where two part's numbers first differ, a few numbers on from there on each side.
std::string AroundFirstDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    // Stops at the first differing number or at the end of the shorter list. If ten numbers agree
    // and the other side has twelve, this gives 10; the first side then prints as "[]" and the
    // second with its last two.
    size_t at = 0;
    while (at < a.size() && at < b.size() && std::memcmp(&a[at], &b[at], sizeof(double)) == 0)
        ++at;
    std::ostringstream out;
    // Seventeen digits tell any two different doubles apart, so a difference in the last bit is
    // still visible in the text.
    out.precision(17);
    out << "from number " << at << " of " << a.size() << " (now " << b.size() << "):";
    for (const std::vector<double>* side : {&a, &b}) {
        out << " [";
        for (size_t i = at; i < std::min(at + 4, side->size()); ++i)
            out << (i == at ? "" : " ") << (*side)[i];
        out << "]";
    }
    return out.str();
}

} // namespace

BUILT_GEOMETRY TakeBuiltGeometry(const CDrawWnd& window)
{
    BUILT_GEOMETRY built;
    for (const CDrawObject* object : window.GetObjects()) {
        PARTS parts;
        if (!object->GetOutline().empty())
            AddOutline(parts, "outline", object->GetOutline());
        if (const auto* wall = dynamic_cast<const CWall*>(object)) {
            // Added even when the list is empty, so a wall that loses its plaster differs in the
            // numbers and not in the count of parts.
            AddOutline(parts, "plaster", wall->GetPlasterSegments());
            // The corners of the polygons are run together into one list, without a mark where one
            // polygon ends.
            std::vector<POINT2D> hatch;
            for (const WALL_FILL_POLYGON& polygon : wall->GetHatchPolygons())
                hatch.insert(hatch.end(), std::begin(polygon.points), std::end(polygon.points));
            AddPoints(parts, "hatch", hatch);
        } else if (const auto* beam = dynamic_cast<const CBeam*>(object)) {
            std::vector<POINT2D> corners(6);
            for (int i = 0; i < 6; ++i)
                beam->GetOutlinePoint(i, &corners[size_t(i)]);
            AddPoints(parts, "side corners", corners);
            AddPoints(parts, "label places", {beam->GetNameLabelPoint(), beam->GetSizeLabelPoint()});
        } else if (const auto* strip = dynamic_cast<const CStripFoundation*>(object)) {
            AddOutline(parts, "footing outline", strip->GetFootingOutline());
            AddPoints(parts, "label places", {strip->GetNameLabelPoint(), strip->GetSizeLabelPoint()});
        } else if (const auto* column = dynamic_cast<const CColumn*>(object)) {
            AddOutline(parts, "plaster outline", column->GetPlasterOutline());
            AddPoints(parts, "plaster polygon", column->GetPlasterPolygon());
        }
        // Entered for an object without parts too. The comparison walks this map, so it still
        // reaches an object that has parts on the other side only.
        built.types[object->GetId()] = object->GetType();
        if (!parts.empty())
            built.objects[object->GetId()] = std::move(parts);
    }
    return built;
}

std::string CompareBuiltGeometry(const BUILT_GEOMETRY& expected, const BUILT_GEOMETRY& actual)
{
    std::ostringstream out;
    // Static so that partsOf can return a reference to it for an object that has no parts.
    static const PARTS kNothing;
    auto partsOf = [](const BUILT_GEOMETRY& plan, int32_t id) -> const PARTS& {
        const auto found = plan.objects.find(id);
        return found == plan.objects.end() ? kNothing : found->second;
    };
    auto report = [&out](int32_t id, int32_t type, const std::string& what) {
        out << "object " << id << " (type " << type << ") is built differently: " << what << "\n";
    };
    for (const auto& [id, type] : expected.types) {
        const PARTS& e = partsOf(expected, id);
        const PARTS& a = partsOf(actual, id);
        // An object missing from the second plan is passed over here, and one found only there is
        // not reached, as the loop follows the first plan's ids.
        if (!actual.types.count(id))
            continue;
        // Besides reporting, this guards the loop below, which indexes both lists with the same i.
        if (a.size() != e.size()) {
            report(id, type, std::to_string(a.size()) + " parts, expected " + std::to_string(e.size()));
            continue;
        }
        // Goes on after a difference, so an object gets a line for each part that differs.
        for (size_t i = 0; i < e.size(); ++i)
            if (a[i].first != e[i].first || !SameBits(e[i].second, a[i].second))
                report(id, type, "its " + e[i].first + " " + AroundFirstDifference(e[i].second, a[i].second));
    }
    return out.str();
}
