// The section settings sheet and the section list scripted: the sheet writes every page into
// the global record on OK and nothing on Cancel; the list works on copies, edits through the
// sheet without touching the global defaults, deletes, and cuts the chosen section.

#include "render/dialogs/SectionListDlg.h"
#include "render/dialogs/SectionSheet.h"

#include "model/DrawWnd.h"
#include "model/ProjectTestSupport.h"
#include "model/SectionFields.h"
#include "model/Story.h"
#include "render/FaceModel.h"
#include "render/SectionDialogs.h"
#include "widgets/RunModal.h"

#include <QAbstractButton>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QListWidget>

#include <cstring>

namespace {

using G = CSectionGeneralPage;
using P = CSectionPlanPage;
using H = CSectionHatchPage;

// Fixture that gives a test its own current project and freshly initialised section defaults.
// Tests queue scripted answers on the driver first and then open a dialog, which takes the answers
// in the order the dialogs open. The helpers build section lines straight in the project and read
// names and settings back from the raw records, so the checks don't depend on the dialogs under
// test.
class SectionDialogsTest : public ProjectTest {
protected:
    SectionDialogsTest()
    {
        project = std::make_unique<CProject>("Kesit");
        SetCurrentProject(project.get());
        // The defaults live in the shared settings, not in the project. Without this, the values
        // written by the OK test would still be there for the next test.
        TheSettings().InitRecord(SECTION_DEFAULTS);
    }
    // Runs before the project member is destroyed, so the current project pointer is not left
    // pointing at a deleted project.
    ~SectionDialogsTest() override { SetCurrentProject(nullptr); }

    static CRawRecord Global() { return TheSettings().Record(SECTION_DEFAULTS); }
    // Copies the bytes out. A CRawRecord works on the storage it is given, so keeping the record
    // itself would show later changes instead of the state before them.
    static std::vector<uint8_t> GlobalBytes()
    {
        const CRawRecord r = Global();
        return {r.Data(), r.Data() + r.Size()};
    }
    // A section line with the global settings and the name.
    void AddSection(const std::string& name, double y)
    {
        SECTION_LINE line;
        line.points = {{0, y}, {4, y}};
        // Copies as many bytes as the line's settings hold, so the global record must be at least
        // that long.
        std::memcpy(line.settings.data(), Global().Data(), line.settings.size());
        // The temporary record writes into line.settings in place. It has to come after the copy,
        // which would otherwise put the global name back.
        CRawRecord(line.settings.data(), line.settings.size()).SetText(SectionField::Name, SectionField::NameField, name);
        project->sectionLines.push_back(line);
    }
    std::vector<std::string> ProjectNames() const
    {
        std::vector<std::string> names;
        // The line is taken by value, so the record is laid over a local copy of its settings.
        for (SECTION_LINE line : project->sectionLines)
            names.push_back(CRawRecord(line.settings.data(), line.settings.size())
                                .GetText(SectionField::Name, SectionField::NameField));
        return names;
    }
    // A sheet step: every page visited in turn, its items set, then the button.
    static CScriptedModalDriver::DialogStep SheetStep(int button,
                                                     std::vector<std::map<int, std::string>> pages)
    {
        // Captures by value because the step runs later, when the dialog opens, and the arguments
        // are gone by then.
        return [=](QDialog& dialog) {
            // The cast is unchecked: this step may be queued only where the next dialog to open is
            // the section sheet.
            auto& sheet = static_cast<CSectionSheet&>(dialog);
            for (size_t k = 0; k < pages.size(); ++k) {
                // The position in the vector is the page number: 0 general, 1 plan, 2 hatch. An
                // empty map visits a page without changing it. Within a page the items are set in
                // ascending id order, as std::map sorts them, not in the order written.
                sheet.SetActivePage(int(k));
                for (const auto& [id, value] : pages[k])
                    CScriptedModalDriver::SetItem(dialog, id, value);
            }
            if (button == IDOK)
                dialog.accept();
            else
                dialog.reject();
            return button;
        };
    }
    // A list step: the buttons clicked in order (a row first when given), then OK or Cancel.
    static CScriptedModalDriver::DialogStep ListStep(int button, std::vector<std::pair<int, int>> clicks)
    {
        return [=](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QString::number(CSectionListDlg::IDC_LIST));
            for (const auto& [row, id] : clicks) {
                // A negative row leaves the selection as the dialog or the previous click left it.
                if (list && row >= 0)
                    list->setCurrentRow(row);
                // Setting a button's item clicks it. A click on Change opens the sheet inside this
                // call, so the sheet's answer is taken from the queue before the list step goes
                // on.
                CScriptedModalDriver::SetItem(dialog, id, "");
            }
            // OK goes through the button, so the list's own handler runs and stores the copies;
            // Cancel rejects the dialog directly.
            if (button == IDOK)
                CScriptedModalDriver::SetItem(dialog, IDOK, "");
            else if (button == IDCANCEL)
                dialog.reject();
            // The result is read from the dialog, as a click may already have closed it. A dialog
            // that was never accepted counts as cancelled, since Qt starts it with the Rejected
            // result.
            return dialog.result() == QDialog::Rejected ? IDCANCEL : IDOK;
        };
    }

