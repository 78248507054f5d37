// The customisation sheet: its categories, its toolbars page, and a button dragged onto a
// user toolbar that is still there after the program starts again.

#include "ToolbarTestSupport.h"
#include "app/toolbars/ToolbarNameDlg.h"

#include <QComboBox>
#include <QListWidget>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// A null list gives an empty vector, so a missing category and an empty one look alike here; where
// that matters, a test asks for the category itself.
std::vector<unsigned> Commands(const CZelToolbarCustomize::ButtonList* list)
{
    std::vector<unsigned> ids;
    if (list)
        for (const auto& b : *list)
            ids.push_back(b->m_nID);
    return ids;
}

// Holds what a sheet needs, in order of dependence: the driver before its scope, the frame before
// the sheet. The sheet is a plain pointer because it deletes itself when it is closed, and a test
// must not use it after that.
struct SheetFixture {
    CKitTestEnvironment env;
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};
    std::unique_ptr<CTestKitFrame> frame = std::make_unique<CTestKitFrame>();
    CZelToolbarCustomize* sheet = new CZelToolbarCustomize(*frame, *frame->ShortcutManager());

    // The category and the permission for user toolbars are set before the sheet opens. A test
    // that needs the sheet without them calls the sheet's own Open.
    void Open()
    {
        sheet->AddToolBar("Dosya", 15013);
        sheet->EnableUserToolbars(true);
        sheet->Open();
    }
};

} // namespace

TEST(ToolbarCustomize, AddButtonRules)
{
    SheetFixture f;
    CZelToolbarCustomize& s = *f.sheet;
    const std::string all = s.AllCommandsName();
    EXPECT_EQ(all, "Bütün Komutlar");

    CZelToolbarButton withTip(11320, -1);
    s.AddButton("Dosya", withTip);
    EXPECT_EQ(s.Category("Dosya")->front()->m_strText, "Projeyi Kaydet") << "the tool tip part of its string";
    EXPECT_EQ(Commands(s.Category(all)), std::vector<unsigned>{11320});

    // No text and a string without a second line: in its own category without text, not in all.
    CZelToolbarButton noTip(20001, -1);
    s.AddButton("Dosya", noTip);
    EXPECT_EQ(Commands(s.Category("Dosya")), (std::vector<unsigned>{11320, 20001}));
    EXPECT_EQ(s.Category("Dosya")->back()->m_strText, "");
    EXPECT_EQ(Commands(s.Category(all)), std::vector<unsigned>{11320});

    // The same command again keeps one button; an empty text takes the added button's own.
    CZelToolbarButton named(20001, -1);
    named.m_strText = "&Bir Şey\t F9";
    s.AddButton("Dosya", named);
    EXPECT_EQ(Commands(s.Category("Dosya")), (std::vector<unsigned>{11320, 20001}));
    EXPECT_EQ(s.Category("Dosya")->back()->m_strText, "&Bir Şey\t F9") << "as it came";

    // A text loses its first "&" and what follows a tab; an index puts it in front.
    CZelToolbarButton copy(12490, -1);
    copy.m_strText = "&Kopyala\t Ctrl+INSERT";
    s.AddButton("Düzen", copy, 0);
    EXPECT_EQ(s.Category("Düzen")->front()->m_strText, "Kopyala");
    CZelToolbarButton paste(12540, -1);
    s.AddButton("Düzen", paste, 0);
    // 12540 was added second but at index 0, so it stands before 12490.
    EXPECT_EQ(Commands(s.Category("Düzen")), (std::vector<unsigned>{12540, 12490}));
    // Categories keep the order in which they were first used. The list of all commands is not
    // among them, although it can be asked for by name; the combo box adds it, which makes three
    // items.
    EXPECT_EQ(s.CategoryNames(), (std::vector<std::string>{"Dosya", "Düzen"}));

    QComboBox combo;
    s.FillCategoryCombo(&combo);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0).toStdString(), "Dosya");
    EXPECT_EQ(combo.itemText(2).toStdString(), all) << "all commands come last";
}

TEST(ToolbarCustomize, ExcludedCommandsAppearInNoCategory)
{
    SheetFixture f;
    f.sheet->AddToolBar("Dosya", 15013);
    // 20001 appears here but not among all commands, because it has no text to be listed by.
    EXPECT_EQ(Commands(f.sheet->Category("Dosya")), (std::vector<unsigned>{11300, 11320, 20001, 20002, 12490}));
    EXPECT_EQ(Commands(f.sheet->Category(f.sheet->AllCommandsName())),
              (std::vector<unsigned>{11300, 11320, 20002, 12490}));
    f.sheet->AddToolBar("Yok", 4242);
    EXPECT_EQ(f.sheet->Category("Yok"), nullptr) << "a missing resource adds nothing";
}

