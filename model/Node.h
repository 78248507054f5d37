#pragma once
// CNode: a joint, a point of a drawing where objects meet (ends of walls, beams and strip
// foundations, columns, axis crossings, line ends). Objects refer to their joints by id and
// a joint to its objects by id, in six lists, one per object family (TypeCodes.h). Walls,
// beams and strip foundations are kept in the order of their directions around the joint,
// so that each is mitred against its neighbour in that order. Moving a joint moves the ends
// of everything attached to it.

#include "geometry/ObjectPool.h"
#include "geometry/Records.h"
#include "geometry/SmallArray.h"
#include "model/DrawObject.h"
#include "model/TypeCodes.h"

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CDrawObject;
class CPointerSet;
class CDrawWnd;
class ZEL_FILE;

// Joint flags.
enum : int32_t {
    NODEF_SELECTED = 0x1,
    NODEF_ACTIVE = 0x2,   // inactive joints are neither drawn nor found by distance
};

// A joint's list of object ids: most joints hold one or two objects of a kind, kept inside
// the joint without a heap block.
using NODE_LIST = CSmallArray<int32_t, 2>;

class CNode {
public:
    // A joint at the point, optionally fixed at the crossing of two objects (axes); id 0,
    // empty lists, active.
    CNode(CDrawWnd* window, double x, double y, const CDrawObject* a = nullptr,
          const CDrawObject* b = nullptr);
    ~CNode();
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    // Joints live in the object pool beside the objects (ObjectPool.h).
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::Free(block, size); }

    // Reads a joint record; null (the stream damaged) when it cannot be read whole.
    static std::unique_ptr<CNode> Read(ZEL_FILE& file, CDrawWnd* window);
    void Write(ZEL_FILE& file) const;
    // A joint with the same id, window, defining objects, position, flags, saved position
    // and lists.
    std::unique_ptr<CNode> Clone() const;
    // Empties every list and forgets the saved position.
    void Clear();

    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    // Takes the project's next joint id.
    void AssignNewId();
    CDrawWnd* GetWindow() const { return m_window; }
    void SetWindow(CDrawWnd* window);
    // Grows whenever any joint is made or changes its position (indexes by position compare it).
    static uint64_t PositionStamp();
    // Grows whenever any joint's lists or defining objects may change (a pass that noted
    // joints by them compares it before it relies on the note).
    static uint64_t ListStamp();
    // Grows whenever any joint is selected or deselected (a window's list of selected joints
    // compares it before it relies on the list it has).
    static uint64_t SelectionStamp();
    // Grows whenever a join marks a member's end free of joins (a regeneration compares it
    // to learn that it built members before a mark that the next one will build them by).
    static uint64_t EndMarkStamp();
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    void SetPosition(double x, double y);
    int32_t GetFlags() const { return m_flags; }
    void SetFlags(int32_t mask, bool on);
    bool IsSelected() const { return (m_flags & NODEF_SELECTED) != 0; }
    bool IsActive() const { return (m_flags & NODEF_ACTIVE) != 0; }
    int32_t GetDefiningObjectA() const { return m_objectA; }
    int32_t GetDefiningObjectB() const { return m_objectB; }
    void SetDefiningObjects(int32_t a, int32_t b);
    void ClearDefiningObjects() { SetDefiningObjects(0, 0); }

    // Keeps the position so that RestorePosition can put it back.
    void SavePosition();
    void RestorePosition();
    bool HasSavedPosition() const { return std::bit_cast<uint64_t>(m_savedPosition.x) != kNoSavedPosition; }

    // List i (NODE_LIST_WALLS .. NODE_LIST_STRIP_FOUNDATIONS; any other i gives the walls).
    NODE_LIST& GetList(int i)
    {
        NoteListChange();   // the caller may change the list
        return m_lists[ListIndex(i)];
    }
    const NODE_LIST& GetList(int i) const { return m_lists[ListIndex(i)]; }
    // Puts the object's id into the list of its kind, in direction order for walls, beams
    // and strip foundations; nothing when it is already there.
    void Attach(const CDrawObject& object);
    // Removes the first entry of the object's id from the list of its kind.
    void Detach(const CDrawObject& object);
    // Attaches the objects of the ordered lists again in their old order (after the joint or
    // its objects moved); ids that no longer resolve are dropped.
    void SortLists();
    // Drops from all six lists the ids whose objects are gone.
    void RemoveDanglingIds();

    // Euclidean distance from the point; 1.7e200 when the joint is inactive.
    double DistanceTo(double x, double y) const;
    int GetColumnCount() const { return int(m_lists[NODE_LIST_COLUMNS].size()); }
    // The object of the first column entry, or null.
    CDrawObject* GetFirstColumn() const;
    // Used by no object: false while an object of the window is attached (the axes list is
    // not looked at), or while both defining objects exist and still cross.
    bool IsUnused() const;
    // One of the attached objects is displayable.
    bool HasVisibleObject() const;

    // Drawing: the joint's square in the marker colour (selection colour when selected),
    // through the window's device; nothing while printing, for an inactive joint or one
    // without a displayable object.
    void Draw();
    void Erase();
    void Select();
    void Deselect();
    void DrawSymbol();

    // Operations on the attached objects (all lists but the axes unless said otherwise).
    void DrawAttachedRubberBands();
    void EraseAttachedObjects();
    // Every attached object but the axes follows the joint.
    void MoveAttachedObjects();
    // Sets or clears the hidden flag of every attached object of all six lists.
    void SetAttachedHidden(bool hidden);

    // First step of a regeneration: the axes list is emptied, defining ids whose objects are
    // gone become 0, and a joint fixed by two objects moves to the crossing of their segments.
    void MoveToCrossing();
    // Where the segments of the two objects that fix a joint cross (false: they do not). The
    // crossing is reckoned along one of the two segments, which gives a point that differs in
    // the last bits from the one reckoned along the other: the one with the lower id is taken
    // whatever order they come in, so that an axis placing the joint as it finds the crossing
    // and the regeneration moving it there agree to the bit.
    static bool CrossingOf(const CDrawObject& a, const CDrawObject& b, POINT2D& crossing);
    // MoveToCrossing has something to do: the joint holds axes or is fixed by an object.
    // Otherwise it only reads the joint.
    bool HasCrossingWork() const
    {
        return !m_lists[NODE_LIST_AXES].empty() || m_objectA != 0 || m_objectB != 0;
    }
    // Cuts the outlines of the objects at the joint where they pass through its columns (and
    // the beams where they pass through its panels); ends free of mitring are cut at the
    // crossing of their sides. With `only`, just the outlines of those members are cut (and
    // no column's plaster): the others stand as cut before. Ends free of mitring move two
    // members at once, so the caller leaves such a joint whole.
    void TrimOutlinesAtColumns(const CPointerSet* only = nullptr);
    // The joint holds columns or beams (panels are kept with the beams), the only members
    // whose cross-sections cut the outlines at it: without them trimming does nothing.
    bool HasCuttingMembers() const
    {
        return !m_lists[NODE_LIST_COLUMNS].empty() || !m_lists[NODE_LIST_BEAMS].empty();
    }
    // The joint holds walls, beams or strip foundations (mitred at it) or columns (cutting
    // outlines at it): without them sorting, mitring and trimming leave it as it is.
    bool HasMembersToJoin() const
    {
        return !m_lists[NODE_LIST_WALLS].empty() || !m_lists[NODE_LIST_COLUMNS].empty() ||
               !m_lists[NODE_LIST_BEAMS].empty() || !m_lists[NODE_LIST_STRIP_FOUNDATIONS].empty();
    }
    // The walls, beams and strip foundations of the joint mitred against their neighbours
    // in list order (each pair by the JoinAtNode of its class). A join may find that a member's
    // end cannot meet its neighbour and mark that end free (here, or at its other joint when
    // its side is trimmed away); the members it met before were already mitred against it.
    // Everything at this joint and at the joints of the ends freed is then built again and
    // joined afresh, and so are the other joints of what was rebuilt (their lists put in order
    // first), as the next regeneration (which finds the marks) would leave them; a joint joined
    // twice may not, so a regeneration that sees a mark made (EndMarkStamp) runs once more.
    // Members in kept are left as they stand in the first round of joins (only their
    // neighbours are mitred against them): they stand as that round would leave them.
    void RecomputeJoints(const CPointerSet* kept = nullptr);
    // Only the halves of the joins here that move the outlines of the members given, in the
    // order RecomputeJoints takes them: a member rebuilt alone meets its neighbours as a
    // whole regeneration has it meet them, and they, already mitred here, stay as they are.
    // A join reads of the neighbour only its axis and widths, never its outline. True when a
    // join marked an end free.
    bool JoinOnly(const CPointerSet& members);
    // While it lives, a regeneration pass joins joints in set order, each as it comes to it
    // (At): a joint that a rebuild around a freed end reaches and the pass has yet to come to
    // is left to the pass, which then joins it once, over members as they are built; joined
    // twice, a side already drawn out to a far crossing may lose its other end instead. With
    // reach, the pass comes only to the joints in it (the others are joined at once).
    class CJoinPass {
    public:
        explicit CJoinPass(const CPointerSet* reach = nullptr);
        ~CJoinPass();
        CJoinPass(const CJoinPass&) = delete;
        CJoinPass& operator=(const CJoinPass&) = delete;
        void At(const CNode* node) { m_at = node; }
        // The pass has still to join the joint.
        bool Ahead(const CNode& node) const;

    private:
        const CPointerSet* m_reach;
        const CNode* m_at = nullptr;
        CJoinPass* m_outer;
    };
    // Before the joint is dragged: the attached objects that may not be edited (of the
    // excluded working mode, on a layer that is off or locked, of a hidden kind) move to a
    // new joint at the same place, so that only the editable ones follow. Returns the new
    // joint, or null when nothing was locked.
    CNode* SplitOffLockedObjects();

