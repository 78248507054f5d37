/*
 * Keeps what an undo record needs beside its own change: the working mode it was made in and, once
 * something is noted, a block of step notes. The Add functions fill that block on the first
 * non-empty note, and the header's getters read it or fall back to shared empty vectors. Joints
 * noted again keep their first state, while marks and walks also take the newest 'after'.
 */
#include "model/UndoRecord.h"

#include "model/Project.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <unordered_set>

CUndoRecord::CUndoRecord()
{
    // Without a current project the mode stays 0, the member's default.
    if (const CProject* project = CurrentProject())
        m_workingMode = project->GetWorkingMode();
}

// The getters return references, so a record without notes needs vectors that outlive the call;
// reading then makes no block.
const std::vector<TRIM_MARKS> CUndoRecord::kNoJoinMarks;
const std::vector<SWEPT_JOINT> CUndoRecord::kNoJoints;
const std::vector<MADE_JOINT> CUndoRecord::kNoMadeJoints;
const std::vector<WALK_ORDER> CUndoRecord::kNoWalks;

CUndoRecord::STEP_NOTES& CUndoRecord::Notes()
{
    if (!m_notes)
        m_notes = std::make_unique<STEP_NOTES>();
    return *m_notes;
}

void CUndoRecord::RestoreWorkingMode()
{
    CProject* project = CurrentProject();
    // The project offers a toggle here, not a set, so toggling without the comparison would leave
    // a mode that already matches.
    if (project && project->GetWorkingMode() != m_workingMode)
        project->ToggleWorkingMode();
}

void CUndoRecord::AddJoinMarks(const std::vector<TRIM_MARKS>& marks)
{
    if (marks.empty())
        return;
    std::vector<TRIM_MARKS>& joinMarks = Notes().joinMarks;
    for (const TRIM_MARKS& mark : marks) {
        // Undo must reach the state before the first change and redo the last one: noting 0 to 1
        // and then 1 to 3 for one object leaves 0 to 3.
        auto kept = std::find_if(joinMarks.begin(), joinMarks.end(),
                                 [&mark](const TRIM_MARKS& m) { return m.objectId == mark.objectId; });
        if (kept == joinMarks.end())
            joinMarks.push_back(mark);
        else
            kept->after = mark.after;
    }
}

void CUndoRecord::AddMadeJoints(const std::vector<MADE_JOINT>& joints)
{
    if (joints.empty())
        return;
    // Joints are appended in the order given, with no check for ids already noted.
    std::vector<MADE_JOINT>& made = Notes().madeJoints;
    made.insert(made.end(), joints.begin(), joints.end());
}

namespace {

void AddJointsOnce(std::vector<SWEPT_JOINT>& into, const std::vector<SWEPT_JOINT>& joints)
{
    // A step that erases a large plan sweeps as many joints: a set, not a search per joint.
    // Joint ids are handed out in rising order, so those a step sweeps mostly lie close
    // together: then the set is a bit for each id of their range.
    if (joints.empty())
        return;
    int32_t low = joints.front().id, high = low;
    for (const std::vector<SWEPT_JOINT>* list : {static_cast<const std::vector<SWEPT_JOINT>*>(&into), &joints})
        for (const SWEPT_JOINT& joint : *list) {
            low = std::min(low, joint.id);
            high = std::max(high, joint.id);
        }
    // Widened to 64 bits before subtracting, since the distance between two 32-bit ids can
    // overflow 32 bits.
    const uint64_t span = uint64_t(int64_t(high) - int64_t(low)) + 1;
    const size_t total = into.size() + joints.size();
    // Bounds the bit vector by the number of joints, not by their ids. With two joints the limit
    // is 80: ids 10 and 89 span 80 and use bits, 10 and 90 span 81 and use the hash set.
    if (span <= 8 * uint64_t(total) + 64) {
        std::vector<bool> marked(size_t(span), false);
        for (const SWEPT_JOINT& joint : into)
            marked[size_t(joint.id - int64_t(low))] = true;
        into.reserve(total);
        for (const SWEPT_JOINT& joint : joints) {
            const size_t at = size_t(joint.id - int64_t(low));
            // Marking while appending also drops an id repeated within 'joints' itself; its first
            // entry stays.
            if (!marked[at]) {
                marked[at] = true;
                into.push_back(joint);
            }
        }
        return;
    }
    std::unordered_set<int32_t> kept;
    kept.reserve(into.size() + joints.size());
    for (const SWEPT_JOINT& joint : into)
        kept.insert(joint.id);
    // insert().second is true only for a new id, so this path keeps the same joints in the same
    // order as the bits do.
    for (const SWEPT_JOINT& joint : joints)
        if (kept.insert(joint.id).second)
            into.push_back(joint);
}

void AddWalksOnce(std::vector<WALK_ORDER>& into, const std::vector<WALK_ORDER>& walks)
{
    for (const WALK_ORDER& walk : walks) {
        auto kept = std::find_if(into.begin(), into.end(),
                                 [&walk](const WALK_ORDER& w) { return w.objectId == walk.objectId; });
        // 'before' is left alone here, as undo needs the walk from before the first turn.
        if (kept == into.end())
            into.push_back(walk);
        else
            kept->after = walk.after;
    }
}

} // namespace

void CUndoRecord::AddWalksForUndo(const std::vector<WALK_ORDER>& walks)
{
    if (!walks.empty())
        AddWalksOnce(Notes().walksForUndo, walks);
}

void CUndoRecord::AddWalksForRedo(const std::vector<WALK_ORDER>& walks)
{
    if (!walks.empty())
        AddWalksOnce(Notes().walksForRedo, walks);
}

void CUndoRecord::AddSweptJoints(const std::vector<SWEPT_JOINT>& joints)
{
    if (!joints.empty())
        AddJointsOnce(Notes().sweptJoints, joints);
}

void CUndoRecord::AddMergedJoints(const std::vector<SWEPT_JOINT>& joints)
{
    if (!joints.empty())
        AddJointsOnce(Notes().mergedJoints, joints);
}

std::string CUndoRecord::UndoHalf(int textId)
{
    const std::string& text = ResText(textId);
    // Without a line break find gives npos, and substr then returns the whole text.
    return text.substr(0, text.find('\n'));
}

std::string CUndoRecord::RedoHalf(int textId)
{
    const std::string& text = ResText(textId);
    const size_t lineBreak = text.find('\n');
    return lineBreak == std::string::npos ? std::string() : text.substr(lineBreak);
}
