#pragma once
// Helpers of the file-format tests: record bytes built value by value, and GPD2 text written
// to and read from a temporary file.

#include "model/GpdFile.h"
#include "support/TestEnvironment.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Little-endian bytes of the values, in order.
class CByteBuilder {
public:
    CByteBuilder& Int(int32_t v) { return Raw(&v, 4); }
    CByteBuilder& Double(double v) { return Raw(&v, 8); }
    CByteBuilder& Float(float v) { return Raw(&v, 4); }
    CByteBuilder& Byte(uint8_t v) { return Raw(&v, 1); }
    // A stream string: flag 0, the length with the NUL, the bytes and the NUL.
    CByteBuilder& String(const std::string& cp1254)
    {
        Byte(0);
        Int(int32_t(cp1254.size() + 1));
        bytes.insert(bytes.end(), cp1254.begin(), cp1254.end());
        return Byte(0);
    }
    CByteBuilder& Append(const std::vector<uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    std::vector<uint8_t> bytes;

private:
    CByteBuilder& Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};

// The text that the writes produce in a GPD2 file.
std::string WrittenGpdText(const std::function<void(GPD_FILE&)>& write);
// A GPD2 reader over the text, positioned on its first block. The directory keeps the file.
std::unique_ptr<GPD_FILE> GpdReaderOver(const CTempDir& dir, const std::string& text);
