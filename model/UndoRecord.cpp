#include "model/UndoRecord.h"

#include "model/Project.h"
#include "platform/StringTable.h"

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
