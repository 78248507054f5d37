/*
 * Builds a tree whose file items know their paths. Filling scans a folder recursively, makes items
 * for its sub-folders and matching files, and puts each file's path into m_records; the item keeps
 * the record's number and the record keeps a persistent index back to the item. Merging walks a
 * second folder over the existing items, reusing or inserting them in the same order as the scan.
 * Images have to be loaded before items are made, since an item gets its icon on creation. Check
 * boxes are separate: a state stored on the item and toggled by the mouse handlers.
 */
#include "widgets/FolderTree.h"

#include "widgets/IconResources.h"
#include "platform/StringTable.h"
#include "utilities/FileRoutines.h"

#include <QMouseEvent>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kDataRole = Qt::UserRole;
// Set on file items only, so its mere presence tells a file from a folder. The value is the item's
// position in m_records.
constexpr int kRecordRole = Qt::UserRole + 1;
// Kept beside Qt::CheckStateRole so that an item without a box differs from an unticked one. An
// item that never got a state reads as 0, which is STATE_NONE.
constexpr int kStateRole = Qt::UserRole + 2;

struct DIR_ENTRY {
    std::string name;
    bool folder;
};

// The entries of a folder, folders and plain files only: symbolic links are left out, so
// the scan never follows one. Sorted by name, letter case aside.
std::vector<DIR_ENTRY> ScanFolder(const std::string& dir)
{
    std::vector<DIR_ENTRY> entries;
    std::error_code error;
    // The error_code forms report failures through error instead of throwing. A missing folder
    // sets it at once, so the loop is not entered and the result is empty; an error midway ends
    // the scan but keeps the entries read so far.
    fs::directory_iterator it(fs::path(dir), error), end;
    for (; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error)
            break;
        if (fs::is_directory(status))
            entries.push_back({it->path().filename().string(), true});
        else if (fs::is_regular_file(status))
            entries.push_back({it->path().filename().string(), false});
    }
    // A directory is read in no particular order. Names that differ only in case, such as "a.DIO"
    // and "A.DIO", are settled by the exact comparison, "A.DIO" first, so repeated scans agree.
    // MergeItem relies on the same FileNameUpper order.
    std::sort(entries.begin(), entries.end(), [](const DIR_ENTRY& a, const DIR_ENTRY& b) {
        const std::string ua = FileNameUpper(a.name), ub = FileNameUpper(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    return entries;
}

// The extension is passed with its dot and compared with the part from the last dot on:
// "plan.old.dio" has ".dio", not ".old.dio". A name without a dot never matches.
bool HasExtension(const std::string& name, const std::string& extension)
{
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && FileNameUpper(name.substr(dot)) == FileNameUpper(extension);
}

// An empty folder gives the bare name, and a folder that already ends in "/" gets no second one.
std::string JoinPath(const std::string& dir, const std::string& name)
{
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace

CFolderTree::CFolderTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

CFolderTree::~CFolderTree() = default;

// Starts a new image list, dropping the loaded icons; items that already have an icon keep it. The
// count is only a reservation, and a negative one counts as 0 because it would otherwise turn into
// a huge size_t.
void CFolderTree::CreateImageList(int width, int height, int count, unsigned imageBase)
{
    m_images.clear();
    m_images.reserve(size_t(std::max(count, 0)));
    m_imageSize = QSize(width, height);
    m_imageBase = imageBase;
}

// Icons are loaded at the width set at that moment, so CreateImageList comes first. They must be
// added in the order of their ids without gaps, because SetItemIcon finds them by position.
int CFolderTree::AddIcon(int iconId)
{
    m_images.push_back(LoadIconResource(iconId, m_imageSize.width()));
    return int(m_images.size()) - 1;
}

void CFolderTree::AttachImageList()
{
    setIconSize(m_imageSize);
}

// Only m_imageSize changes here, so a wider value affects icons added and an AttachImageList call
// made afterwards, not those made before.
void CFolderTree::CreateStateImageList(int /*bitmapId*/, int width)
{
    // The check boxes are the style's own, drawn at the images' size.
    m_imageSize.setWidth(std::max(m_imageSize.width(), width));
}

void CFolderTree::SetItemIcon(QTreeWidgetItem* item, int iconId)
{
    // With an image base of 200, icon id 203 is image 3. The subtraction is signed so that an id
    // below the base turns negative and is refused; an id outside the list leaves the item without
    // a new icon.
    const long index = long(iconId) - long(m_imageBase);
    if (index >= 0 && size_t(index) < m_images.size())
        item->setIcon(0, m_images[size_t(index)]);
}

QTreeWidgetItem* CFolderTree::InsertItemId(QTreeWidgetItem* parent, int titleId, int iconId, intptr_t itemData)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(ResText(titleId)));
    SetItemIcon(item, iconId);
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(itemData));
    return item;
}

