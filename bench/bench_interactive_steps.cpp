// One interactive step at a time in plans of growing size: what a user feels while drawing.
//
// The plan is an n x n grid of rooms of walls (2 n (n + 1) walls: about 1k, 10k and 100k for
// n = 22, 70 and 223), with n = 0 the empty plan. Each step goes through the window's mouse
// input as a user's clicks do (snaps off) and is taken back, untimed, after each run:
// - placing one wall with "WALL SINGLE";
// - placing one line with "LINE SINGLE" (the reference: it looks for no duplicate);
// - a chain of five beams with "BEAM MULTI" and its line reference "LINE MULTI";
// - undoing and redoing one wall placement, and the last beam of a chain of five;
// - placing one rectangular column ("COLUMN RECT", two clicks and its name);
// - an inside dimension across the first three rooms ("DIMENSION INSIDE", two clicks: a chain
//   over the four walls it crosses);
// - picking a wall with a click, and a window selection framing four rooms (two clicks),
//   with nothing running, the same pick while a far joint stays selected, as the first
//   step after a regeneration that moved every object (with and without the repaint the
//   regeneration asks for in between), and as the first step after 256 small
//   edits (joints moved, their walls regenerated around them) that together moved about a
//   quarter of the walls; beside the pick after a regeneration, its references: the same pick
//   after a pass that only reads every object's box and every joint's position, and after a
//   whole regeneration of another plan of the same size, each leaving the caches cold for the
//   pick without changing this plan, and after the regeneration and one untimed pick far
//   from the timed one (as also after the small edits), which brings the code of a click back
//   into the caches but not what lies near the picked wall;
// - one small edit of the same size at every plan size: one joint moved, its walls regenerated
//   around it (the edits of the row above grow with the plan), in the plan of rooms and in the
//   same plan with a column standing on every joint;
// - putting a door into the first room's bottom wall ("DIO", a click on the wall and one to
//   commit it);
// - a line whose ends snap to the nearest wall ("LINE SINGLE" with the nearest snap on).
// Each step's time at 100k should stay within 1.5x of its time at 1k.
// Beside the steps, the plan itself made one wall at a time as a reader or a command adds
// them (each looking for its duplicate and joining its ends), and the same plan of lines (the
// reference: no duplicate check), in time per object.
#include "BenchSupport.h"

#include "architecture/DioCommand.h"
#include "architecture/DioDialogs.h"
#include "architecture/Wall.h"
#include "architecture/WallCommand.h"
#include "drafting/DimensionCommand.h"
#include "drafting/LineCommand.h"
#include "model/Command.h"
#include "model/CommandFactory.h"
#include "model/DrawTables.h"
#include "model/LocalRegeneration.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "structure/BeamCommand.h"
#include "structure/Column.h"
#include "structure/ColumnCommand.h"
#include "utilities/FileRoutines.h"
#include "view/WindowDevice.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kRoom = 4.0;
constexpr int32_t kWallSingle = -1;   // the wall command by its name
constexpr int32_t kLineSingle = CLineCommand::ID_SINGLE;
constexpr int32_t kLineMulti = CLineCommand::ID_MULTI;
constexpr int32_t kBeamMulti = CBeamCommand::ID_BEAM_MULTI;
constexpr int32_t kColumnRect = CColumnCommand::ID_COLUMN_RECT;
constexpr int32_t kInsideDimension = CDimensionCommand::ID_DIMENSION_INSIDE;
constexpr int32_t kDoor = CDioCommand::ID_DIO;
constexpr int kChainMembers = 5;

// The walls of an n x n grid of rooms, row after row, each added as one object is (its
// duplicate looked for, its ends joined); lines instead of walls when lines is set.
void AddRooms(CDrawWnd* window, int n, bool lines)
{
    auto add = [&](POINT2D a, POINT2D b) {
        CDrawObject* object = nullptr;
        if (lines) {
            object = new CLine(window);
        } else {
            auto* wall = new CWall(window, OBJ_WALL);
            wall->SetThickness(0.2);
            wall->SetDelta(0.1);
            object = wall;
        }
        object->AssignNewId();
        object->SetVertexXY(0, a.x, a.y);
        object->SetVertexXY(1, b.x, b.y);
        if (!lines)
            static_cast<CWall*>(object)->NormalizeDirection();
        object->AddToDrawing(window, false);
        if (lines)
            object->ConnectNew();
    };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i < n; ++i) {
            add({i * kRoom, j * kRoom}, {(i + 1) * kRoom, j * kRoom});
            add({j * kRoom, i * kRoom}, {j * kRoom, (i + 1) * kRoom});
        }
}

