/*
 * Holds the data of one story together with its plan window, and stores both in a binary file. The
 * reading constructor and Write pass through the same fields in the same order, so a change in one
 * needs its counterpart in the other. Moving a floor trades height between this story and the one
 * below, which has the next higher index in the project. Copies share one window through a shared
 * pointer.
 */
#include "model/Story.h"

#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"
#include "model/DrawWnd.h"

#include <cmath>

CStory::CStory(const std::string& name, CProject* project, bool withWindow)
    : m_project(project), m_name(Utf8Truncate(name, kNameField - 1))
{
    valueTriples[1][1] = 0.3;
    if (withWindow)
        CreateWindow();
}

CStory::CStory(ZEL_FILE& file, CProject* project) : m_project(project)
{
    file.ReadString(m_name, kNameField);
    file.ReadCoordinate(m_elevation);
    file.ReadCoordinate(m_height);
    file.ReadInt(m_number);
    for (auto& triple : valueTriples)
        for (double& v : triple)
            file.ReadDouble(v);
    // Row by row: element k of each of the three columns.
    for (size_t k = 0; k < valueRows[0].size(); ++k)
        for (auto& column : valueRows)
            file.ReadDouble(column[k]);
    file.ReadString(secondText, kSecondTextField);
    file.ReadByte(flag);
    for (double& v : factors)
        file.ReadDouble(v);
    for (uint8_t& v : flags)
        file.ReadByte(v);
    // When either table fails to read, construction ends early: the plan is not read and m_window
    // stays null, so users of the window must allow for that.
    if (!tableA.Read(file) || !tableB.Read(file))
        return;
    // Needs m_name, which is why the window is made after the name has been read.
    CreateWindow();
    m_window->ReadBinary(file);
}

CStory::~CStory()
{
    // A window that a copy still shares outlives this story: it must not point back at it.
    if (m_window && m_window->GetStory() == this)
        m_window->SetStory(nullptr);
}

void CStory::CreateWindow()
{
    m_window = std::make_shared<CDrawWnd>(this, kWindowIconId, m_name,
                                          ProjectHost().GetLayerTable());
    m_window->SetWindowKind(CDrawWnd::KIND_STORY_PLAN);
}

void CStory::Write(ZEL_FILE& file) const
{
    file.WriteString(m_name, kNameField);
    file.WriteDouble(m_elevation);
    file.WriteDouble(m_height);
    file.WriteInt(m_number);
    for (const auto& triple : valueTriples)
        for (double v : triple)
            file.WriteDouble(v);
    for (size_t k = 0; k < valueRows[0].size(); ++k)
        for (const auto& column : valueRows)
            file.WriteDouble(column[k]);
    file.WriteString(secondText, kSecondTextField);
    file.WriteByte(flag);
    for (double v : factors)
        file.WriteDouble(v);
    for (uint8_t v : flags)
        file.WriteByte(v);
    tableA.Write(file);
    tableB.Write(file);
    if (m_window) {
        m_window->WriteBinary(file);
    } else {
        // A story made without a window is stored with an empty plan, so the file reads back.
        CDrawWnd empty(nullptr, kWindowIconId, m_name, ProjectHost().GetLayerTable());
        empty.SetWindowKind(CDrawWnd::KIND_STORY_PLAN);
        empty.WriteBinary(file);
    }
}

void CStory::SetName(const std::string& name)
{
    m_name = Utf8Truncate(name, kNameField - 1);
}

bool CStory::SetHeight(double height)
{
    // Rounding noise down to -1e-7 passes and is stored as it is.
    if (height < -1e-7)
        return false;
    m_height = height;
    return true;
}

// With two or more stories the top of this one stays put while its floor moves. Raising a floor
// from 3 to 3.5 gives d = 0.5: a height of 3 becomes 2.5, and the story below grows from 3 to 3.5.
// A lone story keeps its height, so its top moves along.
bool CStory::SetElevation(double elevation)
{
    const int32_t count = m_project ? m_project->GetStoryCount() : 0;
    const int32_t i = m_project ? m_project->IndexOfStory(this) : 0;
    const double d = elevation - m_elevation;
    if (count >= 2) {
        // The floor may not rise above the story's top.
        if (d - (std::fabs(d) + 1.0) * 1e-7 > m_height)
            return false;
        m_height -= d;
    }
    // The lowest story has index count - 1 and nothing beneath it to adjust.
    if (i < count - 1) {
        CStory* below = m_project->GetStory(i + 1);
        const double h = below->m_height + d;
        if (h < -1e-7) {
            // This story's height was already reduced above, so a refusal here adds d back.
            // Lowering by 4 over a story 3 high gives -1 and ends here.
            if (count >= 2)
                m_height += d;
            return false;
        }
        below->m_height = h;
    }
    m_elevation = elevation;
    // Called last, when both heights and the new elevation are in place.
    if (m_project)
        m_project->UpdateElevations();
    return true;
}

void CStory::OpenWindow(bool maximise)
{
    if (m_window && !m_window->FrameExists())
        ProjectHost().CreateFrame(*m_window, maximise);
}

void CStory::CopyDataTo(CStory& destination) const
{
    if (&destination == this)
        return;
    destination.m_name = m_name;
    // Both stories now own the same window, but its back pointer is not changed here; the
    // destructor therefore checks whom it names before clearing it.
    destination.m_window = m_window;
    destination.m_elevation = m_elevation;
    destination.m_height = m_height;
    destination.m_number = m_number;
    destination.m_project = m_project;
    destination.valueTriples = valueTriples;
    destination.valueRows = valueRows;
    destination.secondText = secondText;
    destination.flag = flag;
    destination.factors = factors;
    destination.flags = flags;
    tableA.CopyTo(destination.tableA);
    tableB.CopyTo(destination.tableB);
}
