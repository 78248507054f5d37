#pragma once
// CDrawWnd: one 2D drawing (the plan of a story, or a plain 2D drawing) as a model that needs
// no widget. It owns the drawing's objects and joints, its own copy of the layer table and
// the output device through which everything draws; every other part of the program reaches
// objects and joints through it, by id. Its on-screen widget is a separate class.

#include "geometry/ObjectSet.h"
#include "geometry/Records.h"
#include "model/TypeCodes.h"

#include <cstdint>
#include <memory>
#include <string>

class CDrawObject;
class CDrawTables;
class CLayerTable;
class CNode;
class COutputDevice;
class CStory;

class CDrawWnd {
public:
    enum : int32_t { KIND_STORY_PLAN = 0, KIND_PLAIN_2D = 1 };

    // A window of the story (null for a plain 2D drawing). Its layer table is a copy of the
    // given table, or a new default table when none is given.
    CDrawWnd(CStory* story, int32_t iconId, const std::string& title,
             const CLayerTable* layers = nullptr);
    virtual ~CDrawWnd();
    CDrawWnd(const CDrawWnd&) = delete;
    CDrawWnd& operator=(const CDrawWnd&) = delete;

    CStory* GetStory() const { return m_story; }
    int32_t GetWindowKind() const { return m_windowKind; }
    void SetWindowKind(int32_t kind) { m_windowKind = kind; }
    const std::string& GetTitle() const { return m_title; }
    int32_t GetIconId() const { return m_iconId; }
    // Set while the window's on-screen frame exists: objects then erase and redraw themselves
    // when selected or deselected.
    bool FrameExists() const { return m_frameExists; }
    void SetFrameExists(bool exists) { m_frameExists = exists; }

    // ---- objects and joints ----
    CDrawObjectSet& GetObjects() { return m_objects; }
    const CDrawObjectSet& GetObjects() const { return m_objects; }
    CNodeSet& GetNodes() { return m_nodes; }
    const CNodeSet& GetNodes() const { return m_nodes; }
    // The object with the id, or null; id 0 gives null without a look-up.
    CDrawObject* FindObjectById(int32_t id) const;
    // The joint with the id, or null.
    CNode* FindNodeById(int32_t id) const;
    // The first joint in set order at the point, each coordinate within (|v| + 1) * 1e-7 of
    // the query's; null when there is none.
    CNode* FindNodeAt(double x, double y) const;
    // The joint at the point, made when there is none.
    CNode* FindOrCreateNode(double x, double y);
    // A new joint at the point with the given defining objects (or none), the project's next
    // joint id, added to the joint set.
    CNode* CreateNode(double x, double y, const CDrawObject* a = nullptr,
                      const CDrawObject* b = nullptr);
    // The joint found by the last object snap.
    CNode* GetSnappedNode() const { return m_snappedNode; }
    void SetSnappedNode(CNode* node) { m_snappedNode = node; }
    // Clears the "rubber band drawn" runtime flag of every object.
    void ClearMarks();

    // ---- layers and object kinds ----
    CLayerTable& GetLayerTable() { return *m_layerTable; }
    const CLayerTable& GetLayerTable() const { return *m_layerTable; }
    void SetLayerTable(std::unique_ptr<CLayerTable> table);
    // Everything drawn in sketch mode goes to the sketch layer.
    bool IsSketchMode() const { return m_sketchMode; }
    void SetSketchMode(bool on) { m_sketchMode = on; }
    KIND_FILTER& GetKindFilter() { return m_kindFilter; }
    const KIND_FILTER& GetKindFilter() const { return m_kindFilter; }

