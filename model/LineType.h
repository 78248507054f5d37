#pragma once
// Line-type records: a name, a description and a dash pattern in drawing units
// (positive = dash, zero = dot, negative = gap). Drawing objects point at records of the
// application's line-type table and files store the name; every table starts with the
// 22 standard line types and never changes after it is built.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZEL_FILE;

struct LINETYPE {
    static constexpr size_t kMaxNameChars = 10;
    static constexpr int kMaxElements = 12;

    std::string name;          // at most 10 characters
    int32_t flags = 64;        // DXF group 70
    std::string description;   // at most 10 characters
    int32_t alignment = 65;    // DXF group 72 ('A')
    int32_t elementCount = 0;
    double totalLength = 0.0;  // sum of the absolute element lengths
    std::vector<double> elements;
};

using CLineTypeList = std::vector<std::unique_ptr<LINETYPE>>;

// A standard line type as the table builder receives it: the given element lengths,
// of which the record stores halves.
struct STANDARD_LINETYPE {
    const char* name;
    const char* description;
    std::vector<double> given;
};

// "CONTINUOUS" and the 21 patterned types, in table order.
const std::vector<STANDARD_LINETYPE>& StandardLineTypes();

// A record with the values of "CONTINUOUS": flags 64, "Solid Line", alignment 65, no elements.
std::unique_ptr<LINETYPE> NewContinuousLineType();
// A record with that name and description (each cut to 10 characters) and the halves of
// the given element lengths; null for more than 12 elements.
std::unique_ptr<LINETYPE> MakeLineType(const std::string& name, const std::string& description,
                                       const double* given, int n);

// The application's line-type table: the standard line types, built once.
const CLineTypeList& ApplicationLineTypes();

// The record of that name (exact, case-sensitive); the first record when no name matches;
// null only for an empty list.
const LINETYPE* FindLineType(const CLineTypeList& list, const std::string& name);
// The same in the application's table.
const LINETYPE* FindLineType(const std::string& name);
// Reads a line-type name written into a fixed string field and looks it up as FindLineType
// does. A damaged stream gives the first line type (the stream keeps its error).
const LINETYPE* ReadLineType(ZEL_FILE& file);
