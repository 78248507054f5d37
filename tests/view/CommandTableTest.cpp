// The command table: which ids of the menus and toolbars make which command today. Ids whose
// classes belong to subsystems not built yet make none; the test prints the registered and
// the missing ids so the gap stays visible. Also the one-shot commands and the toolbar's
// compiled-in set of structural command ids.

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/StructuralCommandIds.h"
#include "model/UndoRecords.h"
#include "platform/ScriptedModalDriver.h"
#include "view/DialogCommand.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// One row ties a command id to the text name it starts under and to its class name as text. The id
// is the lookup key; the two strings are compared with what the registry and the created command
// report, and the class name also decides which rows must be registered.
struct TABLE_ENTRY {
    int32_t id;
    // A leading '@' is part of the name and marks a transparent command, so the first test derives
    // the expected IsTransparent() from it.
    const char* name;
    const char* className;
};

// Every menu and toolbar command id, the text name it starts under and its class.
const TABLE_ENTRY kCommandTable[] = {
    {11460, "ANIMATION", "CDialogCommand"},
    {11600, "@NODESEL", "CNodeselCommand"},
    {12480, "CHANGE TEXT", "CChangeTextCommand"},
    {12490, "COPY", "CCopyCommand"},
    {12500, "FASTCOPY", "CDialogCommand"},
    {12510, "COPY CONTOUR", "CCopyCommand"},
    {12520, "PASTE CONTOUR", "CPasteCommand"},
    {12530, "COPY FILE", "CCopyCommand"},
    {12540, "PASTE", "CPasteCommand"},
    {12550, "PASTE FILE", "CPasteCommand"},
    {12560, "LINE SINGLE", "CLineCommand"},
    {12570, "SLAB", "CSlabCommand"},
    {12580, "AXIS SETTINGS", "CAxisCommand"},
    {12590, "AXIS", "CAxisCommand"},
    {12600, "PREF", "CDialogCommand"},
    {12610, "STRNODE", "CStrnodeCommand"},
    {12620, "ENDEDIT", "CEndeditCommand"},
    {12630, "TRIMSTAT", "CTrimstatCommand"},
    {12640, "ROTNODE", "CRotnodeCommand"},
    {12650, "AXISBORDER", "CDialogCommand"},
    {12660, "CONTOUR", "CContourCommand"},
    {12680, "FOUNDATION", "CFoundationCommand"},
    {12690, "FOUNDATION MULTI", "CFoundationCommand"},
    {12700, "FOUNDATION SETTINGS", "CFoundationCommand"},
    {12710, "SBSMN", "CSbsmnCommand"},
    {12720, "SBSMN CENTER", "CSbsmnCommand"},
    {12730, "SBSMN CORNER", "CSbsmnCommand"},
    {12740, "SBSMN MID", "CSbsmnCommand"},
    {12750, "SBSMN SETTINGS", "CSbsmnCommand"},
    {12760, "LDIM", "CLdimCommand"},
    {12770, "DIO", "CDioCommand"},
    {12780, "LABEL", "CLabelCommand"},
    {12790, "LDIM SETTINGS", "CLdimCommand"},
    {12800, "DIO SETTINGS", "CDioCommand"},
    {12810, "LABEL SETTINGS", "CLabelCommand"},
    {12820, "COLUMN RECT", "CColumnCommand"},
    {12830, "COLUMN POLY", "CColumnCommand"},
    {12840, "COLUMN CIRCLE", "CColumnCommand"},
    {12850, "COLUMN RECT LEFTMID", "CColumnCommand"},
    {12860, "COLUMN RECT LEFTTOP", "CColumnCommand"},
    {12870, "COLUMN RECT CENTER", "CColumnCommand"},
    {12880, "COLUMN PEDIT", "CColumnCommand"},
    {12890, "COLUMN SETTINGS", "CColumnCommand"},
    {12900, "BEAM", "CBeamCommand"},
    {12910, "BEAM MULTI", "CBeamCommand"},
    {12920, "BEAM SETTINGS", "CBeamCommand"},
    {12930, "LINE MULTI", "CLineCommand"},
    {12940, "LINE RECTANGLE", "CLineCommand"},
    {12950, "CIRCLE", "CCircleCommand"},
    {12960, "ARC NORM", "CArcCommand"},
    {12970, "ARC 3P", "CArcCommand"},
    {12980, "TEXT", "CTextCommand"},
    {12990, "LIBRARY", "CLibraryCommand"},
    {13000, "LIBRARY SETTINGS", "CLibraryCommand"},
    {13010, "TEXT SETTINGS", "CTextCommand"},
    {13020, "@ZOOM WINDOW", "CZoomCommand"},
    {13030, "@ZOOM EXTENTS", "CZoomCommand"},
    {13040, "@ZOOM PREVIOUS", "CZoomCommand"},
    {13050, "@ZOOM ALL", "CZoomCommand"},
    {13060, "@LOCALPNT", "CLocalpntCommand"},
    {13070, "GETSET", "CGetsetCommand"},
    {13080, "@PAN", "CPanCommand"},
    {13090, "ARRAY", "CDialogCommand"},
    {13100, "REGEN", "CDialogCommand"},
    {13110, "SHOLE", "CSholeCommand"},
    {13120, "SLAB SETTINGS", "CSlabCommand"},
    {13130, "DDLMODES", "CDialogCommand"},
    {13140, "DDRMODES", "CDialogCommand"},
    {13150, "LIMITS", "CDialogCommand"},
    {13170, "PLOT", "CDialogCommand"},
    {13180, "ROTATE", "CRotateCommand"},
    {13190, "MOVE", "CMoveCommand"},
    {13200, "TRIM", "CTrimCommand"},
    {13210, "EXTEND", "CExtendCommand"},
    {13220, "OFFSET", "COffsetCommand"},
    {13230, "MIRROR", "CMirrorCommand"},
    {13260, "ERASE", "CEraseCommand"},
    {13270, "DIMENSION INSIDE", "CDimensionCommand"},
    {13280, "DIMENSION SETTINGS", "CDimensionCommand"},
    {13290, "DIMENSION OUTSIDE", "CDimensionCommand"},
    {13300, "DIMENSION FREE", "CDimensionCommand"},
    {13310, "CRSDIM", "CCrsdimCommand"},
    {13320, "CRSDIM SETTINGS", "CCrsdimCommand"},
    {13330, "SECTION", "CSectionCmd"},
    {13340, "SECTION ST", "CSectionCmd"},
    {13350, "SECTION FND", "CSectionCmd"},
    {13380, "SELEV", "CSelevCommand"},
    {13390, "SELEV SETTINGS", "CSelevCommand"},
    {13400, "HATCH USER", "CHatchCommand"},
    {13410, "RESETSET", "CDialogCommand"},
    {13420, "HATCH", "CHatchCommand"},
    {13430, "HATCH BITMAP", "CHatchCommand"},
    {13440, "HATCH SETTINGS", "CHatchCommand"},
    {13450, "@REF PERP", "CRefCommand"},
    {13460, "@REF PARL", "CRefCommand"},
    {13470, "OBJEDIT", "CObjeditCommand"},
    {13480, "LS POINT", "CLightCmd"},
    {13490, "LS DIRECTED", "CLightCmd"},
    {13500, "LS CONE", "CLightCmd"},
    {13510, "LS CAMERA", "CLightCmd"},
    {13520, "MOVECAM", "CMoveCameraCmd"},
    {13530, "CDIOOPANG", "CDioopangCommand"},
    {13540, "LS SETTINGS", "CLightCmd"},
    {13550, "LS CSET", "CLightCmd"},
    {13560, "DEFPATH", "CCameraPathCmd"},
    {13570, "PENTHICK", "CDialogCommand"},
    {13580, "STRANS NERVUR", "CStransCommand"},
    {13590, "STRANS CASETTE", "CStransCommand"},
    {13600, "UNDO", "CDialogCommand"},
    {13610, "REDO", "CDialogCommand"},
    {13650, "INQ AREA", "CInqCommand"},
    {13660, "INQ DISTANCE", "CInqCommand"},
    {13670, "CLONE", "CCloneCommand"},
    {13680, "GCHECK", "CDialogCommand"},
    {13690, "RENODES", "CDialogCommand"},
    {13700, "GENEXPLODE", "CGenexplodeCommand"},
    {13710, "BMP", "CBmpCommand"},
    {13720, "BMP SETTINGS", "CBmpCommand"},
    {13730, "QREPORT", "CQreportCommand"},
    {13740, "ORDERNAME", "COrdernameCommand"},
    {13750, "FNDDSP", "CFnddspCommand"},
    {13760, "SCALE DISTANCE", "CScaleCommand"},
    {13770, "SCALE REFERANCE", "CScaleCommand"},
    {13780, "IMPORTTEXT", "CImportTextCommand"},
    {13790, "DEFAXIS", "CDialogCommand"},
    {13800, "FIND", "CFindCommand"},
    {13810, "PANEL", "CBeamCommand"},
    {13820, "PANEL PSETTINGS", "CBeamCommand"},
    {13830, "STAIR", "CStairCommand"},
    {13840, "STAIR SETTINGS", "CStairCommand"},
    {13850, "STREDT PARAM", "CStredtCommand"},
    {13860, "STREDT RAILING", "CStredtCommand"},
    {13870, "STREDT BALC", "CStredtCommand"},
    {13880, "STREDT DEFORM", "CStredtCommand"},
    {13890, "STREDT SAVE", "CStredtCommand"},
    {13900, "STREDT CANCELDEFORM", "CStredtCommand"},
    {13910, "STREDT DEFORM2", "CStredtCommand"},
    {13920, "STREDT CANCELDEFORM2", "CStredtCommand"},
    {13930, "SETDIR", "CSetdirCommand"},
    {13940, "BREAK", "CBreakCommand"},
    {13950, "FILLET", "CFilletCommand"},
    {13960, "CHAMFER", "CChamferCommand"},
    {13970, "FILLET SETTINGS", "CFilletCommand"},
    {13980, "CALCCONT", "CDialogCommand"},
    {13990, "CURVE BEZIER", "CCurveCommand"},
    {14000, "CURVE NURBS", "CCurveCommand"},
    {14010, "CURVE CLOSED_BEZIER", "CCurveCommand"},
    {14020, "CURVE CLOSED_NURBS", "CCurveCommand"},
    {14030, "SLBEDT MOVETEXT", "CSlbedtCommand"},
    {14040, "EXPROOF", "CExproofCommand"},
    {14050, "ROOF", "CRoofCommand"},
    {14060, "ROOF SETTINGS", "CRoofCommand"},
    {14070, "RFPLN", "CRfplnCommand"},
    {14080, "RFPLN SETTINGS", "CRfplnCommand"},
    {14100, "WALL MULTI", "CWallCommand"},
    {14110, "WALL RECTANGLE", "CWallCommand"},
    {14120, "WALL SETTINGS", "CWallCommand"},
    {14130, "WALLTRIM", "CWallTrimCommand"},
    {14140, "WALLEDIT", "CWallEditCommand"},
    {14150, "TRIMINT", "CDialogCommand"},
    {14260, "TRCLMN", "CTrclmnCommand"},
    {14290, "SETLAYER", "CSetlayerCommand"},
    {14300, "EDRWSET", "CDialogCommand"},
    {14330, "FREEHAND", "CFreehandCommand"},
    {14350, "SEDGE", "CSedgeCommand"},
    {14360, "ZOOM SELECTION", "CZoomCommand"},
    {14362, "TANGENT", "CTangentCommand"},
    {40012, "OINFO", "COinfoCommand"},
};

