/*
 * Checks how curves turn clicked points into samples and what is then drawn, moved and stored.
 * MakeCurve gives a curve its vertices and joints but no samples; these come from calling one of
 * the sampling methods or Draw, which has to happen before GetSamples is of use. Drawing runs
 * along the samples as a polyline in the curve's line type, so the tests can count or merge the
 * recorded lines. The binary record holds the vertices and the sample count, and reading it back
 * samples the curve again.
 */
#include "DraftingTestSupport.h"

#include "drafting/Curve.h"
#include "geometry/PlaneGeometry.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"

#include <algorithm>

namespace {

// Compares exactly, without a tolerance, since it is meant for curves sampled from the same points
// by the same arithmetic. The size check has to come first: std::equal reads as many elements of b
// as there are in a.
bool SamePoints(const std::vector<POINT2D>& a, const std::vector<POINT2D>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const POINT2D& p, const POINT2D& q) { return p.x == q.x && p.y == q.y; });
}

class CurveTest : public DraftingTest {
protected:
    // Builds the curve as clicks would, one vertex and one joint for each point. The joints are
    // made but the curve is not attached to them; that takes Rejoin. The returned reference is to
    // the object handed to the window.
    CCurve& MakeCurve(int32_t kind, const std::vector<POINT2D>& clicks)
    {
        auto curve = std::make_unique<CCurve>(&window, kind);
        curve->AssignNewId();
        // A new curve already has two vertices, which would otherwise stand in front of the
        // clicked ones.
        curve->RemoveVertices(curve->GetVertexCount());
        for (const POINT2D& p : clicks)
            curve->AppendVertex(p.x, p.y, 0.0);
        for (int i = 0; i < int(clicks.size()); ++i)
            curve->ConnectVertexToNode(i);
        CCurve& result = *curve;
        window.GetObjects().Add(curve.release());
        return result;
    }
    // The index of the sample nearest to the point, and its distance.
    static std::pair<size_t, double> Nearest(const std::vector<POINT2D>& samples, POINT2D p)
    {
        // Needs at least one sample, as samples[best] is read in any case. The strict comparison
        // keeps the earlier of two equally near samples.
        size_t best = 0;
        for (size_t i = 1; i < samples.size(); ++i)
            if (Distance2D(samples[i], p) < Distance2D(samples[best], p))
                best = i;
        return {best, Distance2D(samples[best], p)};
    }
    // The x ranges that solid lines along the x axis cover, touching ranges merged.
    std::vector<std::pair<double, double>> CoveredRanges() const
    {
        // Takes the x values of both ends, args[0] and args[2], and ignores y, so it suits lines
        // along the x axis only. A dash drawn as 0 to 0.05 and 0.05 to 0.5 comes out as the one
        // range 0 to 0.5, whichever way the lines ran.
        std::vector<std::pair<double, double>> ranges;
        for (const RECORDED_CALL& call : device.CallsOf("DrawSolidLine"))
            ranges.push_back({std::min(call.args[0], call.args[2]),
                              std::max(call.args[0], call.args[2])});
        std::sort(ranges.begin(), ranges.end());
        std::vector<std::pair<double, double>> merged;
        for (const auto& r : ranges) {
            // Because the ranges are sorted by their start, comparing with the last merged one is
            // enough. The 1e-9 bridges rounding where two pieces meet, and the max keeps the
            // longer end when one range lies inside another.
            if (!merged.empty() && r.first <= merged.back().second + 1e-9)
                merged.back().second = std::max(merged.back().second, r.second);
            else
                merged.push_back(r);
        }
        return merged;
    }
};

}  // namespace

TEST_F(CurveTest, VertexCountLimits)
{
    EXPECT_FALSE(CCurve::IsVertexCountAllowed(CURVE_BEZIER, 2));
    EXPECT_TRUE(CCurve::IsVertexCountAllowed(CURVE_BEZIER, 3));
    EXPECT_TRUE(CCurve::IsVertexCountAllowed(CURVE_NURBS, 30));
    EXPECT_FALSE(CCurve::IsVertexCountAllowed(CURVE_CLOSED_NURBS, 31));
    // A closed Bezier polygon repeats its first vertex.
    EXPECT_TRUE(CCurve::IsVertexCountAllowed(CURVE_CLOSED_BEZIER, 29));
    EXPECT_FALSE(CCurve::IsVertexCountAllowed(CURVE_CLOSED_BEZIER, 30));

    // A new curve has two vertices, fewer than a Bezier curve may end up with, because the rest
    // are added while it is being drawn. It has no samples until it is sampled.
    CCurve curve(&window, CURVE_NURBS);
    EXPECT_EQ(curve.GetType(), OBJ_CURVE);
    EXPECT_EQ(curve.GetVertexCount(), 2);
    EXPECT_EQ(curve.GetNodeCount(), 2);
    EXPECT_EQ(curve.GetDrawPriority(), 2);
    EXPECT_EQ(curve.GetKind(), CURVE_NURBS);
    EXPECT_EQ(curve.GetSampleCount(), 0);
}

