// The beam and panel commands driven by scripted clicks and keys in a story window with
// columns and beams.

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Node.h"
#include "model/ToolbarComboSeam.h"
#include "model/UndoRecords.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Beam.h"
#include "structure/BeamCommand.h"
#include "structure/BeamDialogs.h"
#include "structure/Column.h"
#include "structure/MemberCommandTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>

namespace {

constexpr uint32_t kEnter = 13, kEsc = 27, kSpace = 32, kBackspace = 8;

class BeamCommandTest : public CommandTest {
protected:
    BeamCommandTest() : m_scope(driver)
    {
        // Beams are objects of the formwork plan.
        project.SetWorkingMode(1);
        for (SettingsRecord r : {BEAM_DEFAULTS, PANEL_DEFAULTS, TIE_BEAM_DEFAULTS}) {
            CRawRecord record = TheSettings().Record(r);
            record.SetDouble(BeamField::Width, 0.4);
            record.SetDouble(BeamField::Offset, 0.0);
            record.SetDouble(BeamField::Elevation, 0.0);
            record.SetDouble(BeamField::Height, 0.5);
            record.SetByte(BeamField::NameAndSizeTogether, 1);
        }
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        m_previousSeam = SetToolbarComboSeam({nullptr, nullptr, nullptr, [this] { ++pictureRefreshes; }, nullptr, nullptr});
        sheets.clear();
        m_previousSheet = SetMemberSettingsSheetRunner([](CDrawWnd*, SettingsRecord r, CBeam*) {
            sheets.push_back(r);
            return true;
        });
    }
    ~BeamCommandTest() override
    {
        window->CancelCommands();
        SetMemberSettingsSheetRunner(m_previousSheet);
        SetToolbarComboSeam(m_previousSeam);
    }
    CBeamCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        auto* started = dynamic_cast<CBeamCommand*>(command.get());
        EXPECT_NE(started, nullptr) << id;
        window->StartCommand(std::move(command));
        return started;
    }
    CBeamCommand* StartNamed(const std::string& name)
    {
        auto command = std::make_unique<CBeamCommand>(window.get(), name);
        CBeamCommand* started = command.get();
        window->StartCommand(std::move(command));
        return started;
    }
    std::vector<CBeam*> Members() const
    {
        std::vector<CBeam*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == OBJ_BEAM || o->GetType() == OBJ_TIE_BEAM)
                out.push_back(static_cast<CBeam*>(o));
        return out;
    }
    CColumn* AddColumn(double x, double y) { return AddSquareColumn(window.get(), x, y); }
    // One member from a to b with the plain command, committed with Enter.
    CBeam* PlaceBeam(POINT2D a, POINT2D b)
    {
        Start(CBeamCommand::ID_BEAM);
        Click(a.x, a.y);
        Click(b.x, b.y);
        Key(kEnter);
        EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
        return Members().empty() ? nullptr : Members().back();
    }
    bool HasEnd(const CBeam& beam, POINT2D a, POINT2D b) const { return HasMemberEnds(beam, a, b); }
    CBeam* FindMember(POINT2D a, POINT2D b) const
    {
        for (CBeam* m : Members())
            if (HasEnd(*m, a, b))
                return m;
        return nullptr;
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> out;
        for (const auto& s : driver.Boxes())
            out.push_back(s.text);
        return out;
    }

    CScriptedModalDriver driver;
    int pictureRefreshes = 0;
    static inline std::vector<SettingsRecord> sheets;

private:
    MemberSettingsSheetRunner m_previousSheet = nullptr;
    CModalDriverScope m_scope;
    CSettingsRecordGuard m_saved{BEAM_DEFAULTS, PANEL_DEFAULTS, TIE_BEAM_DEFAULTS, DRAFTING_DEFAULTS};
    TOOLBAR_COMBO_SEAM m_previousSeam;
};

}  // namespace

