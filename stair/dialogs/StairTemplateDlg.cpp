/*
 * Lets the user choose a stair template from a folder tree and hands back the definition read from
 * it. The dialog is reached through a chooser function installed during static initialisation.
 * OnOK loads the selected file into the dialog, and the caller moves the result out with
 * TakeDefinition after the modal run.
 */
#include "stair/dialogs/StairTemplateDlg.h"

#include "stair/StairDefinition.h"
#include "stair/StairDialogs.h"
#include "stair/StairTemplates.h"
#include "widgets/FolderTree.h"
#include "widgets/RunModal.h"

namespace {

const DLG_ITEM kItems[] = {
    {CStairTemplateDlg::IDC_TREE, DlgKind::Custom, nullptr, 0, 0, nullptr, 300, 360, DLGF_OWNROW},
    {IDOK, DlgKind::DefButton, "TAMAM"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

std::unique_ptr<CStairDefinition> RunStairTemplateDlg(CDrawWnd* /*window*/)
{
    CStairTemplateDlg dialog;
    if (RunModal(dialog) != IDOK)
        return nullptr;
    return dialog.TakeDefinition();
}

// The comma expression installs the chooser and then yields true, so the installing runs as this
// constant is initialised.
const bool g_installed = (SetStairTemplateChooser(&RunStairTemplateDlg), true);

} // namespace

CStairTemplateDlg::CStairTemplateDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    (void)g_installed;
    setWindowTitle(QString::fromUtf8("Merdiven Şablonu Seç"));
}

// Defined here, where CStairDefinition is complete, because the unique_ptr member has to delete
// one.
CStairTemplateDlg::~CStairTemplateDlg() = default;

bool CStairTemplateDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    m_tree = new CFolderTree(this);
    SubclassDlgItemHelper(m_tree, this, IDC_TREE);
    m_tree->CreateImageList(16, 16, 2, ICON_FOLDER);
    m_tree->AddIcon(ICON_FOLDER);
    m_tree->AddIcon(ICON_FILE);
    m_tree->AttachImageList();
    // The user's own templates join the shipped ones; one of a shipped name stands for it.
    QTreeWidgetItem* root = m_tree->FillFromPath(GetShippedStairFolder(), ".TWR", IDS_TREE_ROOT, ICON_FOLDER, ICON_FILE);
    m_tree->MergeFromPath(root, GetUserStairFolder(), ".TWR", ICON_FOLDER, ICON_FILE);
    m_tree->ExpandRoot();
    if (const std::string last = FindStairTemplateFile(GetLastStairTemplate()); !last.empty())
        m_tree->SelectPath(last);
    // A double click on a template chooses it as OK does.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // An item without a path, such as a folder, does not choose anything.
        if (m_tree->GetItemPath(item))
            OnOK();
    });
    return true;
}

void CStairTemplateDlg::OnOK()
{
    // Without a selected file, or when loading fails, the dialog stays open. The name is
    // remembered only after a successful load, and the definition is stored before the base class
    // ends the dialog.
    const std::string* path = m_tree ? m_tree->GetSelectedPath() : nullptr;
    if (!path)
        return;
    std::unique_ptr<CStairDefinition> definition = LoadStairTemplate(*path);
    if (!definition)
        return;
    SetLastStairTemplate(StairTemplateNameOfPath(*path));
    m_definition = std::move(definition);
    CZelDialog::OnOK();
}

std::unique_ptr<CStairDefinition> CStairTemplateDlg::TakeDefinition()
{
    // The dialog is left without a definition, so a second call gives null.
    return std::move(m_definition);
}
