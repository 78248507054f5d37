#pragma once
// Putting off full regenerations while an undo step of many records is taken back or made
// again, or made the first time. Most records end by regenerating the whole window; a step of
// thousands of records (splitting every crossing wall of a large plan) would regenerate the
// plan thousands of times. While a hold on the window lives, a regeneration asked for is
// remembered instead, and done once when the outermost hold ends.

class CDrawWnd;
class CLocalRegeneration;

class CRegenerationHold {
public:
    explicit CRegenerationHold(CDrawWnd& window);
    ~CRegenerationHold();
    CRegenerationHold(const CRegenerationHold&) = delete;
    CRegenerationHold& operator=(const CRegenerationHold&) = delete;

private:
    CDrawWnd& m_window;
};

// True (and the regeneration remembered) when a hold on the window lives.
bool PutOffRegeneration(const CDrawWnd& window);
// The same for a regeneration around a few objects: the notes of every such request are
// gathered, and the outermost hold regenerates around all of them (or the whole window, when
// a full regeneration was asked for too).
bool PutOffLocalRegeneration(const CDrawWnd& window, const CLocalRegeneration& around);
