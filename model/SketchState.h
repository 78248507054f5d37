#pragma once
// CSketchState: sketch mode of one drawing window. While it lasts only the sketch layer
// "Eskiz" can be drawn on; every other layer is locked and marked (drawn grey). It remembers
// what it needs to put the layers and the zoom back when it ends.

#include <cstdint>
#include <memory>
#include <vector>

class CDrawWnd;
class CLayerTable;

class CSketchState {
public:
    explicit CSketchState(CDrawWnd& window) : m_window(window) {}
    CSketchState(const CSketchState&) = delete;
    CSketchState& operator=(const CSketchState&) = delete;

    // Locks and marks every layer, opens the sketch layer; with zoom the window zooms to its
    // extents widened by 2.5 % of their width on each side.
    void Begin(bool zoom);
    // Puts the layer table back (NormalLayerTable); with zoomBack zooms back to where Begin
    // started.
    void End(bool zoomBack);
    // The window's layer table as End leaves it, made without changing the window: the
    // sketch layer locked and off, the layers unlocked that were unlocked when sketch mode
    // began, every mark cleared.
    std::unique_ptr<CLayerTable> NormalLayerTable() const;

private:
    CDrawWnd& m_window;
    // The locked flag of every layer, by position, when sketch mode began.
    std::vector<uint8_t> m_lockedBefore;
    size_t m_zoomCount = 0;
};
