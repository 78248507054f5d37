// The folder tree over a temporary folder: what it lists and in which order, finding and
// selecting paths, the expansion state, and the check boxes of a tree of fixed items.

#include "widgets/FolderTree.h"
#include "widgets/IconResources.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"
#include "support/DialogTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void Touch(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
}

std::vector<std::string> Children(const QTreeWidgetItem* item)
{
    std::vector<std::string> names;
    for (int i = 0; i < item->childCount(); ++i)
        names.push_back(item->child(i)->text(0).toStdString());
    return names;
}

struct FolderTreeFixture : ::testing::Test {
    CTempDir dir;
    std::string savedProgramFolder = GetProgramFolder();
    CFolderTree tree;

    void SetUp() override
    {
        SetProgramFolder(dir.Path());
        tree.CreateImageList(16, 16, 2, IDI_FOLDER);
        tree.AddIcon(IDI_FOLDER);
        tree.AddIcon(IDI_DOCUMENT);
        tree.AttachImageList();
    }
    void TearDown() override { SetProgramFolder(savedProgramFolder); }
    QTreeWidgetItem* Fill(const char* sub = "DIO")
    {
        return tree.FillFromFolder(sub, ".DIO", 24920, IDI_FOLDER, IDI_DOCUMENT);
    }
};

TEST_F(FolderTreeFixture, ListsFoldersFirstThenFilesOfTheExtension)
{
    const std::string dio = dir.File("DIO");
    Touch(dio + "/kapi.dio");        // lower-case extension
    Touch(dio + "/a.b.DIO");         // two dots, the last part is the extension
    Touch(dio + "/README");          // no dot
    Touch(dio + "/plan.DIOX");       // another extension
    Touch(dio + "/PENCERE/tek.DIO");
    Touch(dio + "/PENCERE/cift.DIO");
    fs::create_directories(dio + "/BOS"); // listed although it holds no type
    QTreeWidgetItem* root = Fill("dio"); // the shipped folder whatever its case
    EXPECT_EQ(root->text(0).toStdString(), "Çizim");
    EXPECT_EQ(Children(root), (std::vector<std::string>{"BOS", "PENCERE", "a.b.DIO", "kapi.dio"}));
    EXPECT_EQ(Children(root->child(1)), (std::vector<std::string>{"cift.DIO", "tek.DIO"}));
    EXPECT_EQ(CFolderTree::GetItemData(root), -1);
    EXPECT_EQ(CFolderTree::GetItemData(root->child(1)->child(0)), -1);

    // Paths of files only.
    ASSERT_NE(tree.GetItemPath(root->child(3)), nullptr);
    EXPECT_EQ(*tree.GetItemPath(root->child(3)), dio + "/kapi.dio");
    EXPECT_EQ(*tree.GetItemPath(root->child(1)->child(1)), dio + "/PENCERE/tek.DIO");
    EXPECT_EQ(tree.GetItemPath(root), nullptr);
    EXPECT_EQ(tree.GetItemPath(root->child(1)), nullptr);
    EXPECT_EQ(tree.GetSelectedPath(), nullptr);

    // Found whatever the case of the path given; selecting shows it.
    EXPECT_EQ(tree.FindItemByPath(dio + "/pencere/TEK.dio"), root->child(1)->child(1));
    EXPECT_EQ(tree.FindItemByPath(dio + "/PENCERE"), nullptr);
    tree.SelectPath(dio + "/PENCERE/CIFT.DIO");
    ASSERT_NE(tree.GetSelectedPath(), nullptr);
    EXPECT_EQ(*tree.GetSelectedPath(), dio + "/PENCERE/cift.DIO");
    EXPECT_TRUE(root->child(1)->isExpanded());
}

