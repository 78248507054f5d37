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

// All zero.
void InitBeamSubRecord(BEAM_SUBRECORD& block);
void InitColumnSubRecord(COLUMN_SUBRECORD& block);
void InitStripFoundationSubRecord(STRIP_FOUNDATION_SUBRECORD& block);
// All zero except the int32 3 at byte offset 44.
void InitSingleFootingSubRecord(SINGLE_FOOTING_SUBRECORD& block);

// Read exactly the block's size; false (block unchanged) on a damaged stream.
bool ReadBeamSubRecord(BEAM_SUBRECORD& block, ZEL_FILE& file);
bool ReadColumnSubRecord(COLUMN_SUBRECORD& block, ZEL_FILE& file);
bool ReadStripFoundationSubRecord(STRIP_FOUNDATION_SUBRECORD& block, ZEL_FILE& file);
bool ReadSingleFootingSubRecord(SINGLE_FOOTING_SUBRECORD& block, ZEL_FILE& file);

// Write the block unchanged; a short write throws the stream.
void WriteBeamSubRecord(const BEAM_SUBRECORD& block, ZEL_FILE& file);
void WriteColumnSubRecord(const COLUMN_SUBRECORD& block, ZEL_FILE& file);
void WriteStripFoundationSubRecord(const STRIP_FOUNDATION_SUBRECORD& block, ZEL_FILE& file);
void WriteSingleFootingSubRecord(const SINGLE_FOOTING_SUBRECORD& block, ZEL_FILE& file);
