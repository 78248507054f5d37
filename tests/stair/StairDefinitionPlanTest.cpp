// A stair definition's plan lists: the element adders, regeneration, the placement by offset
// and angle and the plan's extents.
#include "stair/StairArea.h"
#include "stair/StairPlanTestSupport.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the plan lists of a stair definition: which elements the adders accept, what regeneration
// leaves in the lists, how offset and angle move them, and which box encloses them. The placement
// test builds the same stair twice, once placed before regeneration and once moved afterwards, and
// hands both to one comparison helper that expects equal elements in equal order. A third,
// unplaced stair serves as the reference for undoing a placement. The non-finite constants feed
// the adders with values they must drop.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every element of two plans equal within the tolerance, in the same order.
void ExpectSamePlan(const CStairDefinition& a, const CStairDefinition& b, const char* what)
{
    // The sizes are asserted rather than expected because the loop indexes both lists by the size
    // of the first. A failed assertion returns from this helper only, so the calling test goes on
    // with its next check.
    ASSERT_EQ(a.PlanLines().size(), b.PlanLines().size()) << what;
    for (size_t i = 0; i < a.PlanLines().size(); ++i) {
        const STAIR_PLAN_LINE &p = a.PlanLines()[i], &q = b.PlanLines()[i];
        EXPECT_NEAR(p.x1, q.x1, 1e-9) << what << " line " << i;
        EXPECT_NEAR(p.y1, q.y1, 1e-9) << what << " line " << i;
        EXPECT_NEAR(p.x2, q.x2, 1e-9) << what << " line " << i;
        EXPECT_NEAR(p.y2, q.y2, 1e-9) << what << " line " << i;
    }
    ASSERT_EQ(a.PlanArcs().size(), b.PlanArcs().size()) << what;
    ASSERT_EQ(a.PlanCircles().size(), b.PlanCircles().size()) << what;
    // Only the centres are compared, since turning or moving a circle leaves its radius as it was.
    for (size_t i = 0; i < a.PlanCircles().size(); ++i) {
        EXPECT_NEAR(a.PlanCircles()[i].cx, b.PlanCircles()[i].cx, 1e-9) << what;
        EXPECT_NEAR(a.PlanCircles()[i].cy, b.PlanCircles()[i].cy, 1e-9) << what;
    }
    ASSERT_EQ(a.PlanTexts().size(), b.PlanTexts().size()) << what;
    for (size_t i = 0; i < a.PlanTexts().size(); ++i) {
        const TEXT_ITEM p = a.PlanTexts()[i].Item(), q = b.PlanTexts()[i].Item();
        EXPECT_NEAR(p.x, q.x, 1e-9) << what << " text " << i;
        EXPECT_NEAR(p.y, q.y, 1e-9) << what << " text " << i;
        EXPECT_NEAR(p.angle, q.angle, 1e-9) << what << " text " << i;
        EXPECT_STREQ(p.text, q.text) << what << " text " << i;
    }
}

} // namespace

