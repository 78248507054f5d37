/*
 * Lets the user set the corners of a drawing window's view and stores them as the default for new
 * windows. OnInitDialog() shows the window's present corners, DoDataExchange() ties the check box
 * to the profile, and OnOK() writes the settings first and then the window or windows. The runner
 * is registered during static initialisation.
 */
#include "app/DrawingLimitsDlg.h"

#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "platform/Profile.h"
#include "view/WindowDialogs.h"

#include <QSettings>

namespace {

// Corners may be negative, so the minus sign is allowed here: -50.5 can be typed.
constexpr const char* kCornerCharacters = "0123456789.-";

// The second X and Y captions carry the id -1, as no code here addresses them.
const DLG_ITEM kItems[] = {
    {CDrawingLimitsDlg::IDC_LOWER_LEFT, DlgKind::Static, "Sol alt köşe :", 0, 0, nullptr, 0, 0,
     DLGF_OWNROW},
    {CDrawingLimitsDlg::IDC_X_HEAD, DlgKind::Static, "X"},
    {CDrawingLimitsDlg::IDC_MIN_X, DlgKind::Edit, nullptr, 0, 0, kCornerCharacters},
    {CDrawingLimitsDlg::IDC_Y_HEAD, DlgKind::Static, "Y"},
    {CDrawingLimitsDlg::IDC_MIN_Y, DlgKind::Edit, nullptr, 0, 0, kCornerCharacters},
    {CDrawingLimitsDlg::IDC_UPPER_RIGHT, DlgKind::Static, "Sağ üst köşe : ", 0, 0, nullptr, 0, 0,
     DLGF_OWNROW},
    {-1, DlgKind::Static, "X"},
    {CDrawingLimitsDlg::IDC_MAX_X, DlgKind::Edit, nullptr, 0, 0, kCornerCharacters},
    {-1, DlgKind::Static, "Y"},
    {CDrawingLimitsDlg::IDC_MAX_Y, DlgKind::Edit, nullptr, 0, 0, kCornerCharacters},
    {CDrawingLimitsDlg::IDC_APPLY_TO_ALL, DlgKind::Check, "&Bütün Pencerelere Uygula"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The check box's state, kept in the profile so that the box opens as it was last left, in
// this run or the one before.
const QString kApplyToAllKey = QStringLiteral("Drawing Limits/ApplyToAll");

// The application's dialog for the limits command.
const bool g_installed = (SetDrawingLimitsDialog(&RunDrawingLimitsDialog), true);

} // namespace

CDrawingLimitsDlg::CDrawingLimitsDlg(CDrawWnd& window, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window)
{
    setWindowTitle(QString::fromUtf8("Çizim Sınırları Ayarları"));
}

bool CDrawingLimitsDlg::AppliesToAllWindows()
{
    // With nothing stored yet the default 1 applies, so the box starts ticked.
    return OpenProfile()->value(kApplyToAllKey, 1).toInt() != 0;
}

void CDrawingLimitsDlg::SetAppliesToAllWindows(bool on)
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->setValue(kApplyToAllKey, on ? 1 : 0);
    // Writes the value out now rather than leaving it to the destructor.
    profile->sync();
}

bool CDrawingLimitsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const DRAWING_SETTINGS& settings = m_window.GetDrawTables().GetDrawingSettings();
    SetDlgItemDouble(IDC_MIN_X, settings.limitsMin.x);
    SetDlgItemDouble(IDC_MIN_Y, settings.limitsMin.y);
    SetDlgItemDouble(IDC_MAX_X, settings.limitsMax.x);
    SetDlgItemDouble(IDC_MAX_Y, settings.limitsMax.y);
    return true;
}

void CDrawingLimitsDlg::DoDataExchange(CDataExchange& dx)
{
    unsigned char applyToAll = AppliesToAllWindows() ? 1 : 0;
    DDXCheck(dx, IDC_APPLY_TO_ALL, &applyToAll);
    // Only the saving pass writes the profile, so showing the dialog leaves the stored state
    // alone.
    if (dx.m_bSaveAndValidate)
        SetAppliesToAllWindows(applyToAll != 0);
}

void CDrawingLimitsDlg::OnOK()
{
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    GetDlgItemDouble(IDC_MIN_X, &xmin);
    GetDlgItemDouble(IDC_MIN_Y, &ymin);
    GetDlgItemDouble(IDC_MAX_X, &xmax);
    GetDlgItemDouble(IDC_MAX_Y, &ymax);
    // Written whichever branch follows, even when no project is open.
    CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    drafting.SetDouble(DraftingField::LimitMinX, xmin);
    drafting.SetDouble(DraftingField::LimitMinY, ymin);
    drafting.SetDouble(DraftingField::LimitMaxX, xmax);
    drafting.SetDouble(DraftingField::LimitMaxY, ymax);

    // Asks the control itself, not AppliesToAllWindows(), because the profile is only updated by
    // the saving pass of DoDataExchange().
    if (IsDlgButtonChecked(IDC_APPLY_TO_ALL) != BST_CHECKED) {
        // Only the dialog's own window changes; in the other branch it is reached just as one of
        // the project's windows.
        m_window.SetViewRect(xmin, ymin, xmax, ymax);
    } else if (CProject* project = CurrentProject()) {
        // The count is asked again after each window: regenerating may change it.
        for (int32_t i = 0; i < project->GetWindowCount(); ++i) {
            // An empty slot in the project is skipped.
            if (CDrawWnd* window = project->GetWindow(i)) {
                window->SetViewRect(xmin, ymin, xmax, ymax);
                window->Regenerate();
            }
        }
    }
    CZelDialog::OnOK();
}

bool RunDrawingLimitsDialog(CDrawWnd& window)
{
    (void)g_installed;
    CDrawingLimitsDlg dialog(window, MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
