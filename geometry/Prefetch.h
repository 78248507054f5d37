#pragma once
// Asking memory for the bytes of an item a walk will read soon.

#include <cstddef>

// Fetches the cache lines that hold bytes [FirstByte, EndByte) of the item.
template <size_t FirstByte, size_t EndByte>
inline void FetchBytes(const void* item)
{
    for (size_t at = FirstByte; at < EndByte; at += 64)
        __builtin_prefetch(static_cast<const char*>(item) + at);
}
