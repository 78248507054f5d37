// The main frame's routing: which ids are drawing commands, starting a command in a window
// (transparent and normal commands, the idle command, commands done at once, the repeat id),
// the enabling rules, the title and the window cycling order.

#include "app/CommandRouting.h"
#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Project.h"

#include <gtest/gtest.h>

namespace {

// Test commands: each counts the live instances of its kind.
class CRouteCommand : public CCommand {
public:
    // The name given at registration steers this class: "REPEAT" in it makes the command
    // repeatable, "DIALOG" makes it finish inside Start(). One class can so play every kind of
    // command the tests need. The constructor and destructor keep s_live in balance, which lets a
    // test see whether a replaced command was really destroyed.
    CRouteCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
    {
        m_repeatable = name.find("REPEAT") != std::string::npos;
        ++s_live;
    }
    ~CRouteCommand() override { --s_live; }
    // Setting m_done here models a command that does all its work at once, so it is already over
    // when Start() returns.
    void Start() override
    {
        ++s_started;
        if (GetName().find("DIALOG") != std::string::npos)
            m_done = true;
    }
    // Not reset by the fixture, unlike s_started: the exact counts in the tests hold only if each
    // test's commands are destroyed before the next one begins.
    static inline int s_live = 0;
    static inline int s_started = 0;
};

constexpr int32_t kNormal = 12560;
constexpr int32_t kOther = 12930;
constexpr int32_t kTransparent = 13020;
constexpr int32_t kTransparent2 = 13080;
constexpr int32_t kDialog = 12600;
// The fixture clears this id but registers nothing for it, so starting it must fail.
constexpr int32_t kUnbuilt = 12950;

class CommandRoutingTest : public CommandTest {
protected:
    CommandRoutingTest()
    {
        // Registrations are copied by value before the next loop unregisters the ids, since the
        // pointer from FindCommand() can't be relied on afterwards. An id with no registration
        // gives null and is skipped.
        for (int32_t id : {kNormal, kOther, kTransparent, kTransparent2, kDialog, kUnbuilt})
            if (const COMMAND_REGISTRATION* r = FindCommand(id))
                m_saved.push_back(*r);
        for (int32_t id : {kNormal, kOther, kTransparent, kTransparent2, kDialog, kUnbuilt})
            UnregisterCommand(id);
        // The leading "@" marks the two transparent commands. "LINE MULTI" lacks "REPEAT" on
        // purpose: it is the normal command that must not change the repeat id.
        RegisterCommandClass<CRouteCommand>("CRouteCommand", {{kNormal, "LINE REPEAT"},
                                                              {kOther, "LINE MULTI"},
                                                              {kTransparent, "@ZOOM WINDOW"},
                                                              {kTransparent2, "@PAN"},
                                                              {kDialog, "PREF DIALOG REPEAT"}});
        // The counter is static and would otherwise carry starts over from an earlier test in the
        // same process.
        CRouteCommand::s_started = 0;
    }
    ~CommandRoutingTest() override
    {
        // Running commands are cancelled first, while their ids are still registered; then the
        // test registrations go, and the saved ones come back last, onto free ids. kUnbuilt is
        // absent from the loop because the fixture never registered it.
        window->CancelCommands();
        for (int32_t id : {kNormal, kOther, kTransparent, kTransparent2, kDialog})
            UnregisterCommand(id);
        for (const COMMAND_REGISTRATION& r : m_saved)
            RegisterCommand(r);
    }

    std::vector<COMMAND_REGISTRATION> m_saved;
};

} // namespace

