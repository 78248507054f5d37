/*
 * Shows and edits a table whose cell texts live elsewhere: a row holds only an intptr_t, and texts
 * are fetched through GetCellDisplayText whenever needed. The Qt model and delegate forward to the
 * list, which lets its owner adjust the format of a cell before painting it. Enter, or a click on
 * the row that is already current, opens a CCellEdit over the cell; EndCellEdit checks the text,
 * commits it through QueryCell and closes the editor, and MoveCell carries on to the next cell.
 * Rows must be added and removed through the list, so that model and m_itemData stay in step.
 */
#include "widgets/CellListCtrl.h"

#include "widgets/DlgItemHost.h"
#include "widgets/NumEdit.h"
#include "utilities/MessageBoxes.h"
#include "platform/StringTable.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

// The list's rows and columns as Qt sees them; every text comes from the list.
class CCellListModel : public QAbstractTableModel {
public:
    explicit CCellListModel(CCellListCtrl* list) : QAbstractTableModel(list), m_list(list) {}

    // The table is flat: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_list->GetItemCount(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_list->GetColumnCount(); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid())
            return QString::fromStdString(m_list->GetCellDisplayText(index.row(), index.column()));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < int(m_titles.size()))
            return QString::fromStdString(m_titles[size_t(section)]);
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section < int(m_formats.size()))
            return QVariant::fromValue(m_formats[size_t(section)] == LVCFMT_RIGHT    ? Qt::AlignRight | Qt::AlignVCenter
                                       : m_formats[size_t(section)] == LVCFMT_CENTER ? Qt::AlignCenter
                                                                                     : Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }

    // InsertRow and RowInserted, like RemoveRow and RowRemoved, enclose the list's change of
    // m_itemData. Qt needs the announcement before the data changes and the closing call after it,
    // or its selection and row positions go stale.
    void InsertRow(int row) { beginInsertRows({}, row, row); }
    void RowInserted() { endInsertRows(); }
    void RemoveRow(int row) { beginRemoveRows({}, row, row); }
    void RowRemoved() { endRemoveRows(); }
    void AddColumn(int column, const std::string& title, int format)
    {
        beginInsertColumns({}, column, column);
        m_titles.insert(m_titles.begin() + column, title);
        m_formats.insert(m_formats.begin() + column, format);
        endInsertColumns();
    }

private:
    CCellListCtrl* m_list;
    std::vector<std::string> m_titles;
    std::vector<int> m_formats;
};

// Cells are drawn by the list itself.
class CCellDelegate : public QStyledItemDelegate {
public:
    explicit CCellDelegate(CCellListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the rectangle is taken from the option; selection and focus come from the list,
        // which treats the focused column differently from the rest of the row.
        m_list->PaintCell(*painter, option.rect, index.row(), index.column());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(40, CCellListCtrl::kRowHeight);
    }

private:
    CCellListCtrl* m_list;
};

CCellListCtrl::CCellListCtrl(QWidget* parent) : QTableView(parent)
{
    m_model = new CCellListModel(this);
    setModel(m_model);
    setItemDelegate(new CCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(1);
    // Every column but the first keeps at least 16 pixels.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Taking the focus also ends a running cell edit, whose editor would not follow the new
        // width. Dragging column 2 to 9 pixels sets it to 16, which calls this slot once more and
        // then passes the test.
        setFocus();
        if (column > 0 && size < 16)
            horizontalHeader()->resizeSection(column, 16);
    });
    m_highlight = palette().color(QPalette::Highlight);
    m_textBack = palette().color(QPalette::Base);
    const QFont normal = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // FontOf relies on this order: 0 normal, 1 underlined, 2 bold, 3 italic.
    m_fonts[0] = normal;
    m_fonts[1] = normal;
    m_fonts[1].setUnderline(true);
    m_fonts[2] = normal;
    m_fonts[2].setWeight(QFont::Bold);
    m_fonts[3] = normal;
    m_fonts[3].setItalic(true);
    setFont(normal);
}

