// Arcs and circles converted into walls, beams and panels through the drawing window's entries:
// the chord points of each curve, the pieces made on shared joints with one side of the curve
// kept, one undo step that takes them back, and the curves left where they were.

#include "EditingTestSupport.h"

#include "architecture/Wall.h"
#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Line.h"
#include "editing/ArcConversion.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/TypeCodes.h"
#include "structure/Beam.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr double kPi = 3.14159265358979323846;

class ArcConversionTest : public EditingTest {
protected:
    // The arc through start, middle and end angles (degrees) about the centre.
    CArc* AddArc(POINT2D c, double r, double from, double through, double to)
    {
        auto arc = std::make_unique<CArc>(window);
        const auto at = [&](double a) { return POINT2D{c.x + r * std::cos(a * kPi / 180.0), c.y + r * std::sin(a * kPi / 180.0)}; };
        const POINT2D p0 = at(from), p1 = at(to), p2 = at(through);
        arc->SetVertexXY(0, p0.x, p0.y);
        arc->SetVertexXY(1, p1.x, p1.y);
        arc->SetVertexXY(2, p2.x, p2.y);
        EXPECT_TRUE(arc->FitThroughPoints());
        return static_cast<CArc*>(Take(std::move(arc)));
    }
    CCircle* AddCircle(POINT2D c, POINT2D rim)
    {
        auto circle = std::make_unique<CCircle>(window);
        circle->SetVertexXY(0, c.x, c.y);
        circle->SetVertexXY(1, rim.x, rim.y);
        circle->SetRadius(std::hypot(rim.x - c.x, rim.y - c.y));
        return static_cast<CCircle*>(Take(std::move(circle)));
    }
    CDrawObject* Take(std::unique_ptr<CDrawObject> object)
    {
        object->AssignNewId();
        CDrawObject* added = object.release();
        window->GetObjects().Add(added);
        added->ConnectNew();
        added->Regenerate();
        added->UpdateExtents();
        return added;
    }
    std::vector<CDrawObject*> OfEffectiveType(int32_t type, const std::set<int32_t>& before) const
    {
        std::vector<CDrawObject*> out;
        for (CDrawObject* object : window->GetObjects())
            if (GetEffectiveType(*object) == type && !before.count(object->GetId()))
                out.push_back(object);
        return out;
    }
    std::set<int32_t> Ids() const
    {
        std::set<int32_t> ids;
        for (CDrawObject* object : window->GetObjects())
            ids.insert(object->GetId());
        return ids;
    }
};

bool Near(const POINT2D& p, const POINT2D& q) { return std::fabs(p.x - q.x) < 1e-9 && std::fabs(p.y - q.y) < 1e-9; }

TEST_F(ArcConversionTest, ChordPointsRunCounterClockwiseFromTheStartAndCloseACircle)
{
    const POINT2D c{40, 20};
    struct Case {
        const char* what;
        CDrawObject* curve;
        int32_t pieces;
        std::vector<double> angles;   // of the expected points about c, radius 4; empty: none
    };
    auto* line = new CLine(window);
    line->AssignNewId();
    window->GetObjects().Add(line);
    const Case cases[] = {
        {"half arc in four", AddArc(c, 4, 0, 90, 180), 4, {0, 45, 90, 135, 180}},
        // The arc runs across 0 degrees: its end angle is below its start.
        {"arc across zero", AddArc(c, 4, 270, 0, 90), 2, {270, 360, 450}},
        {"circle from its rim point", AddCircle(c, {40, 24}), 4, {90, 180, 270, 360, 90}},
        {"no pieces", AddArc(c, 4, 0, 90, 180), 0, {}},
        {"circle without radius", AddCircle(c, c), 3, {}},
        {"not a curve", line, 3, {}},
    };
    for (const Case& k : cases) {
        const std::vector<POINT2D> points = CArcConversion::ChordPoints(*k.curve, k.pieces);
        ASSERT_EQ(points.size(), k.angles.size()) << k.what;
        for (size_t i = 0; i < points.size(); ++i) {
            const double a = k.angles[i] * kPi / 180.0;
            EXPECT_NEAR(points[i].x, c.x + 4 * std::cos(a), 1e-9) << k.what << " " << i;
            EXPECT_NEAR(points[i].y, c.y + 4 * std::sin(a), 1e-9) << k.what << " " << i;
        }
        // A circle's last point is its first, exactly, so that the ring closes on one joint.
        if (k.curve->GetType() == OBJ_CIRCLE && !points.empty()) {
            EXPECT_TRUE(points.back().x == points.front().x && points.back().y == points.front().y) << k.what;
        }
    }
}

