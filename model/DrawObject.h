#pragma once
// CDrawObject: the abstract base of every drawing object of a story plan or 2D drawing. It
// holds what every object has (owning window, type code, id, name, colour, layer, levels,
// vertices, links to joints and to other objects, cached outline, box, flags) and defines the
// 32 operations, in a fixed order, through which windows, commands, undo records, renderers
// and file writers treat every object alike.
//
// Objects never hold pointers to each other or to joints: every link is an id, resolved
// through the owning window each time it is used.
//
// After any change an object is brought up to date by Rejoin, Regenerate, FollowParents,
// FinishGeometry in this order, then its box is recomputed and it is drawn. After a move or a
// rotation Reconnect runs first.
//
// Plans hold up to a million objects, so an object keeps its data in as few heap blocks as
// it can: its vertices are one array of points and its joint ids one array, each kept inside
// the object while short (a line, an arc and a circle need no block beside the object), and
// the fields that walks read (type, flags, layer, box, vertices) share its first cache lines.

#include "geometry/ObjectPool.h"
#include "geometry/OutlineSegment.h"
#include "geometry/Records.h"
#include "geometry/SmallArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawWnd;
class CObjectSet;
class CFaceModel;
class CItemList;
class CLayer;
class CNode;
class CObjectSet;
class CRenderer;
class GPD_FILE;
class ZEL_FILE;

// Runtime flags.
enum : uint32_t {
    OBJF_SELECTED = 0x1,
    OBJF_HIDDEN = 0x2,
    OBJF_RUBBER_BAND_DRAWN = 0x4,   // its rubber band was drawn in the current drag
};

// Stored flags: sixteen properties that the classes give a meaning, written as keywords.
enum : uint32_t {
    OBJF2_SHORTCOL = 0x0001,
    OBJF2_UPPER_NODE_FREE = 0x0002,
    OBJF2_LCONSOLE = 0x0004,
    OBJF2_RCONSOLE = 0x0008,
    OBJF2_USERCONSOLE = 0x0010,
    OBJF2_COL_PX_ENABLED = 0x0020,
    OBJF2_COL_PY_ENABLED = 0x0040,
    OBJF2_COL_NX_ENABLED = 0x0080,
    OBJF2_COL_NY_ENABLED = 0x0100,
    OBJF2_CIRCLECOLUMN = 0x0200,
    OBJF2_PLASTER = 0x0400,
    OBJF2_CIFT_ETRIYE = 0x0800,
    OBJF2_CIFT_PILYE = 0x1000,
    OBJF2_LTRIM = 0x2000,   // the end at the first joint is not mitred there
    OBJF2_RTRIM = 0x4000,   // the end at the second joint is not mitred there
    OBJF2_DUMMY = 0x8000,
    // Kept in the binary record only (no GPD2 key): the member keeps the reverse of its
    // normal direction.
    OBJF2_REVERSED = 0x10000,
};

class CDrawObject {
public:
    // The name is a field of 40 bytes in the files: 39 characters and the NUL.
    static constexpr size_t kNameField = 40;
    static constexpr size_t kMaxNameChars = kNameField - 1;
    // Colour indexes of the colour table.
    static constexpr int32_t kMaxColour = 500;

