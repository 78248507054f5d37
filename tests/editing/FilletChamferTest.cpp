// FILLET and CHAMFER: two lines joined by an arc or a bevel (crossing, apart, radius or
// distances zero, too short, parallel), two circles, an arc and a line chosen by the cursor, the
// candidates and their fitting, the settings option and the undo step of each join.

#include "CutJoinTestSupport.h"

#include "editing/ChamferCommand.h"
#include "editing/FilletCommand.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>

class FilletChamferTest : public CutJoinTest {
protected:
    FilletChamferTest() : guard({DRAFTING_DEFAULTS}) {}

    static void SetRadius(double r) { TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(DraftingField::FilletRadius, r); }
    static void SetDistances(double d1, double d2)
    {
        CRawRecord r = TheSettings().Record(DRAFTING_DEFAULTS);
        r.SetDouble(DraftingField::ChamferDistance1, d1);
        r.SetDouble(DraftingField::ChamferDistance2, d2);
    }
    // The two picks of a join; returns the command.
    template <class T>
    T* Join(int32_t id, const POINT2D& a, const POINT2D& b)
    {
        auto* command = Start<T>(id);
        EXPECT_EQ(status.Last(), Text(T::IDS_FIRST_OBJECT));
        Click(a.x, a.y);
        EXPECT_EQ(status.Last(), Text(T::IDS_SECOND_OBJECT));
        Click(b.x, b.y);
        return command;
    }

    CSettingsRecordGuard guard;
};

namespace {

struct LINE_JOIN_CASE {
    const char* name;
    bool chamfer;
    double r, d1, d2;                      // fillet radius; chamfer distances
    std::array<double, 4> a, b;            // the first and second line
    POINT2D pickA, pickB;
    std::vector<std::string> remaining;    // empty: refused, nothing changed
    const char* prompt = nullptr;          // the refusal's prompt (null: none)
};

}  // namespace

