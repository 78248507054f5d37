#pragma once
// A table of text and check-box cells for dialogs that edit a small table in place (layers,
// stories, axes, parameters). The grid keeps every cell's text and check state; the list
// shows them through its display callback. Columns are added once, left to right, before
// any row: relative-width columns first, then one column that fills the rest.

#include "widgets/CellListCtrl.h"

#include <array>
#include <string>
#include <vector>

class CGridListCtrl : public CCellListCtrl {
    Q_OBJECT
public:
    enum { kMaxColumns = 48, IDB_CHECK_BOXES = 22744 };
    enum : int { kTextColumn = 0, kCheckColumn = 1 };
    enum : int { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };

    explicit CGridListCtrl(QWidget* parent = nullptr);

    // The column that fills the rest of the row; it completes the set-up.
    void InsertColumn(const std::string& title, bool readOnly, int align, int kind);
    void InsertColumnId(int titleId, bool readOnly, int align, int kind);
    // A column of a fraction of the client width.
    void InsertColumnRelativeText(const std::string& title, double fraction, bool readOnly, int align, int kind);
    void InsertColumnRelative(int titleId, double fraction, bool readOnly, int align, int kind);

    // A row of empty, unticked cells at index (0..row count); itemData -1 uses the index.
    void InsertRow(int index, intptr_t itemData = -1);
    void AppendRow(intptr_t itemData = -1);
    void DeleteRow(int index);
    void DeleteAllRows();
    // Appends rows or deletes row 0 until the count is reached.
    void SetRowCount(int count);
    int GetRowCount() const { return int(m_rows.size()); }
    int GetColumnCountGrid() const { return m_columnCount; }

    // Cells. Indexes wrap at the end of the rows and of a row's cells, so an index equal
    // to the count addresses the first one; callers pass valid indexes.
    void SetCellText(int row, int column, const std::string& text);
    void SetCellDouble(int row, int column, double value);
    void SetCellInt(int row, int column, int value);
    void SetCellCheck(int row, int column, bool check);
    // The cell's text, empty when it was never set.
    std::string GetCellText(int row, int column) const;
    double GetCellDouble(int row, int column) const;
    int GetCellInt(int row, int column) const;
    bool GetCellCheck(int row, int column) const;

    void SelectCell(int row, int column);
    // The first selected row; 0 also when none is selected.
    int GetSelectedRow() const;
    int GetCurrentColumn() const { return GetFocusedColumn(); }

    // Tests for the owner's handler of the list's records.
    static bool IsCheckNotify(const CCellInfo& info) { return info.kind == CCellInfo::kCommit; }
    bool IsFromControl(const CCellInfo& info) const { return info.controlId == ControlId(); }

    std::string GetCellDisplayText(int row, int column) const override;

    // Images of the check-box strip per column, shown for ticked and unticked cells.
    std::array<int, kMaxColumns> m_tickedImage{};
    std::array<int, kMaxColumns> m_untickedImage{};

    // The six 12 x 12 images of the check-box strip: 0 ticked, 1 empty, 2 and 3 the same
    // greyed, 4 locked, 5 unlocked.
    static std::vector<QPixmap> CheckBoxImages();

protected:
    // The columns set by fractions, and the one that fills the rest, follow the width the
    // list is laid out with.
    void resizeEvent(QResizeEvent* event) override;
    // An edited text is stored in the cell (before the owner is told).
    void OnCellCommit(int row, int column, const std::string& text) override { StoreCellText(row, column, text); }
    bool IsNumberCell(int row, int column) const override;
    // A click on a check-box cell of the selected row toggles it and tells the owner.
    void OnCellClicked() override { ToggleCheckCell(); }

public:
    void StoreCellText(int row, int column, const std::string& text);
    void ToggleCheckCell();

private:
    struct CELL {
        std::string text;
        bool hasText = false;
        bool number = false;   // set by SetCellDouble or SetCellInt: edits must give a number
        uint8_t check = 0;
    };
    void SetCellValueText(int row, int column, const std::string& text, bool number);
    CELL* Cell(int row, int column);
    const CELL* Cell(int row, int column) const;
    void AddColumn(const std::string& title, int width, bool readOnly, int align, int kind, bool filling);

    int m_columnCount = 0;
    int m_usedWidth = 0;
    std::array<double, kMaxColumns> m_fraction{};   // 0: a column of fixed width
    int m_fillingColumn = -1;
    std::array<int, kMaxColumns> m_kind{};
    std::array<uint8_t, kMaxColumns> m_readOnly{};
    std::vector<std::vector<CELL>> m_rows;
};
