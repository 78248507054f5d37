#pragma once
// Which objects of a window a step may have put outside their hosts, and which of them lie
// outside now (CDrawObject::FitsItsHost). A step that changed an object may have moved what
// stands in it, and a wall's free faces follow how it is joined at its joints: a wall turned
// at one end changes the faces of every wall it meets at the other. So the objects the step
// touched are taken with their hosts, everything at their joints, and the children of all of
// those. Both lists are ids, sorted.

#include <cstdint>
#include <vector>

class CDrawWnd;

std::vector<int32_t> HostedObjectsReached(const CDrawWnd& window, const std::vector<int32_t>& touched);
std::vector<int32_t> ObjectsOutsideHosts(const CDrawWnd& window, const std::vector<int32_t>& ids);
