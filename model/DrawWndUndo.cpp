// CDrawWnd: the undo history. Records 0 .. current - 1 are done, current .. top - 1 undone;
// Undo and Redo walk it a group (one user step) at a time.

#include "model/DrawWnd.h"
#include "model/DrawObject.h"
#include "model/Node.h"
#include "model/RegenerationHold.h"

#include "model/DrawObject.h"
#include "model/LocalRegeneration.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"
#include "platform/WaitCursor.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A hash map's clear wipes its whole bucket array even when it holds nothing. Every mouse
// input opens and closes a step, nearly always with the step's maps empty.
template <class Map>
void ClearUnlessEmpty(Map& map)
{
    if (!map.empty())
        map.clear();
}

// An object with no joint, parent or child reads only itself and was brought up to date by
// its command as its own regeneration would (a light asks the pictures to render again each
// time it regenerates): only the objects that join others are regenerated when a step ends.
bool JoinsOthers(const CDrawObject& object)
{
    return object.GetNodeCount() > 0 || object.GetParentCount() > 0 || object.GetChildCount() > 0;
}

// At the end of a watched step that put objects into the drawing with creation records, what
// the step made or changed is regenerated around. A placing command commits an object as it
// stood while the command drew it (a door drawn short while it slid, a member mitred against
// neighbours the way the command reached them, a dimension measured by the command's own
// arithmetic); its redo puts it back with a regeneration around it, and so does a whole
// regeneration or the file read back. The step leaves what they give, so that its undo and
// redo, and a save, see the same plan. What a regeneration within the step already brought
// up to date (a copying command regenerates around its copies before it checks the openings
// in them) is not regenerated again: a large step would cost twice what it changed.
void RegenerateAroundPlaced(CDrawWnd& window)
{
    const int32_t first = std::max(window.GetUndoTop() - window.StepRecordCount(), 0);
    bool placed = false;
    for (int32_t i = first; i < window.GetUndoCurrent() && !placed; ++i)
        placed = dynamic_cast<const CCreateUndoRecord*>(window.GetUndoRecord(i)) != nullptr;
    if (!placed)
        return;
    const std::vector<int32_t>& noted = window.StepObjects();
    const size_t regenerated = std::min(window.StepObjectsRegenerated(), noted.size());
    if (regenerated == noted.size())
        return;
    CLocalRegeneration around;
    std::vector<int32_t> ids(noted.begin() + std::ptrdiff_t(regenerated), noted.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int32_t id : ids)
        if (const CDrawObject* object = window.FindObjectById(id))
            if (JoinsOthers(*object))
                around.Note(*object);
    if (!around.IsEmpty())
        around.RegenerateAround(window);
}

} // namespace

void CDrawWnd::PushUndo(std::unique_ptr<CUndoRecord> record)
{
    if (!record)
        return;
    // A record pushed over an undone step would lose that step's objects: the step goes.
    if (m_undoCurrent < int32_t(m_undo.size()))
        DiscardRedo();
    record->SetWindow(this);
    record->SetSerial(m_nextSerial++);
    try {
        m_undo.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        // The history is dropped; the change goes on without a record.
        ClearUndo();
        m_emptyStateSerial = m_nextSerial++;
        return;
    }
    ++m_undoCurrent;
    ++m_changeCounter;
}

void CDrawWnd::DiscardRedo()
{
    if (m_undoCurrent == 0 && m_step.depth == 0) {
        m_undo.clear();
        m_undo.shrink_to_fit();
        m_changeCounter = 0;
        return;
    }
    if (m_undoCurrent == 0)
        m_changeCounter = 0;
    // Records are deleted from the top down, the latest first; while a step is watched they
    // wait aside, so that a refused step can put them back.
    while (int32_t(m_undo.size()) > m_undoCurrent) {
        if (m_step.depth > 0)
            m_step.redo.push_back(std::move(m_undo.back()));
        m_undo.pop_back();
    }
}

int32_t CDrawWnd::NumberUndoGroup(int32_t n)
{
    if (n < 1)
        return 1;
    const int32_t count = std::min(n, m_undoCurrent);
    for (int32_t i = 0; i < count; ++i)
        m_undo[size_t(m_undoCurrent - count + i)]->SetGroupIndex(i);
    return n + 1;
}

