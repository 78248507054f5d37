/*
 * Copies the project's descriptive fields into edit boxes and, on OK, back again. OnInitDialog
 * fills the boxes; OnOK reads them all into locals, compares those with the project and writes
 * only when something differs. The texts go through kTextIds in both directions, so its order must
 * match infoTexts, while the areas and story counts are handled one by one. Cancel leaves the
 * project untouched, since nothing is stored before OnOK.
 */
#include "app/ProjectInfoDlg.h"

#include "model/Project.h"
#include "platform/Cp1254.h"

#include <array>

namespace {

// Neither set has a minus sign, and only the area set has a point: 120.5 can be spelled as an area
// but not as a count.
constexpr const char* kAreaCharacters = "0123456789.";
constexpr const char* kCountCharacters = "0123456789";

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "&İli :"},
    {CProjectInfoDlg::IDC_PROVINCE, DlgKind::Edit},
    {-1, DlgKind::Static, "İl&çesi :"},
    {CProjectInfoDlg::IDC_DISTRICT, DlgKind::Edit},
    {-1, DlgKind::Static, "&Pafta :"},
    {CProjectInfoDlg::IDC_MAP_SHEET, DlgKind::Edit},
    {-1, DlgKind::Static, "&Ada :"},
    {CProjectInfoDlg::IDC_BLOCK, DlgKind::Edit},
    {-1, DlgKind::Static, "Pa&rsel :"},
    {CProjectInfoDlg::IDC_PARCEL, DlgKind::Edit},
    {-1, DlgKind::Static, "&Kullanma amacı :"},
    {CProjectInfoDlg::IDC_USE, DlgKind::Edit},
    {-1, DlgKind::Static, "&Yapı türü :"},
    {CProjectInfoDlg::IDC_BUILDING_TYPE, DlgKind::Edit},
    {-1, DlgKind::Static, "İn&şaat alanı :"},
    {CProjectInfoDlg::IDC_CONSTRUCTION_AREA, DlgKind::Edit, nullptr, 0, 0, kAreaCharacters},
    {-1, DlgKind::Static, "Ta&ban alanı :"},
    {CProjectInfoDlg::IDC_FOOTPRINT_AREA, DlgKind::Edit, nullptr, 0, 0, kAreaCharacters},
    {-1, DlgKind::Static, "Kat&lar alanı :"},
    {CProjectInfoDlg::IDC_FLOOR_AREA, DlgKind::Edit, nullptr, 0, 0, kAreaCharacters},
    {-1, DlgKind::Static, "&Toplam kat :"},
    {CProjectInfoDlg::IDC_TOTAL_STORIES, DlgKind::Edit, nullptr, 0, 0, kCountCharacters},
    {-1, DlgKind::Static, "&Zemin üstü kat :"},
    {CProjectInfoDlg::IDC_STORIES_ABOVE_GROUND, DlgKind::Edit, nullptr, 0, 0, kCountCharacters},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The text fields in the order of the project's information texts.
constexpr std::array<int, CProject::kInfoTextCount> kTextIds = {
    CProjectInfoDlg::IDC_PROVINCE, CProjectInfoDlg::IDC_DISTRICT, CProjectInfoDlg::IDC_MAP_SHEET,
    CProjectInfoDlg::IDC_BLOCK,    CProjectInfoDlg::IDC_PARCEL,   CProjectInfoDlg::IDC_USE,
    CProjectInfoDlg::IDC_BUILDING_TYPE,
};

} // namespace

// The project is held by reference, so it must outlive the dialog.
CProjectInfoDlg::CProjectInfoDlg(CProject& project, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_project(project)
{
    setWindowTitle(QString::fromUtf8("Proje Genel"));
}

bool CProjectInfoDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    for (size_t i = 0; i < kTextIds.size(); ++i)
        SetDlgItemText(kTextIds[i], m_project.infoTexts[i]);
    SetDlgItemDouble(IDC_CONSTRUCTION_AREA, m_project.constructionArea);
    SetDlgItemDouble(IDC_FOOTPRINT_AREA, m_project.footprintArea);
    SetDlgItemDouble(IDC_FLOOR_AREA, m_project.totalFloorArea);
    SetDlgItemInt(IDC_TOTAL_STORIES, m_project.totalStories);
    SetDlgItemInt(IDC_STORIES_ABOVE_GROUND, m_project.storiesAboveGround);
    return true;
}

void CProjectInfoDlg::OnOK()
{
    // Each text is cut to kTextChars before the comparison, so what is compared is exactly what
    // would be stored.
    std::array<std::string, CProject::kInfoTextCount> texts;
    for (size_t i = 0; i < kTextIds.size(); ++i)
        texts[i] = Utf8Truncate(GetDlgItemText(kTextIds[i]), kTextChars);
    // Zero is the value a number keeps if its read writes nothing.
    double construction = 0.0, footprint = 0.0, floors = 0.0;
    GetDlgItemDouble(IDC_CONSTRUCTION_AREA, &construction);
    GetDlgItemDouble(IDC_FOOTPRINT_AREA, &footprint);
    GetDlgItemDouble(IDC_FLOOR_AREA, &floors);
    const int32_t total = GetDlgItemInt(IDC_TOTAL_STORIES);
    const int32_t above = GetDlgItemInt(IDC_STORIES_ABOVE_GROUND);

    // One difference is enough to write all fields back: raising the total from 4 to 5 stories
    // makes this true though the texts and areas are equal.
    const bool changed = texts != m_project.infoTexts || construction != m_project.constructionArea ||
                         footprint != m_project.footprintArea || floors != m_project.totalFloorArea ||
                         total != m_project.totalStories || above != m_project.storiesAboveGround;
    // With no change the modified flag is left alone, so a project that already had unsaved
    // changes stays marked.
    if (changed) {
        m_project.infoTexts = texts;
        m_project.constructionArea = construction;
        m_project.footprintArea = footprint;
        m_project.totalFloorArea = floors;
        m_project.totalStories = total;
        m_project.storiesAboveGround = above;
        m_project.SetModified(true);
    }
    CZelDialog::OnOK();
}
