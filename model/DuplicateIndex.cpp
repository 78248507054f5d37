#include "model/DuplicateIndex.h"

#include "geometry/ObjectSet.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells of 1 m: within +-1e6 the equality tolerance, (|p| + 1) * 1e-7, stays below a tenth.
constexpr double kCell = 1.0;
constexpr double kReach = 1e6;
// Tiles of 8 x 8 cells: a copy's neighbourhood (the cells at and beside its vertices) meets a
// few of them, and one look-up by box fills each.
constexpr int kTileShift = 3;
// What one look-up by box costs beside the objects it finds, in objects a pass would read.
constexpr size_t kLookUpCost = 32;

CDuplicateIndex* g_index = nullptr;
const CDrawWnd* g_window = nullptr;

int64_t Cell(double v)
{
    return static_cast<int64_t>(std::floor(v / kCell));
}

int64_t Tile(int64_t cell)
{
    return cell >> kTileShift;   // rounds down for negative cells too
}

bool WithinReach(double x, double y)
{
    return std::fabs(x) < kReach && std::fabs(y) < kReach;
}

}  // namespace

CDuplicateIndex::CDuplicateIndex(CDrawWnd& window)
    : m_window(window), m_previous(g_index), m_previousWindow(g_window)
{
    g_index = this;
    g_window = &window;
    Restart();
}

CDuplicateIndex::~CDuplicateIndex()
{
    g_index = m_previous;
    g_window = m_previousWindow;
}

CDuplicateIndex* CDuplicateIndex::For(const CDrawWnd* window)
{
    return window && window == g_window ? g_index : nullptr;
}

bool CDuplicateIndex::Covers(const CDrawObject& object)
{
    if (object.GetVertexCount() == 0)
        return false;
    for (int i = 0; i < object.GetVertexCount(); ++i)
        if (!WithinReach(object.X(i), object.Y(i)))
            return false;
    return true;
}

uint64_t CDuplicateIndex::Key(int32_t type, int64_t cx, int64_t cy)
{
    // Cells lie within +-2^21 of the origin (the reach), types below 2^16.
    return (uint64_t(uint32_t(type) & 0xFFFF) << 48) | (uint64_t(cx + (1 << 23)) & 0xFFFFFF) << 24 |
           (uint64_t(cy + (1 << 23)) & 0xFFFFFF);
}

uint64_t CDuplicateIndex::TileKey(int64_t tx, int64_t ty)
{
    return (uint64_t(tx + (1 << 23)) & 0xFFFFFF) << 24 | (uint64_t(ty + (1 << 23)) & 0xFFFFFF);
}

void CDuplicateIndex::Restart()
{
    m_cells.clear();
    m_filledTiles.clear();
    m_whole = false;
    m_indexed = m_window.GetObjects().GetCount();
    // Where the first vertices of the objects here can lie: the hull of their kept boxes and
    // first vertices, found by the walk of a growing hull (it passes over the blocks of boxes
    // already inside, so it costs about the plan's outline, not the plan).
    BOX2D reach{1.7e200, 1.7e200, -1.7e200, -1.7e200};
    m_window.GetObjects().ForEachBeyond(reach, [&reach](void* item) {
        const auto* object = static_cast<const CDrawObject*>(item);
        const BOX2D box = object->GetSetBox();
        // fmin and fmax pass over a NaN side; the first vertex stands in for it.
        reach = BOX2D{std::fmin(reach.xmin, box.xmin), std::fmin(reach.ymin, box.ymin),
                      std::fmax(reach.xmax, box.xmax), std::fmax(reach.ymax, box.ymax)};
        if (object->GetVertexCount() > 0)
            reach = BOX2D{std::fmin(reach.xmin, object->X(0)), std::fmin(reach.ymin, object->Y(0)),
                          std::fmax(reach.xmax, object->X(0)), std::fmax(reach.ymax, object->Y(0))};
    });
    m_reach = reach;
    m_work = 0;
    // The look-ups may cost what one pass over the window would; after that the pass is paid
    // once and no look-up follows.
    m_budget = size_t(m_indexed);
}

bool CDuplicateIndex::IsFilled(int64_t tx, int64_t ty) const
{
    return m_whole || m_filledTiles.count(TileKey(tx, ty)) != 0;
}

void CDuplicateIndex::Enter(const CDrawObject& object)
{
    if (object.GetVertexCount() == 0 || !WithinReach(object.X(0), object.Y(0)))
        return;
    m_cells[Key(object.GetType(), Cell(object.X(0)), Cell(object.Y(0)))].push_back(object.GetId());
}

