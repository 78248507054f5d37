#pragma once
// CCommand: the base of every interactive operation on a drawing window. A command is a small
// state machine fed by its CDrawWnd: the window turns mouse and keyboard input into world
// points and calls the operations below; the command keeps its points, its selection and its
// rubber band, and sets its done flag when it is finished, after which the window ends it
// (only once the operation that set the flag has returned).
//
// The base class is itself a working command: every window's idle command "BASECLASS" is a
// plain CCommand in selection mode that selects by click and by window, shows the context
// menu and repeats the last command on Enter.

#include "geometry/OutlineSegment.h"
#include "geometry/PointerSet.h"
#include "geometry/Records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

class CDrawObject;
class CDrawWnd;
class CNode;

// The character code of a typed character that code page 1254 cannot hold (characters reach
// the commands as code page bytes).
inline constexpr uint32_t kUnholdableCharacter = 0xFFFD;

// The "not given yet" value of the command's points.
inline constexpr double kPointNotGiven = -5000000.0;

class CCommand {
public:
    static constexpr size_t kMaxNameChars = 31;
    static constexpr size_t kMaxAcceptedTypes = 50;
    static constexpr const char* kIdleName = "BASECLASS";

    enum : int32_t {
        CURSOR_DEFAULT = 24020,
        CURSOR_ZOOM = 24030,
        CURSOR_SNAP_MARKER = 24260,
        CURSOR_SELECTION = 24450,
        CURSOR_PAN = 24500,
    };
    // Command ids the base class knows.
    enum : int32_t {
        ID_PRIMITIVE_SETTINGS = 13370,
        ID_PLOT = 13170,
        ID_ACTIVE_LAYER_COMBO = 17031,
        ID_CANCEL = 40020,
        ID_REPEAT_LAST = 40030,
    };
    // Prompts of the object snaps.
    enum : int {
        IDS_NO_MIDPOINT = 20010,
        IDS_NO_INTERSECTION = 20020,
        IDS_NO_NEAREST = 20030,
        IDS_NO_ENDPOINT = 22310,
        IDS_TYPE_NAMES = 10000,
    };

    // Every field at its initial value; the name is cut to 31 characters.
    CCommand(CDrawWnd* window, const std::string& name);
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    // ---- the 21 operations, in slot order ----
    virtual ~CCommand();                                    // 0
    virtual void OnLButtonUp(POINT2D* /*point*/) {}          // 1
    // Derived commands read their option words here.
    virtual void Start() {}                                  // 2
    // Shows the command's cursor.
    virtual void SetCursor();                                // 3
    virtual void FirstPoint() {}                             // 4
    virtual void Update() {}                                 // 5
    virtual void NextPoint();                                // 6
    virtual void OnKey(uint32_t ch);                         // 7
    // True when the key was handled.
    virtual bool OnKeyDown(int /*key*/, int /*repeat*/, uint32_t /*flags*/) { return false; }  // 8
    virtual void Cancel();                                   // 9
    // True when the right button was handled (no context menu then).
    virtual bool OnRightButton() { return false; }           // 10
    // A transparent command on top of this one ended.
    virtual void Resume();                                   // 11
    virtual void DrawRubberBand();                           // 12
    // After a repaint: puts the rubber band back.
    virtual void Redraw();                                   // 13
    virtual void ShowControlBar();                           // 14
    virtual void OnBarCommand(int32_t commandId, int32_t code);   // 15
    // The window's 100 ms tick.
    virtual void OnTimer() {}                                // 16
    virtual void LocalUndo() {}                              // 17
    // The selection was closed with the right button.
    virtual void ObjectsSelected() {}                        // 18
    // The object under the cursor by pick priority (the window's timer).
    virtual void PickObject();                               // 19
    // Appends the command's own items to the context menu.
    virtual void AddMenuItems() {}                           // 20

    // ---- what the window calls ----
    void OnMouseMove(double x, double y);
    // A click; on return the point holds the final cursor point.
    void OnPointGiven(POINT2D* point);
    // The right button; false when the window is to build the context menu.
    bool OnRightClick(bool contextFlag);
    void OnChar(uint32_t ch) { OnKey(ch); }
    // Moves the cursor point onto a joint, a reference joint, one of the own points, an
    // object's snap point or the origin when one lies within the tracking aperture.
    void TrackSnap(bool showMarker);
    void ShowStatusText(CDrawObject* object);
    void BuildContextMenu();
    // The clean-up when the command ends or is replaced.
    void HideControlBar();
    void RedrawSelectionRect();
    void AbandonWindowSelection();
    void ShowActiveLayer();
    void SetActiveLayer(const std::string& name);
    bool AcceptsObjectKind(const CDrawObject& object) const;
    bool WorksOnJoints() const { return m_objectKind == 1; }

