/*
 * Holds one shortcut entry for each menu command and a few extra ones, and puts them into force as
 * QShortcut objects. The entries are built without keys; LoadFromProfile gives them the defaults,
 * lays the stored values over these and calls BuildTable. BuildTable collects the entries that
 * have a key, replaces the QShortcut objects and rewrites the menu texts. SetShortcut and
 * ClearShortcut change entries only, so BuildTable must follow before a change takes effect. Keys
 * are kept as Windows virtual-key codes and translated to Qt's codes at installation.
 */
#include "app/toolbars/ShortcutManager.h"

#include "app/toolbars/ToolbarFrameHost.h"
#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ZelMenuBar.h"
#include "app/toolbars/ZelToolbarButton.h"
#include "platform/Cp1254.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QKeySequence>
#include <QSettings>
#include <QShortcut>

#include <array>
#include <set>

namespace {

const char* const kSection = "Accelerators";

// Keys whose names the program gives itself.
struct KEY_NAME {
    uint16_t key;
    const char* name;
};
constexpr std::array<KEY_NAME, 11> kKeyNames = {{
    {33, "PAGE UP"}, {34, "PAGE DOWN"}, {35, "END"}, {36, "HOME"}, {37, "LEFT"}, {38, "UP"},
    {39, "RIGHT"}, {40, "DOWN"}, {45, "INSERT"}, {46, "DELETE"}, {144, "NUMLOCK"},
}};

// Commands that have a shortcut entry although the menu does not list them.
constexpr std::array<uint16_t, 3> kExtraCommands = {11360, 11370, 11410};

// Here fVirt holds modifier bits only; BuildTable adds FVIRTKEY when it fills the installed table.
struct DEFAULT_SHORTCUT {
    uint16_t cmd;
    uint8_t fVirt;
    uint16_t key;
};
// F1 is 112, so 114 is F3. Letters and digits are their own ASCII codes.
constexpr std::array<DEFAULT_SHORTCUT, 21> kDefaults = {{
    {11300, 0, 114},               // F3 open project
    {11320, 0, 113},               // F2 save project
    {13100, 0, 115},               // F4 regenerate
    {11210, FCONTROL, 'A'},        // select all
    {11220, FCONTROL, 'N'},        // select none
    {13600, FALT, VK_BACK},        // undo
    {13260, 0, VK_DELETE},         // erase
    {13470, FCONTROL, 'E'},        // object edit
    {11380, 0, VK_TAB},            // formwork plan mode
    {13020, FCONTROL, 'Z'},        // zoom window
    {13030, FCONTROL, 'S'},        // zoom drawing
    {11250, 0, 116},               // F5 midpoint snap
    {11280, 0, 117},               // F6 nearest point snap
    {11260, 0, 118},               // F7 endpoint snap
    {11270, 0, 119},               // F8 intersection snap
    {14310, FALT, VK_DOWN},        // next window
    {14320, FALT, VK_UP},          // previous window
    {11410, FCONTROL, 'H'},        // quick drawing mode
    {12490, FCONTROL, VK_INSERT},  // copy
    {12540, FSHIFT, VK_INSERT},    // paste
    {14270, 0, VK_F1},             // help contents
}};

// Walks the menu's top-level pop-ups in order, depth first; stops when the visitor says so.
template <class Visit>
bool WalkMenu(const MENU_TEMPLATE& menu, Visit&& visit)
{
    for (const MENU_TEMPLATE& item : menu.items) {
        // An item with sub-items counts as a pop-up whatever its id. Pop-ups and separators are
        // not passed to the visitor.
        if (item.id == ID_POPUP_COMMAND || !item.items.empty()) {
            if (WalkMenu(item, visit))
                return true;
        } else if (item.id != ID_SEPARATOR_COMMAND && visit(item)) {
            return true;
        }
    }
    return false;
}

std::string CutAtTab(const std::string& text)
{
    return text.substr(0, text.find('\t'));
}

// A profile value that is an integer within [0, max]; false for anything else.
bool ReadProfileInt(QSettings& profile, const QString& name, int max, int& value)
{
    if (!profile.contains(name))
        return true; // absent: the default stays, not an error
    // Parsing as a 64-bit number lets a value too large for int be refused instead of wrapped:
    // 70000 fails against a maximum of 65535. The output is written only on success.
    bool ok = false;
    const qlonglong v = profile.value(name).toString().trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > max)
        return false;
    value = int(v);
    return true;
}

} // namespace

