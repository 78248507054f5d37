// The library object: construction from the library defaults and the cache, plan drawing and
// rubber band, render and section faces, copies and rotation, and the project record (golden
// layout, round trip without the library folder, damaged input).

#include "architecture/LibraryObject.h"

#include "RoofTestSupport.h"
#include "drafting/Hatch.h"
#include "geometry/ColorPalette.h"
#include "model/ObjectFactory.h"
#include "model/TypeCodes.h"
#include "render/FaceModel.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <fstream>
#include <sys/stat.h>

namespace {

// Width 2, depth 1, height 0.8: one face (mask 5), one line, one circle, one arc, an outline.
LIBRARY_FILE Item(double height = 0.8)
{
    LIBRARY_FILE m;
    m.displayName = "Item";
    m.width = 2;
    m.depth = 1;
    m.height = height;
    FACE3D f;
    f.corners[0].Set(0, 0, 0);
    f.corners[1].Set(2, 0, 0);
    f.corners[2].Set(2, 1, height);
    f.corners[3].Set(0, 1, height);
    f.edgeMask = 5;
    m.faces = {f};
    SEGMENT3D l;
    l.Set(0, 0, 0, 2, 1, 0);
    m.lines = {l};
    m.circles = {{POINT3D{1, 0.5, 0}, 0.25}};
    m.arcs = {{POINT3D{1, 0, 0}, 0.5, 0, 90}};
    m.outline = {POINT2D{0, 0}, POINT2D{2, 0}, POINT2D{2, 1}, POINT2D{0, 1}};
    m.noOutline = 0;
    m.recordCount = 4;
    return m;
}

// Runs each test against a temporary program folder with two items of its own. The library
// defaults, the program folder, the cache and the quick redraw flag outlive a test, so the
// constructor saves the first two and the destructor puts the state back. A test sets the defaults
// first and then builds its object, which takes them over.
class LibraryObjectTest : public RoofTest {
protected:
    LibraryObjectTest()
    {
        const CRawRecord record = TheSettings().Record(LIBRARY_DEFAULTS);
        m_saved.assign(record.Data(), record.Data() + record.Size());
        m_savedFolder = GetProgramFolder();
        SetProgramFolder(m_dir.Path());
        ClearLibraryCache();
        ::mkdir(m_dir.File("KTP").c_str(), 0755);
        WriteItem("ITEM.ZLB", Item());
        WriteItem("FLAT.ZLB", Item(0.0));
        Defaults().SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, "ITEM.ZLB");
    }
    ~LibraryObjectTest() override
    {
        // The body runs before m_dir is destroyed, so the program folder no longer points at the
        // temporary directory when that member goes.
        ClearLibraryCache();
        SetProgramFolder(m_savedFolder);
        SetQuick3DRedraw(false);
        CRawRecord record = TheSettings().Record(LIBRARY_DEFAULTS);
        std::copy(m_saved.begin(), m_saved.end(), record.Data());
    }
    void WriteItem(const std::string& name, const LIBRARY_FILE& mesh)
    {
        const std::vector<uint8_t> bytes = EncodeLibraryFile(mesh);
        std::ofstream out(m_dir.File("KTP/" + name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The record is a view onto the settings, not a copy: values set through this temporary stay
    // there and reach the next object built. They also carry over between the rounds of a loop, so
    // a case must set each field it relies on.
    static CRawRecord Defaults() { return TheSettings().Record(LIBRARY_DEFAULTS); }
    void EmptyLibraryFolder()
    {
        // Clearing the cache matters as much as deleting the files, since a cached mesh would
        // still be found by its name.
        ClearLibraryCache();
        std::remove(m_dir.File("KTP/ITEM.ZLB").c_str());
        std::remove(m_dir.File("KTP/FLAT.ZLB").c_str());
    }

    CTempDir m_dir;

private:
    // Raw bytes of the library defaults as they were before the test. A copy is needed because the
    // record itself shows later changes.
    std::vector<uint8_t> m_saved;
    std::string m_savedFolder;
};

// Strings together the arguments of the calls whose name begins with "Draw", in call order; rfind
// at position 0 tests for that prefix. Names and pen colours are left out, so two drawings compare
// equal when their numbers do.
std::vector<double> DrawnCalls(CRecordingOutputDevice& device)
{
    std::vector<double> all;
    for (const RECORDED_CALL& call : device.Calls())
        if (call.op.rfind("Draw", 0) == 0)
            all.insert(all.end(), call.args.begin(), call.args.end());
    return all;
}

} // namespace

TEST_F(LibraryObjectTest, NewObjectTakesTheDefaultsAndPlacesTheMesh)
{
    struct Case {
        int mode;
        double sx, sy, angle;
        POINT2D corner2; // where the item's corner (2, 1) lands, insertion point at the origin
    };
    // The mesh is scaled, its insertion point is moved to the origin and the result is turned.
    // Mode 7 is the middle of the lower side, (1, 0): corner (2, 1) becomes (1, 1) and after 180
    // degrees (-1, -1). Mode 3 with factors 2 and 0.5 gives (4, 0.5).
    const Case cases[] = {
        {0, 1, 1, 0, {1, 0.5}},
        {3, 1, 1, 0, {2, 1}},
        {2, 1, 1, 0, {0, 0}},
        {3, 2, 0.5, 0, {4, 0.5}},
        {3, 1, 1, 90, {-1, 2}},
        {7, 1, 1, 180, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CRawRecord d = Defaults();
        d.SetInt(LibraryField::InsertionMode, c.mode);
        d.SetDouble(LibraryField::ScaleX, c.sx);
        d.SetDouble(LibraryField::ScaleY, c.sy);
        d.SetDouble(LibraryField::Angle, c.angle);
        d.SetInt(LibraryField::Colour, 12);
        d.SetText(LibraryField::Texture, LibraryField::TextureSize, "ahsap.bmp");
        CLibraryObject object(&window);
        ASSERT_FALSE(object.IsLibraryMissing());
        EXPECT_EQ(object.GetType(), OBJ_LIBRARY_OBJECT);
        EXPECT_EQ(object.GetDrawPriority(), 2);
        EXPECT_EQ(object.GetColour(), 12);
        EXPECT_EQ(object.GetTexture(), "ahsap.bmp");
        const POINT3D& p = object.GetMesh()->faces[0].corners[2];
        EXPECT_NEAR(p.x, c.corner2.x, 1e-9);
        EXPECT_NEAR(p.y, c.corner2.y, 1e-9);
        EXPECT_EQ(object.GetMesh()->fileName, "ITEM.ZLB");
    }
    // The record is registered for project files.
    EXPECT_NE(FindObjectClass(OBJ_LIBRARY_OBJECT), nullptr);

    Defaults().SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, "NONE.ZLB");
    CLibraryObject missing(&window);
    EXPECT_TRUE(missing.IsLibraryMissing());
    EXPECT_EQ(missing.GetMesh(), nullptr);
    device.Clear();
    missing.Draw();
    EXPECT_TRUE(device.Calls().empty());
    // Defaults naming a missing file leave an object unchanged.
    Defaults().SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, "ITEM.ZLB");
    CLibraryObject kept(&window);
    Defaults().SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, "NONE.ZLB");
    // The colour has nothing to do with the file, so it shows whether LoadDefaults() gives up
    // before it changes the object.
    Defaults().SetInt(LibraryField::Colour, 99);
    kept.LoadDefaults();
    EXPECT_NE(kept.GetColour(), 99);
    EXPECT_EQ(kept.GetMesh()->fileName, "ITEM.ZLB");
}

