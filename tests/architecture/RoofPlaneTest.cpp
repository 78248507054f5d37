// The roof plane object: defaults, heights, plan drawing, 3D, joints, the binary and GPD2
// records with damaged input, and splitting a roof into planes with its undo step.

#include "RoofTestSupport.h"

#include "architecture/RoofPlane.h"
#include "geometry/ColorPalette.h"
#include "geometry/Tolerance.h"
#include "model/Node.h"
#include "model/ObjectFactory.h"
#include "model/TypeCodes.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"

#include <algorithm>

namespace {

// The settings outlive a single test, so the fixture keeps the plane defaults and puts them back.
// The test of a new plane expects slope 33 and would see another test's values without this.
class RoofPlaneTest : public RoofTest {
protected:
    RoofPlaneTest()
    {
        const CRawRecord record = TheSettings().Record(ROOF_PLANE_DEFAULTS);
        // The raw bytes are copied, which covers every field of the record, including those no
        // test names.
        m_savedPlaneDefaults.assign(record.Data(), record.Data() + record.Size());
    }
    ~RoofPlaneTest() override
    {
        // Writing through Data() changes the settings themselves, so nothing has to be stored
        // afterwards.
        CRawRecord record = TheSettings().Record(ROOF_PLANE_DEFAULTS);
        std::copy(m_savedPlaneDefaults.begin(), m_savedPlaneDefaults.end(), record.Data());
    }

    // A plane of the window (not in its set) over the polygon with the reference line a-b,
    // joined to its joints.
    std::unique_ptr<CRoofPlane> MakePlane(const std::vector<POINT2D>& polygon, POINT2D a,
                                          POINT2D b, double slope)
    {
        auto plane = std::make_unique<CRoofPlane>(&window);
        // A new plane already has one vertex, so the first corner is set and the others are
        // appended. Appending all of them would leave a stray vertex at the front.
        plane->SetVertexXY(0, polygon[0].x, polygon[0].y);
        for (size_t i = 1; i < polygon.size(); ++i)
            plane->AppendVertex(polygon[i].x, polygon[i].y, 0.0);
        SEGMENT2D reference;
        reference.Set(a.x, a.y, b.x, b.y);
        plane->SetReferenceLine(reference);
        plane->SetSlope(slope);
        // Comes last, once corners and reference line are known. Afterwards the vertices are the
        // corners followed by the two ends of the reference line: a square has six, with the
        // line's start at index 4 and its end at 5.
        plane->FinishVertices();
        return plane;
    }

    static std::vector<double> Heights(const CRoofPlane& plane)
    {
        // The array must have room for every corner, since ComputeHeights gets only a pointer. The
        // filler of -99 makes a height that was never written stand out. An empty result means
        // that the plane has no heights.
        std::vector<double> z(size_t(plane.GetPolygonCount()), -99.0);
        if (!plane.ComputeHeights(z.data()))
            return {};
        return z;
    }

    static std::vector<const RENDER_POLYGON*> Polygons(const CRenderer& scene)
    {
        return ScenePolygons(scene);
    }

