// Steps on objects that follow others, in plans of growing size: what placing one, and taking
// the placement back and making it again, costs in a large building.
//
// The plan is an n x n grid of rooms of walls (2 n (n + 1) walls: about 1k, 10k and 100k for
// n = 22, 70 and 223) with a row of ten strip foundations below it. Each kind is put into the
// plan as its command commits it (the object joined to its parents or joints, regenerated on
// its own, one creation record), then taken out again untimed:
// - a line across the first room (the reference: it follows nothing);
// - a slab in the first room's four walls;
// - a strip foundation joined to the end of the strip row;
// - a four-sided roof over the first room;
// - an inside dimension chain across the first three rooms;
// - an axis across the first row of rooms;
// - a text, a hatch over the first room's floor, and a curve from its corner to the next
//   room's corner (joined at both, where the walls meet);
// - a single footing under a column left of the strip row, a tie beam from that column to
//   the row's first joint (the footing cuts it), and a panel on the row's last joint;
// - a point light and a camera in the first room (they read only themselves);
// - a block of four lines, a circle and a text in the first room, and a library item (a
//   small table with its plan outline) there;
// - a level mark on the first room's bottom wall (it reads the wall's level) and a straight
//   stair (the shipped template) in the first room.
// The undo+redo rows take back and make again one such placement, as the UNDO and REDO
// commands do (each followed by the sweep of free joints), many times over, so that a pause
// that comes once in so many steps shows in the mean. The move row takes back and makes
// again a move of an axis whose crossings with two others hold corners of the first room:
// the walls there follow the axis both ways. Each step's time at 100k should stay within
// 1.5x of its time at 1k.
//
// The editing rows change the first room's bottom wall in place as a user's step does: its
// thickness through OBJEDIT (the settings sheet answered at once) and through the wall
// parameters, and its end dragged by ENDEDIT (two clicks); each step is taken back untimed.
// The Esc row picks the first strip foundation in ORDERNAME and times the Esc that ends it.
#include "BenchSupport.h"

#include "architecture/LibraryObject.h"
#include "architecture/Roof.h"
#include "architecture/Wall.h"
#include "tests/support/AddedWall.h"
#include "architecture/WallDialogs.h"
#include "architecture/WallEditCommand.h"
#include "drafting/Block.h"
#include "drafting/Curve.h"
#include "drafting/Dimension.h"
#include "drafting/Hatch.h"
#include "drafting/LevelMark.h"
#include "drafting/Line.h"
#include "drafting/Text.h"
#include "editing/EndeditCommand.h"
#include "editing/ObjeditCommand.h"
#include "editing/OrdernameCommand.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/ScriptedModalDriver.h"
#include "render/LightSource.h"
#include "stair/Stair.h"
#include "stair/StairDefinition.h"
#include "stair/StairTemplates.h"
#include "structure/Axis.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/SingleFooting.h"
#include "structure/Slab.h"
#include "structure/StripFoundation.h"
#include "utilities/FileRoutines.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double kRoom = 4.0;
constexpr int kStrips = 10;

struct FollowerPlan : BENCH_PROJECT {
    int objects = 0;
    int32_t firstRoom[4] = {};   // bottom, right, top, left
    int32_t rowWalls[4] = {};    // the vertical walls at x = 0, 4, 8 and 12 of the first row

