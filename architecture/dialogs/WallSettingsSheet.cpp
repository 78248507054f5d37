/*
 * Shows the wall record of the settings on two property pages and writes the edited values back.
 * Each page fills its controls from the record in OnInitDialog and reads them again in OnOK, so
 * typing alone changes no setting. On the general page the thickness, the alignment choice and the
 * delta depend on each other, and UpdateAlignment brings them into step after a change of
 * thickness or choice. The advanced page moves four levels through one table. The sheet owns both
 * pages and is run modally through a runner registered at start-up.
 */
#include "architecture/dialogs/WallSettingsSheet.h"

#include "widgets/DialogKitHost.h"
#include "widgets/ColorButton.h"
#include "widgets/DialogPictures.h"
#include "widgets/HatchOptionsDlg.h"
#include "widgets/PatternButton.h"
#include "widgets/RunModal.h"
#include "widgets/TextureButton.h"
#include "architecture/WallDialogs.h"
#include "model/Settings.h"
#include "utilities/MessageBoxes.h"

#include <cmath>

namespace {

// Characters offered to the number edits. Neither set has a decimal comma or an exponent, and the
// first has no minus, so a delta or a thickness cannot be typed as negative. The sets limit
// characters, not their order.
constexpr const char* kPositive = "0123456789.";
constexpr const char* kSigned = "0123456789.-";

using G = CWallGeneralPage;
using A = CWallAdvancedPage;

// Rows with id -1 are labels that no code addresses. The texture row is a bare 64 by 48
// placeholder until OnInitDialog puts a CTextureButton on it.
const DLG_ITEM kGeneralItems[] = {
    {-1, DlgKind::Static, "&Duvar kalınlığı:"},
    {G::IDC_THICKNESS, DlgKind::Edit, nullptr, 0, 0, kPositive},
    {-1, DlgKind::Static, "Duvar &yüksekliği:"},
    {G::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kPositive},
    {-1, DlgKind::Static, "Du&var birim ağırlığı (kg / m3):"},
    {G::IDC_WEIGHT, DlgKind::Edit, nullptr, 0, 0, kPositive},
    {-1, DlgKind::Static, "Duvar kot&u :"},
    {G::IDC_ELEVATION, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Duvar rengi:"},
    {G::IDC_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Aktif tarama :"},
    {G::IDC_PATTERN, DlgKind::PatternButton},
    {G::IDC_ALIGNMENT_GROUP, DlgKind::Group, "Duvar Hizası"},
    {G::IDC_UPPER, DlgKind::Radio, "&Üst", 0, G::IDC_ALIGNMENT_GROUP},
    {G::IDC_LOWER, DlgKind::Radio, "&Alt", 0, G::IDC_ALIGNMENT_GROUP},
    {G::IDC_CENTRE, DlgKind::Radio, "&Orta", 0, G::IDC_ALIGNMENT_GROUP},
    {G::IDC_DEFINED, DlgKind::Radio, "&Tanımlı", 0, G::IDC_ALIGNMENT_GROUP},
    {G::IDC_DELTA, DlgKind::Edit, nullptr, 0, G::IDC_ALIGNMENT_GROUP, kPositive},
    {G::IDC_PLASTER_GROUP, DlgKind::Group, "Sıva"},
    {G::IDC_PLASTER, DlgKind::Check, "Duvarda &Sıva Var", 0, G::IDC_PLASTER_GROUP},
    {-1, DlgKind::Static, "Sıva &kalınlığı:", 0, G::IDC_PLASTER_GROUP},
    {G::IDC_PLASTER_THICKNESS, DlgKind::Edit, nullptr, 0, G::IDC_PLASTER_GROUP, kSigned},
    {-1, DlgKind::Static, "Sıva rengi:", 0, G::IDC_PLASTER_GROUP},
    {G::IDC_PLASTER_COLOUR, DlgKind::ColorButton, nullptr, 0, G::IDC_PLASTER_GROUP},
    {-1, DlgKind::Static, "Yüzey Dokusu :"},
    {G::IDC_TEXTURE, DlgKind::Custom, nullptr, 0, 0, nullptr, 64, 48},
};

const DLG_ITEM kAdvancedItems[] = {
    {A::IDC_GROUP, DlgKind::Group, "Duvar Ekstra Kot Ve Yükseklikleri :"},
    {A::PIC_LEVELS, DlgKind::Static, "duvar köşelerinin ekstra kotları", 0, A::IDC_GROUP, nullptr, 0, 0,
     DLGF_OWNROW},
    {-1, DlgKind::Static, "Sol üst :", 0, A::IDC_GROUP},
    {A::IDC_LEFT_TOP, DlgKind::Edit, nullptr, 0, A::IDC_GROUP, kSigned},
    {-1, DlgKind::Static, "Sağ üst :", 0, A::IDC_GROUP},
    {A::IDC_RIGHT_TOP, DlgKind::Edit, nullptr, 0, A::IDC_GROUP, kSigned},
    {-1, DlgKind::Static, "Sol alt :", 0, A::IDC_GROUP},
    {A::IDC_LEFT_BOTTOM, DlgKind::Edit, nullptr, 0, A::IDC_GROUP, kSigned},
    {-1, DlgKind::Static, "Sağ alt :", 0, A::IDC_GROUP},
    {A::IDC_RIGHT_BOTTOM, DlgKind::Edit, nullptr, 0, A::IDC_GROUP, kSigned},
};

// Gives access to the settings' own record: OnOK sets values through the returned object and has
// no separate step to store it.
CRawRecord Record() { return TheSettings().Record(WALL_DEFAULTS); }

// Registers the runner during static initialisation; the comma expression merely gives the call a
// value to initialise a constant with.
const bool g_installed = (SetWallSettingsSheetRunner(&RunWallSettingsSheetDlg), true);

// Returns 0 when the host leaves the value untouched, hence the initialiser.
double ReadDouble(const CDlgItemHost& host, int id)
{
    double value = 0.0;
    host.GetDlgItemDouble(id, &value);
    return value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CWallGeneralPage::CWallGeneralPage() : CZelPropertyPage(IDD, kGeneralItems, "Genel Ayarlar") {}

bool CWallGeneralPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    // The button takes over the placeholder's id, by which OnOK finds it again. The page is its
    // parent.
    auto* texture = new CTextureButton(this);
    texture->SubclassDlgItem(IDC_TEXTURE, this);
    texture->SetTexture(r.GetText(WallField::Texture, WallField::TextureSize));

    m_thickness = r.GetDouble(WallField::Thickness);
    m_delta = r.GetDouble(WallField::Delta);
    CheckDlgButton(IDC_PLASTER, r.GetByte(WallField::PlasterOn) ? BST_CHECKED : BST_UNCHECKED);
    // The record holds no alignment choice, so it is derived from delta and thickness, with a
    // small tolerance for rounding. Thickness 0.2 and delta 0.1: not near 0, 0.1 away from 0.2,
    // equal to the half, so ALIGN_CENTRE. The order matters at thickness 0 and delta 0, where the
    // first three tests would all hold and ALIGN_UPPER wins.
    const double t = m_thickness, d = m_delta;
    if (std::fabs(d) <= 1e-7)
        m_alignment = ALIGN_UPPER;
    else if (std::fabs(d - t) <= (std::fabs(t) + 1.0) * 1e-7)
        m_alignment = ALIGN_LOWER;
    else if (std::fabs(d - t * 0.5) <= (std::fabs(t * 0.5) + 1.0) * 1e-7)
        m_alignment = ALIGN_CENTRE;
    else
        m_alignment = ALIGN_DEFINED;
    for (int id : {int(IDC_UPPER), int(IDC_LOWER), int(IDC_CENTRE), int(IDC_DEFINED)})
        CheckDlgButton(id, BST_UNCHECKED);
    // Indexed by m_alignment, so the order must follow the values of the Alignment enum.
    const int radios[] = {IDC_UPPER, IDC_LOWER, IDC_CENTRE, IDC_DEFINED};
    CheckDlgButton(radios[m_alignment], BST_CHECKED);

    SetDlgItemDouble(IDC_DELTA, m_delta);
    SetDlgItemDouble(IDC_THICKNESS, m_thickness);
    SetDlgItemDouble(IDC_PLASTER_THICKNESS, r.GetDouble(WallField::PlasterThickness));
    SetDlgItemDouble(IDC_HEIGHT, r.GetDouble(WallField::Height));
    SetDlgItemDouble(IDC_WEIGHT, r.GetDouble(WallField::Weight));
    SetDlgItemDouble(IDC_ELEVATION, r.GetDouble(WallField::Elevation));
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        swatch->SetColor(r.GetInt(WallField::Colour));
    if (auto* swatch = Item<CColorButton>(IDC_PLASTER_COLOUR))
        swatch->SetColor(r.GetInt(WallField::PlasterColour));
    // The hatch is kept in these three members, and OnOK saves them from here; the swatch just
    // displays them.
    m_pattern = r.GetInt(WallField::HatchPattern);
    m_hatchColour = r.GetInt(WallField::HatchColour);
    m_hatchBackground = r.GetInt(WallField::HatchBackground);
    if (auto* swatch = Item<CPatternButton>(IDC_PATTERN)) {
        swatch->m_patternId = unsigned(m_pattern);
        swatch->m_foreColor = m_hatchColour;
        swatch->m_backColor = m_hatchBackground;
        swatch->update();
    }
    // Must come after the edits are filled and the choice is set: it reads the thickness, and for
    // ALIGN_DEFINED the delta, back from the edits.
    UpdateAlignment();
    return true;
}

// With ALIGN_CENTRE, changing the thickness from 0.2 to 0.3 moves delta to 0.15; with
// ALIGN_DEFINED the typed delta stays. The thickness edit is not written here, so the EN_CHANGE
// handler does not trigger itself.
void CWallGeneralPage::UpdateAlignment()
{
    m_thickness = ReadDouble(*this, IDC_THICKNESS);
    switch (m_alignment) {
    case ALIGN_UPPER:
        m_delta = 0.0;
        SetDlgItemText(IDC_DELTA, "0");
        break;
    case ALIGN_LOWER:
        m_delta = m_thickness;
        SetDlgItemDouble(IDC_DELTA, m_delta);
        break;
    case ALIGN_CENTRE:
        m_delta = m_thickness / 2.0;
        SetDlgItemDouble(IDC_DELTA, m_delta);
        break;
    default:
        m_delta = ReadDouble(*this, IDC_DELTA);
        break;
    }
}

void CWallGeneralPage::SetAlignment(int32_t choice)
{
    m_alignment = choice;
    UpdateAlignment();
}

bool CWallGeneralPage::OnCommand(int id, int code)
{
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_UPPER: SetAlignment(ALIGN_UPPER); return true;
        case IDC_LOWER: SetAlignment(ALIGN_LOWER); return true;
        case IDC_CENTRE: SetAlignment(ALIGN_CENTRE); return true;
        case IDC_DEFINED: SetAlignment(ALIGN_DEFINED); return true;
        case IDC_PATTERN: OnPattern(); return true;
        default: break;
        }
    }
    // A new thickness shifts delta for the lower and centre choices, so the delta edit is
    // refreshed on each change.
    if (id == IDC_THICKNESS && code == EN_CHANGE) {
        UpdateAlignment();
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}

void CWallGeneralPage::OnPattern()
{
    CHatchOptionsDlg options(this, true);
    options.m_activePattern = m_pattern;
    options.m_hatchColour = m_hatchColour;
    options.m_backgroundColour = m_hatchBackground;
    if (RunModal(options) == IDOK) {
        m_pattern = options.m_activePattern;
        m_hatchColour = options.m_hatchColour;
        m_hatchBackground = options.m_backgroundColour;
    }
    // Runs after a cancel too, when it repaints the unchanged values. The swatch's fields are set
    // directly, so update() is needed to show them.
    if (auto* swatch = Item<CPatternButton>(IDC_PATTERN)) {
        swatch->m_patternId = unsigned(m_pattern);
        swatch->m_foreColor = m_hatchColour;
        swatch->m_backColor = m_hatchBackground;
        swatch->update();
    }
}

void CWallGeneralPage::OnOK()
{
    CRawRecord r = Record();
    m_thickness = ReadDouble(*this, IDC_THICKNESS);
    r.SetDouble(WallField::Elevation, ReadDouble(*this, IDC_ELEVATION));
    // Delta is worked out afresh from the thickness just read. Text in the delta edit counts only
    // under ALIGN_DEFINED.
    switch (m_alignment) {
    case ALIGN_UPPER: m_delta = 0.0; break;
    case ALIGN_LOWER: m_delta = m_thickness; break;
    case ALIGN_CENTRE: m_delta = m_thickness * 0.5; break;
    default: m_delta = ReadDouble(*this, IDC_DELTA); break;
    }
    // Delta may equal the thickness, as ALIGN_LOWER needs, but not exceed it: 0.25 on a 0.2 wall
    // brings the message, and the base OnOK is not reached. The negated test also refuses a NaN.
    if (!(m_delta <= m_thickness)) {
        MessageBoxRes(IDS_DELTA_TOO_LARGE, MB_OK | MB_ICONSTOP);
        return;
    }
    r.SetDouble(WallField::Height, ReadDouble(*this, IDC_HEIGHT));
    r.SetDouble(WallField::Weight, ReadDouble(*this, IDC_WEIGHT));
    r.SetDouble(WallField::PlasterThickness, ReadDouble(*this, IDC_PLASTER_THICKNESS));
    r.SetByte(WallField::PlasterOn, IsDlgButtonChecked(IDC_PLASTER) == BST_CHECKED ? 1 : 0);
    r.SetDouble(WallField::Thickness, m_thickness);
    r.SetDouble(WallField::Delta, m_delta);
    // Without a swatch the stored colour stays as it is.
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        r.SetInt(WallField::Colour, swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_PLASTER_COLOUR))
        r.SetInt(WallField::PlasterColour, swatch->GetColor());
    r.SetInt(WallField::HatchPattern, m_pattern);
    r.SetInt(WallField::HatchColour, m_hatchColour);
    r.SetInt(WallField::HatchBackground, m_hatchBackground);
    if (auto* texture = Item<CTextureButton>(IDC_TEXTURE)) {
        std::string name;
        texture->GetTexture(name);
        r.SetText(WallField::Texture, WallField::TextureSize, name);
    }
    CZelPropertyPage::OnOK();
}

// ---------------------------------------------------------------------------------------------

CWallAdvancedPage::CWallAdvancedPage() : CZelPropertyPage(IDD, kAdvancedItems, "İleri Ayarlar") {}

namespace {

// Pairs each edit with its place in the record. Loading and saving both walk this table, so a
// level cannot be read from one place and written to another.
const std::pair<int, size_t> kLevelEdits[] = {
    {CWallAdvancedPage::IDC_LEFT_BOTTOM, WallField::LeftBottom},
    {CWallAdvancedPage::IDC_LEFT_TOP, WallField::LeftTop},
    {CWallAdvancedPage::IDC_RIGHT_BOTTOM, WallField::RightBottom},
    {CWallAdvancedPage::IDC_RIGHT_TOP, WallField::RightTop},
};

}  // namespace

bool CWallAdvancedPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    ShowDialogPictures(*this, {{PIC_LEVELS, PIC_LEVELS}});
    for (const auto& [id, offset] : kLevelEdits)
        SetDlgItemDouble(id, r.GetDouble(offset));
    return true;
}

// The levels are stored without a range check and may be negative. The general page writes none of
// these four.
void CWallAdvancedPage::OnOK()
{
    CRawRecord r = Record();
    for (const auto& [id, offset] : kLevelEdits)
        r.SetDouble(offset, ReadDouble(*this, id));
}

// ---------------------------------------------------------------------------------------------

CWallSettingsSheet::CWallSettingsSheet(QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, SheetLastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CWallGeneralPage>()), m_advanced(std::make_unique<CWallAdvancedPage>())
{
    // AddPage gets plain pointers while the unique_ptr members keep ownership.
    AddPage(m_general.get());
    AddPage(m_advanced.get());
}

// The members are destroyed before the base class, so the pages go while the base sheet still
// exists.
CWallSettingsSheet::~CWallSettingsSheet() = default;

// The window is not used: the sheet edits the defaults, not a drawing, and has the main frame as
// parent.
bool RunWallSettingsSheetDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CWallSettingsSheet sheet(MainFrameWindow());
    return RunModal(sheet) == IDOK;
}