// The keyword and option words decide kind, chaining, sheet, repeat id and prompt; the tie-beam
// ids make no command but the class still understands their names.
TEST_F(BeamCommandTest, StartByNameAndId)
{
    const struct {
        std::string name;
        int32_t kind, type, subtype;
        bool chaining;
        std::vector<SettingsRecord> sheets;
        int32_t commandId;   // 0: unchanged
        std::string prompt;
    } cases[] = {
        {"BEAM", OBJ_BEAM, OBJ_BEAM, 5, false, {}, 0, "Kirişin ilk noktasını verin."},
        {"BEAM MULTI", OBJ_BEAM, OBJ_BEAM, 5, true, {}, 0, "Kirişin ilk noktasını verin."},
        {"BEAM SETTINGS", OBJ_BEAM, OBJ_BEAM, 5, true, {BEAM_DEFAULTS}, 12910, "Kirişin ilk noktasını verin."},
        {"PANEL", OBJ_PANEL, OBJ_BEAM, 17, true, {}, 0, "Panelin ilk noktasını verin."},
        {"PANEL PSETTINGS", OBJ_PANEL, OBJ_BEAM, 17, true, {PANEL_DEFAULTS}, 13810, "Panelin ilk noktasını verin."},
        {"CONNECTION_BEAM", OBJ_TIE_BEAM, OBJ_TIE_BEAM, 5, true, {}, 0, ""},
        {"CONNECTION_BEAM CSETTINGS", OBJ_TIE_BEAM, OBJ_TIE_BEAM, 5, true, {TIE_BEAM_DEFAULTS}, 14170, ""},
    };
    for (const auto& c : cases) {
        sheets.clear();
        status.messages.clear();
        window->SetLastRepeatableCommand(0);
        CBeamCommand* command = StartNamed(c.name);
        EXPECT_EQ(command->GetMemberKind(), c.kind) << c.name;
        EXPECT_EQ(command->GetConstructorType(), c.type) << c.name;
        EXPECT_EQ(command->GetSubtype(), c.subtype) << c.name;
        EXPECT_EQ(command->IsChaining(), c.chaining) << c.name;
        EXPECT_EQ(sheets, c.sheets) << c.name;
        if (c.commandId != 0) {
            EXPECT_EQ(command->GetCommandId(), c.commandId) << c.name;
            EXPECT_EQ(window->GetLastRepeatableCommand(), c.commandId) << c.name;
        }
        EXPECT_EQ(status.Last(), c.prompt) << c.name;
        EXPECT_EQ(command->GetCursorId(), CBeamCommand::CURSOR_BEAM);
        EXPECT_EQ(command->GetContextToolbarId(), CBeamCommand::TOOLBAR_BEAM);
        EXPECT_TRUE(command->HasLocalUndo());
        // A tie beam placed by the class: type 15, named after its own counter.
        if (c.type == OBJ_TIE_BEAM) {
            Click(1, 1);
            Click(6, 1);
            ASSERT_NE(command->GetMember(), nullptr);
            EXPECT_EQ(command->GetMember()->GetType(), OBJ_TIE_BEAM);
            EXPECT_EQ(command->GetMember()->GetName(), "BK1");
        }
        window->CancelCommands();
    }
    for (int32_t id : {CBeamCommand::ID_TIE_BEAM, CBeamCommand::ID_TIE_BEAM_SETTINGS})
        EXPECT_EQ(CreateCommand(id, window.get()), nullptr) << id;
}

