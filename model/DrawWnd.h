#pragma once
// CDrawWnd: one 2D drawing (the plan of a story, or a plain 2D drawing) as a model that needs
// no widget. It owns the drawing's objects and joints, its own copy of the layer table, the
// selection, the undo history, the zoom history, the drawing aids' state and the output
// device through which everything draws; every other part of the program reaches objects
// and joints through it, by id. Its on-screen widget is a separate class that attaches itself
// as the window's host (CDrawWndHost) and calls the handlers here.
//
// The world/screen transform is derived from the view set-up (ViewSetup.h) at every full
// repaint (UpdateTransform); zooming changes the view set-up and the zoom history.

#include "geometry/ObjectSet.h"
#include "geometry/PointerMultiMap.h"
#include "geometry/Records.h"
#include "model/ContextMenu.h"
#include "model/JointsById.h"
#include "model/ObjectsById.h"
#include "model/TypeCodes.h"

#include <array>
#include <initializer_list>
#include <map>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CCommand;
class CDrawObject;
class CDrawTables;
class CItemList;
class CLayerTable;
class CNode;
class COutputDevice;
class CSketchState;
class CStory;
class CUndoRecord;
struct SWEPT_JOINT;
struct WALK_ORDER;
class GPD_FILE;
class ZEL_FILE;
struct VIEWPORT;

// One step of the zoom history: the factor by which it magnified and the world rectangle
// it showed.
struct ZOOM_RECORD {
    double factor = 1.0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

// What the window asks of its on-screen widget. The widget installs itself with SetHost; a
// window without one (tests, windows whose frame is closed) does nothing of this.
class CDrawWndHost {
public:
    virtual ~CDrawWndHost() = default;
    // A full repaint is due.
    virtual void Invalidate() {}
    // The whole plan on screen at once, also while a command or its dialog holds the drawing
    // pass (a repaint would wait until they are done).
    virtual void RepaintNow() {}
    // The window text changed.
    virtual void TitleChanged(const std::string& /*title*/) {}
    // Moves the system cursor onto the client pixel.
    virtual void MoveCursor(int32_t /*px*/, int32_t /*py*/) {}
    // The window's cursor changed to the cursor resource of the id.
    virtual void CursorChanged(int32_t /*cursorId*/) {}
    // The scroll positions changed: the scroll bars show them again.
    virtual void ScrollPositionsChanged() {}
    // The window is being destroyed (its project closed while the frame was open): the widget
    // forgets it and its frame goes.
    virtual void WindowDestroyed() {}
    // The active-layer combo box must list the window's layers again.
    virtual void LayerTableChanged() {}
    // ==== input (DrawWndInput.cpp) ====
    // Shows the context menu at the client pixel and returns the command id chosen, 0 for
    // none. The window runs the choice once the input handler has returned.
    virtual int32_t ShowContextMenu(const CONTEXT_MENU& /*menu*/, int32_t /*px*/, int32_t /*py*/)
    {
        return 0;
    }
    // Mouse capture while the left button is down.
    virtual void SetCapture(bool /*on*/) {}
    // Takes the keyboard focus; true when the window has it afterwards (a coordinate box may
    // keep it).
    virtual bool TakeFocus() { return true; }
    // Scrolls the window's content by the pixels (the scroll bars' steps).
    virtual void ScrollContent(int32_t /*dx*/, int32_t /*dy*/) {}
    // ==== end of input ====
};

// The typed coordinates of the main frame's coordinate bar and the drawing aids' state.
struct COORDINATE_INPUT {
    enum : int { X = 0, Y = 1, LENGTH = 2, ANGLE = 3 };
    // The value typed into that box is in force.
    std::array<uint8_t, 4> locks{};
    std::array<double, 4> values{};
    // Typed X (Y) is relative to the last point ("X Lokal", "Y Lokal").
    uint8_t localX = 0;
    uint8_t localY = 0;
    // Reference modes of the transparent reference command.
    uint8_t parallelReference = 0;
    uint8_t perpendicularReference = 0;
    // The last clicked point of the running command: origin of length, angle and local input.
    POINT2D lastPoint{0.0, 0.0};
    // 0 none, 1 angle locked; other values come from the transparent commands.
    int32_t angleLockState = 0;
    // Angle of the reference line in degrees.
    double referenceAngle = 0.0;
    // Ortho and references are not applied.
    uint8_t aidsSuppressed = 0;
    // Shift is held.
    uint8_t temporaryOrtho = 0;
};

// What the axis commands and the axis-definition dialog remember between axes.
struct AXIS_DEFINITION_STATE {
    static constexpr size_t kLabelChars = 31;
    static constexpr size_t kTextChars = 55;
    int32_t nextNumber = 1;
    std::string nextLetter = "A";
    std::string secondText;
    uint8_t flagA = 1;
    uint8_t flagB = 0;
    SEGMENT2D reference{{0.0, 0.0}, {10.0, 0.0}};
    double factor = 1.0;
    std::string text;
};

// The nine naming counters, in the order of their keywords.
enum NamingCounter : int {
    COUNTER_COLUMN,
    COUNTER_WINDOW,
    COUNTER_SINGLE_FOUNDATION,
    COUNTER_CONSOLE_BEAM,
    COUNTER_BEAM,
    COUNTER_PANEL,
    COUNTER_FOUNDATION,
    COUNTER_SLAB,
    COUNTER_FOUNDATION_SLAB,
    NAMING_COUNTER_COUNT
};
// "COLUMN_COUNTER" ... "FOUNDSLAB_COUNTER".
const char* NamingCounterKeyword(int counter);

// Display switches that the plan objects' drawing reads (on in a new window).
struct STRUCTURE_DISPLAY {
    uint8_t columnHatch = 1;
    uint8_t columnPlaster = 1;
    uint8_t columnNames = 1;
    uint8_t columnSizes = 1;
    uint8_t columnDirections = 1;
    // Colour index of the columns' direction arrows.
    int32_t directionArrowColour = 1;
    // Member labels and fills (a panel needs the beam switch and its own).
    uint8_t beamNames = 1;
    uint8_t beamSizes = 1;
    uint8_t panelNames = 1;
    uint8_t panelSizes = 1;
    uint8_t tieBeamNames = 1;
    uint8_t tieBeamSizes = 1;
    uint8_t foundationNames = 1;
    uint8_t foundationSizes = 1;
    uint8_t beamFill = 1;
    uint8_t panelFill = 1;
    // Single footings: their name and size labels.
    uint8_t footingNames = 1;
    uint8_t footingSizes = 1;
    // Walls: their hatch and their plaster lines.
    uint8_t wallHatch = 1;
    uint8_t wallPlaster = 1;
    // Doors and windows: their size annotation.
    uint8_t doorWindowAnnotations = 1;
    // Slab labels: room and structural slabs, raft slabs.
    uint8_t slabTexts = 1;
    uint8_t raftSlabTexts = 1;
};

class CDrawWnd {
public:
    enum : int32_t { KIND_STORY_PLAN = 0, KIND_PLAIN_2D = 1 };
    enum : int32_t { TIMER_ID = 1000, CURSOR_DEFAULT = 24020 };
    // Snap switches; at most one is on.
    enum SnapKind : int { SNAP_NEAREST = 0, SNAP_MIDPOINT = 1, SNAP_INTERSECTION = 2,
                          SNAP_ENDPOINT = 3, SNAP_COUNT = 4 };
    // String ids of the window's status messages.
    enum : int {
        IDS_CANNOT_ZOOM_BACK = 20080,
        IDS_NO_LIMITS = 20090,
        IDS_STORY_TITLE = 21000,
        IDS_NOTHING_TO_UNDO = 21530,
        IDS_NOTHING_TO_REDO = 21540,
        IDS_LAST_NOT_UNDO = 21550,
    };

