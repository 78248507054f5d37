#pragma once
// CReplacementStep: the remove-and-create step of the commands that cut, lengthen, break and
// join drafting objects (TRIM, EXTEND, BREAK, FILLET, CHAMFER). A changed object leaves the
// drawing whole, held by a deletion record, and new pieces take its place with its colour and
// line type; the step opens and closes with the command's caption and numbers exactly the
// records pushed, so one UNDO restores the object and removes the pieces at once. It notes
// what leaves and what comes, so the command regenerates only around them.

#include "editing/UndoGroupBuilder.h"
#include "geometry/Records.h"
#include "model/LocalRegeneration.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArc;
class CDrawObject;
class CDrawWnd;
class CLine;
class CNode;

class CReplacementStep {
public:
    CReplacementStep(CDrawWnd& window, int32_t captionId);

    // Discards the redo tail and pushes the opening caption (once).
    void Open() { m_group.Open(); }
    // Takes the object out of the drawing (deselected, disconnected, erased, out of the set);
    // the caller hands it to a deletion record.
    std::unique_ptr<CDrawObject> TakeOut(CDrawObject* object);
    // One deletion record holding the objects (none: an empty record, as a join of two circles
    // keeps both).
    void PushDeleted(std::vector<std::unique_ptr<CDrawObject>> objects);
    // TakeOut and a deletion record of its own.
    void Remove(CDrawObject* object);
    // A new line or arc with the colour and line type given, drawn, with its creation record;
    // null when CreateArcObject refuses angles too close together.
    CLine* AddLine(int32_t colour, const std::string& lineType, const POINT2D& start, const POINT2D& end);
    CArc* AddArc(int32_t colour, const std::string& lineType, const POINT2D& centre, double radius,
                 double firstAngle, double secondAngle);
    // The same, looking like the object (its colour and line type).
    CLine* AddLineLike(const CDrawObject& like, const POINT2D& start, const POINT2D& end);
    CArc* AddArcLike(const CDrawObject& like, const POINT2D& centre, double radius, double firstAngle,
                     double secondAngle);
    // Removes the joints the replaced objects left unused, pushes the closing caption and
    // numbers the group; returns the records it holds.
    int32_t Finish();
    int32_t Count() const { return m_group.Count(); }
    // Regenerates around the objects taken out and added (the whole window for kinds the
    // local road does not cover).
    void RegenerateAround() const { m_around.RegenerateAround(m_window); }
    bool ChangedAnything() const { return !m_around.IsEmpty(); }

    // The line type name of a line, arc or circle ("" for other kinds).
    static std::string LineTypeOf(const CDrawObject& object);

private:
    CDrawWnd& m_window;
    CUndoGroupBuilder m_group;
    CLocalRegeneration m_around;
    std::vector<CNode*> m_joints;   // of the object being taken out
};