TEST_F(FilletChamferTest, TwoLinesJoinAtTheirCorner)
{
    const LINE_JOIN_CASE cases[] = {
        {"fillet 0.25, perpendicular", false, 0.25, 0, 0, {12, 20, 20, 20}, {16, 16, 16, 24}, {13, 20}, {16, 23},
         {"L 15.750 20.000 12.000 20.000 #2 CONTINUOUS", "L 16.000 20.250 16.000 24.000 #3 DASHED",
          "A 15.750 20.250 0.250 270.000 360.000 #3 CONTINUOUS"}},
        // The other quadrant: the sides picked decide.
        {"fillet 0.25, other sides", false, 0.25, 0, 0, {12, 20, 20, 20}, {16, 16, 16, 24}, {19, 20}, {16, 17},
         {"L 16.250 20.000 20.000 20.000 #2 CONTINUOUS", "L 16.000 19.750 16.000 16.000 #3 DASHED",
          "A 16.250 19.750 0.250 90.000 180.000 #3 CONTINUOUS"}},
        {"fillet, lines extended", false, 0.25, 0, 0, {12, 20, 15, 20}, {16, 21, 16, 24}, {13, 20}, {16, 23},
         {"L 15.750 20.000 12.000 20.000 #2 CONTINUOUS", "L 16.000 20.250 16.000 24.000 #3 DASHED",
          "A 15.750 20.250 0.250 270.000 360.000 #3 CONTINUOUS"}},
        {"fillet radius 0", false, 0, 0, 0, {12, 20, 20, 20}, {16, 16, 16, 24}, {13, 20}, {16, 23},
         {"L 16.000 20.000 12.000 20.000 #2 CONTINUOUS", "L 16.000 20.000 16.000 24.000 #3 DASHED"}},
        {"fillet, line too short", false, 5, 0, 0, {12, 20, 20, 20}, {16, 16, 16, 24}, {13, 20}, {16, 23}, {},
         "Fillet yarıçapı ile uygun birleştirim yapılamadı."},
        {"fillet, parallel", false, 0.25, 0, 0, {12, 20, 20, 20}, {12, 22, 20, 22}, {13, 20}, {13, 22}, {}, nullptr},
        {"chamfer 0.25 and 0.5", true, 0, 0.25, 0.5, {12, 20, 20, 20}, {16, 16, 16, 24}, {13, 20}, {16, 23},
         {"L 15.750 20.000 12.000 20.000 #2 CONTINUOUS", "L 16.000 20.500 16.000 24.000 #3 DASHED",
          "L 15.750 20.000 16.000 20.500 #2 CONTINUOUS"}},
        {"chamfer 0 and 0", true, 0, 0, 0, {12, 20, 20, 20}, {16, 16, 16, 24}, {13, 20}, {16, 23},
         {"L 16.000 20.000 12.000 20.000 #2 CONTINUOUS", "L 16.000 20.000 16.000 24.000 #3 DASHED"}},
        {"chamfer, parallel", true, 0, 0.25, 0.25, {12, 20, 20, 20}, {12, 22, 20, 22}, {13, 20}, {13, 22}, {},
         "Çizgiler paralel."},
        {"chamfer longer than the line", true, 0, 5, 0.25, {12, 20, 20, 20}, {16, 16, 16, 24}, {13, 20}, {16, 23},
         {}, "Chamfer uzaklığı çizgiden uzun."},
    };
    for (const LINE_JOIN_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrafts();
        SetRadius(c.r);
        SetDistances(c.d1, c.d2);
        const int32_t a = AddLine(c.a[0], c.a[1], c.a[2], c.a[3], 2, "CONTINUOUS");
        const int32_t b = AddLine(c.b[0], c.b[1], c.b[2], c.b[3], 3, "DASHED");
        Mark();
        const std::vector<std::string> untouched = Drafts(true);
        const int32_t undoBefore = window->GetUndoCurrent();
        status.messages.clear();
        if (c.chamfer)
            Join<CChamferCommand>(CChamferCommand::ID_CHAMFER, c.pickA, c.pickB);
        else
            Join<CFilletCommand>(CFilletCommand::ID_FILLET, c.pickA, c.pickB);
        EXPECT_FALSE(Running());
        if (c.remaining.empty()) {
            EXPECT_EQ(Drafts(true), untouched);
            EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
            EXPECT_FALSE(Object(a)->IsSelected());
            EXPECT_FALSE(Object(b)->IsSelected());
            // A report stays; the question of the ended command does not.
            EXPECT_EQ(status.Last(), c.prompt ? std::string(c.prompt) : std::string());
            continue;
        }
        EXPECT_EQ(Drafts(true), Sorted(c.remaining));
        // Captions, one deletion holding both lines, a creation per line made.
        EXPECT_EQ(LastGroupSize(), int32_t(c.remaining.size()) + 3);
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        ExpectUndoRedo(before, c.name);
    }
}

TEST_F(FilletChamferTest, SecondPickOnNothingOrTheSameObjectWaits)
{
    const int32_t a = AddLine(12, 20, 20, 20);
    AddLine(16, 16, 16, 24);
    for (int32_t id : {int32_t(CFilletCommand::ID_FILLET), int32_t(CChamferCommand::ID_CHAMFER)}) {
        SCOPED_TRACE(id);
        Start(id);
        Click(13, 20);
        EXPECT_TRUE(Object(a)->IsSelected());
        Click(30, 5);
        Click(14, 20);
        EXPECT_TRUE(Running());
        EXPECT_EQ(window->GetCommand()->GetPointCount(), 1);
        Key(27);
        EXPECT_FALSE(Running());
        EXPECT_FALSE(Object(a)->IsSelected());
    }
}

