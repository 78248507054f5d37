/*
 * Edits the stories of a project on a private copy, shown with one story to a grid row. The
 * commands and cell edits change the copy first, let it work out the elevations again and then
 * refill the grid from it, so the grid is never the source of the data. Confirm hands the copy to
 * the project and closes the dialog; Cancel simply drops it. An open cell edit has to be ended
 * before rows are changed or the copy is handed over, or its text could reach the wrong story or
 * be lost.
 */
#include "app/StoryTableDlg.h"

#include "widgets/GridListCtrl.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Story.h"
#include "platform/Cp1254.h"
#include "platform/StringTable.h"
#include "utilities/MessageBoxes.h"
#include "utilities/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace {

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "Proje adı :"},
    {CStoryTableDlg::IDC_PROJECT_NAME, DlgKind::Edit, nullptr, 0, 0, nullptr, 326, 0},
    {.id = CStoryTableDlg::IDC_GRID, .kind = DlgKind::Grid, .width = 440, .height = 260, .flags = DLGF_OWNROW},
    {CStoryTableDlg::IDC_ADD_ABOVE, DlgKind::Button, "Y&ukarı Ekle"},
    {CStoryTableDlg::IDC_ADD_BELOW, DlgKind::Button, "A&şağı Ekle"},
    {CStoryTableDlg::IDC_DELETE, DlgKind::Button, "&Sil"},
    {CStoryTableDlg::IDC_OPEN, DlgKind::Button, "&Aç"},
    {CStoryTableDlg::IDC_OPEN_ALL, DlgKind::Button, "&Hepsini Aç"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The story window's title: in the formwork plan "<name> TAVANI, <top> KOTU", else the name.
void RefreshWindowTitle(CStory& story)
{
    CDrawWnd* window = story.GetWindow();
    if (!window)
        return;
    const CProject* project = story.GetProject();
    if (project && project->GetWorkingMode() == CProject::MODE_FORMWORK)
        window->RefreshStoryTitle();
    else
        window->SetName(story.GetName());
}

} // namespace

CStoryTableDlg::CStoryTableDlg(CProject& project, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_project(project)
{
    setWindowTitle(QString::fromUtf8("Kat Genel Ayarları"));
}

// A copy left at Cancel goes with its new stories and their windows (which never had a
// frame); the windows it shares stay with the open project.
CStoryTableDlg::~CStoryTableDlg() = default;

CGridListCtrl* CStoryTableDlg::Grid() const
{
    return Item<CGridListCtrl>(IDC_GRID);
}

std::string CStoryTableDlg::StoryNameOf(int32_t number)
{
    std::string name;
    // The sign chooses the text and the number goes in without it: -2 uses the "below" text with
    // 2.
    if (number < 0)
        FormatResString(name, IDS_STORY_BELOW, -number);
    else if (number > 0)
        FormatResString(name, IDS_STORY_ABOVE, number);
    else
        name = ResText(IDS_GROUND_STORY);
    return name;
}

bool CStoryTableDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    CGridListCtrl* grid = Grid();
    grid->InsertColumnRelative(IDS_COL_NUMBER, 0.1, true, CGridListCtrl::ALIGN_LEFT, CGridListCtrl::kTextColumn);
    grid->InsertColumnRelative(IDS_COL_NAME, 0.5, false, CGridListCtrl::ALIGN_LEFT, CGridListCtrl::kTextColumn);
    grid->InsertColumnRelative(IDS_COL_ELEVATION, 0.2, false, CGridListCtrl::ALIGN_CENTER,
                               CGridListCtrl::kTextColumn);
    grid->InsertColumnId(IDS_COL_HEIGHT, false, CGridListCtrl::ALIGN_CENTER, CGridListCtrl::kTextColumn);

    m_copy = std::make_unique<CProject>();
    // From here on the dialog works on the copy; the open project stays unchanged until
    // ApplyToProject.
    m_project.CopyTo(*m_copy);
    grid->SetRowCount(m_copy->GetStoryCount());
    FillTable();
    // Filling the box raises the same change notice as typing. The flag keeps OnNameChange from
    // taking it as an edit, which would mark a name longer than the limit as changed.
    m_refreshing = true;
    SetDlgItemText(IDC_PROJECT_NAME, m_copy->GetName());
    m_refreshing = false;
    if (m_copy->GetStoryCount() > 0)
        grid->SelectCell(0, COL_NAME);
    return true;
}

