#include "model/Project.h"

namespace {
CProject* g_currentProject = nullptr;
}

CProject* CurrentProject()
{
    return g_currentProject;
}

void SetCurrentProject(CProject* project)
{
    g_currentProject = project;
}