struct RoomPlan : BENCH_PROJECT {
    int objects = 0;

    RoomPlan(int n, bool /*unused*/)
    {
        window->SetClientSize(1000, 800);
        window->SetTransform(10.0, 10.0, 0.0, 0.0);
        window->SetPickTolerance(0.1);
        window->SetPainted(true);
        window->SetNodeLocked(false);
        window->SetAdvancedSnap(false);
        window->GetDrawTables().GetDrawingSettings().gridLock = 0;
        window->GetDrawTables().GetDrawingSettings().ortho = 0;
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        TheSettings().Record(BEAM_DEFAULTS).SetDouble(BeamField::Elevation, 0.0);
        AddRooms(window, n, false);
        window->Regenerate();
        // The first sweep for free joints after a plan is built looks at every joint once
        // (the next ones only at the joints steps touched): done here, so that it does not
        // fall on whichever step first ends with a sweep.
        window->RemoveFreeNodes();
        objects = window->GetObjects().GetCount();
        // The backing image, as the widget makes it when it is first sized: otherwise the
        // first step of each plan would pay for making it.
        if (auto* device = dynamic_cast<CWindowDevice*>(window->GetOwnDevice()))
            device->EnsureImage();
        // A first look-up near a point, as a user's first click makes one: the steps measure
        // what each click costs after it (bench_object_set measures that first one).
        for (CDrawObject* object : window->GetObjects().Passing(PointFilter({0.0, 0.0})))
            benchmark::DoNotOptimize(object);
    }

    void Click(double x, double y)
    {
        double cx = 0, cy = 0;
        window->WorldToClient(x, y, &cx, &cy);
        const int32_t px = int32_t(cx), py = int32_t(cy);
        window->OnMouseMove(0, px, py);
        window->OnLButtonDown(0, px, py);
        window->OnLButtonUp(0, px, py);
    }

    void Start(int32_t commandId)
    {
        if (commandId == kWallSingle)
            window->StartCommand(std::make_unique<CWallCommand>(window, "WALL SINGLE"));
        else
            window->StartCommand(std::unique_ptr<CCommand>(CreateCommand(commandId, window)));
    }

    // Takes out what the step made, as the step's own undo would not: the whole plan is not
    // regenerated, so the next run starts from the same plan at no cost.
    void Remove(int32_t firstId)
    {
        for (int32_t id = firstId; id < project->GetNextObjectId(); ++id) {
            if (CDrawObject* object = window->FindObjectById(id)) {
                object->Disconnect();
                window->GetObjects().Remove(object);
                delete object;
            }
        }
        window->ClearUndo();
        window->RemoveFreeNodes();
    }
};

// The plan of rooms with a square column of 40 cm standing on every joint.
struct ColumnRoomPlan : RoomPlan {
    ColumnRoomPlan(int n, bool unused)
        : RoomPlan(n, unused)
    {
        std::vector<POINT2D> places;
        for (const CNode* node : window->GetNodes())
            places.push_back({node->GetX(), node->GetY()});
        for (const POINT2D& place : places) {
            auto* column = new CColumn(window);
            column->AssignNewId();
            column->SetOrigin(place);
            window->GetObjects().Add(column);
            column->ConnectNew();
            column->SetRectangle(0.4, 0.4, 0.2, 0.2);
        }
        window->Regenerate();
        window->RemoveFreeNodes();
        objects = window->GetObjects().GetCount();
    }
};

// made: the objects the last run made (a step that made nothing measured nothing).
void SetCounters(benchmark::State& state, const RoomPlan& plan, int32_t made)
{
    state.counters["objects"] = double(plan.objects);
    state.counters["made"] = double(made);
}

// One two-click placement inside the first room.
void PlaceOne(benchmark::State& state, int32_t commandId)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    int32_t made = 0;
    for (auto _ : state) {
        const int32_t firstId = plan.project->GetNextObjectId();
        plan.Start(commandId);
        plan.Click(1.0, 1.0);
        plan.Click(3.0, 2.0);
        state.PauseTiming();
        plan.window->OnChar(27);
        made = plan.window->GetObjects().GetCount() - plan.objects;
        plan.Remove(firstId);
        state.ResumeTiming();
    }
    SetCounters(state, plan, made);
}

