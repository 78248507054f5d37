#include "model/UndoRecord.h"

#include "model/Project.h"
#include "platform/StringTable.h"

#include <algorithm>

CUndoRecord::CUndoRecord()
{
    if (const CProject* project = CurrentProject())
        m_workingMode = project->GetWorkingMode();
}

void CUndoRecord::RestoreWorkingMode()
{
    CProject* project = CurrentProject();
    if (project && project->GetWorkingMode() != m_workingMode)
        project->ToggleWorkingMode();
}

void CUndoRecord::AddJoinMarks(const std::vector<TRIM_MARKS>& marks)
{
    for (const TRIM_MARKS& mark : marks) {
        auto kept = std::find_if(m_joinMarks.begin(), m_joinMarks.end(),
                                 [&mark](const TRIM_MARKS& m) { return m.objectId == mark.objectId; });
        if (kept == m_joinMarks.end())
            m_joinMarks.push_back(mark);
        else
            kept->after = mark.after;
    }
}

std::string CUndoRecord::UndoHalf(int textId)
{
    const std::string& text = ResText(textId);
    return text.substr(0, text.find('\n'));
}

std::string CUndoRecord::RedoHalf(int textId)
{
    const std::string& text = ResText(textId);
    const size_t lineBreak = text.find('\n');
    return lineBreak == std::string::npos ? std::string() : text.substr(lineBreak);
}
