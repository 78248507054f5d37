// TANGENT: the candidates of every pair of elements (counts, order, the touching points truly
// touching, arc ranges) and the command over the every-kind plan: the second candidate shown
// first, Space stepping, Enter and a click creating one undo step, no candidate ending it.

#include "EditingTestSupport.h"

#include "drafting/Circle.h"
#include "drafting/ObjectCreation.h"
#include "editing/TangentCommand.h"

#include <cmath>

namespace {

using ELEMENT = CTangentCommand::ELEMENT;

ELEMENT Point(double x, double y)
{
    ELEMENT e;
    e.point = {x, y};
    return e;
}

ELEMENT Circle(double cx, double cy, double r)
{
    ELEMENT e;
    e.kind = CTangentCommand::KIND_CIRCLE;
    FillArcRecord(ARC_DEGREES, &e.circle, cx, cy, r, 0.0, 0.0);
    return e;
}

ELEMENT Arc(double cx, double cy, double r, double start, double end)
{
    ELEMENT e = Circle(cx, cy, r);
    e.kind = CTangentCommand::KIND_ARC;
    e.circle.start = start;
    e.circle.end = end;
    return e;
}

bool Same(const POINT2D& a, const POINT2D& b)
{
    return a.x == b.x && a.y == b.y;
}

double Distance(const POINT2D& a, const POINT2D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The candidate touches the circle element at the end point: on the circle, at right angles.
void ExpectTouches(const ELEMENT& e, const POINT2D& touching, const POINT2D& other, const std::string& what)
{
    if (e.kind == CTangentCommand::KIND_POINT)
        return;
    EXPECT_NEAR(Distance(touching, {e.circle.cx, e.circle.cy}), e.circle.radius, 1e-9) << what;
    const double dot = (other.x - touching.x) * (touching.x - e.circle.cx) +
                       (other.y - touching.y) * (touching.y - e.circle.cy);
    EXPECT_NEAR(dot, 0.0, 1e-9) << what;
}

TEST(TangentCandidates, CountsOrderAndTouchingPointsByPairOfElements)
{
    const struct {
        const char* name;
        ELEMENT first, second;
        size_t count;
    } cases[] = {
        {"two points", Point(1, 1), Point(4, 5), 1},
        {"point outside", Point(5, 0), Circle(0, 0, 3), 2},
        {"circle then point", Circle(0, 0, 3), Point(5, 0), 2},
        // A point on the circle: one line of zero length.
        {"point on the circle", Point(3, 0), Circle(0, 0, 3), 1},
        {"point inside", Point(1, 0), Circle(0, 0, 3), 0},
        {"point at the centre", Point(0, 0), Circle(0, 0, 3), 0},
        {"circles apart", Circle(1, 2, 1.5), Circle(8, -1, 2.5), 4},
        {"circles apart, right one first", Circle(8, -1, 2.5), Circle(1, 2, 1.5), 4},
        {"crossing circles", Circle(0, 0, 2), Circle(3, 0, 2), 2},
        {"touching circles", Circle(0, 0, 1), Circle(2, 0, 1), 3},
        {"nested circles", Circle(0, 0, 5), Circle(1, 0, 1), 0},
        {"same centre", Circle(0, 0, 5), Circle(0, 0, 1), 0},
        // The tangent touching below the x axis lies outside the quarter arc.
        {"point and quarter arc", Point(5, 0), Arc(0, 0, 3, 0, 90), 1},
        {"point and arc through 0", Point(5, 0), Arc(0, 0, 3, 300, 370), 1},
        {"arc and circle", Arc(0, 0, 1, 0, 180), Circle(10, 0, 2), 2},
        // The only common tangent of touching arcs touches both at one point: passed over.
        {"arcs touching at their touching point", Arc(0, 0, 1, 315, 45), Arc(2, 0, 1, 135, 225), 0},
        {"arcs apart", Arc(0, 0, 1, 0, 360), Arc(10, 0, 2, 0, 360), 4},
    };
    for (const auto& c : cases) {
        const std::vector<SEGMENT2D> candidates = CTangentCommand::Candidates(c.first, c.second);
        ASSERT_EQ(candidates.size(), c.count) << c.name;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const std::string what = std::string(c.name) + " #" + std::to_string(i);
            const SEGMENT2D& s = candidates[i];
            if (c.first.kind == CTangentCommand::KIND_POINT)
                EXPECT_TRUE(Same(s.start, c.first.point)) << what;
            else if (c.second.kind == CTangentCommand::KIND_POINT)
                EXPECT_TRUE(Same(s.start, c.second.point)) << what;
            else
                ExpectTouches(c.first, s.start, s.end, what);
            if (c.first.kind != CTangentCommand::KIND_POINT && c.second.kind != CTangentCommand::KIND_POINT)
                ExpectTouches(c.second, s.end, s.start, what);
            else if (c.first.kind != CTangentCommand::KIND_POINT || c.second.kind != CTangentCommand::KIND_POINT)
                ExpectTouches(c.first.kind == CTangentCommand::KIND_POINT ? c.second : c.first, s.end, s.start,
                              what);
        }
    }
    // Outer tangents first: both touching points on one side of the centre line.
    const std::vector<SEGMENT2D> apart = CTangentCommand::Candidates(Circle(0, 0, 1), Circle(10, 0, 2));
    ASSERT_EQ(apart.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ((apart[i].start.y > 0) == (apart[i].end.y > 0), i < 2) << "#" << i;
    // The crossing circles keep only the outer ones, y = 2 and y = -2.
    const std::vector<SEGMENT2D> crossing = CTangentCommand::Candidates(Circle(0, 0, 2), Circle(3, 0, 2));
    EXPECT_NEAR(std::fabs(crossing[0].start.y), 2.0, 1e-12);
    EXPECT_NEAR(crossing[0].start.y + crossing[1].start.y, 0.0, 1e-12);
    // From the point on the circle: the point itself.
    const SEGMENT2D on = CTangentCommand::Candidates(Point(3, 0), Circle(0, 0, 3))[0];
    EXPECT_TRUE(Same(on.start, on.end));
}

class TangentCommandTest : public EditingTest {
protected:
    TangentCommandTest()
    {
        circle = CreateCircleObject(window, 4, "CONTINUOUS", {30, 20}, 2.0)->GetId();
        otherCircle = CreateCircleObject(window, 4, "CONTINUOUS", {30, 10}, 1.0)->GetId();
        window->Regenerate();
        before = TakePlanSnapshot(*window);
    }
    CTangentCommand* StartTangent()
    {
        auto* tangent = Start<CTangentCommand>(CTangentCommand::ID_TANGENT);
        EXPECT_NE(tangent, nullptr);
        EXPECT_EQ(status.Last(), Text(CTangentCommand::IDS_ELEMENT));
        return tangent;
    }
    CDrawObject* NewLine() const
    {
        for (CDrawObject* o : window->GetObjects())
            if (o->GetId() > otherCircle)
                return o;
        return nullptr;
    }
    int32_t circle = 0, otherCircle = 0;
    PLAN_SNAPSHOT before;
};

TEST_F(TangentCommandTest, SpaceStepsFromTheSecondCandidateAndEnterCreatesTheLineShown)
{
    CTangentCommand* tangent = StartTangent();
    Click(35, 20);   // a free point
    Click(32, 20);   // on the circle
    ASSERT_TRUE(Running());
    EXPECT_EQ(status.Last(), Text(CTangentCommand::IDS_CHOOSE));
    ASSERT_EQ(tangent->GetCandidateCount(), 2u);
    const std::vector<SEGMENT2D> all =
        CTangentCommand::Candidates(Point(35, 20), Circle(30, 20, 2));
    const size_t order[] = {1, 0, 1, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Same(tangent->GetCandidate().end, all[order[i]].end)) << "step " << i;
        if (i < 3)
            Key(' ');
    }
    Move(10, 10);   // the candidate does not follow the mouse
    EXPECT_TRUE(Same(tangent->GetCandidate().end, all[0].end));
    Key(13);
    EXPECT_FALSE(Running());
    CDrawObject* line = NewLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetType(), 8);
    EXPECT_NEAR(line->X(0), 35.0, 1e-9);
    EXPECT_NEAR(line->X(1), all[0].end.x, 1e-9);
    EXPECT_NEAR(line->Y(1), all[0].end.y, 1e-9);
    EXPECT_EQ(LastGroupSize(), 1);
    ExpectUndoRedo(before, "tangent");
    window->Undo();
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
}