// ---- joining objects again while an undo or redo runs ----

CDrawWnd::REJOIN_SCOPE::REJOIN_SCOPE(CDrawWnd& w) : window(w)
{
    ++window.m_rejoin.depth;
}

CDrawWnd::REJOIN_SCOPE::~REJOIN_SCOPE()
{
    if (--window.m_rejoin.depth == 0)
        window.m_rejoin.named.clear();
}

int32_t CDrawWnd::TakeMadeJointId(double x, double y)
{
    const auto found = m_rejoin.made.find({x, y});
    if (found == m_rejoin.made.end())
        return 0;
    // Of the joints the step made at one place (an object split off a joint), the first
    // whose id no joint has now.
    for (int32_t id : found->second)
        if (!FindNodeById(id))
            return id;
    return 0;
}

void CDrawWnd::NameFormerJoints(int32_t objectId, std::vector<int32_t> joints)
{
    if (m_rejoin.depth > 0)
        m_rejoin.named[objectId] = std::move(joints);
}

CNode* CDrawWnd::RejoinAt(double x, double y, int32_t formerJoint)
{
    if (m_rejoin.depth > 0 && formerJoint != 0) {
        if (CNode* former = FindNodeById(formerJoint)) {
            // The same tolerance as a look-up by position.
            const double tx = (std::fabs(x) + 1.0) * 1e-7;
            const double ty = (std::fabs(y) + 1.0) * 1e-7;
            if (std::fabs(former->GetX() - x) <= tx && std::fabs(former->GetY() - y) <= ty)
                return former;
        } else if (!FindNodeAt(x, y)) {
            // The joint was taken off once it held nothing (an undo emptied it, or the redo
            // of a step that made it): it is made again under its own id, so that the plan
            // put back saves as it did, the ids its objects name included. Its id was handed
            // out once and no other joint has it now.
            return RemakeJoint(SWEPT_JOINT{formerJoint, x, y, 0, 0, NODEF_ACTIVE, {}});
        }
    }
    return FindOrCreateNode(x, y);
}

CNode* CDrawWnd::JointForEnd(const CDrawObject& object, int slot, double x, double y)
{
    if (m_rejoin.depth == 0)
        return FindOrCreateNode(x, y);
    int32_t former = slot >= 0 && slot < object.GetNodeCount() ? object.GetNodeId(slot) : 0;
    if (const auto named = m_rejoin.named.find(object.GetId()); named != m_rejoin.named.end())
        former = slot >= 0 && size_t(slot) < named->second.size() ? named->second[size_t(slot)] : 0;
    return RejoinAt(x, y, former);
}

void CDrawWnd::Undo()
{
    // A step taking itself back (a refusal) takes back the marks its joins set so far.
    RecordStepMarks();
    if (m_undoCurrent == 0 || m_undo.empty()) {
        ShowStatusMessageId(IDS_NOTHING_TO_UNDO);
        return;
    }
    CWaitCursor wait;
    // Only the step undone last can be redone.
    while (int32_t(m_undo.size()) > m_undoCurrent)
        m_undo.pop_back();
    {
        // The records of the step regenerate the window once, after the last of them, and
        // the last one's message is the one shown.
        HISTORY_WALK walk(*this);
        CRegenerationHold hold(*this);
        CStatusMessageHold messages;
        REJOIN_SCOPE rejoin(*this);
        for (;;) {
            --m_undoCurrent;
            CUndoRecord& record = *m_undo[size_t(m_undoCurrent)];
            UndoRecordWithMarks(record);
            --m_changeCounter;
            if (m_undoCurrent == 0 || record.GetGroupIndex() == 0)
                break;
        }
        // A joint the records emptied is not part of the plan the step started from (or
        // ended in): every record that brings an object back rejoins it (JointForEnd).
        RemoveFreeNodes();
    }
    UpdateExtents();
}

