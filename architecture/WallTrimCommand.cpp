/*
 * Brings walls to a shared joint where their axes cross, for two picked walls or for the crossing
 * walls of a whole plan. CWallTrimCommand takes the picks in FirstPoint and NextPoint; NextPoint
 * makes its refusals before it changes a wall, then splits or extends both at one node.
 * SplitCrossingWalls walks the walls with a grid index and a priority queue and feeds the parts it
 * splits off back into both. Each path puts its undo records between two caption records and
 * numbers them as one group, so a new change to the plan belongs between those two.
 */
#include "architecture/WallTrimCommand.h"

#include "architecture/DoorWindow.h"
#include "architecture/Wall.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SegmentGridIndex.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/RegenerationHold.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "platform/WaitCursor.h"
#include "utilities/MessageBoxes.h"
#include "view/DialogCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>

namespace {

void RunSplitCrossingWalls(CDrawWnd& window) { SplitCrossingWalls(window); }

// The initializer does the registration during static initialization, and the constructor names
// the constant so that it counts as used. Because of the &&, TRIMINT is registered only when the
// first call returned true.
const bool registered =
    RegisterCommandClass<CWallTrimCommand>("CWallTrimCommand",
                                           {{CWallTrimCommand::ID_WALLTRIM, "WALLTRIM"}}) &&
    RegisterDialogAction(CWallTrimCommand::ID_TRIMINT, "TRIMINT", &RunSplitCrossingWalls);

constexpr size_t kMaxInputChars = 21;

// Gives null for a null object, for another type code and for an object that is not a CWall, so
// callers need a single test.
CWall* AsWall(CDrawObject* object)
{
    return object && object->GetType() == OBJ_WALL ? dynamic_cast<CWall*>(object) : nullptr;
}

// The result is a copy that does not follow the wall, which is why SplitCrossingWalls takes it
// anew after a split.
SEGMENT2D AxisOf(const CDrawObject& wall)
{
    SEGMENT2D segment{};
    wall.GetSegment(&segment);
    return segment;
}

}  // namespace

CWallTrimCommand::CWallTrimCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECTION;
    m_jointTrackingAllowed = false;
    m_objectPointTrackingAllowed = false;
}

void CWallTrimCommand::Start()
{
    m_first = m_second = nullptr;
    ShowStatusMessageId(IDS_FIRST_WALL);
    m_pointCount = 0;
}

void CWallTrimCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    CWall* wall = AsWall(m_window->HitTestTypes(&m_basePoint, {OBJ_WALL}));
    if (!wall)
        return;
    m_first = wall;
    wall->Select();
    m_pointCount = 1;
    ShowStatusMessageId(IDS_SECOND_WALL);
}

// A refused split pushes no creation record here and draws nothing; the caller then has no part to
// note.
CDrawObject* CWallTrimCommand::Split(CWall& wall, CNode& joint)
{
    CDrawObject* part = wall.SplitAtNode(&joint, true);
    if (!part)
        return nullptr;
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(part, true));
    part->Draw();
    return part;
}

void CWallTrimCommand::Extend(CWall& wall, CNode& joint, const POINT2D& crossing)
{
    CNode* start = wall.GetNode(0);
    CNode* end = wall.GetNode(1);
    const double d0 = start ? start->DistanceTo(crossing.x, crossing.y) : 1.7e200;
    const double d1 = end ? end->DistanceTo(crossing.x, crossing.y) : 1.7e200;
    // End 1 moves only when it is nearer by more than a tolerance that grows with the distance, so
    // a tie goes to end 0. With distances 300 and 120 the difference of 180 is weighed against 301
    // * kEps and end 1 moves; with 200 and 200 end 0 does.
    const int moved = d0 - d1 > (std::fabs(d0) + 1.0) * kEps ? 1 : 0;
    CNode* old = moved == 0 ? start : end;
    const POINT2D before = old ? POINT2D{old->GetX(), old->GetY()}
                               : POINT2D{wall.X(moved), wall.Y(moved)};
    // The old node lets go of the wall before the joint takes it, so that the wall does not stay
    // attached at both.
    if (old)
        old->Detach(wall);
    wall.SetNodeId(moved, joint.GetId());
    joint.Attach(wall);
    // The offset has to be read for the undo record before it is set to zero below; in the other
    // order the record would hold only zeros.
    const POINT2D offset = wall.GetEndOffset(moved);
    m_window->PushUndo(std::make_unique<CEndEditUndoRecord>(wall.GetId(), before, crossing,
                                                            wall.GetDelta(), offset.x, offset.y,
                                                            old ? old->GetId() : 0));
    wall.SetEndOffset(moved, {0.0, 0.0});
}