TEST_F(ArcConversionTest, EntriesMakeThePiecesOnSharedJointsAsOneStep)
{
    struct Case {
        const char* what;
        int32_t id;
        int32_t mode;        // working mode the entry is offered in
        bool circle;
        const char* answer;
        int32_t pieces;      // expected
        int32_t type;        // effective type of the pieces
    };
    const Case cases[] = {
        {"circle to walls", CDrawWnd::ID_CONVERT_TO_WALL, CProject::MODE_ARCHITECTURAL, true, "8", 8, OBJ_WALL},
        {"arc to beams", CDrawWnd::ID_CONVERT_TO_BEAM, CProject::MODE_FORMWORK, false, "4", 4, OBJ_BEAM},
        {"circle to panels", CDrawWnd::ID_CONVERT_TO_PANEL, CProject::MODE_FORMWORK, true, "6", 6, OBJ_PANEL},
        // Above 360 counts as 360: a circle of 360 walls.
        {"circle to 360 walls", CDrawWnd::ID_CONVERT_TO_WALL, CProject::MODE_ARCHITECTURAL, true, "1000", 360, OBJ_WALL},
    };
    for (const Case& k : cases) {
        const POINT2D c{60, 40};
        project.SetWorkingMode(k.mode);
        CDrawObject* curve = k.circle ? static_cast<CDrawObject*>(AddCircle(c, {70, 40}))
                                      : AddArc(c, 10, 0, 90, 180);
        const std::vector<POINT2D> chords = CArcConversion::ChordPoints(*curve, k.pieces);
        const std::set<int32_t> before = Ids();
        const PLAN_SNAPSHOT start = TakePlanSnapshot(*window);
        curve->Select();
        window->RebuildSelection();
        ASSERT_TRUE(window->GetCommandState(k.id).enabled) << k.what;
        SetProjectChanged(false);
        driver.AnswerInput(true, k.answer);
        EXPECT_TRUE(window->OnWindowCommand(k.id)) << k.what;

        const std::vector<CDrawObject*> pieces = OfEffectiveType(k.type, before);
        ASSERT_EQ(int32_t(pieces.size()), k.pieces) << k.what;
        EXPECT_EQ(LastGroupSize(), 4 + k.pieces) << k.what << ": one step";
        EXPECT_TRUE(IsProjectChanged()) << k.what;
        EXPECT_FALSE(curve->IsSelected()) << k.what;
        EXPECT_EQ(window->FindObjectById(curve->GetId()), curve) << k.what << ": the curve stays";
        EXPECT_EQ(CheckPlanConsistency(*window, false), "") << k.what;

        // Every piece is one chord, and consecutive pieces share their joint: each inner
        // point's joint holds two pieces, a circle's first joint too, an arc's ends one.
        std::map<int32_t, int> piecesAtJoint;
        std::set<std::string> names;
        for (CDrawObject* piece : pieces) {
            bool onChord = false;
            for (size_t i = 0; i + 1 < chords.size(); ++i) {
                const POINT2D a{piece->X(0), piece->Y(0)}, b{piece->X(1), piece->Y(1)};
                onChord = onChord || (Near(a, chords[i]) && Near(b, chords[i + 1])) ||
                          (Near(b, chords[i]) && Near(a, chords[i + 1]));
            }
            EXPECT_TRUE(onChord) << k.what << ": " << piece->X(0) << "," << piece->Y(0);
            for (int end = 0; end < 2; ++end) {
                const CNode* joint = piece->GetNode(end);
                ASSERT_NE(joint, nullptr) << k.what;
                ++piecesAtJoint[joint->GetId()];
            }
            names.insert(piece->GetName());
        }
        int ends = 0;
        for (const auto& [joint, count] : piecesAtJoint)
            ends += count == 1 ? 1 : 0;
        EXPECT_EQ(int32_t(piecesAtJoint.size()), k.circle ? k.pieces : k.pieces + 1) << k.what;
        EXPECT_EQ(ends, k.circle ? 0 : 2) << k.what;
        if (k.type != OBJ_WALL) {
            EXPECT_EQ(int32_t(names.size()), k.pieces) << k.what << ": each member its own name";
        }

        ExpectUndoRedo(start, k.what);
        window->Undo();
        EXPECT_EQ(ComparePlans(start, TakePlanSnapshot(*window)), "") << k.what;
    }
}

