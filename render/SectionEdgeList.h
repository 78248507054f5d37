#pragma once
// The projected pieces of one section run and the grid over the drawing that bounds which
// pieces are tested against each other. Equal axis-parallel pieces are found through a hash
// of their rounded ends, so adding stays linear on large buildings. A removed piece leaves a
// null slot; indices of the others stay valid.

#include "render/SectionEdge.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CSectionEdgeList {
public:
    // The smallest grid side, and the one beyond which more cells no longer pay.
    static constexpr int kMinGridSide = 100;
    static constexpr int kMaxGridSide = 2000;

    int32_t Count() const { return int32_t(m_edges.size()); }
    SECTION_EDGE* At(int32_t index) const { return m_edges[size_t(index)].get(); }
    // The live pieces, in list order.
    std::vector<const SECTION_EDGE*> Live() const;

    // An axis-parallel piece whose 3D edge equals a listed one of its orientation takes its
    // place, and the old one goes: the edge is drawn when the faces of all pieces that stood
    // for it form a crease, and hidden when they are one flat surface of one joint class
    // (contact faces between solids left aside). Then the piece is appended. Returns its index.
    int32_t Add(std::unique_ptr<SECTION_EDGE> edge);
    // Appended without the equal-piece check and without entering the grid.
    int32_t Append(std::unique_ptr<SECTION_EDGE> edge);
    // Room for that many pieces in all, so that a large run does not grow the list and the
    // equal-piece hash step by step.
    void Reserve(int32_t count);
    void Remove(int32_t index);
    // Pieces never listed because nearer faces covered every piece of their face: the grid
    // is sized as if they were, so that pieces are split in the same order.
    void CountLeftOut(int32_t pieces) { m_leftOut += pieces; }
    int32_t LeftOutCount() const { return m_leftOut; }

    // Lays the grid over the box (xmin, zmin, xmax, zmax) with side cells per axis.
    void MakeGrid(const BOX2D& box, int side);
    // The grid side for a run of that many pieces.
    static int GridSideFor(int32_t edgeCount, int requestedSide);
    int GridSide() const { return m_side; }
    bool HasGrid() const { return !m_cells.empty(); }
    void AddToGrid(int32_t index);
    // The first and last column and row of the piece's box, clamped to the grid.
    void CellRange(const SECTION_EDGE& edge, int& c0, int& r0, int& c1, int& r1) const;
    const std::vector<int32_t>& Cell(int column, int row) const
    {
        return m_cells[size_t(row) * size_t(m_side) + size_t(column)];
    }
    // Cuts the piece at the point (when it differs from both ends): the rest becomes a new
    // piece, appended and entered into the grid. Returns its index or -1.
    int32_t Split(int32_t index, const POINT2D& point);

private:
    struct Key {
        int64_t v[6];
        uint8_t orientation;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    static Key KeyOf(const SECTION_EDGE& edge);
    bool EdgeTouchesCell(const SECTION_EDGE& edge, int column, int row) const;

    // The pieces of one key, chained through m_nextEqual in the order they were listed.
    struct CHAIN {
        int32_t first = -1, last = -1;
    };

    std::vector<std::unique_ptr<SECTION_EDGE>> m_edges;
    std::vector<int32_t> m_nextEqual;
    std::unordered_map<Key, CHAIN, KeyHash> m_equal;
    BOX2D m_box{};
    int m_side = 0;
    double m_cellWidth = 1.0, m_cellHeight = 1.0;
    std::vector<std::vector<int32_t>> m_cells;
    int32_t m_leftOut = 0;
};
