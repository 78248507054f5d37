/*
 * Keeps one table of byte spans per settings record, finds with them which fields differ between
 * two settings blocks, and copies those fields into a third. Registration stores offsets relative
 * to the record; the comparison turns them into offsets in the whole block, which the copying step
 * expects. Fields must be registered before a comparison, or a changed record travels as one span.
 */
#include "model/SettingsFields.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

std::array<std::vector<SETTINGS_FIELD>, SETTINGS_RECORD_COUNT>& Tables()
{
    // Built on the first call, so a registration that runs during static initialisation of another
    // source file still finds it constructed.
    static std::array<std::vector<SETTINGS_FIELD>, SETTINGS_RECORD_COUNT> tables;
    return tables;
}

}  // namespace

bool RegisterSettingsFields(SettingsRecord record, std::initializer_list<SETTINGS_FIELD> fields)
{
    if (record < 0 || record >= SETTINGS_RECORD_COUNT)
        return false;
    const size_t size = CSettings::Info(record).size;
    std::vector<SETTINGS_FIELD>& table = Tables()[size_t(record)];
    for (const SETTINGS_FIELD& field : fields) {
        // The sum is formed in size_t and cannot wrap at 16 bits: offset 65535 with size 2 gives
        // 65537. A field that does not fit is skipped, the rest are still added and the result
        // stays true.
        if (field.size == 0 || size_t(field.offset) + field.size > size)
            continue;
        const bool known = std::any_of(table.begin(), table.end(), [&](const SETTINGS_FIELD& f) {
            return f.offset == field.offset && f.size == field.size;
        });
        if (!known)
            table.push_back(field);
    }
    return true;
}

const std::vector<SETTINGS_FIELD>* FindSettingsFields(SettingsRecord record)
{
    if (record < 0 || record >= SETTINGS_RECORD_COUNT)
        return nullptr;
    const std::vector<SETTINGS_FIELD>& table = Tables()[size_t(record)];
    return table.empty() ? nullptr : &table;
}

std::vector<SETTINGS_FIELD> FindChangedFields(const CSettings& before, const CSettings& after)
{
    std::vector<SETTINGS_FIELD> changed;
    for (int i = 0; i < SETTINGS_RECORD_COUNT; ++i) {
        const auto record = SettingsRecord(i);
        const SETTINGS_RECORD_INFO& info = CSettings::Info(record);
        const uint8_t* from = before.Data() + info.offset;
        const uint8_t* to = after.Data() + info.offset;
        if (std::memcmp(from, to, info.size) == 0)
            continue;
        const std::vector<SETTINGS_FIELD>* fields = FindSettingsFields(record);
        if (!fields) {
            changed.push_back({uint16_t(info.offset), uint16_t(info.size)});
            continue;
        }
        // A field at 20 in a record that starts at 400 is reported at 420.
        for (const SETTINGS_FIELD& field : *fields)
            if (std::memcmp(from + field.offset, to + field.offset, field.size) != 0)
                changed.push_back({uint16_t(info.offset + field.offset), field.size});
    }
    return changed;
}

void CopyFields(const CSettings& from, const std::vector<SETTINGS_FIELD>& fields, CSettings& to)
{
    for (const SETTINGS_FIELD& field : fields)
        std::memcpy(to.Data() + field.offset, from.Data() + field.offset, field.size);
}

void CarryChangedFields(const CSettings& before, const CSettings& after, CSettings& target)
{
    CopyFields(after, FindChangedFields(before, after), target);
}