// A beam record elevated above the floor asks before the first point; Yes opens the sheet and
// chains; the settings command does not ask.
TEST_F(BeamCommandTest, ElevatedBeamAsksFirst)
{
    TheSettings().Record(BEAM_DEFAULTS).SetDouble(BeamField::Elevation, 0.35);
    const struct {
        int32_t id;
        int answer;
        size_t boxes;
        std::vector<SettingsRecord> sheets;
        bool chaining;
    } cases[] = {
        {CBeamCommand::ID_BEAM, IDNO, 1, {}, false},
        {CBeamCommand::ID_BEAM, IDYES, 1, {BEAM_DEFAULTS}, true},
        {CBeamCommand::ID_BEAM_SETTINGS, IDYES, 0, {BEAM_DEFAULTS}, true},
    };
    for (const auto& c : cases) {
        driver.Clear();
        sheets.clear();
        if (c.boxes)
            driver.AnswerBox(c.answer);
        CBeamCommand* command = Start(c.id);
        ASSERT_EQ(driver.Boxes().size(), c.boxes) << c.id;
        if (c.boxes) {
            EXPECT_EQ(driver.Boxes()[0].text,
                      "Sıfırdan farklı kotta kiriş(arakat) girilmek üzere,\nAyarları değiştirmek ister misiniz ?");
            EXPECT_EQ(driver.Boxes()[0].flags, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
        }
        EXPECT_EQ(sheets, c.sheets);
        EXPECT_EQ(command->IsChaining(), c.chaining);
        window->CancelCommands();
    }
}

// A chain between columns: each member one undo step, the counter advancing, the second
// starting at the first's end; a point snapped onto an existing beam splits it in the
// member's own undo step.
TEST_F(BeamCommandTest, ChainSplitsSnappedBeamsInOneUndoStep)
{
    CColumn* left = AddColumn(2, 2);
    CColumn* right = AddColumn(12, 2);
    CBeam* crossing = PlaceBeam({7, 0}, {7, 20});
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(crossing->GetName(), "K1");
    EXPECT_EQ(window->GetNamingCounter(COUNTER_BEAM), 2);
    const int32_t undoBefore = window->GetUndoCurrent();

    // From the left column's joint, onto the crossing beam with the nearest snap, on to the
    // right column.
    CBeamCommand* command = Start(CBeamCommand::ID_BEAM_MULTI);
    Click(2, 2);
    EXPECT_EQ(command->GetMember()->GetNodeId(0), left->GetNodeId(0));
    window->SetSnap(CDrawWnd::SNAP_NEAREST, true);
    Click(7.2, 2);
    window->SetSnap(CDrawWnd::SNAP_NEAREST, false);
    ASSERT_EQ(command->GetPointCount(), 2);
    Key(kEnter);
    // The crossing beam is cut at (7, 2); the new member ends there. Its undo step holds three
    // records: the end edit and the new part of the split, and the member.
    std::vector<CBeam*> members = Members();
    ASSERT_EQ(members.size(), 3u);
    CBeam* first = FindMember({2, 2}, {7, 2});
    ASSERT_NE(first, nullptr);
    EXPECT_NE(FindMember({7, 0}, {7, 2}), nullptr);
    EXPECT_NE(FindMember({7, 2}, {7, 20}), nullptr);
    EXPECT_EQ(first->GetName(), "K2");
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore + 3);
    ASSERT_EQ(command->GetPointCount(), 1) << "the chain goes on";
    EXPECT_EQ(command->GetChainPoints().size(), 2u);
    EXPECT_DOUBLE_EQ(command->GetMember()->X(0), 7.0);
    EXPECT_DOUBLE_EQ(command->GetMember()->Y(0), 2.0);

    Click(12, 2);
    Key(kEnter);
    ASSERT_EQ(Members().size(), 4u);
    CBeam* second = FindMember({7, 2}, {12, 2});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNodeId(1), right->GetNodeId(0));
    EXPECT_EQ(second->GetName(), "K3");
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore + 4);
    Key(kEsc);
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());

    // Undo the second member, then the first with its split: the crossing beam is whole.
    window->Undo();
    EXPECT_EQ(Members().size(), 3u);
    window->Undo();
    members = Members();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_TRUE(HasEnd(*members[0], {7, 0}, {7, 20}));
    EXPECT_EQ(members[0], crossing);
    EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
}

