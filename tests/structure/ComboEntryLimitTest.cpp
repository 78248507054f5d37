// Sizes, offsets and distances typed into a command's combo box are held to the model limit:
// a value beyond it would make an object (or a setting the next object takes) that a saved
// project could not hold, so it is refused with the limit's message and changes nothing.

#include "editing/OffsetCommand.h"
#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/AxisCommand.h"
#include "structure/ColumnCommand.h"
#include "structure/SbsmnCommand.h"
#include "support/SettingsRecordGuard.h"

#include <functional>
#include <map>

namespace {

const char* const kLimitMessage = "Girilen değer -1000000000 ile 1000000000 arasında olmalıdır.";

class ComboEntryLimitTest : public CommandTest {
protected:
    ComboEntryLimitTest() : m_scope(driver)
    {
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        TOOLBAR_COMBO_SEAM seam;
        seam.addItem = [](int32_t, const std::string&) {};
        seam.selectItem = [](int32_t, const std::string&) {};
        seam.text = [this](int32_t id) { return combo[id]; };
        seam.refreshPictures = [] {};
        seam.setText = [this](int32_t id, const std::string& t) { combo[id] = t; };
        m_previousSeam = SetToolbarComboSeam(seam);
        m_previousDistance = COffsetCommand::DistanceSetting();
    }
    ~ComboEntryLimitTest() override
    {
        window->CancelCommands();
        COffsetCommand::SetDistanceSetting(m_previousDistance);
        SetToolbarComboSeam(m_previousSeam);
    }
    void Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        ASSERT_NE(command, nullptr) << id;
        window->StartCommand(std::move(command));
    }

    CScriptedModalDriver driver;
    std::map<int32_t, std::string> combo;

private:
    CModalDriverScope m_scope;
    CSettingsRecordGuard m_saved{COLUMN_DEFAULTS, FOOTING_DEFAULTS, DRAFTING_DEFAULTS, AXIS_DEFAULTS};
    TOOLBAR_COMBO_SEAM m_previousSeam;
    double m_previousDistance = 0.0;
};

double Setting(SettingsRecord record, size_t field)
{
    return TheSettings().Record(record).GetDouble(field);
}

} // namespace

