#pragma once
// CFindObjectSearch: the search position of the find dialog. Names compare upper-cased by the
// program's Turkish rule, so "k101" is found as "K101"; each find steps on from the last
// object found, in the order of the window's object set, wrapping at its end.

#include <cstdint>
#include <string>

class CDrawObject;
class CDrawWnd;

class CFindObjectSearch {
public:
    explicit CFindObjectSearch(CDrawWnd& window) : m_window(window) {}

    // Back to the first object of the set (a new text to look for).
    void Reset() { m_currentId = 0; }
    // The next object after the search position whose name is the text, the position moved
    // onto it; null when no object has that name (the position stays).
    CDrawObject* FindNext(const std::string& text);
    // The object at the search position when its name is the text; null otherwise.
    CDrawObject* Current(const std::string& text) const;
    // Selects the object at the search position, or deselects it when it is selected, and
    // redraws it; false when the position holds no object of that name.
    bool ToggleSelection(const std::string& text);

    static bool NameMatches(const CDrawObject& object, const std::string& upperText);

private:
    CDrawWnd& m_window;
    // The id of the object found last; 0 before the first find.
    int32_t m_currentId = 0;
};
