/*
 * Builds and runs the tabbed settings dialogs of beams, tie beams and panels from one set of page
 * classes. RunMemberSettingsSheetDlg picks a MEMBER_SHEET_KIND, whose constants choose the record,
 * labels, counter and optional controls, and the sheet hands it to its general, texts and fonts
 * pages. Each page fetches the settings record in OnInitDialog and again in OnOK, so the pages
 * meet only in that record and not in each other's members. The general page also keeps working
 * values while it is open, because its offset follows the width according to the alignment mode.
 */
#include "structure/dialogs/BeamSettingsSheet.h"

#include "widgets/DialogKitHost.h"
#include "widgets/ColorButton.h"
#include "widgets/HatchOptionsDlg.h"
#include "structure/dialogs/MemberSheetFields.h"
#include "structure/dialogs/OffsetModeField.h"
#include "widgets/PatternButton.h"
#include "widgets/RecordFields.h"
#include "widgets/RunModal.h"
#include "widgets/TextureButton.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "platform/ModalDriver.h"
#include "structure/Beam.h"
#include "structure/BeamDialogs.h"

#include <map>

namespace {

// Character sets given to the edit items. Sizes, elevations and offsets use the one with the minus
// sign; the statics values use the one without it.
constexpr const char* kNumbers = "0123456789.-";
constexpr const char* kUnsigned = "0123456789.";

using G = CBeamGeneralPage;
using T = CBeamTextsPage;
using F = CBeamFontsPage;
using S = CBeamStaticsPage;

// Filled by position, so the values must follow the field order of MEMBER_SHEET_KIND. Many
// neighbours are plain strings or ints, so two swapped entries, or a new struct field that is not
// added here in the same place, can compile and show up only as wrong labels or ids.
const MEMBER_SHEET_KIND kBeam = {
    BEAM_DEFAULTS, 87, 5, 170, 171, 172,
    "&Kiriş kalınlığı:", "K&iriş yüksekliği:", "Ki&riş kotu :", "Kiriş rengi:", "Kiriş a&dı :", "K",
    COUNTER_BEAM, "K1 20/50", "K1", "20 / 50", "Kiriş Adı Ayarları :", "Kiriş Boyutu Ayarları :",
    false, true};
// The one kind with the constructive check box. Names count on COUNTER_CONSOLE_BEAM, apart from
// the beams' COUNTER_BEAM.
const MEMBER_SHEET_KIND kTieBeam = {
    TIE_BEAM_DEFAULTS, 89, 6, 177, 178, 179,
    "&Bağ kirişi kalınlığı:", "Bağ k&irişi yüksekliği:", "Ba&ğ kirişi kotu :", "Bağ kirişi rengi:",
    "Bağ &kirişi adı :", "BK", COUNTER_CONSOLE_BEAM, "BK1 20/50", "BK1", "20/50",
    "Bağ Kirişi Adı Ayarları :", "Bağ Kirişi Boyutu Ayarları :", true, false};
const MEMBER_SHEET_KIND kPanel = {
    PANEL_DEFAULTS, 88, 7, 174, 175, 176,
    "&Panel kalınlığı:", "Pane&l yüksekliği:", "Pa&nel kotu :", "Panel rengi:", "Pan&el adı :", "P",
    COUNTER_PANEL, "P1 25/200", "P1", "25/200", "Panel Adı Ayarları :", "Panel Boyutu Ayarları :",
    false, false};

// Positional too: six ids for the name label, then the same six in the same order for the size
// label.
const LABEL_FONT_IDS kFontIds = {
    F::IDC_NAME_GROUP, F::IDC_NAME_HEIGHT, F::IDC_NAME_COLOUR, F::IDC_NAME_FONT, F::IDC_NAME_X, F::IDC_NAME_Y,
    F::IDC_SIZE_GROUP, F::IDC_SIZE_HEIGHT, F::IDC_SIZE_COLOUR, F::IDC_SIZE_FONT, F::IDC_SIZE_X, F::IDC_SIZE_Y};
// The corner ids stand here in index order 0, 1, 2, 3, while the texts table lists the radios as
// 0, 2, 1, 3. The helpers get this array, so rearranging the table does not change which corner a
// radio means, but rearranging the array would.
const LABEL_PLACE_IDS kPlaceIds = {T::IDC_NAME_LEFT, T::IDC_NAME_RIGHT, T::IDC_SIZE_LEFT, T::IDC_SIZE_RIGHT,
                                   {T::IDC_CORNER_0, T::IDC_CORNER_1, T::IDC_CORNER_2, T::IDC_CORNER_3}};
const LABEL_PLACE_FIELDS kPlaceFields = {BeamField::NameOnLeft, BeamField::SizeOnLeft, BeamField::CombinedCorner};

// Both showing and taking the name go through this description, so the two directions agree on the
// controls, the counter and the length limit.
NAME_BOX NameBoxOf(const MEMBER_SHEET_KIND& k)
{
    return {G::IDC_NAME_PREFIX, G::IDC_NAME, k.counter, G::kMaxNameChars};
}

// The controls of each kind's pages, built once from its table.
struct PAGE_TABLES {
    std::vector<DLG_ITEM> general, texts, fonts;
};

// Builds the item lists of the three pages from the kind's strings. Items with id -1 are captions
// that no code looks up. The fifth value of an item is the id of the group box it belongs to, or 0
// for none.
PAGE_TABLES MakeTables(const MEMBER_SHEET_KIND& k)
{
    PAGE_TABLES t;
    t.general = {
        {-1, DlgKind::Static, k.widthLabel},
        {G::IDC_WIDTH, DlgKind::Edit, nullptr, 0, 0, kNumbers},
        {-1, DlgKind::Static, k.heightLabel},
        {G::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kNumbers},
        {-1, DlgKind::Static, k.elevationLabel},
        {G::IDC_ELEVATION, DlgKind::Edit, nullptr, 0, 0, kNumbers},
        {-1, DlgKind::Static, k.colourLabel},
        {G::IDC_COLOUR, DlgKind::ColorButton},
        {-1, DlgKind::Static, "Aktif tarama :"},
        {G::IDC_PATTERN, DlgKind::PatternButton},
        {G::IDC_ALIGNMENT_GROUP, DlgKind::Group, "Hizalama :"},
        {G::IDC_TOP, DlgKind::Radio, "&Üst", 0, G::IDC_ALIGNMENT_GROUP},
        {G::IDC_BOTTOM, DlgKind::Radio, "&Alt", 0, G::IDC_ALIGNMENT_GROUP},
        {G::IDC_MIDDLE, DlgKind::Radio, "&Orta", 0, G::IDC_ALIGNMENT_GROUP},
        {G::IDC_DEFINED, DlgKind::Radio, "&Tanımlı", 0, G::IDC_ALIGNMENT_GROUP},
        {G::IDC_OFFSET, DlgKind::Edit, nullptr, 0, G::IDC_ALIGNMENT_GROUP, kNumbers},
        {-1, DlgKind::Static, "Yüzey Dokusu :"},
        {G::IDC_TEXTURE, DlgKind::Custom, nullptr, 0, 0, nullptr, 64, 48},
        {G::IDC_NAME_GROUP, DlgKind::Group, k.nameLabel},
        {G::IDC_NAME_PREFIX, DlgKind::Static, k.prefix, 0, G::IDC_NAME_GROUP},
        {G::IDC_NAME, DlgKind::Edit, nullptr, 0, G::IDC_NAME_GROUP, kNumbers},
    };
    // OnInitDialog and OnOK test the same flag before they touch this control, so the three tests
    // must stay in step.
    if (k.constructiveBox)
        t.general.push_back({G::IDC_CONSTRUCTIVE, DlgKind::Check, "Ko&nstrüktif"});
    // The corner, name side and size side radios carry different group ids, because one choice of
    // each has to be held at the same time.
    t.texts = {
        {T::IDC_TOGETHER, DlgKind::Check, "&İsim ve boyut birlikte"},
        {T::IDC_CORNER_GROUP, DlgKind::Group, "İsim ve boyut :"},
        {T::IDC_CORNER_0, DlgKind::Radio, k.combinedSample, 0, T::IDC_CORNER_GROUP},
        {T::IDC_CORNER_2, DlgKind::Radio, k.combinedSample, 0, T::IDC_CORNER_GROUP},
        {T::IDC_CORNER_1, DlgKind::Radio, k.combinedSample, 0, T::IDC_CORNER_GROUP},
        {T::IDC_CORNER_3, DlgKind::Radio, k.combinedSample, 0, T::IDC_CORNER_GROUP},
        {T::IDC_NAME_GROUP, DlgKind::Group, "İsim :"},
        {T::IDC_NAME_LEFT, DlgKind::Radio, k.nameSample, 0, T::IDC_NAME_GROUP},
        {T::IDC_NAME_RIGHT, DlgKind::Radio, k.nameSample, 0, T::IDC_NAME_GROUP},
        {T::IDC_SIZE_GROUP, DlgKind::Group, "Boyut :"},
        {T::IDC_SIZE_LEFT, DlgKind::Radio, k.sizeSample, 0, T::IDC_SIZE_GROUP},
        {T::IDC_SIZE_RIGHT, DlgKind::Radio, k.sizeSample, 0, T::IDC_SIZE_GROUP},
    };
    t.fonts = LabelFontItems(kFontIds, {k.nameGroup, "Ya&zı yüksekliği :", "Yazı &X :", "Yazı &Y :",
                                        k.sizeGroup, "Yazı yü&ksekliği :", "&Boyut X :", "B&oyut Y :"});
    return t;
}

// Builds a kind's tables on the first request and keeps them for the rest of the run. The key is
// the settings record, so each kind needs its own: two kinds sharing a record would both get the
// labels of the one asked for first. Inserting into a std::map leaves its elements in place, so a
// returned reference stays valid when another kind is added.
const PAGE_TABLES& Tables(const MEMBER_SHEET_KIND& kind)
{
    static std::map<SettingsRecord, PAGE_TABLES> tables;
    auto found = tables.find(kind.record);
    if (found == tables.end())
        found = tables.emplace(kind.record, MakeTables(kind)).first;
    return found->second;
}

const DLG_ITEM kStaticsItems[] = {
    {-1, DlgKind::Static, "&Duvar yükü :"},
    {S::IDC_WALL_LOAD, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "&Pilye açısı :"},
    {S::IDC_BENT_UP_ANGLE, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "P&ilye/Toplam min:"},
    {S::IDC_SHARE_MIN, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "Pi&lye/Toplam max:"},
    {S::IDC_SHARE_MAX, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {S::IDC_DOUBLE_STIRRUPS, DlgKind::Check, "&Çift etriye"},
    {S::IDC_DOUBLE_BENT_UP, DlgKind::Check, "Çi&ft pilye"},
};

// Pairs each edit with its record field once, for loading and saving alike. A new number on the
// page needs an entry here as well as an item in kStaticsItems.
const RECORD_DOUBLE_FIELD kStaticsNumbers[] = {
    {S::IDC_WALL_LOAD, BeamField::WallLoad, false},
    {S::IDC_BENT_UP_ANGLE, BeamField::BentUpAngle, true},
    {S::IDC_SHARE_MIN, BeamField::BentUpShareMin, false},
    {S::IDC_SHARE_MAX, BeamField::BentUpShareMax, false},
};

// Registers the runner during static initialisation. The comma expression only gives the constant
// a value, so that the call can stand in an initialiser.
const bool g_installed = (SetMemberSettingsSheetRunner(&RunMemberSettingsSheetDlg), true);

}  // namespace

const MEMBER_SHEET_KIND& BeamSheetKind() { return kBeam; }
const MEMBER_SHEET_KIND& TieBeamSheetKind() { return kTieBeam; }
const MEMBER_SHEET_KIND& PanelSheetKind() { return kPanel; }

const MEMBER_SHEET_KIND& MemberSheetKind(SettingsRecord record)
{
    if (record == TIE_BEAM_DEFAULTS)
        return kTieBeam;
    if (record == PANEL_DEFAULTS)
        return kPanel;
    return kBeam;
}

// ---------------------------------------------------------------------------------------------
// General page

CBeamGeneralPage::CBeamGeneralPage(const MEMBER_SHEET_KIND& kind, CDrawWnd* window, std::string* nameBuffer)
    : CZelPropertyPage(kind.generalPage, Tables(kind).general, "Genel Ayarlar"),
      m_kind(kind), m_window(window), m_nameBuffer(nameBuffer)
{
}

// Loads the record into the working members and the controls. Width and offset come first, since
// the alignment mode is not stored but worked out from the two.
bool CBeamGeneralPage::OnInitDialog()
{
    // While this is set, OnCommand drops the width field's change notices, so filling the field
    // below does not recompute the offset from half loaded values.
    m_initialising = true;
    const CRawRecord r = TheSettings().Record(m_kind.record);
    CZelPropertyPage::OnInitDialog();
    // The table only reserves a Custom item for the texture; the button takes it over by id before
    // it gets its texture name.
    auto* texture = new CTextureButton(this);
    texture->SubclassDlgItem(IDC_TEXTURE, this);
    texture->SetTexture(r.GetText(BeamField::Texture, BeamField::TextureSize));
    m_width = r.GetDouble(BeamField::Width);
    m_offset = r.GetDouble(BeamField::Offset);
    m_pattern = r.GetInt(BeamField::Pattern);
    m_patternForeground = r.GetInt(BeamField::PatternForeground);
    m_patternBackground = r.GetInt(BeamField::PatternBackground);
    ShowPattern();
    // Centred within the tolerance of half the width.
    m_mode = OffsetModeOf(m_offset, m_width, Tol(m_width / 2.0));
    // Indexed by the MODE_ values, so the order must stay top, bottom, middle, defined. With a
    // width of 30, an offset of 0 belongs to top, 30 to bottom, 15 to middle, and a value such as
    // 8 to defined.
    const int radios[] = {IDC_TOP, IDC_BOTTOM, IDC_MIDDLE, IDC_DEFINED};
    CheckDlgButton(radios[m_mode], 1);
    SetDlgItemDouble(IDC_OFFSET, m_offset);
    SetDlgItemDouble(IDC_WIDTH, m_width);
    SetDlgItemDouble(IDC_ELEVATION, r.GetDouble(BeamField::Elevation));
    SetDlgItemDouble(IDC_HEIGHT, r.GetDouble(BeamField::Height));
    ShowNameBox(*this, NameBoxOf(m_kind), m_window, m_nameBuffer);
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        swatch->SetColor(r.GetInt(BeamField::Colour));
    if (m_kind.constructiveBox)
        CheckDlgButton(IDC_CONSTRUCTIVE, r.GetByte(BeamField::Constructive) ? 1 : 0);
    // Has to follow the filling of the width field, because ApplyMode reads the width back from
    // the control.
    ApplyMode();
    m_initialising = false;
    return true;
}

// The old offset is passed in along with the width, as the defined mode has no formula to derive
// it from.
void CBeamGeneralPage::ApplyMode()
{
    GetDlgItemDouble(IDC_WIDTH, &m_width);
    m_offset = ApplyOffsetMode(*this, m_mode, IDC_OFFSET, m_width, m_offset);
}

// The offset of the previous mode carries over: with a width of 30, going from bottom to defined
// hands 30 to ApplyOffsetMode as the starting value.
void CBeamGeneralPage::OnMode(int32_t mode)
{
    m_mode = mode;
    ApplyMode();
}

void CBeamGeneralPage::OnWidthChange()
{
    GetDlgItemDouble(IDC_WIDTH, &m_width, true);
    // In the defined mode the user may have typed an offset that m_offset does not hold yet. It is
    // fetched before ApplyMode, which would otherwise work with the older value.
    if (m_mode == MODE_DEFINED)
        GetDlgItemDouble(IDC_OFFSET, &m_offset, true);
    ApplyMode();
}

bool CBeamGeneralPage::OnCommand(int id, int code)
{
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_TOP: OnMode(MODE_TOP); return true;
        case IDC_BOTTOM: OnMode(MODE_BOTTOM); return true;
        case IDC_MIDDLE: OnMode(MODE_MIDDLE); return true;
        case IDC_DEFINED: OnMode(MODE_DEFINED); return true;
        case IDC_PATTERN: OnPattern(); return true;
        default: break;
        }
    }
    // The notice counts as handled even during initialisation, so it does not go on to the base
    // class.
    if (id == IDC_WIDTH && code == EN_CHANGE) {
        if (!m_initialising)
            OnWidthChange();
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}

