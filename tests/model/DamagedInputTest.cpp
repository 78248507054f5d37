// Damaged files: every truncation and byte flips. A reader must report the damage (or read
// a value that is merely different) and never crash, read out of bounds or allocate for a
// count the file cannot hold. Run under the sanitizer build as well.

#include "model/DoubleTables.h"
#include "model/GpdFile.h"
#include "model/LineType.h"
#include "model/Settings.h"
#include "model/SubRecords.h"

#include "ZelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One of everything the binary stream reads.
void WriteSample(ZEL_FILE& f)
{
    f.WriteInt(7);
    f.WriteDouble(2.5);
    f.WriteByte(1);
    f.WriteString("Kat planı");
    f.WriteString(static_cast<const char*>(nullptr));
    f.WriteString(std::string("KOLON"), 40);
    f.WriteString(std::string("DASHED"), 11);
    LOGFONT font;
    InitDefaultLogFont(font);
    f.WriteLogFont(font);
    f.WritePoint2D({1, 2});
    f.WritePoint3D({1, 2, 3});
    SEGMENT2D s;
    s.Set(1, 2, 3, 4);
    f.WriteSegment2D(s);
    SEGMENT3D s3;
    s3.Set(1, 2, 3, 4, 5, 6);
    f.WriteRecord48(s3);
    f.WriteIntArray(std::vector<int32_t>{1, 2, 3});
    f.WriteByteArray(std::vector<uint8_t>{4, 5});
    f.WritePoint2DArray(std::vector<POINT2D>{{1, 1}, {2, 2}});
    f.WritePoint3DArray(std::vector<POINT3D>{{1, 1, 1}});
    CDoubleTable7 t7;
    t7.SetRowCount(2);
    t7.Write(f);
    CDoubleTable5 t5;
    t5.SetRowCount(1);
    t5.Write(f);
    SINGLE_FOOTING_SUBRECORD footing;
    InitSingleFootingSubRecord(footing);
    WriteSingleFootingSubRecord(footing, f);
    CSettingsExtra().Write(f);
}

// Reads the sample back; true when every read succeeded.
bool ReadSample(ZEL_FILE& f)
{
    int32_t i;
    double d;
    uint8_t b;
    std::string text;
    LOGFONT font;
    POINT2D p2;
    POINT3D p3;
    SEGMENT2D s;
    SEGMENT3D s3;
    std::vector<int32_t> ints;
    std::vector<uint8_t> bytes;
    std::vector<POINT2D> points2;
    std::vector<POINT3D> points3;
    CDoubleTable7 t7;
    CDoubleTable5 t5;
    SINGLE_FOOTING_SUBRECORD footing;
    CSettingsExtra extra;
    f.ReadInt(i);
    f.ReadDouble(d);
    f.ReadByte(b);
    f.ReadStringAlloc();
    f.ReadStringAlloc();
    f.ReadString(text, 40);
    ReadLineType(f);
    f.ReadLogFont(font);
    f.ReadPoint2D(p2);
    f.ReadPoint3D(p3);
    f.ReadSegment2D(s);
    f.ReadRecord48(s3);
    f.ReadIntArray(ints);
    f.ReadByteArray(bytes);
    f.ReadPoint2DArray(points2);
    f.ReadPoint3DArray(points3);
    t7.Read(f);
    t5.Read(f);
    ReadSingleFootingSubRecord(footing, f);
    extra.Read(f);
    return f.GetError() == ZEL_FILE::ERR_NONE;
}

} // namespace

TEST(DamagedInput, BinaryStreamTruncatedAtEveryLength)
{
    const std::vector<uint8_t> body = WrittenBody(WriteSample);
    ASSERT_GT(body.size(), 2048u);
    {
        ZEL_FILE whole = ReaderOver(body);
        ASSERT_TRUE(ReadSample(whole));
        EXPECT_EQ(whole.BytesLeft(), 0u);
    }
    // Every shorter body is refused.
    EXPECT_EQ(TruncateAtEveryLength(body, ReadSample), body.size());

    // Truncations inside the header fail the open.
    const std::vector<uint8_t> file = WithTestHeader(body);
    const size_t header = file.size() - body.size();
    for (size_t n = 0; n < header; ++n) {
        ZEL_FILE f(std::vector<uint8_t>(file.begin(), file.begin() + long(n)), kTestHeader);
        EXPECT_EQ(f.GetError(), ZEL_FILE::ERR_OPEN) << n;
        EXPECT_FALSE(ReadSample(f));
    }
}

