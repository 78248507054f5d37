// The axis dialogs: the axis boundary dialog (margins, one undo step only for a change), the
// define-axis dialog (rows as a table of cases) and the axis settings sheet (the defaults,
// one axis's name, the automatic label height, line types not in the list).

#include "structure/dialogs/AxisBoundaryDlg.h"
#include "structure/dialogs/AxisSettingsSheet.h"
#include "structure/dialogs/DefineAxisDlg.h"
#include "widgets/GridListCtrl.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/LineType.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Axis.h"
#include "structure/AxisCommand.h"
#include "view/DialogCommand.h"
#include "support/ScreenshotSupport.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>

#include <cstdlib>
#include <functional>

namespace {

class AxisDialogsTest : public ::testing::Test {
protected:
    AxisDialogsTest() : scope(driver)
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        window = project.InsertStory(0, true)->GetWindow();
    }
    ~AxisDialogsTest() override
    {
        SetCurrentProject(m_previousProject);
    }
    static CRawRecord Defaults() { return TheSettings().Record(AXIS_DEFAULTS); }
    void RunCommand(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window));
        ASSERT_NE(command, nullptr) << id;
        window->StartCommand(std::move(command));
    }
    std::vector<CAxis*> Axes() const
    {
        std::vector<CAxis*> out;
        for (CDrawObject* o : window->GetObjectsOfType(OBJ_AXIS))
            out.push_back(static_cast<CAxis*>(o));
        return out;
    }
    // Runs "DEFAXIS"; the row's cells are typed, then OK is pressed (as often as given).
    int DefineAxis(std::map<int, std::string> cells, int presses = 1)
    {
        int result = 0;
        driver.AnswerDialog([&](QDialog& d) {
            auto& dialog = static_cast<CDefineAxisDlg&>(d);
            for (const auto& [column, text] : cells)
                dialog.Grid()->SetCellText(0, column, text);
            for (int i = 0; i < presses; ++i)
                dialog.accept();
            result = dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
            return result;
        });
        RunCommand(CDialogCommand::ID_DEFAXIS);
        return result;
    }

    CProject project{"aks"};
    CDrawWnd* window = nullptr;
    CScriptedModalDriver driver;

private:
    CProject* m_previousProject = nullptr;
    CSettingsRecordGuard m_saved{AXIS_DEFAULTS};

protected:
    CModalDriverScope scope;
};

TEST_F(AxisDialogsTest, BoundaryMarginsMakeOneUndoStepOnlyWhenChanged)
{
    using D = CAxisBoundaryDlg;
    auto* axis = new CAxis(window);
    axis->AssignNewId();
    axis->SetVertexXY(0, 0, 5);
    axis->SetVertexXY(1, 10, 5);
    window->GetObjects().Add(axis);
    window->Regenerate();
    EXPECT_NEAR(axis->X(0), -4, 1e-12);

    driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Aks Sınırı Ayarları");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, D::IDC_LEFT), "4");
        SaveScreenshot(d, "axis-boundary.png");
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    RunCommand(CDialogCommand::ID_AXISBORDER);
    EXPECT_EQ(window->GetUndoTop(), 0);

    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{D::IDC_LEFT, "6"}, {D::IDC_BOTTOM, ""}}));
    RunCommand(CDialogCommand::ID_AXISBORDER);
    EXPECT_EQ(window->GetUndoTop(), 1);
    EXPECT_EQ(window->GetBorderMargins(), (std::array<double, 4>{6, 4, 4, 0}));
    EXPECT_NEAR(axis->X(0), -6, 1e-12);
    EXPECT_NEAR(window->GetAxisBorder()[1].y, 0.0, 1e-12);
    window->Undo();
    EXPECT_EQ(window->GetBorderMargins(), (std::array<double, 4>{4, 4, 4, 4}));
    EXPECT_NEAR(axis->X(0), -4, 1e-12);
    window->Redo();
    EXPECT_NEAR(axis->X(0), -6, 1e-12);

    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{D::IDC_LEFT, "9"}}));
    RunCommand(CDialogCommand::ID_AXISBORDER);
    EXPECT_EQ(window->GetBorderMargins()[0], 6.0);
}

