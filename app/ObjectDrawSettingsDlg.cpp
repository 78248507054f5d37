/*
 * Edits a drawing window's kind filter through a tree of check boxes. BuildTree lays out the
 * static tables as root, kinds and parts, and stores in each kind and part item the index of its
 * filter byte under kFilterRole. That index is the only link between tree and filter: BuildTree
 * uses it to set the ticks, OnOK to write them back. The ticks live in the tree alone until OK, so
 * Cancel leaves the filter as it was.
 */
#include "app/ObjectDrawSettingsDlg.h"

#include "model/DrawWnd.h"
#include "model/Project.h"

#include <QPainter>
#include <QPixmap>

namespace {

const DLG_ITEM kItems[] = {
    {CObjectDrawSettingsDlg::IDC_TREE, DlgKind::Custom, nullptr, 0, 0, nullptr, 300, 420,
     DLGF_OWNROW},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// One row of the tree. The index is the kind's own filter byte; row order is display order and is
// independent of it. With five slots a row holds at most four parts plus the closing -1, as
// "Kolon" does. Kinds use 0 to 37 and parts 38 to 62, each index once, so no two check boxes write
// the same byte.
struct KIND_ENTRY {
    const char* label;
    int index;
    // The drawn parts under the kind, -1 ends the list.
    int parts[5];
};

// The kinds in the tree's order with the parts each one carries.
const KIND_ENTRY kKinds[] = {
    {"Duvar", 0, {38, 39, -1}},
    {"Kolon", 2, {41, 42, 52, 53, -1}},
    {"Kiriş", 3, {40, 44, 45, -1}},
    {"Panel", 15, {43, 46, 47, -1}},
    {"Bağ Kirişi", 13, {59, 60, -1}},
    {"Aks", 4, {54, 55, 56, -1}},
    {"Döşeme", 5, {57, -1}},
    {"Mimari Döşeme Kenarı", 35, {-1}},
    {"Statik Döşeme Kenarı", 36, {-1}},
    {"Radye Döşeme Kenarı", 37, {-1}},
    {"Radye Döşeme", 14, {58, -1}},
    {"Sürekli Temel", 10, {48, 49, -1}},
    {"Tekil Temel", 23, {50, 51, -1}},
    {"Döşeme Boşluğu", 11, {-1}},
    {"Kütüphane", 12, {-1}},
    {"Merdiven", 32, {62, -1}},
    {"Kapı/Pencere", 16, {61, -1}},
    {"Çatı", 17, {-1}},
    {"Çatı Yüzeyi", 27, {-1}},
    {"İç Ölçülendirme", 18, {-1}},
    {"Dış Ölçülendirme", 19, {-1}},
    {"Serbest Ölçülendirme", 20, {-1}},
    {"Kesit Kot", 21, {-1}},
    {"Kot", 22, {-1}},
    {"Işık Kaynağı", 24, {-1}},
    {"Kamera Yolu", 25, {-1}},
    {"Etiket", 26, {-1}},
    {"Bitmap", 28, {-1}},
    {"Blok", 30, {-1}},
    {"Yük", 31, {-1}},
    {"Çizgi", 6, {-1}},
    {"Yay", 7, {-1}},
    {"Daire", 8, {-1}},
    {"Yazı", 1, {-1}},
    {"Tarama", 9, {-1}},
    {"Donatı", 29, {-1}},
    {"Eğri", 33, {-1}},
    {"Serbest Çizgi", 34, {-1}},
};

// The labels of the drawn parts, by filter index 38 .. 62.
const char* const kPartLabels[] = {
    "Duvar Taraması",       "Duvar Sıvası",       "Kiriş Taraması",
    "Kolon Taraması",       "Kolon Sıvası",       "Panel Taraması",
    "Kiriş Adı",            "Kiriş Ölçülendirmesi", "Panel Adı",
    "Panel Ölçülendirmesi", "Sürekli Temel Adı",  "Sürekli Temel Ölçülendirmesi",
    "Tekil Temel Adı",      "Tekil Temel Ölçülendirmesi", "Kolon Adı",
    "Kolon Ölçülendirmesi", "Aks Etiketi",        "Aks Uzaklığı",
    "Aks İç Çizgisi",       "Döşeme Yazısı",      "Radye Döşeme Yazısı",
    "Bağ Kirişi Adı",       "Bağ Kirişi Ölçülendirmesi", "Kapı/Pencere Etiketi",
    "Merdiven Yazısı",
};
// Filter index of the first label: part 41 reads kPartLabels[3], "Kolon Taraması". A new part
// index needs its label at the matching place in the table.
constexpr int kFirstPart = 38;

// The tree's three small pictures: the root, a kind and a drawn part.
QIcon TreeIcon(int level)
{
    QPixmap picture(16, 16);
    // A new pixmap's contents are undefined until filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(40, 40, 40));
    if (level == 0) {
        painter.setBrush(QColor(70, 110, 170));
        painter.drawRect(1, 3, 13, 10);
        painter.drawLine(4, 6, 11, 6);
        painter.drawLine(4, 9, 11, 9);
    } else if (level == 1) {
        painter.setBrush(QColor(230, 200, 90));
        painter.drawRect(2, 2, 11, 11);
    } else {
        painter.setBrush(QColor(120, 170, 110));
        painter.drawEllipse(4, 4, 7, 7);
    }
    return QIcon(picture);
}

// Creates the item directly under its parent, which then owns it. An index below 0 would give a
// plain item with no filter byte and no check box.
QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const char* label, int index, int level)
{
    auto* item = new QTreeWidgetItem(parent, QStringList(QString::fromUtf8(label)));
    item->setIcon(0, TreeIcon(level));
    if (index >= 0) {
        item->setData(0, CObjectDrawSettingsDlg::kFilterRole, index);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    return item;
}

// Every item below the item, depth first.
template <class F>
void ForEachItem(QTreeWidgetItem* item, F visit)
{
    // The starting item is visited too, before its children.
    visit(item);
    for (int i = 0; i < item->childCount(); ++i)
        ForEachItem(item->child(i), visit);
}

}  // namespace

CObjectKindTree::CObjectKindTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Collapsing is put back at once while the dialog is locked.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        // Expanding emits a different signal, so this does not call itself again.
        if (m_locked)
            item->setExpanded(true);
    });
}

