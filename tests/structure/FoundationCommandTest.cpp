// The strip foundation commands driven by scripted clicks and keys in a story window with
// columns: placing singly and in a chain (splits, local undo, the name step, Space and S, a
// free end in a column, refused points, Esc), and moving foundations onto a line with undo.

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Node.h"
#include "model/ToolbarComboSeam.h"
#include "model/UndoRecords.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Column.h"
#include "structure/MemberCommandTestSupport.h"
#include "structure/FnddspCommand.h"
#include "structure/FoundationCommand.h"
#include "structure/StripFoundation.h"
#include "structure/StripFoundationDialogs.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>

namespace {

constexpr uint32_t kEnter = 13, kEsc = 27, kSpace = 32;
namespace SF = StripFoundationField;

class FoundationCommandTest : public CommandTest {
protected:
    FoundationCommandTest() : m_scope(driver)
    {
        // Foundations are objects of the architectural plan.
        project.SetWorkingMode(0);
        CRawRecord record = TheSettings().Record(STRIP_FOUNDATION_DEFAULTS);
        record.SetDouble(SF::Width, 0.6);
        record.SetDouble(SF::Delta, 0.3);
        record.SetDouble(SF::UpperProjection, 0.4);
        record.SetDouble(SF::UnderProjection, 0.4);
        record.SetDouble(SF::Height, 0.8);
        record.SetByte(SF::NameAndSizeTogether, 1);
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        m_previousSeam = SetToolbarComboSeam({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
        sheets = 0;
        m_previousSheet = SetStripFoundationSheetRunner([](CDrawWnd*, CStripFoundation*) {
            ++sheets;
            return true;
        });
    }
    ~FoundationCommandTest() override
    {
        window->CancelCommands();
        SetStripFoundationSheetRunner(m_previousSheet);
        SetToolbarComboSeam(m_previousSeam);
    }
    template <class T = CFoundationCommand>
    T* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        auto* started = dynamic_cast<T*>(command.get());
        EXPECT_NE(started, nullptr) << id;
        window->StartCommand(std::move(command));
        return started;
    }
    std::vector<CStripFoundation*> Strips() const
    {
        std::vector<CStripFoundation*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == OBJ_STRIP_FOUNDATION)
                out.push_back(static_cast<CStripFoundation*>(o));
        return out;
    }
    CColumn* AddColumn(double x, double y) { return AddSquareColumn(window.get(), x, y); }
    CStripFoundation* Place(POINT2D a, POINT2D b)
    {
        Start(CFoundationCommand::ID_FOUNDATION);
        Click(a.x, a.y);
        Click(b.x, b.y);
        Key(kEnter);
        EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
        return Strips().empty() ? nullptr : Strips().back();
    }
    static bool HasEnds(const CDrawObject& o, POINT2D a, POINT2D b) { return HasMemberEnds(o, a, b); }
    CStripFoundation* Find(POINT2D a, POINT2D b) const
    {
        for (CStripFoundation* s : Strips())
            if (HasEnds(*s, a, b))
                return s;
        return nullptr;
    }

    CScriptedModalDriver driver;
    static inline int sheets = 0;

private:
    StripFoundationSheetRunner m_previousSheet = nullptr;
    CModalDriverScope m_scope;
    CSettingsRecordGuard m_saved{STRIP_FOUNDATION_DEFAULTS, DRAFTING_DEFAULTS};
    TOOLBAR_COMBO_SEAM m_previousSeam;
};

}  // namespace

