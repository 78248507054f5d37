#pragma once
// CPolygonColumnEditor: the section editor of the polygon column dialog without its widget.
// It holds one polygon section as a closed ring of vertices in metres, the canvas view (origin
// pixel, pixels per metre, a zoom history of five steps), the grid and snapping, the pointer,
// the dragged vertex and the mode (editing, waiting for a zoom click, waiting for the origin
// click). The widget feeds it client pixels and paints what it holds; the dialog reaches its
// status line, pointer boxes and scroll bars through CPolygonEditorHost.
//
// Working frame: with the flag on, the vertices are held turned by minus the minor axis angle,
// so grid, snapping and typed coordinates follow the minor axis; the view turns them back, so
// the drawn section never moves when the frame is switched.

#include "geometry/Records.h"
#include "structure/PolygonSection.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the editor tells its dialog; every default does nothing.
class CPolygonEditorHost {
public:
    virtual ~CPolygonEditorHost() = default;
    // A string-table notice for the status line.
    virtual void ShowStatus(int /*stringId*/) {}
    // The pointer position in the working frame for the "X :" and "Y :" boxes.
    virtual void ShowPointer(double /*x*/, double /*y*/) {}
    // Both scroll bars back to 50.
    virtual void CentreScrollBars() {}
    virtual void RedrawCanvas() {}
    // The flags, spacings, angle and name of a section just read, for the dialog's boxes.
    virtual void SectionLoaded() {}
};

// One vertex of the section ring.
struct SECTION_VERTEX {
    POINT2D position;   // in the working frame, metres
    POINT2D saved;      // the position when its drag began
};

struct ZOOM_STEP {
    int32_t x = 0, y = 0;   // origin pixel to return to
    double factor = 1.5;
};

class CPolygonColumnEditor {
public:
    enum : int32_t { CURSOR_NORMAL = 24010, CURSOR_ZOOM = 24030, CURSOR_VERTEX = 24260 };
    enum : int32_t { MODE_EDIT = 0, MODE_ZOOM_CLICK = 1, MODE_ORIGIN_CLICK = 2 };
    enum : int {
        IDS_ORIGIN_PROMPT = 20640,
        IDS_NO_MORE_ZOOM_IN = 20650,
        IDS_NO_MORE_ZOOM_OUT = 20660,
        IDS_GRID_TOO_DENSE = 20670,
        IDS_UNREADABLE_FILE = 22940,
    };
    static constexpr int kZoomSteps = 5;
    static constexpr int kMaxZoomIndex = 4;
    static constexpr double kScaleAtReset = 100.0;
    static constexpr double kPickPixels = 10.0;

    explicit CPolygonColumnEditor(CPolygonEditorHost* host = nullptr);
    void SetHost(CPolygonEditorHost* host) { m_host = host ? host : &s_silent; }

    // ---- view ----
    // Client pixels of a working-frame point, rounded half away from zero.
    void WorldToClient(double x, double y, int32_t* px, int32_t* py) const;
    // The working-frame point of a client pixel.
    POINT2D ClientToWorld(double px, double py) const;
    // Half the client size; the view is reset about it.
    void SetCanvasCentre(int32_t x, int32_t y);
    // Scale 100, origin and saved origin at the canvas centre, zoom index 0.
    void ResetView();
    void ZoomIn();
    void ZoomOut();
    void ZoomToFit();
    // A scroll bar moved to the position (0..100).
    void ScrollTo(bool horizontal, int position);
    // The white dots of the grid for a client of the size; empty (and the too-dense notice)
    // when a spacing is under five pixels.
    std::vector<std::array<int32_t, 2>> GridPixels(int32_t width, int32_t height) const;
    // R of the grid and the pointer cross, metres.
    double CrossReach() const;

