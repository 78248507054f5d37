/*
 * Builds and runs the two-page settings dialog for columns, either for the defaults or for one
 * existing column. RunColumnSettingsSheetDlg creates the sheet, and both pages load from and save
 * to the COLUMN_DEFAULTS record, which they fetch through Record() whenever they need it. The
 * general page holds sizes, growth limits, plaster, hatch and name; the advanced page holds the
 * label fonts, label coordinates and surface texture. When a column is given, the general page
 * also locks some size fields and renames the column on OK, while RunSheetForMember deals with the
 * record and the column around the dialog.
 */
#include "structure/dialogs/ColumnSettingsSheet.h"

#include "widgets/DialogKitHost.h"
#include "widgets/ColorButton.h"
#include "widgets/HatchOptionsDlg.h"
#include "structure/dialogs/MemberSheetFields.h"
#include "widgets/PatternButton.h"
#include "widgets/RecordFields.h"
#include "widgets/RunModal.h"
#include "widgets/TextureButton.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "structure/Column.h"
#include "structure/ColumnDialogs.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Edits that take kNumbers accept a sign and a decimal point; the circle point count is a whole
// number and gets digits only.
constexpr const char* kNumbers = "0123456789.-";
constexpr const char* kDigits = "0123456789";
// Bounds that OnOK forces on the circle point count.
constexpr int32_t kMinCirclePoints = 10, kMaxCirclePoints = 120;

using G = CColumnGeneralPage;
using A = CColumnAdvancedPage;

