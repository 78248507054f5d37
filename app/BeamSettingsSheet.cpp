/*
 * Edits the default settings of beams, tie beams or panels in one property sheet whose labels, ids
 * and record come from a MEMBER_SHEET_KIND. Each page loads its controls from the shared settings
 * record in OnInitDialog and writes them back in OnOK, so cancelling leaves the record as it was.
 * The runner at the end also uses the sheet for a single member: it lends the record to that
 * member, runs the pages on it, and then restores the defaults.
 */
#include "app/BeamSettingsSheet.h"

#include "app/ColorButton.h"
#include "app/DesignerApp.h"
#include "app/HatchOptionsDlg.h"
#include "app/NumEdit.h"
#include "app/OffsetModeField.h"
#include "app/PatternButton.h"
#include "app/PushButton.h"
#include "app/RunModal.h"
#include "app/TextureButton.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "structure/Beam.h"
#include "structure/BeamDialogs.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// Character sets for the number fields. The statics fields use kUnsigned, which has no minus sign;
// elevations, offsets and text positions need one and use kNumbers.
constexpr const char* kNumbers = "0123456789.-";
constexpr const char* kUnsigned = "0123456789.";

using G = CBeamGeneralPage;
using T = CBeamTextsPage;
using F = CBeamFontsPage;
using S = CBeamStaticsPage;

// The values are given by position, and neighbours often share a type, so two swapped labels or
// ids would still compile. Keep the three kinds in step when a field is added.
const MEMBER_SHEET_KIND kBeam = {
    BEAM_DEFAULTS, 87, 5, 170, 171, 172,
    "&Kiriş kalınlığı:", "K&iriş yüksekliği:", "Ki&riş kotu :", "Kiriş rengi:", "Kiriş a&dı :", "K",
    COUNTER_BEAM, "K1 20/50", "K1", "20 / 50", "Kiriş Adı Ayarları :", "Kiriş Boyutu Ayarları :",
    false, true};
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

// The controls of each kind's pages, built once from its table.
struct PAGE_TABLES {
    std::vector<DLG_ITEM> general, texts, fonts;
};

// Builds the three control lists of one kind. Only labels and samples differ between kinds; the
// control ids are the same, which lets one set of page classes serve all of them.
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
    // The box is added only for kinds that have it. OnInitDialog and OnOK of the general page test
    // the same flag, so the Constructive byte of the other kinds is neither shown nor overwritten.
    if (k.constructiveBox)
        t.general.push_back({G::IDC_CONSTRUCTIVE, DlgKind::Check, "Ko&nstrüktif"});
    // The corner radios are listed in the order 0, 2, 1, 3. A radio's position here is therefore
    // not the stored corner number; kCornerRadios gives that relation.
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
    t.fonts = {
        {F::IDC_NAME_GROUP, DlgKind::Group, k.nameGroup},
        {-1, DlgKind::Static, "Ya&zı yüksekliği :", 0, F::IDC_NAME_GROUP},
        {F::IDC_NAME_HEIGHT, DlgKind::Edit, nullptr, 0, F::IDC_NAME_GROUP, kNumbers},
        {-1, DlgKind::Static, "Yazı rengi :", 0, F::IDC_NAME_GROUP},
        {F::IDC_NAME_COLOUR, DlgKind::ColorButton, nullptr, 0, F::IDC_NAME_GROUP},
        {F::IDC_NAME_FONT, DlgKind::FontButton, nullptr, 0, F::IDC_NAME_GROUP},
        {-1, DlgKind::Static, "Yazı &X :", 0, F::IDC_NAME_GROUP},
        {F::IDC_NAME_X, DlgKind::Edit, nullptr, 0, F::IDC_NAME_GROUP, kNumbers},
        {-1, DlgKind::Static, "Yazı &Y :", 0, F::IDC_NAME_GROUP},
        {F::IDC_NAME_Y, DlgKind::Edit, nullptr, 0, F::IDC_NAME_GROUP, kNumbers},
        {F::IDC_SIZE_GROUP, DlgKind::Group, k.sizeGroup},
        {-1, DlgKind::Static, "Yazı yü&ksekliği :", 0, F::IDC_SIZE_GROUP},
        {F::IDC_SIZE_HEIGHT, DlgKind::Edit, nullptr, 0, F::IDC_SIZE_GROUP, kNumbers},
        {-1, DlgKind::Static, "Yazı rengi :", 0, F::IDC_SIZE_GROUP},
        {F::IDC_SIZE_COLOUR, DlgKind::ColorButton, nullptr, 0, F::IDC_SIZE_GROUP},
        {F::IDC_SIZE_FONT, DlgKind::FontButton, nullptr, 0, F::IDC_SIZE_GROUP},
        {-1, DlgKind::Static, "&Boyut X :", 0, F::IDC_SIZE_GROUP},
        {F::IDC_SIZE_X, DlgKind::Edit, nullptr, 0, F::IDC_SIZE_GROUP, kNumbers},
        {-1, DlgKind::Static, "B&oyut Y :", 0, F::IDC_SIZE_GROUP},
        {F::IDC_SIZE_Y, DlgKind::Edit, nullptr, 0, F::IDC_SIZE_GROUP, kNumbers},
    };
    return t;
}

