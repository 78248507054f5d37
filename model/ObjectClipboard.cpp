/*
 * Keeps copied objects as owned entries in one vector and passes them on by swap or move, so no
 * object is cloned here. The contour lies apart from the entries: Clear empties it, while swapping
 * or taking entries leaves it alone.
 */
#include "model/ObjectClipboard.h"

#include "model/DrawObject.h"

#include <unordered_set>
#include <utility>

CObjectClipboard::CObjectClipboard() = default;
CObjectClipboard::~CObjectClipboard() = default;

void CObjectClipboard::Add(std::unique_ptr<CDrawObject> object, std::string layerName)
{
    // A null object is dropped silently, so the loops below can dereference each entry unchecked.
    if (object)
        m_entries.push_back({std::move(object), std::move(layerName)});
}

void CObjectClipboard::Clear()
{
    m_entries.clear();
    m_fromPlainDrawing = false;
    m_contour.clear();
}

void CObjectClipboard::ClearObjects()
{
    m_entries.clear();
}

void CObjectClipboard::SwapObjects(CObjectClipboard& other)
{
    m_entries.swap(other.m_entries);
    std::swap(m_fromPlainDrawing, other.m_fromPlainDrawing);
}

std::vector<CLIPBOARD_ENTRY> CObjectClipboard::TakeEntries()
{
    return std::exchange(m_entries, {});
}

std::vector<CDrawObject*> CObjectClipboard::Objects() const
{
    std::vector<CDrawObject*> objects;
    objects.reserve(m_entries.size());
    for (const CLIPBOARD_ENTRY& entry : m_entries)
        objects.push_back(entry.object.get());
    return objects;
}

void CObjectClipboard::MoveAll(double dx, double dy)
{
    for (CLIPBOARD_ENTRY& entry : m_entries)
        entry.object->Move(dx, dy, false);
}

void CObjectClipboard::KeepLinksInside()
{
    // The ids are gathered in full first, so a link to an object later in the list survives too.
    std::unordered_set<int32_t> ids;
    ids.reserve(m_entries.size());
    for (const CLIPBOARD_ENTRY& entry : m_entries)
        ids.insert(entry.object->GetId());
    for (CLIPBOARD_ENTRY& entry : m_entries)
        entry.object->KeepLinks([&](int32_t id) { return ids.count(id) != 0; });
}

CObjectClipboard& ObjectClipboard()
{
    static CObjectClipboard clipboard;
    return clipboard;
}
