/*
 * Edits go to m_working, a clone of the window's layer table made when the dialog opens, and reach
 * the window only in OnOK, so Cancel drops them. Grid row i stands for layer i of that clone:
 * adding and deleting change both together, and the clone is not sorted again until OnOK. Button
 * clicks arrive through OnCommand and cell edits through OnCellInfo. Two hooks installed from
 * outside let OnOK record undo and refresh the layer box.
 */
#include "app/LayerDialog.h"

#include "app/DesignerApp.h"
#include "widgets/GridListCtrl.h"
#include "app/MainFrame.h"
#include "utilities/MessageBoxes.h"
#include "model/LayerTable.h"
#include "platform/StringTable.h"
#include "model/DrawWnd.h"

namespace {

enum : int {
    IDS_LAYER_TITLE = 106,
    IDS_SAME_NAME = 7,
    IDS_STANDARD_NOT_DELETED = 9,
    IDS_SKETCH_NOT_DELETED = 57738,
    IDS_COL_NAME = 114,
    IDS_COL_ON = 115,
    IDS_NEW_LAYER = 119,
    IDS_DELETE_QUESTION = 120,
    IDS_COL_LOCKED = 121,
};

const DLG_ITEM kItems[] = {
    {.id = CLayerDialog::IDC_GRID, .kind = DlgKind::Grid, .width = 380, .height = 320},
    {.id = IDOK, .kind = DlgKind::DefButton, .text = "Tamam"},
    {.id = IDCANCEL, .kind = DlgKind::Button, .text = "İptal"},
    {.id = CLayerDialog::IDC_NEW, .kind = DlgKind::Button, .text = "&Yeni"},
    {.id = CLayerDialog::IDC_DELETE, .kind = DlgKind::Button, .text = "&Sil"},
    {.id = CLayerDialog::IDC_ALL_ON, .kind = DlgKind::Button, .text = "Hepsini &Aç"},
    {.id = CLayerDialog::IDC_ALL_OFF, .kind = DlgKind::Button, .text = "&Hepsini Kapat"},
    {.id = CLayerDialog::IDC_ALL_LOCKED, .kind = DlgKind::Button, .text = "Hepsini &Kilitle"},
    {.id = CLayerDialog::IDC_ALL_FREE, .kind = DlgKind::Button, .text = "Hepsini &Çöz"},
};

// Both hooks are shared by all instances of the dialog; installing one replaces the earlier, and
// an empty one is skipped in OnOK.
CLayerDialog::UndoRecorder g_undoRecorder;
CLayerDialog::LayerBoxRefresher g_layerBoxRefresher;

} // namespace

void CLayerDialog::SetUndoRecorder(UndoRecorder recorder)
{
    g_undoRecorder = std::move(recorder);
}

void CLayerDialog::SetLayerBoxRefresher(LayerBoxRefresher refresher)
{
    g_layerBoxRefresher = std::move(refresher);
}

CLayerDialog::CLayerDialog(CDrawWnd& window, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window)
{
    setWindowTitle(QString::fromUtf8("Katman Ayarları"));
}

// Defined here because the header only forward-declares CLayerTable, and unique_ptr needs the
// complete type to delete it.
CLayerDialog::~CLayerDialog() = default;

CGridListCtrl* CLayerDialog::Grid() const
{
    return Item<CGridListCtrl>(IDC_GRID);
}

bool CLayerDialog::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    // This sorts the window's own table before cloning it, so the sorted order stays even after
    // Cancel.
    m_window.GetLayerTable().SortByName();
    m_working = m_window.GetLayerTable().Clone();
    CGridListCtrl* grid = Grid();
    // Columns must be inserted in the order of COL_NAME, COL_ON and COL_LOCKED, since those values
    // address the cells.
    grid->InsertColumnRelative(IDS_COL_NAME, 0.6, false, CGridListCtrl::ALIGN_LEFT, CGridListCtrl::kTextColumn);
    grid->InsertColumnRelative(IDS_COL_ON, 0.2, false, CGridListCtrl::ALIGN_CENTER, CGridListCtrl::kCheckColumn);
    grid->InsertColumnId(IDS_COL_LOCKED, false, CGridListCtrl::ALIGN_CENTER, CGridListCtrl::kCheckColumn);
    // The locked column shows a padlock, closed or open.
    grid->m_tickedImage[COL_LOCKED] = 4;
    grid->m_untickedImage[COL_LOCKED] = 5;
    grid->SetRowCount(m_working->GetCount());
    for (int row = 0; row < m_working->GetCount(); ++row)
        FillRow(row);
    return true;
}

void CLayerDialog::FillRow(int row)
{
    CGridListCtrl* grid = Grid();
    const CLayer* layer = m_working->GetLayer(row);
    grid->SetCellText(row, COL_NAME, layer->GetName());
    grid->SetCellCheck(row, COL_ON, layer->IsOn());
    grid->SetCellCheck(row, COL_LOCKED, layer->IsLocked());
}

bool CLayerDialog::OnCommand(int id, int code)
{
    // The handlers use m_working without a check, so clicks are turned away here while there is no
    // working table.
    if (code != BN_CLICKED || !m_working)
        return false;
    switch (id) {
    case IDC_NEW: OnNewLayer(); return true;
    case IDC_DELETE: OnDeleteLayer(); return true;
    case IDC_ALL_ON: SetAllOn(true); return true;
    case IDC_ALL_OFF: SetAllOn(false); return true;
    case IDC_ALL_LOCKED: SetAllLocked(true); return true;
    case IDC_ALL_FREE: SetAllLocked(false); return true;
    default: return false;
    }
}