TEST_F(FilletChamferTest, TwoCirclesGetTheCandidateNearestTheSecondClick)
{
    SetRadius(1);
    const int32_t c1 = AddCircle(20, 20, 1, 6);
    const int32_t c2 = AddCircle(23, 20, 1, 7, "DASHED");
    Mark();
    Join<CFilletCommand>(CFilletCommand::ID_FILLET, {19, 20}, {22, 20.1});
    EXPECT_FALSE(Running());
    EXPECT_NE(Object(c1), nullptr);
    EXPECT_NE(Object(c2), nullptr);
    // The small arc under the upper centre, between the circles.
    EXPECT_EQ(Drafts(true), Sorted({"C 20.000 20.000 1.000 #6 CONTINUOUS", "C 23.000 20.000 1.000 #7 DASHED",
                                    "A 21.500 21.323 1.000 221.410 318.590 #7 CONTINUOUS"}));
    // Captions, an empty deletion record, the arc.
    EXPECT_EQ(LastGroupSize(), 4);
    ExpectUndoRedo(before, "two circles");
}

TEST_F(FilletChamferTest, ConcentricCirclesAndRadiusZeroEndWithoutChange)
{
    struct Case {
        const char* name;
        double r, inner;
        const char* prompt;
    };
    const Case cases[] = {
        {"concentric", 0.25, 1, nullptr},
        {"radius 0", 0, 3, "Sıfır olan fillet yarıçapı ile uygun birleştirim yapılamadı."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrafts();
        SetRadius(c.r);
        AddCircle(30, 20, 2);
        AddCircle(c.inner == 1 ? 30 : 33, 20, 1);
        const int32_t undoBefore = window->GetUndoCurrent();
        status.messages.clear();
        Join<CFilletCommand>(CFilletCommand::ID_FILLET, {30, 22}, {c.inner == 1 ? 30.0 : 33.0, 21});
        EXPECT_FALSE(Running());
        EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
        EXPECT_EQ(status.Last(), c.prompt ? std::string(c.prompt) : std::string());
    }
}

// Two circles of radius 1 three apart, R 1: only (r1 + R, r2 + R) gives centres, one each side
// of the line through the circles, each with its arc both ways round.
TEST_F(FilletChamferTest, CandidatesOfTwoCircles)
{
    CFilletCommand::WORK_RECORD c1, c2;
    c1.centre = {20, 20};
    c1.radius = 1;
    c2.centre = {23, 20};
    c2.radius = 1;
    std::vector<CFilletCommand::CANDIDATE> list;
    CFilletCommand::AddCircleCandidates(c1, c2, 1.0, list);
    ASSERT_EQ(list.size(), 4u);
    const double h = std::sqrt(4.0 - 2.25);
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(list[i].cx, 21.5, 1e-9);
        EXPECT_NEAR(std::fabs(list[i].cy - 20), h, 1e-9);
        EXPECT_EQ(list[i].flag, 1);
        EXPECT_DOUBLE_EQ(list[i].radius, 1.0);
    }
    EXPECT_NEAR(list[0].cy, list[1].cy, 1e-12);
    EXPECT_NEAR(list[0].cy, 40 - list[2].cy, 1e-9);
    // The second of a pair is the first turned round.
    EXPECT_DOUBLE_EQ(list[1].start, list[0].end);
    EXPECT_DOUBLE_EQ(list[1].end, list[0].start);
    // Each first runs from the touching point on the first circle (left) to the second.
    for (size_t i : {size_t(0), size_t(2)}) {
        const double a = list[i].start * 3.14159265358979323846 / 180.0;
        EXPECT_LT(list[i].cx + std::cos(a), 21.5) << i;
    }
    // Concentric circles give none.
    list.clear();
    c2.centre = c1.centre;
    c2.radius = 3;
    CFilletCommand::AddCircleCandidates(c1, c2, 0.5, list);
    EXPECT_TRUE(list.empty());
}

// The arc's ends and the line's ends the fillet touches, within 1e-6.
static bool Touches(const POINT2D& p, const CDrawObject& o)
{
    for (int i = 0; i < 2; ++i)
        if (std::hypot(o.X(i) - p.x, o.Y(i) - p.y) < 1e-6)
            return true;
    return false;
}

