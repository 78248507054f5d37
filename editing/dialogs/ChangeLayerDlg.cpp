/*
 * Lets the user pick one of the window's layers for a set of objects and returns its name as text.
 * The runner installed at static initialisation builds the dialog, runs it and copies the choice
 * out, so the calling command needs no knowledge of this class.
 */
#include "editing/dialogs/ChangeLayerDlg.h"

#include "editing/ChangeLayerDialog.h"
#include "editing/SetlayerCommand.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"

#include <QListWidget>

namespace {

const DLG_ITEM kItems[] = {
    {CChangeLayerDlg::IDC_LABEL, DlgKind::Static, "Yeni Katman:", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {CChangeLayerDlg::IDC_LAYERS, DlgKind::ListBox, nullptr, 0, 0, nullptr, 220, 460, DLGF_OWNROW},
    {IDOK, DlgKind::DefButton, "TAMAM"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

bool RunChangeLayerDlg(CDrawWnd* window, const std::vector<CDrawObject*>& objects, std::string& layerName)
{
    CChangeLayerDlg dialog(window, objects);
    if (RunModal(dialog) != IDOK)
        return false;
    // Written on OK only, so a cancel leaves the caller's string as it was. The name can be empty
    // here, when OK came with no layer selected.
    layerName = dialog.Chosen();
    return true;
}

// The comma expression turns a call made for its effect into an initialiser.
const bool g_installed = (SetChangeLayerDialogRunner(&RunChangeLayerDlg), true);

}  // namespace

// m_objects is a reference to the caller's vector, which must therefore outlive the dialog.
CChangeLayerDlg::CChangeLayerDlg(CDrawWnd* window, const std::vector<CDrawObject*>& objects, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window), m_objects(objects)
{
    (void)g_installed;
    setWindowTitle(QString::fromUtf8("Obje Katmanı Değiştir"));
}

bool CChangeLayerDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    auto* list = Item<QListWidget>(IDC_LAYERS);
    if (!list)
        return true;
    const CLayerTable& layers = m_window->GetLayerTable();
    for (int i = 0; i < layers.GetCount(); ++i)
        list->addItem(QString::fromStdString(layers.GetLayer(i)->GetName()));
    const std::string shared = CSetlayerCommand::SharedLayerName(*m_window, m_objects);
    if (!shared.empty()) {
        const auto found = list->findItems(QString::fromStdString(shared), Qt::MatchExactly);
        if (!found.isEmpty())
            list->setCurrentItem(found.front());
    }
    // A double click chooses as OK does.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    return true;
}

void CChangeLayerDlg::OnOK()
{
    auto* list = Item<QListWidget>(IDC_LAYERS);
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    // A list can have a current row that is not selected, so both are tested; otherwise a layer
    // that is not highlighted could be returned.
    m_chosen = item && item->isSelected() ? item->text().toStdString() : std::string();
    CZelDialog::OnOK();
}
