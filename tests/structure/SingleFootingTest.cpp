// Single footings: placement against the column's box, inner frame and slope lines, following
// a turned or resized column, hiding tie-beam and panel lines, labels, records and faces.

#include "structure/StructureTestSupport.h"

#include "model/GpdFile.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/ZelTestSupport.h"
#include "platform/LittleEndian.h"
#include "render/FaceModel.h"
#include "structure/Beam.h"
#include "structure/SingleFooting.h"
#include "support/FormatTestSupport.h"

#include <cstring>

namespace {

// These tests build a column and a footing under it, bring the footing up to date and compare its
// geometry, drawing calls, written records and section faces with numbers worked out by hand. A
// footing takes its position and turn from its parent column, so a test that changes the column
// calls the column's Rejoin first and the footing's FinishGeometry after it. The outline made
// there is what the colour counts, the drawing checks and the tie-beam cuts look at. Counts of
// outline pieces tell which kinds of line exist, while lengths tell how much of them stays
// visible.
class SingleFootingTest : public StructureTest {
protected:
    // A footing of the defaults under the column, brought up to date.
    CSingleFooting& MakeFooting(CColumn& column, int32_t placement, int32_t position,
                                double width = 1.5, double height = 1.5)
    {
        // The window's object list receives the raw pointer, and the tests don't delete the
        // footing themselves.
        auto* footing = new CSingleFooting(window);
        footing->AssignNewId();
        footing->SetPlacement(placement, position);
        footing->SetWidth(width);
        footing->SetHeight(height);
        footing->AddParent(column, true);
        window->GetObjects().Add(footing);
        // Comes last because the offsets follow from placement, size and the parent column
        // together. A test that changes one of these afterwards has to call FinishGeometry again
        // before it reads corners or outline.
        footing->FinishGeometry();
        return *footing;
    }