void CDuplicateIndex::FillTile(int64_t tx, int64_t ty, const CDrawObject* skip)
{
    const double x0 = double(tx << kTileShift) * kCell, y0 = double(ty << kTileShift) * kCell;
    const double side = double(int64_t(1) << kTileShift) * kCell;
    // Beyond the reach of the window's boxes at the start only objects told of since lie
    // there (copies landing off the plan), and each of them is entered as it comes.
    if (x0 > m_reach.xmax || x0 + side < m_reach.xmin || y0 > m_reach.ymax || y0 + side < m_reach.ymin) {
        m_filledTiles.insert(TileKey(tx, ty));
        return;
    }
    if (m_work + kLookUpCost > m_budget) {
        FillRest(skip);
        return;
    }
    m_filledTiles.insert(TileKey(tx, ty));
    // Every object whose first vertex lies in the tile has a kept box that meets it (the box
    // holds the vertices); the box look-up may bring more, which the test on the first vertex
    // leaves out.
    CBoxFilter filter;
    filter.AtMost(CBoxFilter::XMIN, x0 + side)
        .AtLeast(CBoxFilter::XMAX, x0)
        .AtMost(CBoxFilter::YMIN, y0 + side)
        .AtLeast(CBoxFilter::YMAX, y0);
    m_found.clear();
    m_window.GetObjects().CollectPassing(filter, m_found);
    m_work += kLookUpCost + m_found.size();
    ++m_tileFills;
    for (void* item : m_found) {
        const auto* object = static_cast<const CDrawObject*>(item);
        if (object == skip || object->GetVertexCount() == 0 || !WithinReach(object->X(0), object->Y(0)))
            continue;
        if (Tile(Cell(object->X(0))) == tx && Tile(Cell(object->Y(0))) == ty)
            Enter(*object);
    }
}

void CDuplicateIndex::FillRest(const CDrawObject* skip)
{
    for (const CDrawObject* object : m_window.GetObjects()) {
        if (object == skip || object->GetVertexCount() == 0 || !WithinReach(object->X(0), object->Y(0)))
            continue;
        if (!m_filledTiles.count(TileKey(Tile(Cell(object->X(0))), Tile(Cell(object->Y(0))))))
            Enter(*object);
    }
    m_whole = true;
    m_filledTiles.clear();
}

void CDuplicateIndex::Add(const CDrawObject& object)
{
    // Objects that joined behind the index's back: the next look-up starts again anyway.
    if (++m_indexed != m_window.GetObjects().GetCount())
        return;
    if (object.GetVertexCount() == 0 || !WithinReach(object.X(0), object.Y(0)))
        return;
    // The object's tile is filled first without it, so that it comes after the objects there,
    // as every object told of does.
    const int64_t tx = Tile(Cell(object.X(0))), ty = Tile(Cell(object.Y(0)));
    if (!IsFilled(tx, ty))
        FillTile(tx, ty, &object);
    Enter(object);
}

std::vector<CDrawObject*> CDuplicateIndex::Candidates(const CDrawObject& object)
{
    // Objects that joined the window behind the index's back (a wall split by a new one).
    if (m_indexed != m_window.GetObjects().GetCount())
        Restart();
    std::vector<CDrawObject*> out;
    const int32_t type = object.GetType();
    for (int i = 0; i < object.GetVertexCount(); ++i) {
        const int64_t cx = Cell(object.X(i));
        const int64_t cy = Cell(object.Y(i));
        for (int64_t tx = Tile(cx - 1); tx <= Tile(cx + 1); ++tx)
            for (int64_t ty = Tile(cy - 1); ty <= Tile(cy + 1); ++ty)
                if (!IsFilled(tx, ty))
                    FillTile(tx, ty, nullptr);
        for (int64_t x = cx - 1; x <= cx + 1; ++x)
            for (int64_t y = cy - 1; y <= cy + 1; ++y) {
                const auto it = m_cells.find(Key(type, x, y));
                if (it == m_cells.end())
                    continue;
                for (int32_t id : it->second) {
                    CDrawObject* candidate = m_window.FindObjectById(id);
                    if (candidate && candidate != &object &&
                        std::find(out.begin(), out.end(), candidate) == out.end())
                        out.push_back(candidate);
                }
            }
    }
    return out;
}
