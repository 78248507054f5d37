// Giving a command up, by Esc, Ctrl+C or the context menu's "İptal": the prompt line no longer
// asks the command's last question, whichever command it was and however far it had come.

#include "EditingTestSupport.h"

#include "architecture/WallCommand.h"
#include "drafting/DimensionCommand.h"
#include "drafting/LineCommand.h"
#include "editing/BreakCommand.h"
#include "editing/ChamferCommand.h"
#include "editing/FilletCommand.h"
#include "editing/MoveCommand.h"
#include "editing/TrimCommand.h"
#include "structure/BeamCommand.h"

namespace {

// Input before the cancel: a click at a world point, or the right button that ends a selection.
struct STEP {
    double x = 0.0, y = 0.0;
    bool endSelection = false;
};
constexpr STEP kEndSelection{0.0, 0.0, true};

enum class CANCEL { Esc, CtrlC, MenuItem };

struct CANCEL_CASE {
    const char* name;
    int32_t command;
    std::vector<STEP> steps;
    int question;   // the prompt the steps leave, that the cancel must take away
    CANCEL how = CANCEL::Esc;
};

}  // namespace

class CancelPromptTest : public EditingTest {};

TEST_F(CancelPromptTest, CancelLeavesNoQuestionOnThePromptLine)
{
    // The plan's lines run (2, 2)-(4, 2)-(4, 4); nothing lies above y = 10.
    const CANCEL_CASE cases[] = {
        {"LINE, first point", CLineCommand::ID_SINGLE, {}, CLineCommand::IDS_FIRST_POINT},
        {"LINE, second point", CLineCommand::ID_SINGLE, {{25, 20}}, CLineCommand::IDS_SECOND_POINT},
        // The fault seen on the screen: WALL kept its second-point prompt.
        {"WALL, second point", CWallCommand::ID_MULTI, {{25, 20}}, CWallCommand::IDS_SECOND_POINT},
        {"WALL, second point, Ctrl+C", CWallCommand::ID_MULTI, {{25, 20}}, CWallCommand::IDS_SECOND_POINT,
         CANCEL::CtrlC},
        {"WALL, second point, İptal", CWallCommand::ID_MULTI, {{25, 20}}, CWallCommand::IDS_SECOND_POINT,
         CANCEL::MenuItem},
        {"BEAM, second point", CBeamCommand::ID_BEAM, {{25, 20}}, CBeamCommand::IDS_BEAM_SECOND_POINT},
        {"BREAK, first point", CBreakCommand::ID_BREAK, {{3, 2}}, CBreakCommand::IDS_FIRST_POINT},
        {"BREAK, second point", CBreakCommand::ID_BREAK, {{3, 2}, {2.5, 2}}, CBreakCommand::IDS_SECOND_POINT},
        // FILLET and CHAMFER kept the question for their second object.
        {"FILLET, second object", CFilletCommand::ID_FILLET, {{3, 2}}, CFilletCommand::IDS_SECOND_OBJECT},
        {"CHAMFER, second object", CChamferCommand::ID_CHAMFER, {{3, 2}}, CChamferCommand::IDS_SECOND_OBJECT},
        {"CHAMFER, second object, İptal", CChamferCommand::ID_CHAMFER, {{3, 2}},
         CChamferCommand::IDS_SECOND_OBJECT, CANCEL::MenuItem},
        {"TRIM, cutting edges", CTrimCommand::ID_TRIM, {}, CTrimCommand::IDS_SELECT_CUTTERS},
        {"TRIM, object to trim", CTrimCommand::ID_TRIM, {{3, 2}, kEndSelection}, CTrimCommand::IDS_PICK_OBJECT},
        {"MOVE, selection", CMoveCommand::ID_MOVE, {}, CMoveCommand::IDS_SELECT},
        {"MOVE, target point", CMoveCommand::ID_MOVE, {{3, 2}, kEndSelection, {25, 20}},
         CMoveCommand::IDS_TARGET_POINT},
        {"MOVE, target point, Ctrl+C", CMoveCommand::ID_MOVE, {{3, 2}, kEndSelection, {25, 20}},
         CMoveCommand::IDS_TARGET_POINT, CANCEL::CtrlC},
        {"free dimension, further points", CDimensionCommand::ID_DIMENSION_FREE, {{25, 20}, {30, 20}},
         CDimensionCommand::IDS_RIGHT_BUTTON},
    };
    for (const CANCEL_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.command);
        for (const STEP& step : c.steps) {
            if (step.endSelection)
                EndSelection();
            else
                Click(step.x, step.y);
        }
        ASSERT_TRUE(Running());
        ASSERT_EQ(status.Last(), Text(c.question));
        const size_t shown = status.messages.size();
        switch (c.how) {
        case CANCEL::Esc: Key(27); break;
        case CANCEL::CtrlC: Key(3); break;
        case CANCEL::MenuItem: window->PostCommand(CCommand::ID_CANCEL); break;
        }
        EXPECT_FALSE(Running());
        EXPECT_EQ(status.Last(), "");
        // Cleared once, with nothing asked in between.
        EXPECT_EQ(status.messages.size(), shown + 1);
        window->DeselectAllObjects();
        window->RebuildSelection();
    }
}
