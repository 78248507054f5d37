// Turkish mnemonics, the popup menus' keys, the Window list and the menu bar's buttons of a
// maximised child window.

#include "ToolbarTestSupport.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The table and the tests keep only raw pointers to these buttons, so the returned owner must stay
// alive as long as anything looks them up.
std::unique_ptr<CZelToolbarButton> Button(unsigned id, const char* text)
{
    auto b = std::make_unique<CZelToolbarButton>(id, -1);
    b->m_strText = text;
    return b;
}

// Compares the whole label, ampersand included, so "Yardım" without its & finds nothing. The bar
// keeps ownership of the button, and a missing label gives nullptr.
CZelToolbarMenuButton* TopButton(CZelMenuBar* bar, const char* text)
{
    for (CZelToolbarMenuButton* b : bar->Buttons())
        if (b->m_strText == text)
            return b;
    return nullptr;
}

} // namespace

TEST(MnemonicTable, MatchesTheTurkishWay)
{
    // Each row pairs a label with one typed character. The expected results follow Turkish casing,
    // where i pairs with İ and ı pairs with I. A plain upper-casing would turn i into I, so
    // "&İçerik" would miss its own key and "&Iskala" would answer to the wrong one.
    struct Case {
        const char* text;
        char32_t typed;
        bool found;
        const char* why;
    };
    const Case cases[] = {
        {"&İçerik", U'i', true, "dotted i finds the dotted capital"},
        {"&İçerik", U'İ', true, "the capital itself"},
        {"&İçerik", U'ı', false, "the dotless i is another letter"},
        {"&İçerik", U'I', false, "so is the plain capital I"},
        {"&Iskala", U'ı', true, "dotless i finds the plain capital"},
        {"&Iskala", U'i', false, "dotted i does not"},
        {"&dosya", U'D', true, "a lower-case mnemonic is upper-cased too"},
        {"Ş&ekil", U'e', true, "the character after the first &"},
        {"&Şekil", U'ş', true, "Turkish letters"},
        {"Çizim&", U'm', false, "a trailing & marks nothing"},
        {"Çizim", U'ç', false, "no & no mnemonic"},
    };
    for (const Case& c : cases) {
        auto b = Button(100, c.text);
        // A new table for each row keeps an entry of an earlier label from answering for this one.
        CMnemonicTable table;
        table.Rebuild({b.get()});
        CZelToolbarButton* found = nullptr;
        EXPECT_EQ(table.Lookup(c.typed, found), c.found) << c.text << ": " << c.why;
        // The out parameter is checked only after a hit; the test demands nothing of its value
        // after a miss.
        if (c.found) {
            EXPECT_EQ(found, b.get());
        }
    }
}

TEST(MnemonicTable, CountsAndSkipsSeparators)
{
    auto a = Button(1, "&Kopyala");
    // The id 0 makes this a separator although it has a label with a mnemonic. If it were counted,
    // the size would be 4 instead of 3 and the count for K would be 3 instead of 2.
    auto sep = Button(0, "&Kesik");
    auto b = Button(2, "&Kes");
    auto c = Button(3, "&Yapıştır");
    CMnemonicTable table;
    table.Rebuild({a.get(), sep.get(), b.get(), c.get()});
    EXPECT_EQ(table.Size(), 3u);
    // The lookup is by lower-case k while the labels have K, so Count folds case as Lookup does.
    // "&Kopyala" and "&Kes" make the two.
    EXPECT_EQ(table.Count(U'k'), 2);
    EXPECT_EQ(table.GetChar(c.get()), U'Y');
    EXPECT_EQ(table.GetChar(sep.get()), 0u);
    CZelToolbarButton* found = nullptr;
    // Lookup succeeds even when several entries share the letter, and gives the one that came
    // first in Rebuild. Only Count tells a caller that the letter is ambiguous.
    EXPECT_TRUE(table.Lookup(U'k', found));
    EXPECT_EQ(found, a.get()) << "the first entry";
}