    // A window of the story (null for a plain 2D drawing), seeded from the global settings.
    // Its layer table is a copy of the given table, or a new default table when none is given.
    CDrawWnd(CStory* story, int32_t iconId, const std::string& title,
             const CLayerTable* layers = nullptr);
    // Frees the undo history first (records may hold objects), then everything else; the two
    // sets delete their objects and joints last.
    virtual ~CDrawWnd();
    CDrawWnd(const CDrawWnd&) = delete;
    CDrawWnd& operator=(const CDrawWnd&) = delete;

    CStory* GetStory() const { return m_story; }
    void SetStory(CStory* story) { m_story = story; }
    int32_t GetWindowKind() const { return m_windowKind; }
    void SetWindowKind(int32_t kind) { m_windowKind = kind; }
    const std::string& GetTitle() const { return m_title; }
    // Copies the title and tells the widget when the frame exists.
    void SetName(const std::string& title);
    int32_t GetIconId() const { return m_iconId; }
    // Set while the window's on-screen frame exists: objects then erase and redraw themselves
    // when selected or deselected.
    bool FrameExists() const { return m_frameExists; }
    void SetFrameExists(bool exists) { m_frameExists = exists; }
    CDrawWndHost* GetHost() const { return m_host; }
    void SetHost(CDrawWndHost* host) { m_host = host; }
    // Asks the widget for a full repaint (nothing while the frame does not exist).
    void Invalidate();

    // ---- objects and joints ----
    CDrawObjectSet& GetObjects() { return m_objects; }
    const CDrawObjectSet& GetObjects() const { return m_objects; }
    CNodeSet& GetNodes() { return m_nodes; }
    const CNodeSet& GetNodes() const { return m_nodes; }
    // The objects of one type code in set order (the axes of the crossing joints, say),
    // kept current with the set's changes (CDrawObjectSet::OfKind), so that asking for one
    // kind costs what changed since, not a walk over the whole plan.
    const std::vector<CDrawObject*>& GetObjectsOfType(int32_t type) const;
    // The object with the id, or null; id 0 gives null without a look-up.
    CDrawObject* FindObjectById(int32_t id) const;
    // The joint with the id, or null.
    CNode* FindNodeById(int32_t id) const;
    // The object whose id the list's current entry holds (entries point to an int32 id);
    // null without a current entry or for id 0.
    CDrawObject* GetCurrentListObject(const CItemList* list) const;
    // The first joint in set order at the point, each coordinate within (|v| + 1) * 1e-7 of
    // the query's; null when there is none.
    CNode* FindNodeAt(double x, double y) const;
    // Every joint at the point by the same rule, in no set order: through the position index,
    // by a walk where the index does not reach.
    void FindNodesAt(double x, double y, std::vector<CNode*>& found) const;
    // The joint at the point, made when there is none.
    CNode* FindOrCreateNode(double x, double y);
    // The joint an object's end (its joint slot) takes at the point when it joins the plan.
    // Outside an undo or redo: FindOrCreateNode. While an undo or redo runs, the end goes back
    // to the very joint it was on in the state being restored (the one the record names for
    // it, else the one the end still lists) when that joint still stands at the point, so
    // that two joints sharing a place stay two; else FindOrCreateNode.
    CNode* JointForEnd(const CDrawObject& object, int slot, double x, double y);
    // The same for an end the record names the joint of itself (0: none).
    CNode* RejoinAt(double x, double y, int32_t formerJoint);
    // An undo or redo record names the joints an object's ends were on in the state it puts
    // back (by slot; 0 for none); kept until the record drops them or the undo or redo ends.
    void NameFormerJoints(int32_t objectId, std::vector<int32_t> joints);
    void DropFormerJoints() { m_rejoin.named.clear(); }
    // A new joint at the point with the given defining objects (or none), the project's next
    // joint id, added to the joint set.
    CNode* CreateNode(double x, double y, const CDrawObject* a = nullptr,
                      const CDrawObject* b = nullptr);
    // A copy of the joint under a new id, off the joint set until AddNode: no joint of the set
    // moved, so the position index stays as current as it was.
    std::unique_ptr<CNode> CopyNodeOffSet(const CNode& node) const;
    // A joint made off the set joins it, kept in the position index as CreateNode keeps a new one.
    void AddNode(CNode* node);
    // The joint nearest to the point within the pick tolerance (the later one in set order
    // among equal distances); null when none is that near.
    CNode* FindNearestNode(const POINT2D& point) const;
    // Merges every other joint at the joint's place into it and returns it.
    CNode* MergeDuplicateNodes(CNode* node);
    // Moves one joint to the point. A joint of this window's set is taken out of its old
    // place in the joint index and put into its new one, so that the next look-up by position
    // does not rebuild the index; any other joint is only moved.
    void MoveNode(CNode* node, double x, double y);
    // True when the joint index would be used as it is and holds exactly what a rebuild would:
    // each joint of the set within its reach once, in the cell of its place (for checks).
    bool IsNodeIndexSound() const;
    // Moves every object attached to 'from' over to 'to': joint ids rewritten, attached there.
    void MoveNodeAttachments(CNode* from, CNode* to);
    // Erases and deletes every joint that no object uses; rebuilds the joint selection.
    void RemoveFreeNodes();
    // A joint of the window changed its lists, defining objects or window, so it may have
    // become free: RemoveFreeNodes looks at the joints so noted, not at every joint, while it
    // can rely on nothing else having freed one.
    void NoteJointChanged(int32_t id);
    // A joint whose window is this one was made or moved: only this window's index of joints
    // by position goes stale, so a step in one story leaves the look-ups of the others alone.
    void NoteOwnJointMoved() { ++m_ownJointMoves; }
    // A joint of this window was handed to another window (or to none): if it stays in this
    // set, its moves are noted there, so this index must heed every joint's moves.
    void NoteJointLeftWindow() { m_nodeIndex.heedsAllJoints = true; }
    // The joint found by the last object snap.
    CNode* GetSnappedNode() const { return m_snappedNode; }
    void SetSnappedNode(CNode* node) { m_snappedNode = node; }
    // Clears the "rubber band drawn" runtime flag of every object.
    void ClearMarks();

    // ---- selection ----
    // Rebuilds both selection lists from the selected flags; returns the object count.
    int32_t RebuildSelection();
    // Takes every entry off both lists, deselecting (with redraw) what is still there.
    void RedrawSelectionSets();
    // Objects whose selected flag is set.
    int32_t CountSelected() const;
    // The selection lists as the last rebuild left them (ids; callers resolve each one).
    const std::vector<int32_t>& GetSelectedObjectIds() const { return m_selectedObjects; }
    const std::vector<int32_t>& GetSelectedNodeIds() const { return m_selectedNodes; }
    int32_t GetSelectedCount() const { return m_selectedCount; }
    void SetSelectedCount(int32_t count) { m_selectedCount = count; }