TEST(StairDefinitionPlanTest, AddersKeepFiniteElementsOfKnownLineTypes)
{
    CStairDefinition d;
    d.AddPlanLineDirect(0, 0, 1, 0, 3, "CONTINUOUS");
    d.AddPlanLineDirect(0, 0, 1, 0, 3, "DASHED");
    d.AddPlanLineDirect(0, 0, 1, 0, 3, "NULL");
    d.AddPlanLineDirect(0, 0, 1, 0, 3, "NOT A TYPE");
    d.AddPlanLineDirect(0, kNaN, 1, 0, 3, "CONTINUOUS");
    d.AddPlanLineDirect(0, 0, kInf, 0, 3, "CONTINUOUS");
    // Six calls leave three lines: the unknown type name, the NaN start and the infinite end are
    // dropped whole. The indexes below therefore match the first three calls.
    ASSERT_EQ(d.PlanLines().size(), 3u);
    EXPECT_EQ(d.PlanLines()[0].lineType, nullptr) << "CONTINUOUS is a solid line";
    EXPECT_EQ(d.PlanLines()[1].lineType, FindLineType("DASHED"));
    EXPECT_EQ(d.PlanLines()[2].lineType, ApplicationLineTypes().front().get()) << "the table's first";

    d.AddPlanArc(0, 0, 1, 0, 90, 4, "DASHED");
    d.AddPlanArc(0, 0, kInf, 0, 90, 4, "DASHED");
    d.AddPlanArc(0, 0, 1, kNaN, 90, 4, "DASHED");
    d.AddPlanArc(0, 0, 1, 0, 90, 4, "NULL");
    d.AddPlanCircle(1, 1, 0.5, 4, "CONTINUOUS");
    d.AddPlanCircle(1, 1, kNaN, 4, "CONTINUOUS");
    // The infinite radius and the NaN angle are dropped, and so is the arc of type "NULL",
    // although a line of that type is kept with the table's first entry.
    ASSERT_EQ(d.PlanArcs().size(), 1u);
    EXPECT_EQ(d.PlanArcs()[0].unit, 1);
    ASSERT_EQ(d.PlanCircles().size(), 1u);

    // The text is copied: the caller's buffer may go.
    {
        std::string text = "12";
        TEXT_ITEM item;
        InitTextItem(item);
        item.text = text.c_str();
        d.AddPlanText(item, false);
        // The same item with a NaN angle must be refused, which is why one text is expected after
        // two calls.
        item.angle = kNaN;
        d.AddPlanText(item, false);
        // Overwriting the buffer before the block destroys it would show in the plan if the adder
        // had kept the caller's pointer.
        text = "xx";
    }
    ASSERT_EQ(d.PlanTexts().size(), 1u);
    EXPECT_STREQ(d.PlanTexts()[0].Item().text, "12");

    d.FreePlan();
    EXPECT_TRUE(d.PlanLines().empty() && d.PlanArcs().empty() && d.PlanCircles().empty() && d.PlanTexts().empty());
}

TEST(StairDefinitionPlanTest, RegenerationPlacesThePlan)
{
    // A read error leaves the plan empty, though the records before the failing one are kept.
    std::string text = kStraightFlightTemplate;
    // Eleven characters are the key, its value and the newline, so the whole line goes and the
    // record lacks a field. If the template had no such line, erase would throw instead of letting
    // the test pass quietly.
    text.erase(text.find("HASBREAK=1\n"), 11);
    READ_TEMPLATE broken = ReadTemplateText(text);
    ASSERT_TRUE(broken.definition->HasReadError());
    // One line is put in by hand so that the plan is not empty already: regeneration has to clear
    // it even though it builds nothing.
    broken.definition->AddPlanLineDirect(0, 0, 1, 1, 1, "CONTINUOUS");
    broken.definition->Regenerate2D(true);
    EXPECT_TRUE(broken.definition->PlanLines().empty());

    // This unplaced plan is also what the moved plans are compared with at the end of each case,
    // after their placement is undone.
    READ_TEMPLATE local = ReadTemplateText(kStraightFlightTemplate);
    local.definition->Regenerate2D(true);
    ASSERT_FALSE(local.definition->PlanLines().empty());
    BOX2D box;
    local.definition->GetPlanExtents(box);
    // The flight lies in its local frame, 1 wide and 4.5 long (the arrow and start circle
    // reach a little beyond).
    EXPECT_GT(box.xmin, -0.5);
    EXPECT_LT(box.xmax, 1.5);
    EXPECT_GT(box.ymin, -0.5);
    EXPECT_LT(box.ymax, 5.0);

    struct Case {
        const char* name;
        double angle, x, y;
        bool fixedTexts;
    };
    const Case cases[] = {
        {"turned 30", 30, 0, 0, false},
        {"moved", 0, 2, -3, false},
        {"moved and turned", 30, 2, -3, false},
        {"turned 30, texts of fixed angle", 30, 0, 0, true},
    };
    for (const Case& c : cases) {
        READ_TEMPLATE placed = ReadTemplateText(kStraightFlightTemplate);
        READ_TEMPLATE turned = ReadTemplateText(kStraightFlightTemplate);
        for (READ_TEMPLATE* r : {&placed, &turned})
            if (c.fixedTexts)
                r->definition->FindAreaByName("FLIGHT")->SetNumbering(STAIR_NUMBER_LOT, true, 10, 0, 0);
        // One definition knows its placement before the plan is built; the other builds a local
        // plan and has the finished elements moved. Both routes must end in the same plan.
        placed.definition->SetPlacement(c.angle, c.x, c.y);
        placed.definition->Regenerate2D(true);
        turned.definition->Regenerate2D(true);
        // A copy is needed, because the two setters below change the elements in the definition's
        // own list.
        const std::vector<STAIR_PLAN_TEXT> before = turned.definition->PlanTexts();
        turned.definition->SetOffset(c.x, c.y);
        turned.definition->SetAngle(c.angle);
        ExpectSamePlan(*placed.definition, *turned.definition, c.name);

        // Every point is R(angle)(p + offset) of its local point.
        ASSERT_EQ(before.size(), turned.definition->PlanTexts().size()) << c.name;
        // With no texts the loop below would pass without checking a single point.
        ASSERT_FALSE(before.empty()) << c.name;
        // The factor is pi / 180, as angles are held in degrees.
        const double a = c.angle * 0.017453292519943295;
        for (size_t i = 0; i < before.size(); ++i) {
            const TEXT_ITEM& p = before[i].item;
            const TEXT_ITEM& q = turned.definition->PlanTexts()[i].item;
            // The offset is applied before the turn. For 30 degrees and offset (2, -3), a text at
            // the local origin lands at x = 1.732 + 1.5 = 3.232 and y = 1 - 2.598 = -1.598.
            EXPECT_NEAR(q.x, std::cos(a) * (p.x + c.x) - std::sin(a) * (p.y + c.y), 1e-9) << c.name;
            EXPECT_NEAR(q.y, std::sin(a) * (p.x + c.x) + std::cos(a) * (p.y + c.y), 1e-9) << c.name;
            EXPECT_NEAR(q.angle, c.fixedTexts ? p.angle : p.angle + c.angle, 1e-9) << c.name;
        }

        // Back to the start gives the local plan again.
        if (!c.fixedTexts) {
            // The fixed-angle case is left out because the reference plan was built without that
            // numbering, so its texts need not match.
            turned.definition->SetAngle(0);
            turned.definition->SetOffset(0, 0);
            ExpectSamePlan(*local.definition, *turned.definition, c.name);
        }
    }
}

