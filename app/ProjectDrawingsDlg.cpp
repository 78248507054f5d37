/*
 * Lists the project's drawing windows and lets the user open, close, delete or raise them.
 * FillList builds the list rows and m_rows in one pass, and the handlers turn a selected row into
 * its window through WindowOfRow, so the two must stay in step until the next FillList. Frames are
 * opened, closed and activated through ProjectHost, and closing one can take its drawing out of
 * the project. After a close the handlers therefore look the pointer up with IsProjectWindow
 * before they use the window again.
 */
#include "app/ProjectDrawingsDlg.h"

#include "widgets/ActionListCtrl.h"
#include "widgets/IconResources.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Story.h"
#include "utilities/MessageBoxes.h"

#include <vector>

namespace {

const DLG_ITEM kItems[] = {
    {.id = CProjectDrawingsDlg::IDC_LIST, .kind = DlgKind::Custom, .width = 363, .height = 330,
     .flags = DLGF_OWNROW},
    {IDOK, DlgKind::DefButton, "Tamam"},
};

// Null when the project has no base story or that story has no window; no listed window matches it
// then.
const CDrawWnd* BaseStoryWindow(const CProject& project)
{
    const CStory* base = project.GetStory(project.GetBaseStoryIndex());
    return base ? base->GetWindow() : nullptr;
}

// Compares addresses only and never reads through the pointer, so it can be asked about a window
// that may already be gone.
bool IsProjectWindow(const CProject& project, const CDrawWnd* window)
{
    for (int32_t i = 0; i < project.GetWindowCount(); ++i)
        if (project.GetWindow(i) == window)
            return true;
    return false;
}

} // namespace

CProjectDrawingsDlg::CProjectDrawingsDlg(CProject& project, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_project(project)
{
    setWindowTitle(QString::fromUtf8("Proje Çizimleri"));
    SubclassDlgItemHelper(new CActionListCtrl(this), this, IDC_LIST);
}

CActionListCtrl* CProjectDrawingsDlg::List() const
{
    return Item<CActionListCtrl>(IDC_LIST);
}

bool CProjectDrawingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    CActionListCtrl* list = List();
    list->AddColumn(IDS_COL_TITLE, 0.7);
    list->AddColumn(IDS_COL_STATE, 0.25);
    list->CreateImageList(16, 16, 3);
    // The order of these calls gives the image numbers: story plan 0, plain drawing 1, base story
    // 2, as in the IMAGE_ constants that FillList passes.
    list->AddIcon(IDI_STORY_PLAN);
    list->AddIcon(IDI_PLAIN_DRAWING);
    list->AddIcon(IDI_BASE_STORY_PLAN);
    list->SetImageList(true);
    list->AddMenuItem(ID_DELETE, IDS_MENU_DELETE);
    list->AddMenuItem(ID_TOGGLE_OPEN, IDS_MENU_TOGGLE);
    list->AddMenuItem(ID_BRING_TO_FRONT, IDS_MENU_FRONT);
    FillList();
    return true;
}

CDrawWnd* CProjectDrawingsDlg::WindowOfRow(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)] : nullptr;
}

void CProjectDrawingsDlg::FillList()
{
    CActionListCtrl* list = List();
    list->DeleteAllItems();
    m_rows.clear();
    const CDrawWnd* base = BaseStoryWindow(m_project);
    for (int32_t i = 0; i < m_project.GetWindowCount(); ++i) {
        CDrawWnd* window = m_project.GetWindow(i);
        if (!window)
            continue;
        // Null windows are skipped for both the list and m_rows, so a row number is not a project
        // index: with windows A, null, C the last one has project index 2 but row 1.
        m_rows.push_back(window);
        int image = window->GetWindowKind() == CDrawWnd::KIND_STORY_PLAN ? IMAGE_STORY : IMAGE_PLAIN;
        if (window == base)
            image = IMAGE_BASE_STORY;
        const int row = list->AddItem(window->GetTitle(), image);
        list->SetItemTextId(row, COL_STATE, window->FrameExists() ? IDS_OPEN : IDS_CLOSED);
    }
}

