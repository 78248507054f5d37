/*
 * Keeps the ends of a two-point member in step with the joints they hang on. Each end has a
 * vertex, a node id and an offset, and the vertex lies at the joint plus the offset;
 * MemberEndJointPoint and FollowMemberNodes use this relation in opposite directions. A link has
 * two sides, the id in the member and the attachment in the node, and code that changes one must
 * see to the other. SplitMemberAtNode does so for a member cut in two, and OrientMemberEnds
 * exchanges the ends to give the member its wanted direction.
 */
#include "structure/MemberEnds.h"

#include "geometry/ClampedInt.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/ProjectHost.h"
#include "model/UndoRecords.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

namespace {

// The tolerance grows with b: 1e-7 near zero, 1e-5 at b = 99.
bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) <= (std::fabs(b) + 1.0) * 1e-7;
}

void UpdateMember(CDrawObject& member)
{
    member.Regenerate();
    member.FollowParents();
    member.FinishGeometry();
    member.UpdateExtents();
}

} // namespace

bool PointsLeftward(double angle)
{
    // Straight up (90) does not count as leftward, but straight down (270) does, so of the two
    // vertical directions only one is turned. The small margins keep rounding noise from flipping
    // a vertical member.
    return angle > 90.0000091 && angle <= 270.0000271;
}

// Swaps vertices, node ids and offsets together, because each offset belongs to its joint. The
// plan angle is left to the caller.
void ExchangeMemberEnds(CDrawObject& member)
{
    if (member.GetVertexCount() >= 2) {
        const POINT3D v0 = member.Vertex(0);
        const POINT3D v1 = member.Vertex(1);
        member.SetVertex(0, v1.x, v1.y, v1.z);
        member.SetVertex(1, v0.x, v0.y, v0.z);
    }
    if (member.GetNodeCount() >= 2) {
        const int32_t n0 = member.GetNodeId(0);
        member.SetNodeId(0, member.GetNodeId(1));
        member.SetNodeId(1, n0);
    }
    // Both offsets are read before either is written, or one would be lost.
    double dx0 = 0.0, dy0 = 0.0, dx1 = 0.0, dy1 = 0.0;
    GetVertexDelta(member, 0, &dx0, &dy0);
    GetVertexDelta(member, 1, &dx1, &dy1);
    SetVertexDelta(member, 0, dx1, dy1);
    SetVertexDelta(member, 1, dx0, dy0);
}

void OrientMemberEnds(CDrawObject& member)
{
    if (member.GetVertexCount() < 2)
        return;
    double a = LineAngle(member.X(0), member.Y(0), member.X(1), member.Y(1));
    // The direction is read again from the ends as they are left, never turned by half a
    // circle in numbers: the angle then depends only on the ends, so a member met again once
    // it points the right way (as the next regeneration meets it) keeps its angle to the bit.
    if (PointsLeftward(a) != member.HasFlags2(OBJF2_REVERSED)) {
        ExchangeMemberEnds(member);
        a = LineAngle(member.X(0), member.Y(0), member.X(1), member.Y(1));
    }
    member.SetPlanAngle(a);
}

POINT2D MemberEndJointPoint(const CDrawObject& member, int end)
{
    // A vertex at (5.2, 3) with an offset of (0.2, 0) belongs to a joint at (5, 3).
    double dx = 0.0, dy = 0.0;
    GetVertexDelta(member, end, &dx, &dy);
    return {member.X(end) - dx, member.Y(end) - dy};
}

// Sets only the member's side of the link; ConnectMemberEnds also attaches the member to the node.
CNode* AttachMemberEndToNode(CDrawObject& member, int end)
{
    CDrawWnd* window = member.GetWindow();
    if (!window || member.GetVertexCount() <= end)
        return nullptr;
    const POINT2D at = MemberEndJointPoint(member, end);
    CNode* node = window->JointForEnd(member, end, at.x, at.y);
    if (!node)
        return nullptr;
    // Adds just the missing slots: attaching end 1 of a member that has none adds two.
    if (member.GetNodeCount() <= end)
        member.AddNodeSlots(end + 1 - member.GetNodeCount());
    member.SetNodeId(end, node->GetId());
    return node;
}

void ConnectMemberEnds(CDrawObject& member)
{
    for (int end : {0, 1})
        if (CNode* node = AttachMemberEndToNode(member, end))
            node->Attach(member);
}

void DetachMemberEnds(CDrawObject& member)
{
    for (int end : {0, 1})
        if (CNode* node = member.GetNode(end))
            node->Detach(member);
}

void FollowMemberNodes(CDrawObject& member)
{
    for (int end : {0, 1}) {
        const CNode* node = member.GetNode(end);
        if (!node || member.GetVertexCount() <= end)
            continue;
        double dx = 0.0, dy = 0.0;
        GetVertexDelta(member, end, &dx, &dy);
        // The offset survives a move of the joint: with 0.2 in x, a joint moved from x = 5 to 6
        // puts the vertex at 6.2.
        member.SetVertexXY(end, node->GetX() + dx, node->GetY() + dy);
    }
}