CCellListCtrl::~CCellListCtrl() = default;

int CCellListCtrl::ControlId() const
{
    return objectName().toInt();
}

int CCellListCtrl::ClientWidth() const
{
    // The viewport is laid out only when the list is shown; the frame and the scroll bar,
    // which is always there, tell the same width earlier.
    const int scrollBar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width()
                                                           : verticalScrollBar()->sizeHint().width();
    return std::max(0, contentsRect().width() - scrollBar);
}

int CCellListCtrl::InsertListColumn(int index, const std::string& title, int format, int width)
{
    // An index outside the range is clamped: -1 inserts at the front, a large one appends. The
    // text and check marks are kept by position and do not move with the columns, so set them once
    // the columns are in place.
    index = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + index, Column{title, format});
    m_model->AddColumn(index, title, format);
    horizontalHeader()->resizeSection(index, std::max(0, width));
    return index;
}

int CCellListCtrl::GetColumnCount() const
{
    return int(m_columns.size());
}

int CCellListCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? horizontalHeader()->sectionSize(column) : 0;
}

int CCellListCtrl::GetColumnFormat(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columns[size_t(column)].format : LVCFMT_LEFT;
}

int CCellListCtrl::InsertCallbackItem(int index, intptr_t itemData)
{
    // Clamped as for columns; the returned row is the one really used.
    index = std::clamp(index, 0, GetItemCount());
    m_model->InsertRow(index);
    m_itemData.insert(m_itemData.begin() + index, itemData);
    m_model->RowInserted();
    return index;
}

bool CCellListCtrl::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    // An edit in this row is cancelled, not committed, before the row goes; otherwise its text
    // would later be written to whichever row took the number.
    if (m_editor && m_editor->Row() == index)
        EndCellEdit(true);
    m_model->RemoveRow(index);
    m_itemData.erase(m_itemData.begin() + index);
    m_model->RowRemoved();
    return true;
}

intptr_t CCellListCtrl::GetItemData(int row) const
{
    // A row outside the list gives 0, which cannot be told from a stored 0.
    return row >= 0 && row < GetItemCount() ? m_itemData[size_t(row)] : 0;
}

void CCellListCtrl::SetItemData(int row, intptr_t data)
{
    if (row >= 0 && row < GetItemCount())
        m_itemData[size_t(row)] = data;
}

void CCellListCtrl::SetTextColumn(int column, bool on)
{
    // Each column is one bit of a 64-bit mask, so the column must be 0 to 63; column 3 is the bit
    // with value 8.
    const uint64_t bit = uint64_t(1) << column;
    m_textColumns = on ? m_textColumns | bit : m_textColumns & ~bit;
}

void CCellListCtrl::SetCheckColumn(int column, bool on)
{
    const uint64_t bit = uint64_t(1) << column;
    m_checkColumns = on ? m_checkColumns | bit : m_checkColumns & ~bit;
}

bool CCellListCtrl::IsTextColumn(int column) const
{
    return column >= 0 && column < 64 && (m_textColumns >> column & 1);
}

bool CCellListCtrl::IsCheckColumn(int column) const
{
    return column >= 0 && column < 64 && (m_checkColumns >> column & 1);
}

std::string CCellListCtrl::GetCellDisplayText(int, int) const
{
    return {};
}

void CCellListCtrl::OnCellCommit(int, int, const std::string&) {}

// Asks about a cell's format or reports a commit. A commit goes to the list's own OnCellCommit
// first, then to the owner, then to the callback. The callback is called in either case, but its
// answer counts only without an owner: if the owner answers 0 and the callback 1, the result is 0.
int CCellListCtrl::QueryCell(CCellInfo& info)
{
    if (info.kind == CCellInfo::kCommit)
        OnCellCommit(info.row, info.column, info.text);
    int answer = 0;
    CDlgItemHost* owner = CDlgItemHost::HostOf(this);
    if (owner)
        answer = owner->OnCellInfo(info);
    if (m_callback) {
        const int a = m_callback(info);
        if (!owner)
            answer = a;
    }
    return answer;
}

