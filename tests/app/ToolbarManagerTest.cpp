// The image-menu list and its profile section, and the toolbar combo boxes of the frame.

#include "app/ToolbarManager.h"
#include "app/toolbars/ZelToolBar.h"
#include "app/toolbars/ZelToolbarButton.h"
#include "platform/Profile.h"
#include "support/TestEnvironment.h"

#include <QMainWindow>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Each test builds its own fixture, so every test works on a profile file of its own and no stored
// list carries over to the next.
class ToolbarManagerTest : public ::testing::Test {
protected:
    ToolbarManagerTest() { SetProfileFilePath(dir.File("profile.ini")); }
    // The path is replaced in the destructor's body, which runs before dir is destroyed, so the
    // profile path never outlives the folder object it came from.
    ~ToolbarManagerTest() override { SetProfileFilePath({}); }

    void Store(std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        auto profile = OpenProfile();
        profile->beginGroup("ImMenuItems");
        for (const auto& [key, value] : values)
            profile->setValue(key, value);
        profile->endGroup();
    }

    CTempDir dir;
};

} // namespace

TEST_F(ToolbarManagerTest, StoredListsAreReadAndCheckedAsTheyCome)
{
    const std::vector<int32_t>& defaults = CImageMenuItems::Defaults();
    // ASSERT ends the test here on a wrong size, so front() and back() are not called on an empty
    // list.
    ASSERT_EQ(defaults.size(), 72u);
    EXPECT_EQ(defaults.front(), 11290);
    EXPECT_EQ(defaults.back(), 13410);

    struct CASE {
        const char* name;
        std::vector<std::pair<const char*, QVariant>> stored;
        std::vector<int32_t> expected;   // empty with useDefaults
        bool useDefaults;
    };
    // Items are stored under their position as text, beside "count". A stored count of 0 is a
    // real, empty list, while no count, 2000000000 or -5 brings the defaults. With count 4, item 1
    // missing and item 2 zero, only items 0 and 3 are left: 13260, 11300.
    const CASE cases[] = {
        {"nothing stored", {}, {}, true},
        {"count 0", {{"count", 0}}, {}, false},
        {"three ids", {{"count", 3}, {"0", 13260}, {"1", 11300}, {"2", 14310}}, {13260, 11300, 14310}, false},
        {"missing items and zeros are dropped", {{"count", 4}, {"0", 13260}, {"2", 0}, {"3", 11300}}, {13260, 11300}, false},
        {"repeated ids once", {{"count", 3}, {"0", 13260}, {"1", 13260}, {"2", 11300}}, {13260, 11300}, false},
        {"no number", {{"count", 2}, {"0", "kiriş"}, {"1", 12900}}, {12900}, false},
        {"a count no list has", {{"count", 2000000000}}, {}, true},
        {"a negative count", {{"count", -5}}, {}, true},
    };
    for (const CASE& c : cases) {
        // The rows share one profile file. Without the removal, item "1" of the three-id row would
        // still be there for the row that leaves it out on purpose.
        OpenProfile()->remove("ImMenuItems");
        {
            // The inner block lets go of the profile before the list is read.
            auto profile = OpenProfile();
            profile->beginGroup("ImMenuItems");
            for (const auto& [key, value] : c.stored)
                profile->setValue(key, value);
            profile->endGroup();
        }
        CImageMenuItems items;
        ReadImageMenuItems(items);
        EXPECT_EQ(items.Ids(), c.useDefaults ? defaults : c.expected) << c.name;
    }
}

TEST_F(ToolbarManagerTest, TheListKeepsEachIdOnceAndSurvivesARestart)
{
    CImageMenuItems items;
    // The defaults must be in the list first: Add(11290) is refused and the first Remove(11300)
    // succeeds only because both ids are already there.
    items.Reset();
    EXPECT_FALSE(items.Add(0));
    EXPECT_FALSE(items.Add(11290));
    EXPECT_TRUE(items.Add(12560));
    EXPECT_TRUE(items.Remove(11300));
    EXPECT_FALSE(items.Remove(11300));
    EXPECT_TRUE(items.Contains(12560));
    EXPECT_FALSE(items.Contains(11300));
    WriteImageMenuItems(items);

    CImageMenuItems read;
    ReadImageMenuItems(read);
    EXPECT_EQ(read.Ids(), items.Ids());
    EXPECT_EQ(read.Ids()[1], 11320);   // the others keep their order

    CImageMenuItems empty;
    WriteImageMenuItems(empty);
    // read still holds the list from above, so an empty result also shows that reading replaces
    // the old contents.
    ReadImageMenuItems(read);
    EXPECT_TRUE(read.Ids().empty());
    // toInt gives 0 for a missing key too. The empty list above tells the two apart, since a
    // profile with no count would have brought the defaults.
    EXPECT_EQ(OpenProfile()->value("ImMenuItems/count").toInt(), 0);
}

TEST_F(ToolbarManagerTest, ComboBoxesTakeThePlaceOfTheirButtonsAndActOnEveryBar)
{
    QMainWindow frame;
    auto* column = new CZelToolBar(15103, &frame);
    // The 0 takes an index as well, so 17000 and 17010 are buttons 3 and 4 of six.
    column->LoadToolBar({12820, 12830, 0, 17000, 17010, 12890}, true);
    auto* other = new CZelToolBar(15109, &frame);
    other->LoadToolBar({12710, 17040, 17060}, true);
    // The bars must be loaded first, because the combo boxes replace buttons that are already
    // there. The count of 6 below shows that nothing is inserted.
    AddToolbarCombos(column, 15103);
    AddToolbarCombos(other, 15109);
    ASSERT_NE(dynamic_cast<CZelToolbarComboBoxButton*>(column->GetButton(3)), nullptr);
    ASSERT_NE(dynamic_cast<CZelToolbarComboBoxButton*>(column->GetButton(4)), nullptr);
    EXPECT_EQ(dynamic_cast<CZelToolbarComboBoxButton*>(column->GetButton(0)), nullptr);
    EXPECT_EQ(column->ButtonCount(), 6);
    ASSERT_NE(dynamic_cast<CZelToolbarComboBoxButton*>(other->GetButton(1)), nullptr);

    SetComboButtonItem(17000, "30");
    SetComboButtonItem(17000, "40");
    auto* combo = dynamic_cast<CZelToolbarComboBoxButton*>(column->GetButton(3));
    EXPECT_EQ(combo->GetCount(), 2);
    EXPECT_TRUE(SelectComboButtonItem(17000, "30"));
    EXPECT_EQ(combo->GetCurSel(), 0);
    // A text it lacks: false, and its selection stays.
    EXPECT_FALSE(SelectComboButtonItem(17000, "55"));
    EXPECT_EQ(combo->GetCurSel(), 0);
    // No combo box of the command at all counts as success.
    EXPECT_TRUE(SelectComboButtonItem(17099, "30"));
    // A preset text makes it visible that a failed call leaves the output alone.
    std::string text = "unchanged";
    EXPECT_FALSE(GetComboButtonText(17099, text));
    EXPECT_EQ(text, "unchanged");
    ClearComboButtons(17000);
    EXPECT_EQ(combo->GetCount(), 0);
}
