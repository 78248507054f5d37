/*
 * Gives the two-ended members their shared outline, label, selection and splitting steps. The
 * corner search and the side trim work on an outline list the caller passes in; the rest works on
 * the member's two vertices, its children and its window. SplitSnappedMembers goes through each
 * member's own SplitAtNode, while SplitMemberAtJoint checks for slabs and end joints before it
 * hands a clone to SplitMemberAtNode. The trim flags set here, after a crossing beyond the side or
 * for an offset end, take that end out of the joints.
 */
#include "structure/MemberOutline.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/ObjectClassification.h"
#include "model/OutputDevice.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "structure/MemberEnds.h"
#include "utilities/MessageBoxes.h"

#include <cmath>
#include <vector>

namespace {

constexpr int IDS_SPLIT_WITH_SLAB = 24150;

double Distance(const POINT2D& a, const POINT2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

bool FindMemberCorner(const CDrawObject& member, const OUTLINE_LIST& outline, int code, POINT2D* point)
{
    struct Corner {
        int32_t edge;
        double from;
        double to;
    };
    Corner corner{};
    // Code 2 names no corner and fails like an unknown code, before the point is written.
    switch (code) {
    case 0: corner = {3, 90.0, 180.0}; break;
    case 1: corner = {1, 180.0, 270.0}; break;
    case 3: corner = {3, 0.0, 90.0}; break;
    case 4: corner = {1, 270.0, 360.0}; break;
    default: return false;
    }
    // The quadrant turns with the member: code 0 at a plan angle of 300 gives 390 to 480, which
    // normalises to 30 to 120.
    double from = member.GetPlanAngle() + corner.from;
    double to = member.GetPlanAngle() + corner.to;
    NormalizeAngle(from);
    NormalizeAngle(to);
    const POINT2D middle{(member.X(0) + member.X(1)) / 2.0, (member.Y(0) + member.Y(1)) / 2.0};
    double best = -kHuge;
    bool found = false;
    for (const OUTLINE_SEGMENT& piece : outline) {
        if (piece.edge != corner.edge)
            continue;
        for (const POINT2D& p : {piece.segment.start, piece.segment.end}) {
            const double d = Distance(middle, p);
            // The tolerance lets a later end replace one equally far away: with best at 5 the
            // limit is 5 - 6e-7, so rounding noise does not decide between them, the order in the
            // outline does.
            if (IsAngleInArc(from, to, LineAngle(middle.x, middle.y, p.x, p.y)) &&
                d >= best - (std::fabs(best) + 1.0) * 1e-7) {
                *point = p;
                best = d;
                found = true;
            }
        }
    }
    return found;
}

SIDE_TRIM TrimMemberSide(CDrawObject& member, OUTLINE_LIST& outline, int32_t edge,
                         const POINT2D& reference, const POINT2D& x, bool backwards)
{
    // A side built with both ends as near the joint (a member about as short as it is wide,
    // met square) goes by the end the member's axis puts at the joint. Only then: the joins at
    // a joint may meet a member whose outline is still that of its former place (an undo puts
    // places back one object after another), whose end nearer the joint is the one at the
    // joint where the axis is not yet.
    SEGMENT2D axis;
    if (member.GetVertexCount() >= 2)
        axis.Set(member.X(0), member.Y(0), member.X(1), member.Y(1));
    bool atEnd = false;
    OUTLINE_SEGMENT* record =
            outline.EndAtJoint(edge, reference, member.GetVertexCount() >= 2 ? &axis : nullptr, backwards, atEnd);
    if (!record)
        return SIDE_TRIM::None;
    // Class 3 lies before the segment's start and class 4 past its end. Moving the opposite end
    // there would turn the side round, so the side keeps its points and only the flag is set.
    const int where = ClassifyPointOnSegment(record->segment.start, record->segment.end, x);
    if (atEnd && where == 3) {
        member.SetFlags2(OBJF2_RTRIM, true);
        return SIDE_TRIM::Freed;
    }
    if (!atEnd && where == 4) {
        member.SetFlags2(OBJF2_LTRIM, true);
        return SIDE_TRIM::Freed;
    }
    // Noted before the end moves, while the record still holds the side as it was.
    outline.NoteCarrier(*record);
    (atEnd ? record->segment.end : record->segment.start) = x;
    return atEnd ? SIDE_TRIM::End : SIDE_TRIM::Start;
}

void DrawMemberLabel(const CDrawObject& member, const POINT2D& at, const std::string& text,
                     const LOGFONT& font, int32_t colour, double height)
{
    CDrawWnd* window = member.GetWindow();
    COutputDevice* device = window ? window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    TEXT_ITEM item;
    InitTextItem(item);
    item.x = at.x;
    item.y = at.y;
    item.font = font;
    item.colour = colour;
    item.height = height;
    item.angle = member.GetPlanAngle();
    item.text = text.c_str();
    device->DrawText(&item);
}

// The colours are saved and restored by position in the list. Each pointer may appear once only: a
// repeated one would be saved the second time as the background colour and end up with it.
void DrawInBackground(CDrawObject& member, std::initializer_list<int32_t*> colours)
{
    CDrawWnd* window = member.GetWindow();
    if (!window)
        return;
    const int32_t background = window->GetBackgroundColour();
    std::vector<int32_t> saved;
    saved.reserve(colours.size());
    for (int32_t* colour : colours) {
        saved.push_back(*colour);
        *colour = background;
    }
    member.Draw();
    size_t i = 0;
    for (int32_t* colour : colours)
        *colour = saved[i++];
}

bool SnapMemberMidpoint(CDrawObject& member, POINT2D* point, bool createNode)
{
    if (!point)
        return false;
    *point = {(member.X(0) + member.X(1)) / 2.0, (member.Y(0) + member.Y(1)) / 2.0};
    SetSnappedJoint(member, *point, createNode);
    return true;
}

// A No does not end the loop: the remaining unselected slabs are still asked about, although the
// member is already deselected.
void AskAboutLinkedSlabs(CDrawObject& member, int questionId)
{
    for (int i = 0; i < member.GetChildCount(); ++i) {
        CDrawObject* child = member.GetChild(i);
        if (!child || child->GetType() != OBJ_SLAB || child->IsSelected())
            continue;
        std::string question;
        FormatResString(question, questionId, member.GetName().c_str(), child->GetName().c_str(),
                        member.GetName().c_str());
        if (MessageBoxText(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            child->SelectDependents();
            child->SetFlags(OBJF_SELECTED, true);
        } else {
            member.Deselect(true);
        }
    }
}

// The slab test comes before the end test, so a member with a linked slab brings up the message
// even when the joint is one of its ends. The clone is made only once both tests have passed.
CDrawObject* SplitMemberAtJoint(CDrawObject& member, CNode* node, bool recordUndo,
                                void (*orient)(CDrawObject& member))
{
    if (!node)
        return nullptr;
    for (int i = 0; i < member.GetChildCount(); ++i) {
        const CDrawObject* child = member.GetChild(i);
        if (child && child->GetType() == OBJ_SLAB) {
            MessageBoxRes(IDS_SPLIT_WITH_SLAB, MB_OK | MB_ICONINFORMATION);
            return nullptr;
        }
    }
    if (NodeIsMemberEnd(member, *node))
        return nullptr;
    return SplitMemberAtNode(member, *node, member.Clone(), recordUndo, orient);
}

CDrawObject* AddMemberToDrawing(CDrawObject& member, CDrawWnd* window, bool flag)
{
    // The qualified name runs the base's version even where the class overrides it, so such an
    // override can call this function without recursing.
    CDrawObject* result = member.CDrawObject::AddToDrawing(window, flag);
    if (result == &member)
        ConnectMemberEnds(member);
    return result;
}

bool GetMemberSegment(const CDrawObject& member, SEGMENT2D* segment)
{
    *segment = {{member.X(0), member.Y(0)}, {member.X(1), member.Y(1)}};
    return true;
}

bool GetMemberLine(const CDrawObject& member, LINE2D* line)
{
    line->FromPoints({member.X(0), member.Y(0)}, {member.X(1), member.Y(1)});
    line->Normalize();
    return true;
}

// The two lists are paired by index, and entries beyond the shorter one are ignored. A joint may
// be null, a snapped object may not.
int32_t SplitSnappedMembers(CDrawWnd& window, const std::vector<CDrawObject*>& snapped,
                            const std::vector<CNode*>& joints, int32_t type)
{
    int32_t records = 0;
    for (size_t i = 0; i < snapped.size() && i < joints.size(); ++i) {
        if (snapped[i]->GetType() != type || !joints[i])
            continue;
        if (CDrawObject* part = snapped[i]->SplitAtNode(joints[i], true)) {
            window.PushUndo(std::make_unique<CCreateUndoRecord>(part, true));
            // One record comes from the split itself, asked for by the true above, and one from
            // the push here: two members split give 4.
            records += 2;
        }
    }
    return records;
}

// Only sets flags, never clears them: an end back on its joint keeps a flag it already had.
void FreeOffsetEnds(CDrawObject& member)
{
    const uint32_t flags[] = {OBJF2_LTRIM, OBJF2_RTRIM};
    for (int end : {0, 1}) {
        double dx = 0.0, dy = 0.0;
        GetVertexDelta(member, end, &dx, &dy);
        if (std::fabs(dx) > kEps || std::fabs(dy) > kEps)
            member.SetFlags2(flags[end], true);
    }
}

// With the chain A, B, C the member to C is undone, C is dropped and the member restarts at B.
// With fewer than two points nothing would be left to read after the pop. The vertex is set before
// the column search, which works from it, and attach comes last.
POINT2D StepBackAlongChain(CDrawWnd& window, std::vector<POINT2D>& chain, CDrawObject& member,
                           const std::function<void(int end)>& attach)
{
    window.Undo();
    chain.pop_back();
    const POINT2D p = chain.back();
    member.SetVertexXY(0, p.x, p.y);
    FindColumnNodeAtVertex(member, 0);
    attach(0);
    return p;
}