void CWallTrimCommand::NextPoint()
{
    if (m_pointCount != 1 || !m_first)
        return;
    m_secondPoint = m_cursorPoint;
    CWall* second = AsWall(m_window->HitTestTypes(&m_secondPoint, {OBJ_WALL}));
    if (!second)
        return;
    CWall* first = m_first;
    // The four pairs of i and j compare both ends of one wall with both ends of the other, so
    // walls that already meet end to end are refused whichever ends those are.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            if (PointsEqual2D({first->X(i), first->Y(i)}, {second->X(j), second->Y(j)})) {
                ShowStatusMessageId(IDS_BAD_WALLS);
                return;
            }
        }
    }
    // The lines give the crossing even where the walls stop short of it; the segments tell whether
    // the walls reach it.
    const SEGMENT2D s1 = AxisOf(*first), s2 = AxisOf(*second);
    LINE2D l1{}, l2{};
    first->GetLine(&l1);
    second->GetLine(&l2);
    POINT2D crossing{};
    if (IntersectLines(l1, l2, crossing) == 0) {
        // Parallel axes: the first wall stays picked and another second wall may be given.
        ShowStatusMessageId(IDS_BAD_WALLS);
        return;
    }
    POINT2D ignored{};
    const bool segmentsCross = IntersectSegments(s1, s2, ignored) != 0;
    // A trim that would cut a door or window is refused whole, before either wall changes.
    for (CWall* wall : {first, second}) {
        // The same condition chooses between Split and Extend below, so the two must stay alike.
        // With axes (0,0)-(10,0) and (4,2)-(4,6) the crossing is (4,0): it lies on the first wall,
        // which is split, while the second is extended from (4,2) and its openings are not asked
        // about.
        if ((segmentsCross || PointOnSegment(AxisOf(*wall), crossing)) &&
            wall->SplitWouldCutOpening(crossing)) {
            MessageBoxRes(CDoorWindow::IDS_SPLIT_THROUGH_OPENING, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    m_second = second;
    // The joints both walls leave and come to are joined again, with the parts split off.
    CLocalRegeneration around;
    around.Note(*first);
    around.Note(*second);
    first->Erase();
    second->Erase();
    first->Deselect(false);
    CNode* joint = m_window->FindOrCreateNode(crossing.x, crossing.y);
    m_window->DiscardRedo();
    // Taken before the first caption, so that the difference given to NumberUndoGroup takes in
    // both captions and what is pushed between them.
    const int32_t firstRecord = m_window->GetUndoCurrent();
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_TRIM));
    std::vector<CDrawObject*> parts;
    for (CWall* wall : {first, second}) {
        if (segmentsCross || PointOnSegment(AxisOf(*wall), crossing)) {
            if (CDrawObject* part = Split(*wall, *joint))
                parts.push_back(part);
        } else {
            Extend(*wall, *joint, crossing);
        }
    }
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_TRIM));
    m_window->NumberUndoGroup(m_window->GetUndoCurrent() - firstRecord);
    // An end moved by Extend can leave its old node without a wall.
    m_window->RemoveFreeNodes();
    // A loop of its own, so that both walls have their final ends before the first one is
    // regenerated.
    for (CWall* wall : {first, second}) {
        wall->FollowNodes();
        wall->Regenerate();
        wall->FollowParents();
        wall->FinishGeometry();
        wall->UpdateExtents();
        wall->Draw();
    }
    m_window->RemoveFreeNodes();
    around.Note(*first);
    around.Note(*second);
    for (const CDrawObject* part : parts)
        around.Note(*part);
    m_first = m_second = nullptr;
    m_pointCount = 0;
    m_done = true;
    RequestPictureRefresh();
    around.RegenerateAround(*m_window);
}

