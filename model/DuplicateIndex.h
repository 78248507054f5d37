#pragma once
// CDuplicateIndex: while a command offers many copies to one window (PASTE, ARRAY, FASTCOPY),
// the objects of the window by type and by the place of their first vertex, so that the
// search for an equal object (CDrawObject::FindDuplicate) looks at the objects there instead of
// walking the whole plan for every copy. The index holds ids, checked against the window each
// time; when the window holds objects the index was not told of, it is built again.
//
// While it lives it is the window's index; a window without one is searched object by object.

#include <cstdint>
#include <unordered_map>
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

private:
    static uint64_t Key(int32_t type, int64_t cx, int64_t cy);
    void Build();

    CDrawWnd& m_window;
    CDuplicateIndex* m_previous;
    const CDrawWnd* m_previousWindow;
    std::unordered_map<uint64_t, std::vector<int32_t>> m_cells;
    int64_t m_indexed = 0;
};
