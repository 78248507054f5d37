#pragma once
// CUndoRecord: one change of a drawing window that can be taken back (Undo) and made again
// (Redo). The window's undo history owns its records and numbers the records of one user
// step as a group (0 for the earliest, n - 1 for the last); a record owns whatever it must
// keep for its change. The kinds are in UndoRecords.h.
//
// Every record text holds two halves split by a line break: the undo half, ending in
// "geri alındı.", and the redo half, ending in "ileri alındı.".

#include "geometry/ObjectPool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDrawWnd;

// The ends a step's joints left free of joining on an object (a joint that could not be
// made marks them): undo clears the marks again, redo sets them.
struct TRIM_MARKS {
    int32_t objectId = 0;
    uint32_t before = 0;
    uint32_t after = 0;
};

// A joint a step took off, with the fields it is saved with: one the sweep took off once its
// last object left it (its lists are filled again by the objects that come back; undo makes
// it again under its own id before the step's records bring those objects back, so that an
// end goes back to the very joint it left, not to another joint sharing the place), or one a
// joint dropped onto it took in (ends: the objects' ends it held, by object id and joint slot,
// which undo takes back to it at its own place once the step's records are undone).
struct SWEPT_JOINT {
    int32_t id = 0;
    double x = 0.0;
    double y = 0.0;
    int32_t objectA = 0;
    int32_t objectB = 0;
    int32_t flags = 0;
    std::vector<std::pair<int32_t, int32_t>> ends;
};

// A joint a step made that still stood when the step ended: its id, the place it was made at
// and the place it stood at then. Redoing the step makes the joint again (an undo took it off
// once it held nothing): a joint the redo makes at either place takes this id back, so that
// the plan redone names its joints as the step did.
struct MADE_JOINT {
    int32_t id = 0;
    double madeX = 0.0;
    double madeY = 0.0;
    double x = 0.0;
    double y = 0.0;
};

// The order in which an object walks round its parents, with the side it keeps of them (a
// slab round its members, CDrawObject::GetWalk), before a step and after it. A regeneration
// turns a walk round when its first two members no longer meet; once they meet again the
// walk meets either way round, so the members' own undo does not turn it back.
struct WALK_ORDER {
    int32_t objectId = 0;
    std::vector<int32_t> before;
    std::vector<int32_t> after;
};

// The ids (object ids) that a command collects for one step, in order.
class CIdArray {
public:
    // Empties the array.
    void Init() { m_values.clear(); }
    // Appends the value.
    void Add(int32_t value) { m_values.push_back(value); }
    // Gives the storage back; the array is empty afterwards.
    void Free() { std::vector<int32_t>().swap(m_values); }
    int GetCount() const { return int(m_values.size()); }
    int32_t operator[](int i) const { return m_values[size_t(i)]; }
    std::vector<int32_t>::const_iterator begin() const { return m_values.begin(); }
    std::vector<int32_t>::const_iterator end() const { return m_values.end(); }

private:
    std::vector<int32_t> m_values;
};

class CUndoRecord {
public:
    // Takes the project's current working mode; group index 0.
    CUndoRecord();
    virtual ~CUndoRecord() = default;
    CUndoRecord(const CUndoRecord&) = delete;
    // Records are made one or two at a time by every step, into a history that keeps them
    // long: they come one after the other from a pool of their own, not from the heap.
    static void* operator new(size_t size) { return ObjectPool::AllocateApart(size); }
    static void operator delete(void* block, size_t size) { ObjectPool::FreeApart(block, size); }
    CUndoRecord& operator=(const CUndoRecord&) = delete;

    // The base only restores the working mode the record was made in.
    virtual void Undo() { RestoreWorkingMode(); }
    virtual void Redo() { RestoreWorkingMode(); }
    // Switches the project to the record's working mode when it is in the other one.
    void RestoreWorkingMode();

