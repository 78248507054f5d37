/*
 * Changes chosen properties of a set of walls at once: each property has a check box that says
 * whether it is to be applied. OnInitDialog takes the starting values from the first wall into
 * m_initial, which is what an unticked property falls back to. Colour and hatch live in m_current
 * as they are edited, while the numbers stay in their edits until Choice() gathers both into one
 * WALL_PARAMS_CHOICE. OnOK checks that choice twice and only then applies it to the walls.
 */
#include "architecture/dialogs/WallParamsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/HatchOptionsDlg.h"
#include "widgets/PatternButton.h"
#include "architecture/DoorWindow.h"
#include "architecture/Wall.h"
#include "architecture/WallDialogs.h"
#include "model/DrawWnd.h"

namespace {

// All five edits accept a minus sign; whether the values make sense is decided in OnOK.
constexpr const char* kNumbers = "0123456789.-";

using D = CWallParamsDlg;

const DLG_ITEM kItems[] = {
    {D::IDC_ANGLE_ON, DlgKind::Check, "&Açı :"},
    {D::IDC_ANGLE, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {D::IDC_LENGTH_ON, DlgKind::Check, "&Uzunluk :"},
    {D::IDC_LENGTH, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {D::IDC_THICKNESS_ON, DlgKind::Check, "&Kalınlık :"},
    {D::IDC_THICKNESS, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {D::IDC_HEIGHT_ON, DlgKind::Check, "Y&ükseklik : "},
    {D::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {D::IDC_PLASTER_ON, DlgKind::Check, "&Sıva kalınlığı :"},
    {D::IDC_PLASTER, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {D::IDC_HATCH_ON, DlgKind::Check, "&Tarama :"},
    {D::IDC_HATCH, DlgKind::PatternButton},
    {D::IDC_COLOUR_ON, DlgKind::Check, "&Renk :"},
    {D::IDC_COLOUR, DlgKind::ColorButton},
    {D::IDC_PLASTER_ALL, DlgKind::Check, "&Hepsini sıva", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {D::IDC_PLASTER_NONE, DlgKind::Check, "H&epsini sıvama", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {D::IDC_PLASTER_PLASTERED, DlgKind::Check, "S&ıvalıları sıva", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Each value check box with its edit.
struct VALUE_ROW {
    int check;
    int edit;
};
// Used both to set up the edits and to react to a tick, so a new value needs its row here and a
// case in InitialValue.
const VALUE_ROW kValueRows[] = {
    {D::IDC_ANGLE_ON, D::IDC_ANGLE},         {D::IDC_LENGTH_ON, D::IDC_LENGTH},
    {D::IDC_THICKNESS_ON, D::IDC_THICKNESS}, {D::IDC_HEIGHT_ON, D::IDC_HEIGHT},
    {D::IDC_PLASTER_ON, D::IDC_PLASTER},
};

// Registers the runner at static initialisation, before any dialog can be asked for.
const bool g_installed = (SetWallParamsDialogRunner(&RunWallParamsDialogDlg), true);

// Plaster thickness is the default case, so an edit id without a case of its own would also get
// that value.
double InitialValue(const WALL_PARAMS_CHOICE& c, int edit)
{
    switch (edit) {
    case D::IDC_ANGLE: return c.angle;
    case D::IDC_LENGTH: return c.length;
    case D::IDC_THICKNESS: return c.thickness;
    case D::IDC_HEIGHT: return c.height;
    default: return c.plasterThickness;
    }
}

}  // namespace

CWallParamsDlg::CWallParamsDlg(CDrawWnd* window, std::vector<WALLEDIT_ITEM>& items, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window), m_items(items)
{
    setWindowTitle(QString::fromUtf8("Duvar  Parametreleri"));
}

bool CWallParamsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    // With the button's own popup off, a click is left to OnColour, which first looks at the
    // colour check box.
    if (auto* button = Item<CColorButton>(IDC_COLOUR))
        button->SetPopup(false);
    // The edits start disabled to match their unticked boxes; OnValueCheck enables them one at a
    // time.
    for (const VALUE_ROW& row : kValueRows)
        EnableItem(row.edit, false);
    const CWall* wall = nullptr;
    if (m_window && !m_items.empty())
        wall = dynamic_cast<const CWall*>(m_window->FindObjectById(m_items.front().wallId));
    // Without a window, without items, or when the id does not lead to a CWall, m_initial keeps
    // the values it was built with and the dialog still opens.
    if (wall)
        m_initial = WallParamsOf(*wall);
    m_current = m_initial;
    for (const VALUE_ROW& row : kValueRows)
        SetDlgItemDouble(row.edit, InitialValue(m_initial, row.edit));
    if (auto* button = Item<CColorButton>(IDC_COLOUR))
        button->SetColor(m_initial.colour);
    ShowHatch(m_initial.hatchPattern, m_initial.hatchColour, m_initial.hatchBackground);
    CheckPlasterChoice(IDC_PLASTER_PLASTERED);
    m_lastPlasterChoice = IDC_PLASTER_PLASTERED;
    return true;
}

// Keeps m_current and the swatch in step; the hatch is changed through here alone, at the start,
// on a reset and after the options dialog.
void CWallParamsDlg::ShowHatch(int32_t pattern, int32_t colour, int32_t background)
{
    m_current.hatchPattern = pattern;
    m_current.hatchColour = colour;
    m_current.hatchBackground = background;
    if (auto* swatch = Item<CPatternButton>(IDC_HATCH)) {
        swatch->m_patternId = unsigned(pattern);
        swatch->m_foreColor = colour;
        swatch->m_backColor = background;
        swatch->update();
    }
}

// Makes three check boxes act as radio buttons. Clicking the ticked one ticks it again, so one of
// them stays chosen.
void CWallParamsDlg::CheckPlasterChoice(int id)
{
    for (int choice : {int(IDC_PLASTER_ALL), int(IDC_PLASTER_NONE), int(IDC_PLASTER_PLASTERED)})
        CheckDlgButton(choice, choice == id ? BST_CHECKED : BST_UNCHECKED);
}

// Ticking a box opens its edit. Unticking closes it and puts back the first wall's value, so a
// typed number does not survive being switched off.
void CWallParamsDlg::OnValueCheck(int checkId)
{
    for (const VALUE_ROW& row : kValueRows) {
        if (row.check != checkId)
            continue;
        const bool on = IsDlgButtonChecked(checkId) == BST_CHECKED;
        EnableItem(row.edit, on);
        if (!on) {
            SetDlgItemDouble(row.edit, InitialValue(m_initial, row.edit));
            // Plastering every wall is allowed only with a thickness, so dropping the thickness
            // also returns the choice to the walls already plastered.
            if (checkId == IDC_PLASTER_ON) {
                CheckPlasterChoice(IDC_PLASTER_PLASTERED);
                m_lastPlasterChoice = IDC_PLASTER_PLASTERED;
            }
        }
    }
}

// A refused choice goes back to the last accepted one: with the thickness unticked and "none"
// chosen before, a click on "all" ticks "none" again.
void CWallParamsDlg::OnPlasterChoice(int id)
{
    // Plastering every wall needs a plaster thickness to give them.
    if (id == IDC_PLASTER_ALL && IsDlgButtonChecked(IDC_PLASTER_ON) != BST_CHECKED)
        id = m_lastPlasterChoice;
    CheckPlasterChoice(id);
    // "All" is never remembered, so the fallback above cannot lead back to it.
    if (id != IDC_PLASTER_ALL)
        m_lastPlasterChoice = id;
}

// Ignored while the colour box is unticked. The dialog is disabled for as long as the popup runs
// and enabled again whether it ends in OK or cancel.
void CWallParamsDlg::OnColour()
{
    if (IsDlgButtonChecked(IDC_COLOUR_ON) != BST_CHECKED)
        return;
    auto* button = Item<CColorButton>(IDC_COLOUR);
    if (!button)
        return;
    setEnabled(false);
    CColorPopupDlg popup(button, m_current.colour);
    if (RunModal(popup) == IDOK) {
        m_current.colour = popup.Color();
        button->SetColor(m_current.colour);
    }
    setEnabled(true);
    activateWindow();
}

// The options dialog starts from the current hatch, and its values are taken over only on OK.
void CWallParamsDlg::OnHatch()
{
    if (IsDlgButtonChecked(IDC_HATCH_ON) != BST_CHECKED)
        return;
    CHatchOptionsDlg options(this, true);
    options.m_activePattern = m_current.hatchPattern;
    options.m_hatchColour = m_current.hatchColour;
    options.m_backgroundColour = m_current.hatchBackground;
    if (RunModal(options) == IDOK)
        ShowHatch(options.m_activePattern, options.m_hatchColour, options.m_backgroundColour);
}

// Handles clicks alone; other notices go to the base class.
bool CWallParamsDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return CZelDialog::OnCommand(id, code);
    switch (id) {
    case IDC_ANGLE_ON:
    case IDC_LENGTH_ON:
    case IDC_THICKNESS_ON:
    case IDC_HEIGHT_ON:
    case IDC_PLASTER_ON:
        OnValueCheck(id);
        return true;
    case IDC_PLASTER_ALL:
    case IDC_PLASTER_NONE:
    case IDC_PLASTER_PLASTERED:
        OnPlasterChoice(id);
        return true;
    case IDC_COLOUR_ON:
        // Unticking discards a picked colour and returns to the first wall's; ticking leaves the
        // swatch as it is.
        if (IsDlgButtonChecked(IDC_COLOUR_ON) != BST_CHECKED) {
            m_current.colour = m_initial.colour;
            if (auto* button = Item<CColorButton>(IDC_COLOUR))
                button->SetColor(m_initial.colour);
        }
        return true;
    case ID_COLOUR_CLICKED:
        OnColour();
        return true;
    case IDC_HATCH_ON:
        if (IsDlgButtonChecked(IDC_HATCH_ON) != BST_CHECKED)
            ShowHatch(m_initial.hatchPattern, m_initial.hatchColour, m_initial.hatchBackground);
        return true;
    case IDC_HATCH:
        OnHatch();
        return true;
    default:
        return CZelDialog::OnCommand(id, code);
    }
}

WALL_PARAMS_CHOICE CWallParamsDlg::Choice() const
{
    // Starting from m_current brings the colour and hatch along, as no control is read for them
    // below.
    WALL_PARAMS_CHOICE c = m_current;
    c.angleOn = IsDlgButtonChecked(IDC_ANGLE_ON) == BST_CHECKED;
    c.lengthOn = IsDlgButtonChecked(IDC_LENGTH_ON) == BST_CHECKED;
    c.thicknessOn = IsDlgButtonChecked(IDC_THICKNESS_ON) == BST_CHECKED;
    c.heightOn = IsDlgButtonChecked(IDC_HEIGHT_ON) == BST_CHECKED;
    c.plasterOn = IsDlgButtonChecked(IDC_PLASTER_ON) == BST_CHECKED;
    c.colourOn = IsDlgButtonChecked(IDC_COLOUR_ON) == BST_CHECKED;
    c.hatchOn = IsDlgButtonChecked(IDC_HATCH_ON) == BST_CHECKED;
    // The numbers are read even when their boxes are unticked; the flags set above tell which of
    // them count.
    GetDlgItemDouble(IDC_ANGLE, &c.angle);
    GetDlgItemDouble(IDC_LENGTH, &c.length);
    GetDlgItemDouble(IDC_THICKNESS, &c.thickness);
    GetDlgItemDouble(IDC_HEIGHT, &c.height);
    GetDlgItemDouble(IDC_PLASTER, &c.plasterThickness);
    if (IsDlgButtonChecked(IDC_PLASTER_ALL) == BST_CHECKED)
        c.plaster = WALL_PARAMS_CHOICE::PLASTER_ALL;
    else if (IsDlgButtonChecked(IDC_PLASTER_NONE) == BST_CHECKED)
        c.plaster = WALL_PARAMS_CHOICE::PLASTER_NONE;
    else
        c.plaster = WALL_PARAMS_CHOICE::PLASTER_PLASTERED;
    return c;
}

void CWallParamsDlg::SetWallAngle(WALLEDIT_ITEM& item, double angle)
{
    // The leading :: is needed, since the member of the same name would otherwise hide the free
    // function.
    if (m_window)
        ::SetWallAngle(*m_window, item, angle);
}

void CWallParamsDlg::SetWallLength(WALLEDIT_ITEM& item, double length)
{
    if (m_window)
        ::SetWallLength(*m_window, item, length);
}

// Unlike angle and length, this needs the wall object itself; an id that leads to no CWall is
// skipped.
void CWallParamsDlg::SetWallThickness(WALLEDIT_ITEM& item, double thickness)
{
    if (!m_window)
        return;
    if (auto* wall = dynamic_cast<CWall*>(m_window->FindObjectById(item.wallId)))
        ::SetWallThickness(*wall, thickness);
}

// Both checks come before ApplyWallParams, so a refused choice leaves the walls unchanged and the
// dialog open with its values. Without a window there is nothing to apply and the dialog just
// closes.
void CWallParamsDlg::OnOK()
{
    const WALL_PARAMS_CHOICE choice = Choice();
    if (!IsWallParamsChoiceUsable(choice)) {
        ModalDriver().Beep();
        return;
    }
    // A length that leaves an opening outside its wall keeps the dialog open to mend it.
    if (m_window && !WallParamsKeepOpeningsInside(*m_window, m_items, choice)) {
        CDoorWindow::ReportOutsideWall();
        return;
    }
    if (m_window)
        ApplyWallParams(*m_window, m_items, choice);
    CZelDialog::OnOK();
}

// By the time true is returned the walls have already been changed, since OnOK applies the choice
// before the dialog ends.
bool RunWallParamsDialogDlg(CDrawWnd* window, std::vector<WALLEDIT_ITEM>& items)
{
    (void)g_installed;
    CWallParamsDlg dialog(window, items, MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
