#pragma once
// A tree control with two uses:
// - a browser of one sub-folder of the program folder: its folders and the files of one
//   extension, recursively, each file item remembering its full path (a settings page shows
//   the type files of a kind, selects the current one, keeps the expansion state and returns
//   the chosen file's path);
// - a tree of fixed items made from string-table texts, optionally with check boxes that a
//   click on the box toggles (and a click elsewhere leaves alone).
// Icons are given by resource id; an item's image is its id minus the first icon's id.
// The scan follows no symbolic link, so a link back up the tree cannot make it run forever.

#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <string>
#include <vector>

class CFolderTree : public QTreeWidget {
    Q_OBJECT
public:
    enum : int { STATE_NONE = 0, STATE_UNTICKED = 1, STATE_TICKED = 2 };

    explicit CFolderTree(QWidget* parent = nullptr);
    ~CFolderTree() override;

    // The normal image list: empty, of the icon size; the first icon's resource id is the
    // image base.
    void CreateImageList(int width, int height, int count, unsigned imageBase);
    // Appends the icon of the resource id; returns its index.
    int AddIcon(int iconId);
    // Shows the normal image list in the tree.
    void AttachImageList();
    // The check-box images (state 1 unticked, 2 ticked) of the images' width.
    void CreateStateImageList(int bitmapId, int width);
    void EnableCheckBoxes() { m_checkBoxes = true; }
    bool CheckBoxesEnabled() const { return m_checkBoxes; }

    // A root titled by the string id holding the sub-folder's folders (first) and its files
    // whose extension (with its ".") matches, letter case aside. A missing sub-folder gives
    // the root alone. Returns the root.
    QTreeWidgetItem* FillFromFolder(const std::string& subFolder, const std::string& extension, int titleId,
                                    int folderIconId, int fileIconId);
    // The same over a folder given by its path.
    QTreeWidgetItem* FillFromPath(const std::string& folder, const std::string& extension, int titleId,
                                  int folderIconId, int fileIconId);
    // Adds a second folder's sub-folders and matching files under the root: a folder of a
    // name already there (letter case aside) is merged into it, a file of a name already
    // there gives that item its own path.
    void MergeFromPath(QTreeWidgetItem* root, const std::string& folder, const std::string& extension,
                       int folderIconId, int fileIconId);
    // An item at the end of the parent's children (null: a root) with the string-table text,
    // the icon and the caller's item data.
    QTreeWidgetItem* InsertItemId(QTreeWidgetItem* parent, int titleId, int iconId, intptr_t itemData);
    static intptr_t GetItemData(const QTreeWidgetItem* item);
    // Removes every item and the paths they kept.
    void Clear();

    // The path of a file item; null for folders, roots and items made from string ids.
    const std::string* GetItemPath(const QTreeWidgetItem* item) const;
    const std::string* GetSelectedPath() const;
    // The first file item whose path equals the given one, letter case aside; null if none.
    QTreeWidgetItem* FindItemByPath(const std::string& path) const;
    void SelectPath(const std::string& path);

    // The paths of the file items shown from the first visible item downwards (items under
    // a collapsed folder are not shown); the list is emptied first.
    void CollectVisibleItems(std::vector<std::string>& paths) const;
    // Expands and scrolls so that the file item of each path is shown.
    void EnsureVisiblePaths(const std::vector<std::string>& paths);
    void ExpandRoot();
    // Every item under the first root, deepest first, then the root.
    void ExpandAll();

    void SetCheck(QTreeWidgetItem* item, bool check);
    bool GetCheck(const QTreeWidgetItem* item) const;
    int GetStateImage(const QTreeWidgetItem* item) const;

    // The rectangle of an item's check box in the viewport (empty without one).
    QRect StateImageRect(const QTreeWidgetItem* item) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // A removed item leaves its record pointing nowhere (the index goes invalid).
    struct FILE_RECORD {
        std::string path;
        QPersistentModelIndex index;
    };
    QTreeWidgetItem* ItemOf(const FILE_RECORD& record) const;
    // At the end of the parent's children when at is negative.
    void AddFileItem(QTreeWidgetItem* parent, const std::string& dir, const std::string& name, int fileIconId,
                     int at = -1);
    void MergeItem(QTreeWidgetItem* item, const std::string& dir, const std::string& extension, int folderIconId,
                   int fileIconId);
    void FillItem(QTreeWidgetItem* item, const std::string& dir, const std::string& extension, int folderIconId,
                  int fileIconId);
    void SetItemIcon(QTreeWidgetItem* item, int iconId);
    void SetStateImage(QTreeWidgetItem* item, int state);

    std::vector<QIcon> m_images;
    QSize m_imageSize{16, 16};
    unsigned m_imageBase = 0;
    std::vector<FILE_RECORD> m_records;
    bool m_checkBoxes = false;
};
