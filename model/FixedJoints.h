#pragma once
// The joints of a window fixed at the crossing of two objects (axes): those in its joint set,
// and copies of them kept elsewhere (undo records) that name the window. A step that brings
// only the axes up to date finds through this every joint a full regeneration would move to
// its crossing, also one whose axes no longer meet.

#include <vector>

class CDrawWnd;
class CNode;

std::vector<CNode*> FixedJointsOf(const CDrawWnd& window);
