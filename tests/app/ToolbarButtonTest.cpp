// Toolbar buttons: the stored form, the command-image map, combo box items and their syncing
// across bars, bars built from command lists with the command filter, tool tips with shortcuts.

#include "ToolbarTestSupport.h"
#include "app/toolbars/KitArchive.h"

#include <QComboBox>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Writes the button as an object and reads it back from the bytes alone. The end check proves that
// reading takes exactly what writing produced, so a field added on one side only fails here. The
// result has the base type; callers cast it to see which class was created.
std::unique_ptr<CZelToolbarButton> RoundTrip(const CZelToolbarButton& button)
{
    CKitArchive out;
    out.WriteObject(button);
    CKitArchive in(out.Data());
    std::unique_ptr<CZelToolbarButton> back = in.ReadObject();
    EXPECT_FALSE(in.Failed());
    EXPECT_TRUE(in.AtEnd());
    return back;
}

// The raw pointer is taken before the move, since the bar owns the button afterwards. It stays
// usable only as long as the button remains on the bar.
CZelToolbarComboBoxButton* AddCombo(CZelToolBar* bar, unsigned command, uint32_t style)
{
    auto combo = std::make_unique<CZelToolbarComboBoxButton>(command, -1, style, 120);
    auto* raw = combo.get();
    bar->InsertButton(std::move(combo));
    return raw;
}

} // namespace

TEST(ToolbarButton, StoredFormKeepsFieldsAndDropsTheCheckMark)
{
    CKitTestEnvironment env;
    // The map from commands to images is shared by all buttons, so it is emptied first to keep
    // images set by other tests out of this one.
    ResetToolbarImages();
    CZelToolbarButton plain(11320, 4);
    plain.m_strText = "Projeyi &Kaydet";
    plain.m_bText = true;
    plain.m_nStyle = TBBS_CHECKED | TBBS_DISABLED;
    auto back = RoundTrip(plain);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->ClassName(), "CZelToolbarButton");
    EXPECT_EQ(back->m_nID, 11320u);
    EXPECT_EQ(back->m_iImage, 4);
    EXPECT_EQ(back->m_strText, "Projeyi &Kaydet");
    EXPECT_TRUE(back->m_bText);
    EXPECT_EQ(back->m_nStyle, uint32_t(TBBS_DISABLED)) << "a stored check mark is not restored";

    // The field order of the stored form: id, image, text, show text, show image, style.
    CKitArchive out;
    // Serialize is called directly and not through WriteObject, so the data starts with the id and
    // has no class name in front.
    plain.Serialize(out);
    CKitArchive fields(out.Data());
    EXPECT_EQ(fields.ReadU32(), 11320u);
    EXPECT_EQ(int(fields.ReadU32()), 4);
    EXPECT_EQ(fields.ReadString(), "Projeyi &Kaydet");
    EXPECT_EQ(fields.ReadU32(), 1u);
    EXPECT_EQ(fields.ReadU32(), 1u);
    // The check mark is still in the stored data. It is dropped on reading, which is why the
    // reloaded button above lacks it.
    EXPECT_EQ(fields.ReadU32(), uint32_t(TBBS_CHECKED | TBBS_DISABLED));

    CZelToolbarMenuButton menu(ID_POPUP_COMMAND, nullptr, -1, "&Dosya");
    // Covers the three kinds of item: a plain command, a separator with command 0, and a submenu
    // with an item of its own. The nested item shows that storing goes below the first level.
    MENU_TEMPLATE sub{ID_POPUP_COMMAND, "x", {{11300, "&Proje Yükle", {}}, {0, "", {}},
                                              {ID_POPUP_COMMAND, "&Son", {{11700, "&Özelleştir", {}, true}}}}};
    menu.CreateFromMenu(sub);
    auto menuBack = RoundTrip(menu);
    auto* m = dynamic_cast<CZelToolbarMenuButton*>(menuBack.get());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->SubItems().size(), 3u);
    EXPECT_EQ(m->SubItems()[0]->m_strText, "&Proje Yükle");
    EXPECT_TRUE(m->SubItems()[1]->IsSeparator());
    ASSERT_EQ(m->SubItems()[2]->SubItems().size(), 1u);
    EXPECT_EQ(m->SubItems()[2]->SubItems()[0]->m_nID, 11700u);

    CZelToolbarComboBoxButton combo(17031, -1, CBS_DROPDOWNLIST, 160);
    combo.AddItem("Duvar");
    auto comboBack = RoundTrip(combo);
    auto* c = dynamic_cast<CZelToolbarComboBoxButton*>(comboBack.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Width(), 160);
    // The constructor was given only CBS_DROPDOWNLIST; the window style bits are added by the
    // button and must survive storing as well.
    EXPECT_EQ(c->ComboStyle(), uint32_t(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE | WS_VSCROLL));
    EXPECT_EQ(c->GetCount(), 0) << "items come from the program, not from the profile";
    // The rectangle has to be set up again from the restored width, not only the width itself.
    EXPECT_EQ(c->m_rect.width(), 160);

    EXPECT_EQ(CZelToolbarComboBoxButton().ComboStyle(), 0x50200403u);
    EXPECT_EQ(CZelToolbarComboBoxButton().Width(), 80);
}

