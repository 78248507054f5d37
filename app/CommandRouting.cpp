/*
 * Settles what a command id means for the main frame: whether a drawing window runs it, and
 * whether its entry is enabled or ticked. An id is first looked up for its rule, and the rule is
 * then applied to a snapshot of the frame, so ids and conditions can change separately. Starting a
 * command changes the window passed in; the rest only calculates from its arguments.
 */
#include "app/CommandRouting.h"

#include "model/Command.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"

#include <algorithm>
#include <array>
#include <memory>

// The ranges accept multiples of ten only, so 12485 is refused, and 13240, 13250 and 14090 fall
// between them. They give 76, 83 and 17 ids, and the switch adds 11 single ones, 187 together.
bool IsDrawingCommandId(unsigned id)
{
    if (id >= 12480 && id <= 13230)
        return id % 10 == 0;
    if (id >= 13260 && id <= 14080)
        return id % 10 == 0;
    if (id >= 14100 && id <= 14260)
        return id % 10 == 0;
    switch (id) {
    case 14290: case 14300: case 14330: case 14350: case 14360: case 14361: case 14362:
    case 14363: case 14364: case 40010: case 40012:
        return true;
    default:
        return false;
    }
}

namespace {

// The list refers to its numbers without owning them; they last because the entries are
// initialised in place in a static table.
struct RULE_IDS {
    EnableRule rule;
    std::initializer_list<unsigned> ids;
};

// The rules and the ids they govern, as one table.
const std::array<RULE_IDS, 11>& RuleTable()
{
    static const std::array<RULE_IDS, 11> table = {{
        {EnableRule::ProjectOpen, {11150, 11240, 11310, 11320, 11330, 11390, 11400, 11420, 11430, 11520, 11530,
                                   11630, 11660, 11670, 13410, 13570, 13980, 11570, 11580}},
        {EnableRule::Always, {4611, 4612, 4613, 4614}},
        {EnableRule::FormworkMode, {11380}},
        {EnableRule::Plain2D, {13230, 13380, 13390, 13760, 13770}},
        {EnableRule::StoryPlan, {12510, 12520, 12570, 12580, 12590, 12650, 12660, 12760, 12790, 12800, 12820, 12830,
                                 12840, 12850, 12860, 12870, 12880, 12890, 13110, 13120, 13160, 13330, 13360, 13480,
                                 13490, 13500, 13510, 13520, 13540, 13550, 13560, 13680, 13740, 13790, 13810, 13820,
                                 13930, 14030, 14040, 14260, 14350, 40012}},
        {EnableRule::NotPicture, {11160, 11170, 11180, 11340, 11350, 12480, 12490, 12500, 12530, 12550, 12560, 12600,
                                  12610, 12620, 12630, 12640, 12780, 12810, 12930, 12940, 12950, 12960, 12970, 12980,
                                  12990, 13000, 13010, 13020, 13030, 13040, 13050, 13060, 13070, 13080, 13100, 13130,
                                  13140, 13150, 13170, 13180, 13190, 13200, 13210, 13220, 13260, 13280, 13300, 13310,
                                  13320, 13370, 13400, 13420, 13430, 13440, 13450, 13460, 13470, 13600, 13610, 13650,
                                  13660, 13670, 13690, 13700, 13710, 13720, 13730, 13780, 13800, 13940, 13950, 13960,
                                  13970, 13990, 14000, 14010, 14020, 14290, 14300, 14330, 14360, 14362}},
        {EnableRule::Paste, {12540}},
        {EnableRule::Array, {13090}},
        {EnableRule::FormworkStory, {12900, 12910, 12920, 13340, 13580, 13590}},
        {EnableRule::ArchitectStory, {12680, 12690, 12700, 12710, 12720, 12730, 12740, 12750, 12770, 13270, 13290,
                                      13350, 13530, 13750, 13830, 13840, 13850, 13860, 13870, 13880, 13890, 13900,
                                      13910, 13920, 14050, 14060, 14070, 14080, 14100, 14110, 14120, 14130, 14140,
                                      14150}},
        {EnableRule::MdiArrange, {57649, 57650, 57652}},
    }};
    return table;
}

} // namespace

// The first entry that lists the id wins, so an id added to two rules would follow the earlier
// one. An unlisted id gives None, which ApplyEnableRule treats as enabled.
EnableRule EnableRuleOf(unsigned id)
{
    for (const RULE_IDS& entry : RuleTable())
        if (std::find(entry.ids.begin(), entry.ids.end(), id) != entry.ids.end())
            return entry.rule;
    return EnableRule::None;
}

COMMAND_UI ApplyEnableRule(EnableRule rule, const FRAME_UI_STATE& s)
{
    COMMAND_UI ui;
    // Kind 0 is both the story plan and the default value, so the kind counts only with an active
    // child; otherwise a frame without windows would pass as a story plan.
    const bool notPicture = s.hasActiveChild && s.activeChildKind != 2;
    const bool story = s.hasActiveChild && s.activeChildKind == 0;
    switch (rule) {
    case EnableRule::None:
    case EnableRule::Always: ui.enabled = true; break;
    case EnableRule::ProjectOpen: ui.enabled = s.projectOpen; break;
    case EnableRule::FormworkMode:
        ui.enabled = s.projectOpen;
        ui.checkable = true;
        ui.checked = s.projectOpen && s.workingMode == 1;
        break;
    case EnableRule::Plain2D: ui.enabled = s.hasActiveChild && s.activeChildKind == 1; break;
    case EnableRule::StoryPlan: ui.enabled = story; break;
    case EnableRule::NotPicture: ui.enabled = notPicture; break;
    case EnableRule::Paste: ui.enabled = notPicture && s.clipboardHasObjects; break;
    case EnableRule::Array: ui.enabled = s.projectOpen && s.hasActiveChild && s.selectedCount > 0; break;
    case EnableRule::FormworkStory: ui.enabled = s.projectOpen && story && s.workingMode == 1; break;
    case EnableRule::ArchitectStory: ui.enabled = s.projectOpen && story && s.workingMode == 0; break;
    case EnableRule::MdiArrange: ui.enabled = s.childCount > 0; break;
    }
    return ui;
}

bool StartWindowCommand(CDrawWnd& window, int32_t id)
{
    std::unique_ptr<CCommand> command(CreateCommand(id, &window));
    if (!command)
        return false;
    // This has to come before the hand-over: the pointer is empty after the move, and the flag
    // must stand when the window starts the command. A transparent command leaves the flag as it
    // is.
    if (!command->IsTransparent())
        window.GetCoordinateInput().aidsSuppressed = 1;
    window.StartCommand(std::move(command));
    return true;
}

std::string FrameTitle(const std::string& appName, bool projectOpen, const std::string& path,
                       const std::string& projectName)
{
    if (!projectOpen)
        return appName;
    std::string title = appName + " - ";
    // Either kind of slash counts. With "Plans/a.prj" and the name House the title is "App - a.prj
    // - House"; a bare "a.prj" has no slash and gives "App - House".
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos)
        title += path.substr(slash + 1) + " - ";
    return title + projectName;
}

std::string FrameTitle(const std::string& appName, const CProject* project)
{
    if (!project)
        return appName;
    return FrameTitle(appName, true, project->GetPath(), project->GetName());
}

int CycleWindowIndex(int count, int active, bool forward)
{
    if (count <= 0 || active < 0 || active >= count)
        return -1;
    // Adding count keeps the dividend from going negative: of 3 windows, backward from 0 is (0 + 3
    // - 1) % 3 = 2. A single window leads back to itself.
    return forward ? (active + 1) % count : (active + count - 1) % count;
}
