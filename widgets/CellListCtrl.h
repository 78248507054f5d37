#pragma once
// The program's editable table: a report list whose text cells are edited in place. A
// column is a text column (a one-line editor opens over the cell) or a check-box column
// (drawn from an image list, toggled by the derived class). The list asks its owner (the
// dialog) for a font and colour per cell and for permission before a new value is stored,
// moves the editor with Tab, Shift+Tab and the arrows, and shows the full text of a cut-off
// cell as a tip. The grid list (CGridListCtrl) derives from it and supplies the texts.

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCellListModel;
class CCellEdit;

// What the list asks its owner: kind 0 a cell's format, kind 2 the commit of a new value.
struct CCellInfo {
    enum : int { kFormatQuery = 0, kCommit = 2 };
    enum : unsigned { kBold = 1, kItalic = 2, kUnderline = 4, kUseFont = 8, kUseColor = 16 };

    virtual ~CCellInfo() = default;
    int kind = kFormatQuery;
    int controlId = 0;
    int row = 0;
    int column = 0;
    intptr_t itemData = 0;
    unsigned formatFlags = 0; // answered to a format query
    QColor color;             // with kUseColor
    QFont font;               // with kUseFont
    std::string text;         // the cell text; for a commit the new text, which the owner may change
};

// Column formats.
enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };

// Moves of the in-place editor.
enum : int { CELL_MOVE_TAB = 0, CELL_MOVE_BACKTAB = 1, CELL_MOVE_LEFT = 2, CELL_MOVE_RIGHT = 3,
             CELL_MOVE_UP = 4, CELL_MOVE_DOWN = 5 };

class CCellListCtrl : public QTableView {
    Q_OBJECT
public:
    enum { IDS_EMPTY_LIST = 25200, kRowHeight = 17, kEditorId = 104 };

    explicit CCellListCtrl(QWidget* parent = nullptr);
    ~CCellListCtrl() override;

    // The list's dialog control id (its object name).
    int ControlId() const;
    // The width of the client area (inside the frame, left of the vertical scroll bar),
    // also before the list is first shown.
    int ClientWidth() const;

    // Columns and rows of the list itself.
    int InsertListColumn(int index, const std::string& title, int format, int width);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    int GetColumnFormat(int column) const;
    int GetColumnSubItem(int column) const { return column; }
    // A row whose texts come from the display callback (GetCellDisplayText).
    int InsertCallbackItem(int index, intptr_t itemData);
    bool DeleteItem(int index);
    int GetItemCount() const { return int(m_itemData.size()); }
    intptr_t GetItemData(int row) const;
    void SetItemData(int row, intptr_t data);

    // Column kinds, by subitem (bit 1 << column).
    void SetTextColumn(int column, bool on);
    void SetCheckColumn(int column, bool on);
    bool IsTextColumn(int column) const;
    bool IsCheckColumn(int column) const;
    // The images that check-box cells show (a cell's text is the image index).
    void SetCheckImages(std::vector<QPixmap> images) { m_checkImages = std::move(images); }

    // Opens the in-place editor over a cell; null when the cell cannot be shown (no such
    // row or column, or a column narrower than 5 pixels). With click, the caret goes where
    // the mouse is.
    QLineEdit* EditCellText(int row, int column, bool click);
    QLineEdit* CurrentEditor() const;
    // Ends a running edit: with cancel nothing is reported. A cell that holds a number takes
    // only a number: other text is refused with the message, the editor stays with its text
    // selected, and the answer is false.
    bool EndCellEdit(bool cancel);
    // A running edit whose text its cell would refuse is refused now (as EndCellEdit does);
    // false then. Dialogs ask before they read their fields.
    bool CheckRunningEdit();

    // Asks the owner; for a commit the hook OnCellCommit runs first. Returns the answer.
    int QueryCell(CCellInfo& info);
    // The row and column under a point of the list (-1 when none).
    int HitTestCell(const QPoint& point, int* column) const;
    // The same with the cell's rectangle (clipped at the client's right edge); -1 for a
    // point right of the client area.
    int HitTestCellRect(const QPoint& point, QRect* rect, int* column) const;
    QRect GetCellRect(int row, int column) const;
    // Asks the owner for a cell's format and sets the painter's font and pen by the answer;
    // returns the answer.
    int ApplyCellFormat(CCellInfo& info, QPainter& painter);
    // The colours of the rows' background and of the area without rows.
    void SetTextBkColor(const QColor& color) { m_textBack = color; viewport()->update(); }
    void SetBkColor(const QColor& color);
    bool EnsureColumnVisible(int column);
    void InitTip() {}

    int GetFocusedColumn() const { return m_focusedColumn; }
    void SetFocusedColumn(int column);
    // The first selected row, or -1.
    int GetFirstSelectedRow() const;
    // Selects and focuses a row (the only selected row).
    void SelectRow(int row);
    bool IsRowSelected(int row) const;

    // Also told of every answer: a function called after the owner with the same record.
    void SetNotifyCallback(std::function<int(CCellInfo&)> callback) { m_callback = std::move(callback); }

    // The text the list shows in a cell (the display callback).
    virtual std::string GetCellDisplayText(int row, int column) const;

    // Moves the editor to another cell (CELL_MOVE_*), from the given cell.
    void MoveCell(int code, int row, int column);

protected:
    // Called with every new value before the owner is asked.
    virtual void OnCellCommit(int row, int column, const std::string& text);
    // Whether the cell holds a number (the column as OnCellCommit gets it).
    virtual bool IsNumberCell(int, int) const { return false; }
    // Whether an edit may leave this text in the cell (the column as shown).
    bool IsAcceptedCellText(int row, int column, const std::string& text) const;
    // Called after every click on the list.
    virtual void OnCellClicked() {}

    void RepaintRow(int row);
    // A question to the owner about a cell: the kind, the list's id, the row's item data.
    CCellInfo MakeCellInfo(int kind, int row, int column) const;

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class CCellDelegate;
    friend class CCellEdit;
    void PaintCell(QPainter& painter, const QRect& rect, int row, int column) const;
    QFont FontOf(const CCellInfo& info) const;
    void CommitCell(int row, int column, const std::string& text);
    void NotifyOwner(int code);

    CCellListModel* m_model;
    std::vector<intptr_t> m_itemData;
    struct Column {
        std::string title;
        int format = LVCFMT_LEFT;
    };
    std::vector<Column> m_columns;
    uint64_t m_textColumns = 0;
    uint64_t m_checkColumns = 0;
    std::vector<QPixmap> m_checkImages;
    int m_focusedColumn = -1;
    CCellEdit* m_editor = nullptr;
    std::function<int(CCellInfo&)> m_callback;
    QColor m_highlight;
    QColor m_textBack;
    QFont m_fonts[4]; // normal, underlined, bold, italic
    // The click being handled: the row had the focus before the press.
    bool m_pressHadFocus = false;
    int m_pressRow = -1;
    bool m_pressValid = false;
};

// The in-place editor of a text cell.
class CCellEdit : public QLineEdit {
    Q_OBJECT
public:
    CCellEdit(CCellListCtrl* list, int row, int column, const std::string& text);
    int Row() const { return m_row; }
    int Column() const { return m_column; }
    const std::string& StartText() const { return m_start; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class CCellListCtrl;
    void Widen();

    CCellListCtrl* m_list;
    int m_row;
    int m_column;
    std::string m_start;
    bool m_ended = false;
};