TEST(StairDefinitionPlanTest, ExtentsCoverEveryElement)
{
    CStairDefinition d;
    BOX2D box;
    d.GetPlanExtents(box);
    // An empty plan gives an inverted box, minimum above maximum, so that the first element's
    // coordinates replace both limits.
    EXPECT_EQ(box.xmin, 1.7e200);
    EXPECT_EQ(box.ymin, 1.7e200);
    EXPECT_EQ(box.xmax, -1.7e200);
    EXPECT_EQ(box.ymax, -1.7e200);

    d.AddPlanLineDirect(0, 0, 1, 2, 1, "CONTINUOUS");
    d.AddPlanCircle(5, 5, 1, 1, "CONTINUOUS");
    // The quarter from 90 to 180 reaches x = -3.
    d.AddPlanArc(0, 0, 3, 90, 180, 1, "CONTINUOUS");
    d.GetPlanExtents(box);
    // The arc gives the left edge, the line and the arc's end at (-3, 0) give the bottom, and the
    // circle gives 5 + 1 = 6 for the right and the top.
    EXPECT_NEAR(box.xmin, -3, 1e-12);
    EXPECT_NEAR(box.ymin, 0, 1e-12);
    EXPECT_NEAR(box.xmax, 6, 1e-12);
    EXPECT_NEAR(box.ymax, 6, 1e-12);

    std::string text = "123";
    TEXT_ITEM item;
    InitTextItem(item);
    item.x = 10;
    item.y = 10;
    item.height = 0.5;
    item.text = text.c_str();
    d.AddPlanText(item, false);
    d.GetPlanExtents(box);
    EXPECT_GT(box.xmax, 10.1) << "the text's box";
    // The top is the text's y plus its height, 10 + 0.5, with a wide tolerance because glyph boxes
    // need not fill the height exactly.
    EXPECT_NEAR(box.ymax, 10.5, 0.1);
}