TEST(PopupMenu, HelpEntryIsChosenByDottedIOnly)
{
    // Declared before the frame, so it is constructed first and destroyed last.
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CZelPopupMenu* help = frame.MenuBar()->PopupOf(TopButton(frame.MenuBar(), "&Yardım"));
    ASSERT_NE(help, nullptr);
    help->Rebuild();
    EXPECT_TRUE(help->HandleKey(0, U'ı'));
    // Comparing the whole vector also shows that the key sent exactly one command.
    EXPECT_EQ(frame.commands, std::vector<unsigned>{14280}) << "ı chose &Iskala";
    help->Rebuild();
    EXPECT_TRUE(help->HandleKey(0, U'i'));
    EXPECT_EQ(frame.commands.back(), 14270u);
    help->Rebuild();
    // False means the popup did not use the key; a key that merely moves the selection returns
    // true.
    EXPECT_FALSE(help->HandleKey(0, U'q')) << "no entry with that letter";
}

TEST(PopupMenu, TwoEntriesWithOneLetterCycleAndInvokeNeither)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CZelToolbarMenuButton button(ID_POPUP_COMMAND, nullptr, -1, "&Test");
    // The separator takes index 1, so the two K entries are at indexes 0 and 3 and "&Yapıştır" is
    // at 2. The indexes expected below count the separator.
    MENU_TEMPLATE menu{ID_POPUP_COMMAND, "", {{1, "&Kopyala", {}}, {0, "", {}}, {2, "&Yapıştır", {}}, {3, "&Kes", {}}}};
    button.CreateFromMenu(menu);
    // The popup is given a pointer to the button, so the button is declared first and outlives it.
    CZelPopupMenu popup(&button, &frame);
    popup.Rebuild();
    // A shared letter only moves the selection, 0 then 3 then 0 again, and still counts as
    // handled.
    EXPECT_TRUE(popup.HandleKey(0, U'k'));
    EXPECT_EQ(popup.CurrentIndex(), 0);
    EXPECT_TRUE(popup.HandleKey(0, U'k'));
    EXPECT_EQ(popup.CurrentIndex(), 3);
    EXPECT_TRUE(popup.HandleKey(0, U'k'));
    EXPECT_EQ(popup.CurrentIndex(), 0) << "wraps to the first";
    EXPECT_TRUE(frame.commands.empty());
    // Moving skips the separator and wraps at both ends.
    EXPECT_TRUE(popup.HandleKey(Qt::Key_Down, 0));
    // From index 0 the next place is the separator at 1, so Down goes on to 2.
    EXPECT_EQ(popup.CurrentIndex(), 2);
    EXPECT_TRUE(popup.HandleKey(Qt::Key_End, 0));
    EXPECT_EQ(popup.CurrentIndex(), 3);
    EXPECT_TRUE(popup.HandleKey(Qt::Key_Down, 0));
    EXPECT_EQ(popup.CurrentIndex(), 0);
    EXPECT_TRUE(popup.HandleKey(Qt::Key_Up, 0));
    EXPECT_EQ(popup.CurrentIndex(), 3);
    EXPECT_TRUE(popup.HandleKey(Qt::Key_Home, 0));
    EXPECT_EQ(popup.CurrentIndex(), 0);
    EXPECT_EQ(frame.prompts.back(), 1u) << "the status bar shows the entry's prompt";
    EXPECT_TRUE(popup.HandleKey(Qt::Key_Return, 0));
    // Return invokes the current entry, index 0 with id 1. It is the only command, so none of the
    // moves before it sent one.
    EXPECT_EQ(frame.commands, std::vector<unsigned>{1});
}

