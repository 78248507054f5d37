#pragma once
// Shared set-up of the project tests: a host with its own pen and layer tables that records
// what is asked of the frames, a scripted modal driver and a recording status bar, the
// program's settings blocks kept and put back, a temporary folder, and a sample project
// with two stories, lines, arcs, circles, a further window and a section line.

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Line.h"
#include "model/LayerTable.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/ZelTestSupport.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StatusBar.h"
#include "platform/StringTable.h"
#include "support/TestEnvironment.h"
#include "model/DrawWnd.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class CTestProjectHost : public CPlainProjectHost {
public:
    CDrawWnd* GetActiveDrawWnd() override { return active; }
    void CreateFrame(CDrawWnd& window, bool /*maximise*/) override
    {
        window.SetFrameExists(true);
        created.push_back(&window);
    }
    void ActivateFrame(CDrawWnd& window) override { activated.push_back(&window); }
    void CloseFrame(CDrawWnd& window) override
    {
        window.SetFrameExists(false);
        closed.push_back(&window);
    }
    CDrawWnd* active = nullptr;
    std::vector<CDrawWnd*> created;
    std::vector<CDrawWnd*> activated;
    std::vector<CDrawWnd*> closed;
};

class ProjectTest : public ::testing::Test {
protected:
    ProjectTest()
        : m_settings(TheSettings()), m_extra(TheSettingsExtra()), m_options(TheGeneralOptions()),
          m_previousProject(CurrentProject()), m_driverScope(driver), m_statusScope(status),
          m_hostScope(host)
    {
    }
    ~ProjectTest() override
    {
        SetCurrentProject(m_previousProject);
        TheSettings() = m_settings;
        TheSettingsExtra() = m_extra;
        TheGeneralOptions() = m_options;
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : driver.Boxes())
            texts.push_back(shown.text);
        return texts;
    }
    static std::string Formatted(int id, const std::string& argument)
    {
        std::string text = ResText(id);
        const size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, argument);
        return text;
    }
    // The names in the temporary folder.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.Path().c_str())) {
            while (const dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    names.emplace_back(e->d_name);
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A line of the window with the project's next id, attached to joints at its ends.
    static CLine* AddLine(CDrawWnd* window, double x1, double y1, double x2, double y2)
    {
        auto line = std::make_unique<CLine>(window);
        line->SetVertex(0, x1, y1, 0.0);
        line->SetVertex(1, x2, y2, 0.0);
        line->AssignNewId();
        CLine* result = line.get();
        window->GetObjects().Add(line.release());
        result->ConnectRestored();
        return result;
    }
    static CArc* AddArc(CDrawWnd* window, double cx, double cy, double r)
    {
        auto arc = std::make_unique<CArc>(window);
        arc->SetVertex(0, cx + r, cy, 0.0);
        arc->SetVertex(1, cx - r, cy, 0.0);
        arc->SetVertex(2, cx, cy + r, 0.0);
        arc->FitThroughPoints();
        arc->AssignNewId();
        CArc* result = arc.get();
        window->GetObjects().Add(arc.release());
        result->ConnectRestored();
        return result;
    }
    static CCircle* AddCircle(CDrawWnd* window, double cx, double cy, double r)
    {
        auto circle = std::make_unique<CCircle>(window);
        circle->SetVertex(0, cx, cy, 0.0);
        circle->SetVertex(1, cx + r, cy, 0.0);
        circle->SetRadius(r);
        circle->AssignNewId();
        CCircle* result = circle.get();
        window->GetObjects().Add(circle.release());
        result->ConnectRestored();
        return result;
    }

    // Two stories ("1. KAT" above the ground floor), lines, arcs and circles on both, a
    // further window with a line, a section line, project information, numeric tables and
    // carried story values that differ from the defaults. The project is made current.
    std::unique_ptr<CProject> MakeSampleProject(int extraLines = 0)
    {
        auto project = std::make_unique<CProject>("Örnek Proje");
        SetCurrentProject(project.get());
        CStory* top = project->InsertStory(0, true);
        top->SetName("1. KAT");
        top->GetWindow()->SetName("1. KAT");
        project->UpdateElevations();
        top->valueTriples[3][2] = 4.5;
        top->valueRows[2][13] = -1.25;
        top->secondText = "ikinci";
        top->flags[5] = 1;
        top->tableA.SetRowCount(2);
        top->tableA.SetValue(1, 6, 9.75);
        top->tableB.secondValue = 3.5;

        CDrawWnd* ground = project->GetStory(1)->GetWindow();
        AddLine(ground, 0, 0, 5, 0);
        AddLine(ground, 5, 0, 5, 4);
        AddArc(ground, 2, 2, 1.5);
        AddCircle(ground, 8, 8, 0.75);
        CDrawWnd* upper = top->GetWindow();
        AddLine(upper, 0, 0, 0, 6);
        AddCircle(upper, 1, 1, 0.5);
        AddArc(upper, -3, 1, 2);
        for (int i = 0; i < extraLines; ++i)
            AddLine(ground, i, 10, i + 0.5, 12);

        auto further = std::make_shared<CDrawWnd>(nullptr, CProject::kPlainWindowIconId, "KESİT 1",
                                                  host.GetLayerTable());
        AddLine(further.get(), 1, 2, 3, 4);
        project->AddFurtherWindow(further);

        SECTION_LINE section;
        section.points = {{0.0, -1.0}, {5.0, -1.0}, {5.0, 6.0}};
        section.settings.fill(0x5A);
        project->sectionLines.push_back(section);
        project->infoTexts[0] = "İstanbul";
        project->infoTexts[6] = "Konut";
        project->constructionArea = 120.5;
        project->totalStories = 2;
        project->tableA.SetRowCount(1);
        project->tableA.SetValue(0, 4, 2.5);
        project->reservedFlags[1] = 1;
        project->nextSectionNumber = 2;
        return project;
    }

    CScriptedModalDriver driver;
    CRecordingStatusSink status;
    CTestProjectHost host;
    CTempDir dir;

private:
    CSettings m_settings;
    CSettingsExtra m_extra;
    GENERAL_OPTIONS m_options;
    CProject* m_previousProject;
    CModalDriverScope m_driverScope;
    CStatusSinkScope m_statusScope;
    CProjectHostScope m_hostScope;
};
