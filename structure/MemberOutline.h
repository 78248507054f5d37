#pragma once
// What the outlines and the object life of the two-ended members (beams, tie beams, panels,
// slab edges and strip foundations) share beyond their ends: the outermost corner of a side,
// the trim of a side at a joint, the labels, drawing in the background colour, the midpoint
// snap, the question about linked slabs, the split refused under a slab, segment and line,
// and the steps with which the placing commands commit a new member.

#include "geometry/OutlineSegment.h"
#include "geometry/Records.h"
#include "platform/LogFont.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CDrawObject;
class CDrawWnd;
class CNode;

// The outermost point of an outline side at a corner of the member seen from its midpoint:
// code 0 start of edge 3, 1 start of edge 1, 3 far end of edge 3, 4 far end of edge 1. False
// (the point untouched) when no end of that side lies in the corner's quadrant.
bool FindMemberCorner(const CDrawObject& member, const OUTLINE_LIST& outline, int code, POINT2D* point);

// Where the trim of one side at a joint went.
enum class SIDE_TRIM { None, Freed, Start, End };
// Moves the end of the side `edge` nearest `reference` (the joint) to the crossing `x` with
// the neighbour's side. Of ends as near, the one at the member end nearest `reference`: the
// start of a side at vertex 0 and its end at vertex 1, the other way round for a side that
// runs `backwards`. A crossing beyond the far end instead marks that end free of joints
// (stored flag 0x2000 at the start, 0x4000 at the far end).
SIDE_TRIM TrimMemberSide(CDrawObject& member, OUTLINE_LIST& outline, int32_t edge,
                         const POINT2D& reference, const POINT2D& x, bool backwards);

// One label of the member along its axis.
void DrawMemberLabel(const CDrawObject& member, const POINT2D& at, const std::string& text,
                     const LOGFONT& font, int32_t colour, double height);
// Draws the member with the colours given set to the window's background, so it disappears;
// the colours come back afterwards.
void DrawInBackground(CDrawObject& member, std::initializer_list<int32_t*> colours);

// The midpoint of the axis, with the joint there when asked.
bool SnapMemberMidpoint(CDrawObject& member, POINT2D* point, bool createNode);
// Asks, for each linked slab not yet selected, whether it goes too (string `questionId` with
// the member's, the slab's and the member's name): Yes selects the slab, No deselects the member.
void AskAboutLinkedSlabs(CDrawObject& member, int questionId);
// The split at the joint as SplitMemberAtNode does, refused with a message when a slab is
// linked and nothing when the joint is an end.
CDrawObject* SplitMemberAtJoint(CDrawObject& member, CNode* node, bool recordUndo,
                                void (*orient)(CDrawObject& member));
// The base's adding; when the member itself was added, both ends join their joints.
CDrawObject* AddMemberToDrawing(CDrawObject& member, CDrawWnd* window, bool flag);
// Vertex 0 to vertex 1, and the normalised line through them.
bool GetMemberSegment(const CDrawObject& member, SEGMENT2D* segment);
bool GetMemberLine(const CDrawObject& member, LINE2D* line);

// Splits each member of the type among the snapped objects at the joint of its snap, pushing
// the creation of each new part for undo; the number of undo records pushed.
int32_t SplitSnappedMembers(CDrawWnd& window, const std::vector<CDrawObject*>& snapped,
                            const std::vector<CNode*>& joints, int32_t type);
// An end placed off its joint (inside a column) takes no part in joints: flag 0x2000 or 0x4000.
void FreeOffsetEnds(CDrawObject& member);
// The local undo of a chain of members (two chain points at least): the last member placed
// is undone, the joints it leaves free go, and its start becomes the chain's last point,
// where the member in progress now starts (vertex 0, the column found there, and attach(0)
// hanging the end on its joint). The point.
POINT2D StepBackAlongChain(CDrawWnd& window, std::vector<POINT2D>& chain, CDrawObject& member,
                           const std::function<void(int end)>& attach);
