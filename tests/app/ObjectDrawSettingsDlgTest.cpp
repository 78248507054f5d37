// The object drawing settings dialog, run through the scripted driver: which kinds a window
// draws, with the filter question that the drawing code asks.

#include "app/ObjectDrawSettingsDlg.h"
#include "drafting/Line.h"
#include "drafting/LineCommand.h"
#include "drafting/PrimitiveObjects.h"
#include "model/LineType.h"
#include "model/CommandFactory.h"
#include "model/MainFrameServices.h"
#include "platform/ScriptedModalDriver.h"
#include "support/WindowTestSupport.h"
#include "view/DialogCommand.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Checks the filter that decides which object kinds a window draws from three sides: the tree
// built from its bytes, the modal dialog that edits them, and the question asked for a single
// object. The dialog tests queue an answer first and then open the dialog; the answer runs inside
// it, unticks items found by their Turkish label and presses a button. Afterwards the bytes are
// read back from the window, so a label is tied to its byte by the whole round trip.
class ObjectDrawSettingsDlgTest : public WindowTest {
protected:
    // Declared before the scope, which holds on to it: members are built in this order and
    // destroyed in reverse, so the driver outlives its scope.
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};
};

// Searches every level for the whole label, so "Kiriş" does not match "Kiriş Adı". Returns null
// when nothing matches; several callers dereference the result at once and so need a label that
// exists.
QTreeWidgetItem* FindItem(QTreeWidget& tree, const QString& label)
{
    const QList<QTreeWidgetItem*> found =
        tree.findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Direct children only, in tree order: the root yields the kinds, and a kind yields its parts.
QStringList Labels(const QTreeWidgetItem& item)
{
    QStringList labels;
    for (int i = 0; i < item.childCount(); ++i)
        labels << item.child(i)->text(0);
    return labels;
}

} // namespace

TEST_F(ObjectDrawSettingsDlgTest, TheTreeHoldsEveryFilterByteOnceUnderItsKind)
{
    KIND_FILTER filter;
    ShowAllObjectKinds(filter);
    // One kind and one part are switched off so that the comparison of ticks with bytes below
    // meets both states; a tree that ticked everything would fail.
    filter[6] = 0;    // lines
    filter[42] = 0;   // column plaster
    QTreeWidget tree;
    CObjectDrawSettingsDlg::BuildTree(filter, tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem& root = *tree.topLevelItem(0);
    EXPECT_EQ(root.text(0), QString::fromUtf8("Obje Çizim Ayarları"));
    // The root stands for no byte, so the walk below skips it.
    EXPECT_FALSE(root.data(0, CObjectDrawSettingsDlg::kFilterRole).isValid());
    const QStringList kinds = Labels(root);
    ASSERT_EQ(kinds.size(), 38);
    EXPECT_EQ(kinds.front(), "Duvar");
    EXPECT_EQ(kinds[3], "Panel");
    // The place in the tree is not the filter index: lines come at position 30 here but use byte
    // 6.
    EXPECT_EQ(kinds[30], QString::fromUtf8("Çizgi"));
    EXPECT_EQ(kinds.back(), QString::fromUtf8("Serbest Çizgi"));

    const std::pair<const char*, QStringList> parts[] = {
        {"Duvar", {QString::fromUtf8("Duvar Taraması"), QString::fromUtf8("Duvar Sıvası")}},
        {"Kolon", {QString::fromUtf8("Kolon Taraması"), QString::fromUtf8("Kolon Sıvası"),
                   QString::fromUtf8("Kolon Adı"), QString::fromUtf8("Kolon Ölçülendirmesi")}},
        {"Aks", {"Aks Etiketi", QString::fromUtf8("Aks Uzaklığı"), QString::fromUtf8("Aks İç Çizgisi")}},
        {"Merdiven", {QString::fromUtf8("Merdiven Yazısı")}},
        {"Çizgi", {}},
    };
    for (const auto& [kind, labels] : parts) {
        QTreeWidgetItem* item = FindItem(tree, QString::fromUtf8(kind));
        ASSERT_NE(item, nullptr) << kind;
        EXPECT_EQ(Labels(*item), labels) << kind;
    }

    // Every index 0..62 once; checks follow the bytes.
    std::multiset<int> indexes;
    QTreeWidgetItemIterator it(&tree);
    for (; *it; ++it) {
        const QVariant index = (*it)->data(0, CObjectDrawSettingsDlg::kFilterRole);
        if (!index.isValid())
            continue;
        // A multiset keeps duplicates, so two items sharing an index show up as a count of 2.
        indexes.insert(index.toInt());
        EXPECT_EQ((*it)->checkState(0) == Qt::Checked, filter[size_t(index.toInt())] != 0)
            << (*it)->text(0).toStdString();
    }
    ASSERT_EQ(indexes.size(), 63u);
    for (int i = 0; i < 63; ++i)
        EXPECT_EQ(indexes.count(i), 1u) << i;
    // The loop compares an item only with the index it carries itself; this ties the label to byte
    // 42.
    EXPECT_EQ(FindItem(tree, QString::fromUtf8("Kolon Sıvası"))->checkState(0), Qt::Unchecked);
}

TEST_F(ObjectDrawSettingsDlgTest, OkWritesTheTicksCancelKeepsTheFilterAndTheTreeStaysOpen)
{
    struct Case {
        const char* name;
        std::vector<const char*> untick;
        int button;
        std::vector<int> cleared;
    };
    // Kinds and parts are independent: unticking "Kiriş" clears byte 3 and leaves its part's byte
    // 44 set, and unticking "Kiriş Adı" does the reverse.
    const Case cases[] = {
        {"beams and raft slabs off", {"Kiriş", "Radye Döşeme"}, IDOK, {3, 14}},
        {"a part alone", {"Kiriş Adı"}, IDOK, {44}},
        {"Cancel", {"Duvar", "Yazı"}, IDCANCEL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so the bytes cleared by the case before must be set again.
        ShowAllObjectKinds(window->GetKindFilter());
        // Starts false, so the check after the dialog also fails if the answer never ran.
        bool stayedOpen = false;
        driver.AnswerDialog([&](QDialog& d) {
            CObjectKindTree& tree = *static_cast<CObjectDrawSettingsDlg&>(d).Tree();
            QTreeWidgetItem* beams = FindItem(tree, QString::fromUtf8("Kiriş"));
            // Collapsing (a double click on a kind) is put back.
            tree.collapseItem(beams);
            stayedOpen = beams->isExpanded() && tree.topLevelItem(0)->isExpanded();
            for (const char* label : c.untick)
                FindItem(tree, QString::fromUtf8(label))->setCheckState(0, Qt::Unchecked);
            // Press builds an answer for the button; calling it here ends the dialog after the
            // ticks are changed.
            return CScriptedModalDriver::Press(c.button)(d);
        });
        EXPECT_EQ(RunObjectDrawSettingsDialog(*window), c.button == IDOK);
        EXPECT_TRUE(stayedOpen);
        const KIND_FILTER& filter = window->GetKindFilter();
        // Looks at the whole filter, so that an untick which also cleared some other byte is
        // caught.
        for (int i = 0; i < kKindFilterSize; ++i) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), i) != c.cleared.end();
            EXPECT_EQ(filter[size_t(i)], cleared ? 0 : 1) << i;
        }
    }
}

