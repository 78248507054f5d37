/*
 * Edits polygon column sections on a canvas and keeps them as files, or edits the points of one
 * column. The canvas passes the mouse to the editor, and the editor answers through the host
 * methods that the dialog implements, which fill the boxes and request repaints. m_currentPath
 * names the section file the editor works on, and m_filling marks the times when the code itself
 * changes controls, so that their notifications are not taken for the user's. Code that changes
 * the list silently has to call OnSelectionChange afterwards if the editor is to follow.
 */
#include "structure/dialogs/PolygonColumnDlg.h"

#include "widgets/NumEdit.h"
#include "widgets/RunModal.h"
#include "model/Settings.h"
#include "platform/ModalDriver.h"
#include "structure/Column.h"
#include "structure/ColumnDialogs.h"
#include "structure/PolygonSection.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cstdlib>

namespace {

constexpr const char* kNumbers = "0123456789.-";
using D = CPolygonColumnDlg;

// The rows with -1 are labels that the code never looks up. A row that names a group's id belongs
// to that group.
const DLG_ITEM kItems[] = {
    {D::IDC_CANVAS, DlgKind::Custom, nullptr, 0, 0, nullptr, D::kCanvasWidth, D::kCanvasHeight, DLGF_OWNROW},
    {D::IDC_HSCROLL, DlgKind::HScroll, nullptr, 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {D::IDC_VSCROLL, DlgKind::VScroll},
    {D::IDC_POINT_GROUP, DlgKind::Group, "Nokta :", 0, 0, nullptr, 0, 0, DLGF_NEWCOLUMN},
    {-1, DlgKind::Static, "X :", 0, D::IDC_POINT_GROUP},
    {D::IDC_X, DlgKind::Edit, nullptr, 0, D::IDC_POINT_GROUP, kNumbers},
    {-1, DlgKind::Static, "Y :", 0, D::IDC_POINT_GROUP},
    {D::IDC_Y, DlgKind::Edit, nullptr, 0, D::IDC_POINT_GROUP, kNumbers},
    {D::IDC_APPLY, DlgKind::Button, "&Uygula", 0, D::IDC_POINT_GROUP},
    {D::IDC_ORIGIN, DlgKind::Button, "&Orijin", 0, D::IDC_POINT_GROUP},
    {-1, DlgKind::Static, "Minör aks açısı :"},
    {D::IDC_ANGLE, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {D::IDC_WORKING_FRAME, DlgKind::Check, "&Minör aksı kullan"},
    {-1, DlgKind::Static, "Kolon adı :"},
    {D::IDC_NAME, DlgKind::Edit},
    {D::IDC_GRID_GROUP, DlgKind::Group, "Izgara :"},
    {D::IDC_GRID, DlgKind::Check, "&Açık", 0, D::IDC_GRID_GROUP},
    {D::IDC_SNAP, DlgKind::Check, "I&z. kilitlen", 0, D::IDC_GRID_GROUP},
    {-1, DlgKind::Static, "X :", 0, D::IDC_GRID_GROUP},
    {D::IDC_GRID_X, DlgKind::Edit, nullptr, 0, D::IDC_GRID_GROUP, kNumbers},
    {-1, DlgKind::Static, "Y :", 0, D::IDC_GRID_GROUP},
    {D::IDC_GRID_Y, DlgKind::Edit, nullptr, 0, D::IDC_GRID_GROUP, kNumbers},
    {D::IDC_ZOOM_IN, DlgKind::Button, "&Büyüt"},
    {D::IDC_ZOOM_OUT, DlgKind::Button, "K&üçült"},
    {D::IDC_FIT, DlgKind::Button, "&Sınırlar"},
    {D::IDC_FILE_GROUP, DlgKind::Group, "Kolonlar :", 0, 0, nullptr, 0, 0, DLGF_NEWCOLUMN},
    {D::IDC_LIST, DlgKind::ListBox, nullptr, 0, D::IDC_FILE_GROUP, nullptr, 120, 120},
    {D::IDC_NEW, DlgKind::Button, "&Yeni", 0, D::IDC_FILE_GROUP},
    {D::IDC_SAVE, DlgKind::Button, "Sak&la", 0, D::IDC_FILE_GROUP},
    {D::IDC_DELETE, DlgKind::Button, "S&il", 0, D::IDC_FILE_GROUP},
    {-1, DlgKind::Static, "Son Durum :"},
    {D::IDC_STATUS, DlgKind::Static, ""},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The comma expression registers the runner while the program's globals are initialised and leaves
// true as the value.
const bool g_installed = (SetPolygonColumnDialogRunner(&RunPolygonColumnDlg), true);

QPoint Pixel(const CPolygonColumnEditor& editor, double x, double y)
{
    int32_t px = 0, py = 0;
    editor.WorldToClient(x, y, &px, &py);
    return QPoint(px, py);
}

// Lines given in metres, drawn in the working frame or in the column's frame.
void DrawLines(QPainter& p, CPolygonColumnEditor& editor, bool workingFrame,
               std::initializer_list<std::array<double, 4>> lines)
{
    // WorldToClient gets its points in the frame the editor is using now, so a line given in the
    // other frame is first turned by the minor axis angle. Lines already in the current frame pass
    // unchanged.
    const bool saved = editor.IsWorkingFrame();
    // Only the view's turn is wanted here: the vertices are not touched.
    auto point = [&](double x, double y) {
        POINT2D q{x, y};
        if (saved && !workingFrame) {
            // Express a column-frame point in the working frame for the transform.
            const double a = -editor.GetMinorAxisAngle() * M_PI / 180.0;
            // With an angle of 45 degrees, (1, 0) in the column's frame becomes about (0.707,
            // -0.707) in the working frame.
            q = {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
        } else if (!saved && workingFrame) {
            const double a = editor.GetMinorAxisAngle() * M_PI / 180.0;
            // This is the opposite turn: at 45 degrees, (1, 0) in the working frame becomes about
            // (0.707, 0.707) in the column's frame.
            q = {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
        }
        return Pixel(editor, q.x, q.y);
    };
    for (const auto& l : lines)
        p.drawLine(point(l[0], l[1]), point(l[2], l[3]));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CPolygonColumnCanvas::CPolygonColumnCanvas(CPolygonColumnEditor& editor, QWidget* parent)
    : QAbstractButton(parent), m_editor(editor)
{
    // Without tracking, Qt sends move events only while a button is held, and the pointer cross
    // would not follow a free mouse.
    setMouseTracking(true);
    setMinimumSize(sizeHint());
}

// Paints from back to front: axes, grid, section outline with its vertices, then the pointer
// cross. It only reads the editor's state, so a change shows up at the next update().
void CPolygonColumnCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setClipRect(rect());
    p.setPen(QPen(QColor(0, 0, 255), 1));
    // The column's own X axis: a shaft from -2.0 to 1.9 and two strokes that meet at 2.0 as the
    // arrowhead. The next call draws a shorter axis for the working frame in the same way.
    DrawLines(p, m_editor, false, {{-2.0, 0, 1.9, 0}, {2.0, 0, 1.9, 0.1}, {2.0, 0, 1.9, -0.1}});
    DrawLines(p, m_editor, true, {{-1.5, 0, 1.4, 0}, {1.5, 0, 1.4, 0.1}, {1.5, 0, 1.4, -0.1}});
    p.setPen(QPen(QColor(0, 255, 255), 1));
    const bool frame = m_editor.IsWorkingFrame();
    // The current frame is passed as the wanted one, so these points are not turned. They form the
    // X and Y arrows near the origin; the short strokes beyond the tips spell the letters X and Y.
    DrawLines(p, m_editor, frame,
              {{-0.3, 0, 0.6, 0}, {0.7, 0, 0.6, 0.05}, {0.7, 0, 0.6, -0.05}, {0.8, 0.05, 0.85, 0}, {0.85, 0.05, 0.8, 0},
               {0, -0.3, 0, 0.6}, {0, 0.7, 0.05, 0.6}, {0, 0.7, -0.05, 0.6}, {0.05, 0.7, 0.05, 0.74},
               {0.05, 0.74, 0.02, 0.78}, {0.05, 0.74, 0.08, 0.78}});
    if (m_editor.IsGridShown()) {
        p.setPen(Qt::white);
        for (const auto& d : m_editor.GridPixels(width(), height()))
            p.drawPoint(d[0], d[1]);
    }
    const auto& ring = m_editor.Vertices();
    const int dragged = m_editor.DraggedVertex();
    const int n = int(ring.size());
    for (int i = 0; i < n; ++i) {
        // The ring is closed by the modulo: with four vertices, i = 3 joins vertex 3 to vertex 0.
        // For an empty ring the loop body does not run, so there is no division by zero.
        const int j = (i + 1) % n;
        const QPoint a = Pixel(m_editor, ring[size_t(i)].position.x, ring[size_t(i)].position.y);
        const QPoint b = Pixel(m_editor, ring[size_t(j)].position.x, ring[size_t(j)].position.y);
        p.setPen(QPen(QColor(255, 255, 128), 1));
        p.drawLine(a, b);
        p.setPen(QPen(i == dragged ? QColor(255, 255, 255) : QColor(255, 0, 0), 1));
        p.drawEllipse(a, 2, 2);
    }
    const POINT2D& c = m_editor.GetPointer();
    // The arms of the cross are measured in section units and go through the view transform, while
    // the small circle keeps a radius of 2 pixels at any zoom.
    const double r = m_editor.CrossReach();
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(Pixel(m_editor, c.x - r, c.y), Pixel(m_editor, c.x + r, c.y));
    p.drawLine(Pixel(m_editor, c.x, c.y - r), Pixel(m_editor, c.x, c.y + r));
    p.drawEllipse(Pixel(m_editor, c.x, c.y), 2, 2);
}

void CPolygonColumnCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (event->button() == Qt::LeftButton)
        m_editor.OnLButtonDown(at.x(), at.y());
    else if (event->button() == Qt::RightButton)
        m_editor.OnRButtonDown();
    update();
}

// Qt delivers the second press of a double click here instead of to mousePressEvent.
// OnLButtonDblClk takes no position, so the editor is first moved to the place of the click.
void CPolygonColumnCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_editor.OnMouseMove(event->position().x(), event->position().y());
        m_editor.OnLButtonDblClk();
    }
    update();
}

void CPolygonColumnCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // The editor must handle the position first, because the cursor shape chosen below depends on
    // what it finds there.
    m_editor.OnMouseMove(event->position().x(), event->position().y());
    switch (m_editor.GetCursorId()) {
    case CPolygonColumnEditor::CURSOR_ZOOM: setCursor(Qt::CrossCursor); break;
    case CPolygonColumnEditor::CURSOR_VERTEX: setCursor(Qt::SizeAllCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
    update();
}

// ---------------------------------------------------------------------------------------------

CPolygonColumnDlg::CPolygonColumnDlg(QWidget* parent, CColumn* column)
    : CZelDialog(parent, IDD, kItems), m_column(column), m_editor(this)
{
    setWindowTitle(QString::fromUtf8("Poligon Kolon"));
}

// Fills the controls, selects the section named in the column defaults and loads it. For a column
// the points of that column go into the editor afterwards, so they are not overwritten by the
// selected file.
bool CPolygonColumnDlg::OnInitDialog()
{
    // Held until the list is filled and selected, so that OnCommand and ScrollMoved do not act on
    // a half-filled dialog.
    m_filling = true;
    CZelDialog::OnInitDialog();
    m_canvas = new CPolygonColumnCanvas(m_editor, this);
    SubclassDlgItemHelper(m_canvas, this, IDC_CANVAS);
    m_canvas->setFixedSize(kCanvasWidth, kCanvasHeight);
    for (int id : {IDC_HSCROLL, IDC_VSCROLL}) {
        if (auto* bar = Item<QScrollBar>(id)) {
            // Position 50 is the middle of the range; CentreScrollBars returns both bars to it.
            bar->setRange(0, 100);
            bar->setValue(50);
            connect(bar, &QScrollBar::valueChanged, this,
                    [this, id](int position) { ScrollMoved(id == IDC_HSCROLL, position); });
        }
    }
    CheckDlgButton(IDC_GRID, BST_CHECKED);
    m_editor.SetCanvasCentre(kCanvasWidth / 2, kCanvasHeight / 2);
    m_editor.ResetView();
    FillList();
    const std::string wanted = FileNameUpper(
        TheSettings().Record(COLUMN_DEFAULTS).GetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize));
    if (auto* list = Item<QListWidget>(IDC_LIST)) {
        for (int i = 0; i < list->count(); ++i) {
            const std::string entry = FileNameUpper(list->item(i)->text().toStdString());
            // The comparison is by prefix and takes the first match. An empty stored name would
            // match every entry, so it is ruled out and then nothing is selected.
            if (!wanted.empty() && entry.compare(0, wanted.size(), wanted) == 0) {
                SelectEntry(i);
                break;
            }
        }
    }
    m_filling = false;
    // SelectEntry is silent, so the load of the selected section is started by hand here.
    OnSelectionChange();
    // Comes after the load, because SectionLoaded writes the angle box too. The box and the editor
    // are both set, to 45 degrees.
    SetDlgItemText(IDC_ANGLE, "45");
    m_editor.SetMinorAxisAngle(45.0);
    // The list and New are switched off while a column is edited, so the user cannot load another
    // section over its points.
    if (m_column) {
        EnableItem(IDC_LIST, false);
        EnableItem(IDC_NEW, false);
        m_editor.SetColumnPoints(m_column->GetPolygonPoints());
    }
    m_filling = true;
    SetDlgItemDouble(IDC_GRID_X, m_editor.GetGridX());
    SetDlgItemDouble(IDC_GRID_Y, m_editor.GetGridY());
    m_filling = false;
    return true;
}

// Qt can have a current item that is not selected, so both are checked. An empty string means that
// no section is selected.
std::string CPolygonColumnDlg::SelectedText() const
{
    const auto* list = Item<QListWidget>(IDC_LIST);
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    return item && item->isSelected() ? item->text().toStdString() : std::string();
}

// The path carries no extension; the messages to the user add ".POL" themselves.
std::string CPolygonColumnDlg::SectionPath(const std::string& name) const
{
    return PolygonSectionFolder() + "/" + name;
}

void CPolygonColumnDlg::FillList()
{
    if (auto* list = Item<QListWidget>(IDC_LIST)) {
        // The earlier flag is kept and put back rather than cleared, so a call from code that is
        // already filling does not end that state too early.
        const bool filling = std::exchange(m_filling, true);
        list->clear();
        for (const std::string& name : ListPolygonSections())
            list->addItem(QString::fromStdString(name));
        m_filling = filling;
    }
}

// Both names go through FileNameUpper, so entries that differ only in case count as the same
// section. Returns -1 when there is no match or no list.
int CPolygonColumnDlg::FindEntry(const std::string& name) const
{
    const auto* list = Item<QListWidget>(IDC_LIST);
    for (int i = 0; list && i < list->count(); ++i)
        if (FileNameUpper(list->item(i)->text().toStdString()) == FileNameUpper(name))
            return i;
    return -1;
}

// Changes the selection without loading anything; an index of -1 leaves no current row. Callers
// that want the section in the editor call OnSelectionChange next.
void CPolygonColumnDlg::SelectEntry(int index)
{
    if (auto* list = Item<QListWidget>(IDC_LIST)) {
        const bool filling = std::exchange(m_filling, true);
        list->setCurrentRow(index);
        if (index >= 0 && list->item(index))
            list->item(index)->setSelected(true);
        m_filling = filling;
    }
}

// SaveSection reports success with 0. On a failure the user is told and the caller gets false.
bool CPolygonColumnDlg::SaveReported(const std::string& path)
{
    if (m_editor.SaveSection(path) == 0)
        return true;
    MessageBoxFileNotWritten(path + ".POL");
    return false;
}

// Brings the editor in line with the list. Changed work is offered for saving first, while
// m_currentPath still names the old section and the name box still shows its name.
void CPolygonColumnDlg::OnSelectionChange()
{
    const std::string selected = SelectedText();
    const std::string path = selected.empty() ? std::string() : SectionPath(selected);
    if (m_editor.IsModified() && !m_currentPath.empty() && m_currentPath != path &&
        MessageBoxResFor(this, IDS_SAVE_CHANGED_SECTION, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_editor.SetSectionName(GetDlgItemText(IDC_NAME));
        SaveReported(m_currentPath);
    }
    // The same entry chosen again is not reloaded, so unsaved edits in the editor survive.
    if (m_currentPath == path)
        return;
    if (!path.empty())
        m_editor.LoadSection(path);
    // Cleared after the load, so the next change of selection asks only about edits made from here
    // on. With nothing selected there is no load, but the path is still emptied.
    m_editor.SetModified(false);
    m_currentPath = path;
    RedrawCanvas();
}

bool CPolygonColumnDlg::AskFileName(std::string& name)
{
    std::string typed;
    if (!ModalDriver().InputText(this, IDS_FILE_NAME, typed, kMaxFileNameChars))
        return false;
    if (!MakeSectionFileName(typed, name)) {
        MessageBoxResFor(this, IDS_WRONG_INPUT, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// Adds the entry and selects it before the new outline is made. OnSelectionChange can then still
// offer to save the previous section, whose vertices are in the editor until that point.
void CPolygonColumnDlg::OnNew()
{
    std::string name;
    if (!AskFileName(name))
        return;
    if (FindEntry(name) >= 0) {
        MessageBoxResFor(this, IDS_SECTION_EXISTS, MB_OK | MB_ICONSTOP);
        return;
    }
    if (auto* list = Item<QListWidget>(IDC_LIST)) {
        const bool filling = std::exchange(m_filling, true);
        list->addItem(QString::fromStdString(name));
        // Sorting can move the new entry, so its row is looked up again by name afterwards.
        list->sortItems();
        m_filling = filling;
    }
    SelectEntry(FindEntry(name));
    OnSelectionChange();
    // The starting outline is a square centred on the origin: from -0.4 to 0.4 on both axes, so
    // 0.8 m by 0.8 m.
    m_editor.SetVertices({{-0.4, 0.4}, {0.4, 0.4}, {0.4, -0.4}, {-0.4, -0.4}});
    m_editor.SetSectionName(GetDlgItemText(IDC_NAME));
    // Written at once, so that the new list entry has a file behind it.
    SaveReported(SectionPath(name));
    RedrawCanvas();
}

// Saves the editor's section under a name asked for each time, and asks before overwriting a
// listed one. The selection and m_currentPath stay as they were, even if the name is new.
void CPolygonColumnDlg::OnSave()
{
    std::string name;
    if (!AskFileName(name))
        return;
    const bool listed = FindEntry(name) >= 0;
    if (listed && MessageBoxResFor(this, IDS_OVERWRITE_SECTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_editor.SetSectionName(GetDlgItemText(IDC_NAME));
    if (!SaveReported(SectionPath(name)))
        return;
    if (!listed) {
        if (auto* list = Item<QListWidget>(IDC_LIST)) {
            const bool filling = std::exchange(m_filling, true);
            // The selection is remembered by name because sorting the new entry in may shift the
            // rows.
            const std::string keep = SelectedText();
            list->addItem(QString::fromStdString(name));
            list->sortItems();
            SelectEntry(keep.empty() ? -1 : FindEntry(keep));
            m_filling = filling;
        }
    }
    // Reached only after a successful write; after a failure the section still counts as changed
    // and later prompts still appear.
    m_editor.SetModified(false);
}

// Deletes the file first and touches the list only if that worked, so a file that could not be
// deleted keeps its entry.
void CPolygonColumnDlg::OnDelete()
{
    const std::string selected = SelectedText();
    if (selected.empty())
        return;
    if (MessageBoxResFor(this, IDS_DELETE_SECTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!DeletePolygonSection(selected)) {
        std::string text;
        FormatResString(text, IDS_FILE_NOT_DELETED, (SectionPath(selected) + ".POL").c_str());
        MessageBoxTextFor(this, text, MB_OK | MB_ICONSTOP);
        return;
    }
    if (auto* list = Item<QListWidget>(IDC_LIST)) {
        const bool filling = std::exchange(m_filling, true);
        // takeItem hands the item over to the caller, which must delete it. The removal runs under
        // m_filling so that Qt's own change of selection does not start a load.
        delete list->takeItem(FindEntry(selected));
        m_filling = filling;
        SelectEntry(list->count() > 0 ? 0 : -1);
    }
    // Must come before OnSelectionChange: m_currentPath still names the deleted section, and a set
    // flag would bring the offer to save it again.
    m_editor.SetModified(false);
    OnSelectionChange();
}

void CPolygonColumnDlg::OnApply()
{
    // atof reads text that does not start with a number as 0, so an empty box gives the coordinate
    // 0.
    m_editor.ApplyTypedPoint(std::atof(GetDlgItemText(IDC_X).c_str()), std::atof(GetDlgItemText(IDC_Y).c_str()));
    RedrawCanvas();
}

bool CPolygonColumnDlg::OnCommand(int id, int code)
{
    // While the code fills controls, their notifications go to the base class and do not reach the
    // editor.
    if (m_filling)
        return CZelDialog::OnCommand(id, code);
    switch (id) {
    case IDC_LIST:
        if (code == LBN_SELCHANGE)
            OnSelectionChange();
        return true;
    case IDC_NEW: OnNew(); return true;
    case IDC_SAVE: OnSave(); return true;
    case IDC_DELETE: OnDelete(); return true;
    case IDC_APPLY: OnApply(); return true;
    case IDC_ORIGIN: m_editor.BeginOriginClick(); return true;
    case IDC_ZOOM_IN: m_editor.ZoomIn(); RedrawCanvas(); return true;
    case IDC_ZOOM_OUT: m_editor.ZoomOut(); RedrawCanvas(); return true;
    case IDC_FIT: m_editor.ZoomToFit(); return true;
    case IDC_SNAP: m_editor.SetSnap(IsDlgButtonChecked(IDC_SNAP) == BST_CHECKED); return true;
    case IDC_GRID:
        m_editor.SetGridShown(IsDlgButtonChecked(IDC_GRID) == BST_CHECKED);
        RedrawCanvas();
        return true;
    case IDC_WORKING_FRAME:
        if (code == BN_CLICKED)
            m_editor.SetWorkingFrame(!m_editor.IsWorkingFrame());
        return true;
    case IDC_ANGLE:
        if (code == EN_CHANGE)
            m_editor.SetMinorAxisAngle(std::atof(GetDlgItemText(IDC_ANGLE).c_str()));
        return true;
    // Both spacings are passed together, so a change in either box reads both.
    case IDC_GRID_X:
    case IDC_GRID_Y:
        if (code == EN_CHANGE)
            m_editor.SetGridSpacing(std::atof(GetDlgItemText(IDC_GRID_X).c_str()),
                                    std::atof(GetDlgItemText(IDC_GRID_Y).c_str()));
        return true;
    default: return CZelDialog::OnCommand(id, code);
    }
}

void CPolygonColumnDlg::ScrollMoved(bool horizontal, int position)
{
    // The guard lets CentreScrollBars move the bars without scrolling the view.
    if (!m_filling)
        m_editor.ScrollTo(horizontal, position);
}

// For a column the points go straight to it and no file or default is touched. Otherwise the
// selected name becomes the default section, and changed work is offered for saving.
void CPolygonColumnDlg::OnOK()
{
    if (m_column) {
        m_column->SetPolygonSection(m_editor.GetColumnPoints(), false);
        CZelDialog::OnOK();
        return;
    }
    // size() counts UTF-8 bytes, so a Turkish letter such as "ş" takes two of the 23. A name of 24
    // bytes keeps the dialog open.
    const std::string selected = SelectedText();
    if (selected.size() > kMaxDefaultNameChars) {
        // The column defaults hold at most 23 characters: the name would be cut.
        MessageBoxResFor(this, IDS_WRONG_INPUT, MB_OK | MB_ICONSTOP);
        return;
    }
    // Stored before the question about saving, so the choice of default holds whatever the answer
    // is. With no selection the default becomes empty.
    TheSettings().Record(COLUMN_DEFAULTS).SetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize, selected);
    if (m_editor.IsModified() && !selected.empty() &&
        MessageBoxResFor(this, IDS_SAVE_CHANGED_SECTION, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_editor.SetSectionName(GetDlgItemText(IDC_NAME));
        SaveReported(SectionPath(selected));
    }
    CZelDialog::OnOK();
}

void CPolygonColumnDlg::ShowStatus(int stringId)
{
    std::string text;
    SetDlgItemText(IDC_STATUS, LoadResString(text, stringId));
}

void CPolygonColumnDlg::ShowPointer(double x, double y)
{
    // Three decimals are shown: 1.23456 appears as 1.235.
    const bool filling = std::exchange(m_filling, true);
    SetDlgItemDouble(IDC_X, x, "%.3f");
    SetDlgItemDouble(IDC_Y, y, "%.3f");
    m_filling = filling;
}

void CPolygonColumnDlg::CentreScrollBars()
{
    const bool filling = std::exchange(m_filling, true);
    for (int id : {IDC_HSCROLL, IDC_VSCROLL})
        if (auto* bar = Item<QScrollBar>(id))
            bar->setValue(50);
    m_filling = filling;
}

// m_canvas is null until OnInitDialog creates it, and the editor may ask for a repaint earlier.
// update() only queues the paint, so several requests in a row cost little.
void CPolygonColumnDlg::RedrawCanvas()
{
    if (m_canvas)
        m_canvas->update();
}

void CPolygonColumnDlg::SectionLoaded()
{
    // Without the flag, writing the X spacing could send the editor the new X together with the Y
    // still left in the other box.
    const bool filling = std::exchange(m_filling, true);
    SetDlgItemText(IDC_NAME, m_editor.GetSectionName());
    CheckDlgButton(IDC_WORKING_FRAME, m_editor.IsWorkingFrame() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SNAP, m_editor.IsSnapOn() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_GRID, m_editor.IsGridShown() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemDouble(IDC_GRID_X, m_editor.GetGridX());
    SetDlgItemDouble(IDC_GRID_Y, m_editor.GetGridY());
    SetDlgItemDouble(IDC_ANGLE, m_editor.GetMinorAxisAngle());
    m_filling = filling;
}

// A null column is allowed and opens the dialog on the section files. A column of another type, or
// one without points, is refused before anything is shown.
bool RunPolygonColumnDlg(CDrawWnd* /*window*/, CColumn* column)
{
    (void)g_installed;
    if (column && (column->GetColumnType() != CColumn::TYPE_POLYGON || column->GetPolygonPoints().empty()))
        return false;
    CPolygonColumnDlg dialog(MainFrameWindow(), column);
    return RunModal(dialog) == IDOK;
}
