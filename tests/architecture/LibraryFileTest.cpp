// Library files: the reader's accepted shapes and its all-or-nothing refusals, the mesh
// operations (scale, rotate, mirror, insertion points) and the library cache.

#include "architecture/LibraryFile.h"

#include "platform/LittleEndian.h"
#include "support/FormatTestSupport.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sys/stat.h>

namespace {

// Appends v as two bytes, low byte first, and returns the builder so that calls chain. Negative
// values go out in two's complement, -2 as fe ff, which is how the tests below write negative
// counts and lengths.
CByteBuilder& Short(CByteBuilder& b, int v)
{
    return b.Byte(uint8_t(v & 0xff)).Byte(uint8_t((v >> 8) & 0xff));
}

// Lies outside the range of a 16-bit length, so it cannot collide with a length a test wants
// written, negative ones included. Given as nameLength, it makes Head() take the length from the
// text.
constexpr int kNameFromText = 1 << 20;

// Magic, name, extents (1, 2, 0, 0, 3, 0) and the five counts.
CByteBuilder Head(int n, int arcs, int faces, int lines, int circles, const std::string& name = "Item",
                  int nameLength = kNameFromText)
{
    CByteBuilder b;
    b.bytes.assign(LIBRARY_FILE::kMagic, LIBRARY_FILE::kMagic + LIBRARY_FILE::kMagicSize);
    Short(b, nameLength == kNameFromText ? int(name.size()) : nameLength);
    for (char c : name)
        b.Byte(uint8_t(c));
    // The zero byte after the name is not part of the length: "Item" is written as length 4
    // followed by five bytes.
    b.Byte(0);
    for (double v : {1.0, 2.0, 0.0, 0.0, 3.0, 0.0})
        b.Double(v);
    // Records come first, then arcs, faces, lines and circles. The numbers are not checked against
    // what the caller appends afterwards, which is what lets a test announce more or fewer entries
    // than it writes.
    for (int v : {n, arcs, faces, lines, circles})
        Short(b, v);
    return b;
}

CByteBuilder& Face(CByteBuilder& b, int mask)
{
    // Tag 0 opens a face: twelve doubles for the four corners, then the edge mask as a short.
    // Double number i holds the value i, so corner 3 has its z at 3 * 3 + 2 = 11 and a shifted
    // read shows up in the value.
    b.Byte(0);
    for (int i = 0; i < 12; ++i)
        b.Double(i);
    return Short(b, mask);
}

CByteBuilder& Line(CByteBuilder& b)
{
    b.Byte(1);
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0})
        b.Double(v);
    return b;
}

LIBRARY_FILE Read(const std::vector<uint8_t>& bytes)
{
    LIBRARY_FILE mesh;
    mesh.ReadBytes(bytes);
    return mesh;
}

// A face, a line, a circle, an arc and a three-point outline.
LIBRARY_FILE SampleMesh()
{
    LIBRARY_FILE m;
    m.displayName = "Sample";
    m.width = 2;
    m.depth = 1;
    m.height = 0.8;
    FACE3D f;
    f.corners[0].Set(0, 0, 0);
    f.corners[1].Set(2, 0, 0);
    f.corners[2].Set(2, 1, 0.8);
    f.corners[3].Set(0, 1, 0.8);
    f.edgeMask = 5;
    m.faces = {f};
    SEGMENT3D l;
    l.Set(0, 0, 0, 2, 1, 0.5);
    m.lines = {l};
    m.circles = {{POINT3D{1, 0.5, 0.1}, 0.25}};
    m.arcs = {{POINT3D{1, 0, 0}, 0.5, 0, 90}};
    m.outline = {POINT2D{0, 0}, POINT2D{2, 0}, POINT2D{2, 1}};
    m.noOutline = 0;
    // The outline is not a record: 4 stands for the face, the line, the circle and the arc.
    m.recordCount = 4;
    m.faceCount = m.lineCount = m.circleCount = m.arcCount = 1;
    return m;
}

} // namespace

