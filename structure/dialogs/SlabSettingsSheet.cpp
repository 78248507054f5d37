/*
 * Builds the five-page slab settings sheet and moves values between its boxes and the settings
 * record. Static item tables describe the controls, and lists of control id and record offset let
 * one pair of helpers show and save the number boxes of three pages. The pages keep no copy of the
 * record: they fetch it when they open and again when they save. To edit one slab, the runner
 * stores the slab into the record, runs the sheet over it, loads the accepted values back and
 * finally restores the saved bytes, so those steps must keep their order.
 */
#include "structure/dialogs/SlabSettingsSheet.h"

#include "widgets/DialogKitHost.h"
#include "structure/dialogs/ArchSlabSettingsSheet.h"
#include "widgets/ColorButton.h"
#include "widgets/DialogPictures.h"
#include "widgets/NumEdit.h"
#include "widgets/PushButton.h"
#include "widgets/RunModal.h"
#include "widgets/TextureButton.h"
#include "model/DrawWnd.h"
#include "model/SettingsRanges.h"
#include "model/Settings.h"
#include "platform/Cp1254.h"
#include "structure/Slab.h"
#include "structure/SlabDialogs.h"

#include <QLabel>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// This limits characters, not values. A minus sign can be typed even where the value must be above
// zero, so the range is checked when the box is read.
constexpr const char* kNumbers = "0123456789.-";
constexpr const char* kDigits = "0123456789";

using G = CSlabGeneralPage;
using A = CSlabAdvancedPage;
using R = CSlabRibbedPage;
using W = CSlabWafflePage;
using S = CSlabStaticPage;