int CCellListCtrl::HitTestCell(const QPoint& point, int* column) const
{
    const QModelIndex index = indexAt(point);
    if (column)
        *column = index.isValid() ? index.column() : -1;
    return index.isValid() ? index.row() : -1;
}

// Like HitTestCell, but a point at or beyond the right edge of the viewport is a miss. On a miss
// the rectangle is left untouched; on a hit it is cut at the edge: in a viewport 200 wide, a cell
// from 150 to 249 is reported as 150 to 199.
int CCellListCtrl::HitTestCellRect(const QPoint& point, QRect* rect, int* column) const
{
    int c = -1;
    const int row = point.x() >= viewport()->width() ? -1 : HitTestCell(point, &c);
    if (column)
        *column = row >= 0 ? c : -1;
    if (rect && row >= 0) {
        *rect = GetCellRect(row, c);
        rect->setRight(std::min(rect->right(), viewport()->width() - 1));
    }
    return row;
}

// Colours only the space around the cells; PaintCell and the empty list fill with m_textBack.
void CCellListCtrl::SetBkColor(const QColor& color)
{
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, color);
    viewport()->setPalette(pal);
}

// The styles do not combine, the first match wins: the owner's own font, then bold, italic,
// underline. Bold and italic together give plain bold.
QFont CCellListCtrl::FontOf(const CCellInfo& info) const
{
    if (info.formatFlags & CCellInfo::kUseFont)
        return info.font;
    if (info.formatFlags & CCellInfo::kBold)
        return m_fonts[2];
    if (info.formatFlags & CCellInfo::kItalic)
        return m_fonts[3];
    if (info.formatFlags & CCellInfo::kUnderline)
        return m_fonts[1];
    return m_fonts[0];
}

int CCellListCtrl::ApplyCellFormat(CCellInfo& info, QPainter& painter)
{
    info.kind = CCellInfo::kFormatQuery;
    const int answer = QueryCell(info);
    // With an answer of 0 the painter keeps its font and pen, whatever the flags say.
    if (answer) {
        painter.setFont(FontOf(info));
        if (info.formatFlags & CCellInfo::kUseColor)
            painter.setPen(info.color);
    }
    return answer;
}

QRect CCellListCtrl::GetCellRect(int row, int column) const
{
    // A column narrower than 5 pixels, or one that does not exist and so has width 0, has no
    // usable rectangle.
    if (row < 0 || row >= GetItemCount() || GetColumnWidth(column) < 5)
        return {};
    QRect r = visualRect(m_model->index(row, column));
    // The last pixel row belongs to the grid line that PaintCell draws: a cell from 0 to 19 is
    // reported as 0 to 18.
    r.setBottom(r.bottom() - 1);
    return r;
}

bool CCellListCtrl::EnsureColumnVisible(int column)
{
    if (GetColumnWidth(column) < 5)
        return false;
    const int left = horizontalHeader()->sectionViewportPosition(column);
    const int right = left + GetColumnWidth(column);
    QScrollBar* bar = horizontalScrollBar();
    if (left < 0)
        bar->setValue(bar->value() + left);
    else if (right > viewport()->width())
        bar->setValue(bar->value() + std::min(left, right - viewport()->width()));
    return true;
}

void CCellListCtrl::SetFocusedColumn(int column)
{
    const int old = m_focusedColumn;
    m_focusedColumn = column;
    if (old != column)
        viewport()->update();
}

