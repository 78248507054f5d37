/*
 * Switches a window's layers to a state in which just the sketch layer is open, and back again.
 * Both directions change a clone of the layer table and hand it to the window complete. Begin has
 * to run before End, because End relies on the lock flags and the zoom count saved there.
 */
#include "model/SketchState.h"

#include "model/LayerTable.h"
#include "model/DrawWnd.h"

void CSketchState::Begin(bool zoom)
{
    std::unique_ptr<CLayerTable> table = m_window.GetLayerTable().Clone();
    m_lockedBefore.clear();
    for (int i = 0; i < table->GetCount(); ++i) {
        CLayer* layer = table->GetLayer(i);
        m_lockedBefore.push_back(layer->IsLocked() ? 1 : 0);
        layer->SetLocked(true);
        layer->SetMark(true);
    }
    if (CLayer* sketch = table->FindById(table->GetSketchLayer(), false)) {
        sketch->SetLocked(false);
        sketch->SetMark(false);
        sketch->SetOn(true);
    }
    if (zoom) {
        m_zoomCount = m_window.GetZoomHistory().size();
        m_window.ZoomExtents(false, false);
    }
    m_window.SetLayerTable(std::move(table));
}

void CSketchState::End(bool zoomBack)
{
    std::unique_ptr<CLayerTable> table = NormalLayerTable();
    // With 3 history entries at Begin and 5 now, the loop steps back until 3 are left. The second
    // condition keeps one entry even when the saved count is 0.
    if (zoomBack)
        while (m_window.GetZoomHistory().size() > m_zoomCount && m_window.GetZoomHistory().size() > 1)
            m_window.ZoomPrevious();
    m_window.SetLayerTable(std::move(table));
}

std::unique_ptr<CLayerTable> CSketchState::NormalLayerTable() const
{
    std::unique_ptr<CLayerTable> table = m_window.GetLayerTable().Clone();
    const int32_t sketchId = table->GetSketchLayer();
    for (int i = 0; i < table->GetCount(); ++i) {
        CLayer* layer = table->GetLayer(i);
        if (layer->GetId() == sketchId) {
            // The sketch layer ends locked and off, whatever it was before.
            layer->SetLocked(true);
            layer->SetOn(false);
        } else if (size_t(i) < m_lockedBefore.size() && !m_lockedBefore[size_t(i)]) {
            layer->SetLocked(false);
        }
        layer->SetMark(false);
    }
    return table;
}

void CDrawWnd::SetSketchState(std::unique_ptr<CSketchState> state)
{
    m_sketchState = std::move(state);
    m_sketchMode = m_sketchState != nullptr;
}
