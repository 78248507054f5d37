/*
 * Lets the user pick a library item and edit the defaults kept for it in the settings record
 * LIBRARY_DEFAULTS. The constructor builds the controls from a table, swaps in the preview buttons
 * and rearranges the layout; OnInitDialog then fills everything from the record and starts the
 * timer. Three indices drive the display: m_current (catalogue), m_selected (item) and m_first
 * (first item of the shown page), and each handler sets them before it calls ShowSelection or
 * FillPagePreviews. m_filling mutes the list and scroll bar handlers while code moves those
 * controls. The record's fields are written in OnOK, as scales relative to the mesh that the large
 * preview holds.
 */
#include "architecture/dialogs/LibrarySettingsDlg.h"

#include "widgets/ColorButton.h"
#include "architecture/dialogs/LibraryPreviewButton.h"
#include "widgets/PressNotifyButton.h"
#include "widgets/RecordFields.h"
#include "architecture/LibraryDialogs.h"
#include "architecture/LibraryObject.h"
#include "model/Settings.h"
#include "platform/Cp1254.h"
#include "utilities/FileRoutines.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

// The sizes use the set without a minus sign; elevation and angle take the signed one.
constexpr const char* kSigned = "0123456789.-";
constexpr const char* kUnsigned = "0123456789.";

using D = CLibrarySettingsDlg;

