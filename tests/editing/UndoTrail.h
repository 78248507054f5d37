#pragma once
// The history a random editing sequence walks, kept state by state: for every position of the
// window's undo history that undo and redo can still reach, the plan as it stood there (as the
// file saves it, when asked for, and as a snapshot), the story contour and the layer table.
// Only the step undone last can be redone: an undo drops every state past the next one, and
// a new step drops what redo could have reached. Each check answers "" or its differences, so
// that the tests may assert on it with their own traces.
// What the placing commands remember of what they placed (the naming counters, the axis
// numbering and last axis) is the one saved part an undo does not give back: a number once
// given to a placed object is not given again (as object ids are not), so that a redo brings
// the object back under its name without meeting a later one. A step may advance it only by
// the names its new objects took; neither undo nor redo moves it, and every other byte the
// window saves comes back exactly.

#include "support/EditingPlan.h"
#include "support/SavedPlanBytes.h"

#include "geometry/Records.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "model/UndoRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class CUndoTrail {
public:
    // The saved bytes name the joints by their ids unless asked to rank them (SavePlanBytes).
    CUndoTrail(CDrawWnd& window, bool savedBytes, JOINT_IDS jointIds = JOINT_IDS::Exact)
        : m_window(window), m_savedBytes(savedBytes), m_jointIds(jointIds)
    {
        Restart();
    }

    // The plan as it stands becomes the only state: nothing before it can be undone.
    void Restart()
    {
        m_states.clear();
        m_states.push_back(Take("the first plan"));
        m_at = 0;
        SetMemory(m_states[0].saved);
    }
    bool CanUndo() const { return m_at > 0; }
    bool CanRedo() const { return m_at + 1 < m_states.size(); }
    // The window's own undo; afterwards only this step can be redone.
    void Undo()
    {
        m_window.Undo();
        --m_at;
        m_states.resize(m_at + 2);
        // A position between the undo steps of one command: the plan undo first gives there.
        STATE& state = m_states[m_at];
        if (!state.known && m_window.GetUndoCurrent() == state.position)
            state = Take(state.madeBy);
    }
    void Redo()
    {
        m_window.Redo();
        ++m_at;
    }
    // Whether the window's history left the current state (a step made records).
    bool Moved() const { return m_window.GetUndoCurrent() != m_states[m_at].position; }
    // The plan as it stands is the state after a step that made records; what redo could
    // reach is gone. A step that made several undo steps (a clone placed twice, a curve
    // turned into pieces one by one) has a state at each position between, found from the
    // records' numbering; as only the step undone last can be redone, the plan at such a
    // position is the one undo first gives there. The last of them is taken at once: one
    // undo, then the redo must give back the plan the step left. "" or the differences.
    std::string Stepped(const std::string& madeBy)
    {
        const int32_t before = m_states[m_at].position;
        m_states.resize(m_at + 1);
        STATE after = Take(madeBy);
        std::string counted;
        if (m_savedBytes && m_states[m_at].known)
            counted = CompareNamingCounters(m_states[m_at].saved, after.saved, &m_memory);
        SetMemory(after.saved);
        if (!counted.empty())
            counted = madeBy + ", the naming counters:\n" + counted;
        std::vector<int32_t> between;
        int32_t position = after.position;
        while (position > before) {
            position -= m_window.GetUndoRecord(position - 1)->GetGroupIndex() + 1;
            if (position > before)
                between.insert(between.begin(), position);
        }
        if (position != before)
            return madeBy + ": an undo step of it reaches below the position it started from\n";
        for (int32_t at : between) {
            STATE unknown;
            unknown.position = at;
            unknown.known = false;
            unknown.madeBy = madeBy + " (its undo step to " + std::to_string(at) + ")";
            m_states.push_back(std::move(unknown));
            ++m_at;
        }
        m_states.push_back(std::move(after));
        ++m_at;
        if (between.empty())
            return counted;
        Undo();
        std::string diff = Check();
        Redo();
        diff += Check();
        return counted + (diff.empty() ? "" : madeBy + ", undone once and redone:\n" + diff);
    }
    size_t At() const { return m_at; }
    size_t Size() const { return m_states.size(); }
    // What made the current state.
    const std::string& MadeBy() const { return m_states[m_at].madeBy; }

    // The window against the current state: "" when they are alike.
    std::string Check() const { return Compare(m_states[m_at]); }
    // Every step undone in turn back to the first plan, each time compared with the state
    // before it; the first difference, with the step that was undone.
    std::string UndoAll()
    {
        while (m_at > 0) {
            const std::string undone = m_states[m_at].madeBy;
            Undo();
            if (std::string diff = Check(); !diff.empty())
                return "undoing " + undone + " (back to state " + std::to_string(m_at) + "):\n" + diff;
        }
        return "";
    }
    // After UndoAll: redo gives the state after the first step.
    std::string RedoFirst()
    {
        if (!CanRedo())
            return "";
        Redo();
        return Check();
    }

private:
    struct STATE {
        int32_t position = 0;
        bool known = true;   // false: only the position is known yet
        SAVED_PLAN saved;
        PLAN_SNAPSHOT snapshot;
        std::vector<POINT2D> contour;
        std::vector<std::string> layers;   // name, on, locked, id of each, in table order
        std::string madeBy;
    };
    STATE Take(const std::string& madeBy) const
    {
        STATE s;
        s.position = m_window.GetUndoCurrent();
        if (m_savedBytes)
            s.saved = SavePlanBytes(m_window, m_jointIds);
        s.snapshot = TakePlanSnapshot(m_window);
        s.contour = m_window.GetContour();
        s.layers = Layers();
        s.madeBy = madeBy;
        return s;
    }
    std::vector<std::string> Layers() const
    {
        std::vector<std::string> out;
        const CLayerTable& table = m_window.GetLayerTable();
        for (int i = 0; i < table.GetCount(); ++i) {
            const CLayer* layer = table.GetLayer(i);
            out.push_back(layer->GetName() + (layer->IsOn() ? " on" : " off") + (layer->IsLocked() ? " locked " : " ") +
                          std::to_string(layer->GetId()));
        }
        return out;
    }
    std::string Compare(const STATE& expected) const
    {
        std::string diff;
        if (m_window.GetUndoCurrent() != expected.position)
            diff += "undo position " + std::to_string(m_window.GetUndoCurrent()) + ", expected " +
                    std::to_string(expected.position) + "\n";
        if (!expected.known)
            return diff;
        if (m_savedBytes)
            diff += CompareSavedPlans(expected.saved, SavePlanBytes(m_window, m_jointIds), &m_memory);
        diff += ComparePlans(expected.snapshot, TakePlanSnapshot(m_window));
        const std::vector<POINT2D>& contour = m_window.GetContour();
        bool sameContour = contour.size() == expected.contour.size();
        for (size_t i = 0; sameContour && i < contour.size(); ++i)
            sameContour = contour[i].x == expected.contour[i].x && contour[i].y == expected.contour[i].y;
        if (!sameContour)
            diff += "the story contour differs (" + std::to_string(contour.size()) + " points, expected " +
                    std::to_string(expected.contour.size()) + ")\n";
        if (Layers() != expected.layers)
            diff += "the layer table differs\n";
        return diff;
    }

    CDrawWnd& m_window;
    bool m_savedBytes;
    JOINT_IDS m_jointIds;
    std::vector<STATE> m_states;
    size_t m_at = 0;
    // The placing memory as the last step left it.
    SAVED_PLAN m_memory;
    void SetMemory(const SAVED_PLAN& saved)
    {
        m_memory.counters = saved.counters;
        m_memory.axisNaming = saved.axisNaming;
    }
};
