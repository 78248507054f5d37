// The roof object: construction from the defaults, the defaults in cm and m, the binary and
// GPD2 records (golden bytes and keys, round trips), clone, move and rotate, the plan drawing
// and grips, and damaged input.

#include "RoofTestSupport.h"

#include "geometry/PlaneGeometry.h"
#include "model/ObjectFactory.h"
#include "model/TypeCodes.h"

namespace {

// The face lines as plain numbers, to compare two roofs.
std::vector<double> FaceNumbers(const CRoof& roof)
{
    // Seven numbers go in for a face line, edge after edge: x, y, z of the start, x, y, z of the
    // end, then the visible flag as 0 or 1. Two roofs therefore match number by number only if
    // their edges, the order of their face lines and their flags match too.
    std::vector<double> numbers;
    for (int i = 0; i < roof.GetEdgeCount(); ++i)
        for (const ROOF_FACE_LINE& l : roof.GetEdge(i).faceLines)
            numbers.insert(numbers.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y,
                                           l.end.z, double(l.visible)});
    return numbers;
}

void ExpectSameNumbers(const std::vector<double>& a, const std::vector<double>& b, double tolerance)
{
    // The sizes are asserted before the loop because b is indexed by a's length. A failed ASSERT
    // leaves this helper, not the test that called it, so the caller carries on with its next
    // check.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "number " << i;
}

class RoofObjectTest : public RoofTest {
protected:
    void SetDefaults()
    {
        // The record works as a view on the settings, not as a copy: nothing is stored back here,
        // yet a roof constructed afterwards has these values.
        CRawRecord record = TheSettings().Record(ROOF_DEFAULTS);
        record.SetDouble(RoofField::Elevation, 3.1);
        // Thickness, gutter height and gutter width are in centimetres in this record, while
        // elevation and eave offset are in metres. The 12 here comes out of a new roof as 0.12,
        // whereas the 3.1 above stays 3.1.
        record.SetDouble(RoofField::Thickness, 12);
        record.SetInt(RoofField::Colour, 6);
        record.SetDouble(RoofField::EaveOffset, 0.4);
        record.SetDouble(RoofField::GutterHeight, 15);
        record.SetDouble(RoofField::GutterWidth, 20);
        record.SetInt(RoofField::GutterColour, 9);
        record.SetDouble(RoofField::Slope, 40);
        record.SetText(RoofField::RoofTexture, RoofField::TextureSize, "kiremit.bmp");
        record.SetText(RoofField::GutterTexture, RoofField::TextureSize, "oluk.bmp");
        record.SetByte(RoofField::GutterFlag, 1);
    }
};

} // namespace

TEST_F(RoofObjectTest, NewRoofTakesTheDefaults)
{
    // The block's own defaults first.
    CRoof plain(&window);
    EXPECT_EQ(plain.GetType(), OBJ_ROOF);
    EXPECT_DOUBLE_EQ(plain.GetElevation(), 2.8);
    EXPECT_DOUBLE_EQ(plain.GetThickness(), 0.1);
    EXPECT_EQ(plain.GetColour(), 1);
    EXPECT_EQ(plain.GetGutterFlag(), 1);
    EXPECT_DOUBLE_EQ(plain.GetGutterHeight(), 0.1);
    EXPECT_EQ(plain.GetGutterColour(), 5);
    EXPECT_EQ(plain.GetRoofTexture(), "");   // the placeholder is replaced
    EXPECT_EQ(plain.GetExcludedMode(), 1);
    EXPECT_EQ(plain.GetDrawPriority(), 0);
    EXPECT_EQ(plain.GetEdgeCount(), 0);
    // A new roof has one vertex although it has no edges, so the vertex count can't be used to
    // tell whether a roof is empty.
    EXPECT_EQ(plain.GetVertexCount(), 1);
    EXPECT_EQ(plain.GetId(), 0);

    SetDefaults();
    CRoof roof(&window);
    EXPECT_DOUBLE_EQ(roof.GetElevation(), 3.1);
    EXPECT_DOUBLE_EQ(roof.GetThickness(), 0.12);
    EXPECT_EQ(roof.GetColour(), 6);
    EXPECT_DOUBLE_EQ(roof.GetEaveOffset(), 0.4);
    EXPECT_DOUBLE_EQ(roof.GetGutterHeight(), 0.15);
    EXPECT_DOUBLE_EQ(roof.GetGutterWidth(), 0.2);
    EXPECT_EQ(roof.GetGutterColour(), 9);
    EXPECT_EQ(roof.GetRoofTexture(), "kiremit.bmp");
    EXPECT_EQ(roof.GetGutterTexture(), "oluk.bmp");
}

