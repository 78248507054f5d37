#pragma once
// Asking memory for the bytes of an item a walk will read soon.

#include <cstddef>

// Fetches the cache lines that hold bytes [FirstByte, EndByte) of the item. Items are not
// aligned to cache lines: the span's last byte may lie one line further than the steps from
// its first reach, so it is asked for too.
template <size_t FirstByte, size_t EndByte>
inline void FetchBytes(const void* item)
{
    static_assert(FirstByte < EndByte);
    const char* bytes = static_cast<const char*>(item);
    for (size_t at = FirstByte; at < EndByte; at += 64)
        __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + EndByte - 1);
}
