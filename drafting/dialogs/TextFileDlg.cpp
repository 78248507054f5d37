// The file dialog of IMPORTTEXT: an existing ".txt" file to read into a text.

#include "widgets/ZelFileDlg.h"
#include "drafting/TextCommands.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"

namespace {

enum : int { IDS_TEXT_FILTER = 23830, IDS_TEXT_TITLE = 23840 };

bool ChooseImportTextFile(std::string& path)
{
    CZelFileDlg dialog(true, "TXT", std::string(),
                       OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       ResText(IDS_TEXT_FILTER), MainFrameWindow());
    dialog.SetTitle(ResText(IDS_TEXT_TITLE));
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

const bool g_installed = (SetTextFileChooser(&ChooseImportTextFile), true);

} // namespace