    // An object of the window with count zeroed vertices. Every subclass constructor calls
    // SetType next.
    CDrawObject(CDrawWnd* window, int vertexCount);
    CDrawObject(const CDrawObject&) = delete;
    CDrawObject& operator=(const CDrawObject&) = delete;
    // Objects of every class live in the object pool (ObjectPool.h).
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    // ---- the 32 operations, in slot order ----
    // 0: owners delete objects through it.
    virtual ~CDrawObject();
    // 1: leaves its joints and the child lists of its parents before it leaves the drawing.
    virtual void Disconnect() {}
    // 2: selects the objects that depend on it, so that an erase takes them too.
    virtual void SelectDependents() {}
    // 3: draws through the window's current output device.
    virtual void Draw() {}
    // 4: a plain outline for dragging.
    virtual void DrawRubberBand() {}
    // 5: the grip squares of a selected object, with the current pen.
    virtual void DrawGrips() {}
    // 6: a new object of the same class with the same data and the same id (CopyBaseTo plus
    // the class's own fields).
    virtual std::unique_ptr<CDrawObject> Clone() const = 0;
    // 7: adds the object to the window's object set unless an equal object is already there.
    // Returns the object that stands in the window: this one (now owned by the window's set),
    // or the equal one (this one is then not added and still belongs to the caller).
    virtual CDrawObject* AddToDrawing(CDrawWnd* window, bool flag);
    // 8: moves the vertices to the current positions of the object's joints.
    virtual void FollowNodes() {}
    // 9-11: on true the point (in: cursor) holds the snapped point; with createNode the joint
    // there is found or made and left as the window's snapped joint.
    virtual bool SnapMidpoint(POINT2D* point, bool createNode);
    virtual bool SnapEndpoint(POINT2D* point, bool createNode);
    virtual bool SnapNearest(POINT2D* point, bool createNode);
    // 12: adds dx, dy to every vertex; Z, box and joints stay (callers run the update).
    virtual void Move(double dx, double dy, bool flag);
    // 13: an equal object already in the window, or null.
    virtual CDrawObject* FindDuplicate(CDrawWnd* window);
    // 14: rotates every vertex counter-clockwise about the centre (degrees).
    virtual void Rotate(double angle, const POINT2D* centre);
    // The numbers a move or a turn changes, read out and put back bit for bit, so that the
    // undo and redo of such a step give them as they were rather than added up again. The
    // base takes the vertices, the plan angle and the ends' trim marks; a kind that moves
    // more adds its own.
    virtual void SavePlace(std::vector<double>& numbers) const;
    // Puts back what SavePlace read, from `at` on (left past them).
    virtual void RestorePlace(const std::vector<double>& numbers, size_t& at);
    // The order in which the object walks round its parents and the side it keeps of them,
    // as numbers (a slab round its members); empty for a kind that walks none.
    virtual std::vector<int32_t> GetWalk() const { return {}; }
    // Puts back a walk GetWalk gave; one over other parents than the object has now is left.
    virtual void SetWalk(const std::vector<int32_t>& /*walk*/) {}
    // 15: draws the object in the background colour.
    virtual void Erase();
    // 16: rebuilds the cached outline and other derived geometry.
    virtual void Regenerate() {}
    // 17: updates the object from the objects it depends on.
    virtual void FollowParents() {}
    // 18: the last update pass.
    virtual void FinishGeometry() {}
    // True for a kind whose geometry is final once FollowNodes and Regenerate have run: it
    // follows no parents, has no last pass of its own, and nothing the joints do afterwards
    // (mitring, cutting at columns) changes it. A regeneration takes its box in that pass.
    virtual bool IsFinalAfterRegenerate() const { return false; }
    // 19: re-attaches an object that comes back (undo of an erase, file readers).
    virtual void ConnectRestored() {}
    // 20: attaches to the joints at its vertices, found or made.
    virtual void ConnectToNodes() {}
    // 21: attaches a new or copied object to the joints at its joint points.
    virtual void ConnectNew() {}
    // 22: detaches from the old joints and attaches at the current vertices.
    virtual void Reconnect() {}
    // 23, 24: copies the object's settings into (from) its kind's settings record.
    virtual void StoreDefaults() {}
    virtual void LoadDefaults() {}
    // 25: re-attaches to its stored joints and recomputes the joints there.
    virtual void Rejoin() {}
    // 26: adds its faces to the model from which sections are cut.
    virtual void AddSectionFaces(CFaceModel* /*model*/) {}
    // 27: adds its 3D mesh to the render scene.
    virtual void AddRenderMesh(CRenderer* /*scene*/) {}
    // 28: splits the object at a joint lying on it; the new object, or null.
    virtual CDrawObject* SplitAtNode(CNode* /*node*/, bool /*recordUndo*/) { return nullptr; }
    // 29: for two-ended objects the axis segment from vertex 0 to vertex 1.
    virtual bool GetSegment(SEGMENT2D* /*segment*/) const { return false; }
    // 30: the normalised line through vertices 0 and 1.
    virtual bool GetLine(LINE2D* /*line*/) const { return false; }
    // An object that stands in another (an opening in its wall): false while it lies outside
    // it. A step that leaves such an object outside, where it lay inside before, is taken back
    // as it closes (CModelLimitGuard), whatever command made it.
    virtual bool FitsItsHost() const { return true; }
    // The message telling the user why such a step went (a string resource id).
    virtual int OutsideHostMessage() const { return 0; }
    // 31: with a binary stream the object's record (base record first); with a GPD2 file its
    // block ("@BEGIN" keyword, the common keys, the class's keys, "@END"). Either may be null.
    virtual void Write(ZEL_FILE* /*file*/, GPD_FILE* /*text*/) const {}

