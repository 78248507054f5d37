#include "editing/ExtendSearch.h"

#include "drafting/ObjectIntersections.h"
#include "model/DrawObject.h"
#include "model/TypeCodes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace {

// Below this many arcs and circles all of them are asked.
constexpr size_t kOthersIndexFrom = 32;
// Line boundaries closer to parallel than this (sine of the angle) never cross the line; up to
// the upper one the crossing is too ill-conditioned to be ordered by offset, so the whole group
// is asked.
constexpr double kParallel = 0.5e-7;
constexpr double kNearlyParallel = 2e-7;

double Cross(const POINT2D& u, const POINT2D& v) { return u.x * v.y - u.y * v.x; }

double Largest(const POINT2D& p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

bool SameLine(const LINE2D& a, const LINE2D& b) { return a.a == b.a && a.b == b.b && a.c == b.c; }

}  // namespace

// One end of the extended line: crossings count beyond the anchor, going along `away`.
struct CExtendSearch::SIDE {
    POINT2D anchor;
    POINT2D away;
    bool steep = false;
    double sign = 1.0;   // the key grows outwards from the anchor when +1
    bool found = false;
    POINT2D best;

    double Key(const POINT2D& p) const { return steep ? p.y : p.x; }
    bool Beyond(const POINT2D& p) const { return sign * (Key(p) - Key(anchor)) > 0.0; }
    void Offer(const POINT2D& p)
    {
        if (Beyond(p) && (!found || sign * Key(p) < sign * Key(best))) {
            best = p;
            found = true;
        }
    }
};

CExtendSearch::CExtendSearch(const std::vector<CDrawObject*>& slots)
{
    std::map<std::pair<double, double>, size_t> byDirection;
    size_t lines = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const CDrawObject* object = slots[i];
        if (!object)
            continue;
        SEGMENT2D segment;
        LINE2D line;
        if (object->GetType() == OBJ_LINE && object->GetSegment(&segment) && object->GetLine(&line)) {
            POINT2D u{segment.end.x - segment.start.x, segment.end.y - segment.start.y};
            const double length = std::hypot(u.x, u.y);
            if (length > 0.0 && std::isfinite(length)) {
                u.x /= length;
                u.y /= length;
                if (u.x < 0.0 || (u.x == 0.0 && u.y < 0.0))
                    u = {-u.x, -u.y};
                auto [it, added] = byDirection.emplace(std::make_pair(u.x, u.y), m_groups.size());
                if (added) {
                    m_groups.emplace_back();
                    m_groups.back().direction = u;
                }
                GROUP& group = m_groups[it->second];
                const double offset = Cross(u, segment.start);
                group.entries.push_back({offset, line, int32_t(i)});
                group.largest = std::max(group.largest, std::fabs(offset));
                ++lines;
                continue;
            }
        }
        m_others.push_back(int32_t(i));
    }
    // Boundaries on one line next to each other, the first in boundary order first.
    for (GROUP& group : m_groups) {
        std::vector<ENTRY>& entries = group.entries;
        std::sort(entries.begin(), entries.end(), [](const ENTRY& a, const ENTRY& b) {
            return std::tie(a.offset, a.line.a, a.line.b, a.line.c, a.position) <
                   std::tie(b.offset, b.line.a, b.line.b, b.line.c, b.position);
        });
        for (size_t first = 0; first < entries.size();) {
            size_t end = first + 1;
            while (end < entries.size() && entries[end].offset == entries[first].offset &&
                   SameLine(entries[end].line, entries[first].line))
                ++end;
            for (size_t i = first; i < end; ++i) {
                entries[i].runFirst = int32_t(first);
                entries[i].runEnd = int32_t(end);
            }
            first = end;
        }
    }
    m_useful = m_groups.size() <= std::max<size_t>(16, lines / 8);
    if (m_others.size() >= kOthersIndexFrom) {
        std::vector<BOX2D> boxes;
        boxes.reserve(m_others.size());
        for (int32_t position : m_others)
            boxes.push_back(slots[size_t(position)]->GetBox());
        m_othersBox = boxes.front();
        for (const BOX2D& b : boxes) {
            m_othersBox.xmin = std::min(m_othersBox.xmin, b.xmin);
            m_othersBox.ymin = std::min(m_othersBox.ymin, b.ymin);
            m_othersBox.xmax = std::max(m_othersBox.xmax, b.xmax);
            m_othersBox.ymax = std::max(m_othersBox.ymax, b.ymax);
        }
        m_othersIndex = std::make_unique<CBoxGridIndex>(boxes);
    }
}