void CWallTrimCommand::Cancel()
{
    for (CWall* wall : {m_first, m_second})
        if (wall && m_window->FindObjectById(wall->GetId()) == wall)
            wall->Deselect(true);
    m_first = m_second = nullptr;
    m_pointCount = 0;
    m_done = true;
}

// ---------------------------------------------------------------------------------------------

void SplitCrossingWalls(CDrawWnd& window)
{
    std::string text;
    if (!ModalDriver().InputText(MessageOwner(), CWallTrimCommand::IDS_MINIMUM_LENGTH, text,
                                 int(kMaxInputChars)))
        return;
    // Text without a leading number gives 0; the limit in TooShort is then just below zero and no
    // piece counts as too short.
    SplitCrossingWalls(window, std::atof(text.c_str()));
}

namespace {

// A wall's place in the walk: the set's order is ascending key modulo the bucket count, then
// order of addition, so (bucket, sequence of addition) orders walls already there and new
// parts alike. A part that the set puts before the wall being walked is walked in a later
// round (see SplitCrossingWalls).
struct WALK_ENTRY {
    CWall* wall = nullptr;
    int64_t round = 0;
    int64_t bucket = 0;
    int64_t sequence = 0;
    // With 10 buckets and the walk at bucket 7, a part in bucket 2 would sort before the current
    // wall; addPart gives it the next round, which puts it behind all entries of this one.
    bool operator<(const WALK_ENTRY& o) const
    {
        if (round != o.round)
            return round < o.round;
        return bucket != o.bucket ? bucket < o.bucket : sequence < o.sequence;
    }
};

// The ends of both walls count, so a pair stays whole even if only one wall would get the short
// piece. The tolerance lets a piece of exactly the minimum pass: for 50 the limit is 50 - 51 *
// kEps.
bool TooShort(const POINT2D& x, const SEGMENT2D& a, const SEGMENT2D& b, double minimum)
{
    const double limit = minimum - (std::fabs(minimum) + 1.0) * kEps;
    for (const POINT2D& end : {a.start, a.end, b.start, b.end})
        if (Distance2D(x, end) < limit)
            return true;
    return false;
}

}  // namespace

