/*
 * Lets the user choose a handrail and a baluster profile from two lists and shows the definition's
 * current profiles beside them. Filling the lists selects the stored names; a later selection by
 * the user only raises a flag and reports a change to the sheet. LoadPickedProfiles then reads the
 * flagged files into the definition, and InvalidatePreviews has the pictures redrawn from it. The
 * definition belongs to no page: it is asked of the sheet and may be null.
 */
#include "stair/dialogs/StairRailingPage.h"

#include "platform/Cp1254.h"
#include "stair/Profile2D.h"
#include "stair/StairDefinition.h"
#include "stair/dialogs/StairEditSheet.h"
#include "stair/dialogs/StairProfilePreview.h"

#include <QListWidget>

namespace {

using P = CStairRailingPage;

const DLG_ITEM kItems[] = {
    {P::IDC_HANDRAIL_GROUP, DlgKind::Group, "Küpeşte Profilleri :"},
    {P::IDC_HANDRAIL_PREVIEW, DlgKind::Custom, nullptr, 0, P::IDC_HANDRAIL_GROUP, nullptr, 180, 150},
    {P::IDC_HANDRAILS, DlgKind::ListBox, nullptr, 0, P::IDC_HANDRAIL_GROUP, nullptr, 160, 150},
    {P::IDC_BALUSTER_GROUP, DlgKind::Group, "Korkuluk Profilleri :"},
    {P::IDC_BALUSTER_PREVIEW, DlgKind::Custom, nullptr, 0, P::IDC_BALUSTER_GROUP, nullptr, 180, 150},
    {P::IDC_BALUSTERS, DlgKind::ListBox, nullptr, 0, P::IDC_BALUSTER_GROUP, nullptr, 160, 150},
};

// The stored profile name without its extension.
std::string Stem(const std::string& name)
{
    // Only the last extension goes: "a.b.hnr" gives "a.b".
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A stored name matches whatever its case, as both sides are raised by Turkish rules. Without a
// match, or with no stored name, no row is selected here.
void Fill(QListWidget* list, const std::string& extension, const std::string& stored)
{
    if (!list)
        return;
    const std::string wanted = ToUpperTurkish(Stem(stored));
    for (const std::string& name : ListStairProfileNames(extension)) {
        list->addItem(QString::fromStdString(name));
        if (!wanted.empty() && ToUpperTurkish(name) == wanted)
            list->setCurrentRow(list->count() - 1);
    }
}

// The picked entry's file name, or "" without a selection.
std::string Picked(const QListWidget* list, const char* extension)
{
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    return item ? item->text().toStdString() + extension : std::string();
}

} // namespace

// Both previews are children of the page, so Qt deletes them with it.
CStairRailingPage::CStairRailingPage(CStairEditSheet& sheet)
    : CZelPropertyPage(IDD, kItems, "Korkuluk"), m_sheet(sheet)
{
    m_handrail = new CStairProfilePreview(CStairProfilePreview::HANDRAIL, this);
    SubclassDlgItemHelper(m_handrail, this, IDC_HANDRAIL_PREVIEW);
    m_baluster = new CStairProfilePreview(CStairProfilePreview::BALUSTER, this);
    SubclassDlgItemHelper(m_baluster, this, IDC_BALUSTER_PREVIEW);
}

bool CStairRailingPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    CStairDefinition* d = m_sheet.GetDefinition();
    m_handrail->SetDefinition(d);
    m_baluster->SetDefinition(d);
    if (d) {
        Fill(Item<QListWidget>(IDC_HANDRAILS), "hnr", d->GetHandrailProfileName());
        Fill(Item<QListWidget>(IDC_BALUSTERS), "bal", d->GetBalusterProfileName());
    }
    m_sheet.RefreshPages();
    // Set last: selection changes raised while the lists are filled must not count as picks.
    m_ready = true;
    return true;
}

bool CStairRailingPage::OnCommand(int id, int code)
{
    if ((id == IDC_HANDRAILS || id == IDC_BALUSTERS) && code == LBN_SELCHANGE) {
        if (m_ready) {
            (id == IDC_HANDRAILS ? m_handrailPicked : m_balusterPicked) = true;
            m_sheet.SetChanged();
        }
        // The notification counts as handled even before the page is ready.
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}

void CStairRailingPage::LoadPickedProfiles()
{
    CStairDefinition* d = m_sheet.GetDefinition();
    if (!d)
        return;
    const std::string handrail = Picked(Item<QListWidget>(IDC_HANDRAILS), ".HNR");
    // The flag drops with the read, so each pick is read once. Without a selection it stays up.
    if (m_handrailPicked && !handrail.empty()) {
        d->LoadHandrailProfile(handrail);
        m_handrailPicked = false;
    }
    const std::string baluster = Picked(Item<QListWidget>(IDC_BALUSTERS), ".BAL");
    if (m_balusterPicked && !baluster.empty()) {
        d->LoadBalusterProfile(baluster);
        m_balusterPicked = false;
    }
}

void CStairRailingPage::InvalidatePreviews()
{
    m_handrail->update();
    m_baluster->update();
}

void CStairRailingPage::OnOK()
{
    m_sheet.ApplyOnOK();
}

void CStairRailingPage::OnCancel()
{
    m_sheet.StopTimer();
}
