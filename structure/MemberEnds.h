#pragma once
// What the two-ended structural members (beams, tie beams, panels, slab edges and strip
// foundations) share: each end kept on its joint at a fixed offset (the class's "DELTAXi",
// "DELTAYi", read through its registered fields), the normalisation of the direction, the
// nearest-point snap on the axis, the split at a joint lying on the axis, and the size label
// rounding. The classes call these from their own operations.

#include "geometry/Records.h"

#include <memory>
#include <string>

class CDrawObject;
class CNode;

// The direction points into the left half of the plan: 90.0000091 < angle <= 270.0000271.
bool PointsLeftward(double angle);
// Exchanges the two ends: vertices, joint ids and end offsets.
void ExchangeMemberEnds(CDrawObject& member);
// Turns the member round when it points leftward, once more when it keeps the reverse of
// its normal direction (stored flag 0x10000), and sets its plan angle. DELTA is not touched.
void OrientMemberEnds(CDrawObject& member);
// Where the joint of the end stands: the vertex minus the end's offset.
POINT2D MemberEndJointPoint(const CDrawObject& member, int end);
// The joint there, found or made, kept as the end's joint; nothing is attached.
CNode* AttachMemberEndToNode(CDrawObject& member, int end);
// Both ends: the joint found or made, kept and the member attached to it.
void ConnectMemberEnds(CDrawObject& member);
// Both joints that still exist let go of the member.
void DetachMemberEnds(CDrawObject& member);
// Each vertex back at its joint plus the end's offset.
void FollowMemberNodes(CDrawObject& member);
// The point on the axis at the point's distance from vertex 0 along the axis (a point
// behind vertex 0 is mirrored forwards); with createNode also the joint there.
bool SnapMemberNearest(CDrawObject& member, POINT2D* point, bool createNode);
// The joint equals vertex 0 or vertex 1 (each coordinate within the tolerance rule).
bool NodeIsMemberEnd(const CDrawObject& member, const CNode& node);
// Splits the member at the joint with the part made from it (a copy of the member): the
// part, with its own id and no children, enters the window from the joint to the member's
// far end; the member ends at the joint; orient turns the part's direction as its class
// does. Both cut ends take part in joints again. With recordUndo the member's moved end is
// recorded for undo. Returns the part (owned by the window).
CDrawObject* SplitMemberAtNode(CDrawObject& member, CNode& node, std::unique_ptr<CDrawObject> part,
                               bool recordUndo, void (*orient)(CDrawObject& member));
// Rounded half away from zero, as size labels round centimetres; a size beyond the int range
// shows the end of the range.
int RoundHalfAway(double value);
// "%d/%d" of the two lengths in centimetres.
std::string MemberSizeText(double first, double second);
