/*
 * Keeps a table's cells (text, number flag and check mark) in m_rows and lets the base list show
 * them through GetCellDisplayText. Columns come first: those with a fraction of the width, then
 * one that fills the rest; their kind and read-only flag decide what a cell shows and whether it
 * toggles. Rows are added to and removed from m_rows and the base list together, so both stay the
 * same length. The setters store a value and repaint, and ToggleCheckCell also reports the change
 * through QueryCell.
 */
#include "widgets/GridListCtrl.h"

#include "utilities/NumberText.h"
#include "platform/Cp1254.h"
#include "platform/StringTable.h"

#include <QHeaderView>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

CGridListCtrl::CGridListCtrl(QWidget* parent) : CCellListCtrl(parent)
{
    // These are positions in CheckBoxImages: 0 is the ticked box and 1 the empty one. Reordering
    // the images there would change what each check column shows.
    m_tickedImage.fill(0);
    m_untickedImage.fill(1);
}

std::vector<QPixmap> CGridListCtrl::CheckBoxImages()
{
    std::vector<QPixmap> images;
    // Images 0 and 1 are the black ticked and empty boxes, 2 and 3 the same in grey, 4 and 5 the
    // padlocks.
    for (int i = 0; i < 6; ++i) {
        QPixmap pm(12, 12);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        const bool grey = i == 2 || i == 3;
        const QColor ink = grey ? QColor(128, 128, 128) : Qt::black;
        if (i < 4) {
            p.fillRect(1, 1, 10, 10, grey ? QColor(224, 224, 224) : Qt::white);
            p.setPen(ink);
            p.drawRect(0, 0, 11, 11);
            if (i == 0 || i == 2) {
                p.setPen(QPen(ink, 2));
                p.drawLine(3, 6, 5, 8);
                p.drawLine(5, 8, 9, 3);
            }
        } else {
            // A padlock, closed (4) or open (5).
            p.setPen(ink);
            p.fillRect(2, 6, 8, 6, QColor(200, 160, 40));
            p.drawRect(2, 6, 7, 5);
            // Qt measures arcs in sixteenths of a degree, so 180 * 16 is the upper half circle.
            // The open padlock's bow is moved two pixels right and one up.
            if (i == 4)
                p.drawArc(3, 1, 6, 10, 0, 180 * 16);
            else
                p.drawArc(5, 0, 6, 10, 0, 180 * 16);
        }
        images.push_back(pm);
    }
    return images;
}

void CGridListCtrl::AddColumn(const std::string& title, int width, bool readOnly, int align, int kind, bool filling)
{
    // A column beyond the limit is dropped silently, as the per-column arrays have room for
    // kMaxColumns.
    if (m_columnCount >= kMaxColumns)
        return;
    const int format = align == ALIGN_CENTER ? LVCFMT_CENTER : align == ALIGN_RIGHT ? LVCFMT_RIGHT : LVCFMT_LEFT;
    const int column = m_columnCount;
    InsertListColumn(column, title, format, width);
    // A read-only text column is not registered as a text column with the base. A check column is
    // registered even when read-only, and ToggleCheckCell refuses the change instead.
    if (kind == kTextColumn && !readOnly)
        SetTextColumn(column, true);
    else if (kind == kCheckColumn)
        SetCheckColumn(column, true);
    m_kind[size_t(column)] = kind;
    m_readOnly[size_t(column)] = readOnly ? 1 : 0;
    ++m_columnCount;
    // Rows made before a column was added get a cell for it.
    for (auto& row : m_rows)
        row.resize(size_t(m_columnCount));
    // The tip and the check images are set up only along with the filling column.
    if (filling) {
        InitTip();
        SetCheckImages(CheckBoxImages());
    }
}

void CGridListCtrl::InsertColumn(const std::string& title, bool readOnly, int align, int kind)
{
    // Noted before AddColumn raises the count, while m_columnCount is still the new column's
    // index. A second filling column takes over this role.
    if (m_columnCount < kMaxColumns)
        m_fillingColumn = m_columnCount;
    // Takes what the relative columns added so far have left: with 400 pixels and two columns of
    // 0.25 it gets 200.
    AddColumn(title, ClientWidth() - m_usedWidth, readOnly, align, kind, true);
}

