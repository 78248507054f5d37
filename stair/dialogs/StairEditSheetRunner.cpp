// Installs the stair editor sheet as the sheet STREDT PARAM and the object edit open: it edits
// the definition in place and answers whether the user pressed OK.

#include "platform/ModalDriver.h"
#include "stair/StairDialogs.h"
#include "stair/dialogs/StairEditSheet.h"
#include "widgets/RunModal.h"

namespace {

bool RunStairEditSheetDlg(CDrawWnd* window, CStairDefinition* definition)
{
    CStairEditSheet sheet(window, definition);
    return RunModal(sheet) == IDOK;
}

const bool g_installed = (SetStairEditSheetRunner(&RunStairEditSheetDlg), true);

} // namespace