void CDrawWnd::Redo()
{
    if (m_undo.empty()) {
        ShowStatusMessageId(IDS_NOTHING_TO_REDO);
        return;
    }
    if (m_undoCurrent == int32_t(m_undo.size())) {
        ShowStatusMessageId(IDS_LAST_NOT_UNDO);
        return;
    }
    {
        HISTORY_WALK walk(*this);
        CRegenerationHold hold(*this);
        CStatusMessageHold messages;
        REJOIN_SCOPE rejoin(*this);
        // The joints the step made, for the joints its records make again to take their ids.
        for (size_t i = size_t(m_undoCurrent); i < m_undo.size(); ++i) {
            if (i > size_t(m_undoCurrent) && m_undo[i]->GetGroupIndex() == 0)
                break;
            for (const MADE_JOINT& joint : m_undo[i]->GetMadeJoints()) {
                m_rejoin.made[{joint.madeX, joint.madeY}].push_back(joint.id);
                if (joint.x != joint.madeX || joint.y != joint.madeY)
                    m_rejoin.made[{joint.x, joint.y}].push_back(joint.id);
            }
        }
        for (;;) {
            RedoRecordWithMarks(*m_undo[size_t(m_undoCurrent)]);
            ++m_undoCurrent;
            ++m_changeCounter;
            if (m_undoCurrent == int32_t(m_undo.size()) ||
                m_undo[size_t(m_undoCurrent)]->GetGroupIndex() == 0)
                break;
        }
        RemoveFreeNodes();
    }
    UpdateExtents();
}

void CDrawWnd::ClearUndo()
{
    const bool saved = !HasUnsavedChanges();
    while (!m_undo.empty())
        m_undo.pop_back();
    // A watched step can no longer put back what it took off.
    while (!m_step.redo.empty())
        m_step.redo.erase(m_step.redo.begin());
    m_step.unrecorded.clear();
    m_undo.shrink_to_fit();
    m_undoCurrent = 0;
    m_changeCounter = 0;
    // The drawing is as it was; only the way back is gone.
    m_emptyStateSerial = m_nextSerial++;
    if (saved)
        m_savedStateSerial = m_emptyStateSerial;
}

bool CDrawWnd::HasUnsavedChanges() const
{
    const uint64_t state =
        m_undoCurrent > 0 ? m_undo[size_t(m_undoCurrent - 1)]->GetSerial() : m_emptyStateSerial;
    return state != m_savedStateSerial;
}

void CDrawWnd::MarkSaved()
{
    m_savedChangeCounter = m_changeCounter;
    m_savedStateSerial =
        m_undoCurrent > 0 ? m_undo[size_t(m_undoCurrent - 1)]->GetSerial() : m_emptyStateSerial;
}

const CUndoRecord* CDrawWnd::GetUndoRecord(int32_t i) const
{
    return i >= 0 && i < int32_t(m_undo.size()) ? m_undo[size_t(i)].get() : nullptr;
}

bool CDrawWnd::OpenStep()
{
    if (m_step.depth++ > 0)
        return false;
    m_step.serial = m_nextSerial;
    m_step.changeCounter = m_changeCounter;
    m_step.undone = 0;
    m_step.touched.clear();
    m_step.regenerated = 0;
    ClearUnlessEmpty(m_step.marks);
    ClearUnlessEmpty(m_step.walks);
    m_step.swept.clear();
    m_step.merged.clear();
    m_step.made.clear();
    m_step.made.swap(m_step.unrecorded);
    return true;
}