    // ---- layers and object kinds ----
    CLayerTable& GetLayerTable() { return *m_layerTable; }
    const CLayerTable& GetLayerTable() const { return *m_layerTable; }
    void SetLayerTable(std::unique_ptr<CLayerTable> table);
    // Puts the table in place and hands back the one that was there (the layer-change undo).
    std::unique_ptr<CLayerTable> ExchangeLayerTable(std::unique_ptr<CLayerTable> table);
    // Lets the widget refill the active-layer combo box.
    void FillLayerCombo();
    // Everything drawn in sketch mode goes to the sketch layer.
    bool IsSketchMode() const { return m_sketchMode; }
    void SetSketchMode(bool on) { m_sketchMode = on; }
    // The state of sketch mode (null outside it). Putting one in place (or none) sets the
    // sketch mode flag with it.
    CSketchState* GetSketchState() const { return m_sketchState.get(); }
    void SetSketchState(std::unique_ptr<CSketchState> state);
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
    // Begin and End of the current device.
    void BeginDeviceDraw();
    void EndDeviceDraw();
    // Puts a flattening device (drawing into another window) in place of the current one,
    // keeping the current one aside; EndFlatten deletes it and puts the kept one back.
    void BeginFlatten(std::unique_ptr<COutputDevice> flatten);
    void EndFlatten();
    bool IsFlattening() const { return m_flattenDevice != nullptr; }
    // The solid line p1-p2 turned by the angle (degrees) about the world origin and moved by
    // the origin.
    void DrawLocalLine(double originX, double originY, double angle, const POINT2D& p1,
                       const POINT2D& p2);
    // Set while a selected object draws itself: devices then draw in the selection colour.
    bool IsHighlighting() const { return m_highlight; }
    void SetHighlighting(bool on) { m_highlight = on; }
    int32_t GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(int32_t colour) { m_backgroundColour = colour; }
    int32_t GetSelectionColour() const { return m_selectionColour; }
    void SetSelectionColour(int32_t colour) { m_selectionColour = colour; }
    int32_t GetGridColour() const { return m_gridColour; }
    void SetGridColour(int32_t colour) { m_gridColour = colour; }
    int32_t GetBorderColour() const { return m_borderColour; }
    void SetBorderColour(int32_t colour) { m_borderColour = colour; }
    int32_t GetMarkerColour() const { return m_markerColour; }
    void SetMarkerColour(int32_t colour) { m_markerColour = colour; }
    // Half side in pixels of the joint symbols and of the origin marker.
    int32_t GetMarkerSize() const { return m_markerSize; }
    void SetMarkerSize(int32_t pixels) { m_markerSize = pixels; }
    bool AreNodesShown() const { return m_nodesShown; }
    // Joints are drawn when shown and a world unit spans 9 pixels or more.
    bool AreJointSquaresDrawn() const;
    // Draws the squares of the joints again after an erase or a wipe in the background colour
    // went over them (nothing unless squares are drawn; a joint no shown object uses stays off).
    void DrawJointSquares(const std::vector<CNode*>& joints);
    void SetNodesShown(bool shown) { m_nodesShown = shown; }
    bool AreColumnAxesShown() const { return m_columnAxesShown; }
    void SetColumnAxesShown(bool shown) { m_columnAxesShown = shown; }
    int32_t GetColumnAxisColour() const { return m_columnAxisColour; }
    void SetColumnAxisColour(int32_t colour) { m_columnAxisColour = colour; }
    // Pick tolerance in world units (recomputed at every full repaint) and in pixels.
    double GetPickTolerance() const { return m_pickTolerance; }
    void SetPickTolerance(double tolerance) { m_pickTolerance = tolerance; }
    int32_t GetPickPixels() const { return m_pickPixels; }
    void SetPickPixels(int32_t pixels) { m_pickPixels = pixels; }
    // The world length of the pixel tolerance, as the end of a full repaint stores it.
    void UpdatePickTolerance();

    STRUCTURE_DISPLAY& GetStructureDisplay() { return m_structureDisplay; }
    const STRUCTURE_DISPLAY& GetStructureDisplay() const { return m_structureDisplay; }

    // ---- drawing tables (settings record, line types, viewports, view record) ----
    CDrawTables& GetDrawTables() { return *m_drawTables; }
    const CDrawTables& GetDrawTables() const { return *m_drawTables; }

    // ---- grid, contour, axis border ----
    bool IsGridShown() const { return m_gridShown; }
    void SetGridShown(bool shown) { m_gridShown = shown; }
    double GetGridSpacingX() const { return m_gridSpacingX; }
    double GetGridSpacingY() const { return m_gridSpacingY; }
    void SetGridSpacing(double x, double y)
    {
        m_gridSpacingX = x;
        m_gridSpacingY = y;
    }
    bool IsContourShown() const { return m_contourShown; }
    void SetContourShown(bool shown) { m_contourShown = shown; }
    bool IsAxisBorderShown() const { return m_axisBorderShown; }
    void SetAxisBorderShown(bool shown) { m_axisBorderShown = shown; }
    const std::vector<POINT2D>& GetContour() const { return m_contour; }
    // Replaces the contour and computes the axis border again.
    void SetContour(std::vector<POINT2D> contour);
    // Puts the contour in place and hands back the one that was there (the contour undo);
    // the caller computes the border.
    std::vector<POINT2D> ExchangeContour(std::vector<POINT2D> contour);
    // Left, right, top, bottom.
    const std::array<double, 4>& GetBorderMargins() const { return m_margins; }
    std::array<double, 4>& GetBorderMargins() { return m_margins; }
    // The four border points: the contour's box widened by the margins.
    const std::vector<POINT2D>& GetAxisBorder() const { return m_axisBorder; }
    void ComputeAxisBorder();
    // Outlines of walls and edges of slabs of this story and the one above, and the joints at
    // the ends of those walls.
    std::vector<SEGMENT2D>& GetReferenceSegments() { return m_referenceSegments; }
    std::vector<POINT2D>& GetReferenceNodes() { return m_referenceNodes; }

    // ---- the story ----
    // The windows of the stories one above and one below this window's story; null at the
    // top (bottom), for a plain drawing and for a story without a window.
    CDrawWnd* GetUpperStoryWindow() const;
    CDrawWnd* GetLowerStoryWindow() const;
    // The formwork title "<name> TAVANI, <top level> KOTU", and the reference lists filled
    // from the walls and room slabs of the story above and of this story.
    void RefreshStoryTitle();
    // The story's name as title; the repeatable command forgotten; the reference lists emptied.
    void ResetStoryTitle();

    // ---- model extents (world box of every visible object) ----
    // Reading them first brings them up to date when UpdateExtents left them stale.
    const POINT3D& GetExtentsMax() const
    {
        EnsureExtents();
        return m_extentsMax;
    }
    const POINT3D& GetExtentsMin() const
    {
        EnsureExtents();
        return m_extentsMin;
    }
    // Also kept in the drawing settings record ("$EXTMIN", "$EXTMAX" of DXF files).
    void SetExtents(const POINT3D& minimum, const POINT3D& maximum);
    // The box of every visible object but lights, cameras and camera paths, widened by 0.3 %;
    // the empty sentinels (+-1.7e200) when there is none. Ending every command asks for it,
    // so it only marks the extents stale: they are computed when next read (the getters,
    // EnsureExtents), and a plan of 100k objects is not walked for each line placed.
    void UpdateExtents();
    // Computes the extents now when they are stale (before the drawing settings' copy is read).
    void EnsureExtents() const;
    bool AreExtentsStale() const { return m_extentsStale; }
    // An object's hidden flag was set: ending the command clears it again. A step that hides
    // a few objects of a large plan has only those cleared; NoteHiddenObjects has every
    // object's flag cleared.
    void NoteHiddenObject(const CDrawObject& object);
    void NoteHiddenObjects()
    {
        m_hiddenObjects = true;
        m_hiddenEverywhere = true;
    }

