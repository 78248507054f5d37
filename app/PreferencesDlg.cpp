/*
 * Edits the drafting defaults and the general options in one dialog, opened by the PREF action
 * that is registered during static initialisation. Eight option check boxes pass through byte
 * members and DoDataExchange, while colours, numbers, the line type and the autosave box are read
 * and written by hand. OnOK stores the hand-read values first, then runs the exchange and stores
 * the bytes. If asked, it finally copies display values from the stored defaults, not from the
 * controls, to the windows of the current project. That copying is static and works without an
 * open dialog.
 */
#include "app/PreferencesDlg.h"

#include "widgets/ColorButton.h"
#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "widgets/LineTypeCombo.h"
#include "model/DrawWnd.h"
#include "model/SettingsRanges.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "view/DialogCommand.h"

#include <QComboBox>

namespace {

// Whole-number fields use this set; the skip factor needs the decimal point of the next one.
constexpr const char* kDigits = "0123456789";
constexpr const char* kDecimal = "0123456789.";

// These share one id space with the dialog's own items, so a new group needs a number that
// CPreferencesDlg does not use either.
enum : int { IDC_COLOURS_GROUP = 10300, IDC_JOINTS_GROUP = 10301, IDC_PLAIN_GROUP = 10302,
             IDC_AUTOSAVE_GROUP = 10303, IDC_OPTIONS_GROUP = 10304 };

// An item joins a group by giving that group's id as its fifth value. Labels carry -1 because no
// code addresses them, while an item that is loaded or stored needs an id of its own.
const DLG_ITEM kItems[] = {
    {IDC_COLOURS_GROUP, DlgKind::Group, "Renkler"},
    {-1, DlgKind::Static, "Arka plan :", 0, IDC_COLOURS_GROUP},
    {CPreferencesDlg::IDC_BACKGROUND, DlgKind::ColorButton, nullptr, 0, IDC_COLOURS_GROUP},
    {-1, DlgKind::Static, "Izgara :", 0, IDC_COLOURS_GROUP},
    {CPreferencesDlg::IDC_GRID, DlgKind::ColorButton, nullptr, 0, IDC_COLOURS_GROUP},
    {-1, DlgKind::Static, "Seçilmiş :", 0, IDC_COLOURS_GROUP},
    {CPreferencesDlg::IDC_SELECTED, DlgKind::ColorButton, nullptr, 0, IDC_COLOURS_GROUP},
    {-1, DlgKind::Static, "Aks sınırı :", 0, IDC_COLOURS_GROUP},
    {CPreferencesDlg::IDC_AXIS_BOUNDARY, DlgKind::ColorButton, nullptr, 0, IDC_COLOURS_GROUP},
    {-1, DlgKind::Static, "Aks rengi :", 0, IDC_COLOURS_GROUP},
    {CPreferencesDlg::IDC_AXIS_COLOUR, DlgKind::ColorButton, nullptr, 0, IDC_COLOURS_GROUP},
    {CPreferencesDlg::IDC_DRAW_COLUMN_AXES, DlgKind::Check, "&Kolon akslarını çiz", 0, IDC_COLOURS_GROUP},

    {IDC_JOINTS_GROUP, DlgKind::Group, "Düğüm noktaları"},
    {-1, DlgKind::Static, "Düğüm noktası rengi :", 0, IDC_JOINTS_GROUP},
    {CPreferencesDlg::IDC_JOINT_COLOUR, DlgKind::ColorButton, nullptr, 0, IDC_JOINTS_GROUP},
    {-1, DlgKind::Static, "&Yarıçap :", 0, IDC_JOINTS_GROUP},
    {CPreferencesDlg::IDC_JOINT_RADIUS, DlgKind::Edit, nullptr, 0, IDC_JOINTS_GROUP, kDigits},
    {-1, DlgKind::Static, "&Seçme uzaklığı :", 0, IDC_JOINTS_GROUP},
    {CPreferencesDlg::IDC_PICK_DISTANCE, DlgKind::Edit, nullptr, 0, IDC_JOINTS_GROUP, kDigits},
    {-1, DlgKind::Static, "&D.N. atlama faktörü :", 0, IDC_JOINTS_GROUP},
    {CPreferencesDlg::IDC_JOINT_SKIP_FACTOR, DlgKind::Edit, nullptr, 0, IDC_JOINTS_GROUP, kDecimal},

    {IDC_PLAIN_GROUP, DlgKind::Group, "Çizim", 0, 0, nullptr, 0, 0, DLGF_NEWCOLUMN},
    {-1, DlgKind::Static, "İlkel obje renkleri :", 0, IDC_PLAIN_GROUP},
    {CPreferencesDlg::IDC_PLAIN_COLOUR, DlgKind::ColorButton, nullptr, 0, IDC_PLAIN_GROUP},
    {-1, DlgKind::Static, "&İlkel obje çizgi tipi :", 0, IDC_PLAIN_GROUP},
    {CPreferencesDlg::IDC_PLAIN_LINE_TYPE, DlgKind::Combo, nullptr, 0, IDC_PLAIN_GROUP},
    {CPreferencesDlg::IDC_FAST_DRAWING, DlgKind::Check, "&Hızlı çizim modu", 0, IDC_PLAIN_GROUP},
    {CPreferencesDlg::IDC_CONVERT_TEXT, DlgKind::Check, "&Metin okurken karakter Türkçeleştir", 0,
     IDC_PLAIN_GROUP},
    {CPreferencesDlg::IDC_PASTE_COORDINATES, DlgKind::Check, "&Obje yapıştırırken k&oordinat al", 0,
     IDC_PLAIN_GROUP},

    {IDC_AUTOSAVE_GROUP, DlgKind::Group, "Otomatik kaydetme"},
    {CPreferencesDlg::IDC_AUTOSAVE, DlgKind::Check, "&Aktif", 0, IDC_AUTOSAVE_GROUP},
    {-1, DlgKind::Static, "Aral&ık", 0, IDC_AUTOSAVE_GROUP},
    {CPreferencesDlg::IDC_AUTOSAVE_MINUTES, DlgKind::Edit, nullptr, 0, IDC_AUTOSAVE_GROUP, kDigits},

    {IDC_OPTIONS_GROUP, DlgKind::Group, "Seçenekler"},
    {CPreferencesDlg::IDC_BACKUP, DlgKind::Check, "&Proje kaydederken yedek al(*.bak)", 0, IDC_OPTIONS_GROUP},
    {CPreferencesDlg::IDC_OPEN_LAST_PROJECT, DlgKind::Check, "Açılışta son çalışılan projeyi aç.", 0,
     IDC_OPTIONS_GROUP},
    {CPreferencesDlg::IDC_REMEMBER_PAGE, DlgKind::Check, "So&n kullanılan sekmeyi hatırla", 0,
     IDC_OPTIONS_GROUP},
    {CPreferencesDlg::IDC_RIGHT_BUTTON_MENU, DlgKind::Check, "Sağ tuş ile menü göster", 0, IDC_OPTIONS_GROUP},

    {CPreferencesDlg::IDC_APPLY_TO_WINDOWS, DlgKind::Check, "Aya&rları açık pencerelere uygula"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The colour buttons and the drafting field each shows.
struct COLOUR_FIELD {
    int id;
    // Offset of the colour in the drafting record, where it is read and written as an int.
    size_t field;
};
// Drives both loading and storing, so a new colour button needs just one row here besides its
// item. A colour that open windows should take over also needs its own call in
// ApplyDisplaySettings; DraftColour has none there.
constexpr COLOUR_FIELD kColourFields[] = {
    {CPreferencesDlg::IDC_BACKGROUND, DraftingField::BackgroundColour},
    {CPreferencesDlg::IDC_GRID, DraftingField::GridColour},
    {CPreferencesDlg::IDC_AXIS_BOUNDARY, DraftingField::AxisBorderColour},
    {CPreferencesDlg::IDC_SELECTED, DraftingField::SelectionColour},
    {CPreferencesDlg::IDC_AXIS_COLOUR, DraftingField::ColumnAxisColour},
    {CPreferencesDlg::IDC_JOINT_COLOUR, DraftingField::JointColour},
    {CPreferencesDlg::IDC_PLAIN_COLOUR, DraftingField::DraftColour},
};

// Gives access to the stored defaults themselves: what OnOK sets through one such record is what
// ApplyDisplaySettings reads through another.
CRawRecord Drafting()
{
    return TheSettings().Record(DRAFTING_DEFAULTS);
}

// "PREF": the dialog with the command's window as parent.
void RunPreferencesDialog(CDrawWnd& /*window*/)
{
    // The parent is the main frame; the drawing window handed to the action is not used.
    CPreferencesDlg dialog(MainFrameWindow());
    RunModal(dialog);
}

// Exists for the side effect of its initialiser, which registers the action without an explicit
// call from elsewhere. The constructor mentions the variable so that it does not count as unused.
const bool g_registered = RegisterDialogAction(CDialogCommand::ID_PREF, "PREF", &RunPreferencesDialog);

} // namespace

CPreferencesDlg::CPreferencesDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    (void)g_registered;
    setWindowTitle(QString::fromUtf8("Genel Ayarlar"));
    SetItemUnit(IDC_PICK_DISTANCE, "Pixel");
    SetItemUnit(IDC_AUTOSAVE_MINUTES, "dakika");
}

// Loads in two stages. The option bytes go into the members before the base class call, because no
// exchange towards the boxes is started here and they depend on the base class for it. The
// remaining controls are then filled directly.
bool CPreferencesDlg::OnInitDialog()
{
    const CRawRecord drafting = Drafting();
    const GENERAL_OPTIONS& options = TheGeneralOptions();
    m_drawColumnAxes = drafting.GetByte(DraftingField::DrawColumnAxes);
    m_fastDrawing = drafting.GetByte(DraftingField::FastDrawing);
    m_pasteCoordinates = drafting.GetByte(DraftingField::PasteTakesCoordinates);
    m_convertText = drafting.GetByte(DraftingField::ConvertTurkish);
    m_backup = options.GetByte(GENERAL_OPTIONS::MakeBackup);
    m_openLastProject = options.GetByte(GENERAL_OPTIONS::OpenLastProject);
    m_rememberPage = options.GetByte(GENERAL_OPTIONS::RememberSheetPage);
    m_rightButtonMenu = options.GetByte(GENERAL_OPTIONS::RightButtonMenu);
    CZelDialog::OnInitDialog();

    // A row whose item is absent or is not a colour button is skipped, and OnOK skips it in the
    // same way, leaving its stored colour untouched.
    for (const COLOUR_FIELD& c : kColourFields)
        if (auto* button = Item<CColorButton>(c.id))
            button->SetColor(drafting.GetInt(c.field));
    SetDlgItemInt(IDC_JOINT_RADIUS, drafting.GetInt(DraftingField::JointRadius));
    SetDlgItemInt(IDC_PICK_DISTANCE, drafting.GetInt(DraftingField::PickDistance));
    SetDlgItemInt(IDC_AUTOSAVE_MINUTES, options.GetInt(GENERAL_OPTIONS::AutosaveMinutes));
    SetDlgItemDouble(IDC_JOINT_SKIP_FACTOR, drafting.GetDouble(DraftingField::JointSnapFactor));
    CheckDlgButton(IDC_AUTOSAVE, options.GetByte(GENERAL_OPTIONS::Autosave) ? BST_CHECKED : BST_UNCHECKED);
    // This choice is not stored anywhere, so the box starts ticked at every opening.
    CheckDlgButton(IDC_APPLY_TO_WINDOWS, BST_CHECKED);
    if (auto* lineType = Item<QComboBox>(IDC_PLAIN_LINE_TYPE)) {
        // The list must be filled before the search below, which can match nothing in an empty
        // combo.
        FillLineTypeCombo(lineType);
        const QString name = QString::fromStdString(
            drafting.GetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize));
        // The match ignores case. A stored name that is not in the list gives index -1, which
        // leaves the combo without a selection.
        lineType->setCurrentIndex(lineType->findText(name, Qt::MatchFixedString));
    }
    return true;
}

