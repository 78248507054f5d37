/*
 * Builds the two-page sheet that edits the settings record of room slabs and, for one slab, the
 * caller's room name. Opening a page copies record fields into its controls; nothing is written
 * back until that page's OnOK runs. Small tables pair control ids with field offsets, and the same
 * table drives both loading and saving, so the two directions stay in step. The general page's
 * check boxes take a separate path through DoDataExchange, which OnOK starts with
 * UpdateData(true). The pages share no members, only the record both reach through Record().
 */
#include "structure/dialogs/ArchSlabSettingsSheet.h"

#include "widgets/DialogKitHost.h"
#include "widgets/ColorButton.h"
#include "widgets/PushButton.h"
#include "widgets/TextureButton.h"
#include "model/Settings.h"
#include "platform/Cp1254.h"
#include "structure/Slab.h"

#include <utility>

namespace {

constexpr const char* kNumbers = "0123456789.-";
// Gaps and text heights cannot be negative.
constexpr const char* kUnsigned = "0123456789.";

using G = CArchSlabGeneralPage;
using T = CArchSlabTextsPage;
namespace F = SlabField;

// Rows with id -1 are labels that no code looks up. The fifth value names the group box a row
// belongs to, and the sixth lists the characters an edit accepts, so the level offset may be typed
// with a minus sign while the gap may not.
const DLG_ITEM kGeneralItems[] = {
    {-1, DlgKind::Static, "&Yükseklik :"},
    {G::IDC_THICKNESS, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Kot farkı :"},
    {G::IDC_LEVEL, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Döşeme rengi :"},
    {G::IDC_COLOUR, DlgKind::ColorButton},
    {G::IDC_SUBTRACT_PLASTER, DlgKind::Check, "&Alanı hesaplarken sıvaları dikkate al"},
    {G::IDC_DRAW_TEXT, DlgKind::Check, "D&öşeme yazısını yaz"},
    {-1, DlgKind::Static, "&Mahal adı ve boyut arasındaki uzaklık:"},
    {G::IDC_GAP, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {G::IDC_TEXTURE_GROUP, DlgKind::Group, "Yüzey Dokusu :"},
    {G::IDC_TEXTURE, DlgKind::Custom, nullptr, 0, G::IDC_TEXTURE_GROUP, nullptr, 64, 48},
};

const DLG_ITEM kTextsItems[] = {
    {T::IDC_NAME_GROUP, DlgKind::Group, "Mahal Adı :"},
    {-1, DlgKind::Static, "&Mahal ad yüksekliği : ", 0, T::IDC_NAME_GROUP},
    {T::IDC_NAME_HEIGHT, DlgKind::Edit, nullptr, 0, T::IDC_NAME_GROUP, kUnsigned},
    {-1, DlgKind::Static, "Yazı rengi :", 0, T::IDC_NAME_GROUP},
    {T::IDC_NAME_COLOUR, DlgKind::ColorButton, nullptr, 0, T::IDC_NAME_GROUP},
    {T::IDC_NAME_FONT, DlgKind::FontButton, nullptr, 0, T::IDC_NAME_GROUP},
    {T::IDC_AREA_GROUP, DlgKind::Group, "Boyut :"},
    {-1, DlgKind::Static, "&Boyut yüksekliği :", 0, T::IDC_AREA_GROUP},
    {T::IDC_AREA_HEIGHT, DlgKind::Edit, nullptr, 0, T::IDC_AREA_GROUP, kUnsigned},
    {-1, DlgKind::Static, "Yazı rengi :", 0, T::IDC_AREA_GROUP},
    {T::IDC_AREA_COLOUR, DlgKind::ColorButton, nullptr, 0, T::IDC_AREA_GROUP},
    {T::IDC_AREA_FONT, DlgKind::FontButton, nullptr, 0, T::IDC_AREA_GROUP},
    {-1, DlgKind::Static, "&Kaplama Adı :"},
    {T::IDC_COVERING, DlgKind::Edit},
    {-1, DlgKind::Static, "M&ahalin Adı :"},
    {T::IDC_ROOM_NAME, DlgKind::Edit},
};

// Setters on the returned object reach the settings directly, so no method here stores a record
// back.
CRawRecord Record() { return TheSettings().Record(SLAB_DEFAULTS); }

// A field added here is shown by OnInitDialog and saved by OnOK without further code; its control
// must also exist in kGeneralItems.
const std::pair<int, size_t> kGeneralDoubles[] = {
    {G::IDC_THICKNESS, F::Thickness}, {G::IDC_LEVEL, F::Level}, {G::IDC_GAP, F::Gap}};
const std::pair<int, size_t> kTextsDoubles[] = {{T::IDC_NAME_HEIGHT, F::NameHeight},
                                                {T::IDC_AREA_HEIGHT, F::AreaHeight}};
const std::pair<int, size_t> kTextsColours[] = {{T::IDC_NAME_COLOUR, F::NameColour},
                                                {T::IDC_AREA_COLOUR, F::AreaColour}};
const std::pair<int, size_t> kTextsFonts[] = {{T::IDC_NAME_FONT, F::NameFont}, {T::IDC_AREA_FONT, F::AreaFont}};

}  // namespace

// ---------------------------------------------------------------------------------------------

CArchSlabGeneralPage::CArchSlabGeneralPage() : CZelPropertyPage(IDD, kGeneralItems, "Genel Ayarlar") {}

bool CArchSlabGeneralPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    for (const auto& [id, offset] : kGeneralDoubles)
        SetDlgItemDouble(id, r.GetDouble(offset));
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        swatch->SetColor(r.GetInt(F::Colour));
    // The item table only reserves a Custom slot for the texture. SubclassDlgItem ties the new
    // button to that id, which is how OnOK finds it again through Item.
    auto* texture = new CTextureButton(this);
    texture->SubclassDlgItem(IDC_TEXTURE, this);
    texture->SetTexture(r.GetText(F::Texture, CSlab::kTextureField));
    return true;
}

void CArchSlabGeneralPage::DoDataExchange(CDataExchange& dx)
{
    CRawRecord r = Record();
    // Each switch is one byte of the record. The byte is read first so that loading can set the
    // box; only a saving exchange writes it back, so filling the page does not alter the record.
    for (const auto& [id, offset] : {std::pair<int, size_t>{IDC_SUBTRACT_PLASTER, F::SubtractPlaster},
                                     std::pair<int, size_t>{IDC_DRAW_TEXT, F::DrawText}}) {
        unsigned char value = r.GetByte(offset);
        DDXCheck(dx, id, &value);
        if (dx.m_bSaveAndValidate)
            r.SetByte(offset, value);
    }
}

void CArchSlabGeneralPage::OnOK()
{
    CRawRecord r = Record();
    for (const auto& [id, offset] : kGeneralDoubles) {
        // Starts at zero so that a defined number is stored even if the edit yields none.
        double value = 0.0;
        GetDlgItemDouble(id, &value);
        r.SetDouble(offset, value);
    }
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        r.SetInt(F::Colour, swatch->GetColor());
    if (auto* texture = Item<CTextureButton>(IDC_TEXTURE)) {
        std::string name;
        texture->GetTexture(name);
        r.SetText(F::Texture, CSlab::kTextureField, name);
    }
    // Saves the two check boxes through DoDataExchange; without this call their state would be
    // lost on OK.
    UpdateData(true);
}

// ---------------------------------------------------------------------------------------------

CArchSlabTextsPage::CArchSlabTextsPage(std::string* roomName)
    : CZelPropertyPage(IDD, kTextsItems, "Yazılar"), m_roomName(roomName)
{
}

bool CArchSlabTextsPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    for (const auto& [id, offset] : kTextsDoubles)
        SetDlgItemDouble(id, r.GetDouble(offset));
    for (const auto& [id, offset] : kTextsColours)
        if (auto* swatch = Item<CColorButton>(id))
            swatch->SetColor(r.GetInt(offset));
    for (const auto& [id, offset] : kTextsFonts)
        if (auto* font = Item<CPushButton>(id))
            font->m_font = r.GetLogFont(offset);
    // The limit restrains typing, while the truncation below applies the same 33 characters to a
    // stored name that is already longer.
    LimitText(IDC_COVERING, int(kMaxCoveringChars));
    SetDlgItemText(IDC_COVERING, Utf8Truncate(r.GetText(F::CoveringName, CSlab::kCoveringField), kMaxCoveringChars));
    LimitText(IDC_ROOM_NAME, int(kMaxRoomNameChars));
    // Without a room name the sheet edits the defaults, so the field is shown but disabled and
    // OnOK skips it.
    if (m_roomName)
        SetDlgItemText(IDC_ROOM_NAME, *m_roomName);
    else
        EnableItem(IDC_ROOM_NAME, false);
    return true;
}

void CArchSlabTextsPage::OnOK()
{
    CRawRecord r = Record();
    for (const auto& [id, offset] : kTextsDoubles) {
        double value = 0.0;
        GetDlgItemDouble(id, &value);
        r.SetDouble(offset, value);
    }
    for (const auto& [id, offset] : kTextsColours)
        if (auto* swatch = Item<CColorButton>(id))
            r.SetInt(offset, swatch->GetColor());
    // The font button carries its choice in m_font, so saving reads that member rather than any
    // control text.
    for (const auto& [id, offset] : kTextsFonts)
        if (auto* font = Item<CPushButton>(id))
            r.SetLogFont(offset, font->m_font);
    r.SetText(F::CoveringName, CSlab::kCoveringField, Utf8Truncate(GetDlgItemText(IDC_COVERING), kMaxCoveringChars));
    // Room names keep the letters as typed.
    if (m_roomName)
        *m_roomName = Utf8Truncate(GetDlgItemText(IDC_ROOM_NAME), kMaxRoomNameChars);
}

// ---------------------------------------------------------------------------------------------

CArchSlabSettingsSheet::CArchSlabSettingsSheet(std::string* roomName, QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, SheetLastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CArchSlabGeneralPage>()),
      m_texts(std::make_unique<CArchSlabTextsPage>(roomName))
{
    // The sheet owns its pages through the unique_ptr members and hands AddPage plain pointers.
    AddPage(m_general.get());
    AddPage(m_texts.get());
}

CArchSlabSettingsSheet::~CArchSlabSettingsSheet() = default;