// Layout of the general page. Items with id -1 are captions that no code looks up, and the fifth
// value is the id of the enclosing group box, or 0 for none. The name's prefix is a static of its
// own, so the edit holds only what follows the S.
const DLG_ITEM kGeneralItems[] = {
    {G::IDC_SIZES_GROUP, DlgKind::Group, "Boyutlar :"},
    {-1, DlgKind::Static, "&Boy X:", 0, G::IDC_SIZES_GROUP},
    {G::IDC_XLENGTH, DlgKind::Edit, nullptr, 0, G::IDC_SIZES_GROUP, kNumbers},
    {-1, DlgKind::Static, "Boy &Y:", 0, G::IDC_SIZES_GROUP},
    {G::IDC_YLENGTH, DlgKind::Edit, nullptr, 0, G::IDC_SIZES_GROUP, kNumbers},
    {-1, DlgKind::Static, "&Kaçıklık X:", 0, G::IDC_SIZES_GROUP},
    {G::IDC_DELTAX, DlgKind::Edit, nullptr, 0, G::IDC_SIZES_GROUP, kNumbers},
    {-1, DlgKind::Static, "K&açıklık Y:", 0, G::IDC_SIZES_GROUP},
    {G::IDC_DELTAY, DlgKind::Edit, nullptr, 0, G::IDC_SIZES_GROUP, kNumbers},
    {-1, DlgKind::Static, "&Üst Kot :", 0, G::IDC_SIZES_GROUP},
    {G::IDC_UPPER_ELEVATION, DlgKind::Edit, nullptr, 0, G::IDC_SIZES_GROUP, kNumbers},
    {-1, DlgKind::Static, "K&ot:", 0, G::IDC_SIZES_GROUP},
    {G::IDC_ELEVATION, DlgKind::Edit, nullptr, 0, G::IDC_SIZES_GROUP, kNumbers},
    {G::IDC_POLYGON, DlgKind::Button, "&Poligon Kolon"},
    {G::IDC_GROWTH_GROUP, DlgKind::Group, "Büyüme Sınırları :"},
    {G::IDC_GROWS_PX, DlgKind::Check, "+X", 0, G::IDC_GROWTH_GROUP},
    {G::IDC_GROWS_PY, DlgKind::Check, "+Y", 0, G::IDC_GROWTH_GROUP},
    {G::IDC_GROWS_NX, DlgKind::Check, "-X", 0, G::IDC_GROWTH_GROUP},
    {G::IDC_GROWS_NY, DlgKind::Check, "-Y", 0, G::IDC_GROWTH_GROUP},
    {-1, DlgKind::Static, "Kolon adı :"},
    {G::IDC_NAME_PREFIX, DlgKind::Static, "S"},
    {G::IDC_NAME, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {G::IDC_PLASTER_GROUP, DlgKind::Group, "Sıva Ayarları"},
    {G::IDC_PLASTER, DlgKind::Check, "&Sıva", 0, G::IDC_PLASTER_GROUP},
    {-1, DlgKind::Static, "Sıva rengi:", 0, G::IDC_PLASTER_GROUP},
    {G::IDC_PLASTER_COLOUR, DlgKind::ColorButton, nullptr, 0, G::IDC_PLASTER_GROUP},
    {-1, DlgKind::Static, "S&ıva kalınlığı:", 0, G::IDC_PLASTER_GROUP},
    {G::IDC_PLASTER_THICKNESS, DlgKind::Edit, nullptr, 0, G::IDC_PLASTER_GROUP, kNumbers},
    {-1, DlgKind::Static, "Kolon rengi :"},
    {G::IDC_OUTLINE_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Aktif tarama:"},
    {G::IDC_PATTERN, DlgKind::PatternButton},
    {-1, DlgKind::Static, "&Daire kolon nokta sayısı:"},
    {G::IDC_CIRCLE_POINTS, DlgKind::Edit, nullptr, 0, 0, kDigits},
};

// Layout of the advanced page. The coordinates of both labels share one group box, apart from the
// heights, colours and fonts. The texture entry is a Custom item that
// CColumnAdvancedPage::OnInitDialog fills with a button.
const DLG_ITEM kAdvancedItems[] = {
    {A::IDC_NAME_GROUP, DlgKind::Group, "Ad Yazısı :"},
    {-1, DlgKind::Static, "&Kolon ad yüksekliği :", 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_HEIGHT, DlgKind::Edit, nullptr, 0, A::IDC_NAME_GROUP, kNumbers},
    {-1, DlgKind::Static, "Yazı rengi :", 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_COLOUR, DlgKind::ColorButton, nullptr, 0, A::IDC_NAME_GROUP},
    {A::IDC_NAME_FONT, DlgKind::FontButton, nullptr, 0, A::IDC_NAME_GROUP},
    {A::IDC_COORDINATES_GROUP, DlgKind::Group, "Koordinatlar :"},
    {-1, DlgKind::Static, "&Yazı X:", 0, A::IDC_COORDINATES_GROUP},
    {A::IDC_NAME_X, DlgKind::Edit, nullptr, 0, A::IDC_COORDINATES_GROUP, kNumbers},
    {-1, DlgKind::Static, "Ya&zı Y:", 0, A::IDC_COORDINATES_GROUP},
    {A::IDC_NAME_Y, DlgKind::Edit, nullptr, 0, A::IDC_COORDINATES_GROUP, kNumbers},
    {-1, DlgKind::Static, "&Boyut X:", 0, A::IDC_COORDINATES_GROUP},
    {A::IDC_SIZE_X, DlgKind::Edit, nullptr, 0, A::IDC_COORDINATES_GROUP, kNumbers},
    {-1, DlgKind::Static, "B&oyut Y:", 0, A::IDC_COORDINATES_GROUP},
    {A::IDC_SIZE_Y, DlgKind::Edit, nullptr, 0, A::IDC_COORDINATES_GROUP, kNumbers},
    {A::IDC_SIZE_GROUP, DlgKind::Group, "Boyut Yazısı :"},
    {-1, DlgKind::Static, "Ko&lon boyut yüksekliği:", 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_HEIGHT, DlgKind::Edit, nullptr, 0, A::IDC_SIZE_GROUP, kNumbers},
    {-1, DlgKind::Static, "Yazı rengi :", 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_COLOUR, DlgKind::ColorButton, nullptr, 0, A::IDC_SIZE_GROUP},
    {A::IDC_SIZE_FONT, DlgKind::FontButton, nullptr, 0, A::IDC_SIZE_GROUP},
    {A::IDC_TEXTURE_GROUP, DlgKind::Group, "Yüzey Dokusu :"},
    {A::IDC_TEXTURE, DlgKind::Custom, nullptr, 0, A::IDC_TEXTURE_GROUP, nullptr, 64, 48},
};

// Filled by position: six ids for the name label, then the same six for the size label. The X and
// Y ids are listed with their label here, although the page shows all four coordinates in one
// group.
const LABEL_FONT_IDS kFontIds = {
    A::IDC_NAME_GROUP, A::IDC_NAME_HEIGHT, A::IDC_NAME_COLOUR, A::IDC_NAME_FONT, A::IDC_NAME_X, A::IDC_NAME_Y,
    A::IDC_SIZE_GROUP, A::IDC_SIZE_HEIGHT, A::IDC_SIZE_COLOUR, A::IDC_SIZE_FONT, A::IDC_SIZE_X, A::IDC_SIZE_Y};

// Used for showing and for taking the name, so both agree on the counter and the length limit.
const NAME_BOX kNameBox = {G::IDC_NAME_PREFIX, G::IDC_NAME, COUNTER_COLUMN, G::kMaxNameChars};

// The returned object works as a handle on the stored settings: the pages call its setters and
// never hand it back.
CRawRecord Record() { return TheSettings().Record(COLUMN_DEFAULTS); }

// Registers the runner during static initialisation; the comma expression only gives the constant
// a value.
const bool g_installed = (SetColumnSettingsSheetRunner(&RunColumnSettingsSheetDlg), true);

}  // namespace

// ---------------------------------------------------------------------------------------------

CColumnGeneralPage::CColumnGeneralPage(CDrawWnd* window, uint8_t editFlag, std::string* nameBuffer, CColumn* column)
    : CZelPropertyPage(IDD, kGeneralItems, "Genel Ayarlar"),
      m_window(window), m_editFlag(editFlag), m_nameBuffer(nameBuffer), m_column(column)
{
}

// Fills the page from the record. The growth and plaster check boxes are missing here because
// DoDataExchange handles them.
bool CColumnGeneralPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    if (m_column) {
        // Existing columns change their sizes with the column sizes command.
        for (int id : {IDC_CIRCLE_POINTS, IDC_XLENGTH, IDC_YLENGTH})
            EnableItem(id, false);
    }
    // Filled even when the field is disabled, because OnOK reads it back in either case. The same
    // holds for the two lengths below.
    SetDlgItemInt(IDC_CIRCLE_POINTS, r.GetInt(ColumnField::CirclePoints));
    if (auto* swatch = Item<CColorButton>(IDC_OUTLINE_COLOUR))
        swatch->SetColor(r.GetInt(ColumnField::OutlineColour));
    if (auto* swatch = Item<CColorButton>(IDC_PLASTER_COLOUR))
        swatch->SetColor(r.GetInt(ColumnField::PlasterColour));
    // The hatch is held in members, as OnPattern may change it several times before OnOK stores
    // it.
    m_pattern = r.GetInt(ColumnField::HatchPattern);
    m_hatchColour0 = r.GetInt(ColumnField::HatchColour0);
    m_hatchColour1 = r.GetInt(ColumnField::HatchColour1);
    if (auto* swatch = Item<CPatternButton>(IDC_PATTERN)) {
        swatch->m_patternId = unsigned(m_pattern);
        swatch->m_foreColor = m_hatchColour0;
        swatch->m_backColor = m_hatchColour1;
        swatch->update();
    }
    // Each entry pairs a control with its record field, so one loop serves all the plain numbers.
    // A number added here needs its counterpart in OnOK.
    const std::pair<int, size_t> doubles[] = {
        {IDC_PLASTER_THICKNESS, ColumnField::PlasterThickness}, {IDC_XLENGTH, ColumnField::XLength},
        {IDC_YLENGTH, ColumnField::YLength},   {IDC_DELTAX, ColumnField::DeltaX},
        {IDC_DELTAY, ColumnField::DeltaY},     {IDC_ELEVATION, ColumnField::Elevation},
        {IDC_UPPER_ELEVATION, ColumnField::UpperElevation}};
    for (const auto& [id, offset] : doubles)
        SetDlgItemDouble(id, r.GetDouble(offset));
    ShowNameBox(*this, kNameBox, m_window, m_nameBuffer);
    return true;
}

