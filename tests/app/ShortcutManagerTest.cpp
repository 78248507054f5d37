// The keyboard shortcuts: entries from the main menu, the default table, the menu texts, the
// profile with cleared and damaged values, and the shortcuts page's key capture.

#include "ToolbarTestSupport.h"
#include "support/DialogTestSupport.h"

#include <QSettings>
#include <QShortcut>

#include <gtest/gtest.h>

namespace {

// Tells a missing entry from one without a key: an unknown command gives "<no entry>", a cleared
// one gives "". A comparison with "" therefore also proves that the entry exists.
std::string KeyOf(CShortcutManager& m, unsigned command)
{
    const SHORTCUT_ENTRY* e = m.FindByCommand(command);
    return e ? CShortcutManager::GetKeyText(*e) : "<no entry>";
}

// Looks exactly one level below the top buttons, so a command inside a submenu is not found and
// gives null. The bar keeps ownership of the button that is returned; callers here dereference the
// result without a check and must name a command at that level.
CZelToolbarMenuButton* MenuEntry(CZelMenuBar* bar, unsigned command)
{
    for (CZelToolbarMenuButton* top : bar->Buttons())
        for (const auto& sub : top->SubItems())
            if (sub->m_nID == command)
                return sub.get();
    return nullptr;
}

// Lays the given values over what the profile already holds. Names that are not in the map keep
// what an earlier frame saved, so a test can damage single values of a real profile. Numbers are
// written as text too.
void WriteProfile(const std::map<std::string, std::string>& values)
{
    // The settings object is local to the function, and its destructor writes pending changes out,
    // so the values are stored by the time a test builds its next frame.
    std::unique_ptr<QSettings> profile = OpenProfile();
    profile->beginGroup("Accelerators");
    for (const auto& [name, value] : values)
        profile->setValue(QString::fromStdString(name), QString::fromStdString(value));
    profile->endGroup();
}

} // namespace

TEST(ShortcutManager, EntriesFollowTheMenuThenTheThreeExtraCommands)
{
    CKitTestEnvironment env;
    // No frame is needed here: the entry list is complete once the manager is constructed.
    CShortcutManager m;
    std::vector<unsigned> commands;
    for (const SHORTCUT_ENTRY& e : m.Entries())
        commands.push_back(e.cmd);
    // Separators and the one-character label "X" make no entry; 13600 stands twice.
    const std::vector<unsigned> expected = {11300, 11320, 11700, 11380, 13600, 11210, 11220, 13260, 13470,
                                            12490, 12540, 13100, 13600, 13020, 13030, 11250, 11280, 11260,
                                            11270, 57648, 14310, 14320, 14270, 14280, 14290, 11360, 11370, 11410};
    // Comparing whole vectors checks the order as well as the content. The last three, 11360,
    // 11370 and 11410, are the commands added after the menu's own.
    EXPECT_EQ(commands, expected);
}

TEST(ShortcutManager, AnEmptyProfileGivesExactlyTheTwentyOneDefaults)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CShortcutManager& m = *frame.ShortcutManager();
    const std::map<unsigned, std::string> defaults = {
        {11300, "F3"}, {11320, "F2"}, {13100, "F4"}, {11210, "Ctrl+A"}, {11220, "Ctrl+N"},
        {13600, "Alt+Backspace"}, {13260, "DELETE"}, {13470, "Ctrl+E"}, {11380, "Tab"}, {13020, "Ctrl+Z"},
        {13030, "Ctrl+S"}, {11250, "F5"}, {11280, "F6"}, {11260, "F7"}, {11270, "F8"}, {14310, "Alt+DOWN"},
        {14320, "Alt+UP"}, {11410, "Ctrl+H"}, {12490, "Ctrl+INSERT"}, {12540, "Shift+INSERT"}, {14270, "F1"},
    };
    // The command is streamed into the message, since a bare key mismatch would not tell which row
    // of the map failed.
    for (const auto& [command, key] : defaults)
        EXPECT_EQ(KeyOf(m, command), key) << command;
    int withKey = 0;
    // Counts over the entries and not over the map, so a key on an unexpected command shows up.
    // 13600 stands twice in the list but counts once, because its second entry carries no key;
    // otherwise the sum would be 22.
    for (const SHORTCUT_ENTRY& e : m.Entries())
        withKey += e.key != 0 ? 1 : 0;
    EXPECT_EQ(withKey, 21) << "every other command has no shortcut";
    // The entries with a key, the installed table and the QShortcut children of the frame are
    // three views of the same set, and all must hold 21.
    EXPECT_EQ(m.InstalledTable().size(), 21u);
    EXPECT_EQ(frame.findChildren<QShortcut*>().size(), 21);
    for (const SHORTCUT_ENTRY& e : m.InstalledTable())
        EXPECT_TRUE(e.fVirt & FVIRTKEY);
}