// The three names: chaining, the sheet and the id that repeating takes; prompt, cursor,
// context toolbar and local undo.
TEST_F(FoundationCommandTest, StartByName)
{
    const struct {
        int32_t id;
        std::string name;
        bool chaining;
        int sheets;
        int32_t commandId;
    } cases[] = {
        {CFoundationCommand::ID_FOUNDATION, "FOUNDATION", false, 0, CFoundationCommand::ID_FOUNDATION},
        {CFoundationCommand::ID_FOUNDATION_MULTI, "FOUNDATION MULTI", true, 0, CFoundationCommand::ID_FOUNDATION_MULTI},
        {CFoundationCommand::ID_FOUNDATION_SETTINGS, "FOUNDATION SETTINGS", false, 1, CFoundationCommand::ID_FOUNDATION},
    };
    for (const auto& c : cases) {
        sheets = 0;
        status.messages.clear();
        window->SetLastRepeatableCommand(0);
        CFoundationCommand* command = Start(c.id);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), c.name);
        EXPECT_EQ(command->IsChaining(), c.chaining) << c.name;
        EXPECT_EQ(sheets, c.sheets) << c.name;
        EXPECT_EQ(command->GetCommandId(), c.commandId) << c.name;
        if (c.sheets) {
            EXPECT_EQ(window->GetLastRepeatableCommand(), CFoundationCommand::ID_FOUNDATION);
        }
        EXPECT_EQ(status.Last(), "Temelin birinci noktasını belirleyin.") << c.name;
        EXPECT_EQ(command->GetCursorId(), CFoundationCommand::CURSOR_FOUNDATION);
        EXPECT_EQ(command->GetContextToolbarId(), CFoundationCommand::TOOLBAR_FOUNDATION);
        EXPECT_EQ(command->GetObjectKind(), OBJ_STRIP_FOUNDATION);
        EXPECT_TRUE(command->HasLocalUndo());
        window->CancelCommands();
    }
}

// A chain: each foundation one undo step with the split it caused, the counter advancing,
// each starting at the last one's end; local undo takes the last back and goes on from its
// start.
TEST_F(FoundationCommandTest, ChainSplitsAndLocalUndo)
{
    CStripFoundation* crossing = Place({7, 0}, {7, 20});
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(crossing->GetName(), "TK1");
    EXPECT_EQ(window->GetNamingCounter(COUNTER_FOUNDATION), 2);
    const int32_t undoBefore = window->GetUndoCurrent();

    CFoundationCommand* command = Start(CFoundationCommand::ID_FOUNDATION_MULTI);
    Click(2, 5);
    command->LocalUndo();
    EXPECT_EQ(command->GetChainPoints().size(), 1u) << "nothing committed yet";
    window->SetSnap(CDrawWnd::SNAP_NEAREST, true);
    Click(7.2, 5);
    window->SetSnap(CDrawWnd::SNAP_NEAREST, false);
    ASSERT_EQ(command->GetPointCount(), 2);
    Key(kEnter);
    ASSERT_EQ(Strips().size(), 3u);
    EXPECT_NE(Find({7, 0}, {7, 5}), nullptr);
    EXPECT_NE(Find({7, 5}, {7, 20}), nullptr);
    ASSERT_NE(Find({2, 5}, {7, 5}), nullptr);
    EXPECT_EQ(Find({2, 5}, {7, 5})->GetName(), "TK2");
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore + 3) << "end edit, new part, foundation";
    ASSERT_EQ(command->GetPointCount(), 1) << "the chain goes on";
    EXPECT_DOUBLE_EQ(command->GetFoundation()->X(0), 7.0);

    Click(12, 5);
    Key(kEnter);
    ASSERT_EQ(Strips().size(), 4u);
    EXPECT_EQ(Find({7, 5}, {12, 5})->GetName(), "TK3");
    // The webs meet at the shared joint: the first one's end is mitred, not capped.
    command->LocalUndo();
    EXPECT_EQ(Strips().size(), 3u);
    EXPECT_DOUBLE_EQ(command->GetFoundation()->X(0), 7.0);
    command->LocalUndo();
    ASSERT_EQ(Strips().size(), 1u);
    EXPECT_EQ(Strips()[0], crossing);
    EXPECT_TRUE(HasEnds(*crossing, {7, 0}, {7, 20}));
    EXPECT_DOUBLE_EQ(command->GetFoundation()->X(0), 2.0);
    Click(2, 9);
    Key(kEnter);
    EXPECT_NE(Find({2, 5}, {2, 9}), nullptr);
    Key(kEsc);
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
}

