/*
 * Lists the project's section lines and lets the user edit, delete or cut them, working on copies
 * until the dialog is accepted. OnInitDialog copies the lines and fills the list in the same
 * order, so a list row is also an index into m_sections; OnChange and OnDelete keep the two in
 * step. OnOK records the selected row and moves the copies into the project, and OnView does the
 * same after noting that a cut is wanted. OpenSectionList reads both results once the dialog has
 * closed and runs the cut.
 */
#include "render/dialogs/SectionListDlg.h"

#include "model/DrawWnd.h"
#include "model/SectionFields.h"
#include "model/Story.h"
#include "platform/ModalDriver.h"
#include "render/SectionJob.h"
#include "render/dialogs/SectionSheet.h"
#include "widgets/RunModal.h"

#include <QListWidget>

#include <cstring>

namespace {

const DLG_ITEM kItems[] = {
    {CSectionListDlg::IDC_LIST, DlgKind::ListBox, nullptr, 0, 0, nullptr, 240, 200, DLGF_OWNROW},
    {CSectionListDlg::IDC_CHANGE, DlgKind::Button, "&Değiştir"},
    {CSectionListDlg::IDC_DELETE, DlgKind::Button, "&Sil"},
    {CSectionListDlg::IDC_VIEW, DlgKind::Button, "&Görüntüle"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Reads the name out of a section's settings block. The block is copied because CRawRecord is
// given a pointer to writable bytes and the line is const; the copy has to live until GetText
// returns.
std::string NameOf(const SECTION_LINE& line)
{
    std::array<uint8_t, SECTION_LINE::kSettingsSize> copy = line.settings;
    return CRawRecord(copy.data(), copy.size()).GetText(SectionField::Name, SectionField::NameField);
}

void RepaintStories(CProject& project)
{
    for (int32_t i = 0; i < project.GetStoryCount(); ++i)
        if (CDrawWnd* window = project.GetStory(i)->GetWindow())
            window->Invalidate();
}

// Registers OpenSectionList as the handler of the section command while the program's static
// objects are initialised, so no other code has to call for it.
const bool g_installed = [] {
    SetWindowCommandHandler(CDrawWnd::ID_SECTION, &OpenSectionList);
    return true;
}();

} // namespace

CSectionListDlg::CSectionListDlg(CDrawWnd* window, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window)
{
}

bool CSectionListDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    setWindowTitle(QString::fromUtf8("Kesit Al"));
    CopySections();
    if (auto* list = Item<QListWidget>(IDC_LIST)) {
        for (const SECTION_LINE& line : m_sections)
            list->addItem(QString::fromStdString(NameOf(line)));
        // Gives Selection a row to find before the user has clicked anything.
        if (list->count() > 0)
            list->setCurrentRow(0);
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnView(); });
    }
    return true;
}

void CSectionListDlg::CopySections()
{
    const CProject* project = CurrentProject();
    m_sections = project ? project->sectionLines : std::vector<SECTION_LINE>{};
}

int CSectionListDlg::Selection() const
{
    auto* list = const_cast<CSectionListDlg*>(this)->Item<QListWidget>(IDC_LIST);
    // An item can be current without being selected, so both are tested; -1 means there is nothing
    // to act on.
    if (!list || !list->currentItem() || !list->currentItem()->isSelected())
        return -1;
    const int row = list->currentRow();
    return row >= 0 && row < int(m_sections.size()) ? row : -1;
}

bool CSectionListDlg::OnCommand(int id, int code)
{
    switch (id) {
    case IDC_CHANGE: OnChange(); return true;
    case IDC_DELETE: OnDelete(); return true;
    case IDC_VIEW: OnView(); return true;
    default: return CZelDialog::OnCommand(id, code);
    }
}

void CSectionListDlg::OnChange()
{
    const int row = Selection();
    if (row < 0)
        return;
    // The sheet edits the global record: the copy goes in, and the global values come back
    // whatever the answer.
    CRawRecord global = TheSettings().Record(SECTION_DEFAULTS);
    std::array<uint8_t, SECTION_LINE::kSettingsSize> saved{};
    std::memcpy(saved.data(), global.Data(), saved.size());
    SECTION_LINE& line = m_sections[size_t(row)];
    std::memcpy(global.Data(), line.settings.data(), saved.size());
    CSectionSheet sheet(this);
    if (RunModal(sheet) == IDOK) {
        // Has to come before the restore at the end, which overwrites the edited values in the
        // global record.
        std::memcpy(line.settings.data(), global.Data(), saved.size());
        m_changed = true;
        if (auto* list = Item<QListWidget>(IDC_LIST)) {
            list->item(row)->setText(QString::fromStdString(NameOf(line)));
            list->setCurrentRow(row);
        }
    }
    std::memcpy(global.Data(), saved.data(), saved.size());
}

void CSectionListDlg::OnDelete()
{
    const int row = Selection();
    if (row < 0)
        return;
    m_sections.erase(m_sections.begin() + row);
    m_changed = true;
    if (auto* list = Item<QListWidget>(IDC_LIST)) {
        delete list->takeItem(row);
        // The list moves to the first remaining row, not to the neighbour of the deleted one.
        if (list->count() > 0)
            list->setCurrentRow(0);
    }
}

void CSectionListDlg::OnOK()
{
    // Must be read before CommitSections, which empties m_sections; Selection checks the row
    // against that vector's size and would then return -1. The index stays good for the project's
    // list, as the order does not change.
    m_chosen = m_sections.empty() ? -1 : Selection();
    CommitSections();
    CZelDialog::OnOK();
}

void CSectionListDlg::OnView()
{
    // Set before OnOK closes the dialog, so the caller can tell viewing from a plain OK. With no
    // row selected the dialog still closes, and OpenSectionList stops at the index -1.
    m_view = true;
    OnOK();
}

void CSectionListDlg::CommitSections()
{
    CProject* project = CurrentProject();
    if (!project)
        return;
    project->sectionLines = std::move(m_sections);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    m_sections.clear();
    // The lines are replaced in any case, but only a change or a deletion marks the project as
    // modified.
    if (m_changed)
        project->SetModified(true);
    RepaintStories(*project);
}

void OpenSectionList(CDrawWnd& window)
{
    (void)g_installed;
    CSectionListDlg dialog(&window, MainFrameWindow());
    if (RunModal(dialog) != IDOK || !dialog.ViewChosen() || dialog.Chosen() < 0)
        return;
    CProject* project = CurrentProject();
    if (!project || dialog.Chosen() >= int(project->sectionLines.size()))
        return;
    // The job gets a pointer into the project's own vector, so the cut works on the committed line
    // and not on a working copy.
    CSectionJob(&project->sectionLines[size_t(dialog.Chosen())], &window, CSectionJob::MODE_SECTION)
        .CutSection();
}