// A second folder merged into the tree: same names (letter case aside) share one item and a
// file takes the second folder's path; new folders and files go to their places in name
// order, folders before files.
TEST_F(FolderTreeFixture, SecondFolderMergesIntoTheTree)
{
    const std::string dio = dir.File("DIO");
    const std::string user = dir.File("user");
    Touch(dio + "/A/a1.DIO");
    Touch(dio + "/C/c1.DIO");
    Touch(dio + "/b.DIO");
    Touch(dio + "/d.DIO");
    Touch(user + "/a/a0.DIO");   // into A, before a1
    Touch(user + "/a/A1.dio");   // takes a1's item
    Touch(user + "/B/b1.DIO");   // a new folder between A and C
    Touch(user + "/B.DIO");      // the file b.DIO's item
    Touch(user + "/c.DIO");      // between b and d
    Touch(user + "/e.DIO");      // last
    Touch(user + "/notes.txt");  // another extension
    QTreeWidgetItem* root = Fill();
    tree.MergeFromPath(root, user, ".DIO", IDI_FOLDER, IDI_DOCUMENT);
    tree.MergeFromPath(nullptr, user, ".DIO", IDI_FOLDER, IDI_DOCUMENT);  // no root: nothing

    EXPECT_EQ(Children(root), (std::vector<std::string>{"A", "B", "C", "b.DIO", "c.DIO", "d.DIO", "e.DIO"}));
    EXPECT_EQ(Children(root->child(0)), (std::vector<std::string>{"a0.DIO", "a1.DIO"}));
    EXPECT_EQ(Children(root->child(1)), (std::vector<std::string>{"b1.DIO"}));
    struct Case {
        const QTreeWidgetItem* item;
        std::string path;
    };
    const Case cases[] = {
        {root->child(0)->child(0), user + "/a/a0.DIO"},
        {root->child(0)->child(1), user + "/a/A1.dio"},
        {root->child(1)->child(0), user + "/B/b1.DIO"},
        {root->child(2)->child(0), dio + "/C/c1.DIO"},
        {root->child(3), user + "/B.DIO"},
        {root->child(4), user + "/c.DIO"},
        {root->child(5), dio + "/d.DIO"},
        {root->child(6), user + "/e.DIO"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(tree.GetItemPath(c.item), nullptr) << c.path;
        EXPECT_EQ(*tree.GetItemPath(c.item), c.path);
        EXPECT_EQ(tree.FindItemByPath(c.path), c.item) << c.path;
    }
    EXPECT_EQ(tree.GetItemPath(root->child(1)), nullptr);
    // The replaced path no longer names an item.
    EXPECT_EQ(tree.FindItemByPath(dio + "/b.DIO"), nullptr);
}

TEST_F(FolderTreeFixture, MissingFolderGivesTheRootAlone)
{
    QTreeWidgetItem* root = Fill("YOK");
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(root->childCount(), 0);
}

TEST_F(FolderTreeFixture, SymbolicLinkLoopEnds)
{
    const std::string dio = dir.File("DIO");
    Touch(dio + "/A/x.DIO");
    fs::create_directory_symlink(dio, dio + "/A/back");     // a loop up the tree
    fs::create_symlink(dio + "/A/x.DIO", dio + "/link.DIO"); // a link to a file
    QTreeWidgetItem* root = Fill();
    EXPECT_EQ(Children(root), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Children(root->child(0)), (std::vector<std::string>{"x.DIO"}));
}

TEST_F(FolderTreeFixture, ExpansionStateComesBackAfterARefill)
{
    const std::string dio = dir.File("DIO");
    Touch(dio + "/A/a.DIO");
    Touch(dio + "/B/b.DIO");
    Touch(dio + "/c.DIO");
    tree.resize(300, 400);
    tree.show();
    QTreeWidgetItem* root = Fill();
    tree.ExpandRoot();
    root->child(1)->setExpanded(true);
    QApplication::processEvents();
    std::vector<std::string> visible{"stale"};
    tree.CollectVisibleItems(visible);
    EXPECT_EQ(visible, (std::vector<std::string>{dio + "/B/b.DIO", dio + "/c.DIO"}));

    tree.Clear();
    QTreeWidgetItem* again = Fill();
    EXPECT_FALSE(again->isExpanded());
    tree.EnsureVisiblePaths(visible);
    EXPECT_TRUE(again->isExpanded());
    EXPECT_TRUE(again->child(1)->isExpanded());
    EXPECT_FALSE(again->child(0)->isExpanded());

    tree.ExpandAll();
    EXPECT_TRUE(again->child(0)->isExpanded());
}

TEST_F(FolderTreeFixture, CheckBoxesToggleOnlyOnTheirBox)
{
    tree.CreateStateImageList(22744, 13);
    tree.EnableCheckBoxes();
    QTreeWidgetItem* root = tree.InsertItemId(nullptr, 24920, IDI_FOLDER, 7);
    QTreeWidgetItem* wall = tree.InsertItemId(root, 24930, IDI_DOCUMENT, 42);
    EXPECT_EQ(CFolderTree::GetItemData(wall), 42);
    EXPECT_EQ(tree.GetItemPath(wall), nullptr);
    tree.SetCheck(root, true);
    tree.SetCheck(wall, true);
    EXPECT_TRUE(tree.GetCheck(wall));
    tree.SetCheck(wall, false);
    EXPECT_FALSE(tree.GetCheck(wall));
    tree.SetCheck(wall, true);

    tree.resize(300, 200);
    tree.show();
    tree.ExpandRoot();
    QApplication::processEvents();
    const QRect box = tree.StateImageRect(wall);
    ASSERT_FALSE(box.isEmpty());
    Click(tree.viewport(), box.center());
    EXPECT_FALSE(tree.GetCheck(wall));
    Click(tree.viewport(), box.center());
    EXPECT_TRUE(tree.GetCheck(wall));
    // A click on the text neither selects nor collapses.
    const QRect text = tree.visualItemRect(wall);
    Click(tree.viewport(), QPoint(text.right() - 2, text.center().y()));
    EXPECT_FALSE(wall->isSelected());
    EXPECT_TRUE(tree.GetCheck(wall));
    Click(tree.viewport(), tree.visualItemRect(root).center() + QPoint(40, 0));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(root->isSelected());
}

} // namespace