TEST_F(ObjectDrawSettingsDlgTest, TheEdrwsetKeywordOpensTheFilterOfItsWindow)
{
    ShowAllObjectKinds(window->GetKindFilter());
    driver.AnswerDialog([&](QDialog& d) {
        CObjectKindTree& tree = *static_cast<CObjectDrawSettingsDlg&>(d).Tree();
        FindItem(tree, QString::fromUtf8("Kiriş"))->setCheckState(0, Qt::Unchecked);
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    // The factory hands back a raw pointer, which passes to the window through the unique_ptr
    // below.
    CCommand* command = CreateCommand(CDialogCommand::ID_EDRWSET, window.get());
    ASSERT_NE(command, nullptr);
    window->StartCommand(std::unique_ptr<CCommand>(command));
    // Byte 3 belongs to beams; its neighbour, byte 2, must stay set.
    EXPECT_EQ(window->GetKindFilter()[3], 0);
    EXPECT_EQ(window->GetKindFilter()[2], 1);
}

TEST_F(ObjectDrawSettingsDlgTest, EachTypeCodeAsksItsOwnFilterByte)
{
    // Beams, panels, slabs and raft slabs need their classes (the classification tests).
    const std::pair<int32_t, int> codes[] = {
        {2, 0},   {3, 1},   {4, 2},   {6, 4},   {8, 6},   {9, 7},   {10, 8},  {11, 9},
        {12, 10}, {13, 11}, {14, 12}, {15, 13}, {18, 16}, {19, 17}, {20, 18}, {21, 19},
        {22, 20}, {23, 21}, {24, 22}, {28, 23}, {29, 24}, {30, 25}, {31, 26}, {32, 27},
        {33, 28}, {34, 29}, {35, 30}, {36, 31}, {40, 32}, {41, 33}, {42, 34}, {43, 35},
        {44, 36}, {45, 37},
    };
    for (const auto& [code, index] : codes) {
        SCOPED_TRACE(code);
        CProbeObject object(window.get(), code);
        KIND_FILTER filter;
        ShowAllObjectKinds(filter);
        // Tested both ways round: with only its own byte off the object is hidden, and with only
        // its own byte on it is shown, so no other byte has a say.
        filter[size_t(index)] = 0;
        EXPECT_FALSE(IsObjectKindShown(filter, object));
        filter.fill(0);
        filter[size_t(index)] = 1;
        EXPECT_TRUE(IsObjectKindShown(filter, object));
    }
    // Codes without a byte are always shown.
    KIND_FILTER none;
    none.fill(0);
    // Takes in both ends (0 and 1, 46 and 99) and the gaps between the mapped codes. With every
    // byte zero, a code wrongly given a byte would be hidden.
    for (int32_t code : {0, 1, 16, 17, 25, 26, 27, 37, 38, 39, 46, 99}) {
        CProbeObject object(window.get(), code);
        EXPECT_TRUE(IsObjectKindShown(none, object)) << code;
    }
}
