#pragma once
// CObjectSetGrid: the places of an object set's items (bucket << 32 | array slot) in a uniform
// grid of cells, each in every cell its box covers, kept current as items come, go and move.
// A box covering very many cells, or one with a NaN or an inverted side, is kept in a list
// that every query reads. The grid reaches beyond the boxes it was laid out over, so that a
// set growing outward stays in real cells; boxes beyond even that go to its border cells
// (queries are clamped the same way), so that they are still found; the owner lays a new grid
// out once many changes have come in (Changes), or has the grid fold its changes back into its
// lay-out a few cells per change (Compact), so that no single edit pays a whole lay-out.

#include "geometry/ObjectPool.h"
#include "geometry/ObjectSet.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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
    // The places Collect would add for a region lying in one cell, read where they lie: true
    // when the region lies in one cell and no place is on the list every query reads, with
    // cell[0] the cell's places of the lay-out (kGone where one left) and cell[1] those
    // entered there since; false (Collect then has the answer) otherwise.
    using PLACES = std::pair<const uint64_t*, const uint64_t*>;
    bool OneCell(const SET_BOX& region, PLACES cell[2]) const;
    // What a place left behind in a cell's places of the lay-out.
    static constexpr uint64_t kGone = ~uint64_t(0);
    // How far the grid has drifted from its lay-out: places entered since (less those taken
    // out again) and places gone from the lay-out's array; the most there is once a cell has
    // grown far beyond the fullest one of the lay-out (boxes gathering beyond the grid), when
    // the grid is better laid out again. Taking back an addition and making it again (undo
    // and redo) leaves it as it was, and so does a laid-out place that leaves its cells and
    // comes back to them (it fills the gap it left).
    size_t Changes() const { return m_crowded ? SIZE_MAX : m_changes; }

    // Folds the changes into a fresh lay-out on the same cells, a slice with each change to come
    // (Keep, Erase): done within about changesLeft / 2 of them, when Changes counts only those
    // made since it began. Nothing when it is under way already or the grid is held.
    void Compact(size_t changesLeft);
    bool IsCompacting() const { return m_compacting; }
    // How many times the changes were folded in (for checks).
    size_t Compactions() const { return m_compactions; }
    // While held (a pass over every item is under way, after which the owner lays a grid out
    // if it dropped this one), no compaction starts or goes on: the pass may move every box.
    void Hold(bool held) { m_held = held; }
    bool IsHeld() const { return m_held; }
    // How many places the grid was laid out over: its cells fit about that many.
    size_t LaidOutCount() const { return m_laidOutCount; }
    // Where cell (0, 0) begins, and how wide every cell is (for checks).
    void GetCells(double* x, double* y, double* side) const
    {
        *x = m_xmin;
        *y = m_ymin;
        *side = m_cell;
    }

private:
    // A place's cells, or one of the marks below in x0.
    struct CELL_RECT {
        uint16_t x0, y0, x1, y1;
    };
    static constexpr uint16_t kAbsent = 0xFFFF;
    static constexpr uint16_t kListed = 0xFFFE;
    // Set in y1 of a place's kept cells (above every cell number) when it was entered since the
    // lay-out: its leaving looks among the cells' additions first, which it entered a moment
    // ago as often as not (a line drawn and taken back, a pick's line replaced), before the
    // lay-out's array of the cell, which is cold on a large plan. Only an order: a folding
    // moves additions into the lay-out, where the leaving still finds them.
    static constexpr uint16_t kEnteredSince = 0x8000;

    CELL_RECT RectOf(const SET_BOX& box) const;
    int Column(double x) const;
    int Row(double y) const;
    CELL_RECT* Find(uint64_t place);
    // Keeps the rectangle as the item's at its place, growing the table to reach it.
    void KeepRect(uint64_t place, const CELL_RECT& rect);
    void Enter(uint64_t place, const CELL_RECT& rect);
    // Puts the place into a gap among the cell's places of the lay-out, keeping them in set
    // order where they were; false when the cell has no gap.
    bool FillGap(size_t cell, uint64_t place);
    void Leave(uint64_t place, const CELL_RECT& rect);

    // The cell's entries: those of the lay-out, in one array (kGone where one left), then
    // those entered since, kept per cell aside.
    template <class Visit>
    void ForCell(size_t cell, Visit&& visit) const;
    // The cell's range of the lay-out: the folded one's for the cells folded so far.
    std::pair<uint64_t*, uint64_t*> LaidOut(size_t cell);
    std::pair<const uint64_t*, const uint64_t*> LaidOut(size_t cell) const;
    // Folds the next cells of a compaction under way; swaps the lay-outs after the last.
    void CompactCells(size_t cells);

    double m_xmin = 0.0, m_ymin = 0.0, m_cell = 1.0;
    int m_nx = 1, m_ny = 1;
    int64_t m_boxCells = 1;   // the cells of the boxes' own area, without the spare ones
    std::vector<uint32_t> m_starts;     // cell c's entries of the lay-out: [m_starts[c], m_starts[c + 1])
    std::vector<uint64_t> m_laidOut;
    // The places entered since the lay-out come and go one by one as the plan is edited: their
    // blocks (a cell's list, the map's node) come from the pool kept apart from the plan, where
    // the block a place leaving a cell frees is the next one handed out for its size, still in
    // the cache; the heap's free lists on a large plan hand out memory long out of it.
    using PLACE_LIST = std::vector<uint64_t, PoolAllocator<uint64_t, true>>;
    std::unordered_map<uint32_t, PLACE_LIST, std::hash<uint32_t>, std::equal_to<uint32_t>,
                       PoolAllocator<std::pair<const uint32_t, PLACE_LIST>, true>>
        m_added;
    std::vector<uint64_t> m_listed;
    // Per bucket, per array slot: the cells the place is in.
    std::vector<std::vector<CELL_RECT>> m_rects;
    size_t m_changes = 0;
    size_t m_crowdedFrom = 0;
    bool m_crowded = false;
    size_t m_laidOutCount = 0;
    // A compaction under way: cells [0, m_folded) are in m_nextStarts / m_nextLaidOut, their
    // additions folded in; the changes counted before it began, which it takes back at its end.
    std::vector<uint32_t> m_nextStarts;
    std::vector<uint64_t> m_nextLaidOut;
    size_t m_folded = 0;
    size_t m_cellsPerChange = 0;
    size_t m_changesBefore = 0;
    size_t m_compactions = 0;
    bool m_compacting = false;
    bool m_held = false;
};

// Lays the set's grid out now when it has none (none made yet, or dropped after many changes),
// or one sized for a set far smaller or larger, and its walks would take items from one: an
// owner that has just walked every item (a whole regeneration) pays for it there rather than
// the next pick. Ends a hold (HoldObjectSetGrid).
void LayOutObjectSetGrid(const CObjectSet& set);
// Whether the set has a grid laid out (for checks).
bool HasObjectSetGrid(const CObjectSet& set);
// The set's grid if one is laid out, else null (for checks).
const CObjectSetGrid* GetObjectSetGrid(const CObjectSet& set);
// A pass over every item that may move every box begins: the grid follows its changes without
// folding them in, and is dropped as before once they are many; LayOutObjectSetGrid ends it.
void HoldObjectSetGrid(const CObjectSet& set);
