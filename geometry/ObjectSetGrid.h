#pragma once
// CObjectSetGrid: the places of an object set's items (bucket << 32 | array slot) in a uniform
// grid of cells, each in every cell its box covers, kept current as items come, go and move.
// A box covering very many cells, or one with a NaN or an inverted side, is kept in a list
// that every query reads. The grid reaches beyond the boxes it was laid out over, so that a
// set growing outward stays in real cells; boxes beyond even that go to its border cells
// (queries are clamped the same way), so that they are still found; the owner lays a new grid
// out once many changes have come in (Changes).

#include "geometry/ObjectSet.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class CObjectSetGrid {
public:
    // Lays the grid out over the boxes and enters them.
    explicit CObjectSetGrid(const std::vector<std::pair<uint64_t, SET_BOX>>& items);

    // Enters the place with its box, or moves it to the box's cells when it is in already.
    void Keep(uint64_t place, const SET_BOX& box);
    // Takes the place out (nothing when it is not in).
    void Erase(uint64_t place);
    // Adds to out every place whose cells meet the region (and every listed one), in no
    // particular order, some more than once; false, adding nothing, when the region covers
    // more cells than a quarter of those the boxes spanned at the lay-out (a pass over every
    // box is then as quick).
    bool Collect(const SET_BOX& region, std::vector<uint64_t>& out) const;
    // How far the grid has drifted from its lay-out: places entered since (less those taken
    // out again) and places gone from the lay-out's array; the most there is once a cell has
    // grown far beyond the fullest one of the lay-out (boxes gathering beyond the grid), when
    // the grid is better laid out again. Taking back an addition and making it again (undo
    // and redo) leaves it as it was.
    size_t Changes() const { return m_crowded ? SIZE_MAX : m_changes; }

private:
    // A place's cells, or one of the marks below in x0.
    struct CELL_RECT {
        uint16_t x0, y0, x1, y1;
    };
    static constexpr uint16_t kAbsent = 0xFFFF;
    static constexpr uint16_t kListed = 0xFFFE;

    CELL_RECT RectOf(const SET_BOX& box) const;
    int Column(double x) const;
    int Row(double y) const;
    CELL_RECT* Find(uint64_t place);
    // Keeps the rectangle as the item's at its place, growing the table to reach it.
    void KeepRect(uint64_t place, const CELL_RECT& rect);
    void Enter(uint64_t place, const CELL_RECT& rect);
    void Leave(uint64_t place, const CELL_RECT& rect);

    // The cell's entries: those of the lay-out, in one array (kGone where one left), then
    // those entered since, kept per cell aside.
    template <class Visit>
    void ForCell(size_t cell, Visit&& visit) const;

    static constexpr uint64_t kGone = ~uint64_t(0);
    double m_xmin = 0.0, m_ymin = 0.0, m_cell = 1.0;
    int m_nx = 1, m_ny = 1;
    int64_t m_boxCells = 1;   // the cells of the boxes' own area, without the spare ones
    std::vector<uint32_t> m_starts;     // cell c's entries of the lay-out: [m_starts[c], m_starts[c + 1])
    std::vector<uint64_t> m_laidOut;
    std::unordered_map<uint32_t, std::vector<uint64_t>> m_added;
    std::vector<uint64_t> m_listed;
    // Per bucket, per array slot: the cells the place is in.
    std::vector<std::vector<CELL_RECT>> m_rects;
    size_t m_changes = 0;
    size_t m_crowdedFrom = 0;
    bool m_crowded = false;
};

// Lays the set's grid out now when it has none (none made yet, or dropped after many changes)
// and its walks would take items from one: an owner that has just walked every item (a whole
// regeneration) pays for it there rather than the next pick.
void LayOutObjectSetGrid(const CObjectSet& set);
// Whether the set has a grid laid out (for checks).
bool HasObjectSetGrid(const CObjectSet& set);