TEST(ToolbarCustomize, CommandsPageShowsImagesOrTextsAndDescriptions)
{
    SheetFixture f;
    f.Open();
    CCustomizePage& page = f.sheet->CustomizePage();
    auto* combo = page.Item<QComboBox>(CCustomizePage::IDC_CATEGORY);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText("Dosya"));
    // The page is told of the new selection by a direct call, in place of the combo box's
    // notification.
    page.OnSelectCategory();
    // Visibility is asked relative to the page, so the answer does not depend on whether the page
    // itself is on screen.
    EXPECT_TRUE(page.Grid()->isVisibleTo(&page));
    EXPECT_FALSE(page.List()->isVisibleTo(&page));
    ASSERT_EQ(page.Grid()->count(), 5);
    EXPECT_FALSE(page.Grid()->item(0)->icon().isNull());
    EXPECT_TRUE(page.Grid()->item(0)->text().isEmpty()) << "pictures, not texts";
    EXPECT_TRUE(page.Grid()->dragEnabled()) << "a static icon view must still let buttons be dragged";
    page.Grid()->setCurrentRow(1);
    EXPECT_EQ(page.Description(), "Projeyi kaydeder");
    EXPECT_EQ(page.GetDlgItemText(CCustomizePage::IDC_DESCRIPTION), "Projeyi kaydeder");
    // The last item is the list of all commands, which shows texts in place of pictures, so the
    // two lists change places.
    combo->setCurrentIndex(combo->count() - 1);
    page.OnSelectCategory();
    EXPECT_TRUE(page.List()->isVisibleTo(&page));
    EXPECT_EQ(page.List()->item(0)->text().toStdString(), "Proje Yükle");
}

TEST(ToolbarCustomize, ToolbarsPageEnablesRenameAndDeleteOnlyForUserToolbars)
{
    SheetFixture f;
    f.Open();
    CToolbarsPage& page = f.sheet->ToolbarsPage();
    QListWidget* list = page.BarList();
    ASSERT_EQ(list->count(), 2) << "the menu bar and the main toolbar";
    EXPECT_EQ(list->item(1)->text().toStdString(), "Genel");
    // Row 1 is the main toolbar, which comes from a resource. It can be reset but neither renamed
    // nor deleted; for a user toolbar it is the other way round.
    list->setCurrentRow(1);
    page.OnSelectionChanged();
    EXPECT_FALSE(page.GetDlgItem(CToolbarsPage::IDC_RENAME)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(CToolbarsPage::IDC_DELETE)->isEnabled());
    EXPECT_TRUE(page.GetDlgItem(CToolbarsPage::IDC_RESET)->isEnabled());

    // The name dialog opens empty with OK off; an empty OK makes nothing.
    f.driver.AnswerDialog([](QDialog& d) {
        auto& dialog = static_cast<CToolbarNameDlg&>(d);
        EXPECT_EQ(dialog.Name(), "");
        EXPECT_FALSE(dialog.IsOkEnabled());
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    page.OnCommand(CToolbarsPage::IDC_NEW, BN_CLICKED);
    // The list still has two rows although OK was pressed: without a name no toolbar is made.
    ASSERT_EQ(list->count(), 2);
    f.driver.AnswerDialog([](QDialog& d) {
        CScriptedModalDriver::SetItem(d, CToolbarNameDlg::IDC_NAME, "Benim Araçlarım");
        EXPECT_TRUE(static_cast<CToolbarNameDlg&>(d).IsOkEnabled());
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    page.OnCommand(CToolbarsPage::IDC_NEW, BN_CLICKED);
    ASSERT_EQ(list->count(), 3);
    // The new toolbar becomes the current row and is shown at once. The buttons below follow it
    // without another call to OnSelectionChanged.
    EXPECT_EQ(list->currentItem()->text().toStdString(), "Benim Araçlarım");
    EXPECT_EQ(list->currentItem()->checkState(), Qt::Checked);
    EXPECT_TRUE(page.GetDlgItem(CToolbarsPage::IDC_RENAME)->isEnabled());
    EXPECT_TRUE(page.GetDlgItem(CToolbarsPage::IDC_DELETE)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(CToolbarsPage::IDC_RESET)->isEnabled());

    // A rename starts from the toolbar's title.
    f.driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CToolbarNameDlg::IDC_NAME), "Benim Araçlarım");
        return CScriptedModalDriver::Press(IDOK, {{CToolbarNameDlg::IDC_NAME, "Yeni Ad"}})(d);
    });
    page.OnCommand(CToolbarsPage::IDC_RENAME, BN_CLICKED);
    // Index 0 counts user toolbars only, so it is the bar in row 2 of the list.
    EXPECT_EQ(f.frame->ToolbarSet()->GetToolbar(0)->Title(), "Yeni Ad");
    EXPECT_EQ(list->currentItem()->text().toStdString(), "Yeni Ad");

    // Unchecking hides the bar at once; hiding a bar elsewhere clears its mark.
    list->currentItem()->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(f.frame->ToolbarSet()->GetToolbar(0)->isVisible());
    // The bar is hidden behind the page's back, so the page has to watch the bars and not only its
    // own check boxes.
    f.frame->MainBar()->hide();
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);

    // The same command is given twice, first with No and then with Yes, so the count shows that
    // the answer decides and not the click.
    f.driver.AnswerBox(IDNO);
    page.OnCommand(CToolbarsPage::IDC_DELETE, BN_CLICKED);
    EXPECT_EQ(f.frame->ToolbarSet()->ToolbarCount(), 1);
    EXPECT_EQ(f.driver.Boxes().back().text, "Yeni Ad Toolbar'ını gerçekten silmek istiyor musunuz?");
    f.driver.AnswerBox(IDYES);
    page.OnCommand(CToolbarsPage::IDC_DELETE, BN_CLICKED);
    EXPECT_EQ(f.frame->ToolbarSet()->ToolbarCount(), 0);
    EXPECT_EQ(list->count(), 2);
}

