#pragma once
// Bringing only the part of a plan around a small change up to date, as a full regeneration
// would leave it: the objects noted, the objects at their joints and at those objects' other
// joints (but for walls there that mitring again as they stand leaves as a fresh build would),
// the children of all of them (openings), the columns at the joints they touch, and
// those joints mitred and cut again. The members left out at those joints are built again
// alone (their other joints joined only for them); so are the walls at a noted joint that
// holds nothing but walls, where each meets its other joint with the ends that joint last
// joined it with (they are not taken in with their other joints then); one there that also
// stands between the same two walls on the same ends as when that joint last joined it, its
// other joint outside the step, is not built again at all (only its neighbours are mitred
// against it). A wall left out at a joint of the step where nothing but walls stand, between
// it and a joint of walls alone outside the step that last joined it at the ends it has, is
// not built again either: it is joined again at the step's joint where it stands, its other
// end left as that joint made it; where a fresh build's joins in set order would have marked
// an end free, or a neighbour's end is marked free at the step's joint, the whole window is
// regenerated after all. An undo step that puts back, takes away or moves a few objects then costs
// what it touched, not the plan. A member left as it was at such a joint is mitred and cut
// there from its outline as it stands, whose cuts were taken on its sides as built, so it
// keeps a full regeneration's numbers; where it would not (tie beams or footings at the
// joint, ends free of joins, a side the columns cut otherwise than once, strip foundations,
// sides coming to lie in line), everything at the joint comes along. A wall whose opening
// cut away its sides' ends at such a joint is built afresh with its openings: a join would
// move the jamb there instead.
//
// Only kinds whose regeneration reads nothing but their joints and parents take this road;
// slabs and dimension chains come along with every member whose outline is built again.
// Level marks read the level of what lies under their point, found by position: every mark
// whose point lies in the box of a level-carrying object the step regenerates or takes away,
// before or after, is brought up to date last, found through the set's box filter.
// Axes meet each other at joints fixed at their crossings: when the step reaches an axis or
// such a joint, every axis (there are few) finds its crossings again, after the crossing
// joints moved to them, and what stands on a joint that moved is joined anew. With any other
// kind among the objects reached (tie beams, panels, ...), or at a crossing, or a drawing
// without a story, the whole window is regenerated.

#include "geometry/IdSet.h"
#include "geometry/Records.h"

#include <cstdint>
#include <functional>
#include <vector>

class CDrawObject;
class CDrawWnd;
class CNode;

class CLocalRegeneration {
public:
    // The object, its joints and its parents are noted by id. Called while the object is in
    // the drawing and connected (before it leaves, or after it came back).
    void Note(const CDrawObject& object);
    // Another change's notes join these.
    void Merge(const CLocalRegeneration& other);
    // A change that reaches the whole window.
    void NoteEverything() { m_tooMany = true; }
    bool IsEmpty() const { return !m_tooMany && m_objectIds.empty() && m_jointIds.empty(); }

    // What a step sees before the regeneration changes anything: every joint whose objects
    // it may join again (an object whose ends it may change lies at one of them).
    using JointsReached = std::function<void(const std::vector<CNode*>& joints)>;

    // Regenerates around the notes, or the whole window when the notes reach anything the
    // local road does not cover (then every joint is reached). Put off, like a full
    // regeneration, while a regeneration hold lives on the window (then none is).
    void RegenerateAround(CDrawWnd& window, const JointsReached& reached = {}) const;
    // The local regeneration itself, now; false (nothing reached) when the whole window must
    // be regenerated instead: nothing done then but, at worst, joints moved to their
    // crossings, as the whole regeneration does first.
    bool Run(CDrawWnd& window, const JointsReached& reached = {}) const;

private:
    std::vector<int32_t> m_objectIds;
    std::vector<int32_t> m_jointIds;
    // The ids above, so that noting many objects costs what they are (each once, in order);
    // flat tables, so that a long step's notes take no heap block per id.
    CIdSet m_objectIdSet;
    CIdSet m_jointIdSet;
    // The boxes the noted level-carrying objects had when noted (one may leave the drawing).
    std::vector<BOX2D> m_carrierBoxes;
    bool m_tooMany = false;   // a change of the whole window: the whole window is regenerated
    // An axis was noted: one that leaves the drawing takes its crossings with it, and the
    // others must find theirs again even when nothing else of it is left to reach.
    bool m_axisNoted = false;
};