TEST_F(LibraryObjectTest, DrawsInPlanAndDragsAsItsOutline)
{
    // Mode 3 puts the item's corner (0, 0) on the vertex, so plan coordinates are mesh coordinates
    // plus (10, 20): the arc centre (1, 0) is drawn at (11, 20).
    Defaults().SetInt(LibraryField::InsertionMode, 3);
    CLibraryObject object(&window);
    object.SetVertexXY(0, 10, 20);
    object.SetColour(7);
    device.Clear();
    object.Draw();
    const std::vector<RECORDED_CALL>& calls = device.Calls();
    ASSERT_EQ(calls.size(), 5u); // pen, arc, circle, line, face
    EXPECT_EQ(device.CallsOf("DrawSolidArc")[0].args, (std::vector<double>{11, 20, 0.5, 0, 90}));
    EXPECT_EQ(device.CallsOf("DrawSolidArc")[0].penColour, 7);
    EXPECT_EQ(device.CallsOf("DrawSolidCircle")[0].args, (std::vector<double>{11, 20.5, 0.25}));
    EXPECT_EQ(device.CallsOf("DrawSolidLine")[0].args, (std::vector<double>{10, 20, 12, 21}));
    EXPECT_EQ(device.Count("DrawFace"), 1);

    device.Clear();
    object.DrawRubberBand();
    const auto band = device.CallsOf("DrawSolidLine");
    ASSERT_EQ(band.size(), 4u);
    EXPECT_EQ(band[3].args, (std::vector<double>{10, 21, 10, 20}));
    EXPECT_EQ(device.Count("DrawFace"), 0);

    // The flag decides, not the list: the four outline points are still in the mesh, yet the band
    // falls back to drawing the face and the arc.
    object.GetMesh()->noOutline = 1;
    device.Clear();
    object.DrawRubberBand();
    EXPECT_EQ(device.Count("DrawFace"), 1);
    EXPECT_EQ(device.Count("DrawSolidArc"), 1);
}

