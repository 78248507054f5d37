/*
 * Edits the ray-trace effects, the ground and the sky in the shared render settings record.
 * OnInitDialog attaches the two picture controls, loads the fields and then greys those that do
 * not apply. OnCommand keeps the greying in step with the fog and shadow boxes. Apply stores the
 * page once it has been seen, except for the sky's path, which ChooseSky writes as soon as a file
 * is picked.
 */
#include "render/dialogs/RenderRayTracePage.h"

#include "model/Settings.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "render/Renderer.h"
#include "render/dialogs/BitmapButton3D.h"
#include "render/dialogs/RenderSettingsSheet.h"
#include "utilities/MessageBoxes.h"
#include "widgets/ColorButton.h"
#include "widgets/TextureButton.h"
#include "widgets/ZelFileDlg.h"

namespace {

using P = CRenderRayTracePage;

// Fog distances cannot be typed with a minus sign; brightness and ground level can.
constexpr const char* kUnsigned = "0123456789.";
constexpr const char* kSigned = "0123456789.-";

const DLG_ITEM kItems[] = {
    {P::IDC_FOG, DlgKind::Check, "&Sis"},
    {P::IDC_ANTI_ALIAS, DlgKind::Check, "&Anti alias"},
    {P::IDC_SHADOWS, DlgKind::Check, "G&ölgeler"},
    {P::IDC_APPROX_SHADOWS, DlgKind::Check, "Ya&klaşık gölge"},
    {P::IDC_FAST_RENDER, DlgKind::Check, "H&ızlı render"},
    {-1, DlgKind::Static, "Sis rengi :"},
    {P::IDC_FOG_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "&Min.sis uzaklığı :"},
    {P::IDC_FOG_MIN, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "Ma&x.sis uzaklığı :"},
    {P::IDC_FOG_MAX, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "Parlaklık (&0 = normal) :"},
    {P::IDC_BRIGHTNESS, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "&Toprak kotu :"},
    {P::IDC_GROUND_LEVEL, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Toprak dokusu :"},
    {P::IDC_GROUND_TEXTURE, DlgKind::Custom, nullptr, 0, 0, nullptr, 64, 48},
    {P::IDC_PLAIN_SKY, DlgKind::Radio, "D&üz renk (mavi)"},
    {P::IDC_SKY_BITMAP, DlgKind::Radio, "&Bitmap"},
    {P::IDC_SKY_PREVIEW, DlgKind::Custom, nullptr, 0, 0, nullptr, 96, 48},
    {P::IDC_CHOOSE_SKY, DlgKind::Button, "Se&ç"},
};

// Each call reaches the same settings; ChooseSky writes through the returned record without
// keeping it.
CRawRecord Record() { return TheSettings().Record(RENDER_DEFAULTS); }

// Leaves path untouched when the dialog is cancelled; the caller has to look at the result first.
bool ChooseWithFileDialog(QWidget* owner, std::string& path)
{
    CZelFileDlg dialog(true, "bmp", "", 0, ResText(P::IDS_BMP_FILTER), owner);
    dialog.SetTitle(ResText(P::IDS_LOAD_BMP));
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

// One chooser for all pages of the program, not one for each page; a replacement stays in force
// until SetSkyChooser is called again.
P::SkyChooser g_skyChooser = &ChooseWithFileDialog;

} // namespace

// Null brings back the file dialog, so g_skyChooser can be called without a test. Passing the
// returned chooser back in restores the earlier state.
P::SkyChooser CRenderRayTracePage::SetSkyChooser(SkyChooser chooser)
{
    const SkyChooser previous = g_skyChooser;
    g_skyChooser = chooser ? chooser : &ChooseWithFileDialog;
    return previous;
}

CRenderRayTracePage::CRenderRayTracePage(CRenderSettingsSheet* sheet)
    : CZelPropertyPage(IDD, kItems, "Raytrace"), m_sheet(sheet)
{
}

CRenderRayTracePage::~CRenderRayTracePage() = default;

// The order matters at the end: the boxes are ticked first, the greying that reads them follows,
// and the mode has the last word.
bool CRenderRayTracePage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    const CRawRecord record = Record();
    // Both picture controls are null until this point, which is why Apply and ChooseSky test them
    // before use.
    m_groundTexture = new CTextureButton(this);
    m_groundTexture->SubclassDlgItem(IDC_GROUND_TEXTURE, this);
    m_groundTexture->SetTexture(record.GetText(RenderField::GroundTexture, RenderField::GroundTextureSize));
    m_skyPreview = new CBitmapButton3D(this);
    m_skyPreview->SubclassDlgItem(IDC_SKY_PREVIEW, this);
    m_skyPreview->SetFile(record.GetText(RenderField::SkyPath, RenderField::SkyPathSize));
    SetDlgItemDouble(IDC_FOG_MIN, record.GetDouble(RenderField::FogMin));
    SetDlgItemDouble(IDC_FOG_MAX, record.GetDouble(RenderField::FogMax));
    SetDlgItemDouble(IDC_BRIGHTNESS, record.GetDouble(RenderField::Brightness));
    SetDlgItemDouble(IDC_GROUND_LEVEL, record.GetDouble(RenderField::GroundLevel));
    // Exactly 1 means a picture; another value shows the plain sky. Both radios are set from the
    // one flag, so one of them is ticked and the other is not.
    const bool sky = record.GetByte(RenderField::SkyBitmap) == 1;
    CheckDlgButton(IDC_SKY_BITMAP, sky ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PLAIN_SKY, sky ? BST_UNCHECKED : BST_CHECKED);
    // Here a byte other than zero counts as ticked, unlike the sky flag above; Apply writes it
    // back as 1.
    auto check = [&](int id, size_t field) {
        CheckDlgButton(id, record.GetByte(field) ? BST_CHECKED : BST_UNCHECKED);
    };
    check(IDC_SHADOWS, RenderField::Shadows);
    check(IDC_ANTI_ALIAS, RenderField::AntiAlias);
    check(IDC_APPROX_SHADOWS, RenderField::ApproxShadows);
    check(IDC_FAST_RENDER, RenderField::FastRender);
    check(IDC_FOG, RenderField::Fog);
    // These two read the boxes just ticked, so calling them earlier would grey fields by the old
    // state.
    EnableApproximateShadows();
    EnableFogDistances();
    if (auto* colour = Item<CColorButton>(IDC_FOG_COLOUR))
        colour->SetColor(record.GetInt(RenderField::FogColour));
    // Must follow the two calls above, which would otherwise enable the fog distances or
    // approximate shadows again. Brightness, ground level and ground texture are not in the list
    // and stay open to editing.
    if (m_sheet->GetMode() == CRenderSettingsSheet::MODE_PERSPECTIVE)
        for (int id : {IDC_FOG, IDC_ANTI_ALIAS, IDC_SHADOWS, IDC_APPROX_SHADOWS, IDC_FAST_RENDER, IDC_FOG_MIN,
                       IDC_FOG_MAX, IDC_FOG_COLOUR, IDC_PLAIN_SKY, IDC_SKY_BITMAP, IDC_CHOOSE_SKY, IDC_SKY_PREVIEW})
            EnableItem(id, false);
    return true;
}

bool CRenderRayTracePage::OnSetActive()
{
    // Stays set for the life of the page. Until then Apply leaves the record alone.
    m_shown = true;
    return CZelPropertyPage::OnSetActive();
}

// The fog colour is not switched here and can be picked while the fog is off. Greyed distances
// keep their text, and Apply stores it all the same.
void CRenderRayTracePage::EnableFogDistances()
{
    const bool on = IsDlgButtonChecked(IDC_FOG) == BST_CHECKED;
    EnableItem(IDC_FOG_MIN, on);
    EnableItem(IDC_FOG_MAX, on);
}

// Greying does not clear the tick: with shadows off, a ticked approximate shadow is still stored
// as 1 and is there when shadows come back.
void CRenderRayTracePage::EnableApproximateShadows()
{
    EnableItem(IDC_APPROX_SHADOWS, IsDlgButtonChecked(IDC_SHADOWS) == BST_CHECKED);
}

bool CRenderRayTracePage::OnCommand(int id, int code)
{
    // The notification code is not looked at for these three controls; running the greying twice
    // does no harm, as it just repeats the state of the boxes.
    switch (id) {
    case IDC_FOG:
        EnableFogDistances();
        return true;
    case IDC_SHADOWS:
        EnableApproximateShadows();
        return true;
    case IDC_CHOOSE_SKY:
        ChooseSky();
        return true;
    default:
        return CZelPropertyPage::OnCommand(id, code);
    }
}

// Sets the path but not the choice of sky: the Bitmap radio stays as it is, and Apply stores that.
void CRenderRayTracePage::ChooseSky()
{
    std::string path;
    if (!g_skyChooser(HostWindow(), path))
        return;
    // The record holds the path with its terminating zero: a longer one would be cut and
    // name another file.
    if (path.size() >= RenderField::SkyPathSize) {
        // A field of N bytes takes at most N - 1 characters. On refusal both the stored path and
        // the preview stay as they were.
        MessageBoxResFor(HostWindow(), IDS_BAD_FILE_NAME, MB_ICONINFORMATION);
        return;
    }
    // Written at once, so it does not wait for OK, and Apply has no path to store.
    Record().SetText(RenderField::SkyPath, RenderField::SkyPathSize, path);
    if (m_skyPreview)
        m_skyPreview->SetFile(path);
}

void CRenderRayTracePage::Apply()
{
    if (!m_shown)
        return;
    CRawRecord record = Record();
    // Starts from the stored number, so that a read which leaves value alone writes the same
    // number back instead of garbage.
    auto number = [&](int id, size_t field) {
        double value = record.GetDouble(field);
        GetDlgItemDouble(id, &value);
        record.SetDouble(field, value);
    };
    number(IDC_FOG_MIN, RenderField::FogMin);
    number(IDC_FOG_MAX, RenderField::FogMax);
    number(IDC_BRIGHTNESS, RenderField::Brightness);
    number(IDC_GROUND_LEVEL, RenderField::GroundLevel);
    auto check = [&](int id, size_t field) {
        record.SetByte(field, IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0);
    };
    check(IDC_SHADOWS, RenderField::Shadows);
    // The Bitmap radio alone decides the flag: ticked gives 1, the value OnInitDialog looks for,
    // and plain sky gives 0.
    check(IDC_SKY_BITMAP, RenderField::SkyBitmap);
    check(IDC_APPROX_SHADOWS, RenderField::ApproxShadows);
    check(IDC_ANTI_ALIAS, RenderField::AntiAlias);
    check(IDC_FAST_RENDER, RenderField::FastRender);
    check(IDC_FOG, RenderField::Fog);
    // If the colour button cannot be found, the stored colour is kept.
    if (auto* colour = Item<CColorButton>(IDC_FOG_COLOUR))
        record.SetInt(RenderField::FogColour, colour->GetColor());
    // A texture whose picture cannot be had is stored as no texture.
    std::string ground;
    // The name is taken just when there is a picture behind it; otherwise the empty string below
    // wipes the stored name, also when the file was merely missing this time.
    if (m_groundTexture && m_groundTexture->HasPicture())
        ground = m_groundTexture->GetName();
    record.SetText(RenderField::GroundTexture, RenderField::GroundTextureSize, ground);
}