TEST(ToolbarButton, DamagedStoredFormsAreRefusedAtEveryLength)
{
    CKitTestEnvironment env;
    CZelToolbarMenuButton menu(ID_POPUP_COMMAND, nullptr, -1, "&Dosya");
    menu.CreateFromMenu(TestMainMenu().items[0]);
    CKitArchive out;
    out.WriteObject(menu);
    const QByteArray whole = out.Data();
    // Tries every proper prefix of the data, from empty to one byte short. Each cut must give null
    // and also raise the failure flag, so that a caller can tell it from a normal end.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        CKitArchive in(whole.left(n));
        EXPECT_EQ(in.ReadObject(), nullptr) << n;
        EXPECT_TRUE(in.Failed()) << n;
    }
    for (qsizetype i = 0; i < whole.size(); ++i) {
        QByteArray flipped = whole;
        // The mask is not zero, so every byte really changes, one at a time: 0x00 becomes 0xA5.
        // The result is not compared, as a changed letter in a text may still give a readable
        // button.
        flipped[i] = char(flipped[i] ^ 0xA5);
        CKitArchive in(flipped);
        in.ReadObject(); // must neither crash nor run away
    }
    // The child-window buttons are not serialisable: drag data naming them gives no button.
    CKitArchive foreign;
    foreign.WriteString("CZelToolbarMenuButtonsButton");
    foreign.WriteU32(0xFFFF);
    CKitArchive in(foreign.Data());
    EXPECT_EQ(in.ReadObject(), nullptr);
}

TEST(ToolbarButton, OneImagePerCommandForAllBars)
{
    CKitTestEnvironment env;
    ResetToolbarImages();
    CZelToolbarButton first(12490, -1);
    EXPECT_EQ(first.m_iImage, -1);
    // Also starts at -1, because no image is known for 12490 yet. SetImage then records 7 for the
    // command and not just for this button, which the copy and the later constructor pick up.
    CZelToolbarButton second(12490, -1);
    second.SetImage(7);
    CZelToolbarButton copy;
    copy.CopyFrom(first); // the source's -1 asks the map, which now says 7
    EXPECT_EQ(copy.m_iImage, 7);
    CZelToolbarButton loaded(12490, -1);
    EXPECT_EQ(loaded.m_iImage, 7);
    // Command 0 is shared by all separators and must never pick up an image from the map.
    CZelToolbarButton separator(0, -1);
    EXPECT_EQ(separator.m_iImage, -1);
    // A stored index beyond this run's images names no picture: the command's own is used.
    CZelToolbarButton stored(13260, -1);
    CKitArchive out;
    stored.Serialize(out);
    QByteArray bytes = out.Data();
    // The id takes the first four bytes, so byte 4 is the first one of the image index. 13260 has
    // no image of its own at this point, hence -1 after reloading.
    bytes[4] = char(99);
    CZelToolbarButton reloaded;
    CKitArchive in(bytes);
    reloaded.Serialize(in);
    EXPECT_EQ(reloaded.m_iImage, -1);
    // A command without an image gets a drawn pictogram, the same one every time.
    const int image = EnsureCommandImage(13260);
    EXPECT_GE(image, 0);
    EXPECT_FALSE(ToolbarImage(image).isNull());
    EXPECT_EQ(EnsureCommandImage(13260), image);
}