TEST(ShortcutManager, KeyTextsJoinModifiersAndKeyNames)
{
    // One row gives the modifier bits, the virtual key code and the text expected for the pair.
    struct Case {
        uint8_t fVirt;
        uint16_t key;
        const char* text;
    };
    // Modifiers come out in the fixed order Ctrl, Alt, Shift, joined by "+". A key without
    // modifiers has no leading "+", and a modifier without a key has no trailing one.
    const Case cases[] = {
        {FCONTROL, 'A', "Ctrl+A"},
        {FALT, VK_DOWN, "Alt+DOWN"},
        {FSHIFT, VK_INSERT, "Shift+INSERT"},
        {0, 116, "F5"},
        {FCONTROL | FALT | FSHIFT, VK_NEXT, "Ctrl+Alt+Shift+PAGE DOWN"},
        {0, VK_NUMLOCK, "NUMLOCK"},
        {FALT, 0, "Alt"}, // modifiers held without a key yet
        {0, 0, ""},
    };
    // The third value is the command. It is 1 throughout, as the text depends on the modifiers and
    // the key alone.
    for (const Case& c : cases)
        EXPECT_EQ(CShortcutManager::GetKeyText({c.fVirt, c.key, 1}), c.text) << c.text;
}

TEST(ShortcutManager, MenuTextsCarryTheShortcutBehindATab)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CShortcutManager& m = *frame.ShortcutManager();
    // The menu text is the label, a tab, a space and then the key text, here "F3".
    EXPECT_EQ(MenuEntry(frame.MenuBar(), 11300)->m_strText, "&Proje Yükle\t F3");
    m.ClearShortcut(11300);
    // The menu texts are read after BuildTable, which brings them into line with the changed
    // entries.
    m.BuildTable();
    EXPECT_EQ(MenuEntry(frame.MenuBar(), 11300)->m_strText, "&Proje Yükle") << "the tab goes with the key";
    // The three flags are Ctrl, Alt and Shift in that order, so true, false, true with 'K' reads
    // Ctrl+Shift+K.
    m.SetShortcut(11700, true, false, true, 'K');
    m.BuildTable();
    CZelToolbarMenuButton* sub = nullptr;
    // 11700 sits in a submenu, one level deeper than MenuEntry searches, hence the third loop.
    for (CZelToolbarMenuButton* top : frame.MenuBar()->Buttons())
        for (const auto& item : top->SubItems())
            for (const auto& inner : item->SubItems())
                if (inner->m_nID == 11700)
                    sub = inner.get();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->m_strText, "&Özelleştir\t Ctrl+Shift+K");
}

TEST(ShortcutManager, NamesComeFromTheMenuOrTheStringTable)
{
    CKitTestEnvironment env;
    // Names come without the "&" that marks the access key in the label: "&Özelleştir" is named
    // "Özelleştir".
    EXPECT_EQ(CShortcutManager::GetCommandName(11210), "Hepsini seç");
    EXPECT_EQ(CShortcutManager::GetCommandName(11700), "Özelleştir");
    EXPECT_EQ(CShortcutManager::GetCommandName(11360), "Obje Yapıştırırken Koordinat Al");
    EXPECT_EQ(CShortcutManager::GetCommandName(11370), "Düğüm Noktalarını Göster");
    EXPECT_EQ(CShortcutManager::GetCommandName(11410), "Hızlı Çizim Modu");
    // An unknown command gives an empty name and no error.
    EXPECT_EQ(CShortcutManager::GetCommandName(1), "");
}

