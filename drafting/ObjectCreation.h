#pragma once
// Complete plain 2D objects in one call: a line, circle, arc, text or hatch made in a drawing
// window with a new id, joined to joints (lines, circles, arcs), added to the window's object
// set, brought up to date and measured. No undo record is made and nothing is drawn: the
// caller decides both. The 2D flattening and the editing commands make their pieces here.

#include "geometry/Records.h"
#include "model/TextItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArc;
class CCircle;
class CDrawObject;
class CDrawWnd;
class CHatch;
class CLayer;
class CLine;

// A line from start to end, thickness 1.
CLine* CreateLineObject(CDrawWnd* window, int32_t colour, const std::string& lineType,
                        const POINT2D& start, const POINT2D& end);
// A circle; vertex 1 lies straight above the centre at the radius.
CCircle* CreateCircleObject(CDrawWnd* window, int32_t colour, const std::string& lineType,
                            const POINT2D& centre, double radius);
// An arc counter-clockwise from the first angle to the second (degrees). Null, nothing made,
// when the two differ by less than 0.009999899 degree once both are in [0, 360); the end
// angle is stored raised by 360 when it lies below the start (350 -> 10 is 350..370).
CArc* CreateArcObject(CDrawWnd* window, int32_t colour, const std::string& lineType,
                      const POINT2D& centre, double radius, double firstAngle,
                      double secondAngle);
// Texts are made by CreateTextObject of the text class (drafting/Text.h).
// A bitmap hatch (kind 23, boundary offset 0) of n boundary points; the XY form is
// CreateHatchFromXY of the hatch class (drafting/Hatch.h), with the same arguments.
CHatch* CreateHatchFromPoints(CDrawWnd* window, const POINT2D* points, int n,
                              int32_t backgroundColour, int32_t hatchColour, int32_t bitmapPattern);
// Gives the object the target window's layer that has the name of the source window's layer
// of the id; returns it, or null (object unchanged) when either look-up fails.
CLayer* MapObjectLayer(CDrawObject& object, const CDrawWnd& source, const CDrawWnd& target,
                       int32_t layerId);

// The last steps shared by every creation routine: the project's next id, into the window's
// set, Regenerate, FollowParents, FinishGeometry, box. Returns the object, now the window's.
CDrawObject* AddCreatedObject(CDrawWnd* window, std::unique_ptr<CDrawObject> object);