    std::vector<CRoofPlane*> PlanesInWindow()
    {
        // The pointers are borrowed from the window's set. Ask again after a split, an undo or a
        // redo instead of keeping an older list.
        std::vector<CRoofPlane*> planes;
        for (CDrawObject* object : window.GetObjects())
            if (object->GetType() == OBJ_ROOF_PLANE)
                planes.push_back(static_cast<CRoofPlane*>(object));
        return planes;
    }

private:
    std::vector<uint8_t> m_savedPlaneDefaults;
};

void ExpectPoint(const POINT3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

} // namespace

TEST_F(RoofPlaneTest, NewPlaneTakesTheDefaultsAndIsRegistered)
{
    ASSERT_NE(FindObjectClass(OBJ_ROOF_PLANE), nullptr);
    EXPECT_STREQ(FindObjectClass(OBJ_ROOF_PLANE)->className, "CRoofPlane");
    EXPECT_NE(FindGpdCreator("ROOFPLANE"), nullptr);

    CRoofPlane plain(&window);
    EXPECT_EQ(GetGpdKeyword(plain), "ROOFPLANE");
    EXPECT_EQ(plain.GetType(), OBJ_ROOF_PLANE);
    EXPECT_DOUBLE_EQ(plain.GetElevation(), 2.8);
    EXPECT_DOUBLE_EQ(plain.GetThickness(), 0.1);
    EXPECT_EQ(plain.GetColour(), 1);
    EXPECT_EQ(plain.GetShowReference(), 1);
    EXPECT_DOUBLE_EQ(plain.GetSlope(), 33.0);
    EXPECT_EQ(plain.GetTexture(), "");
    EXPECT_EQ(plain.GetExcludedMode(), 1);
    EXPECT_EQ(plain.GetVertexCount(), 1);
    // A plane that is only constructed has its one vertex but no joints yet; MakePlane's planes
    // have them after FinishVertices.
    EXPECT_EQ(plain.GetNodeCount(), 0);
    EXPECT_EQ(plain.GetId(), 0);

    // Stored in centimetres, loaded in metres.
    plain.SetThickness(0.25);
    plain.SetElevation(-1.5);
    plain.SetColour(7);
    plain.SetShowReference(0);
    plain.SetSlope(45);
    plain.SetTexture("kiremit.bmp");
    plain.StoreDefaults();
    const CRawRecord record = TheSettings().Record(ROOF_PLANE_DEFAULTS);
    // Thickness is the length that changes unit: 0.25 m is stored as 25. Elevation keeps its
    // metres and may be negative.
    EXPECT_DOUBLE_EQ(record.GetDouble(RoofPlaneField::Thickness), 25.0);
    EXPECT_EQ(record.GetText(RoofPlaneField::Texture, RoofPlaneField::TextureSize), "kiremit.bmp");
    CRoofPlane next(&window);
    EXPECT_DOUBLE_EQ(next.GetThickness(), 0.25);
    EXPECT_DOUBLE_EQ(next.GetElevation(), -1.5);
    EXPECT_EQ(next.GetColour(), 7);
    EXPECT_EQ(next.GetShowReference(), 0);
    EXPECT_DOUBLE_EQ(next.GetSlope(), 45.0);
    EXPECT_EQ(next.GetTexture(), "kiremit.bmp");
}

TEST_F(RoofPlaneTest, HeightsRiseAwayFromTheReferenceLine)
{
    struct Case {
        const char* name;
        std::vector<POINT2D> polygon;
        POINT2D a, b;
        double slope;
        std::vector<double> heights;   // empty: no heights
    };
    // A plane's slope is in percent, not in degrees as for a roof's edge: slope 50 over a distance
    // of 10 gives 10 * 50 / 100 = 5. The sign doesn't depend on the direction of the reference
    // line but on the first corner off it. With corners at y = -4 and y = 6 and slope 100, the
    // near ones get 4 and the far ones -6. Without a corner off the line, or without a direction
    // for it, there is no answer.
    const Case cases[] = {
        {"square, reference along the near side", Rectangle(0, 0, 10, 10), {0, 0}, {10, 0}, 50,
         {0, 0, 5, 5}},
        {"reference reversed: same rise", Rectangle(0, 0, 10, 10), {10, 0}, {0, 0}, 50,
         {0, 0, 5, 5}},
        // The first vertex off the line lies above it; the far side falls below 0.
        {"both sides of the reference line", Rectangle(0, -4, 10, 6), {0, 0}, {10, 0}, 100,
         {4, 4, -6, -6}},
        {"flat", Rectangle(0, 0, 10, 10), {0, 0}, {10, 0}, 0, {0, 0, 0, 0}},
        {"all on the reference line", {{0, 0}, {5, 0}, {10, 0}}, {0, 0}, {10, 0}, 50, {}},
        {"reference line of no length", Rectangle(0, 0, 10, 10), {3, 3}, {3, 3}, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto plane = MakePlane(c.polygon, c.a, c.b, c.slope);
        const std::vector<double> z = Heights(*plane);
        // An empty list of expected heights matches the empty vector that Heights returns on
        // failure, so the cases without heights need no branch of their own.
        ASSERT_EQ(z.size(), c.heights.size());
        for (size_t i = 0; i < z.size(); ++i)
            EXPECT_NEAR(z[i], c.heights[i], 1e-9) << "vertex " << i;
    }
}

TEST_F(RoofPlaneTest, DrawsPolygonAndReferenceLineAndGripsAtTheBoxCorners)
{
    window.ClearUndo();
    auto plane = MakePlane(Rectangle(0, 0, 10, 10), {0, 0}, {10, 0}, 50);
    plane->SetColour(4);
    device.Clear();
    plane->Draw();
    const auto lines = device.CallsOf("DrawSolidLine");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].penColour, 4);
    EXPECT_EQ(lines[3].args, (std::vector<double>{0, 10, 0, 0}));
    // The reference line from its end to its start.
    EXPECT_EQ(lines[4].args, (std::vector<double>{10, 0, 0, 0}));