TEST(ShortcutManager, RemovingTheLastShortcutLeavesNoneInForce)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CShortcutManager& m = *frame.ShortcutManager();
    // Iterates over a copy, so the loop does not depend on the manager's own list staying
    // untouched while its entries are cleared. 13600 is cleared twice, which must do no harm.
    for (const SHORTCUT_ENTRY& e : std::vector<SHORTCUT_ENTRY>(m.Entries()))
        m.ClearShortcut(e.cmd);
    // No event loop runs between this call and the checks, so the old QShortcut objects must be
    // gone when BuildTable returns, even though there is nothing new to install.
    m.BuildTable();
    EXPECT_TRUE(m.InstalledTable().empty());
    EXPECT_TRUE(frame.findChildren<QShortcut*>().isEmpty());
}

TEST(ShortcutManager, AnInstalledShortcutSendsItsCommand)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    // Each installed shortcut can be found by its object name, "accel_" followed by the command
    // number.
    QShortcut* save = frame.findChild<QShortcut*>("accel_11320");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->key(), QKeySequence(Qt::Key_F2));
    // Raising the signal directly tests the way from shortcut to command without needing window
    // focus or a real key press.
    emit save->activated();
    EXPECT_EQ(frame.commands, std::vector<unsigned>{11320});
}

TEST(ShortcutManager, ProfileRoundTripKeepsClearedKeysAndSkipsDamagedEntries)
{
    CKitTestEnvironment env;
    {
        // The first frame stands for the first run of the program. Its block ends before the
        // profile is inspected, because the save happens when the frame goes.
        CTestKitFrame frame;
        CShortcutManager& m = *frame.ShortcutManager();
        m.ClearShortcut(11300);             // cleared: must not come back as F3
        m.SetShortcut(11280, true, false, false, 'F');
        // The function keys have consecutive codes, so VK_F1 + 9 is F10.
        m.SetShortcut(11700, false, true, true, VK_F1 + 9);
    } // closing saves
    {
        std::unique_ptr<QSettings> profile = OpenProfile();
        // A cleared shortcut is stored as a pair of zeros. The second frame below shows that this
        // pair is read as "no key" and not as a reason to fall back to the default F3.
        EXPECT_EQ(profile->value("Accelerators/11300_fVirt").toInt(), 0);
        EXPECT_EQ(profile->value("Accelerators/11300_key").toInt(), 0);
        EXPECT_TRUE(profile->contains("Accelerators/14290_key")) << "entries without a key are written too";
    }
    // These values replace single names in the profile just saved. The entries not named here keep
    // what the first frame wrote, which the checks on 11280 and 11700 rely on.
    WriteProfile({
        {"11320_key", "abc"},       // not a number: 11320 keeps F2
        {"13100_fVirt", "8"},       // with a key that is out of range: the entry is skipped
        {"13100_key", "70000"},
        {"99999_key", "65"},        // no such command
        {"13260_fVirt", "0"},       // a cleared default stays cleared
        {"13260_key", "0"},
    });
    // The second frame stands for the restart: it reads the profile while it is built, so the
    // values have to be in place before this line.
    CTestKitFrame frame;
    CShortcutManager& m = *frame.ShortcutManager();
    EXPECT_EQ(KeyOf(m, 11300), "");
    EXPECT_EQ(KeyOf(m, 11280), "Ctrl+F");
    EXPECT_EQ(KeyOf(m, 11700), "Alt+Shift+F10");
    EXPECT_EQ(KeyOf(m, 11320), "F2");
    // 70000 does not fit into 16 bits and would become 4464 if it were cut down. The stored
    // modifier must not be applied on its own either, so 13100 shows plain F4.
    EXPECT_EQ(KeyOf(m, 13100), "F4");
    EXPECT_EQ(KeyOf(m, 13260), "");
    EXPECT_EQ(KeyOf(m, 11210), "Ctrl+A") << "the rest of the profile is read";
}