    // ---- mouse ----
    void OnMouseMove(double px, double py);
    void OnLButtonDown(double px, double py);
    void OnRButtonDown();
    void OnLButtonDblClk();
    // "&Uygula": a click at a typed working-frame point (no snapping); nothing while a zoom
    // click is awaited.
    void ApplyTypedPoint(double x, double y);
    // "&Orijin": the next click sets the section's origin.
    void BeginOriginClick();

    // ---- section ----
    // Reads a section file (path without extension). A missing file changes nothing; one that
    // is no section file shows 22940 and changes nothing. A count below 3 leaves the ring empty
    // and the view as it was.
    SECTION_READ LoadSection(const std::string& pathWithoutExtension);
    // 1 when the file could not be written, else 0.
    int SaveSection(const std::string& pathWithoutExtension) const;
    // The section as the editor holds it (vertices in the working frame).
    POLYGON_SECTION GetSection() const;
    // Replaces the ring by points of the column's own frame (turned into the working frame
    // when it is on) and resets the view.
    void SetColumnPoints(const std::vector<POINT2D>& points);
    // The ring in the column's own frame.
    std::vector<POINT2D> GetColumnPoints() const;
    // Replaces the ring by working-frame points (the view stays).
    void SetVertices(const std::vector<POINT2D>& points);

    // ---- settings of the dialog's boxes ----
    // Switches the working frame, re-expressing every vertex.
    void SetWorkingFrame(bool on);
    // A new minor axis angle; within 1e-7 of zero the old one stays.
    void SetMinorAxisAngle(double degrees);
    // New spacings: within 1e-7 of zero the old one stays, below -1e-7 it becomes 1.0.
    void SetGridSpacing(double x, double y);
    void SetSnap(bool on) { m_snap = on; }
    void SetGridShown(bool on) { m_grid = on; }

    // ---- state ----
    const std::vector<SECTION_VERTEX>& Vertices() const { return m_vertices; }
    int DraggedVertex() const { return m_dragged; }
    const POINT2D& GetPointer() const { return m_pointer; }
    double GetScale() const { return m_scale; }
    int32_t OriginX() const { return m_originX; }
    int32_t OriginY() const { return m_originY; }
    int32_t GetZoomIndex() const { return m_zoomIndex; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetCursorId() const { return m_cursorId; }
    bool IsWorkingFrame() const { return m_workingFrame; }
    double GetMinorAxisAngle() const { return m_angle; }
    double GetGridX() const { return m_gridX; }
    double GetGridY() const { return m_gridY; }
    bool IsSnapOn() const { return m_snap; }
    bool IsGridShown() const { return m_grid; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool on) { m_modified = on; }
    bool IsBandHidden() const { return m_bandHidden; }
    const std::string& GetSectionName() const { return m_name; }
    void SetSectionName(const std::string& name) { m_name = name; }

private:
    void SnapToGrid(POINT2D& p) const;
    // The nearest vertex closer than ten pixels (the first on equal distances), or -1.
    int FindNearVertex(const POINT2D& p, int exclude) const;
    void RotateAll(double degrees);
    void FitStep();
    void Redraw() { m_host->RedrawCanvas(); }

    static inline CPolygonEditorHost s_silent;
    CPolygonEditorHost* m_host;
    double m_angle = 0.0;
    int32_t m_cursorId = CURSOR_NORMAL;
    int32_t m_savedOriginX = 0, m_savedOriginY = 0;
    int32_t m_originX = 0, m_originY = 0;
    double m_scale = kScaleAtReset;
    int32_t m_centreX = 0, m_centreY = 0;
    std::array<ZOOM_STEP, kZoomSteps> m_zoomHistory{};
    int32_t m_zoomIndex = 0;
    int32_t m_mode = MODE_EDIT;
    bool m_workingFrame = false;
    double m_gridX = 0.2, m_gridY = 0.2;
    POINT2D m_pointer{0.0, 0.0};
    bool m_snap = false;
    bool m_grid = true;
    bool m_bandHidden = true;
    bool m_modified = false;
    int m_dragged = -1;
    std::vector<SECTION_VERTEX> m_vertices;
    std::string m_name;
};