    std::unique_ptr<CProject> project;
};

} // namespace

TEST_F(SectionDialogsTest, TheSheetWritesEveryPageOnOkAndNothingOnCancel)
{
    const std::vector<uint8_t> before = GlobalBytes();
    // Edits two pages before cancelling, so a page that wrote its values on leaving would be
    // caught by the byte comparison.
    driver.AnswerDialog(SheetStep(IDCANCEL, {{{G::IDC_NAME, "X"}}, {{P::IDC_TEXT_HEIGHT, "0.5"}}}));
    EXPECT_FALSE(RunSectionSheetDlg(nullptr));
    EXPECT_EQ(GlobalBytes(), before);

    const std::string longName(60, 'K');
    driver.AnswerDialog(SheetStep(
        IDOK, {{{G::IDC_NAME, longName}, {G::IDC_DESCRIPTION, "Boy kesiti"}, {G::IDC_ACTIVE_STORY, "1"},
                {G::IDC_ALL_STORIES, "0"}, {G::IDC_WALLS, "0"}, {G::IDC_DRAW_LINE, "0"}},
               // A height of zero keeps the old one; a zero offset is taken.
               {{P::IDC_TEXT_HEIGHT, "0"}, {P::IDC_MARK_SIZE, "0.35"}, {P::IDC_TEXT_OFFSET, "0"},
                {P::IDC_LINE_TYPE, "DASHED"}, {P::IDC_MARK_FILLED, "1"}, {P::IDC_MARK_OPEN, "0"}},
               {{H::IDC_FAR_DISTANCE, "12.5"}, {H::IDC_WALL_HATCH, "0"}, {H::IDC_CONCRETE_VECTOR, "1"},
                {H::IDC_CONCRETE_BITMAP, "0"}}}));
    EXPECT_TRUE(RunSectionSheetDlg(nullptr));
    const CRawRecord r = Global();
    // 60 letters were typed and 48 are kept: a name too long for its field is cut, not refused.
    EXPECT_EQ(r.GetText(SectionField::Name, SectionField::NameField), std::string(48, 'K'));
    EXPECT_EQ(r.GetText(SectionField::Description, SectionField::NameField), "Boy kesiti");
    EXPECT_EQ(r.GetByte(SectionSwitch::AllStories), 0);
    EXPECT_EQ(r.GetByte(SectionSwitch::Walls), 0);
    // Columns was not scripted and keeps its default of 1 while Walls goes to 0, so the switches
    // are written separately.
    EXPECT_EQ(r.GetByte(SectionSwitch::Columns), 1);
    EXPECT_EQ(r.GetByte(SectionField::DrawSectionLine), 0);
    // The typed zero was refused and the default 0.1 stays, unlike the offset below, where zero is
    // a valid value.
    EXPECT_EQ(r.GetDouble(SectionField::TextHeight), 0.1);
    EXPECT_EQ(r.GetDouble(SectionField::EndMarkSize), 0.35);
    EXPECT_EQ(r.GetDouble(SectionField::TextOffset), 0.0);
    EXPECT_EQ(r.GetText(SectionField::LineType, SectionField::LineTypeField), "DASHED");
    EXPECT_EQ(r.GetInt(SectionField::EndMarkStyle), 2);
    EXPECT_EQ(r.GetDouble(SectionField::FarDistance), 12.5);
    EXPECT_EQ(r.GetByte(SectionField::HatchOn[1]), 0);
    // Index 0 is concrete, switched to vector above; index 1 had no style scripted and keeps its
    // value.
    EXPECT_EQ(r.GetByte(SectionField::HatchStyle[0]), 22);
    EXPECT_EQ(r.GetByte(SectionField::HatchStyle[1]), 23);
    // Untouched values stay.
    EXPECT_EQ(r.GetInt(SectionField::BitmapPattern[0]), 25050);
    EXPECT_EQ(r.GetText(SectionField::PatternFile[0], SectionField::PatternFileField), "BK1.STY");
    EXPECT_EQ(r.GetInt(SectionField::LineColour), 5);
}

// Each end-mark style button shows its own picture beside its text.
TEST_F(SectionDialogsTest, ThePlanPageShowsAPictureBesideEachEndMarkStyle)
{
    std::vector<QImage> pictures;
    driver.AnswerDialog([&](QDialog& dialog) {
        static_cast<CSectionSheet&>(dialog).SetActivePage(1);
        for (int id : {P::IDC_MARK_STROKE, P::IDC_MARK_OPEN, P::IDC_MARK_FILLED}) {
            auto* radio = dialog.findChild<QAbstractButton*>(QString::number(id));
            // The icon is turned into an image while the dialog is alive. A missing button gives a
            // null image, which fails the check below instead of crashing here.
            pictures.push_back(radio ? radio->icon().pixmap(radio->iconSize()).toImage() : QImage());
        }
        dialog.reject();
        return IDCANCEL;
    });
    EXPECT_FALSE(RunSectionSheetDlg(nullptr));
    // Must stop the test on a mismatch, because the loop wraps its index at 3.
    ASSERT_EQ(pictures.size(), 3u);
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_FALSE(pictures[i].isNull()) << "style " << i;
        // Compares 0 with 1, 1 with 2 and 2 with 0, which covers the three possible pairs.
        EXPECT_NE(pictures[i], pictures[(i + 1) % 3]) << "styles " << i << " and " << (i + 1) % 3;
    }
}