// The classes that this subsystem provides: all their ids must be registered.
const std::set<std::string> kViewClasses = {"CPanCommand", "CRefCommand", "CZoomCommand",
                                            "CLocalpntCommand", "CNodeselCommand"};
// The one-shot ids whose work exists today.
const std::set<int32_t> kDialogIdsAvailable = {12650, 13100, 13130, 13140, 13150, 13170, 13410,
                                                13570, 13600, 13610, 13690, 13790, 13980};

// Adds nothing to CommandTest; the window, the project and the click helpers used below are
// inherited from it.
class CommandTableTest : public CommandTest {};

} // namespace

// Checks both directions: each table row that is registered must agree with its registration and
// with the command made from it, and each registered id below 99000 must have a row. A row without
// a registration fails just when this subsystem is expected to provide it.
TEST_F(CommandTableTest, RegisteredIdsAreThoseOfTheTableWithTheirNameAndClass)
{
    // Holds pointers into the constant table, which outlives the map. Being ordered by id, it also
    // makes the printed lists ascend.
    std::map<int32_t, const TABLE_ENTRY*> table;
    for (const TABLE_ENTRY& entry : kCommandTable)
        table[entry.id] = &entry;
    // A repeated id would overwrite its earlier entry and leave the map one short, so this catches
    // duplicates as well as added or dropped rows. A new row needs this number raised.
    ASSERT_EQ(table.size(), 168u);

    std::string registered, missing;
    int count = 0;
    for (const auto& [id, entry] : table) {
        const COMMAND_REGISTRATION* registration = FindCommand(id);
        // A row is expected either by class or by id. 13020 counts through CZoomCommand; 12650 is
        // a CDialogCommand, a class left out of kViewClasses because just some of its ids are
        // available, so it counts through the id set.
        const bool ours = kViewClasses.count(entry->className) != 0 ||
                          kDialogIdsAvailable.count(id) != 0;
        // Null means the id is not registered. The row is noted as missing and skipped, since the
        // checks below read the registration.
        if (!registration) {
            EXPECT_FALSE(ours) << id << " " << entry->name << " is not registered";
            missing += " " + std::to_string(id);
            continue;
        }
        ++count;
        registered += " " + std::to_string(id);
        // The strings are compared by their characters; comparing pointers would fail for equal
        // names stored in different places.
        EXPECT_STREQ(registration->name, entry->name) << id;
        EXPECT_STREQ(registration->className, entry->className) << id;
        // The command is created but not started, so IsDone() must still be false below. The
        // unique_ptr deletes it at the end of each pass.
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        ASSERT_NE(command, nullptr) << id;
        EXPECT_EQ(command->GetName(), entry->name);
        EXPECT_EQ(command->GetCommandId(), id);
        // Transparency follows the name, not the class: "@ZOOM WINDOW" (13020) must be transparent
        // and "ZOOM SELECTION" (14360) must not, though both are CZoomCommand.
        EXPECT_EQ(command->IsTransparent(), entry->name[0] == '@') << id;
        EXPECT_FALSE(command->IsDone());
    }
    // Nothing outside the table makes a command (test classes use ids from 99000 up).
    for (int32_t id : RegisteredCommandIds()) {
        if (id < 99000) {
            EXPECT_TRUE(table.count(id)) << id << " is registered but not in the table";
        }
    }
    // Zero, a negative number and an id above the table's last one, 40012, must give null instead
    // of a command.
    for (int32_t id : {0, -1, 40020})
        EXPECT_EQ(CreateCommand(id, window.get()), nullptr) << id;
    // Printed, not asserted, so rows that are not expected yet don't fail the test. Each id was
    // appended with a space before it, hence none after the colons.
    std::printf("[ commands ] %d of %zu table ids registered:%s\n[ commands ] not yet:%s\n",
                count, table.size(), registered.c_str(), missing.c_str());
}

