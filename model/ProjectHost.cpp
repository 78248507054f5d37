#include "model/ProjectHost.h"

#include "model/LayerTable.h"

namespace {

CProjectHost*& InstalledHost()
{
    static CProjectHost* host = nullptr;
    return host;
}

CPlainProjectHost& PlainHost()
{
    static CPlainProjectHost host;
    return host;
}

} // namespace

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