    // ---- regeneration ----
    // Every joint and object recomputed in the fixed order, the extents rebuilt, the project
    // marked changed, the window repainted. A plain drawing runs RegeneratePlain.
    void Regenerate();
    void RegeneratePlain();

    // ---- world/screen transform ----
    // Client pixels: px = floor((x - ox) * sx + 0.1), py = floor(h - (y - oy) * sy + 0.1);
    // while printing, the page layout of the plot settings instead. Both are clamped to
    // +-2^30 (NaN to -2^30), so that any point converts to int32 safely.
    void WorldToClient(double x, double y, double* px, double* py) const;
    void ClientToWorld(double px, double py, double* x, double* y) const;
    // 0 for |length| <= 1e-7, else the pixel difference of (length, 0) and (0, 0).
    int32_t WorldLengthToPixels(double length) const;
    double PixelsToWorldLength(int32_t pixels) const;
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    double GetOriginX() const { return m_originX; }
    double GetOriginY() const { return m_originY; }
    void SetTransform(double scaleX, double scaleY, double originX, double originY);
    void SetClientSize(int32_t width, int32_t height);
    void GetClientSize(int32_t* width, int32_t* height) const;
    // Client width and height for the window devices' clipping (written by UpdateTransform).
    double GetClipWidth() const { return m_clipWidth; }
    double GetClipHeight() const { return m_clipHeight; }
    // Moves the system cursor onto the world point (through the widget).
    void MoveCursorTo(double x, double y);
    // The grip square at a world point, through the output device.
    void DrawPointMarker(double x, double y);
    // Scale and origin from the view set-up, the zoom history and the scroll positions (run
    // by every full repaint).
    void UpdateTransform();
    // A client pixel through the current viewport.
    void ViewClientToWorld(double px, double py, double* x, double* y) const;

    // ---- view set-up and zoom ----
    const std::vector<ZOOM_RECORD>& GetZoomHistory() const { return m_zoomHistory; }
    // The zoom history as a file holds it; an empty history gets record 0 again.
    void SetZoomHistory(std::vector<ZOOM_RECORD> history);
    // Product of the factors of all zoom records.
    double GetMagnification() const;
    // The new view window of the drawing settings and the view record; scroll positions 50;
    // a zoom record {1.0, rectangle} appended.
    void SetViewRect(double xmin, double ymin, double xmax, double ymax);
    // Shows the rectangle as large as it fits.
    void ZoomToRect(double x1, double y1, double x2, double y2);
    // Sets a viewport's zoom to the rectangle and factor.
    void ApplyZoom(int viewport, double x1, double y1, double x2, double y2, double factor);
    // Zooms to the model extents with a margin; false (and with showMessage 20090 when they
    // are not defined) when there is nothing to zoom to. With undo a zoom record is pushed.
    bool ZoomExtents(bool showMessage, bool withUndo);
    // One step back in the zoom history; 20080 when there is none.
    void ZoomPrevious();
    // Moves the view by (dx, dy) world units: a zoom record of factor 1 with the last record's
    // rectangle moved, applied to the active viewport at its present magnification. Returns
    // the new record.
    ZOOM_RECORD PanView(double dx, double dy);
    // Back to the first record of the zoom history (the view as the drawing began): the
    // active viewport loses its zoom and the history is cut back to that record. Scroll bars
    // centred, repaint.
    void ZoomAll();
    // A zoom to this rectangle is applied at the next full repaint (after reading a file).
    void SetPendingZoom(const SEGMENT2D& rectangle);
    bool HasPendingZoom() const { return m_pendingZoom; }
    // Applies the pending zoom, if any (the repaint calls it).
    void ApplyPendingZoom();

    // ---- scrolling ----
    int32_t GetScrollPosition(bool vertical) const { return m_scrollPosition[vertical ? 1 : 0]; }
    void SetScrollPosition(bool vertical, int32_t position);
    // Both positions to 50.
    void CenterScrollBars();
    bool IsScrolling(bool vertical) const { return m_scrolling[vertical ? 1 : 0] != 0; }
    void SetScrolling(bool vertical, bool on) { m_scrolling[vertical ? 1 : 0] = on ? 1 : 0; }

    // ---- undo history ----
    // Takes the record into the history at the current position (callers discard the redo
    // part first).
    void PushUndo(std::unique_ptr<CUndoRecord> record);
    // Deletes the records above the current position (all of them at position 0).
    void DiscardRedo();
    // Numbers the last n done records as one step; returns n + 1 (1 for n < 1).
    int32_t NumberUndoGroup(int32_t n);
    // Undoes (redoes) the last (next) step, group by group.
    void Undo();
    void Redo();
    // Deletes every record.
    void ClearUndo();
    // A step under watch (CModelLimitGuard): OpenStep marks where the history stands, nested
    // marks joining the outermost (true for it); until CloseStep the redo records that a push
    // takes off are kept aside. StepRecordCount: the records pushed since the outermost mark
    // (done or undone). UndoStep undoes those done; RedoStep makes them again; DropStep
    // undoes and drops them and puts the history back as it was at the mark (the step goes
    // on); CloseStep with takeBack does that for the outermost mark and closes it.
    bool OpenStep();
    int32_t GetStepDepth() const { return m_step.depth; }
    int32_t StepRecordCount() const;
    void UndoStep();
    void RedoStep();
    void DropStep();
    void CloseStep(bool takeBack);
    // While a step is watched, the objects that came into the window's set or whose box
    // changed (ids, repeats possible): what the step may have made or changed.
    void NoteStepObject(int32_t id)
    {
        if (m_step.depth > 0)
            m_step.touched.push_back(id);
    }
    const std::vector<int32_t>& StepObjects() const { return m_step.touched; }
    // A regeneration of this window has just run while a step is watched; it began when the
    // step had noted `from` objects, and `reached` tells the objects it brought up to date
    // (empty: the whole window). When it reached each object noted before it that is still
    // here and joins others, what the step noted up to now is as a regeneration leaves it.
    void NoteStepRegenerated(size_t from, const std::function<bool(const CDrawObject&)>& reached = {});
    // How many of the first StepObjects() a regeneration brought up to date since they were
    // noted: the step's close regenerates only around those after them.
    size_t StepObjectsRegenerated() const { return m_step.regenerated; }
    // While a step is watched, an object of the window whose trim marks are about to change,
    // with the marks it has now; the first note of each object counts. The marks the step
    // changed go with its last record, so that undo and redo put them back whatever the
    // command was (see RecordStepMarks).
    void NoteTrimMarks(int32_t id, uint32_t marks)
    {
        if (m_step.depth > 0)
            m_step.marks.emplace(id, marks);
    }
    // While a step (not the history) is watched, an object of the window about to turn its
    // walk round, with the walk it has now (CDrawObject::GetWalk); the first note of each
    // object counts. The walks the step changed go with its records (see RecordStepMarks).
    void NoteWalk(int32_t id, std::vector<int32_t> walk)
    {
        if (m_step.depth > 0 && m_historyWalk == 0)
            m_step.walks.emplace(id, std::move(walk));
    }
    // True when the drawing differs from the state it had when last saved.
    bool HasUnsavedChanges() const;
    // Records the present state as the saved one (after a regular save, not an autosave).
    void MarkSaved();
    int32_t GetUndoCurrent() const { return m_undoCurrent; }
    int32_t GetUndoTop() const { return int32_t(m_undo.size()); }
    const CUndoRecord* GetUndoRecord(int32_t i) const;
    int32_t GetChangeCounter() const { return m_changeCounter; }
    int32_t GetSavedChangeCounter() const { return m_savedChangeCounter; }