const PAGE_TABLES& Tables(const MEMBER_SHEET_KIND& kind)
{
    // Keyed by settings record, so each kind needs a record of its own. The first sheet of a kind
    // builds its lists and later ones find them. A map does not move its entries when others are
    // inserted, so references returned earlier stay valid.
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

// The label of a page's record pairs of number fields: (control, record field).
using FIELD_PAIR = std::pair<int, size_t>;

// Both OnInitDialog and OnOK of the fonts page walk this table, so a number field added here is
// loaded and stored alike.
const FIELD_PAIR kFontNumbers[] = {
    {F::IDC_NAME_HEIGHT, BeamField::NameHeight}, {F::IDC_NAME_X, BeamField::NameOffsetX},
    {F::IDC_NAME_Y, BeamField::NameOffsetY},     {F::IDC_SIZE_HEIGHT, BeamField::SizeHeight},
    {F::IDC_SIZE_X, BeamField::SizeOffsetX},     {F::IDC_SIZE_Y, BeamField::SizeOffsetY}};

// Indexed by the stored corner number, 0 to 3: corner 1 is IDC_CORNER_1, although that radio comes
// third in the control list.
const int kCornerRadios[] = {T::IDC_CORNER_0, T::IDC_CORNER_1, T::IDC_CORNER_2, T::IDC_CORNER_3};

// The comma expression registers the runner during static initialisation and then yields true. The
// value itself carries no information; the runner mentions the variable so that it counts as used.
const bool g_installed = (SetMemberSettingsSheetRunner(&RunMemberSettingsSheetDlg), true);

}  // namespace

const MEMBER_SHEET_KIND& BeamSheetKind() { return kBeam; }
const MEMBER_SHEET_KIND& TieBeamSheetKind() { return kTieBeam; }
const MEMBER_SHEET_KIND& PanelSheetKind() { return kPanel; }

// A record that is neither the tie beam's nor the panel's gets the beam kind, so the caller
// receives a usable kind for whatever it passes.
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