    FollowerPlan(int n, bool /*unused*/)
    {
        window->SetClientSize(1000, 800);
        window->SetTransform(10.0, 10.0, 0.0, 0.0);
        window->SetPickTolerance(0.1);
        auto add = [&](POINT2D a, POINT2D b) { return AddWallToWindow(window, a, b)->GetId(); };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) {
                const int32_t across = add({i * kRoom, j * kRoom}, {(i + 1) * kRoom, j * kRoom});
                const int32_t up = add({j * kRoom, i * kRoom}, {j * kRoom, (i + 1) * kRoom});
                if (i == 0 && j == 0) {
                    firstRoom[0] = across;
                    firstRoom[3] = up;
                }
                if (i == 0 && j == 1) {
                    firstRoom[2] = across;
                    firstRoom[1] = up;
                }
                if (i == 0 && j < 4)
                    rowWalls[j] = up;
            }
        for (int s = 0; s < kStrips; ++s)
            AddStrip({s * kRoom, -10.0}, {(s + 1) * kRoom, -10.0});
        window->Regenerate();
        objects = window->GetObjects().GetCount();
    }

    CDrawObject& AddStrip(POINT2D a, POINT2D b)
    {
        auto* strip = new CStripFoundation(window, OBJ_STRIP_FOUNDATION);
        strip->AssignNewId();
        strip->SetVertexXY(0, a.x, a.y);
        strip->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(strip);
        strip->ConnectRestored();
        return *strip;
    }

    // Takes out what a step made, without regenerating the plan.
    void Remove(int32_t firstId)
    {
        for (int32_t id = firstId; id < project->GetNextObjectId(); ++id)
            if (CDrawObject* object = window->FindObjectById(id)) {
                object->Disconnect();
                window->GetObjects().Remove(object);
                delete object;
            }
        window->ClearUndo();
        window->RemoveFreeNodes();
    }
};

using Maker = std::function<CDrawObject&(FollowerPlan&)>;

CDrawObject& MakeLine(FollowerPlan& plan)
{
    auto* line = new CLine(plan.window);
    line->AssignNewId();
    line->SetVertexXY(0, 1.0, 1.0);
    line->SetVertexXY(1, 3.0, 2.0);
    plan.window->GetObjects().Add(line);
    line->ConnectRestored();
    return *line;
}

CDrawObject& MakeSlab(FollowerPlan& plan)
{
    auto* slab = new CSlab(plan.window, CSlab::KIND_ROOM);
    slab->AssignNewId();
    for (int32_t id : plan.firstRoom)
        if (CDrawObject* wall = plan.window->FindObjectById(id))
            slab->AddParent(*wall, true);
    plan.window->GetObjects().Add(slab);
    return *slab;
}

CDrawObject& MakeStrip(FollowerPlan& plan)
{
    return plan.AddStrip({kStrips * kRoom, -10.0}, {kStrips * kRoom, -6.0});
}

CDrawObject& MakeRoof(FollowerPlan& plan)
{
    auto* roof = new CRoof(plan.window);
    roof->AssignNewId();
    roof->AddEdge(0, 0, kRoom, 0, 30);
    roof->AddEdge(kRoom, 0, kRoom, kRoom, 30);
    roof->AddEdge(kRoom, kRoom, 0, kRoom, 30);
    roof->AddEdge(0, kRoom, 0, 0, 30);
    plan.window->GetObjects().Add(roof);
    return *roof;
}

CDrawObject& MakeDimension(FollowerPlan& plan)
{
    auto* d = new CDimension(plan.window, OBJ_INSIDE_DIMENSION);
    d->AssignNewId();
    d->SetVertexXY(0, -1.0, 2.0);
    d->SetVertexXY(1, 3 * kRoom + 1.0, 2.0);
    d->OrientForReading();
    plan.window->GetObjects().Add(d);
    for (int32_t id : plan.rowWalls)
        if (CDrawObject* wall = plan.window->FindObjectById(id))
            d->AddParent(*wall, true);
    return *d;
}

CDrawObject& MakeAxis(FollowerPlan& plan)
{
    auto* axis = new CAxis(plan.window);
    axis->AssignNewId();
    axis->SetVertexXY(0, -2.0, 2.0);
    axis->SetVertexXY(1, 3 * kRoom + 2.0, 2.0);
    plan.window->GetObjects().Add(axis);
    axis->FollowNodes();
    return *axis;
}

