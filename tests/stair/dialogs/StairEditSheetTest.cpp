// The stair editor sheet scripted over the shipped templates: what the tick does and in which
// order, OK applying what no tick has seen yet, Cancel keeping the ticks' changes for the
// opener to undo with its copy, and the boxes that regeneration raises inside a tick.

#include "stair/dialogs/StairEditSheet.h"

#include "stair/Profile2D.h"
#include "stair/StairArea.h"
#include "stair/StairPick.h"
#include "stair/StairRailing.h"
#include "stair/StairTestSupport.h"
#include "stair/StairVariable.h"
#include "stair/dialogs/StairAreasPage.h"
#include "stair/dialogs/StairParamsPage.h"
#include "widgets/GridListCtrl.h"
#include "widgets/RunModal.h"

#include <QLineEdit>

#include <functional>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

std::unique_ptr<CStairDefinition> ShippedTemplate(const std::string& name)
{
    CScriptedModalDriver quiet;
    CModalDriverScope scope(quiet);
    auto definition = std::make_unique<CStairDefinition>();
    definition->ReadText(SourceDir() + "/data/STAIR/" + name);
    return definition;
}

// Types a value into a cell of the grid as the user would, ending the edit with Enter.
void TypeCell(CGridListCtrl& grid, int row, int column, const std::string& text)
{
    QLineEdit* editor = grid.EditCellText(row, column, false);
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(text));
    grid.EndCellEdit(false);
}

class StairEditSheetTest : public ::testing::Test {
protected:
    StairEditSheetTest() : scope(driver), definition(ShippedTemplate("DUZ.TWR")) {}

    double Variable(const char* name) const { return definition->FindVariableByName(name)->GetStoredValue(); }
    int VariableRow(const char* name) const
    {
        const auto& variables = definition->Variables();
        for (size_t i = 0; i < variables.size(); ++i)
            if (variables[i]->GetName() == name)
                return int(i);
        return -1;
    }

    CScriptedModalDriver driver;
    CModalDriverScope scope;
    std::unique_ptr<CStairDefinition> definition;
};

TEST_F(StairEditSheetTest, OpensWithEveryVariableAndAPlanAndStartsTheTick)
{
    CStairEditSheet sheet(nullptr, definition.get());
    sheet.PrepareModal();
    EXPECT_EQ(sheet.windowTitle().toStdString(), "Merdiven Edit");
    EXPECT_TRUE(sheet.IsTimerRunning());
    EXPECT_FALSE(sheet.IsChanged());
    EXPECT_EQ(sheet.GetCurrentArea(), definition->Areas().front().get());
    CGridListCtrl* grid = sheet.ParamsPage()->Grid();
    ASSERT_EQ(grid->GetRowCount(), int(definition->Variables().size()));
    const int h = VariableRow("H");
    EXPECT_EQ(grid->GetCellText(h, 0), "Kat yüksekliği");
    EXPECT_DOUBLE_EQ(grid->GetCellDouble(h, 1), 2.8);
    // Opening regenerated the plan and the faces the previews show.
    EXPECT_FALSE(definition->PlanLines().empty());
    EXPECT_FALSE(definition->Faces().empty());
    EXPECT_FALSE(definition->IsRegenerating());
}

TEST_F(StairEditSheetTest, ATickAppliesAnEditedValueAndRebuildsThePlan)
{
    CStairEditSheet sheet(nullptr, definition.get());
    sheet.PrepareModal();
    BOX2D before;
    definition->GetPlanExtents(before);
    TypeCell(*sheet.ParamsPage()->Grid(), VariableRow("W"), 1, "2");
    EXPECT_TRUE(sheet.IsChanged());
    EXPECT_DOUBLE_EQ(Variable("W"), 1.0);   // not before the tick
    sheet.OnTimer();
    EXPECT_FALSE(sheet.IsChanged());
    EXPECT_TRUE(sheet.IsTimerRunning());
    EXPECT_DOUBLE_EQ(Variable("W"), 2.0);
    BOX2D after;
    definition->GetPlanExtents(after);
    EXPECT_NEAR((after.xmax - after.xmin) - (before.xmax - before.xmin), 1.0, 0.05);
    // Without a change a tick does nothing: a value set behind the sheet's back stays.
    definition->FindVariableByName("W")->SetValue(3.0);
    sheet.OnTimer();
    EXPECT_DOUBLE_EQ(Variable("W"), 3.0);
}

TEST_F(StairEditSheetTest, OkAppliesWhatNoTickHasSeenAndStopsTheTimer)
{
    driver.AnswerDialog([this](QDialog& dialog) {
        auto& sheet = static_cast<CStairEditSheet&>(dialog);
        TypeCell(*sheet.ParamsPage()->Grid(), VariableRow("H"), 1, "3.1");
        dialog.accept();
        EXPECT_FALSE(sheet.IsTimerRunning());
        return IDOK;
    });
    CStairEditSheet sheet(nullptr, definition.get());
    EXPECT_EQ(RunModal(sheet), IDOK);
    EXPECT_DOUBLE_EQ(Variable("H"), 3.1);
}