bool CBeamGeneralPage::OnInitDialog()
{
    // Filling the width field below can raise EN_CHANGE. The flag keeps OnCommand from recomputing
    // the offset while the other fields are still being filled, and is cleared as the last step.
    m_initialising = true;
    const CRawRecord r = TheSettings().Record(m_kind.record);
    CZelPropertyPage::OnInitDialog();
    auto* texture = new CTextureButton(this);
    // The control table holds only a custom slot for the texture; this button takes over its id,
    // and OnOK later finds it by that id.
    texture->SubclassDlgItem(IDC_TEXTURE, this);
    texture->SetTexture(r.GetText(BeamField::Texture, BeamField::TextureSize));
    if (m_nameBuffer) {
        // The field holds the whole name.
        SetDlgItemText(IDC_NAME_PREFIX, "");
        if (auto* edit = Item<CNumEdit>(IDC_NAME))
            edit->SetAllowed("");
    }
    m_width = r.GetDouble(BeamField::Width);
    m_offset = r.GetDouble(BeamField::Offset);
    m_pattern = r.GetInt(BeamField::Pattern);
    m_patternForeground = r.GetInt(BeamField::PatternForeground);
    m_patternBackground = r.GetInt(BeamField::PatternBackground);
    ShowPattern();
    // The alignment is not stored but recognised from the offset. With a width of 30, an offset of
    // 0 gives top, 30 bottom, 15 middle and 10 defined, each compared within a tolerance. Zero is
    // tested first, so a member of width 0 and offset 0 counts as top.
    if (std::fabs(m_offset) <= kEps)
        m_mode = MODE_TOP;
    else if (std::fabs(m_offset - m_width) <= Tol(m_width))
        m_mode = MODE_BOTTOM;
    else if (std::fabs(m_offset - m_width / 2.0) <= Tol(m_width / 2.0))
        m_mode = MODE_MIDDLE;
    else
        m_mode = MODE_DEFINED;
    // Indexed by m_mode, so the order must follow the values of the MODE_ constants.
    const int radios[] = {IDC_TOP, IDC_BOTTOM, IDC_MIDDLE, IDC_DEFINED};
    CheckDlgButton(radios[m_mode], 1);
    SetDlgItemDouble(IDC_OFFSET, m_offset);
    SetDlgItemDouble(IDC_WIDTH, m_width);
    SetDlgItemDouble(IDC_ELEVATION, r.GetDouble(BeamField::Elevation));
    SetDlgItemDouble(IDC_HEIGHT, r.GetDouble(BeamField::Height));
    // With a name buffer the page edits the name of one member. Without it the field shows the
    // window's next number for this kind, or 1 when there is no window.
    if (m_nameBuffer)
        SetDlgItemText(IDC_NAME, *m_nameBuffer);
    else
        SetDlgItemInt(IDC_NAME, m_window ? m_window->GetNamingCounter(m_kind.counter) : 1);
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        swatch->SetColor(r.GetInt(BeamField::Colour));
    if (m_kind.constructiveBox)
        CheckDlgButton(IDC_CONSTRUCTIVE, r.GetByte(BeamField::Constructive) ? 1 : 0);
    // Must come after the width field is filled, because ApplyMode reads the width back from the
    // control.
    ApplyMode();
    m_initialising = false;
    return true;
}

// Takes the width from its field and lets ApplyOffsetMode work out the offset for the current
// mode. The result is kept in m_offset, which is also the starting value of the next call.
void CBeamGeneralPage::ApplyMode()
{
    GetDlgItemDouble(IDC_WIDTH, &m_width);
    m_offset = ApplyOffsetMode(*this, m_mode, IDC_OFFSET, m_width, m_offset);
}

void CBeamGeneralPage::OnMode(int32_t mode)
{
    m_mode = mode;
    ApplyMode();
}