private:
    // One pass over the pairs; true when it marked an end free. The joints of the ends it
    // freed are added to freed.
    // Members in kept are not joined nor told that they were (see RecomputeJoints).
    bool JoinPairs(std::vector<CNode*>* freed, const CPointerSet* kept = nullptr);
    // A NaN with a payload no arithmetic makes: the saved position's x while there is none
    // (no flag of its own: a joint stays within 128 bytes).
    static constexpr uint64_t kNoSavedPosition = 0x7FF4D0D0D0D0D0D0ull;

    template <class Action>
    void ForEachAttached(const int (&lists)[5], Action action);
    // Puts the id of the object, not yet in the ordered list, where its direction falls.
    void InsertInDirectionOrder(NODE_LIST& list, const CDrawObject& object) const;
    // Grows whenever any joint's lists or defining objects may change (see ListStamp).
    static uint64_t s_listStamp;
    static uint64_t s_endMarkStamp;
    // The lists or defining objects may change: the stamp grows and the window notes the
    // joint, which may be left without objects.
    void NoteListChange();

    static size_t ListIndex(int i)
    {
        return size_t(i >= 0 && i < NODE_LIST_COUNT ? i : NODE_LIST_WALLS);
    }

    int32_t m_id = 0;
    int32_t m_objectA = 0;
    int32_t m_objectB = 0;
    int32_t m_flags = NODEF_ACTIVE;
    std::array<NODE_LIST, NODE_LIST_COUNT> m_lists;
    CDrawWnd* m_window = nullptr;
    double m_x = 0.0;
    double m_y = 0.0;
    POINT2D m_savedPosition{std::bit_cast<double>(kNoSavedPosition), 0.0};
};

// False when the joint is the first joint of a with "LTRIM" or its second with "RTRIM", or
// the same holds for b: that end is not mitred here.
bool CanJoinAtNode(const CDrawObject& a, const CDrawObject& b, const CNode& node);
// The outline edges of a and b that meet at the joint: 3 and 1 when it is the first joint
// of both, 3 and 3 when a's first and b's second, 1 and 3 when the second of both, 1 and 1
// when a's second and b's first.
void GetJoinEdges(const CDrawObject& a, const CDrawObject& b, int32_t nodeId, int32_t* edgeA,
                  int32_t* edgeB);
// Outline 0 of any object; outline 1 of walls and strip foundations (null for the others).
OUTLINE_LIST* GetOutlineList(CDrawObject& object, int which);