    // ---- construction and type ----
    // Type code, elevation, thickness, delta 0.0, colour 1, and the layer of the kind.
    void SetType(int32_t typeCode);
    // The layer part of SetType alone: the kind's default layer (the sketch layer in sketch
    // mode), or the table's first layer when the kind has none.
    void RefreshLayer(int32_t typeCode);
    // Takes the project's next object id.
    void AssignNewId();

    CDrawWnd* GetWindow() const { return m_window; }
    void SetWindow(CDrawWnd* window) { m_window = window; }
    int32_t GetType() const { return m_type; }
    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    const std::string& GetName() const { return m_name; }
    // Cut to 39 characters.
    void SetName(const std::string& name);
    int32_t GetColour() const { return m_colour; }
    void SetColour(int32_t colour) { m_colour = colour; }
    int32_t GetLayerId() const { return m_layerId; }
    void SetLayerId(int32_t id) { m_layerId = id; }
    double GetElevation() const { return m_elevation; }
    void SetElevation(double elevation) { m_elevation = elevation; }
    double GetThickness() const { return m_thickness; }
    void SetThickness(double thickness) { m_thickness = thickness; }
    // The part of the thickness left of the axis from vertex 0 to vertex 1.
    double GetDelta() const { return m_delta; }
    void SetDelta(double delta) { m_delta = delta; }
    double GetPlanAngle() const { return m_planAngle; }
    void SetPlanAngle(double angle)
    {
        m_planAngle = angle;
        m_angleFollowsVertices = false;
    }
    // Painting pass 0, 1 or 2 (later passes on top).
    int32_t GetDrawPriority() const { return m_drawPriority; }
    void SetDrawPriority(int32_t priority) { m_drawPriority = priority; }
    // The working mode in which the object is neither drawn nor selectable (2: none).
    int32_t GetExcludedMode() const { return m_excludedMode; }
    void SetExcludedMode(int32_t mode) { m_excludedMode = mode; }
    const BOX2D& GetBox() const { return m_box; }
    // Every change of the box goes through here: the set holding the object keeps a copy.
    void SetBox(const BOX2D& box);
    // The box the set keeps for the object: its box widened to hold every vertex (and what
    // else a kind is found by, a column's insertion point), so that a look-up by place finds
    // an object by its vertices as well as by what it draws (a wall's axis end inside a
    // joint, say). Each change of the vertices reaches the set.
    virtual BOX2D GetSetBox() const;
    // Told by a set that keeps boxes where the object lies in it (a null set: in none).
    // The set holding the object (null: none).
    const CObjectSet* GetSet() const { return m_set; }
    void SetSetPlace(CObjectSet* set, uint32_t slot)
    {
        m_set = set;
        m_setSlot = slot;
    }