// Builds the commands straight from their names instead of through the factory, so one-shot rows
// that are not registered are covered too.
TEST_F(CommandTableTest, OnlyDefineAxesRepeatsAmongTheOneShotCommands)
{
    for (const TABLE_ENTRY& entry : kCommandTable) {
        if (std::string(entry.className) != "CDialogCommand")
            continue;
        CDialogCommand command(window.get(), entry.name);
        // The expected value is true for the DEFAXIS row (13790) and false for the other one-shot
        // rows.
        EXPECT_EQ(command.IsRepeatable(), std::string(entry.name) == "DEFAXIS") << entry.name;
    }
    // Enter after UNDO repeats the command run before it, not UNDO.
    window->SetLastRepeatableCommand(12930);
    std::unique_ptr<CCommand> undo(CreateCommand(13600, window.get()));
    // The window takes over the command, so undo is null from here on; the check below asks the
    // window.
    window->StartCommand(std::move(undo));
    EXPECT_EQ(window->GetLastRepeatableCommand(), 12930);
}

// Starting UNDO or REDO must end a half-finished drawing command, move the history by one step and
// leave the window idle.
TEST_F(CommandTableTest, UndoAndRedoEndTheRunningCommandAndStepTheHistory)
{
    const double rect[4] = {0.0, 0.0, 10.0, 10.0};
    // Gives the history one numbered group to step over, pushed before the drawing command starts.
    // The position is then expected to be 0 after UNDO and 1 again after REDO.
    window->PushUndo(std::make_unique<CZoomUndoRecord>(rect, false));
    window->NumberUndoGroup(1);
    // A borrowed pointer, good for checking the point count; it must not be used after the next
    // StartCommand, which ends this command.
    CTwoPointCommand* drawing = StartTwoPoint();
    Click(1.0, 1.0);
    // One point taken proves that the command is really in progress; otherwise the idle check
    // after UNDO would show nothing.
    ASSERT_EQ(drawing->GetPointCount(), 1);

    window->StartCommand(std::unique_ptr<CCommand>(CreateCommand(13600, window.get())));
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle()) << "the drawing command was ended";
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    // 13610 is REDO. It starts from the idle state that UNDO left and must return to it.
    window->StartCommand(std::unique_ptr<CCommand>(CreateCommand(13610, window.get())));
    EXPECT_EQ(window->GetUndoCurrent(), 1);
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
}

