// Ribbed and waffle slabs: rib lines laid out from the reference lines and clipped to the
// outline, and the outline and crossing ribs cut where rib strips run.

#include "structure/Slab.h"

#include "geometry/Intersections.h"
#include "geometry/ItemList.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/ObjectFields.h"
#include "model/Settings.h"
#include "platform/ModalDriver.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {

BOX2D OutlineBox(const std::vector<POINT2D>& ring)
{
    BOX2D box{kHuge, kHuge, -kHuge, -kHuge};
    for (const POINT2D& p : ring) {
        KeepMin(box.xmin, p.x);
        KeepMin(box.ymin, p.y);
        KeepMax(box.xmax, p.x);
        KeepMax(box.ymax, p.y);
    }
    return box;
}

// How many ribs a side may take: as many as it takes to pass the box corner farthest from
// the reference line (which may lie far outside the slab), and two more.
int RibLimit(const LINE2D& reference, const BOX2D& box, double d1, double pitch)
{
    double farthest = 0.0;
    for (const POINT2D& corner : {POINT2D{box.xmin, box.ymin}, POINT2D{box.xmax, box.ymin},
                                  POINT2D{box.xmax, box.ymax}, POINT2D{box.xmin, box.ymax}})
        KeepMax(farthest, std::fabs(reference.Evaluate(corner)));
    const double ribs = (farthest + std::fabs(d1)) / pitch + 2.0;
    return ribs < double(CSlab::kMaxRibsPerSide) ? int(ribs) : CSlab::kMaxRibsPerSide;
}

void AddPieces(const LINE2D& line, const std::vector<POINT2D>& ring, SLAB_RIB_LIST& list,
               uint8_t typical, int32_t step)
{
    CItemList pieces;
    AddLinePiecesInPolygon(line, ring.data(), int(ring.size()), &pieces);
    for (CItemList::Node* node = pieces.head; node; node = node->next) {
        list.push_back({*static_cast<SEGMENT2D*>(node->data), typical, step});
        std::free(node->data);
        node->data = nullptr;
    }
}

// One strip of a rib layout: its two faces, the band of reference-line values between them,
// and its place in the order the strips are laid out (the order they cut in).
struct RIB_STRIP {
    LINE2D first;
    LINE2D second;
    double low = 0.0;
    double high = 0.0;
    size_t order = 0;
};

// Cuts one piece by a strip: a piece crossing both faces keeps the part before the strip and
// gives the part after it in rest (true); a piece ending inside the strip is shortened.
bool CutPieceByStrip(const LINE2D& a, const LINE2D& b, SLAB_RIB_LINE& piece, SLAB_RIB_LINE& rest)
{
    const SEGMENT2D segment = piece.segment;
    POINT2D points[4] = {segment.start, segment.end, {}, {}};
    int crossings = 0;
    for (const LINE2D* face : {&a, &b}) {
        POINT2D p;
        if (IntersectLineSegment(*face, segment, p))
            points[2 + crossings++] = p;
    }
    if (crossings == 2) {
        const bool byY = std::fabs(points[1].y - points[0].y) > std::fabs(points[1].x - points[0].x);
        ExchangeSort(points, 4, [byY](const POINT2D& p) { return byY ? p.y : p.x; });
        piece.segment = {points[0], points[1]};
        rest = piece;
        rest.segment = {points[2], points[3]};
        return true;
    }
    if (crossings == 1) {
        int dropped = 0;
        double smallest = kHuge;
        for (int k = 0; k < 3; ++k) {
            const double s = std::fabs(a.Evaluate(points[k])) + std::fabs(b.Evaluate(points[k]));
            if (s < smallest - Tol(smallest)) {
                smallest = s;
                dropped = k;
            }
        }
        POINT2D kept[2];
        int n = 0;
        for (int k = 0; k < 3; ++k)
            if (k != dropped)
                kept[n++] = points[k];
        piece.segment = {kept[0], kept[1]};
    }
    return false;
}