// Runs in both directions, as dx directs: members to boxes on opening, boxes to members in OnOK.
// The autosave and apply boxes are left out because OnOK reads them itself, the first together
// with its interval.
void CPreferencesDlg::DoDataExchange(CDataExchange& dx)
{
    DDXCheck(dx, IDC_DRAW_COLUMN_AXES, &m_drawColumnAxes);
    DDXCheck(dx, IDC_FAST_DRAWING, &m_fastDrawing);
    DDXCheck(dx, IDC_PASTE_COORDINATES, &m_pasteCoordinates);
    DDXCheck(dx, IDC_CONVERT_TEXT, &m_convertText);
    DDXCheck(dx, IDC_BACKUP, &m_backup);
    DDXCheck(dx, IDC_OPEN_LAST_PROJECT, &m_openLastProject);
    DDXCheck(dx, IDC_REMEMBER_PAGE, &m_rememberPage);
    DDXCheck(dx, IDC_RIGHT_BUTTON_MENU, &m_rightButtonMenu);
}

// Stores the settings whether or not a project is open; a project matters just for applying them
// to windows. The autosave restart asks HasApp before TheApp and checks the frame for null, so the
// dialog also works without a main frame.
void CPreferencesDlg::OnOK()
{
    CRawRecord drafting = Drafting();
    GENERAL_OPTIONS& options = TheGeneralOptions();
    for (const COLOUR_FIELD& c : kColourFields)
        if (const auto* button = Item<CColorButton>(c.id))
            drafting.SetInt(c.field, button->GetColor());
    // Both numbers pass through HeldSettingsInt with their record and field, so the stored value
    // can differ from the typed one. The windows later receive the stored value.
    for (const auto& [field, id] : {std::pair{DraftingField::JointRadius, int(IDC_JOINT_RADIUS)},
                                    std::pair{DraftingField::PickDistance, int(IDC_PICK_DISTANCE)}})
        drafting.SetInt(field, HeldSettingsInt(DRAFTING_DEFAULTS, field, GetDlgItemInt(id)));
    double skipFactor = 0.0;
    GetDlgItemDouble(IDC_JOINT_SKIP_FACTOR, &skipFactor);
    drafting.SetDouble(DraftingField::JointSnapFactor, skipFactor);

    // An interval below one minute switches autosave off.
    const int32_t minutes = GetDlgItemInt(IDC_AUTOSAVE_MINUTES);
    // The box alone is not enough: ticked with 0 minutes it stores autosave as off, ticked with 1
    // it stores it as on.
    const bool autosave = IsDlgButtonChecked(IDC_AUTOSAVE) == BST_CHECKED && minutes >= 1;
    options.SetByte(GENERAL_OPTIONS::Autosave, autosave ? 1 : 0);
    // The interval is stored even when autosave is off, so clearing the box with 10 in the field
    // still shows 10 at the next opening.
    options.SetInt(GENERAL_OPTIONS::AutosaveMinutes, minutes);
    // Switching it on (or keeping it on) starts the interval anew.
    if (autosave && HasApp())
        if (CMainFrame* frame = TheApp().MainFrame())
            frame->RestartAutosaveInterval();

    // The name goes into a text field of fixed size, so its capacity is passed along with its
    // offset, as it is when reading.
    drafting.SetText(DraftingField::DraftLineType, DraftingField::DraftLineTypeSize,
                     GetDlgItemText(IDC_PLAIN_LINE_TYPE));

    // Read directly, since this box has no member in the exchange.
    const bool apply = IsDlgButtonChecked(IDC_APPLY_TO_WINDOWS) == BST_CHECKED;
    // A failed exchange leaves the dialog open, writes none of the option bytes below and applies
    // nothing to the windows.
    if (!UpdateData(true))
        return;
    // The writes to the drafting record must stay ahead of ApplyDisplaySettings, which reads them
    // back from there. Moved after it, a changed column axes box would reach the open windows only
    // when the settings are next applied.
    drafting.SetByte(DraftingField::DrawColumnAxes, m_drawColumnAxes);
    drafting.SetByte(DraftingField::FastDrawing, m_fastDrawing);
    drafting.SetByte(DraftingField::PasteTakesCoordinates, m_pasteCoordinates);
    drafting.SetByte(DraftingField::ConvertTurkish, m_convertText);
    options.SetByte(GENERAL_OPTIONS::MakeBackup, m_backup);
    options.SetByte(GENERAL_OPTIONS::OpenLastProject, m_openLastProject);
    options.SetByte(GENERAL_OPTIONS::RememberSheetPage, m_rememberPage);
    // The option is an int32 whose low byte the box shows; the other bytes stay.
    options.SetByte(GENERAL_OPTIONS::RightButtonMenu, m_rightButtonMenu);
    if (apply)
        if (CProject* project = CurrentProject())
            ApplyDisplaySettings(*project);
    // The exchange has already run above, so the dialog is ended directly and not through the base
    // class's OnOK.
    EndDialog(IDOK);
}