// Rows with id -1 are plain labels that the code does not address again. The name label and the
// "D" have ids of their own because OnInitDialog reattaches the label to its box and changes the
// prefix text.
const DLG_ITEM kGeneralItems[] = {
    {-1, DlgKind::Static, "&Yükseklik :"},
    {G::IDC_THICKNESS, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Düşük     :"},
    {G::IDC_LEVEL, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Kaplama G:"},
    {G::IDC_COVERING_LOAD, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Q  :"},
    {G::IDC_LIVE_LOAD, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {G::IDC_NAME_LABEL, DlgKind::Static, "D&öşeme adı  :"},
    {G::IDC_NAME_PREFIX, DlgKind::Static, "D"},
    {G::IDC_NAME, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Dö&şeme rengi :"},
    {G::IDC_COLOUR, DlgKind::ColorButton},
    {G::IDC_TEXTURE_GROUP, DlgKind::Group, "Yüzey Dokusu :"},
    {G::IDC_TEXTURE, DlgKind::Custom, nullptr, 0, G::IDC_TEXTURE_GROUP, nullptr, 64, 48},
    {G::IDC_DRAW_TEXT, DlgKind::Check, "Döş&eme yazısını yaz"},
};

const DLG_ITEM kAdvancedItems[] = {
    {-1, DlgKind::Static, "Daire &çapı :"},
    {A::IDC_CIRCLE_DIAMETER, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {A::IDC_CIRCLE_PICTURE, DlgKind::Static, "Döşeme yazısı dairesi"},
    {-1, DlgKind::Static, "İsim Rengi :"},
    {A::IDC_NAME_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Parametre Rengi :"},
    {A::IDC_PARAMETER_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Daire Rengi :"},
    {A::IDC_CIRCLE_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Döşeme Yazı Tipi :"},
    {A::IDC_FONT, DlgKind::FontButton},
};

const DLG_ITEM kRibbedItems[] = {
    {-1, DlgKind::Static, "&Başlangıç diş genişliği (D1) :"},
    {R::IDC_D1, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Nervür diş aralığı (D2) :"},
    {R::IDC_D2, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "N&ervür kiriş genişliği (W) :"},
    {R::IDC_W, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Ne&rvür kiriş yüksekliği (H) : "},
    {R::IDC_H, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Tipik nervür 1 :"},
    {R::IDC_TYPICAL1, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "T&ipik nervür 2 :"},
    {R::IDC_TYPICAL2, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Ti&pik Nervür 1 Sayısı :"},
    {R::IDC_TYPICAL1_COUNT, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {-1, DlgKind::Static, "Tipi&k Nervür 2 Sayısı :"},
    {R::IDC_TYPICAL2_COUNT, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {-1, DlgKind::Static, "Nervür rengi :"},
    {R::IDC_COLOUR, DlgKind::ColorButton},
};

const DLG_ITEM kWaffleItems[] = {
    {W::IDC_GROUP_A, DlgKind::Group, "1 Kirişler :"},
    {-1, DlgKind::Static, "Başlangıç diş genişliği (D1) :", 0, W::IDC_GROUP_A},
    {W::IDC_D1A, DlgKind::Edit, nullptr, 0, W::IDC_GROUP_A, kNumbers},
    {-1, DlgKind::Static, "Kaset diş aralığı (D2) :", 0, W::IDC_GROUP_A},
    {W::IDC_D2A, DlgKind::Edit, nullptr, 0, W::IDC_GROUP_A, kNumbers},
    {-1, DlgKind::Static, "Kaset kiriş genişliği (W) :", 0, W::IDC_GROUP_A},
    {W::IDC_WA, DlgKind::Edit, nullptr, 0, W::IDC_GROUP_A, kNumbers},
    {W::IDC_GROUP_B, DlgKind::Group, "2 Kirişler :"},
    {-1, DlgKind::Static, "Başlangıç diş genişliği (D1) :", 0, W::IDC_GROUP_B},
    {W::IDC_D1B, DlgKind::Edit, nullptr, 0, W::IDC_GROUP_B, kNumbers},
    {-1, DlgKind::Static, "Kaset diş aralığı (D2) :", 0, W::IDC_GROUP_B},
    {W::IDC_D2B, DlgKind::Edit, nullptr, 0, W::IDC_GROUP_B, kNumbers},
    {-1, DlgKind::Static, "Kaset kiriş genişliği (W) :", 0, W::IDC_GROUP_B},
    {W::IDC_WB, DlgKind::Edit, nullptr, 0, W::IDC_GROUP_B, kNumbers},
    {-1, DlgKind::Static, "&Kiriş yüksekliği (H) : "},
    {W::IDC_H, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Tipik kaset 1 :"},
    {W::IDC_TYPICAL_Y, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "T&ipik kaset 2 :"},
    {W::IDC_TYPICAL_X, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "Ti&pik Kaset 1 Sayısı :"},
    {W::IDC_TYPICAL1_COUNT, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {-1, DlgKind::Static, "Tipik Kaset &2 Sayısı :"},
    {W::IDC_TYPICAL2_COUNT, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {-1, DlgKind::Static, "Kaset rengi :"},
    {W::IDC_COLOUR, DlgKind::ColorButton},
};

const DLG_ITEM kStaticItems[] = {
    {-1, DlgKind::Static, "&Sonlu eleman genişliği :"},
    {S::IDC_ELEMENT_WIDTH, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {S::IDC_SHOW_AXES, DlgKind::Check, "&Betonarme çizgilerini çiz"},
};

namespace F = Slab2Field;

// The setters of the returned object act on the settings block itself, so the pages can hold it in
// a local variable and need no step to store it back.
CRawRecord Record() { return TheSettings().Record(SLAB_DEFAULTS2); }

// The sizes are 8-byte doubles in a row, indexed by the enumerator: value 3 lies 24 bytes after
// the start of RibSizes.
size_t RibOffset(CSlab::RibSize which) { return F::RibSizes + 8 * size_t(which); }
// The typicals and their counts also lie 8 bytes apart although they are read and written as ints.
// The step is the distance between slots, not the size of an int, so value 2 lies 16 bytes in.
size_t TypicalOffset(CSlab::Typical which) { return F::Typicals + 8 * size_t(which); }
size_t CountOffset(CSlab::Typical which) { return F::TypicalCounts + 8 * size_t(which); }

// A page's number boxes by kind: widths and gaps (kept unless above zero), plain doubles and
// ints, each with its record offset.
struct NUMBER_ITEMS {
    // Each pair is a control id and a byte offset. The list that holds a pair decides the
    // accessor, so an int field put among the doubles would be read and written with the wrong
    // type.
    std::vector<std::pair<int, size_t>> positive, doubles, ints;
};

// Positive and plain doubles are shown alike; the two lists differ only when the boxes are read
// back.
void ShowNumbers(CDlgItemHost& page, const CRawRecord& r, const NUMBER_ITEMS& items)
{
    for (const auto& [id, offset] : items.positive)
        page.SetDlgItemDouble(id, r.GetDouble(offset));
    for (const auto& [id, offset] : items.doubles)
        page.SetDlgItemDouble(id, r.GetDouble(offset));
    for (const auto& [id, offset] : items.ints)
        page.SetDlgItemInt(id, r.GetInt(offset));
}

// Takes the boxes one by one. A refused width leaves its own field as it was and does not stop the
// remaining boxes from being saved.
void ReadNumbers(const CDlgItemHost& page, CRawRecord& r, const NUMBER_ITEMS& items)
{
    for (const auto& [id, offset] : items.positive) {
        // Starting from the stored value makes a refused entry write back what was there: with
        // 0.15 stored and 0 typed, 0.15 is written again.
        double value = r.GetDouble(offset);
        ReadPositiveDouble(page, id, &value);
        r.SetDouble(offset, value);
    }
    // No lower limit applies to this list, so a level of -0.05 or a height of 0 is stored as
    // typed.
    for (const auto& [id, offset] : items.doubles) {
        double value = 0.0;
        page.GetDlgItemDouble(id, &value);
        r.SetDouble(offset, value);
    }
    // atoi stops at the first character that cannot belong to an integer, so "12.7" gives 12 and
    // an empty box gives 0. The result then goes through HeldSettingsInt with the record and
    // offset of the field, and what that returns is stored.
    for (const auto& [id, offset] : items.ints)
        r.SetInt(offset, HeldSettingsInt(SLAB_DEFAULTS2, offset, int32_t(std::atoi(page.GetDlgItemText(id).c_str()))));
}

void ShowColour(CDlgItemHost& page, int id, int32_t colour)
{
    if (auto* swatch = page.Item<CColorButton>(id))
        swatch->SetColor(colour);
}

// When no colour button is found under the id, the stored colour stays untouched.
void ReadColour(const CDlgItemHost& page, int id, CRawRecord& r, size_t offset)
{
    if (auto* swatch = page.Item<CColorButton>(id))
        r.SetInt(offset, swatch->GetColor());
}

// The positive list is empty on purpose of the types here: thickness and level take whatever
// number is typed. Both loads are ints, so a typed fraction is cut off before the value is stored.
const NUMBER_ITEMS& GeneralNumbers()
{
    // A function-local static is built on the first call and then shared by showing and saving,
    // which therefore cannot disagree about an offset.
    static const NUMBER_ITEMS items{{},
                                    {{G::IDC_THICKNESS, F::Thickness}, {G::IDC_LEVEL, F::Level}},
                                    {{G::IDC_COVERING_LOAD, F::CoveringLoad}, {G::IDC_LIVE_LOAD, F::LiveLoad}}};
    return items;
}

// D1, D2 and W stand in the positive list because the rib layout advances by them. The height H
// does not, so it is stored without that check.
const NUMBER_ITEMS& RibbedNumbers()
{
    using C = CSlab;
    static const NUMBER_ITEMS items{
        {{R::IDC_D1, RibOffset(C::NERVURD1)}, {R::IDC_D2, RibOffset(C::NERVURD2)}, {R::IDC_W, RibOffset(C::NERVURW)}},
        {{R::IDC_H, RibOffset(C::NERVURH)}},
        {{R::IDC_TYPICAL1, TypicalOffset(C::TYPICALNERVUR1)},
         {R::IDC_TYPICAL2, TypicalOffset(C::TYPICALNERVUR2)},
         {R::IDC_TYPICAL1_COUNT, CountOffset(C::TYPICALNERVUR1)},
         {R::IDC_TYPICAL2_COUNT, CountOffset(C::TYPICALNERVUR2)}}};
    return items;
}

// The two beam groups have their own D1, D2 and W but share one height, which is why H has a
// single entry.
const NUMBER_ITEMS& WaffleNumbers()
{
    using C = CSlab;
    // The record keeps the waffle counts CASTYP1C and CASTYP2C in the third and fourth count
    // slots, in the places of the X and Y typicals.
    static const NUMBER_ITEMS items{
        {{W::IDC_D1A, RibOffset(C::CASETTED1A)},
         {W::IDC_D2A, RibOffset(C::CASETTED2A)},
         {W::IDC_WA, RibOffset(C::CASETTEWA)},
         {W::IDC_D1B, RibOffset(C::CASETTED1B)},
         {W::IDC_D2B, RibOffset(C::CASETTED2B)},
         {W::IDC_WB, RibOffset(C::CASETTEWB)}},
        {{W::IDC_H, RibOffset(C::CASETTEH)}},
        {{W::IDC_TYPICAL_Y, TypicalOffset(C::TYPICALCASETTEY)},
         {W::IDC_TYPICAL_X, TypicalOffset(C::TYPICALCASETTEX)},
         {W::IDC_TYPICAL1_COUNT, CountOffset(C::TYPICALCASETTEX)},
         {W::IDC_TYPICAL2_COUNT, CountOffset(C::TYPICALCASETTEY)}}};
    return items;
}

// The comma operator registers the runner during static initialisation and then yields true, so
// the constant exists only for its side effect.
const bool g_installed = (SetSlabSettingsSheetRunner(&RunSlabSettingsSheetDlg), true);

}  // namespace

// The local value starts at 0, so a box that yields no number counts as zero and leaves the target
// alone. The limit of 1e-7 also refuses tiny entries: 0.00000005 and -0.2 keep the old value,
// 0.001 replaces it.
void ReadPositiveDouble(const CDlgItemHost& host, int id, double* target)
{
    double value = 0.0;
    host.GetDlgItemDouble(id, &value);
    if (value > 1e-7)
        *target = value;
}

// ---------------------------------------------------------------------------------------------

CSlabGeneralPage::CSlabGeneralPage(CDrawWnd* window, std::string* name)
    : CZelPropertyPage(IDD, kGeneralItems, "Genel Ayarlar"), m_window(window), m_name(name)
{
}

// Fills the page from the record after the base call, since the lines below it look up controls by
// id. The check box for the slab text is not set here; DoDataExchange handles it.
bool CSlabGeneralPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    ShowNumbers(*this, r, GeneralNumbers());
    ShowColour(*this, IDC_COLOUR, r.GetInt(F::Colour));
    // The item table reserves only a 64 by 48 place for the texture. The real button is made here
    // and attached to that place, with the page as its Qt parent.
    auto* texture = new CTextureButton(this);
    texture->SubclassDlgItem(IDC_TEXTURE, this);
    texture->SetTexture(r.GetText(F::Texture, CSlab::kTextureField));
    // The "D" stands between the label and the box: the label's key still reaches the box.
    if (auto* label = Item<QLabel>(IDC_NAME_LABEL))
        label->setBuddy(GetDlgItem(IDC_NAME));
    // One box has two uses. With a name buffer it edits the name of that slab as text; without one
    // it shows the next slab number from the window's counter, or 1 when there is no window.
    if (m_name) {
        if (auto* edit = Item<CNumEdit>(IDC_NAME))
            edit->SetAllowed("");
        LimitText(IDC_NAME, int(kMaxNameChars));
        SetDlgItemText(IDC_NAME_PREFIX, "");
        SetDlgItemText(IDC_NAME, *m_name);
    } else {
        SetDlgItemInt(IDC_NAME, m_window ? m_window->GetNamingCounter(COUNTER_SLAB) : 1);
    }
    return true;
}

// Serves both directions. When showing, the stored byte goes into the check box; when saving,
// DDXCheck replaces the local value with the state of the box, and only then may the record be
// changed.
void CSlabGeneralPage::DoDataExchange(CDataExchange& dx)
{
    CRawRecord r = Record();
    unsigned char value = r.GetByte(F::DrawText);
    DDXCheck(dx, IDC_DRAW_TEXT, &value);
    if (dx.m_bSaveAndValidate)
        r.SetByte(F::DrawText, value);
}

void CSlabGeneralPage::OnOK()
{
    CRawRecord r = Record();
    ReadNumbers(*this, r, GeneralNumbers());
    ReadColour(*this, IDC_COLOUR, r, F::Colour);
    if (auto* texture = Item<CTextureButton>(IDC_TEXTURE)) {
        std::string name;
        texture->GetTexture(name);
        r.SetText(F::Texture, CSlab::kTextureField, name);
    }
    // The length limit is applied again on the text read back, before it is converted to upper
    // case. With neither a name buffer nor a window, the typed number has nowhere to go and is
    // dropped.
    if (m_name)
        *m_name = ToUpperTurkish(Utf8Truncate(GetDlgItemText(IDC_NAME), kMaxNameChars));
    else if (m_window)
        m_window->SetNamingCounter(COUNTER_SLAB, std::atoi(GetDlgItemText(IDC_NAME).c_str()));
    // Runs DoDataExchange in the saving direction. Without this call the state of the check box
    // would not be taken over on OK.
    UpdateData(true);
}

// ---------------------------------------------------------------------------------------------

CSlabAdvancedPage::CSlabAdvancedPage() : CZelPropertyPage(IDD, kAdvancedItems, "İleri Ayarlar") {}

bool CSlabAdvancedPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    SetDlgItemDouble(IDC_CIRCLE_DIAMETER, r.GetDouble(F::CircleDiameter));
    ShowDialogPictures(*this, {{IDC_CIRCLE_PICTURE, IDC_CIRCLE_PICTURE}});
    ShowColour(*this, IDC_NAME_COLOUR, r.GetInt(F::NameColour));
    ShowColour(*this, IDC_PARAMETER_COLOUR, r.GetInt(F::ParameterColour));
    ShowColour(*this, IDC_CIRCLE_COLOUR, r.GetInt(F::CircleColour));
    // The button carries the font in m_font, and OnOK reads the same member back, so a font chosen
    // in between reaches the record without further code.
    if (auto* font = Item<CPushButton>(IDC_FONT))
        font->m_font = r.GetLogFont(F::NameFont);
    return true;
}

void CSlabAdvancedPage::OnOK()
{
    CRawRecord r = Record();
    // The diameter starts at 0 rather than at the stored value and has no lower limit: a typed 0
    // is saved as 0, unlike the rib widths.
    double diameter = 0.0;
    GetDlgItemDouble(IDC_CIRCLE_DIAMETER, &diameter);
    r.SetDouble(F::CircleDiameter, diameter);
    ReadColour(*this, IDC_NAME_COLOUR, r, F::NameColour);
    ReadColour(*this, IDC_PARAMETER_COLOUR, r, F::ParameterColour);
    ReadColour(*this, IDC_CIRCLE_COLOUR, r, F::CircleColour);
    if (auto* font = Item<CPushButton>(IDC_FONT))
        r.SetLogFont(F::NameFont, font->m_font);
}

// ---------------------------------------------------------------------------------------------

CSlabRibbedPage::CSlabRibbedPage() : CZelPropertyPage(IDD, kRibbedItems, "Nervür") {}

// The number boxes are filled through RibbedNumbers. A new box needs a row in kRibbedItems and an
// entry in that list, after which showing and saving both include it.
bool CSlabRibbedPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    ShowNumbers(*this, r, RibbedNumbers());
    ShowColour(*this, IDC_COLOUR, r.GetInt(F::RibColour));
    return true;
}

void CSlabRibbedPage::OnOK()
{
    CRawRecord r = Record();
    ReadNumbers(*this, r, RibbedNumbers());
    ReadColour(*this, IDC_COLOUR, r, F::RibColour);
}

// ---------------------------------------------------------------------------------------------

CSlabWafflePage::CSlabWafflePage() : CZelPropertyPage(IDD, kWaffleItems, "Kaset") {}

bool CSlabWafflePage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    ShowNumbers(*this, r, WaffleNumbers());
    ShowColour(*this, IDC_COLOUR, r.GetInt(F::WaffleColour));
    return true;
}

// A zero typed for D2 with 0.12 typed for W keeps the old D2 and still saves the new W, as the
// boxes are judged separately.
void CSlabWafflePage::OnOK()
{
    CRawRecord r = Record();
    ReadNumbers(*this, r, WaffleNumbers());
    ReadColour(*this, IDC_COLOUR, r, F::WaffleColour);
}

// ---------------------------------------------------------------------------------------------

CSlabStaticPage::CSlabStaticPage() : CZelPropertyPage(IDD, kStaticItems, "Statik") {}

bool CSlabStaticPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    SetDlgItemDouble(IDC_ELEMENT_WIDTH, r.GetDouble(F::ElementWidth));
    return true;
}

// The stored byte is loaded first in both directions, and the flag keeps the showing direction
// from writing to the record.
void CSlabStaticPage::DoDataExchange(CDataExchange& dx)
{
    CRawRecord r = Record();
    unsigned char value = r.GetByte(F::ShowAxes);
    DDXCheck(dx, IDC_SHOW_AXES, &value);
    if (dx.m_bSaveAndValidate)
        r.SetByte(F::ShowAxes, value);
}

void CSlabStaticPage::OnOK()
{
    CRawRecord r = Record();
    double width = r.GetDouble(F::ElementWidth);
    GetDlgItemDouble(IDC_ELEMENT_WIDTH, &width, true);
    // Here a width not above zero becomes the default instead of keeping the old value: 0 and -1
    // both give 0.25, while 0.4 stays 0.4.
    if (width <= 1e-7)
        width = kDefaultElementWidth;
    r.SetDouble(F::ElementWidth, width);
    // The check box for the lines is saved by DoDataExchange, which this call triggers.
    UpdateData(true);
}

// ---------------------------------------------------------------------------------------------

CSlabSettingsSheet::CSlabSettingsSheet(CDrawWnd* window, std::string* name, QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, SheetLastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CSlabGeneralPage>(window, name)),
      m_advanced(std::make_unique<CSlabAdvancedPage>()),
      m_ribbed(std::make_unique<CSlabRibbedPage>()),
      m_waffle(std::make_unique<CSlabWafflePage>()),
      m_static(std::make_unique<CSlabStaticPage>())
{
    // The order of these calls is the order of the tabs. The sheet gets plain pointers, while
    // ownership stays with the unique_ptr members.
    AddPage(m_general.get());
    AddPage(m_advanced.get());
    AddPage(m_ribbed.get());
    AddPage(m_waffle.get());
    AddPage(m_static.get());
    // Room for the five tabs side by side.
    setMinimumWidth(440);
}

// The members go before the base class is destroyed, so the pages are deleted first. A QWidget
// that is deleted leaves its parent's child list, so the base does not delete them a second time.
CSlabSettingsSheet::~CSlabSettingsSheet() = default;

bool RunSlabSettingsSheetDlg(CDrawWnd* window, int32_t kind, CSlab* slab)
{
    (void)g_installed;
    const bool room = kind == CSlab::KIND_ROOM;
    // Builds the sheet for the kind on the stack and runs it modally. A null name means the
    // defaults are edited, and anything but IDOK counts as refused.
    auto run = [&](std::string* name) {
        if (room) {
            CArchSlabSettingsSheet sheet(name, MainFrameWindow());
            return RunModal(sheet) == IDOK;
        }
        CSlabSettingsSheet sheet(window, name, MainFrameWindow());
        return RunModal(sheet) == IDOK;
    };
    // For the defaults the record itself is what the user edits, so nothing is saved beforehand or
    // put back afterwards.
    if (!slab)
        return run(nullptr);
    // One slab: the record holds the slab while the sheet runs and comes back afterwards.
    CRawRecord r = TheSettings().Record(room ? SLAB_DEFAULTS : SLAB_DEFAULTS2);
    // The bytes must be copied before StoreDefaults, which overwrites the same record with the
    // values of the slab.
    const std::vector<uint8_t> saved(r.Data(), r.Data() + r.Size());
    slab->StoreDefaults();
    std::string name = slab->GetName();
    bool ok = run(&name);
    // Sizes that would make a ribbed or waffle slab lay out millions of pieces keep it as it was.
    if (ok && !room && !AcceptDefaultRibSizes(*slab, slab->GetConstruction()))
        ok = false;
    // The slab takes values only here, after the size check has passed. On Cancel or refused sizes
    // it keeps both its values and its name.
    if (ok) {
        slab->LoadDefaults();
        slab->SetName(name);
    }
    // This must follow LoadDefaults; restoring earlier would load the general defaults into the
    // slab instead of the edited values. It runs after OK and Cancel alike.
    std::copy(saved.begin(), saved.end(), r.Data());
    return ok;
}
