/*
 * Shows the OpenGL fields of the render settings as radio buttons, check box and edits, and writes
 * them back on OK. OnInitDialog and OnOK each fetch the same RENDER_DEFAULTS record and must map
 * values to buttons in the same way. The texture size is kept as an exponent of two, and one clamp
 * serves both the size label and the stored value. Changes in the controls touch the record first
 * in OnOK, so leaving by Cancel stores none of them.
 */
#include "render/dialogs/OpenGLSettingsDlg.h"

#include "model/Settings.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "widgets/RunModal.h"

#include <algorithm>
#include <cstdio>

namespace {

using D = COpenGLSettingsDlg;

// Render settings fields only this dialog edits.
constexpr size_t kShading = 516;
// These numbers are positions inside the record, so they must agree with its layout: the integers
// here take four bytes and the two distances are doubles eight bytes apart.
constexpr size_t kTextureExponent = 532;
constexpr size_t kFastCamera = 540;
constexpr size_t kNear = 544;
constexpr size_t kFar = 552;

// The exponent takes digits alone, the distances a decimal point too; neither set has a minus
// sign.
constexpr const char* kDigits = "0123456789";
constexpr const char* kUnsigned = "0123456789.";

const DLG_ITEM kItems[] = {
    {D::IDC_DISPLAY_GROUP, DlgKind::Group, "Görüntü :"},
    {D::IDC_WIREFRAME, DlgKind::Radio, "&Tel çerçeve (Wireframe)", 0, D::IDC_DISPLAY_GROUP},
    {D::IDC_HIDDEN_LINE, DlgKind::Radio, "&Saklı (Hidden line)", 0, D::IDC_DISPLAY_GROUP},
    {D::IDC_SOLID, DlgKind::Radio, "&Katı (Solid)", 0, D::IDC_DISPLAY_GROUP},
    {D::IDC_SHADING_GROUP, DlgKind::Group, "Gölgelendirme :"},
    {D::IDC_SHADE_FLAT, DlgKind::Radio, "&Düz (GL_FLAT)", 0, D::IDC_SHADING_GROUP},
    {D::IDC_SHADE_SMOOTH, DlgKind::Radio, "&Yumuşak (GL_SMOOTH)", 0, D::IDC_SHADING_GROUP},
    {D::IDC_TEXTURE_GROUP, DlgKind::Group, "Doku kaplama :"},
    {D::IDC_TEXTURE_NONE, DlgKind::Radio, "Y&ok (Düz Renk)", 0, D::IDC_TEXTURE_GROUP},
    {D::IDC_TEXTURE_NEAREST, DlgKind::Radio, "&En yakın (GL_NEAREST)", 0, D::IDC_TEXTURE_GROUP},
    {D::IDC_TEXTURE_LINEAR, DlgKind::Radio, "&Lineer (GL_LINEAR)", 0, D::IDC_TEXTURE_GROUP},
    {-1, DlgKind::Static, "En büyük doku boyutu :  2^"},
    {D::IDC_TEXTURE_EXPONENT, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {D::IDC_TEXTURE_SIZE_LABEL, DlgKind::Static, ""},
    {-1, DlgKind::Static, "&Min. Uzaklık :"},
    {D::IDC_NEAR, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "Ma&x. Uzaklık :"},
    {D::IDC_FAR, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {D::IDC_FAST_CAMERA, DlgKind::Check, "&Hızlı kamera hareketi"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Bounds the shift in UpdateSizeLabel and the value stored by OnOK: 0 becomes 3 (8 pixels), 9
// stays 9 (512 pixels), 20 becomes 12 (4096 pixels).
int ClampedExponent(int exponent)
{
    return std::clamp(exponent, 3, 12);
}

} // namespace

COpenGLSettingsDlg::COpenGLSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("OpenGL Görüntüleme Ayarları"));
}

bool COpenGLSettingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    // A value other than 0 or 1 shows as solid, and OnOK then stores it as 2. The texture mode
    // below treats its last choice, linear, in the same way.
    const int display = settings.GetInt(RenderField::GlDisplayMode);
    CheckDlgButton(display == 0 ? IDC_WIREFRAME : display == 1 ? IDC_HIDDEN_LINE : IDC_SOLID, BST_CHECKED);
    CheckDlgButton(settings.GetInt(kShading) == 1 ? IDC_SHADE_SMOOTH : IDC_SHADE_FLAT, BST_CHECKED);
    const int texture = settings.GetInt(RenderField::GlTextureMode);
    CheckDlgButton(texture == 0 ? IDC_TEXTURE_NONE : texture == 1 ? IDC_TEXTURE_NEAREST : IDC_TEXTURE_LINEAR,
                   BST_CHECKED);
    CheckDlgButton(IDC_FAST_CAMERA, settings.GetInt(kFastCamera) ? BST_CHECKED : BST_UNCHECKED);
    // The stored exponent is shown as it is, without the clamp; the label beside it already shows
    // the clamped size.
    SetDlgItemInt(IDC_TEXTURE_EXPONENT, settings.GetInt(kTextureExponent));
    SetDlgItemDouble(IDC_NEAR, settings.GetDouble(kNear));
    SetDlgItemDouble(IDC_FAR, settings.GetDouble(kFar));
    // Called directly, so that the label is right from the start without relying on a change
    // message from the edit.
    UpdateSizeLabel();
    return true;
}

void COpenGLSettingsDlg::UpdateSizeLabel()
{
    // The edit is reread at each change, so a half-typed number counts too: typing 10 passes
    // through 1, which shows 8 x 8, before it reaches 1024 x 1024.
    const int side = 1 << ClampedExponent(GetDlgItemInt(IDC_TEXTURE_EXPONENT));
    char text[64];
    std::snprintf(text, sizeof text, "= %d x %d pixels", side, side);
    SetDlgItemText(IDC_TEXTURE_SIZE_LABEL, text);
}

bool COpenGLSettingsDlg::OnCommand(int id, int code)
{
    // Just the label follows the typing; the edit itself is not corrected, and the record waits
    // for OnOK.
    if (id == IDC_TEXTURE_EXPONENT && code == EN_CHANGE) {
        UpdateSizeLabel();
        return true;
    }
    return CZelDialog::OnCommand(id, code);
}

// Stores the fields one by one through the record; no later step writes it back as a whole.
void COpenGLSettingsDlg::OnOK()
{
    CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    settings.SetInt(RenderField::GlDisplayMode, IsDlgButtonChecked(IDC_WIREFRAME) == BST_CHECKED     ? 0
                                                : IsDlgButtonChecked(IDC_HIDDEN_LINE) == BST_CHECKED ? 1
                                                                                                     : 2);
    settings.SetInt(kShading, IsDlgButtonChecked(IDC_SHADE_SMOOTH) == BST_CHECKED ? 1 : 0);
    settings.SetInt(RenderField::GlTextureMode, IsDlgButtonChecked(IDC_TEXTURE_NONE) == BST_CHECKED      ? 0
                                                : IsDlgButtonChecked(IDC_TEXTURE_NEAREST) == BST_CHECKED ? 1
                                                                                                         : 2);
    settings.SetInt(kFastCamera, IsDlgButtonChecked(IDC_FAST_CAMERA) == BST_CHECKED ? 1 : 0);
    // Both start from the stored distances, so a read that leaves its variable alone keeps the old
    // value.
    double nearDistance = settings.GetDouble(kNear);
    double farDistance = settings.GetDouble(kFar);
    GetDlgItemDouble(IDC_NEAR, &nearDistance);
    GetDlgItemDouble(IDC_FAR, &farDistance);
    // A depth range this shallow leaves nothing to see.
    if (3.0 * nearDistance > farDistance) {
        // Both ends are replaced together, since one default beside one typed value could fail the
        // test again. Near 1 and far 2 give 3 > 2 and become 0.02 and 200; near 1 and far 3 are
        // kept, as 3 is not greater than 3.
        nearDistance = 0.02;
        farDistance = 200.0;
    }
    settings.SetDouble(kNear, nearDistance);
    settings.SetDouble(kFar, farDistance);
    // The clamped value is compared, so typing 15 over a stored 12 changes nothing and spares the
    // rebuilding of textures. A real change is stored before the clearing, so that what is built
    // afterwards finds the new size.
    const int exponent = ClampedExponent(GetDlgItemInt(IDC_TEXTURE_EXPONENT));
    if (exponent != settings.GetInt(kTextureExponent)) {
        settings.SetInt(kTextureExponent, exponent);
        ClearRenderMeshes();
    }
    CZelDialog::OnOK();
}

bool RunOpenGLSettingsDlg(QWidget* parent)
{
    COpenGLSettingsDlg dialog(parent);
    return RunModal(dialog) == IDOK;
}
