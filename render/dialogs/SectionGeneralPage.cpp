/*
 * Puts the name, description, story range and object switches of the global section record on
 * screen and stores them back. OnInitDialog fills the two texts and the story radios itself, while
 * the check boxes pass through DoDataExchange, which walks one table for both directions. OnOK
 * writes the texts and the story byte first and then runs the same exchange in its saving
 * direction.
 */
#include "render/dialogs/SectionGeneralPage.h"

#include "platform/Cp1254.h"
#include "render/FaceModel.h"
#include "render/dialogs/SectionRecordFields.h"

namespace {

using G = CSectionGeneralPage;

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "Kesit adı :"},
    {G::IDC_NAME, DlgKind::Edit},
    {-1, DlgKind::Static, "Kesit tanımı :"},
    {G::IDC_DESCRIPTION, DlgKind::Edit},
    {G::IDC_STORIES_GROUP, DlgKind::Group, "Kesit alanı"},
    {G::IDC_ACTIVE_STORY, DlgKind::Radio, "&Aktif katı al", 0, G::IDC_STORIES_GROUP},
    {G::IDC_ALL_STORIES, DlgKind::Radio, "Tüm &projeyi al", 0, G::IDC_STORIES_GROUP},
    {G::IDC_DRAW_LINE, DlgKind::Check, "Kesit &hattını çiz"},
    {G::IDC_ONLY_SELECTED, DlgKind::Check, "Sadece seçilen ob&jeleri al"},
    {G::IDC_WALLS, DlgKind::Check, "&Duvarlar"},
    {G::IDC_COLUMNS, DlgKind::Check, "K&olonlar"},
    {G::IDC_BEAMS, DlgKind::Check, "&Kirişler"},
    {G::IDC_SLABS, DlgKind::Check, "Döşe&meler"},
    {G::IDC_ARCHITECTURAL_SLABS, DlgKind::Check, "Mimari d&öşemeler"},
    {G::IDC_RAFT_SLABS, DlgKind::Check, "&Radye döşemeler"},
    {G::IDC_FOUNDATIONS, DlgKind::Check, "&Temeller"},
    {G::IDC_ROOFS, DlgKind::Check, "Ça&tılar"},
    {G::IDC_LIBRARY, DlgKind::Check, "K&ütüphaneler"},
};

// Ties one check box to one byte of the section record; offset is that byte's position.
struct CHECK {
    int id;
    size_t offset;
};
// The story radios are left out because a single byte drives both of them. SectionField and
// SectionSwitch offsets mix freely here, since both index the same record.
const CHECK kChecks[] = {
    {G::IDC_DRAW_LINE, SectionField::DrawSectionLine},
    {G::IDC_ONLY_SELECTED, SectionSwitch::OnlySelected},
    {G::IDC_WALLS, SectionSwitch::Walls},
    {G::IDC_COLUMNS, SectionSwitch::Columns},
    {G::IDC_BEAMS, SectionSwitch::Beams},
    {G::IDC_SLABS, SectionSwitch::Slabs},
    {G::IDC_ARCHITECTURAL_SLABS, SectionSwitch::ArchitecturalSlabs},
    {G::IDC_RAFT_SLABS, SectionSwitch::RaftSlabs},
    {G::IDC_FOUNDATIONS, SectionSwitch::Foundations},
    {G::IDC_ROOFS, SectionSwitch::Roofs},
    {G::IDC_LIBRARY, SectionSwitch::LibraryObjects},
};

} // namespace

CSectionGeneralPage::CSectionGeneralPage() : CZelPropertyPage(IDD, kItems, "Genel Ayarlar") {}

bool CSectionGeneralPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    const CRawRecord r = SectionRecord();
    SetDlgItemText(IDC_NAME, r.GetText(SectionField::Name, SectionField::NameField));
    SetDlgItemText(IDC_DESCRIPTION, r.GetText(SectionField::Description, SectionField::NameField));
    const bool all = r.GetByte(SectionSwitch::AllStories) != 0;
    CheckDlgButton(IDC_ALL_STORIES, all ? BST_CHECKED : BST_UNCHECKED);
    // Both radios follow the one byte, so exactly one is on: 0 checks the active story, any other
    // value the whole project.
    CheckDlgButton(IDC_ACTIVE_STORY, all ? BST_UNCHECKED : BST_CHECKED);
    return true;
}

void CSectionGeneralPage::DoDataExchange(CDataExchange& dx)
{
    for (const CHECK& check : kChecks)
        ExchangeSectionCheck(*this, dx, check.id, check.offset);
}

void CSectionGeneralPage::OnOK()
{
    CRawRecord r = SectionRecord();
    r.SetText(SectionField::Name, SectionField::NameField,
              Utf8Truncate(GetDlgItemText(IDC_NAME), SectionField::NameLimit));
    r.SetText(SectionField::Description, SectionField::NameField,
              Utf8Truncate(GetDlgItemText(IDC_DESCRIPTION), SectionField::NameLimit));
    // Only the whole-project radio is asked; whenever it is not checked, 0 is stored, which reads
    // back as the active story.
    r.SetByte(SectionSwitch::AllStories, IsDlgButtonChecked(IDC_ALL_STORIES) == BST_CHECKED ? 1 : 0);
    UpdateData(true);
}
