/*
 * Steps through the window's objects by name, keeping only the id of the last hit between calls.
 * FindNext moves that id; Current and ToggleSelection look the object up again and recheck its
 * name against the text.
 */
#include "editing/FindObjectSearch.h"

#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "platform/Cp1254.h"

bool CFindObjectSearch::NameMatches(const CDrawObject& object, const std::string& upperText)
{
    const std::string& name = object.GetName();
    // Unnamed objects are never found, not even by an empty text.
    return !name.empty() && !upperText.empty() && ToUpperTurkish(name) == upperText;
}

CDrawObject* CFindObjectSearch::FindNext(const std::string& text)
{
    const std::string upper = ToUpperTurkish(text);
    // One walk: the first match after the position, else the first match from the start.
    CDrawObject* first = nullptr;
    CDrawObject* next = nullptr;
    // With no earlier find every object counts as past the position.
    bool passed = m_currentId == 0;
    for (CDrawObject* object : m_window.GetObjects()) {
        if (!passed) {
            if (object->GetId() == m_currentId)
                passed = true;
            // The object at the position is tested here too, so a sole match is found again on
            // each call. With matches 5, 8 and 9 and the position on 9, nothing follows and 5 is
            // returned.
            if (!first && NameMatches(*object, upper))
                first = object;
            continue;
        }
        if (NameMatches(*object, upper)) {
            next = object;
            break;
        }
    }
    CDrawObject* found = next ? next : first;
    if (found)
        m_currentId = found->GetId();
    return found;
}

CDrawObject* CFindObjectSearch::Current(const std::string& text) const
{
    if (m_currentId == 0)
        return nullptr;
    CDrawObject* object = m_window.FindObjectById(m_currentId);
    return object && NameMatches(*object, ToUpperTurkish(text)) ? object : nullptr;
}

bool CFindObjectSearch::ToggleSelection(const std::string& text)
{
    CDrawObject* object = Current(text);
    if (!object)
        return false;
    m_window.BeginDeviceDraw();
    if (object->IsSelected())
        object->Deselect(true);
    else
        object->Select();
    m_window.EndDeviceDraw();
    m_window.RebuildSelection();
    return true;
}