void CStoryTableDlg::FillTable()
{
    // Writing cells may lead back here through OnCellInfo; the flag makes such an inner call
    // return at once.
    if (m_refreshing || !m_copy)
        return;
    m_refreshing = true;
    CGridListCtrl* grid = Grid();
    // Stops at the shorter of the two, so a grid that does not yet have its new row is not written
    // past its end.
    for (int32_t i = 0; i < m_copy->GetStoryCount() && i < grid->GetRowCount(); ++i) {
        const CStory* story = m_copy->GetStory(i);
        char number[32];
        // The ground story, number 0, is marked with a star: "* 0   ", against "  3   " for story
        // 3.
        std::snprintf(number, sizeof number, story->GetNumber() == 0 ? "* %d   " : "  %d   ", story->GetNumber());
        grid->SetCellText(i, COL_NUMBER, number);
        grid->SetCellText(i, COL_NAME, story->GetName());
        grid->SetCellDouble(i, COL_ELEVATION, story->GetElevation());
        grid->SetCellDouble(i, COL_HEIGHT, story->GetHeight());
    }
    m_refreshing = false;
}

void CStoryTableDlg::NameStories(bool all, CStory* newStory)
{
    if (!all) {
        if (newStory)
            newStory->SetName(StoryNameOf(newStory->GetNumber()));
        return;
    }
    // Every name is made again from the story's number, which also replaces names typed by hand.
    for (int32_t i = 0; i < m_copy->GetStoryCount(); ++i) {
        CStory* story = m_copy->GetStory(i);
        story->SetName(StoryNameOf(story->GetNumber()));
    }
}

int CStoryTableDlg::SelectedStoryRow() const
{
    const int row = Grid()->GetFirstSelectedRow();
    // Gives -1 when nothing is selected or the row has no story; callers must test for it before
    // using it as an index.
    return m_copy && row >= 0 && row < m_copy->GetStoryCount() ? row : -1;
}

bool CStoryTableDlg::OnCommand(int id, int code)
{
    // The copy is gone once the change was confirmed, and a late command then has nothing to work
    // on.
    if (!m_copy)
        return false;
    if (id == IDC_PROJECT_NAME && code == EN_CHANGE) {
        OnNameChange();
        return true;
    }
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDC_ADD_ABOVE: OnAddAbove(); return true;
    case IDC_ADD_BELOW: OnAddBelow(); return true;
    case IDC_DELETE: OnDelete(); return true;
    case IDC_OPEN: OnOpenStory(); return true;
    case IDC_OPEN_ALL: OnOpenAll(); return true;
    default: return false;
    }
}

void CStoryTableDlg::OnAddAbove()
{
    CGridListCtrl* grid = Grid();
    grid->EndCellEdit(false);
    int row = SelectedStoryRow();
    if (row < 0)
        row = 0;
    CStory* story = m_copy->InsertStory(row, true);
    // The copy owns the story. The pointer is only remembered so that OnDelete can tell a story
    // made in this dialog from one whose window belongs to the open project.
    m_newStories.push_back(story);
    m_copy->UpdateElevations();
    grid->InsertRow(row);
    // At the top of the table only the new story is named; further down all stories are named
    // again.
    NameStories(row != 0, story);
    FillTable();
    // The selection stays on the story it was on: with row 2 selected, the new story takes row 2
    // and the old one is now row 3.
    grid->SelectCell(row + 1, grid->GetCurrentColumn());
    m_changed = true;
}

void CStoryTableDlg::OnAddBelow()
{
    CGridListCtrl* grid = Grid();
    grid->EndCellEdit(false);
    int row = SelectedStoryRow();
    if (row < 0)
        row = 0;
    // Asked before the insertion, which changes the count. Below the last story only the new one
    // needs a name.
    const bool wasLast = row == m_copy->GetStoryCount() - 1;
    CStory* story = m_copy->InsertStory(row + 1, true);
    m_newStories.push_back(story);
    m_copy->UpdateElevations();
    grid->InsertRow(row + 1);
    NameStories(!wasLast, story);
    FillTable();
    // The new row lies below, so the selected story keeps its row.
    grid->SelectCell(row, grid->GetCurrentColumn());
    m_changed = true;
}