void BM_PlaceWall(benchmark::State& state) { PlaceOne(state, kWallSingle); }
void BM_PlaceLine(benchmark::State& state) { PlaceOne(state, kLineSingle); }

// A chain across the first row of rooms, a member a room, each ending on a wall.
void PlaceChain(benchmark::State& state, int32_t commandId, bool nameStep)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    const int32_t mode = plan.project->GetWorkingMode();
    plan.project->SetWorkingMode(1);
    int32_t made = 0;
    for (auto _ : state) {
        const int32_t firstId = plan.project->GetNextObjectId();
        plan.Start(commandId);
        plan.Click(0.5, 2.0);
        for (int m = 1; m <= kChainMembers; ++m) {
            plan.Click(0.5 + m * kRoom, 2.0);
            if (nameStep)
                plan.window->OnChar(13);
        }
        plan.window->OnChar(27);
        state.PauseTiming();
        made = plan.window->GetObjects().GetCount() - plan.objects;
        plan.Remove(firstId);
        state.ResumeTiming();
    }
    plan.project->SetWorkingMode(mode);
    SetCounters(state, plan, made);
    state.SetItemsProcessed(state.iterations() * kChainMembers);
}

void BM_ChainBeams(benchmark::State& state) { PlaceChain(state, kBeamMulti, true); }
void BM_ChainLines(benchmark::State& state) { PlaceChain(state, kLineMulti, false); }

// One column in the middle of the first room: its place, its turn, its name.
void BM_PlaceColumn(benchmark::State& state)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    const int32_t mode = plan.project->GetWorkingMode();
    plan.project->SetWorkingMode(1);
    int32_t made = 0;
    for (auto _ : state) {
        const int32_t firstId = plan.project->GetNextObjectId();
        plan.Start(kColumnRect);
        plan.Click(2.0, 2.0);
        plan.Click(3.0, 2.0);
        plan.window->OnChar(13);
        state.PauseTiming();
        plan.window->OnChar(27);
        made = plan.window->GetObjects().GetCount() - plan.objects;
        plan.Remove(firstId);
        state.ResumeTiming();
    }
    plan.project->SetWorkingMode(mode);
    SetCounters(state, plan, made);
}

// A dimension across the first three rooms of the first row.
void BM_InsideDimension(benchmark::State& state)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    int32_t made = 0;
    for (auto _ : state) {
        const int32_t firstId = plan.project->GetNextObjectId();
        plan.Start(kInsideDimension);
        plan.Click(-1.0, 2.0);
        plan.Click(3 * kRoom + 1.0, 2.0);
        state.PauseTiming();
        plan.window->OnChar(27);
        made = plan.window->GetObjects().GetCount() - plan.objects;
        plan.Remove(firstId);
        state.ResumeTiming();
    }
    SetCounters(state, plan, made);
}

// Ends a pick or frame: how many objects it selected, then the plan left with none.
int32_t TakeBackPick(RoomPlan& plan)
{
    const int32_t selected = plan.window->CountSelected();
    plan.window->OnChar(27);
    plan.window->DeselectAllObjects();
    plan.window->RebuildSelection();
    return selected;
}

// A pick of the bottom wall of the room in the far corner of an n x n plan (the first room
// when there is no other), shifted by dx, then taken back: a reference step brings a click's
// code back into the caches with it, but nothing near the first room.
void PickFarCorner(RoomPlan& plan, int n, double dx)
{
    const int far = std::max(n - 2, 0);
    plan.Click(2.0 + dx + far * kRoom, far * kRoom);
    TakeBackPick(plan);
}

// With nothing running: a click on the first room's bottom wall picks it; two clicks in empty
// space frame the four rooms of the first corner (12 walls wholly inside). "selected" counts
// what the step selected.
void Select(benchmark::State& state, bool frame, bool jointHeld = false)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    // A joint far from the pick held selected through the runs: what a selection's start
    // and deselect-all read of the joints then follows what is selected, not the plan.
    CNode* held = nullptr;
    if (jointHeld)
        for (CNode* node : plan.window->GetNodes())
            held = node;
    if (held)
        held->Select();
    int32_t selected = 0;
    for (auto _ : state) {
        if (frame) {
            plan.Click(-0.5, -0.5);
            plan.Click(2 * kRoom + 0.5, 2 * kRoom + 0.5);
        } else {
            plan.Click(2.0, 0.0);
        }
        state.PauseTiming();
        selected = TakeBackPick(plan);
        state.ResumeTiming();
    }
    if (held)
        held->Deselect();
    state.counters["objects"] = double(plan.objects);
    state.counters["selected"] = double(selected);
}