// The swatch's fields are set directly, so update() is needed to have it repainted.
void CBeamGeneralPage::ShowPattern()
{
    if (auto* swatch = Item<CPatternButton>(IDC_PATTERN)) {
        swatch->m_patternId = unsigned(m_pattern);
        swatch->m_foreColor = m_patternForeground;
        swatch->m_backColor = m_patternBackground;
        swatch->update();
    }
}

// Edits the working members only; the record gets them in OnOK. If the hatch dialog is not
// confirmed, the members keep their values and the swatch is redrawn unchanged.
void CBeamGeneralPage::OnPattern()
{
    CHatchOptionsDlg options(this, true);
    options.m_activePattern = m_pattern;
    options.m_hatchColour = m_patternForeground;
    options.m_backgroundColour = m_patternBackground;
    if (RunModal(options) == IDOK) {
        m_pattern = options.m_activePattern;
        m_patternForeground = options.m_hatchColour;
        m_patternBackground = options.m_backgroundColour;
    }
    ShowPattern();
}

// Writes the page into the kind's record. The width is read before the offset is settled, because
// the bottom and middle offsets are computed from it.
void CBeamGeneralPage::OnOK()
{
    CRawRecord r = TheSettings().Record(m_kind.record);
    TakeTextureName(*this, IDC_TEXTURE, r, BeamField::Texture, BeamField::TextureSize);
    GetDlgItemDouble(IDC_WIDTH, &m_width, true);
    // Starts from the stored elevation, so that is what goes back if the read leaves the variable
    // untouched. The height is handled the same way.
    double value = r.GetDouble(BeamField::Elevation);
    GetDlgItemDouble(IDC_ELEVATION, &value);
    r.SetDouble(BeamField::Elevation, value);
    if (m_kind.constructiveBox)
        r.SetByte(BeamField::Constructive, IsDlgButtonChecked(IDC_CONSTRUCTIVE) ? 1 : 0);
    // The offset is worked out afresh from the mode and the final width: a width of 25 gives 0 for
    // top, 25 for bottom and 12.5 for middle. Only the defined mode takes the number in the field.
    switch (m_mode) {
    case MODE_TOP: m_offset = 0.0; break;
    case MODE_BOTTOM: m_offset = m_width; break;
    case MODE_MIDDLE: m_offset = m_width / 2.0; break;
    default: GetDlgItemDouble(IDC_OFFSET, &m_offset, true); break;
    }
    value = r.GetDouble(BeamField::Height);
    GetDlgItemDouble(IDC_HEIGHT, &value, true);
    r.SetDouble(BeamField::Height, value);
    r.SetDouble(BeamField::Width, m_width);
    r.SetDouble(BeamField::Offset, m_offset);
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        r.SetInt(BeamField::Colour, swatch->GetColor());
    TakeNameBox(*this, NameBoxOf(m_kind), m_window, m_nameBuffer);
    r.SetInt(BeamField::Pattern, m_pattern);
    r.SetInt(BeamField::PatternForeground, m_patternForeground);
    r.SetInt(BeamField::PatternBackground, m_patternBackground);
}

