// The axis command driven by scripted points and keys (names, typed names, offsets, the
// offset box, the input mode, duplicates, fast mode) and the contour command (closing, early
// close, local undo, the point limit).

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Node.h"
#include "model/ToolbarComboSeam.h"
#include "model/UndoRecords.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Axis.h"
#include "structure/AxisCommand.h"
#include "structure/StructureTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <map>

namespace {

constexpr uint32_t kEnter = 13, kEsc = 27, kSpace = 32, kBackspace = 8;

class AxisCommandTest : public CommandTest {
protected:
    AxisCommandTest()
    {
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        TOOLBAR_COMBO_SEAM seam;
        seam.text = [this](int32_t id) { return combo[id]; };
        seam.setText = [this](int32_t id, const std::string& t) { combo[id] = t; };
        m_previousSeam = SetToolbarComboSeam(seam);
        s_sheetRuns = 0;
        m_previousSheet = SetAxisSettingsSheetRunner([](CDrawWnd*, std::string*) { return ++s_sheetRuns, true; });
    }
    ~AxisCommandTest() override
    {
        window->CancelCommands();
        SetAxisSettingsSheetRunner(m_previousSheet);
        SetToolbarComboSeam(m_previousSeam);
    }
    template <class T = CAxisCommand>
    T* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        auto* started = dynamic_cast<T*>(command.get());
        EXPECT_NE(started, nullptr) << id;
        window->StartCommand(std::move(command));
        return started;
    }
    std::vector<CAxis*> Axes() const
    {
        std::vector<CAxis*> out;
        for (CDrawObject* o : window->GetObjectsOfType(OBJ_AXIS))
            out.push_back(static_cast<CAxis*>(o));
        return out;
    }
    CAxis* Named(const std::string& name) const
    {
        for (CAxis* a : Axes())
            if (a->GetName() == name)
                return a;
        return nullptr;
    }
    // One axis by two clicks and Enter, with the keys typed before Enter.
    void PlaceAxis(POINT2D p, POINT2D q, const std::string& keys = {})
    {
        Start(CAxisCommand::ID_AXIS);
        Click(p.x, p.y);
        Move(q.x, q.y);
        Click(q.x, q.y);
        for (char c : keys)
            Key(uint8_t(c));
        Key(kEnter);
    }
    static void SetExtendToBorder(bool on)
    {
        TheSettings().Record(AXIS_DEFAULTS).SetByte(AxisField::ExtendToBorder, on ? 1 : 0);
    }

    std::map<int32_t, std::string> combo;
    static inline int s_sheetRuns = 0;

private:
    AxisSettingsSheetRunner m_previousSheet = nullptr;
    CSettingsRecordGuard m_saved{AXIS_DEFAULTS, DRAFTING_DEFAULTS};
    TOOLBAR_COMBO_SEAM m_previousSeam;
};

TEST_F(AxisCommandTest, NamesFollowTheWindowUnlessTyped)
{
    PlaceAxis({5, 5}, {15, 5});
    PlaceAxis({5, 10}, {15, 10});
    PlaceAxis({5, 15}, {15, 15});
    ASSERT_EQ(Axes().size(), 3u);
    EXPECT_NE(Named("A"), nullptr);
    EXPECT_NE(Named("B"), nullptr);
    EXPECT_NE(Named("C"), nullptr);
    EXPECT_EQ(window->GetAxisDefinition().nextLetter, "D");
    // The proposed name is shown, then typed over: Backspace, X, 1, and a fourth character
    // that is not taken.
    Start(CAxisCommand::ID_AXIS);
    Click(5, 20);
    Move(15, 20);
    Click(15, 20);
    EXPECT_EQ(status.Last(), "OBJENİN ADI:D");
    for (uint32_t ch : {kBackspace, uint32_t('X'), uint32_t('1'), uint32_t('y'), uint32_t('Z')})
        Key(ch);
    EXPECT_EQ(status.Last(), "OBJENİN ADI:X1y");
    Key(kEnter);
    EXPECT_NE(Named("X1y"), nullptr);
    EXPECT_EQ(window->GetAxisDefinition().nextLetter, "D");
    EXPECT_EQ(window->GetAxisDefinition().text, "X1y");

    // Number mode with an index: "7'"; three digits take no index.
    AXIS_DEFINITION_STATE& state = window->GetAxisDefinition();
    state.flagA = 0;
    state.flagB = 1;
    state.secondText = "'";
    state.nextNumber = 7;
    EXPECT_EQ(NextAxisName(*window), "7'");
    state.nextNumber = 123;
    EXPECT_EQ(NextAxisName(*window), "123");
    // Every axis crosses none of the others: no joints; one undo step per axis.
    EXPECT_EQ(window->GetUndoTop(), 4);
}

