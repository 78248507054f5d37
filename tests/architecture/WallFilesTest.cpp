// Walls in files: the binary record byte for byte, its GPD2 block, damaged records, and whole
// project and model files with joined walls saved, opened and saved again unchanged.

#include "WallTestSupport.h"

#include "model/GpdModelFile.h"
#include "model/ZelTestSupport.h"
#include "support/DxfTestSupport.h"
#include "support/FormatTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The ways a test can bend the record away from what a wall writes. The defaults give a
// well-formed record. A changed count changes the number of entries written after it too, so the
// fields that follow still sit where that count puts them. With nullTexture set, texture is
// ignored.
struct RECORD_SHAPE {
    int vertices = 2;
    int nodes = 2;
    std::string texture = "tugla.bmp";
    bool nullTexture = false;
};

// The record a wall of the test writes: base record, then the seventeen wall fields.
std::vector<uint8_t> WallRecord(const RECORD_SHAPE& shape = {})
{
    CByteBuilder b;
    b.Int(shape.vertices);
    // Vertex 1 is (5, 2, 0); vertex 0 and any beyond the second are (1, 2, 0).
    for (int i = 0; i < shape.vertices; ++i)
        b.Double(i == 1 ? 5.0 : 1.0).Double(i == 1 ? 2.0 : 2.0).Double(0.0);
    b.Int(41).Double(0.5).Double(0.25).Int(235);   // id, elevation, thickness, colour
    b.Int(shape.nodes);
    // Ids count up from 7, so the two joints of the default shape are 7 and 8, as FillTestWall
    // sets them.
    for (int i = 0; i < shape.nodes; ++i)
        b.Int(7 + i);
    b.Double(0.0);                                // plan angle
    b.Int(0).Int(0);                              // children, parents
    // FillTestWall sets no excluded mode, so the 1 has to come from the wall itself.
    b.Double(0.125).Int(1);                       // delta, excluded mode
    b.Double(1).Double(2).Double(5).Double(2);    // box
    b.String("D1").Int(0).Int(0).Int(int32_t(OBJF2_PLASTER | OBJF2_LTRIM)).Int(0);
    b.Double(1300.0).Double(0.025).Int(230).Double(2.7);   // weight, plaster, colour, height
    // The pattern comes last here but is the first argument of SetHatch.
    b.Int(3).Int(7).Int(25035);                            // hatch colour, background, pattern
    if (shape.nullTexture)
        b.Byte(1);
    else
        b.String(shape.texture);
    b.Double(0.1).Double(0.2).Double(0.3).Double(0.4);   // LEFTELEV1/2, RIGHTELEV1/2
    // The binary record goes end by end, x then y. The GPD block orders the same four values
    // differently: both x offsets, then both y offsets.
    b.Double(0.01).Double(0.02).Double(0.03).Double(0.04);   // DELTAX0, DELTAY0, DELTAX1, DELTAY1
    return b.bytes;
}

// Gives a wall the values that WallRecord writes for its default shape. The two are kept in step
// by hand: a value changed in one must be changed in the other, and in the GPD golden files if the
// block carries it.
void FillTestWall(CWall& wall)
{
    wall.SetVertexXY(0, 1, 2);
    wall.SetVertexXY(1, 5, 2);
    wall.SetId(41);
    wall.SetElevation(0.5);
    wall.SetThickness(0.25);
    wall.SetDelta(0.125);
    wall.SetColour(235);
    wall.SetNodeId(0, 7);
    wall.SetNodeId(1, 8);
    wall.SetPlanAngle(0.0);
    // The box is set by hand to the extent of the axis alone, so it has no height although the
    // wall is 0.25 thick.
    wall.SetBox(BOX2D{1, 2, 5, 2});
    wall.SetName("D1");
    wall.SetDrawPriority(0);
    // The low sixteen flags are cleared first, so that the record holds just the two set next,
    // whatever the wall started with.
    wall.SetFlags2(0xFFFF, false);
    wall.SetFlags2(OBJF2_PLASTER | OBJF2_LTRIM, true);
    wall.SetLayerId(0);
    wall.SetWeight(1300.0);
    wall.SetPlasterThickness(0.025);
    wall.SetPlasterColour(230);
    wall.SetHeight(2.7);
    wall.SetHatch(25035, 3, 7);
    wall.SetTexture("tugla.bmp");
    // Indices 0 and 1 are the left levels, 2 and 3 the right ones, in the order of the record.
    const double levels[4] = {0.1, 0.2, 0.3, 0.4};
    for (int i = 0; i < 4; ++i)
        wall.SetLevelOffset(i, levels[i]);
    wall.SetEndOffset(0, {0.01, 0.02});
    wall.SetEndOffset(1, {0.03, 0.04});
}

