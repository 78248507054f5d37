/*
 * Keeps a swappable services pointer, never null because a built-in default stands in, and an
 * optional dialog hook.
 */
#include "model/MainFrameServices.h"

#include <utility>

namespace {

CMainFrameServices g_defaults;
CMainFrameServices* g_services = &g_defaults;
PrimitiveSettingsDialog g_primitiveSettings = nullptr;

} // namespace

CMainFrameServices& MainFrameServices()
{
    return *g_services;
}

CMainFrameServices* SetMainFrameServices(CMainFrameServices* services)
{
    // The default is reported as null, so passing the result back restores it. Installed objects
    // are not deleted here.
    CMainFrameServices* previous = g_services == &g_defaults ? nullptr : g_services;
    g_services = services ? services : &g_defaults;
    return previous;
}

PrimitiveSettingsDialog SetPrimitiveSettingsDialog(PrimitiveSettingsDialog dialog)
{
    return std::exchange(g_primitiveSettings, dialog);
}

bool RunPrimitiveSettingsDialogHook(CDrawWnd& window)
{
    // False means either no hook or a hook that returned false.
    return g_primitiveSettings && g_primitiveSettings(window);
}

void CMainFrameServices::RunPrimitiveSettings(CDrawWnd& window)
{
    if (g_primitiveSettings)
        g_primitiveSettings(window);
}
