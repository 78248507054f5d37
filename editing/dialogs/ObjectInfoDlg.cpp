/*
 * Shows the values of one drawing object in a modal sheet, and during static initialisation
 * registers the function that runs it, so the sheet is reached through that runner.
 */
#include "editing/dialogs/ObjectInfoDlg.h"

#include "editing/ObjectInfoDialog.h"
#include "editing/OinfoCommand.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// The text item's size is twice its dialog units: 291 x 2 = 582, 153 x 2 = 306.
const DLG_ITEM kItems[] = {
    {CObjectInfoDlg::IDC_FRAME, DlgKind::Group, ""},
    // 291 x 153 dialog units.
    {CObjectInfoDlg::IDC_TEXT, DlgKind::Static, "", 0, CObjectInfoDlg::IDC_FRAME, nullptr, 582, 306, DLGF_OWNROW},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Any result but IDOK becomes 2.
int RunObjectInfoDlg(const CDrawObject& object)
{
    CObjectInfoDlg dialog(object);
    return RunModal(dialog) == IDOK ? 1 : 2;
}

// The comma expression makes registration a side effect of initialising this constant, which is
// then true.
const bool g_installed = (SetObjectInfoDialogRunner(&RunObjectInfoDlg), true);

}  // namespace

// Holds a reference, not a copy: the object must outlive the dialog.
CObjectInfoDlg::CObjectInfoDlg(const CDrawObject& object, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_object(object)
{
    (void)g_installed;
    setWindowTitle(QString::fromUtf8("Obje Bilgileri"));
}

bool CObjectInfoDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    // If the label is not found, the text is skipped and initialisation still succeeds.
    if (auto* text = Item<QLabel>(IDC_TEXT)) {
        text->setText(QString::fromStdString(COinfoCommand::InfoText(m_object)));
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return true;
}

// The sheet is only read: a click anywhere answers it.
void CObjectInfoDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        EndDialog(IDOK);
    else if (event->button() == Qt::RightButton)
        EndDialog(IDCANCEL);
    else
        CZelDialog::mousePressEvent(event);
}
