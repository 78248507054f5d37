#pragma once
// CProject: the open project. What the drawing objects and joints need of it: the working
// mode that hides objects of the other mode, and the two counters from which every object id
// and every joint id of the project is taken.
//
// The project currently open is reachable from the model through CurrentProject(); the
// application sets it when it opens, creates or closes a project.

#include <cstdint>

class CProject {
public:
    enum : int32_t { MODE_ARCHITECTURAL = 0, MODE_FORMWORK = 1 };

    CProject() = default;
    virtual ~CProject() = default;
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    // 0 architectural, 1 formwork plan.
    int32_t GetWorkingMode() const { return m_workingMode; }
    void SetWorkingMode(int32_t mode) { m_workingMode = mode; }
    // Switches between the two working modes (undo records restore the mode of their time).
    void ToggleWorkingMode()
    {
        m_workingMode = m_workingMode == MODE_FORMWORK ? MODE_ARCHITECTURAL : MODE_FORMWORK;
    }

    // Takes the next object id (joint id) and advances the counter.
    int32_t TakeNextObjectId() { return m_nextObjectId++; }
    int32_t TakeNextNodeId() { return m_nextNodeId++; }
    int32_t GetNextObjectId() const { return m_nextObjectId; }
    void SetNextObjectId(int32_t id) { m_nextObjectId = id; }
    int32_t GetNextNodeId() const { return m_nextNodeId; }
    void SetNextNodeId(int32_t id) { m_nextNodeId = id; }

private:
    int32_t m_workingMode = MODE_ARCHITECTURAL;
    int32_t m_nextObjectId = 1;
    int32_t m_nextNodeId = 1;
};

// The open project, null when none is open.
CProject* CurrentProject();
void SetCurrentProject(CProject* project);