TEST_F(AxisDialogsTest, DefineAxisRows)
{
    using D = CDefineAxisDlg;
    Defaults().SetByte(AxisField::ExtendToBorder, 0);
    // Tip 1 through y = 5, tip 2 through x = 0 with the other cells empty, tip 3 oblique.
    EXPECT_EQ(DefineAxis({{D::COL_TYPE, "1"}, {D::COL_Y1, "5"}}), IDOK);
    ASSERT_EQ(Axes().size(), 1u);
    EXPECT_EQ(Axes()[0]->GetName(), "A");
    EXPECT_NEAR(Axes()[0]->X(1), 10, 1e-12);
    EXPECT_NEAR(Axes()[0]->Y(1), 5, 1e-12);
    EXPECT_EQ(DefineAxis({{D::COL_TYPE, "2"}, {D::COL_REFERENCE, ""}}), IDOK);
    ASSERT_EQ(Axes().size(), 2u);
    EXPECT_EQ(window->GetAxisDefinition().nextLetter, "C");
    EXPECT_EQ(window->GetUndoTop(), 2);
    // The two axes cross at (0, 5): a joint there.
    EXPECT_EQ(Axes()[0]->GetNodeCount(), 1);

    // The last axis name is proposed as the reference; a lower-case "a" finds axis A;
    // Delta 2 lies above it. The same row again is a duplicate.
    driver.AnswerDialog([](QDialog& d) {
        auto& dialog = static_cast<CDefineAxisDlg&>(d);
        EXPECT_EQ(dialog.Grid()->GetCellText(0, D::COL_REFERENCE), "B");
        EXPECT_EQ(dialog.Grid()->GetCellText(0, D::COL_NAME), "C");
        EXPECT_EQ(dialog.Grid()->GetCellInt(0, D::COL_TYPE), 2);
        SaveScreenshot(d, "define-axis.png");
        return IDCANCEL;
    });
    RunCommand(CDialogCommand::ID_DEFAXIS);
    EXPECT_EQ(DefineAxis({{D::COL_REFERENCE, "a"}, {D::COL_DELTA, "2"}, {D::COL_NAME, "K"}}), IDOK);
    ASSERT_EQ(Axes().size(), 3u);
    CAxis* k = Axes()[2];
    EXPECT_EQ(k->GetName(), "K");
    EXPECT_NEAR(k->Y(0), 7, 1e-12);
    EXPECT_EQ(window->GetAxisDefinition().nextLetter, "D");

    // Failing rows: each shows "Hatalı giriş !" and leaves the dialog open.
    const std::vector<std::map<int, std::string>> failing = {
        {{D::COL_REFERENCE, "a"}, {D::COL_DELTA, "2"}},                                   // duplicate
        {{D::COL_REFERENCE, "A"}, {D::COL_DELTA, "0"}, {D::COL_TYPE, "1"}, {D::COL_Y1, "9"}},  // zero delta
        {{D::COL_REFERENCE, ""}, {D::COL_TYPE, "3"}, {D::COL_X1, "1"}, {D::COL_Y1, "1"}, {D::COL_X2, "1"}, {D::COL_Y2, "1"}},
        {{D::COL_REFERENCE, ""}, {D::COL_TYPE, "5"}, {D::COL_Y1, "3"}},
    };
    for (const auto& cells : failing) {
        driver.Clear();
        EXPECT_EQ(DefineAxis(cells), IDCANCEL);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, "Hatalı giriş !");
    }
    EXPECT_EQ(Axes().size(), 3u);
    // A reference that names no axis is not an error: the coordinates are used.
    EXPECT_EQ(DefineAxis({{D::COL_REFERENCE, "Q"}, {D::COL_TYPE, "4"}, {D::COL_X1, "0"}, {D::COL_Y1, "3"},
                          {D::COL_X2, "3"}, {D::COL_Y2, "0"}}),
              IDOK);
    EXPECT_EQ(Axes().size(), 4u);
    EXPECT_NEAR(Axes()[3]->GetPlanAngle(), 315, 1e-9);
}