// Rows with id -1 are labels that no code looks up. The Custom rows are placeholders: the
// constructor puts preview buttons at IDC_LARGE and the page ids, and AttachTextureSwatch handles
// IDC_TEXTURE. The page ids must stay consecutive, since a preview's index is computed as its id
// minus IDC_PAGE_FIRST.
const DLG_ITEM kItems[] = {
    {D::IDC_CATALOGUE_GROUP, DlgKind::Group, "Gruplar :"},
    {D::IDC_CATALOGUES, DlgKind::ListBox, nullptr, 0, D::IDC_CATALOGUE_GROUP, nullptr, 230, 110},
    {-1, DlgKind::Static, "&X boy:"},
    {D::IDC_WANTED_X, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {D::IDC_WIDTH, DlgKind::Static, ""},
    {-1, DlgKind::Static, "&Y boy:"},
    {D::IDC_WANTED_Y, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {D::IDC_DEPTH, DlgKind::Static, ""},
    {-1, DlgKind::Static, "&Z boy:"},
    {D::IDC_WANTED_Z, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {D::IDC_HEIGHT, DlgKind::Static, ""},
    {-1, DlgKind::Static, "Y&ükseklik :"},
    {D::IDC_ELEVATION, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "&Açı :"},
    {D::IDC_ANGLE, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Renk :"},
    {D::IDC_COLOUR, DlgKind::ColorButton},
    {D::IDC_CLOSED, DlgKind::Check, "&Kapalı Obje"},
    {D::IDC_TEXTURE_GROUP, DlgKind::Group, "Yüzey Dokusu :"},
    {D::IDC_TEXTURE, DlgKind::Custom, nullptr, 0, D::IDC_TEXTURE_GROUP, nullptr, 64, 48},
    {D::IDC_SELECTED_GROUP, DlgKind::Group, "Seçili Kütüphane :"},
    {D::IDC_LARGE, DlgKind::Custom, nullptr, 0, D::IDC_SELECTED_GROUP},
    {D::IDC_NAME, DlgKind::Static, "", 0, D::IDC_SELECTED_GROUP, nullptr, 0, 0, DLGF_OWNROW},
    {D::IDC_UP, DlgKind::Button, "/\\", 0, D::IDC_SELECTED_GROUP},
    {D::IDC_DOWN, DlgKind::Button, "V", 0, D::IDC_SELECTED_GROUP},
    {D::IDC_LEFT, DlgKind::Button, "<", 0, D::IDC_SELECTED_GROUP},
    {D::IDC_RIGHT, DlgKind::Button, ">", 0, D::IDC_SELECTED_GROUP},
    {D::IDC_PAGE_GROUP, DlgKind::Group, "Kütüphane Çeşitleri :"},
    {D::IDC_PAGE_FIRST + 0, DlgKind::Custom, nullptr, 0, D::IDC_PAGE_GROUP},
    {D::IDC_PAGE_FIRST + 1, DlgKind::Custom, nullptr, 0, D::IDC_PAGE_GROUP},
    {D::IDC_PAGE_FIRST + 2, DlgKind::Custom, nullptr, 0, D::IDC_PAGE_GROUP},
    {D::IDC_PAGE_FIRST + 3, DlgKind::Custom, nullptr, 0, D::IDC_PAGE_GROUP},
    {D::IDC_PAGE_FIRST + 4, DlgKind::Custom, nullptr, 0, D::IDC_PAGE_GROUP},
    {D::IDC_PAGE_FIRST + 5, DlgKind::Custom, nullptr, 0, D::IDC_PAGE_GROUP},
    {D::IDC_SCROLL, DlgKind::VScroll, nullptr, 0, D::IDC_PAGE_GROUP},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The colour the timer saw last in the swatch; it lasts from one opening to the next.
int g_lastColour = -1;

// The comma expression makes the registration run during static initialisation; the bool exists to
// give that call a place to stand.
const bool g_installed = (SetLibrarySettingsDlgRunner(&ShowLibrarySettingsDlg), true);

// OnOK writes through the returned object and has no separate store step, so the code relies on it
// referring to the settings' own bytes.
CRawRecord Record()
{
    return TheSettings().Record(LIBRARY_DEFAULTS);
}

// Moves a widget out of whatever layout under root holds it.
void TakeOut(QLayout* root, QWidget* w)
{
    // Null arguments are accepted, so callers can pass the result of a lookup directly.
    if (!root || !w)
        return;
    // QLayout::removeWidget looks at the direct items of one layout, so nested layouts are visited
    // by the recursion below. Layouts inside child widgets, such as a group box's own grid, are
    // not entered, because a widget's item reports no layout.
    root->removeWidget(w);
    for (int i = 0; i < root->count(); ++i)
        if (QLayout* sub = root->itemAt(i)->layout())
            TakeOut(sub, w);
}

} // namespace

// The order matters: the base class creates the table's controls, the preview and arrow buttons
// then take over their ids, and ArrangeControls comes last because it places the buttons in
// m_pages. The timer is only prepared here; OnInitDialog starts it.
CLibrarySettingsDlg::CLibrarySettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Kütüphane Ayarları"));
    m_catalogues = LoadCatalogues();
    // The previews draw for the size they are made with: it stays fixed after they take
    // their places.
    const QSize large(220, 170), page(120, 96);
    // The dialog is the Qt parent of the buttons and the timer and deletes them, so the member
    // pointers do not own anything.
    m_large = new CLibraryPreviewButton(false, large, this);
    SubclassDlgItemHelper(m_large, this, IDC_LARGE);
    m_large->setFixedSize(large);
    for (int k = 0; k < kPageSize; ++k) {
        m_pages[k] = new CLibraryPreviewButton(true, page, this);
        SubclassDlgItemHelper(m_pages[k], this, IDC_PAGE_FIRST + k);
        m_pages[k]->setFixedSize(page);
    }
    // The arrows have to report press and release separately, because OnCommand starts the turning
    // on one and stops it on the other.
    for (int id : {IDC_UP, IDC_DOWN, IDC_LEFT, IDC_RIGHT}) {
        auto* arrow = new CPressNotifyButton(this);
        SubclassDlgItemHelper(arrow, this, id);
        arrow->setFixedWidth(36);
    }
    // valueChanged also fires when code moves the bar, which is why OnScrollPage checks m_filling.
    if (auto* bar = Item<QScrollBar>(IDC_SCROLL))
        connect(bar, &QScrollBar::valueChanged, this, [this](int position) { OnScrollPage(position); });
    m_timer = new QTimer(this);
    // At 100 ms a held arrow turns the large preview by up to ten steps a second.
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, &CLibrarySettingsDlg::OnTimer);
    ArrangeControls();
}

CLibrarySettingsDlg::~CLibrarySettingsDlg() = default;

std::vector<LIBRARY_CATALOGUE> CLibrarySettingsDlg::LoadCatalogues()
{
    return LoadLibraryCatalogues(GetProgramFolder());
}

// Works on the layout that the base class built from the table. If the outer layout is not a box
// layout, the table's own arrangement stays as it is.
void CLibrarySettingsDlg::ArrangeControls()
{
    QLayout* outer = layout();
    auto* box = qobject_cast<QBoxLayout*>(outer);
    if (!box)
        return;
    // The previews stand in a second column.
    auto* column = new QVBoxLayout;
    for (int id : {IDC_SELECTED_GROUP, IDC_PAGE_GROUP})
        if (QWidget* group = GetDlgItem(id)) {
            // The group leaves its old layout first, so that two layouts never both try to place
            // it.
            TakeOut(outer, group);
            column->addWidget(group);
        }
    column->addStretch(1);
    // Index 1 keeps the table's first item at index 0, where the loop below expects to find the
    // grid of fields.
    box->insertLayout(1, column);

    // The library's own size beside each wanted size.
    for (auto [field, value] : {std::pair{IDC_WANTED_X, IDC_WIDTH}, {IDC_WANTED_Y, IDC_DEPTH}, {IDC_WANTED_Z, IDC_HEIGHT}}) {
        QWidget* edit = GetDlgItem(field);
        QWidget* label = GetDlgItem(value);
        auto* grid = edit ? qobject_cast<QGridLayout*>(box->itemAt(0)->layout()) : nullptr;
        // An index of -1 means that the first item is no grid or that the edit is not in it; that
        // pair is then left where the table put it.
        const int index = grid ? grid->indexOf(edit) : -1;
        if (index < 0 || !label)
            continue;
        int row, col, rows, cols;
        // Only the row is used: an edit in row 3 gets its label in row 3, column 2.
        grid->getItemPosition(index, &row, &col, &rows, &cols);
        TakeOut(grid, label);
        grid->addWidget(label, row, 2);
        label->setMinimumWidth(70);
    }

    // Two columns by three rows, the scroll bar at their right.
    if (QWidget* group = GetDlgItem(IDC_PAGE_GROUP))
        if (auto* grid = qobject_cast<QGridLayout*>(group->layout())) {
            for (int k = 0; k < kPageSize; ++k) {
                grid->removeWidget(m_pages[k]);
                // Reading order: preview 0 goes to row 0, column 0, preview 3 to row 1, column 1,
                // and preview 5 to row 2, column 1.
                grid->addWidget(m_pages[k], k / 2, k % 2);
            }
            if (QWidget* bar = GetDlgItem(IDC_SCROLL)) {
                grid->removeWidget(bar);
                // Starts at row 0, column 2 and spans the three preview rows.
                grid->addWidget(bar, 0, 2, 3, 1);
            }
        }
}

// Null when nothing is chosen (m_current is -1) or the index is out of range. The pointer refers
// into m_catalogues, which is filled once in the constructor, so it stays good for the dialog's
// life.
const LIBRARY_CATALOGUE* CLibrarySettingsDlg::Current() const
{
    return m_current >= 0 && m_current < int(m_catalogues.size()) ? &m_catalogues[m_current] : nullptr;
}

bool CLibrarySettingsDlg::IsTimerRunning() const
{
    return m_timer && m_timer->isActive();
}

// Restores the last saved choice. A catalogue or item that is no longer found falls back to the
// first one, and the page that holds the item is opened.
bool CLibrarySettingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const CRawRecord r = Record();
    AttachTextureSwatch(*this, IDC_TEXTURE, r, LibraryField::Texture, LibraryField::TextureSize);
    CheckDlgButton(IDC_CLOSED, r.GetByte(LibraryField::ClosedObject) ? BST_CHECKED : BST_UNCHECKED);
    // Without catalogues no mesh reaches the large preview, so OnOK ends the dialog as a cancel
    // and leaves the record alone. The timer still runs.
    if (m_catalogues.empty()) {
        m_current = -1;
        m_timer->start();
        return true;
    }
    // Setting the scroll value and the list row below would otherwise run the handlers;
    // OnCatalogueChosen would reset the selection to item 0 and replace the saved scales with 1.
    m_filling = true;
    const std::string catalogue = r.GetText(LibraryField::Catalogue, LibraryField::CatalogueSize);
    m_current = 0;
    for (size_t i = 0; i < m_catalogues.size(); ++i)
        if (m_catalogues[i].fileName == catalogue) {
            m_current = int(i);
            break;
        }
    // The range has to be set before the value, because a QScrollBar clamps setValue to its range.
    SetScrollRange();
    auto* list = Item<QListWidget>(IDC_CATALOGUES);
    if (list) {
        list->clear();
        for (const LIBRARY_CATALOGUE& c : m_catalogues)
            list->addItem(QString::fromStdString(c.title));
    }
    const LIBRARY_CATALOGUE& current = m_catalogues[m_current];
    const std::string item = r.GetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize);
    m_selected = 0;
    for (size_t i = 0; i < current.items.size(); ++i)
        if (current.items[i] == item) {
            m_selected = int(i);
            break;
        }
    // Integer division rounds down to the start of a page: item 14 gives 14 / 6 * 6 = 12, so the
    // bar goes to page 2 and the item is the third preview there.
    m_first = m_selected / kPageSize * kPageSize;
    if (auto* bar = Item<QScrollBar>(IDC_SCROLL))
        bar->setValue(m_first / kPageSize);
    Highlight(m_selected < current.count ? m_selected - m_first : -1);
    if (list)
        list->setCurrentRow(m_current);
    // The swatch gets its colour before ShowSelection, which copies the swatch's colour to the
    // large preview.
    if (auto* colour = Item<CColorButton>(IDC_COLOUR))
        colour->SetColor(r.GetInt(LibraryField::Colour));
    ShowSelection(true);
    FillPagePreviews();
    m_filling = false;
    m_timer->start();
    return true;
}