// Folder and file items made by a scan hold -1 here; a null item gives 0.
intptr_t CFolderTree::GetItemData(const QTreeWidgetItem* item)
{
    return item ? intptr_t(item->data(0, kDataRole).toLongLong()) : 0;
}

QTreeWidgetItem* CFolderTree::FillFromFolder(const std::string& subFolder, const std::string& extension,
                                             int titleId, int folderIconId, int fileIconId)
{
    const std::string dir = ResolvePathNoCase(JoinPath(GetProgramFolder(), subFolder));
    return FillFromPath(dir, extension, titleId, folderIconId, fileIconId);
}

QTreeWidgetItem* CFolderTree::FillFromPath(const std::string& folder, const std::string& extension, int titleId,
                                           int folderIconId, int fileIconId)
{
    // The root carries no record, so it has no path and counts as a folder when merging.
    QTreeWidgetItem* root = InsertItemId(nullptr, titleId, folderIconId, -1);
    FillItem(root, folder, extension, folderIconId, fileIconId);
    return root;
}

// In every folder its sub-folders come first, then its files.
void CFolderTree::FillItem(QTreeWidgetItem* item, const std::string& dir, const std::string& extension,
                           int folderIconId, int fileIconId)
{
    // One scan serves both passes: the first adds the folders, the second the files, and each
    // keeps the sorted order. Folders are added even when nothing in them matches the extension.
    const std::vector<DIR_ENTRY> entries = ScanFolder(dir);
    for (const DIR_ENTRY& entry : entries) {
        if (!entry.folder)
            continue;
        auto* folder = new QTreeWidgetItem(item);
        folder->setText(0, QString::fromStdString(entry.name));
        SetItemIcon(folder, folderIconId);
        folder->setData(0, kDataRole, QVariant::fromValue<qlonglong>(-1));
        FillItem(folder, JoinPath(dir, entry.name), extension, folderIconId, fileIconId);
    }
    for (const DIR_ENTRY& entry : entries)
        if (!entry.folder && HasExtension(entry.name, extension))
            AddFileItem(item, dir, entry.name, fileIconId);
}

// Sub-folders first, then files, each group in the scan's name order; a file of the same
// name keeps its item and takes the second folder's path, as the lookup of a name prefers
// that folder.
void CFolderTree::MergeFromPath(QTreeWidgetItem* root, const std::string& folder, const std::string& extension,
                                int folderIconId, int fileIconId)
{
    if (root)
        MergeItem(root, folder, extension, folderIconId, fileIconId);
}

