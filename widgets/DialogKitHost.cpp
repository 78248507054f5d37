/*
 * Holds the program-wide host pointer and the last-page numbers, which live apart from it and so
 * survive a change of host.
 */
#include "widgets/DialogKitHost.h"

#include <array>
#include <cstddef>

namespace {

CDialogKitHost* g_host = nullptr;
std::array<int, kSheetPageSlots> g_lastPage{};

} // namespace

CDialogKitHost* DialogKitHost()
{
    return g_host;
}

PREVIEW_CAMERA* ApplicationPreviewCamera(int kind)
{
    return g_host ? g_host->PreviewCamera(kind) : nullptr;
}

CDialogKitHost* SetDialogKitHost(CDialogKitHost* host)
{
    CDialogKitHost* previous = g_host;
    g_host = host;
    return previous;
}

int* SheetLastPageSlot(int sheet)
{
    // The sheet number must be 0 to 26.
    return &g_lastPage[std::size_t(sheet)];
}
