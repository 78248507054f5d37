/*
 * Keeps one process-wide host pointer and falls back to a built-in plain host while that pointer
 * is null.
 */
#include "model/ProjectHost.h"

#include "geometry/ColorPalette.h"
#include "model/LayerTable.h"

namespace {

CProjectHost*& InstalledHost()
{
    static CProjectHost* host = nullptr;
    return host;
}

CPlainProjectHost& PlainHost()
{
    // Built on first use, so it does not depend on the initialisation order of other files'
    // statics.
    static CPlainProjectHost host;
    return host;
}

} // namespace

uint32_t CProjectHost::GetColorRef(int index)
{
    uint8_t r = 0, g = 0, b = 0;
    // Out-of-range indexes are clamped: -3 gives colour 0, 900 gives colour 500.
    ColorIndexToRGB(index < 0 ? 0 : index > 500 ? 500 : index, r, g, b);
    // Red takes the low byte: r=1, g=2, b=3 gives 0x030201.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

CPlainProjectHost::CPlainProjectHost() : m_layers(std::make_unique<CLayerTable>())
{
    m_pens.fill(0.5);
}

CPlainProjectHost::~CPlainProjectHost() = default;

void CPlainProjectHost::SetLayerTable(std::unique_ptr<CLayerTable> table)
{
    m_layers = std::move(table);
}

CProjectHost& ProjectHost()
{
    CProjectHost* host = InstalledHost();
    return host ? *host : PlainHost();
}

CProjectHost* SetProjectHost(CProjectHost* host)
{
    CProjectHost* previous = InstalledHost();
    InstalledHost() = host;
    return previous;
}
