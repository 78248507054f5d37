/*
 * Checks that value tables and fixed-size sub-records survive a trip through a ZEL_FILE byte for
 * byte. The round trips start from known bytes, present them to a Read call through ReaderOver,
 * then write the result with WrittenBody and compare. The failure cases feed cut or oversized
 * input and expect a refusal that leaves the target as it was.
 */
#include "model/DoubleTables.h"
#include "model/SubRecords.h"

#include "ZelTestSupport.h"

#include <gtest/gtest.h>

TEST(DoubleTables, NewTablesAreWrittenEmpty)
{
    const CDoubleTable7 t7;
    const CDoubleTable5 t5;
    // An empty seven-column table still takes 20 bytes: a four-byte row count and its two kept
    // doubles, 4 + 2 * 8. The five-column table keeps no such values, so only its count is left.
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { t7.Write(f); }), std::vector<uint8_t>(20, 0));
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { t5.Write(f); }), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(t7.GetColumn(0), nullptr);
}

TEST(DoubleTables, ReadAndWrittenAgainGiveTheSameBytes)
{
    // Two rows of seven values, then the two kept values.
    std::vector<uint8_t> body7 = WrittenBody([](ZEL_FILE& f) {
        f.WriteInt(2);
        for (int i = 0; i < 14; ++i)
            f.WriteDouble(i * 1.5 - 3);
        f.WriteDouble(7.25);
        f.WriteDouble(-1);
    });
    // Two rows of seven doubles are 2 * 56 bytes, between the four-byte count and the 16 bytes of
    // the kept values.
    ASSERT_EQ(body7.size(), 4u + 56 * 2 + 16);
    CDoubleTable7 t7;
    ZEL_FILE r7 = ReaderOver(body7);
    ASSERT_TRUE(t7.Read(r7));
    EXPECT_EQ(t7.GetRowCount(), 2);
    EXPECT_EQ(t7.GetValue(1, 0), 7 * 1.5 - 3);   // row-major in the file, columns in memory
    EXPECT_EQ(t7.secondValue, -1.0);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { t7.Write(f); }), body7);

    std::vector<uint8_t> body5 = WrittenBody([](ZEL_FILE& f) {
        f.WriteInt(3);
        for (int i = 0; i < 15; ++i)
            f.WriteDouble(i);
    });
    CDoubleTable5 t5;
    ZEL_FILE r5 = ReaderOver(body5);
    ASSERT_TRUE(t5.Read(r5));
    // Row 2, column 4 is value 2 * 5 + 4 = 14 in file order, the last one written.
    EXPECT_EQ(t5.GetValue(2, 4), 14.0);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { t5.Write(f); }), body5);

    // Copies share no column with their source.
    CDoubleTable5 copy;
    t5.CopyTo(copy);
    EXPECT_EQ(copy.GetRowCount(), 3);
    EXPECT_NE(copy.GetColumn(0), t5.GetColumn(0));
    copy.SetValue(0, 0, 99);
    EXPECT_EQ(t5.GetValue(0, 0), 0.0);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { copy.Write(f); }).size(), body5.size());
    CDoubleTable5 empty;
    empty.CopyTo(copy);
    EXPECT_EQ(copy.GetRowCount(), 0);
    EXPECT_EQ(copy.GetColumn(0), nullptr);
}

TEST(DoubleTables, DamagedRecordsLeaveTheTableUnchanged)
{
    const std::vector<uint8_t> body = WrittenBody([](ZEL_FILE& f) {
        f.WriteInt(1);
        for (int i = 0; i < 7; ++i)
            f.WriteDouble(i);
        f.WriteDouble(1);
        f.WriteDouble(2);
    });
    EXPECT_EQ(TruncateAtEveryLength(body, [](ZEL_FILE& f) {
                  CDoubleTable7 t;
                  // Four rows beforehand make a refused read visible: the count must still be 4,
                  // while the full 76-byte body brings it to 1.
                  t.SetRowCount(4);
                  const bool ok = t.Read(f);
                  EXPECT_EQ(t.GetRowCount(), ok ? 1 : 4);
                  return ok;
              }),
              body.size());
    FlipEveryByte(body, [](ZEL_FILE& f) { CDoubleTable7 t; return t.Read(f); });
    // A huge count is refused before anything is allocated.
    ZEL_FILE huge = ReaderOver({0xFF, 0xFF, 0xFF, 0x7F});
    // Taken lowest byte first, the four bytes are the count 0x7FFFFFFF, 2147483647 rows, with no
    // row data behind it.
    CDoubleTable5 t;
    EXPECT_FALSE(t.Read(huge));
    EXPECT_EQ(huge.GetError(), ZEL_FILE::ERR_DAMAGED);
}

TEST(SubRecords, InitialContentsAndByteForByteTravel)
{
    SINGLE_FOOTING_SUBRECORD footing;
    // Filled beforehand so that a byte the initialiser skipped would show up in the written block
    // as 0xAA. Byte 44 is the only one expected to start non-zero.
    footing.fill(0xAA);
    InitSingleFootingSubRecord(footing);
    std::vector<uint8_t> expected(64, 0);
    expected[44] = 3;
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { WriteSingleFootingSubRecord(footing, f); }), expected);

    BEAM_SUBRECORD beam;
    beam.fill(1);
    InitBeamSubRecord(beam);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { WriteBeamSubRecord(beam, f); }), std::vector<uint8_t>(88, 0));
    COLUMN_SUBRECORD column;
    InitColumnSubRecord(column);
    STRIP_FOUNDATION_SUBRECORD strip;
    InitStripFoundationSubRecord(strip);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) {
                  WriteColumnSubRecord(column, f);
                  WriteStripFoundationSubRecord(strip, f);
              }).size(),
              32u + 136u);

    // Arbitrary bytes read and written again are the same bytes.
    std::vector<uint8_t> arbitrary(88 + 32 + 136 + 64);
    // The step of 37 is odd, so the low byte repeats only after 256 entries and neighbouring bytes
    // differ.
    for (size_t i = 0; i < arbitrary.size(); ++i)
        arbitrary[i] = uint8_t(i * 37 + 11);
    ZEL_FILE r = ReaderOver(arbitrary);
    ASSERT_TRUE(ReadBeamSubRecord(beam, r));
    ASSERT_TRUE(ReadColumnSubRecord(column, r));
    ASSERT_TRUE(ReadStripFoundationSubRecord(strip, r));
    ASSERT_TRUE(ReadSingleFootingSubRecord(footing, r));
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) {
                  WriteBeamSubRecord(beam, f);
                  WriteColumnSubRecord(column, f);
                  WriteStripFoundationSubRecord(strip, f);
                  WriteSingleFootingSubRecord(footing, f);
              }),
              arbitrary);

    // A short block is refused and leaves the record as it was.
    ZEL_FILE shortRead = ReaderOver(std::vector<uint8_t>(87, 5));
    // The input is one byte short of the 88 a beam block takes. The record still holds the bytes
    // read above, so a partial copy of the fives would change it.
    const BEAM_SUBRECORD before = beam;
    EXPECT_FALSE(ReadBeamSubRecord(beam, shortRead));
    EXPECT_EQ(beam, before);
}