// The bar counts pages, not items: 13 items give a maximum of (13 - 1) / 6 = 2, 12 items give 1,
// and an empty catalogue gives 0.
void CLibrarySettingsDlg::SetScrollRange()
{
    const LIBRARY_CATALOGUE* c = Current();
    const int count = c ? int(c->items.size()) : 0;
    if (auto* bar = Item<QScrollBar>(IDC_SCROLL))
        bar->setRange(0, count > 0 ? (count - 1) / kPageSize : 0);
}

// Marks preview k and clears the others; -1 matches none and so clears them all.
void CLibrarySettingsDlg::Highlight(int k)
{
    for (int i = 0; i < kPageSize; ++i)
        m_pages[i]->SetHighlighted(i == k);
}

// Loads the item afresh, separately from the copy in its page preview. An index outside the
// catalogue gives no mesh, and the null check below covers that case and a failed load alike.
void CLibrarySettingsDlg::ShowSelection(bool withDefaultScales)
{
    const LIBRARY_CATALOGUE* c = Current();
    LIBRARY_FILE* mesh = nullptr;
    if (c && m_selected >= 0 && m_selected < int(c->items.size()))
        mesh = LoadLibraryFile(c->items[m_selected], c->fileName);
    // The preview owns the mesh from here on. Reading it further down is fine because the preview
    // keeps it until the next SetLibrary.
    m_large->SetLibrary(mesh);
    SetDlgItemText(IDC_NAME, "");
    if (!mesh) {
        // Clears the size, elevation and angle fields; the colour, texture and closed flag do not
        // depend on the item and stay.
        for (int id : {IDC_WANTED_X, IDC_WANTED_Y, IDC_WANTED_Z, IDC_WIDTH, IDC_DEPTH, IDC_HEIGHT, IDC_ELEVATION, IDC_ANGLE})
            SetDlgItemDouble(id, 0);
        return;
    }
    const CRawRecord r = Record();
    SetDlgItemDouble(IDC_WIDTH, mesh->width);
    SetDlgItemDouble(IDC_DEPTH, mesh->depth);
    SetDlgItemDouble(IDC_HEIGHT, mesh->height);
    // Elevation and angle are reread from the record for each shown item, so values typed but not
    // yet confirmed are lost when another item is chosen.
    SetDlgItemDouble(IDC_ELEVATION, r.GetDouble(LibraryField::Elevation));
    SetDlgItemDouble(IDC_ANGLE, r.GetDouble(LibraryField::Angle));
    if (auto* colour = Item<CColorButton>(IDC_COLOUR))
        m_large->SetColour(colour->GetColor());
    SetDlgItemText(IDC_NAME, Cp1254ToUtf8(mesh->displayName));
    // The record holds scales while the fields show sizes: with a stored ScaleX of 1.5 and a mesh
    // 80 wide, the X field opens at 120. After a new choice the scale is 1 and the field shows 80.
    const double sx = withDefaultScales ? r.GetDouble(LibraryField::ScaleX) : 1.0;
    const double sy = withDefaultScales ? r.GetDouble(LibraryField::ScaleY) : 1.0;
    const double sz = withDefaultScales ? r.GetDouble(LibraryField::ScaleZ) : 1.0;
    SetDlgItemDouble(IDC_WANTED_X, sx * mesh->width);
    SetDlgItemDouble(IDC_WANTED_Y, sy * mesh->depth);
    SetDlgItemDouble(IDC_WANTED_Z, sz * mesh->height);
}

