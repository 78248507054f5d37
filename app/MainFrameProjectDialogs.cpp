// The main frame's project dialogs: project information, the story table and the list of
// the project's drawings. The menu keeps them disabled while no project is open.

#include "app/MainFrame.h"
#include "app/ProjectDrawingsDlg.h"
#include "app/ProjectInfoDlg.h"
#include "widgets/RunModal.h"
#include "app/StoryTableDlg.h"
#include "model/Project.h"

void CMainFrame::OnProjectInfo()
{
    if (CProject* project = CurrentProject()) {
        CProjectInfoDlg dialog(*project, this);
        RunModal(dialog);
    }
}

void CMainFrame::OnStoryTable()
{
    if (CProject* project = CurrentProject()) {
        CStoryTableDlg dialog(*project, this);
        RunModal(dialog);
    }
}

void CMainFrame::OnProjectDrawings()
{
    if (CProject* project = CurrentProject()) {
        CProjectDrawingsDlg dialog(*project, this);
        RunModal(dialog);
    }
}