TEST_F(AxisCommandTest, OffsetsFromTheLastOrTheSelectedAxis)
{
    SetExtendToBorder(false);
    PlaceAxis({0.5, 1}, {30, 1});
    window->GetAxisDefinition().factor = 6.0;
    // Enter before the first point: 6 above the horizontal reference.
    Start(CAxisCommand::ID_AXIS);
    Key(kEnter);
    Key(kEnter);
    CAxis* above = Named("B");
    ASSERT_NE(above, nullptr);
    EXPECT_POINT(above->Vertex(0), 0.5, 7);
    EXPECT_POINT(above->Vertex(1), 30, 7);

    // Typed "-2.5" and Enter: 2.5 below the last axis, and the distance is kept.
    Start(CAxisCommand::ID_AXIS);
    for (char c : std::string("-2.5"))
        Key(uint8_t(c));
    EXPECT_EQ(combo[CAxisCommand::ID_OFFSET_COMBO], "-2.5");
    Key(kEnter);
    Key(kEnter);
    CAxis* below = Named("C");
    ASSERT_NE(below, nullptr);
    EXPECT_POINT(below->Vertex(0), 0.5, 4.5);
    EXPECT_DOUBLE_EQ(window->GetAxisDefinition().factor, -2.5);

    // A vertical reference: to its right. The button does what Enter does.
    PlaceAxis({2, 1}, {2, 21});
    combo[CAxisCommand::ID_OFFSET_COMBO] = "6";
    CAxisCommand* command = Start(CAxisCommand::ID_AXIS);
    command->OnBarCommand(CAxisCommand::ID_AXIS_OFFSET, 0);
    Key(kEnter);
    CAxis* right = Named("E");
    ASSERT_NE(right, nullptr);
    EXPECT_POINT(right->Vertex(0), 8, 1);
    EXPECT_POINT(right->Vertex(1), 8, 21);

    // The selected axis is the reference, not the last one placed.
    Named("A")->Select();
    combo[CAxisCommand::ID_OFFSET_COMBO] = "1";
    Start(CAxisCommand::ID_AXIS);
    Key(kEnter);
    Key(kEnter);
    CAxis* fromSelected = Named("F");
    ASSERT_NE(fromSelected, nullptr);
    EXPECT_POINT(fromSelected->Vertex(0), 0.5, 2);
    EXPECT_FALSE(Named("A")->IsSelected());

    // The same offset again lies on an existing axis: dropped without a message.
    const size_t count = Axes().size();
    const int32_t undo = window->GetUndoTop();
    Named("A")->Select();
    Start(CAxisCommand::ID_AXIS);
    Key(kEnter);
    Key(kEnter);
    EXPECT_EQ(Axes().size(), count);
    EXPECT_EQ(window->GetUndoTop(), undo);
}

TEST_F(AxisCommandTest, SpaceCyclesTheInputModeAndItIsRemembered)
{
    CAxisCommand* command = Start(CAxisCommand::ID_AXIS);
    EXPECT_EQ(command->GetCursorId(), CAxisCommand::CURSOR_MODE_0);
    Key(kSpace);
    EXPECT_EQ(command->GetCursorId(), CAxisCommand::CURSOR_MODE_1);
    Key(kSpace);
    EXPECT_EQ(command->GetCursorId(), CAxisCommand::CURSOR_MODE_2);
    Key(kSpace);
    EXPECT_EQ(command->GetCursorId(), CAxisCommand::CURSOR_MODE_0);
    Key(kSpace);
    Click(5, 5);
    Move(15, 5);
    Click(15, 5);
    Key(kEnter);
    EXPECT_EQ(TheSettings().Record(AXIS_DEFAULTS).GetByte(AxisField::InputMode), 1);
    command = Start(CAxisCommand::ID_AXIS);
    EXPECT_EQ(command->GetInputMode(), 1);
    EXPECT_EQ(command->GetCursorId(), CAxisCommand::CURSOR_MODE_1);
}

