#pragma once
// Where a door or window may stand on its wall: between the wall's free faces, that is
// between the faces of what stands at its ends (cross walls, columns) as the joins trimmed
// the wall's two faces, not between the ends of its axis. A jamb beyond that would stand
// inside the neighbour's body.
//
// Every step that may change a wall's length or an opening's width or place is checked here
// once it is done: a step that leaves an opening outside its wall's free faces where it was
// not before is taken back whole, dropped from the history and the user told.

#include <cstdint>
#include <vector>

class CDrawWnd;
class CWall;

// The stretch of the wall's axis, measured from vertex 0, between its free faces: the
// overlap of its two trimmed faces (a wall not yet built gives its whole axis).
void GetWallFreeSpan(const CWall& wall, double& from, double& to);
// Whether an opening from..to on a wall's axis lies inside free..freeTo.
bool SpanFitsFreeSpan(double from, double to, double freeFrom, double freeTo);

// After a step of the editing commands was pushed onto the window's history: the openings on
// the walls the step reached (the walls among the objects, the hosts of the openings among
// them, the walls at the joints of both) are checked. Does nothing and gives true when they
// fit, or when none fits less well than before the step; else the step is undone and its
// record dropped, the user is told, and false comes back.
bool KeepOpeningsInWalls(CDrawWnd& window, const std::vector<int32_t>& touchedIds);