TEST_F(RoofObjectTest, DefaultsAreStoredInCentimetresAndLoadedInMetres)
{
    CRoof roof(&window);
    roof.SetElevation(5.5);
    roof.SetThickness(0.25);
    roof.SetColour(12);
    roof.SetEaveOffset(0.75);
    roof.SetGutterFlag(0);
    roof.SetGutterHeight(0.08);
    roof.SetGutterWidth(0.125);
    roof.SetGutterColour(3);
    roof.SetRoofTexture("a.bmp");
    roof.SetGutterTexture("b.bmp");
    // Taken before StoreDefaults and read after it, which works because the record looks straight
    // into the settings. The slope is set to 45 beforehand so that the last check can tell a slope
    // left alone from one written over.
    CRawRecord record = TheSettings().Record(ROOF_DEFAULTS);
    record.SetDouble(RoofField::Slope, 45);
    roof.StoreDefaults();
    // Lengths with a centimetre field are multiplied by 100 on the way out: 0.25 m gives 25, 0.08
    // m gives 8 and 0.125 m gives 12.5. Elevation and eave offset go in unchanged.
    EXPECT_DOUBLE_EQ(record.GetDouble(RoofField::Thickness), 25.0);
    EXPECT_DOUBLE_EQ(record.GetDouble(RoofField::GutterHeight), 8.0);
    EXPECT_DOUBLE_EQ(record.GetDouble(RoofField::GutterWidth), 12.5);
    EXPECT_DOUBLE_EQ(record.GetDouble(RoofField::Elevation), 5.5);
    EXPECT_DOUBLE_EQ(record.GetDouble(RoofField::EaveOffset), 0.75);
    EXPECT_EQ(record.GetByte(RoofField::GutterFlag), 0);
    EXPECT_EQ(record.GetText(RoofField::RoofTexture, 64), "a.bmp");
    // The slope offered by the ROOF command is not a roof's.
    EXPECT_DOUBLE_EQ(record.GetDouble(RoofField::Slope), 45.0);

    CRoof other(&window);
    // The constructor has already loaded the stored defaults, so the thickness is put out of step
    // first. Getting 0.25 back then shows that LoadDefaults itself sets it.
    other.SetThickness(1);
    other.LoadDefaults();
    EXPECT_DOUBLE_EQ(other.GetThickness(), 0.25);
    EXPECT_DOUBLE_EQ(other.GetGutterHeight(), 0.08);
    EXPECT_DOUBLE_EQ(other.GetGutterWidth(), 0.125);
    EXPECT_EQ(other.GetColour(), 12);
    EXPECT_EQ(other.GetGutterColour(), 3);
    EXPECT_EQ(other.GetGutterFlag(), 0);
    EXPECT_EQ(other.GetGutterTexture(), "b.bmp");
}

TEST_F(RoofObjectTest, ClassIsRegistered)
{
    ASSERT_NE(FindObjectClass(OBJ_ROOF), nullptr);
    EXPECT_STREQ(FindObjectClass(OBJ_ROOF)->className, "CRoof");
    EXPECT_NE(FindGpdCreator("ROOF"), nullptr);
    CRoof roof(&window);
    // The keyword leads both ways: the creator is looked up by it when reading, and a roof object
    // gives the same word for writing.
    EXPECT_EQ(GetGpdKeyword(roof), "ROOF");
}