    // ---- drawing aids and input state ----
    COORDINATE_INPUT& GetCoordinateInput() { return m_coordinates; }
    const COORDINATE_INPUT& GetCoordinateInput() const { return m_coordinates; }
    bool IsSnapOn(SnapKind kind) const { return m_snaps[size_t(kind)] != 0; }
    // Turns the switch on (the others off) or off.
    void SetSnap(SnapKind kind, bool on);
    bool IsNodeLocked() const { return m_nodeLock; }
    void SetNodeLocked(bool on) { m_nodeLock = on; }
    bool IsAdvancedSnap() const { return m_advancedSnap; }
    void SetAdvancedSnap(bool on) { m_advancedSnap = on; }
    double GetTrackingAperture() const { return m_trackingAperture; }
    void SetTrackingAperture(double aperture) { m_trackingAperture = aperture; }
    bool IsCentimetreUnits() const { return m_centimetres; }
    void SetCentimetreUnits(bool on) { m_centimetres = on; }
    bool IsCrossingSelection() const { return m_crossingSelection; }
    void SetCrossingSelection(bool on) { m_crossingSelection = on; }
    bool IsPlotWindowPick() const { return m_plotWindowPick; }
    void SetPlotWindowPick(bool on) { m_plotWindowPick = on; }
    int32_t GetLastRepeatableCommand() const { return m_lastRepeatableCommand; }
    void SetLastRepeatableCommand(int32_t id) { m_lastRepeatableCommand = id; }
    const POINT2D& GetCursorPoint() const { return m_cursorPoint; }
    void SetCursorPoint(const POINT2D& point) { m_cursorPoint = point; }
    void GetLastMousePosition(int32_t* px, int32_t* py) const;
    void SetLastMousePosition(int32_t px, int32_t py);
    int32_t GetMovesSincePick() const { return m_movesSincePick; }
    void SetMovesSincePick(int32_t moves) { m_movesSincePick = moves; }
    // The window's 100 ms timer: ticks and the tick of the last mouse move.
    int32_t GetTimerTicks() const { return m_timerTicks; }
    int32_t GetLastMoveTick() const { return m_lastMoveTick; }
    void SetLastMoveTick(int32_t tick) { m_lastMoveTick = tick; }
    // One tick of the timer (the widget's timer calls it): the command's tick, and the pick
    // of the object under a resting cursor.
    void OnTimer(int32_t id);
    int32_t GetCursorId() const { return m_cursorId; }
    // A different cursor id is remembered and passed to the widget.
    void SetCursorId(int32_t id);

    // ==== commands, input, drawing aids and hit tests (DrawWndInput.cpp, DrawingAids.cpp) ====
    // The running command: the transparent one when one runs, else the current one.
    CCommand* GetCommand() const;
    // Never null: the idle command when nothing else runs.
    CCommand* GetCurrentCommand() const { return m_currentCommand; }
    CCommand* GetTransparentCommand() const { return m_transparentCommand.get(); }
    CCommand* GetIdleCommand() const { return m_idleCommand.get(); }
    // Starts a command made for this window (the window's side of the main frame's start):
    // a transparent command ("@...") runs on top of the current one; any other replaces the
    // current one. Start, active layer, cursor and toolbar follow; a command that finished in
    // Start is ended at once.
    void StartCommand(std::unique_ptr<CCommand> command);
    // Ends the command that set its done flag (the transparent one first).
    void EndCommand();
    // Cancels and ends the transparent and the current command.
    void CancelCommands();
    // The current command has taken points of a step it has not committed yet. Until then
    // the plan may hold that step's preview (joints dragged along with the mouse), which is
    // not the user's plan.
    bool HasStepUnderWay() const;
    // Ends such a step as Esc would, so that what is written next is the committed plan.
    void EndStepUnderWay();
    // Clears the X, Y and length locks, and the angle lock unless a reference holds it.
    void ResetCoordinateLocks();
    // Clears the hidden flags noted since the last command ended (see NoteHiddenObject).
    void ClearHiddenFlags();
    // The window's input, in client pixels (y downwards).
    void OnMouseMove(uint32_t flags, int32_t px, int32_t py);
    void OnLButtonDown(uint32_t flags, int32_t px, int32_t py);
    void OnLButtonUp(uint32_t flags, int32_t px, int32_t py);
    void OnChar(uint32_t ch);
    void OnKeyDown(int key, int repeat, uint32_t flags);
    void OnKeyUp(int key, int repeat, uint32_t flags);
    enum : int { SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3,
                 SB_THUMBTRACK = 5, SB_ENDSCROLL = 8 };
    void OnHScroll(int code, int position);
    void OnVScroll(int code, int position);
    // The right (or middle) button went down at the client pixel.
    void OnRightButtonDown(bool middle, int32_t px, int32_t py);
    // The repeat action of the right or middle button.
    void OnRightButtonUp();
    // The context menu the running command builds.
    void NewPopupMenu() { m_contextMenu.Clear(); }
    void AppendMenuItem(int32_t commandId, int32_t labelId) { m_contextMenu.AppendItem(commandId, labelId); }
    void AppendSubMenu(CONTEXT_MENU&& submenu, int32_t labelId)
    {
        m_contextMenu.AppendSubMenu(std::move(submenu), labelId);
    }
    void AppendSeparator() { m_contextMenu.AppendSeparator(); }
    void ShowContextMenu();
    const CONTEXT_MENU& GetContextMenu() const { return m_contextMenu; }
    // Drawing aids: constrains the point, hands it to the command's OnMouseMove and refreshes
    // the coordinate boxes.
    void ApplyDrawingAids(POINT2D* point);
    void SnapToGrid(double* x, double* y) const;
    // The object under the point by pick priority, then distance; null for none.
    CDrawObject* HitTest(const POINT2D* point) const;
    CDrawObject* HitTestTypes(const POINT2D* point, std::initializer_list<int32_t> typeCodes) const;
    CDrawObject* HitTestTypes(const POINT2D* point, const int32_t* typeCodes, int count) const;
    void DeselectAllObjects();
    void DeselectAllJoints();
    // The angle (degrees) of the local coordinate system that typed angles are measured from
    // (0: global); the rotating commands set it.
    double GetLocalAngle() const { return m_localAngle; }
    void SetLocalAngle(double degrees) { m_localAngle = degrees; }
    // Runs the menu or toolbar command of the id: at once when no input handler runs, else
    // once the outermost handler has returned (a command is never replaced under its own
    // feet). "İptal" and "Son Komutu Tekrarla" of the context menu are handled here.
    void PostCommand(int32_t commandId);
    // An input handler is running (a modal loop inside it must not feed the command again).
    bool IsHandlingInput() const { return m_inputDepth > 0; }
    // ==== end of commands and input ====

