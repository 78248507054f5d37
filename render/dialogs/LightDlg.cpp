/*
 * Edits the default values of one kind of light source or of the camera, all through one item
 * table. OnInitDialog fills the items from a CLightSource made without a window and enables the
 * edits that apply to the kind; OnOK puts the entries into a second such object and stores it as
 * the new defaults. The kind given to the constructor decides which items are used, and both
 * methods have to agree on that choice. The dialog id only picks the first window title.
 */
#include "render/dialogs/LightDlg.h"

#include "platform/StringTable.h"
#include "render/LightDialogs.h"
#include "render/LightSource.h"
#include "widgets/ColorButton.h"
#include "widgets/RunModal.h"

#include <cmath>

namespace {

using D = CLightDlg;

constexpr const char* kSigned = "0123456789.-";
constexpr const char* kUnsigned = "0123456789.";
constexpr const char* kDigits = "0123456789";

const DLG_ITEM kItems[] = {
    {D::IDC_NUMBER_LABEL, DlgKind::Static, "&Kaynak numarası :"},
    {D::IDC_NUMBER, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {-1, DlgKind::Static, "&Işık şiddeti :"},
    {D::IDC_INTENSITY, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "&Yükseklik :"},
    {D::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "&Sönüm katsayısı :"},
    {D::IDC_ATTENUATION, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "S&pot konisinin açıklığı :"},
    {D::IDC_CONE_ANGLE, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Y&ukarı bakış açısı :"},
    {D::IDC_UP_ANGLE, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "D&oğrultu  :"},
    {D::IDC_DIRECTION, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Yatma açısı :"},
    {D::IDC_TILT, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Işık rengi :"},
    {D::IDC_LIGHT_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Çizim rengi :"},
    {D::IDC_DRAW_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Yazı rengi :"},
    {D::IDC_TEXT_COLOUR, DlgKind::ColorButton},
    {D::IDC_ACTIVE_BY_DAY, DlgKind::Check, "&Gündüz aktif"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

bool RunInstalled(CDrawWnd* window, int dialogId, int32_t kind)
{
    return RunLightDlgModal(window, dialogId, kind);
}

// Registers the runner during static initialization, so the dialog can be started through the
// runner without its caller naming this class.
const bool g_installed = (SetLightDlgRunner(&RunInstalled), true);

// An upward angle the dialog takes: within +-90 degrees.
bool IsUpAngle(double angle)
{
    // Exactly 90 passes either way; a value that is not a number fails the comparison and is
    // refused.
    return std::fabs(angle) <= 90.0;
}

} // namespace

CLightDlg::CLightDlg(QWidget* parent, int dialogId, int32_t kind)
    : CZelDialog(parent, dialogId, kItems), m_kind(kind)
{
    // For lights this title is temporary: OnInitDialog replaces it with one for the kind. For a
    // camera it stays.
    const char* title = dialogId == IDD_CAMERA_SETTINGS ? "Kamera Ayarları" : "Işık Kaynağı Ayarları";
    setWindowTitle(QString::fromUtf8(title));
}

bool CLightDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const CLightSource defaults(nullptr, m_kind);
    const bool camera = m_kind == CLightSource::KIND_CAMERA;
    const bool aimed = m_kind == CLightSource::KIND_DIRECTED || m_kind == CLightSource::KIND_CONE;
    SetDlgItemInt(IDC_NUMBER, defaults.GetNumber());
    SetDlgItemDouble(IDC_HEIGHT, defaults.GetHeight());
    if (auto* swatch = Item<CColorButton>(IDC_LIGHT_COLOUR))
        swatch->SetColor(defaults.GetLightColour());
    if (auto* swatch = Item<CColorButton>(IDC_DRAW_COLOUR))
        swatch->SetColor(defaults.GetDrawColour());
    if (auto* swatch = Item<CColorButton>(IDC_TEXT_COLOUR))
        swatch->SetColor(defaults.GetTextColour());
    CheckDlgButton(IDC_ACTIVE_BY_DAY, defaults.IsActiveByDay() ? BST_CHECKED : BST_UNCHECKED);
    // The six edits start disabled and each kind then enables its own. A point light gets the
    // intensity alone; a cone gets intensity, attenuation, both aiming angles and the cone angle,
    // but no tilt. Edits left out are not filled either.
    for (int id : {IDC_INTENSITY, IDC_ATTENUATION, IDC_CONE_ANGLE, IDC_UP_ANGLE, IDC_DIRECTION, IDC_TILT})
        EnableItem(id, false);
    if (camera) {
        SetDlgItemText(IDC_NUMBER_LABEL, "&Kamera numarası :");
        SetDlgItemDouble(IDC_TILT, defaults.GetTilt());
        SetDlgItemDouble(IDC_DIRECTION, defaults.GetDirection());
        SetDlgItemDouble(IDC_UP_ANGLE, defaults.GetUpAngle());
        for (int id : {IDC_TILT, IDC_DIRECTION, IDC_UP_ANGLE})
            EnableItem(id, true);
        EnableItem(IDC_LIGHT_COLOUR, false);
        // Leaving here keeps the camera away from the light's edits and titles below.
        return true;
    }
    SetDlgItemDouble(IDC_INTENSITY, defaults.GetIntensity());
    EnableItem(IDC_INTENSITY, true);
    int title = IDS_POINT_TITLE;
    if (aimed) {
        SetDlgItemDouble(IDC_ATTENUATION, defaults.GetAttenuation());
        SetDlgItemDouble(IDC_UP_ANGLE, defaults.GetUpAngle());
        SetDlgItemDouble(IDC_DIRECTION, defaults.GetDirection());
        for (int id : {IDC_ATTENUATION, IDC_UP_ANGLE, IDC_DIRECTION})
            EnableItem(id, true);
        title = IDS_DIRECTED_TITLE;
    }
    // A cone is also aimed, so it has passed through the block above; this adds its angle and
    // overrides the directed light's title.
    if (m_kind == CLightSource::KIND_CONE) {
        SetDlgItemDouble(IDC_CONE_ANGLE, defaults.GetConeAngle());
        EnableItem(IDC_CONE_ANGLE, true);
        title = IDS_CONE_TITLE;
    }
    setWindowTitle(QString::fromStdString(ResText(title)));
    return true;
}

void CLightDlg::OnOK()
{
    // Starting from the present defaults means that values this kind does not edit are stored
    // again unchanged.
    CLightSource defaults(nullptr, m_kind);
    if (auto* swatch = Item<CColorButton>(IDC_LIGHT_COLOUR))
        defaults.SetLightColour(swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_DRAW_COLOUR))
        defaults.SetDrawColour(swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_TEXT_COLOUR))
        defaults.SetTextColour(swatch->GetColor());
    defaults.SetActiveByDay(IsDlgButtonChecked(IDC_ACTIVE_BY_DAY) == BST_CHECKED);
    defaults.SetNumber(GetDlgItemInt(IDC_NUMBER));
    // Before each read the variable holds the present default, which stands wherever the read
    // leaves it unwritten.
    double value = defaults.GetHeight();
    GetDlgItemDouble(IDC_HEIGHT, &value);
    defaults.SetHeight(value);
    const bool camera = m_kind == CLightSource::KIND_CAMERA;
    // Here a camera counts as aimed, unlike in OnInitDialog, because it shares the two angles.
    // Attenuation is still kept from it, as that lies in the branch for lights.
    const bool aimed = camera || m_kind == CLightSource::KIND_DIRECTED || m_kind == CLightSource::KIND_CONE;
    if (aimed) {
        value = defaults.GetUpAngle();
        GetDlgItemDouble(IDC_UP_ANGLE, &value);
        // An angle out of range is passed over without a message: entering 95 keeps the former
        // angle while the other entries are stored and the dialog closes.
        if (IsUpAngle(value))
            defaults.SetUpAngle(value);
        value = defaults.GetDirection();
        GetDlgItemDouble(IDC_DIRECTION, &value);
        defaults.SetPlanAngle(value);
    }
    if (camera) {
        value = defaults.GetTilt();
        GetDlgItemDouble(IDC_TILT, &value);
        defaults.SetTilt(value);
    } else {
        value = defaults.GetIntensity();
        GetDlgItemDouble(IDC_INTENSITY, &value);
        defaults.SetIntensity(value);
        if (aimed) {
            value = defaults.GetAttenuation();
            GetDlgItemDouble(IDC_ATTENUATION, &value);
            defaults.SetAttenuation(value);
        }
        if (m_kind == CLightSource::KIND_CONE) {
            value = defaults.GetConeAngle();
            GetDlgItemDouble(IDC_CONE_ANGLE, &value);
            defaults.SetConeAngle(value);
        }
    }
    // The setters above change a local object; without this call the entries would be lost with
    // it.
    defaults.StoreDefaults();
    CZelDialog::OnOK();
}

// The window is not used, since the dialog edits defaults and no placed object. The result is true
// for OK alone, after the defaults have been stored.
bool RunLightDlgModal(CDrawWnd* /*window*/, int dialogId, int32_t kind)
{
    (void)g_installed;
    CLightDlg dialog(MainFrameWindow(), dialogId, kind);
    return RunModal(dialog) == IDOK;
}