    static int CountColour(const CSingleFooting& footing, int32_t colour)
    {
        // Counts visible pieces whose edge has the given colour. It counts pieces and not whole
        // lines, so a line split by a cut could count more than once; the tests that use it have a
        // column and footings, but no beams.
        int n = 0;
        for (const OUTLINE_SEGMENT& piece : footing.GetOutline())
            n += piece.visible && piece.edge == colour ? 1 : 0;
        return n;
    }
};

TEST_F(SingleFootingTest, PlacementTableOfModesAndPositions)
{
    // The eccentric rows of the table expect these two values as distances from the column box, so
    // they are set before the first footing is made.
    CRawRecord r = TheSettings().Record(FOOTING_DEFAULTS);
    r.SetDouble(FootingField::EccentricityX, 0.1);
    r.SetDouble(FootingField::EccentricityY, 0.2);
    // Column box 0.5 by 0.25 with its top-left corner at (0, 0); footing 1.5 by 1.0.
    CColumn& column = MakeColumn(0.25, -0.125, 0.5, 0.25, 0.25, 0.125);
    // W and H are the footing's sides, dx and dy the column's. The offsets run from the footing's
    // top-left corner to that of the column box, so each lies between 0 (flush left or top) and W
    // - dx = 1.0 or H - dy = 0.75 (flush right or bottom).
    const double W = 1.5, H = 1.0, dx = 0.5, dy = 0.25;
    struct CASE {
        int32_t placement;
        double x[4];
        double y[4];
    };
    // Mode 0 centres whatever the position is. Mode 1 goes round the corners from the top left,
    // mode 2 round the middles of the sides from the left. Mode 3 is mode 1 drawn inwards by the
    // eccentricities: position 2 gives 1.5 - 0.5 - 0.1 = 0.9 and 1.0 - 0.25 - 0.2 = 0.55.
    const CASE cases[] = {
        {0, {(W - dx) / 2, (W - dx) / 2, (W - dx) / 2, (W - dx) / 2},
            {(H - dy) / 2, (H - dy) / 2, (H - dy) / 2, (H - dy) / 2}},
        {1, {0, W - dx, W - dx, 0}, {0, 0, H - dy, H - dy}},
        {2, {0, (W - dx) / 2, W - dx, (W - dx) / 2}, {(H - dy) / 2, 0, (H - dy) / 2, H - dy}},
        {3, {0.1, W - dx - 0.1, W - dx - 0.1, 0.1}, {0.2, 0.2, H - dy - 0.2, H - dy - 0.2}},
    };
    for (const CASE& c : cases)
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(testing::Message() << "placement " << c.placement << " position " << p);
            CSingleFooting& footing = MakeFooting(column, c.placement, p, W, H);
            // The eccentric mode keeps its offsets on updates: apply them once.
            if (c.placement == CSingleFooting::PLACE_ECCENTRIC) {
                footing.ApplyPlacement(dx, dy);
                footing.FinishGeometry();
            }
            EXPECT_NEAR(footing.GetDeltaX(), c.x[p], 1e-12);
            EXPECT_NEAR(footing.GetDeltaY(), c.y[p], 1e-12);
            // With the column's top-left corner at the origin, corner 0 is simply (-DeltaX,
            // DeltaY), as y grows upwards. Mode 1, position 1 puts it at (-1.0, 0) and corner 2 at
            // (0.5, -1.0), so the footing's right edge meets the column's right edge.
            EXPECT_POINT(POINT2D(footing.X(0), footing.Y(0)), -c.x[p], c.y[p]);
            EXPECT_POINT(POINT2D(footing.X(2), footing.Y(2)), W - c.x[p], -H + c.y[p]);
        }
    // Out-of-table values keep the offsets.
    CSingleFooting& odd = MakeFooting(column, 0, 0, W, H);
    odd.SetPlacement(7, 0);
    // 0.3 is none of the x offsets in the table, so finding it again shows that no row was
    // applied.
    odd.SetDeltaX(0.3);
    odd.ApplyPlacement(dx, dy);
    EXPECT_EQ(odd.GetDeltaX(), 0.3);
    // Here the mode is in the table but the position is one past the last, 3.
    odd.SetPlacement(1, 4);
    odd.ApplyPlacement(dx, dy);
    EXPECT_EQ(odd.GetDeltaX(), 0.3);
}

TEST_F(SingleFootingTest, InnerFrameFlagsAndSlopeLines)
{
    // Puts the top-left corner of the column box at (0, 0) and the bottom-right at (0.5, -0.5).
    // The inner frame lies 0.05 outside that box, hence corners such as (-0.05, 0.05) and (0.55,
    // -0.55).
    CColumn& column = MakeColumn(0.25, -0.25, 0.5, 0.5, 0.25, 0.25);
    CSingleFooting& centred = MakeFooting(column, 0, 0);
    EXPECT_NEAR(centred.GetDeltaX(), 0.5, 1e-12);
    EXPECT_NEAR(centred.GetDeltaY(), 0.5, 1e-12);
    EXPECT_TRUE(centred.HasLeftLine() && centred.HasRightLine() && centred.HasTopLine() &&
                centred.HasBottomLine());
    EXPECT_POINT(centred.GetInnerCorner(0), -0.05, 0.05);
    EXPECT_POINT(centred.GetInnerCorner(1), 0.55, 0.05);
    EXPECT_POINT(centred.GetInnerCorner(2), 0.55, -0.55);
    EXPECT_POINT(centred.GetInnerCorner(3), -0.05, -0.55);
    // Both colours start out as 235, so they are set apart here to let the counts tell inner lines
    // from slope lines. FinishGeometry has to run again before the outline carries them.
    centred.SetInnerColour(40);
    centred.SetLineColour(50);
    centred.FinishGeometry();
    // Four outer edges, four sides of the inner frame and four slope lines from corner to corner.
    EXPECT_EQ(centred.GetOutline().size(), 12u);
    EXPECT_EQ(CountColour(centred, 40), 4);
    EXPECT_EQ(CountColour(centred, 50), 4);

    // Flush left and top, the footing has no room for an inner line on those two sides. Two inner
    // lines remain, and the one slope line runs where both of them meet, at the bottom right.
    CSingleFooting& corner = MakeFooting(column, 1, 0);
    EXPECT_FALSE(corner.HasLeftLine());
    EXPECT_FALSE(corner.HasTopLine());
    EXPECT_TRUE(corner.HasRightLine() && corner.HasBottomLine());
    corner.SetInnerColour(40);
    corner.SetLineColour(50);
    corner.FinishGeometry();
    EXPECT_EQ(CountColour(corner, 40), 2);
    ASSERT_EQ(CountColour(corner, 50), 1);
    // Relies on slope lines going into the outline last; here the single one is at the back. It
    // starts at the footing's corner and ends at the inner one.
    const OUTLINE_SEGMENT& slope = corner.GetOutline().back();
    EXPECT_POINT(slope.segment.start, corner.X(2), corner.Y(2));
    EXPECT_POINT(slope.segment.end, 0.55, -0.55);

    // Equal heights: no slope lines, but the faces still run to the inner frame.
    centred.SetHeightBySide(0.4);
    centred.FinishGeometry();
    EXPECT_EQ(CountColour(centred, 50), 0);
    EXPECT_EQ(centred.GetOutline().size(), 8u);

    // Without the inner frame no inner lines, the frame is the column box itself.
    centred.SetDrawInner(false);
    // The side height goes back to 0.3 so that the slope lines are not suppressed by equal heights
    // while the inner frame is switched off.
    centred.SetHeightBySide(0.3);
    centred.FinishGeometry();
    EXPECT_EQ(CountColour(centred, 40), 0);
    EXPECT_POINT(centred.GetInnerCorner(0), 0.0, 0.0);
}

