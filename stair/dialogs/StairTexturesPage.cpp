/*
 * Shows one texture swatch per surface of the stair and writes the chosen names back to the
 * definition. The swatches are found by control id, IDC_BODY plus ten times the texture index, so
 * index 2 has id 10830. OnInitDialog fills them, and Apply carries them back when it is called.
 */
#include "stair/dialogs/StairTexturesPage.h"

#include "platform/Cp1254.h"
#include "stair/StairDefinition.h"
#include "stair/dialogs/StairEditSheet.h"
#include "widgets/TextureButton.h"

namespace {

using P = CStairTexturesPage;

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "Gövde Dokusu :"},
    {P::IDC_BODY, DlgKind::Custom, nullptr, 0, 0, nullptr, 64, 48},
    {-1, DlgKind::Static, "Kaplama Dokusu :"},
    {P::IDC_BODY + 10, DlgKind::Custom, nullptr, 0, 0, nullptr, 64, 48},
    {-1, DlgKind::Static, "Küpeşte Dokusu :"},
    {P::IDC_BODY + 20, DlgKind::Custom, nullptr, 0, 0, nullptr, 64, 48},
    {-1, DlgKind::Static, "Korkuluk Dokusu :"},
    {P::IDC_BODY + 30, DlgKind::Custom, nullptr, 0, 0, nullptr, 64, 48},
};

} // namespace

CStairTexturesPage::CStairTexturesPage(CStairEditSheet& sheet) : CZelPropertyPage(IDD, kItems, "Dokular"), m_sheet(sheet)
{
    // The ids made here must agree with those in kItems and with the lookups below.
    for (int k = 0; k < CStairDefinition::kTextureCount; ++k) {
        auto* swatch = new CTextureButton(this);
        swatch->SubclassDlgItem(IDC_BODY + 10 * k, this);
        swatch->setFixedSize(96, 48);
    }
}

bool CStairTexturesPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    if (const CStairDefinition* d = m_sheet.GetDefinition())
        for (int k = 0; k < CStairDefinition::kTextureCount; ++k)
            if (auto* swatch = Item<CTextureButton>(IDC_BODY + 10 * k))
                swatch->SetTexture(d->GetTexture(k));
    return true;
}

void CStairTexturesPage::Apply()
{
    CStairDefinition* d = m_sheet.GetDefinition();
    if (!d)
        return;
    // The length is measured in code page 1254, where a letter such as "ş" takes one byte instead
    // of the two of UTF-8. A name of exactly kTextureChars bytes still fits.
    for (int k = 0; k < CStairDefinition::kTextureCount; ++k)
        if (const auto* swatch = Item<CTextureButton>(IDC_BODY + 10 * k))
            if (Utf8ToCp1254(swatch->GetName()).size() <= CStairDefinition::kTextureChars)
                d->SetTexture(k, swatch->GetName());
}

void CStairTexturesPage::OnOK()
{
    m_sheet.ApplyOnOK();
}

void CStairTexturesPage::OnCancel()
{
    m_sheet.StopTimer();
}