TEST_F(FilletChamferTest, ArcAndLinePreviewFollowsTheCursorAndTheThirdClickCommits)
{
    SetRadius(0.25);
    const int32_t line = AddLine(12, 14.6, 20, 14.6, 2);
    const int32_t arc = AddArc(16, 17, 2, 200, 340, 3);
    Mark();
    // The arc first: the line comes first after the ordering.
    auto* fillet = Join<CFilletCommand>(CFilletCommand::ID_FILLET, {16, 15}, {13, 14.6});
    ASSERT_TRUE(Running());
    EXPECT_EQ(fillet->GetPairKind(), CFilletCommand::PAIR_LINE_ARC);
    EXPECT_EQ(fillet->GetPointCount(), 2);
    // Parallels 0.25 off the line against the arc's circle widened by 0.25: two centres.
    ASSERT_EQ(fillet->GetCandidates().size(), 4u);
    EXPECT_NEAR(fillet->GetCandidates()[0].cy, 14.85, 1e-9);
    EXPECT_LT(fillet->GetCandidates()[0].cx, fillet->GetCandidates()[2].cx);
    // Nothing changed yet; the preview follows the cursor to the right-hand centre.
    EXPECT_NE(Object(line), nullptr);
    Move(17, 14.9);
    const CFilletCommand::CANDIDATE shown = fillet->GetFilletArc();
    EXPECT_GT(shown.cx, 16.0);
    // The side flag follows the shown candidate's place in the list: even 1, odd 0.
    const auto& list = fillet->GetCandidates();
    const auto at = std::find_if(list.begin(), list.end(), [&](const CFilletCommand::CANDIDATE& c) {
        return c.cx == shown.cx && c.cy == shown.cy && c.start == shown.start && c.end == shown.end;
    });
    ASSERT_NE(at, list.end());
    EXPECT_EQ(fillet->GetSideFlag(), (at - list.begin()) % 2 == 0);
    Click(17, 14.9);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Object(line), nullptr);
    EXPECT_EQ(Object(arc), nullptr);
    // A new line, a new arc and the fillet; the fillet's ends touch both.
    const CDrawObject* newest = Newest();
    ASSERT_EQ(newest->GetType(), OBJ_ARC);
    const auto& made = static_cast<const CArc&>(*newest);
    EXPECT_NEAR(made.GetCentre().x, shown.cx, 1e-9);
    EXPECT_NEAR(made.GetRadius(), 0.25, 1e-9);
    const POINT2D ends[2] = {{made.X(0), made.Y(0)}, {made.X(1), made.Y(1)}};
    const CDrawObject* newLine = nullptr;
    const CDrawObject* newArc = nullptr;
    for (CDrawObject* o : window->GetObjects()) {
        if (planIds.count(o->GetId()) || o == newest)
            continue;
        (o->GetType() == OBJ_LINE ? newLine : newArc) = o;
    }
    ASSERT_NE(newLine, nullptr);
    ASSERT_NE(newArc, nullptr);
    EXPECT_TRUE(Touches(ends[0], *newLine) || Touches(ends[1], *newLine));
    EXPECT_TRUE(Touches(ends[0], *newArc) || Touches(ends[1], *newArc));
    EXPECT_EQ(newLine->GetColour(), 2);
    EXPECT_EQ(newArc->GetColour(), 3);
    // Captions, two creations, the deletion, the fillet.
    EXPECT_EQ(LastGroupSize(), 6);
    ExpectUndoRedo(before, "arc and line");
}

TEST_F(FilletChamferTest, FilletSettingsOpensTheDialogAndEnterRepeatsPlainFillet)
{
    int shown = 0;
    driver.AnswerDialog([&shown](QDialog& d) {
        ++shown;
        return CScriptedModalDriver::Press(IDOK, {{10020, "0.5"}})(d);
    });
    auto* fillet = Start<CFilletCommand>(CFilletCommand::ID_FILLET_SETTINGS);
    EXPECT_EQ(shown, 1);
    EXPECT_DOUBLE_EQ(TheSettings().Record(DRAFTING_DEFAULTS).GetDouble(DraftingField::FilletRadius), 0.5);
    EXPECT_EQ(fillet->GetCommandId(), CFilletCommand::ID_FILLET);
    EXPECT_EQ(window->GetLastRepeatableCommand(), CFilletCommand::ID_FILLET);
    Key(27);
    frame.commands.clear();
    Key(13);
    EXPECT_EQ(frame.commands, (std::vector<int32_t>{CFilletCommand::ID_FILLET}));
}

