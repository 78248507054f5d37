/*
 * Builds the settings sheet from its three pages and offers a runner that shows it modally and
 * reports whether it was accepted.
 */
#include "render/dialogs/SectionSheet.h"

#include "platform/ModalDriver.h"
#include "render/SectionDialogs.h"
#include "widgets/DialogKitHost.h"
#include "widgets/RunModal.h"

namespace {

// Hooks the runner in during static initialisation; the comma expression only supplies a value.
const bool g_installed = (SetSectionSheetRunner(&RunSectionSheetDlg), true);

} // namespace

CSectionSheet::CSectionSheet(QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, SheetLastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CSectionGeneralPage>()),
      m_plan(std::make_unique<CSectionPlanPage>()),
      m_hatch(std::make_unique<CSectionHatchPage>())
{
    // The sheet gets plain pointers; the unique_ptr members keep ownership.
    AddPage(m_general.get());
    AddPage(m_plan.get());
    AddPage(m_hatch.get());
}

CSectionSheet::~CSectionSheet() = default;

bool RunSectionSheetDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CSectionSheet sheet(MainFrameWindow());
    return RunModal(sheet) == IDOK;
}
