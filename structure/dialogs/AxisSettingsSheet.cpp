/*
 * Builds the three-page axis settings sheet and installs its runner during static initialisation.
 * The pages edit one shared axis record; the general page also edits the window's naming state
 * and, for one axis, the caller's name. Each page loads its controls in OnInitDialog and saves
 * them in OnOK. Check boxes take another path: DoDataExchange binds them, mostly through
 * CheckField, and OnOK starts it last with UpdateData(true). A new control therefore needs a row
 * in the item table and a matching load and save.
 */
#include "structure/dialogs/AxisSettingsSheet.h"

#include "widgets/DialogKitHost.h"
#include "widgets/ColorButton.h"
#include "widgets/LineTypeCombo.h"
#include "widgets/PushButton.h"
#include "widgets/RunModal.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "platform/Cp1254.h"
#include "structure/Axis.h"
#include "structure/AxisCommand.h"

#include <QComboBox>

#include <cstdlib>
#include <utility>

namespace {

constexpr const char* kSigned = "0123456789.-";
constexpr const char* kUnsigned = "0123456789.";
constexpr const char* kDigits = "0123456789";

using G = CAxisGeneralPage;
using L = CAxisLabelPage;
using A = CAxisAdvancedPage;

// The fifth value names the enclosing group box, 0 for none. The next-number edit takes digits
// only, because OnOK reads it with atoi; the deltas also take a minus sign and a point.
const DLG_ITEM kGeneralItems[] = {
    {-1, DlgKind::Static, "Adı :"},
    {G::IDC_NAME, DlgKind::Edit},
    {G::IDC_NAMING_GROUP, DlgKind::Group, "Aks İsimlendirme"},
    {G::IDC_INDEX_ON, DlgKind::Check, "İ&ndis", 0, G::IDC_NAMING_GROUP},
    {G::IDC_INDEX_TEXT, DlgKind::Edit, nullptr, 0, G::IDC_NAMING_GROUP},
    {G::IDC_LETTERS, DlgKind::Radio, "&Alfanümerik :", 0, G::IDC_NAMING_GROUP},
    {G::IDC_LETTER, DlgKind::Edit, nullptr, 0, G::IDC_NAMING_GROUP},
    {G::IDC_NUMBERS, DlgKind::Radio, "N&ümerik     :", 0, G::IDC_NAMING_GROUP},
    {G::IDC_NUMBER, DlgKind::Edit, nullptr, 0, G::IDC_NAMING_GROUP, kDigits},
    {G::IDC_LEFT_LABEL, DlgKind::Check, "&Sol etiket var"},
    {G::IDC_RIGHT_LABEL, DlgKind::Check, "Sa&ğ etiket var"},
    {G::IDC_INFO, DlgKind::Check, "&Bilgi yazısı var"},
    {G::IDC_UNIT_GROUP, DlgKind::Group, "Bilgi birimi"},
    {G::IDC_CM, DlgKind::Radio, "cm", 0, G::IDC_UNIT_GROUP},
    {G::IDC_M, DlgKind::Radio, "m", 0, G::IDC_UNIT_GROUP},
    {G::IDC_EXTEND, DlgKind::Check, "A&ks sınırına uzat"},
    {-1, DlgKind::Static, "S&ol delta :"},
    {G::IDC_LEFT_DELTA, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "m."},
    {-1, DlgKind::Static, "Sağ &delta :"},
    {G::IDC_RIGHT_DELTA, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "m."},
};

const DLG_ITEM kLabelItems[] = {
    {-1, DlgKind::Static, "&Etiket yarıçapı :"},
    {L::IDC_RADIUS, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Etiket &yüksekliği :"},
    {L::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {L::IDC_AUTO_HEIGHT, DlgKind::Check, "&Otomatik Etiket Yüksekliği"},
    {-1, DlgKind::Static, "Etiket rengi :"},
    {L::IDC_CIRCLE_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Yazı rengi :"},
    {L::IDC_TEXT_COLOUR, DlgKind::ColorButton},
    {L::IDC_FONT, DlgKind::FontButton},
    {-1, DlgKind::Static, "Sol etiket yeri :", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {-1, DlgKind::Static, "X :"},
    {L::IDC_LEFT_X, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Y :"},
    {L::IDC_LEFT_Y, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Sağ etiket yeri :", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {-1, DlgKind::Static, "X :"},
    {L::IDC_RIGHT_X, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Y :"},
    {L::IDC_RIGHT_Y, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {L::IDC_HORIZONTAL, DlgKind::Check, "Ya&tay yazı"},
};

const DLG_ITEM kAdvancedItems[] = {
    {-1, DlgKind::Static, "Yazı rengi :"},
    {A::IDC_INFO_COLOUR, DlgKind::ColorButton},
    {A::IDC_INFO_FONT, DlgKind::FontButton},
    {-1, DlgKind::Static, "&Bilgi uzaklığı :"},
    {A::IDC_INFO_DISTANCE, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "B&ilgi yüksekliği :"},
    {A::IDC_INFO_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "&Kontur içi çizgi tipi :"},
    {A::IDC_INNER_TYPE, DlgKind::Combo},
    {A::IDC_INNER_COLOUR, DlgKind::ColorButton},
    {A::IDC_INNER_SHOWN, DlgKind::Check, "İ&ç çizgi var"},
    {-1, DlgKind::Static, "K&ontur dışı çizgi tipi :"},
    {A::IDC_OUTER_TYPE, DlgKind::Combo},
    {A::IDC_OUTER_COLOUR, DlgKind::ColorButton},
};

// A view of the axis defaults rather than a copy: the helpers below call setters on the temporary
// it returns, and the change still reaches the settings. Several views can therefore be open
// during one OnOK without overwriting each other's fields.
CRawRecord Record() { return TheSettings().Record(AXIS_DEFAULTS); }

// A check box bound to a byte of the axis record.
void CheckField(CZelPropertyPage& page, CDataExchange& dx, int id, size_t offset)
{
    // Serves both directions. Loading hands the stored byte to the box and stops there; saving
    // lets DDXCheck replace the value and then stores it.
    CRawRecord r = Record();
    unsigned char value = r.GetByte(offset);
    page.DDXCheck(dx, id, &value);
    if (dx.m_bSaveAndValidate)
        r.SetByte(offset, value);
}

void SetSwatch(CDlgItemHost& host, int id, size_t offset)
{
    if (auto* swatch = host.Item<CColorButton>(id))
        swatch->SetColor(Record().GetInt(offset));
}

void TakeSwatch(CDlgItemHost& host, int id, size_t offset)
{
    if (auto* swatch = host.Item<CColorButton>(id))
        Record().SetInt(offset, swatch->GetColor());
}

void ShowDoubles(CDlgItemHost& host, std::initializer_list<std::pair<int, size_t>> items)
{
    for (const auto& [id, offset] : items)
        host.SetDlgItemDouble(id, Record().GetDouble(offset));
}

// Takes the same id and offset pairs as ShowDoubles. Callers repeat the list in OnInitDialog and
// OnOK, so a field added to one must be added to the other, or it is shown but not saved.
void TakeDoubles(CDlgItemHost& host, std::initializer_list<std::pair<int, size_t>> items)
{
    for (const auto& [id, offset] : items) {
        double value = 0.0;
        host.GetDlgItemDouble(id, &value);
        Record().SetDouble(offset, value);
    }
}

// The comma expression installs the runner as a side effect of initialising the constant; the
// value true itself carries no meaning.
const bool g_installed = (SetAxisSettingsSheetRunner(&RunAxisSettingsSheetDlg), true);

}  // namespace

// ---------------------------------------------------------------------------------------------

CAxisGeneralPage::CAxisGeneralPage(CDrawWnd* window, std::string* axisName)
    : CZelPropertyPage(IDD, kGeneralItems, "Genel Ayarlar"), m_window(window), m_axisName(axisName)
{
}

// Fills the radios, edits and name by hand; the check boxes come from DoDataExchange. Either
// pointer may be null: without a window the naming edits are not filled, and without a name the
// name field is disabled.
bool CAxisGeneralPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    const CRawRecord r = Record();
    // Letters are chosen when there is no window or flagA is nonzero. With a window and flagA 0,
    // the numeric radio is checked and the other cleared.
    const bool letters = !m_window || m_window->GetAxisDefinition().flagA != 0;
    CheckDlgButton(IDC_LETTERS, letters ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_NUMBERS, letters ? BST_UNCHECKED : BST_CHECKED);
    const bool cm = r.GetByte(AxisField::InfoInCentimetres) != 0;
    CheckDlgButton(IDC_CM, cm ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_M, cm ? BST_UNCHECKED : BST_CHECKED);
    ShowDoubles(*this, {{IDC_LEFT_DELTA, AxisField::LeftExtension}, {IDC_RIGHT_DELTA, AxisField::RightExtension}});
    if (m_axisName)
        SetDlgItemText(IDC_NAME, *m_axisName);
    else
        EnableItem(IDC_NAME, false);
    if (m_window) {
        const AXIS_DEFINITION_STATE& state = m_window->GetAxisDefinition();
        SetDlgItemInt(IDC_NUMBER, state.nextNumber);
        SetDlgItemText(IDC_LETTER, state.nextLetter);
        SetDlgItemText(IDC_INDEX_TEXT, state.secondText);
    }
    // When one existing axis is edited, its own name is the subject, so the window's naming
    // controls are shown but locked.
    if (m_axisName)
        for (int id : {IDC_INDEX_TEXT, IDC_INDEX_ON, IDC_LETTERS, IDC_NUMBERS, IDC_NUMBER, IDC_LETTER})
            EnableItem(id, false);
    return true;
}

void CAxisGeneralPage::DoDataExchange(CDataExchange& dx)
{
    CheckField(*this, dx, IDC_LEFT_LABEL, AxisField::LeftLabelShown);
    CheckField(*this, dx, IDC_RIGHT_LABEL, AxisField::RightLabelShown);
    CheckField(*this, dx, IDC_INFO, AxisField::InfoShown);
    CheckField(*this, dx, IDC_EXTEND, AxisField::ExtendToBorder);
    // The index switch lives in the window's naming state, not in the record, so CheckField cannot
    // serve it and it is skipped without a window.
    if (m_window) {
        unsigned char index = m_window->GetAxisDefinition().flagB;
        DDXCheck(dx, IDC_INDEX_ON, &index);
        if (dx.m_bSaveAndValidate)
            m_window->GetAxisDefinition().flagB = index;
    }
}

void CAxisGeneralPage::OnOK()
{
    TakeDoubles(*this, {{IDC_LEFT_DELTA, AxisField::LeftExtension}, {IDC_RIGHT_DELTA, AxisField::RightExtension}});
    CRawRecord r = Record();
    r.SetByte(AxisField::InfoInCentimetres, IsDlgButtonChecked(IDC_CM) == BST_CHECKED ? 1 : 0);
    // Runs even when one axis is edited. The locked controls still hold what OnInitDialog put
    // there, so the state gets its own values back, within the length limits below.
    if (m_window) {
        AXIS_DEFINITION_STATE& state = m_window->GetAxisDefinition();
        state.flagA = IsDlgButtonChecked(IDC_LETTERS) == BST_CHECKED ? 1 : 0;
        // Leading zeros vanish and an empty edit gives 0: "007" becomes 7.
        state.nextNumber = std::atoi(GetDlgItemText(IDC_NUMBER).c_str());
        // At most two characters are kept for the letter and one for the index text, so a letter
        // entry of ABC becomes AB.
        state.nextLetter = Utf8Truncate(GetDlgItemText(IDC_LETTER), 2);
        state.secondText = Utf8Truncate(GetDlgItemText(IDC_INDEX_TEXT), 1);
    }
    // Cut to four characters first, then raised to capitals: abcdef becomes ABCD. The caller's
    // string changes only here, so Cancel leaves the old name.
    if (m_axisName)
        *m_axisName = ToUpperTurkish(Utf8Truncate(GetDlgItemText(IDC_NAME), kMaxNameChars));
    UpdateData(true);
}

// ---------------------------------------------------------------------------------------------

CAxisLabelPage::CAxisLabelPage() : CZelPropertyPage(IDD, kLabelItems, "Etiket Ayarları") {}

bool CAxisLabelPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    ShowDoubles(*this, {{IDC_RADIUS, AxisField::LabelRadius},
                        {IDC_LEFT_X, AxisField::LeftX},
                        {IDC_LEFT_Y, AxisField::LeftY},
                        {IDC_RIGHT_X, AxisField::RightX},
                        {IDC_RIGHT_Y, AxisField::RightY},
                        {IDC_HEIGHT, AxisField::LabelTextHeight}});
    SetSwatch(*this, IDC_TEXT_COLOUR, AxisField::LabelTextColour);
    SetSwatch(*this, IDC_CIRCLE_COLOUR, AxisField::LabelCircleColour);
    if (auto* font = Item<CPushButton>(IDC_FONT))
        font->m_font = Record().GetLogFont(AxisField::LabelFont);
    // The height edit is open only while the automatic switch is off. The state is taken from the
    // record here and from the box itself in OnAutoHeight, because a click does not reach the
    // record before OK.
    EnableItem(IDC_HEIGHT, Record().GetByte(AxisField::AutoLabelHeight) == 0);
    return true;
}

void CAxisLabelPage::DoDataExchange(CDataExchange& dx)
{
    CheckField(*this, dx, IDC_AUTO_HEIGHT, AxisField::AutoLabelHeight);
    CheckField(*this, dx, IDC_HORIZONTAL, AxisField::HorizontalText);
}

// Handles just the click on the automatic height box; other commands must go on to the base class,
// or their handling there would be lost.
bool CAxisLabelPage::OnCommand(int id, int code)
{
    if (id == IDC_AUTO_HEIGHT && code == BN_CLICKED) {
        OnAutoHeight();
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}

void CAxisLabelPage::OnAutoHeight()
{
    EnableItem(IDC_HEIGHT, IsDlgButtonChecked(IDC_AUTO_HEIGHT) != BST_CHECKED);
}

void CAxisLabelPage::OnOK()
{
    // The height is stored even while its edit is disabled, so the number survives switching the
    // automatic height on and off.
    TakeDoubles(*this, {{IDC_RADIUS, AxisField::LabelRadius},
                        {IDC_LEFT_X, AxisField::LeftX},
                        {IDC_LEFT_Y, AxisField::LeftY},
                        {IDC_RIGHT_X, AxisField::RightX},
                        {IDC_RIGHT_Y, AxisField::RightY},
                        {IDC_HEIGHT, AxisField::LabelTextHeight}});
    TakeSwatch(*this, IDC_TEXT_COLOUR, AxisField::LabelTextColour);
    TakeSwatch(*this, IDC_CIRCLE_COLOUR, AxisField::LabelCircleColour);
    if (auto* font = Item<CPushButton>(IDC_FONT))
        Record().SetLogFont(AxisField::LabelFont, font->m_font);
    UpdateData(true);
}

// ---------------------------------------------------------------------------------------------

CAxisAdvancedPage::CAxisAdvancedPage() : CZelPropertyPage(IDD, kAdvancedItems, "İleri Ayarlar") {}

bool CAxisAdvancedPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    const CRawRecord r = Record();
    const std::pair<int, std::string> lists[] = {
        {IDC_INNER_TYPE, r.GetText(AxisField::InnerLineType, AxisField::InnerLineTypeSize)},
        {IDC_OUTER_TYPE, r.GetText(AxisField::OuterLineType, AxisField::OuterLineTypeSize)}};
    for (const auto& [id, name] : lists) {
        if (auto* combo = Item<QComboBox>(id)) {
            // Must come before the search below, because findText looks only through items already
            // in the list.
            FillLineTypeCombo(combo);
            // A name that is not in the list leaves the list without a selection.
            combo->setCurrentIndex(combo->findText(QString::fromStdString(name), Qt::MatchExactly));
        }
    }
    ShowDoubles(*this, {{IDC_INFO_DISTANCE, AxisField::InfoDistance}, {IDC_INFO_HEIGHT, AxisField::InfoHeight}});
    SetSwatch(*this, IDC_INNER_COLOUR, AxisField::InnerColour);
    SetSwatch(*this, IDC_OUTER_COLOUR, AxisField::OuterColour);
    SetSwatch(*this, IDC_INFO_COLOUR, AxisField::InfoColour);
    if (auto* font = Item<CPushButton>(IDC_INFO_FONT))
        font->m_font = r.GetLogFont(AxisField::InfoFont);
    return true;
}

void CAxisAdvancedPage::DoDataExchange(CDataExchange& dx)
{
    CheckField(*this, dx, IDC_INNER_SHOWN, AxisField::InnerShown);
}

void CAxisAdvancedPage::OnOK()
{
    TakeDoubles(*this, {{IDC_INFO_DISTANCE, AxisField::InfoDistance}, {IDC_INFO_HEIGHT, AxisField::InfoHeight}});
    CRawRecord r = Record();
    // An index below 0 means nothing is selected, and an empty name is then stored. A selected
    // entry is stored by its visible text, the same text OnInitDialog searches for.
    if (auto* combo = Item<QComboBox>(IDC_INNER_TYPE))
        r.SetText(AxisField::InnerLineType, AxisField::InnerLineTypeSize,
                  combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString());
    if (auto* combo = Item<QComboBox>(IDC_OUTER_TYPE))
        r.SetText(AxisField::OuterLineType, AxisField::OuterLineTypeSize,
                  combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString());
    TakeSwatch(*this, IDC_INNER_COLOUR, AxisField::InnerColour);
    TakeSwatch(*this, IDC_OUTER_COLOUR, AxisField::OuterColour);
    TakeSwatch(*this, IDC_INFO_COLOUR, AxisField::InfoColour);
    if (auto* font = Item<CPushButton>(IDC_INFO_FONT))
        r.SetLogFont(AxisField::InfoFont, font->m_font);
    UpdateData(true);
}

// ---------------------------------------------------------------------------------------------

CAxisSettingsSheet::CAxisSettingsSheet(CDrawWnd* window, std::string* axisName, QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, SheetLastPageSlot(kLastPageSlot), parent),
      m_general(std::make_unique<CAxisGeneralPage>(window, axisName)),
      m_label(std::make_unique<CAxisLabelPage>()),
      m_advanced(std::make_unique<CAxisAdvancedPage>())
{
    // The pages were built as members before this body runs; the sheet keeps ownership and AddPage
    // receives plain pointers.
    AddPage(m_general.get());
    AddPage(m_label.get());
    AddPage(m_advanced.get());
}

CAxisSettingsSheet::~CAxisSettingsSheet() = default;

bool RunAxisSettingsSheetDlg(CDrawWnd* window, std::string* axisName)
{
    (void)g_installed;
    // The sheet is modal and local, so window and axisName need to stay valid only for this call.
    // The pages write their values in their own OnOK, so the result only tells the caller whether
    // OK was chosen.
    CAxisSettingsSheet sheet(window, axisName, MainFrameWindow());
    return RunModal(sheet) == IDOK;
}
