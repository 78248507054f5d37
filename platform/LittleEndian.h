#pragma once
// Little-endian values in byte buffers: the byte order of every binary file of the program.

#include <bit>
#include <cstdint>
#include <cstring>

inline void PutInt32LE(uint8_t* p, int32_t v)
{
    const uint32_t u = uint32_t(v);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
    p[2] = uint8_t(u >> 16);
    p[3] = uint8_t(u >> 24);
}

inline int32_t GetInt32LE(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

inline void PutDoubleLE(uint8_t* p, double v)
{
    // On a little-endian machine the bytes are the value's own (one store; the compiler does
    // not merge the byte loop below into one).
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 8);
    } else {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            p[i] = uint8_t(u >> (8 * i));
    }
}

inline double GetDoubleLE(const uint8_t* p)
{
    double v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, 8);
    } else {
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i)
            u |= uint64_t(p[i]) << (8 * i);
        std::memcpy(&v, &u, 8);
    }
    return v;
}