CDrawObject& MakeText(FollowerPlan& plan)
{
    auto* text = new CText(plan.window);
    text->AssignNewId();
    text->SetText("Room 1");
    text->SetVertexXY(0, 1.0, 2.0);
    text->SetVertexXY(1, 2.0, 2.0);
    plan.window->GetObjects().Add(text);
    return *text;
}

CDrawObject& MakeHatch(FollowerPlan& plan)
{
    auto* hatch = new CHatch(plan.window);
    hatch->AssignNewId();
    for (const auto& [x, y] : {std::pair{0.5, 0.5}, {3.5, 0.5}, {3.5, 3.5}, {0.5, 3.5}})
        hatch->AppendVertex(x, y, 0.0);
    plan.window->GetObjects().Add(hatch);
    return *hatch;
}

CDrawObject& MakeCurve(FollowerPlan& plan)
{
    auto* curve = new CCurve(plan.window, CURVE_BEZIER);
    curve->AssignNewId();
    curve->SetVertexXY(0, 0.0, 0.0);
    curve->SetVertexXY(1, 2.0, -1.0);
    curve->AppendVertex(kRoom, 0.0, 0.0);
    curve->AddNodeSlots(1);
    plan.window->GetObjects().Add(curve);
    curve->ConnectNew();
    return *curve;
}

// The column left of the strip row that the footing rows stand on.
CColumn& AddFootingColumn(FollowerPlan& plan)
{
    auto* column = new CColumn(plan.window);
    column->AssignNewId();
    column->SetOrigin({-kRoom, -10.0});
    plan.window->GetObjects().Add(column);
    column->ConnectNew();
    column->SetRectangle(0.4, 0.4, 0.2, 0.2);
    return *column;
}

CSingleFooting& AddFooting(FollowerPlan& plan, CColumn& column)
{
    auto* footing = new CSingleFooting(plan.window);
    footing->AssignNewId();
    footing->SetWidth(1.5);
    footing->SetHeight(1.5);
    footing->AddParent(column, true);
    plan.window->GetObjects().Add(footing);
    return *footing;
}

CDrawObject& MakeFooting(FollowerPlan& plan)
{
    return AddFooting(plan, AddFootingColumn(plan));
}

CBeam& AddMember(FollowerPlan& plan, int32_t type, int32_t subtype, POINT2D a, POINT2D b)
{
    auto* member = new CBeam(plan.window, type, subtype);
    member->AssignNewId();
    member->SetVertexXY(0, a.x, a.y);
    member->SetVertexXY(1, b.x, b.y);
    member->SetThickness(0.25);
    member->SetDelta(0.125);
    plan.window->GetObjects().Add(member);
    member->ConnectRestored();
    return *member;
}

// Below the footing's edges, which cut it.
CDrawObject& MakeTieBeam(FollowerPlan& plan)
{
    AddFooting(plan, AddFootingColumn(plan));
    CBeam& tie = AddMember(plan, OBJ_TIE_BEAM, 5, {-kRoom, -10.0}, {0.0, -10.0});
    tie.SetElevation(-0.5);
    return tie;
}

CDrawObject& MakePanel(FollowerPlan& plan)
{
    return AddMember(plan, OBJ_BEAM, CBeam::SUBTYPE_PANEL, {kStrips * kRoom, -10.0},
                     {kStrips * kRoom + 2.0, -10.0});
}

// Lights and cameras: a point light and a camera looking along the first room.
CDrawObject& MakeLight(FollowerPlan& plan)
{
    auto* light = new CLightSource(plan.window, CLightSource::KIND_POINT);
    light->AssignNewId();
    light->SetVertexXY(0, 2.0, 2.0);
    plan.window->GetObjects().Add(light);
    return *light;
}

CDrawObject& MakeCamera(FollowerPlan& plan)
{
    auto* camera = new CLightSource(plan.window, CLightSource::KIND_CAMERA);
    camera->AssignNewId();
    camera->SetVertexXY(0, 0.5, 2.0);
    plan.window->GetObjects().Add(camera);
    return *camera;
}