// Runs the reset once answered No and once answered Yes. The options, the project's reserved value
// and its modified flag must change together or not at all.
TEST_F(CommandTableTest, SettingsResetAsksThenResetsAndMarksTheProject)
{
    CScriptedModalDriver driver;
    // Declared after the driver it is given, so it is destroyed first and does not outlive it.
    CModalDriverScope scope(driver);
    struct Case {
        int answer;
        bool reset;
    };
    for (const Case& c : {Case{IDNO, false}, Case{IDYES, true}}) {
        // Each pass sets its own starting state, so the order of the cases doesn't matter. The
        // options have to differ from a default GENERAL_OPTIONS here, or the comparison below
        // would hold even after No.
        TheGeneralOptions().SetByte(GENERAL_OPTIONS::Autosave, 1);
        project.reservedValues[2] = 0;
        project.SetModified(false);
        // The answer is set beforehand because the question is asked while StartCommand runs.
        driver.AnswerBox(c.answer);
        window->StartCommand(std::unique_ptr<CCommand>(CreateCommand(13410, window.get())));
        EXPECT_EQ(TheGeneralOptions() == GENERAL_OPTIONS(), c.reset);
        // After Yes the value goes from 0 to 1; after No it stays at the 0 set above.
        EXPECT_EQ(project.reservedValues[2], c.reset ? 1 : 0);
        EXPECT_EQ(project.IsModified(), c.reset);
        EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
    }
    // One box per pass: the command must ask in the No case as well, not just leave the settings
    // alone.
    EXPECT_EQ(driver.Boxes().size(), 2u);
}