TEST(ToolbarCustomize, UserToolbarButtonsAreHiddenWhenNotAllowed)
{
    SheetFixture f;
    // Opens the sheet without calling EnableUserToolbars, which shows that user toolbars are not
    // allowed unless a program asks for them.
    f.sheet->Open();
    CToolbarsPage& page = f.sheet->ToolbarsPage();
    for (int id : {CToolbarsPage::IDC_NEW, CToolbarsPage::IDC_RENAME, CToolbarsPage::IDC_DELETE}) {
        // Both states are checked: a hidden button that stayed enabled could still be reached by
        // its access key.
        EXPECT_FALSE(page.GetDlgItem(id)->isEnabled());
        EXPECT_FALSE(page.GetDlgItem(id)->isVisibleTo(&page));
    }
}

TEST(ToolbarCustomize, ResetPutsTheResourceBackAfterAQuestion)
{
    SheetFixture f;
    f.Open();
    CZelToolBar* bar = f.frame->MainBar();
    // Leaves five of the six buttons, so the reset has something to put back.
    bar->RemoveButton(0);
    CToolbarsPage& page = f.sheet->ToolbarsPage();
    page.BarList()->setCurrentRow(1);
    page.OnSelectionChanged();
    // The answer must be waiting before the command is given, because the question is asked while
    // OnCommand runs.
    f.driver.AnswerBox(IDYES);
    page.OnCommand(CToolbarsPage::IDC_RESET, BN_CLICKED);
    EXPECT_EQ(bar->ButtonCount(), 6);
    EXPECT_EQ(f.driver.Boxes().back().text,
              "Bütün değişiklikleriniz silinecek.Genel Toolbar'ını gerçekten sıfırlamak istiyor musunuz?");
    f.driver.AnswerBox(IDYES);
    page.OnCommand(CToolbarsPage::IDC_RESET_MENU, BN_CLICKED);
    EXPECT_EQ(f.driver.Boxes().back().caption, "?");
    // A menu rebuilt from its template has bare labels, so the shortcut texts must be added again
    // after the reset.
    EXPECT_EQ(f.frame->MenuBar()->Buttons()[0]->SubItems()[0]->m_strText, "&Proje Yükle\t F3")
        << "the rebuilt menu shows the shortcuts again";
}