CDrawObject& MakeBlock(FollowerPlan& plan)
{
    auto* block = new CBlock(plan.window);
    block->AssignNewId();
    block->SetVertexXY(0, 2.0, 2.0);
    block->AddLine(-1.0, -1.0, 1.0, -1.0, 1);
    block->AddLine(1.0, -1.0, 1.0, 1.0, 1);
    block->AddLine(1.0, 1.0, -1.0, 1.0, 1);
    block->AddLine(-1.0, 1.0, -1.0, -1.0, 1);
    block->AddCircle(0.0, 0.0, 0.5, 2);
    block->AddText("A", 0.0, 0.0, 0.2, "Arial", 0.0, 1, 0, 24);
    plan.window->GetObjects().Add(block);
    return *block;
}

std::string g_libraryFolder;

void RemoveLibraryFolder()
{
    ::remove((g_libraryFolder + "/KTP/BENCH.ZLB").c_str());
    ::rmdir((g_libraryFolder + "/KTP").c_str());
    ::rmdir(g_libraryFolder.c_str());
}

// A table 1.2 x 0.8 with its top, a leg's line and its plan outline, written once into a
// program folder of its own (removed at exit): the library defaults name it.
void ProvideLibraryItem()
{
    static const bool provided = [] {
        char folder[] = "/tmp/bench_steps_library_XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        g_libraryFolder = folder;
        std::atexit(&RemoveLibraryFolder);
        SetProgramFolder(folder);
        ::mkdir((std::string(folder) + "/KTP").c_str(), 0755);
        LIBRARY_FILE m;
        m.displayName = "Bench table";
        m.width = 1.2;
        m.depth = 0.8;
        m.height = 0.75;
        FACE3D top;
        top.corners[0].Set(0, 0, 0.75);
        top.corners[1].Set(1.2, 0, 0.75);
        top.corners[2].Set(1.2, 0.8, 0.75);
        top.corners[3].Set(0, 0.8, 0.75);
        top.edgeMask = 15;
        m.faces = {top};
        SEGMENT3D leg;
        leg.Set(0.1, 0.1, 0, 0.1, 0.1, 0.75);
        m.lines = {leg};
        m.outline = {POINT2D{0, 0}, POINT2D{1.2, 0}, POINT2D{1.2, 0.8}, POINT2D{0, 0.8}};
        m.noOutline = 0;
        m.recordCount = 2;
        const std::vector<uint8_t> bytes = EncodeLibraryFile(m);
        std::ofstream(std::string(folder) + "/KTP/BENCH.ZLB", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        TheSettings().Record(LIBRARY_DEFAULTS).SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize,
                                                       "BENCH.ZLB");
        return true;
    }();
    (void)provided;
}

CDrawObject& MakeLibraryObject(FollowerPlan& plan)
{
    ProvideLibraryItem();
    auto* item = new CLibraryObject(plan.window);
    if (item->IsLibraryMissing())
        std::abort();
    item->AssignNewId();
    item->SetVertexXY(0, 1.0, 1.0);
    plan.window->GetObjects().Add(item);
    return *item;
}

// Level marks and stairs
CDrawObject& MakeLevelMark(FollowerPlan& plan)
{
    auto* mark = new CLevelMark(plan.window);
    mark->AssignNewId();
    mark->SetVertexXY(0, 2.0, 0.0);
    plan.window->GetObjects().Add(mark);
    mark->ConnectNew();
    return *mark;
}

