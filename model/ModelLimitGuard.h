#pragma once
// CModelLimitGuard: no step of a drawing window leaves the model limit. A project holding a
// coordinate beyond +-1e9 (or one that is not finite) saves but never reopens, and whatever
// typed value, click or edit made it, the step that made it ends in the window's history.
// So the guard watches the step, not the cursor: the window's outermost input handler (and
// the few ways in that bypass it) opens one, and when it closes, a step that pushed records
// and left an object with a point beyond the limit (or a box that is not finite) is taken back
// whole: the running command is given up, the records are undone and dropped, the redo part
// comes back, and the user sees the limit in one message box. Objects that already lay beyond before the step
// (planted without a step) do not count against it.

#include <cstddef>
#include <cstdint>
#include <vector>

class CDrawObject;
class CDrawWnd;
class CNode;

class CModelLimitGuard {
public:
    // Opens a watch over the window's step; a watch opened inside another joins it.
    explicit CModelLimitGuard(CDrawWnd& window) : m_window(window) { Open(window); }
    ~CModelLimitGuard() { Close(m_window); }
    CModelLimitGuard(const CModelLimitGuard&) = delete;
    CModelLimitGuard& operator=(const CModelLimitGuard&) = delete;

    // The same pair for scopes that cannot hold a guard object (the window's input scope).
    static void Open(CDrawWnd& window);
    static void Close(CDrawWnd& window);

    // The objects of the window with a point beyond the model limit or a box that is not
    // finite, in set order (at most limit of them). The kept boxes hold the points, so the
    // walk passes over every block of boxes lying inside the limit: it costs the blocks, not
    // the objects.
    static std::vector<const CDrawObject*> ObjectsBeyond(const CDrawWnd& window, std::size_t limit = 1);
    // The first joint of the window beyond the limit (a walk over every joint); null if none.
    static const CNode* JointBeyond(const CDrawWnd& window);
    // True when every point of the window's contour lies within the limit.
    static bool ContourFits(const CDrawWnd& window);
    // True when nothing of the window lies beyond the limit.
    static bool Holds(const CDrawWnd& window);

private:
    CDrawWnd& m_window;
};