// The list's menu choices arrive as the code together with the list's id, and a double click
// shares the toggle's case.
bool CProjectDrawingsDlg::OnCommand(int id, int code)
{
    if (id != IDC_LIST)
        return false;
    switch (code) {
    case CActionListCtrl::NOTIFY_DOUBLE_CLICK:
    case ID_TOGGLE_OPEN: OnToggleOpen(); return true;
    case ID_DELETE: OnDelete(); return true;
    case ID_BRING_TO_FRONT: OnBringToFront(); return true;
    default: return false;
    }
}

void CProjectDrawingsDlg::OnToggleOpen()
{
    CActionListCtrl* list = List();
    if (list->GetFirstSelected() < 0)
        return;
    CProjectHost& host = ProjectHost();
    bool dropped = false;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        CDrawWnd* window = list->IsSelected(row) ? WindowOfRow(row) : nullptr;
        if (!window)
            continue;
        if (!window->FrameExists()) {
            host.CreateFrame(*window, false);
        } else {
            host.CloseFrame(*window);
            // A plain drawing asked whether it stays may have left the project with its frame.
            if (!IsProjectWindow(m_project, window)) {
                // The row is emptied rather than erased, which keeps the later rows matched to
                // their windows while the loop runs; the refill waits until after it.
                m_rows[size_t(row)] = nullptr;
                dropped = true;
                continue;
            }
        }
        // It may also have refused to close: the state shows what is.
        list->SetItemTextId(row, COL_STATE, window->FrameExists() ? IDS_OPEN : IDS_CLOSED);
    }
    if (dropped)
        FillList();
}

void CProjectDrawingsDlg::OnDelete()
{
    CActionListCtrl* list = List();
    if (list->GetFirstSelected() < 0)
        return;
    if (MessageBoxResFor(this, IDS_CANNOT_UNDO, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The windows are marked first: removing one renumbers the rest.
    const CDrawWnd* base = BaseStoryWindow(m_project);
    // The base story's plan is left out here without a message, even when it is selected along
    // with others.
    std::vector<CDrawWnd*> marked;
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->IsSelected(row))
            if (CDrawWnd* window = WindowOfRow(row); window && window != base)
                marked.push_back(window);
    bool storiesRemoved = false;
    for (CDrawWnd* window : marked) {
        if (window->FrameExists())
            ProjectHost().CloseFrame(*window);
        // A frame that refused to close keeps its drawing; one that let it go with its close
        // took it out of the project already.
        if (!IsProjectWindow(m_project, window) || window->FrameExists())
            continue;
        // A story plan goes with its whole story if the story's index lies below the story count;
        // other drawings are just closed as windows.
        if (CStory* story = window->GetStory();
            window->GetWindowKind() == CDrawWnd::KIND_STORY_PLAN && story &&
            m_project.IndexOfStory(story) < m_project.GetStoryCount()) {
            m_project.RemoveStory(story);
            storiesRemoved = true;
        } else {
            m_project.CloseWindow(window);
        }
    }
    // The stories left keep standing on each other.
    if (storiesRemoved)
        m_project.UpdateElevations();
    FillList();
    m_project.SetModified(true);
}

void CProjectDrawingsDlg::OnBringToFront()
{
    CActionListCtrl* list = List();
    const int row = list->GetFirstSelected();
    CDrawWnd* window = row < 0 ? nullptr : WindowOfRow(row);
    if (!window)
        return;
    // Only the first selected row is used. A closed drawing gets its frame first, so that there is
    // one to activate.
    if (!window->FrameExists())
        ProjectHost().CreateFrame(*window, false);
    ProjectHost().ActivateFrame(*window);
    list->SetItemTextId(row, COL_STATE, IDS_OPEN);
}