// A second point inside a column ends at the column's joint with an offset, and that end takes
// no part in joints; a first point inside one likewise at the start.
TEST_F(FoundationCommandTest, EndInAColumnIsFree)
{
    CColumn* left = AddColumn(2, 2);
    CColumn* right = AddColumn(12, 2);
    CStripFoundation* strip = Place({2.2, 2.1}, {11.7, 2.1});
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetNodeId(0), left->GetNodeId(0));
    EXPECT_EQ(strip->GetNodeId(1), right->GetNodeId(0));
    double dx = 0, dy = 0;
    strip->GetVertexDelta(1, &dx, &dy);
    EXPECT_NEAR(dx, -0.3, 1e-9);
    EXPECT_NEAR(dy, 0.1, 1e-9);
    EXPECT_TRUE(strip->HasFlags2(OBJF2_RTRIM));
    EXPECT_TRUE(strip->HasFlags2(OBJF2_LTRIM));
    // On a column's joint exactly: no offset, the end joins.
    CStripFoundation* plain = Place({2, 2}, {2, 9});
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->HasFlags2(OBJF2_LTRIM));
    EXPECT_FALSE(plain->HasFlags2(OBJF2_RTRIM));
}

// Clicks that place nothing: a second point on the first, a foundation that exists already,
// both ends in one column's joint.
TEST_F(FoundationCommandTest, RefusedSecondPoints)
{
    AddColumn(20, 20);
    Place({2, 2}, {10, 2});
    const struct {
        const char* what;
        POINT2D a, b;
        std::string prompt;
    } cases[] = {
        {"equal points", {5, 5}, {5, 5}, "Başlangıç ve bitiş noktaları aynı olamaz !"},
        {"duplicate, reversed", {10, 2}, {2, 2}, ""},
        {"one column joint", {19.8, 20.1}, {20.3, 19.9}, "1. ve 2. düğüm noktaları aynı olamaz !"},
    };
    for (const auto& c : cases) {
        CFoundationCommand* command = Start(CFoundationCommand::ID_FOUNDATION);
        Click(c.a.x, c.a.y);
        status.messages.clear();
        Click(c.b.x, c.b.y);
        EXPECT_EQ(command->GetPointCount(), 1) << c.what;
        EXPECT_EQ(status.Last(), c.prompt) << c.what;
        double dx = 1, dy = 1;
        command->GetFoundation()->GetVertexDelta(1, &dx, &dy);
        EXPECT_EQ(dx, 0.0) << c.what;
        EXPECT_EQ(dy, 0.0) << c.what;
        Key(kEsc);
        EXPECT_EQ(Strips().size(), 1u) << c.what;
    }
    EXPECT_EQ(window->GetNodes().GetCount(), 3) << "Esc left no joint behind";
}

// Typed keys name the placed foundation: "5" after TK1 gives TK15 and the counter stays; a
// longer name takes characters up to 39 and then beeps; Esc after the second point removes it.
TEST_F(FoundationCommandTest, TypedNameKeepsTheCounter)
{
    window->SetNamingCounter(COUNTER_FOUNDATION, 1);
    CFoundationCommand* command = Start(CFoundationCommand::ID_FOUNDATION);
    Click(1, 1);
    Click(6, 1);
    EXPECT_EQ(status.Last(), "OBJENİN ADI:TK1");
    Key('5');
    EXPECT_EQ(command->GetFoundation()->GetCombinedText(), "TK15 60/80/140");
    Key('6');
    EXPECT_EQ(command->GetFoundation()->GetName(), "TK15") << "four characters end the typing";
    Key(kEnter);
    ASSERT_EQ(Strips().size(), 1u);
    EXPECT_EQ(Strips()[0]->GetName(), "TK15");
    EXPECT_EQ(window->GetNamingCounter(COUNTER_FOUNDATION), 1);
    EXPECT_EQ(Place({1, 3}, {6, 3})->GetName(), "TK1");
    EXPECT_EQ(window->GetNamingCounter(COUNTER_FOUNDATION), 2);

    window->SetNamingCounter(COUNTER_FOUNDATION, 123);
    command = Start(CFoundationCommand::ID_FOUNDATION);
    Click(1, 5);
    Click(6, 5);
    for (int i = 0; i < 40; ++i)
        Key('X');
    EXPECT_EQ(command->GetFoundation()->GetName().size(), 39u);
    EXPECT_EQ(driver.BeepCount(), 6);
    Key(kEsc);
    EXPECT_EQ(Strips().size(), 2u);
    EXPECT_EQ(window->GetNamingCounter(COUNTER_FOUNDATION), 123);
}

