/*
 * Checks the byte format and the error behaviour of ZEL_FILE from both sides: what its write calls
 * put into a file, and what its read calls make of given bytes. Small cases go through two
 * helpers, one returning the bytes that a write leaves behind the header, the other opening a
 * reader over bytes in memory with the header put in front. Values carry no type mark, so a reader
 * has to ask for them in the order in which they were written. Larger cases use real files of
 * numbered records, long enough to cross the reading window, and then leave, cut or shrink them
 * part-way. A read error is expected to stick: once one read fails, the later ones fail too and
 * hand back zero.
 */
#include "model/ZelFile.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace {

// 20 characters. In a file a NUL follows them, so the body of every test stream starts at offset
// 21.
const char* const kHeader = "TEST HEADER\r\nVer 1\r\n";

// Binary mode keeps the \r\n of the header as two bytes on every platform. A file that can't be
// opened gives an empty vector, which the size checks of the callers then show.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The + 1 takes in the NUL that c_str() guarantees after the text, since the NUL is part of the
// header on disk.
std::vector<uint8_t> HeaderBytes()
{
    std::string h(kHeader);
    return std::vector<uint8_t>(h.c_str(), h.c_str() + h.size() + 1);
}

// The bytes that one write call produces after the header.
template <class F>
std::vector<uint8_t> Written(F write)
{
    CTempDir dir;
    const std::string path = dir.File("w.bin");
    {
        // The stream lives in a block of its own, so it is closed and destroyed before the file is
        // read back.
        ZEL_FILE f(path, ZEL_FILE::MODE_WRITE, kHeader, false);
        EXPECT_EQ(f.GetError(), ZEL_FILE::ERR_NONE);
        write(f);
        EXPECT_TRUE(f.Close());
    }
    std::vector<uint8_t> all = FileBytes(path);
    const size_t h = HeaderBytes().size();
    EXPECT_GE(all.size(), h);
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + long(h), HeaderBytes().begin()));
    return std::vector<uint8_t>(all.begin() + long(h), all.end());
}

// Reads from memory, so a case can hold damaged bytes without a file of its own. The header in
// front is valid, which puts any error down to the body.
ZEL_FILE Reader(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> bytes = HeaderBytes();
    bytes.insert(bytes.end(), body.begin(), body.end());
    return ZEL_FILE(bytes, kHeader);
}

using Bytes = std::vector<uint8_t>;

// Gives the eight bytes as they lie in memory: 1.0 becomes six zero bytes, then 0xF0, 0x3F.
Bytes DoubleBytes(double value)
{
    Bytes b(8);
    std::memcpy(b.data(), &value, 8);   // the test machine is little-endian, as the file
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// 0, -1, 2, -3, ...: values with all four bytes in use.
std::vector<int32_t> Counting(int n)
{
    std::vector<int32_t> values;
    // Odd i gives negative values: 1 gives -65537, bytes FF FF FE FF. Even i gives 2 * 16777259 =
    // 0x02000056 for 2. The product is taken unsigned because from i = 128 on it passes the
    // largest int32_t, and a signed overflow would be undefined.
    for (int i = 0; i < n; ++i)
        values.push_back(i % 2 ? -i * 65537 : int32_t(uint32_t(i) * 16777259u));
    return values;
}

// Builds the expected array without ZEL_FILE: the count as a 4-byte int, then the values, low byte
// first. Shifting makes this independent of the machine's byte order. 63 values give 4 + 252 = 256
// bytes, 64 give 260.
Bytes IntArrayBytes(int n)
{
    Bytes b;
    auto put = [&b](int32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    };
    put(n);
    for (int32_t v : Counting(n))
        put(v);
    return b;
}

} // namespace