void CDrawWnd::RecordStepMarks()
{
    if (m_step.marks.empty() && m_step.walks.empty() && m_step.swept.empty() && m_step.merged.empty() &&
        m_step.made.empty())
        return;
    std::vector<TRIM_MARKS> changed;
    constexpr uint32_t marks = OBJF2_LTRIM | OBJF2_RTRIM;
    for (const auto& [id, before] : m_step.marks)
        if (const CDrawObject* object = FindObjectById(id))
            if (const uint32_t now = object->GetFlags2() & marks; now != before)
                changed.push_back({id, before, now});
    m_step.marks.clear();
    std::vector<WALK_ORDER> walks;
    for (auto& [id, before] : m_step.walks)
        if (const CDrawObject* object = FindObjectById(id))
            if (std::vector<int32_t> now = object->GetWalk(); now != before)
                walks.push_back({id, std::move(before), std::move(now)});
    m_step.walks.clear();
    std::vector<std::pair<int32_t, SWEPT_JOINT>> swept;
    swept.swap(m_step.swept);
    std::vector<SWEPT_JOINT> merged;
    merged.swap(m_step.merged);
    std::vector<STEP_MARK::MADE> made;
    made.swap(m_step.made);
    if (m_undo.empty() || m_undoCurrent != int32_t(m_undo.size()) ||
        m_undo.back()->GetSerial() < m_step.serial) {
        // A step without a record of its own on top: the joints it made that still stand
        // wait for the record a later input of the command pushes.
        for (const STEP_MARK::MADE& joint : made)
            if (FindNodeById(joint.id))
                m_step.unrecorded.push_back(joint);
        return;
    }
    // Each joint the step made that still stands goes with the first record pushed after it
    // was made (the last, for one made after every record), for the redo of that record's
    // group to make it again under its id.
    if (!made.empty()) {
        const size_t first = m_undo.size() - size_t(StepRecordCount());
        std::vector<MADE_JOINT> joints;
        size_t at = first;
        auto hand = [this, &joints, &at]() {
            if (!joints.empty())
                m_undo[at]->AddMadeJoints(joints);
            joints.clear();
        };
        for (const STEP_MARK::MADE& joint : made) {
            const CNode* node = FindNodeById(joint.id);
            if (!node)
                continue;
            const size_t record = std::clamp(joint.records, first, m_undo.size() - 1);
            if (record != at) {
                hand();
                at = record;
            }
            joints.push_back({joint.id, joint.x, joint.y, node->GetX(), node->GetY()});
        }
        hand();
    }
    if (!changed.empty()) {
        std::sort(changed.begin(), changed.end(),
                  [](const TRIM_MARKS& a, const TRIM_MARKS& b) { return a.objectId < b.objectId; });
        m_undo.back()->AddJoinMarks(changed);
    }
    // Each joint a sweep took off goes with the record that was done last when the sweep ran
    // (the step's first, for a sweep before it): undo makes it again just before it undoes
    // that record, and redo takes it off again just after it redoes it. Those the step's
    // later records make at its place (a copy put where an erased object stood) are then
    // made again under their own ids, not joined to it as to a joint standing there.
    if (!swept.empty()) {
        const size_t first = m_undo.size() - size_t(StepRecordCount());
        std::vector<SWEPT_JOINT> joints;
        size_t at = first;
        for (auto& [done, joint] : swept) {
            const size_t record = std::clamp(size_t(std::max(done, 1)) - 1, first, m_undo.size() - 1);
            if (record != at && !joints.empty()) {
                m_undo[at]->AddSweptJoints(joints);
                joints.clear();
            }
            at = record;
            joints.push_back(std::move(joint));
        }
        m_undo[at]->AddSweptJoints(joints);
    }
    // Turned back once every record of the step is undone, and as the step left them once
    // every record is redone: the records in between regenerate on members that may meet
    // only the other way round.
    if (!walks.empty()) {
        std::sort(walks.begin(), walks.end(),
                  [](const WALK_ORDER& a, const WALK_ORDER& b) { return a.objectId < b.objectId; });
        m_undo[m_undo.size() - size_t(StepRecordCount())]->AddWalksForUndo(walks);
        m_undo.back()->AddWalksForRedo(walks);
    }
    // A merge is taken back once all the step's records are: with its first record.
    if (!merged.empty())
        m_undo[m_undo.size() - size_t(StepRecordCount())]->AddMergedJoints(merged);
}

void CDrawWnd::NoteSweptJoint(const CNode& node, bool merged)
{
    // Only a watched step's own sweeps and merges: those of an undo or redo take off what the
    // records emptied or merge what they moved, which the history puts back by itself.
    if (m_step.depth == 0 || m_historyWalk > 0)
        return;
    // A joint the step made was not in the plan before it: its undo does not make it again
    // (the objects locked for a joint edit split off onto a joint of their own and merged
    // back when the joint stays where it was would otherwise end on it). Ids are handed out
    // in rising order and the first the step made comes first.
    if (!m_step.made.empty() && node.GetId() >= m_step.made.front().id)
        return;
    SWEPT_JOINT joint{node.GetId(), node.GetX(), node.GetY(), node.GetDefiningObjectA(),
                      node.GetDefiningObjectB(), node.GetFlags() & ~NODEF_SELECTED, {}};
    if (!merged) {
        m_step.swept.emplace_back(m_undoCurrent, std::move(joint));
        return;
    }
    for (int list = 0; list < NODE_LIST_COUNT; ++list)
        for (int32_t id : node.GetList(list))
            if (const CDrawObject* object = FindObjectById(id))
                for (int slot = 0; slot < object->GetNodeCount(); ++slot)
                    if (object->GetNodeId(slot) == node.GetId())
                        joint.ends.emplace_back(id, slot);
    m_step.merged.push_back(std::move(joint));
}