int CCellListCtrl::GetFirstSelectedRow() const
{
    int first = -1;
    // The selected rows come in no promised order, so the lowest one is searched for.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

bool CCellListCtrl::IsRowSelected(int row) const
{
    return selectionModel()->isRowSelected(row, {});
}

void CCellListCtrl::SelectRow(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    // With no focused column yet (-1), column 0 carries the current index.
    selectionModel()->setCurrentIndex(m_model->index(row, std::max(0, m_focusedColumn)),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CCellListCtrl::RepaintRow(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void CCellListCtrl::NotifyOwner(int code)
{
    if (CDlgItemHost* owner = CDlgItemHost::HostOf(this))
        owner->OnCommand(ControlId(), code);
}

QLineEdit* CCellListCtrl::CurrentEditor() const
{
    return m_editor;
}

// Opens an editor over a cell and returns it, or null if the cell does not exist, its column is
// too narrow, or a running edit refuses to end. With click set, the cursor goes to the mouse
// position; otherwise the whole text stays selected, so typing replaces it.
QLineEdit* CCellListCtrl::EditCellText(int row, int column, bool click)
{
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount())
        return nullptr;
    // Scrolling comes before the rectangle is taken, because the editor is placed once from it.
    scrollTo(m_model->index(row, column));
    if (!EnsureColumnVisible(column))
        return nullptr;
    if (m_editor && !EndCellEdit(false))
        return nullptr;
    const QRect cell = GetCellRect(row, column);
    // The 6 pixels at the sides match the text margin in PaintCell for columns after the first. A
    // cell from 100 to 199 gives an editor from 106 to 193, or less where the viewport ends
    // earlier.
    QRect r(QPoint(cell.left() + 6, cell.top() + 1), QPoint(std::min(cell.right() - 6, viewport()->width() - 1), cell.bottom() - 1));
    auto* editor = new CCellEdit(this, row, column, GetCellDisplayText(row, column));
    const int format = GetColumnFormat(column);
    editor->setAlignment(format == LVCFMT_RIGHT ? Qt::AlignRight : format == LVCFMT_CENTER ? Qt::AlignCenter : Qt::AlignLeft);
    editor->setFont(font());
    editor->setGeometry(r);
    // Set before the format query, so that an owner asking for CurrentEditor during it already
    // gets this editor.
    m_editor = editor;
    CCellInfo info = MakeCellInfo(CCellInfo::kFormatQuery, row, column);
    info.text = editor->StartText();
    if (QueryCell(info)) {
        if (info.formatFlags & (CCellInfo::kUseFont | CCellInfo::kBold | CCellInfo::kItalic | CCellInfo::kUnderline))
            editor->setFont(FontOf(info));
        if (info.formatFlags & CCellInfo::kUseColor) {
            QPalette pal = editor->palette();
            pal.setColor(QPalette::Text, info.color);
            editor->setPalette(pal);
        }
    }
    editor->show();
    editor->selectAll();
    editor->setFocus();
    if (click) {
        // Setting the cursor drops the selection made above; a mouse position outside the editor
        // leaves everything selected.
        const QPoint at = editor->mapFromGlobal(QCursor::pos());
        if (editor->rect().contains(at))
            editor->setCursorPosition(editor->cursorPositionAt(at));
    }
    return editor;
}

// Ends the running edit and returns true once no edit is open, also when there was none. False
// means that the text was refused and the editor is still open, so callers must not move on.
bool CCellListCtrl::EndCellEdit(bool cancel)
{
    CCellEdit* editor = m_editor;
    if (!editor || editor->m_ended)
        return true;
    // Marked as ended before anything else, because the message box and hide() take the focus away
    // and focusOutEvent would otherwise end the same edit again. A refusal takes both marks back.
    editor->m_ended = true;
    m_editor = nullptr;
    const std::string text = editor->text().toStdString();
    const int row = editor->Row();
    const int column = editor->Column();
    // Text left as it was is neither checked nor committed, so an odd value that was already there
    // does not trap the user.
    const bool changed = !cancel && text != editor->StartText();
    if (changed && !IsAcceptedCellText(row, column, text)) {
        // Read as far as it is a number, "0.20.3" would silently become 0.2.
        MessageBoxOutOfRange(-kModelCoordinateLimit, kModelCoordinateLimit, window());
        editor->m_ended = false;
        m_editor = editor;
        editor->setFocus();
        editor->selectAll();
        return false;
    }
    editor->hide();
    // The call often comes from one of the editor's own event handlers, so the object must outlive
    // this function.
    editor->deleteLater();
    if (changed)
        CommitCell(row, column, text);
    else
        setFocus();
    return true;
}

bool CCellListCtrl::IsAcceptedCellText(int row, int column, const std::string& text) const
{
    // Only number cells are tested, and they must hold a complete number within the coordinate
    // limits; other cells take any text.
    return !IsNumberCell(row, GetColumnSubItem(column)) ||
           CNumEdit::IsValueText(text, -kModelCoordinateLimit, kModelCoordinateLimit);
}

// Tests the running edit without closing it: acceptable text stays open and uncommitted, and the
// answer is true. Otherwise EndCellEdit decides: changed text brings the message and false,
// unchanged text closes the editor and gives true.
bool CCellListCtrl::CheckRunningEdit()
{
    if (!m_editor || m_editor->m_ended ||
        IsAcceptedCellText(m_editor->Row(), m_editor->Column(), m_editor->text().toStdString()))
        return true;
    return EndCellEdit(false);
}

CCellInfo CCellListCtrl::MakeCellInfo(int kind, int row, int column) const
{
    CCellInfo info;
    info.kind = kind;
    info.controlId = ControlId();
    info.row = row;
    info.column = column;
    info.itemData = GetItemData(row);
    return info;
}

void CCellListCtrl::CommitCell(int row, int column, const std::string& text)
{
    CCellInfo info = MakeCellInfo(CCellInfo::kCommit, row, GetColumnSubItem(column));
    info.text = text;
    // QueryCell has already passed the typed text to OnCellCommit. If the owner turns "1.5" into
    // "1.50", that text is passed on as well.
    const int answer = QueryCell(info);
    // The owner may have changed the text it accepted: the cell shows what it stored.
    if (answer && info.text != text)
        OnCellCommit(row, column, info.text);
    viewport()->update();
    setFocus();
}

// Moves on from a cell, normally after its edit has ended. Tab and Shift+Tab open an editor in the
// next text column; the arrows only move the focused column or the selected row. The row and
// column given are those of the closed editor.
void CCellListCtrl::MoveCell(int code, int row, int column)
{
    const int columns = GetColumnCount();
    const int rows = GetItemCount();
    if (columns == 0 || rows == 0)
        return;
    switch (code) {
    case CELL_MOVE_TAB:
    case CELL_MOVE_BACKTAB: {
        const int step = code == CELL_MOVE_TAB ? 1 : -1;
        int r = row, c = column;
        // Walks cell by cell and wraps at the row ends. With three columns of which only column 1
        // holds text, Tab from row 0, column 1 passes column 2 and row 1, column 0, and stops at
        // row 1, column 1. Running off either end of the table opens nothing.
        for (;;) {
            c += step;
            if (c >= columns) {
                c = 0;
                ++r;
            } else if (c < 0) {
                c = columns - 1;
                --r;
            }
            if (r < 0 || r >= rows)
                return;
            if (IsTextColumn(c))
                break;
        }
        SetFocusedColumn(c);
        const int selected = int(selectionModel()->selectedRows().size());
        if (selected == 1 && GetFirstSelectedRow() != r)
            SelectRow(r);
        EditCellText(r, c, false);
        break;
    }
    case CELL_MOVE_LEFT:
    case CELL_MOVE_RIGHT: {
        const int c = std::clamp(m_focusedColumn + (code == CELL_MOVE_LEFT ? -1 : 1), 0, columns - 1);
        SetFocusedColumn(c);
        RepaintRow(GetFirstSelectedRow());
        EnsureColumnVisible(c);
        break;
    }
    case CELL_MOVE_UP:
    case CELL_MOVE_DOWN: {
        // The current row may have changed during the commit, so it takes precedence over the
        // editor's row. At the first or last row the move is ignored.
        const int focused = currentIndex().isValid() ? currentIndex().row() : row;
        const int target = focused + (code == CELL_MOVE_UP ? -1 : 1);
        if (target >= 0 && target < rows)
            SelectRow(target);
        break;
    }
    default: break;
    }
}

void CCellListCtrl::keyPressEvent(QKeyEvent* event)
{
    QToolTip::hideText();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int row = GetFirstSelectedRow();
        // Without a text column in focus, Enter counts as a double click for the owner.
        if (row >= 0 && m_focusedColumn >= 0 && IsTextColumn(m_focusedColumn))
            EditCellText(row, m_focusedColumn, false);
        else
            NotifyOwner(NM_DBLCLK);
        event->accept();
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int columns = GetColumnCount();
        if (columns > 0) {
            // The list keeps its own focused column, so these keys do not go to the base class,
            // which would move the current index instead. The column stops at both ends.
            const int c = std::clamp(m_focusedColumn + (event->key() == Qt::Key_Left ? -1 : 1), 0, columns - 1);
            SetFocusedColumn(c);
            EnsureColumnVisible(c);
            RepaintRow(currentIndex().row());
        }
        event->accept();
        return;
    }
    default: QTableView::keyPressEvent(event); return;
    }
}

void CCellListCtrl::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    // Sent at the release, when the press has already moved the selection. The row is not
    // compared, so the owner also hears of it at the ends of the list, where nothing changed.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        NotifyOwner(CN_ROWCHANGED);
}