CShortcutManager::CShortcutManager()
{
    BuildDefaults();
}

CShortcutManager::~CShortcutManager()
{
    // The entries are saved before anything is torn down. The shortcuts are children of the window
    // and may have gone with it; their QPointer is then null and the delete does nothing.
    SaveToProfile();
    for (QPointer<QShortcut>& s : m_shortcuts)
        delete s.data();
}

void CShortcutManager::BuildDefaults()
{
    m_entries.clear();
    if (const MENU_TEMPLATE* menu = FindMenuResource(IDR_MAINFRAME_MENU)) {
        WalkMenu(*menu, [this](const MENU_TEMPLATE& item) {
            // Labels of a single character are no commands worth a shortcut.
            const std::string label = CutAtTab(Utf8Truncate(item.text, 254));
            // Entries hold 16-bit command ids, so larger ids are left out. A command that stands
            // in the menu twice gets two entries here.
            if (Utf8Length(label) > 1 && item.id <= 0xFFFF)
                m_entries.push_back({0, 0, uint16_t(item.id)});
            return false;
        });
    }
    for (uint16_t cmd : kExtraCommands)
        m_entries.push_back({0, 0, cmd});
}

void CShortcutManager::ResetToDefaults()
{
    // Each entry is cleared first, so commands without a default end up with no key. A default
    // whose command has no entry is ignored by SetShortcut.
    for (SHORTCUT_ENTRY& e : m_entries) {
        e.fVirt = 0;
        e.key = 0;
    }
    for (const DEFAULT_SHORTCUT& d : kDefaults)
        SetShortcut(d.cmd, d.fVirt & FCONTROL, d.fVirt & FALT, d.fVirt & FSHIFT, d.key);
}

SHORTCUT_ENTRY* CShortcutManager::SetShortcut(unsigned command, bool ctrl, bool alt, bool shift, uint16_t key)
{
    // Only the first entry of a command is set. The returned pointer refers into m_entries and is
    // good until that list is rebuilt. Other commands are not checked for the same key; FindByKey
    // tells which entry holds it.
    SHORTCUT_ENTRY* e = FindByCommand(command);
    if (!e)
        return nullptr;
    e->fVirt = uint8_t((ctrl ? FCONTROL : 0) | (alt ? FALT : 0) | (shift ? FSHIFT : 0));
    e->key = key;
    return e;
}

void CShortcutManager::ClearShortcut(unsigned command)
{
    // Unlike SetShortcut this goes through each entry of the command, so no duplicate keeps a key.
    for (SHORTCUT_ENTRY& e : m_entries)
        if (e.cmd == command) {
            e.fVirt = 0;
            e.key = 0;
        }
}

SHORTCUT_ENTRY* CShortcutManager::FindByKey(bool ctrl, bool alt, bool shift, uint16_t key)
{
    // The modifiers must match exactly: a search for Ctrl+S does not find Ctrl+Shift+S. Key 0
    // without modifiers matches the first entry that has no shortcut, so callers should pass a
    // real key.
    const uint8_t fVirt = uint8_t((ctrl ? FCONTROL : 0) | (alt ? FALT : 0) | (shift ? FSHIFT : 0));
    for (SHORTCUT_ENTRY& e : m_entries)
        if (e.fVirt == fVirt && e.key == key)
            return &e;
    return nullptr;
}

SHORTCUT_ENTRY* CShortcutManager::FindByCommand(unsigned command)
{
    for (SHORTCUT_ENTRY& e : m_entries)
        if (e.cmd == command)
            return &e;
    return nullptr;
}

void CShortcutManager::SetFrame(QWidget* window, CZelMenuBar* menuBar)
{
    // This only stores the two pointers; BuildTable must run afterwards to install the shortcuts
    // and update the menu texts.
    m_pWindow = window;
    m_pMenuBar = menuBar;
}

void CShortcutManager::BuildTable()
{
    m_installed.clear();
    for (const SHORTCUT_ENTRY& e : m_entries)
        if (e.key != 0)
            m_installed.push_back({uint8_t(e.fVirt | FVIRTKEY), e.key, e.cmd});
    // With no shortcut left the table is empty: a removed shortcut must not stay in force.
    InstallShortcuts();

    if (!m_pMenuBar)
        return;
    for (CZelToolbarMenuButton* button : m_pMenuBar->Buttons()) {
        UpdateButtonText(*button);
        for (const auto& sub : button->SubItems())
            UpdateButtonText(*sub);
    }
    // The layout is recalculated last, after the texts have changed.
    m_pMenuBar->RecalcLayout();
}