    plane->SetShowReference(0);
    device.Clear();
    plane->Draw();
    EXPECT_EQ(device.Count("DrawSolidLine"), 4);

    // A plane with no polygon draws nothing but its reference line.
    CRoofPlane bare(&window);
    // With the vertex from the constructor this makes two, and the last two vertices are the
    // reference line, which leaves none for a polygon.
    bare.AppendVertex(1, 1, 0);
    device.Clear();
    bare.Draw();
    EXPECT_EQ(device.Count("DrawSolidLine"), 1);

    // All on the reference line: no 3D, still drawn in plan.
    auto flat = MakePlane({{0, 0}, {5, 0}, {10, 0}}, {0, 0}, {10, 0}, 50);
    device.Clear();
    flat->Draw();
    // Three sides and the reference line. Drawing in plan doesn't need the heights; the 3D mesh
    // does, and leaves the plane out when ComputeHeights fails.
    EXPECT_EQ(device.Count("DrawSolidLine"), 4);
    CRenderer scene(CRenderer::KIND_OPENGL, "test");
    flat->AddRenderMesh(&scene);
    EXPECT_TRUE(Polygons(scene).empty());

    // The grips sit at the corners of the box, so the extents are brought up to date before they
    // are drawn.
    plane->UpdateExtents();
    device.Clear();
    plane->DrawGrips();
    EXPECT_EQ(device.Calls().size() > 0, true);
}

