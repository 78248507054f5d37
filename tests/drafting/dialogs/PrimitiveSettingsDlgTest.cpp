// The primitive settings dialog, run through the scripted driver: what new lines, arcs,
// circles, curves and freehand lines look like.

#include "widgets/ColorButton.h"
#include "drafting/dialogs/PrimitiveSettingsDlg.h"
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

// Checks the dialog that sets colour, line type and thickness for new primitives, first field by
// field from a table and then from the line command's toolbar through to a new line. Both tests
// set the defaults, queue a step made by Look, open the dialog and compare what it showed with
// what was stored. The defaults outlive a single test, so the fixture copies them on construction
// and puts them back on destruction.
class PrimitiveSettingsDlgTest : public WindowTest {
protected:
    PrimitiveSettingsDlgTest() : m_saved(GetPrimitiveDefaults()) {}
    ~PrimitiveSettingsDlgTest() override { SetPrimitiveDefaults(m_saved); }

    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};

private:
    PRIMITIVE_DEFAULTS m_saved;
};

// The starting values are ones the dialog cannot show: an unselected combo box reports -1, so -2
// means that the step never ran.
struct OPENED {
    int colour = -1;
    std::string lineType;
    int lineTypeIndex = -2;
    std::string thickness;
    int thicknessIndex = -2;
};

// What the dialog showed when it opened; then the edit, and the button.
CScriptedModalDriver::DialogStep Look(OPENED& opened, std::function<void(QDialog&)> edit, int button)
{
    // The record is captured by reference and must live until the dialog has run, while the edit
    // and the button are copied into the step. The cast is unchecked, so the step may only answer
    // the primitive settings dialog.
    return [&opened, edit, button](QDialog& d) {
        auto& dialog = static_cast<CPrimitiveSettingsDlg&>(d);
        opened.colour = dialog.Item<CColorButton>(CPrimitiveSettingsDlg::IDC_COLOUR)->GetColor();
        auto* lineType = dialog.Item<QComboBox>(CPrimitiveSettingsDlg::IDC_LINE_TYPE);
        opened.lineType = lineType->currentText().toStdString();
        opened.lineTypeIndex = lineType->currentIndex();
        auto* thickness = dialog.Item<QComboBox>(CPrimitiveSettingsDlg::IDC_THICKNESS);
        opened.thickness = thickness->currentText().toStdString();
        opened.thicknessIndex = thickness->currentIndex();
        EXPECT_EQ(lineType->count(), 22);
        EXPECT_EQ(thickness->count(), 30);
        // Item texts run one ahead of their indexes: "30" sits at 29, and a thickness of 2 opens
        // at index 1.
        EXPECT_EQ(thickness->itemText(29).toStdString(), "30");
        // Runs after the fields were recorded, so the edit cannot alter what counts as the opening
        // state.
        if (edit)
            edit(d);
        return CScriptedModalDriver::Press(button)(d);
    };
}

} // namespace

