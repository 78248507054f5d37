// The pen thickness file: 4028 bytes, the whole table round-trips, a foreign file is refused
// and a short one fills only what it holds.

#include "model/PenThicknessFile.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

PEN_TABLE Ramp()
{
    PEN_TABLE table;
    for (int i = 0; i < kPenCount; ++i)
        table[size_t(i)] = 0.05 + i * 0.01;
    return table;
}

} // namespace

TEST(PenThicknessFile, WritesTheHeaderAndEveryPenAndReadsThemBack)
{
    const std::string path = TempPath("tessaro_pens.klm");
    const PEN_TABLE written = Ramp();
    ASSERT_TRUE(WritePenThicknessFile(path, written));
    const std::vector<uint8_t> bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 4028u);
    EXPECT_EQ(std::memcmp(bytes.data(), "ZEL PEN THICKNESS 1", 20), 0);   // with its zero byte
    EXPECT_EQ(GetDoubleLE(bytes.data() + 20 + 8 * 500), written[500]);

    PEN_TABLE read;
    read.fill(0.5);
    EXPECT_EQ(ReadPenThicknessFile(path, read), PenFileResult::Read);
    EXPECT_EQ(read, written);   // also the colours the dialog's grid does not show
}

TEST(PenThicknessFile, RefusesForeignShortAndMissingFiles)
{
    const std::string path = TempPath("tessaro_pens_bad.klm");
    std::vector<uint8_t> bytes(20, 0);
    std::memcpy(bytes.data(), "ZEL PEN THICKNESS 2", 19);
    bytes.resize(4028, 0);
    WriteAll(path, bytes);
    PEN_TABLE table;
    table.fill(0.5);
    EXPECT_EQ(ReadPenThicknessFile(path, table), PenFileResult::BadHeader);
    EXPECT_EQ(table[3], 0.5);

    // Header and ten pens: the first ten change, the rest keep their values. A value that is
    // no usable width (NaN, negative) keeps the entry too.
    bytes.assign(20, 0);
    std::memcpy(bytes.data(), "ZEL PEN THICKNESS 1", 19);
    for (int i = 0; i < 10; ++i) {
        uint8_t v[8];
        PutDoubleLE(v, i == 4 ? std::nan("") : i == 5 ? -1.0 : 0.1 * (i + 1));
        bytes.insert(bytes.end(), v, v + 8);
    }
    bytes.push_back(0x33);   // half a value more
    WriteAll(path, bytes);
    EXPECT_EQ(ReadPenThicknessFile(path, table), PenFileResult::Read);
    EXPECT_DOUBLE_EQ(table[0], 0.1);
    EXPECT_DOUBLE_EQ(table[9], 1.0);
    EXPECT_EQ(table[4], 0.5);
    EXPECT_EQ(table[5], 0.5);
    EXPECT_EQ(table[10], 0.5);

    EXPECT_EQ(ReadPenThicknessFile(TempPath("tessaro_no_such.klm"), table), PenFileResult::NotOpened);
    EXPECT_FALSE(WritePenThicknessFile("/no/such/folder/pens.klm", table));
}