void CCellListCtrl::mousePressEvent(QMouseEvent* event)
{
    QToolTip::hideText();
    // Taking the focus from an open editor ends its edit before the click is looked at.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    m_pressValid = event->button() == Qt::LeftButton;
    int column = -1;
    m_pressRow = HitTestCell(event->position().toPoint(), &column);
    // Must be noted before the base class handles the press: that selects the row, and every first
    // click would then look like a second one and open the editor.
    m_pressHadFocus = m_pressRow >= 0 && currentIndex().isValid() && currentIndex().row() == m_pressRow &&
                      IsRowSelected(m_pressRow);
    QTableView::mousePressEvent(event);
}

void CCellListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (!m_pressValid || event->button() != Qt::LeftButton)
        return;
    m_pressValid = false;
    setFocus();
    int column = -1;
    const int row = HitTestCell(event->position().toPoint(), &column);
    // Only the row has to match the press; the column is the one under the release. A first click
    // selects the row, and a click on the row that was already current edits the cell if it is a
    // text column.
    if (row >= 0 && row == m_pressRow) {
        if (column != m_focusedColumn)
            SetFocusedColumn(column);
        if (m_pressHadFocus) {
            if (IsTextColumn(column))
                EditCellText(row, column, true);
        } else {
            SelectRow(row);
        }
    }
    OnCellClicked();
    // Sent for every completed left click, even one released on another row or on empty space.
    NotifyOwner(CN_ROWCHANGED);
}

void CCellListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click is no second click: it only tells the owner.
    m_pressValid = false;
    if (event->button() == Qt::LeftButton)
        NotifyOwner(NM_DBLCLK);
}

void CCellListCtrl::scrollContentsBy(int dx, int dy)
{
    QToolTip::hideText();
    // While an editor is open the focus stays where it is, since taking it would end the edit;
    // EditCellText itself may scroll.
    if (!hasFocus() && !m_editor)
        setFocus();
    QTableView::scrollContentsBy(dx, dy);
}

bool CCellListCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The full text of a cell that does not fit, over the cell; none for check boxes.
        auto* help = static_cast<QHelpEvent*>(event);
        int column = -1;
        const int row = HitTestCell(help->pos(), &column);
        if (row >= 0 && !IsCheckColumn(column) && hasFocus()) {
            const QString text = QString::fromStdString(GetCellDisplayText(row, column));
            const QRect cell = GetCellRect(row, column);
            const int margin = column == 0 ? 2 : 6;
            // The margins are those of PaintCell: in column 1 a text of 90 pixels needs 90 + 12 =
            // 102, so a cell 100 wide shows the tip. The list must have the focus.
            if (fontMetrics().horizontalAdvance(text) + 2 * margin > cell.width()) {
                QToolTip::showText(viewport()->mapToGlobal(cell.topLeft()), text, viewport(), cell);
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
}

// Paints one cell: background, then the check image or the text, then the grid lines. The owner is
// asked each time, so its format query should be quick and must not change the list.
void CCellListCtrl::PaintCell(QPainter& p, const QRect& rect, int row, int column) const
{
    const bool selected = IsRowSelected(row);
    // The focused cell of a selected row keeps the normal colours, which makes it stand out from
    // the highlighted rest.
    const bool current = selected && column == m_focusedColumn;
    const QPalette& pal = palette();
    QColor back = selected && !current ? m_highlight : m_textBack;
    QColor fore = selected && !current ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText);
    p.fillRect(rect, back);

    CCellInfo info = MakeCellInfo(CCellInfo::kFormatQuery, row, column);
    const std::string text = GetCellDisplayText(row, column);
    // The owner sees the text but cannot change what is drawn: the painting below uses the local
    // copy.
    info.text = text;
    QFont f = m_fonts[0];
    if (const_cast<CCellListCtrl*>(this)->QueryCell(info)) {
        f = FontOf(info);
        if (info.formatFlags & CCellInfo::kUseColor)
            fore = info.color;
    }
    const int margin = column == 0 ? 2 : 6;
    const QRect inner = rect.adjusted(margin, 0, -margin, 0);
    const int format = GetColumnFormat(column);
    const Qt::Alignment align = (format == LVCFMT_RIGHT    ? Qt::AlignRight
                                 : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                           : Qt::AlignLeft) | Qt::AlignVCenter;
    if (IsCheckColumn(column)) {
        // The text of a check cell is the index of its image: "1" draws m_checkImages[1]. Text
        // that is no number counts as 0, and an index without an image draws nothing.
        const int image = std::atoi(text.c_str());
        if (image >= 0 && image < int(m_checkImages.size())) {
            const QPixmap& pm = m_checkImages[size_t(image)];
            // Centred, an image 16 wide in an inner width of 40 starts 12 pixels in.
            const int x = format == LVCFMT_CENTER ? inner.left() + (inner.width() - pm.width()) / 2
                          : format == LVCFMT_RIGHT ? inner.right() - pm.width()
                                                   : inner.left();
            p.drawPixmap(x, rect.top() + (rect.height() - pm.height()) / 2, pm);
        }
    } else {
        p.setFont(f);
        p.setPen(fore);
        p.drawText(inner, int(align) | Qt::TextSingleLine | Qt::TextDontClip, QString::fromStdString(text));
    }
    p.setPen(QColor(192, 192, 192));
    // The view's own grid is switched off, so each cell draws its right and bottom line;
    // neighbours supply the other two sides.
    p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

void CCellListCtrl::paintEvent(QPaintEvent* event)
{
    if (GetItemCount() == 0) {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), m_textBack);
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        p.setFont(m_fonts[0]);
        p.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap,
                   QString::fromStdString(ResText(IDS_EMPTY_LIST)));
        // Nothing else is painted for an empty list; the hint fills the whole viewport.
        return;
    }
    QTableView::paintEvent(event);
    // The focused row gets a dotted frame.
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row >= 0 && hasFocus()) {
        // Opened after the base class has finished, because a widget takes only one active painter
        // at a time.
        QPainter p(viewport());
        QRect r(0, rowViewportPosition(row), 0, rowHeight(row) - 1);
        r.setLeft(columnViewportPosition(0));
        r.setRight(columnViewportPosition(GetColumnCount() - 1) + GetColumnWidth(GetColumnCount() - 1) - 1);
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, 0, -1));
    }
}

