// A seeded random sequence of editing steps over the every-kind plan, with undo and redo
// between them: after every step, undo and redo the plan's links are sound and no joint is
// left holding nothing, every undo gives the plan as it was before the step and every redo as
// it was after it, saved byte for byte as it stands after the step's own (local) regeneration,
// with its contour and layer table; undoing everything gives every plan on the way back to
// the first. After every step, undo and redo a whole regeneration changes no saved byte
// either: the local one left what the whole one gives. Only the step undone last can be
// redone. The steps are every editing command: they move, turn, erase, change layers,
// explode, mirror, scale (by a distance or a reference), offset and draw tangents, drag
// member ends, trim column edges, turn member directions, edit objects of every kind in
// their sheets, set walls' angle, length or thickness, take two walls to their crossing,
// split every crossing, set doors' opening angle, switch trim rules, split the roof into
// planes, trim, extend, break, fillet and chamfer lines and circles, copy and paste (objects,
// a block file or the contour), clone, array, fast copy another story in, turn arcs and
// circles into walls, beams or panels, drag and turn joints, take an object's values as the
// defaults, and measure or show objects (which must change nothing); what they take is picked
// at random, doors and windows alone, with their wall or with everything. Every fourth seed
// works in the formwork mode, where the beams and the slab can be picked and the walls not.

#include "FullPlanTestSupport.h"
#include "UndoTrail.h"

#include "architecture/DioDialogs.h"
#include "architecture/DoorWindow.h"
#include "architecture/LibraryFile.h"
#include "architecture/LibraryObject.h"
#include "architecture/Roof.h"
#include "architecture/RoofPlane.h"
#include "architecture/WallDialogs.h"
#include "architecture/WallEditCommand.h"
#include "architecture/WallTrimCommand.h"
#include "drafting/Arc.h"
#include "drafting/Dimension.h"
#include "drafting/FreehandLine.h"
#include "drafting/Line.h"
#include "drafting/Reinforcement.h"
#include "drafting/Text.h"
#include "editing/ArrayDuplication.h"
#include "editing/BlockFileDialog.h"
#include "editing/BreakCommand.h"
#include "editing/ChamferCommand.h"
#include "editing/CloneCommand.h"
#include "editing/CopyCommand.h"
#include "editing/DioopangCommand.h"
#include "editing/PasteCommand.h"
#include "editing/RotnodeCommand.h"
#include "editing/StrnodeCommand.h"
#include "editing/EndeditCommand.h"
#include "editing/EraseCommand.h"
#include "editing/FastCopy.h"
#include "editing/ExproofCommand.h"
#include "editing/ExtendCommand.h"
#include "editing/FilletCommand.h"
#include "editing/GenexplodeCommand.h"
#include "editing/GetsetCommand.h"
#include "editing/InqCommand.h"
#include "editing/MirrorCommand.h"
#include "editing/OrdernameCommand.h"
#include "editing/MoveCommand.h"
#include "editing/ObjectSettingsEdit.h"
#include "editing/ObjeditCommand.h"
#include "editing/OinfoCommand.h"
#include "editing/OffsetCommand.h"
#include "editing/RotateCommand.h"
#include "editing/ScaleCommand.h"
#include "editing/SetdirCommand.h"
#include "editing/SetlayerCommand.h"
#include "editing/TangentCommand.h"
#include "editing/TrclmnCommand.h"
#include "editing/TrimCommand.h"
#include "editing/TrimstatCommand.h"
#include "model/GpdModelFile.h"
#include "model/LayerTable.h"
#include "model/ObjectClipboard.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "stair/Stair.h"
#include "stair/StairDialogs.h"
#include "stair/StairDefinition.h"
#include "structure/Axis.h"
#include "view/DxfExport.h"
#include "structure/Column.h"
#include "structure/Slab.h"
#include "structure/SingleFooting.h"
#include "structure/StripFoundation.h"
#include "support/SavedPlanBytes.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <QDialog>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