// All six previews are emptied first, so a short last page leaves no meshes of the previous page
// behind. With 14 items and m_first at 12, only previews 0 and 1 are filled.
void CLibrarySettingsDlg::FillPagePreviews()
{
    for (CLibraryPreviewButton* page : m_pages)
        page->SetLibrary(nullptr);
    const LIBRARY_CATALOGUE* c = Current();
    if (!c)
        return;
    for (int i = 0; i < kPageSize && m_first + i < int(c->items.size()); ++i)
        m_pages[i]->SetLibrary(LoadLibraryFile(c->items[m_first + i], c->fileName));
}

// Handles the list, the page previews and the arrows, and passes everything else to the base
// class.
bool CLibrarySettingsDlg::OnCommand(int id, int code)
{
    if (id == IDC_CATALOGUES && code == LBN_SELCHANGE) {
        if (!m_filling)
            OnCatalogueChosen();
        return true;
    }
    if (id >= IDC_PAGE_FIRST && id < IDC_PAGE_FIRST + kPageSize && code == BN_CLICKED) {
        OnPageClicked(id - IDC_PAGE_FIRST);
        return true;
    }
    if (id == IDC_UP || id == IDC_DOWN || id == IDC_LEFT || id == IDC_RIGHT) {
        if (code == BN_PRESSED_DOWN) {
            // Nothing turns yet; OnTimer makes the steps for as long as this flag stays set.
            m_rotating = true;
            m_direction = id == IDC_LEFT    ? LIBRARY_PREVIEW::Left
                          : id == IDC_RIGHT ? LIBRARY_PREVIEW::Right
                          : id == IDC_UP    ? LIBRARY_PREVIEW::Up
                                            : LIBRARY_PREVIEW::Down;
        } else if (code == BN_RELEASED_UP) {
            m_rotating = false;
            m_direction = LIBRARY_PREVIEW::None;
        }
        // Other notices from the arrows, such as a plain click, end here too.
        return true;
    }
    return CZelDialog::OnCommand(id, code);
}