void CLayerDialog::OnNewLayer()
{
    const std::string base = ResText(IDS_NEW_LAYER);
    std::string name = base;
    // Tries the plain base name first, then adds numbers: if "X" and "X1" exist, the new layer
    // becomes "X2".
    for (int n = 1; m_working->FindByName(name, false); ++n)
        name = base + std::to_string(n);
    m_working->AddLayer(name);
    CGridListCtrl* grid = Grid();
    // The row count before appending is the new row's index, which must equal the new layer's
    // index in m_working for FillRow to read it.
    const int row = grid->GetRowCount();
    grid->AppendRow();
    FillRow(row);
    grid->SelectCell(row, COL_NAME);
    grid->scrollToBottom();
    grid->EditCellText(row, COL_NAME, false);
}

void CLayerDialog::OnDeleteLayer()
{
    CGridListCtrl* grid = Grid();
    const int row = grid->GetFirstSelectedRow();
    if (row < 0 || row >= m_working->GetCount())
        return;
    // The two protected layers are recognised by position, not by name or id, so they must stand
    // first in the working table.
    if (row == 0) {
        MessageBoxResFor(this, IDS_STANDARD_NOT_DELETED, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (row == 1) {
        MessageBoxResFor(this, IDS_SKETCH_NOT_DELETED, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CLayer* layer = m_working->GetLayer(row);
    std::string question;
    FormatResString(question, IDS_DELETE_QUESTION, layer->GetName().c_str());
    if (MessageBoxTextFor(this, question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A cell edit still open is ended while its row and layer exist.
    grid->EndCellEdit(true);
    m_working->RemoveLayer(layer->GetId());
    grid->DeleteRow(row);
    // The next row has moved up into this index. Of 5 rows, deleting row 3 selects the former row
    // 4; deleting row 4 leaves 4 rows and selects nothing.
    if (row < grid->GetRowCount())
        grid->SelectCell(row, grid->GetCurrentColumn());
}

int CLayerDialog::OnCellInfo(CCellInfo& info)
{
    CGridListCtrl* grid = Grid();
    if (!m_working || !grid->IsFromControl(info) || !CGridListCtrl::IsCheckNotify(info))
        return 0;
    if (info.row < 0 || info.row >= m_working->GetCount())
        return 0;
    CLayer* layer = m_working->GetLayer(info.row);
    switch (info.column) {
    case COL_NAME: {
        const CLayer* same = m_working->FindByName(info.text, false);
        // Finding the layer itself is no clash, so confirming an unchanged name passes. Another
        // layer's name is refused and the cell gets the stored one back.
        if (same && same != layer) {
            MessageBoxResFor(this, IDS_SAME_NAME, MB_OK | MB_ICONINFORMATION);
            grid->SetCellText(info.row, COL_NAME, layer->GetName());
            return 0;
        }
        layer->SetName(info.text);
        info.text = layer->GetName(); // the cell shows the name as stored (at most 127 characters)
        return 1;
    }
    case COL_ON: layer->SetOn(grid->GetCellCheck(info.row, COL_ON)); return 1;
    case COL_LOCKED: layer->SetLocked(grid->GetCellCheck(info.row, COL_LOCKED)); return 1;
    default: return 0;
    }
}

void CLayerDialog::SetAllOn(bool on)
{
    for (int row = 0; row < m_working->GetCount(); ++row) {
        m_working->GetLayer(row)->SetOn(on);
        Grid()->SetCellCheck(row, COL_ON, on);
    }
}

void CLayerDialog::SetAllLocked(bool locked)
{
    for (int row = 0; row < m_working->GetCount(); ++row) {
        m_working->GetLayer(row)->SetLocked(locked);
        Grid()->SetCellCheck(row, COL_LOCKED, locked);
    }
}

void CLayerDialog::OnOK()
{
    // With no working table there is nothing to apply, so the dialog just closes.
    if (!m_working) {
        CZelDialog::OnOK();
        return;
    }
    // A name still being typed counts as entered.
    Grid()->EndCellEdit(false);
    // Must run before SetLayerTable below, while the window still holds the table that undo brings
    // back.
    if (g_undoRecorder)
        g_undoRecorder(m_window, m_window.GetLayerTable().Clone());
    m_working->SortByName();
    // The window and the application each get their own clone, so neither shares a table with the
    // other or with the dialog.
    m_window.SetLayerTable(m_working->Clone());
    if (HasApp())
        TheApp().SetLayerTable(m_working->Clone());
    // Runs after the replacement so that the box is filled from the new table.
    if (g_layerBoxRefresher)
        g_layerBoxRefresher(m_window);
    CZelDialog::OnOK();
    if (HasApp() && TheApp().MainFrame())
        TheApp().MainFrame()->SetPictureWindowsNeedRefresh(true);
}

void CLayerDialog::done(int result)
{
    // However the dialog ends, the working table goes.
    CZelDialog::done(result);
    // From here on OnCommand and OnCellInfo ignore late notices, because both test for a null
    // table.
    m_working.reset();
}