TEST_F(TangentCommandTest, AClickCreatesTwoCirclesGiveFourAndOtherObjectsArePoints)
{
    CTangentCommand* tangent = StartTangent();
    Click(32, 20);
    EXPECT_TRUE(Object(circle)->IsSelected());
    Click(31, 10);
    EXPECT_FALSE(Object(circle)->IsSelected());
    EXPECT_EQ(tangent->GetCandidateCount(), 4u);
    Click(0, 0);   // creates the candidate shown, wherever the click
    ASSERT_NE(NewLine(), nullptr);
    window->Undo();

    // A plan line under the click is a free point there.
    tangent = StartTangent();
    Click(3, 2);
    Click(8, 4);
    EXPECT_EQ(tangent->GetCandidateCount(), 1u);
    Key(13);
    ASSERT_NE(NewLine(), nullptr);
    EXPECT_NEAR(NewLine()->X(0), 3.0, 1e-9);
    EXPECT_NEAR(NewLine()->Y(1), 4.0, 1e-9);
    window->Undo();
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
}

TEST_F(TangentCommandTest, NoCandidateOrEscEndsWithoutChange)
{
    const int32_t top = window->GetUndoCurrent();
    StartTangent();
    Click(32, 20);
    Click(30.5, 20);   // inside the circle
    EXPECT_FALSE(Running());
    EXPECT_EQ(status.Last(), Text(CTangentCommand::IDS_NONE));
    EXPECT_FALSE(Object(circle)->IsSelected());

    for (int stage = 0; stage < 3; ++stage) {
        StartTangent();
        Key(' ');
        Key(13);
        if (stage > 0)
            Click(32, 20);
        if (stage > 1)
            Click(36, 25);
        Key(27);
        EXPECT_FALSE(Running()) << stage;
        EXPECT_FALSE(Object(circle)->IsSelected()) << stage;
    }
    EXPECT_EQ(window->GetUndoCurrent(), top);
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
}

}  // namespace