bool SnapMemberNearest(CDrawObject& member, POINT2D* point, bool createNode)
{
    if (!point || member.GetVertexCount() < 2)
        return false;
    const POINT2D v0{member.X(0), member.Y(0)};
    const POINT2D v1{member.X(1), member.Y(1)};
    const double length = std::hypot(v1.x - v0.x, v1.y - v0.y);
    if (length <= 1e-7)
        return false;
    const double r = std::hypot(point->x - v0.x, point->y - v0.y);
    const double h = SignedDistanceToSegmentLine(*point, SEGMENT2D{v0, v1});
    // Pythagoras gives the distance from v0 to the foot of the perpendicular. For a member from
    // (0, 0) to (10, 0) and the point (3, 4), r is 5, h is 4 and a is 3, so the point becomes (3,
    // 0). fabs keeps a tiny negative difference from rounding out of the root.
    const double a = std::sqrt(std::fabs(r * r - h * h));
    *point = {v0.x + a / length * (v1.x - v0.x), v0.y + a / length * (v1.y - v0.y)};
    CDrawWnd* window = member.GetWindow();
    if (createNode && window)
        window->SetSnappedNode(window->FindOrCreateNode(point->x, point->y));
    return true;
}

bool NodeIsMemberEnd(const CDrawObject& member, const CNode& node)
{
    for (int end = 0; end < std::min(member.GetVertexCount(), 2); ++end)
        if (NearlyEqual(node.GetX(), member.X(end)) && NearlyEqual(node.GetY(), member.Y(end)))
            return true;
    return false;
}

// Takes ownership of part, which is destroyed if a precondition fails. A member from x = 0 to 10
// cut at 4 keeps 0 to 4, and the returned piece covers 4 to 10.
CDrawObject* SplitMemberAtNode(CDrawObject& member, CNode& node, std::unique_ptr<CDrawObject> part,
                               bool recordUndo, void (*orient)(CDrawObject& member))
{
    CDrawWnd* window = member.GetWindow();
    if (!window || !part || member.GetVertexCount() < 2 || member.GetNodeCount() < 2)
        return nullptr;
    CDrawObject* piece = part.release();
    piece->ClearChildren();
    piece->AssignNewId();
    window->GetObjects().Add(piece);
    ProjectHost().RequestIdleRefresh();

    CNode* oldNode1 = member.GetNode(1);
    const int32_t oldNode1Id = member.GetNodeId(1);
    // The far end's position before the cut, kept for the undo record: the joint's if there is
    // one, otherwise the vertex.
    const POINT2D before = oldNode1 ? POINT2D{oldNode1->GetX(), oldNode1->GetY()}
                                    : POINT2D{member.X(1), member.Y(1)};
    const POINT2D at{node.GetX(), node.GetY()};

    piece->SetVertexXY(0, at.x, at.y);
    // Must read the member's far vertex before the next line moves it to the cut.
    piece->SetVertexXY(1, member.X(1), member.Y(1));
    member.SetVertexXY(1, at.x, at.y);

    piece->SetNodeId(0, node.GetId());
    piece->SetNodeId(1, oldNode1Id);
    SetVertexDelta(*piece, 0, 0.0, 0.0);

    // The far joint lets go of the member and takes the piece instead, while the cut joint holds
    // both.
    if (oldNode1)
        oldNode1->Detach(member);
    node.Attach(*piece);
    if (oldNode1)
        oldNode1->Attach(*piece);
    member.SetNodeId(1, node.GetId());
    node.Attach(member);

    // Comes after the links are made and may exchange the piece's ends, so its vertex 0 need not
    // lie at the cut afterwards.
    if (orient)
        orient(*piece);
    member.SetFlags2(OBJF2_RTRIM, false);
    piece->SetFlags2(OBJF2_LTRIM, false);
    if (member.IsSelected())
        piece->Select();
    UpdateMember(*piece);

    double savedDx = 0.0, savedDy = 0.0;
    // Read before the offset is cleared below, so that the undo record holds the old value.
    GetVertexDelta(member, 1, &savedDx, &savedDy);
    if (recordUndo)
        window->PushUndo(std::make_unique<CEndEditUndoRecord>(member.GetId(), before, at,
                                                              member.GetDelta(), savedDx, savedDy,
                                                              oldNode1Id));
    SetVertexDelta(member, 1, 0.0, 0.0);
    UpdateMember(member);
    return piece;
}

int RoundHalfAway(double value)
{
    // Moves the value half a unit away from zero before conversion: 2.5 becomes 3.0 and -2.5
    // becomes -3.0.
    return ClampedInt(value > 0.0 ? value + 0.5 : value - 0.5);
}

std::string MemberSizeText(double first, double second)
{
    char text[40];
    // Sizes of 0.3 and 0.5 give "30/50". Rounding matters because 0.29 * 100 falls just below 29
    // in floating point.
    std::snprintf(text, sizeof text, "%d/%d", RoundHalfAway(first * 100.0),
                  RoundHalfAway(second * 100.0));
    return text;
}