    // ---- drawing ----
    // The device every drawing operation goes through. SetOutputDevice puts another device in
    // place (the caller keeps ownership of it) and returns the one that was there.
    COutputDevice* GetOutputDevice() const { return m_outputDevice; }
    COutputDevice* SetOutputDevice(COutputDevice* device);
    // The window's own device (owned); becomes the current device when none is.
    void SetOwnDevice(std::unique_ptr<COutputDevice> device);
    COutputDevice* GetOwnDevice() const { return m_ownDevice.get(); }
    // Set while a selected object draws itself: devices then draw in the selection colour.
    bool IsHighlighting() const { return m_highlight; }
    void SetHighlighting(bool on) { m_highlight = on; }
    int32_t GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(int32_t colour) { m_backgroundColour = colour; }
    int32_t GetSelectionColour() const { return m_selectionColour; }
    void SetSelectionColour(int32_t colour) { m_selectionColour = colour; }
    int32_t GetMarkerColour() const { return m_markerColour; }
    void SetMarkerColour(int32_t colour) { m_markerColour = colour; }
    // Half side in pixels of the joint symbols and of the origin marker.
    int32_t GetMarkerSize() const { return m_markerSize; }
    void SetMarkerSize(int32_t pixels) { m_markerSize = pixels; }
    // Pick tolerance in world units.
    double GetPickTolerance() const { return m_pickTolerance; }
    void SetPickTolerance(double tolerance) { m_pickTolerance = tolerance; }

    // ---- selection ----
    int32_t GetSelectedCount() const { return m_selectedCount; }
    void SetSelectedCount(int32_t count) { m_selectedCount = count; }

    // ---- drawing tables (settings record, line types, viewports, view record) ----
    CDrawTables& GetDrawTables() { return *m_drawTables; }
    const CDrawTables& GetDrawTables() const { return *m_drawTables; }

    // ---- grid ----
    bool IsGridShown() const { return m_gridShown; }
    void SetGridShown(bool shown) { m_gridShown = shown; }
    double GetGridSpacingX() const { return m_gridSpacingX; }
    double GetGridSpacingY() const { return m_gridSpacingY; }
    void SetGridSpacing(double x, double y)
    {
        m_gridSpacingX = x;
        m_gridSpacingY = y;
    }

    // ---- model extents (world box of every visible object) ----
    const POINT3D& GetExtentsMax() const { return m_extentsMax; }
    const POINT3D& GetExtentsMin() const { return m_extentsMin; }
    // Also kept in the drawing settings record ("$EXTMIN", "$EXTMAX" of DXF files).
    void SetExtents(const POINT3D& minimum, const POINT3D& maximum);

    // ---- world/screen transform ----
    // Client pixels: px = floor((x - ox) * sx + 0.1), py = floor(h - (y - oy) * sy + 0.1).
    void WorldToClient(double x, double y, double* px, double* py) const;
    void ClientToWorld(double px, double py, double* x, double* y) const;
    void SetTransform(double scaleX, double scaleY, double originX, double originY);
    void SetClientSize(int32_t width, int32_t height);
    void GetClientSize(int32_t* width, int32_t* height) const;
    // The grip square at a world point, through the output device.
    void DrawPointMarker(double x, double y);

private:
    int32_t m_windowKind = KIND_PLAIN_2D;
    CStory* m_story = nullptr;
    int32_t m_iconId = 0;
    std::string m_title;
    bool m_frameExists = false;

    CNodeSet m_nodes;
    CDrawObjectSet m_objects;
    CNode* m_snappedNode = nullptr;
    std::unique_ptr<CLayerTable> m_layerTable;
    bool m_sketchMode = false;
    KIND_FILTER m_kindFilter{};

    std::unique_ptr<COutputDevice> m_ownDevice;
    COutputDevice* m_outputDevice = nullptr;
    bool m_highlight = false;
    std::unique_ptr<CDrawTables> m_drawTables;
    bool m_gridShown = false;
    double m_gridSpacingY = 1.0;
    double m_gridSpacingX = 1.0;
    // Colours and marker, seeded from the drafting settings.
    int32_t m_backgroundColour = 7;
    int32_t m_selectionColour = 5;
    int32_t m_markerColour = 1;
    int32_t m_markerSize = 1;
    double m_pickTolerance = 0.0;
    int32_t m_selectedCount = 0;

    POINT3D m_extentsMax{-1.7e200, -1.7e200, -1.7e200};
    POINT3D m_extentsMin{1.7e200, 1.7e200, 1.7e200};

    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    int32_t m_clientWidth = 640;
    int32_t m_clientHeight = 480;
};

// The application's printing switch: set while a page is printed or previewed (joints are
// not drawn then).
bool IsPrinting();
void SetPrinting(bool on);