TEST_F(ComboEntryLimitTest, ValuesBeyondTheModelLimitAreRefusedWithItsMessage)
{
    struct Case {
        const char* what;
        int32_t command;
        int32_t combo;
        // The bar command that takes the combo's text (the combo itself unless another).
        int32_t taker;
        const char* text;
        bool taken;
        // What the value sets, in metres.
        std::function<double(CDrawWnd&)> read;
        double expected = 0.0;
    };
    auto columnX = [](CDrawWnd&) { return Setting(COLUMN_DEFAULTS, ColumnField::XLength); };
    auto columnY = [](CDrawWnd&) { return Setting(COLUMN_DEFAULTS, ColumnField::YLength); };
    auto footingW = [](CDrawWnd&) { return Setting(FOOTING_DEFAULTS, FootingField::Width); };
    auto footingL = [](CDrawWnd&) { return Setting(FOOTING_DEFAULTS, FootingField::Height); };
    auto axisOffset = [](CDrawWnd& w) { return w.GetAxisDefinition().factor; };
    auto offset = [](CDrawWnd&) { return COffsetCommand::DistanceSetting(); };
    const int32_t column = CColumnCommand::ID_COLUMN_RECT, footing = CSbsmnCommand::ID_FOOTING;
    const int32_t axis = CAxisCommand::ID_AXIS, off = COffsetCommand::ID_OFFSET;
    const Case cases[] = {
        // Combos in centimetres: 2e11 cm is 2e9 m.
        {"column width", column, CColumnCommand::ID_WIDTH_COMBO, 0, "200000000000", false, columnX},
        {"column width at 9.9e8 m", column, CColumnCommand::ID_WIDTH_COMBO, 0, "99000000000", true, columnX, 9.9e8},
        {"column depth", column, CColumnCommand::ID_DEPTH_COMBO, 0, "200000000000", false, columnY},
        // These footing combos took any size and the next footing was saved beyond the limit.
        {"footing width", footing, CSbsmnCommand::ID_WIDTH_COMBO, 0, "200000000000", false, footingW},
        {"footing width at 9.9e8 m", footing, CSbsmnCommand::ID_WIDTH_COMBO, 0, "99000000000", true, footingW, 9.9e8},
        {"footing length, negative: ignored as before", footing, CSbsmnCommand::ID_LENGTH_COMBO, 0, "-200000000000", true, footingL, 0.7},
        {"footing length", footing, CSbsmnCommand::ID_LENGTH_COMBO, 0, "1e300", false, footingL},
        // Metres. The axis offset placed an axis 2e9 m away.
        {"axis offset", axis, CAxisCommand::ID_OFFSET_COMBO, CAxisCommand::ID_AXIS_OFFSET, "2000000000", false, axisOffset},
        {"axis offset, negative", axis, CAxisCommand::ID_OFFSET_COMBO, CAxisCommand::ID_AXIS_OFFSET, "-2e9", false, axisOffset},
        {"axis offset at 9.9e8 m", axis, CAxisCommand::ID_OFFSET_COMBO, CAxisCommand::ID_AXIS_OFFSET, "990000000", true, axisOffset, 9.9e8},
        {"offset distance", off, COffsetCommand::ID_DISTANCE_COMBO, 0, "2000000000", false, offset},
        {"offset distance at 9.9e8 m", off, COffsetCommand::ID_DISTANCE_COMBO, 0, "990000000", true, offset, 9.9e8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + std::string(" ") + c.text);
        TheSettings().Record(COLUMN_DEFAULTS).SetDouble(ColumnField::XLength, 0.7);
        TheSettings().Record(COLUMN_DEFAULTS).SetDouble(ColumnField::YLength, 0.7);
        TheSettings().Record(FOOTING_DEFAULTS).SetDouble(FootingField::Width, 0.7);
        TheSettings().Record(FOOTING_DEFAULTS).SetDouble(FootingField::Height, 0.7);
        window->GetAxisDefinition().factor = 0.7;
        COffsetCommand::SetDistanceSetting(0.7);
        Start(c.command);
        const size_t boxes = driver.Boxes().size();
        const size_t axes = window->GetObjectsOfType(OBJ_AXIS).size();
        combo[c.combo] = c.text;
        window->GetCommand()->OnBarCommand(c.taker ? c.taker : c.combo, 0);
        if (c.taken) {
            EXPECT_EQ(driver.Boxes().size(), boxes);
            EXPECT_DOUBLE_EQ(c.read(*window), c.expected);
        } else {
            ASSERT_EQ(driver.Boxes().size(), boxes + 1);
            EXPECT_EQ(driver.Boxes().back().text, kLimitMessage);
            EXPECT_DOUBLE_EQ(c.read(*window), 0.7);
            EXPECT_EQ(window->GetObjectsOfType(OBJ_AXIS).size(), axes);
        }
        window->CancelCommands();
    }
}

// An offset within the limit still refuses to carry an axis far out past it.
TEST_F(ComboEntryLimitTest, AxisOffsetBeyondTheLimitFromAFarAxisIsRefused)
{
    // The last axis placed lies 9e8 m up; 2e8 m more would be 1.1e9.
    window->GetAxisDefinition().reference = {{0.0, 9e8}, {10.0, 9e8}};
    Start(CAxisCommand::ID_AXIS);
    const size_t boxes = driver.Boxes().size();
    combo[CAxisCommand::ID_OFFSET_COMBO] = "200000000";
    window->GetCommand()->OnBarCommand(CAxisCommand::ID_AXIS_OFFSET, 0);
    ASSERT_EQ(driver.Boxes().size(), boxes + 1);
    EXPECT_EQ(driver.Boxes().back().text, kLimitMessage);
    EXPECT_TRUE(window->GetObjectsOfType(OBJ_AXIS).empty());
    window->CancelCommands();
}