TEST_F(CurveTest, BezierRunsFromTheFirstToTheSecondClick)
{
    // The second click is the end point and the third shapes the curve, so the control polygon
    // runs (0, 0), (5, 10), (10, 0).
    CCurve& curve = MakeCurve(CURVE_BEZIER, {{0, 0}, {10, 0}, {5, 10}});
    curve.SampleBezier();
    const std::vector<POINT2D>& s = curve.GetSamples();
    ASSERT_EQ(curve.GetSampleCount(), 30);
    ASSERT_EQ(s.size(), 30u);
    EXPECT_NEAR_POINT(s.front(), 0, 0);
    EXPECT_NEAR_POINT(s.back(), 10, 0);
    // It bulges towards the third click: at most half its height.
    double top = 0.0;
    for (const POINT2D& p : s)
        top = std::max(top, p.y);
    // For this polygon y = 20t(1 - t), which reaches 5 at t = 0.5. The samples need not hit the
    // peak itself, so the lower bound is a little less.
    EXPECT_GT(top, 4.9);
    EXPECT_LE(top, 5.0);

    // A last click repeating the one before is left out of the polygon.
    CCurve& repeated = MakeCurve(CURVE_BEZIER, {{0, 0}, {10, 0}, {5, 10}, {5, 10}});
    repeated.SampleBezier();
    // Four vertices, but three in the polygon, hence 30 samples and not 40.
    EXPECT_EQ(repeated.GetSampleCount(), 30);
    EXPECT_TRUE(SamePoints(repeated.GetSamples(), s));

    // Closed: back to the first click; 10 samples per vertex and one more span.
    CCurve& closed = MakeCurve(CURVE_CLOSED_BEZIER, {{0, 0}, {10, 0}, {5, 10}});
    closed.SampleClosedBezier();
    // The closing point counts as a fourth vertex: 4 * 10 = 40.
    ASSERT_EQ(closed.GetSampleCount(), 40);
    EXPECT_NEAR_POINT(closed.GetSamples().front(), 0, 0);
    EXPECT_NEAR_POINT(closed.GetSamples().back(), 0, 0);
}

TEST_F(CurveTest, NurbsPassesThroughTheClicksInOrder)
{
    CCurve& curve = MakeCurve(CURVE_NURBS, {{0, 0}, {10, 0}, {5, 10}});
    curve.SampleNurbs();
    const std::vector<POINT2D>& s = curve.GetSamples();
    // The spline kinds take ten samples for each point they pass through and two more: 32 for
    // three points, 42 once a closing point is added.
    ASSERT_EQ(curve.GetSampleCount(), 32);
    EXPECT_EQ(s.front().x, 0.0);
    EXPECT_EQ(s.back().x, 5.0);
    EXPECT_EQ(s.back().y, 10.0);
    const auto [index, distance] = Nearest(s, {10, 0});
    EXPECT_LT(distance, 0.1);
    // The second click must be met somewhere in the middle of the samples. In a Bezier curve of
    // the same clicks it would be the end.
    EXPECT_GT(index, 5u);
    EXPECT_LT(index, 26u);

    // Closed: the last sample is exactly the first vertex.
    CCurve& closed = MakeCurve(CURVE_CLOSED_NURBS, {{0.3, 0.7}, {10, 0}, {5, 10}});
    closed.SampleClosedNurbs();
    ASSERT_EQ(closed.GetSampleCount(), 42);
    // 0.3 and 0.7 have no exact binary form, so a last sample that was calculated could be
    // slightly off. Exact equality shows that the vertex itself is stored there, while the first
    // sample need only be near.
    EXPECT_EQ(closed.GetSamples().back().x, 0.3);
    EXPECT_EQ(closed.GetSamples().back().y, 0.7);
    EXPECT_NEAR_POINT(closed.GetSamples().front(), 0.3, 0.7);
}

