#pragma once
// How the main frame turns a menu, toolbar or shortcut id into work: which ids are drawing
// commands (a command object of the active drawing window), when an entry is enabled, the
// start of a command in a window, the frame's title and the window cycling order. Kept free
// of widgets so that each rule can be checked on its own.

#include <cstdint>
#include <string>

class CDrawWnd;
class CProject;

// The 187 ids that start a drawing command in the active drawing window.
bool IsDrawingCommandId(unsigned id);

// The enabling rules of the main frame's entries.
enum class EnableRule {
    None,            // no rule of the frame: enabled while something handles the command
    ProjectOpen,     // a project is open
    Always,
    FormworkMode,    // a project is open; ticked while the working mode is the formwork plan
    Plain2D,         // the active child window is a plain 2D drawing window
    StoryPlan,       // the active child window is a story plan window
    NotPicture,      // there is an active child window that is not a picture window
    Paste,           // as NotPicture, and the object clipboard is not empty
    Array,           // a project, an active child and selected objects in the drawing window
    FormworkStory,   // a project, a story plan window and the formwork working mode
    ArchitectStory,  // a project, a story plan window and the architectural working mode
    MdiArrange,      // the MDI window commands: while there are child windows
};
EnableRule EnableRuleOf(unsigned id);

// What the rules read of the frame.
struct FRAME_UI_STATE {
    bool projectOpen = false;
    int32_t workingMode = 0;       // 0 architectural, 1 formwork plan
    bool hasActiveChild = false;
    int32_t activeChildKind = 0;   // 0 story plan, 1 plain 2D, 2 picture
    bool clipboardHasObjects = false;
    int32_t selectedCount = 0;     // selected objects of the active drawing window
    int32_t childCount = 0;
};

struct COMMAND_UI {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// Applies a rule; the check mark is set only by rules that tick.
COMMAND_UI ApplyEnableRule(EnableRule rule, const FRAME_UI_STATE& state);

// Starts the command of the id in the window: makes it through the command factory (nothing
// happens for an id without a command) and hands it to the window, which ends a running
// transparent command, replaces its current one (never its idle command) unless the new
// one is transparent, starts it and ends it at once when it is done already. A command that
// is not transparent starts without the drawing aids until its first point. True when a
// command was made.
bool StartWindowCommand(CDrawWnd& window, int32_t id);

// The main frame's title: the application name; with a project " - ", the file name of its
// path when the path holds a folder, " - " and the project name.
std::string FrameTitle(const std::string& appName, const CProject* project);
std::string FrameTitle(const std::string& appName, bool projectOpen, const std::string& path,
                       const std::string& projectName);

// The position of the window to bring up next (forward) or previous (backward) in a list of
// count windows when the active one is at position active; -1 when there is none to go to
// (no windows, or the active window is not in the list).
int CycleWindowIndex(int count, int active, bool forward);
