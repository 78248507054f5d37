#pragma once
// CModelLimitGuard: no step of a drawing window leaves the model limit. A project holding a
// coordinate beyond +-1e9 (or one that is not finite) saves but never reopens, and whatever
// typed value, click or edit made it, the step that made it ends in the window's history.
// So the guard watches the step, not the cursor: the window's outermost input handler (and
// the few ways in that bypass it) opens one, and when it closes, a step that pushed records
// and left an object the reader would refuse is taken back whole: the running command is
// given up, the records are undone and dropped, the redo part comes back, and the user sees
// the limit in one message box. The objects the step made or changed (the window notes them
// while a step is watched) are judged by their records, written and read back as a save and
// an open would; others drawn past the limit by their points and, when those fit, their
// records. Objects that already lay beyond before the step (planted without a step) do not
// count against it. The same close takes back a step that leaves an object outside its host
// (an opening outside its wall's free faces) where it lay inside before (HostedObjects.h).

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

    // The objects of the window drawn past the model limit with a point beyond it, a box that
    // is not finite or a record that does not read back, in set order (at most limit of them).
    // The kept boxes hold the points, so the walk passes over every block of boxes lying
    // inside the limit: it costs the blocks, not the objects.
    static std::vector<const CDrawObject*> ObjectsBeyond(const CDrawWnd& window, std::size_t limit = 1);
    // The first object of the window whose record the reader would refuse, judged whole for
    // every object drawn within kReadBackMargin of the limit or past it (a record may hold a
    // number a little past what is drawn, such as where a text's typing ended); null if none.
    // What a save checks before it writes.
    static constexpr double kReadBackMargin = 1e6;
    static const CDrawObject* ObjectNotReadable(const CDrawWnd& window);
    // True when the object's record, written as a save writes it, reads back: the reader
    // refuses every coordinate, size and elevation beyond the limit, and only the record
    // knows which of an object's numbers those are (a circle's radius, a text's height).
    static bool RecordReadsBack(const CDrawObject& object);
    // The objects of the list whose records do not read back (RecordReadsBack false), in
    // list order: the same verdicts, at a fraction of the cost per object for long lists.
    static std::vector<const CDrawObject*> RecordsNotReadingBack(const std::vector<const CDrawObject*>& objects);
    // The first joint of the window beyond the limit (a walk over every joint); null if none.
    static const CNode* JointBeyond(const CDrawWnd& window);
    // True when every point of the window's contour lies within the limit.
    static bool ContourFits(const CDrawWnd& window);
    // True when nothing of the window lies beyond the limit.
    static bool Holds(const CDrawWnd& window);

private:
    CDrawWnd& m_window;
};