TEST(WindowList, ListsAtMostTwentyOneWindowsThenMore)
{
    struct Case {
        int windows;
        int active;
        size_t windowEntries;
        bool more;
    };
    // With 21 windows nothing is left out, yet the last entry for more windows already appears;
    // the limit is reaching 21, not passing it. In the 25 row the active window has index 24 and
    // lies beyond the listed ones, so no listed entry may be checked.
    const Case cases[] = {{20, 3, 20, false}, {21, 20, 21, true}, {25, 24, 21, true}, {0, -1, 0, false}};
    for (const Case& c : cases) {
        CHILD_WINDOW_LIST list;
        for (int i = 0; i < c.windows; ++i)
            list.titles.push_back("Kat " + std::to_string(i));
        list.active = c.active;
        list.hasActive = c.active >= 0;
        std::vector<std::unique_ptr<CZelToolbarMenuButton>> items;
        AppendWindowList(items, list);
        size_t windowEntries = 0;
        bool more = false;
        for (const auto& item : items) {
            // A window's id is the first id plus its index, so index 3 has ID_WINDOW_LIST_FIRST +
            // 3. The range is wider than the 21 allowed entries so that surplus ones are counted
            // and fail the test.
            if (item->m_nID >= ID_WINDOW_LIST_FIRST && item->m_nID < ID_WINDOW_LIST_FIRST + 100) {
                ++windowEntries;
                EXPECT_EQ(item->IsChecked(), int(item->m_nID - ID_WINDOW_LIST_FIRST) == c.active);
            }
            if (item->m_nID == ID_WINDOW_MORE) {
                more = true;
                EXPECT_EQ(item->m_strText, "Diğer Pencereler");
                EXPECT_EQ(items.back().get(), item.get()) << "right after the 21st window";
            }
            EXPECT_NE(item->m_nID, unsigned(ID_WINDOW_ACTIVE_UNLISTED)) << "the active window is listed";
        }
        // The separator comes first even when there are no windows, so the list is never empty
        // here.
        EXPECT_TRUE(items.front()->IsSeparator());
        EXPECT_EQ(windowEntries, c.windowEntries) << c.windows;
        EXPECT_EQ(more, c.more) << c.windows;
    }
    // The active window is not among the titles here, so it gets a checked entry of its own at the
    // end, labelled with activeTitle.
    CHILD_WINDOW_LIST unlisted;
    unlisted.titles = {"Kat 1"};
    unlisted.hasActive = true;
    unlisted.activeTitle = "Kesit";
    std::vector<std::unique_ptr<CZelToolbarMenuButton>> items;
    AppendWindowList(items, unlisted);
    EXPECT_EQ(items.back()->m_nID, unsigned(ID_WINDOW_ACTIVE_UNLISTED));
    EXPECT_EQ(items.back()->m_strText, "Kesit");
    EXPECT_TRUE(items.back()->IsChecked());
}

TEST(WindowList, AppearsInThePopupWithTheWindowCommands)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    for (int i = 0; i < 25; ++i)
        frame.windows.titles.push_back("Kat " + std::to_string(i));
    frame.windows.active = 2;
    frame.windows.hasActive = true;
    CZelPopupMenu* window = frame.MenuBar()->PopupOf(TopButton(frame.MenuBar(), "&Pencere"));
    window->Rebuild();
    // 3 entries of the menu, a separator, 21 windows and "Diğer Pencereler".
    EXPECT_EQ(window->Items().size(), 3u + 1u + 21u + 1u);
    EXPECT_EQ(window->actions().size(), qsizetype(26));
    // Index 6 is 3 menu entries, 1 separator and then window index 2, the active one.
    EXPECT_TRUE(window->ActionOf(window->Items()[6])->isChecked());
    // Index 4 is the first window, after the 3 menu entries and the separator, and its command is
    // 3000.
    window->ActionOf(window->Items()[4])->trigger();
    EXPECT_EQ(frame.commands.back(), 3000u);
    CZelPopupMenu* help = frame.MenuBar()->PopupOf(TopButton(frame.MenuBar(), "&Yardım"));
    help->Rebuild();
    // The frame still has its 25 windows at this point, so the list depends on which popup is
    // rebuilt.
    EXPECT_EQ(help->Items().size(), 3u) << "other popups get no list";
}

