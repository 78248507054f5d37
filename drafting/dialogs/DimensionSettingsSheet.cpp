/*
 * Edits the dimension defaults on a sheet of two pages, general and advanced. Each page fetches
 * the same settings record, fills its controls from it in OnInitDialog and writes them back in
 * OnOK. The pages write different fields, so neither overwrites what the other stored. Tables tie
 * control ids to record fields and values, and the loading and storing code both go through them.
 * The sheet owns its pages, and a static initialiser installs its runner for the dimension
 * command.
 */
#include "drafting/dialogs/DimensionSettingsSheet.h"

#include "widgets/DialogKitHost.h"
#include "widgets/ColorButton.h"
#include "widgets/DialogPictures.h"
#include "widgets/PushButton.h"
#include "widgets/RunModal.h"
#include "drafting/Dimension.h"
#include "drafting/DimensionCommand.h"
#include "model/Settings.h"

#include <QBoxLayout>
#include <QGridLayout>

#include <cstdlib>

namespace {

constexpr const char* kNumbers = "0123456789.-";

using G = CDimensionGeneralPage;
using A = CDimensionAdvancedPage;

// The pictures of the controls (statics whose id is the picture's stand for those beside an
// edit or a colour).
enum : int {
    PIC_STROKE = 13009,
    PIC_CIRCLE = 13010,
    PIC_TEXT_HEIGHT = 13020,
    PIC_OFFSET = 13016,
    PIC_TEXT_ABOVE = 13017,
    PIC_TEXT_ON = 13018,
    PIC_TEXT_BELOW = 13019,
    PIC_EXT_NONE = 13021,
    PIC_EXT_BARS = 13022,
    PIC_EXT_FIXED = 13023,
    PIC_EXT_OBJECT = 13024,
    PIC_COLOUR_TEXT = 13025,
    PIC_COLOUR_LINE = 13026,
    PIC_COLOUR_MARK = 13027,
    PIC_TICK = 13028,
    PIC_EXT_OVERSHOOT = 13013,
    PIC_LINE_OVERSHOOT = 13008,
    PIC_OBJECT_GAP = 13029,
    PIC_TEXT_GAP = 13014,
    PIC_TEXT_OFFSET = 13109,
};

const DLG_ITEM kGeneralItems[] = {
    {G::IDC_MARK_GROUP, DlgKind::Group, "Ayıraç :"},
    {G::IDC_MARK_STROKE, DlgKind::Radio, "eğik çizgi", 0, G::IDC_MARK_GROUP},
    {G::IDC_MARK_CIRCLE, DlgKind::Radio, "daire", 0, G::IDC_MARK_GROUP},
    {G::IDC_CHAINS_GROUP, DlgKind::Group, "Çizilen Boyut Hatları :"},
    {G::IDC_TOTAL, DlgKind::Check, "&Toplam", 0, G::IDC_CHAINS_GROUP},
    {G::IDC_WALL_TOTAL, DlgKind::Check, "&Duvar toplam", 0, G::IDC_CHAINS_GROUP},
    {G::IDC_AXIS, DlgKind::Check, "&Kapı pencere aksı", 0, G::IDC_CHAINS_GROUP},
    {G::IDC_DETAIL, DlgKind::Check, "D&etay", 0, G::IDC_CHAINS_GROUP},
    {PIC_TEXT_HEIGHT, DlgKind::Static, "yazı yüksekliği"},
    {G::IDC_TEXT_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Hatlar arası mesafe :"},
    {G::IDC_CHAIN_SPACING, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "H&ane sayısı :"},
    {G::IDC_DIGITS, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {G::IDC_TEXT_GROUP, DlgKind::Group, "Yazı yeri :"},
    {G::IDC_TEXT_ABOVE, DlgKind::Radio, "çizginin üstünde", 0, G::IDC_TEXT_GROUP},
    {G::IDC_TEXT_ON, DlgKind::Radio, "çizginin üzerinde", 0, G::IDC_TEXT_GROUP},
    {G::IDC_TEXT_BELOW, DlgKind::Radio, "çizginin altında", 0, G::IDC_TEXT_GROUP},
    {G::IDC_EXTENSION_GROUP, DlgKind::Group, "Bağlantı çizgileri :"},
    {G::IDC_EXTENSION_NONE, DlgKind::Radio, "yok", 0, G::IDC_EXTENSION_GROUP},
    {G::IDC_EXTENSION_BARS, DlgKind::Radio, "kısa", 0, G::IDC_EXTENSION_GROUP},
    {G::IDC_EXTENSION_FIXED, DlgKind::Radio, "sabit boy", 0, G::IDC_EXTENSION_GROUP},
    {G::IDC_EXTENSION_OBJECT, DlgKind::Radio, "objeye kadar", 0, G::IDC_EXTENSION_GROUP},
    {G::IDC_COLOUR_GROUP, DlgKind::Group, "Renk Ayarları :"},
    {PIC_COLOUR_TEXT, DlgKind::Static, "yazı", 0, G::IDC_COLOUR_GROUP},
    {G::IDC_COLOUR_TEXT, DlgKind::ColorButton, nullptr, 0, G::IDC_COLOUR_GROUP},
    {PIC_COLOUR_LINE, DlgKind::Static, "çizgi", 0, G::IDC_COLOUR_GROUP},
    {G::IDC_COLOUR_LINE, DlgKind::ColorButton, nullptr, 0, G::IDC_COLOUR_GROUP},
    {PIC_COLOUR_MARK, DlgKind::Static, "ayıraç", 0, G::IDC_COLOUR_GROUP},
    {G::IDC_COLOUR_MARK, DlgKind::ColorButton, nullptr, 0, G::IDC_COLOUR_GROUP},
    {G::IDC_OFFSET_PLACEMENT, DlgKind::Check, "duvardan uzaklıkta"},
    {-1, DlgKind::Static, "o&ffset mesafesi :"},
    {G::IDC_OFFSET_DISTANCE, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {G::IDC_UNIT_GROUP, DlgKind::Group, "Ölçülendirme Birimi :"},
    {G::IDC_METRES, DlgKind::Radio, "&m.", 0, G::IDC_UNIT_GROUP},
    {G::IDC_CENTIMETRES, DlgKind::Radio, "&cm.", 0, G::IDC_UNIT_GROUP},
    {G::IDC_CONSIDER_COLUMNS, DlgKind::Check, "K&olonları dikkate al"},
    {G::IDC_CONSIDER_PLASTERS, DlgKind::Check, "&Sıvaları dikkate al"},
};

// Each length edit here has a row in kLengths, which gives its record field, factor and unit. The
// font button is handled apart from them.
const DLG_ITEM kAdvancedItems[] = {
    {-1, DlgKind::Static, "Yazı Tipi :"},
    {A::IDC_FONT, DlgKind::FontButton},
    {A::IDC_SIZES_GROUP, DlgKind::Group, "Ölçüler :"},
    {PIC_TICK, DlgKind::Static, "ayıraç boyu", 0, A::IDC_SIZES_GROUP},
    {A::IDC_TICK_SIZE, DlgKind::Edit, nullptr, 0, A::IDC_SIZES_GROUP, kNumbers},
    {PIC_EXT_OVERSHOOT, DlgKind::Static, "bağlantı çizgisi taşması", 0, A::IDC_SIZES_GROUP},
    {A::IDC_EXTENSION_OVERSHOOT, DlgKind::Edit, nullptr, 0, A::IDC_SIZES_GROUP, kNumbers},
    {PIC_LINE_OVERSHOOT, DlgKind::Static, "ölçü çizgisi taşması", 0, A::IDC_SIZES_GROUP},
    {A::IDC_LINE_OVERSHOOT, DlgKind::Edit, nullptr, 0, A::IDC_SIZES_GROUP, kNumbers},
    {PIC_OBJECT_GAP, DlgKind::Static, "objeye uzaklık", 0, A::IDC_SIZES_GROUP},
    {A::IDC_OBJECT_GAP, DlgKind::Edit, nullptr, 0, A::IDC_SIZES_GROUP, kNumbers},
    {A::IDC_PLACING_GROUP, DlgKind::Group, "Yazı Yerleşimi :"},
    {PIC_TEXT_GAP, DlgKind::Static, "duvar yanındaki yazı", 0, A::IDC_PLACING_GROUP},
    {A::IDC_TEXT_GAP, DlgKind::Edit, nullptr, 0, A::IDC_PLACING_GROUP, kNumbers},
    {PIC_TEXT_OFFSET, DlgKind::Static, "çizgi üstündeki yazı", 0, A::IDC_PLACING_GROUP},
    {A::IDC_TEXT_OFFSET, DlgKind::Edit, nullptr, 0, A::IDC_PLACING_GROUP, kNumbers},
};

// The pages call this anew in each method rather than keeping a record of their own, so they start
// from what is stored at that moment.
CRawRecord Record() { return TheSettings().Record(DIMENSION_DEFAULTS); }

// Evaluated during static initialisation for the sake of the call; the constant itself is always
// true.
const bool g_installed = (SetDimensionSettingsDialog(&RunDimensionSettingsSheet), true);

// A radio of each group stands for one value of a record field.
struct RADIO_VALUE {
    int id;
    // What the record field holds while this radio is the chosen one.
    int32_t value;
};
const RADIO_VALUE kMarks[] = {{G::IDC_MARK_STROKE, CDimension::MARK_STROKE},
                              {G::IDC_MARK_CIRCLE, CDimension::MARK_CIRCLE}};
// These values start at 1. A record holding 0 shows no radio checked, and ReadRadio then leaves
// the 0 in place unless the user picks one.
const RADIO_VALUE kTextPlaces[] = {{G::IDC_TEXT_ABOVE, 1}, {G::IDC_TEXT_ON, 2}, {G::IDC_TEXT_BELOW, 3}};
const RADIO_VALUE kExtensions[] = {{G::IDC_EXTENSION_NONE, 0},
                                   {G::IDC_EXTENSION_BARS, 1},
                                   {G::IDC_EXTENSION_FIXED, 2},
                                   {G::IDC_EXTENSION_OBJECT, 3}};

// Clears the group's radios and checks the one of the value (none for another value).
template <size_t N>
void ShowRadio(CDlgItemHost& page, const RADIO_VALUE (&radios)[N], int32_t value)
{
    // Every radio is cleared first, so that one checked earlier cannot stay on beside the new one
    // or when the value is not in the table.
    for (const RADIO_VALUE& radio : radios)
        page.CheckDlgButton(radio.id, BST_UNCHECKED);
    for (const RADIO_VALUE& radio : radios)
        if (radio.value == value)
            page.CheckDlgButton(radio.id, BST_CHECKED);
}

// The value of the checked radio; the field keeps its value when none is checked.
template <size_t N>
void ReadRadio(const CDlgItemHost& page, const RADIO_VALUE (&radios)[N], CRawRecord& r, size_t field)
{
    for (const RADIO_VALUE& radio : radios)
        if (page.IsDlgButtonChecked(radio.id) == BST_CHECKED)
            r.SetInt(field, radio.value);
}

// Moves the rows of the page's control grid from the row on into a second column beside the
// first, so that the long general page fits on a screen.
void SplitIntoTwoColumns(QWidget* page, int firstRow)
{
    auto* outer = qobject_cast<QBoxLayout*>(page->layout());
    // The page's layout must be a box whose first item is the control grid. With any other
    // structure the page is left in one column.
    QGridLayout* grid = outer && outer->count() > 0 ? qobject_cast<QGridLayout*>(outer->itemAt(0)->layout()) : nullptr;
    if (!grid)
        return;
    auto* second = new QGridLayout;
    second->setColumnStretch(1, 1);
    // Counts down because takeAt closes the gap it leaves: only items after i move, and those have
    // been visited already. Counting up would skip the item following each one taken.
    for (int i = grid->count() - 1; i >= 0; --i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        // Items without a widget, such as spacers or nested layouts, stay in the first grid.
        if (row < firstRow || !grid->itemAt(i)->widget())
            continue;
        QLayoutItem* item = grid->takeAt(i);
        // Rows are renumbered from 0, so with firstRow 6 the old row 8 becomes row 2. Column and
        // spans are kept, which leaves each label beside its edit.
        second->addWidget(item->widget(), row - firstRow, column, rows, columns);
        // Only the grid's old wrapper is deleted. The widget is not owned by it and lives on in
        // the item that addWidget made.
        delete item;
    }
    // The row after the last one takes the spare height, which keeps the moved rows together at
    // the top.
    second->setRowStretch(second->rowCount(), 1);
    // Position 1 comes directly after the first grid, which was found at position 0.
    outer->insertLayout(1, second, 1);
}

void ShowDouble(CDlgItemHost& page, int id, double value) { page.SetDlgItemDouble(id, value); }

// Starts from 0, which is the result when the edit holds no readable number.
double ReadDouble(const CDlgItemHost& page, int id)
{
    double value = 0.0;
    page.GetDlgItemDouble(id, &value);
    return value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CDimensionGeneralPage::CDimensionGeneralPage() : CZelPropertyPage(IDD, kGeneralItems, "Genel Ayarlar") {}

bool CDimensionGeneralPage::OnInitDialog()
{
    using namespace DimensionField;
    const CRawRecord r = Record();
    // The check boxes are not set in this method: they are filled by DoDataExchange, which the
    // base class runs.
    CZelPropertyPage::OnInitDialog();
    // The extension lines and everything after them stand in a second column.
    constexpr int kSecondColumnRow = 6;
    SplitIntoTwoColumns(this, kSecondColumnRow);
    // Each pair names a control and its picture. The statics are paired with themselves because
    // their id is that of the picture.
    ShowDialogPictures(*this, {{IDC_MARK_STROKE, PIC_STROKE}, {IDC_MARK_CIRCLE, PIC_CIRCLE},
                         {PIC_TEXT_HEIGHT, PIC_TEXT_HEIGHT}, {IDC_OFFSET_PLACEMENT, PIC_OFFSET},
                         {IDC_TEXT_ABOVE, PIC_TEXT_ABOVE}, {IDC_TEXT_ON, PIC_TEXT_ON},
                         {IDC_TEXT_BELOW, PIC_TEXT_BELOW}, {IDC_EXTENSION_NONE, PIC_EXT_NONE},
                         {IDC_EXTENSION_BARS, PIC_EXT_BARS}, {IDC_EXTENSION_FIXED, PIC_EXT_FIXED},
                         {IDC_EXTENSION_OBJECT, PIC_EXT_OBJECT}, {PIC_COLOUR_TEXT, PIC_COLOUR_TEXT},
                         {PIC_COLOUR_LINE, PIC_COLOUR_LINE}, {PIC_COLOUR_MARK, PIC_COLOUR_MARK}});
    SetItemUnit(IDC_TEXT_HEIGHT, "mm");
    SetDlgItemInt(IDC_DIGITS, r.GetInt(Digits));
    // Shown in millimetres, so a stored 0.0025 appears as 2.5, and OnOK multiplies by 0.001 to get
    // back. The two distances below are shown and read without a factor.
    ShowDouble(*this, IDC_TEXT_HEIGHT, r.GetDouble(TextHeight) * 1000.0);
    ShowDouble(*this, IDC_OFFSET_DISTANCE, r.GetDouble(OffsetDistance));
    ShowDouble(*this, IDC_CHAIN_SPACING, r.GetDouble(ChainSpacing));
    const std::pair<int, size_t> colours[] = {
        {IDC_COLOUR_TEXT, TextColour}, {IDC_COLOUR_LINE, LineColour}, {IDC_COLOUR_MARK, MarkColour}};
    for (const auto& [id, offset] : colours)
        if (auto* swatch = Item<CColorButton>(id))
            swatch->SetColor(r.GetInt(offset));
    // The three radio groups use the same tables here and in OnOK, so a new choice needs just a
    // table row and its control.
    ShowRadio(*this, kMarks, r.GetInt(EndMark));
    ShowRadio(*this, kTextPlaces, r.GetInt(TextPosition));
    ShowRadio(*this, kExtensions, r.GetInt(ExtensionStyle));
    const bool centimetres = r.GetByte(InCentimetres) != 0;
    CheckDlgButton(IDC_METRES, centimetres ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_CENTIMETRES, centimetres ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

// Carries the check boxes in both directions. Each byte starts as the stored value; DDXCheck then
// either shows it or replaces it with the state of the box.
void CDimensionGeneralPage::DoDataExchange(CDataExchange& dx)
{
    using namespace DimensionField;
    CRawRecord r = Record();
    const std::pair<int, size_t> checks[] = {
        {IDC_TOTAL, TotalOn},     {IDC_WALL_TOTAL, WallTotalOn},
        {IDC_AXIS, AxisOn},       {IDC_DETAIL, DetailOn},
        {IDC_OFFSET_PLACEMENT, OffsetPlacement}, {IDC_CONSIDER_COLUMNS, ConsiderColumns},
        {IDC_CONSIDER_PLASTERS, ConsiderPlasters}};
    for (const auto& [id, offset] : checks) {
        unsigned char value = r.GetByte(offset);
        DDXCheck(dx, id, &value);
        // The record is written only when saving, so opening the page changes nothing in it.
        if (dx.m_bSaveAndValidate)
            r.SetByte(offset, value);
    }
}

void CDimensionGeneralPage::OnOK()
{
    using namespace DimensionField;
    CRawRecord r = Record();
    // The digits are read as text and cut to a whole number: "2.7" gives 2 and a text without a
    // leading number gives 0. The result is then clamped.
    r.SetInt(Digits, ClampDimensionDigits(int32_t(std::atoi(GetDlgItemText(IDC_DIGITS).c_str()))));
    const std::pair<int, size_t> colours[] = {
        {IDC_COLOUR_TEXT, TextColour}, {IDC_COLOUR_LINE, LineColour}, {IDC_COLOUR_MARK, MarkColour}};
    for (const auto& [id, offset] : colours)
        if (auto* swatch = Item<CColorButton>(id))
            r.SetInt(offset, swatch->GetColor());
    r.SetDouble(TextHeight, ReadDouble(*this, IDC_TEXT_HEIGHT) * 0.001);
    ReadRadio(*this, kTextPlaces, r, TextPosition);
    ReadRadio(*this, kExtensions, r, ExtensionStyle);
    ReadRadio(*this, kMarks, r, EndMark);
    r.SetByte(InCentimetres, IsDlgButtonChecked(IDC_CENTIMETRES) == BST_CHECKED ? 1 : 0);
    r.SetDouble(OffsetDistance, ReadDouble(*this, IDC_OFFSET_DISTANCE));
    r.SetDouble(ChainSpacing, ReadDouble(*this, IDC_CHAIN_SPACING));
    // Runs DoDataExchange in the saving direction. Nothing above stores the check boxes, so
    // without this call their changes would be lost.
    UpdateData(true);
}

// ---------------------------------------------------------------------------------------------

CDimensionAdvancedPage::CDimensionAdvancedPage() : CZelPropertyPage(IDD, kAdvancedItems, "İleri Ayarlar") {}

namespace {

// The lengths of the advanced page: shown x factor, stored / factor.
struct LENGTH_FIELD {
    int id;
    size_t offset;
    // Shown value per stored unit: 1000 turns a stored 0.002 into 2 mm, and 1 shows the value as
    // stored. It must not be 0, since OnOK divides by it.
    double shownFactor;
    const char* unit;
};
// Loading and storing both loop over this table, so a new length needs one row here and its
// control in kAdvancedItems.
const LENGTH_FIELD kLengths[] = {
    {A::IDC_TICK_SIZE, DimensionField::TickSize, 1000.0, "mm"},
    {A::IDC_EXTENSION_OVERSHOOT, DimensionField::ExtensionOvershoot, 1000.0, "mm"},
    {A::IDC_LINE_OVERSHOOT, DimensionField::LineOvershoot, 1000.0, "mm"},
    {A::IDC_OBJECT_GAP, DimensionField::ObjectGap, 1.0, "m"},
    // The record keeps the text gap in millimetres already.
    {A::IDC_TEXT_GAP, DimensionField::TextGapMm, 1.0, "mm"},
    {A::IDC_TEXT_OFFSET, DimensionField::TextOffset, 1000.0, "mm"},
};

}  // namespace

bool CDimensionAdvancedPage::OnInitDialog()
{
    const CRawRecord r = Record();
    CZelPropertyPage::OnInitDialog();
    ShowDialogPictures(*this, {{PIC_TICK, PIC_TICK}, {PIC_EXT_OVERSHOOT, PIC_EXT_OVERSHOOT},
                         {PIC_LINE_OVERSHOOT, PIC_LINE_OVERSHOOT}, {PIC_OBJECT_GAP, PIC_OBJECT_GAP},
                         {PIC_TEXT_GAP, PIC_TEXT_GAP}, {PIC_TEXT_OFFSET, PIC_TEXT_OFFSET}});
    if (auto* font = Item<CPushButton>(IDC_FONT)) {
        // Assigning the member does not repaint the button, hence the update that follows.
        font->m_font = r.GetLogFont(DimensionField::Font);
        font->update();
    }
    for (const LENGTH_FIELD& field : kLengths) {
        SetItemUnit(field.id, field.unit);
        ShowDouble(*this, field.id, r.GetDouble(field.offset) * field.shownFactor);
    }
    return true;
}

void CDimensionAdvancedPage::OnOK()
{
    CRawRecord r = Record();
    // The division reverses the multiplication in OnInitDialog: 2 mm with factor 1000 goes back as
    // 0.002, while the object gap and the text gap return unchanged.
    for (const LENGTH_FIELD& field : kLengths)
        r.SetDouble(field.offset, ReadDouble(*this, field.id) / field.shownFactor);
    if (auto* font = Item<CPushButton>(IDC_FONT))
        r.SetLogFont(DimensionField::Font, font->m_font);
}

// ---------------------------------------------------------------------------------------------

CDimensionSettingsSheet::CDimensionSettingsSheet(QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, SheetLastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CDimensionGeneralPage>()),
      m_advanced(std::make_unique<CDimensionAdvancedPage>())
{
    // The sheet is given plain pointers, while the unique_ptr members own the pages and keep them
    // alive as long as the sheet. The general page is added first and so comes before the advanced
    // one.
    AddPage(m_general.get());
    AddPage(m_advanced.get());
}

CDimensionSettingsSheet::~CDimensionSettingsSheet() = default;

// The window is not needed, because the sheet works on the settings record alone and takes the
// main frame as its parent.
bool RunDimensionSettingsSheet(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CDimensionSettingsSheet sheet(MainFrameWindow());
    return RunModal(sheet) == IDOK;
}