// A segment's span of reference-line values, widened by more than the tolerance with which a
// face meets it beyond its ends (IsPointInSegmentBox), so that no strip that could cut it is
// left out.
std::pair<double, double> ReferenceSpan(const LINE2D& reference, const SEGMENT2D& s)
{
    const double t0 = reference.Evaluate(s.start), t1 = reference.Evaluate(s.end);
    const double reach = std::max({std::fabs(s.start.x), std::fabs(s.start.y), std::fabs(s.end.x),
                                   std::fabs(s.end.y)});
    const double scale = std::fabs(reference.a) + std::fabs(reference.b);
    const double margin = 8.0 * Tol(reach) * scale + Tol(std::max(std::fabs(t0), std::fabs(t1)));
    return {std::min(t0, t1) - margin, std::max(t0, t1) + margin};
}

// Cuts every segment of the list by the strips it meets, in the strips' order. A segment
// meets only the strips whose band its span reaches (a binary search over the bands), and a
// strip only the pieces of the segment whose span reaches its band (the pieces kept by
// position), so the work follows the pieces made, not strips times pieces. The first piece of
// a segment keeps its place; the others go to the end of the list.
void CutByStrips(const LINE2D& reference, const std::vector<RIB_STRIP>& strips, SLAB_RIB_LIST& list)
{
    if (strips.empty())
        return;
    // The bands are of one width, so sorted by their low ends they are sorted by their high
    // ends too.
    std::vector<const RIB_STRIP*> byPosition;
    byPosition.reserve(strips.size());
    for (const RIB_STRIP& strip : strips)
        byPosition.push_back(&strip);
    std::sort(byPosition.begin(), byPosition.end(),
              [](const RIB_STRIP* l, const RIB_STRIP* r) { return l->low < r->low; });
    std::vector<size_t> met;
    // The pieces of one segment by the low end of their span; they do not overlap.
    std::multimap<double, std::pair<double, SLAB_RIB_LINE>> pieces;
    SLAB_RIB_LIST cut;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        const auto [low, high] = ReferenceSpan(reference, list[i].segment);
        auto it = std::lower_bound(byPosition.begin(), byPosition.end(), low,
                                   [](const RIB_STRIP* strip, double v) { return strip->high < v; });
        met.clear();
        for (; it != byPosition.end() && (*it)->low <= high; ++it)
            met.push_back((*it)->order);
        if (met.empty())
            continue;
        std::sort(met.begin(), met.end());
        pieces.clear();
        pieces.insert({low, {high, list[i]}});
        for (size_t order : met) {
            const RIB_STRIP& strip = strips[order];
            // The pieces whose span reaches the band: walking down from the last one starting
            // before the band's end, until one ends before the band.
            cut.clear();
            auto at = pieces.upper_bound(strip.high);
            while (at != pieces.begin()) {
                auto before = std::prev(at);
                if (before->second.first < strip.low)
                    break;
                cut.push_back(before->second.second);
                at = pieces.erase(before);
            }
            // The part after a cut meets the same strip again, as every piece does.
            for (size_t k = 0; k < cut.size(); ++k) {
                SLAB_RIB_LINE rest;
                if (CutPieceByStrip(strip.first, strip.second, cut[k], rest))
                    cut.push_back(rest);
            }
            for (const SLAB_RIB_LINE& piece : cut) {
                const auto [pieceLow, pieceHigh] = ReferenceSpan(reference, piece.segment);
                pieces.insert({pieceLow, {pieceHigh, piece}});
            }
        }
        auto first = pieces.begin();
        list[i] = first->second.second;
        for (++first; first != pieces.end(); ++first)
            list.push_back(first->second.second);
    }
}

// Ribs of no width or no gap between them would never leave the slab (the nudge alone would
// make a pitch of micrometres): such sizes lay out nothing.
bool RibSizesAdvance(double w, double d2)
{
    return w > kEps && d2 > kEps;
}

} // namespace