void CBeamGeneralPage::OnWidthChange()
{
    GetDlgItemDouble(IDC_WIDTH, &m_width, true);
    // In defined mode the offset belongs to the user. What was typed is fetched first, since
    // ApplyMode would otherwise pass on the older m_offset.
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
    // A change made during initialisation is still reported as handled; only the recalculation is
    // skipped.
    if (id == IDC_WIDTH && code == EN_CHANGE) {
        if (!m_initialising)
            OnWidthChange();
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}

// Copies the page's pattern and its two colours to the button. They are plain fields, so the
// repaint has to be asked for with update().
void CBeamGeneralPage::ShowPattern()
{
    if (auto* swatch = Item<CPatternButton>(IDC_PATTERN)) {
        swatch->m_patternId = unsigned(m_pattern);
        swatch->m_foreColor = m_patternForeground;
        swatch->m_backColor = m_patternBackground;
        swatch->update();
    }
}

void CBeamGeneralPage::OnPattern()
{
    CHatchOptionsDlg options(this, true);
    options.m_activePattern = m_pattern;
    options.m_hatchColour = m_patternForeground;
    options.m_backgroundColour = m_patternBackground;
    // The choice is taken into the page's members on OK only. It reaches the settings record when
    // the page itself is confirmed, so cancelling the sheet afterwards drops it.
    if (RunModal(options) == IDOK) {
        m_pattern = options.m_activePattern;
        m_patternForeground = options.m_hatchColour;
        m_patternBackground = options.m_backgroundColour;
    }
    ShowPattern();
}

void CBeamGeneralPage::OnOK()
{
    // The record object works on the settings' own bytes: each Set call takes effect at once, and
    // no step at the end stores it.
    CRawRecord r = TheSettings().Record(m_kind.record);
    if (auto* texture = Item<CTextureButton>(IDC_TEXTURE)) {
        std::string name;
        texture->GetTexture(name);
        r.SetText(BeamField::Texture, BeamField::TextureSize, name);
    }
    // The width has to be read before the switch below, which derives the bottom and middle
    // offsets from it.
    GetDlgItemDouble(IDC_WIDTH, &m_width, true);
    // Starting from the stored elevation means that a read which leaves value untouched writes the
    // old elevation back. The height is treated the same way further down.
    double value = r.GetDouble(BeamField::Elevation);
    GetDlgItemDouble(IDC_ELEVATION, &value);
    r.SetDouble(BeamField::Elevation, value);
    if (m_kind.constructiveBox)
        r.SetByte(BeamField::Constructive, IsDlgButtonChecked(IDC_CONSTRUCTIVE) ? 1 : 0);
    // Recomputes the offset from the final width instead of relying on the offset field. A width
    // of 40 stores 40 for bottom and 20 for middle, which OnInitDialog recognises as the same
    // modes next time.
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
    // The name is cut to the limit before it is upper-cased, and goes to the caller's string,
    // leaving the window's counter alone. Otherwise the text becomes the counter through atoi,
    // which stops at the first character that does not fit: "12.7" gives 12, and text without a
    // leading number gives 0.
    if (m_nameBuffer)
        *m_nameBuffer = ToUpperTurkish(Utf8Truncate(GetDlgItemText(IDC_NAME), kMaxNameChars));
    else if (m_window)
        m_window->SetNamingCounter(m_kind.counter, std::atoi(GetDlgItemText(IDC_NAME).c_str()));
    r.SetInt(BeamField::Pattern, m_pattern);
    r.SetInt(BeamField::PatternForeground, m_patternForeground);
    r.SetInt(BeamField::PatternBackground, m_patternBackground);
}

// Cancelling the page ends the whole sheet. There is nothing to undo, as the page has written
// neither the record nor the name yet.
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
    // Loaded before the base call, so that a data exchange run by that call shows the stored
    // value; no other line here sets this check box.
    m_together = r.GetByte(BeamField::NameAndSizeTogether);
    CZelPropertyPage::OnInitDialog();
    CheckDlgButton(r.GetByte(BeamField::SizeOnLeft) ? IDC_SIZE_LEFT : IDC_SIZE_RIGHT, 1);
    CheckDlgButton(r.GetByte(BeamField::NameOnLeft) ? IDC_NAME_LEFT : IDC_NAME_RIGHT, 1);
    const int32_t corner = r.GetInt(BeamField::CombinedCorner);
    // A stored corner outside 0 to 3 checks no radio instead of reading past the table. OnOK then
    // finds none checked and leaves the stored number alone, unless the user picks one.
    if (corner >= 0 && corner < 4)
        CheckDlgButton(kCornerRadios[corner], 1);
    return true;
}

void CBeamTextsPage::DoDataExchange(CDataExchange& dx)
{
    // Leaving the page exchanges too: the record is written on OK only.
    DDXCheck(dx, IDC_TOGETHER, &m_together);
}