// Starts the new catalogue at its first page and first item, shown at the item's own sizes.
void CLibrarySettingsDlg::OnCatalogueChosen()
{
    auto* list = Item<QListWidget>(IDC_CATALOGUES);
    if (!list || m_catalogues.empty())
        return;
    // By its row: two catalogues may carry the same title.
    const int row = list->currentRow();
    // A list without a current row reports -1 and falls back to the first catalogue, so Current()
    // below cannot be null.
    m_current = row >= 0 && row < int(m_catalogues.size()) ? row : 0;
    m_first = 0;
    m_selected = 0;
    // Shrinking the range can move the bar by itself: from position 4 a new maximum of 1 clamps it
    // to 1, and OnScrollPage would then set m_first to 6.
    m_filling = true;
    SetScrollRange();
    if (auto* bar = Item<QScrollBar>(IDC_SCROLL))
        bar->setValue(0);
    m_filling = false;
    Highlight(Current()->items.empty() ? -1 : 0);
    FillPagePreviews();
    ShowSelection(false);
}

// k is the position on the page. A click on an empty preview past the last item changes nothing.
void CLibrarySettingsDlg::OnPageClicked(int k)
{
    const LIBRARY_CATALOGUE* c = Current();
    if (!c || m_first + k >= int(c->items.size()))
        return;
    Highlight(k);
    m_selected = m_first + k;
    ShowSelection(false);
}