TEST_F(RoofObjectTest, BinaryRecordIsGoldenAndRoundTrips)
{
    auto roof = MakeRoof(Rectangle(0, 0, 12, 8), {30, 35, 30, 35}, 0.5);
    roof->SetId(41);
    roof->SetRoofTexture("kiremit.bmp");
    roof->SetGutterTexture("");
    roof->SetGutterFlag(1);
    roof->SetGutterHeight(0.1);
    roof->SetGutterWidth(0.15);
    roof->SetGutterColour(7);
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { roof->Write(&f, nullptr); });
    // The part shared with other objects is taken from WriteBase instead of being spelled out, so
    // the golden bytes pin down just what the roof adds behind it.
    const auto base = WrittenBody([&](ZEL_FILE& f) { roof->WriteBase(f); });
    CByteBuilder expected;
    // The order is fixed: roof texture, gutter texture, eave offset, gutter flag, gutter height,
    // gutter width, gutter colour, edge count. Lengths are in metres here, unlike in the defaults
    // record, so 0.1 is written as 0.1.
    expected.Append(base).String("kiremit.bmp").String("").Double(0.5).Byte(1).Double(0.1)
        .Double(0.15).Int(7).Int(4);
    const std::vector<POINT2D> outline = Rectangle(0, 0, 12, 8);
    const std::vector<POINT2D> eaves = Rectangle(-0.5, -0.5, 12.5, 8.5);
    const double slopes[] = {30, 35, 30, 35};
    // An edge is nine doubles: its working line at the eave, its slope, then its entered line. For
    // edge 0 these are (-0.5, -0.5) to (12.5, -0.5), 30, and (0, 0) to (12, 0). The modulo closes
    // the outline, so edge 3 ends where edge 0 starts.
    for (size_t i = 0; i < 4; ++i) {
        const POINT2D &w0 = eaves[i], &w1 = eaves[(i + 1) % 4];
        const POINT2D &e0 = outline[i], &e1 = outline[(i + 1) % 4];
        expected.Double(w0.x).Double(w0.y).Double(w1.x).Double(w1.y).Double(slopes[i])
            .Double(e0.x).Double(e0.y).Double(e1.x).Double(e1.y);
    }
    EXPECT_EQ(bytes, expected.bytes);

    ZEL_FILE in = ReaderOver(bytes);
    auto back = CRoof::ReadFromFile(in, &window, OBJ_ROOF);
    ASSERT_NE(back, nullptr);
    // The reader must use up exactly what Write produced. In a list of objects, a byte too few or
    // too many would put the next record out of place.
    EXPECT_EQ(in.BytesLeft(), 0u);
    const auto& typed = static_cast<const CRoof&>(*back);
    EXPECT_EQ(typed.GetRoofTexture(), "kiremit.bmp");
    EXPECT_EQ(typed.GetGutterColour(), 7);
    EXPECT_EQ(typed.GetExcludedMode(), roof->GetExcludedMode());
    EXPECT_EQ(FaceNumbers(typed), FaceNumbers(*roof));
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);

    // The stored working lines do not count: they are made again from the entered lines.
    std::vector<uint8_t> stale = bytes;
    // The edges are the last thing in the record, so the first one is found by counting back from
    // the end. That holds whatever the length of the base part and the texture names.
    const size_t firstEdge = bytes.size() - 4 * CRoof::kEdgeRecordSize;
    for (size_t i = 0; i < 4; ++i) {
        const double junk = 99.0;
        // This overwrites the first double of the edge, the x of its working line's start, and
        // leaves the entered line alone. If the reader trusted the stored value, vertex 0 would
        // come back at x = 99 instead of 0 - 0.5 = -0.5.
        std::memcpy(&stale[firstEdge + i * CRoof::kEdgeRecordSize], &junk, 8);
    }
    ZEL_FILE staleIn = ReaderOver(stale);
    auto recomputed = CRoof::ReadFromFile(staleIn, &window, OBJ_ROOF);
    ASSERT_NE(recomputed, nullptr);
    EXPECT_EQ(FaceNumbers(static_cast<const CRoof&>(*recomputed)), FaceNumbers(*roof));
    EXPECT_EQ(recomputed->X(0), -0.5);
}

