#pragma once
// The every-kind plan with one object of each kind it lacks set apart beside it, for the
// tests that run many commands over a plan holding everything: a strip foundation, a text,
// an arc, a freehand line, a dimension, a roof, a stair, an axis, a bar, a library object and
// a footing under the first column, and the story contour round the rectangle. Every record
// of the settings block comes back as it was when the test ends (the commands and sheets the
// tests drive write their kinds' defaults).

#include "EditingTestSupport.h"

#include "architecture/LibraryFile.h"
#include "architecture/LibraryObject.h"
#include "architecture/Roof.h"
#include "drafting/Arc.h"
#include "drafting/Dimension.h"
#include "drafting/FreehandLine.h"
#include "drafting/Reinforcement.h"
#include "drafting/Text.h"
#include "model/Settings.h"
#include "stair/Stair.h"
#include "stair/StairDefinition.h"
#include "structure/Axis.h"
#include "structure/Column.h"
#include "structure/SingleFooting.h"
#include "structure/StripFoundation.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <memory>
#include <string>
#include <vector>

// Every record of the settings block.
inline std::vector<SettingsRecord> EverySettingsRecord()
{
    std::vector<SettingsRecord> records;
    for (int record = 0; record < SETTINGS_RECORD_COUNT; ++record)
        records.push_back(SettingsRecord(record));
    return records;
}

class FullPlanTest : public EditingTest {
protected:
    FullPlanTest() : m_previousFolder(GetProgramFolder())
    {
        SetProgramFolder(SourceDir() + "/data");
        ClearLibraryCache();
        auto* strip = new CStripFoundation(window, OBJ_STRIP_FOUNDATION);
        strip->SetVertexXY(0, 14, 14);
        strip->SetVertexXY(1, 22, 14);
        Add(strip);

        auto* text = new CText(window);
        text->SetText("AB");
        text->SetLetterHeight(0.5);
        text->SetVertexXY(0, 25, 20);
        text->SetPlanAngle(15);
        Add(text);
        auto* arc = new CArc(window);
        arc->SetVertexXY(0, 32, 20);
        arc->SetVertexXY(1, 28, 20);
        arc->SetVertexXY(2, 30, 22);
        arc->FitThroughPoints();
        Add(arc);
        auto* stroke = new CFreehandLine(window);
        for (const POINT2D& p : {POINT2D{24, 24}, POINT2D{25, 25.3}, POINT2D{26.7, 24.6}, POINT2D{27.1, 26}})
            stroke->AppendPoint(p.x, p.y);
        stroke->SetVertexXY(0, 24, 24);
        stroke->SetVertexXY(1, 27.1, 26);
        Add(stroke);
        auto* dimension = new CDimension(window, 22);
        dimension->SetVertexXY(0, 30, 25);
        dimension->SetVertexXY(1, 36, 25);
        dimension->AddDetailPoint(30, 24);
        dimension->AddDetailPoint(33, 24);
        Add(dimension);
        auto* roof = new CRoof(window);
        roof->AddEdge(28, 2, 36, 2, 30);
        roof->AddEdge(36, 2, 36, 8, 30);
        roof->AddEdge(36, 8, 28, 8, 30);
        roof->AddEdge(28, 8, 28, 2, 30);
        Add(roof);
        auto definition = std::make_unique<CStairDefinition>();
        definition->ReadText(SourceDir() + "/data/STAIR/DUZ.TWR");
        auto* stair = new CStair(window, std::move(definition));
        stair->SetVertexXY(0, 32, 17);
        Add(stair);
        auto* axis = new CAxis(window);
        axis->SetExtendToBorder(false);
        axis->SetVertexXY(0, 1, 28);
        axis->SetVertexXY(1, 12, 28);
        axis->SetName("A");
        Add(axis);
        auto* bar = new CReinforcement(window);
        bar->SetSegments({1.0, 2.0}, {0.0, 90.0});
        bar->SetVertexXY(0, 37, 20);
        Add(bar);
        CRawRecord library = TheSettings().Record(LIBRARY_DEFAULTS);
        library.SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, "MASA1.ZLB");
        library.SetInt(LibraryField::InsertionMode, 0);
        library.SetDouble(LibraryField::Angle, 0.0);
        auto* item = new CLibraryObject(window);
        item->SetVertexXY(0, 14, 22);
        Add(item);
        auto* footing = new CSingleFooting(window);
        footing->AssignNewId();
        footing->SetPlacement(0, 0);
        footing->SetWidth(1.5);
        footing->SetHeight(1.5);
        footing->AddParent(*Object(plan.columns[0]), true);
        window->GetObjects().Add(footing);
        footing->FinishGeometry();
        window->SetContour({{-1, -1}, {11, -1}, {11, 7}, {-1, 7}});
        window->Regenerate();
    }
    ~FullPlanTest() override
    {
        SetProgramFolder(m_previousFolder);
        ClearLibraryCache();
    }

    void Add(CDrawObject* object)
    {
        object->AssignNewId();
        window->GetObjects().Add(object);
        object->ConnectRestored();
        object->Regenerate();
        object->UpdateExtents();
    }

private:
    // Kept before the plan's own settings are made.
    CSettingsRecordGuard m_savedSettings{EverySettingsRecord()};
    std::string m_previousFolder;
};