TEST_F(CurveTest, EqualClicksAreKeptApartForTheInterpolationOnly)
{
    // Inner repeat: separated by 0.01 for the spline, stored as clicked.
    CCurve& curve = MakeCurve(CURVE_NURBS, {{0, 0}, {5, 5}, {5, 5}, {10, 0}});
    curve.SampleNurbs();
    ASSERT_EQ(curve.GetSampleCount(), 42);
    for (const POINT2D& p : curve.GetSamples())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // The shift is made for the spline alone; the stored vertex must keep the clicked value, or it
    // would move away from its joint.
    EXPECT_EQ(curve.X(2), 5.0);
    EXPECT_LT(Nearest(curve.GetSamples(), {5.01, 5.01}).second, 0.2);

    // A repeated last click is left out, but the last sample is still that click.
    CCurve& tail = MakeCurve(CURVE_NURBS, {{0, 0}, {5, 5}, {10, 0}, {10, 0}});
    tail.SampleNurbs();
    // The three distinct clicks give 32 samples; the fourth would have made it 42.
    EXPECT_EQ(tail.GetSampleCount(), 32);
    EXPECT_EQ(tail.GetSamples().back().x, 10.0);

    // Closed with a repeated last click: the closing point takes its place.
    CCurve& closed = MakeCurve(CURVE_CLOSED_NURBS, {{0, 0}, {5, 5}, {10, 0}, {10, 0}});
    closed.SampleClosedNurbs();
    // The closing point replaces the repeated click, leaving four points and 42 samples, where
    // four distinct clicks would give 52.
    EXPECT_EQ(closed.GetSampleCount(), 42);
    EXPECT_EQ(closed.GetSamples().back().x, 0.0);

    // Clicks all at one place make no spline and no samples, and nothing breaks.
    CCurve& dot = MakeCurve(CURVE_NURBS, {{1, 1}, {1, 1}, {1, 1}});
    // Draw samples the curve itself. The result may well be empty, in which case the loop below
    // has nothing to check.
    dot.Draw();
    for (const POINT2D& p : dot.GetSamples())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(CurveTest, DrawsItsSamplesInItsLineType)
{
    CCurve& curve = MakeCurve(CURVE_BEZIER, {{0, 0}, {10, 0}, {5, 10}});
    curve.SetColour(6);
    curve.SetLineThickness(2);
    curve.Draw();
    ASSERT_FALSE(device.Calls().empty());
    EXPECT_EQ(device.Calls()[0].op, "ApplyPen");
    // The first value is the colour and the last the line thickness set above.
    EXPECT_EQ(device.Calls()[0].args, (std::vector<double>{6, 0, 2}));
    // 30 samples are joined by 29 lines.
    EXPECT_EQ(device.CallsOf("DrawSolidLine").size(), 29u);

    // The line type "NULL" draws nothing.
    device.Clear();
    curve.DrawPolylineInLineType(curve.GetSamples().data(), curve.GetSampleCount(), "NULL");
    EXPECT_TRUE(device.Calls().empty());

    // The rubber band: straight while the curve has two vertices, the samples after.
    CCurve starting(&window, CURVE_NURBS);
    // Vertex 0 is still at the origin, so the rubber band is the single line from there to (3, 4).
    starting.SetVertexXY(1, 3, 4);
    device.Clear();
    starting.DrawRubberBand();
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_EQ(device.Calls()[0].args, (std::vector<double>{0, 0, 3, 4}));
    device.Clear();
    curve.DrawRubberBand();
    EXPECT_EQ(device.CallsOf("DrawSolidLine").size(), size_t(curve.GetSampleCount() - 1));

    // Grips at every vertex.
    device.Clear();
    curve.DrawGrips();
    EXPECT_EQ(GripCentres().size(), 3u);
}

TEST_F(CurveTest, DashPatternRunsOnAcrossCorners)
{
    // Serves only to call DrawPolylineInLineType; the points drawn are the ones passed in, not its
    // own vertices.
    CCurve& curve = MakeCurve(CURVE_BEZIER, {{0, 0}, {10, 0}, {5, 10}});
    // The same stretch of the x axis in one piece and in uneven pieces.
    const std::vector<POINT2D> whole = {{0, 0}, {7.3, 0}};
    // Corners at irregular distances, some very close together. A pattern that began afresh at
    // each corner would already be out of step after x = 0.05.
    const std::vector<POINT2D> pieces = {{0, 0}, {0.05, 0}, {1.1, 0}, {1.13, 0}, {4, 0}, {7.3, 0}};
    for (const char* name : {"DASHED", "DASHDOT", "BORDER2", "CENTER"}) {
        SCOPED_TRACE(name);
        device.Clear();
        curve.DrawPolylineInLineType(whole.data(), int(whole.size()), name);
        const auto once = CoveredRanges();
        device.Clear();
        curve.DrawPolylineInLineType(pieces.data(), int(pieces.size()), name);
        const auto split = CoveredRanges();
        // More than two separate ranges show that there really are gaps. Without this, a pattern
        // drawn as one solid line would pass the comparison.
        ASSERT_GT(once.size(), 2u);
        ASSERT_EQ(split.size(), once.size());
        for (size_t i = 0; i < once.size(); ++i) {
            EXPECT_NEAR(split[i].first, once[i].first, 1e-9);
            EXPECT_NEAR(split[i].second, once[i].second, 1e-9);
        }
    }
    // Solid types draw each piece whole.
    device.Clear();
    curve.DrawPolylineInLineType(pieces.data(), int(pieces.size()), "CONTINUOUS");
    EXPECT_EQ(device.CallsOf("DrawSolidLine").size(), pieces.size() - 1);
}

TEST_F(CurveTest, JointsOfTheClicks)
{
    CCurve& curve = MakeCurve(CURVE_BEZIER, {{0, 0}, {4, 0}, {2, 3}});
    // Making the joints marks them active, without attaching the curve.
    CNode* first = curve.GetNode(0);
    ASSERT_NE(first, nullptr);
    // The flag is cleared so that the next call can be seen to set it again. That call must also
    // return the node already there, not make a second one at the same place.
    first->SetFlags(NODEF_ACTIVE, false);
    EXPECT_EQ(curve.ConnectVertexToNode(0), first);
    EXPECT_TRUE(first->IsActive());
    EXPECT_TRUE(first->GetList(NODE_LIST_OTHERS).empty());
    curve.Rejoin();
    EXPECT_EQ(first->GetList(NODE_LIST_OTHERS), std::vector<int32_t>{curve.GetId()});

    // The last clicked vertex is the one before the vertex following the cursor.
    EXPECT_FALSE(curve.DiffersFromLastPoint(4, 0));
    EXPECT_TRUE(curve.DiffersFromLastPoint(4, 0.001));

    // Following stops at the first joint that is gone.
    curve.GetNode(0)->SetPosition(-1, 0);
    curve.GetNode(2)->SetPosition(2, 5);
    // No node has this id. Vertex 0 is therefore updated to x = -1, and vertex 2 keeps y = 3
    // although its own joint has gone to 5.
    curve.SetNodeId(1, 9999);
    curve.FollowNodes();
    EXPECT_EQ(curve.X(0), -1.0);
    EXPECT_EQ(curve.Y(2), 3.0);
}

TEST_F(CurveTest, MoveAndRotateCarryTheSamplesAlong)
{
    CCurve& curve = MakeCurve(CURVE_NURBS, {{0, 0}, {4, 0}, {2, 3}});
    curve.Draw();
    // A copy, not a reference, because the later Draw calls may fill the curve's samples anew.
    const std::vector<POINT2D> before = curve.GetSamples();
    curve.Move(1, -2, false);
    curve.Draw();
    ASSERT_EQ(curve.GetSamples().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR_POINT(curve.GetSamples()[i], before[i].x + 1, before[i].y - 2);
    const POINT2D centre{1, -2};
    // Half a turn about (1, -2) takes (x, y) to (2 - x, -4 - y). The third vertex, moved from (2,
    // 3) to (3, 1), lands on (-1, -5); a sample, already shifted by (1, -2), becomes (1 - x, -2 -
    // y) in terms of its first position.
    curve.Rotate(180, &centre);
    curve.Draw();
    EXPECT_NEAR_POINT(curve.GetVertexPoints()[2], -1, -5);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR_POINT(curve.GetSamples()[i], 1 - before[i].x, -2 - before[i].y);
}

TEST_F(CurveTest, BinaryRecordRoundTripsByteExact)
{
    CCurve& curve = MakeCurve(CURVE_CLOSED_NURBS, {{0, 0}, {4, 0}, {2, 3}, {1, 1}});
    curve.SetLineType(FindLineType("DASHED2"));
    curve.SetLineThickness(3);
    // Samples the curve before writing, so that the record holds a real count: four clicks and the
    // closing point give 5 * 10 + 2 = 52.
    curve.Draw();
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { curve.Write(&f, nullptr); });
    const auto base = WrittenBody([&](ZEL_FILE& f) { curve.WriteBase(f); });
    // After the base part come line type name, kind, sample count and thickness. The sample points
    // themselves are not stored, which is why the reader has to work them out again.
    EXPECT_EQ(bytes, CByteBuilder().Append(base).String("DASHED2").Int(CURVE_CLOSED_NURBS).Int(52).Int(3).bytes);
    // The key=value file gets nothing.
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { curve.Write(nullptr, &f); }), "");

    ZEL_FILE in = ReaderOver(bytes);
    auto back = CCurve::ReadFromFile(in, &window, OBJ_CURVE);
    ASSERT_NE(back, nullptr);
    // The reader must consume exactly its own record, or the next object in a file would be read
    // from the wrong place.
    EXPECT_EQ(in.BytesLeft(), 0u);
    auto& typed = static_cast<CCurve&>(*back);
    EXPECT_EQ(typed.GetKind(), CURVE_CLOSED_NURBS);
    // Read curves are sampled at once.
    EXPECT_TRUE(SamePoints(typed.GetSamples(), curve.GetSamples()));
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);
}

