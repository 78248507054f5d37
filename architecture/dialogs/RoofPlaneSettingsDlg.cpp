/*
 * Edits the defaults for roof planes held in the settings record ROOF_PLANE_DEFAULTS. OnInitDialog
 * copies the record into the controls and OnOK copies them back, with the kDoubles table tying
 * each number field to its offset in both directions. The reference line flag takes a detour
 * through m_showReference, which DoDataExchange links to its check box.
 */
#include "architecture/dialogs/RoofPlaneSettingsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/RunModal.h"
#include "widgets/RecordFields.h"
#include "architecture/RoofDialogs.h"
#include "architecture/RoofPlane.h"
#include "model/Settings.h"

namespace {

using D = CRoofPlaneSettingsDlg;

// Level and slope may be negative; the thickness set has no minus sign.
constexpr const char* kSigned = "0123456789.-";
constexpr const char* kPositive = "0123456789.";

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "&Çatı kotu :"},
    {D::IDC_ELEVATION, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Çatı &kalınlığı :"},
    {D::IDC_THICKNESS, DlgKind::Edit, nullptr, 0, 0, kPositive},
    {-1, DlgKind::Static, "Çatının &yüzde olarak eğimi :"},
    {D::IDC_SLOPE, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {D::IDC_SHOW_REFERENCE, DlgKind::Check, "&Referans çizgisini göster"},
    {-1, DlgKind::Static, "Çatı rengi :"},
    {D::IDC_COLOUR, DlgKind::ColorButton},
    {D::IDC_TEXTURE_GROUP, DlgKind::Group, "Çatı Yüzeyi Dokusu :"},
    {D::IDC_TEXTURE, DlgKind::Custom, nullptr, 0, D::IDC_TEXTURE_GROUP, nullptr, 64, 48},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Registers the runner during static initialisation, so other code can open the dialog without
// naming this class.
const bool g_installed = (SetRoofPlaneSettingsDialogRunner(&RunRoofPlaneSettingsDlg), true);

CRawRecord Record() { return TheSettings().Record(ROOF_PLANE_DEFAULTS); }

// A thickness typed as 0 keeps what it was; a level or a slope of 0 is a value.
const RECORD_DOUBLE_FIELD kDoubles[] = {
    {D::IDC_ELEVATION, RoofPlaneField::Elevation, false},
    {D::IDC_THICKNESS, RoofPlaneField::Thickness, true},
    {D::IDC_SLOPE, RoofPlaneField::Slope, false},
};

}  // namespace

CRoofPlaneSettingsDlg::CRoofPlaneSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Çatı Yüzeyi Ayarları"));
    SetItemUnit(IDC_ELEVATION, "m.");
    SetItemUnit(IDC_THICKNESS, "cm.");
}

bool CRoofPlaneSettingsDlg::OnInitDialog()
{
    const CRawRecord r = Record();
    // Read before the base OnInitDialog, so that an exchange made there shows the stored flag and
    // not the member's initial 0.
    m_showReference = r.GetByte(RoofPlaneField::ShowReference);
    CZelDialog::OnInitDialog();
    AttachTextureSwatch(*this, IDC_TEXTURE, r, RoofPlaneField::Texture, RoofPlaneField::TextureSize);
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        swatch->SetColor(r.GetInt(RoofPlaneField::Colour));
    ShowRecordDoubles(*this, r, kDoubles);
    return true;
}

// The flag's one link to its check box; OnOK stores the member, not the box.
void CRoofPlaneSettingsDlg::DoDataExchange(CDataExchange& dx)
{
    DDXCheck(dx, IDC_SHOW_REFERENCE, &m_showReference);
}

void CRoofPlaneSettingsDlg::OnOK()
{
    // The base handler goes first, and the flag stored below must have been exchanged by then. The
    // controls can still be read afterwards, because the dialog object lives in
    // RunRoofPlaneSettingsDlg until RunModal returns.
    CZelDialog::OnOK();
    CRawRecord r = Record();
    TakeRecordDoubles(*this, r, kDoubles);
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        r.SetInt(RoofPlaneField::Colour, swatch->GetColor());
    r.SetByte(RoofPlaneField::ShowReference, m_showReference);
    TakeTextureName(*this, IDC_TEXTURE, r, RoofPlaneField::Texture, RoofPlaneField::TextureSize);
}

bool RunRoofPlaneSettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CRoofPlaneSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
