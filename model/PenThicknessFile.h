#pragma once
// The pen thickness file (".klm"): the text "ZEL PEN THICKNESS 1" with its terminating zero
// byte, then the 501 pen thicknesses in millimetres as little-endian doubles in colour-index
// order: 4028 bytes.

#include <array>
#include <cstddef>
#include <string>

constexpr int kPenCount = 501;
constexpr size_t kPenFileHeaderSize = 20;
constexpr size_t kPenFileSize = kPenFileHeaderSize + kPenCount * 8;
using PEN_TABLE = std::array<double, kPenCount>;

// Writes the table (through a temporary file, so a failure keeps the previous file).
bool WritePenThicknessFile(const std::string& path, const PEN_TABLE& table);

enum class PenFileResult {
    Read,        // the header matched; the values that were there replaced the table's
    NotOpened,   // the file could not be opened
    BadHeader,   // the first 20 bytes are not the header: nothing read
};
// Reads a table. A short file fills only the entries it holds; the rest keep their values.
// Values that are not a finite number of 0 to 1000 mm keep the entry's value too.
PenFileResult ReadPenThicknessFile(const std::string& path, PEN_TABLE& table);