TEST_F(RoofPlaneTest, RenderAndSectionGetBottomTopAndSides)
{
    auto plane = MakePlane(Rectangle(0, 0, 10, 10), {0, 0}, {10, 0}, 50);
    plane->SetThickness(0.1);
    plane->SetElevation(3.0);
    plane->SetColour(5);
    plane->SetTexture("kiremit.bmp");
    CRenderer scene(CRenderer::KIND_OPENGL, "test");
    scene.SetLift(1.0);
    plane->AddRenderMesh(&scene);
    // The plane's elevation is added to the lift the scene already has, 1 + 3 = 4, and the scene
    // keeps that lift after the call.
    EXPECT_DOUBLE_EQ(scene.GetLift(), 4.0);
    ASSERT_EQ(scene.Stories().size(), 1u);
    ASSERT_EQ(scene.Stories()[0]->groups.size(), 1u);
    EXPECT_EQ(scene.Stories()[0]->groups[0]->closed, 0);
    const auto polygons = Polygons(scene);
    // One bottom, one top and a side for each of the four edges. The order is fixed: 0 is the
    // bottom, 1 the top, and the sides follow from 2 in the order of the corners.
    ASSERT_EQ(polygons.size(), 6u);
    const double lift = 4.0;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(polygons[size_t(k)]->VertexCount(), 4);
        // The top is the bottom raised by the thickness straight up, not square to the slope.
        // Corner 2 lies 10 from the reference line, so it is at 4 + 5 below and 4 + 5 + 0.1 above.
        ExpectPoint(polygons[size_t(k)]->vertices[0], 0, 0, lift + 0.1 * k);
        ExpectPoint(polygons[size_t(k)]->vertices[2], 10, 10, lift + 5 + 0.1 * k);
    }
    // A side goes from its first corner below to the same corner above, then to the next corner
    // above and back down below. For polygon 4, the side from corner 2 to corner 3, the last point
    // is therefore corner 3 below: (0, 10) at 4 + 5.
    ExpectPoint(polygons[2]->vertices[0], 0, 0, lift);
    ExpectPoint(polygons[2]->vertices[1], 0, 0, lift + 0.1);
    ExpectPoint(polygons[2]->vertices[2], 10, 0, lift + 0.1);
    ExpectPoint(polygons[4]->vertices[3], 0, 10, lift + 5);
    uint8_t r, g, b;
    ColorIndexToRGB(5, r, g, b);
    for (const RENDER_POLYGON* p : polygons) {
        EXPECT_EQ(p->red, r);
        EXPECT_EQ(p->textureName, "kiremit.bmp");
    }

    // Selected-only renders leave an unselected plane out.
    CRenderer selectedOnly(CRenderer::KIND_RAY_TRACE, "test");
    selectedOnly.SetSelectedOnly(1);
    plane->AddRenderMesh(&selectedOnly);
    EXPECT_TRUE(Polygons(selectedOnly).empty());

    CFaceModel model;
    model.SetLift(1.0);
    // The section gets the same six faces as the renderer and handles the lift the same way, so a
    // cut matches the 3D view.
    plane->AddSectionFaces(&model);
    EXPECT_DOUBLE_EQ(model.GetLift(), 4.0);
    ASSERT_EQ(model.GroupCount(), 1);
    EXPECT_EQ(model.Groups()[0]->texture, "kiremit.bmp");
    EXPECT_EQ(model.Groups()[0]->hatchKind, 21);
    EXPECT_EQ(model.Groups()[0]->faces.size(), 6u);
}

TEST_F(RoofPlaneTest, JointsCarryVerticesAndReferenceLine)
{
    auto plane = MakePlane(Rectangle(0, 0, 10, 10), {0, 0}, {10, 0}, 50);
    ASSERT_EQ(plane->GetVertexCount(), 6);
    ASSERT_EQ(plane->GetNodeCount(), 6);
    // Polygon corners and reference ends share joints where they coincide.
    EXPECT_EQ(plane->GetNodeId(0), plane->GetNodeId(4));
    EXPECT_EQ(plane->GetNodeId(1), plane->GetNodeId(5));

    // Moving the joint of the reference line's end turns the line and the slope direction.
    CNode* end = plane->GetNode(5);
    ASSERT_NE(end, nullptr);
    end->SetPosition(10, 10);
    // Moving a joint doesn't reach the plane by itself; FollowNodes takes the new positions over
    // into the corners and the reference line.
    plane->FollowNodes();
    EXPECT_EQ(plane->X(1), 10.0);
    EXPECT_EQ(plane->Y(1), 10.0);
    EXPECT_EQ(plane->GetReferenceLine().end.y, 10.0);
    // Vertex 1 shared the joint and moved with it; the line now runs along the diagonal and
    // (0, 10), the only vertex off it, rises.
    const std::vector<double> z = Heights(*plane);
    ASSERT_EQ(z.size(), 4u);
    EXPECT_NEAR(z[0], 0.0, 1e-9);
    EXPECT_NEAR(z[2], 0.0, 1e-9);
    // The distance from (0, 10) to the diagonal is 10 / sqrt(2) = 5 * sqrt(2), about 7.07. At
    // slope 50 that rises by half, about 3.54. Corners 0, 1 and 2 now lie on the line and stay at
    // 0.
    EXPECT_NEAR(z[3], 5 * std::sqrt(2.0) * 0.5, 1e-9);
    EXPECT_NEAR(z[1], 0.0, 1e-9);

    // A clone joins joints when it is joined.
    auto copy = plane->Clone();
    auto& typed = static_cast<CRoofPlane&>(*copy);
    // The two vertices of the reference line are copied along with the four corners, so the
    // clone's line is the turned one.
    EXPECT_EQ(typed.GetVertexCount(), 6);
    EXPECT_DOUBLE_EQ(typed.GetSlope(), 50.0);
    EXPECT_EQ(typed.GetReferenceLine().end.y, 10.0);
    plane->Disconnect();
}