CDrawObject& MakeStair(FollowerPlan& plan)
{
    // Read once; each stair takes a copy, as the command takes the chosen template.
    static const std::unique_ptr<CStairDefinition> straight = [] {
        const char* dir = std::getenv("TESSARO_SOURCE_DIR");
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        std::unique_ptr<CStairDefinition> definition =
            LoadStairTemplate(std::string(dir ? dir : TESSARO_SOURCE_DIR_DEFAULT) + "/data/STAIR/DUZ.TWR");
        if (!definition)
            std::abort();
        return definition;
    }();
    auto* stair = new CStair(plan.window, straight->Copy());
    stair->AssignNewId();
    stair->SetVertexXY(0, 0.5, 0.5);
    plan.window->GetObjects().Add(stair);
    return *stair;
}

// The object regenerated on its own and recorded, as its command commits it.
void Commit(FollowerPlan& plan, CDrawObject& object)
{
    object.Regenerate();
    object.FollowParents();
    object.FinishGeometry();
    object.UpdateExtents();
    plan.window->PushUndo(std::make_unique<CCreateUndoRecord>(&object, true));
}

void SetCounters(benchmark::State& state, const FollowerPlan& plan, int32_t made)
{
    state.counters["objects"] = double(plan.objects);
    state.counters["made"] = double(made);
}

void Place(benchmark::State& state, const Maker& make)
{
    FollowerPlan& plan = CachedPlan<FollowerPlan>(int(state.range(0)), false);
    // One placement untimed: what the window makes once per plan at the first such step (the
    // list of the kind's objects, say) is not a step's cost.
    const int32_t warmId = plan.project->GetNextObjectId();
    Commit(plan, make(plan));
    plan.Remove(warmId);
    int32_t made = 0;
    for (auto _ : state) {
        const int32_t firstId = plan.project->GetNextObjectId();
        Commit(plan, make(plan));
        state.PauseTiming();
        made = plan.window->GetObjects().GetCount() - plan.objects;
        plan.Remove(firstId);
        state.ResumeTiming();
    }
    SetCounters(state, plan, made);
}

void UndoRedo(benchmark::State& state, const Maker& make)
{
    FollowerPlan& plan = CachedPlan<FollowerPlan>(int(state.range(0)), false);
    const int32_t firstId = plan.project->GetNextObjectId();
    Commit(plan, make(plan));
    plan.window->Regenerate();
    const int32_t made = plan.window->GetObjects().GetCount() - plan.objects;
    // One round untimed: the first sweep of free joints in a plan just built walks every
    // joint once, which is the plan's making, not a step.
    plan.window->Undo();
    plan.window->RemoveFreeNodes();
    plan.window->Redo();
    plan.window->RemoveFreeNodes();
    for (auto _ : state) {
        plan.window->Undo();
        plan.window->RemoveFreeNodes();
        plan.window->Redo();
        plan.window->RemoveFreeNodes();
    }
    plan.Remove(firstId);
    plan.window->Regenerate();
    SetCounters(state, plan, made);
}

// ---------------------------------------------------------------------------------------------
// Editing steps on the first room's bottom wall

double g_sheetThickness = 0.25;

bool AnswerWallSheet(CDrawWnd*)
{
    TheSettings().Record(WALL_DEFAULTS).SetDouble(WallField::Thickness, g_sheetThickness);
    return true;
}

void ObjeditWall(benchmark::State& state)
{
    FollowerPlan& plan = CachedPlan<FollowerPlan>(int(state.range(0)), false);
    CDrawWnd& window = *plan.window;
    const WallSettingsSheetRunner previous = SetWallSettingsSheetRunner(&AnswerWallSheet);
    for (auto _ : state) {
        state.PauseTiming();
        g_sheetThickness = g_sheetThickness == 0.25 ? 0.3 : 0.25;
        window.FindObjectById(plan.firstRoom[0])->Select();
        window.RebuildSelection();
        state.ResumeTiming();
        window.StartCommand(std::make_unique<CObjeditCommand>(&window, "OBJEDIT"));
        state.PauseTiming();
        window.EndCommand();
        window.ClearUndo();
        state.ResumeTiming();
    }
    SetWallSettingsSheetRunner(previous);
    window.Regenerate();
    SetCounters(state, plan, 0);
}

