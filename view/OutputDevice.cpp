/*
 * Remembers the pen and colours last set and calls the matching Apply method only when something
 * has changed. Each setter also compares the layer mark and the highlighting in force at its last
 * application, because the same colour index can be drawn differently under them. SetLayer
 * therefore need not reapply anything: the next setter notices the new mark.
 */
#include "view/OutputDevice.h"

#include "model/LayerTable.h"
#include "view/DrawWnd.h"

COutputDevice::COutputDevice(CDrawWnd* owner, int32_t kind) : m_kind(kind), m_owner(owner) {}

COutputDevice::~COutputDevice() = default;

int COutputDevice::DrawPolygon(const POINT2D* points, int n)
{
    if (n < 1)
        return 0;
    for (int i = 0; i < n; ++i) {
        const POINT2D& a = points[i];
        // The modulo closes the outline: with four points, the last line runs from point 3 to
        // point 0.
        const POINT2D& b = points[(i + 1) % n];
        DrawSolidLine(a.x, a.y, b.x, b.y);
    }
    return n;
}

bool COutputDevice::AppliedStateCurrent(int which, bool store)
{
    const uint8_t mark = m_layerMark;
    const uint8_t highlight = (m_owner && m_owner->IsHighlighting()) ? 1 : 0;
    // Each kind of state has two neighbouring bytes, so index 1 uses bytes 2 and 3. The answer
    // describes the pair as it was before any store.
    uint8_t* pair = &m_appliedState[which * 2];
    const bool current = pair[0] == mark && pair[1] == highlight;
    if (store) {
        pair[0] = mark;
        pair[1] = highlight;
    }
    return current;
}

void COutputDevice::SetPen(int32_t colour, int32_t style, int32_t width)
{
    if (colour == m_penColour && style == m_penStyle && width == m_penWidth &&
        AppliedStateCurrent(APPLIED_PEN, false))
        return;
    m_penColour = colour;
    m_penStyle = style;
    m_penWidth = width;
    AppliedStateCurrent(APPLIED_PEN, true);
    ApplyPen();
}

void COutputDevice::SetFillColour(int32_t colour)
{
    if (colour == m_fillColour && AppliedStateCurrent(APPLIED_BRUSH, false))
        return;
    m_fillColour = colour;
    AppliedStateCurrent(APPLIED_BRUSH, true);
    ApplyBrush();
}

void COutputDevice::SetTextColour(int32_t colour)
{
    if (colour == m_textColour && AppliedStateCurrent(APPLIED_TEXT, false))
        return;
    m_textColour = colour;
    AppliedStateCurrent(APPLIED_TEXT, true);
    ApplyTextColour();
}

void COutputDevice::SetBackColour(int32_t colour)
{
    if (colour == m_backColour && AppliedStateCurrent(APPLIED_BACK, false))
        return;
    m_backColour = colour;
    AppliedStateCurrent(APPLIED_BACK, true);
    ApplyBackColour();
}

void COutputDevice::ResetPenCache()
{
    m_penStyle = 5;
    m_penColour = -1;
    m_fillColour = -1;
    m_textColour = -1;
    m_backColour = -1;
    m_penWidth = 1;
    for (uint8_t& state : m_appliedState)
        state = 2;
}

void COutputDevice::SetLayer(int32_t layerId)
{
    m_layer = m_owner ? m_owner->GetLayerTable().FindById(layerId, true) : nullptr;
    // Without an owner or a matching layer, drawing stays on and unmarked.
    m_layerOn = m_layer ? (m_layer->IsOn() ? 1 : 0) : 1;
    m_layerMark = m_layer ? (m_layer->GetMark() ? 1 : 0) : 0;
}

void COutputDevice::SetLinetype(const LINETYPE* lineType)
{
    if (lineType == m_lineType)
        return;
    m_lineType = lineType;
}