TEST_F(RoofPlaneTest, BinaryAndKeywordRecordsAreGoldenAndRoundTrip)
{
    auto plane = MakePlane({{0, 0}, {8, 0}, {4, 5}}, {0, 0}, {8, 0}, 42.5);
    plane->SetId(23);
    plane->SetTexture("kiremit.bmp");
    plane->SetShowReference(1);
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { plane->Write(&f, nullptr); });
    const auto base = WrittenBody([&](ZEL_FILE& f) { plane->WriteBase(f); });
    // Behind the base part come just the texture, the reference flag and the slope. The reference
    // line has no field of its own: its ends are the last two vertices of the base part, and the
    // reader gets the line back from there.
    EXPECT_EQ(bytes, CByteBuilder().Append(base).String("kiremit.bmp").Byte(1).Double(42.5).bytes);

    ZEL_FILE in = ReaderOver(bytes);
    auto back = CRoofPlane::ReadFromFile(in, &window, OBJ_ROOF_PLANE);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.BytesLeft(), 0u);
    const auto& typed = static_cast<const CRoofPlane&>(*back);
    EXPECT_EQ(typed.GetTexture(), "kiremit.bmp");
    EXPECT_DOUBLE_EQ(typed.GetSlope(), 42.5);
    EXPECT_EQ(typed.GetReferenceLine().end.x, 8.0);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);

    const std::string text = WrittenGpdText([&](GPD_FILE& f) { plane->Write(nullptr, &f); });
    EXPECT_EQ(text.find("@BEGIN ROOFPLANE\r\n"), 0u);
    // Three corners of the triangle plus the two ends of the reference line.
    EXPECT_NE(text.find("\r\nPCOUNT=5\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSLOPE=42.5\r\n@END ROOFPLANE\r\n"), std::string::npos);
    EXPECT_EQ(text.find("kiremit"), std::string::npos);

    CRawRecord record = TheSettings().Record(ROOF_PLANE_DEFAULTS);
    record.SetText(RoofPlaneField::Texture, RoofPlaneField::TextureSize, "defaults.bmp");
    // The plane was written with its flag at 1. Reading 0 shows that the flag, like the texture,
    // is not in the text and comes from the defaults.
    record.SetByte(RoofPlaneField::ShowReference, 0);
    CTempDir dir;
    CDrawWnd other(nullptr, 0, "read");
    auto reader = GpdReaderOver(dir, text);
    CDrawObject* read = FindGpdCreator("ROOFPLANE")(*reader, &other);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(other.FindObjectById(23), read);
    auto& fromText = static_cast<CRoofPlane&>(*read);
    EXPECT_EQ(fromText.GetTexture(), "defaults.bmp");
    EXPECT_EQ(fromText.GetShowReference(), 0);
    EXPECT_DOUBLE_EQ(fromText.GetSlope(), 42.5);
    EXPECT_EQ(fromText.GetNodeCount(), 5);
    // The last entry belongs to the end of the reference line, so reading joins the line's ends as
    // well as the corners.
    EXPECT_NE(fromText.GetNode(4), nullptr);
    EXPECT_EQ(fromText.GetReferenceLine().end.x, 8.0);
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { fromText.Write(nullptr, &f); }), text);

    // A flat plane leaves the slope out and reads back flat.
    plane->SetSlope(0);
    const std::string flatText = WrittenGpdText([&](GPD_FILE& f) { plane->Write(nullptr, &f); });
    EXPECT_EQ(flatText.find("SLOPE"), std::string::npos);
    auto flatReader = GpdReaderOver(dir, flatText);
    // A window of its own, because the text has the same id 23 as the plane already read into the
    // other one.
    CDrawWnd third(nullptr, 0, "flat");
    auto* flat = static_cast<CRoofPlane*>(FindGpdCreator("ROOFPLANE")(*flatReader, &third));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetSlope(), 0.0);
}