TEST(MenuBar, AltAndACharacterOpensItsMenu)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    frame.show();
    CZelMenuBar* bar = frame.MenuBar();
    EXPECT_TRUE(bar->OnMenuChar(U'y'));
    EXPECT_EQ(bar->activeAction(), bar->ActionOf(TopButton(bar, "&Yardım")));
    // Clearing the active action keeps the next check from passing on a menu left open by the last
    // one.
    bar->setActiveAction(nullptr);
    EXPECT_TRUE(bar->OnMenuChar(U'g'));
    EXPECT_EQ(bar->activeAction(), bar->ActionOf(TopButton(bar, "&Görüntü")));
    bar->setActiveAction(nullptr);
    EXPECT_FALSE(bar->OnMenuChar(U'q'));
    // The same through the keyboard, in whatever widget has the focus.
    frame.centralWidget()->setFocus();
    // Qt sends ShortcutOverride to the focus widget before it tries shortcuts. Accepting it makes
    // Qt deliver the key as an ordinary press afterwards, which is why the test sends that press
    // too. The event goes to the central widget, not to the bar, so the bar has to notice keys
    // meant for other widgets.
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_P, Qt::AltModifier, "p");
    QApplication::sendEvent(frame.centralWidget(), &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(bar->activeAction(), bar->ActionOf(TopButton(bar, "&Proje"))) << "the first of two P menus";
    // The press that goes with it reaches the opened menu and must not choose its
    // "&Proje Yükle" by the same letter.
    CZelPopupMenu* project = bar->PopupOf(TopButton(bar, "&Proje"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::AltModifier, "p");
    QApplication::sendEvent(project, &press);
    EXPECT_TRUE(frame.commands.empty());
    bar->setActiveAction(nullptr);
}

TEST(MenuBar, MaximisedChildButtonsActOnTheChild)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    frame.show();
    // The frame is the parent and deletes the child; Qt::Window still makes it a window of its
    // own.
    auto* child = new QWidget(&frame, Qt::Window);
    child->show();
    frame.MenuBar()->SetMaximizedChild(child);
    // An assertion that stops the test, because the next lines index the list up to 3.
    ASSERT_EQ(frame.MenuBar()->ChildButtons().size(), 4u);
    EXPECT_STREQ(frame.MenuBar()->ChildButtons()[0]->ClassName(), "CZelToolbarSystemMenuButton");
    EXPECT_STREQ(frame.MenuBar()->ChildButtons()[3]->ClassName(), "CZelToolbarMenuButtonsButton");
    // The button is found by its object name, which is the decimal text of its system command.
    auto* close = frame.MenuBar()->findChild<QToolButton*>(QString::number(SC_CLOSE));
    ASSERT_NE(close, nullptr);
    close->click();
    // Closing a widget only hides it unless it is set to delete itself on close, so the pointer
    // can still be used here.
    EXPECT_FALSE(child->isVisible());
    frame.MenuBar()->SetMaximizedChild(nullptr);
    EXPECT_FALSE(frame.MenuBar()->HasChildButtons());
}

// The child's icon sits at the bar's left end and its buttons at the right end, beside the
// menus and never over them, also when the bar is already on screen (as when a window is
// maximised in a running program) and again after the bar is resized.
TEST(MenuBar, MaximisedChildButtonsLeaveTheMenusFree)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    frame.show();
    // Lets the bar be shown and laid out without a child first, so the corner widgets arrive on a
    // bar already on screen.
    QApplication::processEvents();
    auto* child = new QWidget(&frame, Qt::Window);
    child->show();
    CZelMenuBar* bar = frame.MenuBar();
    // Width 0 keeps the frame's initial size; the second pass resizes it and sets the same child
    // again.
    for (int width : {0, 700}) {
        if (width)
            frame.resize(width, frame.height());
        bar->SetMaximizedChild(child);
        // Qt does much of its layout through posted events, so the geometry read below may be out
        // of date until they are handled.
        QApplication::processEvents();
        QWidget* icon = bar->cornerWidget(Qt::TopLeftCorner);
        QWidget* box = bar->cornerWidget(Qt::TopRightCorner);
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_TRUE(box->isVisible());
        EXPECT_LT(icon->geometry().center().x(), bar->width() / 2) << width;
        EXPECT_GT(box->geometry().center().x(), bar->width() / 2) << width;
        EXPECT_FALSE(icon->geometry().intersects(box->geometry())) << width;
        for (QAction* menu : bar->actions()) {
            const QRect place = bar->actionGeometry(menu);
            // A menu that has no room on the bar has an empty rectangle and cannot overlap
            // anything.
            if (place.isEmpty())
                continue;
            // The action rectangles and the corner widgets' geometry are both in the bar's
            // coordinates, so they can be compared directly.
            EXPECT_FALSE(place.intersects(icon->geometry())) << menu->text().toStdString();
            EXPECT_FALSE(place.intersects(box->geometry())) << menu->text().toStdString();
        }
    }
    bar->SetMaximizedChild(nullptr);
}
