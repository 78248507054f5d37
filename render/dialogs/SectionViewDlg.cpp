/*
 * Offers the project's section lines and the cameras found in its stories' drawing windows, then
 * cuts the chosen section as seen from the chosen camera. OnInitDialog fills both lists; section
 * rows match the project's vector, while camera rows match m_cameras, which is collected
 * alongside. OnOK turns the two selected rows into an index and a pointer, and RunSectionViewDlg
 * reads them after the dialog closes. The cameras are borrowed pointers to drawing objects, so
 * those objects must outlive the dialog and the cut.
 */
#include "render/dialogs/SectionViewDlg.h"

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/SectionFields.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/ModalDriver.h"
#include "render/LightSource.h"
#include "render/SectionJob.h"
#include "widgets/RunModal.h"

#include <QListWidget>

#include <array>
#include <string>

namespace {

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "Kesitler :", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {CSectionViewDlg::IDC_SECTIONS, DlgKind::ListBox, nullptr, 0, 0, nullptr, 240, 120, DLGF_OWNROW},
    {-1, DlgKind::Static, "Kameralar :", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {CSectionViewDlg::IDC_CAMERAS, DlgKind::ListBox, nullptr, 0, 0, nullptr, 240, 120, DLGF_OWNROW},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Returns the selected row, or -1 if the list is missing, nothing is selected or the row lies
// outside the count entries behind the list.
int SelectedRow(QListWidget* list, int count)
{
    if (!list || !list->currentItem() || !list->currentItem()->isSelected())
        return -1;
    const int row = list->currentRow();
    return row >= 0 && row < count ? row : -1;
}

} // namespace

CSectionViewDlg::CSectionViewDlg(QWidget* parent, int32_t kind)
    : CZelDialog(parent, IDD, kItems), m_kind(kind)
{
}

bool CSectionViewDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    setWindowTitle(QString::fromUtf8("Kesit Perspektif"));
    const CProject* project = CurrentProject();
    if (!project)
        return true;
    if (auto* list = Item<QListWidget>(IDC_SECTIONS)) {
        for (const SECTION_LINE& line : project->sectionLines) {
            // CRawRecord is given writable bytes, while the project is const here, so the name is
            // read from a copy.
            std::array<uint8_t, SECTION_LINE::kSettingsSize> copy = line.settings;
            list->addItem(QString::fromStdString(
                CRawRecord(copy.data(), copy.size()).GetText(SectionField::Name, SectionField::NameField)));
        }
        if (list->count() > 0)
            list->setCurrentRow(0);
    }
    auto* cameras = Item<QListWidget>(IDC_CAMERAS);
    m_cameras.clear();
    // Stops at kMaxCameras across all stories together: the inner loop breaks once the 255th
    // camera is in, and this condition then ends the outer loop. Stories without a drawing window
    // contribute none.
    for (int32_t i = 0; i < project->GetStoryCount() && int(m_cameras.size()) < kMaxCameras; ++i) {
        const CStory* story = project->GetStory(i);
        const CDrawWnd* window = story->GetWindow();
        if (!window)
            continue;
        for (const CDrawObject* object : window->GetObjects()) {
            if (object->GetType() != OBJ_LIGHT)
                continue;
            const auto* light = dynamic_cast<const CLightSource*>(object);
            // Light objects include ones that are not cameras; those are passed over.
            if (!light || !light->IsCamera())
                continue;
            // Each camera is stored in the same pass as its list entry, so row n of the list is
            // m_cameras[n]. Sorting or filtering one without the other would choose the wrong
            // camera.
            m_cameras.push_back(light);
            if (cameras)
                cameras->addItem(QString::fromStdString(std::to_string(light->GetNumber()) + " - " + story->GetName()));
            if (int(m_cameras.size()) >= kMaxCameras)
                break;
        }
    }
    if (cameras && cameras->count() > 0)
        cameras->setCurrentRow(0);
    return true;
}

void CSectionViewDlg::OnOK()
{
    const CProject* project = CurrentProject();
    m_section = project ? SelectedRow(Item<QListWidget>(IDC_SECTIONS), int(project->sectionLines.size())) : -1;
    const int camera = SelectedRow(Item<QListWidget>(IDC_CAMERAS), int(m_cameras.size()));
    // Without a selected camera the pointer is null, and the dialog still closes with OK; the
    // caller checks for that.
    m_camera = camera >= 0 ? m_cameras[size_t(camera)] : nullptr;
    CZelDialog::OnOK();
}

void RunSectionViewDlg(int32_t kind)
{
    CSectionViewDlg dialog(MainFrameWindow(), kind);
    // A cut needs both a section and a camera, so with either one missing this ends without a
    // message.
    if (RunModal(dialog) != IDOK || dialog.ChosenSection() < 0 || !dialog.ChosenCamera())
        return;
    CProject* project = CurrentProject();
    // The cut runs on the drawing window that is active after the dialog has closed, which need
    // not be the one whose story holds the camera.
    CDrawWnd* window = ProjectHost().GetActiveDrawWnd();
    if (!project || !window)
        return;
    CSectionJob job(&project->sectionLines[size_t(dialog.ChosenSection())], window,
                    CSectionJob::MODE_SECTION);
    job.CutSectionPerspective(dialog.ChosenCamera(), dialog.GetKind());
}