TEST_F(RoofPlaneTest, DamagedRecordsFailCleanly)
{
    auto plane = MakePlane(Rectangle(0, 0, 10, 10), {0, 0}, {10, 0}, 50);
    plane->SetTexture("kiremit.bmp");
    const auto record = WrittenBody([&](ZEL_FILE& f) { plane->Write(&f, nullptr); });
    const auto list = CByteBuilder().Int(1).Int(OBJ_ROOF_PLANE).Append(record).bytes;
    auto read = [this](ZEL_FILE& f) {
        CDrawObjectSet set;
        return ReadObjectList(f, &window, false, &set, nullptr);
    };
    EXPECT_EQ(TruncateAtEveryLength(list, read), list.size());
    FlipEveryByte(list, read);

    // Fewer than the two reference line vertices.
    for (int vertices : {0, 1, 2}) {
        SCOPED_TRACE(vertices);
        CRoofPlane small(&window);
        // Takes away the vertex every new plane starts with, so that the loop's number is the
        // exact count in the record.
        small.RemoveVertices(small.GetVertexCount());
        for (int i = 0; i < vertices; ++i)
            small.AppendVertex(i, i, 0);
        const auto bytes = WrittenBody([&](ZEL_FILE& f) { small.Write(&f, nullptr); });
        ZEL_FILE in = ReaderOver(bytes);
        auto back = CRoofPlane::ReadFromFile(in, &window, OBJ_ROOF_PLANE);
        // Two vertices are enough for a reference line, so a plane with no polygon is still a
        // valid record; with fewer, reading gives null.
        EXPECT_EQ(back == nullptr, vertices < 2);
    }
    // A texture too long for its field.
    const auto base = WrittenBody([&](ZEL_FILE& f) { plane->WriteBase(f); });
    ZEL_FILE longName = ReaderOver(CByteBuilder().Append(base).String(std::string(64, 'a'))
                                       .Byte(1).Double(3).bytes);
    EXPECT_EQ(CRoofPlane::ReadFromFile(longName, &window, OBJ_ROOF_PLANE), nullptr);

    // A block with one vertex gives nothing and marks the file damaged (the load is refused
    // as a whole); one without a vertex count too.
    CTempDir dir;
    for (const char* text : {"@BEGIN ROOFPLANE\r\nPCOUNT=1\r\nX0=1\r\n@END ROOFPLANE\r\n",
                             "@BEGIN ROOFPLANE\r\nSLOPE=20\r\n@END ROOFPLANE\r\n"}) {
        auto reader = GpdReaderOver(dir, text);
        CDrawWnd other(nullptr, 0, "read");
        EXPECT_EQ(FindGpdCreator("ROOFPLANE")(*reader, &other), nullptr);
        // Nothing half read may stay in the window when the creator gives up. This is stricter
        // than for a roof, where a block without an edge count gives an empty roof.
        EXPECT_EQ(other.GetObjects().GetCount(), 0);
        EXPECT_EQ(reader->GetError(), GPD_FILE::ERR_DAMAGED);
    }
}

