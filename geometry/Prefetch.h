#pragma once
// Asking memory for the bytes of an item a walk will read soon.

#include <cstddef>

// Asks for the cache line that holds the byte. Written as a volatile asm statement: GCC 12
// drops a __builtin_prefetch whose only use lies in a lambda it inlines through a pack of
// stages (the staged walks lost every fetch of their stages that way), as it may drop any
// call it judges free of effects; an asm statement marked volatile is always kept.
inline void FetchLine(const void* address)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#elif defined(__GNUC__) && defined(__aarch64__)
    asm volatile("prfm pldl1keep, [%0]" : : "r"(address));
#else
    __builtin_prefetch(address);
#endif
}

// Fetches the cache lines that hold bytes [FirstByte, EndByte) of the item. Items are not
// aligned to cache lines: the span's last byte may lie one line further than the steps from
// its first reach, so it is asked for too.
template <size_t FirstByte, size_t EndByte>
inline void FetchBytes(const void* item)
{
    static_assert(FirstByte < EndByte);
    const char* bytes = static_cast<const char*>(item);
    for (size_t at = FirstByte; at < EndByte; at += 64)
        FetchLine(bytes + at);
    FetchLine(bytes + EndByte - 1);
}