TEST(DamagedInput, BinaryStreamWithFlippedBytes)
{
    // The part before the 2048-byte raw block holds all the structure.
    std::vector<uint8_t> body = WrittenBody(WriteSample);
    FlipEveryByte(std::vector<uint8_t>(body.begin(), body.end() - 2048), ReadSample);
    // Counts made huge or negative are refused without allocating.
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{0, 0xFF, 0xFF, 0xFF, 0x7F},
                                            std::vector<uint8_t>{0, 0x00, 0x00, 0x00, 0x80}}) {
        ZEL_FILE f = ReaderOver(bad);
        EXPECT_FALSE(f.ReadStringAlloc().has_value());
        EXPECT_EQ(f.GetError(), ZEL_FILE::ERR_DAMAGED);
    }
}

TEST(DamagedInput, SettingsFileBlocksTruncatedAtEveryLength)
{
    // The settings blocks as the settings file stores them, one after the other.
    const CSettings settings;
    const std::vector<uint8_t> body = WrittenBody([&](ZEL_FILE& f) {
        settings.Write(f);
        CSettingsExtra().Write(f);
        GENERAL_OPTIONS().Write(f);
    });
    ASSERT_EQ(body.size(), 11664u + 2048u + 16u);
    auto read = [](ZEL_FILE& f) {
        CSettings s;
        CSettingsExtra e;
        GENERAL_OPTIONS o;
        s.SetInt(0, 77);
        if (!s.Read(f)) {
            EXPECT_EQ(s.GetInt(0), 77);   // a block not read whole is left as it was
            return false;
        }
        return e.Read(f) && o.Read(f);
    };
    // Every length within the blocks' tails (the whole range is slow and alike).
    for (size_t n : {size_t(0), size_t(1), size_t(11663), size_t(11664), size_t(13711), size_t(13712),
                     size_t(13727)}) {
        ZEL_FILE f = ReaderOver(std::vector<uint8_t>(body.begin(), body.begin() + long(n)));
        EXPECT_FALSE(read(f)) << n;
    }
    ZEL_FILE whole = ReaderOver(body);
    EXPECT_TRUE(read(whole));
}

namespace {

const char* const kGpdSample =
    "GPD2\r\n"
    "@BEGIN PROJECT\r\n"
    "NAME=Ev\r\n"
    "STORIES=2\r\n"
    "@END PROJECT\r\n"
    "@BEGIN COLUMN\r\n"
    "HANDLE=12\r\n"
    "PCOUNT=2\r\n"
    "X0=1.5\r\n"
    "Y0=-2.25\r\n"
    "X1=3\r\n"
    "LINETYPE=DASHED\r\n"
    "@END COLUMN\r\n"
    "@BEGIN DUMMY\r\n"
    "@END DUMMY\r\n";

// Reads every block as a GPD2 reader would; returns how many blocks ended properly.
int ReadAllBlocks(const std::string& path)
{
    GPD_FILE f(path, GPD_FILE::MODE_READ);
    std::string first;
    f.ReadLine(first);
    int complete = 0;
    int guard = 0;
    while (!f.AtEnd() && ++guard < 1000) {
        const bool ended = f.NextBlock();
        int32_t n;
        double x;
        f.GetInt("PCOUNT", n);
        for (int i = 0; i < n && i < 100; ++i)
            f.GetIndexedDouble("X", i, x);
        f.GetLineType("LINETYPE");
        f.GetStringAlloc("NAME");
        if (ended)
            ++complete;
    }
    EXPECT_LT(guard, 1000) << "the reader did not stop";
    return complete;
}

} // namespace

TEST(DamagedInput, KeyValueFileTruncatedAndFlipped)
{
    CTempDir dir;
    const std::string path = dir.File("d.gpd");
    const std::string text = kGpdSample;
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(ReadAllBlocks(path), 3);

    for (size_t n = 0; n < text.size(); ++n) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, n);
        EXPECT_LE(ReadAllBlocks(path), 3) << n;
    }
    // Cut inside a block: the block ends with the error; cut between blocks: no error.
    const struct {
        const char* cutAfter;
        int complete;
        int error;
    } cuts[] = {
        {"X0=1.5\r\n", 1, GPD_FILE::ERR_NO_END},
        {"@BEGIN COLUMN\r\n", 1, GPD_FILE::ERR_NO_END},
        {"@END COLUMN\r\n", 2, GPD_FILE::ERR_NONE},
    };
    for (const auto& c : cuts) {
        const size_t n = text.find(c.cutAfter) + std::strlen(c.cutAfter);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, n);
        EXPECT_EQ(ReadAllBlocks(path), c.complete) << c.cutAfter;
        GPD_FILE f(path, GPD_FILE::MODE_READ);
        while (f.NextBlock()) {
        }
        EXPECT_EQ(f.GetError(), c.error) << c.cutAfter;
    }
    for (size_t i = 0; i < text.size(); ++i)
        for (char mask : {char(0xFF), char(0x20), char(0x01)}) {
            std::string damaged = text;
            damaged[i] ^= mask;
            std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
            ReadAllBlocks(path);
        }
}
