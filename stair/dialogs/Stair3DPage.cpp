/*
 * Shows the edited stair in a 3D preview and offers four actions on it. Two buttons only switch
 * the preview into a picking mode; the other two ask first, then change the definition, rebuild
 * its faces and redraw. The definition is fetched from the sheet at each use and not kept by the
 * page.
 */
#include "stair/dialogs/Stair3DPage.h"

#include "platform/ModalDriver.h"
#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/StairRailing.h"
#include "stair/StairRailingLine.h"
#include "stair/dialogs/StairEditSheet.h"
#include "stair/dialogs/StairGLPreview.h"
#include "utilities/MessageBoxes.h"
#include "widgets/DialogKitHost.h"

namespace {

using P = CStair3DPage;

const DLG_ITEM kItems[] = {
    {P::IDC_PREVIEW, DlgKind::Custom, nullptr, 0, 0, nullptr, 420, 320, DLGF_OWNROW},
    {P::IDC_MOVE_BALUSTER, DlgKind::Button, "&Korkuluk taşı"},
    {P::IDC_HIDE_STRINGER, DlgKind::Button, "&Limon kiriş sakla"},
    {P::IDC_SHOW_STRINGERS, DlgKind::Button, "&Bütün limon kirişleri göster"},
    {P::IDC_RESET_BALUSTERS, DlgKind::Button, "Korkulukları &orjinal yerlerine getir"},
    {P::IDC_SHIFT, DlgKind::Static, ""},
};

} // namespace

CStair3DPage::CStair3DPage(CStairEditSheet& sheet) : CZelPropertyPage(IDD, kItems, "3D Görüntü"), m_sheet(sheet)
{
    m_preview = new CStairGLPreview(ApplicationPreviewCamera(PREVIEW_STAIR), this);
    SubclassDlgItemHelper(m_preview, this, IDC_PREVIEW);
    m_preview->setMinimumSize(420, 320);
    // The sink captures this, so the preview must not call it once the page is gone.
    m_preview->SetShiftSink([this](const std::string& text) { SetDlgItemText(IDC_SHIFT, text); });
}

bool CStair3DPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    // The definition is set before the pages are refreshed, so it is in place if the refresh
    // reaches the preview.
    m_preview->SetDefinition(m_sheet.GetDefinition());
    m_sheet.RefreshPages();
    return true;
}

bool CStair3DPage::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return CZelPropertyPage::OnCommand(id, code);
    switch (id) {
    case IDC_MOVE_BALUSTER:
        m_preview->EnterBalusterMode();
        return true;
    case IDC_HIDE_STRINGER:
        m_preview->EnterStringerMode();
        return true;
    case IDC_SHOW_STRINGERS:
        ShowAllStringers();
        return true;
    case IDC_RESET_BALUSTERS:
        ResetBalusters();
        return true;
    default:
        return CZelPropertyPage::OnCommand(id, code);
    }
}

// A missing definition returns before the question is asked, so RebuildFaces can rely on having
// one.
void CStair3DPage::ShowAllStringers()
{
    CStairDefinition* d = m_sheet.GetDefinition();
    if (!d || MessageBoxResFor(this, IDS_SHOW_STRINGERS, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    for (const auto& area : d->Areas())
        for (size_t k = 0; k < area->GetStringerSwitches().size(); ++k)
            area->SetStringerSwitch(k, true);
    RebuildFaces();
}

// Each line gets zeros in a list of unchanged length: offsets 5, 0, -2 become 0, 0, 0.
void CStair3DPage::ResetBalusters()
{
    CStairDefinition* d = m_sheet.GetDefinition();
    if (!d || MessageBoxResFor(this, IDS_RESET_BALUSTERS, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    for (const auto& railing : d->Railings())
        for (const auto& line : railing->Lines())
            line->SetBalusterOffsets(std::vector<double>(line->GetBalusterOffsets().size(), 0.0));
    RebuildFaces();
}

// Has no null test of its own: both callers have checked the definition. The faces must be
// regenerated before the preview is redrawn from them.
void CStair3DPage::RebuildFaces()
{
    m_sheet.GetDefinition()->Regenerate3D(false);
    InvalidatePreview();
}

// The list is dropped first; otherwise the redraw could use the faces compiled earlier.
void CStair3DPage::InvalidatePreview()
{
    m_preview->DiscardList();
    m_preview->RedrawNow();
}

void CStair3DPage::OnOK()
{
    m_sheet.ApplyOnOK();
}

void CStair3DPage::OnCancel()
{
    m_sheet.StopTimer();
}