void CShortcutManager::InstallShortcuts()
{
    // The old objects must go before new ones are made: two shortcuts with the same keys in one
    // window are ambiguous to Qt, which then does not emit activated.
    for (QPointer<QShortcut>& s : m_shortcuts)
        delete s.data();
    m_shortcuts.clear();
    if (!m_pWindow)
        return;
    for (const SHORTCUT_ENTRY& e : m_installed) {
        const int qtKey = QtKeyFromVirtualKey(e.key);
        // A key without a Qt counterpart stays in the table but gets no QShortcut.
        if (qtKey == 0)
            continue;
        int mods = 0;
        if (e.fVirt & FCONTROL)
            mods |= Qt::CTRL;
        if (e.fVirt & FALT)
            mods |= Qt::ALT;
        if (e.fVirt & FSHIFT)
            mods |= Qt::SHIFT;
        auto* shortcut = new QShortcut(QKeySequence(mods | qtKey), m_pWindow);
        shortcut->setObjectName(QString("accel_%1").arg(e.cmd));
        // The id is copied because the handler outlives the loop's entry. The host is looked up
        // only when the shortcut fires, so it need not exist yet.
        const unsigned command = e.cmd;
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [command] {
            if (CToolbarFrameHost* host = ToolbarFrameHost())
                host->OnKitCommand(command);
        });
        m_shortcuts.emplace_back(shortcut);
    }
}

void CShortcutManager::UpdateButtonText(CZelToolbarButton& button)
{
    if (button.m_nID == ID_SEPARATOR_COMMAND)
        return;
    // A pop-up has no shortcut of its own; its sub-items are updated instead, at any depth.
    if (button.m_nID == ID_POPUP_COMMAND) {
        if (auto* menu = dynamic_cast<CZelToolbarMenuButton*>(&button))
            for (const auto& sub : menu->SubItems())
                UpdateButtonText(*sub);
        return;
    }
    const SHORTCUT_ENTRY* e = FindByCommand(button.m_nID);
    if (!e)
        return;
    // The old key text is cut off first, so repeated updates do not pile up. For 12490 with its
    // default the part after the tab becomes " Ctrl+INSERT"; with key 0 only the label remains.
    std::string text = CutAtTab(Utf8Truncate(button.m_strText, 255));
    if (e->key != 0)
        text += "\t " + GetKeyText(*e);
    button.m_strText = text;
}

std::string CShortcutManager::KeyName(uint16_t key)
{
    // The program's own names are tried before the general rules below.
    for (const KEY_NAME& k : kKeyNames)
        if (k.key == key)
            return k.name;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, char(key));
    // Function keys and number pad digits are computed from their codes: 114 gives "F3" and 98
    // gives "Num 2".
    if (key >= 112 && key <= 135)
        return "F" + std::to_string(key - 111);
    if (key >= 96 && key <= 105)
        return "Num " + std::to_string(key - 96);
    switch (key) {
    case VK_BACK: return "Backspace";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_SHIFT: return "Shift";
    case VK_CONTROL: return "Ctrl";
    case VK_MENU: return "Alt";
    case 19: return "Pause";
    case 20: return "Caps Lock";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case 44: return "Prnt Scrn";
    case 106: return "Num *";
    case 107: return "Num +";
    case 109: return "Num -";
    case 110: return "Num Del";
    case 111: return "Num /";
    case 145: return "Scroll Lock";
    case 186: return ";";
    case 187: return "=";
    case 188: return ",";
    case 189: return "-";
    case 190: return ".";
    case 191: return "/";
    case 192: return "`";
    case 219: return "[";
    case 220: return "\\";
    case 221: return "]";
    case 222: return "'";
    // Key 0 has an empty name, and a code without a name shows its number, such as "Key 200".
    default: return key == 0 ? std::string() : "Key " + std::to_string(key);
    }
}

namespace {
struct QT_VK {
    int qt;
    uint16_t vk;
};
// The order matters where several Qt keys share one code. QtKeyFromVirtualKey takes the first
// match, so Tab must stand before Backtab and Return before Enter.
constexpr QT_VK kQtKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU}, {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Print, 44},
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE}, {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, 145}, {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},
    {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Comma, 188}, {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190}, {Qt::Key_Slash, 191}, {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
};
} // namespace

