/*
 * Asks for a copy count, two spacings and a spacing type, and hands them to CArrayDuplication once
 * they pass its checks. The values live in a run-wide copy that is filled from the profile at
 * first use; OnInitDialog shows that copy, and OnOK replaces it and the profile together. OnOK
 * parses, checks, stores and then copies, in that order, so a refused input changes nothing. The
 * ARRAY action is registered during static initialisation and opens the dialog on a window.
 */
#include "editing/dialogs/ArrayDlg.h"

#include "editing/ArrayDuplication.h"
#include "editing/EditingCommand.h"
#include "platform/ModalDriver.h"
#include "platform/Profile.h"
#include "platform/WaitCursor.h"
#include "utilities/MessageBoxes.h"
#include "view/DialogCommand.h"
#include "widgets/DialogPictures.h"
#include "widgets/RunModal.h"

#include <QSettings>

#include <cerrno>
#include <cstdlib>

namespace {

// The fifth value of a row is the id of the group box it belongs to. The count takes digits only,
// while the spacings also take a point and a minus sign, so copies can go in the negative
// direction.
const DLG_ITEM kItems[] = {
    {30, DlgKind::Group, "Çoğaltma Parametreleri :"},
    {31, DlgKind::Static, "&Obje sayısı :", 0, 30},
    {CArrayDlg::IDC_COUNT, DlgKind::Edit, nullptr, 0, 30, "0123456789", 100},
    {32, DlgKind::Static, "&X aralık :", 0, 30},
    {CArrayDlg::IDC_SPACING_X, DlgKind::Edit, nullptr, 0, 30, "0123456789.-", 100},
    {33, DlgKind::Static, "&Y aralık :", 0, 30},
    {CArrayDlg::IDC_SPACING_Y, DlgKind::Edit, nullptr, 0, 30, "0123456789.-", 100},
    {CArrayDlg::IDC_TYPE_GROUP, DlgKind::Group, "&Çoğaltma Tipi :"},
    {CArrayDlg::IDC_TYPE_BETWEEN, DlgKind::Radio, "", 0, CArrayDlg::IDC_TYPE_GROUP},
    {CArrayDlg::IDC_TYPE_TOTAL, DlgKind::Radio, "", 0, CArrayDlg::IDC_TYPE_GROUP},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

constexpr const char* kGroup = "Cogaltma";

// The values of this run; read from the profile at the first use.
CArrayDlg::VALUES& RunValues()
{
    // The lambda runs once per program run, so a later change made to the profile alone is not
    // seen here. Each field passes its own default to value(), so a missing key leaves 1, 1.0, 0.0
    // and type 1.
    static CArrayDlg::VALUES values = [] {
        CArrayDlg::VALUES v;
        std::unique_ptr<QSettings> profile = OpenProfile();
        profile->beginGroup(kGroup);
        v.count = profile->value("Sayi", v.count).toInt();
        v.x = profile->value("XAralik", v.x).toDouble();
        v.y = profile->value("YAralik", v.y).toDouble();
        // Anything but 1 becomes 0, so a stored 7 opens the dialog with the total distance chosen.
        v.type = profile->value("Tip", v.type).toInt() == 1 ? 1 : 0;
        profile->endGroup();
        return v;
    }();
    return values;
}

void RunArrayDlg(CDrawWnd& window)
{
    CArrayDlg dialog(&window);
    RunModal(dialog);
}

const bool g_registered = RegisterDialogAction(CDialogCommand::ID_ARRAY, "ARRAY", &RunArrayDlg);

}  // namespace

CArrayDlg::CArrayDlg(CDrawWnd* window, QWidget* parent) : CArrayDlg(window, IDD, kItems, parent)
{
    setWindowTitle(QString::fromUtf8("Obje Çoğaltma"));
}

// Lets a derived dialog bring its own template and controls and still share m_window; CFastCopyDlg
// is built this way. The window may be null, which OnOK tests before each use.
CArrayDlg::CArrayDlg(CDrawWnd* window, unsigned templateId, std::span<const DLG_ITEM> items, QWidget* parent)
    : CZelDialog(parent, templateId, items), m_window(window)
{
    (void)g_registered;
}

CArrayDlg::VALUES CArrayDlg::LoadValues()
{
    return RunValues();
}

void CArrayDlg::StoreValues(const VALUES& values)
{
    // Both copies have to change: the profile is read just once, so without this line the next
    // opening would still show the old values.
    RunValues() = values;
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(kGroup);
    profile->setValue("Sayi", values.count);
    profile->setValue("XAralik", values.x);
    profile->setValue("YAralik", values.y);
    profile->setValue("Tip", values.type);
    profile->endGroup();
}

bool CArrayDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    ShowDialogPictures(*this, {{IDC_TYPE_BETWEEN, 13001}, {IDC_TYPE_TOTAL, 13002}});
    const VALUES v = LoadValues();
    SetDlgItemInt(IDC_COUNT, v.count);
    SetDlgItemDouble(IDC_SPACING_X, v.x);
    SetDlgItemDouble(IDC_SPACING_Y, v.y);
    // Both radio buttons are set from the same test, so exactly one of them is checked whatever
    // the type holds.
    CheckDlgButton(IDC_TYPE_BETWEEN, v.type == 1 ? 1 : 0);
    CheckDlgButton(IDC_TYPE_TOTAL, v.type == 1 ? 0 : 1);
    return true;
}

void CArrayDlg::OnOK()
{
    // Read whole: a count beyond 32 bits is refused, never cut to a count nobody typed.
    const std::string text = GetDlgItemText(IDC_COUNT);
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good count look too large.
    errno = 0;
    char* end = nullptr;
    long long count = std::strtoll(text.c_str(), &end, 10);
    // Overflow becomes -1 and text without digits becomes 0, both below the smallest count of 1. A
    // count of 5000000000 fits in 64 bits and goes to Check unchanged; cut to 32 bits first, it
    // would pass as 705032704.
    if (errno == ERANGE || end == text.c_str())
        count = errno == ERANGE ? -1 : 0;
    VALUES v;
    v.count = 0;
    GetDlgItemDouble(IDC_SPACING_X, &v.x);
    GetDlgItemDouble(IDC_SPACING_Y, &v.y);
    v.type = IsDlgButtonChecked(IDC_TYPE_BETWEEN) ? CArrayDuplication::TYPE_BETWEEN : CArrayDuplication::TYPE_TOTAL;
    if (const int message = CArrayDuplication::Check(count, v.x, v.y)) {
        MessageBoxRes(message, MB_ICONSTOP);
        return;
    }
    v.count = static_cast<int32_t>(count);
    // The two limit checks need the model, so they are skipped without a window. A refusal returns
    // before StoreValues and leaves the dialog open with the typed values.
    if (m_window && !CArrayDuplication::FitsCopyBound(*m_window, count)) {
        MessageBoxRes(CArrayDuplication::IDS_TOO_MANY_COPIES, MB_ICONSTOP);
        return;
    }
    if (m_window && !CArrayDuplication::FitsModelLimit(*m_window, v.count, v.x, v.y, v.type)) {
        MessageBoxRes(CEditingCommand::IDS_BEYOND_LIMIT, MB_ICONSTOP);
        return;
    }
    StoreValues(v);
    {
        // The inner block ends the wait cursor before the dialog is closed.
        CWaitCursor wait;
        if (m_window)
            CArrayDuplication::Run(*m_window, v.count, v.x, v.y, v.type);
    }
    EndDialog(IDOK);
}
