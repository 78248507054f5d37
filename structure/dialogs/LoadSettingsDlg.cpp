/*
 * Edits the default load values straight in the settings record LOAD_DEFAULTS. OnInitDialog copies
 * the record into the controls and OnOK copies them back, so a cancel leaves it unchanged. The
 * check box takes a detour through m_disp and DoDataExchange, which fixes the order of the steps
 * in both methods. RunLoadSettingsDlg is installed during static initialisation as the dialog for
 * the object edit of loads.
 */
#include "structure/dialogs/LoadSettingsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/RunModal.h"
#include "model/Settings.h"
#include "structure/Load.h"

namespace {

// There is no minus sign here, so a negative load cannot be typed.
constexpr const char* kNumbers = "0123456789.";

const DLG_ITEM kItems[] = {
    {CLoadSettingsDlg::IDC_POINT_GROUP, DlgKind::Group, "Noktasal Yükler :"},
    {-1, DlgKind::Static, "G :", 0, CLoadSettingsDlg::IDC_POINT_GROUP},
    {CLoadSettingsDlg::IDC_POINT_G, DlgKind::Edit, nullptr, 0, CLoadSettingsDlg::IDC_POINT_GROUP,
     kNumbers},
    {-1, DlgKind::Static, "Q :", 0, CLoadSettingsDlg::IDC_POINT_GROUP},
    {CLoadSettingsDlg::IDC_POINT_Q, DlgKind::Edit, nullptr, 0, CLoadSettingsDlg::IDC_POINT_GROUP,
     kNumbers},
    {CLoadSettingsDlg::IDC_LINE_GROUP, DlgKind::Group, "Çizgisel Yükler :"},
    {-1, DlgKind::Static, "G :", 0, CLoadSettingsDlg::IDC_LINE_GROUP},
    {CLoadSettingsDlg::IDC_LINE_G, DlgKind::Edit, nullptr, 0, CLoadSettingsDlg::IDC_LINE_GROUP,
     kNumbers},
    {-1, DlgKind::Static, "Q :", 0, CLoadSettingsDlg::IDC_LINE_GROUP},
    {CLoadSettingsDlg::IDC_LINE_Q, DlgKind::Edit, nullptr, 0, CLoadSettingsDlg::IDC_LINE_GROUP,
     kNumbers},
    {CLoadSettingsDlg::IDC_COLOUR_GROUP, DlgKind::Group, "Renk :"},
    {CLoadSettingsDlg::IDC_COLOUR, DlgKind::ColorButton, nullptr, 0,
     CLoadSettingsDlg::IDC_COLOUR_GROUP},
    {CLoadSettingsDlg::IDC_DISP, DlgKind::Check,
     "&Tekil yüklerde eksantrisiteden doğan momentleri kullan"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The application's dialog for the object edit of loads.
const bool g_installed = (SetLoadSettingsDialog(&RunLoadSettingsDlg), true);

} // namespace

CLoadSettingsDlg::CLoadSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Noktasal-Çizgisel Yük Ayarları"));
    for (int id : {IDC_POINT_G, IDC_POINT_Q})
        SetItemUnit(id, "kg");
    for (int id : {IDC_LINE_G, IDC_LINE_Q})
        SetItemUnit(id, "kg/m");
}

bool CLoadSettingsDlg::OnInitDialog()
{
    const CRawRecord record = TheSettings().Record(LOAD_DEFAULTS);
    // Read before the base call, because the data exchange shows m_disp and not the record; loaded
    // later, the box would show the initial 0.
    m_disp = record.GetByte(LoadField::Disp);
    CZelDialog::OnInitDialog();
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        swatch->SetColor(record.GetInt(LoadField::Colour));
    SetDlgItemDouble(IDC_POINT_G, record.GetDouble(LoadField::PointG));
    SetDlgItemDouble(IDC_POINT_Q, record.GetDouble(LoadField::PointQ));
    SetDlgItemDouble(IDC_LINE_G, record.GetDouble(LoadField::LineG));
    SetDlgItemDouble(IDC_LINE_Q, record.GetDouble(LoadField::LineQ));
    return true;
}

void CLoadSettingsDlg::DoDataExchange(CDataExchange& dx)
{
    DDXCheck(dx, IDC_DISP, &m_disp);
}

void CLoadSettingsDlg::OnOK()
{
    // The base call comes first so that the exchange has moved the check box into m_disp before it
    // is stored at the end.
    CZelDialog::OnOK();
    // The record object gives access to the settings themselves: the setters below change them
    // directly, and no write-back follows.
    CRawRecord record = TheSettings().Record(LOAD_DEFAULTS);
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        record.SetInt(LoadField::Colour, swatch->GetColor());
    const std::pair<int, size_t> values[] = {{IDC_POINT_G, LoadField::PointG},
                                             {IDC_POINT_Q, LoadField::PointQ},
                                             {IDC_LINE_G, LoadField::LineG},
                                             {IDC_LINE_Q, LoadField::LineQ}};
    for (const auto& [id, offset] : values) {
        // Starts at zero so that a defined value is stored even if the call leaves it alone.
        double value = 0.0;
        GetDlgItemDouble(id, &value);
        record.SetDouble(offset, value);
    }
    record.SetByte(LoadField::Disp, m_disp);
}

// True tells the caller that the record now holds the new values. The window is not used, as
// everything goes through the record.
bool RunLoadSettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CLoadSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
