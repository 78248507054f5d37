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

CDuplicateIndex* g_index = nullptr;
const CDrawWnd* g_window = nullptr;

int64_t Cell(double v)
{
    return static_cast<int64_t>(std::floor(v / kCell));
}

}  // namespace

CDuplicateIndex::CDuplicateIndex(CDrawWnd& window)
    : m_window(window), m_previous(g_index), m_previousWindow(g_window)
{
    g_index = this;
    g_window = &window;
    Build();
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
        if (!(std::fabs(object.X(i)) < kReach && std::fabs(object.Y(i)) < kReach))
            return false;
    return true;
}

uint64_t CDuplicateIndex::Key(int32_t type, int64_t cx, int64_t cy)
{
    // Cells lie within +-2^21 of the origin (the reach), types below 2^16.
    return (uint64_t(uint32_t(type) & 0xFFFF) << 48) | (uint64_t(cx + (1 << 23)) & 0xFFFFFF) << 24 |
           (uint64_t(cy + (1 << 23)) & 0xFFFFFF);
}

void CDuplicateIndex::Build()
{
    m_cells.clear();
    m_indexed = 0;
    for (const CDrawObject* object : m_window.GetObjects())
        Add(*object);
}

void CDuplicateIndex::Add(const CDrawObject& object)
{
    ++m_indexed;
    if (object.GetVertexCount() == 0 || !(std::fabs(object.X(0)) < kReach && std::fabs(object.Y(0)) < kReach))
        return;
    m_cells[Key(object.GetType(), Cell(object.X(0)), Cell(object.Y(0)))].push_back(object.GetId());
}

std::vector<CDrawObject*> CDuplicateIndex::Candidates(const CDrawObject& object)
{
    // Objects that joined the window behind the index's back (a wall split by a new one).
    if (m_indexed != m_window.GetObjects().GetCount())
        Build();
    std::vector<CDrawObject*> out;
    const int32_t type = object.GetType();
    for (int i = 0; i < object.GetVertexCount(); ++i) {
        const int64_t cx = Cell(object.X(i));
        const int64_t cy = Cell(object.Y(i));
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
