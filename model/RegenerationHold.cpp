/*
 * Keeps one shared list of held windows, where requested regenerations are noted instead of run.
 * The hold's constructor adds an entry or deepens an existing one; the PutOff functions record a
 * request there, or return false when the window has no hold. The destructor that brings the depth
 * to zero runs what was gathered.
 */
#include "model/RegenerationHold.h"

#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct HELD_WINDOW {
    const CDrawWnd* window;
    int depth;
    bool pending;
    CLocalRegeneration around;
};

// The windows under a hold (one, rarely more: holds nest only within one window's undo).
std::vector<HELD_WINDOW>& Held()
{
    static std::vector<HELD_WINDOW> held;
    return held;
}

HELD_WINDOW* Find(const CDrawWnd& window)
{
    for (HELD_WINDOW& h : Held())
        if (h.window == &window)
            return &h;
    return nullptr;
}

}  // namespace

CRegenerationHold::CRegenerationHold(CDrawWnd& window) : m_window(window)
{
    if (HELD_WINDOW* h = Find(window))
        ++h->depth;
    else
        Held().push_back({&window, 1, false, {}});
}

CRegenerationHold::~CRegenerationHold()
{
    HELD_WINDOW* h = Find(m_window);
    if (!h || --h->depth > 0)
        return;
    // The requests are taken out and the entry erased before anything runs, so a request made
    // during the regeneration finds no hold and is not put off.
    const bool pending = h->pending;
    const CLocalRegeneration around = std::move(h->around);
    Held().erase(Held().begin() + (h - Held().data()));
    if (pending)
        m_window.Regenerate();
    else if (!around.IsEmpty() && !around.Run(m_window))
        m_window.Regenerate();
}

bool PutOffRegeneration(const CDrawWnd& window)
{
    HELD_WINDOW* h = Find(window);
    if (!h)
        return false;
    h->pending = true;
    return true;
}

bool PutOffLocalRegeneration(const CDrawWnd& window, const CLocalRegeneration& around)
{
    HELD_WINDOW* h = Find(window);
    if (!h)
        return false;
    if (!h->pending)
        h->around.Merge(around);
    return true;
}