// Both types must give the same bytes: the body does not tell a wall from a slab edge, so the
// reader has to be given the type.
TEST_F(WallTest, BinaryRecordsAreWrittenAndReadByteForByte)
{
    for (const int32_t type : {OBJ_WALL, OBJ_ARCH_SLAB_EDGE}) {
        SCOPED_TRACE(type);
        CWall wall(window, type);
        FillTestWall(wall);
        const std::vector<uint8_t> bytes =
            WrittenBody([&](ZEL_FILE& f) { wall.Write(&f, nullptr); });
        EXPECT_EQ(bytes, WallRecord());

        ZEL_FILE reader = ReaderOver(bytes);
        std::unique_ptr<CDrawObject> read = CWall::ReadFromFile(reader, window, type);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetType(), type);
        const auto& back = static_cast<const CWall&>(*read);
        EXPECT_POINT(back.GetEndOffset(0), 0.01, 0.02);
        EXPECT_POINT(back.GetEndOffset(1), 0.03, 0.04);
        EXPECT_EQ(back.GetTexture(), "tugla.bmp");
        // Writing the read wall again covers the fields that have no check of their own above.
        EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { read->Write(&f, nullptr); }), bytes);
    }
}

TEST_F(WallTest, RecordsNoWallCanHaveDamageTheStream)
{
    // A shape that names only its counts keeps the default texture, so the count is the one thing
    // wrong with it. The two long textures stand on either side of the limit: 63 bytes are read,
    // 64 are refused.
    struct Case {
        const char* name;
        RECORD_SHAPE shape;
        bool readable;
    } cases[] = {
        {"as written", {}, true},
        {"a null texture", {2, 2, "", true}, true},
        {"a texture of 63 bytes", {2, 2, std::string(63, 'a')}, true},
        {"a texture of 64 bytes", {2, 2, std::string(64, 'a')}, false},
        {"three vertices", {3, 2}, false},
        {"one vertex", {1, 2}, false},
        {"one joint", {2, 1}, false},
        {"three joints", {2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZEL_FILE reader = ReaderOver(WallRecord(c.shape));
        std::unique_ptr<CDrawObject> read = CWall::ReadFromFile(reader, window, OBJ_WALL);
        EXPECT_EQ(read != nullptr, c.readable);
        // Both signs must agree: a refused record returns null and leaves an error on the stream,
        // while a readable one, the null texture included, leaves none.
        EXPECT_EQ(reader.GetError() == ZEL_FILE::ERR_NONE, c.readable);
        if (read && c.shape.nullTexture) {
            EXPECT_EQ(static_cast<CWall&>(*read).GetTexture(), "");
        }
    }
    // Every shorter record is refused.
    const std::vector<uint8_t> bytes = WallRecord();
    // The callback tells whether a shortened record was still read. Lengths 0 to size - 1 make
    // bytes.size() refusals, so a record lacking only its last byte counts as damaged too.
    const size_t refused = TruncateAtEveryLength(bytes, [this](ZEL_FILE& f) {
        return CWall::ReadFromFile(f, window, OBJ_WALL) != nullptr;
    });
    EXPECT_EQ(refused, bytes.size());
}

// Unlike a wrong count, a colour out of range does not cost the wall: the record is read and the
// colour brought to the nearest end of 0 to 500.
TEST_F(WallTest, OwnColoursOutsideTheTableAreClampedOnReading)
{
    std::vector<uint8_t> bytes = WallRecord();
    CWall probe(window, OBJ_WALL);
    FillTestWall(probe);
    // 900 and 501 come back as 500, and -4 as 0.
    probe.SetPlasterColour(900);
    probe.SetHatch(25035, -4, 501);
    ZEL_FILE reader = ReaderOver(WrittenBody([&](ZEL_FILE& f) { probe.Write(&f, nullptr); }));
    std::unique_ptr<CDrawObject> read = CWall::ReadFromFile(reader, window, OBJ_WALL);
    ASSERT_NE(read, nullptr);
    const auto& wall = static_cast<const CWall&>(*read);
    EXPECT_EQ(wall.GetPlasterColour(), 500);
    EXPECT_EQ(wall.GetHatchColour(), 0);
    EXPECT_EQ(wall.GetHatchBackground(), 500);
}

TEST_F(WallTest, GpdBlocksCarryTheGeometryButNotTheHatchOrTexture)
{
    for (const int32_t type : {OBJ_WALL, OBJ_ARCH_SLAB_EDGE}) {
        const std::string name = type == OBJ_WALL ? "WALL" : "ASEDGE";
        SCOPED_TRACE(name);
        CWall wall(window, type);
        FillTestWall(wall);
        // Write takes a binary file and a GPD file and is given null for the one not wanted.
        const std::string text = WrittenGpdText([&](GPD_FILE& f) { wall.Write(nullptr, &f); });
        const std::string golden =
            SourceDir() + "/tests/architecture/golden/wall_" + name + ".gpd.txt";
        // With the variable set, the golden file is replaced just before it is compared, so that
        // comparison proves nothing in such a run. Binary mode keeps the \r\n line ends as
        // written.
        if (std::getenv("TESSARO_WRITE_GOLDEN"))
            std::ofstream(golden, std::ios::binary) << text;
        EXPECT_EQ(text, ReadTextFile(golden));
        EXPECT_EQ(text.find("@BEGIN " + name), 0u);
        EXPECT_NE(text.find("@END " + name), std::string::npos);
        size_t last = text.find("PLASTER=");
        ASSERT_NE(last, std::string::npos);
        // Each key must stand after the one before it, starting from PLASTER=, so the loop checks
        // the order of the fields as well as their presence.
        for (const char* key :
             {"WEIGHT=", "PLASTERTHICK=", "PLASTERCOLOR=230\r\n", "HEIGHT=", "LEFTELEV1=",
              "LEFTELEV2=", "RIGHTELEV1=", "RIGHTELEV2=", "DELTAX0=", "DELTAX1=", "DELTAY0=",
              "DELTAY1="}) {
            const size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos) << key;
            EXPECT_GT(at, last) << key;
            last = at;
        }
        EXPECT_EQ(text.find("25035"), std::string::npos);
        EXPECT_EQ(text.find("tugla"), std::string::npos);

        // The defaults are given a hatch and texture unlike the wall's own, so the checks below
        // show that a wall read from GPD takes both from the settings.
        CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
        r.SetInt(WallField::HatchPattern, 25010);
        r.SetText(WallField::Texture, WallField::TextureSize, "sıva.bmp");
        CTempDir dir;
        std::unique_ptr<GPD_FILE> reader = GpdReaderOver(dir, text);
        CDrawObject* read = type == OBJ_WALL ? CWall::CreateWallFromGpd(*reader, window)
                                             : CWall::CreateEdgeFromGpd(*reader, window);
        ASSERT_NE(read, nullptr);
        const auto& back = static_cast<const CWall&>(*read);
        EXPECT_EQ(back.GetType(), type);
        EXPECT_POINT((POINT2D{back.X(1), back.Y(1)}), 5, 2);
        EXPECT_EQ(back.GetHeight(), 2.7);
        EXPECT_EQ(back.GetPlasterThickness(), 0.025);
        EXPECT_EQ(back.GetPlasterColour(), 230);
        EXPECT_POINT(back.GetEndOffset(1), 0.03, 0.04);
        EXPECT_EQ(back.GetLevelOffset(3), 0.4);
        EXPECT_EQ(back.GetHatchPattern(), 25010);
        EXPECT_EQ(back.GetTexture(), "sıva.bmp");
        // Joined to the joints at its ends less their offsets.
        ASSERT_NE(back.GetNode(1), nullptr);
        // The vertex at x = 5 less the end's offset of 0.03 gives 4.97.
        EXPECT_NEAR(back.GetNode(1)->GetX(), 4.97, 1e-12);
    }
}

TEST_F(WallTest, AGpdBlockWithoutTwoVerticesIsPassedOver)
{
    CWall wall(window, OBJ_WALL);
    FillTestWall(wall);
    // One vertex too many, in a block that is otherwise as a wall writes it.
    wall.AddVertices(1);
    const std::string text = WrittenGpdText([&](GPD_FILE& f) { wall.Write(nullptr, &f); });
    CTempDir dir;
    std::unique_ptr<GPD_FILE> reader = GpdReaderOver(dir, text);
    // Counted beforehand to show that a block passed over leaves no half-made wall in the plan.
    const size_t count = window->GetObjects().GetCount();
    EXPECT_EQ(CWall::CreateWallFromGpd(*reader, window), nullptr);
    EXPECT_EQ(window->GetObjects().GetCount(), count);
}

// Flattens the outlines of the plan's walls to five numbers a piece: edge, start x and y, end x
// and y. Slab edges are left out. Vectors compare exactly, so the order of walls and pieces
// counts, and a coordinate off by a rounding fails.
std::vector<double> Outlines(const CDrawWnd& window)
{
    std::vector<double> values;
    for (const CDrawObject* object : window.GetObjects())
        if (object->GetType() == OBJ_WALL)
            for (const OUTLINE_SEGMENT& piece : object->GetOutline())
                values.insert(values.end(), {double(piece.edge), piece.segment.start.x,
                                             piece.segment.start.y, piece.segment.end.x,
                                             piece.segment.end.y});
    return values;
}

TEST_F(WallTest, ProjectAndModelFilesWithWallsReopenUnchanged)
{
    CProject source("Duvarlar");
    SetCurrentProject(&source);
    CDrawWnd* plan = source.GetStory(0)->GetWindow();
    // Four walls closing a 5 x 4 rectangle, so that every end is joined at a corner; they differ
    // in thickness, plaster and hatch. They go into the source project's plan, not the fixture's
    // window.
    for (const WALL_LAYOUT& layout : std::vector<WALL_LAYOUT>{
             {{0, 0}, {5, 0}, 0.2, 0.1, 0.02, 25035},
             {{0, 0}, {0, 4}, 0.2, 0.1, 0.02, 25035},
             {{5, 0}, {5, 4}, 0.25, 0.0, 0.0, 25005},
             {{0, 4}, {5, 4}}})
        AddWall(layout, OBJ_WALL, plan);
    AddWall({{-2, -2}, {7, -2}}, OBJ_ARCH_SLAB_EDGE, plan);
    plan->Regenerate();
    const std::vector<double> outlines = Outlines(*plan);

    CTempDir dir;
    ASSERT_TRUE(source.Save(dir.File("a.prj")));
    {
        CProject read(false, dir.File("a.prj"));
        SetCurrentProject(&read);
        CDrawWnd* w = read.GetStory(0)->GetWindow();
        EXPECT_EQ(w->GetObjects().GetCount(), 5);
        // The source's outlines were taken after a Regenerate, so the plan read back gets one
        // before they are compared.
        w->Regenerate();
        EXPECT_EQ(Outlines(*w), outlines);
        ASSERT_TRUE(read.Save(dir.File("b.prj")));
    }
    EXPECT_EQ(FileBytes(dir.File("b.prj")), FileBytes(dir.File("a.prj")));

    // The project read back ended with its block. SaveGpdFile is given no project, so the source
    // must be made current again before it is called.
    SetCurrentProject(&source);
    ASSERT_TRUE(SaveGpdFile(dir.File("a.gpd")));
    {
        CProject imported("Boş");
        SetCurrentProject(&imported);
        ASSERT_TRUE(LoadGpdFile(dir.File("a.gpd")));
        CDrawWnd* w = imported.GetStory(0)->GetWindow();
        EXPECT_EQ(w->GetObjects().GetCount(), 5);
        w->Regenerate();
        EXPECT_EQ(Outlines(*w), outlines);
        ASSERT_TRUE(SaveGpdFile(dir.File("b.gpd")));
    }
    EXPECT_EQ(FileBytes(dir.File("b.gpd")), FileBytes(dir.File("a.gpd")));
    // The source ends with this test, so the fixture's own project is made current again.
    SetCurrentProject(&project);
}

} // namespace
