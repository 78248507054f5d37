#pragma once
// Helpers of the binary-format tests: the bytes that writes produce, and read streams over
// bytes (with the test header in front).

#include "model/ZelFile.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

inline const char* const kTestHeader = "TEST HEADER\r\nVer 1\r\n";

inline std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes after the header that the writes produce.
inline std::vector<uint8_t> WrittenBody(const std::function<void(ZEL_FILE&)>& write)
{
    CTempDir dir;
    const std::string path = dir.File("w.bin");
    {
        ZEL_FILE f(path, ZEL_FILE::MODE_WRITE, kTestHeader, false);
        write(f);
        if (!f.Close())
            return {};
    }
    const std::vector<uint8_t> all = FileBytes(path);
    const size_t h = std::string(kTestHeader).size() + 1;
    return all.size() < h ? std::vector<uint8_t>() : std::vector<uint8_t>(all.begin() + long(h), all.end());
}

inline std::vector<uint8_t> WithTestHeader(const std::vector<uint8_t>& body)
{
    const size_t h = std::string(kTestHeader).size() + 1;
    std::vector<uint8_t> bytes(h + body.size());
    std::copy_n(kTestHeader, h, bytes.begin());
    std::copy(body.begin(), body.end(), bytes.begin() + long(h));
    return bytes;
}

inline ZEL_FILE ReaderOver(const std::vector<uint8_t>& body)
{
    return ZEL_FILE(WithTestHeader(body), kTestHeader);
}

// The damaged-input check: every truncation of the body and every single-byte flip must end
// in a clean result (the reader reports failure or reads something) without crashing; the
// sanitizer build catches what a crash would hide. Returns how many truncations were refused.
inline size_t TruncateAtEveryLength(const std::vector<uint8_t>& body,
                                    const std::function<bool(ZEL_FILE&)>& read)
{
    size_t refused = 0;
    for (size_t n = 0; n < body.size(); ++n) {
        ZEL_FILE f = ReaderOver(std::vector<uint8_t>(body.begin(), body.begin() + long(n)));
        if (!read(f) || f.GetError() != ZEL_FILE::ERR_NONE)
            ++refused;
    }
    return refused;
}

inline void FlipEveryByte(const std::vector<uint8_t>& body, const std::function<bool(ZEL_FILE&)>& read)
{
    for (size_t i = 0; i < body.size(); ++i)
        for (uint8_t mask : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)}) {
            std::vector<uint8_t> damaged = body;
            damaged[i] ^= mask;
            ZEL_FILE f = ReaderOver(damaged);
            read(f);
        }
}