// Ends the whole sheet, not just this page. The result is not IDOK, so the runner reports false.
void CBeamGeneralPage::OnCancel()
{
    if (Sheet())
        Sheet()->EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------------------------------------
// Texts page

CBeamTextsPage::CBeamTextsPage(const MEMBER_SHEET_KIND& kind)
    : CZelPropertyPage(kind.textsPage, Tables(kind).texts, "Yazılar"), m_kind(kind)
{
}

bool CBeamTextsPage::OnInitDialog()
{
    const CRawRecord r = TheSettings().Record(m_kind.record);
    // Loaded before the base call, because nothing after it puts the value into the check box;
    // that is left to the data exchange.
    m_together = r.GetByte(BeamField::NameAndSizeTogether);
    CZelPropertyPage::OnInitDialog();
    ShowLabelPlaces(*this, r, kPlaceIds, kPlaceFields);
    return true;
}

void CBeamTextsPage::DoDataExchange(CDataExchange& dx)
{
    // Leaving the page exchanges too: the record is written on OK only.
    DDXCheck(dx, IDC_TOGETHER, &m_together);
}

// UpdateData has to run before the byte is stored, as it brings m_together up to date from the
// check box.
void CBeamTextsPage::OnOK()
{
    CRawRecord r = TheSettings().Record(m_kind.record);
    TakeLabelPlaces(*this, r, kPlaceIds, kPlaceFields);
    UpdateData(true);
    r.SetByte(BeamField::NameAndSizeTogether, m_together);
}

// ---------------------------------------------------------------------------------------------
// Fonts page

CBeamFontsPage::CBeamFontsPage(const MEMBER_SHEET_KIND& kind)
    : CZelPropertyPage(kind.fontsPage, Tables(kind).fonts, "Yazı Tipleri"), m_kind(kind)
{
}

// Loading and saving pass the same kFontIds and kBeamLabelFields, so a label setting returns to
// the field it came from.
bool CBeamFontsPage::OnInitDialog()
{
    const CRawRecord r = TheSettings().Record(m_kind.record);
    CZelPropertyPage::OnInitDialog();
    ShowLabelFonts(*this, r, kFontIds, kBeamLabelFields);
    return true;
}

void CBeamFontsPage::OnOK()
{
    CRawRecord r = TheSettings().Record(m_kind.record);
    TakeLabelFonts(*this, r, kFontIds, kBeamLabelFields);
}

// ---------------------------------------------------------------------------------------------
// Statics page

CBeamStaticsPage::CBeamStaticsPage() : CZelPropertyPage(IDD, kStaticsItems, "Statik") {}

// Names BEAM_DEFAULTS directly and takes no kind, since the beam's is the only kind with
// staticsPage set.
bool CBeamStaticsPage::OnInitDialog()
{
    const CRawRecord r = TheSettings().Record(BEAM_DEFAULTS);
    CZelPropertyPage::OnInitDialog();
    SetItemUnit(IDC_WALL_LOAD, "kg/m");
    SetItemUnit(IDC_BENT_UP_ANGLE, "°");
    ShowRecordDoubles(*this, r, kStaticsNumbers);
    CheckDlgButton(IDC_DOUBLE_STIRRUPS, r.GetByte(BeamField::DoubleStirrups) ? 1 : 0);
    CheckDlgButton(IDC_DOUBLE_BENT_UP, r.GetByte(BeamField::DoubleBentUpBars) ? 1 : 0);
    return true;
}

void CBeamStaticsPage::OnOK()
{
    CRawRecord r = TheSettings().Record(BEAM_DEFAULTS);
    TakeRecordDoubles(*this, r, kStaticsNumbers);
    r.SetByte(BeamField::DoubleStirrups, IsDlgButtonChecked(IDC_DOUBLE_STIRRUPS) ? 1 : 0);
    r.SetByte(BeamField::DoubleBentUpBars, IsDlgButtonChecked(IDC_DOUBLE_BENT_UP) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Sheets

CBeamSettingsSheet::CBeamSettingsSheet(CDrawWnd* window, std::string* nameBuffer, QWidget* parent)
    : CBeamSettingsSheet(kBeam, window, nameBuffer, parent)
{
}

// The kind is kept by reference in the sheet and its pages, so it must outlive them; the three
// constants above do. The sheet owns the pages through its unique_ptrs and AddPage gets plain
// pointers.
CBeamSettingsSheet::CBeamSettingsSheet(const MEMBER_SHEET_KIND& kind, CDrawWnd* window,
                                       std::string* nameBuffer, QWidget* parent)
    : CZelPropertySheet(kind.captionId, SheetLastPageSlot(kind.lastPageSlot), parent),
      m_kind(kind),
      m_general(std::make_unique<CBeamGeneralPage>(kind, window, nameBuffer)),
      m_texts(std::make_unique<CBeamTextsPage>(kind)),
      m_fonts(std::make_unique<CBeamFontsPage>(kind)),
      m_statics(kind.staticsPage ? std::make_unique<CBeamStaticsPage>() : nullptr)
{
    AddPage(m_general.get());
    AddPage(m_texts.get());
    AddPage(m_fonts.get());
    if (m_statics)
        AddPage(m_statics.get());
}

CBeamSettingsSheet::~CBeamSettingsSheet() = default;

CTieBeamSettingsSheet::CTieBeamSettingsSheet(CDrawWnd* window, std::string* nameBuffer, QWidget* parent)
    : CBeamSettingsSheet(kTieBeam, window, nameBuffer, parent)
{
}

CPanelSettingsSheet::CPanelSettingsSheet(CDrawWnd* window, std::string* nameBuffer, QWidget* parent)
    : CBeamSettingsSheet(kPanel, window, nameBuffer, parent)
{
}

// For a member, its own settings record decides the kind and the record argument is ignored.
// Returns true only if the sheet was closed with OK.
bool RunMemberSettingsSheetDlg(CDrawWnd* window, SettingsRecord record, CBeam* member)
{
    (void)g_installed;
    const MEMBER_SHEET_KIND& kind = MemberSheetKind(member ? member->GetSettingsRecord() : record);
    // The sheet is created inside the lambda, so its pages do not read the record until run is
    // called. RunSheetForMember can therefore prepare the record and the name first. A null name
    // makes the name box work on the window's counter.
    auto run = [&](std::string* name) {
        CBeamSettingsSheet sheet(kind, window, name, MainFrameWindow());
        return RunModal(sheet) == IDOK;
    };
    return member ? RunSheetForMember(kind.record, *member, run) : run(nullptr);
}