TEST_F(RoofObjectTest, KeywordBlockRoundTripsWithTexturesFromTheDefaults)
{
    // Thirteen edges: a zig-zag along the top of a 12 x 4 rectangle.
    std::vector<POINT2D> outline = {{0, 0}, {12, 0}, {12, 4}};
    for (int k = 0; k < 10; ++k)
        outline.push_back({12.0 - (k + 1) * 1.2, k % 2 == 0 ? 5.0 : 4.0});
    ASSERT_EQ(outline.size(), 13u);
    // The loop's last point, k = 9, is 12 - 10 * 1.2, which depends on rounding. Setting it
    // outright makes edge 12 run exactly from (0, 4) to (0, 0), and the check on absent zero keys
    // needs a true zero.
    outline.back() = {0, 4};
    auto roof = MakeRoof(outline, {30, 40});
    roof->SetId(17);
    roof->SetGutterFlag(0);
    roof->SetGutterHeight(0.125);
    roof->SetGutterWidth(0.25);
    roof->SetGutterColour(4);
    roof->SetRoofTexture("not.bmp");
    // One Write serves both formats: the pointer that isn't null chooses between the binary file
    // and the keyword file.
    const std::string text = WrittenGpdText([&](GPD_FILE& f) { roof->Write(nullptr, &f); });
    EXPECT_EQ(text.find("@BEGIN ROOF\r\n"), 0u);
    EXPECT_NE(text.find("\r\nGUTTERHEIGHT=0.125\r\nGUTTERTHICK=0.25\r\nGUTTERCOLOR=4\r\nEDGECOUNT=13\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("\r\nEDGELINE01X="), std::string::npos);
    // A line key is made of the edge index, then 1 for the start or 2 for the end, then the axis.
    // EDGELINE02X is the end x of edge 0. With two-digit indices, EDGEORIGLINE121Y is the start y
    // of edge 12.
    EXPECT_NE(text.find("\r\nEDGELINE02X=12\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nEDGEANGLE1=40\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nEDGEORIGLINE121Y=4\r\n"), std::string::npos);
    // Zero values are absent: the gutter flag and the offset here, edge 12's end at (0, 0).
    EXPECT_EQ(text.find("\r\nGUTTER="), std::string::npos);
    EXPECT_EQ(text.find("\r\nOFFSET="), std::string::npos);
    EXPECT_EQ(text.find("\r\nEDGEORIGLINE122Y="), std::string::npos);
    EXPECT_EQ(text.find("not.bmp"), std::string::npos);
    EXPECT_NE(text.find("\r\n@END ROOF\r\n"), std::string::npos);

    // A roof with an offset and a gutter writes both; EDGELINE01X holds a non-zero start.
    auto moved = MakeRoof(Rectangle(1, 2, 9, 7), {30}, 0.5);
    moved->SetGutterFlag(1);
    const std::string movedText = WrittenGpdText([&](GPD_FILE& f) { moved->Write(nullptr, &f); });
    EXPECT_NE(movedText.find("\r\nOFFSET=0.5\r\nGUTTER=1\r\n"), std::string::npos);
    // The two kinds of key hold different lines. Edge 0 was entered from (1, 2) to (9, 2); an
    // offset of 0.5 pushes its working line out to run from (0.5, 1.5) to (9.5, 1.5).
    EXPECT_NE(movedText.find("\r\nEDGELINE01X=0.5\r\nEDGELINE01Y=1.5\r\nEDGELINE02X=9.5\r\n"),
              std::string::npos);
    EXPECT_NE(movedText.find("\r\nEDGEORIGLINE01X=1\r\nEDGEORIGLINE01Y=2\r\n"), std::string::npos);

    // These defaults have gutter flag 1 and eave offset 0.4, while the text has neither key.
    // Reading back 0 for both shows that an absent number means zero and doesn't fall back on the
    // defaults. The textures do come from them.
    SetDefaults();
    CTempDir dir;
    auto reader = GpdReaderOver(dir, text);
    // The creator puts the roof into the window it is given, where it is found by its id. A
    // separate window keeps it apart from the fixture's own objects.
    CDrawWnd other(nullptr, 0, "read");
    CDrawObject* read = FindGpdCreator("ROOF")(*reader, &other);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(other.FindObjectById(17), read);
    auto& back = static_cast<CRoof&>(*read);
    EXPECT_EQ(back.GetEdgeCount(), 13);
    EXPECT_EQ(back.GetGutterFlag(), 0);
    EXPECT_DOUBLE_EQ(back.GetEaveOffset(), 0.0);
    EXPECT_EQ(back.GetGutterColour(), 4);
    EXPECT_EQ(back.GetRoofTexture(), "kiremit.bmp");   // from the defaults
    EXPECT_EQ(back.GetGutterTexture(), "oluk.bmp");
    EXPECT_EQ(back.GetEdge(1).slope, 40.0);
    // The coordinates have passed through decimal text, so the faces are compared with a small
    // tolerance rather than for equality. The text written again must still match to the last
    // character.
    ExpectSameNumbers(FaceNumbers(back), FaceNumbers(*roof), 1e-12);
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { back.Write(nullptr, &f); }), text);

    // A block without an edge count: a roof without edges, drawing nothing.
    auto bare = GpdReaderOver(dir, "@BEGIN ROOF\r\nHANDLE=5\r\nEDGELINE01X=3\r\n@END ROOF\r\n");
    auto& empty = static_cast<CRoof&>(*FindGpdCreator("ROOF")(*bare, &other));
    EXPECT_EQ(empty.GetEdgeCount(), 0);
    device.Clear();
    window.SetOutputDevice(&device);
    // The block was read into the other window, so the roof is handed to the fixture's window,
    // whose output device records the calls, before it draws. Otherwise a count of zero would
    // prove nothing.
    empty.SetWindow(&window);
    empty.Draw();
    EXPECT_EQ(device.Count("DrawSolidLine"), 0);
}