TEST_F(SingleFootingTest, FollowsATurnedColumnAndKeepsLinesWhenNotLarger)
{
    CColumn& column = MakeColumn(0, 0, 0.5, 0.5, 0.25, 0.25);
    CSingleFooting& footing = MakeFooting(column, 0, 0);
    EXPECT_POINT(POINT2D(footing.X(0), footing.Y(0)), -0.75, 0.75);
    // A quarter turn takes (x, y) to (-y, x), so corner 0 goes from (-0.75, 0.75) to (-0.75,
    // -0.75). The inner corner turns with it, from (-0.3, 0.3) to (-0.3, -0.3).
    column.SetPlanAngle(90);
    column.Rejoin();
    footing.FinishGeometry();
    EXPECT_DOUBLE_EQ(footing.GetPlanAngle(), 90.0);
    // The top-left corner turns to the bottom-left.
    EXPECT_POINT(POINT2D(footing.X(0), footing.Y(0)), -0.75, -0.75);
    EXPECT_POINT(footing.GetInnerCorner(0), -0.3, -0.3);

    // A column as wide as the footing: vertices and lines stay as they were.
    const std::vector<POINT2D> before = footing.GetVertexPoints();
    const size_t lines = footing.GetOutline().size();
    column.SetPlanAngle(0);
    column.SetRectangle(1.5, 0.5, 0.75, 0.25);
    column.Rejoin();
    footing.FinishGeometry();
    for (int i = 0; i < 4; ++i)
        EXPECT_POINT(POINT2D(footing.X(i), footing.Y(i)), before[size_t(i)].x, before[size_t(i)].y);
    EXPECT_EQ(footing.GetOutline().size(), lines);
    // The column must be strictly narrower than the footing: 1.5 in 1.5 is refused, 1.4 passes.
    EXPECT_FALSE(footing.FitsColumn(1.5, 0.5));
    EXPECT_TRUE(footing.FitsColumn(1.4, 0.5));

    // Moving the footing alone is undone by the next update.
    footing.Move(2, 3, false);
    // The stored column origin moves along with the footing, from (0, 0) to (2, 3), although the
    // column itself has stayed where it was.
    EXPECT_POINT(footing.GetColumnOrigin(), 2.0, 3.0);
    // Back to a size that fits, so the update works again. Corner 0 at (-0.75, 0.75) shows that
    // both the move by (2, 3) and the old quarter turn are gone.
    column.SetRectangle(0.5, 0.5, 0.25, 0.25);
    column.Rejoin();
    footing.FinishGeometry();
    EXPECT_POINT(POINT2D(footing.X(0), footing.Y(0)), -0.75, 0.75);
    // A point inside the footing; all three snaps are expected to turn it down.
    POINT2D p{0.1, 0.1};
    EXPECT_FALSE(footing.SnapMidpoint(&p, false) || footing.SnapEndpoint(&p, false) ||
                 footing.SnapNearest(&p, false));
}

