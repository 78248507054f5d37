/*
 * Copies the objects of one story's window into the windows of other stories chosen in a grid.
 * OnInitDialog fills the grid and m_rows side by side, and OnOK walks them with the same index, so
 * the two must stay in step. The four options are kept like the values of the array dialog, in a
 * run-wide copy backed by the profile. Which stories are ticked is remembered by the target
 * windows themselves, not by the profile.
 */
#include "editing/dialogs/FastCopyDlg.h"

#include "editing/FastCopy.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Story.h"
#include "platform/ModalDriver.h"
#include "platform/Profile.h"
#include "platform/WaitCursor.h"
#include "view/DialogCommand.h"
#include "widgets/GridListCtrl.h"
#include "widgets/RunModal.h"

#include <QSettings>

namespace {

const DLG_ITEM kItems[] = {
    {.id = CFastCopyDlg::IDC_GRID, .kind = DlgKind::Grid, .width = 360, .height = 320, .flags = DLGF_OWNROW},
    {CFastCopyDlg::IDC_DELETE_OLD, DlgKind::Check, "&Eski objeleri sil", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {CFastCopyDlg::IDC_WORKING_MODE_ONLY, DlgKind::Check, "&Sadece ilgili çalışma modu objelerini kopyala", 0, 0,
     nullptr, 0, 0, DLGF_OWNROW},
    {CFastCopyDlg::IDC_CONTOUR, DlgKind::Check, "&Kontur çizgilerini kopyala", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {CFastCopyDlg::IDC_SELECTED_ONLY, DlgKind::Check, "S&adece seçilen objeleri kopyala", 0, 0, nullptr, 0, 0,
     DLGF_OWNROW},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

constexpr const char* kGroup = "HizliKopyalama";

// Loads the options from the profile at the first call and hands out the same object afterwards. A
// missing key counts as false, so all four options start switched off.
FASTCOPY_OPTIONS& RunOptions()
{
    static FASTCOPY_OPTIONS options = [] {
        FASTCOPY_OPTIONS o;
        std::unique_ptr<QSettings> profile = OpenProfile();
        profile->beginGroup(kGroup);
        o.deleteOld = profile->value("EskileriSil", false).toBool();
        o.workingModeOnly = profile->value("CalismaModu", false).toBool();
        o.contour = profile->value("Kontur", false).toBool();
        o.selectedOnly = profile->value("Secilenler", false).toBool();
        profile->endGroup();
        return o;
    }();
    return options;
}

void RunFastCopyDlg(CDrawWnd& window)
{
    CFastCopyDlg dialog(&window);
    RunModal(dialog);
}

const bool g_registered = RegisterDialogAction(CDialogCommand::ID_FASTCOPY, "FASTCOPY", &RunFastCopyDlg);

}  // namespace

// Takes from CArrayDlg the window pointer and the constructor for foreign templates; the controls
// are this dialog's own.
CFastCopyDlg::CFastCopyDlg(CDrawWnd* window, QWidget* parent) : CArrayDlg(window, IDD, kItems, parent)
{
    (void)g_registered;
    setWindowTitle(QString::fromUtf8("Hızlı Kopyalama"));
}

FASTCOPY_OPTIONS CFastCopyDlg::LoadOptions()
{
    return RunOptions();
}

void CFastCopyDlg::StoreOptions(const FASTCOPY_OPTIONS& options)
{
    // The run-wide copy is replaced along with the profile, because LoadOptions does not read the
    // profile again.
    RunOptions() = options;
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(kGroup);
    profile->setValue("EskileriSil", options.deleteOld);
    profile->setValue("CalismaModu", options.workingModeOnly);
    profile->setValue("Kontur", options.contour);
    profile->setValue("Secilenler", options.selectedOnly);
    profile->endGroup();
}

CGridListCtrl* CFastCopyDlg::Grid() const
{
    return Item<CGridListCtrl>(IDC_GRID);
}

bool CFastCopyDlg::OnInitDialog()
{
    // Calls CZelDialog directly and passes over CArrayDlg, whose version fills count and spacing
    // fields that this template does not have.
    CZelDialog::OnInitDialog();
    const FASTCOPY_OPTIONS o = LoadOptions();
    CheckDlgButton(IDC_DELETE_OLD, o.deleteOld);
    CheckDlgButton(IDC_WORKING_MODE_ONLY, o.workingModeOnly);
    CheckDlgButton(IDC_CONTOUR, o.contour);
    CheckDlgButton(IDC_SELECTED_ONLY, o.selectedOnly);
    CGridListCtrl* grid = Grid();
    const CProject* project = CurrentProject();
    // Without a grid, project or window the options are still shown, but m_rows stays empty and OK
    // copies nothing.
    if (!grid || !project || !m_window)
        return true;
    grid->InsertColumnRelative(IDS_COLUMN_STORY, 0.8, true, CGridListCtrl::ALIGN_LEFT, CGridListCtrl::kTextColumn);
    grid->InsertColumnId(IDS_COLUMN_COPY, false, CGridListCtrl::ALIGN_CENTER, CGridListCtrl::kCheckColumn);
    for (int32_t i = 0; i < project->GetStoryCount(); ++i) {
        const CStory* story = project->GetStory(i);
        CDrawWnd* window = story ? story->GetWindow() : nullptr;
        // The source window cannot be its own target, and a story without a window has nothing to
        // copy into. Rows therefore do not match story numbers: with stories 0, 1 and 2 and the
        // source at 1, story 2 lands in row 1.
        if (!window || window == m_window)
            continue;
        // The count before AppendRow is the index of the row about to be added. The push_back
        // below gives m_rows the same index.
        const int row = grid->GetRowCount();
        grid->AppendRow();
        grid->SetCellText(row, 0, story->GetName());
        grid->SetCellCheck(row, 1, window->IsFastCopyTarget());
        m_rows.push_back(window);
    }
    return true;
}

void CFastCopyDlg::OnOK()
{
    CWaitCursor wait;
    FASTCOPY_OPTIONS o;
    o.deleteOld = IsDlgButtonChecked(IDC_DELETE_OLD) != 0;
    o.workingModeOnly = IsDlgButtonChecked(IDC_WORKING_MODE_ONLY) != 0;
    o.contour = IsDlgButtonChecked(IDC_CONTOUR) != 0;
    o.selectedOnly = IsDlgButtonChecked(IDC_SELECTED_ONLY) != 0;
    // Stored before any copying and even when no story is ticked, so the options are remembered by
    // each OK.
    StoreOptions(o);
    CGridListCtrl* grid = Grid();
    if (m_window && grid) {
        // One CFastCopy, built from the source window and the options just read, serves all ticked
        // rows.
        CFastCopy copy(*m_window, o);
        for (size_t row = 0; row < m_rows.size(); ++row) {
            const bool ticked = grid->GetCellCheck(int(row), 1);
            // Set for unticked rows too, so that removing a tick is remembered the next time the
            // grid is filled.
            m_rows[row]->SetFastCopyTarget(ticked);
            if (ticked)
                copy.CopyInto(*m_rows[row]);
        }
    }
    EndDialog(IDOK);
}