TEST_F(RoofPlaneTest, SplittingARectangleGivesFourPlanesInOneUndoStep)
{
    CRawRecord record = TheSettings().Record(ROOF_PLANE_DEFAULTS);
    // Differs from the built-in colour 1 so that the source shows: the planes take their colour
    // from the plane defaults, while texture, elevation and thickness come from the roof.
    record.SetInt(RoofPlaneField::Colour, 6);
    auto made = MakeRoof(Rectangle(0, 0, 12, 8), {30});
    made->SetElevation(3.0);
    made->SetThickness(0.15);
    made->SetRoofTexture("kiremit.bmp");
    made->AssignNewId();
    // The window's set takes the roof over, so the unique_ptr must let go of it first; otherwise
    // both would own it.
    CRoof* roof = made.release();
    window.GetObjects().Add(roof);
    // Kept aside because the roof leaves the window with the split, and its id is then what the
    // checks look it up by.
    const int32_t roofId = roof->GetId();
    window.ClearUndo();

    ASSERT_TRUE(roof->SplitIntoPlanes());
    EXPECT_EQ(window.FindObjectById(roofId), nullptr);
    const std::vector<CRoofPlane*> planes = PlanesInWindow();
    ASSERT_EQ(planes.size(), 4u);
    std::vector<int> polygonSizes;
    for (CRoofPlane* plane : planes) {
        polygonSizes.push_back(plane->GetPolygonCount());
        // The roof's edges have their slope in degrees, the planes in percent: 30 degrees become
        // 100 * tan 30, about 57.7.
        EXPECT_NEAR(plane->GetSlope(), 100 * std::tan(30 * kDegToRad), 1e-9);
        EXPECT_EQ(plane->GetShowReference(), 0);
        EXPECT_EQ(plane->GetColour(), 6);
        EXPECT_EQ(plane->GetTexture(), "kiremit.bmp");
        EXPECT_DOUBLE_EQ(plane->GetElevation(), 3.0);
        EXPECT_DOUBLE_EQ(plane->GetThickness(), 0.15);
        EXPECT_EQ(plane->GetNodeCount(), plane->GetVertexCount());
        // The polygon ends with the eave start, preceded by the eave end.
        const int m = plane->GetPolygonCount();
        const SEGMENT2D& eave = plane->GetReferenceLine();
        EXPECT_EQ(plane->X(m - 1), eave.start.x);
        EXPECT_EQ(plane->Y(m - 2), eave.end.y);
        // Heights equal the roof's: the ridge of the 8 deep roof lies 4 * tan 30 high.
        const std::vector<double> z = Heights(*plane);
        ASSERT_EQ(int(z.size()), m);
        // All four faces reach the same top. The long ones rise over half the depth, 4, up to the
        // ridge, and the short ones over the same 4 up to its ends, which gives about 2.31.
        EXPECT_NEAR(*std::max_element(z.begin(), z.end()), 4 * std::tan(30 * kDegToRad), 1e-9);
        EXPECT_NEAR(*std::min_element(z.begin(), z.end()), 0.0, 1e-9);
    }
    std::sort(polygonSizes.begin(), polygonSizes.end());
    // The two short sides give triangles, the two long ones four-cornered faces along the ridge.
    EXPECT_EQ(polygonSizes, (std::vector<int>{3, 3, 4, 4}));
    // No reference line drawn.
    device.Clear();
    planes[0]->Draw();
    EXPECT_EQ(device.Count("DrawSolidLine"), planes[0]->GetPolygonCount());

    // A single call has to bring the roof back and take all four planes away, which shows that the
    // split is one step.
    window.Undo();
    // Compared by pointer: undo returns the very same roof object, so the split must keep it alive
    // and not delete it.
    EXPECT_EQ(window.FindObjectById(roofId), roof);
    EXPECT_TRUE(PlanesInWindow().empty());
    window.Redo();
    EXPECT_EQ(window.FindObjectById(roofId), nullptr);
    EXPECT_EQ(PlanesInWindow().size(), 4u);
}

TEST_F(RoofPlaneTest, SplitThatCannotCloseAFaceChangesNothing)
{
    // The T's long top face without its ridge does not close.
    auto made = MakeRoof(TOutline(), {30});
    // The line is taken out by hand and Regenerate isn't called afterwards, since that would make
    // the face whole again.
    made->GetEdge(4).faceLines.pop_back();
    made->AssignNewId();
    CRoof* roof = made.release();
    window.GetObjects().Add(roof);
    // Empties the undo list after adding the roof, so that a top of 0 below means the refused
    // split left no step behind.
    window.ClearUndo();
    EXPECT_FALSE(roof->SplitIntoPlanes());
    // One face that can't be closed is enough to refuse the whole roof: the faces that do close
    // must not end up as planes beside it.
    EXPECT_EQ(window.FindObjectById(roof->GetId()), roof);
    EXPECT_TRUE(PlanesInWindow().empty());
    EXPECT_EQ(window.GetUndoTop(), 0);

    // A roof that is not in its window is not split either.
    auto loose = MakeRoof(Rectangle(0, 0, 4, 4), {30});
    EXPECT_FALSE(loose->SplitIntoPlanes());
}