void CBeamTextsPage::OnOK()
{
    CRawRecord r = TheSettings().Record(m_kind.record);
    // Only the left radio of each pair is asked: when it is off, 0 is stored, which OnInitDialog
    // shows as right.
    r.SetByte(BeamField::SizeOnLeft, IsDlgButtonChecked(IDC_SIZE_LEFT) ? 1 : 0);
    r.SetByte(BeamField::NameOnLeft, IsDlgButtonChecked(IDC_NAME_LEFT) ? 1 : 0);
    for (int32_t corner = 0; corner < 4; ++corner) {
        if (IsDlgButtonChecked(kCornerRadios[corner])) {
            r.SetInt(BeamField::CombinedCorner, corner);
            break;
        }
    }
    // Brings the check box into m_together, which otherwise would hold the value of the last
    // exchange rather than what is on screen now.
    UpdateData(true);
    r.SetByte(BeamField::NameAndSizeTogether, m_together);
}

// ---------------------------------------------------------------------------------------------
// Fonts page

CBeamFontsPage::CBeamFontsPage(const MEMBER_SHEET_KIND& kind)
    : CZelPropertyPage(kind.fontsPage, Tables(kind).fonts, "Yazı Tipleri"), m_kind(kind)
{
}

bool CBeamFontsPage::OnInitDialog()
{
    const CRawRecord r = TheSettings().Record(m_kind.record);
    CZelPropertyPage::OnInitDialog();
    // The font buttons carry their LOGFONT themselves, so the page keeps no copy; OnOK collects it
    // from the button. A button that is not found is passed over, and its record field then stays
    // unchanged.
    if (auto* font = Item<CPushButton>(IDC_NAME_FONT))
        font->m_font = r.GetLogFont(BeamField::NameFont);
    if (auto* font = Item<CPushButton>(IDC_SIZE_FONT))
        font->m_font = r.GetLogFont(BeamField::SizeFont);
    for (const auto& [id, offset] : kFontNumbers)
        SetDlgItemDouble(id, r.GetDouble(offset));
    if (auto* swatch = Item<CColorButton>(IDC_NAME_COLOUR))
        swatch->SetColor(r.GetInt(BeamField::NameColour));
    if (auto* swatch = Item<CColorButton>(IDC_SIZE_COLOUR))
        swatch->SetColor(r.GetInt(BeamField::SizeColour));
    return true;
}

void CBeamFontsPage::OnOK()
{
    CRawRecord r = TheSettings().Record(m_kind.record);
    for (const auto& [id, offset] : kFontNumbers) {
        // Declared inside the loop so that each field starts from 0. A read that leaves it
        // untouched stores 0, and not the number of the field before it.
        double value = 0.0;
        GetDlgItemDouble(id, &value);
        r.SetDouble(offset, value);
    }
    if (auto* font = Item<CPushButton>(IDC_NAME_FONT))
        r.SetLogFont(BeamField::NameFont, font->m_font);
    if (auto* font = Item<CPushButton>(IDC_SIZE_FONT))
        r.SetLogFont(BeamField::SizeFont, font->m_font);
    if (auto* swatch = Item<CColorButton>(IDC_NAME_COLOUR))
        r.SetInt(BeamField::NameColour, swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_SIZE_COLOUR))
        r.SetInt(BeamField::SizeColour, swatch->GetColor());
}

// ---------------------------------------------------------------------------------------------
// Statics page

CBeamStaticsPage::CBeamStaticsPage() : CZelPropertyPage(IDD, kStaticsItems, "Statik") {}

bool CBeamStaticsPage::OnInitDialog()
{
    // This page takes no kind and works on the beam record directly, so it belongs only in a sheet
    // for that record.
    const CRawRecord r = TheSettings().Record(BEAM_DEFAULTS);
    CZelPropertyPage::OnInitDialog();
    SetItemUnit(IDC_WALL_LOAD, "kg/m");
    SetItemUnit(IDC_BENT_UP_ANGLE, "°");
    SetDlgItemDouble(IDC_WALL_LOAD, r.GetDouble(BeamField::WallLoad));
    SetDlgItemDouble(IDC_BENT_UP_ANGLE, r.GetDouble(BeamField::BentUpAngle));
    SetDlgItemDouble(IDC_SHARE_MIN, r.GetDouble(BeamField::BentUpShareMin));
    SetDlgItemDouble(IDC_SHARE_MAX, r.GetDouble(BeamField::BentUpShareMax));
    CheckDlgButton(IDC_DOUBLE_STIRRUPS, r.GetByte(BeamField::DoubleStirrups) ? 1 : 0);
    CheckDlgButton(IDC_DOUBLE_BENT_UP, r.GetByte(BeamField::DoubleBentUpBars) ? 1 : 0);
    return true;
}