// The string cases fix this layout: a flag byte, 1 for a null text with nothing after it, 0 for a
// text; then a 4-byte length that counts the closing NUL; then the text in code page 1254 and the
// NUL. A field size counts the NUL too, so "abcdef" in a field of 4 is stored as "abc" with length
// 4. The size is applied to converted letters, not UTF-8 bytes: "ŞİŞE" in a field of 3 keeps two
// letters, although each takes two bytes in the source.
TEST(ZelFile, PrimitivesAreWrittenByteExact)
{
    const struct {
        const char* what;
        std::function<void(ZEL_FILE&)> write;
        Bytes expected;
    } cases[] = {
        {"int", [](ZEL_FILE& f) { f.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"int 0x01020304", [](ZEL_FILE& f) { f.WriteInt(0x01020304); }, {4, 3, 2, 1}},
        {"byte", [](ZEL_FILE& f) { f.WriteByte(0xAB); }, {0xAB}},
        {"double 1.0", [](ZEL_FILE& f) { f.WriteDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"null string", [](ZEL_FILE& f) { f.WriteString(static_cast<const char*>(nullptr)); }, {1}},
        {"empty string", [](ZEL_FILE& f) { f.WriteString(""); }, {0, 1, 0, 0, 0, 0}},
        {"text in code page 1254", [](ZEL_FILE& f) { f.WriteString("Şİ"); },
         {0, 3, 0, 0, 0, 0xDE, 0xDD, 0}},
        {"text cut to its field", [](ZEL_FILE& f) { f.WriteString(std::string("abcdef"), 4); },
         {0, 4, 0, 0, 0, 'a', 'b', 'c', 0}},
        {"text that fits its field", [](ZEL_FILE& f) { f.WriteString(std::string("ab"), 4); },
         {0, 3, 0, 0, 0, 'a', 'b', 0}},
        {"Turkish text cut to its field by letters",
         [](ZEL_FILE& f) { f.WriteString(std::string("ŞİŞE"), 3); },
         {0, 3, 0, 0, 0, 0xDE, 0xDD, 0}},
        {"field of no room", [](ZEL_FILE& f) { f.WriteString(std::string("ab"), 0); },
         {0, 1, 0, 0, 0, 0}},
        {"text ends at a NUL inside it",
         [](ZEL_FILE& f) { f.WriteString(std::string("ab\0cd", 5)); }, {0, 3, 0, 0, 0, 'a', 'b', 0}},
        {"Turkish text ends at a NUL inside it",
         [](ZEL_FILE& f) { f.WriteString(std::string("Ş\0cd", 5)); }, {0, 2, 0, 0, 0, 0xDE, 0}},
        {"int array", [](ZEL_FILE& f) { f.WriteIntArray(std::vector<int32_t>{7, -1}); },
         {2, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"empty int array", [](ZEL_FILE& f) { f.WriteIntArray({}); }, {0, 0, 0, 0}},
        {"byte array", [](ZEL_FILE& f) { f.WriteByteArray(std::vector<uint8_t>{9, 8, 7}); },
         {3, 0, 0, 0, 9, 8, 7}},
        {"raw", [](ZEL_FILE& f) { const uint8_t b[3] = {1, 2, 3}; f.WriteRaw(b, 3); }, {1, 2, 3}},
        {"point 2D", [](ZEL_FILE& f) { f.WritePoint2D({1.0, -2.0}); },
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {"empty point array", [](ZEL_FILE& f) { f.WritePoint2DArray({}); }, {0, 0, 0, 0}},
        {"point 3D", [](ZEL_FILE& f) { f.WritePoint3D({1.0, 0.0, -2.0}); },
         Concat({DoubleBytes(1.0), DoubleBytes(0.0), DoubleBytes(-2.0)})},
        {"box as xmin, ymin, xmax, ymax",
         [](ZEL_FILE& f) { BOX2D b; b.Set(1.0, 2.0, 3.0, 4.0); f.WriteSegment2D(b); },
         Concat({DoubleBytes(1.0), DoubleBytes(2.0), DoubleBytes(3.0), DoubleBytes(4.0)})},
        {"segment 3D", [](ZEL_FILE& f) { f.WriteRecord48({{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}}); },
         Concat({DoubleBytes(1.0), DoubleBytes(2.0), DoubleBytes(3.0), DoubleBytes(4.0),
                 DoubleBytes(5.0), DoubleBytes(6.0)})},
        // Long arrays go out in pieces: the values just before, at and after a piece's end.
        {"63 ints", [](ZEL_FILE& f) { f.WriteIntArray(Counting(63)); }, IntArrayBytes(63)},
        {"64 ints", [](ZEL_FILE& f) { f.WriteIntArray(Counting(64)); }, IntArrayBytes(64)},
        {"200 ints", [](ZEL_FILE& f) { f.WriteIntArray(Counting(200)); }, IntArrayBytes(200)},
    };
    // Each case writes to a fresh file, so a failure in one can't shift the bytes of the next.
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.write), c.expected) << c.what;
}

TEST(ZelFile, FontRecordIsSixtyBytesInLogFontLayout)
{
    LOGFONT font;
    InitDefaultLogFont(font);
    // Lands in byte 20 of the record, right after the four-byte weight at offset 16, where 0x90, 1
    // reads as 400.
    font.italic = 1;
    const Bytes bytes = Written([&](ZEL_FILE& f) { f.WriteLogFont(font); });
    // Stops the test here if the size is wrong, since the checks below index up to byte 59.
    ASSERT_EQ(bytes.size(), 60u);
    const Bytes head = {26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x90, 1, 0, 0,
                        1, 0, 0, 162, 4, 0, 6, 18};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    // The face name fills the last 32 bytes, 28 to 59. Building a string from the pointer stops at
    // the first NUL, and byte 59 being 0 makes sure that there is one inside the record.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[28])), "Times New Roman");
    EXPECT_EQ(bytes[59], 0);

    ZEL_FILE r = Reader(bytes);
    LOGFONT back;
    ASSERT_TRUE(r.ReadLogFont(back));
    EXPECT_EQ(back, font);
    EXPECT_EQ(back.GetFaceName(), "Times New Roman");
}

// One stream carries every kind of value in a row, so a read that takes one byte too many or too
// few also spoils the values after it. Keep the reads in the order of the writes when adding a
// kind.
TEST(ZelFile, ValuesReadBackAsWritten)
{
    const Bytes bytes = Written([](ZEL_FILE& f) {
        f.WriteInt(123456);
        f.WriteDouble(-2.75);
        f.WriteByte(200);
        f.WriteString(static_cast<const char*>(nullptr));
        f.WriteString("");
        f.WriteString("Çatı katı");
        f.WriteString(std::string("KOLON"), 40);
        f.WriteIntArray({});
        f.WriteIntArray(std::vector<int32_t>{1, 2, 3});
        f.WriteByteArray(std::vector<uint8_t>{5, 6});
        f.WritePoint2D({1.5, 2.5});
        f.WritePoint3D({1, 2, 3});
        SEGMENT2D seg;
        seg.Set(1, 2, 3, 4);
        f.WriteSegment2D(seg);
        BOX2D box;
        box.Set(-1, -2, 5, 6);
        // The box goes through the overload of the call used for the segment, again as four
        // doubles.
        f.WriteSegment2D(box);
        SEGMENT3D axis;
        axis.Set(1, 2, 3, 4, 5, 6);
        f.WriteRecord48(axis);
        f.WritePoint3DArray(std::vector<POINT3D>{{1, 2, 3}, {4, 5, 6}});
        f.WritePoint2DArray(std::vector<POINT2D>{{7, 8}});
    });
    ZEL_FILE r = Reader(bytes);
    int32_t i;
    double d;
    uint8_t b;
    EXPECT_TRUE(r.ReadInt(i));
    EXPECT_EQ(i, 123456);
    EXPECT_TRUE(r.ReadDouble(d));
    EXPECT_EQ(d, -2.75);
    EXPECT_TRUE(r.ReadByte(b));
    EXPECT_EQ(b, 200);
    // A null text and an empty one have to stay apart: the first comes back as no value, the
    // second as a value of length zero.
    EXPECT_EQ(r.ReadStringAlloc(), std::nullopt);
    EXPECT_EQ(r.ReadStringAlloc(), std::optional<std::string>(""));
    EXPECT_EQ(r.ReadStringAlloc(), std::optional<std::string>("Çatı katı"));
    std::string name;
    // The field size passed here has to be the one used for writing, or a larger one; a stored
    // length above it is refused as damage.
    EXPECT_TRUE(r.ReadString(name, 40));
    EXPECT_EQ(name, "KOLON");
    // Starts with an element in it, so the check for emptiness shows that reading an array of
    // count 0 clears what the vector held.
    std::vector<int32_t> ints{99};
    EXPECT_TRUE(r.ReadIntArray(ints));
    EXPECT_TRUE(ints.empty());
    EXPECT_TRUE(r.ReadIntArray(ints));
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 2, 3}));
    std::vector<uint8_t> bytesBack;
    EXPECT_TRUE(r.ReadByteArray(bytesBack));
    EXPECT_EQ(bytesBack, (std::vector<uint8_t>{5, 6}));
    POINT2D p2;
    EXPECT_TRUE(r.ReadPoint2D(p2));
    EXPECT_EQ(p2.x, 1.5);
    EXPECT_EQ(p2.y, 2.5);
    POINT3D p3;
    EXPECT_TRUE(r.ReadPoint3D(p3));
    EXPECT_EQ(p3.z, 3.0);
    SEGMENT2D seg;
    EXPECT_TRUE(r.ReadSegment2D(seg));
    EXPECT_EQ(seg.end.y, 4.0);
    BOX2D box;
    EXPECT_TRUE(r.ReadSegment2D(box));
    EXPECT_EQ(box.xmin, -1.0);
    EXPECT_EQ(box.ymax, 6.0);
    SEGMENT3D axis;
    EXPECT_TRUE(r.ReadRecord48(axis));
    // Third and fourth of the six doubles, on either side of the border between the two end
    // points.
    EXPECT_EQ(axis.start.z, 3.0);
    EXPECT_EQ(axis.end.x, 4.0);
    std::vector<POINT3D> points3;
    EXPECT_TRUE(r.ReadPoint3DArray(points3));
    ASSERT_EQ(points3.size(), 2u);
    EXPECT_EQ(points3[1].y, 5.0);
    std::vector<POINT2D> points2;
    EXPECT_TRUE(r.ReadPoint2DArray(points2));
    ASSERT_EQ(points2.size(), 1u);
    EXPECT_EQ(points2[0].y, 8.0);
    // With nothing left over, the reads together took exactly the bytes that the writes made.
    EXPECT_EQ(r.BytesLeft(), 0u);
    EXPECT_EQ(r.GetError(), ZEL_FILE::ERR_NONE);
}