double EstimateRibPieces(const CSlab& slab, int32_t construction, const double* sizes)
{
    const std::vector<POINT2D> ring = slab.GetVertexPoints();
    if (ring.size() < 2)
        return 0.0;
    const BOX2D box = OutlineBox(ring);
    const double diagonal = std::hypot(box.xmax - box.xmin, box.ymax - box.ymin);
    auto strips = [diagonal](double w, double d2) {
        return RibSizesAdvance(w, d2) ? diagonal / (w + d2) + 2.0 : 0.0;
    };
    if (construction == CSlab::RIBBED)
        return 2.0 * strips(sizes[CSlab::NERVURW], sizes[CSlab::NERVURD2]);
    if (construction != CSlab::WAFFLE)
        return 0.0;
    const double a = strips(sizes[CSlab::CASETTEWA], sizes[CSlab::CASETTED2A]);
    const double b = strips(sizes[CSlab::CASETTEWB], sizes[CSlab::CASETTED2B]);
    return 2.0 * a * (b + 1.0) + 2.0 * b * (a + 1.0);
}

bool AcceptDefaultRibSizes(const CSlab& slab, int32_t construction)
{
    const CRawRecord r = TheSettings().Record(SLAB_DEFAULTS2);
    double sizes[CSlab::RIB_SIZE_COUNT];
    for (int i = 0; i < CSlab::RIB_SIZE_COUNT; ++i)
        sizes[i] = r.GetDouble(Slab2Field::RibSizes + 8 * size_t(i));
    if (EstimateRibPieces(slab, construction, sizes) <= CSlab::kMaxRibPieces)
        return true;
    // Sizes this small would keep every update of the slab busy for seconds.
    char text[160];
    std::snprintf(text, sizeof text,
                  "Nervür ölçüleri bu döşeme için çok küçük: bir döşemede en çok %.0f nervür parçası olabilir.",
                  CSlab::kMaxRibPieces);
    MessageBoxText(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void GenerateRibLines(const CSlab& slab, int direction, SLAB_RIB_LIST& list, double d1, double d2,
                      double w, int32_t typical1, int32_t typical2, bool nudge, bool bothFaces)
{
    list.clear();
    if (!RibSizesAdvance(w, d2))
        return;
    if (nudge) {
        d1 += 7.6e-6;
        d2 += 7.7e-6;
        w += 7.8e-6;
    }
    const std::vector<POINT2D> ring = slab.GetVertexPoints();
    if (ring.size() < 2)
        return;
    const BOX2D box = OutlineBox(ring);
    const int limit = RibLimit(slab.GetReferenceLine(direction), box, d1, w + d2);
    for (const double sign : {1.0, -1.0}) {
        LINE2D line = slab.GetReferenceLine(direction);
        double distances[4] = {0.0, 0.0, 0.0, 0.0};
        UpdateBoxCornerDistances(line, distances, box);
        line.c += sign * d1;
        int32_t k = sign > 0 ? -1 : 1;
        for (int n = 0; n < limit; ++n) {
            const uint8_t typical = (k == typical1 || k == typical2) ? 1 : 0;
            AddPieces(line, ring, list, typical, k);
            line.c += sign * w;
            if (bothFaces)
                AddPieces(line, ring, list, typical, k);
            line.c += sign * d2;
            k += sign > 0 ? -1 : 1;
            if (UpdateBoxCornerDistances(line, distances, box))
                break;
        }
    }
}

void CSlab::CutSegmentsByStrip(const LINE2D& a, const LINE2D& b, SLAB_RIB_LIST& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        SLAB_RIB_LINE rest;
        if (CutPieceByStrip(a, b, list[i], rest))
            list.push_back(rest);
    }
}

void CSlab::BuildRibOutlines(int direction, double d1, double d2, double w,
                             SLAB_RIB_LIST& list) const
{
    const std::vector<POINT2D> ring = GetVertexPoints();
    if (!RibSizesAdvance(w, d2) || ring.size() < 2)
        return;
    const BOX2D box = OutlineBox(ring);
    const LINE2D reference = GetReferenceLine(direction);
    const int limit = RibLimit(reference, box, d1, w + d2);
    std::vector<RIB_STRIP> strips;
    for (const double sign : {1.0, -1.0}) {
        double distances[4] = {0.0, 0.0, 0.0, 0.0};
        UpdateBoxCornerDistances(reference, distances, box);
        double offset = sign * d1;
        for (int n = 0; n < limit; ++n) {
            RIB_STRIP strip;
            strip.first = reference;
            strip.first.c += offset;
            strip.second = reference;
            strip.second.c += offset + sign * w;
            // A face's line is zero where the reference line reads minus its offset.
            strip.low = std::min(-offset, -(offset + sign * w));
            strip.high = std::max(-offset, -(offset + sign * w));
            strip.order = strips.size();
            strips.push_back(strip);
            offset += sign * (w + d2);
            LINE2D test = reference;
            test.c += offset;
            if (UpdateBoxCornerDistances(test, distances, box))
                break;
        }
    }
    CutByStrips(reference, strips, list);
}

bool NearerFaceLine(const CDrawObject& member, const POINT2D& point, bool toLines, LINE2D* line)
{
    const OBJECT_FIELDS* fields = GetObjectFields(member);
    if (!fields || !fields->cornerPoint)
        return false;
    const SEGMENT2D left{fields->cornerPoint(member, 0), fields->cornerPoint(member, 3)};
    const SEGMENT2D right{fields->cornerPoint(member, 1), fields->cornerPoint(member, 4)};
    LINE2D leftLine, rightLine;
    const bool leftOk = leftLine.FromPoints(left.start, left.end) == 0 && leftLine.Normalize() == 0;
    const bool rightOk =
        rightLine.FromPoints(right.start, right.end) == 0 && rightLine.Normalize() == 0;
    double dl = 0.0, dr = 0.0;
    if (toLines) {
        dl = leftOk ? std::fabs(leftLine.Evaluate(point)) : kHuge;
        dr = rightOk ? std::fabs(rightLine.Evaluate(point)) : kHuge;
    } else {
        dl = DistancePointSegment(point, left);
        dr = DistancePointSegment(point, right);
    }
    const bool useLeft = dl <= dr + Tol(dr);
    if (useLeft ? !leftOk : !rightOk)
        return false;
    *line = useLeft ? leftLine : rightLine;
    return true;
}

void CSlab::RefreshReferenceLine(int direction)
{
    const int32_t index = GetReferenceMember(direction);
    if (index < 0 || index >= GetParentCount())
        return;
    const CDrawObject* member = GetParent(index);
    LINE2D line;
    if (member && NearerFaceLine(*member, GetCentroid(), false, &line))
        SetReferenceLine(direction, line);
}

bool CSlab::RibLayoutWithinCap() const
{
    return EstimateRibPieces(*this, m_construction, m_ribSizes.data()) <= kMaxRibPieces;
}

void CSlab::LayOutRibs()
{
    const auto& s = m_ribSizes;
    if (!RibLayoutWithinCap()) {
        m_ribs[0].clear();
        m_ribs[1].clear();
        return;
    }
    if (m_construction == RIBBED) {
        RefreshReferenceLine(1);
        GenerateRibLines(*this, 1, m_ribs[0], s[NERVURD1], s[NERVURD2], s[NERVURW],
                         m_typicals[TYPICALNERVUR1], m_typicals[TYPICALNERVUR2], true, true);
        m_ribs[1].clear();
        BuildRibOutlines(1, s[NERVURD1], s[NERVURD2], s[NERVURW], m_drawn);
    } else if (m_construction == WAFFLE) {
        RefreshReferenceLine(1);
        RefreshReferenceLine(2);
        GenerateRibLines(*this, 1, m_ribs[0], s[CASETTED1A], s[CASETTED2A], s[CASETTEWA],
                         m_typicals[TYPICALCASETTEY], 0, true, true);
        GenerateRibLines(*this, 2, m_ribs[1], s[CASETTED1B], s[CASETTED2B], s[CASETTEWB],
                         m_typicals[TYPICALCASETTEX], 0, true, true);
        BuildRibOutlines(1, s[CASETTED1A], s[CASETTED2A], s[CASETTEWA], m_drawn);
        BuildRibOutlines(2, s[CASETTED1B], s[CASETTED2B], s[CASETTEWB], m_drawn);
        BuildRibOutlines(1, s[CASETTED1A], s[CASETTED2A], s[CASETTEWA], m_ribs[1]);
        BuildRibOutlines(2, s[CASETTED1B], s[CASETTED2B], s[CASETTEWB], m_ribs[0]);
    }
}