// Space steps the eccentricity from the first step the saved DELTA gives; S exchanges the
// projections; the committed foundation keeps both, and the chain hands the eccentricity on.
TEST_F(FoundationCommandTest, SpaceAndSWhilePlacing)
{
    const struct {
        double delta;
        int32_t step;
    } first[] = {{0.0, CFoundationCommand::STEP_MIDDLE}, {0.6, CFoundationCommand::STEP_UPPER},
                 {0.3, CFoundationCommand::STEP_UNDER}, {0.1, CFoundationCommand::STEP_MIRROR}};
    for (const auto& f : first)
        EXPECT_EQ(CFoundationCommand::FirstStepOf(f.delta, 0.6), f.step) << f.delta;

    TheSettings().Record(STRIP_FOUNDATION_DEFAULTS).SetDouble(SF::Delta, 0.0);
    TheSettings().Record(STRIP_FOUNDATION_DEFAULTS).SetDouble(SF::UpperProjection, 0.2);
    CFoundationCommand* command = Start(CFoundationCommand::ID_FOUNDATION_MULTI);
    Click(1, 1);
    Key(kSpace);
    EXPECT_DOUBLE_EQ(command->GetFoundation()->GetSavedDelta(), 0.0) << "no rubber band shown yet";
    Move(8, 1);
    const struct {
        double delta;
        const char* prompt;
    } steps[] = {{0.3, "Ortadan tanımlı"}, {0.6, "Alttan tanımlı"}, {0.0, "Üstten tanımlı"},
                 {0.3, "Ortadan tanımlı"}, {0.6, "Alttan tanımlı"}};
    for (const auto& s : steps) {
        Key(kSpace);
        EXPECT_DOUBLE_EQ(command->GetFoundation()->GetSavedDelta(), s.delta);
        EXPECT_EQ(status.Last(), s.prompt);
    }
    Key('s');
    EXPECT_DOUBLE_EQ(command->GetFoundation()->GetSavedUpperProjection(), 0.4);
    EXPECT_DOUBLE_EQ(command->GetFoundation()->GetSavedUnderProjection(), 0.2);
    Click(8, 1);
    Key(kEnter);
    ASSERT_EQ(Strips().size(), 1u);
    EXPECT_DOUBLE_EQ(Strips()[0]->GetDelta(), 0.6);
    EXPECT_DOUBLE_EQ(Strips()[0]->GetUpperProjection(), 0.4);
    EXPECT_DOUBLE_EQ(Strips()[0]->GetUnderProjection(), 0.2);
    EXPECT_DOUBLE_EQ(TheSettings().Record(STRIP_FOUNDATION_DEFAULTS).GetDouble(SF::Delta), 0.6);
    EXPECT_DOUBLE_EQ(command->GetFoundation()->GetSavedDelta(), 0.6);
    EXPECT_EQ(command->GetStep(), CFoundationCommand::STEP_UPPER);
    window->CancelCommands();

    // A user-defined eccentricity is mirrored and stays so.
    TheSettings().Record(STRIP_FOUNDATION_DEFAULTS).SetDouble(SF::Delta, 0.1);
    command = Start(CFoundationCommand::ID_FOUNDATION);
    Click(1, 5);
    Move(8, 5);
    Key(kSpace);
    EXPECT_NEAR(command->GetFoundation()->GetSavedDelta(), 0.5, 1e-12);
    EXPECT_EQ(status.Last(), "Kullanıcı tanımlı.");
    Key(kSpace);
    EXPECT_NEAR(command->GetFoundation()->GetSavedDelta(), 0.1, 1e-12);
}

