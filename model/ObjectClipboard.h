#pragma once
// The program's object clipboard: the objects the copy commands put aside, each with the name
// of the layer it lay on, for the paste commands to place again. It lives as long as the
// program and holds copies, never objects of a drawing; closing the program empties it.
// The objects' coordinates are relative to the base point given when they were copied, and
// their parent and child links name only objects of the clipboard.

#include "geometry/Records.h"

#include <memory>
#include <string>
#include <vector>

class CDrawObject;

struct CLIPBOARD_ENTRY {
    std::unique_ptr<CDrawObject> object;
    std::string layerName;
};

class CObjectClipboard {
public:
    CObjectClipboard();
    ~CObjectClipboard();
    CObjectClipboard(const CObjectClipboard&) = delete;
    CObjectClipboard& operator=(const CObjectClipboard&) = delete;

    // Whether "Yapıştır" has anything to place.
    bool IsEmpty() const { return m_entries.empty(); }
    const std::vector<CLIPBOARD_ENTRY>& Entries() const { return m_entries; }
    void Add(std::unique_ptr<CDrawObject> object, std::string layerName);
    // Deletes every entry and forgets the contour and the origin flag.
    void Clear();
    // Deletes every entry; the contour and the origin flag stay.
    void ClearObjects();
    // Exchanges the entries and the origin flag (a block file read whole goes in at once).
    void SwapObjects(CObjectClipboard& other);
    // Hands the entries over, leaving the clipboard without objects.
    std::vector<CLIPBOARD_ENTRY> TakeEntries();

    // The objects in clipboard order.
    std::vector<CDrawObject*> Objects() const;
    // Every object moved by (dx, dy).
    void MoveAll(double dx, double dy);
    // Drops every parent and child id that names no object of the clipboard.
    void KeepLinksInside();

    // The objects were copied in a plain 2D drawing window.
    bool IsFromPlainDrawing() const { return m_fromPlainDrawing; }
    void SetFromPlainDrawing(bool on) { m_fromPlainDrawing = on; }
    // The contour copied with "COPY CONTOUR" (empty when none).
    std::vector<POINT2D>& Contour() { return m_contour; }
    const std::vector<POINT2D>& Contour() const { return m_contour; }

private:
    std::vector<CLIPBOARD_ENTRY> m_entries;
    bool m_fromPlainDrawing = false;
    std::vector<POINT2D> m_contour;
};

// The program's one clipboard.
CObjectClipboard& ObjectClipboard();
