#pragma once
// Routines that look at drawing objects as members of a building plan rather than as
// geometry: which kind an object counts as for picking and for its default layer, whether a
// new object duplicates one already in the drawing, whether the joints around an edited
// object are still sound, which members continue each other through a joint to form one
// run (a straight beam or strip footing drawn in pieces), the offsets of member ends from
// their joints, and the next label of an axis. They keep no state.
//
// The fields of particular classes (a beam's "SUBTYPE" and "HEIGHT", end offsets, a slab's
// kind, a column's insertion point) are read through the class's OBJECT_FIELDS.

#include "geometry/ObjectSet.h"
#include "geometry/Records.h"

#include <cstdint>
#include <string>
#include <vector>

class CDrawObject;
class CDrawWnd;
class CNode;

// ---- classification ----
// The pick priority class of the object's effective type (7 columns and doors/windows down
// to 1 for kinds without a class); hit tests prefer the higher class.
int GetPickPriority(const CDrawObject& object);
int GetPickPriorityOfType(int32_t effectiveType);
// The object kind whose active layer a command uses: a wall-like column counts as a panel,
// a column-like panel as a column, a raft slab as 16, slabs of sub-kind 1 and 2 as 38 and
// 39; every other object its type code.
int32_t GetLayerKind(const CDrawObject& object);
// A panel whose run is shorter than the wall-like ratio times its thickness while its
// thickness is below that ratio times the run's length.
bool IsColumnLikePanel(const CDrawObject& panel);
// The wall-like ratio of the structural settings (7 by default).
double WallLikeRatio();
// False for lights/cameras and camera paths.
bool IsNonCameraObject(const CDrawObject& object);
// None of the object's children is a slab.
bool HasNoLinkedSlab(const CDrawObject& object);
// Every parent of the object other than the excluded one is selected (true without parents).
bool AreOtherLinksSelected(const CDrawObject* excluded, const CDrawObject& object);
// An inside or outside dimension (types 20 and 21).
bool IsDimension(const CDrawObject& object);
// Each child dimension that does not list the object among its parents takes it as a parent
// (one way), as an object that comes back into the drawing needs.
void AdoptDimensionChildren(CDrawObject& object);

// ---- duplicates and joint checks ----
// Another object of the same type in the window that occupies the same place (walls, strip
// footings, doors/windows and slab edges: the same two ends; columns: the same insertion
// point; beams: the same ends at the same elevation; axes: the same line); null for every
// other kind. The first match in set order.
CDrawObject* FindDuplicateObject(const CDrawObject& object, const CDrawWnd& window);
// The kept boxes of an object set that may hold a point equal to p by the tolerance rule
// (absolute, or relative to either point), with a margin far beyond it so that rounding never
// matters: a look-up by place passes over every other object without touching it.
CBoxFilter PointFilter(const POINT2D& p);
// The duplicate when there is one; otherwise the object goes into the window's set (which
// owns it from then on) and the result is null.
CDrawObject* AddObjectUnlessDuplicate(CDrawObject* object, CDrawWnd& window);
// False when the drawing around the joint is unsound: an attached object has a duplicate,
// a member's two ends or two joints coincide, or another joint at the same place holds one
// of its other objects.
bool CheckNode(const CNode& node);
// CheckNode for every joint at once: it reads the joints' objects and the objects near
// them, so a step costs what it touches, not the plan.
bool CheckNodes(const std::vector<const CNode*>& nodes);
// The same answer from one pass over every object of each kind found at the joints (for
// checks and measurements of CheckNodes).
bool CheckNodesWalkingEachKind(const std::vector<const CNode*>& nodes);
// Tries the selected axes' joints at their crossings: false when that makes an axis a
// duplicate or a joint unsound. The joints go back where they were.
bool CheckAxesAfterEdit(CDrawWnd& window);
// The same for the axes among the objects (a drag's objects, no longer selected).
bool CheckAxesAfterEdit(CDrawWnd& window, const std::vector<CDrawObject*>& objects);

// ---- end offsets ----
// True for the kinds that keep an offset per end: walls and architectural slab edges,
// beams, tie beams and structural slab edges, strip foundations and raft slab edges.
bool HasVertexDeltas(int32_t typeCode);
// The offset (dx, dy) of end 0 or 1 from its joint; other kinds are left unchanged (give 0).
void SetVertexDelta(CDrawObject& object, int end, double dx, double dy);
void GetVertexDelta(const CDrawObject& object, int end, double* dx, double* dy);
// The joint of the column whose section holds the end point (the last such column in set
// order), with the end's offset from it stored as the end offset; 0 (and offset 0, 0) when
// no column holds it.
int32_t FindColumnNodeAtVertex(CDrawObject& object, int end);

// ---- runs of members ----
// The beam that continues the member through the joint: same type, name, plan angle,
// section, height, elevation and subtype, on the other side of the joint; null when there is
// none or the joint holds a column.
CDrawObject* FindContinuation(const CNode& node, const CDrawObject& member);
CDrawObject* GetContinuationAtVertex(int end, const CDrawObject& member);
// The last member reached through the joints of the given end (the member itself when it
// has no continuation). A run that comes back to a member already reached ends there.
CDrawObject* FollowRunFromVertex(int end, CDrawObject& member);
CDrawObject* FollowRunFromStart(CDrawObject& member);
CDrawObject* FollowRunFromEnd(CDrawObject& member);
// b lies on a's run.
bool InSameRun(CDrawObject* a, const CDrawObject* b);
// The same for strip footings (type 12; no direction test).
CDrawObject* FindFootingContinuation(const CNode& node, const CDrawObject& footing);
CDrawObject* GetFootingContinuationAtVertex(int end, const CDrawObject& footing);
CDrawObject* FollowFootingRunFromStart(CDrawObject& footing);
CDrawObject* FollowFootingRunFromEnd(CDrawObject& footing);
bool InSameFootingRun(CDrawObject* a, const CDrawObject* b);

// ---- geometry on objects ----
// The infinite middle line of a's body meets an edge of b's vertex polygon.
bool CrossesObjectOutline(const CDrawObject* a, const CDrawObject* b);
// The slab among the member's children whose outline is crossed nearest to the member's
// centre by a ray at plan angle - 90 degrees (side 1) or + 90 degrees (other sides).
CDrawObject* FindNearestCrossingLink(const CDrawObject& member, int side);
// Gives the object its owning window (a block hands it on to the objects it holds).
void SetObjectDrawing(CDrawObject& object, CDrawWnd* window);
// The object takes the layer of that exact name in its window's table, which gets a new
// layer of that name when it has none.
void SetObjectLayerByName(CDrawObject& object, const std::string& name);

// ---- axis labels ----
struct AXIS_LABEL {
    int32_t number = 1;          // 1 to 999
    std::string letters = "A";   // one or two capitals
    bool letterMode = false;
};
// The label of the next axis: numbers count up to 999 and stay there; letters step the last
// letter and roll over before "Z" ("Y" -> "AA", "AY" -> "BA"); "ZZ" stays.
void NextAxisLabel(AXIS_LABEL& label);