TEST_F(SingleFootingTest, LabelsAndDrawing)
{
    CColumn& column = MakeColumn(0, 0, 0.5, 0.5, 0.25, 0.25);
    CSingleFooting& footing = MakeFooting(column, 0, 0);
    EXPECT_EQ(footing.GetName(), "T1");
    // Both sides and the height at the column in hundredths: 1.5, 1.5 and 0.4. The edge height of
    // 0.3 does not appear.
    EXPECT_EQ(footing.GetSizeText(), "150/150/40");
    // The name stands 0.3 to the left of the top-left corner and the size text starts at the
    // top-right one, both 0.05 above the edge.
    EXPECT_POINT(footing.GetNameLabelPoint(), -0.75 - 0.3, 0.75 + 0.05);
    EXPECT_POINT(footing.GetSizeLabelPoint(), 0.75, 0.75 + 0.05);
    device.Clear();
    footing.Draw();
    const auto texts = device.CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "T1");
    EXPECT_EQ(texts[1].text, "150/150/40");
    // One call for each outline piece holds because no beam meets this column, so no piece is
    // hidden.
    EXPECT_EQ(device.CallsOf("DrawSolidLine").size(), footing.GetOutline().size());
    window->GetStructureDisplay().footingNames = 0;
    window->GetStructureDisplay().footingSizes = 0;
    device.Clear();
    footing.Draw();
    EXPECT_TRUE(device.CallsOf("DrawText").empty());
    // The rubber band draws the plan lines only.
    device.Clear();
    footing.DrawRubberBand();
    EXPECT_EQ(device.CallsOf("DrawSolidLine").size(), 12u);
    EXPECT_TRUE(device.CallsOf("DrawText").empty());
}