// Drawn leftwards, the rubber band mirrors the placement; the stored foundation runs rightwards
// with the saved values, its upper projection on the same side of the plan.
TEST_F(FoundationCommandTest, LeftwardFoundationKeepsItsSides)
{
    TheSettings().Record(STRIP_FOUNDATION_DEFAULTS).SetDouble(SF::Delta, 0.1);
    TheSettings().Record(STRIP_FOUNDATION_DEFAULTS).SetDouble(SF::UpperProjection, 0.2);
    CFoundationCommand* command = Start(CFoundationCommand::ID_FOUNDATION);
    Click(9, 3);
    Move(1, 3);
    CStripFoundation* hanging = command->GetFoundation();
    EXPECT_NEAR(hanging->GetDelta(), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(hanging->GetUpperProjection(), 0.4);
    EXPECT_DOUBLE_EQ(hanging->GetUnderProjection(), 0.2);
    Click(1, 3);
    Key(kEnter);
    CStripFoundation* placed = Find({1, 3}, {9, 3});
    ASSERT_NE(placed, nullptr);
    EXPECT_DOUBLE_EQ(placed->X(0), 1.0);
    EXPECT_NEAR(placed->GetDelta(), 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(placed->GetUpperProjection(), 0.2);
}

// FNDDSP: two foundations selected, a line 0.2 beside and parallel to the first; both axes
// come to lie on it, ends on their joints; one undo brings the old offsets back.
TEST_F(FoundationCommandTest, FnddspMovesOntoTheLineWithUndo)
{
    CStripFoundation* a = Place({2, 4}, {10, 4});
    CStripFoundation* b = Place({10, 4}, {16, 4});
    ASSERT_TRUE(a && b);
    const int32_t ids[] = {a->GetId(), b->GetId()};
    auto* command = Start<CFnddspCommand>(CFnddspCommand::ID_FNDDSP);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(status.Last(), "Temelleri seçin.");
    EXPECT_TRUE(command->IsSelectionMode());
    command->ToggleSelect(a, false);
    command->ToggleSelect(b, false);
    window->OnRightButtonUp();
    EXPECT_EQ(status.Last(), "İlk noktayı verin.");
    EXPECT_EQ(command->GetSelectedObjects().size(), 2u);
    Click(0, 4.2);
    EXPECT_EQ(status.Last(), "İkinci noktayı verin.");
    Click(0, 4.2);
    EXPECT_EQ(status.Last(), "Başlangıç ve bitiş noktaları aynı olamaz !");
    const int32_t undoBefore = window->GetUndoCurrent();
    Click(5, 4.2);
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore + 3);
    for (int32_t id : ids) {
        auto* s = static_cast<CStripFoundation*>(window->FindObjectById(id));
        ASSERT_NE(s, nullptr);
        for (int end : {0, 1}) {
            double dx = 1, dy = 0;
            s->GetVertexDelta(end, &dx, &dy);
            EXPECT_NEAR(dx, 0.0, 1e-9);
            EXPECT_NEAR(dy, 0.2, 1e-9);
            EXPECT_NEAR(s->Y(end), 4.2, 1e-9);
            EXPECT_NEAR(s->GetNode(end)->GetY(), 4.0, 1e-9);
        }
        EXPECT_FALSE(s->IsSelected());
    }
    window->Undo();
    for (int32_t id : ids) {
        auto* s = static_cast<CStripFoundation*>(window->FindObjectById(id));
        ASSERT_NE(s, nullptr);
        double dx = 1, dy = 1;
        s->GetVertexDelta(1, &dx, &dy);
        EXPECT_EQ(dy, 0.0);
        EXPECT_NEAR(s->Y(1), 4.0, 1e-9);
    }
}
