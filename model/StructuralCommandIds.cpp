/*
 * Tells by a linear search whether a command id is in a table built at compile time.
 */
#include "model/StructuralCommandIds.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int32_t, 90> MakeIds()
{
    // The range gives 76 ids and the list 14, filling all 90 places; an unfilled place would make
    // id 0 match.
    std::array<int32_t, 90> ids{};
    size_t n = 0;
    for (int32_t id = 11710; id <= 12460; id += 10)
        ids[n++] = id;
    for (int32_t id : {14190, 14200, 14210, 14220, 14230, 14240, 14250, 14160, 13340, 13350,
                       14170, 14180, 13930, 11680})
        ids[n++] = id;
    return ids;
}

constexpr std::array<int32_t, 90> kStructuralIds = MakeIds();

} // namespace

bool IsStructuralCommandId(int32_t commandId)
{
    return std::find(kStructuralIds.begin(), kStructuralIds.end(), commandId) !=
           kStructuralIds.end();
}