TEST_F(LibraryObjectTest, RendersAndCutsItsFacesUnlessFlat)
{
    Defaults().SetInt(LibraryField::InsertionMode, 3);
    Defaults().SetByte(LibraryField::ClosedObject, 1);
    CLibraryObject object(&window);
    object.SetVertexXY(0, 10, 20);
    object.SetElevation(0.5);
    object.SetColour(5);
    object.SetTexture("kumas.bmp");
    object.GetMesh()->faces[0].edgeMask = 15; // no edge in plan, still a polygon

    CRenderer scene(CRenderer::KIND_OPENGL, "test");
    object.AddRenderMesh(&scene);
    // The elevation shows up twice, as the lift of the scene and within the vertices: corner 2
    // ends at 0.8 + 0.5 = 1.3.
    EXPECT_DOUBLE_EQ(scene.GetLift(), 0.5);
    auto polygons = ScenePolygons(scene);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(scene.Stories()[0]->groups[0]->closed, 1);
    EXPECT_NEAR(polygons[0]->vertices[2].x, 12, 1e-9);
    EXPECT_NEAR(polygons[0]->vertices[2].y, 21, 1e-9);
    EXPECT_NEAR(polygons[0]->vertices[2].z, 1.3, 1e-9);
    uint8_t r, g, b;
    ColorIndexToRGB(5, r, g, b);
    EXPECT_EQ(polygons[0]->red, r);
    EXPECT_EQ(polygons[0]->textureName, "kumas.bmp");

    CFaceModel model;
    object.GetMesh()->faces[0].edgeMask = 5;
    object.AddSectionFaces(&model);
    ASSERT_EQ(model.GroupCount(), 1);
    EXPECT_EQ(model.Groups()[0]->texture, "kumas.bmp");
    ASSERT_EQ(model.Groups()[0]->faces.size(), 1u);
    const auto& visible = model.Groups()[0]->faces[0]->edgeVisible;
    // A set bit in the mask hides its edge: 5 has bits 0 and 2, so these two edges get 0 and the
    // others 1.
    EXPECT_EQ(std::vector<uint8_t>(visible.begin(), visible.end()), (std::vector<uint8_t>{0, 1, 0, 1}));

    // The quick redraw renders the box's four sides.
    object.UpdateExtents();
    SetQuick3DRedraw(true);
    CRenderer quick(CRenderer::KIND_OPENGL, "test");
    object.AddRenderMesh(&quick);
    EXPECT_EQ(ScenePolygons(quick).size(), 4u);
    SetQuick3DRedraw(false);

    // Height 0 keeps the item out of the render and the section, where not even an empty group is
    // added, while the plan still draws its face.
    Defaults().SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, "FLAT.ZLB");
    CLibraryObject flat(&window);
    CRenderer flatScene(CRenderer::KIND_OPENGL, "test");
    flat.AddRenderMesh(&flatScene);
    EXPECT_TRUE(ScenePolygons(flatScene).empty());
    CFaceModel flatModel;
    flat.AddSectionFaces(&flatModel);
    EXPECT_EQ(flatModel.GroupCount(), 0);
    device.Clear();
    flat.Draw();
    EXPECT_EQ(device.Count("DrawFace"), 1);
}