    uint32_t GetFlags() const { return m_flags; }
    bool HasFlags(uint32_t mask) const { return (m_flags & mask) != 0; }
    void SetFlags(uint32_t mask, bool on);
    uint32_t GetFlags2() const { return m_flags2; }
    bool HasFlags2(uint32_t mask) const { return (m_flags2 & mask) != 0; }
    void SetFlags2(uint32_t mask, bool on);
    bool IsSelected() const { return HasFlags(OBJF_SELECTED); }

    // ---- vertices ----
    int GetVertexCount() const { return static_cast<int>(m_points.size()); }
    double X(int i) const { return m_points[static_cast<size_t>(i)].x; }
    double Y(int i) const { return m_points[static_cast<size_t>(i)].y; }
    double Z(int i) const { return m_points[static_cast<size_t>(i)].z; }
    const POINT3D& Vertex(int i) const { return m_points[static_cast<size_t>(i)]; }
    // The vertices in order, as one array.
    const POINT3D* GetVertexData() const { return m_points.data(); }
    // i must be below the count.
    void SetVertex(int i, double x, double y, double z);
    void SetVertexXY(int i, double x, double y);
    // n zeroed vertices at the end.
    void AddVertices(int n);
    // Drops the last n vertices (all of them when n reaches the count).
    void RemoveVertices(int n);
    void AppendVertex(double x, double y, double z);
    // The vertices as points.
    std::vector<POINT2D> GetVertexPoints() const;
    // Edge i from vertex i to vertex i + 1, the last back to vertex 0.
    std::vector<SEGMENT2D> GetClosedEdges() const;

    // ---- joints ----
    // Ids of joints, children and parents: two kept inside the object.
    using IdArray = CSmallArray<int32_t, 2>;
    using NodeIdArray = IdArray;
    int GetNodeCount() const { return static_cast<int>(m_nodeIds.size()); }
    int32_t GetNodeId(int i) const { return m_nodeIds[static_cast<size_t>(i)]; }
    void SetNodeId(int i, int32_t id) { m_nodeIds[static_cast<size_t>(i)] = id; }
    // A copy as a vector (callers written against vectors keep compiling); hot paths use
    // GetNodeCount and GetNodeId.
    std::vector<int32_t> GetNodeIds() const { return m_nodeIds.ToVector(); }
    // Appends n joint ids of value 0.
    void AddNodeSlots(int n);
    // False (nothing changes) when the joint's id is already there; else appends it and,
    // with attach, attaches this object to the joint.
    bool AddNode(CNode* node, bool attach);
    // The joint of entry i, or null when i is out of range or the joint is gone.
    CNode* GetNode(int i) const;
    // The joints of all entries that still exist, in entry order.
    std::vector<CNode*> GetNodes() const;
    // Keeps only the joint ids that the window's joint set still holds.
    void PurgeNodeIds();