// Clicks that place nothing: a second point on the first, a member that exists already, both
// ends in one column; the member keeps hanging.
TEST_F(BeamCommandTest, RefusedSecondPoints)
{
    AddColumn(20, 20);
    PlaceBeam({2, 2}, {10, 2});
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
        status.messages.clear();
        CBeamCommand* command = Start(CBeamCommand::ID_BEAM);
        Click(c.a.x, c.a.y);
        status.messages.clear();
        Click(c.b.x, c.b.y);
        EXPECT_EQ(command->GetPointCount(), 1) << c.what;
        ASSERT_NE(command->GetMember(), nullptr) << c.what;
        EXPECT_EQ(status.Last(), c.prompt) << c.what;
        double dx = 1, dy = 1;
        command->GetMember()->GetVertexDelta(1, &dx, &dy);
        EXPECT_EQ(dx, 0.0) << c.what;
        EXPECT_EQ(dy, 0.0) << c.what;
        Key(kEsc);
        EXPECT_EQ(Members().size(), 1u) << c.what;
    }
    // Esc left no joint behind: the beam's two and the column's.
    EXPECT_EQ(window->GetNodes().GetCount(), 3);
}

// Space steps the alignment from top through middle, bottom, top, middle; from a user-defined
// offset it mirrors the offset. The committed member keeps the alignment and, in a chain, the
// record takes it on.
TEST_F(BeamCommandTest, SpaceCyclesTheAlignment)
{
    EXPECT_EQ(CBeamCommand::AlignmentOf(0.0, 0.4), CBeamCommand::ALIGN_TOP);
    EXPECT_EQ(CBeamCommand::AlignmentOf(0.4, 0.4), CBeamCommand::ALIGN_BOTTOM);
    EXPECT_EQ(CBeamCommand::AlignmentOf(0.2, 0.4), CBeamCommand::ALIGN_MIDDLE);
    EXPECT_EQ(CBeamCommand::AlignmentOf(0.1, 0.4), CBeamCommand::ALIGN_USER);
    EXPECT_EQ(CBeamCommand::AlignmentOf(0.0, 0.0), CBeamCommand::ALIGN_TOP);

    CBeamCommand* command = Start(CBeamCommand::ID_BEAM_MULTI);
    Click(1, 1);
    Move(8, 1);
    EXPECT_EQ(command->GetAlignment(), CBeamCommand::ALIGN_TOP);
    const struct {
        double offset;
        int32_t state;
        const char* prompt;
    } steps[] = {{0.2, CBeamCommand::ALIGN_MIDDLE, "Ortadan tanımlı"},
                 {0.4, CBeamCommand::ALIGN_BOTTOM, "Alttan tanımlı"},
                 {0.0, CBeamCommand::ALIGN_TOP, "Üstten tanımlı"},
                 {0.2, CBeamCommand::ALIGN_MIDDLE, "Ortadan tanımlı"},
                 {0.4, CBeamCommand::ALIGN_BOTTOM, "Alttan tanımlı"}};
    for (const auto& s : steps) {
        Key(kSpace);
        EXPECT_DOUBLE_EQ(command->GetMember()->GetDrawnOffset(), s.offset);
        EXPECT_EQ(command->GetAlignment(), s.state);
        EXPECT_EQ(status.Last(), s.prompt);
    }
    Click(8, 1);
    Key(kEnter);
    ASSERT_EQ(Members().size(), 1u);
    EXPECT_DOUBLE_EQ(Members()[0]->GetDelta(), 0.4);
    EXPECT_DOUBLE_EQ(TheSettings().Record(BEAM_DEFAULTS).GetDouble(BeamField::Offset), 0.4);
    // The next member of the chain starts from the record: bottom.
    EXPECT_EQ(command->GetAlignment(), CBeamCommand::ALIGN_BOTTOM);
    window->CancelCommands();

    TheSettings().Record(BEAM_DEFAULTS).SetDouble(BeamField::Offset, 0.1);
    command = Start(CBeamCommand::ID_BEAM);
    Click(1, 5);
    EXPECT_EQ(command->GetAlignment(), CBeamCommand::ALIGN_USER);
    Key(kSpace);
    EXPECT_NEAR(command->GetMember()->GetDrawnOffset(), 0.3, 1e-12);
    EXPECT_EQ(status.Last(), "Kullanıcı tanımlı.");
    Key(kSpace);
    EXPECT_NEAR(command->GetMember()->GetDrawnOffset(), 0.1, 1e-12);
    EXPECT_EQ(command->GetAlignment(), CBeamCommand::ALIGN_USER);
}

