/*
 * Lets the user pick a hatch pattern from a grid of swatches, with two colours if the caller asks
 * for them. The constructor fills a placeholder item with the swatches, and OnInitDialog copies
 * the fields into the controls. Clicks then arrive in OnCommand, which updates the fields and has
 * ShowActive repaint the sample. The colours live both in the fields and in the colour buttons, so
 * code that changes one side must bring the other along.
 */
#include "widgets/HatchOptionsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/PatternButton.h"

#include <QGridLayout>

namespace {

constexpr int kSwatchColumns = 8;

const DLG_ITEM kItems[] = {
    {CHatchOptionsDlg::IDC_SWATCHES, DlgKind::Custom, nullptr, 0, 0, nullptr, 8 * 52, 8 * 26, DLGF_OWNROW},
    {CHatchOptionsDlg::IDC_ACTIVE_GROUP, DlgKind::Group, "Aktif Tarama :"},
    {CHatchOptionsDlg::IDC_ACTIVE, DlgKind::PatternButton, nullptr, 0, CHatchOptionsDlg::IDC_ACTIVE_GROUP,
     nullptr, 96, 40},
    {CHatchOptionsDlg::IDC_HATCH_COLOUR_TEXT, DlgKind::Static, "Tarama rengi :"},
    {CHatchOptionsDlg::IDC_HATCH_COLOUR, DlgKind::ColorButton},
    {CHatchOptionsDlg::IDC_GROUND_COLOUR_TEXT, DlgKind::Static, "Zemin rengi :"},
    {CHatchOptionsDlg::IDC_GROUND_COLOUR, DlgKind::ColorButton},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

} // namespace

CHatchOptionsDlg::CHatchOptionsDlg(QWidget* parent, bool coloursShown)
    : CZelDialog(parent, IDD, kItems), m_coloursShown(coloursShown)
{
    setWindowTitle(QString::fromUtf8("Tarama Seçenekleri"));
    // The 62 swatches in rows of eight, each a control of its own id.
    if (QWidget* place = GetDlgItem(IDC_SWATCHES)) {
        auto* grid = new QGridLayout(place);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(4);
        for (int id = IDC_FIRST_SWATCH; id <= IDC_LAST_SWATCH; ++id) {
            auto* swatch = new CPatternButton(place);
            swatch->setObjectName(QString::number(id));
            // The control id doubles as the pattern id, which lets OnCommand store the clicked id
            // directly as the active pattern.
            swatch->m_patternId = unsigned(id);
            swatch->m_foreColor = 500;
            swatch->m_backColor = 7;
            // Id 25010 gives n = 10, so row 1, column 2; the last one, 25061, lands in row 7,
            // column 5.
            const int n = id - IDC_FIRST_SWATCH;
            grid->addWidget(swatch, n / kSwatchColumns, n % kSwatchColumns);
            ConnectItem(swatch, id);
        }
    }
}

bool CHatchOptionsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    for (const auto& [id, colour] : {std::pair{int(IDC_HATCH_COLOUR), m_hatchColour},
                                     std::pair{int(IDC_GROUND_COLOUR), m_backgroundColour}})
        if (auto* button = Item<CColorButton>(id)) {
            // With its own popup off, the button posts its id + 1, and OnCommand answers that by
            // running OnColour.
            button->SetPopup(false);
            button->SetColor(colour);
        }
    ShowActive();
    // The buttons got their colours above even when they are hidden, because ReadColours reads
    // both in either case.
    if (!m_coloursShown) {
        for (int id : {int(IDC_HATCH_COLOUR_TEXT), int(IDC_GROUND_COLOUR_TEXT), int(IDC_HATCH_COLOUR),
                       int(IDC_GROUND_COLOUR)})
            ShowItem(id, false);
        EnableItem(IDC_HATCH_COLOUR, false);
        EnableItem(IDC_GROUND_COLOUR, false);
    }
    return true;
}

void CHatchOptionsDlg::ShowActive()
{
    if (auto* active = Item<CPatternButton>(IDC_ACTIVE)) {
        active->m_patternId = unsigned(m_activePattern);
        active->m_foreColor = m_hatchColour;
        active->m_backColor = m_backgroundColour;
        active->update();
    }
}

void CHatchOptionsDlg::ReadColours()
{
    if (auto* button = Item<CColorButton>(IDC_HATCH_COLOUR))
        m_hatchColour = button->GetColor();
    if (auto* button = Item<CColorButton>(IDC_GROUND_COLOUR))
        m_backgroundColour = button->GetColor();
}

bool CHatchOptionsDlg::OnCommand(int id, int code)
{
    if (id >= IDC_FIRST_SWATCH && id <= IDC_LAST_SWATCH && code == BN_CLICKED) {
        // Comes before ShowActive, which paints the sample from the fields and not from the
        // buttons.
        ReadColours();
        m_activePattern = id;
        ShowActive();
        return true;
    }
    if (id == ID_HATCH_COLOUR && code == BN_CLICKED && m_coloursShown) {
        OnColour(IDC_HATCH_COLOUR);
        return true;
    }
    if (id == ID_GROUND_COLOUR && code == BN_CLICKED && m_coloursShown) {
        OnColour(IDC_GROUND_COLOUR);
        return true;
    }
    return CZelDialog::OnCommand(id, code);
}

void CHatchOptionsDlg::OnColour(int buttonId)
{
    auto* button = Item<CColorButton>(buttonId);
    if (!button)
        return;
    const bool hatch = buttonId == IDC_HATCH_COLOUR;
    // The whole dialog is disabled while the popup runs, and enabled again before it is activated,
    // whichever way the popup ends.
    setEnabled(false);
    CColorPopupDlg popup(button, hatch ? m_hatchColour : m_backgroundColour);
    if (RunModal(popup) == IDOK) {
        (hatch ? m_hatchColour : m_backgroundColour) = popup.Color();
        // The button needs the new colour too: ReadColours copies the buttons over the fields at
        // the next swatch click and on OK.
        button->SetColor(popup.Color());
        ShowActive();
    }
    setEnabled(true);
    activateWindow();
}

void CHatchOptionsDlg::OnOK()
{
    ReadColours();
    CZelDialog::OnOK();
}
