#pragma once
// The fixed sub-records of beams, columns, strip foundations and single footings: blocks of
// values that the program keeps, copies and stores in every project and block file without
// interpreting them. They travel byte for byte; new objects start with the initial contents.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class ZEL_FILE;

using BEAM_SUBRECORD = std::array<uint8_t, 88>;
using COLUMN_SUBRECORD = std::array<uint8_t, 32>;
using STRIP_FOUNDATION_SUBRECORD = std::array<uint8_t, 136>;
using SINGLE_FOOTING_SUBRECORD = std::array<uint8_t, 64>;
// The analysis table of members and columns: 12 rows of 14 int32.
using ANALYSIS_TABLE = std::array<uint8_t, 672>;
// The column's second reserved record: four doubles, two int32, two doubles.
using COLUMN_RESERVED_RECORD = std::array<uint8_t, 56>;

// The end values of members (beams and strip foundations): six entries of three doubles and
// an int32, -1 in an empty entry. 168 bytes in files, no gaps.
struct END_VALUES_RECORD {
    struct ENTRY {
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        int32_t value = -1;
        bool operator==(const ENTRY&) const = default;
    };
    static constexpr size_t kEntries = 6;
    static constexpr size_t kStoredSize = kEntries * 28;
    std::array<ENTRY, kEntries> entries{};

    // Every entry 0.0, 0.0, 0.0, -1.
    void Init();
    // Entry by entry: a, b, c, then the int32. False (the stream damaged) on a short read.
    bool Read(ZEL_FILE& file);
    // The same order; a short write throws the stream.
    void Write(ZEL_FILE& file) const;
    bool operator==(const END_VALUES_RECORD&) const = default;
};
using EndValuesRecord = END_VALUES_RECORD;

// All zero.
void InitBeamSubRecord(BEAM_SUBRECORD& block);
void InitColumnSubRecord(COLUMN_SUBRECORD& block);
void InitStripFoundationSubRecord(STRIP_FOUNDATION_SUBRECORD& block);
// All zero except the int32 3 at byte offset 44.
void InitSingleFootingSubRecord(SINGLE_FOOTING_SUBRECORD& block);
void InitAnalysisTable(ANALYSIS_TABLE& block);
// -999999.0, 0.0, 0.0, 0.0, 0, 2, 0.0, 0.0.
void InitColumnReservedRecord(COLUMN_RESERVED_RECORD& block);

// Read exactly the block's size; false (block unchanged) on a damaged stream.
bool ReadBeamSubRecord(BEAM_SUBRECORD& block, ZEL_FILE& file);
bool ReadColumnSubRecord(COLUMN_SUBRECORD& block, ZEL_FILE& file);
bool ReadStripFoundationSubRecord(STRIP_FOUNDATION_SUBRECORD& block, ZEL_FILE& file);
bool ReadSingleFootingSubRecord(SINGLE_FOOTING_SUBRECORD& block, ZEL_FILE& file);
bool ReadAnalysisTable(ANALYSIS_TABLE& block, ZEL_FILE& file);
bool ReadColumnReservedRecord(COLUMN_RESERVED_RECORD& block, ZEL_FILE& file);

// Write the block unchanged; a short write throws the stream.
void WriteBeamSubRecord(const BEAM_SUBRECORD& block, ZEL_FILE& file);
void WriteColumnSubRecord(const COLUMN_SUBRECORD& block, ZEL_FILE& file);
void WriteStripFoundationSubRecord(const STRIP_FOUNDATION_SUBRECORD& block, ZEL_FILE& file);
void WriteSingleFootingSubRecord(const SINGLE_FOOTING_SUBRECORD& block, ZEL_FILE& file);
void WriteAnalysisTable(const ANALYSIS_TABLE& block, ZEL_FILE& file);
void WriteColumnReservedRecord(const COLUMN_RESERVED_RECORD& block, ZEL_FILE& file);

// The value table of strip foundations: a length N and 70 arrays of N doubles (5 rows of 14
// columns), kept and stored unchanged. In files: N, then column by column, row by row within
// a column, the N doubles of each array.
struct VALUE_TABLE_14X5 {
    static constexpr int kRows = 5;
    static constexpr int kColumns = 14;
    int32_t length = 0;
    // Array (r, c) at r * kColumns + c; empty while length is 0.
    std::vector<std::vector<double>> arrays;

    // Empty: length 0, no arrays.
    void Init();
    // A length below 0 or beyond the bytes left damages the stream (table left empty).
    bool Read(ZEL_FILE& file);
    void Write(ZEL_FILE& file) const;
    void Copy(const VALUE_TABLE_14X5& source) { *this = source; }
    void Free() { Init(); }
    bool operator==(const VALUE_TABLE_14X5&) const = default;
};