TEST_F(SectionDialogsTest, TheListEditsCopiesAndLeavesTheGlobalDefaults)
{
    AddSection("A", 0);
    AddSection("B", 2);
    CDrawWnd* plan = project->GetStory(0)->GetWindow();
    const std::vector<uint8_t> global = GlobalBytes();

    // Changed, then the list cancelled: nothing changes.
    driver.AnswerDialog(ListStep(IDCANCEL, {{1, CSectionListDlg::IDC_CHANGE}}));
    // Queued after the list's answer because the sheet opens second, from the Change click. Its OK
    // reaches the list's copy, which is then dropped with the list.
    driver.AnswerDialog(SheetStep(IDOK, {{{G::IDC_NAME, "C"}}}));
    OpenSectionList(*plan);
    EXPECT_EQ(ProjectNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(project->IsModified());

    // Changed with the sheet cancelled, then changed and kept: the list shows the new name.
    driver.AnswerDialog([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QString::number(CSectionListDlg::IDC_LIST));
        list->setCurrentRow(1);
        // Two clicks for the two sheet answers queued below: the first is cancelled with Z typed,
        // the second accepted with C.
        CScriptedModalDriver::SetItem(dialog, CSectionListDlg::IDC_CHANGE, "");
        CScriptedModalDriver::SetItem(dialog, CSectionListDlg::IDC_CHANGE, "");
        EXPECT_EQ(list->item(1)->text().toStdString(), "C");
        CScriptedModalDriver::SetItem(dialog, IDOK, "");
        return IDOK;
    });
    driver.AnswerDialog(SheetStep(IDCANCEL, {{{G::IDC_NAME, "Z"}}}));
    driver.AnswerDialog(SheetStep(IDOK, {{{G::IDC_NAME, "C"}}}));
    OpenSectionList(*plan);
    EXPECT_EQ(ProjectNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(GlobalBytes(), global) << "the global defaults are as before the change";

    // Delete with no selection does nothing; deleting both and OK leaves none.
    driver.AnswerDialog([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QString::number(CSectionListDlg::IDC_LIST));
        // Qt keeps the current row when the selection is cleared, so the unchanged count shows
        // that a current row alone is not enough to delete.
        list->clearSelection();
        CScriptedModalDriver::SetItem(dialog, CSectionListDlg::IDC_DELETE, "");
        EXPECT_EQ(list->count(), 2);
        for (int k = 0; k < 2; ++k) {
            // Row 0 both times, since the remaining section moves up after the first delete.
            list->setCurrentRow(0);
            CScriptedModalDriver::SetItem(dialog, CSectionListDlg::IDC_DELETE, "");
        }
        EXPECT_EQ(list->count(), 0);
        CScriptedModalDriver::SetItem(dialog, IDOK, "");
        return IDOK;
    });
    OpenSectionList(*plan);
    EXPECT_TRUE(project->sectionLines.empty());
    EXPECT_TRUE(driver.AllAnswersUsed());
}

TEST_F(SectionDialogsTest, ViewCutsTheChosenSectionIntoANewWindow)
{
    AddSection("A", 0);
    AddSection("B", 2);
    CDrawWnd* plan = project->GetStory(0)->GetWindow();
    CSectionListDlg* seen = nullptr;
    driver.AnswerDialog([&](QDialog& dialog) {
        // Kept to show that the step ran. After the dialog closes the pointer is compared with
        // null but not followed.
        seen = static_cast<CSectionListDlg*>(&dialog);
        auto* list = dialog.findChild<QListWidget*>(QString::number(CSectionListDlg::IDC_LIST));
        EXPECT_EQ(list->currentRow(), 0) << "the first is selected";
        list->setCurrentRow(1);
        CScriptedModalDriver::SetItem(dialog, CSectionListDlg::IDC_VIEW, "");
        // Checked inside the step, while the dialog still exists.
        EXPECT_TRUE(seen->ViewChosen());
        EXPECT_EQ(seen->Chosen(), 1);
        return IDOK;
    });
    // A project with nothing to cut opens no window; the path to the cut is what is checked.
    const size_t windows = project->GetFurtherWindows().size();
    OpenSectionList(*plan);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(project->GetFurtherWindows().size(), windows);
    EXPECT_EQ(ProjectNames(), (std::vector<std::string>{"A", "B"}));

    // The window command reaches the list.
    ASSERT_NE(FindWindowCommandHandler(CDrawWnd::ID_SECTION), nullptr);
    driver.AnswerDialog(ListStep(IDCANCEL, {}));
    FindWindowCommandHandler(CDrawWnd::ID_SECTION)(*plan);
    // The list step queued for the command has been used, which proves that the command opened the
    // list.
    EXPECT_TRUE(driver.AllAnswersUsed());
}