TEST_F(CommandRoutingTest, TransparentAndNormalCommandsReplaceEachOtherAsTheWindowRules)
{
    CCommand* idle = window->GetIdleCommand();
    ASSERT_TRUE(StartWindowCommand(*window, kNormal));
    CCommand* normal = window->GetCurrentCommand();
    EXPECT_EQ(normal->GetName(), "LINE REPEAT");
    EXPECT_EQ(window->GetLastRepeatableCommand(), kNormal);
    // A normal command starts without the drawing aids until its first point.
    EXPECT_EQ(window->GetCoordinateInput().aidsSuppressed, 1);

    // "@" on top of the current command: the current one stays.
    ASSERT_TRUE(StartWindowCommand(*window, kTransparent));
    EXPECT_EQ(window->GetCurrentCommand(), normal);
    ASSERT_NE(window->GetTransparentCommand(), nullptr);
    EXPECT_EQ(window->GetTransparentCommand()->GetName(), "@ZOOM WINDOW");

    // "@" replaces "@"; the current command is untouched.
    ASSERT_TRUE(StartWindowCommand(*window, kTransparent2));
    EXPECT_EQ(window->GetTransparentCommand()->GetName(), "@PAN");
    EXPECT_EQ(window->GetCurrentCommand(), normal);
    // Three commands have been built by now; the two left are the normal one and "@PAN", so "@ZOOM
    // WINDOW" was destroyed and not just detached.
    EXPECT_EQ(CRouteCommand::s_live, 2);

    // A normal command ends the "@" first, then replaces the current one.
    ASSERT_TRUE(StartWindowCommand(*window, kOther));
    EXPECT_EQ(window->GetTransparentCommand(), nullptr);
    EXPECT_EQ(window->GetCurrentCommand()->GetName(), "LINE MULTI");
    // Only "LINE MULTI" is left: both "@PAN" and the first normal command are gone.
    EXPECT_EQ(CRouteCommand::s_live, 1);
    // Not repeatable: the repeat id stays the last repeatable one.
    EXPECT_EQ(window->GetLastRepeatableCommand(), kNormal);
    // The idle command is never deleted.
    EXPECT_EQ(window->GetIdleCommand(), idle);
}

TEST_F(CommandRoutingTest, ACommandDoneInStartEndsAndTheIdleCommandIsCurrentAgain)
{
    CCommand* idle = window->GetIdleCommand();
    ASSERT_TRUE(StartWindowCommand(*window, kDialog));
    EXPECT_EQ(CRouteCommand::s_started, 1);
    EXPECT_EQ(window->GetCurrentCommand(), idle);
    EXPECT_EQ(CRouteCommand::s_live, 0);
    // The repeat id is kept even though the command ended within its own start, so a dialog
    // command can be repeated too.
    EXPECT_EQ(window->GetLastRepeatableCommand(), kDialog);
}

TEST_F(CommandRoutingTest, AnIdWithoutACommandLeavesEverythingAsItWas)
{
    ASSERT_TRUE(StartWindowCommand(*window, kNormal));
    CCommand* current = window->GetCurrentCommand();
    // Both failures come while a normal command is running, which shows that a failed start
    // neither ends nor replaces it.
    EXPECT_FALSE(StartWindowCommand(*window, kUnbuilt));
    EXPECT_FALSE(StartWindowCommand(*window, 99999));
    EXPECT_EQ(window->GetCurrentCommand(), current);
    EXPECT_EQ(CRouteCommand::s_live, 1);
}

TEST(CommandRouting, TheDrawingCommandIdsAreThe187OfTheFrame)
{
    // The total catches an id gained or lost anywhere in the scanned range, while the cases below
    // catch a swap that leaves the total at 187. They probe the edges and gaps, such as 40011
    // between the accepted 40010 and 40012.
    int count = 0;
    for (unsigned id = 0; id < 50000; ++id)
        count += IsDrawingCommandId(id) ? 1 : 0;
    EXPECT_EQ(count, 187);
    const std::pair<unsigned, bool> cases[] = {
        {12480, true}, {13230, true}, {13240, false}, {13250, false}, {13260, true}, {14080, true},
        {14090, false}, {14100, true}, {14260, true}, {14270, false}, {14361, true}, {14365, false},
        {40010, true}, {40012, true}, {40011, false}, {12485, false}, {11290, false}};
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(IsDrawingCommandId(id), expected) << id;
}

