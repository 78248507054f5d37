#include "structure/SlabCommand.h"

#include "geometry/ObjectSet.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectFields.h"
#include "model/TypeCodes.h"
#include "structure/Slab.h"

#include <cmath>

CSlabCommand::CSlabCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    m_objectKind = OBJ_SLAB;
}

bool CSlabCommand::HoldsSlabLevel(const CDrawObject& member, const CSlab& slab)
{
    if (member.GetType() != OBJ_BEAM)
        return true;
    const double level = slab.GetLevelOffset();
    const double tolerance = Tol(level);
    const double beamLevel = member.GetElevation();
    const double depth = GetMemberHeight(member);
    return beamLevel - depth <= level + tolerance && level - tolerance <= beamLevel;
}

CDrawObject* CSlabCommand::FindFirstMember(CDrawWnd* window, const POINT2D& point,
                                           const CSlab& slab, int32_t typeA, int32_t typeB)
{
    if (!window)
        return nullptr;
    CDrawObject* best = nullptr;
    double bestDistance = kHuge;
    for (CDrawObject* object : window->GetObjects()) {
        const int32_t type = object->GetType();
        if (type != typeA && type != typeB)
            continue;
        if (!HoldsSlabLevel(*object, slab))
            continue;
        const double d = object->DistanceTo(point.x, point.y, false);
        if (d < bestDistance) {
            bestDistance = d;
            best = object;
        }
    }
    return best;
}

int CSlabCommand::ChooseSide(const CDrawObject& member, const POINT2D& point)
{
    const double angle = (member.GetPlanAngle() + 90.0) * 0.01745329252;
    const double nx = std::cos(angle);
    const double ny = std::sin(angle);
    const double mx = (member.X(0) + member.X(1)) / 2.0;
    const double my = (member.Y(0) + member.Y(1)) / 2.0;
    double vx = point.x - mx;
    double vy = point.y - my;
    const double length = std::hypot(vx, vy);
    if (length > 0.0) {
        vx /= length;
        vy /= length;
    }
    return nx * vx + ny * vy >= 0.0 ? CSlab::SIDE_LEFT : CSlab::SIDE_RIGHT;
}

CDrawObject* CSlabCommand::NextMember(const CNode& node, const CDrawObject& current,
                                      const CSlab& slab, int side)
{
    CDrawWnd* window = node.GetWindow();
    if (!window)
        return nullptr;
    int list = NODE_LIST_WALLS;
    switch (current.GetType()) {
    case OBJ_BEAM:
    case OBJ_STRUCT_SLAB_EDGE:
        list = NODE_LIST_BEAMS;
        break;
    case OBJ_STRIP_FOUNDATION:
    case OBJ_RAFT_SLAB_EDGE:
        list = NODE_LIST_STRIP_FOUNDATIONS;
        break;
    default:
        break;
    }
    std::vector<CDrawObject*> members;
    int at = -1;
    for (const int32_t id : node.GetList(list)) {
        CDrawObject* member = window->FindObjectById(id);
        if (!member)
            continue;
        if (slab.GetKind() == CSlab::KIND_SLAB && !HoldsSlabLevel(*member, slab))
            continue;
        if (member == &current)
            at = int(members.size());
        members.push_back(member);
    }
    const int n = int(members.size());
    if (at < 0 || n == 0)
        return nullptr;
    if (side == CSlab::SIDE_LEFT)
        return members[size_t(at == 0 ? n - 1 : at - 1)];
    return members[size_t(at == n - 1 ? 0 : at + 1)];
}

bool CSlabCommand::WalkBoundary(CDrawObject& first, const CSlab& slab, int side,
                                std::vector<CDrawObject*>* members)
{
    members->clear();
    CDrawWnd* window = first.GetWindow();
    if (!window || first.GetNodeCount() < 2)
        return false;
    CDrawObject* current = &first;
    int32_t from = first.GetNodeId(0);
    for (int step = 0; step < kMaxWalkSteps; ++step) {
        members->push_back(current);
        if (current->GetNodeCount() < 2)
            break;
        const int32_t joint =
            current->GetNodeId(0) == from ? current->GetNodeId(1) : current->GetNodeId(0);
        const CNode* node = window->FindNodeById(joint);
        CDrawObject* next = node ? NextMember(*node, *current, slab, side) : nullptr;
        if (!next)
            break;
        from = joint;
        current = next;
        if (current == &first)
            return members->size() >= 2;
    }
    members->clear();
    return false;
}