    // ---- for derived commands ----
    // Selection mode for objects of the type codes (none: every type), taking over the
    // window's selection.
    void BeginSelection(std::initializer_list<int32_t> typeCodes = {});
    void BeginSelection(const int32_t* typeCodes, int count);
    void ClearSelection();
    bool ToggleSelect(CDrawObject* object, bool withChains);
    void SelectFootingChain(CDrawObject* object, bool select);
    void DrawRubberBandIf(bool flag)
    {
        if (flag)
            DrawRubberBand();
    }
    void AddPoint(double x, double y) { m_ownPoints.push_back({x, y}); }
    void FreePointList() { m_ownPoints.clear(); }
    void ClearSnapList();
    bool SnapToIntersection(CDrawObject* object, POINT2D* point);
    // Word n of the text (of the name when null), words separated by single blanks; empty
    // when there are fewer words.
    std::string GetOptionWord(int n, const char* text = nullptr) const;
    void AddDrawItemForObject(const CDrawObject& object);
    void WindowSelect();

    // ---- fields ----
    const std::string& GetName() const { return m_name; }
    bool IsIdle() const { return m_name == kIdleName; }
    bool IsTransparent() const { return !m_name.empty() && m_name[0] == '@'; }
    int32_t GetCommandId() const { return m_commandId; }
    void SetCommandId(int32_t id) { m_commandId = id; }
    int32_t GetContextToolbarId() const { return m_contextToolbarId; }
    bool IsDone() const { return m_done; }
    void SetDone(bool done) { m_done = done; }
    bool CoordinateLocksApply() const { return m_coordinateLocksApply; }
    bool OrthoApplies() const { return m_orthoApplies; }
    bool OrthoMayFixX() const { return m_orthoMayFixX; }
    bool OrthoMayFixY() const { return m_orthoMayFixY; }
    void SetOrthoMayFix(bool x, bool y)
    {
        m_orthoMayFixX = x;
        m_orthoMayFixY = y;
    }
    int32_t GetCursorId() const { return m_cursorId; }
    int32_t GetPointCount() const { return m_pointCount; }
    bool IsRepeatable() const { return m_repeatable; }
    bool IsSelectionMode() const { return m_selectionMode; }
    void SetSelectionMode(bool on) { m_selectionMode = on; }
    int32_t GetWindowSelectionState() const { return m_windowSelectionState; }
    int32_t GetAcceptedTypeCount() const { return m_acceptedTypeCount; }
    const std::vector<CDrawObject*>& GetSelectedObjects() const;
    const std::vector<POINT2D>& GetOwnPoints() const { return m_ownPoints; }
    const POINT2D& GetBasePoint() const { return m_basePoint; }
    const POINT2D& GetSecondPoint() const { return m_secondPoint; }
    const POINT2D& GetCursorPoint() const { return m_cursorPoint; }
    void SetCursorPoint(const POINT2D& point) { m_cursorPoint = point; }
    bool IsRubberBandHidden() const { return m_rubberBandHidden; }
    CDrawWnd* GetWindow() const { return m_window; }
    CDrawObject* GetPickedObject() const { return m_pickedObject; }
    void SetPickedObject(CDrawObject* object) { m_pickedObject = object; }
    int32_t GetObjectKind() const { return m_objectKind; }
    bool ObjectSnapsAllowed() const { return m_objectSnapsAllowed; }
    bool GridLockApplies() const { return m_gridLockApplies; }
    bool HasLocalUndo() const { return m_localUndoAvailable; }
    bool IsOnTrackedObjectPoint() const { return m_onTrackedObjectPoint; }
    const std::vector<CDrawObject*>& GetSnappedObjects() const { return m_snappedObjects; }
    const std::vector<CNode*>& GetSnapJoints() const { return m_snapJoints; }

protected:
    // Whether a click picks the object under it for the command's own use; a command that
    // only needs it for the object snaps says no, and the plan is then walked only while a
    // snap on objects is on.
    virtual bool PicksAtClick() const { return true; }
    // The selection rectangle between base and second point (inverted lines, or the focus
    // rectangle while crossing selection is on).
    void DrawSelectionRect();
    void SnapAtClick();
    void RememberSnap(CDrawObject* object);
    bool IsKeyHeld(int key) const;
    void SelectChains(CDrawObject* object, bool select);
    // Selects (or deselects) the members that continue the object at each end, following
    // the continuation from member to member.
    void FollowChain(CDrawObject* object, bool select,
                     CDrawObject* (*next)(int end, const CDrawObject& member));
    void TakeIntoList(CDrawObject* object);
    void DropFromList(CDrawObject* object);