void CGridListCtrl::InsertColumnId(int titleId, bool readOnly, int align, int kind)
{
    InsertColumn(Utf8Truncate(ResText(titleId), 255), readOnly, align, kind);
}

void CGridListCtrl::InsertColumnRelativeText(const std::string& title, double fraction, bool readOnly, int align,
                                            int kind)
{
    // The fraction is cut to whole pixels; the filling column picks up the remainder.
    const int width = int(ClientWidth() * fraction);
    m_usedWidth += width;
    if (m_columnCount < kMaxColumns)
        m_fraction[size_t(m_columnCount)] = fraction;
    AddColumn(title, width, readOnly, align, kind, false);
}

void CGridListCtrl::InsertColumnRelative(int titleId, double fraction, bool readOnly, int align, int kind)
{
    InsertColumnRelativeText(Utf8Truncate(ResText(titleId), 255), fraction, readOnly, align, kind);
}

void CGridListCtrl::resizeEvent(QResizeEvent* event)
{
    CCellListCtrl::resizeEvent(event);
    // A dialog's list is built before its layout gives it its width.
    const int client = ClientWidth();
    int used = 0;
    // Widths are worked out again from the fractions: at 500 pixels, 0.3 and 0.5 give 150 and 250,
    // and the filling column gets 100. Where the fractions add up to more than 1, the filling
    // column shrinks to 0 and not below.
    for (int column = 0; column < m_columnCount; ++column) {
        if (m_fraction[size_t(column)] <= 0.0)
            continue;
        const int width = int(client * m_fraction[size_t(column)]);
        horizontalHeader()->resizeSection(column, width);
        used += width;
    }
    if (m_fillingColumn >= 0 && m_fillingColumn < m_columnCount)
        horizontalHeader()->resizeSection(m_fillingColumn, std::max(0, client - used));
}

void CGridListCtrl::InsertRow(int index, intptr_t itemData)
{
    // An index outside the table is moved to the nearest end instead of being refused.
    index = std::clamp(index, 0, GetRowCount());
    // The cells are made before the list row, and DeleteRow removes them after it, so the list
    // never has a row without cells. Item data of -1 stands for the row's index at this moment;
    // later inserts do not renumber it.
    m_rows.insert(m_rows.begin() + index, std::vector<CELL>(size_t(m_columnCount)));
    InsertCallbackItem(index, itemData == -1 ? index : itemData);
}

void CGridListCtrl::AppendRow(intptr_t itemData)
{
    InsertRow(GetRowCount(), itemData);
}

void CGridListCtrl::DeleteRow(int index)
{
    if (index < 0 || index >= GetRowCount())
        return;
    DeleteItem(index);
    m_rows.erase(m_rows.begin() + index);
}

void CGridListCtrl::DeleteAllRows()
{
    for (int n = GetRowCount(); n > 0; --n)
        DeleteRow(0);
}

void CGridListCtrl::SetRowCount(int count)
{
    // New rows go at the end with their index as item data. Shrinking removes rows from the top,
    // so the last ones stay; a negative count empties the table.
    while (GetRowCount() < count)
        AppendRow(GetRowCount());
    while (GetRowCount() > std::max(count, 0))
        DeleteRow(0);
}

CGridListCtrl::CELL* CGridListCtrl::Cell(int row, int column)
{
    return const_cast<CELL*>(static_cast<const CGridListCtrl*>(this)->Cell(row, column));
}

const CGridListCtrl::CELL* CGridListCtrl::Cell(int row, int column) const
{
    // The walks wrap at the end, as callers of the table expect.
    if (m_rows.empty() || m_columnCount == 0)
        return nullptr;
    // A negative index becomes 0 and one past the end wraps: with three rows, row 5 is row 2. A
    // setter given such an index therefore writes to a real cell. Null comes back only when there
    // are no rows or no columns.
    const auto& cells = m_rows[size_t(std::max(row, 0)) % m_rows.size()];
    if (cells.empty())
        return nullptr;
    return &cells[size_t(std::max(column, 0)) % cells.size()];
}