CExtendSearch::~CExtendSearch() = default;

void CExtendSearch::Candidates(const std::vector<CDrawObject*>& slots, const CDrawObject& line,
                               std::vector<int32_t>& out) const
{
    out.clear();
    SEGMENT2D segment;
    if (!line.GetSegment(&segment))
        return;
    const POINT2D forward{segment.end.x - segment.start.x, segment.end.y - segment.start.y};
    SIDE ahead, behind;
    ahead.steep = behind.steep = std::fabs(forward.y) >= std::fabs(forward.x);
    ahead.anchor = segment.end;
    ahead.away = forward;
    behind.anchor = segment.start;
    behind.away = {-forward.x, -forward.y};
    const double along = ahead.Key(segment.end) - ahead.Key(segment.start);
    if (!(along != 0.0) || !std::isfinite(along)) {
        // No direction to search along: every boundary is asked.
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] && slots[i] != &line)
                out.push_back(int32_t(i));
        return;
    }
    ahead.sign = along > 0.0 ? 1.0 : -1.0;
    behind.sign = -ahead.sign;
    WalkSide(slots, line, ahead, out);
    WalkSide(slots, line, behind, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void CExtendSearch::WalkSide(const std::vector<CDrawObject*>& slots, const CDrawObject& line, SIDE& side,
                             std::vector<int32_t>& out) const
{
    const double length = std::hypot(side.away.x, side.away.y);
    // Asks the boundary at the position; true when it crosses beyond the anchor.
    const auto ask = [&](int32_t position) {
        const CDrawObject* boundary = slots[size_t(position)];
        if (!boundary || boundary == &line)
            return false;
        m_crossings.clear();
        IntersectObjectsForExtend(line, *boundary, m_crossings);
        bool beyond = false;
        for (const POINT2D& p : m_crossings) {
            beyond = beyond || side.Beyond(p);
            side.Offer(p);
        }
        return beyond;
    };
    // The walk through one group outwards from the anchor: visit(position, offset) returns false
    // to stop.
    const auto walk = [&](const GROUP& group, double outwards, double band, auto&& visit) {
        const double from = Cross(group.direction, side.anchor);
        const std::vector<ENTRY>& entries = group.entries;
        if (outwards > 0.0) {
            auto it = std::lower_bound(entries.begin(), entries.end(), from - band,
                                       [](const ENTRY& e, double v) { return e.offset < v; });
            for (; it != entries.end(); ++it)
                if (!visit(*it))
                    return;
        } else {
            auto it = std::upper_bound(entries.begin(), entries.end(), from + band,
                                       [](double v, const ENTRY& e) { return v < e.offset; });
            while (it != entries.begin()) {
                --it;
                if (!visit(*it))
                    return;
            }
        }
    };
    struct PLAN {
        const GROUP* group;
        double outwards;
        double band;
    };
    std::vector<PLAN> ordered;
    ordered.reserve(m_groups.size());
    for (const GROUP& group : m_groups) {
        const double across = Cross(group.direction, side.away);
        const double sine = std::fabs(across) / length;
        if (sine < kParallel)
            continue;
        if (sine < kNearlyParallel) {
            for (const ENTRY& entry : group.entries) {
                ask(entry.position);
                if (const CDrawObject* boundary = slots[size_t(entry.position)]; boundary && boundary != &line)
                    out.push_back(entry.position);
            }
            continue;
        }
        // Rounding of the offsets and of the crossings is far below this band.
        const double band = 1e-9 * (1.0 + std::max(Largest(side.anchor), group.largest));
        ordered.push_back({&group, across > 0.0 ? 1.0 : -1.0, band});
        // The first boundary crossing beyond the anchor is this group's nearest.
        walk(group, ordered.back().outwards, band, [&](const ENTRY& entry) { return !ask(entry.position); });
    }
    // Arcs and circles met by the extension before the nearest crossing found so far.
    if (!m_othersIndex) {
        for (int32_t position : m_others)
            if (slots[size_t(position)] && slots[size_t(position)] != &line)
                out.push_back(position);
    } else {
        POINT2D far = side.best;
        bool reach = side.found;
        if (!reach) {
            // Where the extension leaves the box of all arcs and circles.
            double leave = std::numeric_limits<double>::infinity();
            const auto slab = [&](double a, double v, double lo, double hi) {
                if (v > 0.0)
                    leave = std::min(leave, (hi - a) / v);
                else if (v < 0.0)
                    leave = std::min(leave, (lo - a) / v);
            };
            slab(side.anchor.x, side.away.x, m_othersBox.xmin, m_othersBox.xmax);
            slab(side.anchor.y, side.away.y, m_othersBox.ymin, m_othersBox.ymax);
            reach = leave > 0.0 && std::isfinite(leave);
            far = {side.anchor.x + leave * side.away.x, side.anchor.y + leave * side.away.y};
        }
        if (reach) {
            const double margin = (1.0 + std::max(Largest(side.anchor), Largest(far))) * 1e-6;
            BOX2D box;
            box.Set(std::min(side.anchor.x, far.x) - margin, std::min(side.anchor.y, far.y) - margin,
                    std::max(side.anchor.x, far.x) + margin, std::max(side.anchor.y, far.y) + margin);
            m_othersIndex->Query(box, m_found);
            for (int32_t id : m_found) {
                const int32_t position = m_others[size_t(id)];
                if (slots[size_t(position)] && slots[size_t(position)] != &line)
                    out.push_back(position);
            }
        }
    }
    // Every line boundary crossing no farther than the nearest found (ties included). Of
    // boundaries on the very same line only the first live one is taken: a later one gives
    // the same crossing, which never wins over an equal one before it. Each run of entries of
    // one line is visited once, from its first entry (a plan's many walls of one row of rooms
    // lie on one line), and its slots are read only up to its first live boundary.
    for (const PLAN& plan : ordered) {
        const double limit = side.found ? Cross(plan.group->direction, side.best) : 0.0;
        const double band = side.found ? std::max(plan.band, 1e-9 * (1.0 + Largest(side.best))) : plan.band;
        const std::vector<ENTRY>& entries = plan.group->entries;
        const ENTRY* taken = nullptr;
        // One run: false once it lies beyond the nearest crossing.
        const auto visitRun = [&](const ENTRY& met) {
            if (side.found && plan.outwards * (met.offset - limit) > band)
                return false;
            for (int32_t i = met.runFirst; i < met.runEnd; ++i) {
                const ENTRY& entry = entries[size_t(i)];
                const CDrawObject* boundary = slots[size_t(entry.position)];
                if (!boundary || boundary == &line)
                    continue;
                if (taken && SameLine(taken->line, entry.line)) {
                    if (entry.position < taken->position) {
                        out.back() = entry.position;
                        taken = &entry;
                    }
                } else {
                    taken = &entry;
                    out.push_back(entry.position);
                }
                break;
            }
            return true;
        };
        const double from = Cross(plan.group->direction, side.anchor);
        if (plan.outwards > 0.0) {
            auto it = std::lower_bound(entries.begin(), entries.end(), from - plan.band,
                                       [](const ENTRY& e, double v) { return e.offset < v; });
            for (size_t i = size_t(it - entries.begin()); i < entries.size() && visitRun(entries[i]);)
                i = size_t(entries[i].runEnd);
        } else {
            auto it = std::upper_bound(entries.begin(), entries.end(), from + plan.band,
                                       [](double v, const ENTRY& e) { return v < e.offset; });
            for (size_t i = size_t(it - entries.begin()); i > 0 && visitRun(entries[i - 1]);)
                i = size_t(entries[i - 1].runFirst);
        }
    }
}