TEST_F(FilletChamferTest, LinesWithCirclesAndArcsWithoutACandidateOrAtRadiusZero)
{
    struct Case {
        const char* name;
        double r;
        bool arc;                              // the circular object is an arc (200..340), else a circle
        double lineY;                          // the line runs from (12, y) to (20, y)
        POINT2D pickCircular, pickLine;
        std::vector<std::string> remaining;    // empty: nothing changed
        const char* prompt;
    };
    const Case cases[] = {
        // The parallels 0.25 off a line 4 below the circle miss it.
        {"circle, missed line", 0.25, false, 13, {16, 15}, {13, 13}, {}, "Fillet yarıçapı ile uygun birleştirim yapılamadı."},
        {"arc, missed line", 0.25, true, 13, {16, 15}, {13, 13}, {}, nullptr},
        {"arc, radius 0, no crossing", 0, true, 13, {16, 15}, {13, 13}, {}, nullptr},
        {"circle, radius 0, no crossing", 0, false, 13, {16, 15}, {13, 13}, {},
         "Sıfır olan fillet yarıçapı ile uygun birleştirim yapılamadı."},
        // The line through the centre: the crossing nearer the line's pick; the arc reaches it
        // from the start (the pick lies half-way).
        {"arc, radius 0, crossing", 0, true, 17, {16, 15}, {13, 17},
         {"L 14.000 17.000 12.000 17.000", "A 16.000 17.000 2.000 180.000 340.000"}, nullptr},
        {"circle, radius 0, crossing", 0, false, 17, {16, 15}, {19.5, 17},
         {"L 18.000 17.000 20.000 17.000", "C 16.000 17.000 2.000"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrafts();
        SetRadius(c.r);
        c.arc ? AddArc(16, 17, 2, 200, 340) : AddCircle(16, 17, 2);
        AddLine(12, c.lineY, 20, c.lineY);
        Mark();
        const std::vector<std::string> untouched = Drafts();
        const int32_t undoBefore = window->GetUndoCurrent();
        status.messages.clear();
        Join<CFilletCommand>(CFilletCommand::ID_FILLET, c.pickCircular, c.pickLine);
        EXPECT_FALSE(Running());
        if (c.remaining.empty()) {
            EXPECT_EQ(Drafts(), untouched);
            EXPECT_EQ(window->GetUndoCurrent(), undoBefore);
            EXPECT_EQ(status.Last(), c.prompt ? std::string(c.prompt) : std::string());
            continue;
        }
        EXPECT_EQ(Drafts(), Sorted(c.remaining));
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        ExpectUndoRedo(before, c.name);
    }
}

// An arc that a candidate would leave without length does not fit it (the choice then passes
// on to the next nearer candidate).
TEST_F(FilletChamferTest, FitArcRefusesAnArcLeftWithoutLength)
{
    CFilletCommand fillet(window, "FILLET");
    CFilletCommand::WORK_RECORD arc;
    arc.centre = {0, 0};
    arc.radius = 2;
    arc.start = 90;
    arc.end = 180;
    // A fillet outside the arc's circle touching it at 90: with side 1 the start becomes 90
    // (touching angle 270 + 180), the arc keeps its length; a fillet touching at 180 sets the
    // start to 180, the end: no length left.
    const CFilletCommand::CANDIDATE touchingAtStart{0, 2.5, 0.5, 1, 270, 0};
    const CFilletCommand::CANDIDATE touchingAtEnd{-2.5, 0, 0.5, 1, 0, 90};
    CFilletCommand::WORK_RECORD fitted = arc;
    EXPECT_TRUE(CFilletCommand::FitArc(fitted, touchingAtStart, true));
    EXPECT_NEAR(fitted.start, 90, 1e-9);
    fitted = arc;
    EXPECT_FALSE(CFilletCommand::FitArc(fitted, touchingAtEnd, true));
    EXPECT_NEAR(fitted.start, 90, 1e-9);   // unchanged on failure
}