void CFolderTree::MergeItem(QTreeWidgetItem* item, const std::string& dir, const std::string& extension,
                            int folderIconId, int fileIconId)
{
    const auto isFile = [](const QTreeWidgetItem* child) { return child->data(0, kRecordRole).isValid(); };
    const auto upper = [](const QTreeWidgetItem* child) { return FileNameUpper(child->text(0).toStdString()); };
    for (const DIR_ENTRY& entry : ScanFolder(dir)) {
        const bool folder = entry.folder;
        if (!folder && !HasExtension(entry.name, extension))
            continue;
        const std::string key = FileNameUpper(entry.name);
        // The insert position starts at the end and is lowered when the walk meets the first child
        // that must come after the entry. Take the children folder B, files A.DIO and C.DIO: file
        // B.DIO passes the folder and A.DIO and goes in at 2, while folder D stops at the first
        // file and goes in at 1.
        int at = item->childCount();
        QTreeWidgetItem* same = nullptr;
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* child = item->child(i);
            // Only children of the entry's own kind are compared, so a folder and a file of the
            // same name can stand side by side.
            if (isFile(child) != !folder) {
                if (folder && isFile(child)) {  // past the folders
                    at = i;
                    break;
                }
                continue;
            }
            const std::string name = upper(child);
            if (name == key) {
                same = child;
                break;
            }
            // Stopping at the first greater name is right only because the children are already
            // sorted within their group, as FillItem and this method leave them.
            if (name > key) {
                at = i;
                break;
            }
        }
        // A file already in the tree keeps its item, shown name and record number; only the path
        // in the record is replaced.
        if (!folder) {
            if (same)
                m_records[size_t(same->data(0, kRecordRole).toInt())].path = JoinPath(dir, entry.name);
            else
                AddFileItem(item, dir, entry.name, fileIconId, at);
            continue;
        }
        if (!same) {
            same = new QTreeWidgetItem();
            same->setText(0, QString::fromStdString(entry.name));
            SetItemIcon(same, folderIconId);
            same->setData(0, kDataRole, QVariant::fromValue<qlonglong>(-1));
            // The folder has to be in the tree before the recursion, since AddFileItem takes the
            // model index of the files it puts below it.
            item->insertChild(at, same);
        }
        MergeItem(same, JoinPath(dir, entry.name), extension, folderIconId, fileIconId);
    }
}

// A file's path is its folder's path and its name.
void CFolderTree::AddFileItem(QTreeWidgetItem* parent, const std::string& dir, const std::string& name,
                              int fileIconId, int at)
{
    auto* file = new QTreeWidgetItem();
    // The item is inserted before its index is taken: indexFromItem gives a valid index only for
    // an item that is in the tree. The persistent index then follows the item when later inserts
    // shift its row.
    parent->insertChild(at < 0 ? parent->childCount() : at, file);
    file->setText(0, QString::fromStdString(name));
    SetItemIcon(file, fileIconId);
    file->setData(0, kDataRole, QVariant::fromValue<qlonglong>(-1));
    file->setData(0, kRecordRole, int(m_records.size()));
    m_records.push_back({JoinPath(dir, name), QPersistentModelIndex(indexFromItem(file))});
}

QTreeWidgetItem* CFolderTree::ItemOf(const FILE_RECORD& record) const
{
    return record.index.isValid() ? itemFromIndex(record.index) : nullptr;
}

// Items and records go together; a record number left on a surviving item would point at another
// file's record.
void CFolderTree::Clear()
{
    clear();
    m_records.clear();
}

const std::string* CFolderTree::GetItemPath(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    const QVariant record = item->data(0, kRecordRole);
    if (!record.isValid())
        return nullptr;
    const int index = record.toInt();
    // Besides the range, the record must lead back to this very item, so a number copied onto
    // another item yields no path. The returned pointer goes into m_records: adding a file item or
    // calling Clear can leave it dangling, and a merge can change the text behind it.
    if (index < 0 || size_t(index) >= m_records.size() || ItemOf(m_records[size_t(index)]) != item)
        return nullptr;
    return &m_records[size_t(index)].path;
}

const std::string* CFolderTree::GetSelectedPath() const
{
    // The current item can be unselected in Qt, so both are required before its path counts as
    // chosen.
    return GetItemPath(currentItem() && currentItem()->isSelected() ? currentItem() : nullptr);
}

QTreeWidgetItem* CFolderTree::FindItemByPath(const std::string& path) const
{
    const std::string wanted = FileNameUpper(path);
    // A linear search in the order the records were made. Records of removed items are skipped, as
    // their index no longer leads to an item.
    for (const FILE_RECORD& record : m_records)
        if (QTreeWidgetItem* item = ItemOf(record); item && FileNameUpper(record.path) == wanted)
            return item;
    return nullptr;
}

