#pragma once
// What the toolbar kit asks of the frame its bars live in. The main frame implements it;
// tests use a small frame of their own.

#include <string>
#include <vector>

class QMainWindow;
class CShortcutManager;
class CToolbarSet;

// The frame's open child windows as the Window menu lists them.
struct CHILD_WINDOW_LIST {
    std::vector<std::string> titles; // in the frame's order
    int active = -1;                 // index of the active one in titles, -1 when not listed
    bool hasActive = false;          // there is an active child window
    std::string activeTitle;         // its title (used when it is not listed)
};

class CToolbarFrameHost {
public:
    virtual ~CToolbarFrameHost() = default;

    virtual QMainWindow* FrameWindow() = 0;
    virtual CToolbarSet* ToolbarSet() = 0;
    virtual CShortcutManager* ShortcutManager() { return nullptr; }

    // A button, menu entry or shortcut chose a command.
    virtual void OnKitCommand(unsigned command) = 0;
    // The text of a toolbar combo box goes to the running drawing command.
    virtual void PassCommand(unsigned command, const std::string& text) { (void)command; (void)text; }
    // The status bar shows the prompt of a command; 0 shows the idle prompt.
    virtual void ShowCommandPrompt(unsigned command) { (void)command; }
    virtual CHILD_WINDOW_LIST ChildWindows() { return {}; }
    // Asks for a toolbar name; false when the user cancelled.
    virtual bool AskToolbarName(std::string& name);
    // The menu bar was rebuilt from its resource (the frame puts its menu images back).
    virtual void OnMenuReset() {}
    // The state of a command's menu entry or button while it is shown: enabled and ticked.
    // Unless the frame says otherwise, every command is enabled and none ticked.
    virtual void UpdateCommandUI(unsigned command, bool& enabled, bool& checked) { (void)command; (void)enabled; (void)checked; }
    // Whether the command's menu entry shows its toolbar picture beside its text.
    virtual bool IsImageMenuItem(unsigned command) { (void)command; return true; }
    // The bars enter or leave customisation.
    virtual void OnCustomizeMode(bool on) { (void)on; }
};

// The frame whose bars the kit serves; null while there is none.
CToolbarFrameHost* ToolbarFrameHost();
void SetToolbarFrameHost(CToolbarFrameHost* host);
