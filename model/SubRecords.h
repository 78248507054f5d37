#pragma once
// The fixed sub-records of beams, columns, strip foundations and single footings: blocks of
// values that the program keeps, copies and stores in every project and block file without
// interpreting them. They travel byte for byte; new objects start with the initial contents.

#include <array>
#include <cstdint>

class ZEL_FILE;

using BEAM_SUBRECORD = std::array<uint8_t, 88>;
using COLUMN_SUBRECORD = std::array<uint8_t, 32>;
using STRIP_FOUNDATION_SUBRECORD = std::array<uint8_t, 136>;
using SINGLE_FOOTING_SUBRECORD = std::array<uint8_t, 64>;
// The analysis table of members and columns: 12 rows of 14 int32.
using ANALYSIS_TABLE = std::array<uint8_t, 672>;
// The column's second reserved record: four doubles, two int32, two doubles.
using COLUMN_RESERVED_RECORD = std::array<uint8_t, 56>;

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