TEST(ToolbarCustomize, OpeningSwitchesTheBarsIntoCustomisationAndKapatKeepsChanges)
{
    SheetFixture f;
    f.Open();
    EXPECT_TRUE(IsCustomizing());
    // While customising, bars take drops and the central widget is disabled; closing the sheet
    // must undo both.
    EXPECT_TRUE(f.frame->MainBar()->acceptDrops());
    EXPECT_FALSE(f.frame->centralWidget()->isEnabled());
    EXPECT_FALSE(f.sheet->GetDlgItem(IDOK)->isVisibleTo(f.sheet));
    // The sheet has no OK button. The cancel button is its only way out and says "Kapat", since
    // closing does not take changes back.
    EXPECT_EQ(f.sheet->GetDlgItemText(IDCANCEL), "Kapat");
    f.frame->ShortcutManager()->SetShortcut(11700, true, false, false, 'K');
    QPointer<CZelToolbarCustomize> sheet = f.sheet;
    f.sheet->reject();
    // The sheet is deleted later and not inside reject. No event loop runs in the test, so the
    // pending deletion is carried out by hand; the QPointer then shows that it happened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull()) << "the sheet goes when it is closed";
    EXPECT_FALSE(IsCustomizing());
    EXPECT_FALSE(f.frame->MainBar()->acceptDrops());
    EXPECT_TRUE(f.frame->centralWidget()->isEnabled());
    // The shortcut was set while the sheet was open and is still there after the cancel path.
    const SHORTCUT_ENTRY* e = f.frame->ShortcutManager()->FindByCommand(11700);
    EXPECT_EQ(CShortcutManager::GetKeyText(*e), "Ctrl+K");
}

TEST(ToolbarCustomize, AButtonDraggedOntoAUserToolbarSurvivesARestart)
{
    CKitTestEnvironment env;
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    {
        // The first run of the program, in a block of its own so that its frame is gone before the
        // second one is built.
        CTestKitFrame frame;
        auto* sheet = new CZelToolbarCustomize(frame, *frame.ShortcutManager());
        sheet->AddToolBar("Dosya", 15013);
        sheet->EnableUserToolbars(true);
        sheet->Open();
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CToolbarNameDlg::IDC_NAME, "Benim"}}));
        sheet->ToolbarsPage().OnCommand(CToolbarsPage::IDC_NEW, BN_CLICKED);
        CZelToolBar* mine = frame.ToolbarSet()->GetToolbar(0);
        ASSERT_NE(mine, nullptr);

        // The drag starts in the commands page's grid and ends on the new toolbar.
        CCustomizePage& page = sheet->CustomizePage();
        auto* combo = page.Item<QComboBox>(CCustomizePage::IDC_CATEGORY);
        combo->setCurrentIndex(combo->findText("Dosya"));
        page.OnSelectCategory();
        QListWidgetItem* save = page.Grid()->item(1);
        // The commands of "Dosya" start with 11300 and 11320, so item 1 is the save button.
        // Checking it here keeps a changed order from failing later with a puzzling message.
        ASSERT_EQ(CButtonDragList::ButtonOf(save)->m_nID, 11320u);
        // Asks the grid's model for the data a real drag would carry, so the test covers both the
        // making and the reading of it.
        std::unique_ptr<QMimeData> data(page.Grid()->model()->mimeData({page.Grid()->indexFromItem(save)}));
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->hasFormat(kToolbarButtonMimeType)) << data->formats().join(",").toStdString();
        ASSERT_TRUE(IsCustomizing());
        // The event does not own the data, which must outlive the delivery. It goes through a
        // QObject pointer because event is public there but protected in QWidget.
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // Delivered to the bar as the window system's drop ends (the application would only
        // pass it on inside a running drag).
        static_cast<QObject*>(mine)->event(&drop);
        EXPECT_TRUE(drop.isAccepted());
        // The bar was empty, so the drop position does not affect the result: the button becomes
        // the first and only one.
        ASSERT_EQ(mine->ButtonCount(), 1);
        EXPECT_EQ(mine->GetButton(0)->m_nID, 11320u);
        EXPECT_FALSE(mine->ActionOf(mine->GetButton(0))->icon().isNull());

        sheet->reject();
        // The sheet is really gone before the bars are saved, so what is stored is the normal
        // state and not the one while customising.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.SaveBars();
    }
    // Nothing is passed on from the first run in memory. The toolbar, its id, its title and its
    // button must all come from the stored profile.
    CTestKitFrame restarted;
    ASSERT_EQ(restarted.ToolbarSet()->ToolbarCount(), 1);
    CZelToolBar* mine = restarted.ToolbarSet()->GetToolbar(0);
    EXPECT_EQ(mine->GetID(), 59432);
    EXPECT_EQ(mine->Title(), "Benim");
    ASSERT_EQ(mine->ButtonCount(), 1);
    EXPECT_EQ(mine->GetButton(0)->m_nID, 11320u);
    // The button took its text from the command's string when it entered the category. That text
    // travelled with the drag and was stored with the toolbar.
    EXPECT_EQ(mine->GetButton(0)->m_strText, "Projeyi Kaydet");
}