TEST(ToolbarButton, DragDataMakesAButtonOfTheSameClass)
{
    CKitTestEnvironment env;
    CZelToolbarComboBoxButton combo(17031, -1, CBS_DROPDOWN, 70);
    // The caller owns the drag data, so it is held in a unique_ptr.
    std::unique_ptr<QMimeData> data(combo.PrepareDrag());
    auto back = CZelToolbarButton::CreateFromDragData(data.get());
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->ClassName(), "CZelToolbarComboBoxButton");
    QMimeData other;
    // Plain text that happens to be a command number is not enough: a button is made only from
    // data in the toolbar's own format.
    other.setText("11320");
    EXPECT_EQ(CZelToolbarButton::CreateFromDragData(&other), nullptr);
}

TEST(ToolbarButton, SizesFollowImageAndText)
{
    QFont font;
    QFontMetrics metrics(font);
    const QSize standard(23, 22);
    CZelToolbarButton separator(0, -1);
    // A separator is 8 wide on a horizontal bar and 8 high on a vertical one; the flag chooses the
    // direction.
    EXPECT_EQ(separator.OnCalculateSize(metrics, standard, true).width(), 8);
    EXPECT_EQ(separator.OnCalculateSize(metrics, standard, false).height(), 8);
    CZelToolbarButton textOnly(20001, -1);
    // This test does not reset the shared images, so the index is set by hand to be sure that only
    // the text is measured.
    textOnly.m_iImage = -1;
    textOnly.m_bText = true;
    textOnly.m_strText = "&Kaydet\t F2";
    // Only "Kaydet" is measured: the "&" and everything from the tab on take no room. 12 is added
    // to the text's width.
    EXPECT_EQ(textOnly.OnCalculateSize(metrics, standard, true).width(), metrics.horizontalAdvance("Kaydet") + 12);
}

TEST(ComboBoxButton, ItemRules)
{
    CKitTestEnvironment env;
    CZelToolbarComboBoxButton combo(17031, -1, CBS_DROPDOWNLIST, 160);
    EXPECT_EQ(combo.AddItem("Duvar", 2), 0);
    EXPECT_EQ(combo.m_strText, "Duvar") << "the first item becomes the text";
    EXPECT_EQ(combo.AddItem("Kolon", 4), 1);
    // The result is 1, the last index, and not the 0 at which "Duvar" stands, so it must not be
    // used to find an item that was already listed. The first item's data stays 2; the 9 is
    // ignored.
    EXPECT_EQ(combo.AddItem("Duvar", 9), 1) << "a listed text is not added again";
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.GetItemData(0), 2u);
    EXPECT_EQ(combo.m_strText, "Duvar");
    EXPECT_TRUE(combo.SelectItem("Kolon"));
    EXPECT_EQ(combo.m_strText, "Kolon");
    // Index -1 asks for the current selection.
    EXPECT_EQ(combo.GetItemText(-1).value_or("?"), "Kolon");
    EXPECT_FALSE(combo.SelectItem("Kiriş"));
    // An index past the end is refused just like an unknown text, and the selection stays on
    // "Kolon" at index 1.
    EXPECT_FALSE(combo.SelectItem(5));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_FALSE(combo.GetItemText(7).has_value());
    combo.RemoveAllItems();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.m_strText, "");
}