// A child of the viewport, so that cell rectangles serve as its geometry unchanged. The start text
// is kept for EndCellEdit to tell whether anything was changed.
CCellEdit::CCellEdit(CCellListCtrl* list, int row, int column, const std::string& text)
    : QLineEdit(list->viewport()), m_list(list), m_row(row), m_column(column), m_start(text)
{
    setObjectName("cellEditor");
    setFrame(false);
    setText(QString::fromStdString(text));
    // Connected after setText, so the first text does not resize an editor that has no place yet.
    connect(this, &QLineEdit::textChanged, this, [this] { Widen(); });
}

void CCellEdit::Widen()
{
    const int needed = fontMetrics().horizontalAdvance(text()) + 5;
    if (needed <= width())
        return;
    const int toEdge = m_list->viewport()->width() - x();
    // Grows in one step to the viewport's edge, or further if the text needs it, and does not
    // shrink again. At x 106 in a viewport 300 wide, a text needing 120 gives 194; one needing 250
    // gives 250.
    resize(std::max(toEdge, needed), height());
}

bool CCellEdit::event(QEvent* e)
{
    // Tab and Shift+Tab move the editor; the dialog's focus chain never sees them.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            CCellListCtrl* list = m_list;
            const int row = m_row, column = m_column;
            // If the text is refused the editor stays and no move follows; the key is used up
            // either way.
            if (list->EndCellEdit(false))
                list->MoveCell(back ? CELL_MOVE_BACKTAB : CELL_MOVE_TAB, row, column);
            return true;
        }
    }
    if (e->type() == QEvent::ShortcutOverride) {
        // Keys the editor keeps for itself, so that the dialog does not act on them.
        auto* key = static_cast<QKeyEvent*>(e);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right: e->accept(); return true;
        default:
            // Accepting the override makes Qt deliver the key as an ordinary press, so Ctrl+C
            // copies from the editor even if the dialog has a shortcut for it.
            if (key->modifiers() & Qt::ControlModifier) {
                e->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(e);
}

void CCellEdit::keyPressEvent(QKeyEvent* event)
{
    CCellListCtrl* list = m_list;
    const int row = m_row, column = m_column;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        list->EndCellEdit(false);
        return;
    case Qt::Key_Escape:
        event->accept();
        list->EndCellEdit(true);
        return;
    case Qt::Key_Left:
        // Left and Right leave the cell only from the matching end of the text and with nothing
        // selected. After opening by keyboard everything is selected, so the first arrow just
        // clears the selection. In "12.5", Right moves on from position 4.
        if (!hasSelectedText() && cursorPosition() == 0) {
            if (list->EndCellEdit(false))
                list->MoveCell(CELL_MOVE_LEFT, row, column);
            return;
        }
        break;
    case Qt::Key_Right:
        if (!hasSelectedText() && cursorPosition() == int(text().size())) {
            if (list->EndCellEdit(false))
                list->MoveCell(CELL_MOVE_RIGHT, row, column);
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down leave the cell from any cursor position, provided the text is accepted.
        if (list->EndCellEdit(false))
            list->MoveCell(event->key() == Qt::Key_Up ? CELL_MOVE_UP : CELL_MOVE_DOWN, row, column);
        return;
    default: break;
    }
    QLineEdit::keyPressEvent(event);
}

void CCellEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Losing the focus ends the edit, as Enter does; a message box of the owner does not.
    if (!m_ended && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        m_list->EndCellEdit(false);
}

void CCellEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // The editor covers the cell, so the list's own double-click handler does not get this event;
    // the edit stays open.
    m_list->NotifyOwner(NM_DBLCLK);
}
