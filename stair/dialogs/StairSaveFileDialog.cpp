// The file dialog of STREDT SAVE: a template file in the user's STAIR folder by default (the
// shipped folder may be read-only), asking before it replaces one.

#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "stair/StairDialogs.h"
#include "stair/StairTemplates.h"
#include "widgets/ZelFileDlg.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int IDS_FILTER = 24730;
constexpr int IDS_TITLE = 24740;

bool RunStairSaveFileDlg(std::string& path)
{
    const std::string folder = GetUserStairFolder();
    std::error_code error;
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    CZelFileDlg dialog(false, "TWR", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                       ResText(IDS_FILTER), nullptr);
    dialog.SetTitle(ResText(IDS_TITLE));
    if (!folder.empty())
        dialog.SetInitialDir(folder);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

const bool g_installed = (SetStairSaveFileDialog(&RunStairSaveFileDlg), true);

} // namespace