// Moves the five check boxes in both directions. The byte is read from the record first so that
// DDXCheck has a value to show; when saving, DDXCheck replaces it with the state of the box and it
// is then stored.
void CColumnGeneralPage::DoDataExchange(CDataExchange& dx)
{
    CRawRecord r = Record();
    const std::pair<int, size_t> checks[] = {{IDC_GROWS_PX, ColumnField::GrowsPlusX},
                                             {IDC_GROWS_PY, ColumnField::GrowsPlusY},
                                             {IDC_GROWS_NX, ColumnField::GrowsMinusX},
                                             {IDC_GROWS_NY, ColumnField::GrowsMinusY},
                                             {IDC_PLASTER, ColumnField::PlasterOn}};
    for (const auto& [id, offset] : checks) {
        unsigned char value = r.GetByte(offset);
        DDXCheck(dx, id, &value);
        if (dx.m_bSaveAndValidate)
            r.SetByte(offset, value);
    }
}

// Writes the page into the record, renames the column if there is one, and leaves the check boxes
// to the UpdateData call at the end.
void CColumnGeneralPage::OnOK()
{
    CRawRecord r = Record();
    // The two lengths start from their stored values, so those go back if a read leaves the
    // variable untouched. They are kept out of the loop below, which starts each number from zero
    // and reads it without the extra argument.
    double value = r.GetDouble(ColumnField::XLength);
    GetDlgItemDouble(IDC_XLENGTH, &value, true);
    r.SetDouble(ColumnField::XLength, value);
    value = r.GetDouble(ColumnField::YLength);
    GetDlgItemDouble(IDC_YLENGTH, &value, true);
    r.SetDouble(ColumnField::YLength, value);
    const std::pair<int, size_t> doubles[] = {
        {IDC_DELTAX, ColumnField::DeltaX},       {IDC_DELTAY, ColumnField::DeltaY},
        {IDC_ELEVATION, ColumnField::Elevation}, {IDC_UPPER_ELEVATION, ColumnField::UpperElevation},
        {IDC_PLASTER_THICKNESS, ColumnField::PlasterThickness}};
    for (const auto& [id, offset] : doubles) {
        // Reset on each pass, so that one field's number cannot carry over into the next.
        value = 0.0;
        GetDlgItemDouble(id, &value);
        r.SetDouble(offset, value);
    }
    // atoi gives 0 for an empty field, which the clamp raises to 10. An entry of 64 stays as it is
    // and 500 becomes 120.
    r.SetInt(ColumnField::CirclePoints,
             std::clamp(int32_t(std::atoi(GetDlgItemText(IDC_CIRCLE_POINTS).c_str())), kMinCirclePoints, kMaxCirclePoints));
    TakeNameBox(*this, kNameBox, m_window, m_nameBuffer);
    // Comes after TakeNameBox, so the buffer already holds the name from the page. For the
    // defaults both pointers are null and no column is touched.
    if (m_nameBuffer && m_column)
        m_column->SetName(*m_nameBuffer);
    r.SetInt(ColumnField::HatchPattern, m_pattern);
    r.SetInt(ColumnField::HatchColour0, m_hatchColour0);
    r.SetInt(ColumnField::HatchColour1, m_hatchColour1);
    if (auto* swatch = Item<CColorButton>(IDC_PLASTER_COLOUR))
        r.SetInt(ColumnField::PlasterColour, swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_OUTLINE_COLOUR))
        r.SetInt(ColumnField::OutlineColour, swatch->GetColor());
    // Runs DoDataExchange in the saving direction, which stores the growth and plaster boxes.
    UpdateData(true);
}