void BM_PickWall(benchmark::State& state) { Select(state, false); }
void BM_PickWallJointHeld(benchmark::State& state) { Select(state, false, true); }

// The same pick as the first step after a regeneration that moved every object (every joint
// shifted by a quarter room, and back the next time), as after opening a plan or a change to
// a large part of it. With repaint set the window is painted in between, as the view does
// when the regeneration asks for it before the next mouse input reaches the window.
// With other set (the reference) the regeneration is another plan's of the same size, kept in
// a project of its own: the same code over as much memory, with this plan left as it was, so
// that what the pick pays beyond it is what the regeneration left in this plan.
// With elsewhere set (the other reference) an untimed pick of a wall in the far corner of the
// plan comes between the regeneration and the timed one: it brings the code of a click and
// the window's own state back into the caches, not what lies near the picked wall, so that
// what the timed pick pays beyond a plain pick is what its own place in the plan costs.
void PickAfterRegenerate(benchmark::State& state, bool repaint, bool other = false, bool elsewhere = false)
{
    // The other plan is made first: making it makes its project the current one.
    struct OtherPlan : RoomPlan {
        using RoomPlan::RoomPlan;
    };
    OtherPlan* regenerated = other ? &CachedPlan<OtherPlan>(int(state.range(0)), false) : nullptr;
    // A painted plan draws the feedback of every later step into its window: the repainting
    // row takes a plan of its own (RoomPlan ignores the flag; a different one builds it anew),
    // which the next row replaces by a fresh one, so the rows after it time what they did
    // before.
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), repaint);
    RoomPlan& shifted = regenerated ? *regenerated : plan;
    auto shiftPlan = [&shifted, &plan, repaint](double dx) {
        SetCurrentProject(shifted.project.get());
        for (CNode* node : shifted.window->GetNodes())
            node->SetPosition(node->GetX() + dx, node->GetY());
        shifted.window->Regenerate();
        SetCurrentProject(plan.project.get());
        if (!repaint)
            return;
        if (auto* device = dynamic_cast<CWindowDevice*>(plan.window->GetOwnDevice())) {
            QImage& image = device->Image();
            image.fill(Qt::white);
            QPainter painter(&image);
            CScreenDevice screen(plan.window, &painter);
            plan.window->OnPaint(screen);
        }
    };
    // Where the picked wall is now.
    const double moves = &shifted == &plan ? 1.0 : 0.0;
    double shift = 0.0;
    int32_t selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double dx = shift == 0.0 ? kRoom / 4.0 : -shift;
        shiftPlan(dx);
        shift += dx;
        if (elsewhere)
            PickFarCorner(plan, int(state.range(0)), moves * shift);
        state.ResumeTiming();
        plan.Click(2.0 + moves * shift, 0.0);
        state.PauseTiming();
        selected = TakeBackPick(plan);
        state.ResumeTiming();
    }
    if (shift != 0.0)
        shiftPlan(-shift);
    state.counters["objects"] = double(plan.objects);
    state.counters["selected"] = double(selected);
}
void BM_PickAfterRegenerate(benchmark::State& state) { PickAfterRegenerate(state, false); }
void BM_PickAfterRegeneratingOther(benchmark::State& state) { PickAfterRegenerate(state, false, true); }
void BM_PickAfterRegenerateAndPickElsewhere(benchmark::State& state) { PickAfterRegenerate(state, false, false, true); }

// The reference of the pick after a regeneration: the same pick after a pass that only reads
// the plan (every object's box, then every joint's position) and changes nothing. A large
// plan's pass leaves the pick's own code and data out of the caches: this row is what that
// alone costs the pick.
void BM_PickAfterReadingPlan(benchmark::State& state)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    int32_t selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double sum = 0.0;
        for (const CDrawObject* object : plan.window->GetObjects()) {
            const BOX2D& box = object->GetBox();
            sum += box.xmin + box.ymin + box.xmax + box.ymax;
        }
        for (const CNode* node : plan.window->GetNodes())
            sum += node->GetX() + node->GetY();
        benchmark::DoNotOptimize(sum);
        state.ResumeTiming();
        plan.Click(2.0, 0.0);
        state.PauseTiming();
        selected = TakeBackPick(plan);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(plan.objects);
    state.counters["selected"] = double(selected);
}
void BM_PickAfterRegenerateAndRepaint(benchmark::State& state) { PickAfterRegenerate(state, true); }