    // ==== the window's own menu commands (DrawWndCommands.cpp) ====
    enum : int32_t {
        ID_SAVE_DXF = 11190, ID_REDRAW = 11200, ID_SELECT_ALL = 11210, ID_SELECT_NONE = 11220,
        ID_INVERT_SELECTION = 11230, ID_SNAP_MIDPOINT = 11250, ID_SNAP_ENDPOINT = 11260,
        ID_SNAP_INTERSECTION = 11270, ID_SNAP_NEAREST = 11280, ID_ANIMATION = 11460,
        ID_CONVERT_TO_WALL = 11490, ID_CONVERT_TO_BEAM = 11500, ID_CONVERT_TO_PANEL = 11510,
        ID_LOCAL_Y = 11520, ID_LOCAL_X = 11530, ID_LOCAL_UNDO = 11540, ID_CENTIMETRES = 11550,
        ID_METRES = 11560, ID_TRANSFER_TO_2D = 11590, ID_SECTION = 11610,
        ID_POLYGON_TO_COLUMN = 11620, ID_COLUMN_SIZES = 11640, ID_SKETCH_MODE = 14340,
        ID_LAYER_COMBO = 17031, ID_PRINT = 58116, ID_UNDO = 13600, ID_REDO = 13610,
        ID_REF_PERPENDICULAR = 13450, ID_REF_PARALLEL = 13460, BAR_SKETCH = 15126,
    };
    // How a menu entry looks while this window is active. Without handled, the main frame's
    // handlers decide the enabled state (the tick given here stands).
    struct COMMAND_STATE {
        bool handled = true;
        bool enabled = true;
        bool checked = false;
    };
    // Runs the window's own command of the id; false when the id is not one of them (the main
    // frame then starts it as a drawing command).
    bool OnWindowCommand(int32_t commandId);
    COMMAND_STATE GetCommandState(int32_t commandId) const;
    void OnSelectAll();
    void OnSelectNone();
    void OnInvertSelection();
    // Toggles the snap switch (the others go off when it comes on) and says so.
    void OnSnap(SnapKind kind);
    // Sketch mode on or off from the menu (the window is regenerated).
    void OnSketchMode();
    // Cancels the commands and begins (ends) sketch mode.
    void EnterSketchMode(bool zoom);
    void LeaveSketchMode(bool zoomBack);
    // The layer chosen in an "Aktif Katman" box becomes the running command's active layer;
    // the application's layer table becomes a copy of this window's.
    void OnLayerComboSelect(const std::string& layerName);
    // 11490, 11500, 11510: the selected arcs and circles converted into pieces.
    void OnConvert(int32_t commandId);
    // The frame of a plain drawing made by a transfer is about to close: asks whether the
    // drawing stays in the project (25010). False on Cancel: the frame stays open. On No the
    // window is marked to be removed from the project once its frame is gone.
    bool OnCloseRequest();
    // ==== end of the window's own commands ====

    // ---- stored state of other parts of the program ----
    int32_t GetNamingCounter(int counter) const;
    void SetNamingCounter(int counter, int32_t value);
    AXIS_DEFINITION_STATE& GetAxisDefinition() { return m_axisDefinition; }
    bool IsFastCopyTarget() const { return m_fastCopyTarget; }
    void SetFastCopyTarget(bool on) { m_fastCopyTarget = on; }
    bool IsWritten() const { return m_written; }
    void SetWritten(bool written) { m_written = written; }
    bool AsksOnClose() const { return m_askOnClose; }
    void SetAskOnClose(bool ask) { m_askOnClose = ask; }
    bool DeletesOnDestroy() const { return m_deleteOnDestroy; }
    void SetDeleteOnDestroy(bool on) { m_deleteOnDestroy = on; }
    bool IsPainted() const { return m_painted; }
    void SetPainted(bool painted) { m_painted = painted; }
    // The frame's placement as the file keeps it (44 bytes; empty: none known).
    const std::vector<uint8_t>& GetWindowPlacement() const { return m_placement; }
    void SetWindowPlacement(std::vector<uint8_t> placement) { m_placement = std::move(placement); }

    // ---- files (DrawWndFile.cpp) ----
    // The window's block of the project file. A short write throws the stream. In sketch mode
    // the layer table is written as it is outside sketch mode, and the window stays as it is.
    void WriteBinary(ZEL_FILE& file);
    // The part of the block before the joints: the window's own fields (switches, colours,
    // contour, naming counters, axis numbering, frame and title) and its layer table.
    void WriteWindowFields(ZEL_FILE& file) const;
    // Reads a block into this window, made empty by its story or the project reader. False
    // when the stream is damaged: the window is then half read and must be discarded. The
    // caller regenerates (CProject::RedrawAllWindows).
    bool ReadBinary(ZEL_FILE& file);
    // The frame existed when the block was written: the project shows it again once read.
    bool WasOpenWhenSaved() const { return m_openWhenSaved; }
    // Story plans only: drops the links to joints and objects that are not in the window and
    // rebuilds the children and parents links.
    void PurgeDanglingIds();
    // The window's part of the GPD2 model file: the "GRAPHWINDOW" block with the naming
    // counters, every object's block, the closing "DUMMY" block.
    void WriteGraphWindow(GPD_FILE& file) const;
    // Reads that part; false when the file ended before the "DUMMY" block.
    bool ReadGraphWindow(GPD_FILE& file);

    // ==== painting the plan (DrawWndPaint.cpp) ====
    // A full repaint through the screen device of the repaint (the caller keeps it): the
    // device is put in place of the current one, the plan is drawn, the running command
    // draws its rubber band, the previous device comes back, and the window counts as
    // painted.
    void OnPaint(COutputDevice& screen);
    // The whole plan into the current device, without Begin or End: grid, axis border and
    // contour, reference segments, origin marker, objects in three priority passes, joints,
    // section marks. Nothing while the client area is empty. While printing, the aids are
    // left out.
    void Draw();
    // The grid lines with the current pen (nothing when a step spans 2 pixels or less, and
    // nothing while printing); Show draws them in the grid colour, Hide in the background
    // colour.
    void DrawGrid();
    void ShowGrid();
    void HideGrid();
    // The axis border (contour) polygon: in a story plan, when shown or forced, never while
    // printing; in the border colour when shown, else in the background colour.
    void DrawBorder(bool forced);
    void ShowAxisBorder();
    void HideAxisBorder();
    void DrawContour(bool forced);
    void ShowContour();
    void HideContour();
    // Scrolls by dx, dy scroll units and repaints through the off-screen image.
    void PanBy(double dx, double dy);
    // The whole plan on screen at once (see CDrawWndHost::RepaintNow).
    void RedrawInPlace();
    // The running command's rubber band (the transparent one first), after a full draw.
    void RedrawRunningCommand();
    // ==== end of painting the plan ====

private:
    // Joints by position (cells of one drawing unit), so that a look-up by point does not walk
    // the set. The window's own joint operations keep it up to date; any other change of the
    // joint set or of a joint's position makes it stale, and it is rebuilt at the next look-up.
    struct NODE_INDEX {
        CPointerMultiMap cells;   // CNode* by CellKey
        uint64_t setChanges = ~uint64_t(0);
        uint64_t positionStamp = ~uint64_t(0);
        uint64_t ownMoves = ~uint64_t(0);
        // Set while the set may hold a joint whose window is not this one; the index then goes
        // stale at any joint's move, as the shared stamp tells.
        bool heedsAllJoints = false;
    };
    bool NodeIndexCurrent() const;
    void RebuildNodeIndex() const;
    void SyncNodeIndex() const;
    void IndexNode(CNode* node) const;
    void UnindexNode(CNode* node) const;
    // Every joint within the tolerance of the point, through the index; false when the point
    // lies where the index does not reach (very far out, not finite).
    bool CollectNodesAt(double x, double y, std::vector<CNode*>& found) const;
    // Takes the joint out of the set (the node itself, even when another has its id).
    void RemoveNodeFromSet(CNode* node);

