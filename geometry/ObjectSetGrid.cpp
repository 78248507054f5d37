#include "geometry/ObjectSetGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// A box covering more cells than this goes to the list every query reads.
constexpr int64_t kMostCellsPerEntry = 64;
// Cells per side at most (a cell number must stay below the marks).
constexpr double kMostCellsPerSide = 16384.0;

inline bool Ordered(const SET_BOX& box)
{
    // False with a NaN side as well.
    return box.xmin <= box.xmax && box.ymin <= box.ymax;
}

} // namespace

CObjectSetGrid::CObjectSetGrid(const std::vector<std::pair<uint64_t, SET_BOX>>& items)
{
    // The grid covers the finite ordered boxes but for a few strays at either end (one object
    // far off must not gather the whole plan into one cell; strays go to the border cells).
    // The cell is about the room one entry has, and no smaller than half the boxes' typical
    // size, so that a box covers a few cells; both judged from at most 64k boxes spread over
    // the set.
    const size_t stride = items.size() / 65536 + 1;
    std::vector<float> lows, highs, bottoms, tops, sizes;
    lows.reserve(items.size() / stride + 1);
    highs.reserve(items.size() / stride + 1);
    bottoms.reserve(items.size() / stride + 1);
    tops.reserve(items.size() / stride + 1);
    sizes.reserve(items.size() / stride + 1);
    size_t finite = 0;
    for (size_t i = 0; i < items.size(); i += stride) {
        const SET_BOX& box = items[i].second;
        if (!Ordered(box) || !std::isfinite(box.xmin) || !std::isfinite(box.ymin) ||
            !std::isfinite(box.xmax) || !std::isfinite(box.ymax))
            continue;
        lows.push_back(box.xmin);
        highs.push_back(box.xmax);
        bottoms.push_back(box.ymin);
        tops.push_back(box.ymax);
        sizes.push_back(std::max(box.xmax - box.xmin, box.ymax - box.ymin));
    }
    const size_t n = sizes.size();
    for (const auto& [place, box] : items)
        finite += Ordered(box) && std::isfinite(box.xmin) && std::isfinite(box.ymin) &&
                  std::isfinite(box.xmax) && std::isfinite(box.ymax);
    if (n > 0) {
        const size_t stray = n / 256;
        auto nth = [](std::vector<float>& v, size_t k) {
            std::nth_element(v.begin(), v.begin() + ptrdiff_t(k), v.end());
            return double(v[k]);
        };
        const double xmin = nth(lows, stray), xmax = nth(highs, n - 1 - stray);
        const double ymin = nth(bottoms, stray), ymax = nth(tops, n - 1 - stray);
        const double typical = nth(sizes, n / 2);
        const double width = std::max(xmax - xmin, 1e-9);
        const double height = std::max(ymax - ymin, 1e-9);
        m_cell = std::max({std::sqrt(width * height / double(finite)), typical / 2.0,
                           std::max(width, height) / kMostCellsPerSide});
        if (!(m_cell > 0.0) || !std::isfinite(m_cell))
            m_cell = 1.0;
        const double cells = 2.0 * double(finite) + 16.0;
        while ((width / m_cell + 1.0) * (height / m_cell + 1.0) > cells)
            m_cell *= 2.0;
        // A quarter of the width and height to spare on every side: a plan growing outward
        // fills real cells, not the border ones, until it has grown enough for the owner to
        // lay the grid out again (a quarter more changes), so each addition stays cheap.
        const double xspare = std::floor(width / m_cell / 4.0) * m_cell;
        const double yspare = std::floor(height / m_cell / 4.0) * m_cell;
        m_xmin = xmin - xspare;
        m_ymin = ymin - yspare;
        m_nx = int(std::min((width + 2.0 * xspare) / m_cell, kMostCellsPerSide - 1)) + 1;
        m_ny = int(std::min((height + 2.0 * yspare) / m_cell, kMostCellsPerSide - 1)) + 1;
        m_boxCells = int64_t(std::min(width / m_cell, kMostCellsPerSide - 1) + 1.0) *
                     int64_t(std::min(height / m_cell, kMostCellsPerSide - 1) + 1.0);
    }
    // The cells' entries in one array, cell after cell.
    const size_t cells = size_t(m_nx) * size_t(m_ny);
    std::vector<CELL_RECT> rects;
    rects.reserve(items.size());
    m_starts.assign(cells + 1, 0);
    for (const auto& [place, box] : items) {
        rects.push_back(RectOf(box));
        const CELL_RECT& rect = rects.back();
        if (rect.x0 == kListed)
            continue;
        for (int y = rect.y0; y <= rect.y1; ++y)
            for (int x = rect.x0; x <= rect.x1; ++x)
                ++m_starts[size_t(y) * size_t(m_nx) + size_t(x) + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        m_starts[c + 1] += m_starts[c];
    m_laidOut.resize(m_starts[cells]);
    std::vector<uint32_t> fill(m_starts.begin(), m_starts.end() - 1);
    size_t fullest = 0;
    for (size_t c = 0; c < cells; ++c)
        fullest = std::max<size_t>(fullest, m_starts[c + 1] - m_starts[c]);
    for (size_t i = 0; i < items.size(); ++i) {
        const uint64_t place = items[i].first;
        const CELL_RECT& rect = rects[i];
        KeepRect(place, rect);
        if (rect.x0 == kListed) {
            m_listed.push_back(place);
            continue;
        }
        for (int y = rect.y0; y <= rect.y1; ++y)
            for (int x = rect.x0; x <= rect.x1; ++x)
                m_laidOut[fill[size_t(y) * size_t(m_nx) + size_t(x)]++] = place;
    }
    m_crowdedFrom = std::max<size_t>(1024, 2 * fullest);
    m_laidOutCount = items.size();
}

int CObjectSetGrid::Column(double x) const
{
    // Clamped onto the border cells (infinities included), so that the order of sides holds.
    const double f = std::floor((x - m_xmin) / m_cell);
    return f <= 0.0 ? 0 : f >= double(m_nx - 1) ? m_nx - 1 : int(f);
}

int CObjectSetGrid::Row(double y) const
{
    const double f = std::floor((y - m_ymin) / m_cell);
    return f <= 0.0 ? 0 : f >= double(m_ny - 1) ? m_ny - 1 : int(f);
}

CObjectSetGrid::CELL_RECT CObjectSetGrid::RectOf(const SET_BOX& box) const
{
    if (!Ordered(box))
        return CELL_RECT{kListed, 0, 0, 0};
    const CELL_RECT rect{uint16_t(Column(box.xmin)), uint16_t(Row(box.ymin)), uint16_t(Column(box.xmax)),
                         uint16_t(Row(box.ymax))};
    if (int64_t(rect.x1 - rect.x0 + 1) * int64_t(rect.y1 - rect.y0 + 1) > kMostCellsPerEntry)
        return CELL_RECT{kListed, 0, 0, 0};
    return rect;
}

CObjectSetGrid::CELL_RECT* CObjectSetGrid::Find(uint64_t place)
{
    const size_t bucket = size_t(place >> 32);
    const size_t slot = size_t(uint32_t(place));
    if (bucket >= m_rects.size() || slot >= m_rects[bucket].size() || m_rects[bucket][slot].x0 == kAbsent)
        return nullptr;
    return &m_rects[bucket][slot];
}

void CObjectSetGrid::KeepRect(uint64_t place, const CELL_RECT& rect)
{
    const size_t bucket = size_t(place >> 32);
    const size_t slot = size_t(uint32_t(place));
    if (bucket >= m_rects.size())
        m_rects.resize(bucket + 1);
    if (slot >= m_rects[bucket].size())
        m_rects[bucket].resize(slot + 1, CELL_RECT{kAbsent, 0, 0, 0});
    m_rects[bucket][slot] = rect;
}

bool CObjectSetGrid::FillGap(size_t cell, uint64_t place)
{
    const auto [first, last] = LaidOut(cell);
    uint64_t* at = std::find(first, last, kGone);
    if (at == last)
        return false;
    // Into the gap, then past the places on either side that its order puts beyond it (gaps
    // stepped over): a cell laid out in set order stays so, whichever gap a place takes.
    *at = place;
    for (;;) {
        uint64_t* before = at;
        while (before != first && *--before == kGone) {
        }
        if (before == at || *before == kGone || *before < place)
            break;
        std::swap(*before, *at);
        at = before;
    }
    for (;;) {
        uint64_t* after = at + 1;
        while (after != last && *after == kGone)
            ++after;
        if (after == last || *after > place)
            break;
        std::swap(*after, *at);
        at = after;
    }
    return true;
}

void CObjectSetGrid::Enter(uint64_t place, const CELL_RECT& rect)
{
    if (rect.x0 == kListed) {
        ++m_changes;
        m_listed.push_back(place);
        return;
    }
    // A place coming back to a cell it left (a step taken back, a joint moved there and back)
    // finds a gap there and fills it: the lay-out is as it was, and the drift that would bring
    // the next compaction nearer goes back with it. So does a place coming to any cell with a
    // gap. Only a cell without one takes the place among its additions.
    bool added = false, filled = false;
    for (int y = rect.y0; y <= rect.y1; ++y)
        for (int x = rect.x0; x <= rect.x1; ++x) {
            const uint32_t cell = uint32_t(y * m_nx + x);
            if (FillGap(cell, place)) {
                filled = true;
                continue;
            }
            added = true;
            PLACE_LIST& list = m_added[cell];
            list.push_back(place);
            if (list.size() > m_crowdedFrom)
                m_crowded = true;
        }
    // An entry among the additions is a change even where other cells' gaps took the place;
    // filling gaps alone takes back the change leaving them made.
    if (added)
        ++m_changes;
    else if (filled && m_changes > 0)
        --m_changes;
}

void CObjectSetGrid::Leave(uint64_t place, const CELL_RECT& rect)
{
    auto drop = [place](auto& list) {
        auto it = std::find(list.begin(), list.end(), place);
        if (it == list.end())
            return false;
        *it = list.back();
        list.pop_back();
        return true;
    };
    if (rect.x0 == kListed) {
        // The list every query reads is one shorter.
        drop(m_listed);
        if (m_changes > 0)
            --m_changes;
        return;
    }
    // A cell holds the place either in its lay-out or among its additions, never in both.
    auto dropAdded = [this, &drop](uint32_t cell) {
        auto added = m_added.find(cell);
        if (added == m_added.end() || !drop(added->second))
            return false;
        if (added->second.empty())
            m_added.erase(added);
        return true;
    };
    const bool entered = (rect.y1 & kEnteredSince) != 0;
    const int y1 = rect.y1 & ~kEnteredSince;
    bool laidOut = false, fromAdditions = false;
    for (int y = rect.y0; y <= y1; ++y)
        for (int x = rect.x0; x <= rect.x1; ++x) {
            const uint32_t cell = uint32_t(y * m_nx + x);
            if (entered && dropAdded(cell)) {
                fromAdditions = true;
                continue;
            }
            const auto [first, last] = LaidOut(cell);
            uint64_t* it = std::find(first, last, place);
            if (it != last) {
                *it = kGone;
                laidOut = true;
                continue;
            }
            if (!entered && dropAdded(cell))
                fromAdditions = true;
        }
    // A place leaving the lay-out's array leaves a gap every query steps over; one leaving the
    // cells' additions takes back the change its entry made, even when it also leaves gaps
    // (moved by a little, it filled its gap in one cell and was added to the next): as its
    // entry counted one change, whether or not it also filled gaps, moving back takes it back.
    if (fromAdditions) {
        if (m_changes > 0)
            --m_changes;
    } else if (laidOut) {
        ++m_changes;
    }
}

std::pair<uint64_t*, uint64_t*> CObjectSetGrid::LaidOut(size_t cell)
{
    if (m_compacting && cell < m_folded)
        return {m_nextLaidOut.data() + m_nextStarts[cell], m_nextLaidOut.data() + m_nextStarts[cell + 1]};
    return {m_laidOut.data() + m_starts[cell], m_laidOut.data() + m_starts[cell + 1]};
}

std::pair<const uint64_t*, const uint64_t*> CObjectSetGrid::LaidOut(size_t cell) const
{
    if (m_compacting && cell < m_folded)
        return {m_nextLaidOut.data() + m_nextStarts[cell], m_nextLaidOut.data() + m_nextStarts[cell + 1]};
    return {m_laidOut.data() + m_starts[cell], m_laidOut.data() + m_starts[cell + 1]};
}

template <class Visit>
void CObjectSetGrid::ForCell(size_t cell, Visit&& visit) const
{
    const auto [first, last] = LaidOut(cell);
    for (const uint64_t* it = first; it != last; ++it)
        if (*it != kGone)
            visit(*it);
    if (!m_added.empty()) {
        auto added = m_added.find(uint32_t(cell));
        if (added != m_added.end())
            for (uint64_t place : added->second)
                visit(place);
    }
}

void CObjectSetGrid::Keep(uint64_t place, const SET_BOX& box)
{
    const CELL_RECT rect = RectOf(box);
    CELL_RECT entered = rect;
    entered.y1 |= kEnteredSince;
    if (CELL_RECT* kept = Find(place)) {
        if (kept->x0 == rect.x0 && kept->y0 == rect.y0 && kept->x1 == rect.x1 &&
            (kept->y1 & ~kEnteredSince) == rect.y1)
            return;
        Leave(place, *kept);
        *kept = entered;
    } else {
        KeepRect(place, entered);
    }
    Enter(place, rect);
    if (m_compacting && !m_held)
        CompactCells(m_cellsPerChange);
}

void CObjectSetGrid::Erase(uint64_t place)
{
    CELL_RECT* kept = Find(place);
    if (!kept)
        return;
    Leave(place, *kept);
    kept->x0 = kAbsent;
    if (m_compacting && !m_held)
        CompactCells(m_cellsPerChange);
}

void CObjectSetGrid::Compact(size_t changesLeft)
{
    if (m_compacting || m_held)
        return;
    const size_t cells = size_t(m_nx) * size_t(m_ny);
    m_compacting = true;
    m_folded = 0;
    m_changesBefore = m_changes;
    // A Keep counts at most two changes (out of the lay-out, into the additions): half the
    // changes left must fold every cell, and a little to spare.
    m_cellsPerChange = 2 * cells / std::max<size_t>(changesLeft / 2, 1) + 1;
    m_nextStarts.assign(cells + 1, 0);
    m_nextLaidOut.clear();
    m_nextLaidOut.reserve(m_laidOut.size());
}

void CObjectSetGrid::CompactCells(size_t count)
{
    const size_t cells = size_t(m_nx) * size_t(m_ny);
    const size_t end = std::min(cells, m_folded + count);
    for (size_t cell = m_folded; cell < end; ++cell) {
        for (uint32_t i = m_starts[cell]; i < m_starts[cell + 1]; ++i)
            if (m_laidOut[i] != kGone)
                m_nextLaidOut.push_back(m_laidOut[i]);
        if (!m_added.empty()) {
            auto added = m_added.find(uint32_t(cell));
            if (added != m_added.end()) {
                m_nextLaidOut.insert(m_nextLaidOut.end(), added->second.begin(), added->second.end());
                m_added.erase(added);
            }
        }
        m_nextStarts[cell + 1] = uint32_t(m_nextLaidOut.size());
        // Folded: queries and changes now find this cell in the new lay-out.
        m_folded = cell + 1;
    }
    if (m_folded < cells)
        return;
    m_starts.swap(m_nextStarts);
    m_laidOut.swap(m_nextLaidOut);
    std::vector<uint32_t>().swap(m_nextStarts);
    std::vector<uint64_t>().swap(m_nextLaidOut);
    m_compacting = false;
    m_folded = 0;
    // What changed while the cells were folded still counts; what came before is in the
    // lay-out now (the places on the list every query reads stay there, as at a lay-out).
    m_changes = m_changes > m_changesBefore ? m_changes - m_changesBefore : 0;
    ++m_compactions;
}

bool CObjectSetGrid::Collect(const SET_BOX& region, std::vector<uint64_t>& out) const
{
    const int x0 = Column(std::min(region.xmin, region.xmax)), x1 = Column(std::max(region.xmin, region.xmax));
    const int y0 = Row(std::min(region.ymin, region.ymax)), y1 = Row(std::max(region.ymin, region.ymax));
    if (int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) * 4 > m_boxCells)
        return false;
    out.insert(out.end(), m_listed.begin(), m_listed.end());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            ForCell(size_t(y) * size_t(m_nx) + size_t(x), [&out](uint64_t place) { out.push_back(place); });
    return true;
}

bool CObjectSetGrid::OneCell(const SET_BOX& region, PLACES cell[2]) const
{
    const int x = Column(std::min(region.xmin, region.xmax));
    const int y = Row(std::min(region.ymin, region.ymax));
    // The same refusal as Collect's, so that both answer for the same regions.
    if (4 > m_boxCells || !m_listed.empty() || Column(std::max(region.xmin, region.xmax)) != x ||
        Row(std::max(region.ymin, region.ymax)) != y)
        return false;
    const size_t at = size_t(y) * size_t(m_nx) + size_t(x);
    cell[0] = LaidOut(at);
    cell[1] = PLACES{nullptr, nullptr};
    if (!m_added.empty())
        if (auto added = m_added.find(uint32_t(at)); added != m_added.end())
            cell[1] = PLACES{added->second.data(), added->second.data() + added->second.size()};
    return true;
}
