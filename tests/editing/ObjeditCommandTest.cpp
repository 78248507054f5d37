// OBJEDIT and GETSET through scripted sheets (the tests install their own sheet runners and
// put the previous ones back): a multiple edit carries only the changed fields, each wall
// keeping its height, colour and alignment; an explicit offset reaches every wall; other
// kinds are left out; one undo step; the defaults never change; the single pick; an object
// edited alone is put back from its copy on Cancel; GETSET by pick and by selection; the
// field-by-field carry and the StoreDefaults / LoadDefaults round trip of the plan's kinds.

#include "EditingTestSupport.h"

#include "architecture/WallDialogs.h"
#include "drafting/Line.h"
#include "editing/GetsetCommand.h"
#include "editing/ObjectSettingsEdit.h"
#include "editing/ObjeditCommand.h"
#include "model/SettingsFields.h"

#include <array>
#include <cstring>

namespace {

// What the scripted wall sheet does: nothing on Cancel, else the given values into the record.
struct SHEET_SCRIPT {
    bool ok = true;
    double thickness = -1.0;   // -1: left as it is
    double delta = -1.0;
    int runs = 0;
};
SHEET_SCRIPT g_sheet;

bool ScriptedWallSheet(CDrawWnd*)
{
    ++g_sheet.runs;
    if (!g_sheet.ok)
        return false;
    CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
    if (g_sheet.thickness >= 0.0)
        r.SetDouble(WallField::Thickness, g_sheet.thickness);
    if (g_sheet.delta >= 0.0)
        r.SetDouble(WallField::Delta, g_sheet.delta);
    return true;
}

}  // namespace

class ObjeditTest : public EditingTest {
protected:
    ObjeditTest() : m_previous(SetWallSettingsSheetRunner(&ScriptedWallSheet)) { g_sheet = {}; }
    ~ObjeditTest() override { SetWallSettingsSheetRunner(m_previous); }

    // Three walls apart from the plan: flush left, centred and flush right, each with its
    // own height and colour.
    std::vector<CWall*> ThreeWalls(double x = 0.0)
    {
        std::vector<CWall*> walls = {&AddWall({{x, 12}, {x + 6, 12}, 0.2, 0.0}),
                                     &AddWall({{x, 15}, {x + 6, 15}, 0.2, 0.1}),
                                     &AddWall({{x, 18}, {x + 6, 18}, 0.2, 0.2})};
        for (size_t i = 0; i < walls.size(); ++i) {
            walls[i]->SetHeight(2.5 + double(i));
            walls[i]->SetColour(int32_t(3 + i));
        }
        window->Regenerate();
        return walls;
    }
    static std::vector<uint8_t> WallRecord()
    {
        const CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
        return {r.Data(), r.Data() + r.Size()};
    }

    WallSettingsSheetRunner m_previous;
};