TEST(ShortcutManager, ACommandListedTwiceKeepsItsShortcutAcrossRestarts)
{
    CKitTestEnvironment env;
    {
        CTestKitFrame frame;
        CShortcutManager& m = *frame.ShortcutManager();
        m.SetShortcut(13600, true, false, false, 'U');
        const SHORTCUT_ENTRY* second = nullptr;
        int seen = 0;
        // The counter moves only for 13600, because the command is compared first; the second
        // match is the one kept. The pointer refers into the manager's list and is used only while
        // that list stays unchanged.
        for (const SHORTCUT_ENTRY& e : m.Entries())
            if (e.cmd == 13600 && ++seen == 2)
                second = &e;
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->key, 0) << "only the first entry carries it";
    }
    CTestKitFrame frame;
    // Profile names are made from the command alone, so both entries share 13600_key. The empty
    // second entry must neither overwrite the stored 'U' on saving nor hide it on loading.
    EXPECT_EQ(KeyOf(*frame.ShortcutManager(), 13600), "Ctrl+U");
}

// ---------------------------------------------------------------------------------------------
// The shortcuts page

namespace {

// Drives a real page over a real frame. The member order matters: the page holds a reference to
// the frame's manager, so it is built after the frame and destroyed before it.
struct ShortcutPageFixture {
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CShortcutPage page{*frame.ShortcutManager()};

    // OnInitDialog is called by hand, as no modal driver runs the page here; the list is filled
    // before it is shown.
    ShortcutPageFixture()
    {
        page.OnInitDialog();
        page.show();
    }
    // The command is kept in the user data of column 0. The first matching row wins, and -1 means
    // the command is not listed; Select and RowKey do not check for that, so they may be given
    // only listed commands.
    int RowOf(unsigned command) const
    {
        for (int i = 0; i < page.List()->topLevelItemCount(); ++i)
            if (page.List()->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == command)
                return i;
        return -1;
    }
    // Sets the current row and the selection, which Qt tracks separately.
    void Select(unsigned command)
    {
        QTreeWidgetItem* row = page.List()->topLevelItem(RowOf(command));
        page.List()->setCurrentItem(row);
        row->setSelected(true);
    }
    // Reads column 1, which shows the keys being held as well as assigned shortcuts. It can
    // therefore differ from the manager's entry, and tests compare both.
    std::string RowKey(unsigned command) const
    {
        return page.List()->topLevelItem(RowOf(command))->text(1).toStdString();
    }
    // Sends the event straight to the list and returns after it is handled, so neither focus nor
    // an event loop is needed.
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(page.List(), &e);
    }
    void Release(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(page.List(), &e);
    }
    // Modifiers go down first and come up last, as on a keyboard. The events carry no modifier
    // flags, so the page has to remember which modifiers are down from their own press and
    // release.
    void Combination(std::initializer_list<int> modifiers, int key)
    {
        for (int m : modifiers)
            Press(m);
        Press(key);
        Release(key);
        for (int m : modifiers)
            Release(m);
    }
};

} // namespace

TEST(ShortcutPage, ListsEveryEntryWithItsShortcutAndNoSelection)
{
    ShortcutPageFixture f;
    EXPECT_EQ(f.page.List()->topLevelItemCount(), int(f.frame.ShortcutManager()->Entries().size()));
    EXPECT_EQ(f.page.List()->topLevelItem(0)->text(0).toStdString(), "Proje Yükle");
    EXPECT_EQ(f.RowKey(11300), "F3");
    EXPECT_EQ(f.RowKey(11700), "");
    // Nothing is selected at first, so a key press cannot be taken for some row before the user
    // picks one.
    EXPECT_EQ(f.page.List()->GetSelectedRow(), -1);
    EXPECT_EQ(f.page.List()->headerItem()->text(0).toStdString(), "Komutlar");
    EXPECT_EQ(f.page.List()->headerItem()->text(1).toStdString(), "Kısayollar");
}