CNode* CDrawWnd::RemakeJoint(const SWEPT_JOINT& joint)
{
    // A joint of that id standing (put back by an earlier undo that its redo did not take
    // off again) is the joint itself.
    if (FindNodeById(joint.id))
        return nullptr;
    auto node = std::make_unique<CNode>(this, joint.x, joint.y);
    node->SetId(joint.id);
    node->SetDefiningObjects(joint.objectA, joint.objectB);
    node->SetFlags(~joint.flags, false);
    node->SetFlags(joint.flags, true);
    CNode* made = node.release();
    AddNode(made);
    return made;
}

void CDrawWnd::PutWalks(const std::vector<WALK_ORDER>& walks, bool after)
{
    if (walks.empty())
        return;
    CLocalRegeneration around;
    for (const WALK_ORDER& walk : walks)
        if (CDrawObject* object = FindObjectById(walk.objectId)) {
            object->SetWalk(after ? walk.after : walk.before);
            around.Note(*object);
        }
    around.RegenerateAround(*this);
}

void CDrawWnd::RestoreSweptJoints(const CUndoRecord& record)
{
    for (const SWEPT_JOINT& joint : record.GetSweptJoints())
        RemakeJoint(joint);
}

void CDrawWnd::RestoreMergedJoints(const CUndoRecord& record)
{
    if (record.GetMergedJoints().empty())
        return;
    CLocalRegeneration around;
    for (const SWEPT_JOINT& joint : record.GetMergedJoints()) {
        CNode* node = RemakeJoint(joint);
        if (!node)
            continue;
        // Only an end still at the joint's place comes back to it: one the records took
        // elsewhere (a joint dragged along with it, put back by its own copy) stays there.
        const double tx = (std::fabs(joint.x) + 1.0) * 1e-7;
        const double ty = (std::fabs(joint.y) + 1.0) * 1e-7;
        for (const auto& [id, slot] : joint.ends) {
            CDrawObject* object = FindObjectById(id);
            if (!object || slot >= object->GetNodeCount())
                continue;
            CNode* now = FindNodeById(object->GetNodeId(slot));
            if (!now || now == node || std::fabs(now->GetX() - joint.x) > tx ||
                std::fabs(now->GetY() - joint.y) > ty)
                continue;
            around.Note(*object);
            // The other end may stand on the same joint: the list keeps one entry for it then.
            bool otherSlot = false;
            for (int i = 0; i < object->GetNodeCount(); ++i)
                otherSlot = otherSlot || (i != slot && object->GetNodeId(i) == now->GetId());
            if (!otherSlot)
                now->Detach(*object);
            object->SetNodeId(slot, joint.id);
            node->Attach(*object);
            around.Note(*object);
        }
    }
    around.RegenerateAround(*this);
}

void CDrawWnd::SweepAgain(const CUndoRecord& record)
{
    const std::vector<SWEPT_JOINT>& swept = record.GetSweptJoints();
    if (swept.empty())
        return;
    const bool drawing = m_frameExists;
    if (drawing)
        BeginDeviceDraw();
    const bool indexed = NodeIndexCurrent();
    for (const SWEPT_JOINT& joint : swept)
        if (CNode* node = FindNodeById(joint.id); node && node->IsUnused())
            RemoveFreeNode(node, drawing, indexed);
    if (indexed)
        SyncNodeIndex();
    if (drawing)
        EndDeviceDraw();
}