// A member drawn leftwards turns to run rightwards; its body stays where the rubber band
// showed it.
TEST_F(BeamCommandTest, LeftwardMemberKeepsItsSide)
{
    for (double offset : {0.0, 0.1, 0.4}) {
        TheSettings().Record(BEAM_DEFAULTS).SetDouble(BeamField::Offset, offset);
        const double y = 2.0 + offset * 10.0;
        CBeamCommand* command = Start(CBeamCommand::ID_BEAM);
        Click(9, y);
        Move(1, y);
        CBeam* member = command->GetMember();
        member->ApplyDrawnOffset();
        // Drawn leftwards, the rubber band's DELTA counts from the other side.
        EXPECT_NEAR(member->GetDelta(), 0.4 - offset, 1e-12);
        Click(1, y);
        Key(kEnter);
        CBeam* placed = FindMember({1, y}, {9, y});
        ASSERT_NE(placed, nullptr);
        EXPECT_DOUBLE_EQ(placed->X(0), 1.0);
        EXPECT_NEAR(placed->GetDelta(), offset, 1e-12);
    }
}

// Typed keys name the placed member; with a typed name the counter stays, so the next member
// gets the number again. Backspace keeps one character.
TEST_F(BeamCommandTest, TypedNameKeepsTheCounter)
{
    window->SetNamingCounter(COUNTER_BEAM, 5);
    CBeamCommand* command = Start(CBeamCommand::ID_BEAM);
    Click(1, 1);
    Click(6, 1);
    EXPECT_EQ(status.Last(), "OBJENİN ADI:K5");
    for (uint32_t ch : {uint32_t('A'), uint32_t('B'), uint32_t('C')})
        Key(ch);
    EXPECT_EQ(command->GetMember()->GetName(), "K5AB") << "four characters end the typing";
    EXPECT_EQ(command->GetMember()->GetCombinedText(), "K5AB 40/50");
    EXPECT_EQ(status.Last(), "OBJENİN ADI:K5AB");
    for (int i = 0; i < 5; ++i)
        Key(kBackspace);
    EXPECT_EQ(command->GetMember()->GetName(), "K");
    Key('7');
    Key(kEnter);
    ASSERT_EQ(Members().size(), 1u);
    EXPECT_EQ(Members()[0]->GetName(), "K7");
    EXPECT_EQ(window->GetNamingCounter(COUNTER_BEAM), 5);
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
    EXPECT_EQ(PlaceBeam({1, 3}, {6, 3})->GetName(), "K5");
    EXPECT_EQ(window->GetNamingCounter(COUNTER_BEAM), 6);

    // A longer default name takes characters up to 39, then beeps.
    window->SetNamingCounter(COUNTER_BEAM, 12345);
    command = Start(CBeamCommand::ID_BEAM);
    Click(1, 5);
    Click(6, 5);
    for (int i = 0; i < 40; ++i)
        Key('X');
    EXPECT_EQ(command->GetMember()->GetName().size(), 39u);
    EXPECT_EQ(driver.BeepCount(), 7);
}