// The same pick after 256 small edits, each moving a run of joints (an eighth of them in all)
// by an eighth of a room and regenerating around their walls; the walls they moved are about
// a quarter of the plan. The edits are put back after each pick. Beside it the median and the
// slowest edit: an edit paying for a lay-out of the grid stands out from the median. With
// elsewhere set (the reference) an untimed pick in the far corner of the plan comes between
// the edits and the timed pick, as in the row after a regeneration.
void PickAfterSmallEdits(benchmark::State& state, bool elsewhere)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    std::vector<CNode*> joints;
    for (CNode* node : plan.window->GetNodes())
        joints.push_back(node);
    constexpr size_t kEdits = 256;
    const size_t perEdit = std::max<size_t>(1, joints.size() / 8 / kEdits);
    std::vector<double> editTimes;
    auto edit = [&](size_t e, double dx) {
        const auto start = std::chrono::steady_clock::now();
        CLocalRegeneration notes;
        for (size_t i = e * perEdit; i < std::min(joints.size(), (e + 1) * perEdit); ++i) {
            CNode* node = joints[i];
            plan.window->MoveNode(node, node->GetX() + dx, node->GetY());
            for (int32_t id : std::as_const(*node).GetList(NODE_LIST_WALLS))
                if (CDrawObject* object = plan.window->GetObjects().Lookup(id))
                    notes.Note(*object);
        }
        notes.RegenerateAround(*plan.window);
        editTimes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    };
    int32_t selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t e = 0; e < kEdits; ++e)
            edit(e, kRoom / 8.0);
        if (elsewhere)
            PickFarCorner(plan, int(state.range(0)), 0.0);
        state.ResumeTiming();
        plan.Click(2.0, 0.0);
        state.PauseTiming();
        selected = TakeBackPick(plan);
        for (size_t e = 0; e < kEdits; ++e)
            edit(e, -kRoom / 8.0);
        state.ResumeTiming();
    }
    std::sort(editTimes.begin(), editTimes.end());
    state.counters["objects"] = double(plan.objects);
    state.counters["selected"] = double(selected);
    state.counters["joints_per_edit"] = double(perEdit);
    state.counters["median_edit_us"] = editTimes.empty() ? 0.0 : editTimes[editTimes.size() / 2];
    state.counters["slowest_edit_us"] = editTimes.empty() ? 0.0 : editTimes.back();
}
void BM_PickAfterSmallEdits(benchmark::State& state) { PickAfterSmallEdits(state, false); }
void BM_PickAfterSmallEditsAndPickElsewhere(benchmark::State& state) { PickAfterSmallEdits(state, true); }
void BM_FrameRooms(benchmark::State& state) { Select(state, true); }

// One small edit of the same size in every plan: one joint moved by an eighth of a room and
// its walls regenerated around it. The joints edited are spread over the plan (one in every
// 97 as the set holds them), so that the edits do not find each other's data in the caches.
// Each edit is put back, untimed. The pick-after-edits row above moves more joints per edit
// in a larger plan (an eighth of all joints in 256 edits): its edit time grows with that.
template <class Plan>
void MoveOneJoint(benchmark::State& state)
{
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), false);
    std::vector<CNode*> joints;
    for (CNode* node : plan.window->GetNodes())
        joints.push_back(node);
    if (joints.empty()) {
        for (auto _ : state) {
        }
        return;
    }
    auto edit = [&](CNode* node, double dx) {
        CLocalRegeneration notes;
        plan.window->MoveNode(node, node->GetX() + dx, node->GetY());
        for (int32_t id : std::as_const(*node).GetList(NODE_LIST_WALLS))
            if (CDrawObject* object = plan.window->GetObjects().Lookup(id))
                notes.Note(*object);
        notes.RegenerateAround(*plan.window);
    };
    size_t next = 0;
    for (auto _ : state) {
        CNode* node = joints[next];
        next = (next + 97) % joints.size();
        edit(node, kRoom / 8.0);
        state.PauseTiming();
        edit(node, -kRoom / 8.0);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(plan.objects);
}
void BM_MoveOneJoint(benchmark::State& state) { MoveOneJoint<RoomPlan>(state); }
// The same edit in the plan with a column at every joint: each joint moved brings everything
// at it along, and every column of the step takes its place before the walls cut their ends
// at it (in a whole regeneration every column of the plan does).
void BM_MoveOneColumnJoint(benchmark::State& state) { MoveOneJoint<ColumnRoomPlan>(state); }

