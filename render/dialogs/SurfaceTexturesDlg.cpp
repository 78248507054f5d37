/*
 * Lets the user pick a surface texture and edit its width, with the entries of the texture
 * definitions file shown six at a time. OnInitDialog reads the entries, and m_first, the index of
 * the entry in the first swatch, then moves with the scroll bar. A swatch click sets m_current,
 * updates the active picture and passes through SelectActive, which stores the old entry's width
 * before it looks up and shows the new one. m_active indexes m_entries, or is -1 when the current
 * name has no entry. ChooseSurfaceTexture runs the dialog modally and is installed as the texture
 * chooser at static initialisation.
 */
#include "render/dialogs/SurfaceTexturesDlg.h"

#include "render/TextureCache.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"
#include "widgets/RunModal.h"
#include "widgets/TextureButton.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>

namespace {

using D = CSurfaceTexturesDlg;

constexpr int kSwatchSide = 64;

// The swatch rows run from id 112 down to 107, the order in which FillSwatches and
// LaySwatchesInTwoRows count them as IDC_SWATCH_FIRST - i. The Custom rows are placeholders that
// OnInitDialog replaces with texture buttons.
const DLG_ITEM kItems[] = {
    {D::IDC_GROUP, DlgKind::Group, "Doku Çeşitleri :"},
    {D::IDC_SWATCH_FIRST, DlgKind::Custom, nullptr, 0, D::IDC_GROUP, nullptr, kSwatchSide, kSwatchSide},
    {111, DlgKind::Custom, nullptr, 0, D::IDC_GROUP, nullptr, kSwatchSide, kSwatchSide},
    {110, DlgKind::Custom, nullptr, 0, D::IDC_GROUP, nullptr, kSwatchSide, kSwatchSide},
    {109, DlgKind::Custom, nullptr, 0, D::IDC_GROUP, nullptr, kSwatchSide, kSwatchSide},
    {108, DlgKind::Custom, nullptr, 0, D::IDC_GROUP, nullptr, kSwatchSide, kSwatchSide},
    {D::IDC_SWATCH_LAST, DlgKind::Custom, nullptr, 0, D::IDC_GROUP, nullptr, kSwatchSide, kSwatchSide},
    {D::IDC_SCROLL, DlgKind::VScroll, nullptr, 0, D::IDC_GROUP},
    {-1, DlgKind::Static, "Aktif Doku :"},
    {D::IDC_ACTIVE, DlgKind::Custom, nullptr, 0, 0, nullptr, kSwatchSide, kSwatchSide},
    {-1, DlgKind::Static, "Doku tanımı :"},
    {D::IDC_DESCRIPTION, DlgKind::Static, ""},
    {-1, DlgKind::Static, "X çözünürlük :"},
    {D::IDC_X_PIXELS, DlgKind::Static, ""},
    {-1, DlgKind::Static, "Y çözünürlük :"},
    {D::IDC_Y_PIXELS, DlgKind::Static, ""},
    {-1, DlgKind::Static, "Dosya adı     :"},
    {D::IDC_FILE_NAME, DlgKind::Static, ""},
    {-1, DlgKind::Static, "X boy :"},
    {D::IDC_WIDTH, DlgKind::Edit, nullptr, 0, 0, "0123456789."},
    {D::IDC_NOTE, DlgKind::Static, "Doku genişliği metre cinsindendir; yükseklik resmin oranından bulunur.", 0, 0,
     nullptr, 0, 0, DLGF_OWNROW | DLGF_WRAP},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The comma expression calls SetTextureChooser while statics are initialised and then yields true,
// so the flag's value carries no information.
const bool g_installed = (SetTextureChooser(&ChooseSurfaceTexture), true);

// Compares the FileNameUpper forms, so two spellings that it maps to the same text count as one
// texture.
bool SameKey(const std::string& a, const std::string& b)
{
    return FileNameUpper(a) == FileNameUpper(b);
}

} // namespace

CSurfaceTexturesDlg::CSurfaceTexturesDlg(QWidget* parent, const std::string& current)
    : CZelDialog(parent, IDD, kItems), m_current(current)
{
    setWindowTitle(QString::fromUtf8("Yüzey Dokuları"));
}

bool CSurfaceTexturesDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    // The new button gets the placeholder's parent, so the swatches start out inside the group.
    // Clicks on them are handled by this dialog's OnCommand.
    for (int id = IDC_SWATCH_LAST; id <= IDC_SWATCH_FIRST; ++id) {
        auto* swatch = new CTextureButton(GetDlgItem(id) ? GetDlgItem(id)->parentWidget() : nullptr);
        swatch->SubclassDlgItem(id, this);
        swatch->SetClickable(false);
    }
    LaySwatchesInTwoRows();
    auto* active = new CTextureButton(GetDlgItem(IDC_ACTIVE) ? GetDlgItem(IDC_ACTIVE)->parentWidget() : nullptr);
    active->SubclassDlgItem(IDC_ACTIVE, this);
    active->SetClickable(false);
    if (auto* edit = Item<QLineEdit>(IDC_WIDTH))
        connect(edit, &QLineEdit::textChanged, this, [this] {
            // ShowActive also changes this text; m_filling keeps such a change from counting as an
            // edit by the user.
            if (!m_filling)
                m_modified = true;
        });
    m_file.Load(TextureDefinitionsPath());
    // m_file stays loaded as a member because StoreActiveWidth writes changed entries back through
    // it.
    m_entries = ReadTextureDefinitions(m_file);
    // The active button needs its picture before SelectActive runs, because ShowActive reads the
    // pixel size from it.
    active->SetTexture(m_current);
    EnableItem(IDC_WIDTH, active->HasPicture());
    SelectActive();
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (SameKey(m_entries[i].key, m_current)) {
            // Rounds down to the start of a block of six: for entry 8, 8 - 8 % 6 gives 6, so
            // entries 6 to 11 are shown and the bar stands at 1.
            m_first = int(i) - int(i) % kSwatches;
            break;
        }
    FillSwatches();
    if (auto* bar = Item<QScrollBar>(IDC_SCROLL)) {
        // The swatches are already filled for m_first, so setting up the bar need not announce a
        // new value.
        const QSignalBlocker block(bar);
        // One bar step is one block of six. With 14 entries the range is 0 to 2, and position 2
        // shows entries 12 and 13.
        bar->setRange(0, int(m_entries.size()) / kSwatches);
        bar->setPageStep(1);
        bar->setValue(m_first / kSwatches);
        connect(bar, &QScrollBar::valueChanged, this, [this](int position) {
            m_first = kSwatches * position;
            FillSwatches();
        });
    }
    return true;
}