TEST_F(LibraryObjectTest, CopiesOwnTheirMeshAndRotationTurnsIt)
{
    CLibraryObject object(&window);
    auto copy = object.Clone();
    auto& typed = static_cast<CLibraryObject&>(*copy);
    // Mirrors the object's own mesh in place, about the x axis. With a shared mesh the copy would
    // have changed along with it.
    object.GetMesh()->Mirror(*object.GetMesh(), 0);
    EXPECT_NE(typed.GetMesh()->faces[0].corners[2].y, object.GetMesh()->faces[0].corners[2].y);
    // A copy of the mirrored object keeps the mirror, even with the library file there.
    auto second = object.Clone();
    EXPECT_EQ(static_cast<CLibraryObject&>(*second).GetMesh()->faces[0].corners[2].y,
              object.GetMesh()->faces[0].corners[2].y);

    CLibraryObject turned(&window);
    turned.SetVertexXY(0, 1, 0);
    const POINT2D centre{0, 0};
    // Rotation has to move three things together: the vertex goes round the centre from (1, 0) to
    // (0, 1), the stored angle becomes 90 and the mesh, kept relative to the vertex, turns as
    // well.
    turned.Rotate(90, &centre);
    EXPECT_NEAR(turned.X(0), 0, 1e-9);
    EXPECT_NEAR(turned.Y(0), 1, 1e-9);
    EXPECT_EQ(turned.GetAngle(), 90.0);
    EXPECT_NEAR(turned.GetMesh()->arcs[0].startAngle, 90, 1e-9);
}

TEST_F(LibraryObjectTest, RecordIsGoldenAndReadsBackWithoutTheLibrary)
{
    Defaults().SetInt(LibraryField::InsertionMode, 3);
    CLibraryObject object(&window);
    object.SetVertexXY(0, 3, 4);
    object.SetTexture("kumas.bmp");
    object.SetColour(9);
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { object.Write(&f, nullptr); });
    // The base part is written on its own and taken over as it is, so the golden layout pins down
    // just the fields the library object adds.
    const auto base = WrittenBody([&](ZEL_FILE& f) { object.WriteBase(f); });
    CByteBuilder expected;
    // The record count of 4, then the number of faces. Unlike the library file, which puts its
    // counts together at the front, the record gives each list its own count just before it.
    expected.Append(base).Int(4).Int(1);
    const double corners[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0.8}, {0, 1, 0.8}};
    // The edge mask is repeated after each corner, so a face takes 4 * (3 * 8 + 4) = 112 bytes.
    // Coordinates are relative to the insertion point: 0 to 2 in x, not 3 to 5.
    for (const auto& c : corners)
        expected.Double(c[0]).Double(c[1]).Double(c[2]).Int(5);
    expected.Int(1).Double(0).Double(0).Double(0).Double(2).Double(1).Double(0);
    expected.Int(1).Double(1).Double(0.5).Double(0).Double(0.25);
    expected.Int(1).Double(1).Double(0).Double(0).Double(0.5).Double(0).Double(90);
    expected.Double(2).Double(1).Double(0.8).Double(0).Double(0).Double(0);
    expected.Int(9).Double(1).Double(1).Double(1).Double(0).Int(3);
    expected.String("ITEM.ZLB").String("3DMOBLY.KTP").Byte(0).String("kumas.bmp");
    expected.Int(4).Byte(0);
    for (const POINT2D& p : Item().outline)
        expected.Double(p.x).Double(p.y);
    EXPECT_EQ(bytes, expected.bytes);

    device.Clear();
    object.Draw();
    const std::vector<double> drawn = DrawnCalls(device);
    CRenderer scene(CRenderer::KIND_OPENGL, "test");
    object.AddRenderMesh(&scene);

    // With the files and the cache gone, what the object read back draws can only come from the
    // record.
    EmptyLibraryFolder();
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CLibraryObject::ReadFromFile(in, &window, OBJ_LIBRARY_OBJECT);
    ASSERT_NE(back, nullptr);
    // The reader has to stop exactly at the end of its record, or the next object in a project
    // file would be read from the wrong place.
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);
    device.Clear();
    back->Draw();
    EXPECT_EQ(DrawnCalls(device), drawn);
    CRenderer again(CRenderer::KIND_OPENGL, "test");
    back->AddRenderMesh(&again);
    ASSERT_EQ(ScenePolygons(again).size(), ScenePolygons(scene).size());
    EXPECT_EQ(ScenePolygons(again)[0]->vertices[2].z, ScenePolygons(scene)[0]->vertices[2].z);
}