// A one-leaf door of 1 m in the first room's bottom wall, its settings sheet answered at once.
void BM_PlaceDoor(benchmark::State& state)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    const std::string folder = GetProgramFolder();
    const char* source = std::getenv("TESSARO_SOURCE_DIR");
    SetProgramFolder(std::string(source ? source : TESSARO_SOURCE_DIR_DEFAULT) + "/data");
    TheSettings().Record(DIO_DEFAULTS).SetText(DioField::TypePath, DioField::TypePathSize, "KAPI\\TEKKANAT.DIO");
    TheSettings().Record(DIO_DEFAULTS).SetDouble(DioField::Width, 1.0);
    const DioSettingsSheetRunner sheet = SetDioSettingsSheetRunner([](CDrawWnd*) { return true; });
    int32_t made = 0;
    for (auto _ : state) {
        const int32_t firstId = plan.project->GetNextObjectId();
        plan.Start(kDoor);
        plan.Click(2.0, 0.05);
        plan.Click(2.0, 1.0);
        state.PauseTiming();
        plan.window->OnChar(27);
        made = plan.window->GetObjects().GetCount() - plan.objects;
        plan.Remove(firstId);
        state.ResumeTiming();
    }
    SetDioSettingsSheetRunner(sheet);
    SetProgramFolder(folder);
    SetCounters(state, plan, made);
}

// A line across the first room, each end clicked beside a wall and snapped onto it.
void BM_SnapLine(benchmark::State& state)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    plan.window->SetSnap(CDrawWnd::SNAP_NEAREST, true);
    int32_t made = 0;
    for (auto _ : state) {
        const int32_t firstId = plan.project->GetNextObjectId();
        plan.Start(kLineSingle);
        plan.Click(1.0, 0.05);
        plan.Click(3.0, kRoom - 0.05);
        state.PauseTiming();
        plan.window->OnChar(27);
        made = plan.window->GetObjects().GetCount() - plan.objects;
        plan.Remove(firstId);
        state.ResumeTiming();
    }
    plan.window->SetSnap(CDrawWnd::SNAP_NEAREST, false);
    SetCounters(state, plan, made);
}

// Undo and redo of one step, made once before the runs, as the UNDO and REDO commands do them
// (each followed by the sweep of free joints).
template <class Place>
void UndoRedo(benchmark::State& state, Place place)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    const int32_t firstId = plan.project->GetNextObjectId();
    const int32_t before = plan.window->GetObjects().GetCount();
    place(plan);
    const int32_t after = plan.window->GetObjects().GetCount();
    const int32_t made = after - plan.objects;
    // One round untimed: the first sweep of free joints in a plan just built walks them all.
    // It also shows that the step made something and that its undo and redo take out what its
    // last step made (a chain's last member) and bring it back: a step refused (an equal
    // object left standing by an earlier run) leaves nothing to undo, and the loop would time
    // two calls that return at once.
    plan.window->Undo();
    plan.window->RemoveFreeNodes();
    const int32_t undone = plan.window->GetObjects().GetCount();
    plan.window->Redo();
    plan.window->RemoveFreeNodes();
    const int32_t redone = plan.window->GetObjects().GetCount();
    if (after <= before || undone >= after || undone < before || redone != after)
        state.SkipWithError("the step made nothing, or its undo and redo changed nothing");
    for (auto _ : state) {
        plan.window->Undo();
        plan.window->RemoveFreeNodes();
        plan.window->Redo();
        plan.window->RemoveFreeNodes();
    }
    if (!state.error_occurred() && plan.window->GetObjects().GetCount() != after)
        state.SkipWithError("the runs did not end on the step's plan");
    plan.Remove(firstId);
    if (!state.error_occurred() && plan.window->GetObjects().GetCount() != before)
        state.SkipWithError("what the step made was not taken out again");
    SetCounters(state, plan, made);
}