uint16_t CShortcutManager::VirtualKeyFromQt(int qtKey)
{
    // Letters, digits and function keys lie in unbroken runs in both numberings, so an offset is
    // enough; other keys need the table. 0 means that the key has no code here.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return uint16_t('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return uint16_t('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return uint16_t(VK_F1 + (qtKey - Qt::Key_F1));
    for (const QT_VK& k : kQtKeys)
        if (k.qt == qtKey)
            return k.vk;
    return 0;
}

int CShortcutManager::QtKeyFromVirtualKey(uint16_t vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F1 + 23)
        return Qt::Key_F1 + (vk - VK_F1);
    // Number pad digits become plain digit keys: 98 gives Qt::Key_2, just as '2' does.
    if (vk >= 96 && vk <= 105)
        return Qt::Key_0 + (vk - 96);
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU)
        return 0; // a modifier alone is no shortcut
    for (const QT_VK& k : kQtKeys)
        if (k.vk == vk)
            return k.qt;
    return 0;
}

std::string CShortcutManager::ComposeKeyText(bool ctrl, bool alt, bool shift, uint16_t key)
{
    std::string text;
    // The plus sign goes only between parts. Ctrl and Shift with key 0 give "Ctrl+Shift", and no
    // modifiers with key 0 give an empty text.
    auto add = [&text](const std::string& part) {
        if (!text.empty())
            text += "+";
        text += part;
    };
    if (ctrl)
        add("Ctrl");
    if (alt)
        add("Alt");
    if (shift)
        add("Shift");
    if (key != 0)
        add(KeyName(key));
    return text;
}

std::string CShortcutManager::GetKeyText(const SHORTCUT_ENTRY& e)
{
    return ComposeKeyText(e.fVirt & FCONTROL, e.fVirt & FALT, e.fVirt & FSHIFT, e.key);
}

std::string CShortcutManager::GetCommandName(unsigned command)
{
    // These are the ids of kExtraCommands. They are not in the menu, so their names come from the
    // string table; an id added there needs a case here too.
    switch (command) {
    case 11360: return ResText(132);
    case 11370: return ResText(133);
    case 11410: return ResText(134);
    default: break;
    }
    std::string name;
    if (const MENU_TEMPLATE* menu = FindMenuResource(IDR_MAINFRAME_MENU)) {
        // The first item with the id ends the walk. Dropping "&" byte by byte is sound in UTF-8,
        // where an ASCII byte is never part of a longer character. An unknown command gives an
        // empty name.
        WalkMenu(*menu, [&](const MENU_TEMPLATE& item) {
            if (item.id != command)
                return false;
            for (char c : CutAtTab(item.text))
                if (c != '&')
                    name += c;
            return true;
        });
    }
    return name;
}

void CShortcutManager::SaveToProfile() const
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(kSection);
    // A command listed twice is stored once, from the entry that carries its shortcut:
    // writing the second (empty) entry over it would lose the shortcut at the next start.
    std::set<uint16_t> written;
    for (const SHORTCUT_ENTRY& e : m_entries) {
        if (!written.insert(e.cmd).second)
            continue;
        // Entries without a key are written too, as 0. Otherwise a default shortcut the user
        // removed would return at the next load.
        profile->setValue(QString("%1_fVirt").arg(e.cmd), int(e.fVirt));
        profile->setValue(QString("%1_key").arg(e.cmd), int(e.key));
    }
    profile->endGroup();
    profile->sync();
}

void CShortcutManager::LoadFromProfile()
{
    // The defaults must be in place first, because a value absent from the profile leaves the
    // entry as it is.
    ResetToDefaults();
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup(kSection);
    std::set<uint16_t> read;
    for (SHORTCUT_ENTRY& e : m_entries) {
        // Only the first entry of a command takes the stored values; a second one stays empty
        // after the reset.
        if (!read.insert(e.cmd).second)
            continue;
        // Both values are read into copies, so a damaged key cannot leave an entry with new
        // modifiers and its old key.
        int fVirt = e.fVirt;
        int key = e.key;
        // A damaged value keeps this command's default; the other entries are still read.
        if (!ReadProfileInt(*profile, QString("%1_fVirt").arg(e.cmd), 0xFF, fVirt) ||
            !ReadProfileInt(*profile, QString("%1_key").arg(e.cmd), 0xFFFF, key))
            continue;
        // Masking off other bits matters because FindByKey compares the whole modifier byte.
        e.fVirt = uint8_t(fVirt & (FCONTROL | FALT | FSHIFT));
        e.key = uint16_t(key);
    }
    profile->endGroup();
    BuildTable();
}
