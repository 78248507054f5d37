// CDIOOPANG over the every-kind plan with two more openings: the typed angle reaches every
// parameter flagged as an opening angle and no other, one undo step restores all, a type
// with no flagged parameter still makes the step, and an empty selection or a cancelled
// dialog changes nothing.

#include "EditingTestSupport.h"

#include "architecture/DoorWindow.h"
#include "architecture/DoorWindowType.h"
#include "editing/DioopangCommand.h"
#include "support/TestEnvironment.h"

namespace {

// The object must be a CDoorWindow, since the cast is unchecked. Flags and values are copied, so a
// list taken before a command still holds the old values afterwards; an opening without a type
// gives an empty list.
std::vector<std::pair<uint8_t, double>> Parameters(const CDrawObject* object)
{
    std::vector<std::pair<uint8_t, double>> out;
    if (const CDoorWindowType* type = static_cast<const CDoorWindow*>(object)->GetDoorType())
        for (const auto& p : type->Parameters())
            out.emplace_back(p->flagB, p->value);
    return out;
}

}  // namespace

class DioopangTest : public EditingTest {
protected:
    // The opening is put on the third wall of the plan, measured from its start. With width 1.0,
    // distances of 2.0 and 6.0 keep two of them apart.
    int32_t AddOpening(const char* type, double distance)
    {
        auto* dio = new CDoorWindow(window);
        dio->AssignNewId();
        dio->SetReference(CDoorWindow::REFERENCE_AXIS);
        dio->SetMeasuredFrom(CDoorWindow::FROM_START);
        dio->SetDistance(distance);
        dio->SetWidth(1.0);
        dio->SetHeight(1.2);
        dio->SetDoorType(CDoorWindowType::Load(SourceDir() + type));
        window->GetObjects().Add(dio);
        dio->AddParent(*Object(plan.walls[2]), true);
        window->Regenerate();
        return dio->GetId();
    }
};

// Values are compared by position, so each type must keep the number and order of its parameters
// through the command.
TEST_F(DioopangTest, TypedAngleReachesOnlyFlaggedParametersInOneStep)
{
    const std::vector<int32_t> ids = {plan.door, AddOpening("/data/DIO/KAPI/CIFTKANAT.DIO", 2.0),
                                      AddOpening("/data/DIO/PENCERE/TEKKANAT.DIO", 6.0)};
    std::vector<std::vector<std::pair<uint8_t, double>>> old;
    int flagged = 0;
    for (int32_t id : ids) {
        old.push_back(Parameters(Object(id)));
        for (const auto& [flag, value] : old.back())
            flagged += flag != 0;
    }
    // Without a flagged parameter the loop below would pass even if the command did nothing.
    ASSERT_GT(flagged, 0) << "the shipped types mark their opening angles";
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    SelectObjects(ids);
    // The answer is queued before the command starts, because the dialog is answered while the
    // command runs.
    driver.AnswerInput(true, "90");
    Start(CDioopangCommand::ID_CDIOOPANG);
    EndSelection();
    EXPECT_FALSE(Running());
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto now = Parameters(Object(ids[i]));
        ASSERT_EQ(now.size(), old[i].size());
        // Flagged parameters must be exactly 90 and the others exactly what they were, with no
        // tolerance.
        for (size_t k = 0; k < now.size(); ++k)
            EXPECT_EQ(now[k].second, now[k].first ? 90.0 : old[i][k].second) << i << " " << k;
        EXPECT_FALSE(Object(ids[i])->IsSelected());
    }
    // The group holds three records for the three openings, which is why a single undo restores
    // them all.
    EXPECT_EQ(LastGroupSize(), 3);
    window->Undo();
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Parameters(Object(ids[i])), old[i]) << i;
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
}

TEST_F(DioopangTest, UnflaggedTypeStillRecordsAndEmptyOrCancelledChangesNothing)
{
    auto* door = static_cast<CDoorWindow*>(Object(plan.door));
    // The flags are cleared before the list is taken, because the list holds them too and would
    // otherwise differ.
    for (auto& p : door->GetDoorType()->Parameters())
        p->flagB = 0;
    const auto old = Parameters(door);
    SelectObjects({plan.door});
    driver.AnswerInput(true, "45");
    Start(CDioopangCommand::ID_CDIOOPANG);
    EndSelection();
    EXPECT_EQ(Parameters(door), old);
    // No value changed, yet the step is recorded. The same count of 3 is the mark for the two
    // cases below, which must not raise it.
    EXPECT_EQ(window->GetUndoCurrent(), 3);

    // Cancelled dialog: no step.
    SelectObjects({plan.door});
    driver.AnswerInput(false);
    Start(CDioopangCommand::ID_CDIOOPANG);
    EndSelection();
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 3);

    // Nothing selected.
    Start(CDioopangCommand::ID_CDIOOPANG);
    // With nothing selected beforehand the command asks for a selection; closing that one empty
    // ends it with another message, and no dialog answer is queued for this case.
    EXPECT_EQ(status.Last(), Text(CDioopangCommand::IDS_SELECT));
    EndSelection();
    EXPECT_EQ(status.Last(), Text(CDioopangCommand::IDS_NOTHING_SELECTED));
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 3);
}
