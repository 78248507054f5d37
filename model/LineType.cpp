/*
 * Serves line types from one table that is built on first use and not changed afterwards, so
 * objects can hold plain pointers to its records. The standard patterns pass through MakeLineType,
 * which halves their lengths. Files carry just the name, so reading one ends in the same look-up,
 * which falls back to the first record for an unknown name.
 */
#include "model/LineType.h"

#include "model/ZelFile.h"
#include "model/ZelRecord.h"
#include "platform/Cp1254.h"

#include <cmath>

namespace {
constexpr size_t kLineTypeNameBuffer = 256;
}

const std::vector<STANDARD_LINETYPE>& StandardLineTypes()
{
    // CONTINUOUS must stay first, because the look-ups return the front record when no name
    // matches.
    static const std::vector<STANDARD_LINETYPE> types = {
        {"CONTINUOUS", "Solid Line", {}},
        {"BORDER", "Border", {0.5, -0.25, 0.5, -0.25, 0, -0.25}},
        {"BORDER2", "Border 2", {0.25, -0.125, 0.25, -0.125, 0.03, -0.125}},
        {"BORDER4", "Border 4", {0.125, -0.0625, 0.125, -0.0625, 0.015, -0.0625}},
        {"CENTER", "Center", {1.25, -0.25, 0.25, -0.25}},
        {"CENTER2", "Center 2", {0.75, -0.125, 0.125, -0.125}},
        {"CENTER4", "Center 4", {0.375, -0.0625, 0.0625, -0.0625}},
        {"DASHDOT", "DashDot", {0.5, -0.25, 0.03, -0.25}},
        {"DASHDOT2", "DashDot 2", {0.25, -0.125, 0.03, -0.125}},
        {"DASHDOT4", "DashDot 4", {0.125, -0.0625, 0.015, -0.0625}},
        {"DASHED", "Dashed", {0.5, -0.25}},
        {"DASHED2", "Dashed 2", {0.25, -0.125}},
        {"DASHED4", "Dashed 4", {0.125, -0.0625}},
        {"DOT", "Dot", {0.03, -0.25}},
        {"DOT2", "Dot 2", {0.03, -0.125}},
        {"DOT4", "Dot 4", {0.015, -0.0625}},
        {"HIDDEN", "Hidden", {0.25, -0.125}},
        {"HIDDEN2", "Hidden 2", {0.125, -0.0625}},
        {"HIDDEN4", "Hidden 4", {0.0625, -0.03125}},
        {"PHANTOM", "Phantom", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
        {"PHANTOM2", "Phantom 2", {0.625, -0.125, 0.125, -0.125, 0.125, -0.125}},
        {"PHANTOM4", "Phantom 4", {0.3125, -0.0625, 0.0625, -0.0625, 0.0625, -0.0625}},
    };
    return types;
}

std::unique_ptr<LINETYPE> NewContinuousLineType()
{
    auto record = std::make_unique<LINETYPE>();
    record->name = "CONTINUOUS";
    record->description = "Solid Line";
    return record;
}

std::unique_ptr<LINETYPE> MakeLineType(const std::string& name, const std::string& description,
                                       const double* given, int n)
{
    // With n equal to 0, given is not read and may be null, as it can be for the empty pattern of
    // CONTINUOUS.
    if (n < 0 || n > LINETYPE::kMaxElements)
        return nullptr;
    auto record = NewContinuousLineType();
    record->name = Utf8Truncate(name, LINETYPE::kMaxNameChars);
    record->description = Utf8Truncate(description, LINETYPE::kMaxNameChars);
    record->elementCount = n;
    for (int i = 0; i < n; ++i) {
        // For DASHED the given 0.5 and -0.25 are stored as 0.25 and -0.125, and the total length
        // becomes 0.375; the sign marks a gap and does not reduce the total.
        const double stored = 0.5 * given[i];
        record->elements.push_back(stored);
        record->totalLength += std::fabs(stored);
    }
    return record;
}

const CLineTypeList& ApplicationLineTypes()
{
    static const CLineTypeList table = [] {
        CLineTypeList list;
        // The longest standard pattern has 6 elements, below the limit of 12, so no null record
        // enters the list; FindLineType follows each record without a test.
        for (const STANDARD_LINETYPE& t : StandardLineTypes())
            list.push_back(MakeLineType(t.name, t.description, t.given.data(), int(t.given.size())));
        return list;
    }();
    return table;
}

const LINETYPE* FindLineType(const CLineTypeList& list, const std::string& name)
{
    if (list.empty())
        return nullptr;
    for (const auto& record : list)
        if (record->name == name)
            return record.get();
    return list.front().get();
}

const LINETYPE* FindLineType(const std::string& name)
{
    // Objects are made and read by the hundred thousand with one or two line types: the type
    // found last is tried first.
    thread_local const LINETYPE* last = nullptr;
    // Each thread remembers its own last record, so no lock is needed. The pointer stays good
    // because the application's table keeps its records in place.
    if (last && last->name == name)
        return last;
    const LINETYPE* found = FindLineType(ApplicationLineTypes(), name);
    // A fallback result is not remembered, so an unknown name does not push out a type that is in
    // frequent use.
    if (found && found->name == name)
        last = found;
    return found;
}

const LINETYPE* ReadLineType(ZEL_FILE& file)
{
    std::string name;
    // Names are at most 10 characters; a longer one is not in the table and falls back.
    ZEL_RECORD record(file);
    record.ReadString(name, kLineTypeNameBuffer);
    // When Commit returns false, the same field is read through the file itself with the same
    // size. The result is not tested, since the look-up gives a record for whatever name is left.
    if (!record.Commit())
        file.ReadString(name, kLineTypeNameBuffer);
    return FindLineType(name);
}