TEST_F(SingleFootingTest, TieBeamsAndPanelsAtTheJoint)
{
    CColumn& column = MakeColumn(0, 0, 0.5, 0.5, 0.25, 0.25);
    // Makes a beam 4 long and 0.25 thick that starts at the column's centre, so it shares the
    // joint at (0, 0) with the column. Vertices, thickness and elevation are set before it is
    // connected and rejoined.
    auto member = [this](int32_t type, int32_t subtype, double elevation) -> CBeam& {
        auto* beam = new CBeam(window, type, subtype);
        beam->AssignNewId();
        beam->SetVertexXY(0, 0, 0);
        beam->SetVertexXY(1, 4, 0);
        beam->SetThickness(0.25);
        beam->SetDelta(0.125);
        beam->SetElevation(elevation);
        window->GetObjects().Add(beam);
        beam->ConnectRestored();
        beam->Rejoin();
        return *beam;
    };
    // Sums lengths because a cut leaves hidden pieces in the list and may split a line, so the
    // number of pieces would not tell how much is still seen.
    auto visibleLength = [](const OUTLINE_LIST& outline) {
        double length = 0;
        for (const OUTLINE_SEGMENT& piece : outline)
            if (piece.visible)
                length += std::hypot(piece.segment.end.x - piece.segment.start.x,
                                     piece.segment.end.y - piece.segment.start.y);
        return length;
    };
    // Footing top at its edges: 0 - 0.4 + 0.3 = -0.1.
    CBeam& low = member(OBJ_TIE_BEAM, 5, -0.1);
    const double lowBefore = visibleLength(low.GetOutline());
    CSingleFooting& footing = MakeFooting(column, 0, 0);
    // BuildPlanLines fills a separate list with the footing's lines before any cut. This length is
    // the measure for all later checks, whichever member is at the joint.
    const double footingAlone = [&] {
        OUTLINE_LIST lines;
        footing.BuildPlanLines(lines);
        return visibleLength(lines);
    }();
    // From the column face at 0.25 to the footing's edge at 0.75 the beam's two sides measure 2 *
    // 0.5 = 1.0, so a loss of more than 0.5 is expected. The footing's own lines must lose nothing
    // to this beam, which is not above its edge level.
    EXPECT_LT(visibleLength(low.GetOutline()), lowBefore - 0.5);
    EXPECT_NEAR(visibleLength(footing.GetOutline()), footingAlone, 1e-9);
    // Finished before the footing cut it (as the order of a regeneration may have it), the
    // tie beam's labels still stand where its cut outline puts them.
    low.Rejoin();
    low.FinishGeometry();
    const POINT2D nameUncut = low.GetNameLabelPoint();
    footing.FinishGeometry();
    const POINT2D name = low.GetNameLabelPoint(), size = low.GetSizeLabelPoint();
    EXPECT_GT(std::fabs(name.x - nameUncut.x), 0.1);
    // Called without a Rejoin, so the beam places its labels from the outline as cut. They must
    // land where the footing's update had already put them.
    low.FinishGeometry();
    EXPECT_POINT(name, low.GetNameLabelPoint().x, low.GetNameLabelPoint().y);
    EXPECT_POINT(size, low.GetSizeLabelPoint().x, low.GetSizeLabelPoint().y);

    // A tie beam above the edge level cuts the footing's lines instead.
    auto dropMember = [this](CBeam& beam) {
        beam.Disconnect();
        window->GetObjects().Remove(&beam);
        delete &beam;
    };
    dropMember(low);
    CBeam& high = member(OBJ_TIE_BEAM, 5, 0.0);
    const double highBefore = visibleLength(high.GetOutline());
    // Building the footing anew drops the cuts of the former joint and applies those of the
    // present one.
    footing.FinishGeometry();
    EXPECT_NEAR(visibleLength(high.GetOutline()), highBefore, 1e-9);
    // The beam crosses the footing's right edge over its thickness of 0.25, so more than 0.2 of
    // visible length must go.
    EXPECT_LT(visibleLength(footing.GetOutline()), footingAlone - 0.2);

    // A panel at the joint cuts it too.
    dropMember(high);
    member(OBJ_BEAM, CBeam::SUBTYPE_PANEL, 0.0);
    footing.FinishGeometry();
    EXPECT_LT(visibleLength(footing.GetOutline()), footingAlone - 0.2);
}

