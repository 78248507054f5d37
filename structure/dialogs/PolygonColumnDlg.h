#pragma once
// The polygon column dialog "Poligon Kolon": the list of the section files of the "KOLON"
// folder with New, Save and Delete, the section editor canvas with its zoom buttons, scroll
// bars, typed point, origin, minor axis and grid boxes. Without a column it manages the files
// and picks the section new polygon columns use; with a polygon column it edits that column's
// own section.

#include "widgets/ZelDialog.h"
#include "structure/PolygonColumnEditor.h"

#include <QAbstractButton>

#include <string>

class CColumn;
class CDrawWnd;

// The canvas: paints the editor's section, axes, grid and pointer on black and feeds it the
// mouse.
class CPolygonColumnCanvas : public QAbstractButton {
    Q_OBJECT
public:
    explicit CPolygonColumnCanvas(CPolygonColumnEditor& editor, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(400, 300); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* /*event*/) override {}
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CPolygonColumnEditor& m_editor;
};

class CPolygonColumnDlg : public CZelDialog, public CPolygonEditorHost {
    Q_OBJECT
public:
    enum {
        IDD = 10330,
        IDC_CANVAS = 1000,
        IDC_LIST = 1001,
        IDC_SAVE = 1002,
        IDC_NEW = 1003,
        IDC_NAME = 1004,
        IDC_STATUS = 1005,
        IDC_X = 1006,
        IDC_Y = 1007,
        IDC_SNAP = 1008,
        IDC_GRID_X = 1009,
        IDC_GRID_Y = 1010,
        IDC_APPLY = 1011,
        IDC_ANGLE = 1013,
        IDC_ZOOM_IN = 1014,
        IDC_ZOOM_OUT = 1015,
        IDC_HSCROLL = 1016,
        IDC_VSCROLL = 1017,
        IDC_WORKING_FRAME = 1018,
        IDC_FIT = 1019,
        IDC_ORIGIN = 1020,
        IDC_DELETE = 1021,
        IDC_GRID = 25105,
        IDC_POINT_GROUP = 1030,
        IDC_GRID_GROUP = 1031,
        IDC_FILE_GROUP = 1032,
    };
    enum : int {
        IDS_SECTION_EXISTS = 20260,
        IDS_OVERWRITE_SECTION = 20270,
        IDS_SAVE_CHANGED_SECTION = 20280,
        IDS_FILE_NAME = 21220,
        IDS_DELETE_SECTION = 21510,
        IDS_WRONG_INPUT = 23540,
        IDS_FILE_NOT_DELETED = 20142,
    };
    static constexpr int kMaxFileNameChars = 8;
    static constexpr size_t kMaxDefaultNameChars = 23;
    static constexpr int kCanvasWidth = 400, kCanvasHeight = 300;

    CPolygonColumnDlg(QWidget* parent, CColumn* column);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

    void OnSelectionChange();
    void OnNew();
    void OnSave();
    void OnDelete();
    void OnApply();

    CPolygonColumnEditor& Editor() { return m_editor; }
    const std::string& CurrentPath() const { return m_currentPath; }

    // CPolygonEditorHost
    void ShowStatus(int stringId) override;
    void ShowPointer(double x, double y) override;
    void CentreScrollBars() override;
    void RedrawCanvas() override;
    void SectionLoaded() override;

private:
    std::string SelectedText() const;
    std::string SectionPath(const std::string& name) const;
    void FillList();
    // Asks for a file name; false on Cancel or a name that breaks the rules (told).
    bool AskFileName(std::string& name);
    int FindEntry(const std::string& name) const;
    void SelectEntry(int index);
    bool SaveReported(const std::string& path);
    void ScrollMoved(bool horizontal, int position);

    CColumn* m_column;
    CPolygonColumnEditor m_editor;
    CPolygonColumnCanvas* m_canvas = nullptr;
    std::string m_currentPath;
    bool m_filling = false;
};

bool RunPolygonColumnDlg(CDrawWnd* window, CColumn* column);
