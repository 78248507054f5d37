#pragma once
// CDuplicateIndex: while a command offers many copies to one window (PASTE, ARRAY, FASTCOPY),
// the objects of the window by type and by the place of their first vertex, so that the
// search for an equal object (CDrawObject::FindDuplicate) looks at the objects there instead of
// walking the whole plan for every copy. The index holds ids, checked against the window each
// time; when the window holds objects the index was not told of, it starts again.
//
// The index takes in only the part of the plan the copies reach: square tiles of cells, each
// filled from the window's object set (a look-up by box) the first time a copy looks at or
// lands in it, so that a step costs what it copies, not the plan; a tile beyond where the
// window's objects lay at the start holds only copies and needs no look-up. Should the
// look-ups come to cost as much as a pass over the window, the rest of the window is taken
// in one pass.
// Within a cell the ids come in the window's set order as it stood when the index (re)started,
// then the objects told of (Add) in the order they came.
//
// While it lives it is the window's index; a window without one is searched object by object.

#include "geometry/Records.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CDrawObject;
class CDrawWnd;

class CDuplicateIndex {
public:
    explicit CDuplicateIndex(CDrawWnd& window);
    ~CDuplicateIndex();
    CDuplicateIndex(const CDuplicateIndex&) = delete;
    CDuplicateIndex& operator=(const CDuplicateIndex&) = delete;

    // The index of the window, or null.
    static CDuplicateIndex* For(const CDrawWnd* window);

    // Whether the index can answer for the object: every vertex lies where the tolerance of
    // the equality rule is smaller than a cell.
    static bool Covers(const CDrawObject& object);
    // The objects of the object's type whose first vertex lies in a cell at or beside one of
    // the object's vertices (every object equal to it is among them).
    std::vector<CDrawObject*> Candidates(const CDrawObject& object);
    // An object that joined the window.
    void Add(const CDrawObject& object);

    // How many tiles were filled by a look-up, and whether the whole window was taken in
    // (for checks and measurements).
    size_t FilledTiles() const { return m_tileFills; }
    bool TookWholeWindow() const { return m_whole; }

private:
    static uint64_t Key(int32_t type, int64_t cx, int64_t cy);
    static uint64_t TileKey(int64_t tx, int64_t ty);
    // Forgets what was taken in; the window's objects are taken afresh as copies reach them.
    void Restart();
    // Takes in the objects of the window whose first vertex lies in the tile, in set order,
    // all but `skip`; when the look-ups have cost as much as a pass, the whole window instead.
    void FillTile(int64_t tx, int64_t ty, const CDrawObject* skip);
    // Takes in every object of the tiles not yet filled, in set order, all but `skip`.
    void FillRest(const CDrawObject* skip);
    bool IsFilled(int64_t tx, int64_t ty) const;
    // Enters the object in its cell when its first vertex lies within reach.
    void Enter(const CDrawObject& object);

    CDrawWnd& m_window;
    CDuplicateIndex* m_previous;
    const CDrawWnd* m_previousWindow;
    std::unordered_map<uint64_t, std::vector<int32_t>> m_cells;
    std::unordered_set<uint64_t> m_filledTiles;
    bool m_whole = false;
    // The window's count the index stands for: the objects there at the (re)start and those
    // told of since.
    int64_t m_indexed = 0;
    // What the look-ups since the (re)start have cost (objects found and a share per look-up),
    // and what they may cost before the rest is taken in one pass.
    // Where the boxes of the window's objects reached at the (re)start.
    BOX2D m_reach;
    size_t m_work = 0;
    size_t m_budget = 0;
    size_t m_tileFills = 0;
    std::vector<void*> m_found;
};