TEST_F(PrimitiveSettingsDlgTest, ShowsAndStoresTheThreePrimitiveFields)
{
    struct Case {
        const char* name;
        PRIMITIVE_DEFAULTS stored;
        OPENED opened;
        int colour;                  // chosen colour, -1: untouched
        std::string lineType, thickness;   // typed or chosen, empty: untouched
        int button;
        PRIMITIVE_DEFAULTS expected;
    };
    // Thickness 0 has no list entry, so it opens at -1 with empty text and is stored as 0 again.
    // Texts outside the list are accepted too: "45" gives 45, and "12345678901" is cut to
    // 123456789. For the unknown "ZIGZAG", OK without any edit replaces the name with an empty
    // one.
    const Case cases[] = {
        {"shows the fields, OK keeps them", {3, "DASHED", 2}, {3, "DASHED", 10, "2", 1}, -1, "", "",
         IDOK, {3, "DASHED", 2}},
        {"edits all three", {1, "CONTINUOUS", 1}, {1, "CONTINUOUS", 0, "1", 0}, 5, "HIDDEN2",
         "7", IDOK, {5, "HIDDEN2", 7}},
        {"Cancel changes nothing", {1, "CONTINUOUS", 1}, {1, "CONTINUOUS", 0, "1", 0}, 5,
         "HIDDEN2", "7", IDCANCEL, {1, "CONTINUOUS", 1}},
        {"thickness 0 opens unselected and stays 0", {2, "DOT", 0}, {2, "DOT", 13, "", -1}, -1,
         "", "", IDOK, {2, "DOT", 0}},
        {"a thickness beyond the list is typed", {2, "DOT", 1}, {2, "DOT", 13, "1", 0}, -1, "",
         "45", IDOK, {2, "DOT", 45}},
        {"a thickness that is no number gives 0", {2, "DOT", 1}, {2, "DOT", 13, "1", 0}, -1, "",
         "kalın", IDOK, {2, "DOT", 0}},
        {"only nine characters of the thickness are read", {2, "DOT", 1}, {2, "DOT", 13, "1", 0},
         -1, "", "12345678901", IDOK, {2, "DOT", 123456789}},
        {"an unknown line type opens unselected", {4, "ZIGZAG", 3}, {4, "", -1, "3", 2}, -1, "",
         "", IDOK, {4, "", 3}},
    };
    for (const Case& c : cases) {
        // Names the row in each failure, including those raised inside the step while the dialog
        // is open.
        SCOPED_TRACE(c.name);
        SetPrimitiveDefaults(c.stored);
        // New for each row, so values from the previous dialog cannot satisfy the checks.
        OPENED opened;
        auto edit = [&c](QDialog& d) {
            auto& dialog = static_cast<CPrimitiveSettingsDlg&>(d);
            if (c.colour >= 0)
                dialog.Item<CColorButton>(CPrimitiveSettingsDlg::IDC_COLOUR)->SetColor(c.colour);
            // An empty text skips the field, leaving OK to store what the dialog itself put there.
            if (!c.lineType.empty())
                CScriptedModalDriver::SetItem(d, CPrimitiveSettingsDlg::IDC_LINE_TYPE, c.lineType);
            if (!c.thickness.empty())
                CScriptedModalDriver::SetItem(d, CPrimitiveSettingsDlg::IDC_THICKNESS, c.thickness);
        };
        driver.AnswerDialog(Look(opened, edit, c.button));
        EXPECT_EQ(RunPrimitiveSettingsDialog(*window), c.button == IDOK);
        EXPECT_EQ(opened.colour, c.opened.colour);
        EXPECT_EQ(opened.lineType, c.opened.lineType);
        EXPECT_EQ(opened.lineTypeIndex, c.opened.lineTypeIndex);
        EXPECT_EQ(opened.thickness, c.opened.thickness);
        EXPECT_EQ(opened.thicknessIndex, c.opened.thicknessIndex);
        const PRIMITIVE_DEFAULTS now = GetPrimitiveDefaults();
        EXPECT_EQ(now.colour, c.expected.colour);
        EXPECT_EQ(now.lineTypeName, c.expected.lineTypeName);
        EXPECT_EQ(now.lineThickness, c.expected.lineThickness);
    }
    EXPECT_TRUE(driver.AllAnswersUsed());
}

TEST_F(PrimitiveSettingsDlgTest, TheLineToolbarsButtonOpensItAndNewLinesTakeTheValues)
{
    SetPrimitiveDefaults({1, "CONTINUOUS", 1});
    CLineCommand command(window.get(), "LINE SINGLE");
    OPENED opened;
    driver.AnswerDialog(Look(opened, [](QDialog& d) {
        static_cast<CPrimitiveSettingsDlg&>(d).Item<CColorButton>(CPrimitiveSettingsDlg::IDC_COLOUR)->SetColor(4);
        CScriptedModalDriver::SetItem(d, CPrimitiveSettingsDlg::IDC_LINE_TYPE, "CENTER");
        CScriptedModalDriver::SetItem(d, CPrimitiveSettingsDlg::IDC_THICKNESS, "3");
    }, IDOK));
    // The dialog opens and closes inside this call, so the checks can follow directly.
    command.OnBarCommand(CCommand::ID_PRIMITIVE_SETTINGS, 0);
    EXPECT_TRUE(driver.AllAnswersUsed());
    EXPECT_EQ(driver.ShownItems().back().text, "İlkel Obje Ayarları");

    // Constructed after OK, because a line takes its look from the defaults when it is made.
    CLine line(window.get());
    EXPECT_EQ(line.GetColour(), 4);
    EXPECT_EQ(line.GetLineType(), FindLineType("CENTER"));
    EXPECT_EQ(line.GetLineThickness(), 3);
    // A name that is no line type gives the first of the list.
    SetPrimitiveDefaults({4, "", 3});
    // The empty name set above is what OK leaves behind after an unknown line type, as in the
    // "ZIGZAG" row, so a new line must still get a usable type.
    CLine other(window.get());
    EXPECT_EQ(other.GetLineType(), ApplicationLineTypes()[0].get());
}
