/*
 * Edits the defaults for roofs held in the settings record ROOF_DEFAULTS: sizes, two colours, two
 * textures and the gutter switch. OnInitDialog loads the record into the controls and OnOK writes
 * it back; a cancelled dialog does not reach that code. The numbers travel through the kDoubles
 * table both ways, while the gutter switch passes through m_gutter and DoDataExchange. A new
 * number field therefore needs a row in kItems and one in kDoubles.
 */
#include "architecture/dialogs/RoofSettingsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/DialogPictures.h"
#include "widgets/RunModal.h"
#include "widgets/RecordFields.h"
#include "architecture/Roof.h"
#include "architecture/RoofDialogs.h"
#include "model/Settings.h"

namespace {

using D = CRoofSettingsDlg;

// Level and eave offset accept a minus sign; thickness and gutter sizes do not.
constexpr const char* kSigned = "0123456789.-";
constexpr const char* kPositive = "0123456789.";

// The group id in a row decides which group box holds the control, and rows with 0 or no group
// stand directly in the dialog. The two texture rows are placeholders that AttachTextureSwatch
// takes up in OnInitDialog.
const DLG_ITEM kItems[] = {
    {D::IDC_PARAMETERS_GROUP, DlgKind::Group, "Çatı Parametreleri :"},
    {D::PIC_PARAMETERS, DlgKind::Static, "çatı parametreleri", 0, D::IDC_PARAMETERS_GROUP, nullptr, 0, 0,
     DLGF_OWNROW},
    {-1, DlgKind::Static, "Çatı &kotu :", 0, D::IDC_PARAMETERS_GROUP},
    {D::IDC_ELEVATION, DlgKind::Edit, nullptr, 0, D::IDC_PARAMETERS_GROUP, kSigned},
    {-1, DlgKind::Static, "Döşeme k&alınlığı :", 0, D::IDC_PARAMETERS_GROUP},
    {D::IDC_THICKNESS, DlgKind::Edit, nullptr, 0, D::IDC_PARAMETERS_GROUP, kPositive},
    {-1, DlgKind::Static, "Oluk &yüksekliği :", 0, D::IDC_PARAMETERS_GROUP},
    {D::IDC_GUTTER_HEIGHT, DlgKind::Edit, nullptr, 0, D::IDC_PARAMETERS_GROUP, kPositive},
    {-1, DlgKind::Static, "Oluk &genişliği :", 0, D::IDC_PARAMETERS_GROUP},
    {D::IDC_GUTTER_WIDTH, DlgKind::Edit, nullptr, 0, D::IDC_PARAMETERS_GROUP, kPositive},
    {-1, DlgKind::Static, "&Saçak çıkıntı mesafesi :"},
    {D::IDC_EAVE_OFFSET, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {D::IDC_COLOUR_GROUP, DlgKind::Group, "Çatı rengi :"},
    {D::IDC_COLOUR, DlgKind::ColorButton, nullptr, 0, D::IDC_COLOUR_GROUP},
    {D::IDC_GUTTER_COLOUR_GROUP, DlgKind::Group, "Oluk rengi :"},
    {D::IDC_GUTTER_COLOUR, DlgKind::ColorButton, nullptr, 0, D::IDC_GUTTER_COLOUR_GROUP},
    {D::IDC_GUTTER, DlgKind::Check, "&Çatı oluğu var"},
    {D::IDC_TEXTURE_GROUP, DlgKind::Group, "Çatı Dokusu :"},
    {D::IDC_TEXTURE, DlgKind::Custom, nullptr, 0, D::IDC_TEXTURE_GROUP, nullptr, 64, 48},
    {D::IDC_GUTTER_TEXTURE_GROUP, DlgKind::Group, "Oluk Dokusu :"},
    {D::IDC_GUTTER_TEXTURE, DlgKind::Custom, nullptr, 0, D::IDC_GUTTER_TEXTURE_GROUP, nullptr, 64, 48},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Runs at static initialisation and hands the runner to the code that opens roof dialogs.
const bool g_installed = (SetRoofSettingsDialogRunner(&RunRoofSettingsDlg), true);

// Each call fetches the record anew. OnOK changes it through this object with no later store, so
// it has to refer to the settings' own bytes.
CRawRecord Record() { return TheSettings().Record(ROOF_DEFAULTS); }

// Sizes typed as 0 keep what they were; a level or an offset of 0 is a value.
const RECORD_DOUBLE_FIELD kDoubles[] = {
    {D::IDC_ELEVATION, RoofField::Elevation, false},      {D::IDC_THICKNESS, RoofField::Thickness, true},
    {D::IDC_GUTTER_HEIGHT, RoofField::GutterHeight, true}, {D::IDC_GUTTER_WIDTH, RoofField::GutterWidth, true},
    {D::IDC_EAVE_OFFSET, RoofField::EaveOffset, false},
};

}  // namespace

CRoofSettingsDlg::CRoofSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Çatı Ayarları"));
    // Levels and offsets are shown in metres, thickness and gutter sizes in centimetres.
    for (int id : {IDC_ELEVATION, IDC_EAVE_OFFSET})
        SetItemUnit(id, "m.");
    for (int id : {IDC_THICKNESS, IDC_GUTTER_HEIGHT, IDC_GUTTER_WIDTH})
        SetItemUnit(id, "cm.");
}

bool CRoofSettingsDlg::OnInitDialog()
{
    const CRawRecord r = Record();
    // Has to precede the base OnInitDialog, so that an exchange made there ticks the box from the
    // stored flag and not from the initial 0.
    m_gutter = r.GetByte(RoofField::GutterFlag);
    CZelDialog::OnInitDialog();
    // The pair gives the same number twice because the item and its picture share one id.
    ShowDialogPictures(*this, {{PIC_PARAMETERS, PIC_PARAMETERS}});
    AttachTextureSwatch(*this, IDC_TEXTURE, r, RoofField::RoofTexture, RoofField::TextureSize);
    // Both textures use the same field length, TextureSize, at different offsets in the record.
    AttachTextureSwatch(*this, IDC_GUTTER_TEXTURE, r, RoofField::GutterTexture, RoofField::TextureSize);
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        swatch->SetColor(r.GetInt(RoofField::Colour));
    if (auto* swatch = Item<CColorButton>(IDC_GUTTER_COLOUR))
        swatch->SetColor(r.GetInt(RoofField::GutterColour));
    ShowRecordDoubles(*this, r, kDoubles);
    return true;
}

// Ties m_gutter to the check box; apart from the load in OnInitDialog nothing else here sets the
// member.
void CRoofSettingsDlg::DoDataExchange(CDataExchange& dx)
{
    DDXCheck(dx, IDC_GUTTER, &m_gutter);
}

void CRoofSettingsDlg::OnOK()
{
    // Called before the record is written, because m_gutter must hold the box's final state when
    // it is stored below. The edits and swatches stay readable, as the dialog object is destroyed
    // only when RunRoofSettingsDlg returns.
    CZelDialog::OnOK();
    CRawRecord r = Record();
    TakeRecordDoubles(*this, r, kDoubles);
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        r.SetInt(RoofField::Colour, swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_GUTTER_COLOUR))
        r.SetInt(RoofField::GutterColour, swatch->GetColor());
    // The switch is stored apart from the gutter's sizes, colour and texture, which are saved even
    // when it is off.
    r.SetByte(RoofField::GutterFlag, m_gutter);
    TakeTextureName(*this, IDC_TEXTURE, r, RoofField::RoofTexture, RoofField::TextureSize);
    TakeTextureName(*this, IDC_GUTTER_TEXTURE, r, RoofField::GutterTexture, RoofField::TextureSize);
}

// The window argument is unused, since the dialog edits settings and no drawing.
bool RunRoofSettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CRoofSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