TEST_F(ArcConversionTest, WallsRoundACircleKeepOneSideOfIt)
{
    // A wall with one face on the drawn line: round the circle every piece's body lies on the
    // same side, so all bodies stand equally far from the centre. Taken along the stored
    // (rightward) direction instead, half of them would flip inwards.
    CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
    r.SetDouble(WallField::Thickness, 0.3);
    r.SetDouble(WallField::Delta, 0.0);
    project.SetWorkingMode(CProject::MODE_ARCHITECTURAL);
    const POINT2D c{60, 40};
    CCircle* circle = AddCircle(c, {66, 40});
    const std::set<int32_t> before = Ids();
    circle->Select();
    window->RebuildSelection();
    driver.AnswerInput(true, "12");
    window->OnWindowCommand(CDrawWnd::ID_CONVERT_TO_WALL);
    const std::vector<CDrawObject*> walls = OfEffectiveType(OBJ_WALL, before);
    ASSERT_EQ(walls.size(), 12u);
    std::vector<double> distances;
    for (CDrawObject* wall : walls) {
        // The middle of the body's faces.
        POINT2D sum{0, 0};
        const OUTLINE_LIST& faces = wall->GetOutline();
        ASSERT_FALSE(faces.empty());
        for (const OUTLINE_SEGMENT& face : faces) {
            sum.x += (face.segment.start.x + face.segment.end.x) / double(2 * faces.size());
            sum.y += (face.segment.start.y + face.segment.end.y) / double(2 * faces.size());
        }
        distances.push_back(std::hypot(sum.x - c.x, sum.y - c.y));
    }
    const double chordMiddle = 6 * std::cos(kPi / 12);
    for (double d : distances) {
        EXPECT_NEAR(d, distances.front(), 1e-6);
        EXPECT_GT(std::fabs(d - chordMiddle), 0.1) << "the body is off the drawn line";
    }
}

TEST_F(ArcConversionTest, NothingConvertibleSelectedRecordsNothing)
{
    // A selection without arcs or circles offers the entry, but converts nothing: no empty
    // step and the project stays unchanged.
    project.SetWorkingMode(CProject::MODE_ARCHITECTURAL);
    Object(plan.lines[0])->Select();
    window->RebuildSelection();
    ASSERT_TRUE(window->GetCommandState(CDrawWnd::ID_CONVERT_TO_WALL).enabled);
    const int32_t top = window->GetUndoTop();
    SetProjectChanged(false);
    driver.AnswerInput(true, "4");
    window->OnWindowCommand(CDrawWnd::ID_CONVERT_TO_WALL);
    EXPECT_EQ(window->GetUndoTop(), top);
    EXPECT_FALSE(IsProjectChanged());
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
}

} // namespace