// The user types a width and presses OK while the cell's editor is still open: a tick in
// between leaves the editor alone, and OK takes the typed text.
TEST_F(StairEditSheetTest, OkTakesAValueStillBeingTypedAndATickLeavesItsEditorOpen)
{
    driver.AnswerDialog([this](QDialog& dialog) {
        auto& sheet = static_cast<CStairEditSheet&>(dialog);
        CGridListCtrl* grid = sheet.ParamsPage()->Grid();
        TypeCell(*grid, VariableRow("H"), 1, "3.1");
        QLineEdit* editor = grid->EditCellText(VariableRow("W"), 1, false);
        EXPECT_NE(editor, nullptr);
        if (editor)
            editor->setText("1.6");
        sheet.OnTimer();
        EXPECT_DOUBLE_EQ(Variable("H"), 3.1);
        EXPECT_EQ(grid->CurrentEditor(), editor);
        EXPECT_DOUBLE_EQ(Variable("W"), 1.0);
        dialog.accept();
        return IDOK;
    });
    CStairEditSheet sheet(nullptr, definition.get());
    EXPECT_EQ(RunModal(sheet), IDOK);
    EXPECT_DOUBLE_EQ(Variable("W"), 1.6);
    EXPECT_DOUBLE_EQ(Variable("H"), 3.1);
}

TEST_F(StairEditSheetTest, CancelKeepsTheTicksChangesAndTheOpenersCopyPutsThemBack)
{
    std::unique_ptr<CStairDefinition> copy = definition->Copy();
    driver.AnswerDialog([this](QDialog& dialog) {
        auto& sheet = static_cast<CStairEditSheet&>(dialog);
        CGridListCtrl& grid = *sheet.ParamsPage()->Grid();
        TypeCell(grid, VariableRow("G"), 1, "0.3");
        sheet.OnTimer();
        TypeCell(grid, VariableRow("H"), 1, "3.5");   // never ticked: lost with Cancel
        dialog.reject();
        EXPECT_FALSE(sheet.IsTimerRunning());
        return IDCANCEL;
    });
    {
        CStairEditSheet sheet(nullptr, definition.get());
        EXPECT_EQ(RunModal(sheet), IDCANCEL);
    }
    EXPECT_DOUBLE_EQ(Variable("G"), 0.3);
    EXPECT_DOUBLE_EQ(Variable("H"), 2.8);
    // The opener's restore: its copy replaces the edited definition.
    definition = std::move(copy);
    EXPECT_DOUBLE_EQ(Variable("G"), 0.28);
}

// Calls a function whenever a box opens, as the timer would fire inside the box's event loop.
class CBoxHookDriver : public CScriptedModalDriver {
public:
    std::function<void()> onBox;
    int MessageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned flags) override
    {
        if (onBox)
            onBox();
        return CScriptedModalDriver::MessageBox(owner, text, caption, flags);
    }
};

TEST_F(StairEditSheetTest, BoxesFromATickComeAfterItAndATickInsideOneDoesNothing)
{
    CBoxHookDriver hook;
    CModalDriverScope hookScope(hook);
    CStairEditSheet sheet(nullptr, definition.get());
    sheet.PrepareModal();
    // An unknown name in the story height: evaluating it raises a box.
    definition->Areas().front()->SetTotalRise("H+NOSUCH");
    CGridListCtrl& grid = *sheet.ParamsPage()->Grid();
    TypeCell(grid, VariableRow("G"), 1, "0.3");
    int boxes = 0;
    hook.onBox = [&] {
        ++boxes;
        // The box comes after the rebuild, with the timer stopped.
        EXPECT_FALSE(definition->IsRegenerating());
        EXPECT_FALSE(definition->PlanLines().empty());
        EXPECT_FALSE(sheet.IsTimerRunning());
        // A tick inside the box leaves a new change for later.
        TypeCell(grid, VariableRow("W"), 1, "1.5");
        sheet.OnTimer();
        EXPECT_TRUE(sheet.IsChanged());
        EXPECT_DOUBLE_EQ(Variable("W"), 1.0);
    };
    sheet.OnTimer();
    ASSERT_EQ(boxes, 1);
    EXPECT_NE(hook.Boxes()[0].text.find("NOSUCH"), std::string::npos) << hook.Boxes()[0].text;
    EXPECT_DOUBLE_EQ(Variable("G"), 0.3);
    EXPECT_TRUE(sheet.IsTimerRunning());
    // The next tick takes the change made meanwhile.
    hook.onBox = nullptr;
    sheet.OnTimer();
    EXPECT_DOUBLE_EQ(Variable("W"), 1.5);
    EXPECT_FALSE(sheet.IsChanged());
}