void CSurfaceTexturesDlg::LaySwatchesInTwoRows()
{
    // The table lays its items one under the other; the swatches read as two rows of three,
    // with the scroll bar beside both.
    QWidget* group = GetDlgItem(IDC_GROUP);
    if (!group)
        return;
    // A widget holds one layout at a time, so the old one must go before the grid can be
    // installed. Deleting a layout does not delete the widgets it arranged.
    delete group->layout();
    auto* grid = new QGridLayout(group);
    // Swatch i goes to row i / 3 and column i % 3: id 112 lands at (0, 0), 109 at (1, 0) and 107
    // at (1, 2). The bar takes column 3 across both rows.
    for (int i = 0; i < kSwatches; ++i)
        if (QWidget* swatch = GetDlgItem(IDC_SWATCH_FIRST - i))
            grid->addWidget(swatch, i / 3, i % 3);
    if (QWidget* bar = GetDlgItem(IDC_SCROLL))
        grid->addWidget(bar, 0, 3, 2, 1);
    // The dialog takes the size of the new arrangement.
    group->updateGeometry();
    // Activating the outer layout makes it take in the group's new size before adjustSize asks for
    // it.
    if (layout())
        layout()->activate();
    adjustSize();
}

void CSurfaceTexturesDlg::FillSwatches()
{
    for (int i = 0; i < kSwatches; ++i) {
        auto* swatch = Item<CTextureButton>(IDC_SWATCH_FIRST - i);
        if (!swatch)
            continue;
        // Clearing first leaves the positions past the last entry blank instead of showing the
        // previous block's pictures.
        swatch->ClearTexture();
        const size_t entry = size_t(m_first + i);
        if (entry < m_entries.size())
            swatch->SetTexture(m_entries[entry].key);
    }
}