void CDrawWnd::UndoRecordWithMarks(CUndoRecord& record)
{
    // The joints the step's sweeps took off come back first, for its records to bring the
    // objects back onto them.
    RestoreSweptJoints(record);
    if (!record.GetJoinMarks().empty()) {
        CLocalRegeneration around;
        PutTrimMarks(*this, record.GetJoinMarks(), false, around);
        around.RegenerateAround(*this);
    }
    record.Undo();
    RestoreMergedJoints(record);
    PutWalks(record.GetWalksForUndo(), false);
}

void CDrawWnd::RedoRecordWithMarks(CUndoRecord& record)
{
    record.Redo();
    if (!record.GetJoinMarks().empty()) {
        CLocalRegeneration around;
        PutTrimMarks(*this, record.GetJoinMarks(), true, around);
        around.RegenerateAround(*this);
    }
    PutWalks(record.GetWalksForRedo(), true);
    SweepAgain(record);
}

int32_t CDrawWnd::StepRecordCount() const
{
    // The step's records lie on top of the history: a push first takes off what was undone.
    // Every record takes the next serial: with none taken since the step opened (a click,
    // a mouse move) the step has no record, and the top record stays unread.
    if (m_nextSerial == m_step.serial)
        return 0;
    int32_t n = 0;
    for (size_t i = m_undo.size(); i > 0 && m_undo[i - 1]->GetSerial() >= m_step.serial; --i)
        ++n;
    return n;
}

void CDrawWnd::UndoStep()
{
    RecordStepMarks();
    const int32_t first = int32_t(m_undo.size()) - StepRecordCount();
    {
        HISTORY_WALK walk(*this);
        CRegenerationHold hold(*this);
        CStatusMessageHold messages;
        while (m_undoCurrent > first) {
            --m_undoCurrent;
            UndoRecordWithMarks(*m_undo[size_t(m_undoCurrent)]);
            --m_changeCounter;
            ++m_step.undone;
        }
    }
    UpdateExtents();
}

void CDrawWnd::RedoStep()
{
    {
        HISTORY_WALK walk(*this);
        CRegenerationHold hold(*this);
        CStatusMessageHold messages;
        for (; m_step.undone > 0; --m_step.undone) {
            RedoRecordWithMarks(*m_undo[size_t(m_undoCurrent)]);
            ++m_undoCurrent;
            ++m_changeCounter;
        }
    }
    UpdateExtents();
}

void CDrawWnd::DropStep()
{
    if (m_step.depth == 0)
        return;
    UndoStep();
    const int32_t first = int32_t(m_undo.size()) - StepRecordCount();
    while (int32_t(m_undo.size()) > first)
        m_undo.pop_back();
    m_undoCurrent = std::min(m_undoCurrent, first);
    // The redo part comes back in its order, the latest record last.
    while (!m_step.redo.empty()) {
        m_undo.push_back(std::move(m_step.redo.back()));
        m_step.redo.pop_back();
    }
    m_changeCounter = m_step.changeCounter;
    m_step.undone = 0;
}

void CDrawWnd::CloseStep(bool takeBack)
{
    if (m_step.depth == 0)
        return;
    if (takeBack && m_step.depth == 1)
        DropStep();
    else if (m_step.depth == 1)
        RegenerateAroundPlaced(*this);
    if (m_step.depth == 1)
        RecordStepMarks();
    if (--m_step.depth > 0)
        return;
    ClearUnlessEmpty(m_step.marks);
    ClearUnlessEmpty(m_step.walks);
    m_step.made.clear();
    // Records the step took off for good go the latest first.
    for (std::unique_ptr<CUndoRecord>& record : m_step.redo)
        record.reset();
    m_step.redo.clear();
    m_step.undone = 0;
    std::vector<int32_t>().swap(m_step.touched);
    m_step.regenerated = 0;
}

void CDrawWnd::NoteStepRegenerated(size_t from, const std::function<bool(const CDrawObject&)>& reached)
{
    if (m_step.depth == 0)
        return;
    // What the regeneration itself changed it left as a regeneration leaves it; what was
    // noted before it counts only when the regeneration reached all of it.
    const size_t end = std::min(from, m_step.touched.size());
    if (reached)
        for (size_t i = m_step.regenerated; i < end; ++i)
            if (const CDrawObject* object = FindObjectById(m_step.touched[i]))
                if (JoinsOthers(*object) && !reached(*object))
                    return;
    m_step.regenerated = m_step.touched.size();
}