TEST_F(LibraryObjectTest, DamagedRecordsFailCleanly)
{
    CLibraryObject object(&window);
    object.SetTexture("kumas.bmp");
    const auto record = WrittenBody([&](ZEL_FILE& f) { object.Write(&f, nullptr); });
    const auto list = CByteBuilder().Int(1).Int(OBJ_LIBRARY_OBJECT).Append(record).bytes;
    auto read = [this](ZEL_FILE& f) {
        CDrawObjectSet set;
        return ReadObjectList(f, &window, false, &set, nullptr);
    };
    EXPECT_EQ(TruncateAtEveryLength(list, read), list.size());
    FlipEveryByte(list, read);

    // Counts the bytes left cannot hold, and negative ones.
    const auto base = WrittenBody([&](ZEL_FILE& f) { object.WriteBase(f); });
    // The 200 bytes hold one face of 112, so 1000 cannot fit. For 0x7fffffff faces the size in
    // bytes no longer fits 32 bits, so a check has to divide or use a wider type, and -1 must not
    // turn into a huge unsigned count.
    for (int32_t faces : {-1, 1000, 0x7fffffff}) {
        SCOPED_TRACE(faces);
        ZEL_FILE in = ReaderOver(CByteBuilder().Append(base).Int(1).Int(faces).Append(std::vector<uint8_t>(200, 0)).bytes);
        EXPECT_EQ(CLibraryObject::ReadFromFile(in, &window, OBJ_LIBRARY_OBJECT), nullptr);
    }
}