    // ---- parents and children (ids of objects of the same window) ----
    int GetChildCount() const { return static_cast<int>(m_childIds.size()); }
    int GetParentCount() const { return static_cast<int>(m_parentIds.size()); }
    int32_t GetChildId(int i) const { return m_childIds[static_cast<size_t>(i)]; }
    int32_t GetParentId(int i) const { return m_parentIds[static_cast<size_t>(i)]; }
    // Copies as vectors (callers written against vectors keep compiling).
    std::vector<int32_t> GetChildIds() const { return m_childIds.ToVector(); }
    std::vector<int32_t> GetParentIds() const { return m_parentIds.ToVector(); }
    // Appends the object's id unless it is already there.
    void AddChild(const CDrawObject& object);
    // Appends the object's id to the parents (for slabs also when already there); with
    // bothWays also this object's id to the other's children unless already there.
    void AddParent(CDrawObject& object, bool bothWays);
    // Remove every occurrence of the object's id.
    void RemoveChild(const CDrawObject& object);
    void RemoveParent(const CDrawObject& object);
    // The object of entry i looked up in the window; null out of range or when it is gone.
    CDrawObject* GetChild(int i) const;
    CDrawObject* GetParent(int i) const;
    void ClearChildren() { m_childIds.clear(); }
    void ClearParents() { m_parentIds.clear(); }
    // Entry i takes another id (copies renumbered as a set).
    void SetChildId(int i, int32_t id) { m_childIds[static_cast<size_t>(i)] = id; }
    void SetParentId(int i, int32_t id) { m_parentIds[static_cast<size_t>(i)] = id; }
    // Keeps the child and parent ids that keep accepts, in order (copies that leave links to
    // objects outside their set behind).
    template <class Keep>
    void KeepLinks(Keep keep)
    {
        m_childIds.EraseIf([&](int32_t id) { return !keep(id); });
        m_parentIds.EraseIf([&](int32_t id) { return !keep(id); });
    }
    // Drop the ids that the set does not hold, keeping the others in order.
    void PurgeChildren(const CObjectSet& set);
    void PurgeParents(const CObjectSet& set);
    // Keep only the ids of objects of the group that belong to this object's window (a
    // group of objects being copied).
    void PurgeChildrenByList(const std::vector<const CDrawObject*>& group);
    void PurgeParentsByList(const std::vector<const CDrawObject*>& group);
    // Keeps the non-zero child ids, in order, in an array of n entries (the caller zeroed
    // the entries it drops and passes the number left).
    void CompactChildren(int n);
    // The child ids without repeats (first kept); ids that resolve to nothing are dropped.
    void RebuildChildren();
    // For every kind but slabs: the parent ids without repeats, each parent listing this
    // object among its children.
    void RebuildParents();
    // What a file reader does for every object of a plan once all are read, in one visit:
    // joint ids the joint set does not hold are dropped, child and parent ids the set does
    // not hold too; children lose repeats, and (slabs aside) parents lose repeats and list
    // this object among their children.
    void PurgeDanglingLinks(const CObjectSet& objects);

    // ---- outline ----
    OUTLINE_LIST& GetOutline() { return m_outline; }
    const OUTLINE_LIST& GetOutline() const { return m_outline; }

    // ---- layer, visibility and selection ----
    // The object's layer; the first layer when its id is in no layer.
    CLayer* GetLayer() const;
    bool IsLayerOn() const;
    // On and not locked.
    bool IsLayerEditable() const;
    // Not hidden, not of the excluded working mode, its kind shown, its layer on.
    bool IsVisible() const;
    // The same without the hidden test.
    bool IsDisplayable() const;
    // The standard drawing call of painting, printing, export and measuring. Unless forced,
    // nothing for a hidden object, one of the excluded working mode or of a filtered kind;
    // a selected object draws highlighted, then its grips in the selection colour.
    void Render(bool force);
    // Sets the selected flag (counted by the window), redrawing highlighted on screen.
    void Select();
    // Clears it, with redraw erasing the grips and drawing normally again.
    void Deselect(bool redraw);
    // ---- measuring, by drawing the object into a measuring device ----
    // The box of what the object draws (forced: whatever its layer); (0, 0, 0, 0) when it
    // draws nothing. The window's model extents grow by it, except for lights, cameras and
    // camera paths.
    void UpdateExtents();
    // The smallest distance from the point to what the object draws; 1.7e200 for nothing.
    double DistanceTo(double x, double y, bool force);
    // The point lies in the object's box and within the window's pick tolerance of it.
    bool HitTestPoint(double x, double y);
    // Anything the object draws crosses one of the four sides of the region.
    bool HitsRegion(const SEGMENT2D* region);
    // Building blocks of Draw, acting only on a measuring device, so that a point inside the
    // object's area counts there: the strip along vertex 0 to vertex 1, extraLeft + thickness
    // + extraRight wide with extraLeft + delta left of the axis; the polygon of all vertices.
    void FillBand(double extraLeft, double extraRight);
    void FillVertexPolygon();
    // True when a corner of either box lies in the other, or the two cross.
    bool BoxMeetsRect(const BOX2D& rect) const;
    // A grip square at every vertex and at the middle of every edge (closed polygon).
    void DrawPolygonGrips(const double* x, const double* y, int count);
    // The window's object whose id the list's current node carries (a pointer to an int32).
    CDrawObject* GetObjectAtCursor(const CItemList* list) const;

