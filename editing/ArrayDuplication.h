#pragma once
// CArrayDuplication: what "ARRAY" does once its dialog is closed with sound values. The
// selection, with the objects it depends on, is copied count times in a row, copy k moved by k
// steps; each pass renumbers the copies with their links, so the copies of a wall and its door
// are linked to each other and never to the sources. The whole row is one undo step.

#include <cstdint>
#include <memory>

class CDrawWnd;

// The progress of a run as the program shows it: Begin with the number of copies, Step after
// each copy, answering false once the user chose to stop.
class CArrayProgress {
public:
    virtual ~CArrayProgress() = default;
    virtual void Begin(int32_t copies) = 0;
    virtual bool Step() = 0;
};
// Makes the progress of a run (the program installs its progress dialog); without one a run
// shows nothing and cannot be stopped. Returns the maker it replaces.
using ArrayProgressMaker = std::unique_ptr<CArrayProgress> (*)();
ArrayProgressMaker SetArrayProgressMaker(ArrayProgressMaker maker);

class CArrayDuplication {
public:
    enum : int {
        IDS_BAD_COUNT = 20150,
        IDS_BAD_SPACING = 20160,
        IDS_TOO_MANY_COPIES = 20151,   // "... en çok 1000000 ..."
        IDS_COPYING = 11,              // "Objeler çoğaltılıyor."
        IDS_UNDO_ARRAY = 3200,
    };
    // The type of the spacings: between neighbouring copies, or the total over all of them.
    enum : int { TYPE_TOTAL = 0, TYPE_BETWEEN = 1 };

    // A run makes at most this many objects (about 0.8 kB and tens of microseconds each): a
    // larger count would fill the memory for hours.
    static constexpr int64_t kMaxCopies = 1000000;

    // 0 when the values may run, else the message that refuses them: a count below 1, a
    // count beyond kMaxCopies, or both spacings within 1e-7 of zero.
    static int Check(int64_t count, double x, double y);
    // Whether count copies of the selection (with what it depends on) stay within kMaxCopies
    // objects.
    static bool FitsCopyBound(CDrawWnd& window, int64_t count);
    // Whether the farthest copy of the selection (and what it depends on) keeps every vertex
    // within the model limit; the nearer copies lie between it and the sources.
    static bool FitsModelLimit(CDrawWnd& window, int32_t count, double x, double y, int type);
    // Makes the copies as one step; returns the number of objects made. A count the checks
    // refuse makes nothing; a run the user stops leaves the drawing and its history as they
    // were and returns 0.
    static int32_t Run(CDrawWnd& window, int32_t count, double x, double y, int type);
};