TEST_F(ObjeditTest, SeveralWallsTakeOnlyTheChangedValues)
{
    struct Case {
        const char* name;
        double thickness, delta;               // what the sheet sets (-1: kept)
        std::array<double, 3> thicknesses, deltas;
    };
    const Case cases[] = {
        // Thickness only: each wall keeps its own alignment, height and colour.
        {"thickness only", 0.3, -1.0, {0.3, 0.3, 0.3}, {0.0, 0.15, 0.3}},
        // An offset typed in the sheet is applied as it is to every wall.
        {"explicit offset", -1.0, 0.05, {0.2, 0.2, 0.2}, {0.05, 0.05, 0.05}},
    };
    double x = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CWall*> walls = ThreeWalls(x);
        x += 10.0;
        std::vector<int32_t> ids;
        for (CWall* wall : walls)
            ids.push_back(wall->GetId());
        const std::vector<uint8_t> defaults = WallRecord();
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        const int32_t records = window->GetUndoCurrent();
        g_sheet = {true, c.thickness, c.delta, 0};
        // A line in the selection is of another type and stays as it is (objects are taken in
        // the window's order, by id: the walls come first).
        auto* line = new CLine(window);
        line->AssignNewId();
        line->SetVertexXY(0, x, 20);
        line->SetVertexXY(1, x + 1, 20);
        window->GetObjects().Add(line);
        line->ConnectToNodes();
        const PLAN_SNAPSHOT withLine = TakePlanSnapshot(*window);
        SelectObjects({ids[0], line->GetId(), ids[1], ids[2]});
        Start(CObjeditCommand::ID_OBJEDIT);
        EXPECT_FALSE(Running());
        EXPECT_EQ(g_sheet.runs, 1);
        for (size_t i = 0; i < 3; ++i) {
            auto* wall = static_cast<CWall*>(Object(ids[i]));
            EXPECT_NEAR(wall->GetThickness(), c.thicknesses[i], 1e-12) << i;
            EXPECT_NEAR(wall->GetDelta(), c.deltas[i], 1e-12) << i;
            EXPECT_NEAR(wall->GetHeight(), 2.5 + double(i), 1e-12) << i;
            EXPECT_EQ(wall->GetColour(), int32_t(3 + i)) << i;
            EXPECT_FALSE(wall->IsSelected());
        }
        EXPECT_EQ(WallRecord(), defaults) << "the defaults for new walls";
        EXPECT_NEAR(line->X(1), x + 1, 1e-12);
        EXPECT_EQ(window->GetUndoCurrent(), records + 1);
        EXPECT_FALSE(IsObjectEditing());
        window->Undo();
        EXPECT_EQ(ComparePlans(withLine, TakePlanSnapshot(*window)), "");
        (void)before;
    }
}

TEST_F(ObjeditTest, CancelAndSinglePickLeaveDefaultsAndRecordOneStep)
{
    const std::vector<CWall*> walls = ThreeWalls();
    const std::vector<uint8_t> defaults = WallRecord();
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    // Cancel in the sheet: nothing changes, no step.
    g_sheet = {false, 0.4, -1.0, 0};
    SelectObjects({walls[0]->GetId(), walls[1]->GetId()});
    Start(CObjeditCommand::ID_OBJEDIT);
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
    EXPECT_EQ(WallRecord(), defaults);

    // Nothing selected: each pick edits one object, the command stays.
    g_sheet = {true, 0.4, -1.0, 0};
    Start(CObjeditCommand::ID_OBJEDIT);
    EXPECT_EQ(status.Last(), Text(CObjeditCommand::IDS_PICK));
    Click(3, 15);
    EXPECT_TRUE(Running());
    EXPECT_NEAR(walls[1]->GetThickness(), 0.4, 1e-12);
    EXPECT_NEAR(walls[0]->GetThickness(), 0.2, 1e-12);
    EXPECT_EQ(WallRecord(), defaults);
    EXPECT_EQ(window->GetUndoCurrent(), 1);
    Click(3, 25);   // nothing there
    EXPECT_EQ(g_sheet.runs, 1);
    Key(27);
    window->Undo();
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
}

TEST_F(ObjeditTest, ObjectEditedAloneIsPutBackFromItsCopyOnCancel)
{
    // The block stands in for a kind whose sheet edits the object's own definition.
    static bool accept = false;
    OBJECT_SETTINGS_EDITOR alone;
    alone.editsAlone = true;
    alone.run = [](CDrawObject& object, bool) {
        object.Move(1.0, 0.0, true);   // the sheet changes the object itself
        return accept;
    };
    const OBJECT_SETTINGS_EDITOR previous = SetObjectSettingsEditor(OBJ_BLOCK, alone);
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        accept = ok;
        SelectObjects({plan.block});
        Start(CObjeditCommand::ID_OBJEDIT);
        EXPECT_FALSE(Running());
        ASSERT_NE(Object(plan.block), nullptr) << "the same id";
        EXPECT_NEAR(Object(plan.block)->X(0), ok ? 21.0 : 20.0, 1e-12);
        EXPECT_EQ(window->GetUndoCurrent(), ok ? 3 : 0);
    }
    window->Undo();
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
    SetObjectSettingsEditor(OBJ_BLOCK, previous);
}