void CStoryTableDlg::OnDelete()
{
    CGridListCtrl* grid = Grid();
    grid->EndCellEdit(false);
    if (MessageBoxResFor(this, IDS_CANNOT_UNDO, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int row = SelectedStoryRow();
    // The last remaining story cannot be deleted, nor can the ground story, from which the others
    // are numbered.
    if (row < 0 || m_copy->GetStoryCount() < 2)
        return;
    CStory* story = m_copy->GetStory(row);
    if (story->GetNumber() == 0)
        return;
    const auto isNew = std::find(m_newStories.begin(), m_newStories.end(), story);
    if (isNew != m_newStories.end()) {
        // Forgotten before the copy destroys the story, so that the list holds no dangling
        // pointer.
        m_newStories.erase(isNew);
    } else {
        // The open project still shows this window: it is closed when the change is
        // confirmed (the project then no longer holds it), and stays as it is after Cancel.
        story->SetWindow(nullptr);
    }
    m_copy->RemoveStoryAt(row);
    m_copy->UpdateElevations();
    grid->DeleteRow(row);
    FillTable();
    // The story that moved up into the row is selected, or the new last one after deleting at the
    // end: of 4 rows, deleting row 3 selects row 2.
    if (grid->GetRowCount() > 0)
        grid->SelectCell(std::min(row, grid->GetRowCount() - 1), grid->GetCurrentColumn());
    m_changed = true;
}

int CStoryTableDlg::OnCellInfo(CCellInfo& info)
{
    CGridListCtrl* grid = Grid();
    // Returning 0 leaves the notice unhandled; 1 tells the grid that the text was dealt with.
    if (!m_copy || !grid->IsFromControl(info) || !CGridListCtrl::IsCheckNotify(info))
        return 0;
    CStory* story = m_copy->GetStory(info.row);
    if (!story)
        return 0;
    switch (info.column) {
    case COL_NAME:
        if (info.text != story->GetName())
            m_changed = true;
        story->SetName(info.text);
        break;
    case COL_ELEVATION: {
        const double value = AtofText(info.text);
        // An equal value is not set, so leaving a cell untouched does not mark the project as
        // changed. The setter may refuse a value by returning false.
        if (value != story->GetElevation() && story->SetElevation(value)) {
            m_copy->UpdateElevations();
            m_changed = true;
        }
        break;
    }
    case COL_HEIGHT: {
        const double value = AtofText(info.text);
        if (value != story->GetHeight() && story->SetHeight(value)) {
            m_copy->UpdateElevations();
            m_changed = true;
        }
        break;
    }
    default: return 0;
    }
    // Refused values show their old value again.
    FillTable();
    // The grid gets back the text as the table now shows it, in place of what was typed.
    info.text = grid->GetCellText(info.row, info.column);
    return 1;
}

void CStoryTableDlg::OnNameChange()
{
    if (m_refreshing)
        return;
    const std::string name = Utf8Truncate(GetDlgItemText(IDC_PROJECT_NAME), kProjectNameChars);
    if (name != m_copy->GetName())
        m_changed = true;
    m_copy->SetName(name);
}

bool CStoryTableDlg::Confirm()
{
    if (!m_copy)
        return false;
    // Done while the copy still exists, because OnCellInfo ignores an edit that ends without one.
    Grid()->EndCellEdit(false);
    m_newStories.clear();
    ApplyToProject();
    ProjectHost().UpdateTitle();
    EndDialog(IDOK);
    return true;
}

void CStoryTableDlg::ApplyToProject()
{
    // The project is only ever marked as changed here; a mark it already had is not taken away
    // when nothing was edited.
    if (m_changed)
        m_project.SetModified(true);
    m_project.TakeEditedStories(*m_copy);
    // The empty pointer also shows that the dialog is finished: OnCommand, OnCellInfo and a second
    // Confirm return early on it.
    m_copy.reset();
    for (int32_t i = 0; i < m_project.GetStoryCount(); ++i)
        RefreshWindowTitle(*m_project.GetStory(i));
}

void CStoryTableDlg::OnOK()
{
    Confirm();
}

void CStoryTableDlg::OnOpenStory()
{
    const int count = m_copy->GetStoryCount();
    if (count == 0)
        return;
    // Taken before Confirm, which drops the copy; the same index is then used in the project. With
    // no selection the first story is meant.
    const int row = std::clamp(Grid()->GetSelectedRow(), 0, count - 1);
    if (!Confirm())
        return;
    // Only the project may be used from here on, as the copy is gone and the dialog has ended.
    CStory* story = m_project.GetStory(row);
    if (!story || !story->GetWindow())
        return;
    if (story->GetWindow()->FrameExists())
        ProjectHost().ActivateFrame(*story->GetWindow());
    RefreshWindowTitle(*story);
    story->OpenWindow(false);
}

void CStoryTableDlg::OnOpenAll()
{
    // The count is tested first, so that an empty table does not close the dialog.
    if (m_copy->GetStoryCount() == 0 || !Confirm())
        return;
    for (int32_t i = 0; i < m_project.GetStoryCount(); ++i)
        m_project.GetStory(i)->OpenWindow(false);
}