void SplitCrossingWalls(CDrawWnd& window, double minimumLength)
{
    // Declared before the hold and so destroyed after it, which keeps the wait cursor up during
    // the closing regeneration.
    CWaitCursor wait;
    // The walk ends with a full regeneration: the splits' own updates (each re-mitring the
    // joints of both parts) wait for it and are done by it.
    CRegenerationHold hold(window);
    window.Regenerate();
    window.DiscardRedo();
    const int32_t firstRecord = window.GetUndoCurrent();
    window.PushUndo(std::make_unique<CCaptionUndoRecord>(CWallTrimCommand::IDS_UNDO_SPLIT_CROSSING));

    CDrawObjectSet& set = window.GetObjects();
    // At least 1, because bucketOf divides by it.
    const int64_t buckets = std::max<int64_t>(set.GetBucketCount(), 1);
    auto bucketOf = [&](const CDrawObject& o) {
        const int64_t key = set.GetKey(&o);
        // Brings a negative key into the range 0 to buckets - 1 as well: key -3 with 10 buckets
        // gives -3, then 7.
        return ((key % buckets) + buckets) % buckets;
    };

    // The walls of the walk, in set order, with the area they lie in.
    std::vector<WALK_ENTRY> entries;
    std::vector<SEGMENT2D> axes;
    double xmin = 1.7e200, ymin = 1.7e200, xmax = -1.7e200, ymax = -1.7e200;
    for (CDrawObject* object : set) {
        CWall* wall = AsWall(object);
        if (!wall || wall->GetChildCount() != 0)
            continue;
        const SEGMENT2D axis = AxisOf(*wall);
        entries.push_back({wall, 0, bucketOf(*wall), int64_t(entries.size())});
        axes.push_back(axis);
        for (const POINT2D& p : {axis.start, axis.end}) {
            xmin = std::min(xmin, p.x);
            ymin = std::min(ymin, p.y);
            xmax = std::max(xmax, p.x);
            ymax = std::max(ymax, p.y);
        }
    }
    int64_t nextSequence = int64_t(entries.size());
    CSegmentGridIndex index(xmin, ymin, xmax, ymax, int(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        index.Insert(int32_t(i), axes[i]);

    // The walk: the smallest place not walked yet, so that parts added after the current wall
    // are walked when the set's order reaches them.
    auto later = [&](int32_t a, int32_t b) { return entries[size_t(b)] < entries[size_t(a)]; };
    std::priority_queue<int32_t, std::vector<int32_t>, decltype(later)> pending(later);
    for (size_t i = 0; i < entries.size(); ++i)
        pending.push(int32_t(i));

    std::vector<int32_t> candidates;
    int32_t current = -1;
    auto addPart = [&](CDrawObject* part) {
        CWall* wall = AsWall(part);
        if (!wall)
            return;
        window.PushUndo(std::make_unique<CCreateUndoRecord>(wall, true));
        // Not to be used after the push_back below, which can move the entries.
        const WALK_ENTRY& at = entries[size_t(current)];
        WALK_ENTRY entry{wall, at.round, bucketOf(*wall), nextSequence++};
        // A part that the set puts before the current wall (its id wrapped round the buckets)
        // is still walked, in the next round: left out, its crossings with every wall the walk
        // has not reached yet would stay unsplit.
        if (entry < at)
            entry.round = at.round + 1;
        entries.push_back(entry);
        axes.push_back(AxisOf(*wall));
        const int32_t id = int32_t(entries.size() - 1);
        index.Insert(id, axes.back());
        pending.push(id);
    };
    auto split = [&](int32_t id, const POINT2D& at) {
        CWall* wall = entries[size_t(id)].wall;
        CNode* joint = window.FindOrCreateNode(at.x, at.y);
        CDrawObject* part = wall->SplitAtNode(joint, true);
        // The wall keeps its id but its axis has changed, so both copies of the axis are renewed
        // before the part is added.
        axes[size_t(id)] = AxisOf(*wall);
        index.Update(id, axes[size_t(id)]);
        if (part)
            addPart(part);
    };

    while (!pending.empty()) {
        current = pending.top();
        pending.pop();
        // Parts are queued without a look at their children, so the test is made here.
        if (entries[size_t(current)].wall->GetChildCount() != 0)
            continue;
        // Fetched once, for the axis as it is now. If a split shortens this wall, a partner
        // further along no longer crosses it but the part; that pair is tried when the earlier of
        // the two is walked.
        index.Query(axes[size_t(current)], candidates);
        // Partners the walk has not reached yet, in its order.
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](int32_t b) {
                                            // The current wall drops out here too, since an entry
                                            // is not smaller than itself.
                                            return !(entries[size_t(current)] < entries[size_t(b)]);
                                        }),
                         candidates.end());
        std::sort(candidates.begin(), candidates.end(),
                  [&](int32_t a, int32_t b) { return entries[size_t(a)] < entries[size_t(b)]; });
        for (int32_t b : candidates) {
            if (entries[size_t(b)].wall->GetChildCount() != 0)
                continue;
            // Bound anew for each partner: a split changes the axes and can move the vector, so
            // neither reference may be used after the split calls.
            const SEGMENT2D& sa = axes[size_t(current)];
            const SEGMENT2D& sb = axes[size_t(b)];
            POINT2D x{};
            bool flagA = false, flagB = false;
            if (!IntersectSegmentsInterior(sa, sb, x, flagA, flagB))
                continue;
            if (TooShort(x, sa, sb, minimumLength))
                continue;
            // Both calls pass the same point, so that the two walls can share one joint.
            if (flagA)
                split(current, x);
            if (flagB)
                split(b, x);
        }
    }

    window.PushUndo(std::make_unique<CCaptionUndoRecord>(CWallTrimCommand::IDS_UNDO_SPLIT_CROSSING));
    window.NumberUndoGroup(window.GetUndoCurrent() - firstRecord);
    window.RemoveFreeNodes();
    RequestPictureRefresh();
}