// Hatches of a slab leave out the item's own plan outline at its insertion point, turned with
// it; an item without one leaves out its box.
TEST_F(LibraryObjectTest, HatchesLeaveOutItsOutlineOrElseItsBox)
{
    // The mesh keeps its face and loses the rest. Its recordCount still says 4, as set by Item(),
    // so the encoder has to count the lists itself for the file to read back.
    LIBRARY_FILE bare = Item();
    bare.lines.clear();
    bare.circles.clear();
    bare.arcs.clear();
    bare.outline.clear();
    bare.noOutline = 1;
    WriteItem("BARE.ZLB", bare);
    // The outline keeps its own point order and starts at the insertion point even when turned:
    // (2, 1) becomes (-1, 2) and lands at (9, 22). The box instead starts at its smallest corner,
    // which after the turn is (9, 20).
    const struct {
        const char* file;
        double angle;
        std::vector<POINT2D> expected;
    } cases[] = {
        {"ITEM.ZLB", 0, {{10, 20}, {12, 20}, {12, 21}, {10, 21}}},
        {"ITEM.ZLB", 90, {{10, 20}, {10, 22}, {9, 22}, {9, 20}}},
        {"BARE.ZLB", 0, {{10, 20}, {12, 20}, {12, 21}, {10, 21}}},
        {"BARE.ZLB", 90, {{9, 20}, {10, 20}, {10, 22}, {9, 22}}},
    };
    Defaults().SetInt(LibraryField::InsertionMode, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.angle));
        Defaults().SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, c.file);
        Defaults().SetDouble(LibraryField::Angle, c.angle);
        CLibraryObject object(&window);
        object.SetVertexXY(0, 10, 20);
        object.UpdateExtents();
        const std::vector<POINT2D> outline = LibraryObjectOutline(object);
        ASSERT_EQ(outline.size(), c.expected.size());
        for (size_t i = 0; i < outline.size(); ++i) {
            EXPECT_NEAR(outline[i].x, c.expected[i].x, 1e-6) << i;
            EXPECT_NEAR(outline[i].y, c.expected[i].y, 1e-6) << i;
        }
    }
}

// The editing commands' copies: mirrored or scaled from the source's mesh, however often
// the pointer moves, and never touching the source.
TEST_F(LibraryObjectTest, CopiesAreMirroredAndScaledFromTheirSource)
{
    Defaults().SetInt(LibraryField::InsertionMode, 3);
    CLibraryObject source(&window);
    const LIBRARY_FILE before = *source.GetMesh();
    const struct {
        double axis;
        POINT2D corner2;   // the item's corner (2, 1)
        double start, end; // its arc, 0 to 90 before
    } mirrors[] = {
        {0, {2, -1}, -90, 0},
        {90, {-2, 1}, 90, 180},
        {45, {1, 2}, 0, 90},
    };
    auto copy = source.Clone();
    auto& mirrored = static_cast<CLibraryObject&>(*copy);
    for (const auto& m : mirrors) {
        SCOPED_TRACE(m.axis);
        // The second call must not change the result. Were the copy's own mesh mirrored again, it
        // would flip back to the source's shape and the checks below would fail.
        for (int moves = 0; moves < 2; ++moves)
            mirrored.MirrorMeshFrom(source, m.axis);
        const LIBRARY_FILE& mesh = *mirrored.GetMesh();
        EXPECT_NEAR(mesh.faces[0].corners[2].x, m.corner2.x, 1e-9);
        EXPECT_NEAR(mesh.faces[0].corners[2].y, m.corner2.y, 1e-9);
        EXPECT_EQ(mesh.faces[0].corners[2].z, 0.8);
        EXPECT_NEAR(mesh.arcs[0].startAngle, m.start, 1e-9);
        EXPECT_NEAR(mesh.arcs[0].endAngle, m.end, 1e-9);
        EXPECT_EQ(mesh.faces[0].edgeMask, 5);
        EXPECT_NEAR(mesh.outline[2].x, m.corner2.x, 1e-9);
    }
    // Twice by 2 gives x = 4, not 8. The copy was last mirrored about 45 degrees, and no trace of
    // that remains, since the scaling also starts from the source.
    for (int moves = 0; moves < 2; ++moves)
        mirrored.ScaleMeshFrom(source, 2.0);
    const LIBRARY_FILE& scaled = *mirrored.GetMesh();
    EXPECT_EQ(scaled.faces[0].corners[2].x, 4.0);
    EXPECT_EQ(scaled.faces[0].corners[2].z, 1.6);
    EXPECT_EQ(scaled.circles[0].radius, 0.5);
    EXPECT_EQ(scaled.arcs[0].radius, 1.0);
    EXPECT_EQ(scaled.width, 4.0);
    EXPECT_EQ(scaled.height, 1.6);
    EXPECT_EQ(scaled.base, 0.0);
    // The source kept its mesh throughout.
    EXPECT_EQ(EncodeLibraryFile(*source.GetMesh()), EncodeLibraryFile(before));
}