    // The window whose history holds the record (set when it is pushed).
    CDrawWnd* GetWindow() const { return m_window; }
    void SetWindow(CDrawWnd* window) { m_window = window; }
    int32_t GetGroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int32_t index) { m_groupIndex = index; }
    int32_t GetWorkingMode() const { return m_workingMode; }
    // The window's identity of the state after this record (never reused by the window).
    uint64_t GetSerial() const { return m_serial; }
    void SetSerial(uint64_t serial) { m_serial = serial; }
    // The trim marks the joins changed after this record was made, while its step lasted:
    // the history puts them back before undoing the record and again after redoing it.
    // Marks noted again keep the first state they had.
    void AddJoinMarks(const std::vector<TRIM_MARKS>& marks);
    const std::vector<TRIM_MARKS>& GetJoinMarks() const { return m_notes ? m_notes->joinMarks : kNoJoinMarks; }
    // The joints the sweeps of this record's step took off while this record was the last
    // one done (the step's first record also holds those taken off before it): the history
    // makes them again before undoing the record and takes them off again, when they hold
    // nothing, after redoing it. A joint noted again keeps the fields it had first.
    void AddSweptJoints(const std::vector<SWEPT_JOINT>& joints);
    const std::vector<SWEPT_JOINT>& GetSweptJoints() const { return m_notes ? m_notes->sweptJoints : kNoJoints; }
    // The joints merged into others while this record's step lasted (the step's first
    // record holds them): the history makes them again, with the ends they held, after
    // undoing the record. A joint noted again keeps what it had first.
    void AddMergedJoints(const std::vector<SWEPT_JOINT>& joints);
    const std::vector<SWEPT_JOINT>& GetMergedJoints() const { return m_notes ? m_notes->mergedJoints : kNoJoints; }
    // The joints made while this record's step lasted, after the record before it was pushed
    // and before this one (the step's last record also holds those made after it): the
    // history hands their ids back to the joints the redo of the record's group makes.
    void AddMadeJoints(const std::vector<MADE_JOINT>& joints);
    const std::vector<MADE_JOINT>& GetMadeJoints() const { return m_notes ? m_notes->madeJoints : kNoMadeJoints; }
    // The walks the regenerations turned round while this record's step lasted: the step's
    // first record holds them for its undo (the history puts back the walks as they were
    // once it is undone), its last record for its redo (the walks as the step left them,
    // once it is redone). A walk noted again keeps its first 'before' and takes the new
    // 'after'.
    void AddWalksForUndo(const std::vector<WALK_ORDER>& walks);
    void AddWalksForRedo(const std::vector<WALK_ORDER>& walks);
    const std::vector<WALK_ORDER>& GetWalksForUndo() const { return m_notes ? m_notes->walksForUndo : kNoWalks; }
    const std::vector<WALK_ORDER>& GetWalksForRedo() const { return m_notes ? m_notes->walksForRedo : kNoWalks; }

protected:
    // The text of the id up to the line break.
    static std::string UndoHalf(int textId);
    // The text of the id from the line break on, the line break included.
    static std::string RedoHalf(int textId);

    CDrawWnd* m_window = nullptr;
    int32_t m_groupIndex = 0;
    int32_t m_workingMode = 0;
    uint64_t m_serial = 0;

private:
    // What the history keeps beside a record for the step it belongs to. Most records never
    // get any of it, and a long step pushes records by the thousand into memory the plan
    // pushed out of the cache: a record holds it in a block of its own, made on the first
    // note, so that each record is a line or two instead of four.
    struct STEP_NOTES {
        std::vector<TRIM_MARKS> joinMarks;
        std::vector<SWEPT_JOINT> sweptJoints;
        std::vector<SWEPT_JOINT> mergedJoints;
        std::vector<MADE_JOINT> madeJoints;
        std::vector<WALK_ORDER> walksForUndo;
        std::vector<WALK_ORDER> walksForRedo;
    };
    STEP_NOTES& Notes();

    static const std::vector<TRIM_MARKS> kNoJoinMarks;
    static const std::vector<SWEPT_JOINT> kNoJoints;
    static const std::vector<MADE_JOINT> kNoMadeJoints;
    static const std::vector<WALK_ORDER> kNoWalks;

    std::unique_ptr<STEP_NOTES> m_notes;
};
