// STAIR driven through a drawing window's input with the template chooser answered by a stub:
// the stair following the cursor, Space stepping through the reference nodes, S mirroring,
// the turn and the commit as one undo step, and Esc in either state.

#include "stair/StairCommand.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StringTable.h"
#include "stair/Stair.h"
#include "stair/StairDefinition.h"
#include "stair/StairDialogs.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StairTemplates.h"
#include "support/TestEnvironment.h"

#include <cmath>

namespace {

class StairCommandTest : public CommandTest {
protected:
    StairCommandTest() { m_previous = SetStairTemplateChooser(&Chooser); }
    ~StairCommandTest() override { SetStairTemplateChooser(m_previous); }

    // The shipped template of s_template; null (Cancel) when it is empty.
    static std::unique_ptr<CStairDefinition> Chooser(CDrawWnd*)
    {
        ++s_chosen;
        if (s_template.empty())
            return nullptr;
        return LoadStairTemplate(SourceDir() + "/data/STAIR/" + s_template);
    }
    CStairCommand* Start(int32_t id = CStairCommand::ID_STAIR)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr);
        auto* started = static_cast<CStairCommand*>(command.get());
        window->StartCommand(std::move(command));
        return started;
    }
    std::vector<CStair*> Stairs() const
    {
        std::vector<CStair*> out;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == OBJ_STAIR)
                out.push_back(static_cast<CStair*>(object));
        return out;
    }
    // Where primary node i of the stair lies in the drawing, worked out from a fresh read of
    // the plain template rather than from the placed definition: the node's own X and Y there,
    // X turned over when the stair is mirrored, then the stair's placement.
    static POINT2D NodeInDrawing(const CStair& stair, int i)
    {
        const std::unique_ptr<CStairDefinition> plain =
            LoadStairTemplate(SourceDir() + "/data/STAIR/" + s_template);
        EXPECT_FALSE(plain->IsMirrored());
        const int n = int(plain->PrimaryNodes().size());
        CStairPrimaryNode& node = *plain->PrimaryNodes()[size_t(i % n)];
        double x = node.GetX(false);
        double y = node.GetY();
        if (stair.GetDefinition()->IsMirrored())
            x = -x;
        stair.LocalToWorld(x, y);
        return {x, y};
    }

    static inline std::string s_template = "DUZ.TWR";
    static inline int s_chosen = 0;

private:
    StairTemplateChooser m_previous = nullptr;
};

TEST_F(StairCommandTest, BothNamesChooseATemplateAndPlaceWithTheStairCursorAndToolbar)
{
    const struct {
        int32_t id;
        const char* name;
    } made[] = {{13830, "STAIR"}, {13840, "STAIR SETTINGS"}};
    for (const auto& c : made) {
        const COMMAND_REGISTRATION* registration = FindCommand(c.id);
        ASSERT_NE(registration, nullptr) << c.name;
        EXPECT_STREQ(registration->name, c.name);
        EXPECT_STREQ(registration->className, "CStairCommand");
        s_chosen = 0;
        CStairCommand* command = Start(c.id);
        EXPECT_EQ(s_chosen, 1) << c.name;
        ASSERT_EQ(window->GetCommand(), command) << c.name;
        EXPECT_EQ(command->GetState(), 1);
        EXPECT_EQ(command->GetCursorId(), 24490);
        EXPECT_EQ(command->GetContextToolbarId(), 15101);
        EXPECT_EQ(status.Last(), ResText(CStairCommand::IDS_INSERTION_POINT));
        Key(27);
    }
    // Cancel in the chooser ends the command at once.
    s_template.clear();
    CStairCommand* command = Start();
    EXPECT_NE(window->GetCommand(), command);
    EXPECT_TRUE(Stairs().empty());
    s_template = "DUZ.TWR";
}

TEST_F(StairCommandTest, SpaceStepsThroughThePrimaryNodesAndBackToTheFirst)
{
    CStairCommand* command = Start();
    Move(20, 15);
    const CStair* stair = command->GetStair();
    ASSERT_NE(stair, nullptr);
    EXPECT_DOUBLE_EQ(stair->X(0), 20.0);
    const int count = int(stair->GetDefinition()->PrimaryNodes().size());
    ASSERT_GT(count, 2);
    for (int press = 1; press <= count; ++press) {
        Key(' ');
        const POINT2D node = NodeInDrawing(*stair, press % count);
        EXPECT_NEAR(node.x, 20.0, 1e-9) << "press " << press;
        EXPECT_NEAR(node.y, 15.0, 1e-9) << "press " << press;
        // The stair keeps following the cursor with the chosen node.
        Move(10, 5);
        const POINT2D moved = NodeInDrawing(*stair, press % count);
        EXPECT_NEAR(moved.x, 10.0, 1e-9) << "press " << press;
        EXPECT_NEAR(moved.y, 5.0, 1e-9) << "press " << press;
        Move(20, 15);
    }
    EXPECT_EQ(command->GetReferenceCounter(), count);
}