    std::string m_name;
    int32_t m_commandId = 0;
    int32_t m_contextToolbarId = 0;
    bool m_done = false;
    bool m_coordinateLocksApply = false;
    bool m_orthoApplies = true;
    bool m_orthoMayFixX = true;
    bool m_orthoMayFixY = true;
    int32_t m_cursorId = CURSOR_DEFAULT;
    int32_t m_savedCursorId = CURSOR_DEFAULT;
    int32_t m_pointCount = 0;
    bool m_repeatable = true;
    bool m_selectionMode = false;
    int32_t m_windowSelectionState = 0;
    std::array<int32_t, kMaxAcceptedTypes> m_acceptedTypes{};
    int32_t m_acceptedTypeCount = 0;
    // The selected objects in selection order (not owned). A drop only leaves the object's
    // entry behind (a window selection of a quarter of a large plan would otherwise erase
    // from the middle of the list for every object); the members decide, and the list is
    // cleaned of what they no longer hold when next read.
    mutable std::vector<CDrawObject*> m_selected;
    CPointerSet m_selectedMembers;
    mutable bool m_selectedStale = false;
    std::vector<POINT2D> m_ownPoints;
    POINT2D m_basePoint{kPointNotGiven, kPointNotGiven};
    POINT2D m_secondPoint{kPointNotGiven, kPointNotGiven};
    POINT2D m_cursorPoint{kPointNotGiven, kPointNotGiven};
    bool m_rubberBandHidden = true;
    // The command shows its rubber band at the cursor before the first point too: every
    // mouse move reaches Update from the start (a light or camera symbol follows the cursor).
    bool m_bandBeforeFirstPoint = false;
    bool m_jointTrackingAllowed = false;
    bool m_objectPointTrackingAllowed = true;
    CDrawWnd* m_window;
    CDrawObject* m_pickedObject = nullptr;
    int32_t m_objectKind = 0;
    bool m_objectSnapsAllowed = false;
    bool m_gridLockApplies = true;
    bool m_localUndoAvailable = false;
    bool m_onTrackedObjectPoint = false;
    // Each object an object snap used during the command, once, with the joint found there.
    std::vector<CDrawObject*> m_snappedObjects;
    std::vector<CNode*> m_snapJoints;
};

// The smallest distance from the point to the start or end of any segment of the list; the
// end goes to out (a start before its end, only a strictly smaller distance replaces);
// 1.7e200 and out untouched for an empty list.
double NearestSegmentEnd(const POINT2D& point, POINT2D* out, const OUTLINE_LIST& list);
// Appends the object's size summary for the status bar.
void AppendObjectSizeText(const CDrawObject& object, std::string& text);

// The crossings of two objects for the intersection snap; the drafting objects install it
// (lines, arcs and circles give points, other pairs none).
using ObjectIntersector =
    std::function<void(const CDrawObject&, const CDrawObject&, std::vector<POINT2D>&)>;
void SetObjectIntersector(ObjectIntersector intersector);

// The snap points of an object that snap tracking offers beyond the outlines and vertices of
// walls, beams, columns and strip foundations (stairs: their definition's snap points, in
// drawing coordinates). A class installs one for its type code.
using TrackingPointsProvider =
    std::function<void(const CDrawObject&, std::vector<POINT2D>&)>;
void SetTrackingPointsProvider(int32_t typeCode, TrackingPointsProvider provider);

// The values that the status bar's size summary shows, by layer kind. A class that has such
// fields installs a reader for its type code; without one an object shows no sizes.
struct OBJECT_SIZE_VALUES {
    double thickness = 0.0;      // THICKNESS
    double height = 0.0;         // HEIGHT
    double leftElevation1 = 0.0, leftElevation2 = 0.0;     // walls: LEFTELEV1, LEFTELEV2
    double rightElevation1 = 0.0, rightElevation2 = 0.0;   // RIGHTELEV1, RIGHTELEV2
    double xLength = 0.0, yLength = 0.0;                   // columns: XLENGTH, YLENGTH
    double wallLoad = 0.0;       // beams: WALLLOAD
    double axisAngle = 0.0;      // axes: the direction in degrees, and the centimetre flag
    bool axisCentimetres = false;
    int32_t slabType = -1;       // slabs: TYPE; MATERIAL and area for type 0
    std::string material;
    double area = 0.0;
    double deadLoad = 0.0, liveLoad = 0.0;           // DEADLOAD, LIVELOAD
    double underThickness = 0.0, upperThickness = 0.0;   // strip foundations
    double width = 0.0;          // doors and windows: placed width; footings: WIDTH
    double heightByColumn = 0.0; // footings: HEIGHTBYCOLUMN
};
using SizeValuesReader = std::function<bool(const CDrawObject&, OBJECT_SIZE_VALUES&)>;
void SetSizeValuesReader(int32_t typeCode, SizeValuesReader reader);

// The kind field that picks the context-menu draw item of lights (1 point, 2 directed, 3 spot,
// 4 camera) and curves (100..103). A class installs one for its type code.
using MenuKindReader = std::function<int32_t(const CDrawObject&)>;
void SetMenuKindReader(int32_t typeCode, MenuKindReader reader);