bool CSurfaceTexturesDlg::OnCommand(int id, int code)
{
    if (id < IDC_SWATCH_LAST || id > IDC_SWATCH_FIRST || code != BN_CLICKED)
        return CZelDialog::OnCommand(id, code);
    auto* swatch = Item<CTextureButton>(id);
    auto* active = Item<CTextureButton>(IDC_ACTIVE);
    if (!swatch || !active)
        return true;
    // Clicking a blank swatch makes the current name empty, which is how the user chooses no
    // texture.
    m_current = swatch->HasPicture() ? swatch->GetName() : std::string();
    active->SetTexture(m_current);
    EnableItem(IDC_WIDTH, active->HasPicture());
    SelectActive();
    return true;
}

// Puts the typed width into the active entry and writes that entry to the file. Without an active
// entry it does nothing.
void CSurfaceTexturesDlg::StoreActiveWidth()
{
    if (m_active < 0 || size_t(m_active) >= m_entries.size())
        return;
    double width = 0.0;
    GetDlgItemDouble(IDC_WIDTH, &width);
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // widths; the entry then keeps its old width.
    if (!(width > 1e-7))
        return;
    TEXTURE_DEFINITION& entry = m_entries[size_t(m_active)];
    // The entry in memory changes before the write and keeps the new width even if the write
    // fails.
    entry.width = width;
    if (!WriteTextureDefinition(m_file, entry))
        MessageBoxResFor(this, IDS_NOT_WRITTEN, MB_ICONINFORMATION);
}

void CSurfaceTexturesDlg::SelectActive()
{
    // Must come before m_active is reset, since it still names the entry that was active until
    // now.
    StoreActiveWidth();
    m_active = -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (SameKey(m_entries[i].key, m_current)) {
            m_active = int(i);
            break;
        }
    ShowActive();
}

void CSurfaceTexturesDlg::ShowActive()
{
    auto* active = Item<CTextureButton>(IDC_ACTIVE);
    if (m_active < 0 || !active || !active->HasPicture())
        return;
    const TEXTURE_DEFINITION& entry = m_entries[size_t(m_active)];
    m_filling = true;
    SetDlgItemText(IDC_DESCRIPTION, entry.description);
    SetDlgItemInt(IDC_X_PIXELS, active->PictureSize().width());
    SetDlgItemInt(IDC_Y_PIXELS, active->PictureSize().height());
    SetDlgItemText(IDC_FILE_NAME, m_current);
    SetDlgItemDouble(IDC_WIDTH, entry.width);
    m_filling = false;
}

void CSurfaceTexturesDlg::OnOK()
{
    // The last edit has had no change of texture to store it, so it is stored here, before the
    // dialog closes.
    StoreActiveWidth();
    if (m_modified)
        ClearRenderMeshes();
    CZelDialog::OnOK();
}

// The name goes in as the texture to start from and comes out as the choice. On Cancel it is left
// as it was, because the dialog works on its own copy.
bool ChooseSurfaceTexture(QWidget* owner, std::string& name)
{
    (void)g_installed;
    CSurfaceTexturesDlg dialog(owner ? owner : MainFrameWindow(), name);
    if (RunModal(dialog) != IDOK)
        return false;
    dialog.GetSelected(name);
    return true;
}