// Ends the whole sheet with a result other than IDOK, so the runner returns false.
void CColumnGeneralPage::OnCancel()
{
    if (Sheet())
        Sheet()->EndDialog(IDCANCEL);
}

// Handles the two buttons that open further dialogs and leaves everything else to the base class.
bool CColumnGeneralPage::OnCommand(int id, int code)
{
    if (id == IDC_PATTERN && code == BN_CLICKED) {
        OnPattern();
        return true;
    }
    if (id == IDC_POLYGON && code == BN_CLICKED) {
        OnPolygonColumn();
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}

// Lets the hatch dialog work on copies of the members and takes them back only on IDOK. The swatch
// is refreshed in either case; its fields are set directly, so update() is needed to repaint it.
void CColumnGeneralPage::OnPattern()
{
    CHatchOptionsDlg options(this, true);
    options.m_activePattern = m_pattern;
    options.m_hatchColour = m_hatchColour0;
    options.m_backgroundColour = m_hatchColour1;
    if (RunModal(options) == IDOK) {
        m_pattern = options.m_activePattern;
        m_hatchColour0 = options.m_hatchColour;
        m_hatchColour1 = options.m_backgroundColour;
    }
    if (auto* swatch = Item<CPatternButton>(IDC_PATTERN)) {
        swatch->m_patternId = unsigned(m_pattern);
        swatch->m_foreColor = m_hatchColour0;
        swatch->m_backColor = m_hatchColour1;
        swatch->update();
    }
}

// Without a column the polygon dialog opens with none selected. With one it opens only for a
// polygon column that is not circular; the type alone does not settle that, hence the second test.
// For other columns the button does nothing.
void CColumnGeneralPage::OnPolygonColumn()
{
    if (!m_column)
        RunPolygonColumnDialog(m_window, nullptr);
    else if (m_column->GetColumnType() == CColumn::TYPE_POLYGON && !m_column->IsCircular())
        RunPolygonColumnDialog(m_window, m_column);
}

// ---------------------------------------------------------------------------------------------

CColumnAdvancedPage::CColumnAdvancedPage() : CZelPropertyPage(IDD, kAdvancedItems, "İleri Ayarlar") {}

bool CColumnAdvancedPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    // The button takes over the table's Custom item by id, then gets the texture name from the
    // record.
    auto* texture = new CTextureButton(this);
    texture->SubclassDlgItem(IDC_TEXTURE, this);
    texture->SetTexture(r.GetText(ColumnField::Texture, ColumnField::TextureSize));
    ShowLabelFonts(*this, r, kFontIds, kColumnLabelFields);
    return true;
}