// Overwrites what each window had set for itself with the defaults. Settings that do not concern
// the display of existing windows, such as the colour and line type of new plain objects, are not
// passed on.
void CPreferencesDlg::ApplyDisplaySettings(CProject& project)
{
    const CRawRecord drafting = Drafting();
    for (int32_t i = 0; i < project.GetWindowCount(); ++i) {
        CDrawWnd* window = project.GetWindow(i);
        // A window slot may be null and is passed over; the rest are still updated.
        if (!window)
            continue;
        window->SetBackgroundColour(drafting.GetInt(DraftingField::BackgroundColour));
        window->SetSelectionColour(drafting.GetInt(DraftingField::SelectionColour));
        window->SetGridColour(drafting.GetInt(DraftingField::GridColour));
        window->SetBorderColour(drafting.GetInt(DraftingField::AxisBorderColour));
        // This distance is in pixels, as the unit beside the field says, so it is handed over
        // without conversion.
        window->SetPickPixels(drafting.GetInt(DraftingField::PickDistance));
        window->SetMarkerSize(drafting.GetInt(DraftingField::JointRadius));
        window->SetMarkerColour(drafting.GetInt(DraftingField::JointColour));
        // The joint lock has no control in this dialog, yet it is applied too: a window with its
        // own lock state falls back to the default.
        window->SetNodeLocked(drafting.GetByte(DraftingField::JointLock) != 0);
        // The skip factor typed in the dialog ends up as the window's tracking aperture, and it is
        // a double, unlike the integer sizes above.
        window->SetTrackingAperture(drafting.GetDouble(DraftingField::JointSnapFactor));
        window->SetColumnAxesShown(drafting.GetByte(DraftingField::DrawColumnAxes) != 0);
        window->SetColumnAxisColour(drafting.GetInt(DraftingField::ColumnAxisColour));
        // Comes after the setters, so the repaint shows all the new values together.
        window->Invalidate();
    }
}