// Changes the page but not the selection, so the large preview and its fields stay. Position 2
// makes item 12 the first one shown.
void CLibrarySettingsDlg::OnScrollPage(int position)
{
    if (m_filling)
        return;
    const int first = position * kPageSize;
    if (first == m_first)
        return;
    m_first = first;
    // With item 14 selected, page 2 highlights preview 2 and page 1, which shows items 6 to 11,
    // highlights none.
    Highlight(m_selected >= m_first && m_selected < m_first + kPageSize ? m_selected - m_first : -1);
    FillPagePreviews();
}

// Compares the swatch with the last colour seen, so the large preview is recoloured on a change
// and not at each tick.
void CLibrarySettingsDlg::OnTimer()
{
    if (auto* colour = Item<CColorButton>(IDC_COLOUR)) {
        const int index = colour->GetColor();
        if (index != g_lastColour) {
            m_large->SetColour(index);
            g_lastColour = index;
        }
    }
    if (m_rotating && m_direction != LIBRARY_PREVIEW::None) {
        m_large->Preview().Turn(m_direction);
        // Turn acts on the preview's data and not on the widget, so the repaint is asked for here.
        m_large->update();
    }
}

// Saves the defaults, but only when the large preview holds a mesh; otherwise the dialog closes as
// a cancel with the record untouched.
void CLibrarySettingsDlg::OnOK()
{
    const LIBRARY_FILE* mesh = m_large->Preview().library.get();
    // Stopped before either way out, so no tick is left running once the dialog ends.
    m_timer->stop();
    if (!mesh) {
        EndDialog(IDCANCEL);
        return;
    }
    CRawRecord r = Record();
    TakeTextureName(*this, IDC_TEXTURE, r, LibraryField::Texture, LibraryField::TextureSize);
    // A scale is the wanted size over the item's own; an item without that size gets 0.
    const struct {
        int id;
        double size;
        size_t offset;
    } scales[] = {
        {IDC_WANTED_X, mesh->width, LibraryField::ScaleX},
        {IDC_WANTED_Y, mesh->depth, LibraryField::ScaleY},
        {IDC_WANTED_Z, mesh->height, LibraryField::ScaleZ},
    };
    for (const auto& s : scales) {
        // Starts at 0, so a field that yields no value leads to a scale of 0 rather than a
        // leftover. A wanted 120 over a mesh width of 80 stores 1.5, which ShowSelection
        // multiplies back to 120.
        double wanted = 0;
        GetDlgItemDouble(s.id, &wanted);
        r.SetDouble(s.offset, std::fabs(s.size) <= 1e-7 ? 0.0 : wanted / s.size);
    }
    double value = 0;
    GetDlgItemDouble(IDC_ELEVATION, &value);
    r.SetDouble(LibraryField::Elevation, value);
    value = 0;
    GetDlgItemDouble(IDC_ANGLE, &value);
    r.SetDouble(LibraryField::Angle, value);
    if (auto* colour = Item<CColorButton>(IDC_COLOUR))
        r.SetInt(LibraryField::Colour, colour->GetColor());
    // The names come from the mesh itself; OnInitDialog compares them with the catalogue lists to
    // find the item again.
    r.SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, mesh->fileName);
    r.SetText(LibraryField::Catalogue, LibraryField::CatalogueSize, mesh->catalogueName);
    r.SetByte(LibraryField::ClosedObject, IsDlgButtonChecked(IDC_CLOSED) == BST_CHECKED ? 1 : 0);
    CZelDialog::OnOK();
}

// Nothing has to be undone, since the fields are copied to the record only in OnOK.
void CLibrarySettingsDlg::OnCancel()
{
    m_timer->stop();
    CZelDialog::OnCancel();
}

// The window argument is not used: the dialog belongs to the main frame and works on the settings
// alone.
bool ShowLibrarySettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CLibrarySettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