// Passes the same ids and fields as OnInitDialog, so each label setting returns to the field it
// was shown from.
void CColumnAdvancedPage::OnOK()
{
    CRawRecord r = Record();
    TakeLabelFonts(*this, r, kFontIds, kColumnLabelFields);
    TakeTextureName(*this, IDC_TEXTURE, r, ColumnField::Texture, ColumnField::TextureSize);
}

// ---------------------------------------------------------------------------------------------

CColumnSettingsSheet::CColumnSettingsSheet(CDrawWnd* window, uint8_t editFlag, std::string* nameBuffer,
                                           CColumn* column, QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, SheetLastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CColumnGeneralPage>(window, editFlag, nameBuffer, column)),
      m_advanced(std::make_unique<CColumnAdvancedPage>())
{
    // The sheet's unique_ptrs own the pages and AddPage gets plain pointers. The general page is
    // added first.
    AddPage(m_general.get());
    AddPage(m_advanced.get());
}

CColumnSettingsSheet::~CColumnSettingsSheet() = default;

// Opens the sheet for the defaults when column is null, otherwise for that column. Returns true
// only if the user closed it with OK.
bool RunColumnSettingsSheetDlg(CDrawWnd* window, CColumn* column)
{
    (void)g_installed;
    // For one column the sheet is in its edit mode and renames the column itself.
    auto run = [&](std::string* name) {
        // The sheet is built only when run is called, so the pages read the record as it stands at
        // that moment, after whatever RunSheetForMember did beforehand. The name pointer tells the
        // two cases apart: null means the defaults, and then no column is passed on.
        CColumnSettingsSheet sheet(window, name ? 1 : 0, name, name ? column : nullptr, MainFrameWindow());
        return RunModal(sheet) == IDOK;
    };
    return column ? RunSheetForMember(COLUMN_DEFAULTS, *column, run) : run(nullptr);
}