void WallParameters(benchmark::State& state)
{
    FollowerPlan& plan = CachedPlan<FollowerPlan>(int(state.range(0)), false);
    CDrawWnd& window = *plan.window;
    WALL_PARAMS_CHOICE choice;
    choice.thicknessOn = true;
    for (auto _ : state) {
        state.PauseTiming();
        choice.thickness = choice.thickness == 0.25 ? 0.3 : 0.25;
        window.FindObjectById(plan.firstRoom[0])->Select();
        window.RebuildSelection();
        std::vector<WALLEDIT_ITEM> items(1);
        items[0].wallId = plan.firstRoom[0];
        state.ResumeTiming();
        ApplyWallParams(window, items, choice);
        state.PauseTiming();
        window.FindObjectById(plan.firstRoom[0])->Deselect(true);
        window.RebuildSelection();
        window.ClearUndo();
        state.ResumeTiming();
    }
    window.Regenerate();
    SetCounters(state, plan, 0);
}

void Click(CDrawWnd& window, double x, double y)
{
    double cx = 0, cy = 0;
    window.WorldToClient(x, y, &cx, &cy);
    const int32_t px = int32_t(cx), py = int32_t(cy);
    window.OnMouseMove(0, px, py);
    window.OnLButtonDown(0, px, py);
    window.OnLButtonUp(0, px, py);
}

void EndeditWall(benchmark::State& state)
{
    FollowerPlan& plan = CachedPlan<FollowerPlan>(int(state.range(0)), false);
    CDrawWnd& window = *plan.window;
    // Clicks reach a command only in a painted window, and nothing pulls them aside.
    window.SetPainted(true);
    window.SetNodeLocked(false);
    window.SetAdvancedSnap(false);
    window.GetDrawTables().GetDrawingSettings().gridLock = 0;
    window.GetDrawTables().GetDrawingSettings().ortho = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.StartCommand(std::make_unique<CEndeditCommand>(&window, "ENDEDIT"));
        const int32_t records = window.GetUndoCurrent();
        state.ResumeTiming();
        Click(window, 3.0, 0.0);
        Click(window, 3.0, -1.0);
        state.PauseTiming();
        if (window.GetUndoCurrent() != records + 1) {
            state.SkipWithError("the end was not moved");
            break;
        }
        window.EndCommand();
        window.Undo();
        window.RemoveFreeNodes();
        window.ClearUndo();
        state.ResumeTiming();
    }
    window.Regenerate();
    SetCounters(state, plan, 0);
}

// ORDERNAME with the first strip foundation picked, ended by Esc: nothing is named.
void EscInOrdername(benchmark::State& state)
{
    FollowerPlan& plan = CachedPlan<FollowerPlan>(int(state.range(0)), false);
    CDrawWnd& window = *plan.window;
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    for (auto _ : state) {
        state.PauseTiming();
        driver.AnswerInput(true, "T1");
        auto command = std::make_unique<COrdernameCommand>(&window, "ORDERNAME");
        COrdernameCommand* started = command.get();
        window.StartCommand(std::move(command));
        started->SetCursorPoint({1.0, -10.0});
        started->FirstPoint();
        if (started->GetPicked().size() != 1) {
            state.SkipWithError("the strip was not picked");
            break;
        }
        const int32_t records = window.GetUndoCurrent();
        state.ResumeTiming();
        window.OnChar(27);
        state.PauseTiming();
        if (window.GetCommand() == started || window.GetUndoCurrent() != records) {
            state.SkipWithError("Esc did not end the command, or recorded a step");
            break;
        }
        state.ResumeTiming();
    }
    window.Regenerate();
    SetCounters(state, plan, 0);
}