TEST_F(CurveTest, RecordsOutsideTheVertexRangeAreRepaired)
{
    struct Case {
        int32_t kind;
        int stored;
        int kept;
    };
    // Too few vertices are filled up to 3 and too many are cut to 30, or to 29 for a closed Bezier
    // curve, which needs room for its closing point. The unknown kind 7 is also cut to 30.
    for (const Case c : {Case{CURVE_BEZIER, 2, 3}, Case{CURVE_NURBS, 0, 3}, Case{CURVE_NURBS, 35, 30},
                         Case{CURVE_CLOSED_BEZIER, 30, 29}, Case{7, 40, 30}}) {
        SCOPED_TRACE(c.stored);
        CCurve curve(&window, c.kind);
        // AppendVertex does not enforce the limits, which lets the test write records outside
        // them. Using the index as x makes the surviving vertices recognisable, and the varying y
        // keeps them off one straight line.
        curve.RemoveVertices(curve.GetVertexCount());
        for (int i = 0; i < c.stored; ++i)
            curve.AppendVertex(i, (i * i) % 7, 0);
        const auto bytes = WrittenBody([&](ZEL_FILE& f) { curve.Write(&f, nullptr); });
        ZEL_FILE in = ReaderOver(bytes);
        auto back = CCurve::ReadFromFile(in, &window, OBJ_CURVE);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetVertexCount(), c.kept);
        EXPECT_EQ(back->GetNodeCount(), c.kept);
        // With nothing stored there is no original vertex to compare, and the index would be -1.
        // Otherwise 35 vertices cut to 30 must end with number 29, and 2 filled up to 3 must still
        // have x = 1 at index 1.
        if (c.stored > 0) {
            const int last = std::min(c.stored, c.kept) - 1;
            EXPECT_EQ(back->X(last), double(last));
        }
        device.Clear();
        back->Draw();
        back->DrawRubberBand();
        // An unknown kind has no samples and draws nothing.
        if (c.kind == 7)
            EXPECT_TRUE(device.CallsOf("DrawSolidLine").empty());
        else
            EXPECT_FALSE(device.CallsOf("DrawSolidLine").empty());
    }
}

TEST_F(CurveTest, DamagedRecordsFailCleanly)
{
    CCurve& curve = MakeCurve(CURVE_BEZIER, {{0, 0}, {4, 0}, {2, 3}});
    const auto record = WrittenBody([&](ZEL_FILE& f) { curve.Write(&f, nullptr); });
    const auto list = CByteBuilder().Int(1).Int(OBJ_CURVE).Append(record).bytes;
    auto read = [this](ZEL_FILE& f) {
        // Drawing what was read matters as much as reading it: a changed byte can still give an
        // acceptable record with odd coordinates, and those first pass through the drawing code
        // here.
        CDrawObjectSet set;
        const bool ok = ReadObjectList(f, &window, false, &set, nullptr);
        for (CDrawObject* object : set)
            object->Draw();
        return ok;
    };
    // The result must equal the full length of the list, the point at which nothing is cut off.
    EXPECT_EQ(TruncateAtEveryLength(list, read), list.size());
    FlipEveryByte(list, read);
}