namespace {

// The wall sheet of the object edit: the thickness the step chose.
double g_sheetThickness = 0.2;

bool ScriptedWallSheet(CDrawWnd*)
{
    TheSettings().Record(WALL_DEFAULTS).SetDouble(WallField::Thickness, g_sheetThickness);
    return true;
}

// The door sheet of the object edit: the width the step chose.
double g_sheetWidth = 1.0;

bool ScriptedDoorSheet(CDrawWnd*)
{
    TheSettings().Record(DIO_DEFAULTS).SetDouble(DioField::Width, g_sheetWidth);
    return true;
}

// The wall parameters dialog of WALLEDIT: the values the step chose.
WALL_PARAMS_CHOICE g_wallParams;

bool ScriptedWallParams(CDrawWnd* window, std::vector<WALLEDIT_ITEM>& items)
{
    ApplyWallParams(*window, items, g_wallParams);
    return true;
}

// The other kinds' sheets: whether the step closes the sheet with OK, and the share of the
// value's range (0 to 1) it chose.
struct SHEET_CHOICE {
    bool ok = true;
    double share = 0.5;
};
SHEET_CHOICE g_sheet;

// What the user changes in the sheet of each kind, put in the kind's record as the sheet's OK
// would: a value that shapes the object (its size, offset, eccentricity, angle or scale), or
// for lines and curves the pen the sheet offers.
void ChangeSheetValue(int32_t type)
{
    const double v = g_sheet.share;
    switch (type) {
    case OBJ_COLUMN: {
        CRawRecord r = TheSettings().Record(COLUMN_DEFAULTS);
        r.SetDouble(ColumnField::DeltaX, 0.4 * v);
        r.SetDouble(ColumnField::DeltaY, 0.4 * (1.0 - v));
        break;
    }
    case OBJ_BEAM:
    case OBJ_TIE_BEAM:
    case OBJ_PANEL: {
        const SettingsRecord record = type == OBJ_BEAM ? BEAM_DEFAULTS : type == OBJ_TIE_BEAM ? TIE_BEAM_DEFAULTS : PANEL_DEFAULTS;
        CRawRecord r = TheSettings().Record(record);
        r.SetDouble(BeamField::Width, 0.15 + 0.35 * v);
        r.SetDouble(BeamField::Height, 0.3 + 0.4 * v);
        break;
    }
    case OBJ_SLAB:
    case OBJ_RAFT_SLAB:
        TheSettings().Record(SLAB_DEFAULTS2).SetDouble(Slab2Field::Thickness, 0.1 + 0.2 * v);
        break;
    case OBJ_STRIP_FOUNDATION:
        TheSettings().Record(STRIP_FOUNDATION_DEFAULTS).SetDouble(StripFoundationField::Width, 0.3 + 0.5 * v);
        break;
    case OBJ_SINGLE_FOOTING: {
        CRawRecord r = TheSettings().Record(FOOTING_DEFAULTS);
        r.SetDouble(FootingField::Width, 1.0 + v);
        r.SetDouble(FootingField::Height, 2.0 - v);
        r.SetDouble(FootingField::EccentricityX, 0.2 * v);
        break;
    }
    case OBJ_AXIS:
        TheSettings().Record(AXIS_DEFAULTS).SetDouble(AxisField::LabelRadius, 0.2 + 0.6 * v);
        break;
    case OBJ_TEXT:
        TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(DraftingField::TextHeight, 0.2 + 0.8 * v);
        break;
    case OBJ_LINE:
    case OBJ_ARC:
    case OBJ_CIRCLE:
    case OBJ_CURVE:
    case OBJ_FREEHAND_LINE: {
        CRawRecord r = TheSettings().Record(DRAFTING_DEFAULTS);
        r.SetInt(DraftingField::DraftThirdValue, int32_t(v * 5.0));
        r.SetInt(DraftingField::DraftColour, 1 + int32_t(v * 10.0));
        break;
    }
    case OBJ_INSIDE_DIMENSION:
    case OBJ_OUTSIDE_DIMENSION:
    case OBJ_FREE_DIMENSION: {
        CRawRecord r = TheSettings().Record(DIMENSION_DEFAULTS);
        r.SetDouble(DimensionField::TextHeight, 0.1 + 0.3 * v);
        r.SetDouble(DimensionField::ObjectGap, 0.5 * v);
        break;
    }
    case OBJ_LIBRARY_OBJECT: {
        CRawRecord r = TheSettings().Record(LIBRARY_DEFAULTS);
        r.SetDouble(LibraryField::Angle, 90.0 * std::floor(v * 4.0));
        r.SetDouble(LibraryField::ScaleX, 0.5 + v);
        break;
    }
    case OBJ_ROOF: {
        CRawRecord r = TheSettings().Record(ROOF_DEFAULTS);
        r.SetDouble(RoofField::EaveOffset, 0.8 * v);
        r.SetDouble(RoofField::Thickness, 10.0 + 20.0 * v);
        break;
    }
    case OBJ_ROOF_PLANE: {
        CRawRecord r = TheSettings().Record(ROOF_PLANE_DEFAULTS);
        r.SetDouble(RoofPlaneField::Thickness, 10.0 + 20.0 * v);
        r.SetDouble(RoofPlaneField::Elevation, 3.0 * v);
        break;
    }
    default:
        break;
    }
}

// The answer to the sheet the object edit opens for the kind: the value changed and OK, or
// Cancel with nothing changed.
CScriptedModalDriver::DialogStep AnswerSheet(int32_t type)
{
    return [type](QDialog&) {
        if (!g_sheet.ok)
            return int(IDCANCEL);
        ChangeSheetValue(type);
        return int(IDOK);
    };
}

// The stair's sheet edits its definition in place, whether it is then closed with OK or not.
bool ScriptedStairSheet(CDrawWnd*, CStairDefinition* definition)
{
    definition->SetThickness(0.1 + 0.2 * g_sheet.share);
    definition->SetElevation(0.5 * g_sheet.share);
    return g_sheet.ok;
}

// The block file COPY FILE writes and PASTE FILE reads.
std::string g_blockFile;

bool ScriptedBlockFile(bool, std::string& path)
{
    path = g_blockFile;
    return true;
}

class RandomEditing : public FullPlanTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // The full plan (one object of every kind whose move or turn changes more than its
    // vertices, apart from the every-kind plan; its strip foundation is a member whose
    // direction can be set in the architectural mode, beams are left out of it), the sheets
    // and dialogs the steps open answered by script, and another story to fast copy from.
    RandomEditing()
        : m_previousSheet(SetWallSettingsSheetRunner(&ScriptedWallSheet)),
          m_previousDoorSheet(SetDioSettingsSheetRunner(&ScriptedDoorSheet)),
          m_previousWallParams(SetWallParamsDialogRunner(&ScriptedWallParams)),
          m_previousStairSheet(SetStairEditSheetRunner(&ScriptedStairSheet)),
          m_previousBlockFile(SetBlockFileDialogRunner(&ScriptedBlockFile))
    {
        g_blockFile = m_dir.File("random.blk");
        // The clipboard lives as long as the program: a copy that takes nothing (what it
        // picked cannot be selected) leaves what an earlier seed copied for the paste. Each
        // seed starts from an empty one.
        ObjectClipboard().Clear();
        // Another story to fast copy from: the every-kind plan, a line on a layer of its own
        // and a contour.
        other = project.InsertStory(1, true)->GetWindow();
        other->SetOutputDevice(&device);
        BuildEveryKindPlan(*other);
        auto* line = new CLine(other);
        line->AssignNewId();
        line->SetVertexXY(0, 3, 10);
        line->SetVertexXY(1, 8, 11);
        line->SetLayerId(other->GetLayerTable().AddLayer("KAT ÇİZGİLERİ")->GetId());
        other->GetObjects().Add(line);
        line->ConnectNew();
        other->SetContour({{-2, -2}, {12, -2}, {12, 8}, {-2, 8}});
        other->Regenerate();
    }
    ~RandomEditing() override
    {
        SetWallSettingsSheetRunner(m_previousSheet);
        SetDioSettingsSheetRunner(m_previousDoorSheet);
        SetWallParamsDialogRunner(m_previousWallParams);
        SetStairEditSheetRunner(m_previousStairSheet);
        SetBlockFileDialogRunner(m_previousBlockFile);
        other->SetOutputDevice(nullptr);
        ObjectClipboard().Clear();
    }
    std::vector<CDrawObject*> OfTypes(std::initializer_list<int32_t> types) const
    {
        std::vector<CDrawObject*> out;
        for (CDrawObject* object : window->GetObjects())
            for (int32_t type : types)
                if (object->GetType() == type && object->GetVertexCount() >= 2)
                    out.push_back(object);
        return out;
    }
    CDrawObject* AnyOf(const std::vector<CDrawObject*>& objects)
    {
        if (objects.empty())
            return nullptr;
        return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(random)];
    }
    // A point on the member's axis, the share of the way from one end to the other.
    static POINT2D Along(const CDrawObject& member, double share)
    {
        return {member.X(0) + share * (member.X(1) - member.X(0)),
                member.Y(0) + share * (member.Y(1) - member.Y(0))};
    }
    // Objects of the plan selected in the window: one to three of any kind, a door or window
    // alone, one with its wall, or everything.
    std::vector<CDrawObject*> PickSome()
    {
        std::vector<CDrawObject*> all;
        for (CDrawObject* object : window->GetObjects())
            all.push_back(object);
        std::vector<CDrawObject*> picked;
        const std::vector<CDrawObject*> doors = OfTypes({OBJ_DOOR_WINDOW});
        const int how = std::uniform_int_distribution<int>(0, 5)(random);
        if (how == 0 || how == 1 || doors.empty()) {
            const int n = std::uniform_int_distribution<int>(1, 3)(random);
            for (int i = 0; i < n && !all.empty(); ++i) {
                const size_t at = std::uniform_int_distribution<size_t>(0, all.size() - 1)(random);
                picked.push_back(all[at]);
                all.erase(all.begin() + long(at));
            }
        } else if (how == 2 || how == 3) {
            picked.push_back(AnyOf(doors));
        } else if (how == 4) {
            auto* door = static_cast<CDoorWindow*>(AnyOf(doors));
            picked.push_back(door);
            if (CDrawObject* wall = door->GetHostWall())
                picked.push_back(wall);
        } else {
            picked = all;
        }
        // As a click would: objects on a layer that is off or locked are not selected.
        for (CDrawObject* object : picked)
            if (object->IsLayerEditable())
                object->Select();
        window->RebuildSelection();
        return picked;
    }
    // A point of the window on the tenth-unit grid of its pixels.
    POINT2D Somewhere()
    {
        std::uniform_int_distribution<int> x(10, 390), y(10, 290);
        return {x(random) / 10.0, y(random) / 10.0};
    }
    // A point on a random object of the type (a line's midpoint, a circle's rightmost
    // point), or anywhere when there is none.
    POINT2D OnSome(int32_t type)
    {
        std::vector<CDrawObject*> all;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == type)
                all.push_back(object);
        if (all.empty())
            return Somewhere();
        const CDrawObject* o = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)];
        if (type == 8)
            return {(o->X(0) + o->X(1)) / 2, (o->Y(0) + o->Y(1)) / 2};
        return {o->X(1), o->Y(1)};
    }
    std::string Step(int kind)
    {
        switch (kind) {
        case 0: {
            PickSome();
            const POINT2D a = Somewhere(), b = Somewhere();
            RunFromTo(CMoveCommand::ID_MOVE, a, b);
            return "move";
        }
        case 1: {
            PickSome();
            const POINT2D c = Somewhere(), r = Somewhere(), e = Somewhere(), f = Somewhere();
            RotateSelection(CRotateCommand::ID_ROTATE, c, r, e, f);
            return "rotate";
        }
        case 2:
            PickSome();
            Start(CEraseCommand::ID_ERASE);
            return "erase";
        case 3: {
            const std::vector<CDrawObject*> objects = PickSome();
            const CLayerTable& layers = window->GetLayerTable();
            const int at = std::uniform_int_distribution<int>(0, layers.GetCount() - 1)(random);
            CSetlayerCommand::ChangeLayer(*window, objects, layers.GetLayer(at)->GetName());
            window->DeselectAllObjects();
            window->RebuildSelection();
            return "setlayer";
        }
        case 5: {
            PickSome();
            Start(CMirrorCommand::ID_MIRROR);
            EndSelection();
            const POINT2D a = Somewhere(), b = Somewhere(), c = Somewhere();
            Click(a.x, a.y);
            Move(b.x, b.y);
            Click(c.x, c.y);
            return "mirror";
        }
        case 6: {
            PickSome();
            Start(CScaleCommand::ID_SCALE_DISTANCE);
            EndSelection();
            const POINT2D a = Somewhere();
            Click(a.x, a.y);
            Move(a.x + 0.5, a.y);
            Click(a.x + std::uniform_int_distribution<int>(5, 30)(random) / 10.0, a.y);
            return "scale";
        }
        case 7: {
            Start(COffsetCommand::ID_OFFSET);
            for (int i = std::uniform_int_distribution<int>(1, 3)(random); i > 0; --i) {
                const POINT2D pick = OnSome(i == 2 ? 10 : 8), side = Somewhere();
                Click(pick.x, pick.y);
                Click(side.x, side.y);
            }
            Key(27);
            return "offset";
        }
        case 8: {
            Start(CTangentCommand::ID_TANGENT);
            const POINT2D a = OnSome(10), b = Somewhere();
            Click(a.x, a.y);
            Click(b.x, b.y);
            for (int i = std::uniform_int_distribution<int>(0, 3)(random); i > 0; --i)
                Key(' ');
            Key(13);
            return "tangent";
        }
        case 9: {
            driver.AnswerInput(true, "S5");
            Start(COrdernameCommand::ID_ORDERNAME);
            for (int i = 0; i < 3; ++i) {
                const POINT2D a = Somewhere();
                Click(a.x, a.y);
            }
            Key(' ');
            const POINT2D a = Somewhere();
            Click(a.x, a.y);
            Key(13);
            return "ordername";
        }
        case 10: {
            // A wall or foundation end dragged somewhere, or onto another member.
            const CDrawObject* member = AnyOf(OfTypes({OBJ_WALL, OBJ_STRIP_FOUNDATION}));
            if (!member)
                return "endedit (no member)";
            const POINT2D end = Along(*member, std::uniform_int_distribution<int>(0, 1)(random) ? 0.1 : 0.9);
            const CDrawObject* other = AnyOf(OfTypes({OBJ_WALL}));
            const POINT2D to = other && std::uniform_int_distribution<int>(0, 1)(random) ? Along(*other, 0.5) : Somewhere();
            RunFromTo(CEndeditCommand::ID_ENDEDIT, end, to);
            return "endedit";
        }
        case 11: {
            // An edge of a column moved onto the side of a wall.
            auto* column = static_cast<CColumn*>(AnyOf(OfTypes({OBJ_COLUMN})));
            const CDrawObject* wall = AnyOf(OfTypes({OBJ_WALL}));
            if (!column || !wall)
                return "trclmn (nothing)";
            const POINT2D o = column->GetOrigin();
            const POINT2D target = Along(*wall, std::uniform_int_distribution<int>(2, 8)(random) / 10.0);
            Start(CTrclmnCommand::ID_TRCLMN);
            Click(o.x, o.y);
            Click(o.x + (std::uniform_int_distribution<int>(0, 1)(random) ? 0.1 : -0.1), o.y);
            Click(target.x, target.y);
            return "trclmn";
        }
        case 12: {
            // One or two foundations picked end to end, then Esc.
            Start(CSetdirCommand::ID_SETDIR);
            for (int i = std::uniform_int_distribution<int>(1, 2)(random); i > 0; --i) {
                const CDrawObject* member = AnyOf(OfTypes({OBJ_STRIP_FOUNDATION}));
                if (!member)
                    break;
                const bool forward = std::uniform_int_distribution<int>(0, 1)(random) != 0;
                const POINT2D a = Along(*member, forward ? 0.1 : 0.9), b = Along(*member, forward ? 0.9 : 0.1);
                Click(a.x, a.y);
                Click(b.x, b.y);
            }
            Key(27);
            return "setdir";
        }
        case 13: {
            // Some walls edited together in their sheet, the thickness changed.
            std::vector<CDrawObject*> walls = OfTypes({OBJ_WALL});
            std::shuffle(walls.begin(), walls.end(), random);
            walls.resize(std::min<size_t>(walls.size(), std::uniform_int_distribution<size_t>(1, 3)(random)));
            for (CDrawObject* wall : walls)
                wall->Select();
            window->RebuildSelection();
            g_sheetThickness = std::uniform_int_distribution<int>(1, 4)(random) * 0.05 + 0.1;
            Start(CObjeditCommand::ID_OBJEDIT);
            return "objedit";
        }
        case 14: {
            // A door or window widened or narrowed in its sheet.
            CDrawObject* door = AnyOf(OfTypes({OBJ_DOOR_WINDOW}));
            if (!door)
                return "objedit door (none)";
            door->Select();
            window->RebuildSelection();
            g_sheetWidth = std::uniform_int_distribution<int>(5, 40)(random) / 10.0;
            Start(CObjeditCommand::ID_OBJEDIT);
            return "objedit door";
        }
        case 15: {
            PickSome();
            Start(CCopyCommand::ID_COPY);
            const POINT2D base = Somewhere(), to = Somewhere();
            Click(base.x, base.y);
            window->CancelCommands();
            Start(CPasteCommand::ID_PASTE);
            Click(base.x, base.y);
            Move((base.x + to.x) / 2, (base.y + to.y) / 2);
            Click(to.x, to.y);
            return "copy and paste";
        }
        case 16: {
            PickSome();
            Start(CCloneCommand::ID_CLONE);
            EndSelection();
            // Copies placed on their sources, then elsewhere: every placement is a step of
            // its own (on the sources only members are found duplicates).
            const POINT2D a = Somewhere(), b = Somewhere();
            Click(a.x, a.y);
            Click(a.x, a.y);
            Move(b.x, b.y);
            Click(b.x, b.y);
            Click(b.x, b.y);
            return "clone";
        }
        case 17: {
            PickSome();
            const int count = std::uniform_int_distribution<int>(1, 3)(random);
            const double dx = std::uniform_int_distribution<int>(-30, 30)(random) / 10.0;
            const double dy = std::uniform_int_distribution<int>(-30, 30)(random) / 10.0;
            CArrayDuplication::Run(*window, count, dx, dy, CArrayDuplication::TYPE_BETWEEN);
            window->DeselectAllObjects();
            window->RebuildSelection();
            return "array";
        }
        case 18:
        case 19: {
            // A joint at a member's end dragged (or turned about a point) somewhere.
            const CDrawObject* member = AnyOf(OfTypes({OBJ_WALL, OBJ_STRIP_FOUNDATION, OBJ_LINE}));
            if (!member)
                return "node edit (no member)";
            const int end = std::uniform_int_distribution<int>(0, 1)(random);
            const POINT2D joint{member->X(end), member->Y(end)};
            Start(kind == 18 ? int32_t(CStrnodeCommand::ID_STRNODE) : int32_t(CRotnodeCommand::ID_ROTNODE));
            Click(joint.x, joint.y);
            EndSelection();
            const POINT2D a = Somewhere(), b = Somewhere(), c = Somewhere();
            Click(a.x, a.y);
            if (kind == 19)
                Click(b.x, b.y);
            Move((b.x + c.x) / 2, (b.y + c.y) / 2);
            Click(c.x, c.y);
            return kind == 18 ? "strnode" : "rotnode";
        }
        case 21: {
            // One to three walls picked at a third of their axis (which part stays put), then
            // their angle, length or thickness set in the parameters dialog.
            Start(CWallEditCommand::ID_WALLEDIT);
            for (int i = std::uniform_int_distribution<int>(1, 3)(random); i > 0; --i)
                if (const CDrawObject* wall = AnyOf(OfTypes({OBJ_WALL}))) {
                    const POINT2D p = Along(*wall, std::uniform_int_distribution<int>(0, 2)(random) / 3.0 + 1.0 / 6.0);
                    Click(p.x, p.y);
                }
            g_wallParams = WALL_PARAMS_CHOICE{};
            switch (std::uniform_int_distribution<int>(0, 2)(random)) {
            case 0:
                g_wallParams.angleOn = true;
                g_wallParams.angle = std::uniform_int_distribution<int>(-12, 12)(random) * 15.0;
                break;
            case 1:
                g_wallParams.lengthOn = true;
                g_wallParams.length = std::uniform_int_distribution<int>(5, 120)(random) / 10.0;
                break;
            default:
                g_wallParams.thicknessOn = true;
                g_wallParams.thickness = std::uniform_int_distribution<int>(1, 6)(random) * 0.05;
                break;
            }
            RightClick(1, 29);
            return "walledit";
        }
        case 22: {
            // Two walls taken to the crossing of their axes.
            const CDrawObject* first = AnyOf(OfTypes({OBJ_WALL}));
            const CDrawObject* second = AnyOf(OfTypes({OBJ_WALL}));
            if (!first || !second)
                return "walltrim (no walls)";
            const POINT2D a = Along(*first, std::uniform_int_distribution<int>(2, 8)(random) / 10.0);
            const POINT2D b = Along(*second, std::uniform_int_distribution<int>(2, 8)(random) / 10.0);
            Start(CWallTrimCommand::ID_WALLTRIM);
            Click(a.x, a.y);
            Click(b.x, b.y);
            return "walltrim";
        }
        case 23:
            // Every pair of crossing walls split at the crossing.
            driver.AnswerInput(true, std::to_string(std::uniform_int_distribution<int>(0, 10)(random) / 10.0));
            Start(CWallTrimCommand::ID_TRIMINT);
            return "trimint";
        case 24: {
            // A new opening angle for the doors and windows among the objects picked.
            PickSome();
            driver.AnswerInput(true, std::to_string(std::uniform_int_distribution<int>(0, 18)(random) * 10));
            Start(CDioopangCommand::ID_CDIOOPANG);
            EndSelection();
            return "cdioopang";
        }
        case 25: {
            // The trim rule of one or two member ends switched (no undo record).
            Start(CTrimstatCommand::ID_TRIMSTAT);
            for (int i = std::uniform_int_distribution<int>(1, 2)(random); i > 0; --i)
                if (const CDrawObject* member = AnyOf(OfTypes({OBJ_WALL, OBJ_BEAM, OBJ_STRIP_FOUNDATION}))) {
                    const POINT2D p = Along(*member, std::uniform_int_distribution<int>(0, 1)(random) ? 0.25 : 0.75);
                    Click(p.x, p.y);
                }
            Key(27);
            return "trimstat";
        }
        case 26: {
            // A roof replaced by its planes.
            const CDrawObject* roof = AnyOf(OfTypes({OBJ_ROOF}));
            if (!roof)
                return "exproof (no roof)";
            const BOX2D box = roof->GetBox();
            Start(CExproofCommand::ID_EXPROOF);
            Click((box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2);
            Key(27);
            return "exproof";
        }
        case 27:
        case 28: {
            // Lines and circles cut back to, or lengthened up to, other ones.
            PickSome();
            Start(kind == 27 ? int32_t(CTrimCommand::ID_TRIM) : int32_t(CExtendCommand::ID_EXTEND));
            EndSelection();
            for (int i = std::uniform_int_distribution<int>(1, 3)(random); i > 0; --i) {
                const POINT2D p = OnSome(std::uniform_int_distribution<int>(0, 3)(random) ? OBJ_LINE : OBJ_CIRCLE);
                Click(p.x, p.y);
            }
            Key(27);
            return kind == 27 ? "trim" : "extend";
        }
        case 29: {
            Start(CBreakCommand::ID_BREAK);
            const POINT2D p = OnSome(std::uniform_int_distribution<int>(0, 2)(random) ? OBJ_LINE : OBJ_CIRCLE);
            Click(p.x, p.y);
            const bool once = std::uniform_int_distribution<int>(0, 1)(random) != 0;
            const POINT2D q = once ? p : Somewhere();
            Click(p.x, p.y);
            Click(q.x, q.y);
            return "break";
        }
        case 30:
        case 31: {
            // Two lines (or a line and a circle) joined by an arc or a bevel.
            TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(DraftingField::FilletRadius,
                                                              std::uniform_int_distribution<int>(0, 3)(random) * 0.25);
            Start(kind == 30 ? int32_t(CFilletCommand::ID_FILLET) : int32_t(CChamferCommand::ID_CHAMFER));
            const POINT2D p = OnSome(OBJ_LINE);
            const POINT2D q = OnSome(kind == 30 && std::uniform_int_distribution<int>(0, 2)(random) == 0 ? OBJ_CIRCLE : OBJ_LINE);
            Click(p.x, p.y);
            Click(q.x, q.y);
            if (kind == 30) {
                const POINT2D r = Somewhere();
                Move(r.x, r.y);
                Click(r.x, r.y);
            }
            Key(27);
            return kind == 30 ? "fillet" : "chamfer";
        }
        case 32: {
            // Another story's objects fast copied into this one, with the options at random
            // (with only the selected ones, some of that story's objects selected).
            FASTCOPY_OPTIONS options;
            options.deleteOld = std::uniform_int_distribution<int>(0, 3)(random) == 0;
            options.workingModeOnly = std::uniform_int_distribution<int>(0, 1)(random) != 0;
            options.contour = std::uniform_int_distribution<int>(0, 1)(random) != 0;
            options.selectedOnly = std::uniform_int_distribution<int>(0, 2)(random) != 0;
            if (options.selectedOnly) {
                std::vector<CDrawObject*> objects;
                for (CDrawObject* object : other->GetObjects())
                    objects.push_back(object);
                for (int n = std::uniform_int_distribution<int>(1, 3)(random); n > 0; --n)
                    objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(random)]->Select();
                other->RebuildSelection();
            }
            {
                CFastCopy copy(*other, options);
                copy.CopyInto(*window);
            }
            other->DeselectAllObjects();
            other->RebuildSelection();
            return "fastcopy";
        }
        case 33: {
            // Objects of one kind other than walls and openings edited together in their
            // kind's sheet, a value that shapes them changed (now and then the sheet is
            // cancelled).
            std::vector<CDrawObject*> editable;
            for (CDrawObject* object : window->GetObjects())
                if (object->GetType() != OBJ_WALL && object->GetType() != OBJ_DOOR_WINDOW &&
                    FindObjectSettingsEditor(*object) && object->IsLayerEditable() &&
                    object->GetExcludedMode() != project.GetWorkingMode())
                    editable.push_back(object);
            CDrawObject* first = AnyOf(editable);
            if (!first)
                return "objedit kind (none)";
            const int32_t type = GetEffectiveType(*first);
            std::vector<CDrawObject*> same;
            for (CDrawObject* object : editable)
                if (GetEffectiveType(*object) == type)
                    same.push_back(object);
            first->Select();
            for (int n = std::uniform_int_distribution<int>(0, 2)(random); n > 0; --n)
                AnyOf(same)->Select();
            window->RebuildSelection();
            g_sheet.ok = std::uniform_int_distribution<int>(0, 5)(random) != 0;
            g_sheet.share = std::uniform_int_distribution<int>(0, 10)(random) / 10.0;
            driver.AnswerDialog(AnswerSheet(type));
            Start(CObjeditCommand::ID_OBJEDIT);
            return "objedit kind " + std::to_string(type);
        }
        case 34: {
            // Scaled by a reference length and the length it becomes.
            PickSome();
            driver.AnswerInput(true, std::to_string(std::uniform_int_distribution<int>(1, 4)(random)));
            driver.AnswerInput(true, std::to_string(std::uniform_int_distribution<int>(1, 6)(random)));
            Start(CScaleCommand::ID_SCALE_REFERENCE);
            EndSelection();
            const POINT2D a = Somewhere();
            Click(a.x, a.y);
            return "scale reference";
        }
        case 35: {
            // An object's values taken as its kind's defaults: the plan does not change.
            std::vector<CDrawObject*> all;
            for (CDrawObject* object : window->GetObjects())
                all.push_back(object);
            if (CDrawObject* object = AnyOf(all); object && object->IsLayerEditable())
                object->Select();
            window->RebuildSelection();
            Start(CGetsetCommand::ID_GETSET);
            return "getset";
        }
        case 36: {
            // Copied through a block file and pasted from it, or the contour copied and
            // pasted elsewhere.
            const bool contour = std::uniform_int_distribution<int>(0, 1)(random) != 0;
            if (!contour)
                PickSome();
            Start(contour ? int32_t(CCopyCommand::ID_COPY_CONTOUR) : int32_t(CCopyCommand::ID_COPY_FILE));
            const POINT2D base = Somewhere(), to = Somewhere();
            Click(base.x, base.y);
            window->CancelCommands();
            Start(contour ? int32_t(CPasteCommand::ID_PASTE_CONTOUR) : int32_t(CPasteCommand::ID_PASTE_FILE));
            Click(base.x, base.y);
            Move((base.x + to.x) / 2, (base.y + to.y) / 2);
            Click(to.x, to.y);
            return contour ? "copy and paste contour" : "copy and paste file";
        }
        case 37: {
            // Measured or shown: nothing changes.
            switch (std::uniform_int_distribution<int>(0, 2)(random)) {
            case 0: {
                Start(CInqCommand::ID_INQ_DISTANCE);
                const POINT2D a = Somewhere(), b = Somewhere();
                Click(a.x, a.y);
                Move(b.x, b.y);
                Click(b.x, b.y);
                Key(27);
                return "inq distance";
            }
            case 1: {
                Start(CInqCommand::ID_INQ_AREA);
                for (int i = 0; i < 3; ++i) {
                    const POINT2D a = Somewhere();
                    Click(a.x, a.y);
                }
                EndSelection();
                Key(27);
                return "inq area";
            }
            default:
                PickSome();
                Start(COinfoCommand::ID_OINFO);
                Key(27);
                return "oinfo";
            }
        }
        case 38: {
            // Arcs and circles among the objects picked turned into walls, beams or panels
            // of the number of pieces asked for.
            PickSome();
            if (CDrawObject* curve = AnyOf(OfTypes({OBJ_ARC, OBJ_CIRCLE})); curve && curve->IsLayerEditable())
                curve->Select();
            window->RebuildSelection();
            const int32_t ids[] = {CDrawWnd::ID_CONVERT_TO_WALL, CDrawWnd::ID_CONVERT_TO_BEAM,
                                   CDrawWnd::ID_CONVERT_TO_PANEL};
            driver.AnswerInput(true, std::to_string(std::uniform_int_distribution<int>(2, 8)(random)));
            window->OnConvert(ids[std::uniform_int_distribution<int>(0, 2)(random)]);
            return "arc conversion";
        }
        default:
            if (CDrawObject* block = Object(plan.block))
                block->Select();
            window->RebuildSelection();
            Start(CGenexplodeCommand::ID_GENEXPLODE);
            EndSelection();
            return "genexplode";
        }
    }

    std::mt19937 random;
    CDrawWnd* other = nullptr;

    // The sequence of the seed, each step checked, then every undo back and the first redo.
    void EveryStepUndoesAndRedoes();