    // ---- files ----
    // The base record that opens every object's binary record. ReadBase returns false on a
    // damaged stream (a count larger than the bytes left, a name longer than its field, a
    // short read); the object is then half read and must be discarded.
    bool ReadBase(ZEL_FILE& file);
    void WriteBase(ZEL_FILE& file) const;
    // The common keys of an object's GPD2 block. Zero numbers are left out; missing keys
    // read as 0, 0.0, "" or false.
    void WriteKeywords(GPD_FILE& file) const;
    void ReadKeywords(const GPD_FILE& file);
    // The rule of FindDuplicate: the same type and vertex count, every vertex of the candidate
    // on one of this object's vertices (beams: at the same elevation too).
    bool IsEqualByVertices(const CDrawObject& candidate) const;
    // Copies the common fields into another object (Clone): the selected bit is cleared;
    // the draw priority and the outline are not copied.
    void CopyBaseTo(CDrawObject& target) const;

    // Cuts away the parts of the outline's segments that lie inside the closed polygon (a
    // column's cross-section, an opening). A segment that the polygon splits keeps its part
    // before the polygon and gains a new segment for the part after it; for walls and beams
    // with keepRule the new part is kept only when it is at least as long as the first.
    // Nothing for a null outline.
    void ClipOutlineByPolygon(const POINT2D* polygon, int n, OUTLINE_LIST* outline,
                              bool keepRule) const;

protected:
    // The fields every walk reads come first (with the table pointer, the first two cache
    // lines): window, type, flags, id, layer, excluded mode, colour, box, vertices. What a
    // regeneration reads of a line (its joint ids, its plan angle) follows them.
    CDrawWnd* m_window = nullptr;
    int32_t m_type = 0;
    uint32_t m_flags = 0;
    int32_t m_id = 0;
    int32_t m_layerId = 0;
    int32_t m_excludedMode = 2;
    int32_t m_colour = 1;

private:
    BOX2D m_box;   // changed only through SetBox

protected:
    CSmallArray<POINT3D, 2> m_points;

    // Hands the set box to the set holding the object (after a change of what it holds).
    void UpdateSetBox()
    {
        m_angleFollowsVertices = false;
        if (m_set)
            PassSetBox();
    }

private:
    void PassSetBox();
    // Sets the type code alone, telling the set holding the object.
    void ChangeKind(int32_t typeCode);

    // The set holding the object and its slot there, for SetBox (the slot fills a gap).
    CObjectSet* m_set = nullptr;

protected:
    NodeIdArray m_nodeIds;

private:
    uint32_t m_setSlot = 0;
    // SetBox has given the object a box: until then m_box is only its zero start, which the
    // set box leaves out (a new object far off would otherwise reach back to the origin).
    bool m_boxGiven = false;

protected:
    // The plan angle was made from the vertices as they stand (a kind whose angle follows its
    // ends sets it): every write of the vertices or of the angle clears it.
    bool m_angleFollowsVertices = false;
    double m_planAngle = 0.0;
    uint32_t m_flags2 = 0;
    int32_t m_drawPriority = 0;
    double m_thickness = 0.0;
    double m_delta = 0.0;
    double m_elevation = 0.0;
    IdArray m_childIds;
    IdArray m_parentIds;
    std::string m_name;
    OUTLINE_LIST m_outline;
};
