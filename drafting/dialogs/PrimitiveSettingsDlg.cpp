/*
 * Lets the user edit the colour, line type and thickness held in the drafting defaults. Opening
 * copies the current defaults into the controls; OK reads the controls back over a fresh copy and
 * stores it whole, so nothing is changed before then. The runner at the end is registered during
 * static initialisation, which is how the placing commands reach the dialog.
 */
#include "drafting/dialogs/PrimitiveSettingsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/LineTypeCombo.h"
#include "drafting/PrimitiveObjects.h"
#include "model/MainFrameServices.h"

#include <QComboBox>

#include <cstdlib>

namespace {

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "&Renk :"},
    {CPrimitiveSettingsDlg::IDC_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Çizgi &Tipi :"},
    {CPrimitiveSettingsDlg::IDC_LINE_TYPE, DlgKind::Combo},
    {-1, DlgKind::Static, "Çizgi &Kalınlığı :"},
    {CPrimitiveSettingsDlg::IDC_THICKNESS, DlgKind::ComboEdit},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The first entry from the top whose text begins with the name (letter case aside); -1 when
// none does.
int FirstMatching(const QComboBox& combo, const QString& name)
{
    // The prefix test lets a name that OnOK cut to kLineTypeChars still find its longer entry;
    // when several entries share the prefix, the uppermost wins.
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i).startsWith(name, Qt::CaseInsensitive))
            return i;
    return -1;
}

// The settings button of every placing command's toolbar opens this dialog.
const bool g_installed = (SetPrimitiveSettingsDialog(&RunPrimitiveSettingsDialog), true);

}  // namespace

CPrimitiveSettingsDlg::CPrimitiveSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("İlkel Obje Ayarları"));
}

bool CPrimitiveSettingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const PRIMITIVE_DEFAULTS defaults = GetPrimitiveDefaults();
    if (auto* colour = Item<CColorButton>(IDC_COLOUR))
        colour->SetColor(defaults.colour);
    if (auto* lineType = Item<QComboBox>(IDC_LINE_TYPE)) {
        FillLineTypeCombo(lineType);
        const QString name = QString::fromStdString(defaults.lineTypeName);
        // Every text starts with the empty string, so without this check an empty name would
        // select entry 0 instead of none.
        lineType->setCurrentIndex(name.isEmpty() ? -1 : FirstMatching(*lineType, name));
    }
    if (auto* thickness = Item<QComboBox>(IDC_THICKNESS)) {
        for (int i = 1; i <= kMaxListedThickness; ++i)
            thickness->addItem(QString::number(i));
        // findText compares the whole text, so 3 finds "3" and not "30"; a width outside 1 to 30
        // gives -1 and leaves the box blank.
        const int index = thickness->findText(QString::number(defaults.lineThickness));
        thickness->setCurrentIndex(index);
        if (index < 0)
            thickness->setEditText(QString());
    }
    return true;
}

void CPrimitiveSettingsDlg::OnOK()
{
    // Starting from the current values keeps whatever the controls below do not set.
    PRIMITIVE_DEFAULTS defaults = GetPrimitiveDefaults();
    if (auto* colour = Item<CColorButton>(IDC_COLOUR))
        defaults.colour = colour->GetColor();
    defaults.lineTypeName = GetDlgItemText(IDC_LINE_TYPE).substr(0, kLineTypeChars);
    // Text that is no number gives 0, as the C library reads it.
    defaults.lineThickness = std::atoi(GetDlgItemText(IDC_THICKNESS).substr(0, kThicknessChars).c_str());
    SetPrimitiveDefaults(defaults);
    CZelDialog::OnOK();
}

bool RunPrimitiveSettingsDialog(CDrawWnd& /*window*/)
{
    (void)g_installed;
    CPrimitiveSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