// Three axes on the first room's walls, the horizontal one moved half a metre up as the MOVE
// command leaves it; undone and redone.
void MoveAxis(benchmark::State& state)
{
    FollowerPlan& plan = CachedPlan<FollowerPlan>(int(state.range(0)), false);
    const int32_t firstId = plan.project->GetNextObjectId();
    CDrawWnd* window = plan.window;
    auto addAxis = [window](POINT2D a, POINT2D b) {
        auto* axis = new CAxis(window);
        axis->AssignNewId();
        axis->SetVertexXY(0, a.x, a.y);
        axis->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(axis);
        const std::vector<CDrawObject*> axes = window->GetObjectsOfType(OBJ_AXIS);
        for (CDrawObject* other : axes)
            other->FollowNodes();
        return axis;
    };
    addAxis({0.0, -2.0}, {0.0, 3 * kRoom + 2.0});
    addAxis({kRoom, -2.0}, {kRoom, 3 * kRoom + 2.0});
    CAxis* moved = addAxis({-2.0, 0.0}, {3 * kRoom + 2.0, 0.0});
    window->Regenerate();
    window->RemoveFreeNodes();
    moved->Move(0.0, 0.5, true);
    window->Regenerate();
    CIdArray ids;
    ids.Add(moved->GetId());
    window->PushUndo(std::make_unique<CMoveUndoRecord>(0.0, 0.5, std::move(ids)));
    for (auto _ : state) {
        window->Undo();
        window->RemoveFreeNodes();
        window->Redo();
        window->RemoveFreeNodes();
    }
    window->Undo();
    plan.Remove(firstId);
    window->Regenerate();
    SetCounters(state, plan, 3);
}

} // namespace

int main(int argc, char** argv)
{
    // The undo+redo rounds per kind: fewer for the drafting kinds, whose rounds regenerated the
    // whole plan before they took the local road.
    struct KIND {
        const char* name;
        Maker make;
        int rounds;
    };
    const KIND kinds[] = {
        {"Line", MakeLine, 200}, {"Slab", MakeSlab, 200}, {"Strip", MakeStrip, 200},
        {"Roof", MakeRoof, 200}, {"Dimension", MakeDimension, 200}, {"Axis", MakeAxis, 200},
        {"Text", MakeText, 50}, {"Hatch", MakeHatch, 50}, {"Curve", MakeCurve, 50},
        // Single footings, tie beams and panels.
        {"Footing", MakeFooting, 50}, {"TieBeam", MakeTieBeam, 50}, {"Panel", MakePanel, 50},
        // Lights and cameras.
        {"Light", MakeLight, 50}, {"Camera", MakeCamera, 50},
        // Blocks and library objects.
        {"Block", MakeBlock, 50}, {"LibraryObject", MakeLibraryObject, 50},
        // Level marks and stairs.
        {"LevelMark", MakeLevelMark, 50}, {"Stair", MakeStair, 50},
    };
    // Size by size, so that each plan is built once.
    for (int n : {22, 70, 223}) {
        for (const auto& [name, make, rounds] : kinds) {
            const Maker maker = make;
            benchmark::RegisterBenchmark((std::string("BM_Place") + name).c_str(),
                                         [maker](benchmark::State& state) { Place(state, maker); })
                    ->Arg(n)->Iterations(20)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string("BM_UndoRedo") + name).c_str(),
                                         [maker](benchmark::State& state) { UndoRedo(state, maker); })
                    ->Arg(n)->Iterations(rounds)->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark("BM_ObjeditWallThickness", ObjeditWall)
                ->Arg(n)->Iterations(10)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_WallParametersThickness", WallParameters)
                ->Arg(n)->Iterations(10)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_EndeditWall", EndeditWall)
                ->Arg(n)->Iterations(10)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_MoveAxis", MoveAxis)->Arg(n)->Iterations(50)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_EscInOrdername", EscInOrdername)
                ->Arg(n)->Iterations(20)->Unit(benchmark::kMicrosecond);
    }
    return RunBenchmarksOffscreen(argc, argv);
}