// Only a reference to the window is kept, so the window has to outlive the dialog. The tree is
// still empty here; OnInitDialog fills it.
CObjectDrawSettingsDlg::CObjectDrawSettingsDlg(CDrawWnd& window, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window)
{
    setWindowTitle(QString::fromUtf8("Obje Çizim Ayarları"));
    m_tree = new CObjectKindTree(this);
    m_tree->setIconSize(QSize(16, 16));
    SubclassDlgItemHelper(m_tree, this, IDC_TREE);
}

void CObjectDrawSettingsDlg::BuildTree(const KIND_FILTER& filter, QTreeWidget& tree)
{
    // Clearing first lets the same tree be filled again without doubling its items.
    tree.clear();
    auto* root = new QTreeWidgetItem(&tree, QStringList(QString::fromUtf8("Obje Çizim Ayarları")));
    root->setIcon(0, TreeIcon(0));
    for (const KIND_ENTRY& kind : kKinds) {
        QTreeWidgetItem* item = AddItem(root, kind.label, kind.index, 1);
        // A list that starts with -1 adds nothing, so such a kind stays a leaf.
        for (const int* part = kind.parts; *part >= 0; ++part)
            AddItem(item, kPartLabels[*part - kFirstPart], *part, 2);
    }
    ForEachItem(root, [&](QTreeWidgetItem* item) {
        const QVariant index = item->data(0, kFilterRole);
        // The root has no index and so gets no check box. Any nonzero byte shows as ticked. A
        // kind's tick and those of its parts are independent: changing one does not change the
        // other.
        if (index.isValid())
            item->setCheckState(0, filter[size_t(index.toInt())] ? Qt::Checked : Qt::Unchecked);
    });
}

bool CObjectDrawSettingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    BuildTree(m_window.GetKindFilter(), *m_tree);
    // Expanded before locking, because the lock only undoes a collapse and would not open a branch
    // that is already closed.
    m_tree->expandAll();
    m_tree->SetLocked(true);
    return true;
}

void CObjectDrawSettingsDlg::OnOK()
{
    // A reference to the window's own filter, so the loop below changes it in place.
    KIND_FILTER& filter = m_window.GetKindFilter();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        ForEachItem(m_tree->topLevelItem(i), [&](QTreeWidgetItem* item) {
            const QVariant index = item->data(0, kFilterRole);
            // Bytes are written back as exactly 1 or 0, whatever nonzero value they held before.
            if (index.isValid())
                filter[size_t(index.toInt())] = item->checkState(0) == Qt::Checked ? 1 : 0;
        });
    CZelDialog::OnOK();
    // Every drawing window is painted anew once the dialog is gone.
    if (CProject* project = CurrentProject())
        for (int32_t i = 0; i < project->GetWindowCount(); ++i)
            if (CDrawWnd* window = project->GetWindow(i); window && window != &m_window)
                window->Invalidate();
    // Kept outside the loop, which skips this window, so it is invalidated once and even when
    // there is no current project.
    m_window.Invalidate();
}

bool RunObjectDrawSettingsDialog(CDrawWnd& window)
{
    // The dialog lives on the stack for the length of the modal run; by the time this returns
    // true, OnOK has already updated the filter.
    CObjectDrawSettingsDlg dialog(window, MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