TEST_F(StairCommandTest, MirrorResetsTheReferenceAndAMirroredStairKeepsTheNodeAtThePoint)
{
    for (const char* name : {"DUZ.TWR", "L_SAHANLIKLI.TWR"}) {
        SCOPED_TRACE(name);
        s_template = name;
        CStairCommand* command = Start();
        Move(20, 15);
        const CStair* stair = command->GetStair();
        CStairDefinition* definition = stair->GetDefinition();
        Key(' ');
        Key(' ');
        ASSERT_NE(definition->GetOffsetX(), 0.0);
        // Mirroring starts the Space cycle over, so the offset drops back to zero.
        Key('s');
        EXPECT_TRUE(definition->IsMirrored());
        EXPECT_EQ(command->GetReferenceCounter(), 0);
        EXPECT_DOUBLE_EQ(definition->GetOffsetX(), 0.0);
        EXPECT_DOUBLE_EQ(definition->GetOffsetY(), 0.0);
        // The mirrored plan lies on the other side of the insertion point.
        BOX2D box;
        definition->GetPlanExtents(box);
        EXPECT_LT(box.xmin, -0.1);
        // A node with X away from zero, so that a sign taken twice would show.
        Key(' ');
        const int index = 1 % int(definition->PrimaryNodes().size());
        ASSERT_GT(std::fabs(definition->GetPrimaryNodeX(index)), 0.1);
        const POINT2D node = NodeInDrawing(*stair, index);
        EXPECT_NEAR(node.x, 20.0, 1e-9);
        EXPECT_NEAR(node.y, 15.0, 1e-9);
        Key('S');
        EXPECT_FALSE(definition->IsMirrored());
        Key(27);
    }
    s_template = "DUZ.TWR";
}

TEST_F(StairCommandTest, TwoClicksPlaceTheTurnedStairAsOneUndoStep)
{
    CStairCommand* command = Start();
    Move(20, 15);
    Key(' ');
    Click(20, 15);
    EXPECT_EQ(command->GetState(), 2);
    EXPECT_EQ(status.Last(), ResText(CStairCommand::IDS_ANGLE));
    // Space and S change nothing once the insertion point is fixed.
    const CStairDefinition* definition = command->GetStair()->GetDefinition();
    const double offsetX = definition->GetOffsetX();
    Key(' ');
    Key('S');
    EXPECT_EQ(command->GetReferenceCounter(), 1);
    EXPECT_FALSE(definition->IsMirrored());
    EXPECT_DOUBLE_EQ(definition->GetOffsetX(), offsetX);
    // The stair turns towards the cursor.
    Move(20, 25);
    EXPECT_NEAR(command->GetAngle(), 90.0, 1e-9);
    EXPECT_NEAR(definition->GetAngle(), 90.0, 1e-9);
    Click(20, 25);
    EXPECT_NE(window->GetCommand(), command);
    auto stairs = Stairs();
    ASSERT_EQ(stairs.size(), 1u);
    CStair* stair = stairs[0];
    EXPECT_GT(stair->GetId(), 0);
    EXPECT_DOUBLE_EQ(stair->X(0), 20.0);
    EXPECT_NEAR(stair->GetDefinition()->GetAngle(), 90.0, 1e-9);
    // The placed plan is the full one, not the quick preview.
    EXPECT_FALSE(stair->GetDefinition()->IsRegenerating());
    const POINT2D node = NodeInDrawing(*stair, 1);
    EXPECT_NEAR(node.x, 20.0, 1e-9);
    EXPECT_NEAR(node.y, 15.0, 1e-9);
    EXPECT_EQ(window->GetUndoCurrent(), 1);
    EXPECT_EQ(window->GetUndoTop(), 1);
    EXPECT_NE(dynamic_cast<const CCreateUndoRecord*>(window->GetUndoRecord(0)), nullptr);
    const int32_t id = stair->GetId();
    window->Undo();
    EXPECT_TRUE(Stairs().empty());
    EXPECT_NE(status.Last().find("Merdiven"), std::string::npos) << status.Last();
    window->Redo();
    stairs = Stairs();
    ASSERT_EQ(stairs.size(), 1u);
    EXPECT_EQ(stairs[0]->GetId(), id);
    EXPECT_NEAR(stairs[0]->GetDefinition()->GetAngle(), 90.0, 1e-9);
}

TEST_F(StairCommandTest, EscInEitherStateLeavesNoStairAndNoRecord)
{
    const struct {
        const char* name;
        std::vector<script::Step> steps;
    } cases[] = {
        {"state 1", {script::MoveTo{20, 15}, uint32_t(' '), uint32_t(27)}},
        {"state 2", {script::MoveTo{20, 15}, script::ClickAt{20, 15}, script::MoveTo{25, 15}, uint32_t(27)}},
        {"Ctrl+C", {script::ClickAt{20, 15}, uint32_t(3)}},
    };
    for (const auto& c : cases) {
        CStairCommand* command = Start();
        RunScript(c.steps);
        EXPECT_NE(window->GetCommand(), command) << c.name;
        EXPECT_TRUE(Stairs().empty()) << c.name;
        EXPECT_EQ(window->GetUndoTop(), 0) << c.name;
    }
}

} // namespace
