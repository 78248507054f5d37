#pragma once
// CArrayDuplication: what "ARRAY" does once its dialog is closed with sound values. The
// selection, with the objects it depends on, is copied count times in a row, copy k moved by k
// steps; each pass renumbers the copies with their links, so the copies of a wall and its door
// are linked to each other and never to the sources. The whole row is one undo step.

#include <cstdint>

class CDrawWnd;

class CArrayDuplication {
public:
    enum : int {
        IDS_BAD_COUNT = 20150,
        IDS_BAD_SPACING = 20160,
        IDS_UNDO_ARRAY = 3200,
    };
    // The type of the spacings: between neighbouring copies, or the total over all of them.
    enum : int { TYPE_TOTAL = 0, TYPE_BETWEEN = 1 };

    // 0 when the values may run, else the message that refuses them: a count below 1 or beyond
    // 32 bits, or both spacings within 1e-7 of zero.
    static int Check(int64_t count, double x, double y);
    // Whether the farthest copy of the selection (and what it depends on) keeps every vertex
    // within the model limit; the nearer copies lie between it and the sources.
    static bool FitsModelLimit(CDrawWnd& window, int32_t count, double x, double y, int type);
    // Makes the copies; returns the number of objects made.
    static int32_t Run(CDrawWnd& window, int32_t count, double x, double y, int type);
};