    // What RemoveFreeNodes knows since it last ran: after it no joint of the set is free, and
    // a joint only becomes free when its own lists or defining objects change (noted by the
    // joint), when it is made (noted by CreateNode) or when an object leaves the object set
    // (the set tells the object, whose joints are then noted). While nothing else happened
    // (the joint set changed only through the window's own joint operations, no two joints
    // share an id, the object set not emptied at once) it looks at the noted joints only;
    // otherwise it walks every joint. The selected joints' list is kept likewise.
    struct FREE_JOINT_SWEEP {
        bool known = false;
        bool overflow = false;
        std::vector<int32_t> changed;
        uint64_t nodeChanges = 0;        // the joint set's change count after the last run
        uint64_t ownNodeChanges = 0;     // changes since then made by CreateNode and removals
        uint64_t objectChanges = 0;      // the object set's change count and count then
        int objectCount = 0;
        bool selectionKnown = false;     // m_selectedNodes as a walk would make it then
        uint64_t selectionStamp = 0;
    };
    static constexpr size_t kNotedJointLimit = 4096;
    bool CanSweepNotedJoints() const;
    // Removes one free joint (erased from the screen when drawing).
    void RemoveFreeNode(CNode* node, bool drawing, bool indexed);
    void EndFreeJointSweep(bool sharedIds);
    FREE_JOINT_SWEEP m_freeJointSweep;

    int32_t m_windowKind = KIND_PLAIN_2D;
    CStory* m_story = nullptr;
    int32_t m_iconId = 0;
    std::string m_title;
    bool m_frameExists = false;
    CDrawWndHost* m_host = nullptr;

    std::unique_ptr<CDrawTables> m_drawTables;
    std::vector<ZOOM_RECORD> m_zoomHistory;
    double m_pickTolerance = 0.0;
    int32_t m_pickPixels = 5;
    int32_t m_lastRepeatableCommand = 0;

    std::vector<POINT2D> m_axisBorder;
    std::vector<POINT2D> m_contour;
    bool m_axisBorderShown = true;
    bool m_contourShown = true;
    std::array<double, 4> m_margins{4.0, 4.0, 4.0, 4.0};
    bool m_gridShown = false;
    double m_gridSpacingY = 1.0;
    double m_gridSpacingX = 1.0;
    COORDINATE_INPUT m_coordinates;
    int32_t m_lastMouseX = 0;
    int32_t m_lastMouseY = 0;

    // The undo history: records 0 .. current - 1 are done, the rest can be redone.
    std::vector<std::unique_ptr<CUndoRecord>> m_undo;
    int32_t m_undoCurrent = 0;
    int32_t m_changeCounter = 0;
    int32_t m_savedChangeCounter = 0;
    // Identity of the drawing's state: the serial of the last done record, or the serial
    // that stands for the empty history. Serials are never reused, so a state that was
    // discarded cannot come back.
    uint64_t m_nextSerial = 1;
    uint64_t m_emptyStateSerial = 0;
    uint64_t m_savedStateSerial = 0;
    // The step under watch: nesting depth, the first serial of its records, the change
    // counter at its mark, the redo records it took off (the latest first), and how many of
    // its records UndoStep undid.
    struct STEP_MARK {
        int32_t depth = 0;
        uint64_t serial = 0;
        int32_t changeCounter = 0;
        int32_t undone = 0;
        std::vector<std::unique_ptr<CUndoRecord>> redo;
        std::vector<int32_t> touched;
        size_t regenerated = 0;   // the first this many of touched (NoteStepRegenerated)
        std::unordered_map<int32_t, uint32_t> marks;
        std::unordered_map<int32_t, std::vector<int32_t>> walks;
        // The joints the step's sweeps took off, as they were (see RemoveFreeNode), each with
        // the number of records done when the sweep ran, and those its merges took in, with
        // the ends they held (MergeDuplicateNodes).
        std::vector<std::pair<int32_t, SWEPT_JOINT>> swept;
        std::vector<SWEPT_JOINT> merged;
        // The joints the step made under new ids (CreateNode), where they were made and the
        // number of records in the history then.
        struct MADE {
            int32_t id = 0;
            double x = 0.0;
            double y = 0.0;
            size_t records = 0;
        };
        std::vector<MADE> made;
        // Those made by earlier input of a command that pushed no record then and still
        // stand (a joint edit splits off the locked objects at its first click and pushes its
        // record at the last): they go with the next step that pushes records. Dropped when
        // the history is walked or cleared.
        std::vector<MADE> unrecorded;
    };
    STEP_MARK m_step;
    // Hands the marks the watched step changed to its last record while that record stands
    // done on top of the history (a step without a record of its own keeps what it set).
    void RecordStepMarks();
    // One record undone or redone with the marks and the swept and merged joints it carries.
    void UndoRecordWithMarks(CUndoRecord& record);
    void RedoRecordWithMarks(CUndoRecord& record);
    // Above zero while the history is walked (Undo, Redo, UndoStep, RedoStep): the joints a
    // sweep takes off then are not the step's doing and are not noted for it.
    int32_t m_historyWalk = 0;
    struct HISTORY_WALK {
        // The joints made by earlier input of a command without a record are no longer
        // what the next record's step makes once the history moved.
        explicit HISTORY_WALK(CDrawWnd& w) : window(w)
        {
            if (window.m_historyWalk++ == 0)
                window.m_step.unrecorded.clear();
        }
        // The joints a redo made keep their ids through the regeneration held until the
        // walk ends.
        ~HISTORY_WALK()
        {
            if (--window.m_historyWalk == 0)
                window.m_rejoin.made.clear();
        }
        HISTORY_WALK(const HISTORY_WALK&) = delete;
        HISTORY_WALK& operator=(const HISTORY_WALK&) = delete;
        CDrawWnd& window;
    };
    // Notes a joint the sweep is about to take off for the watched step's last record; with
    // merged, one a merge is about to take in, with the ends it holds, for its first record.
    void NoteSweptJoint(const CNode& node, bool merged = false);
    // Makes the joint again under its own id, off any selection; null when a joint has the id.
    CNode* RemakeJoint(const SWEPT_JOINT& joint);
    // The record's swept joints made again under their own ids (those no joint holds now).
    void RestoreSweptJoints(const CUndoRecord& record);
    // The record's swept joints that hold nothing taken off again.
    void SweepAgain(const CUndoRecord& record);
    // The record's merged joints made again, each taking back the ends it held where they
    // still stand at its place.
    void RestoreMergedJoints(const CUndoRecord& record);
    // The walks put back as they were before the records' step (after: as it left them).
    void PutWalks(const std::vector<WALK_ORDER>& walks, bool after);
    bool m_plotWindowPick = false;

    std::vector<int32_t> m_selectedObjects;
    std::vector<int32_t> m_selectedNodes;
    int32_t m_selectedCount = 0;
    std::array<int32_t, NAMING_COUNTER_COUNT> m_namingCounters{1, 1, 1, 1, 1, 1, 1, 1, 1};