void CFolderTree::SelectPath(const std::string& path)
{
    if (QTreeWidgetItem* item = FindItemByPath(path)) {
        setCurrentItem(item);
        item->setSelected(true);
        scrollToItem(item);
    }
}

void CFolderTree::CollectVisibleItems(std::vector<std::string>& paths) const
{
    // An empty tree returns before the list is touched, leaving the caller's paths as they were.
    if (topLevelItemCount() == 0)
        return;
    paths.clear();
    QTreeWidgetItem* item = itemAt(viewport()->rect().topLeft());
    if (!item)
        item = topLevelItem(0);
    // itemBelow steps over what lies under collapsed folders but does not stop at the lower edge
    // of the viewport, so the walk runs to the end of the expanded tree.
    for (; item; item = itemBelow(item))
        if (const std::string* path = GetItemPath(item))
            paths.push_back(*path);
}

void CFolderTree::EnsureVisiblePaths(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        QTreeWidgetItem* item = FindItemByPath(path);
        if (!item)
            continue;
        // The parents are opened first, since an item under a collapsed folder has no place to
        // scroll to. Several paths are scrolled to in turn, so the last one found decides the
        // final position.
        for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        scrollToItem(item);
    }
}

void CFolderTree::ExpandRoot()
{
    if (QTreeWidgetItem* root = topLevelItem(0))
        root->setExpanded(true);
}

void CFolderTree::ExpandAll()
{
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root)
        return;
    // Depth first, children before their parent.
    std::vector<std::pair<QTreeWidgetItem*, bool>> stack{{root, false}};
    // Each item is pushed twice: the first visit puts it back marked as visited below its
    // children, and the second expands it once they are done. Children are pushed last to first so
    // that they are taken from the stack in their shown order.
    while (!stack.empty()) {
        auto [item, visited] = stack.back();
        stack.pop_back();
        if (visited) {
            if (item != root)
                item->setExpanded(true);
            continue;
        }
        stack.push_back({item, true});
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.push_back({item->child(i), false});
    }
    root->setExpanded(true);
}

// Writes the state and Qt's check role together. An invalid check value makes the style draw no
// box at all, whereas Qt::Unchecked draws an empty one.
void CFolderTree::SetStateImage(QTreeWidgetItem* item, int state)
{
    item->setData(0, kStateRole, state);
    if (state == STATE_NONE)
        item->setData(0, Qt::CheckStateRole, QVariant());
    else
        item->setData(0, Qt::CheckStateRole, state == STATE_TICKED ? Qt::Checked : Qt::Unchecked);
}

int CFolderTree::GetStateImage(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, kStateRole).toInt() : STATE_NONE;
}

void CFolderTree::SetCheck(QTreeWidgetItem* item, bool check)
{
    if (item)
        SetStateImage(item, check ? STATE_TICKED : STATE_UNTICKED);
}

bool CFolderTree::GetCheck(const QTreeWidgetItem* item) const
{
    return GetStateImage(item) == STATE_TICKED;
}

QRect CFolderTree::StateImageRect(const QTreeWidgetItem* item) const
{
    if (!item || GetStateImage(item) == STATE_NONE)
        return {};
    // Asks the style where it would draw the box, with the same rectangle and check feature as in
    // painting, so that the clickable area matches the picture.
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    const_cast<CFolderTree*>(this)->initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = GetCheck(item) ? Qt::Checked : Qt::Unchecked;
    option.index = index;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

void CFolderTree::mousePressEvent(QMouseEvent* event)
{
    if (!m_checkBoxes) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    // With check boxes a click only toggles a box; it neither selects nor expands.
    event->accept();
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(at);
    // Only a left press inside the box toggles. An item without a box has an empty rectangle,
    // which contains no point, so it never gains a state this way.
    if (item && event->button() == Qt::LeftButton && StateImageRect(item).contains(at)) {
        SetCheck(item, !GetCheck(item));
        viewport()->update(visualItemRect(item));
    }
}

void CFolderTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_checkBoxes) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    // A double click still opens or closes a branch, but its second press toggles no box.
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint()); item && item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
    event->accept();
}
