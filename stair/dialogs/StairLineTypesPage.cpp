/*
 * Lets the user choose the line types and colours of a stair's plan. The control ids carry the
 * link to the definition: entry k of either kind sits at its first id plus 10 * k, so OnInitDialog
 * fills the controls in two loops and Apply stores them in two matching ones. When Apply runs is
 * left to the sheet, to which OK and Cancel are passed on.
 */
#include "stair/dialogs/StairLineTypesPage.h"

#include "platform/Cp1254.h"
#include "stair/StairDefinition.h"
#include "stair/dialogs/StairEditSheet.h"
#include "widgets/ColorButton.h"
#include "widgets/DialogPictures.h"
#include "widgets/LineTypeCombo.h"

#include <QComboBox>

namespace {

using P = CStairLineTypesPage;

// The id steps must match the loops below. The tenth list is 10020 + 90 = 10110, still below the
// first colour at 10120, and the sixth colour is 10170; a list or colour added here needs the
// matching count in CStairDefinition as well.
const DLG_ITEM kItems[] = {
    {P::IDC_PARTS_PICTURE, DlgKind::Static, "1 - 10", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {P::IDC_LINE_TYPE_GROUP, DlgKind::Group, "Çizgi Tipleri :"},
    {-1, DlgKind::Static, "&1. Kesit öncesi kontur ve basamak :", 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_LINE_TYPE_FIRST, DlgKind::Combo, nullptr, 0, P::IDC_LINE_TYPE_GROUP},
    {-1, DlgKind::Static, "&2. İlk merdiven kaplaması :", 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_LINE_TYPE_FIRST + 10, DlgKind::Combo, nullptr, 0, P::IDC_LINE_TYPE_GROUP},
    {-1, DlgKind::Static, "&3. İkinci merdiven kaplaması :", 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_LINE_TYPE_FIRST + 20, DlgKind::Combo, nullptr, 0, P::IDC_LINE_TYPE_GROUP},
    {-1, DlgKind::Static, "&4. Kesit sonrası kontur ve basamak :", 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_LINE_TYPE_FIRST + 30, DlgKind::Combo, nullptr, 0, P::IDC_LINE_TYPE_GROUP},
    {-1, DlgKind::Static, "&5. İlk kesit çizgisi :", 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_LINE_TYPE_FIRST + 40, DlgKind::Combo, nullptr, 0, P::IDC_LINE_TYPE_GROUP},
    {-1, DlgKind::Static, "&6. İkinci kesit çizgisi :", 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_LINE_TYPE_FIRST + 50, DlgKind::Combo, nullptr, 0, P::IDC_LINE_TYPE_GROUP},
    {-1, DlgKind::Static, "&7. Kesit öncesi çıkış hattı :", 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_LINE_TYPE_FIRST + 60, DlgKind::Combo, nullptr, 0, P::IDC_LINE_TYPE_GROUP},
    {-1, DlgKind::Static, "&8. Kesit sonrası çıkış hattı :", 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_LINE_TYPE_FIRST + 70, DlgKind::Combo, nullptr, 0, P::IDC_LINE_TYPE_GROUP},
    {-1, DlgKind::Static, "&9. Kesit öncesi korkuluk :", 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_LINE_TYPE_FIRST + 80, DlgKind::Combo, nullptr, 0, P::IDC_LINE_TYPE_GROUP},
    {-1, DlgKind::Static, "1&0. Kesit sonrası korkuluk :", 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_LINE_TYPE_FIRST + 90, DlgKind::Combo, nullptr, 0, P::IDC_LINE_TYPE_GROUP},
    {P::IDC_COLOUR_GROUP, DlgKind::Group, "Renkler :"},
    {-1, DlgKind::Static, "1. Basamak :", 0, P::IDC_COLOUR_GROUP},
    {P::IDC_COLOUR_FIRST, DlgKind::ColorButton, nullptr, 0, P::IDC_COLOUR_GROUP},
    {-1, DlgKind::Static, "2. Kontur :", 0, P::IDC_COLOUR_GROUP},
    {P::IDC_COLOUR_FIRST + 10, DlgKind::ColorButton, nullptr, 0, P::IDC_COLOUR_GROUP},
    {-1, DlgKind::Static, "3. Kesit hattı :", 0, P::IDC_COLOUR_GROUP},
    {P::IDC_COLOUR_FIRST + 20, DlgKind::ColorButton, nullptr, 0, P::IDC_COLOUR_GROUP},
    {-1, DlgKind::Static, "4. Korkuluk :", 0, P::IDC_COLOUR_GROUP},
    {P::IDC_COLOUR_FIRST + 30, DlgKind::ColorButton, nullptr, 0, P::IDC_COLOUR_GROUP},
    {-1, DlgKind::Static, "5. Çıkış hattı :", 0, P::IDC_COLOUR_GROUP},
    {P::IDC_COLOUR_FIRST + 40, DlgKind::ColorButton, nullptr, 0, P::IDC_COLOUR_GROUP},
    {-1, DlgKind::Static, "6. Yazı :", 0, P::IDC_COLOUR_GROUP},
    {P::IDC_COLOUR_FIRST + 50, DlgKind::ColorButton, nullptr, 0, P::IDC_COLOUR_GROUP},
};

} // namespace

CStairLineTypesPage::CStairLineTypesPage(CStairEditSheet& sheet)
    : CZelPropertyPage(IDD, kItems, "Çizgi Tipleri-Renkler"), m_sheet(sheet)
{
}

bool CStairLineTypesPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    ShowDialogPictures(*this, {{IDC_PARTS_PICTURE, 13305}});
    const CStairDefinition* d = m_sheet.GetDefinition();
    if (!d)
        return true;
    for (int k = 0; k < CStairDefinition::kLineTypeCount; ++k) {
        auto* combo = Item<QComboBox>(IDC_LINE_TYPE_FIRST + 10 * k);
        if (!combo)
            continue;
        FillLineTypeCombo(combo);
        // A hidden part ("NULL") and a line type of the project's own stay choosable, so that
        // OK does not turn them into the first standard one.
        combo->addItem(QString::fromLatin1(kNoLine));
        // findText compares whole names and minds their case by default, so a stored name that
        // differs from a standard one just in its case gets an entry of its own.
        const QString stored = QString::fromStdString(d->GetLineType(k));
        if (!stored.isEmpty() && combo->findText(stored) < 0)
            combo->addItem(stored);
        // An empty stored name selects nothing (-1), and Apply then skips the list, so the name
        // stays empty instead of turning into the first entry.
        combo->setCurrentIndex(stored.isEmpty() ? -1 : combo->findText(stored));
    }
    for (int k = 0; k < CStairDefinition::kColourCount; ++k)
        if (auto* swatch = Item<CColorButton>(IDC_COLOUR_FIRST + 10 * k))
            swatch->SetColor(d->GetColour(k));
    // Comes after the controls are filled: the refresh stores the values of created pages, and
    // swatches not yet set would overwrite the stored colours.
    m_sheet.RefreshPages();
    return true;
}

void CStairLineTypesPage::Apply()
{
    CStairDefinition* d = m_sheet.GetDefinition();
    if (!d)
        return;
    for (int k = 0; k < CStairDefinition::kLineTypeCount; ++k) {
        const auto* combo = Item<QComboBox>(IDC_LINE_TYPE_FIRST + 10 * k);
        // Index -1 means no selection; storing the list's text then would replace the stored name
        // with an empty one.
        if (combo && combo->currentIndex() >= 0)
            d->SetLineType(k, Utf8Truncate(combo->currentText().toStdString(), CStairDefinition::kLineTypeChars));
    }
    // Colours have no unselected state here, so each swatch found is written back, changed or not.
    for (int k = 0; k < CStairDefinition::kColourCount; ++k)
        if (const auto* swatch = Item<CColorButton>(IDC_COLOUR_FIRST + 10 * k))
            d->SetColour(k, swatch->GetColor());
}

void CStairLineTypesPage::OnOK()
{
    // The sheet stores the created pages together on the first such call, so it does not matter
    // which page reports OK first.
    m_sheet.ApplyOnOK();
}

void CStairLineTypesPage::OnCancel()
{
    // Nothing is put back here: values that earlier ticks stored stay in the definition.
    m_sheet.StopTimer();
}