// A value no stair can be built from, typed into the value column, is refused by the cell
// with the range message: the editor keeps the text, the stair never sees it and goes on
// drawing, and a sound value then closes the sheet.
TEST_F(StairEditSheetTest, TheValueCellRefusesValuesBeyondTheModelLimit)
{
    for (const char* typed : {"1e20", "1e200", "-1e300", "1e400", "1000000001"}) {
        SCOPED_TRACE(typed);
        definition = ShippedTemplate("DUZ.TWR");
        const double shipped = Variable("W");
        driver.AnswerDialog([&](QDialog& dialog) {
            auto& sheet = static_cast<CStairEditSheet&>(dialog);
            CGridListCtrl& grid = *sheet.ParamsPage()->Grid();
            const size_t boxes = driver.Boxes().size();
            QLineEdit* editor = grid.EditCellText(VariableRow("W"), 1, false);
            EXPECT_NE(editor, nullptr);
            if (!editor)
                return IDCANCEL;
            editor->setText(typed);
            EXPECT_FALSE(grid.EndCellEdit(false));
            EXPECT_EQ(driver.Boxes().size(), boxes + 1);
            EXPECT_EQ(grid.CurrentEditor(), editor);
            grid.EndCellEdit(true);
            sheet.OnTimer();
            EXPECT_DOUBLE_EQ(Variable("W"), shipped);
            EXPECT_FALSE(definition->PlanLines().empty());

            TypeCell(grid, VariableRow("W"), 1, "1.5");
            dialog.accept();
            EXPECT_FALSE(sheet.IsTimerRunning());
            return IDOK;
        });
        CStairEditSheet sheet(nullptr, definition.get());
        EXPECT_EQ(RunModal(sheet), IDOK);
        EXPECT_DOUBLE_EQ(Variable("W"), 1.5);
        definition->Regenerate2D(true);
        EXPECT_FALSE(definition->PlanLines().empty());
    }
}

// A rise so small that the flight would need more risers than it may have is refused at OK
// with a message naming the flight, rather than drawn cut short.
TEST_F(StairEditSheetTest, OkRefusesAStepRuleAskingForTooManyRisers)
{
    driver.AnswerDialog([&](QDialog& dialog) {
        auto& sheet = static_cast<CStairEditSheet&>(dialog);
        CStairArea& flight = *definition->Areas().front();
        flight.SetStepValues(0.0, 1e-6, 0.0);
        sheet.AreasPage()->ShowArea(&flight, true);
        dialog.accept();
        EXPECT_TRUE(sheet.IsTimerRunning());
        EXPECT_FALSE(driver.Boxes().empty());
        if (!driver.Boxes().empty()) {
            EXPECT_NE(driver.Boxes().back().text.find(flight.GetName()), std::string::npos)
                << driver.Boxes().back().text;
        }
        flight.SetStepValues(0.0, 0.17, 0.0);
        sheet.AreasPage()->ShowArea(&flight, true);
        dialog.accept();
        EXPECT_FALSE(sheet.IsTimerRunning());
        return IDOK;
    });
    CStairEditSheet sheet(nullptr, definition.get());
    EXPECT_EQ(RunModal(sheet), IDOK);
    EXPECT_DOUBLE_EQ(definition->Areas().front()->GetStoredRise(), 0.17);
}

// A baluster profile picked for a line whose count was set while the stair had none: at OK
// the balusters would no longer all fit in the stair's 3D, so OK is refused with the range
// message naming the largest count that fits. With that count OK goes through and every
// baluster stands in the 3D (one pick segment each).
TEST_F(StairEditSheetTest, OkRefusesAProfileThatLeavesBalustersBeyondTheFaceCap)
{
    // The other railing keeps its template's count, and is looked at first.
    ASSERT_GE(definition->Railings().size(), 2u);
    ASSERT_GT(definition->Railings().front()->Lines().front()->GetBalusterCount(), 0);
    CStairRailingLine& line = *definition->Railings().back()->Lines().front();
    line.SetBalusterCount(CStairRailingLine::kMaxBalusters);
    int largest = 0;
    driver.AnswerDialog([&](QDialog& dialog) {
        auto& sheet = static_cast<CStairEditSheet&>(dialog);
        const std::string folder = SourceDir() + "/data/STAIR/";
        definition->SetProfilePoints(PROFILE2D::ReadHandrail(folder + "BORU.HNR").points,
                                     PROFILE2D::ReadBaluster(folder + "CUBUK.BAL").points);
        dialog.accept();
        EXPECT_TRUE(sheet.IsTimerRunning());
        EXPECT_FALSE(driver.Boxes().empty());
        if (!driver.Boxes().empty()) {
            const std::string box = driver.Boxes().back().text;
            EXPECT_EQ(std::sscanf(box.c_str(), "Girilen değer 0 ile %d arasında olmalıdır.", &largest), 1) << box;
        }
        line.SetBalusterCount(largest);
        dialog.accept();
        EXPECT_FALSE(sheet.IsTimerRunning());
        return IDOK;
    });
    CStairEditSheet sheet(nullptr, definition.get());
    EXPECT_EQ(RunModal(sheet), IDOK);
    ASSERT_GT(largest, 15);
    ASSERT_LT(largest, CStairRailingLine::kMaxBalusters);
    definition->Regenerate3D(true);
    EXPECT_LT(definition->Faces().size(), CStairDefinition::kMaxFaces);
    EXPECT_EQ(std::count_if(definition->PickSegments().begin(), definition->PickSegments().end(),
                            [&](const STAIR_PICK_SEGMENT& s) { return s.line == &line; }),
              largest);
}

} // namespace