void CBeamStaticsPage::OnOK()
{
    CRawRecord r = TheSettings().Record(BEAM_DEFAULTS);
    double value = 0.0;
    GetDlgItemDouble(IDC_WALL_LOAD, &value);
    r.SetDouble(BeamField::WallLoad, value);
    // Here the stored angle is the fallback, while the wall load and both shares fall back to 0.
    value = r.GetDouble(BeamField::BentUpAngle);
    GetDlgItemDouble(IDC_BENT_UP_ANGLE, &value, true);
    r.SetDouble(BeamField::BentUpAngle, value);
    // The variable is shared, so it is reset before each share. Without this, an angle of 45 would
    // be stored as the minimum share if the read left value untouched.
    value = 0.0;
    GetDlgItemDouble(IDC_SHARE_MIN, &value);
    r.SetDouble(BeamField::BentUpShareMin, value);
    value = 0.0;
    GetDlgItemDouble(IDC_SHARE_MAX, &value);
    r.SetDouble(BeamField::BentUpShareMax, value);
    r.SetByte(BeamField::DoubleStirrups, IsDlgButtonChecked(IDC_DOUBLE_STIRRUPS) ? 1 : 0);
    r.SetByte(BeamField::DoubleBentUpBars, IsDlgButtonChecked(IDC_DOUBLE_BENT_UP) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Sheets

CBeamSettingsSheet::CBeamSettingsSheet(CDrawWnd* window, std::string* nameBuffer, QWidget* parent)
    : CBeamSettingsSheet(kBeam, window, nameBuffer, parent)
{
}

// The sheet owns its pages through unique_ptr and hands AddPage plain pointers. The statics page
// is created only for kinds that ask for it, so m_statics may be null and is tested before it is
// added. The slot given to the base is the kind's own, which keeps the remembered pages of
// different kinds apart.
CBeamSettingsSheet::CBeamSettingsSheet(const MEMBER_SHEET_KIND& kind, CDrawWnd* window,
                                       std::string* nameBuffer, QWidget* parent)
    : CZelPropertySheet(kind.captionId, TheApp().LastPageSlot(kind.lastPageSlot), parent),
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

// Returns true when the sheet was closed with OK. Without a member it edits the defaults
// themselves; with one it changes that member and leaves the defaults as they were.
bool RunMemberSettingsSheetDlg(CDrawWnd* window, SettingsRecord record, CBeam* member)
{
    (void)g_installed;
    // A member decides its kind by its own record, and the record argument is then ignored.
    const MEMBER_SHEET_KIND& kind = MemberSheetKind(member ? member->GetSettingsRecord() : record);
    if (!member) {
        CBeamSettingsSheet sheet(kind, window, nullptr, MainFrameWindow());
        return RunModal(sheet) == IDOK;
    }
    // One member: the record holds the member while the sheet runs and comes back afterwards.
    CRawRecord r = TheSettings().Record(kind.record);
    // A full byte copy, taken before StoreDefaults overwrites the record. Say the default width is
    // 25 and the member's 30: 25 is saved, the sheet opens with 30, the user enters 40, the member
    // takes 40, and the default returns to 25.
    const std::vector<uint8_t> saved(r.Data(), r.Data() + r.Size());
    member->StoreDefaults();
    std::string name = member->GetName();
    CBeamSettingsSheet sheet(kind, window, &name, MainFrameWindow());
    const bool ok = RunModal(sheet) == IDOK;
    // LoadDefaults must run while the record still holds the edited values. Rejoin comes last, so
    // it works with the new dimensions and name.
    if (ok) {
        member->LoadDefaults();
        member->SetName(name);
        member->Rejoin();
    }
    // Done after OK and Cancel alike, because StoreDefaults has already replaced the defaults in
    // both cases.
    std::copy(saved.begin(), saved.end(), r.Data());
    return ok;
}
