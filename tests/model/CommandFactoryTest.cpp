// The command registry: registered ids make commands of their class under their name, a
// name with "@" is transparent, unknown ids make none, a later registration replaces one.

#include "model/CommandFactory.h"

#include "model/CommandTestSupport.h"

#include <algorithm>
#include <memory>

namespace {

// Two command classes that add nothing to their base differ only in type, so a dynamic_cast tells
// which one the registry instantiated. The fixture registers the first under two ids before each
// test body and unregisters both ids afterwards. The tests create commands by id for the fixture's
// window and compare class, name and state with what was registered.
class CProbeCommand : public CCommand {
public:
    CProbeCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name) {}
};

class COtherProbeCommand : public CCommand {
public:
    COtherProbeCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name) {}
};

constexpr int32_t kPlainId = 99010;
constexpr int32_t kTransparentId = 99020;

class CommandFactoryTest : public CommandTest {
protected:
    CommandFactoryTest()
    {
        RegisterCommandClass<CProbeCommand>("CProbeCommand",
                                            {{kPlainId, "PROBE ONE"}, {kTransparentId, "@PROBE"}});
    }
    ~CommandFactoryTest() override
    {
        // Removal goes by id, so this also covers the test that hands kPlainId to the other class.
        UnregisterCommand(kPlainId);
        UnregisterCommand(kTransparentId);
    }
};

} // namespace

TEST_F(CommandFactoryTest, RegisteredIdsMakeTheirClassUnderTheirName)
{
    struct Case {
        int32_t id;
        const char* name;
        bool transparent;
    };
    for (const Case& c : {Case{kPlainId, "PROBE ONE", false}, Case{kTransparentId, "@PROBE", true}}) {
        // The unique_ptr owns the new command and deletes it at the end of each pass, while the
        // window still exists.
        std::unique_ptr<CCommand> command(CreateCommand(c.id, window.get()));
        ASSERT_NE(command, nullptr) << c.id;
        EXPECT_NE(dynamic_cast<CProbeCommand*>(command.get()), nullptr);
        EXPECT_EQ(command->GetName(), c.name);
        EXPECT_EQ(command->GetCommandId(), c.id);
        EXPECT_EQ(command->IsTransparent(), c.transparent);
        EXPECT_FALSE(command->IsDone());
    }
    EXPECT_STREQ(FindCommand(kPlainId)->className, "CProbeCommand");
}

TEST_F(CommandFactoryTest, UnknownIdsMakeNoCommandAndALaterRegistrationReplaces)
{
    EXPECT_EQ(CreateCommand(99030, window.get()), nullptr);
    EXPECT_EQ(FindCommand(99030), nullptr);

    // Class and name both change under the same id, so a partly replaced entry would show below.
    RegisterCommandClass<COtherProbeCommand>("COtherProbeCommand", {{kPlainId, "OTHER"}});
    std::unique_ptr<CCommand> command(CreateCommand(kPlainId, window.get()));
    EXPECT_NE(dynamic_cast<COtherProbeCommand*>(command.get()), nullptr);
    EXPECT_EQ(command->GetName(), "OTHER");

    const std::vector<int32_t> ids = RegisteredCommandIds();
    // Equal neighbours also count as sorted, so this checks order, not uniqueness.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
}
