/*
 * Shows the current DXF options as two pairs of radio buttons and stores the user's choice again
 * on OK. The options are read with GetDxfOptions() when the dialog opens and go back through
 * SetDxfOptions() only from OnOK(), so cancelling changes nothing. The runner is registered during
 * static initialisation for use by the exports.
 */
#include "app/DxfOptionsDlg.h"

#include "view/DxfExport.h"

namespace {

const DLG_ITEM kItems[] = {
    {CDxfOptionsDlg::IDC_OBJECTS_GROUP, DlgKind::Group, "Objeler :"},
    {CDxfOptionsDlg::IDC_AS_BLOCKS, DlgKind::Radio, "&Blok olarak aktar", 0,
     CDxfOptionsDlg::IDC_OBJECTS_GROUP},
    {CDxfOptionsDlg::IDC_AS_ENTITIES, DlgKind::Radio, "&Ayrı çizgi objeleri olarak aktar", 0,
     CDxfOptionsDlg::IDC_OBJECTS_GROUP},
    {CDxfOptionsDlg::IDC_FONTS_GROUP, DlgKind::Group, "Fontlar :"},
    {CDxfOptionsDlg::IDC_FONT_OUTLINES, DlgKind::Radio, "&Dış çizgi olarak aktar", 0,
     CDxfOptionsDlg::IDC_FONTS_GROUP},
    {CDxfOptionsDlg::IDC_FONT_TEXTS, DlgKind::Radio, "A&utoCAD standard fontu olarak aktar", 0,
     CDxfOptionsDlg::IDC_FONTS_GROUP},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The application's options dialog for every DXF export.
const bool g_installed = (SetDxfOptionsDialog(&RunDxfOptionsDialog), true);

} // namespace

CDxfOptionsDlg::CDxfOptionsDlg(CDrawWnd* owner, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_owner(owner)
{
    setWindowTitle(QString::fromUtf8("DXF Çıktı Seçenekleri"));
}

bool CDxfOptionsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const DXF_OPTIONS options = GetDxfOptions();
    // One button of each pair is ticked, so a choice shows in both groups from the start.
    CheckDlgButton(options.objectsAsBlocks ? IDC_AS_BLOCKS : IDC_AS_ENTITIES, BST_CHECKED);
    CheckDlgButton(options.fontsAsOutlines ? IDC_FONT_OUTLINES : IDC_FONT_TEXTS, BST_CHECKED);
    return true;
}

void CDxfOptionsDlg::OnOK()
{
    DXF_OPTIONS options;
    // Only the first button of each pair is asked; if it is not ticked, the other choice is taken.
    options.objectsAsBlocks = IsDlgButtonChecked(IDC_AS_BLOCKS) == BST_CHECKED;
    options.fontsAsOutlines = IsDlgButtonChecked(IDC_FONT_OUTLINES) == BST_CHECKED;
    CZelDialog::OnOK();
    // The controls were read before the base class handled OK; the result is stored afterwards.
    SetDxfOptions(options);
}

bool RunDxfOptionsDialog(CDrawWnd& window)
{
    (void)g_installed;
    CDxfOptionsDlg dialog(&window, MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