TEST_F(SingleFootingTest, RecordGoldenBytesRoundTripAndDamagedInput)
{
    CColumn& column = MakeColumn(0, 0, 0.5, 0.5, 0.25, 0.25);
    CSingleFooting& footing = MakeFooting(column, 1, 2);
    // The common part is written separately and put in front of the expected bytes, so the
    // comparison depends on the footing's own fields and not on the content of the base.
    const auto base = WrittenBody([&](ZEL_FILE& f) { footing.WriteBase(f); });
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { footing.Write(&f, nullptr); });
    ASSERT_EQ(bytes.size(), base.size() + CSingleFooting::kRecordSize);
    CByteBuilder expected;
    // Mode 1, position 2 is flush at the bottom right, so both offsets are 1.5 - 0.5 = 1.0. Width,
    // height, mode and position follow.
    expected.Append(base).Double(1.0).Double(1.0).Double(1.5).Double(1.5).Int(1).Int(2);
    // DRAWIN, then LEFTLINE and TOPLINE only: flush right and bottom.
    expected.Byte(1).Byte(1).Byte(0).Byte(1).Byte(0);
    // The inner frame stands 0.05 off the column on the two free sides and lies on the column's
    // face at 0.25 and -0.25 where the footing is flush.
    const double left = -0.25 - 0.05, top = 0.25 + 0.05;
    for (const POINT2D& p : {POINT2D{left, top}, POINT2D{0.25, top}, POINT2D{0.25, -0.25},
                             POINT2D{left, -0.25}})
        expected.Double(p.x).Double(p.y);
    // The column box as its lowest and highest corner, followed by its top-left corner and the
    // column origin (0, 0).
    expected.Double(-0.25).Double(-0.25).Double(0.25).Double(0.25);
    expected.Double(-0.25).Double(0.25).Double(0).Double(0);
    // Starts where the expected part ends, so the size check below makes sure that the tail can be
    // taken from the end without reaching back into it.
    const std::vector<uint8_t> record(bytes.begin() + long(expected.bytes.size()), bytes.end());
    // The rest: fonts, label fields, colours, heights, the zero matrix and the reserved block.
    const size_t tail = 896 + 64;
    ASSERT_GE(record.size(), tail);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(expected.bytes.size())),
              expected.bytes);
    std::vector<uint8_t> reserved(tail, 0);
    reserved[896 + 44] = 3;   // the twelfth word of the reserved block
    EXPECT_EQ(std::vector<uint8_t>(record.end() - long(tail), record.end()), reserved);
    // The 32 bytes just before the tail: two colours of 4 bytes, then inner offset, edge height
    // and height at the column, 8 bytes each.
    CByteBuilder heights;
    heights.Int(235).Int(235).Double(0.05).Double(0.3).Double(0.4);
    EXPECT_EQ(std::vector<uint8_t>(record.end() - long(tail + 32), record.end() - long(tail)),
              heights.bytes);

    ZEL_FILE in = ReaderOver(bytes);
    auto back = CSingleFooting::ReadFromFile(in, window, OBJ_SINGLE_FOOTING);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Clone()->Write(&f, nullptr); }), bytes);
    // Any reserved byte travels unchanged through reading and copying.
    std::vector<uint8_t> marked = bytes;
    // One mark is the very last byte of the 64-byte block, the other the third byte from the end
    // of the 896 bytes in front of it, so both parts of the tail are covered.
    marked[marked.size() - 1] = 0x5A;
    marked[marked.size() - 64 - 3] = 0xA5;
    ZEL_FILE markedIn = ReaderOver(marked);
    auto markedBack = CSingleFooting::ReadFromFile(markedIn, window, OBJ_SINGLE_FOOTING);
    ASSERT_NE(markedBack, nullptr);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { markedBack->Clone()->Write(&f, nullptr); }), marked);

    auto read = [this](ZEL_FILE& f) {
        return CSingleFooting::ReadFromFile(f, window, OBJ_SINGLE_FOOTING) != nullptr;
    };
    // The full size is the expected result: a record cut short anywhere must not pass for a whole
    // one. For flipped bytes no outcome is compared here, since many changes still give a readable
    // record.
    EXPECT_EQ(TruncateAtEveryLength(bytes, read), bytes.size());
    FlipEveryByte(bytes, read);

    // Sizes and corners beyond the model limit, as the model file's keys refuse them.
    auto withDouble = [&](size_t at, double value) {
        std::vector<uint8_t> patched = bytes;
        PutDoubleLE(patched.data() + base.size() + at, value);
        return patched;
    };
    // The limit applies to the magnitude and includes 1e9 itself, so a width of -1e9 can still be
    // read.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool readable;
    } limits[] = {
        {"width at the limit", withDouble(16, -1e9), true},
        {"width 1e300", withDouble(16, 1e300), false},
        {"offset 2e9", withDouble(0, 2e9), false},
        {"inner corner 2e9", withDouble(45, 2e9), false},
    };
    for (const auto& c : limits) {
        ZEL_FILE in = ReaderOver(c.bytes);
        EXPECT_EQ(read(in), c.readable) << c.name;
    }
}