    CNodeSet m_nodes;
    CDrawObjectSet m_objects;
    CNode* m_snappedNode = nullptr;
    bool m_nodesShown = true;
    int32_t m_markerSize = 1;
    int32_t m_markerColour = 1;
    bool m_nodeLock = false;
    bool m_advancedSnap = false;
    double m_trackingAperture = 1.0;
    bool m_columnAxesShown = false;
    int32_t m_columnAxisColour = 1;
    COutputDevice* m_savedDevice = nullptr;
    std::unique_ptr<COutputDevice> m_flattenDevice;
    double m_clipWidth = 640.0;
    double m_clipHeight = 480.0;
    AXIS_DEFINITION_STATE m_axisDefinition;
    int32_t m_timerTicks = 0;
    int32_t m_lastMoveTick = 0;
    std::array<uint8_t, SNAP_COUNT> m_snaps{};
    bool m_centimetres = false;
    std::array<int32_t, 2> m_scrollPosition{50, 50};
    std::array<uint8_t, 2> m_scrolling{};
    bool m_highlight = false;
    bool m_fastCopyTarget = true;
    int32_t m_backgroundColour = 7;
    int32_t m_selectionColour = 5;
    int32_t m_gridColour = 8;
    int32_t m_borderColour = 1;
    std::vector<SEGMENT2D> m_referenceSegments;
    std::vector<POINT2D> m_referenceNodes;
    bool m_crossingSelection = false;
    bool m_written = false;
    bool m_askOnClose = false;
    std::unique_ptr<COutputDevice> m_ownDevice;
    COutputDevice* m_outputDevice = nullptr;
    bool m_pendingZoom = false;
    SEGMENT2D m_pendingZoomRect;
    std::unique_ptr<CLayerTable> m_layerTable;
    bool m_sketchMode = false;
    KIND_FILTER m_kindFilter{};
    int32_t m_clientWidth = 640;
    int32_t m_clientHeight = 480;
    bool m_painted = false;
    bool m_deleteOnDestroy = false;
    std::vector<uint8_t> m_placement;
    int32_t m_cursorId = 0;
    POINT2D m_cursorPoint{0.0, 0.0};
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    int32_t m_movesSincePick = 0;
    void ComputeExtents();
    bool m_extentsStale = false;
    bool m_hiddenObjects = false;
    // The objects hidden since the last command ended, with their ids then; beyond a few
    // thousand (or for one that cannot be found again by its id) every object is cleared.
    std::vector<std::pair<const CDrawObject*, int32_t>> m_hiddenNoted;
    bool m_hiddenEverywhere = false;
    POINT3D m_extentsMax{-1.7e200, -1.7e200, -1.7e200};
    POINT3D m_extentsMin{1.7e200, 1.7e200, 1.7e200};

    mutable NODE_INDEX m_nodeIndex;
    uint64_t m_ownJointMoves = 0;
    // While an undo or redo runs (depth > 0): the joints records named for objects' ends.
    struct REJOIN_STATE {
        int depth = 0;
        std::unordered_map<int32_t, std::vector<int32_t>> named;
        // While a redo walks the history (the regeneration held until its end included): the
        // ids of the joints the step being redone made, by the places they were made at and
        // stood at, for the joints the redo makes there (CreateNode).
        std::map<std::pair<double, double>, std::vector<int32_t>> made;
    };
    // The id a joint made at the place takes back while a redo runs (0: a new one).
    int32_t TakeMadeJointId(double x, double y);
    struct REJOIN_SCOPE {
        explicit REJOIN_SCOPE(CDrawWnd& window);
        ~REJOIN_SCOPE();
        CDrawWnd& window;
    };
    REJOIN_STATE m_rejoin;
    // What the first joint pass of the last regeneration found, in set order: the joints it
    // has work for (HasCrossingWork) and those with members to join. The next regeneration
    // visits only these while no joint came or went and no joint's lists or defining objects
    // changed since (the set's change count and the list stamp as they were then).
    struct REGENERATION_NOTE {
        std::vector<CNode*> crossing;
        std::vector<CNode*> joining;
        uint64_t setChanges = ~uint64_t(0);
        uint64_t listStamp = ~uint64_t(0);
    };
    REGENERATION_NOTE m_regenerationNote;
    // The joints by id for FindNodeById, taken down by the regeneration pass that walks every
    // joint; it answers while no joint came or went since.
    CJointsById m_jointsById;
    // The objects by id for a large drawing's regeneration, taken down by its object pass; the
    // next regeneration takes it as it is while no object came or went since.
    CObjectsById m_objectsById;

    bool m_openWhenSaved = false;
    STRUCTURE_DISPLAY m_structureDisplay;
    std::unique_ptr<CSketchState> m_sketchState;
    // ==== commands and input (DrawWndInput.cpp) ====
    // Counts the input handlers running; retired commands are deleted when the last returns.
    struct INPUT_SCOPE {
        explicit INPUT_SCOPE(CDrawWnd& window);
        ~INPUT_SCOPE();
        CDrawWnd& window;
    };
    void InitCommands();
    void ReleaseCommands();
    void Retire(std::unique_ptr<CCommand> command);
    void ContextAction();
    void RepeatLastCommand();
    void DispatchCommand(int32_t commandId);
    // A point given with the mouse at the client pixel: snaps and aids, then the command's
    // point (what a left press does inside its input scope).
    void GivePoint(int32_t px, int32_t py);
    // After a command ended or was given up with no command left waiting for input: its
    // question leaves the prompt line, unless a message of its own (a report) was shown since
    // messagesBefore (StatusMessageCount() before the cancel, or when the input step began).
    static void ClearPromptUnlessReported(uint64_t messagesBefore);
    void Scroll(bool vertical, int code, int position);
    void ZoomClientRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    std::unique_ptr<CCommand> m_idleCommand;
    std::unique_ptr<CCommand> m_ownedCurrent;   // the current command unless it is the idle one
    std::unique_ptr<CCommand> m_transparentCommand;
    CCommand* m_currentCommand = nullptr;
    std::vector<std::unique_ptr<CCommand>> m_retired;
    CONTEXT_MENU m_contextMenu;
    int32_t m_pendingMenuCommand = 0;
    int m_inputDepth = 0;
    // StatusMessageCount() when the outermost input handler began.
    uint64_t m_stepMessages = 0;
    // The last left press: where, and whether it opened a selection rectangle (closed on
    // release after a drag of more than kDragPixels).
    static constexpr int32_t kDragPixels = 4;
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
    bool m_rectanglePress = false;
    double m_localAngle = 0.0;
    // ==== end of commands and input ====
};

// The application's printing switch: set while a page is printed or previewed. The world/
// screen conversions then use the page layout of the plot settings.
bool IsPrinting();
void SetPrinting(bool on);
// Printer pixels per millimetre (set by the print view): printed pens are their colour's
// thickness times this wide.
double PenScale();
void SetPenScale(double pixelsPerMm);

// The three object passes of a draw: priority 0, then 1, then 2, each over the set in order,
// every object whose layer is on and whose box meets the world rectangle rendering itself.
void DrawObjectsByPriority(CDrawWnd& window, const BOX2D& rect);

// Window commands whose work lives in higher layers (DXF save, transfer to 2D, sections,
// animation, column sizes, printing) install their handler for their id.
using WindowCommandHandler = void (*)(CDrawWnd& window);
void SetWindowCommandHandler(int32_t commandId, WindowCommandHandler handler);
WindowCommandHandler FindWindowCommandHandler(int32_t commandId);
// Converts one selected arc or circle into the number of pieces of the kind (2 wall, 5 beam,
// 17 panel), pushing one undo record per piece. Nothing converts until one is installed;
// installing returns the conversion it replaces.
using ArcConversion = void (*)(CDrawWnd& window, CDrawObject& object, int32_t kind, int32_t pieces);
ArcConversion SetArcConversion(ArcConversion conversion);
// The commands that stay enabled in sketch mode.
bool IsSketchCommand(int32_t commandId);

// Makes the own device of every new window (the screen layer installs the window device).
using WINDOW_DEVICE_FACTORY = std::unique_ptr<COutputDevice> (*)(CDrawWnd& window);
void SetWindowDeviceFactory(WINDOW_DEVICE_FACTORY factory);