TEST_F(AxisDialogsTest, SettingsSheetForTheDefaultsAndForOneAxis)
{
    using G = CAxisGeneralPage;
    using L = CAxisLabelPage;
    using A = CAxisAdvancedPage;
    // A line type not in the list leaves the list without a selection and is stored empty.
    Defaults().SetText(AxisField::OuterLineType, AxisField::OuterLineTypeSize, "MYTYPE");
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Aks Ayarları");
        EXPECT_EQ(d.findChild<QComboBox*>(QString::number(A::IDC_OUTER_TYPE))->currentIndex(), -1);
        EXPECT_FALSE(d.findChild<QWidget*>(QString::number(G::IDC_NAME))->isEnabled());
        EXPECT_TRUE(d.findChild<QWidget*>(QString::number(G::IDC_LETTER))->isEnabled());
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_LETTER), "A");
        // The automatic height disables the height edit at once.
        QWidget* height = d.findChild<QWidget*>(QString::number(L::IDC_HEIGHT));
        EXPECT_FALSE(height->isEnabled());
        d.findChild<QAbstractButton*>(QString::number(L::IDC_AUTO_HEIGHT))->click();
        EXPECT_TRUE(height->isEnabled());
        SaveScreenshot(d, "axis-settings.png");
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_LEFT_DELTA, "1.5"},
                                                  {G::IDC_NUMBERS, "1"},
                                                  {G::IDC_NUMBER, "12"},
                                                  {G::IDC_M, "1"},
                                                  {L::IDC_HEIGHT, "0.25"},
                                                  {A::IDC_INNER_TYPE, "DASHED"}})(d);
    });
    std::unique_ptr<CCommand> command(CreateCommand(CAxisCommand::ID_AXIS_SETTINGS, window));
    window->StartCommand(std::move(command));
    EXPECT_DOUBLE_EQ(Defaults().GetDouble(AxisField::LeftExtension), 1.5);
    EXPECT_EQ(Defaults().GetByte(AxisField::InfoInCentimetres), 0);
    EXPECT_EQ(Defaults().GetByte(AxisField::AutoLabelHeight), 0);
    EXPECT_DOUBLE_EQ(Defaults().GetDouble(AxisField::LabelTextHeight), 0.25);
    EXPECT_EQ(Defaults().GetText(AxisField::InnerLineType, AxisField::InnerLineTypeSize), "DASHED");
    EXPECT_EQ(Defaults().GetText(AxisField::OuterLineType, AxisField::OuterLineTypeSize), "");
    EXPECT_EQ(window->GetAxisDefinition().flagA, 0);
    EXPECT_EQ(window->GetAxisDefinition().nextNumber, 12);
    // It goes on as "AXIS".
    EXPECT_EQ(window->GetCurrentCommand()->GetCommandId(), CAxisCommand::ID_AXIS);
    window->CancelCommands();

    // One axis: its name shown, the naming items disabled; a lower-case name of five letters
    // keeps four, in Turkish capitals; the record is put back afterwards.
    auto* axis = new CAxis(window);
    axis->AssignNewId();
    axis->SetName("A");
    window->GetObjects().Add(axis);
    const CRawRecord r = Defaults();
    const std::vector<uint8_t> before(r.Data(), r.Data() + r.Size());
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_NAME), "A");
        for (int id : {G::IDC_INDEX_TEXT, G::IDC_INDEX_ON, G::IDC_LETTERS, G::IDC_NUMBERS, G::IDC_NUMBER, G::IDC_LETTER})
            EXPECT_FALSE(d.findChild<QWidget*>(QString::number(id))->isEnabled()) << id;
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, "iıabc"}})(d);
    });
    EXPECT_TRUE(EditAxisObject(*axis, true));
    EXPECT_EQ(axis->GetName(), "İIAB");
    EXPECT_EQ(axis->GetOuterLineType(), ApplicationLineTypes().front().get());
    EXPECT_EQ(std::vector<uint8_t>(r.Data(), r.Data() + r.Size()), before);

    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{G::IDC_NAME, "zz"}}));
    EXPECT_FALSE(EditAxisObject(*axis, true));
    EXPECT_EQ(axis->GetName(), "İIAB");
}

} // namespace
