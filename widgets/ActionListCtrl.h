#pragma once
// A report list whose user actions become commands of its dialog: a double click, the Delete
// key on a selection and the entries of its right-button menu reach the dialog's OnCommand
// with the list's id and a code (11000 double click, 11010 Delete, else the chosen entry's
// command id). Rows may be selected several at once.

#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class QMenu;

class CActionListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    enum : int { NOTIFY_DOUBLE_CLICK = 11000, NOTIFY_DELETE_KEY = 11010 };

    explicit CActionListCtrl(QWidget* parent = nullptr);
    ~CActionListCtrl() override;

    // The list's dialog control id (its object name).
    int ControlId() const;

    // Images: an empty list of the size, then icons by resource id; SetImageList shows them.
    void CreateImageList(int width, int height, int count);
    // Returns the icon's index.
    int AddIcon(int iconId);
    void SetImageList(bool small);

    // A left-aligned column whose width is the list's width times the fraction (rounded).
    void AddColumn(int stringId, double fraction);
    // Appends a row with the text in column 0 and, unless image is -1, the image; returns
    // the row.
    int AddItem(const std::string& text, int image);
    void SetItemTextId(int item, int column, int stringId);
    void SetItemText(int item, int column, const std::string& text);
    std::string GetItemText(int item, int column) const;
    int GetItemImage(int item) const;
    int GetItemCount() const { return topLevelItemCount(); }
    void DeleteAllItems() { clear(); }

    // An entry of the right-button menu (the first one enables the menu).
    void AddMenuItem(int commandId, int stringId);
    bool IsSelected(int item) const;
    // The first selected row, or -1.
    int GetFirstSelected() const;
    void SetSelected(int item, bool selected);

    // Runs the right-button menu at a screen point and returns the chosen entry (null for
    // none). Tests put a chooser of their own in place of the menu's own loop.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
    static void SetMenuRunner(MenuRunner runner);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Notify(int code);

    std::vector<QIcon> m_images;
    QSize m_imageSize{16, 16};
    QMenu* m_menu;
    bool m_menuHasItems = false;
    int m_columnCount = 0;
};