TEST(LibraryFileTest, ReadsTheShapesTheFormatAllows)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t faces, lines;
        int noOutline;
        size_t outline;
    };
    CByteBuilder empty = Head(0, 0, 0, 0, 0);
    CByteBuilder zeroOutline = Head(0, 0, 0, 0, 0);
    // Tag 4 after the records opens the outline, here with a count of 0. That is accepted but
    // leaves noOutline at 1, as if the tag were not there.
    Short(zeroOutline.Byte(4), 0);
    CByteBuilder oddTag = Head(2, 0, 0, 1, 0);
    // Two records are announced but just one line. The byte 7 uses up the other record and adds
    // nothing to the lists; if it took more than its one byte, the line after it would start at
    // the wrong place.
    Line(oddTag.Byte(7));
    CByteBuilder masked = Head(1, 0, 1, 0, 0);
    Face(masked, 5);
    CByteBuilder outlined = Head(1, 0, 1, 0, 0);
    Short(Face(outlined, 0).Byte(4), 2).Double(0).Double(0).Double(1).Double(2);
    CByteBuilder otherTrailer = Head(0, 0, 0, 0, 0);
    otherTrailer.Byte(9).Byte(1);
    const Case cases[] = {
        {"no records, nothing after the counts", empty.bytes, 0, 0, 1, 0},
        {"outline of no points", zeroOutline.bytes, 0, 0, 1, 0},
        {"a tag 7 is one record of one byte", oddTag.bytes, 0, 1, 1, 0},
        {"face with mask 5", masked.bytes, 1, 0, 1, 0},
        {"face and a two-point outline", outlined.bytes, 1, 0, 0, 2},
        {"a trailing byte other than 4", otherTrailer.bytes, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LIBRARY_FILE m = Read(c.bytes);
        ASSERT_EQ(m.error, 0);
        EXPECT_EQ(m.displayName, "Item");
        EXPECT_EQ(m.width, 1.0);
        EXPECT_EQ(m.height, 3.0);
        EXPECT_EQ(m.faces.size(), c.faces);
        EXPECT_EQ(m.lines.size(), c.lines);
        EXPECT_EQ(int(m.noOutline), c.noOutline);
        EXPECT_EQ(m.outline.size(), c.outline);
    }
    const LIBRARY_FILE withTag7 = Read(oddTag.bytes);
    EXPECT_EQ(withTag7.lines[0].start.x, 1.0);
    EXPECT_EQ(withTag7.lines[0].end.z, 6.0);
    EXPECT_EQ(Read(masked.bytes).faces[0].edgeMask, 5);
    EXPECT_EQ(Read(masked.bytes).faces[0].corners[3].z, 11.0);
    EXPECT_EQ(Read(outlined.bytes).outline[1].y, 2.0);
}

TEST(LibraryFileTest, DamagedFilesAreRefusedWhole)
{
    CByteBuilder badMagic = Head(0, 0, 0, 0, 0);
    badMagic.bytes[27] = 'x';
    CByteBuilder negativeCount = Head(0, 0, -1, 0, 0);
    CByteBuilder negativeRecords = Head(-1, 0, 0, 0, 0);
    CByteBuilder negativeName = Head(0, 0, 0, 0, 0, "", -2);
    CByteBuilder longName = Head(0, 0, 0, 0, 0, std::string(132, 'a'));
    CByteBuilder surplus = Head(2, 0, 1, 0, 0);
    Face(Face(surplus, 0), 0);
    CByteBuilder negativeOutline = Head(0, 0, 0, 0, 0);
    Short(negativeOutline.Byte(4), -1);
    // Counts that say more than the records hold sized the arrays from the counts and drew
    // tens of thousands of zero entries.
    CByteBuilder countsBeyond = Head(32767, 32767, 32767, 32767, 32767);
    Line(Face(countsBeyond, 0));
    CByteBuilder fewerFaces = Head(1, 0, 2, 0, 0);
    Face(fewerFaces, 0);
    CByteBuilder outlineBeyond = Head(0, 0, 0, 0, 0);
    Short(outlineBeyond.Byte(4), 32767).Double(0).Double(0);
    // Numbers that are not finite or lie beyond the model limit: read, placed and saved, the
    // project reader refused the file.
    auto lineAt = [](double value) {
        // value is the fourth of the six doubles, the x of the line's end. The rest of the record
        // stays valid, so a refusal comes from that number alone.
        CByteBuilder b = Head(1, 0, 0, 1, 0);
        b.Byte(1);
        for (double v : {1.0, 2.0, 3.0, value, 5.0, 6.0})
            b.Double(v);
        return b.bytes;
    };
    auto circleOf = [](double radius) {
        CByteBuilder b = Head(1, 0, 0, 0, 1);
        b.Byte(2).Double(0).Double(0).Double(0).Double(radius);
        return b.bytes;
    };
    std::vector<uint8_t> hugeWidth = Head(0, 0, 0, 0, 0).bytes;
    // Skips the magic, the two length bytes, the four letters of "Item" and the zero after them,
    // which lands on the first extent, the width. A change to the default name or to Head() has to
    // be followed here.
    const size_t widthAt = LIBRARY_FILE::kMagicSize + 2 + 4 + 1;
    PutDoubleLE(hugeWidth.data() + widthAt, 1.9e185);
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"counts of 32767 over two records", countsBeyond.bytes},
        {"two faces announced, one there", fewerFaces.bytes},
        {"outline count beyond the bytes", outlineBeyond.bytes},
        {"line end not a number", lineAt(std::nan(""))},
        {"line end infinite", lineAt(-INFINITY)},
        {"line end beyond the model limit", lineAt(1e10)},
        {"circle radius 1.9e185", circleOf(1.9e185)},
        {"width 1.9e185", hugeWidth},
        {"last magic byte differs", badMagic.bytes},
        {"negative face count", negativeCount.bytes},
        {"negative record count", negativeRecords.bytes},
        {"negative name length", negativeName.bytes},
        {"name of 132 bytes", longName.bytes},
        {"more faces than announced", surplus.bytes},
        {"negative outline count", negativeOutline.bytes},
        {"empty file", {}},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const LIBRARY_FILE m = Read(bytes);
        EXPECT_EQ(m.error, 1);
        EXPECT_TRUE(m.faces.empty() && m.lines.empty() && m.outline.empty());
    }
    // A name of exactly 131 bytes is still fine, and so is a line at the model limit.
    EXPECT_EQ(Read(lineAt(-1e9)).error, 0);
    EXPECT_EQ(Read(Head(0, 0, 0, 0, 0, std::string(131, 'a')).bytes).error, 0);

    // Every cut of a full file before its records end, or inside its outline, is refused; a
    // cut right after the records only loses the outline.
    const std::vector<uint8_t> full = EncodeLibraryFile(SampleMesh());
    // The outline at the end takes 51 bytes: one for the tag, two for the count and 16 for each of
    // the three points. Cut there, the file has its announced records and nothing after them,
    // which the reader accepts. One byte more leaves a tag without its count and is refused.
    const size_t recordsEnd = full.size() - 1 - 2 - 3 * 16;
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        const LIBRARY_FILE m = Read(std::vector<uint8_t>(full.begin(), full.begin() + long(cut)));
        EXPECT_EQ(m.error, cut == recordsEnd ? 0 : 1);
    }
    EXPECT_EQ(Read(full).error, 0);
}

