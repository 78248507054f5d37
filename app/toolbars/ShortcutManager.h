#pragma once
// Every keyboard shortcut of the program: one entry per command of the main menu (in menu
// order, then three commands that are not in the menu) with its key combination. The manager
// installs the frame's shortcuts, writes each shortcut behind its command's label in the menu
// bar and keeps them in the profile section "Accelerators".

#include "platform/MessagePump.h"

#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

class QShortcut;
class QWidget;
class CZelMenuBar;
class CZelToolbarButton;

// Modifier flags of an entry (the virtual-key flag is added only in the installed table).
enum : uint8_t { FVIRTKEY = 1, FSHIFT = 4, FCONTROL = 8, FALT = 16 };

// Virtual-key codes the program names besides those of the key state.
enum : int { VK_NUMLOCK = 0x90 };

struct SHORTCUT_ENTRY {
    uint8_t fVirt = 0; // FCONTROL | FALT | FSHIFT
    uint16_t key = 0;  // virtual key; 0: no shortcut
    uint16_t cmd = 0;  // menu command id
};

// The resource id of the main menu the entries come from.
constexpr int IDR_MAINFRAME_MENU = 150;

class CShortcutManager {
public:
    // Builds the entries from the main menu (no shortcuts yet; see LoadFromProfile).
    CShortcutManager();
    // Saves the shortcuts to the profile.
    ~CShortcutManager();
    CShortcutManager(const CShortcutManager&) = delete;
    CShortcutManager& operator=(const CShortcutManager&) = delete;

    void BuildDefaults();
    void ResetToDefaults();
    SHORTCUT_ENTRY* SetShortcut(unsigned command, bool ctrl, bool alt, bool shift, uint16_t key);
    void ClearShortcut(unsigned command);
    SHORTCUT_ENTRY* FindByKey(bool ctrl, bool alt, bool shift, uint16_t key);
    SHORTCUT_ENTRY* FindByCommand(unsigned command);
    // Installs the shortcuts in the frame and refreshes the menu bar's texts.
    void BuildTable();
    // Writes the shortcut behind one menu entry's label ("label\t key").
    void UpdateButtonText(CZelToolbarButton& button);
    static std::string GetKeyText(const SHORTCUT_ENTRY& entry);
    static std::string GetCommandName(unsigned command);
    void LoadFromProfile();
    void SaveToProfile() const;

    const std::vector<SHORTCUT_ENTRY>& Entries() const { return m_entries; }
    // The table in force: entries with a key, the virtual-key flag added.
    const std::vector<SHORTCUT_ENTRY>& InstalledTable() const { return m_installed; }

    // Where the table goes: the window its shortcuts act in and the menu bar whose texts
    // show them. Either may be null.
    void SetFrame(QWidget* window, CZelMenuBar* menuBar);

    // Key names: the fixed names, then the system-like names of the other keys.
    static std::string KeyName(uint16_t virtualKey);
    // Qt key codes to virtual keys and back; 0 for keys the program does not name.
    static uint16_t VirtualKeyFromQt(int qtKey);
    static int QtKeyFromVirtualKey(uint16_t virtualKey);
    // A combination as text: "Ctrl", "Alt", "Shift" and the key's name joined by "+".
    static std::string ComposeKeyText(bool ctrl, bool alt, bool shift, uint16_t key);

private:
    void InstallShortcuts();

    std::vector<SHORTCUT_ENTRY> m_entries;
    std::vector<SHORTCUT_ENTRY> m_installed;
    QPointer<QWidget> m_pWindow;
    QPointer<CZelMenuBar> m_pMenuBar;
    std::vector<QPointer<QShortcut>> m_shortcuts;
};