TEST(ComboBoxButton, ChoosingAnItemSyncsTheOtherBarsAndReachesTheCommand)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    // The frame is the parent and deletes this bar. Two bars with a combo box for the same command
    // are needed to see one follow the other.
    auto* second = new CZelToolBar(15002, &frame);
    frame.addToolBar(second);
    CZelToolbarComboBoxButton* a = AddCombo(frame.MainBar(), 17031, CBS_DROPDOWNLIST);
    CZelToolbarComboBoxButton* b = AddCombo(second, 17031, CBS_DROPDOWNLIST);
    for (CZelToolbarComboBoxButton* c : {a, b})
        for (const char* layer : {"Duvar", "Kolon", "Kiriş"})
            c->AddItem(layer);
    ASSERT_NE(a->GetComboBox(), nullptr);
    EXPECT_EQ(a->GetComboBox()->count(), 3);
    a->GetComboBox()->setCurrentIndex(2);
    // QComboBox raises activated only for a user's choice, not for setCurrentIndex, so the test
    // raises it to act as the user.
    emit a->GetComboBox()->activated(2);
    EXPECT_EQ(a->m_strText, "Kiriş");
    EXPECT_EQ(b->GetCurSel(), 2);
    EXPECT_EQ(b->m_strText, "Kiriş");
    EXPECT_EQ(b->GetComboBox()->currentText().toStdString(), "Kiriş");
    ASSERT_FALSE(frame.passed.empty());
    // The frame records the command together with the chosen text, so the receiver need not ask
    // the combo box.
    EXPECT_EQ(frame.passed.back(), std::make_pair(17031u, std::string("Kiriş")));
}

TEST(ComboBoxButton, TypingPassesEveryChangeAndATypedValueJoinsTheList)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CZelToolbarComboBoxButton* c = AddCombo(frame.MainBar(), 17000, CBS_DROPDOWN);
    c->AddItem("30");
    QComboBox* box = c->GetComboBox();
    ASSERT_TRUE(box->isEditable());
    // Drops whatever filling the list may have passed on, so that only the typing is counted.
    frame.passed.clear();
    box->setEditText("4");
    box->setEditText("45");
    ASSERT_EQ(frame.passed.size(), 2u);
    EXPECT_EQ(frame.passed[0].second, "4");
    EXPECT_EQ(frame.passed[1].second, "45");
    // Takes the list selection away and types again, so that "45" is a typed value and not a
    // chosen item when the selection ends. It then joins the list behind "30", at index 1.
    box->setCurrentIndex(-1);
    box->setEditText("45");
    c->NotifyCommand(CZelToolbarComboBoxButton::kSelEndOk);
    EXPECT_EQ(c->GetCount(), 2);
    EXPECT_EQ(c->GetItemText(1).value_or(""), "45");
    EXPECT_EQ(c->m_strText, "45");
    EXPECT_EQ(frame.passed.back().second, "45");
}

TEST(KitToolbar, SharedImagesLeaveOutExcludedCommandsWithoutAGap)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CZelToolBar* bar = frame.MainBar();
    std::vector<unsigned> ids;
    for (int i = 0; i < bar->ButtonCount(); ++i)
        ids.push_back(bar->GetButton(i)->m_nID);
    // 0 is the separator. Excluded commands of the resource are simply absent, and the buttons
    // behind them move up.
    EXPECT_EQ(ids, (std::vector<unsigned>{11300, 11320, 0, 12490, 12540, 13260}));
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (!bar->GetButton(i)->IsSeparator()) {
            EXPECT_FALSE(bar->ActionOf(bar->GetButton(i))->icon().isNull()) << "a picture, never only text";
        }
    bar->LoadToolBar({11300, 20003}, false);
    EXPECT_EQ(bar->ButtonCount(), 2) << "without shared images nothing is filtered";
    // Goes back to the resource with its filter, undoing the list loaded above: six buttons again,
    // not two.
    EXPECT_TRUE(bar->RestoreOriginalState());
    EXPECT_EQ(bar->ButtonCount(), 6);
}