TEST_F(SingleFootingTest, GpdBlockKeysAndMissingInnerOffset)
{
    CColumn& column = MakeColumn(0, 0, 0.5, 0.5, 0.25, 0.25);
    CSingleFooting& footing = MakeFooting(column, 0, 0);
    const std::string text = WrittenGpdText([&](GPD_FILE& f) { footing.Write(nullptr, &f); });
    const char* order[] = {"\r\nDELTAX=",     "\r\nDELTAY=",     "\r\nWIDTH=",
                           "\r\nHEIGHT=",     "\r\nDRAWIN=1",    "\r\nLEFTLINE=1",
                           "\r\nRIGHTLINE=1", "\r\nTOPLINE=1",   "\r\nBOTTOMLINE=1",
                           "\r\nINULCX=",     "\r\nINULCY=",     "\r\nINURCX=",
                           "\r\nINLRCX=",     "\r\nINLLCX=",     "\r\nORIGINX=",
                           "\r\nLINECOLOR=235", "\r\nINCOLOR=235", "\r\nINOFFSET=",
                           "\r\nHEIGHTBYSIDE=", "\r\nHEIGHTBYCOLUMN="};
    // Each search starts at the previous hit, so the keys must be there in this order and not
    // merely somewhere. The line break in front and the equals sign behind keep HEIGHT from
    // matching HEIGHTBYSIDE.
    size_t at = 0;
    for (const char* key : order) {
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << "\n" << text;
        at = found;
    }
    // Zero values are left out: PLACEMENT 0, COLORIGIN (0, 0).
    EXPECT_EQ(text.find("PLACEMENT"), std::string::npos);
    EXPECT_EQ(text.find("COLORIGINX"), std::string::npos);

    CTempDir dir;
    // A second, empty window without a column: whatever the footing writes again must have come
    // from the text.
    CDrawWnd other(nullptr, 0, "read");
    auto reader = GpdReaderOver(dir, text);
    auto* back = static_cast<CSingleFooting*>(FindGpdCreator("SFOUND")(*reader, &other));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { back->Write(nullptr, &f); }), text);
    EXPECT_NEAR(back->GetInnerOffset(), 0.05, 1e-12);

    std::string without = text;
    // Removes the line break in front of the key and everything up to the next one. The search
    // starts 2 further on to pass the key's own break, and the following line keeps its break.
    const size_t line = without.find("\r\nINOFFSET=");
    without.erase(line, without.find("\r\n", line + 2) - line);
    auto reader2 = GpdReaderOver(dir, without);
    auto* noOffset = static_cast<CSingleFooting*>(FindGpdCreator("SFOUND")(*reader2, &other));
    ASSERT_NE(noOffset, nullptr);
    // A missing key reads as 0.0 and not as the default of 0.05.
    EXPECT_EQ(noOffset->GetInnerOffset(), 0.0);
    EXPECT_EQ(noOffset->GetVertexCount(), 4);
}

