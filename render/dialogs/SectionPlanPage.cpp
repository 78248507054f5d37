/*
 * Edits how the section line is drawn on plans: font, text height and offset, end marks, line type
 * and colours. OnInitDialog loads each control from the global section record, and OnOK reads the
 * controls back into it. The page does not override DoDataExchange, so these two methods carry all
 * of its values. Where a control offers no usable choice, such as a combo without a selection or
 * three unchecked radios, OnOK leaves the stored value alone.
 */
#include "render/dialogs/SectionPlanPage.h"

#include "platform/Cp1254.h"
#include "render/dialogs/SectionRecordFields.h"
#include "widgets/DialogPictures.h"
#include "widgets/LineTypeCombo.h"
#include "widgets/PushButton.h"

#include <QComboBox>

namespace {

using P = CSectionPlanPage;

constexpr const char* kUnsigned = "0123456789.";
// The text offset takes this set with the minus sign, since the text may lie on either side of its
// reference.
constexpr const char* kSigned = "0123456789.-";

const DLG_ITEM kItems[] = {
    {P::IDC_FONT, DlgKind::FontButton},
    {-1, DlgKind::Static, "Yazı yüksekliği :"},
    {P::IDC_TEXT_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "Y&azı kotu :"},
    {P::IDC_TEXT_OFFSET, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Kesit ucu boyu :"},
    {P::IDC_MARK_SIZE, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "Çizgi tipi :"},
    {P::IDC_LINE_TYPE, DlgKind::Combo},
    {P::IDC_MARK_GROUP, DlgKind::Group, "Kesit ucu"},
    {P::IDC_MARK_STROKE, DlgKind::Radio, "Çizgi", 0, P::IDC_MARK_GROUP},
    {P::IDC_MARK_OPEN, DlgKind::Radio, "Açık ok", 0, P::IDC_MARK_GROUP},
    {P::IDC_MARK_FILLED, DlgKind::Radio, "Dolu ok", 0, P::IDC_MARK_GROUP},
    {-1, DlgKind::Static, "Kesit rengi :"},
    {P::IDC_LINE_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Yazı rengi :"},
    {P::IDC_TEXT_COLOUR, DlgKind::ColorButton},
};

// The position in this array is the end mark style stored in the record: 0 stroke, 1 open arrow, 2
// filled arrow. kStylePictures follows the same order, so both arrays must change together.
const int kStyleButtons[3] = {P::IDC_MARK_STROKE, P::IDC_MARK_OPEN, P::IDC_MARK_FILLED};
const int kStylePictures[3] = {13106, 13107, 13108};

} // namespace

CSectionPlanPage::CSectionPlanPage() : CZelPropertyPage(IDD, kItems, "Plan") {}

bool CSectionPlanPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    ShowDialogPictures(*this, {{kStyleButtons[0], kStylePictures[0]}, {kStyleButtons[1], kStylePictures[1]},
                               {kStyleButtons[2], kStylePictures[2]}});
    const CRawRecord r = SectionRecord();
    if (auto* font = Item<CPushButton>(IDC_FONT)) {
        // The button itself holds the font while the page is open, and OnOK takes it from there.
        // It is set as a plain member, hence the explicit repaint.
        font->m_font = r.GetLogFont(SectionField::Font);
        font->update();
    }
    SetDlgItemDouble(IDC_TEXT_HEIGHT, r.GetDouble(SectionField::TextHeight));
    SetDlgItemDouble(IDC_MARK_SIZE, r.GetDouble(SectionField::EndMarkSize));
    SetDlgItemDouble(IDC_TEXT_OFFSET, r.GetDouble(SectionField::TextOffset));
    if (auto* combo = Item<QComboBox>(IDC_LINE_TYPE)) {
        FillLineTypeCombo(combo);
        const std::string name = r.GetText(SectionField::LineType, SectionField::LineTypeField);
        // Needs the filled combo. The match is exact, including case; an unknown line type gives
        // -1 and an empty selection, and OnOK then keeps the stored name.
        combo->setCurrentIndex(combo->findText(QString::fromStdString(name), Qt::MatchExactly));
    }
    const int32_t style = r.GetInt(SectionField::EndMarkStyle);
    // At most one radio is checked. A stored style outside 0 to 2, say 5, checks none of them.
    for (int k = 0; k < 3; ++k)
        CheckDlgButton(kStyleButtons[k], style == k ? BST_CHECKED : BST_UNCHECKED);
    ShowSectionColour(*this, IDC_LINE_COLOUR, SectionField::LineColour);
    ShowSectionColour(*this, IDC_TEXT_COLOUR, SectionField::TextColour);
    return true;
}

void CSectionPlanPage::OnOK()
{
    CRawRecord r = SectionRecord();
    if (auto* font = Item<CPushButton>(IDC_FONT))
        r.SetLogFont(SectionField::Font, font->m_font);
    // A height or size of zero keeps the old value; the offset may be zero.
    for (const auto& [id, offset] : {std::pair{int(IDC_TEXT_HEIGHT), SectionField::TextHeight},
                                     std::pair{int(IDC_MARK_SIZE), SectionField::EndMarkSize}}) {
        // Starts from the stored number, so that whenever the call below leaves value untouched,
        // the old one is written back: with 20 stored and the input refused, 20 stays.
        double value = r.GetDouble(offset);
        GetDlgItemDouble(id, &value, true);
        r.SetDouble(offset, value);
    }
    // Starts at zero and not at the stored offset, because zero is a valid entry here.
    double offsetValue = 0.0;
    GetDlgItemDouble(IDC_TEXT_OFFSET, &offsetValue);
    r.SetDouble(SectionField::TextOffset, offsetValue);
    if (auto* combo = Item<QComboBox>(IDC_LINE_TYPE); combo && combo->currentIndex() >= 0)
        r.SetText(SectionField::LineType, SectionField::LineTypeField,
                  Utf8Truncate(combo->currentText().toStdString(), SectionField::LineTypeLimit));
    // Writes the index of the checked radio, for example 2 for the filled arrow. With none checked
    // nothing is written, and an unknown stored style survives.
    for (int k = 0; k < 3; ++k)
        if (IsDlgButtonChecked(kStyleButtons[k]) == BST_CHECKED)
            r.SetInt(SectionField::EndMarkStyle, k);
    TakeSectionColour(*this, IDC_LINE_COLOUR, SectionField::LineColour);
    TakeSectionColour(*this, IDC_TEXT_COLOUR, SectionField::TextColour);
    UpdateData(true);
}