TEST(CommandRouting, EnablingRules)
{
    FRAME_UI_STATE none;
    // The later window states are copies of this one with a single field changed, so a different
    // result for the same id comes from that field. For example, 12540 is disabled for story and
    // enabled once clipboardHasObjects is set.
    FRAME_UI_STATE story;
    story.projectOpen = true;
    story.hasActiveChild = true;
    story.activeChildKind = 0;
    story.childCount = 2;
    FRAME_UI_STATE formwork = story;
    formwork.workingMode = 1;
    FRAME_UI_STATE plain = story;
    plain.activeChildKind = 1;
    FRAME_UI_STATE picture = story;
    picture.activeChildKind = 2;
    FRAME_UI_STATE clipboard = story;
    clipboard.clipboardHasObjects = true;
    FRAME_UI_STATE selected = story;
    selected.selectedCount = 3;
    FRAME_UI_STATE projectOnly;
    projectOnly.projectOpen = true;

    struct CASE {
        unsigned id;
        const FRAME_UI_STATE* state;
        bool enabled;
        bool checked;
    };
    // Only 11380 under formwork expects a check mark; the other rows also prove that enabling an
    // item does not check it.
    const CASE cases[] = {
        {11320, &none, false, false},        {11320, &projectOnly, true, false},
        {4611, &none, true, false},          {11380, &none, false, false},
        {11380, &story, true, false},        {11380, &formwork, true, true},
        {13230, &story, false, false},       {13230, &plain, true, false},
        {12590, &plain, false, false},       {12590, &story, true, false},
        {12560, &picture, false, false},     {12560, &plain, true, false},
        {12560, &none, false, false},        {12540, &story, false, false},
        {12540, &clipboard, true, false},    {13090, &story, false, false},
        {13090, &selected, true, false},     {12900, &story, false, false},
        {12900, &formwork, true, false},     {14100, &story, true, false},
        {14100, &formwork, false, false},    {14100, &plain, false, false},
        {57650, &none, false, false},        {57650, &story, true, false},
        {11290, &none, true, false},         // no rule: enabled while something handles it
    };
    for (const CASE& c : cases) {
        // The rule is looked up by id alone and then applied to the state, so an id without a rule
        // still yields a usable result.
        const COMMAND_UI ui = ApplyEnableRule(EnableRuleOf(c.id), *c.state);
        EXPECT_EQ(ui.enabled, c.enabled) << c.id;
        EXPECT_EQ(ui.checked, c.checked) << c.id;
    }
}

TEST(CommandRouting, Title)
{
    struct CASE {
        bool project;
        const char* path;
        const char* name;
        const char* title;
    };
    // The file name appears only when the path has a directory part, split at either "/" or "\":
    // "/home/a/projeler/ev.prj" gives "ev.prj", but a bare "ev.prj" leaves just the project name.
    const CASE cases[] = {
        {false, "", "", "Tessaro KPX 99"},
        {true, "", "EV", "Tessaro KPX 99 - EV"},
        {true, "/home/a/projeler/ev.prj", "EV", "Tessaro KPX 99 - ev.prj - EV"},
        {true, "C:\\PROJE\\OFIS.PRJ", "OFİS", "Tessaro KPX 99 - OFIS.PRJ - OFİS"},
        {true, "ev.prj", "EV", "Tessaro KPX 99 - EV"},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(FrameTitle("Tessaro KPX 99", c.project, c.path, c.name), c.title) << c.path;
    EXPECT_EQ(FrameTitle("Tessaro KPX 99", nullptr), "Tessaro KPX 99");
}

TEST(CommandRouting, WindowCyclingWrapsAround)
{
    struct CASE {
        int count, active;
        bool forward;
        int expected;
    };
    // With three windows, forward from 2 wraps to 0 and backward from 0 wraps to 2; a single
    // window yields itself. An active index outside 0 to count - 1, or no windows at all, gives -1
    // instead of wrapping.
    const CASE cases[] = {
        {3, 2, true, 0}, {3, 0, false, 2}, {3, 1, true, 2}, {3, 1, false, 0},
        {1, 0, true, 0}, {0, 0, true, -1}, {3, -1, true, -1}, {3, 3, false, -1},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(CycleWindowIndex(c.count, c.active, c.forward), c.expected) << c.count << " " << c.active;
}