TEST_F(RoofObjectTest, CloneGeneratesTheSameFaces)
{
    auto roof = MakeRoof(LOutline(), {30, 45, 30, 45, 30, 45}, 0.25);
    roof->SetId(8);
    roof->SetGutterColour(11);
    roof->SetGutterTexture("x.bmp");
    // Selected before cloning, because selection is state that the copy must not take over, while
    // the id is taken over as it is.
    roof->Select();
    auto copy = roof->Clone();
    const auto& typed = static_cast<const CRoof&>(*copy);
    EXPECT_EQ(typed.GetId(), 8);
    EXPECT_FALSE(typed.IsSelected());
    EXPECT_EQ(typed.GetGutterColour(), 11);
    EXPECT_EQ(typed.GetGutterTexture(), "x.bmp");
    EXPECT_DOUBLE_EQ(typed.GetEaveOffset(), 0.25);
    EXPECT_EQ(FaceNumbers(typed), FaceNumbers(*roof));
    EXPECT_EQ(typed.GetEdge(2).enteredLine.start.x, roof->GetEdge(2).enteredLine.start.x);
    // An edge points back to its roof. Going through that pointer must lead to the clone's own
    // edge 0; a pointer copied from the source would lead into the source's edges and dangle once
    // the source is gone.
    EXPECT_EQ(&typed.GetEdge(0).roof->GetEdge(0), &typed.GetEdge(0));
}