TEST_F(AxisCommandTest, SamePointsFastModeEscapeUndoAndSettings)
{
    CAxisCommand* command = Start(CAxisCommand::ID_AXIS);
    EXPECT_EQ(status.Last(), "Aksın ilk noktasını verin.");
    Click(5, 5);
    Click(5, 5);
    EXPECT_EQ(status.Last(), "Başlangıç ve bitiş noktaları aynı olamaz !");
    EXPECT_EQ(command->GetPointCount(), 1);
    Key(kEsc);
    EXPECT_TRUE(Axes().empty());

    // Esc while the name is typed: nothing is added.
    Start(CAxisCommand::ID_AXIS);
    Click(5, 5);
    Click(15, 5);
    Key(kEsc);
    EXPECT_TRUE(Axes().empty());
    EXPECT_EQ(window->GetUndoTop(), 0);

    // Fast mode: the second click commits.
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 1);
    Start(CAxisCommand::ID_AXIS);
    Click(5, 5);
    Click(15, 5);
    ASSERT_EQ(Axes().size(), 1u);
    // Crossing axes share a joint; undo takes the axis away, redo brings it back.
    Start(CAxisCommand::ID_AXIS);
    Click(10, 2);
    Click(10, 12);
    ASSERT_EQ(Axes().size(), 2u);
    EXPECT_EQ(Axes()[0]->GetNodeCount(), 1);
    EXPECT_EQ(Axes()[0]->GetNode(0), Axes()[1]->GetNode(0));
    window->Undo();
    EXPECT_EQ(Axes().size(), 1u);
    window->Redo();
    EXPECT_EQ(Axes().size(), 2u);

    // "AXIS SETTINGS" runs the sheet and goes on as "AXIS".
    command = Start(CAxisCommand::ID_AXIS_SETTINGS);
    EXPECT_EQ(s_sheetRuns, 1);
    EXPECT_EQ(command->GetCommandId(), CAxisCommand::ID_AXIS);
    EXPECT_EQ(window->GetLastRepeatableCommand(), CAxisCommand::ID_AXIS);
}

class ContourCommandTest : public AxisCommandTest {
protected:
    CContourCommand* StartContour() { return Start<CContourCommand>(CContourCommand::ID_CONTOUR); }
};

TEST_F(ContourCommandTest, ClosingOnTheFirstPointStoresTheContour)
{
    const std::vector<POINT2D> old = window->GetContour();
    StartContour();
    EXPECT_EQ(status.Last(), "Yeni kontur poligonunu girin.");
    for (POINT2D p : {POINT2D{1, 1}, POINT2D{11, 1}, POINT2D{11, 9}, POINT2D{1, 9}, POINT2D{1, 1}})
        Click(p.x, p.y);
    ASSERT_EQ(window->GetContour().size(), 4u);
    EXPECT_POINT(window->GetContour()[2], 11, 9);
    const std::vector<POINT2D>& border = window->GetAxisBorder();
    EXPECT_POINT(border[0], -3, 13);
    EXPECT_POINT(border[2], 15, -3);
    EXPECT_EQ(window->GetUndoTop(), 1);
    EXPECT_EQ(window->GetCurrentCommand()->GetName(), "BASECLASS");
    window->Undo();
    EXPECT_EQ(window->GetContour().size(), old.size());
    EXPECT_POINT(window->GetAxisBorder()[2], 26, -4);
    window->Redo();
    EXPECT_EQ(window->GetContour().size(), 4u);
}

TEST_F(ContourCommandTest, EarlyCloseLocalUndoAndThePointLimit)
{
    const std::vector<POINT2D> old = window->GetContour();
    // Closed after two other points: no change, the command ends.
    StartContour();
    for (POINT2D p : {POINT2D{1, 1}, POINT2D{11, 1}, POINT2D{1, 1}})
        Click(p.x, p.y);
    EXPECT_EQ(window->GetContour().size(), old.size());
    EXPECT_EQ(window->GetUndoTop(), 0);
    EXPECT_EQ(window->GetCurrentCommand()->GetName(), "BASECLASS");

    // Local undo after three points goes on from the second.
    CContourCommand* command = StartContour();
    for (POINT2D p : {POINT2D{1, 1}, POINT2D{11, 1}, POINT2D{11, 9}})
        Click(p.x, p.y);
    command->LocalUndo();
    ASSERT_EQ(command->GetPoints().size(), 2u);
    EXPECT_POINT(command->GetBasePoint(), 11, 1);
    for (POINT2D p : {POINT2D{11, 5}, POINT2D{1, 5}, POINT2D{1, 1}})
        Click(p.x, p.y);
    ASSERT_EQ(window->GetContour().size(), 4u);
    EXPECT_POINT(window->GetContour()[2], 11, 5);

    // A repeated point is refused; a 101st distinct point beeps and the polygon still closes.
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    command = StartContour();
    Click(1, 1);
    Click(1, 1);
    EXPECT_EQ(status.Last(), "Başlangıç ve bitiş noktaları aynı olamaz !");
    for (int i = 1; i < 100; ++i)
        Click(1 + 2.5 * (i % 10), 1 + 2.5 * (i / 10));
    EXPECT_EQ(command->GetPoints().size(), 100u);
    Click(30, 25);
    EXPECT_EQ(driver.BeepCount(), 1);
    EXPECT_EQ(command->GetPoints().size(), 100u);
    Click(1, 1);
    EXPECT_EQ(window->GetContour().size(), 100u);
}

} // namespace