TEST(KitToolbar, ToolTipsCarryTheShortcut)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CZelToolBar* bar = frame.MainBar();
    const CZelToolbarButton* save = bar->GetButton(bar->CommandToIndex(11320));
    EXPECT_EQ(ToolTipForButton(*save), "Projeyi Kaydet (F2)");
    const CZelToolbarButton* copy = bar->GetButton(bar->CommandToIndex(12490));
    EXPECT_EQ(ToolTipForButton(*copy), "Kopyala (Ctrl+INSERT)");
    frame.ShortcutManager()->ClearShortcut(11320);
    // The tool tip asks the manager each time it is made, so the cleared shortcut is gone without
    // a BuildTable.
    EXPECT_EQ(ToolTipForButton(*save), "Projeyi Kaydet");
    CZelToolbarButton noTip(20001, -1);
    EXPECT_EQ(ToolTipForButton(noTip), "");
    CZelToolbarButton popup(ID_POPUP_COMMAND, -1);
    // A popup has no command string of its own, so its button text serves as the tip.
    popup.m_strText = "Menü";
    EXPECT_EQ(ToolTipForButton(popup), "Menü");
    // The switch applies to all buttons, so it comes last; the same button gave a tip above.
    EnableToolTips(false);
    EXPECT_EQ(ToolTipForButton(*copy), "");
}

TEST(KitToolbar, ClickingAButtonSendsItsCommand)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CZelToolBar* bar = frame.MainBar();
    bar->ActionOf(bar->GetButton(bar->CommandToIndex(13260)))->trigger();
    EXPECT_EQ(frame.commands, std::vector<unsigned>{13260});
    // A menu button with a real command and no submenu behaves like a plain button: OnClick
    // returns false and no popup opens.
    CZelToolbarMenuButton realCommand(11320, nullptr, -1, "Projeyi &Kaydet");
    EXPECT_FALSE(realCommand.OnClick(bar)) << "the framework sends the command";
    EXPECT_FALSE(realCommand.IsPopupOpen());
}

TEST(ToolbarSet, UserToolbarsWithoutStoredStateAreNotMade)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    CToolbarSet& set = *frame.ToolbarSet();
    EXPECT_EQ(set.ToolbarCount(), 0);
    CZelToolBar* a = set.CreateUserToolbar("Benim");
    CZelToolBar* b = set.CreateUserToolbar("İkinci");
    ASSERT_TRUE(a && b);
    // User toolbars take their ids from a fixed range that starts at 59432.
    EXPECT_EQ(a->GetID(), 59432);
    EXPECT_EQ(b->GetID(), 59433);
    EXPECT_TRUE(set.IsUserToolbar(a));
    EXPECT_FALSE(set.IsUserToolbar(frame.MainBar()));
    EXPECT_TRUE(set.DeleteUserToolbar(a));
    EXPECT_EQ(set.CreateUserToolbar("Üçüncü")->GetID(), 59432) << "the lowest free id";
    // Two toolbars exist at this point, 59433 and the reused 59432. Eight more use up the ten ids,
    // so the next request gives null.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(set.CreateUserToolbar("x"), nullptr);
    EXPECT_EQ(set.CreateUserToolbar("fazla"), nullptr) << "ten ids, ten toolbars";
}

TEST(ToolbarSet, DockStateIsAppliedOnlyWhenItsBarsExist)
{
    CKitTestEnvironment env;
    CTestKitFrame frame;
    EXPECT_TRUE(frame.ToolbarSet()->CheckDockState({"15001"}));
    // 59435 lies in the user toolbar range, but no such toolbar was made. One missing bar is
    // enough to refuse the whole state.
    EXPECT_FALSE(frame.ToolbarSet()->CheckDockState({"15001", "59435"}));
    frame.ToolbarSet()->SaveDockState();
    // The bars have not changed since the save, so the state just written passes the same check.
    EXPECT_TRUE(frame.ToolbarSet()->LoadDockState());
}
