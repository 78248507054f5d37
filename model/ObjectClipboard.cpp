#include "model/ObjectClipboard.h"

#include "model/DrawObject.h"

CObjectClipboard::CObjectClipboard() = default;
CObjectClipboard::~CObjectClipboard() = default;

void CObjectClipboard::Add(std::unique_ptr<CDrawObject> object, std::string layerName)
{
    if (object)
        m_entries.push_back({std::move(object), std::move(layerName)});
}

void CObjectClipboard::Clear()
{
    m_entries.clear();
    m_fromPlainDrawing = false;
    m_contour.clear();
}

CObjectClipboard& ObjectClipboard()
{
    static CObjectClipboard clipboard;
    return clipboard;
}