// The NUL after the header text is compared as well. Without that, a file whose header merely
// begins with the expected text would be accepted.
TEST(ZelFile, HeaderMustMatchUpToAndWithItsNul)
{
    CTempDir dir;
    const std::string path = dir.File("h.bin");
    const Bytes good = HeaderBytes();
    const size_t n = std::strlen(kHeader);

    struct Case {
        const char* what;
        Bytes bytes;
        int error;
    };
    // The 20 characters and an 'X' where the NUL belongs: as long as the good header, so the
    // length alone can't give it away.
    Bytes wrongNul(kHeader, kHeader + n);
    wrongNul.push_back('X');
    Bytes wrongLetter = good;
    wrongLetter[3] = 'x';
    const Bytes shortHeader(kHeader, kHeader + n);
    const Case cases[] = {
        {"header only", good, ZEL_FILE::ERR_NONE},
        {"byte after the text instead of the NUL", wrongNul, ZEL_FILE::ERR_OPEN},
        {"one letter differs", wrongLetter, ZEL_FILE::ERR_OPEN},
        {"header without its NUL", shortHeader, ZEL_FILE::ERR_OPEN},
        {"empty file", {}, ZEL_FILE::ERR_OPEN},
    };
    for (const Case& c : cases) {
        // Replaces the whole content of the file, so one path serves all cases; the stream of the
        // previous case has ended with its iteration.
        WriteBytes(path, c.bytes);
        ZEL_FILE f(path, ZEL_FILE::MODE_READ, kHeader, false);
        EXPECT_EQ(f.GetError(), c.error) << c.what;
        EXPECT_EQ(f.IsOpen(), c.error == ZEL_FILE::ERR_NONE) << c.what;
    }
    // A file with the header and nothing else opens and then reads nothing.
    WriteBytes(path, good);
    ZEL_FILE f(path, ZEL_FILE::MODE_READ, kHeader, false);
    // Set to 5 so that the 0 expected below can only come from the failed read, which clears its
    // result.
    int32_t v = 5;
    EXPECT_FALSE(f.ReadInt(v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(f.GetError(), ZEL_FILE::ERR_DAMAGED);
}

TEST(ZelFile, HeaderMismatchIsReportedOnlyWhenAsked)
{
    CScriptedModalDriver driver;
    // The scripted driver has to be in place before the first stream opens, because the message
    // box appears during construction and is looked up in the driver's list afterwards.
    CModalDriverScope scope(driver);
    CTempDir dir;
    const std::string path = dir.File("foreign.prj");
    // Differs from the header in its first byte, and is shorter than it.
    WriteBytes(path, {'M', 'Z', 0, 0});

    ZEL_FILE quiet(path, ZEL_FILE::MODE_READ, kHeader, false);
    EXPECT_EQ(quiet.GetError(), ZEL_FILE::ERR_OPEN);
    EXPECT_TRUE(driver.Boxes().empty());

    ZEL_FILE loud(path, ZEL_FILE::MODE_READ, kHeader, true);
    EXPECT_EQ(loud.GetError(), ZEL_FILE::ERR_OPEN);
    // Has to hold before Boxes()[0] is used below.
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Dosya " + path + "\ntanınamayan bir formatta, okunamıyor.");
    EXPECT_EQ(driver.Boxes()[0].flags, unsigned(MB_ICONINFORMATION));

    // Missing file, empty path and unknown mode: error, no message.
    ZEL_FILE missing(dir.File("none.prj"), ZEL_FILE::MODE_READ, kHeader, true);
    ZEL_FILE noPath("", ZEL_FILE::MODE_READ, kHeader, true);
    // The path here is the foreign file from above. If mode 7 were taken for reading, the header
    // check would fail with a second box, and the count below would be 2.
    ZEL_FILE badMode(path, 7, kHeader, true);
    ZEL_FILE folder(dir.Path(), ZEL_FILE::MODE_READ, kHeader, true);
    for (const ZEL_FILE* f : {&missing, &noPath, &badMode, &folder})
        EXPECT_EQ(f->GetError(), ZEL_FILE::ERR_OPEN);
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

// Relies on the Linux device /dev/full, which opens normally and fails every write with "no space
// left". Opening therefore succeeds, and the error shows when buffered bytes are pushed out.
TEST(ZelFile, WriteToFullDeviceThrowsTheStream)
{
    ZEL_FILE f("/dev/full", ZEL_FILE::MODE_WRITE, kHeader, false);
    ASSERT_EQ(f.GetError(), ZEL_FILE::ERR_NONE);
    // One megabyte, too much to stay in the buffer, so the failure comes up inside WriteRaw and
    // not only in Close.
    const std::vector<uint8_t> block(1 << 20, 0x55);
    ZEL_FILE* thrown = nullptr;
    try {
        f.WriteRaw(block.data(), block.size());
    } catch (ZEL_FILE* stream) {
        // What is thrown is the address of the failing stream itself, not an exception object. The
        // stream still belongs to its creator, here the stack, so a handler must not delete it; it
        // can use the pointer to tell which of several streams failed.
        thrown = stream;
    }
    EXPECT_EQ(thrown, &f);
    // Once failed, every further write throws, and Close reports the loss.
    EXPECT_THROW(f.WriteInt(1), ZEL_FILE*);
    EXPECT_FALSE(f.Close());

    // Small writes stay buffered: Close is where the failure shows.
    ZEL_FILE small("/dev/full", ZEL_FILE::MODE_WRITE, kHeader, false);
    // Four bytes behind the 21 of the header: the call returns without throwing although the
    // device takes nothing. A caller that ignores the result of Close would miss the loss.
    small.WriteInt(1);
    EXPECT_FALSE(small.Close());
}

TEST(ZelFile, DestructorWritesTheBufferedTail)
{
    CTempDir dir;
    const std::string path = dir.File("d.bin");
    {
        // There is no Close call; the end of the block destroys the stream. The file must then
        // hold 21 + 4 = 25 bytes.
        ZEL_FILE f(path, ZEL_FILE::MODE_WRITE, kHeader, false);
        f.WriteInt(5);
    }
    EXPECT_EQ(FileBytes(path).size(), HeaderBytes().size() + 4);
}

// Each body promises more than it holds, or something not allowed. A count of 3 ints needs 12
// bytes where 4 follow; 0x7FFFFFFF ints would need about 8 GB; two points need 32 bytes where 16
// follow. The text of length 5 is complete, yet is refused because its field has room for 4.
TEST(ZelFile, DamagedReadsSetTheErrorState)
{
    struct Case {
        const char* what;
        Bytes body;
        std::function<bool(ZEL_FILE&)> read;
    };
    const Case cases[] = {
        {"short int", {1, 2, 3}, [](ZEL_FILE& f) { int32_t v; return f.ReadInt(v); }},
        {"short double", {1, 2, 3, 4, 5, 6, 7}, [](ZEL_FILE& f) { double v; return f.ReadDouble(v); }},
        {"array count past the end", {3, 0, 0, 0, 1, 0, 0, 0},
         [](ZEL_FILE& f) { std::vector<int32_t> v; return f.ReadIntArray(v); }},
        {"negative array count", {0xFF, 0xFF, 0xFF, 0xFF},
         [](ZEL_FILE& f) { std::vector<uint8_t> v; return f.ReadByteArray(v); }},
        {"huge array count", {0xFF, 0xFF, 0xFF, 0x7F},
         [](ZEL_FILE& f) { std::vector<int32_t> v; return f.ReadIntArray(v); }},
        {"string length past the end", {0, 9, 0, 0, 0, 'a', 0},
         [](ZEL_FILE& f) { return f.ReadStringAlloc().has_value(); }},
        {"string longer than its field", {0, 5, 0, 0, 0, 'a', 'b', 'c', 'd', 0},
         [](ZEL_FILE& f) { std::string s; return f.ReadString(s, 4); }},
        {"unknown string flag in a field", {7, 1, 0, 0, 0, 0},
         [](ZEL_FILE& f) { std::string s; return f.ReadString(s, 40); }},
        {"point array count past the end", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         [](ZEL_FILE& f) { std::vector<POINT2D> v; return f.ReadPoint2DArray(v); }},
        {"short point", {1, 2, 3, 4, 5, 6, 7, 8, 9},
         [](ZEL_FILE& f) { POINT2D p; return f.ReadPoint2D(p); }},
        {"raw block past the end", {1, 2}, [](ZEL_FILE& f) { uint8_t b[3]; return f.ReadRaw(b, 3); }},
        {"skip past the end", {1, 2}, [](ZEL_FILE& f) { return f.Skip(3); }},
    };
    for (const Case& c : cases) {
        ZEL_FILE f = Reader(c.body);
        EXPECT_FALSE(c.read(f)) << c.what;
        EXPECT_EQ(f.GetError(), ZEL_FILE::ERR_DAMAGED) << c.what;
        // Nothing after a failure reads anything.
        uint8_t b = 9;
        // Some bodies still have unread bytes at this point, such as the two that Skip(3) ran
        // into. The read fails all the same, since the error state alone blocks it, and it
        // overwrites the 9 with 0.
        EXPECT_FALSE(f.ReadByte(b)) << c.what;
        EXPECT_EQ(b, 0) << c.what;
    }
}

TEST(ZelFile, FixedFieldStringsStayInStep)
{
    // A text exactly filling its field, a null text (only the flag) and then an int.
    ZEL_FILE f = Reader({0, 4, 0, 0, 0, 'a', 'b', 'c', 0, 1, 42, 0, 0, 0});
    std::string s;
    // Takes 9 bytes: flag, length 4, "abc" and the NUL. A length equal to the field size is the
    // largest one accepted.
    EXPECT_TRUE(f.ReadString(s, 4));
    EXPECT_EQ(s, "abc");
    // A null text in a field is not an error: it reads as an empty string and takes only its flag
    // byte. If it took the whole field, the int below would not be 42.
    EXPECT_TRUE(f.ReadString(s, 4));
    EXPECT_EQ(s, "");
    int32_t v;
    EXPECT_TRUE(f.ReadInt(v));
    EXPECT_EQ(v, 42);
}

namespace {

// A file of records of every kind laid so that many of them straddle the boundaries of the
// reading window, then a text and a skipped stretch each longer than a window. The default
// is some 400 KB; a large one (read ahead on a thread) has every bigArrayEvery-th record
// carry a byte array of some kilobytes, so that pieces read ahead also cut records longer
// than the room kept in front of them, and a text longer than two such pieces.
struct LongFile {
    // Has to stay declared before path, whose initialiser uses it; members are initialised in the
    // order of declaration.
    CTempDir dir;
    std::string path = dir.File("long.bin");
    std::vector<std::string> texts;
    std::string longText;
    size_t records = 4000;
    size_t bigArrayEvery = 0;
    size_t length = 0;

    explicit LongFile(size_t recordCount = 4000, size_t longTextChars = 200000, size_t bigEvery = 0)
        : longText(std::string(longTextChars, 'x') + "end"), records(recordCount), bigArrayEvery(bigEvery)
    {
        // Runs in the constructor body, when the record counts and the long text that it reads are
        // already set. It also fills texts and length.
        Write();
    }
    std::vector<uint8_t> ArrayOf(size_t i) const
    {
        // The test for 0 comes first and keeps the remainder from dividing by zero. Big arrays
        // have 3000 to 11999 bytes: record 50 gives 3000 + 395950 % 9000 = 11950. The others have
        // 0 to 22.
        const size_t n = bigArrayEvery != 0 && i % bigArrayEvery == 0 ? 3000 + (i * 7919) % 9000 : i % 23;
        return std::vector<uint8_t>(n, uint8_t(i));
    }
    // (Re)writes the file whole.
    void Write()
    {
        // The list is rebuilt with each rewrite; without this it would grow by a full set of
        // records every time.
        texts.clear();
        ZEL_FILE f(path, ZEL_FILE::MODE_WRITE, kHeader, false);
        for (size_t i = 0; i < records; ++i) {
            f.WriteInt(int32_t(i));
            f.WriteDouble(double(i) * 0.5);
            // Lengths run from 0 to 36, so the text with its NUL always fits the field of 40 used
            // below and comes back uncut. Record 38 gets a single 'm'.
            texts.push_back(std::string(i % 37, char('a' + i % 26)));
            f.WriteString(texts.back());
            f.WriteByteArray(ArrayOf(i));
            f.WriteString(texts.back(), 40);
        }
        f.WriteString(longText);
        f.WriteRaw(std::vector<uint8_t>(150000, 7).data(), 150000);
        f.WriteInt(-5);
        EXPECT_TRUE(f.Close());
        // Measured after Close, when the buffered tail is on disk; it includes the header.
        length = FileBytes(path).size();
    }
    // Reads the records (the first count of them) back; false at the first one that
    // differs or fails.
    bool ReadRecords(ZEL_FILE& f, size_t count = size_t(-1)) const
    {
        // The default count is the largest size_t, which the minimum turns into all records.
        for (size_t i = 0; i < std::min(count, records); ++i) {
            int32_t v;
            double d;
            std::vector<uint8_t> bytes;
            std::string field;
            // The comma operator fixes the order int, double, text, which is the order in the
            // file; the value of the last one initialises text.
            const std::optional<std::string> text = (f.ReadInt(v), f.ReadDouble(d), f.ReadStringAlloc());
            f.ReadByteArray(bytes);
            f.ReadString(field, 40);
            // One check for the whole record is enough, because an error in any of its reads stays
            // set. It comes first, so values from a failed read are not compared.
            if (f.GetError() != ZEL_FILE::ERR_NONE || v != int32_t(i) || d != double(i) * 0.5 ||
                text != texts[i] || bytes != ArrayOf(i) || field != texts[i])
                return false;
        }
        return true;
    }
};

} // namespace

// The small file of the tests above, and one of some 5 MB that is read ahead on a thread.
std::vector<std::unique_ptr<LongFile>> LongFiles()
{
    std::vector<std::unique_ptr<LongFile>> files;
    files.push_back(std::make_unique<LongFile>());
    // 20000 records with a big array in every 50th, which makes 400 of them.
    files.push_back(std::make_unique<LongFile>(20000, 700000, 50));
    return files;
}

TEST(ZelFile, LongFilesReadAcrossTheReadingWindow)
{
    for (const auto& file : LongFiles()) {
        SCOPED_TRACE(file->length);
        ZEL_FILE f(file->path, ZEL_FILE::MODE_READ, kHeader, false);
        ASSERT_EQ(f.GetError(), ZEL_FILE::ERR_NONE);
        EXPECT_EQ(f.GetLength(), file->length);
        // Fatal on failure, since everything below depends on the stream standing right behind the
        // last record.
        ASSERT_TRUE(file->ReadRecords(f));
        EXPECT_EQ(f.ReadStringAlloc(), file->longText);
        // Skipping has to move the position by exactly the amount asked for, even across a stretch
        // longer than the window; the -5 read next confirms the place.
        const size_t before = f.GetPosition();
        EXPECT_TRUE(f.Skip(150000));
        EXPECT_EQ(f.GetPosition(), before + 150000);
        int32_t v = 0;
        EXPECT_TRUE(f.ReadInt(v));
        EXPECT_EQ(v, -5);
        EXPECT_EQ(f.BytesLeft(), 0u);
        uint8_t b = 0;
        // Reading at the end of the file counts as damage, not as a plain end. Code that wants to
        // stop there has to ask BytesLeft first.
        EXPECT_FALSE(f.ReadByte(b));
        EXPECT_EQ(f.GetError(), ZEL_FILE::ERR_DAMAGED);
    }
}

// A reader that stops part-way (an error, a cancelled open) leaves with whatever was read
// ahead for it still on its way: the stream ends that, whether it is closed, opened again or
// destroyed, and a stream opened again reads from the start.
TEST(ZelFile, StreamsLeftPartWayStopTheirReadingAhead)
{
    // Only read from here on, so all 20 combinations of leaving and stopping point share it.
    LongFile file(20000, 700000, 50);
    enum class Leave { Destroy, Close, OpenAgain, SkipPastWindow };
    for (const Leave leave : {Leave::Destroy, Leave::Close, Leave::OpenAgain, Leave::SkipPastWindow}) {
        for (const size_t stopAt : {size_t(0), size_t(1), size_t(333), size_t(9000), file.records}) {
            SCOPED_TRACE(testing::Message() << int(leave) << " after " << stopAt);
            // Held by pointer so that the Destroy case can end the stream in the middle of the
            // iteration.
            auto f = std::make_unique<ZEL_FILE>(file.path, ZEL_FILE::MODE_READ, kHeader, false);
            ASSERT_EQ(f->GetError(), ZEL_FILE::ERR_NONE);
            ASSERT_TRUE(file.ReadRecords(*f, stopAt));
            switch (leave) {
            case Leave::Destroy:
                f.reset();
                break;
            case Leave::Close:
                EXPECT_TRUE(f->Close());
                EXPECT_FALSE(f->IsOpen());
                break;
            case Leave::OpenAgain:
                // Takes no path: the stream opens the file it was constructed with, here without a
                // Close before it.
                f->Open(ZEL_FILE::MODE_READ, kHeader);
                ASSERT_EQ(f->GetError(), ZEL_FILE::ERR_NONE);
                EXPECT_TRUE(file.ReadRecords(*f));
                EXPECT_EQ(f->ReadStringAlloc(), file.longText);
                break;
            case Leave::SkipPastWindow: {
                // Into the middle of the long text's bytes, well past anything read ahead.
                const size_t textStart = file.length - 4 - 150000 - (file.longText.size() + 1) - 5;
                // Behind textStart lie the text's flag and length (5), the text with its NUL
                // (700004), the skipped stretch (150000) and the last int (4), together 850013
                // bytes. The skip thus ends on the flag byte. The check also keeps the unsigned
                // subtraction below from wrapping; after all records the distance is 0.
                ASSERT_GE(textStart, f->GetPosition());
                ASSERT_TRUE(f->Skip(textStart - f->GetPosition()));
                EXPECT_EQ(f->ReadStringAlloc(), file.longText);
                break;
            }
            }
        }
    }
}

TEST(ZelFile, FileCutShortOrShrinkingWhileReadIsDamaged)
{
    for (const auto& longFile : LongFiles()) {
        LongFile& file = *longFile;
        SCOPED_TRACE(file.length);
        const std::string& path = file.path;
        const size_t length = file.length;
        size_t recordsEnd = 0;
        {
            ZEL_FILE f(path, ZEL_FILE::MODE_READ, kHeader, false);
            ASSERT_TRUE(file.ReadRecords(f));
            // Taken from an intact file in a stream that ends with this block, before the first
            // cut. It depends only on the records, so it holds for every rewrite below.
            recordsEnd = f.GetPosition();
        }
        // Makes sure that the fixed cut at 100000 falls inside the records.
        ASSERT_GT(recordsEnd, 200000u);
        struct Case {
            const char* what;
            bool shrinkAfterOpen;   // else cut before the open
            size_t keep;
        };
        const Case cases[] = {
            {"cut inside the last int", false, length - 2},
            {"cut inside the long text", false, length - 150004 - 100},
            {"cut inside the records", false, recordsEnd / 2},
            {"shrunk after the open, inside the records", true, 100000},
            {"shrunk after the open, late in the records", true, recordsEnd - 3000},
            {"shrunk after the open, at the skipped stretch", true, length - 1000},
        };
        for (const Case& c : cases) {
            // The previous case left the file cut, so each one starts from a full file.
            file.Write();
            // Empty at first, so that the stream can be opened after the cut in some cases and
            // before it in others.
            std::optional<ZEL_FILE> f;
            if (!c.shrinkAfterOpen)
                std::filesystem::resize_file(path, c.keep);
            f.emplace(path, ZEL_FILE::MODE_READ, kHeader, false);
            // Even a cut file opens without error, because its header is whole. The damage shows
            // only when a read reaches the missing part.
            ASSERT_EQ(f->GetError(), ZEL_FILE::ERR_NONE) << c.what;
            if (c.shrinkAfterOpen)
                std::filesystem::resize_file(path, c.keep);
            const bool recordsRead = file.ReadRecords(*f);
            // The records read back completely just when the cut lies behind them; cuts in the
            // long text, the skipped stretch or the last int leave them intact.
            EXPECT_EQ(recordsRead, c.keep >= recordsEnd) << c.what;
            // The results of this read and the skip are ignored, as it depends on the case which
            // of them fails first. By the last int the error must be there.
            f->ReadStringAlloc();
            f->Skip(150000);
            int32_t v = 1;
            EXPECT_FALSE(f->ReadInt(v)) << c.what;
            EXPECT_EQ(v, 0) << c.what;
            EXPECT_EQ(f->GetError(), ZEL_FILE::ERR_DAMAGED) << c.what;
            // After a failure nothing counts as left, even where the file was longer when it was
            // opened, so a loop over BytesLeft comes to an end.
            EXPECT_EQ(f->BytesLeft(), 0u) << c.what;
        }
    }
}