TEST_F(RoofObjectTest, MoveAndRotateThenRegenerateGiveTheTransformedFaces)
{
    struct Case {
        const char* name;
        std::vector<POINT2D> outline;
        double offset;
    };
    const Case cases[] = {{"rectangle", Rectangle(0, 0, 12, 8), 0.0},
                          {"L with offset", LOutline(), 0.3},
                          {"U", UOutline(), 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT2D centre{3, -2};
        const double angle = 37.0;
        // Same order as the calls on the roof below: shift by (5, -1) first, then turn about the
        // centre. The corner (0, 0) becomes (5, -1), which lies (2, 1) from the centre, and that
        // arm is turned. Swapping the two steps would give another place.
        auto transform = [&](POINT2D p) {
            POINT2D turned;
            RotatePoint2D(centre, {p.x + 5, p.y - 1}, angle, turned);
            return turned;
        };
        std::vector<POINT2D> moved;
        for (const POINT2D& p : c.outline)
            moved.push_back(transform(p));
        auto expected = MakeRoof(moved, {30}, c.offset);

        auto roof = MakeRoof(c.outline, {30}, c.offset);
        roof->Move(5, -1, false);
        // Before the update the face lines follow the move as they are.
        EXPECT_NEAR(roof->GetEdge(0).faceLines[1].start.x, roof->GetEdge(0).workingLine.start.x, 1e-12);
        roof->Rotate(angle, &centre);
        roof->Rejoin();
        // The faces are generated again from the transformed lines. Generating from an outline
        // already transformed takes a different route through the rounding, hence the tolerance of
        // 1e-9.
        roof->Regenerate();
        ExpectSameNumbers(FaceNumbers(*roof), FaceNumbers(*expected), 1e-9);
        for (int i = 0; i < roof->GetVertexCount(); ++i) {
            EXPECT_NEAR(roof->X(i), expected->X(i), 1e-9);
            EXPECT_NEAR(roof->Y(i), expected->Y(i), 1e-9);
        }
    }
}

TEST_F(RoofObjectTest, DrawsVisibleFaceLinesWithItsPenAndGripsAtTheEaveCorners)
{
    auto roof = MakeRoof(TOutline(), {30});
    roof->SetColour(14);
    roof->Draw();
    ASSERT_GE(device.Calls().size(), 2u);
    EXPECT_EQ(device.Calls()[0].op, "ApplyPen");
    EXPECT_EQ(device.Calls()[0].args, (std::vector<double>{14, 0, 1}));
    size_t visible = 0;
    for (int i = 0; i < roof->GetEdgeCount(); ++i)
        for (const ROOF_FACE_LINE& l : roof->GetEdge(i).faceLines)
            visible += l.visible;
    // The number of calls must equal the number of visible flags over all faces, so a visible line
    // is drawn exactly once and a hidden one not at all.
    const std::vector<RECORDED_CALL> lines = device.CallsOf("DrawSolidLine");
    EXPECT_EQ(lines.size(), visible);
    EXPECT_LT(visible, 41u);   // the hidden lines of the T are left out
    EXPECT_EQ(lines[0].args, (std::vector<double>{4, 0, 8, 0}));

    // Not at all once drawn in this drag.
    device.Clear();
    roof->SetFlags(OBJF_RUBBER_BAND_DRAWN, true);
    roof->DrawRubberBand();
    EXPECT_EQ(device.Count("DrawSolidLine"), 0);

    device.Clear();
    roof->DrawGrips();
    EXPECT_EQ(device.Count("MoveTo"), 8);
}

TEST_F(RoofObjectTest, DamagedRecordsFailCleanly)
{
    auto roof = MakeRoof(LOutline(), {30}, 0.2);
    roof->SetName("Çatı");
    roof->SetRoofTexture("kiremit.bmp");
    const auto record = WrittenBody([&](ZEL_FILE& f) { roof->Write(&f, nullptr); });
    // A list holding one object: the count, the type code, then the record. Going through the list
    // reader tests the dispatch by type code along with the roof's own reader.
    const auto list = CByteBuilder().Int(1).Int(OBJ_ROOF).Append(record).bytes;
    auto read = [this](ZEL_FILE& f) {
        CDrawObjectSet set;
        return ReadObjectList(f, &window, false, &set, nullptr);
    };
    // The expected result equals the number of lengths shorter than the whole list, counting from
    // 0 up to one byte less than all.
    EXPECT_EQ(TruncateAtEveryLength(list, read), list.size());
    // No result is checked here, since a changed byte may still give a valid record, for instance
    // another colour. The reader just has to get through.
    FlipEveryByte(list, read);

    const auto base = WrittenBody([&](ZEL_FILE& f) { roof->WriteBase(f); });
    // Builds the record up to and including the edge count, in the order Write uses. Only the roof
    // texture and the count vary, so a case fails for the one value it names.
    auto head = [&](const std::string& texture, int32_t count) {
        return CByteBuilder().Append(base).String(texture).String("").Double(0).Byte(0)
            .Double(0).Double(0).Int(0).Int(count);
    };
    CByteBuilder edge;
    for (int i = 0; i < 9; ++i)
        edge.Double(i);
    // An entered line (the last four numbers of an edge) or a gutter beyond the model limit:
    // the roof was built out there.
    CByteBuilder farEdge;
    // Number 7 is the end x of the entered line: 0 to 3 are the working line, 4 the slope, 5 to 8
    // the entered line. It has to lie there, because the working line is made again and its stored
    // values don't count.
    for (int i = 0; i < 9; ++i)
        farEdge.Double(i == 7 ? 1e300 : i);
    const auto farGutter = CByteBuilder().Append(base).String("").String("").Double(0).Byte(1)
        .Double(0).Double(-1e10).Int(0).Int(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool damaged;
    };
    // The texture limit comes from a field of 64 that needs room for the terminator, so 63
    // characters fit and 64 don't. The case with count 2 supplies the bytes of one edge, so the
    // count must be checked against what is left in the file.
    const Case cases[] = {
        {"no edges", head("", 0).bytes, false},
        {"one edge", head("", 1).Append(edge.bytes).bytes, false},
        {"negative count", head("", -1).Append(edge.bytes).bytes, true},
        {"count beyond the bytes", head("", 2).Append(edge.bytes).bytes, true},
        {"texture of 63 bytes", head(std::string(63, 'a'), 0).bytes, false},
        {"texture of 64 bytes", head(std::string(64, 'a'), 0).bytes, true},
        {"entered line beyond the model limit", head("", 1).Append(farEdge.bytes).bytes, true},
        {"gutter width beyond the model limit", farGutter.bytes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZEL_FILE in = ReaderOver(c.bytes);
        auto back = CRoof::ReadFromFile(in, &window, OBJ_ROOF);
        EXPECT_EQ(back == nullptr, c.damaged);
        // Both directions matter: a refused record must mark the file as damaged, and an accepted
        // one must leave no error behind.
        EXPECT_EQ(in.GetError() == ZEL_FILE::ERR_DAMAGED, c.damaged);
    }

    // A GPD2 edge count no file can hold reads as none.
    CTempDir dir;
    auto reader = GpdReaderOver(dir, "@BEGIN ROOF\r\nEDGECOUNT=2000000000\r\n@END ROOF\r\n");
    auto& huge = static_cast<CRoof&>(*FindGpdCreator("ROOF")(*reader, &window));
    EXPECT_EQ(huge.GetEdgeCount(), 0);
    // A count the file only names: the edges it does not describe have no length and keep
    // their eave alone.
    auto named = GpdReaderOver(dir, "@BEGIN ROOF\r\nEDGECOUNT=100000\r\n@END ROOF\r\n");
    auto& hollow = static_cast<CRoof&>(*FindGpdCreator("ROOF")(*named, &window));
    // The count stands although the block describes no edge. Keys with the value zero are left out
    // when writing, so missing edge keys can't be taken as a sign of damage.
    EXPECT_EQ(hollow.GetEdgeCount(), 100000);
    EXPECT_EQ(hollow.GetEdge(99999).faceLines.size(), 1u);
    auto negative = GpdReaderOver(dir, "@BEGIN ROOF\r\nEDGECOUNT=-3\r\n@END ROOF\r\n");
    EXPECT_EQ(static_cast<CRoof&>(*FindGpdCreator("ROOF")(*negative, &window)).GetEdgeCount(), 0);
}