// Panels chain, count on their own counter and lie on the panel layer kind; the fast drawing
// mode commits at the second click.
TEST_F(BeamCommandTest, PanelsChainAndFastMode)
{
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 1);
    CBeamCommand* command = Start(CBeamCommand::ID_PANEL);
    Click(1, 1);
    Click(1, 6);
    Click(5, 6);
    ASSERT_EQ(Members().size(), 2u);
    for (CBeam* panel : Members()) {
        EXPECT_TRUE(panel->IsPanel());
        EXPECT_EQ(panel->GetType(), OBJ_BEAM);
    }
    CBeam* first = FindMember({1, 1}, {1, 6});
    CBeam* second = FindMember({1, 6}, {5, 6});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetName(), "P1");
    EXPECT_EQ(second->GetName(), "P2");
    EXPECT_EQ(window->GetNamingCounter(COUNTER_PANEL), 3);
    EXPECT_EQ(window->GetNamingCounter(COUNTER_BEAM), 1);
    EXPECT_EQ(command->GetPointCount(), 1);
    EXPECT_EQ(status.Last(), "Panelin ikinci noktasını verin.");
    // Ends joined: the two panels share the corner joint.
    EXPECT_EQ(first->GetNodeId(1), second->GetNodeId(0));
}

// The chain's local undo takes back the last member (with its splits) and goes on from its
// start; with no member committed it does nothing.
TEST_F(BeamCommandTest, ChainLocalUndo)
{
    CBeam* crossing = PlaceBeam({4, 0}, {4, 10});
    const int32_t crossingId = crossing->GetId();
    const int nodesBefore = window->GetNodes().GetCount();
    CBeamCommand* command = Start(CBeamCommand::ID_BEAM_MULTI);
    Click(1, 5);
    command->LocalUndo();
    EXPECT_EQ(command->GetChainPoints().size(), 1u);
    window->SetSnap(CDrawWnd::SNAP_NEAREST, true);
    Click(4.1, 5);
    window->SetSnap(CDrawWnd::SNAP_NEAREST, false);
    Key(kEnter);
    ASSERT_EQ(Members().size(), 3u);
    Click(9, 5);
    Key(kEnter);
    ASSERT_EQ(Members().size(), 4u);
    EXPECT_EQ(command->GetChainPoints().size(), 3u);

    command->LocalUndo();
    EXPECT_EQ(Members().size(), 3u);
    EXPECT_EQ(command->GetChainPoints().size(), 2u);
    EXPECT_DOUBLE_EQ(command->GetMember()->X(0), 4.0);
    EXPECT_DOUBLE_EQ(command->GetMember()->Y(0), 5.0);
    command->LocalUndo();
    ASSERT_EQ(Members().size(), 1u);
    EXPECT_EQ(Members()[0]->GetId(), crossingId);
    EXPECT_TRUE(HasEnd(*Members()[0], {4, 0}, {4, 10}));
    EXPECT_DOUBLE_EQ(command->GetMember()->X(0), 1.0);
    command->LocalUndo();
    EXPECT_EQ(command->GetChainPoints().size(), 1u);
    // The chain goes on from its first point.
    Click(1, 9);
    Key(kEnter);
    EXPECT_NE(FindMember({1, 5}, {1, 9}), nullptr);
    Key(kEsc);
    EXPECT_EQ(window->GetNodes().GetCount(), nodesBefore + 2);
}

// Esc after one and after two points removes the member and the joints it made.
TEST_F(BeamCommandTest, EscapeRemovesTheMemberAndItsJoints)
{
    for (int clicks : {1, 2}) {
        CBeamCommand* command = Start(CBeamCommand::ID_BEAM);
        (void)command;
        Click(3, 3);
        if (clicks == 2)
            Click(8, 3);
        Key(kEsc);
        EXPECT_TRUE(window->GetCurrentCommand()->IsIdle()) << clicks;
        EXPECT_TRUE(Members().empty()) << clicks;
        EXPECT_EQ(window->GetNodes().GetCount(), 0) << clicks;
    }
}