TEST_F(ObjeditTest, GetsetTakesThePickedOrSelectedObjectsValues)
{
    const std::vector<CWall*> walls = ThreeWalls();
    walls[1]->SetThickness(0.33);
    Start(CGetsetCommand::ID_GETSET);
    EXPECT_EQ(status.Last(), Text(CGetsetCommand::IDS_PICK));
    Click(3, 15);
    EXPECT_FALSE(Running());
    EXPECT_NEAR(TheSettings().Record(WALL_DEFAULTS).GetDouble(WallField::Thickness), 0.33, 1e-12);
    EXPECT_NEAR(TheSettings().Record(WALL_DEFAULTS).GetDouble(WallField::Height), 3.5, 1e-12);

    SelectObjects({walls[2]->GetId()});
    Start(CGetsetCommand::ID_GETSET);
    EXPECT_EQ(status.Last(), Text(CGetsetCommand::IDS_TAKEN));
    EXPECT_FALSE(Running());
    EXPECT_FALSE(walls[2]->IsSelected());
    EXPECT_NEAR(TheSettings().Record(WALL_DEFAULTS).GetDouble(WallField::Delta), 0.2, 1e-12);

    // An empty click ends the command without a change or a message.
    const std::vector<uint8_t> defaults = WallRecord();
    Start(CGetsetCommand::ID_GETSET);
    Click(30, 28);
    EXPECT_FALSE(Running());
    EXPECT_EQ(status.Last(), Text(CGetsetCommand::IDS_PICK));
    EXPECT_EQ(WallRecord(), defaults);
}

TEST(SettingsFieldsTest, ChangedFieldsTravelWholeAndNothingElse)
{
    CSettings before;
    CSettings after = before;
    CRawRecord changed = after.Record(WALL_DEFAULTS);
    changed.SetDouble(WallField::Thickness, 0.35);
    changed.SetByte(WallField::PlasterOn, 1);
    changed.SetText(WallField::Texture, WallField::TextureSize, "tugla");
    CSettings target = before;
    CRawRecord own = target.Record(WALL_DEFAULTS);
    own.SetDouble(WallField::Weight, 123.0);
    own.SetDouble(WallField::PlasterThickness, 0.02);
    own.SetDouble(WallField::Height, 2.75);
    CarryChangedFields(before, after, target);
    const CRawRecord r = target.Record(WALL_DEFAULTS);
    EXPECT_EQ(r.GetDouble(WallField::Thickness), 0.35);
    EXPECT_EQ(r.GetByte(WallField::PlasterOn), 1);
    EXPECT_EQ(r.GetText(WallField::Texture, WallField::TextureSize), "tugla");
    // The neighbours of the changed byte and the other fields stay the object's own (a copy
    // by 8-byte units took the weight's neighbours and the plaster thickness along).
    EXPECT_EQ(r.GetDouble(WallField::Weight), 123.0);
    EXPECT_EQ(r.GetDouble(WallField::PlasterThickness), 0.02);
    EXPECT_EQ(r.GetDouble(WallField::Height), 2.75);
    ASSERT_NE(FindSettingsFields(WALL_DEFAULTS), nullptr);
    ASSERT_NE(FindSettingsFields(BEAM_DEFAULTS), nullptr);
}

TEST_F(ObjeditTest, StoreThenLoadDefaultsLeavesEveryKindsRecordUnchanged)
{
    const CSettings saved = TheSettings();
    std::vector<int32_t> ids = plan.columns;
    ids.insert(ids.end(), plan.walls.begin(), plan.walls.end());
    ids.insert(ids.end(), plan.beams.begin(), plan.beams.end());
    ids.insert(ids.end(), {plan.slab, plan.door, plan.lines[0]});
    for (int32_t id : ids) {
        CDrawObject* object = Object(id);
        SCOPED_TRACE(object->GetType());
        object->StoreDefaults();
        const CSettings stored = TheSettings();
        std::unique_ptr<CDrawObject> copy = object->Clone();
        copy->LoadDefaults();
        copy->StoreDefaults();
        EXPECT_TRUE(TheSettings() == stored);
    }
    TheSettings() = saved;
}