// One wall placement.
void BM_UndoRedoWall(benchmark::State& state)
{
    UndoRedo(state, [](RoomPlan& plan) {
        plan.Start(kWallSingle);
        plan.Click(1.0, 1.0);
        plan.Click(3.0, 2.0);
        plan.window->OnChar(27);
    });
}

// The last beam of a chain across the first row of rooms, each beam ending on a wall.
void BM_UndoRedoBeam(benchmark::State& state)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), false);
    const int32_t mode = plan.project->GetWorkingMode();
    plan.project->SetWorkingMode(1);
    UndoRedo(state, [](RoomPlan& plan) {
        plan.Start(kBeamMulti);
        plan.Click(0.5, 2.0);
        for (int m = 1; m <= kChainMembers; ++m) {
            plan.Click(0.5 + m * kRoom, 2.0);
            plan.window->OnChar(13);
        }
        plan.window->OnChar(27);
    });
    plan.project->SetWorkingMode(mode);
}

// The whole plan of n x n rooms made one object at a time into an empty window; the time per
// object should not grow with the plan.
void MakeRooms(benchmark::State& state, bool lines)
{
    const int n = int(state.range(0));
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<BENCH_PROJECT>();
        state.ResumeTiming();
        AddRooms(project->window, n, lines);
        state.PauseTiming();
        objects = project->window->GetObjects().GetCount();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.counters["per_object"] = benchmark::Counter(double(objects) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MakeWalls(benchmark::State& state) { MakeRooms(state, false); }
void BM_MakeLines(benchmark::State& state) { MakeRooms(state, true); }

} // namespace

int main(int argc, char** argv)
{
    // Size by size, so that each plan is built once.
    for (int n : {0, 22, 70, 223}) {
        benchmark::RegisterBenchmark("BM_PlaceLine", BM_PlaceLine)->Arg(n)->Iterations(40)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PlaceWall", BM_PlaceWall)->Arg(n)->Iterations(40)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_ChainLines", BM_ChainLines)->Arg(n)->Iterations(20)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_ChainBeams", BM_ChainBeams)->Arg(n)->Iterations(20)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PlaceColumn", BM_PlaceColumn)->Arg(n)->Iterations(40)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_InsideDimension", BM_InsideDimension)->Arg(n)->Iterations(40)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickWall", BM_PickWall)->Arg(n)->Iterations(40)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickWallJointHeld", BM_PickWallJointHeld)->Arg(n)->Iterations(40)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickAfterRegenerate", BM_PickAfterRegenerate)->Arg(n)->Iterations(6)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickAfterReadingPlan", BM_PickAfterReadingPlan)->Arg(n)->Iterations(6)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickAfterRegeneratingOther", BM_PickAfterRegeneratingOther)->Arg(n)->Iterations(6)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickAfterRegenerateAndPickElsewhere", BM_PickAfterRegenerateAndPickElsewhere)->Arg(n)->Iterations(6)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickAfterRegenerateAndRepaint", BM_PickAfterRegenerateAndRepaint)->Arg(n)->Iterations(6)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickAfterSmallEdits", BM_PickAfterSmallEdits)->Arg(n)->Iterations(6)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickAfterSmallEditsAndPickElsewhere", BM_PickAfterSmallEditsAndPickElsewhere)->Arg(n)->Iterations(6)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_MoveOneJoint", BM_MoveOneJoint)->Arg(n)->Iterations(200)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_MoveOneColumnJoint", BM_MoveOneColumnJoint)->Arg(n)->Iterations(20)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_FrameRooms", BM_FrameRooms)->Arg(n)->Iterations(40)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PlaceDoor", BM_PlaceDoor)->Arg(n)->Iterations(40)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_SnapLine", BM_SnapLine)->Arg(n)->Iterations(40)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_UndoRedoWall", BM_UndoRedoWall)->Arg(n)->Iterations(200)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_UndoRedoBeam", BM_UndoRedoBeam)->Arg(n)->Iterations(200)->Unit(benchmark::kMicrosecond);
        if (n > 0) {
            benchmark::RegisterBenchmark("BM_MakeLines", BM_MakeLines)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_MakeWalls", BM_MakeWalls)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    }
    return RunBenchmarksOffscreen(argc, argv);
}