TEST(ShortcutPage, AConflictingCombinationIsShownAndNotAssigned)
{
    ShortcutPageFixture f;
    f.Select(11300);
    f.Combination({Qt::Key_Control}, Qt::Key_A);
    EXPECT_EQ(f.page.GetDlgItemText(CShortcutPage::IDC_CONFLICT), "Hepsini seç");
    // The row goes blank after the refused combination, while the manager still holds F3 for the
    // command: the row text is not the assignment.
    EXPECT_EQ(f.RowKey(11300), "");
    EXPECT_EQ(KeyOf(*f.frame.ShortcutManager(), 11210), "Ctrl+A");
    EXPECT_EQ(KeyOf(*f.frame.ShortcutManager(), 11300), "F3") << "nothing assigned";
}

TEST(ShortcutPage, AFreeCombinationIsInForceAtOnce)
{
    ShortcutPageFixture f;
    f.Select(11700);
    f.Combination({Qt::Key_Control, Qt::Key_Shift}, Qt::Key_K);
    EXPECT_EQ(f.page.GetDlgItemText(CShortcutPage::IDC_CONFLICT), "");
    EXPECT_EQ(f.RowKey(11700), "Ctrl+Shift+K");
    EXPECT_EQ(KeyOf(*f.frame.ShortcutManager(), 11700), "Ctrl+Shift+K");
    // The test calls no BuildTable; the page itself must have installed the new shortcut by the
    // end of the key sequence.
    EXPECT_NE(f.frame.findChild<QShortcut*>("accel_11700"), nullptr);
    // The command's own combination again is no conflict.
    f.Select(11300);
    // F3 already belongs to 11300, so the conflict search must leave out the selected command
    // itself.
    f.Combination({}, Qt::Key_F3);
    EXPECT_EQ(f.page.GetDlgItemText(CShortcutPage::IDC_CONFLICT), "");
    EXPECT_EQ(KeyOf(*f.frame.ShortcutManager(), 11300), "F3");
    // Tab is captured, not used to leave the list.
    f.Select(11320);
    f.Combination({Qt::Key_Alt}, Qt::Key_Tab);
    EXPECT_EQ(KeyOf(*f.frame.ShortcutManager(), 11320), "Alt+Tab");
}

TEST(ShortcutPage, ShiftAloneShowsWhileHeldAndCapturesNothing)
{
    ShortcutPageFixture f;
    f.Select(11700);
    f.Press(Qt::Key_Shift);
    // The row follows the held keys at once, before any combination is complete. On release it
    // returns to the command's own shortcut, which is empty for 11700.
    EXPECT_EQ(f.RowKey(11700), "Shift");
    EXPECT_FALSE(f.page.List()->m_bCaptured);
    f.Release(Qt::Key_Shift);
    EXPECT_EQ(f.RowKey(11700), "");
    EXPECT_FALSE(f.page.List()->m_bCaptured);
    EXPECT_EQ(KeyOf(*f.frame.ShortcutManager(), 11700), "");
}

TEST(ShortcutPage, RemoveAndResetButtons)
{
    ShortcutPageFixture f;
    f.Select(11320);
    // The button is operated through the page's command handler, with no click. Both buttons act
    // on the row, the manager's entry and the installed QShortcut together, so all three are
    // checked.
    f.page.OnCommand(CShortcutPage::IDC_REMOVE, BN_CLICKED);
    EXPECT_EQ(f.RowKey(11320), "");
    EXPECT_EQ(KeyOf(*f.frame.ShortcutManager(), 11320), "");
    EXPECT_EQ(f.frame.findChild<QShortcut*>("accel_11320"), nullptr);
    f.page.OnCommand(CShortcutPage::IDC_RESET, BN_CLICKED);
    EXPECT_EQ(f.RowKey(11320), "F2");
    EXPECT_NE(f.frame.findChild<QShortcut*>("accel_11320"), nullptr);
}
