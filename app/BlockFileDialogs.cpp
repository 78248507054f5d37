// The block file dialogs of "COPY FILE" and "PASTE FILE": the save dialog asks before it
// overwrites, the open dialog shows the block's drawing beside the list.

#include "app/PreviewFileDlg.h"
#include "editing/BlockFileDialog.h"
#include "model/BlockFile.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "widgets/ZelFileDlg.h"

namespace {

bool RunBlockFileDlg(bool open, std::string& path)
{
    const std::string filter = ResText(CBlockFile::IDS_FILTER);
    if (open) {
        CPreviewFileDlg dialog(true, CBlockFile::kExtension, "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter,
                               MessageOwner());
        dialog.SetTitle(ResText(CBlockFile::IDS_LOAD_TITLE));
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
        return true;
    }
    CZelFileDlg dialog(false, CBlockFile::kExtension, "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter,
                       MessageOwner());
    dialog.SetTitle(ResText(CBlockFile::IDS_SAVE_TITLE));
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

const bool g_installed = (SetBlockFileDialogRunner(&RunBlockFileDlg), true);

}  // namespace