TEST_F(SingleFootingTest, SectionFacesRunFromTheEdgesToTheInnerFrame)
{
    CColumn& column = MakeColumn(0, 0, 0.5, 0.5, 0.25, 0.25);
    CSingleFooting& footing = MakeFooting(column, 0, 0);
    footing.SetElevation(-0.1);
    CFaceModel model;
    model.SetLift(3.0);
    footing.AddSectionFaces(&model);
    ASSERT_EQ(model.GroupCount(), 1);
    const FACE_GROUP& group = *model.Groups()[0];
    EXPECT_EQ(group.hatchKind, 10);
    ASSERT_EQ(group.FaceCount(), 10);   // four sides, bottom, four slopes, top
    // The underside: lift 3.0, elevation -0.1, less the height of 0.4 at the column, which gives
    // 2.5. The heights in the expected points count from here, 0.3 at the edge and 0.4 at the top.
    const double z0 = 3.0 - 0.1 - 0.4;
    // Compares vertex by vertex, so the starting corner and the direction round the face matter
    // too.
    auto expectFace = [&](int i, std::vector<POINT3D> points) {
        SCOPED_TRACE(i);
        const auto& v = group.faces[size_t(i)]->vertices;
        ASSERT_EQ(v.size(), points.size());
        for (size_t k = 0; k < v.size(); ++k) {
            EXPECT_NEAR(v[k].x, points[k].x, 1e-9);
            EXPECT_NEAR(v[k].y, points[k].y, 1e-9);
            EXPECT_NEAR(v[k].z, points[k].z + z0, 1e-9);
        }
    };
    // One face of each kind is checked: a side, the bottom, a slope and the top. The slope rises
    // from the edge at 0.75 to the inner frame at 0.25 + 0.05 = 0.3.
    expectFace(0, {{-0.75, 0.75, 0}, {0.75, 0.75, 0}, {0.75, 0.75, 0.3}, {-0.75, 0.75, 0.3}});
    expectFace(4, {{-0.75, 0.75, 0}, {0.75, 0.75, 0}, {0.75, -0.75, 0}, {-0.75, -0.75, 0}});
    expectFace(5, {{-0.75, 0.75, 0.3}, {0.75, 0.75, 0.3}, {0.3, 0.3, 0.4}, {-0.3, 0.3, 0.4}});
    expectFace(9, {{-0.3, 0.3, 0.4}, {0.3, 0.3, 0.4}, {0.3, -0.3, 0.4}, {-0.3, -0.3, 0.4}});

    // Every switch is on except the one for foundations, so that one alone must keep the group out
    // of the model.
    SECTION_LINE line;
    line.settings.fill(1);
    line.settings[SectionSwitch::Foundations] = 0;
    CFaceModel without(&line);
    footing.AddSectionFaces(&without);
    EXPECT_EQ(without.GroupCount(), 0);
}

TEST_F(SingleFootingTest, DefaultsRoundTripAndErase)
{
    CColumn& column = MakeColumn(0, 0, 0.5, 0.5, 0.25, 0.25);
    // In the eccentric mode, so that the offset of 0.4 set below is stored as the eccentricity and
    // comes back as DeltaX of a new footing.
    CSingleFooting& footing = MakeFooting(column, 3, 0);
    footing.SetWidth(2.0);
    footing.SetDeltaX(0.4);
    footing.SetElevation(-0.5);
    footing.StoreDefaults();
    const CRawRecord r = TheSettings().Record(FOOTING_DEFAULTS);
    EXPECT_EQ(r.GetDouble(FootingField::Width), 2.0);
    EXPECT_EQ(r.GetDouble(FootingField::EccentricityX), 0.4);
    EXPECT_EQ(r.GetDouble(FootingField::Elevation), -0.5);
    CSingleFooting fresh(window);
    EXPECT_EQ(fresh.GetWidth(), 2.0);
    EXPECT_EQ(fresh.GetDeltaX(), 0.4);
    EXPECT_EQ(fresh.GetElevation(), -0.5);
    EXPECT_EQ(fresh.GetExcludedMode(), 1);

    // Erasing draws every line and label in the background colour.
    device.Clear();
    footing.Erase();
    const int32_t background = window->GetBackgroundColour();
    for (const auto& call : device.CallsOf("DrawSolidLine"))
        EXPECT_EQ(call.penColour, background);
    // The background colour is for the drawing calls alone; the outline keeps its own colours, so
    // the footing can be drawn again.
    EXPECT_NE(footing.GetOutline().front().edge, background);

    // Leaving the drawing takes the footing off its column's children.
    EXPECT_EQ(column.GetChildCount(), 1);
    footing.Disconnect();
    EXPECT_EQ(column.GetChildCount(), 0);
    // The footing still knows its parent after Disconnect, and from that the link to the column is
    // made again.
    footing.ConnectRestored();
    EXPECT_EQ(column.GetChildCount(), 1);
}

} // namespace