// Stores the text, cut to 255, without repainting or touching the number flag; SetCellValueText
// does both.
void CGridListCtrl::StoreCellText(int row, int column, const std::string& text)
{
    if (CELL* cell = Cell(row, column)) {
        cell->text = Utf8Truncate(text, 255);
        cell->hasText = true;
    }
}

// Clears the number flag, so a cell filled by SetCellInt or SetCellDouble becomes plain text
// again.
void CGridListCtrl::SetCellText(int row, int column, const std::string& text)
{
    SetCellValueText(row, column, text, false);
}

void CGridListCtrl::SetCellValueText(int row, int column, const std::string& text, bool number)
{
    StoreCellText(row, column, text);
    if (CELL* cell = Cell(row, column))
        cell->number = number;
    viewport()->update();
}

void CGridListCtrl::SetCellDouble(int row, int column, double value)
{
    SetCellValueText(row, column, FormatNumber(value, "%f"), true);
}

void CGridListCtrl::SetCellInt(int row, int column, int value)
{
    std::string text = std::to_string(value);
    TrimNumberText(text);
    SetCellValueText(row, column, text, true);
}

bool CGridListCtrl::IsNumberCell(int row, int column) const
{
    const CELL* cell = Cell(row, column);
    return cell && cell->number;
}

// Sets the mark without the report that ToggleCheckCell sends. The mark is stored in a cell of any
// kind but shown only in a check column.
void CGridListCtrl::SetCellCheck(int row, int column, bool check)
{
    if (CELL* cell = Cell(row, column))
        cell->check = check ? 1 : 0;
    viewport()->update();
}

std::string CGridListCtrl::GetCellText(int row, int column) const
{
    const CELL* cell = Cell(row, column);
    return cell && cell->hasText ? cell->text : std::string();
}

double CGridListCtrl::GetCellDouble(int row, int column) const
{
    return AtofText(GetCellText(row, column));
}

int CGridListCtrl::GetCellInt(int row, int column) const
{
    // Reads the leading whole number: "3.75" gives 3, and a text without leading digits gives 0.
    return std::atoi(GetCellText(row, column).c_str());
}

bool CGridListCtrl::GetCellCheck(int row, int column) const
{
    const CELL* cell = Cell(row, column);
    return cell && cell->check;
}

void CGridListCtrl::SelectCell(int row, int column)
{
    SetFocusedColumn(column);
    SelectRow(row);
}

int CGridListCtrl::GetSelectedRow() const
{
    const int row = GetFirstSelectedRow();
    // With nothing selected the answer is row 0, even in an empty table, so callers must check it
    // against the row count.
    return row < 0 ? 0 : row;
}

std::string CGridListCtrl::GetCellDisplayText(int row, int column) const
{
    // The range is checked here because Cell would wrap to another cell or return null for an
    // empty table.
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= m_columnCount)
        return {};
    const CELL* cell = Cell(row, column);
    switch (m_kind[size_t(column)]) {
    case kTextColumn: return cell->hasText ? cell->text : std::string();
    case kCheckColumn:
        // A check cell's text is the number of its image, by default "0" for ticked and "1" for
        // unticked.
        return std::to_string(cell->check ? m_tickedImage[size_t(column)] : m_untickedImage[size_t(column)]);
    default: return {};
    }
}

void CGridListCtrl::ToggleCheckCell()
{
    const int column = GetFocusedColumn();
    if (column < 0 || column >= m_columnCount)
        return;
    const int row = GetSelectedRow();
    // The row is tested against the count because GetSelectedRow answers 0 for an empty table too;
    // past this test the cell exists.
    if (row < 0 || row >= GetRowCount() || m_kind[size_t(column)] != kCheckColumn || m_readOnly[size_t(column)])
        return;
    CELL* cell = Cell(row, column);
    // Flipped before the commit is sent, so whoever handles QueryCell already reads the new state
    // through GetCellCheck.
    cell->check = cell->check ? 0 : 1;
    RepaintRow(row);
    CCellInfo info = MakeCellInfo(CCellInfo::kCommit, row, column);
    QueryCell(info);
}