private:
    WallSettingsSheetRunner m_previousSheet;
    DioSettingsSheetRunner m_previousDoorSheet;
    WallParamsDialogRunner m_previousWallParams;
    StairEditSheetRunner m_previousStairSheet;
    BlockFileDialogRunner m_previousBlockFile;
    CTempDir m_dir;
};

// The deeper seeds run the undo and redo sequence only: the file written in the middle of a
// step needs a seed whose sequence cuts some step short, which not every seed does.
class RandomEditingDeeper : public RandomEditing {};

}  // namespace

TEST_P(RandomEditing, EveryStepUndoesAndRedoesToTheSamePlan)
{
    EveryStepUndoesAndRedoes();
}

TEST_P(RandomEditingDeeper, EveryStepUndoesAndRedoesToTheSamePlan)
{
    EveryStepUndoesAndRedoes();
}

void RandomEditing::EveryStepUndoesAndRedoes()
{
    const unsigned seed = GetParam();
    random.seed(seed);
    // Every fourth seed works in the formwork mode, where the beams and the slab are shown
    // and the walls are not.
    if (seed % 4 == 0)
        project.ToggleWorkingMode();
    window->ClearUndo();
    CUndoTrail trail(*window, true);
    for (int i = 0; i < 60; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 41)(random);
        std::string what;
        if (kind == 7 && trail.CanUndo()) {
            trail.Undo();
            what = "undo";
        } else if (kind == 8 && trail.CanRedo()) {
            trail.Redo();
            what = "redo";
        } else {
            what = kind >= 10 ? Step(kind - 3) : Step(kind % 7);   // 10 to 41: steps 7 to 38
            window->CancelCommands();
            window->DeselectAllObjects();
            window->RebuildSelection();
            // Answers the step left unused (a command that found nothing to ask about) do
            // not reach the next one.
            driver.Clear();
            if (what == "trimstat") {
                // The trim rule is switched without an undo record and the joints follow
                // it at the next regeneration: no undo can pass it, so a new history
                // starts from the plan it leaves.
                window->Regenerate();
                window->ClearUndo();
                trail.Restart();
            }
            // Objects on a layer that is off or locked are not selected, and a step that
            // would put an opening outside its wall is refused, so a step may have done
            // nothing.
            if (!trail.Moved()) {
                what += " (nothing)";
            } else {
                // A step that made several undo steps (a clone whose first placement made
                // copies, a curve turned into pieces) has a state after each.
                ASSERT_EQ(trail.Stepped(std::to_string(i) + " " + what), "") << what;
            }
        }
        SCOPED_TRACE(std::to_string(i) + " " + what);
        ASSERT_EQ(CheckPlanConsistency(*window, true), "");
        ASSERT_EQ(trail.Check(), "");
        const SAVED_PLAN local = SavePlanBytes(*window);
        window->Regenerate();
        ASSERT_EQ(CompareSavedPlans(local, SavePlanBytes(*window)), "") << "a whole regeneration changed the plan";
        // Every opening lies between its wall's free faces.
        for (CDrawObject* door : OfTypes({OBJ_DOOR_WINDOW}))
            ASSERT_TRUE(static_cast<CDoorWindow*>(door)->FitsItsWall()) << "door " << door->GetId();
    }
    // Every undo on the way back gives the plan as it was before that step, and the first
    // step can be redone.
    ASSERT_EQ(trail.UndoAll(), "");
    ASSERT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(trail.RedoFirst(), "");
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
}

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A file written while a step is under way (a joint dragged along with the mouse, a copy
// following the cursor, a wall half drawn) holds the plan as the history has it, never the
// step's preview: the project file, the model file and the DXF written in the middle of a
// step equal those written once Esc has ended it. Half of the steps run whole, so the cut
// ones start from plans the editing made.
TEST_P(RandomEditing, AFileWrittenInTheMiddleOfAStepHoldsTheCommittedPlan)
{
    const unsigned seed = GetParam();
    random.seed(seed + 5000);
    if (seed % 4 == 0)
        project.ToggleWorkingMode();
    window->ClearUndo();
    CTempDir files;
    int cut = 0;
    for (int i = 0; i < 80; ++i) {
        int kind = std::uniform_int_distribution<int>(0, 41)(random);
        if (kind == 7 || kind == 8)
            kind = 0;
        const bool cutShort = std::uniform_int_distribution<int>(0, 1)(random) == 1;
        inputsBeforeCut = cutShort ? std::uniform_int_distribution<int>(2, 4)(random) : -1;
        std::string what;
        bool stopped = false;
        try {
            what = kind >= 10 ? Step(kind - 3) : Step(kind % 7);
        } catch (const STEP_CUT_SHORT&) {
            stopped = true;
        }
        inputsBeforeCut = -1;
        driver.Clear();
        SCOPED_TRACE(std::to_string(i) + " " + (stopped ? "cut short" : what));
        if (stopped && window->HasStepUnderWay()) {
            ++cut;
            const int writer = i % 3;
            auto write = [&](const std::string& name) {
                const std::string path = files.File(name);
                if (writer == 0)
                    EXPECT_TRUE(project.Save(path));
                else if (writer == 1)
                    EXPECT_TRUE(SaveGpdFile(path));
                else
                    EXPECT_EQ(ExportDxf(*window, path, DXF_OPTIONS{}), DXF_WRITTEN);
                return FileBytes(path);
            };
            const std::string during = write("during");
            EXPECT_FALSE(window->HasStepUnderWay()) << "writer " << writer;
            window->CancelCommands();
            ASSERT_TRUE(during == write("after Esc")) << "writer " << writer << ": the file held the step's preview";
            ASSERT_EQ(CheckPlanConsistency(*window, true), "");
        }
        window->CancelCommands();
        window->DeselectAllObjects();
        window->RebuildSelection();
        if (what == "trimstat") {
            window->Regenerate();
            window->ClearUndo();
        }
    }
    // Some step was caught in the middle (a seed that erases everything early has few).
    EXPECT_GE(cut, 1);
}

// Each seed runs from the plan as built.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditing, ::testing::Range(1u, 241u));
// Deeper seeds that found faults: a wall carried far out by WALLTRIM or turned by WALLEDIT
// leaving an opening outside its own or a neighbouring wall's free faces (749, 783, 1011),
// a single footing no larger than its column losing its plan lines when an undo put its
// copy back (840, 1231), and two axes crossing where nothing else stands, erased together,
// coming back on a joint under a new id (1125).
INSTANTIATE_TEST_SUITE_P(FoundSeeds, RandomEditing, ::testing::Values(749u, 783u, 840u, 1011u, 1125u, 1231u));
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditingDeeper, ::testing::Range(241u, 1241u));
