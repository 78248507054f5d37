// OBJEDIT and GETSET through scripted sheets (the tests install their own sheet runners and
// put the previous ones back): a multiple edit carries only the changed fields, each wall
// keeping its height, colour and alignment; an explicit offset reaches every wall; other
// kinds are left out; one undo step; the defaults never change; the single pick; an object
// edited alone is put back from its copy on Cancel; GETSET by pick and by selection; the
// field-by-field carry and the StoreDefaults / LoadDefaults round trip of the plan's kinds.

#include "EditingTestSupport.h"

#include "architecture/LibraryObject.h"
#include "architecture/Roof.h"
#include "architecture/RoofPlane.h"
#include "architecture/WallDialogs.h"
#include "drafting/Arc.h"
#include "drafting/BitmapObject.h"
#include "drafting/Circle.h"
#include "drafting/Dimension.h"
#include "drafting/FreehandLine.h"
#include "drafting/Hatch.h"
#include "drafting/Label.h"
#include "drafting/LevelMark.h"
#include "drafting/Line.h"
#include "drafting/SectionLevelMark.h"
#include "drafting/Text.h"
#include "editing/GetsetCommand.h"
#include "editing/ObjectSettingsEdit.h"
#include "drafting/TextCommands.h"
#include "editing/ObjeditCommand.h"
#include "model/SettingsFields.h"
#include "render/LightSource.h"
#include "structure/Axis.h"
#include "structure/Load.h"
#include "structure/SingleFooting.h"
#include "structure/Slab.h"
#include "structure/StripFoundation.h"

#include <algorithm>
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
    EXPECT_EQ(status.Last(), "");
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

// Every byte a kind's StoreDefaults writes lies in a field of its record's table: a byte left
// out would not reach the other objects of a multiple edit (the record without a table went
// whole, the first object's values over every other's).
TEST_F(ObjeditTest, EveryKindsFieldTableCoversWhatItsStoreDefaultsWrites)
{
    const CSettings saved = TheSettings();
    std::vector<std::unique_ptr<CDrawObject>> made;
    made.push_back(std::make_unique<CText>(window));
    made.push_back(std::make_unique<CArc>(window));
    made.push_back(std::make_unique<CCircle>(window));
    made.push_back(std::make_unique<CFreehandLine>(window));
    made.push_back(std::make_unique<CHatch>(window));
    made.push_back(std::make_unique<CDimension>(window, 22));
    made.push_back(std::make_unique<CLevelMark>(window));
    made.push_back(std::make_unique<CSectionLevelMark>(window));
    made.push_back(std::make_unique<CLabel>(window));
    made.push_back(std::make_unique<CBitmapObject>(window));
    made.push_back(std::make_unique<CAxis>(window));
    made.push_back(std::make_unique<CLoad>(window, CLoad::TYPE_LINE));
    made.push_back(std::make_unique<CSingleFooting>(window));
    made.push_back(std::make_unique<CStripFoundation>(window, OBJ_STRIP_FOUNDATION));
    made.push_back(std::make_unique<CSlab>(window, CSlab::KIND_ROOM));
    made.push_back(std::make_unique<CSlab>(window, CSlab::KIND_RAFT));
    made.push_back(std::make_unique<CRoof>(window));
    made.push_back(std::make_unique<CRoofPlane>(window));
    made.push_back(std::make_unique<CLibraryObject>(window));
    for (int32_t kind : {CLightSource::KIND_POINT, CLightSource::KIND_DIRECTED, CLightSource::KIND_CONE,
                         CLightSource::KIND_CAMERA})
        made.push_back(std::make_unique<CLightSource>(window, kind));
    std::vector<CDrawObject*> objects;
    for (const auto& object : made)
        objects.push_back(object.get());
    for (int32_t id : {plan.columns[0], plan.walls[0], plan.beams[0], plan.slab, plan.door, plan.lines[0]})
        objects.push_back(Object(id));

    // A byte is written when it comes out the same over two different fillings.
    auto storedOver = [](CDrawObject& object, uint8_t fill) {
        CSettings s;
        std::memset(s.Data(), fill, s.Size());
        TheSettings() = s;
        object.StoreDefaults();
        return TheSettings();
    };
    for (CDrawObject* object : objects) {
        SCOPED_TRACE(object->GetType());
        const CSettings low = storedOver(*object, 0x00), high = storedOver(*object, 0xA5);
        int records = 0;
        for (int i = 0; i < SETTINGS_RECORD_COUNT; ++i) {
            const auto record = SettingsRecord(i);
            const SETTINGS_RECORD_INFO& info = CSettings::Info(record);
            std::vector<size_t> outside;
            bool any = false;
            const std::vector<SETTINGS_FIELD>* fields = FindSettingsFields(record);
            for (size_t b = 0; b < info.size; ++b) {
                if (low.Data()[info.offset + b] != high.Data()[info.offset + b])
                    continue;
                any = true;
                const bool covered = fields && std::any_of(fields->begin(), fields->end(), [b](const SETTINGS_FIELD& f) {
                    return b >= f.offset && b < size_t(f.offset) + f.size;
                });
                if (!covered)
                    outside.push_back(b);
            }
            records += any ? 1 : 0;
            EXPECT_TRUE(outside.empty()) << info.name << ": " << outside.size() << " bytes from offset "
                                         << (outside.empty() ? 0 : outside.front());
        }
        EXPECT_GE(records, 1);
    }
    TheSettings() = saved;
}

// Texts share the drafting record with lines; a sheet that changes the letter height gives
// every text that height and nothing else (the whole record once gave each text the first
// one's colour and line spacing).
TEST_F(ObjeditTest, SeveralTextsTakeOnlyTheChangedHeight)
{
    static double s_height = 0.0;
    const TextSettingsDialog previous = SetTextSettingsDialog([](CDrawWnd*) {
        TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(DraftingField::TextHeight, s_height);
        return true;
    });
    const CSettings saved = TheSettings();
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i) {
        auto text = std::make_unique<CText>(window);
        text->SetText("AB");
        text->SetLetterHeight(0.2 + 0.1 * i);
        text->SetLineSpacing(1.0 + i);
        text->SetColour(4 + i);
        text->SetVertexXY(0, 2.0, 12.0 + 3.0 * i);
        text->AssignNewId();
        ids.push_back(text->GetId());
        CDrawObject* added = text.release();
        window->GetObjects().Add(added);
        added->ConnectNew();
    }
    window->Regenerate();
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    s_height = 0.75;
    SelectObjects(ids);
    Start(CObjeditCommand::ID_OBJEDIT);
    EXPECT_FALSE(Running());
    for (int i = 0; i < 3; ++i) {
        auto* text = static_cast<CText*>(Object(ids[size_t(i)]));
        EXPECT_DOUBLE_EQ(text->GetLetterHeight(), 0.75) << i;
        EXPECT_DOUBLE_EQ(text->GetLineSpacing(), 1.0 + i) << i;
        EXPECT_EQ(text->GetColour(), 4 + i) << i;
    }
    EXPECT_TRUE(TheSettings() == saved) << "the defaults for new texts";
    window->Undo();
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(static_cast<CText*>(Object(ids[size_t(i)]))->GetLetterHeight(), 0.2 + 0.1 * i);
    SetTextSettingsDialog(previous);
}