TEST(LibraryFileTest, WrittenBytesReadBackTheSameMesh)
{
    const LIBRARY_FILE m = SampleMesh();
    const LIBRARY_FILE back = Read(EncodeLibraryFile(m));
    ASSERT_EQ(back.error, 0);
    EXPECT_EQ(back.displayName, "Sample");
    EXPECT_EQ(back.recordCount, 4);
    EXPECT_EQ(back.faces[0].corners[2].z, 0.8);
    EXPECT_EQ(back.faces[0].edgeMask, 5);
    EXPECT_EQ(back.circles[0].radius, 0.25);
    EXPECT_EQ(back.arcs[0].endAngle, 90.0);
    EXPECT_EQ(back.outline.size(), 3u);
    EXPECT_EQ(EncodeLibraryFile(back), EncodeLibraryFile(m));
}

TEST(LibraryFileTest, ScaleRotateMirrorAndInsertionPoints)
{
    {
        LIBRARY_FILE m = SampleMesh();
        // A radius cannot follow two different plan factors, so they are combined. Factors 2 and
        // 0.5 cancel out and the circle keeps 0.25, where their average of 1.25 would give 0.3125;
        // factors 1 and 4 below double the arc from 0.5 to 1.
        m.Scale(2, 0.5, 1);
        EXPECT_DOUBLE_EQ(m.circles[0].radius, 0.25);
        EXPECT_DOUBLE_EQ(m.width, 4);
        EXPECT_DOUBLE_EQ(m.depth, 0.5);
        EXPECT_DOUBLE_EQ(m.faces[0].corners[2].x, 4);
        EXPECT_DOUBLE_EQ(m.outline[2].y, 0.5);
        m.Scale(1, 4, 2);
        EXPECT_DOUBLE_EQ(m.arcs[0].radius, 1.0);
        EXPECT_DOUBLE_EQ(m.height, 1.6);
    }
    {
        LIBRARY_FILE m = SampleMesh();
        m.Rotate(90);
        EXPECT_NEAR(m.arcs[0].centre.x, 0, 1e-9);
        EXPECT_NEAR(m.arcs[0].centre.y, 1, 1e-9);
        EXPECT_EQ(m.arcs[0].startAngle, 90.0);
        EXPECT_EQ(m.arcs[0].endAngle, 180.0);
        EXPECT_EQ(m.width, 2.0); // extents stay
    }
    struct MirrorCase {
        double angle, start, end;
        POINT2D point, image;
    };
    const MirrorCase mirrors[] = {
        {0, 10, 80, {1, 2}, {1, -2}},
        {90, 10, 80, {1, 2}, {-1, 2}},
        {45, 0, 90, {1, 0}, {0, 1}},
    };
    for (const MirrorCase& c : mirrors) {
        SCOPED_TRACE(c.angle);
        LIBRARY_FILE m = SampleMesh();
        m.arcs[0].startAngle = c.start;
        m.arcs[0].endAngle = c.end;
        m.outline[1] = c.point;
        LIBRARY_FILE image;
        m.Mirror(image, c.angle);
        // Mirroring about an axis at angle a sends a direction t to 2a - t and reverses the sense,
        // so the image starts where the source ended. On axis 0 the arc 10 to 80 becomes -80 to
        // -10; the angles are not brought back into 0 to 360.
        EXPECT_DOUBLE_EQ(image.arcs[0].startAngle, 2 * c.angle - c.end);
        EXPECT_DOUBLE_EQ(image.arcs[0].endAngle, 2 * c.angle - c.start);
        EXPECT_NEAR(image.outline[1].x, c.image.x, 1e-9);
        EXPECT_NEAR(image.outline[1].y, c.image.y, 1e-9);
        EXPECT_EQ(m.outline[1].x, c.point.x); // the source is untouched
        // Source and target are the same object here, so Mirror() may not read a coordinate it has
        // already replaced.
        m.Mirror(m, c.angle);                 // in place
        EXPECT_NEAR(m.outline[1].y, c.image.y, 1e-9);
    }
    const LIBRARY_FILE m = SampleMesh(); // width 2, depth 1
    // Mode 0 is the middle of the width by depth box, 1 to 4 are its corners and 5 to 8 the
    // middles of its sides.
    const POINT2D expected[9] = {{1, 0.5}, {0, 1}, {2, 1}, {0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {1, 0}, {1, 1}};
    for (int mode = 0; mode < 9; ++mode) {
        SCOPED_TRACE(mode);
        const POINT2D p = m.GetReferencePoint(mode, 0);
        EXPECT_DOUBLE_EQ(p.x, expected[mode].x);
        EXPECT_DOUBLE_EQ(p.y, expected[mode].y);
        const POINT2D q = m.GetReferencePoint(mode, 90);
        EXPECT_NEAR(q.x, -expected[mode].y, 1e-9);
        EXPECT_NEAR(q.y, expected[mode].x, 1e-9);
    }
    LIBRARY_FILE moved = SampleMesh();
    moved.MoveReferenceToOrigin(2, 0);
    EXPECT_DOUBLE_EQ(moved.faces[0].corners[2].x, 0);
    EXPECT_DOUBLE_EQ(moved.faces[0].corners[2].y, 0);
    EXPECT_DOUBLE_EQ(moved.faces[0].corners[2].z, 0.8);
}

TEST(LibraryFileTest, CacheReadsEachNameOnceAndFindsFilesInAnyCase)
{
    CTempDir dir;
    const std::string saved = GetProgramFolder();
    SetProgramFolder(dir.Path());
    // Entries left by earlier tests would spoil the size checks below and could answer for a name
    // without the folder being looked at.
    ClearLibraryCache();
    ASSERT_EQ(::mkdir(dir.File("ktp").c_str(), 0755), 0);
    const std::vector<uint8_t> bytes = EncodeLibraryFile(SampleMesh());
    {
        std::ofstream out(dir.File("ktp/BED.ZLB"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    const LIBRARY_FILE* first = GetLibraryFile("BED.ZLB", "3DMOBLY.KTP");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fileName, "BED.ZLB");
    EXPECT_EQ(first->catalogueName, "3DMOBLY.KTP");
    // The catalogue name is not part of the key; the entry is found by its file name alone.
    EXPECT_EQ(GetLibraryFile("BED.ZLB", "other"), first);
    // The key is exact: another spelling reads the file again under that name.
    const LIBRARY_FILE* lower = GetLibraryFile("bed.zlb", "3DMOBLY.KTP");
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, first);
    EXPECT_EQ(lower->fileName, "bed.zlb");
    EXPECT_EQ(GetLibraryCacheSize(), 2u);

    // Seen from the ktp folder, ../ktp/BED.ZLB leads to a file that does exist, so its refusal has
    // to come from the form of the name and not from a failed open.
    for (const char* name : {"NONE.ZLB", "../ktp/BED.ZLB", "ktp/BED.ZLB", "", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetLibraryFile(name, ""), nullptr);
        EXPECT_EQ(LoadLibraryFile(name, ""), nullptr);
    }
    // Failed lookups leave no entry behind, so the refused names have not raised the count.
    EXPECT_EQ(GetLibraryCacheSize(), 2u);

    // Outside the cache the caller owns a fresh record.
    std::unique_ptr<LIBRARY_FILE> own(LoadLibraryFile("Bed.Zlb", "C"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->faces.size(), 1u);
    EXPECT_EQ(GetLibraryCacheSize(), 2u);

    // Clearing comes before the folder is put back, so that no mesh from the temporary folder
    // answers later for an item of the same name elsewhere.
    ClearLibraryCache();
    EXPECT_EQ(GetLibraryCacheSize(), 0u);
    SetProgramFolder(saved);
}