// Tests the set in two ways: chosen ids pin down members and non-members, and a sweep pins down
// the size.
TEST(StructuralCommandIds, TheCompiledInSetHoldsItsNinetyIds)
{
    struct Case {
        int32_t id;
        bool structural;
    };
    // Several samples sit on either side of a change, such as 12460 in and 12470 out, or 14250 in
    // and 14260 out. 11715 lies between ids, and -11710 checks that a member's negative is not
    // accepted. Membership doesn't depend on the command table: 11710 has no row there, while
    // 12560 has one and is not structural.
    const Case cases[] = {
        {11710, true},  {12460, true},  {12000, true},  {11700, false}, {12470, false},
        {11715, false}, {14190, true},  {14250, true},  {14160, true},  {14260, false},
        {13340, true},  {13350, true},  {14170, true},  {14180, true},  {13930, true},
        {11680, true},  {11690, false}, {12560, false}, {0, false},     {-11710, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStructuralCommandId(c.id), c.structural) << c.id;
    int count = 0;
    // Covers 0 to 69999, which includes the whole unsigned 16-bit range. An id added or dropped
    // shifts the total from 90 even if no sample above names it.
    for (int32_t id = 0; id < 70000; ++id)
        count += IsStructuralCommandId(id) ? 1 : 0;
    EXPECT_EQ(count, 90);
}
