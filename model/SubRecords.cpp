/*
 * Moves sub-records between memory and project streams. The opaque byte blocks go through two
 * templates that take the length from the array type, so resizing a type changes the file layout.
 * END_VALUES_RECORD and VALUE_TABLE_14X5 are stored value by value instead. Reads report failure
 * in their result, while writes return nothing and leave errors to the stream.
 */
#include "model/SubRecords.h"

#include "platform/LittleEndian.h"
#include "model/ZelFile.h"

namespace {

template <size_t N>
bool ReadBlock(std::array<uint8_t, N>& block, ZEL_FILE& file)
{
    // Read into a local array first, so that a failed read cannot leave the caller's block half
    // overwritten.
    std::array<uint8_t, N> read;
    if (!file.ReadRaw(read.data(), N))
        return false;
    block = read;
    return true;
}

template <size_t N>
void WriteBlock(const std::array<uint8_t, N>& block, ZEL_FILE& file)
{
    file.WriteRaw(block.data(), N);
}

} // namespace

void END_VALUES_RECORD::Init()
{
    entries.fill(ENTRY{});
}

bool END_VALUES_RECORD::Read(ZEL_FILE& file)
{
    bool ok = true;
    for (ENTRY& entry : entries) {
        // The call stands before && ok, so the later fields are still asked for after a failure,
        // and ok stays false once one read has failed.
        ok = file.ReadDouble(entry.a) && ok;
        ok = file.ReadDouble(entry.b) && ok;
        ok = file.ReadDouble(entry.c) && ok;
        ok = file.ReadInt(entry.value) && ok;
    }
    return ok;
}

void END_VALUES_RECORD::Write(ZEL_FILE& file) const
{
    // Written field by field because a file entry takes 3 x 8 + 4 = 28 bytes, while ENTRY in
    // memory may carry padding after its int32.
    for (const ENTRY& entry : entries) {
        file.WriteDouble(entry.a);
        file.WriteDouble(entry.b);
        file.WriteDouble(entry.c);
        file.WriteInt(entry.value);
    }
}

void InitBeamSubRecord(BEAM_SUBRECORD& block) { block.fill(0); }
void InitColumnSubRecord(COLUMN_SUBRECORD& block) { block.fill(0); }
void InitStripFoundationSubRecord(STRIP_FOUNDATION_SUBRECORD& block) { block.fill(0); }

void InitSingleFootingSubRecord(SINGLE_FOOTING_SUBRECORD& block)
{
    block.fill(0);
    PutInt32LE(&block[44], 3);
}

void InitAnalysisTable(ANALYSIS_TABLE& block) { block.fill(0); }

void InitColumnReservedRecord(COLUMN_RESERVED_RECORD& block)
{
    block.fill(0);
    PutDoubleLE(&block[0], -999999.0);
    // The four doubles fill bytes 0 to 31 and the first int32 bytes 32 to 35, so offset 36 is the
    // second int32.
    PutInt32LE(&block[36], 2);
}

bool ReadAnalysisTable(ANALYSIS_TABLE& block, ZEL_FILE& file) { return ReadBlock(block, file); }
bool ReadColumnReservedRecord(COLUMN_RESERVED_RECORD& block, ZEL_FILE& file)
{
    return ReadBlock(block, file);
}
void WriteAnalysisTable(const ANALYSIS_TABLE& block, ZEL_FILE& file) { WriteBlock(block, file); }
void WriteColumnReservedRecord(const COLUMN_RESERVED_RECORD& block, ZEL_FILE& file)
{
    WriteBlock(block, file);
}

bool ReadBeamSubRecord(BEAM_SUBRECORD& block, ZEL_FILE& file) { return ReadBlock(block, file); }
bool ReadColumnSubRecord(COLUMN_SUBRECORD& block, ZEL_FILE& file) { return ReadBlock(block, file); }
bool ReadStripFoundationSubRecord(STRIP_FOUNDATION_SUBRECORD& block, ZEL_FILE& file)
{
    return ReadBlock(block, file);
}
bool ReadSingleFootingSubRecord(SINGLE_FOOTING_SUBRECORD& block, ZEL_FILE& file)
{
    return ReadBlock(block, file);
}

void WriteBeamSubRecord(const BEAM_SUBRECORD& block, ZEL_FILE& file) { WriteBlock(block, file); }
void WriteColumnSubRecord(const COLUMN_SUBRECORD& block, ZEL_FILE& file) { WriteBlock(block, file); }
void WriteStripFoundationSubRecord(const STRIP_FOUNDATION_SUBRECORD& block, ZEL_FILE& file)
{
    WriteBlock(block, file);
}
void WriteSingleFootingSubRecord(const SINGLE_FOOTING_SUBRECORD& block, ZEL_FILE& file)
{
    WriteBlock(block, file);
}

void VALUE_TABLE_14X5::Init()
{
    length = 0;
    arrays.clear();
}

bool VALUE_TABLE_14X5::Read(ZEL_FILE& file)
{
    // Emptied first, so each failing return below leaves an empty table and not the old one.
    Init();
    int32_t n = 0;
    if (!file.ReadInt(n))
        return false;
    const size_t count = size_t(kRows) * kColumns;
    // Dividing the bytes left avoids an overflow of n x 70 x 8 and bounds the allocation below.
    // With 1120 bytes left, 1120 / 8 / 70 = 2, so a length of 2 passes and 3 damages the stream.
    if (n < 0 || size_t(n) > file.BytesLeft() / sizeof(double) / count) {
        file.SetDamaged();
        return false;
    }
    if (n == 0)
        return true;
    std::vector<std::vector<double>> read(count, std::vector<double>(size_t(n)));
    // Columns run outside although the arrays are indexed row by row: the file holds indices 0,
    // 14, 28, 42, 56, then 1, 15 and so on. Write must keep the same order.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            for (double& value : read[size_t(r * kColumns + c)])
                if (!file.ReadDouble(value))
                    return false;
    // Length and arrays change together, and only after the last double has been read.
    length = n;
    arrays = std::move(read);
    return true;
}

void VALUE_TABLE_14X5::Write(ZEL_FILE& file) const
{
    file.WriteInt(length);
    if (length <= 0)
        return;
    // Needs all 70 arrays, each holding exactly length doubles: the loop writes whatever an array
    // holds, and another size would shift everything read after it.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            for (double value : arrays[size_t(r * kColumns + c)])
                file.WriteDouble(value);
}
